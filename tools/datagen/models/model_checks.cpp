#include "models/model_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "models/actors.h"
#include "models/cut_scenes.h"
#include "models/event_cast.h"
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

void IndexFrames(const xfile::Frame& f, std::map<std::string, const xfile::Frame*>& index) {
    index.emplace(f.name, &f);
    for (const xfile::Frame& c : f.children)
        IndexFrames(c, index);
}

bool SameMaterial(const xfile::Material& a, const xfile::Material& b) {
    return a.faceColor.r == b.faceColor.r && a.faceColor.g == b.faceColor.g &&
           a.faceColor.b == b.faceColor.b && a.faceColor.a == b.faceColor.a &&
           a.emissive.r == b.emissive.r && a.emissive.g == b.emissive.g &&
           a.emissive.b == b.emissive.b && a.textureFile == b.textureFile;
}

// The same shape, size and colours.
bool SameMesh(const xfile::Mesh& a, const xfile::Mesh& b) {
    if (a.name != b.name || a.vertices.size() != b.vertices.size() || a.faces != b.faces ||
        a.faceMaterials != b.faceMaterials || a.materials.size() != b.materials.size() ||
        a.textureCoords.size() != b.textureCoords.size())
        return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].x != b.vertices[i].x || a.vertices[i].y != b.vertices[i].y ||
            a.vertices[i].z != b.vertices[i].z)
            return false;
    for (size_t i = 0; i < a.textureCoords.size(); ++i)
        if (a.textureCoords[i].u != b.textureCoords[i].u ||
            a.textureCoords[i].v != b.textureCoords[i].v)
            return false;
    for (size_t i = 0; i < a.materials.size(); ++i)
        if (!SameMaterial(a.materials[i], b.materials[i])) return false;
    return true;
}

// The event holds the enemy's model: each of its frames by name, with the same meshes and the
// same frames below it, and an animation of every frame the model animates.
std::string CheckHoldsModel(const xfile::File& event, const std::string& path,
                            const xfile::File& model) {
    std::map<std::string, const xfile::Frame*> held, own;
    for (const xfile::Frame& f : event.frames)
        IndexFrames(f, held);
    for (const xfile::Frame& f : model.frames)
        IndexFrames(f, own);
    if (own.empty()) return "the enemy model " + path + " has no frames";
    for (const auto& [name, frame] : own) {
        auto found = held.find(name);
        if (found == held.end()) return "frame " + name + " of " + path + " missing";
        const xfile::Frame& copy = *found->second;
        if (copy.meshes.size() != frame->meshes.size() ||
            copy.children.size() != frame->children.size())
            return "frame " + name + " is not the one of " + path;
        for (size_t i = 0; i < copy.meshes.size(); ++i)
            if (!SameMesh(copy.meshes[i], frame->meshes[i]))
                return "a mesh of frame " + name + " differs from the one of " + path;
        for (size_t i = 0; i < copy.children.size(); ++i)
            if (copy.children[i].name != frame->children[i].name)
                return "frame " + name + " is not the one of " + path;
    }
    std::set<std::string> animated;
    for (const xfile::AnimationSet& set : event.animationSets)
        for (const xfile::Animation& a : set.animations)
            animated.insert(a.frameName);
    for (const xfile::AnimationSet& set : model.animationSets)
        for (const xfile::Animation& a : set.animations)
            if (!animated.count(a.frameName))
                return "frame " + a.frameName + " of " + path + " is not posed";
    return "";
}

// A guardian's, a boss's or a last form's event shows the kinds its room spawns.
std::string CheckEventCast(const CutSceneSpec& spec, const xfile::File& file,
                           const std::vector<xfile::File>& related) {
    const bool guardian = spec.kind == kCutGuardianMet || spec.kind == kCutGuardianBeaten;
    const EventCast* cast = CastOfEvent(spec.number);
    if (!cast) return guardian ? "shows no guardian" : "";
    const std::vector<int> spawned = SpawnedKinds(cast->room);
    for (int kind : cast->kinds)
        if (std::find(spawned.begin(), spawned.end(), kind) == spawned.end())
            return "shows enemy kind " + std::to_string(kind) + ", which room " +
                   std::to_string(cast->room) + " does not spawn";
    const std::vector<std::string> paths = RelatedModels(spec.path);
    if (related.size() != paths.size()) return "not compared with the enemy models it shows";
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string problem = CheckHoldsModel(file, paths[i], related[i]);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace

std::vector<std::string> RelatedModels(const std::string& path) {
    const CutSceneSpec* spec = FindCutScene(path);
    const EventCast* cast = spec && spec->kind != kCutDoor && spec->kind != kCutWarp
                                ? CastOfEvent(spec->number)
                                : nullptr;
    std::vector<std::string> paths;
    if (cast)
        for (int kind : cast->kinds)
            paths.push_back(Enemies()[static_cast<size_t>(kind)].path);
    return paths;
}

std::string CheckModel(const std::string& path, const xfile::File& file,
                       const std::vector<xfile::File>& related) {
    if (const ActorSpec* spec = FindActor(path)) return CheckActor(*spec, file);
    if (const CutSceneSpec* spec = FindCutScene(path)) {
        std::string problem = CheckCutScene(*spec, file);
        return problem.empty() ? CheckEventCast(*spec, file, related) : problem;
    }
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

std::string CheckModelText(const std::string& path, std::string_view text,
                           const std::vector<std::string_view>& related) {
    xfile::File file;
    std::string error;
    if (xfile::Read(text, file, &error) != xfile::ReadResult::kOk)
        return "does not parse: " + error;
    const std::vector<std::string> paths = RelatedModels(path);
    std::vector<xfile::File> others(related.size());
    for (size_t i = 0; i < related.size(); ++i)
        if (xfile::Read(related[i], others[i], &error) != xfile::ReadResult::kOk)
            return (i < paths.size() ? paths[i] : std::string("a related model")) +
                   " does not parse: " + error;
    return CheckModel(path, file, others);
}

}  // namespace models
