// The events of the guardians, the bosses and the last boss's forms show the enemy the room
// spawns for the fight, in the camera's view and above the floor while the event speaks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/enemy_spawning.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"
#include "field/map_loading.h"
#include "run/run_state.h"
#include "story_play.h"
#include "world/world_play.h"

namespace {

using namespace story;
using testenv::GameDriver;

// A moment of an event: the enemy kind in view at a time of the event's animation (the first
// step at which the time lies in [time, time + 1)).
struct Sight {
    int kind;
    float time;
};

struct GuardianEvent {
    int event;
    int room;
    std::vector<Sight> sights;
};

// Every event of a guardian, a boss or a form of the last boss, by the room it plays in, with
// the kinds that room spawns for the fight; the changes of form show the beaten form first and
// then the next one.
const GuardianEvent kEvents[] = {
    {2, 12, {{12, 5}}},
    {3, 12, {{12, 5}}},
    {4, 47, {{13, 5}}},
    {5, 47, {{13, 5}}},
    {6, 36, {{14, 5}}},
    {7, 36, {{14, 5}}},
    {8, 45, {{15, 5}}},
    {9, 45, {{15, 5}}},
    {10, 8, {{16, 5}}},
    {11, 8, {{16, 5}}},
    {13, 51, {{17, 5}}},
    {14, 51, {{17, 5}}},
    {15, 52, {{18, 5}}},
    {16, 52, {{18, 17}}},
    {17, 50, {{19, 5}}},
    {18, 50, {{19, 17}}},
    {20, 78, {{20, 19}}},
    {21, 78, {{20, 8}, {21, 35}}},
    {22, 78, {{21, 6}, {22, 36}}},
    {23, 78, {{22, 6}, {23, 80}}},
};

// The last forms' events lead to the closing event; as character 2 it ends at once.
const GuardianEvent kLastForms[] = {{24, 78, {{21, 6}}}, {25, 78, {{22, 6}}}, {26, 78, {{23, 6}}}};

D3DVECTOR PositionOf(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference) {
    D3DVECTOR p = {};
    frame->GetPosition(reference, &p);
    return p;
}

// The enemy's hips, as the event camera sees them: in front of it, inside the picture and above
// the room's floor (the map lies at the cut-scene level, as the event set does).
bool InView(IDirect3DRMFrame* frame, int room) {
    const D3DVECTOR p = PositionOf(frame, g_cameraFrame);
    const float floor = room == 78 ? 28.0f : 0.0f;
    return p.z > 1 && std::fabs(p.x / p.z) < 0.5f && std::fabs(p.y / p.z) < 0.4f &&
           PositionOf(frame, g_mapFrame).y > floor + 0.5f;
}

// The frame of an enemy model's hips, by the name the model gives it.
std::string HipsOf(int kind) {
    const std::string path = g_enemyModelPaths[kind];
    return "Frame0_" + path.substr(path.rfind('/') + 1) + "_pants";
}

// Plays `e` in its room from its start, looking at each of its sights on the way, and lets the
// event run out with X held (the button skip where it has one) until `done`.
void PlayAndLook(GameDriver& game, const GuardianEvent& e, const std::function<bool()>& done) {
    SCOPED_TRACE("event " + std::to_string(e.event));
    world::StandAt(world::CellOf(e.room), {0, 0, 0}, {0, 0, 1});
    StartEvent(e.event);
    ASSERT_EQ(g_sceneIndex, kSceneEvent);
    for (const Sight& s : e.sights) {
        ASSERT_TRUE(
            game.RunUntil([&] { return g_cutAnimTime >= s.time && g_cutAnimTime < s.time + 1; },
                          200000, "the time"));
        game.RunSteps(2);
        IDirect3DRMObject* found = nullptr;
        ASSERT_EQ(g_d3drm->GetNamedObject(HipsOf(s.kind).c_str(), &found), D3DRM_OK)
            << HipsOf(s.kind);
        EXPECT_TRUE(InView(static_cast<IDirect3DRMFrame*>(found), e.room)) << HipsOf(s.kind);
        found->Release();
    }
    game.Press('X');
    ASSERT_TRUE(game.RunUntil(done, 200000, "the end of the event"));
    game.Release('X');
}

TEST(GuardianEvents, EachShowsTheEnemyItsRoomSpawnsInViewWhileItSpeaks) {
    {
        GameDriver game({.difficulty = 0, .screen = 1, .lightmap = 0});
        ASSERT_TRUE(StartStoryInField(game));
        for (const GuardianEvent& e : kEvents)
            PlayAndLook(game, e, InPlay);
        EXPECT_TRUE(game.Host().Boxes().empty());
        EXPECT_EQ(game.Quit(), 0);
    }
    for (const GuardianEvent& e : kLastForms) {
        GameDriver game({.difficulty = 0, .screen = 1, .lightmap = 0});
        ASSERT_TRUE(StartStoryInField(game));
        g_playerCharacter = 2;
        PlayAndLook(game, e, [] { return g_sceneIndex == kSceneEnding; });
        EXPECT_EQ(game.Quit(), 0);
    }
}

}  // namespace
