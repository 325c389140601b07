// What the rooms spawn by visit count and difficulty, where it stands, and the pickups the
// population places.
#include <gtest/gtest.h>

#include <string>

#include <cmath>

#include "actors/sword_table.h"
#include "engine/options.h"
#include "field/room_population.h"
#include "run/run_state.h"
#include "support/story_start.h"
#include "world_play.h"

namespace {

using namespace world;
using testenv::GameDriver;

// Compared with the kind field of a spawn. When a row says N, the test checks nothing else in that
// slot, so the zeros after it are only filler.
constexpr int N = -1;  // an empty slot

// The order is x, z and then y, because most rows stand at height 0 and can leave y and aura to
// their defaults. {7, 3, -3, 1} means kind 7 at x 3, z -3 and height 1, without an aura.
struct Expected {
    int kind;
    float x, z;
    float y = 0;
    bool aura = false;
};

// The slots are numbered from 0 here and in the spawn array, while the trace message adds 1 to
// match the actor slots 1 to 3.
struct Case {
    int room, visits, difficulty;
    Expected slots[3];
};

// Position in a row matters, since slots are compared one by one and an empty one may come before
// a filled one, as in room 31 at visit count 1. Room 45 on visit count 0 shows the effect of
// difficulty: one enemy at 0, two at 1 and three at 2. Rooms 0 and 80 lie just outside the range 1
// to 79 and must yield three empty slots.
const Case kCases[] = {
    {1, 0, 0, {{0, 0, 0}, {0, -3, 5}, {N, 0, 0}}},
    {1, 0, 2, {{0, 0, 0}, {0, -3, 5}, {0, 3, 5}}},
    {1, 1, 0, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {1, 1, 1, {{0, 0, 0}, {0, -3, 5}, {0, 3, 5}}},
    {1, 2, 1, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {1, 3, 2, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {6, 2, 2, {{0, 0, -3}, {1, -7, 0}, {0, 7, 0}}},
    {8, 0, 0, {{16, 0, -4, 0, true}, {N, 0, 0}, {N, 0, 0}}},
    {8, 1, 1, {{6, 0, -4}, {6, -5, 0}, {6, 5, 0}}},
    {8, 1, 0, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {31, 0, 0, {{11, 0, -4}, {3, 5, 0}, {3, -5, 0}}},
    {31, 1, 1, {{10, 5, 0}, {N, 0, 0}, {9, -5, 0}}},
    {31, 2, 2, {{11, 0, -4}, {2, 5, 0}, {2, -5, 0}}},
    {32, 0, 2, {{8, 0, 0}, {8, 0, 7}, {8, 7, 0}}},
    {32, 1, 1, {{8, 0, 0}, {8, 0, 7}, {8, 0, -7}}},
    {33, 0, 1, {{8, 0, 7}, {N, 0, 0}, {N, 0, 0}}},
    {33, 0, 2, {{8, 0, 7}, {8, -7, 0}, {8, 7, 0}}},
    {45, 0, 0, {{15, 4, 0, 0, true}, {N, 0, 0}, {N, 0, 0}}},
    {45, 0, 1, {{15, 0, 5, 0, true}, {15, 0, -5, 0, true}, {N, 0, 0}}},
    {45, 0, 2, {{15, 4, 0, 0, true}, {15, 0, 5, 0, true}, {15, 0, -5, 0, true}}},
    {45, 4, 0, {{2, 4, 0}, {4, 0, 5}, {4, 0, -5}}},
    {50, 5, 0, {{19, 0, 4, 0, true}, {N, 0, 0}, {N, 0, 0}}},
    {55, 0, 0, {{5, 0, -7}, {7, 3, -3, 1}, {7, -7, 0}}},
    {61, 0, 1, {{10, -4, 0}, {N, 0, 0}, {N, 0, 0}}},
    {63, 0, 2, {{2, -7, 0}, {3, 0, 0, 2}, {2, 5, 0, 4.5f}}},
    {64, 0, 0, {{11, 0, 4}, {N, 0, 0}, {N, 0, 0}}},
    {64, 1, 1, {{N, 0, 0}, {10, -5, 0}, {9, 5, 0}}},
    {64, 2, 1, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {70, 0, 0, {{9, -7, 0}, {9, 7, 0}, {N, 0, 0}}},
    {70, 2, 2, {{10, -7, 0}, {10, 7, 0}, {N, 0, 0}}},
    {73, 0, 0, {{11, 0, 4}, {N, 0, 0}, {N, 0, 0}}},
    {73, 1, 1, {{11, 0, 4}, {2, -5, 0}, {2, 5, 0}}},
    {74, 0, 2, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {75, 1, 2, {{10, 5, -3, 8}, {9, -5, -3, 8}, {N, 0, 0}}},
    {77, 0, 0, {{2, 0, -6, 19.5f}, {2, 0, 0, 22.5f}, {2, 0, 6, 25.5f}}},
    {78, 0, 0, {{20, 0, 5, 28, true}, {N, 0, 0}, {N, 0, 0}}},
    {78, 3, 2, {{23, 0, 5, 28, true}, {N, 0, 0}, {N, 0, 0}}},
    {78, 4, 2, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {0, 0, 2, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
    {80, 0, 2, {{N, 0, 0}, {N, 0, 0}, {N, 0, 0}}},
};

TEST(RoomPopulation, KindsCountsAndPositionsByRoomVisitsAndDifficulty) {
    for (const Case& c : kCases) {
        // Left uninitialised, so FindRoomSpawns has to write the kind of all three slots, the
        // empty ones included, for the comparisons below to mean anything.
        RoomSpawn spawns[3];
        FindRoomSpawns(c.room, c.visits, c.difficulty, spawns);
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE("room " + std::to_string(c.room) + " visits " + std::to_string(c.visits) +
                         " difficulty " + std::to_string(c.difficulty) + " slot " +
                         std::to_string(slot + 1));
            const Expected& e = c.slots[slot];
            EXPECT_EQ(spawns[slot].kind, e.kind);
            if (e.kind == N) continue;
            EXPECT_FLOAT_EQ(spawns[slot].x, e.x);
            EXPECT_FLOAT_EQ(spawns[slot].y, e.y);
            EXPECT_FLOAT_EQ(spawns[slot].z, e.z);
            EXPECT_EQ(spawns[slot].aura, e.aura);
        }
    }
}

// The kind comes from a global instead of the visit count or difficulty.
TEST(RoomPopulation, ThePracticeRoomAlwaysSpawnsThePracticeEnemy) {
    g_practiceEnemyKind = 14;
    for (int visits = 0; visits <= 5; ++visits) {
        RoomSpawn spawns[3];
        // The remainder pairs visit counts 0 to 5 with difficulties 0, 1, 2, 0, 1, 2, so each
        // difficulty is met twice without a second loop.
        FindRoomSpawns(79, visits, visits % 3, spawns);
        EXPECT_EQ(spawns[0].kind, 14);
        EXPECT_FLOAT_EQ(spawns[0].z, 5.0f);
        EXPECT_FALSE(spawns[0].aura);
        EXPECT_EQ(spawns[1].kind, N);
    }
    // The global outlives this test, so it is put back for whatever runs later in the same
    // process.
    g_practiceEnemyKind = 0;
}

// Every enemy of every room, visit count and difficulty stands on a floor of its room's map.
TEST(RoomPopulation, EverySpawnStandsOnItsRoomsFloor) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    for (int room = 1; room <= 79; ++room) {
        // Maps are indexed from 0 and rooms from 1, so room 79 uses map 78. One load serves all 18
        // combinations of visits and difficulty, which change the spawns but not the map.
        ASSERT_TRUE(LoadMap(room - 1));
        for (int visits = 0; visits <= 5; ++visits) {
            for (int difficulty = 0; difficulty <= 2; ++difficulty) {
                RoomSpawn spawns[3];
                FindRoomSpawns(room, visits, difficulty, spawns);
                for (const RoomSpawn& s : spawns) {
                    if (s.kind == N) continue;
                    // Starts far below every height in the table above, so a lookup that reports
                    // success without writing a height still fails the comparison with s.y.
                    float floor = -1000;
                    EXPECT_TRUE(FindFloorHeight(s.x, s.y, s.z, 1.0f, &g_actorFaces, &floor))
                        << "room " << room << " at " << s.x << ", " << s.z;
                    EXPECT_NEAR(floor, s.y, 0.05f)
                        << "room " << room << " at " << s.x << ", " << s.z;
                }
            }
        }
    }
}

// For kind none, index and y are not checked. For a sword, y is only the base height, to which the
// test adds twice the blade length.
struct PickupCase {
    const char* what;
    int room, visits, difficulty, character, defeated;
    int kind, index;  // of pickup slot 0, kind 0 for none
    float y;
};

// Rows with 200 and 201 or 300 and 301 defeats sit on either side of a limit. In room 60 at
// difficulty 2, 301 defeats give item 10 while 300 still give item 2, so the count must exceed the
// limit, not just reach it.
const PickupCase kPickupCases[] = {
    {"room 1 gives character 1 magic 1 on the second entry", 1, 1, 1, 1, 300, kPickupMagic, 1,
     0.5f},
    {"room 1 gives others item 4 after 200 defeats", 1, 1, 1, 0, 201, kPickupItem, 4, 0.5f},
    {"room 1 gives nothing before", 1, 0, 1, 0, 200, kPickupNone, 0, 0},
    {"room 8 gives character 0 sword 2 once its boss is beaten", 8, 1, 0, 0, 0, kPickupSword, 2, 0},
    {"room 8 gives nothing on the boss's visit", 8, 0, 0, 0, 0, kPickupNone, 0, 0},
    {"room 18 gives character 1 magic 7 at difficulty 1", 18, 0, 1, 1, 0, kPickupMagic, 7, 0.5f},
    {"room 18 gives character 2 nothing", 18, 0, 2, 2, 0, kPickupNone, 0, 0},
    {"room 31 gives item 8 at difficulty 1 after 200 defeats", 31, 0, 1, 0, 201, kPickupItem, 8,
     0.5f},
    {"room 31 gives item 4 at difficulty 0", 31, 0, 0, 0, 201, kPickupItem, 4, 0.5f},
    {"room 54 gives character 1 magic 9 at difficulty 2 after 200", 54, 0, 2, 1, 201, kPickupMagic,
     9, 0.5f},
    {"room 54 gives character 1 magic 8 otherwise", 54, 0, 1, 1, 201, kPickupMagic, 8, 0.5f},
    {"room 60 gives item 10 at difficulty 2 after 300", 60, 0, 2, 3, 301, kPickupItem, 10, 0},
    {"room 60 gives item 2 otherwise", 60, 0, 2, 3, 300, kPickupItem, 2, 0},
    {"room 74 without the diaries gives nothing", 74, 0, 2, 0, 0, kPickupNone, 0, 0},
};

TEST(RoomPopulation, PickupsByRoomCharacterDifficultyAndDefeats) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    for (const PickupCase& c : kPickupCases) {
        SCOPED_TRACE(c.what);
        // PopulateRoom takes no arguments, so the room, visits, difficulty, character and defeats
        // must all be in the globals before it is called.
        StandAt(CellOf(c.room), {0, 0, -13}, {0, 0, 1});
        g_roomRecords[c.room].visits = c.visits;
        g_difficulty = c.difficulty;
        g_playerCharacter = c.character;
        g_enemiesDefeated = c.defeated;
        PopulateRoom();
        EXPECT_EQ(g_pickupKind[0], c.kind);
        if (c.kind == kPickupNone) continue;
        EXPECT_EQ(g_pickupIndex[0], c.index);
        D3DVECTOR at = {};
        // Measured relative to the scene frame, so the height is in world coordinates whatever the
        // pickup's parent frame is.
        g_pickupFrames[0]->GetPosition(g_sceneFrame, &at);
        EXPECT_NEAR(at.y,
                    c.y + (c.kind == kPickupSword ? 2 * g_swordTable[c.index].bladeLength : 0.0f),
                    1e-4f);
    }
    g_playerCharacter = 0;
    g_enemiesDefeated = 0;
    g_difficulty = 1;
}

TEST(RoomPopulation, RoomSeventyFourRewardsTheThreeDiariesAtDifficultyTwo) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    StandAt(CellOf(74), {0, 0, -13}, {0, 0, 1});
    g_difficulty = 2;
    // The first sword slot of characters 2 and 3 stands for their being unlocked, which the reward
    // also requires.
    g_characterRecords[2].swordOwned[0] = 1;
    g_characterRecords[3].swordOwned[0] = 1;
    // Items 11, 12 and 12 make three diaries although one kind is repeated, so the number held
    // counts and not the number of different kinds.
    g_liveRecord.items[1] = 11;
    g_liveRecord.items[3] = 12;
    g_liveRecord.items[4] = 12;
    PopulateRoom();
    EXPECT_EQ(g_pickupKind[0], kPickupSword);
    EXPECT_EQ(g_pickupIndex[0], 20);
    // The items are now 11, 12, 13 and 13. All three kinds are present, yet four are held and the
    // reward must vanish, which also shows that a new call clears the pickup placed by the last
    // one.
    g_liveRecord.items[4] = 13;
    g_liveRecord.items[5] = 13;
    PopulateRoom();
    EXPECT_EQ(g_pickupKind[0], kPickupNone) << "four diaries are not three";
    // Back to exactly three diaries, 11, 12 and 13, so that the missing unlock alone can explain
    // the empty slot.
    g_liveRecord.items[5] = 0;
    g_characterRecords[3].swordOwned[0] = 0;
    PopulateRoom();
    EXPECT_EQ(g_pickupKind[0], kPickupNone) << "character 3 is not unlocked";
    g_difficulty = 1;
}

TEST(RoomPopulation, ACollectedPickupIsNotPlacedAgainAndTheEnemiesFaceThePlayer) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    StandAt(CellOf(2), {0, 0, -13}, {0, 0, 1});
    PopulateRoom();
    EXPECT_EQ(g_pickupKind[0], kPickupItem);
    EXPECT_EQ(g_pickupKind[1], kPickupItem);
    // The taken mark is kept per room and pickup slot, so slot 1 must still be filled after slot 0
    // is marked.
    g_roomRecords[2].pickupTaken[0] = 1;
    PopulateRoom();
    EXPECT_EQ(g_pickupKind[0], kPickupNone);
    EXPECT_EQ(g_pickupKind[1], kPickupItem);
    EXPECT_TRUE(game.Host().Boxes().empty());
    for (int slot = 1; slot <= 3; ++slot) {
        const Actor& enemy = g_actors[slot];
        ASSERT_TRUE(enemy.active);
        D3DVECTOR dir = {}, up = {};
        enemy.frame->GetOrientation(g_sceneFrame, &dir, &up);
        // The vector runs from the player to the enemy, so the frame's direction axis is expected
        // to point away from the player. With the player at z -13 and an enemy at z 5, both at x
        // 0, tz is 18, the length is 18 and the direction is (0, 1). Height is left out, and the
        // two must not share a spot, or the length would be zero.
        const float tx = enemy.pos.x - g_actors[0].pos.x, tz = enemy.pos.z - g_actors[0].pos.z;
        const float length = std::sqrt(tx * tx + tz * tz);
        EXPECT_NEAR(dir.x, tx / length, 1e-3f) << "slot " << slot;
        EXPECT_NEAR(dir.z, tz / length, 1e-3f) << "slot " << slot;
    }
}

}  // namespace
