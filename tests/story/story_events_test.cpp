// Every story event played through the real program: it starts with its music and its camera,
// runs the times its script plays, shows its subtitle lines in the letterbox, and ends where the
// story goes on (the field, the next event, the ending, the staff roll).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/actor.h"
#include "d3drm/d3drm.h"
#include "dmusic/dmusic.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "field/map_loading.h"
#include "field/room_population.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/event_script.h"
#include "story_play.h"
#include "win32/win32.h"

namespace {

using namespace story;
using testenv::GameDriver;
using testenv::GameOptions;

constexpr int kSilent = -1;

// What an event must show: its camera frame and music as it starts, its subtitle lines in
// order, the last animation time it reaches, and the cell the field returns to (-1 when it leaves
// for another scene).
struct EventCase {
    int event;
    const char* camera;
    int music;
    std::vector<int> lines;
    float lastTime;
    int room;  // the room it is played in (its map is loaded first)
    int stageBefore;
    bool lowerLines = false;  // some of its lines stand in the lower bar (the rest a third down)
};

std::vector<int> Range(int first, int last) {
    std::vector<int> lines;
    for (int n = first; n <= last; ++n)
        lines.push_back(n);
    return lines;
}

const std::vector<EventCase>& FirstArea() {
    static const std::vector<EventCase> cases = {
        {1, "Frame2_camera", kMusicEvent2, Range(13, 19), 7, 24, 0, true},
        {2, "Frame15_camera", kMusicBoss1, {153, 154}, 10, 12, 0},
        {3, "Frame0_camera", kSilent, {}, 15, 12, 1},
        {4, "Frame20_camera", kMusicBoss1, {153, 154}, 10, 47, 0},
        {5, "Frame20_camera", kSilent, {}, 15, 47, 1},
        {6, "Frame21_camera", kMusicBoss1, {153, 154}, 10, 36, 0},
        {7, "Frame21_camera", kSilent, {}, 15, 36, 1},
        {8, "Frame14_camera", kMusicBoss1, {153, 154}, 10, 45, 0},
        {9, "Frame14_camera", kSilent, {}, 15, 45, 1},
        {10, "Frame14_camera", kMusicBoss1, {153, 154}, 10, 8, 0},
        {11, "Frame14_camera", kSilent, {}, 15, 8, 1},
    };
    return cases;
}

// The cell the field returns to after each event of the first and second area.
int ReturnCell(int event) {
    switch (event) {
        case 1:
            return 76;
        case 2:
        case 3:
            return 82;
        case 4:
        case 5:
            return 45;
        case 6:
        case 7:
            return 70;
        case 8:
        case 9:
            return 61;
        case 10:
        case 11:
            return 96;
        case 12:
            return 67;
        case 13:
            return 49;
        case 15:
            return 50;
        case 17:
            return 48;
        case 19:
            return 40;
        default:
            return 112;
    }
}

int CellOfRoom(int room) {
    for (int cell = 0; cell < kCellCount; ++cell)
        if (g_worldGrid[cell] == room) return cell;
    return -1;
}

size_t MusicStarts() {
    return dmusic::TimelineOf(g_musicPerformance).size();
}

// The piece the performance started since `before` starts, or null.
IDirectMusicSegment* MusicStartedSince(GameDriver& game, size_t before) {
    for (int chunk = 0; chunk < 40; ++chunk)
        game.Host().RenderAudio(1024);
    const auto timeline = dmusic::TimelineOf(g_musicPerformance);
    return timeline.size() > before ? timeline.back().segment : nullptr;
}

// Starts `c` in its room as the room's entry or the trigger would, checking the start.
void StartInRoom(GameDriver& game, const EventCase& c) {
    g_currentCell = g_previousCell = CellOfRoom(c.room);
    g_roomRecords[c.room].eventDone = c.stageBefore;
    LoadMap(c.room - 1);
    ClearRoomActors();
    const size_t before = MusicStarts();
    ASSERT_TRUE(StartEvent(c.event));
    g_nextTickTime = timeGetTime();
    EXPECT_EQ(g_sceneIndex, kSceneEvent);
    EXPECT_EQ(FrameName(g_cameraAnchorFrame), c.camera);
    IDirectMusicSegment* music = MusicStartedSince(game, before);
    if (c.music == kSilent)
        EXPECT_EQ(music, nullptr) << "silence";
    else
        EXPECT_EQ(music, g_musicSegments[c.music]);
}

void ExpectTrace(const CutTrace& trace, const EventCase& c) {
    EXPECT_EQ(trace.lines, c.lines);
    EXPECT_GE(trace.maxTime, c.lastTime);
    EXPECT_LT(trace.maxTime, c.lastTime + 0.3f);
    EXPECT_TRUE(trace.barsBlack) << "the upper letterbox bar";
    EXPECT_EQ(trace.textInBar, c.lowerLines) << "subtitles in the lower bar";
    EXPECT_GT(trace.frames, 0);
}

GameOptions StoryOptions(int difficulty = 1) {
    return {.difficulty = difficulty, .screen = 0, .lightmap = 0, .sound = 1};
}

TEST(StoryEvents, TheOpeningHoldsItsFirstLineThenTellsTheStoryAndLeavesForTheSelect) {
    GameDriver game(StoryOptions());
    game.Press('X');
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneEvent; }, 60000, "the opening"));
    game.Release('X');
    EXPECT_EQ(g_cutIndex, 0);
    EXPECT_EQ(FrameName(g_cameraAnchorFrame), "Frame44_camera");
    EXPECT_EQ(MusicStartedSince(game, 0), g_musicSegments[kMusicEvent1]);
    const CutTrace trace = RecordCutScene(game, kSceneEvent, 0);
    EXPECT_EQ(trace.lines, Range(1, 12));
    EXPECT_NEAR(trace.maxTime, 56.0f, 0.01f) << "the fade-out runs the time on to 56";
    EXPECT_TRUE(trace.barsBlack);
    EXPECT_TRUE(trace.textInBar);
    EXPECT_EQ(g_sceneIndex, kSceneSelect);
    EXPECT_EQ(g_currentCell, 103);
    EXPECT_EQ(g_cutAnimTime, 0.0f) << "the next cut-scene starts at time 0";
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(StoryEvents, TheFirstAreasEventsPlayTheirScriptsAndReturnToTheirRooms) {
    GameDriver game(StoryOptions());
    ASSERT_TRUE(StartStoryInField(game));
    int met = 0;
    for (const EventCase& c : FirstArea()) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        StartInRoom(game, c);
        const CutTrace trace = RecordCutScene(game, kSceneEvent, c.event);
        ExpectTrace(trace, c);
        const int cell = ReturnCell(c.event);
        EXPECT_EQ(g_currentCell, cell);
        const int room = RoomOfCell(cell);
        if (c.event == 1) {
            EXPECT_EQ(g_roomRecords[24].eventDone, 1);
        } else if (c.stageBefore == 0) {
            ++met;
            EXPECT_EQ(g_roomRecords[room].eventDone, 1);
            EXPECT_EQ(g_roomRecords[room].visits, 0);
            EXPECT_TRUE(g_actors[1].active) << "the guardian follows its first event";
        } else {
            EXPECT_EQ(g_roomRecords[room].eventDone, 2);
            EXPECT_FLOAT_EQ(g_actors[0].pos.x, 0.0f) << "back at the room's centre";
            EXPECT_FLOAT_EQ(g_actors[0].pos.z, 0.0f);
        }
        ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneField; }, 30000, "field"));
        EXPECT_EQ(g_gameSubState == kSubFadeIn || g_gameSubState == kSubPlay, true);
    }
    EXPECT_EQ(met, 5);
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace

namespace {

// Checks an event that the one before started on its own (a chain), as it starts.
void ExpectChainedStart(GameDriver& game, int event, const char* camera, int music,
                        size_t musicBefore) {
    ASSERT_EQ(g_sceneIndex, kSceneEvent);
    ASSERT_EQ(g_cutIndex, event);
    EXPECT_EQ(FrameName(g_cameraAnchorFrame), camera);
    IDirectMusicSegment* started = MusicStartedSince(game, musicBefore);
    if (music == kSilent)
        EXPECT_EQ(started, nullptr);
    else
        EXPECT_EQ(started, g_musicSegments[music]);
}

const EventCase kRoom58Event = {19, "Frame2_camera", kMusicEvent2, Range(70, 74), 10, 58, 0, true};

const std::vector<EventCase>& SecondArea() {
    static const std::vector<EventCase> cases = {
        {12, "Frame30_camera", kMusicEvent2, Range(20, 23), 10, 33, 0},
        {13, "Frame33_camera_lwo_layer1", kMusicBoss1, {}, 10, 51, 0},
        {14, "Frame33_camera_lwo_layer1", kMusicBoss1, {}, 15, 51, 1},
        {15, "Frame2_camera", kMusicEvent3, Range(49, 59), 24, 52, 0, true},
        {16, "Frame1_camera", kMusicEvent4, Range(60, 69), 37, 52, 1, true},
        {17, "Frame32_camera", kMusicEvent5, Range(24, 39), 24, 50, 0, true},
        {18, "Frame32_camera", kMusicEvent6, Range(40, 48), 37, 50, 1, true},
        {20, "Frame30_camera", kMusicEvent7, Range(75, 81), 32, 78, 0, true},
        {21, "Frame55_camera_lwo_layer1", kMusicEvent8, Range(82, 84), 37, 78, 1, true},
        {22, "Frame62_camera_lwo_layer1", kMusicEvent9, Range(85, 90), 37, 78, 2, true},
        {23, "Frame73_camera_lwo_layer1", kMusicEvent10, Range(91, 103), 88, 78, 3, true},
    };
    return cases;
}

TEST(StoryEvents, TheSecondAreaAndTheLastBossRoomPlayTheirScriptsAndStagesTheirRooms) {
    GameDriver game(StoryOptions(2));
    ASSERT_TRUE(StartStoryInField(game));
    for (const EventCase& c : SecondArea()) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        StartInRoom(game, c);
        ExpectTrace(RecordCutScene(game, kSceneEvent, c.event), c);
        const bool beaten = c.stageBefore > 0 && c.room != 78;
        EXPECT_EQ(g_roomRecords[c.room].eventDone, c.stageBefore + 1);
        if (c.room == 78) {
            EXPECT_EQ(g_roomRecords[78].visits, c.stageBefore) << "the next form to spawn";
        }
        if (beaten) {
            // Each boss of the second area is followed by the event of room 58, on its map.
            SCOPED_TRACE("event 19");
            ExpectChainedStart(game, 19, kRoom58Event.camera, kRoom58Event.music, MusicStarts());
            g_roomRecords[58].eventDone = 0;
            ExpectTrace(RecordCutScene(game, kSceneEvent, 19), kRoom58Event);
            EXPECT_EQ(g_roomRecords[58].eventDone, 1);
            EXPECT_EQ(g_currentCell, 40);
        } else {
            EXPECT_EQ(g_currentCell, ReturnCell(c.event));
        }
        ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneField; }, 30000, "field"));
        EXPECT_EQ(g_gameSubState == kSubFadeIn || g_gameSubState == kSubPlay, true);
    }
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

// Events 24 and 25 lead to the closing event, whose start is checked; event 26 plays the whole
// finale: the closing event, the ending pictures, the epilogue and the staff roll.
TEST(StoryEvents, TheLastFormBeatenLeadsThroughTheClosingEventTheEndingAndTheEpilogue) {
    GameDriver game(StoryOptions());
    ASSERT_TRUE(StartStoryInField(game));
    const EventCase lastForms[] = {
        {24, "Frame27_camera_lwo_layer1", kSilent, {104}, 15, 78, 2, true},
        {25, "Frame35_camera_lwo_layer1", kSilent, {104}, 15, 78, 3, true},
        {26, "Frame39_camera_lwo_layer1", kSilent, {104}, 15, 78, 4, true},
    };
    for (const EventCase& c : lastForms) {
        SCOPED_TRACE("event " + std::to_string(c.event));
        StartInRoom(game, c);
        ExpectTrace(RecordCutScene(game, kSceneEvent, c.event), c);
        ExpectChainedStart(game, 27, "Frame0_camera", kMusicEvent11, MusicStarts());
        EXPECT_EQ(RoomOfCell(g_currentCell), 78) << "the map changes, the cell does not";
        if (c.event == 26) break;
        // The closing event once is enough: characters 2 and 3 pass it at once.
        g_playerCharacter = 2;
        ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneEnding; }, 5000, "skip"));
        g_playerCharacter = 0;
        EXPECT_EQ(EventScriptState(27).phase, 0);
        // Back to the field before the ending loads its pictures.
        g_sceneIndex = kSceneField;
        g_gameSubState = kSubFadeIn;
    }
    SCOPED_TRACE("event 27");
    const EventCase closing = {27,  "Frame0_camera", kMusicEvent11, Range(105, 142), 95, 74, 0,
                               true};
    ExpectTrace(RecordCutScene(game, kSceneEvent, 27), closing);
    EXPECT_EQ(g_sceneIndex, kSceneEnding);
    EXPECT_EQ(g_roomRecords[78].eventDone, 1);
    ASSERT_TRUE(game.RunUntil([] { return g_sceneIndex == kSceneEvent && g_cutIndex == 28; },
                              kLongLimitMs, "the epilogue"));
    ExpectChainedStart(game, 28, "Frame14_camera", kMusicEvent13, MusicStarts() - 1);
    const EventCase epilogue = {28,  "Frame14_camera", kMusicEvent13, Range(143, 151), 102, 81, 0,
                                true};
    ExpectTrace(RecordCutScene(game, kSceneEvent, 28), epilogue);
    EXPECT_EQ(g_sceneIndex, kSceneStaffRoll);
    EXPECT_TRUE(game.Host().Boxes().empty());
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
