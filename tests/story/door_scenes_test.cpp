// The door and warp cut-scenes that entering a room plays, a cut-scene that cannot start, and
// the story's flow by the stages of its rooms: a guardian met and beaten, the last boss's forms.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "d3drm/d3drm.h"
#include "engine/scene_root.h"
#include "field/room_entry.h"
#include "scenes/door_scene.h"
#include "story_play.h"
#include "world/world_play.h"

namespace {

using namespace story;
using testenv::GameDriver;
using testenv::GameOptions;

struct Entry {
    int room;
    world::Side side;
    int scene;
};

// Every passage of the world whose arrival plays a cut-scene, by the room entered and the side.
const Entry kEntries[] = {
    {12, world::kMinusZ, 16}, {17, world::kMinusZ, 16}, {18, world::kMinusZ, 16},
    {24, world::kMinusZ, 16}, {47, world::kMinusZ, 16}, {3, world::kPlusZ, 16},
    {8, world::kPlusZ, 16},   {9, world::kPlusZ, 16},   {15, world::kPlusZ, 16},
    {38, world::kPlusZ, 16},  {21, world::kMinusX, 16}, {24, world::kMinusX, 16},
    {25, world::kMinusX, 16}, {37, world::kMinusX, 16}, {45, world::kMinusX, 16},
    {20, world::kPlusX, 16},  {23, world::kPlusX, 16},  {24, world::kPlusX, 16},
    {36, world::kPlusX, 16},  {44, world::kPlusX, 16},  {4, world::kMinusX, 17},
    {3, world::kPlusX, 17},   {17, world::kMinusX, 18}, {16, world::kPlusX, 18},
    {29, world::kMinusZ, 18}, {20, world::kPlusZ, 18},  {33, world::kMinusZ, 19},
    {39, world::kMinusZ, 19}, {24, world::kPlusZ, 19},  {30, world::kPlusZ, 19},
    {28, world::kMinusZ, 20}, {19, world::kPlusZ, 20},  {55, world::kMinusX, 21},
    {54, world::kPlusX, 21},  {54, world::kMinusX, 22}, {53, world::kPlusX, 22},
    {50, world::kMinusZ, 15}, {41, world::kPlusZ, 15},  {33, world::kMinusX, 15},
    {32, world::kPlusX, 15},  {51, world::kMinusZ, 15}, {42, world::kMinusZ, 15},
    {33, world::kPlusZ, 15},  {42, world::kPlusZ, 15},  {52, world::kMinusZ, 15},
    {43, world::kPlusZ, 15},  {34, world::kMinusX, 15}, {33, world::kPlusX, 15},
};

// The entrance of `side`: just inside the edge, beyond the 11 that marks a passage's side.
D3DVECTOR EntranceAt(world::Side side) {
    D3DVECTOR at = world::InFrontOf(side, 0, 0);
    (side == world::kPlusX || side == world::kMinusX ? at.x : at.z) *= 12.0f / 13.0f;
    return at;
}

GameOptions Small() {
    return {.screen = 0, .lightmap = 0};
}

// Fifty cut-scenes in a row, each entry of the table and two more: each starts with its number
// and camera, plays its time to 8 and gives the field back with the fade-in, and no Retained Mode
// object is left over from any of them.
TEST(DoorScenes, EveryPassageWithACutScenePlaysItAndFiftyLeaveNoObjectBehind) {
    GameDriver game(Small());
    ASSERT_TRUE(StartStoryInField(game));
    world::BeatGuardians(5);
    const int count = static_cast<int>(std::size(kEntries));
    for (int n = 0; n < 50; ++n) {
        const Entry& e = kEntries[n % count];
        SCOPED_TRACE("room " + std::to_string(e.room) + " scene " + std::to_string(e.scene));
        world::StandAt(world::CellOf(e.room), EntranceAt(e.side), world::AxisAwayFrom(e.side));
        // The map of each room holds its own objects; the cut-scene must leave them as it found
        // them.
        const int live = d3drm::LiveObjectCount();
        EXPECT_FALSE(StartEntryDoorScene());
        ASSERT_EQ(g_sceneIndex, kSceneDoor);
        EXPECT_EQ(g_cutIndex, e.scene);
        EXPECT_EQ(FrameName(g_cameraAnchorFrame), DoorCameraFrame(e.scene));
        const CutTrace trace = RecordCutScene(game, kSceneDoor, e.scene);
        EXPECT_FLOAT_EQ(trace.maxTime, 8.0f);
        EXPECT_TRUE(trace.barsBlack);
        EXPECT_FALSE(trace.textInBar) << "no subtitles";
        EXPECT_EQ(g_sceneIndex, kSceneField);
        EXPECT_EQ(g_gameSubState, kSubFadeIn);
        EXPECT_EQ(g_cutAnimTime, 0.0f);
        EXPECT_EQ(d3drm::LiveObjectCount(), live) << "after cut-scene " << n + 1;
    }
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(DoorScenes, ACutSceneThatCannotStartReturnsToTheFieldWithItsFadeIn) {
    GameDriver game({.screen = 0,
                     .lightmap = 0,
                     .beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
                         data.Write("obj/event/warp_anim00", "not a model");
                         data.Write("obj/event/06/event6_02", "xof 0302txt 0032\n");
                     }});
    ASSERT_TRUE(StartStoryInField(game));
    const int live = d3drm::LiveObjectCount();
    IDirect3DRMFrame2* anchor = g_cameraAnchorFrame;
    struct Start {
        const char* what;
        bool (*start)();
        const char* file;
    };
    const Start starts[] = {
        {"a broken warp", [] { return StartDoorScene(16); }, "obj/event/warp_anim00"},
        {"an event without its camera", [] { return StartEvent(1); }, "obj/event/06/event6_02"},
    };
    size_t boxes = 0;
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        EXPECT_FALSE(s.start());
        EXPECT_EQ(g_sceneIndex, kSceneField);
        EXPECT_EQ(g_gameSubState, kSubFadeIn);
        EXPECT_EQ(g_cutFrame, nullptr);
        EXPECT_EQ(g_cutAnimSet, nullptr);
        EXPECT_EQ(g_cameraAnchorFrame, anchor) << "the field's anchor stays";
        EXPECT_EQ(d3drm::LiveObjectCount(), live);
        ASSERT_EQ(game.Host().Boxes().size(), ++boxes);
        EXPECT_NE(game.Host().Boxes().back().text.find(s.file), std::string::npos);
        ASSERT_TRUE(game.RunUntil(InPlay, 5000, "play again"));
    }
    EXPECT_EQ(game.Quit(), 0);
}

// A guardian room entered for the first time plays its event, then its guardian is there;
// beating it plays the second event, which leaves the player at the room's centre.
TEST(StoryFlow, AGuardianRoomPlaysItsEventsAroundItsGuardian) {
    GameDriver game(Small());
    ASSERT_TRUE(StartStoryInField(game));
    world::StandAt(world::CellOf(3), world::InFrontOf(world::kPlusZ, 0, 0),
                   world::AxisAwayFrom(world::kPlusZ));
    ASSERT_TRUE(world::WalkUntilFadeOut(game));
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneEvent; }, 5000, "event 2"));
    EXPECT_EQ(g_cutIndex, 2);
    game.Press('Z');  // skipped: the guardian is spawned all the same
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex != kSceneEvent; }, 20000, "its end"));
    game.Release('Z');
    EXPECT_EQ(g_roomRecords[12].eventDone, 1);
    EXPECT_EQ(g_sceneIndex, kSceneField);
    ASSERT_TRUE(game.RunUntil(InPlay, 20000, "play with the guardian"));
    ASSERT_TRUE(g_actors[1].active);
    game.RunSteps(10);
    EXPECT_EQ(g_sceneIndex, kSceneField) << "nothing starts while the guardian lives";
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneEvent; }, 1000, "event 3"));
    EXPECT_EQ(g_cutIndex, 3);
    ASSERT_TRUE(game.RunUntil(InPlay, 30000, "play at the centre"));
    EXPECT_EQ(g_roomRecords[12].eventDone, 2);
    EXPECT_NEAR(g_actors[0].pos.x, 0.0f, 0.01f);
    EXPECT_NEAR(g_actors[0].pos.z, 0.0f, 0.01f);
    EXPECT_EQ(game.Quit(), 0);
}

// The last boss room shows two, three or four forms by difficulty, each after the event of the
// one before, and then the event of its last form.
TEST(StoryFlow, TheLastBossRoomShowsItsFormsByDifficulty) {
    const struct {
        int difficulty;
        std::vector<int> events;
    } cases[] = {{0, {21, 24}}, {1, {21, 22, 25}}, {2, {21, 22, 23, 26}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        GameDriver game({.difficulty = c.difficulty, .screen = 0, .lightmap = 0});
        ASSERT_TRUE(StartStoryInField(game));
        g_roomRecords[78].eventDone = 1;  // as event 20 leaves it
        g_currentCell = g_previousCell = 112;
        EnterRoom();
        std::vector<int> events;
        std::vector<int> kinds;
        while (events.size() < 5) {
            ASSERT_TRUE(game.RunUntil(InPlay, 30000, "the next form"));
            ASSERT_TRUE(g_actors[1].active) << "a form after " << events.size() << " events";
            kinds.push_back(g_actors[1].kind);
            for (int slot = 1; slot <= 3; ++slot)
                ReleaseActor(slot);
            ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneEvent; }, 1000, "event"));
            events.push_back(g_cutIndex);
            if (g_cutIndex >= 24) break;
            game.Press('X');
            ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneField; }, 20000, "end"));
            game.Release('X');
        }
        EXPECT_EQ(events, c.events);
        for (size_t i = 1; i < kinds.size(); ++i)
            EXPECT_NE(kinds[i], kinds[i - 1]) << "form " << i + 1;
        EXPECT_EQ(game.Quit(), 0);
    }
}

}  // namespace
