// Walking between the rooms of the generated world through the real field: a route over every
// region, the fade between rooms, the entry position and cut-scene of each passage, the exits
// held while enemies live and by the locks, the area music, the visit counts, and closed edges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "dmusic/dmusic.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "run/run_state.h"
#include "scenes/event_scene.h"
#include "support/story_start.h"
#include "world_play.h"

namespace {

using namespace world;
using testenv::GameDriver;
using testenv::GameOptions;

constexpr int kNoScene = -1;
constexpr int kUnchecked = -2;

struct Route {
    const char* name;
    int from;  // room
    Side side;
    float offset;
    float height;
    int to;  // room
    int character;
    D3DVECTOR arrival;
    int cutScene;  // the door or warp cut-scene on arrival
};

// At least one passage of every region: the first region, the west, the north-west, the
// rooms beyond it, the two corner rooms, the block of nine, the last area and the tower.
const Route kRoutes[] = {
    {"1 to 6, where the story enters", 1, kPlusZ, 0, 0, 6, 0, {0, 0, -13}, kNoScene},
    {"6 to 15 in the first region", 6, kPlusZ, 0, 0, 15, 0, {0, 0, -13}, kNoScene},
    {"15 to 24, the warp into the event room", 15, kPlusZ, 0, 0, 24, 0, {0, 0, -8}, kUnchecked},
    {"3 to 12 in the west, a warp", 3, kPlusZ, 0, 0, 12, 0, {0, 0, -13}, 16},
    {"3 to 4, the first lock", 3, kPlusX, 0, 0, 4, 0, {-13, 0, 0}, 17},
    {"20 to 29, west to north-west", 20, kPlusZ, 0, 0, 29, 0, {0, 0, -13}, 18},
    {"30 to 39, on to the rooms beyond", 30, kPlusZ, 0, 0, 39, 0, {0, 0, -13}, 19},
    {"19 to 28, the east corner room", 19, kPlusZ, 0, 0, 28, 0, {0, 0, -13}, 20},
    {"54 to 55, the far east room", 54, kPlusX, 0, 0, 55, 0, {-13, 0, 0}, 21},
    {"53 to 54 for the great sword", 53, kPlusX, 0, 0, 54, 2, {-13, 0, 0}, 22},
    {"24 to 33, into the block of nine", 24, kPlusZ, 0, 0, 33, 0, {0, 0, -8}, kUnchecked},
    {"33 to 42 for the spear", 33, kPlusZ, 0, 0, 42, 3, {0, 0, -13}, 15},
    {"50 to 57, out of the block", 50, kPlusZ, 0, 0, 57, 0, {0, 0, -13}, kNoScene},
    {"57 to 58 in the last area", 57, kPlusX, 0, 0, 58, 0, {0, 0, -8}, kNoScene},
    {"63 to 75 over the ramp's top", 63, kPlusX, 0, 8, 75, 0, {-13, 8, 0}, kNoScene},
    {"75 to 76 up the tower", 75, kPlusZ, 0, 8, 76, 0, {0, 8, -13}, kNoScene},
    {"76 to 77", 76, kPlusZ, 0, 13, 77, 0, {0, 13, -13}, kNoScene},
    {"77 to 78, the last room", 77, kPlusZ, 0, 28, 78, 0, {0, 28, -5}, kUnchecked},
};

// Stands in front of the exit of `route` and walks through it.
void WalkRoute(GameDriver& game, const Route& route) {
    g_playerCharacter = route.character;
    StandAt(CellOf(route.from), InFrontOf(route.side, route.offset, route.height),
            AxisAwayFrom(route.side));
    ASSERT_TRUE(WalkUntilFadeOut(game)) << route.name;
    ASSERT_TRUE(ArriveInNextRoom(game)) << route.name;
}

// A story run in play, every guardian beaten so that only the character locks hold.
class RoomExits : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    void Start(GameOptions options) {
        game_ = std::make_unique<GameDriver>(options);
        ASSERT_TRUE(testenv::PlayIntoField(*game_));
        BeatGuardians(5);
    }
    void Walk(const Route& route) { WalkRoute(*game_, route); }
    std::unique_ptr<GameDriver> game_;
};

TEST_F(RoomExits, EveryRegionIsReachedThroughItsPassagesAtTheEntrance) {
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        g_cutIndex = kNoScene;
        const int visitsBefore = g_roomRecords[route.from].visits;
        Walk(route);
        EXPECT_EQ(RoomOfCell(g_currentCell), route.to);
        // A story room's first entry plays its event, which leaves the field from the room itself.
        EXPECT_EQ(g_previousCell, CellOf(route.cutScene == kUnchecked ? route.to : route.from));
        EXPECT_EQ(g_roomRecords[route.from].visits, visitsBefore + 1);
        const D3DVECTOR& p = g_actors[0].pos;
        EXPECT_NEAR(p.x, route.arrival.x, 0.3f);
        EXPECT_NEAR(p.y, route.arrival.y, 0.3f);
        EXPECT_NEAR(p.z, route.arrival.z, 0.3f);
        if (route.cutScene != kUnchecked) {
            EXPECT_EQ(g_cutIndex, route.cutScene);
        }
        EXPECT_FLOAT_EQ(g_cameraBody.followDistance, 6.0f);
    }
}

TEST_F(RoomExits, TheRoomFadesOutAndInAndTheNextRoomHoldsItsEnemies) {
    StandAt(CellOf(1), InFrontOf(kPlusZ, 0, 0), AxisAwayFrom(kPlusZ));
    ASSERT_TRUE(WalkUntilFadeOut(*game_));
    bool faded = false;
    ASSERT_TRUE(game_->RunUntil(
        [&] {
            faded = faded || g_gameSubState == kSubFadeIn;
            return InPlay();
        },
        10000, "the fade-in"));
    EXPECT_TRUE(faded);
    // Room 6 on the first visit at difficulty 1: a zombie, a zombie of the second kind and a
    // zombie, turned towards the player.
    const int kinds[] = {kEnemyZombie, kEnemyZombie2, kEnemyZombie};
    for (int slot = 1; slot <= 3; ++slot) {
        ASSERT_TRUE(g_actors[slot].active) << "slot " << slot;
        EXPECT_EQ(g_actors[slot].kind, kinds[slot - 1]) << "slot " << slot;
    }
}

TEST_F(RoomExits, AnExitStaysHeldWhileAnEnemyLivesAndOpensWhenItIsGone) {
    StandAt(CellOf(6), InFrontOf(kPlusZ, 0, 0), AxisAwayFrom(kPlusZ));
    ASSERT_TRUE(SpawnEnemy(1, kEnemyZombie, -12, 0, -12));
    game_->Press(VK_UP);
    game_->RunSteps(80);
    EXPECT_EQ(g_gameSubState, kSubPlay);
    EXPECT_LE(g_actors[0].pos.z, 15.0f);
    EXPECT_GT(g_actors[0].pos.z, 14.8f) << "held at the edge";
    ReleaseActor(1);
    EXPECT_TRUE(game_->RunUntil([] { return g_gameSubState == kSubFadeOut; }, 2000, "the exit"));
    game_->Release(VK_UP);
    EXPECT_EQ(RoomOfCell(g_currentCell), 15);
}

TEST_F(RoomExits, AVisitCountChangesWhatTheRoomSpawnsAndStopsAtFive) {
    struct Case {
        int visits;  // of room 6 before it is entered, at difficulty 1
        int enemies;
    };
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.visits);
        g_roomRecords[6].visits = c.visits;
        Walk(kRoutes[0]);
        int active = 0;
        for (int slot = 1; slot <= 3; ++slot)
            active += g_actors[slot].active;
        EXPECT_EQ(active, c.enemies);
    }
    g_roomRecords[1].visits = 5;
    Walk(kRoutes[0]);
    EXPECT_EQ(g_roomRecords[1].visits, 5) << "held at five";
}

// Which of the locked passages the guardians left and the character let through.
TEST_F(RoomExits, LocksHoldByTheGuardiansLeftAndByTheCharacter) {
    struct Case {
        int room;
        Side side;
        int beaten;
        int character;
        bool open;
    };
    const Case cases[] = {
        {3, kPlusX, 0, 0, false},   {3, kPlusX, 1, 0, true},   {4, kMinusX, 0, 0, false},
        {16, kPlusX, 1, 0, false},  {16, kPlusX, 2, 0, true},  {20, kPlusZ, 1, 0, false},
        {24, kPlusZ, 2, 0, false},  {24, kPlusZ, 3, 0, true},  {30, kPlusZ, 2, 0, false},
        {19, kPlusZ, 3, 0, false},  {19, kPlusZ, 4, 0, true},  {54, kPlusX, 4, 0, false},
        {54, kPlusX, 5, 0, true},   {53, kPlusX, 5, 0, false}, {53, kPlusX, 5, 2, true},
        {32, kPlusX, 5, 1, false},  {32, kPlusX, 5, 0, true},  {41, kPlusZ, 5, 3, false},
        {41, kPlusZ, 5, 0, true},   {33, kPlusZ, 5, 1, false}, {33, kPlusZ, 5, 3, true},
        {42, kPlusZ, 5, 2, true},   {33, kPlusX, 5, 0, false}, {33, kPlusX, 5, 3, false},
        {33, kMinusX, 5, 3, false}, {33, kPlusX, 5, 1, true},  {43, kPlusZ, 5, 0, false},
        {43, kPlusZ, 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " side " + std::to_string(c.side) +
                     " beaten " + std::to_string(c.beaten) + " character " +
                     std::to_string(c.character));
        BeatGuardians(c.beaten);
        g_playerCharacter = c.character;
        const int cell = CellOf(c.room);
        D3DVECTOR beyond = InFrontOf(c.side, 0, 0);
        (c.side == kPlusX || c.side == kMinusX ? beyond.x : beyond.z) *= 15.3f / 13.0f;
        StandAt(cell, beyond, AxisAwayFrom(c.side));
        CheckRoomExit();
        EXPECT_EQ(g_gameSubState == kSubFadeOut, c.open);
        if (!c.open) {
            EXPECT_LE(std::abs(g_actors[0].pos.x), 15.0f);
            EXPECT_LE(std::abs(g_actors[0].pos.z), 15.0f);
        }
        g_roomRecords[c.room].visits = 0;
        g_gameSubState = kSubPlay;
    }
}

// The timeline's last start of a piece after some seconds of sound.
IDirectMusicSegment* MusicAfterAWhile(GameDriver& game) {
    for (int chunk = 0; chunk < 400; ++chunk)
        game.Host().RenderAudio(1024);
    const auto timeline = dmusic::TimelineOf(g_musicPerformance);
    return timeline.empty() ? nullptr : timeline.back().segment;
}

TEST(RoomMusic, AnotherAreaChangesTheMusicAndTheSameAreaKeepsIt) {
    GameOptions options;
    options.sound = 1;
    GameDriver game(options);
    ASSERT_TRUE(testenv::PlayIntoField(game));
    BeatGuardians(5);
    EXPECT_EQ(MusicAfterAWhile(game), g_musicSegments[kMusicMemory]);
    WalkRoute(game, kRoutes[1]);  // 6 to 15: both in the first area
    EXPECT_EQ(MusicAfterAWhile(game), g_musicSegments[kMusicMemory]);
    StandAt(CellOf(41), InFrontOf(kMinusZ, 0, 0), AxisAwayFrom(kMinusZ));  // 41 to 32: both B
    g_playerCharacter = 0;
    ASSERT_TRUE(WalkUntilFadeOut(game));
    ASSERT_TRUE(ArriveInNextRoom(game));
    EXPECT_EQ(MusicAfterAWhile(game), g_musicSegments[kMusicMemory]) << "no change inside B";
    WalkRoute(game, kRoutes[10]);  // 24 to 33: into the block
    EXPECT_EQ(MusicAfterAWhile(game), g_musicSegments[kMusicMemory2]);
    WalkRoute(game, kRoutes[12]);  // 50 to 57: into the last area
    EXPECT_EQ(MusicAfterAWhile(game), g_musicSegments[kMusicDarkworld]);
}

// Edges that lead nowhere hold the player like walls and write nothing.
TEST(ClosedEdges, ACraftedGridClosesEdgesOutsideItsRowsAndCellsWithoutARoom) {
    uint8_t grid[kCellCount];
    std::memset(grid, kNoRoom, sizeof(grid));
    grid[10] = 5;   // floor 0, row 1, column 1
    grid[9] = 200;  // a value that is no room
    grid[1] = 7;    // row 0, column 1
    grid[118] = 8;  // floor 1, row 1, column 1
    struct Case {
        int cell;
        D3DVECTOR at;
        int expected;
    };
    const Case cases[] = {
        {10, {0, 0, 0}, kNoEdgeCrossed},
        {10, {0, 0, 15.5f}, 1},              // the row above
        {19, {0, 8, 15.5f}, 118},            // the row above, on floor 1
        {118, {0, 0, 15.5f}, 1},             // from floor 1 down to floor 0
        {10, {0, 8, 15.5f}, kClosedEdge},    // an empty cell
        {118, {0, 0, -15.5f}, kClosedEdge},  // an empty cell
        {10, {-15.5f, 0, 0}, kClosedEdge},   // a cell holding no room
        {1, {0, 0, 15.5f}, kClosedEdge},     // above the first row
        {27, {-15.5f, 0, 0}, kClosedEdge},   // from column 0 round into the row above
        {26, {15.5f, 0, 0}, kClosedEdge},    // from column 8 round into the next row
        {26, {15.5f, 8, 0}, kClosedEdge},    // the same towards floor 1
        {103, {0, 8, -15.5f}, kClosedEdge},  // below the last row of floor 1
        {-1, {15.5f, 0, 0}, kClosedEdge},    // cells outside the grid
        {300, {15.5f, 0, 0}, kClosedEdge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindExitCell(grid, c.cell, c.at.x, c.at.y, c.at.z), c.expected)
            << "cell " << c.cell << " at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

TEST(ClosedEdges, ThePlayerIsHeldAtAnEdgeIntoNothingAndNoRecordIsWritten) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    struct Case {
        int room;
        D3DVECTOR at;
        D3DVECTOR held;
    };
    const Case cases[] = {
        {79, {-15.4f, 0, 0}, {-15, 0, 0}},  // the practice room in the grid's first column
        {74, {0, 0, 15.4f}, {0, 0, 15}},    // the top row
        {1, {0, 8, -15.4f}, {0, 8, -15}},   // below the last row, high up
        {10, {15.4f, 0, 0}, {15, 0, 0}},    // the last column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        StandAt(CellOf(c.room), c.at, {0, 0, 1});
        RoomRecord before[kRoomCount];
        std::memcpy(before, g_roomRecords, sizeof(before));
        CheckRoomExit();
        EXPECT_EQ(g_currentCell, CellOf(c.room));
        EXPECT_EQ(g_gameSubState, kSubPlay);
        EXPECT_FLOAT_EQ(g_actors[0].pos.x, c.held.x);
        EXPECT_FLOAT_EQ(g_actors[0].pos.z, c.held.z);
        EXPECT_EQ(std::memcmp(before, g_roomRecords, sizeof(before)), 0);
    }
}

}  // namespace
