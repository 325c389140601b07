#pragma once
// What --verify checks in a model file: it parses; a mesh file has faces, each with a material;
// an animation set has the named frames and meshes the game looks up, keys from the rest time 1
// to the end of the last range the game plays and a key within each of those ranges; the actor
// collision layer of a room passes the walk check, the camera layer has floor all over and sound
// faces, the radar miniature stays at its scale, every overlay face has a texture, and a
// cut-scene has its camera frame with keys over the time range its script plays; the event of a
// guardian, a boss or a form of the last boss holds the model of each enemy it shows, a kind its
// room spawns, frame for frame and mesh for mesh as the enemy's own model file has it.
#include <string>
#include <string_view>
#include <vector>

#include "xfile/xfile.h"

namespace models {

// The other model files the check of `path` compares it with, by their game paths: the models of
// the enemies a story event shows. Empty for most files.
std::vector<std::string> RelatedModels(const std::string& path);

// "" when the file at `path` (its game path, e.g. "obj/map/06/26_j") is fine. `related` holds the
// texts of RelatedModels(path), in that order.
std::string CheckModelText(const std::string& path, std::string_view text,
                           const std::vector<std::string_view>& related = {});
std::string CheckModel(const std::string& path, const xfile::File& file,
                       const std::vector<xfile::File>& related = {});

}  // namespace models
