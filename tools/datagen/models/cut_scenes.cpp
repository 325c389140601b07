#include "models/cut_scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "models/event_cast.h"
#include "models/geometry.h"
#include "models/keyframes.h"
#include "models/shapes.h"

namespace models {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr int kDoorLastTime = 8;

// The camera frame of each event and the last time its script plays (the end of its last span,
// run-up or held fade; a run-up stops just past its target, so that one counts one more).
struct EventPlan {
    const char* camera;
    int lastTime;
    CutSceneKind kind;
};

constexpr EventPlan kEventPlans[30] = {
    {"Frame44_camera", 56, kCutStory},                      // 0 the opening
    {"Frame2_camera", 7, kCutStory},                        // 1 room 24
    {"Frame15_camera", 11, kCutGuardianMet},                // 2
    {"Frame0_camera", 16, kCutGuardianBeaten},              // 3
    {"Frame20_camera", 11, kCutGuardianMet},                // 4
    {"Frame20_camera", 16, kCutGuardianBeaten},             // 5
    {"Frame21_camera", 11, kCutGuardianMet},                // 6
    {"Frame21_camera", 16, kCutGuardianBeaten},             // 7
    {"Frame14_camera", 11, kCutGuardianMet},                // 8
    {"Frame14_camera", 16, kCutGuardianBeaten},             // 9
    {"Frame14_camera", 11, kCutGuardianMet},                // 10
    {"Frame14_camera", 16, kCutGuardianBeaten},             // 11
    {"Frame30_camera", 10, kCutStory},                      // 12 room 33
    {"Frame33_camera_lwo_layer1", 11, kCutGuardianMet},     // 13
    {"Frame33_camera_lwo_layer1", 16, kCutGuardianBeaten},  // 14
    {"Frame2_camera", 24, kCutGuardianMet},                 // 15
    {"Frame1_camera", 37, kCutGuardianBeaten},              // 16
    {"Frame32_camera", 24, kCutGuardianMet},                // 17
    {"Frame32_camera", 37, kCutGuardianBeaten},             // 18
    {"Frame2_camera", 10, kCutStory},                       // 19 room 58
    {"Frame30_camera", 32, kCutGuardianMet},                // 20 room 78
    {"Frame55_camera_lwo_layer1", 37, kCutGuardianBeaten},  // 21
    {"Frame62_camera_lwo_layer1", 37, kCutGuardianBeaten},  // 22
    {"Frame73_camera_lwo_layer1", 88, kCutGuardianBeaten},  // 23
    {"Frame27_camera_lwo_layer1", 15, kCutGuardianBeaten},  // 24
    {"Frame35_camera_lwo_layer1", 15, kCutGuardianBeaten},  // 25
    {"Frame39_camera_lwo_layer1", 15, kCutGuardianBeaten},  // 26
    {"Frame0_camera", 95, kCutStory},                       // 27 the closing event
    {"Frame14_camera", 102, kCutStory},                     // 28 the epilogue
    {"Frame0_camera", 5, kCutStory},                        // 29 never played
};

std::vector<CutSceneSpec> MakeSpecs() {
    std::vector<CutSceneSpec> specs;
    for (int n = 0; n < 30; ++n) {
        char path[40];
        std::snprintf(path, sizeof path, "obj/event/06/event6_%02d", n + 1);
        const EventPlan& plan = kEventPlans[n];
        specs.push_back({path, plan.camera, plan.lastTime, plan.kind, n});
    }
    static const char* const kDoors[16] = {
        "door_1",       "door_2",         "door_3",        "door_4", "door_5", "door_spead01",
        "door_heart01", "door_diamond01", "door_crover01", "door_6", "door_7", "door_8",
        "door_9",       "door_10",        "door_11",       "door_12"};
    for (int n = 0; n < 16; ++n)
        specs.push_back({std::string("obj/event/") + kDoors[n],
                         n < 10 ? "Frame2_camera" : "Frame2_door2", kDoorLastTime, kCutDoor, n});
    for (int n = 0; n < 7; ++n)
        specs.push_back({"obj/event/warp_anim0" + std::to_string(n), "Frame1_camera", kDoorLastTime,
                         kCutWarp, 16 + n});
    return specs;
}

// A camera pose at a time: where it stands and the point it looks at.
struct Shot {
    Vector3 eye;
    Vector3 target;
};

template <typename ShotAt>
xfile::Animation CameraAnimation(const std::string& name, int last, ShotAt shotAt) {
    return KeyedAnimation(name, last, [&](float t) {
        Shot s = shotAt(t);
        return std::make_pair(LookRotation(s.target - s.eye), s.eye);
    });
}

// Story events: the camera circles in from the room's edge towards the figure at the centre.
// The event's number turns the circle's start, so that each event's room is seen its own way.
float EventProgress(float t, int last) {
    return last > 0 ? t / static_cast<float>(last) : 0;
}

Shot EventShot(float t, int last, int number) {
    const float u = EventProgress(t, last);
    const float start = 0.9f * static_cast<float>(number);
    const float angle = start + 0.9f * u;
    const float radius = 12.5f - 6.5f * u;
    const float height = 4.5f - 2.0f * u;
    Vector3 eye{radius * std::sin(angle), height, -radius * std::cos(angle)};
    return {eye, {0, 1.6f, 0}};
}

// Guardian events: the camera comes in from the player's side of the room and closes on the
// enemy while it swings round it, to the side the event's number picks. Distances go with the
// enemy's height, so that a big one is framed as whole as a small one.
Shot GuardianShot(float t, int last, int number, const EventCast& cast) {
    const float u = EventProgress(CastTime(number, t), last);
    const float h = CastHeight(cast);
    Vector3 back = cast.towards - cast.stand;
    back.y = 0;
    back = Normalize(back, {0, 0, -1});
    const Vector3 side{back.z, 0, -back.x};
    const float swing = (number % 2 != 0 ? 1.0f : -1.0f) * (0.55f - 1.1f * u);
    const float radius = (3.4f - 1.0f * u) * h;
    const float height = (1.1f - 0.4f * u) * h;
    Vector3 eye =
        cast.stand + back * (radius * std::cos(swing)) + side * (radius * std::sin(swing));
    eye.y += height;
    // Inside the walls, whatever the room's size.
    eye.x = std::clamp(eye.x, -13.0f, 13.0f);
    eye.z = std::clamp(eye.z, -13.0f, 13.0f);
    return {eye, cast.stand + Vector3{0, 0.5f * h, 0}};
}

Paint Solid(Colour c, float alpha = 1) {
    return Paint(c, "", alpha);
}

xfile::Mesh CrystalMesh(int number) {
    MeshBuilder mb("Mesh1_figure");
    const Colour glow =
        Mix({0.4f, 0.8f, 1.0f}, {1.0f, 0.6f, 0.9f}, static_cast<float>(number % 4) / 3.0f);
    Gem(mb, {0, 1.8f, 0}, 0.6f, 1.0f, 1.0f, 6, Solid(glow));
    Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 1.0f, 1.0f}, {0.4f, 0.8f, 0.8f}, {0.4f, 0, 0}},
         8, Solid({0.45f, 0.42f, 0.4f}));
    return mb.Take();
}

xfile::File BuildEvent(const CutSceneSpec& spec) {
    xfile::File file;
    xfile::Frame root;
    root.name = "Frame_event6_" + std::to_string(spec.number + 1);
    xfile::Frame camera;
    camera.name = spec.cameraFrame;
    root.children.push_back(std::move(camera));
    xfile::AnimationSet set;
    set.name = "Anim_event6_" + std::to_string(spec.number + 1);
    const int last = spec.lastTime;
    const int number = spec.number;
    if (const EventCast* cast = CastOfEvent(number)) {
        set.animations.push_back(CameraAnimation(
            spec.cameraFrame, last, [=](float t) { return GuardianShot(t, last, number, *cast); }));
        AddEventCast(number, last, root, set);
    } else {
        xfile::Frame figure;
        figure.name = "Frame1_figure";
        figure.meshes.push_back(CrystalMesh(number));
        root.children.push_back(std::move(figure));
        set.animations.push_back(CameraAnimation(spec.cameraFrame, last, [last, number](float t) {
            return EventShot(t, last, number);
        }));
        set.animations.push_back(KeyedAnimation("Frame1_figure", last, [](float t) {
            return std::make_pair(Yaw(0.35f * t), Vector3{0, 0, 0});
        }));
    }
    file.frames.push_back(std::move(root));
    file.animationSets.push_back(std::move(set));
    return file;
}

// Door and warp scenes: a floor, walls and their own piece in the middle, seen from the front.
Colour DoorColour(int number) {
    static const Colour kColours[4] = {
        {0.55f, 0.35f, 0.2f}, {0.25f, 0.3f, 0.55f}, {0.5f, 0.2f, 0.25f}, {0.25f, 0.45f, 0.3f}};
    return kColours[number % 4];
}

void AddFloorAndWalls(MeshBuilder& mb, Colour stone) {
    mb.QuadFacing({-8, 0, -8}, {-8, 0, 8}, {8, 0, 8}, {8, 0, -8}, {0, 1, 0},
                  Solid(Scale(stone, 0.8f)));
    mb.QuadFacing({-8, 0, 8}, {-8, 7, 8}, {8, 7, 8}, {8, 0, 8}, {0, 0, -1}, Solid(stone));
    mb.QuadFacing({-8, 0, -8}, {-8, 7, -8}, {-8, 7, 8}, {-8, 0, 8}, {1, 0, 0}, Solid(stone));
    mb.QuadFacing({8, 0, -8}, {8, 7, -8}, {8, 7, 8}, {8, 0, 8}, {-1, 0, 0}, Solid(stone));
}

// The wall with the doorway 3 wide and 4 high at z 4, and a leaf hinged at each side.
xfile::Mesh DoorWallMesh() {
    MeshBuilder mb("Mesh0_room");
    const Colour stone{0.5f, 0.48f, 0.45f};
    AddFloorAndWalls(mb, stone);
    mb.Box({-8, 0, 4}, {-1.5f, 7, 4.6f}, Solid(stone));
    mb.Box({1.5f, 0, 4}, {8, 7, 4.6f}, Solid(stone));
    mb.Box({-1.5f, 4, 4}, {1.5f, 7, 4.6f}, Solid(stone));
    // Light beyond the doorway.
    mb.QuadFacing({-1.5f, 0, 6}, {-1.5f, 4, 6}, {1.5f, 4, 6}, {1.5f, 0, 6}, {0, 0, -1},
                  Paint({1.0f, 0.95f, 0.75f}, "", 1, false));
    return mb.Take();
}

// A leaf 1.5 wide from its hinge at the frame's origin towards +x (or -x when `mirrored`).
xfile::Mesh LeafMesh(int number, bool mirrored) {
    MeshBuilder mb(mirrored ? "Mesh2_leaf_R" : "Mesh1_leaf_L");
    const float s = mirrored ? -1.0f : 1.0f;
    const Colour wood = DoorColour(number);
    mb.Box({std::min(0.0f, 1.5f * s), 0, -0.1f}, {std::max(0.0f, 1.5f * s), 4, 0.1f}, Solid(wood));
    Gem(mb, {1.2f * s, 2.0f, -0.15f}, 0.1f, 0.1f, 0.1f, 4, Solid({0.9f, 0.8f, 0.3f}));
    return mb.Take();
}

Shot DoorShot(float t) {
    const float u = t / static_cast<float>(kDoorLastTime);
    return {{0, 2.2f, -6.0f + 4.0f * u}, {0, 1.8f, 4.0f}};
}

// A leaf swings open between times 1 and 5 (90 degrees, away from the camera).
float LeafOpening(float t) {
    return std::clamp((t - 1.0f) / 4.0f, 0.0f, 1.0f) * (kTwoPi / 4.0f);
}

xfile::File BuildDoor(const CutSceneSpec& spec) {
    xfile::File file;
    xfile::Frame root;
    root.name = "Frame0_door";
    root.meshes.push_back(DoorWallMesh());
    xfile::Frame camera;
    camera.name = spec.cameraFrame;
    xfile::Frame left;
    left.name = "Frame1_leaf_L";
    left.transform = Translation({-1.5f, 0, 4.3f});
    left.meshes.push_back(LeafMesh(spec.number, false));
    xfile::Frame right;
    right.name = "Frame2_leaf_R";
    right.transform = Translation({1.5f, 0, 4.3f});
    right.meshes.push_back(LeafMesh(spec.number, true));
    root.children.push_back(std::move(camera));
    root.children.push_back(std::move(left));
    root.children.push_back(std::move(right));
    file.frames.push_back(std::move(root));

    xfile::AnimationSet set;
    set.name = "Anim_door";
    set.animations.push_back(CameraAnimation(spec.cameraFrame, kDoorLastTime, DoorShot));
    set.animations.push_back(KeyedAnimation("Frame1_leaf_L", kDoorLastTime, [](float t) {
        return std::make_pair(Yaw(-LeafOpening(t)), Vector3{-1.5f, 0, 4.3f});
    }));
    set.animations.push_back(KeyedAnimation("Frame2_leaf_R", kDoorLastTime, [](float t) {
        return std::make_pair(Yaw(LeafOpening(t)), Vector3{1.5f, 0, 4.3f});
    }));
    file.animationSets.push_back(std::move(set));
    return file;
}

xfile::Mesh WarpRoomMesh(int number) {
    MeshBuilder mb("Mesh0_room");
    AddFloorAndWalls(mb, {0.3f, 0.3f, 0.38f});
    const Colour rim =
        Mix({0.3f, 0.6f, 1.0f}, {0.8f, 0.4f, 1.0f}, static_cast<float>(number % 7) / 6.0f);
    for (int k = 0; k < 6; ++k) {
        const float a = kTwoPi * static_cast<float>(k) / 6.0f;
        const Vector3 at{3.2f * std::cos(a), 0, 3.2f * std::sin(a)};
        mb.Box(at - Vector3{0.3f, 0, 0.3f}, at + Vector3{0.3f, 3.0f, 0.3f},
               Solid({0.5f, 0.5f, 0.55f}));
        Gem(mb, at + Vector3{0, 3.4f, 0}, 0.25f, 0.3f, 0.3f, 4, Solid(rim));
    }
    Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {{0, 2.4f, 2.4f}, {0.15f, 2.2f, 2.2f}, {0.15f, 0, 0}},
         12, Solid(Scale(rim, 0.7f)));
    return mb.Take();
}

// The flare: a column of light that grows from the ring and fades into the picture.
xfile::Mesh FlareMesh(int number) {
    MeshBuilder mb("Mesh1_flare");
    const Colour light =
        Mix({0.7f, 0.9f, 1.0f}, {1.0f, 0.8f, 1.0f}, static_cast<float>(number % 7) / 6.0f);
    Loft(mb, {0, 0.15f, 0}, {0, 1, 0}, {1, 0, 0},
         {{0, 1.8f, 1.8f}, {3.0f, 1.2f, 1.2f}, {6.0f, 0, 0}}, 12, Paint(light, "", 0.6f, false));
    return mb.Take();
}

Shot WarpShot(float t) {
    const float u = t / static_cast<float>(kDoorLastTime);
    return {{2.0f * u, 2.5f + 1.0f * u, -7.0f + 2.0f * u}, {0, 1.5f + 1.0f * u, 0}};
}

xfile::File BuildWarp(const CutSceneSpec& spec) {
    xfile::File file;
    xfile::Frame root;
    root.name = "Frame0_warp";
    root.meshes.push_back(WarpRoomMesh(spec.number));
    xfile::Frame camera;
    camera.name = spec.cameraFrame;
    xfile::Frame flare;
    flare.name = "Frame2_flare";
    flare.meshes.push_back(FlareMesh(spec.number));
    root.children.push_back(std::move(camera));
    root.children.push_back(std::move(flare));
    file.frames.push_back(std::move(root));

    xfile::AnimationSet set;
    set.name = "Anim_warp";
    set.animations.push_back(CameraAnimation(spec.cameraFrame, kDoorLastTime, WarpShot));
    xfile::Animation a = KeyedAnimation("Frame2_flare", kDoorLastTime, [](float t) {
        return std::make_pair(Yaw(0.6f * t), Vector3{0, 0, 0});
    });
    xfile::AnimationKey scale{xfile::KeyType::kScale, {}};
    for (int t = 0; t <= kDoorLastTime; ++t) {
        // Flat at first, flaring up to full height by time 4, then widening as it fades.
        const float rise = std::clamp(static_cast<float>(t) / 4.0f, 0.05f, 1.0f);
        const float widen = 1.0f + std::max(0.0f, static_cast<float>(t) - 4.0f) * 0.3f;
        AddVectorKey(scale, static_cast<uint32_t>(t), {widen, rise, widen});
    }
    a.keys.push_back(std::move(scale));
    set.animations.push_back(std::move(a));
    file.animationSets.push_back(std::move(set));
    return file;
}

void CollectFrameNames(const xfile::Frame& f, std::set<std::string>& names) {
    names.insert(f.name);
    for (const xfile::Frame& c : f.children)
        CollectFrameNames(c, names);
}

}  // namespace

const std::vector<CutSceneSpec>& CutScenes() {
    static const std::vector<CutSceneSpec> specs = MakeSpecs();
    return specs;
}

const CutSceneSpec* FindCutScene(const std::string& path) {
    for (const CutSceneSpec& spec : CutScenes())
        if (spec.path == path) return &spec;
    return nullptr;
}

xfile::File BuildCutScene(const CutSceneSpec& spec) {
    switch (spec.kind) {
        case kCutDoor:
            return BuildDoor(spec);
        case kCutWarp:
            return BuildWarp(spec);
        default:
            return BuildEvent(spec);
    }
}

std::string CheckCutScene(const CutSceneSpec& spec, const xfile::File& file) {
    std::set<std::string> frames;
    for (const xfile::Frame& f : file.frames)
        CollectFrameNames(f, frames);
    if (!frames.count(spec.cameraFrame)) return "camera frame " + spec.cameraFrame + " missing";
    if (file.animationSets.size() != 1) return "not one animation set";
    bool cameraAnimated = false;
    for (const xfile::Animation& a : file.animationSets[0].animations) {
        if (!frames.count(a.frameName)) return "animation of unknown frame " + a.frameName;
        cameraAnimated = cameraAnimated || a.frameName == spec.cameraFrame;
        for (const xfile::AnimationKey& k : a.keys) {
            if (k.keys.empty()) return "an animation of " + a.frameName + " without keys";
            uint32_t first = k.keys.front().time, last = first;
            for (const xfile::TimedKey& t : k.keys) {
                first = std::min(first, t.time);
                last = std::max(last, t.time);
            }
            if (first > 0 || last < static_cast<uint32_t>(spec.lastTime))
                return "the keys of " + a.frameName + " do not cover 0-" +
                       std::to_string(spec.lastTime);
        }
    }
    if (!cameraAnimated) return "camera frame " + spec.cameraFrame + " is not animated";
    return "";
}

}  // namespace models
