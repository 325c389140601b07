#include "models/model_checks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "models/actors.h"
#include "models/cut_scenes.h"
#include "models/rooms.h"
#include "models/walk_check.h"
#include "models/world.h"

namespace models {
namespace {

void CollectFrames(const xfile::Frame& f, std::set<std::string>& frames,
                   std::set<std::string>& meshes) {
    frames.insert(f.name);
    for (const xfile::Mesh& m : f.meshes)
        meshes.insert(m.name);
    for (const xfile::Frame& c : f.children)
        CollectFrames(c, frames, meshes);
}

std::string CheckMeshFaces(const xfile::Mesh& mesh) {
    if (mesh.faces.empty()) return "mesh " + mesh.name + " has no faces";
    if (mesh.faceMaterials.size() != mesh.faces.size())
        return "mesh " + mesh.name + " has faces without a material";
    return "";
}

std::string CheckActor(const ActorSpec& spec, const xfile::File& file) {
    std::set<std::string> frames, meshes;
    for (const xfile::Frame& f : file.frames)
        CollectFrames(f, frames, meshes);
    for (const std::string& name : spec.namedFrames)
        if (!frames.count(name)) return "frame " + name + " missing";
    for (const std::string& name : spec.namedMeshes)
        if (!meshes.count(name)) return "mesh " + name + " missing";
    if (file.animationSets.size() != 1) return "not one animation set";
    std::set<uint32_t> times;
    for (const xfile::Animation& a : file.animationSets[0].animations) {
        if (!frames.count(a.frameName)) return "animation of unknown frame " + a.frameName;
        for (const xfile::AnimationKey& k : a.keys)
            for (const xfile::TimedKey& t : k.keys)
                times.insert(t.time);
    }
    // Judged by what the game plays, not by where this generator puts its keys: the keys start
    // at the rest pose, reach the end of the last range, and every range holds a key.
    if (times.empty() || *times.begin() > 1) return "no key at the rest time 1";
    int last = 0;
    for (const auto& [from, to] : spec.ranges) {
        last = std::max(last, to);
        auto key = times.lower_bound(static_cast<uint32_t>(from));
        if (key == times.end() || *key > static_cast<uint32_t>(to))
            return "no key in " + std::to_string(from) + "-" + std::to_string(to);
    }
    if (*times.rbegin() < static_cast<uint32_t>(last))
        return "the keys end before " + std::to_string(last);
    return "";
}

const ActorSpec* FindActor(const std::string& path) {
    for (const auto* list : {&PlayableCharacters(), &Enemies()})
        for (const ActorSpec& s : *list)
            if (s.path == path) return &s;
    return nullptr;
}

const RoomDesign* FindRoom(const std::string& path, std::string& suffix) {
    for (const RoomDesign& r : AllRooms())
        if (path.compare(0, r.baseName.size(), r.baseName) == 0 &&
            (path.size() == r.baseName.size() || path[r.baseName.size()] == '_')) {
            suffix = path.substr(r.baseName.size());
            return &r;
        }
    return nullptr;
}

}  // namespace

std::string CheckModel(const std::string& path, const xfile::File& file) {
    if (const ActorSpec* spec = FindActor(path)) return CheckActor(*spec, file);
    if (const CutSceneSpec* spec = FindCutScene(path)) return CheckCutScene(*spec, file);
    if (file.meshes.size() != 1) return "not one mesh";
    std::string problem = CheckMeshFaces(file.meshes[0]);
    if (!problem.empty()) return problem;
    std::string suffix;
    const RoomDesign* room = FindRoom(path, suffix);
    if (!room) return "";
    const xfile::Mesh& mesh = file.meshes[0];
    if (suffix == "_j") return CheckWalkable(*room, mesh);
    if (suffix == "_c") return CheckCameraLayer(*room, mesh);
    if (suffix == "_v")
        for (const xfile::Vector3& v : mesh.vertices)
            if (std::fabs(v.x) > 15 * kRadarScale + 0.01f ||
                std::fabs(v.z) > 15 * kRadarScale + 0.01f)
                return "the miniature reaches beyond the radar's room";
    if (suffix == "_n")
        for (uint32_t m : mesh.faceMaterials)
            if (m >= mesh.materials.size() || mesh.materials[m].textureFile.empty())
                return "an overlay face without a texture";
    return "";
}

std::string CheckModelText(const std::string& path, std::string_view text) {
    xfile::File file;
    std::string error;
    if (xfile::Read(text, file, &error) != xfile::ReadResult::kOk)
        return "does not parse: " + error;
    return CheckModel(path, file);
}

}  // namespace models
