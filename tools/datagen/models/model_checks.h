#pragma once
// What --verify checks in a model file: it parses; a mesh file has faces, each with a material;
// an animation set has the named frames and meshes the game looks up, keys from the rest time 1
// to the end of the last range the game plays and a key within each of those ranges; the actor
// collision layer of a room passes the walk check, the camera layer has floor all over and sound
// faces, the radar miniature stays at its scale, every overlay face has a texture, and a
// cut-scene has its camera frame with keys over the time range its script plays.
#include <string>
#include <string_view>

#include "xfile/xfile.h"

namespace models {

// "" when the file at `path` (its game path, e.g. "obj/map/06/26_j") is fine.
std::string CheckModelText(const std::string& path, std::string_view text);
std::string CheckModel(const std::string& path, const xfile::File& file);

}  // namespace models
