#pragma once
// The four playable characters and the 24 enemies: their bodies and the attack motions their
// key-frame timelines hold.
#include <string>
#include <vector>

#include "models/rig.h"
#include "xfile/xfile.h"

namespace models {

struct ActorSpec {
    std::string path;  // "obj/chr/KDA" ...
    Body body;
    std::vector<Motion> attacks;
    std::vector<std::string> namedFrames;  // frames the game looks up by name
    std::vector<std::string> namedMeshes;  // meshes the game looks up by name
    float radius = 0;                      // enemies: the collision radius of the kind
    // Key-frame ranges the game plays, each of which must lie inside the key times written.
    std::vector<std::pair<int, int>> ranges;
};

const std::vector<ActorSpec>& PlayableCharacters();
const std::vector<ActorSpec>& Enemies();

xfile::File BuildActorFile(const ActorSpec& spec);

}  // namespace models
