// Spawning and release of the 24 enemy kinds: the model, the hit-source frames at their place in
// front of the body, the stats of each difficulty, the radar marker, and what a failure leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "enemy_fixture.h"

namespace {

using enemytest::EnemyFieldTest;

struct KindCase {
    const char* model;
    float speed;
    float sight;
    float radius;
    int hp;
    int attack;
    int defence;
    int permissions[4];  // knock down, blow back, launch, stun
    int resist[4];
    int aiType;
    float hitZ[3];
};

const KindCase kKinds[24] = {
    {"zombie",
     0.01f,
     10,
     0.8f,
     110,
     5,
     3,
     {1, 1, 1, 1},
     {200, 150, 150, 200},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"zombie2",
     0.02f,
     10,
     0.8f,
     120,
     5,
     3,
     {1, 1, 1, 1},
     {200, 150, 150, 200},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"Dullahan",
     0.05f,
     12,
     0.8f,
     160,
     11,
     6,
     {1, 1, 1, 1},
     {80, 150, 80, 80},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"Death",
     0.09f,
     12,
     0.8f,
     100,
     10,
     2,
     {1, 1, 1, 1},
     {150, 80, 60, 150},
     1,
     {-1.5f, -1.5f, -1.5f}},
    {"Death2",
     0.09f,
     12,
     0.8f,
     100,
     6,
     9,
     {1, 1, 1, 1},
     {400, 80, 0, 130},
     1,
     {-1.5f, -1.5f, -1.5f}},
    {"Death3",
     0.09f,
     12,
     0.8f,
     130,
     7,
     9,
     {1, 1, 1, 1},
     {0, 80, 400, 130},
     1,
     {-1.5f, -1.5f, -1.5f}},
    {"knight",
     0.05f,
     8,
     0.8f,
     100,
     8,
     15,
     {1, 1, 1, 1},
     {150, 250, 150, 150},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"z_knight",
     0.05f,
     8,
     0.8f,
     140,
     8,
     15,
     {1, 1, 1, 1},
     {300, 200, 150, 300},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"ogre",
     0.08f,
     10,
     0.8f,
     180,
     15,
     8,
     {1, 1, 1, 1},
     {120, 120, 120, 200},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"minotaur", 0.04f, 8, 1.5f, 500, 18, 0, {0, 0, 0, 1}, {80, 80, 80, 150}, 2, {-2, -2, -2}},
    {"z_minotaur", 0.04f, 8, 1.5f, 1000, 20, 0, {0, 0, 0, 1}, {400, 50, 50, 400}, 2, {-2, -2, -2}},
    {"beast",
     0.05f,
     12,
     2,
     1000,
     20,
     0,
     {0, 0, 0, 1},
     {120, 120, 200, 200},
     2,
     {-2.5f, -2.5f, -2.5f}},
    {"hunter2", 0.08f, 12, 0.8f, 900, 20, 6, {1, 1, 1, 0}, {120, 120, 120, 120}, 4, {-2, -2, 0}},
    {"vice2",
     0.06f,
     12,
     1.5f,
     700,
     20,
     7,
     {0, 0, 0, 0},
     {130, 130, 130, 200},
     4,
     {-2.5f, -2.5f, -2.5f}},
    {"dark2",
     0.06f,
     12,
     1.5f,
     800,
     20,
     7,
     {0, 0, 0, 0},
     {130, 130, 130, 200},
     4,
     {-2.5f, -2.5f, -2.5f}},
    {"mystery2",
     0.08f,
     8,
     1,
     700,
     16,
     5,
     {1, 1, 1, 1},
     {130, 130, 130, 200},
     0,
     {-1.5f, -1.5f, -1.5f}},
    {"holy", 0.06f, 12, 1, 400, 15, 8, {1, 1, 1, 0}, {80, 50, 80, 0}, 4, {-2, -2, -2}},
    {"satan",
     0.08f,
     12,
     0.8f,
     1000,
     10,
     5,
     {1, 1, 1, 0},
     {130, 130, 130, 200},
     4,
     {-1.5f, -1.5f, -1.5f}},
    {"baska", 0.06f, 12, 1.25f, 700, 15, 5, {1, 0, 1, 0}, {80, 80, 80, 80}, 4, {-2, -2, -2}},
    {"dorn", 0.08f, 12, 0.8f, 800, 10, 5, {1, 1, 1, 0}, {80, 80, 80, 60}, 4, {-1.5f, -1.5f, -1.5f}},
    {"prince", 0.1f, 12, 0.8f, 700, 20, 6, {1, 1, 1, 1}, {120, 120, 120, 150}, 0, {-2, -2, 0}},
    {"prince2", 0.12f, 12, 1, 900, 20, 4, {1, 1, 1, 1}, {120, 120, 120, 200}, 4, {-2, -2, -2}},
    {"prince3", 0.06f, 10, 1.5f, 1000, 30, 0, {0, 0, 0, 0}, {80, 80, 80, 200}, 4, {0, -1.5f, 0}},
    {"prince4", 0.15f, 10, 0.8f, 1000, 30, 3, {1, 1, 1, 0}, {80, 80, 80, 80}, 5, {0, -1.5f, 0}},
};

IDirect3DRMFrame* ParentOf(IDirect3DRMFrame* frame) {
    IDirect3DRMFrame* parent = nullptr;
    if (FAILED(frame->GetParent(&parent)) || !parent) return nullptr;
    parent->Release();
    return parent;
}

void ExpectNear(const D3DVECTOR& v, float x, float y, float z, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
    EXPECT_NEAR(v.z, z, 1e-4f) << what;
}

using EnemySpawnTest = EnemyFieldTest;

TEST_F(EnemySpawnTest, EveryKindLoadsWithItsHitFramesStatsAndMarkerOnEveryDifficulty) {
    const int baseline = d3drm::LiveObjectCount();
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        g_difficulty = difficulty;
        for (int kind = 0; kind < 24; ++kind) {
            const KindCase& c = kKinds[kind];
            const std::string what =
                std::string(c.model) + " on difficulty " + std::to_string(difficulty);
            EXPECT_EQ(std::string(g_enemyModelPaths[kind]), std::string("obj/chr/") + c.model);
            ASSERT_TRUE(SpawnEnemy(2, kind, 1.5f, 0.25f, -3)) << what;
            const Actor& e = g_actors[2];
            EXPECT_TRUE(e.active) << what;
            EXPECT_EQ(e.slot, 2);
            EXPECT_EQ(e.kind, kind);
            EXPECT_EQ(e.action, kActIdle);
            EXPECT_FLOAT_EQ(e.animTime, 1.0f);
            ASSERT_NE(e.animSet, nullptr) << what;
            EXPECT_EQ(ParentOf(e.frame), g_actorParentFrame) << what;
            ExpectNear(e.pos, 1.5f, 0.25f, -3, what + ": its place");
            EXPECT_FLOAT_EQ(e.groundHeight, 0.25f);
            EXPECT_FLOAT_EQ(e.baseHeight, 0.25f);
            D3DVECTOR dir{}, up{};
            e.frame->GetOrientation(g_sceneFrame, &dir, &up);
            ExpectNear(dir, 0, 0, 1, what + ": it faces -z");
            for (int i = 0; i < 3; ++i) {
                ASSERT_NE(e.hitFrames[i], nullptr);
                EXPECT_EQ(ParentOf(e.hitFrames[i]), e.frame);
                D3DVECTOR at{};
                e.hitFrames[i]->GetPosition(e.frame, &at);
                ExpectNear(at, 0, 1, c.hitZ[i], what + ": hit frame " + std::to_string(i));
            }
            ASSERT_NE(e.markerFrame, nullptr);
            EXPECT_EQ(ParentOf(e.markerFrame), g_actorParentFrame);
            ASSERT_NE(e.markerMesh, nullptr);
            EXPECT_GT(e.markerMesh->GetFaceCount(), 0) << what << ": the marker mesh";

            const int hp = difficulty == 0 ? c.hp : difficulty == 1 ? c.hp * 3 / 2 : c.hp * 2;
            EXPECT_EQ(e.maxHp, hp) << what;
            EXPECT_EQ(e.hp, hp) << what;
            EXPECT_EQ(e.attack, c.attack + 2 * difficulty) << what;
            EXPECT_EQ(e.defence, c.defence) << what;
            EXPECT_FLOAT_EQ(e.speed, c.speed) << what;
            EXPECT_FLOAT_EQ(e.sightRange, c.sight) << what;
            EXPECT_FLOAT_EQ(e.radius, c.radius) << what;
            EXPECT_EQ(e.aiType, c.aiType) << what;
            const int permissions[4] = {e.canKnockDown, e.canBlowBack, e.canLaunch, e.canStun};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(permissions[i], c.permissions[i]) << what << " permission " << i;
                EXPECT_EQ(e.resist[i], c.resist[i]) << what << " resistance " << i;
            }
            ReleaseActor(2);
            EXPECT_FALSE(g_actors[2].active);
            EXPECT_EQ(g_actors[2].frame, nullptr);
            EXPECT_EQ(d3drm::LiveObjectCount(), baseline) << what << ": released whole";
        }
    }
}

TEST_F(EnemySpawnTest, HundredsOfHitPointsGrowWithTheDifficulty) {
    const struct {
        int difficulty, kind, hp;
    } cases[] = {{1, kEnemyZombie, 165},
                 {1, kEnemyBeast, 1500},
                 {2, kEnemyZombie, 220},
                 {2, kEnemyBeast, 2000},
                 {0, kEnemyBeast, 1000}};
    for (const auto& c : cases) {
        g_difficulty = c.difficulty;
        ASSERT_TRUE(SpawnEnemy(1, c.kind, 0, 0, 0));
        EXPECT_EQ(g_actors[1].hp, c.hp) << "kind " << c.kind << " difficulty " << c.difficulty;
    }
}

TEST_F(EnemySpawnTest, SpawningIntoAnOccupiedSlotReleasesTheEnemyBefore) {
    ASSERT_TRUE(SpawnEnemy(1, kEnemyOgre, 0, 0, -2));
    const int withOne = d3drm::LiveObjectCount();
    ASSERT_TRUE(SpawnEnemy(1, kEnemyOgre, 2, 0, -2));
    EXPECT_EQ(d3drm::LiveObjectCount(), withOne) << "the first ogre's objects are gone";
    ExpectNear(g_actors[1].pos, 2, 0, -2, "the new ogre");
    ASSERT_TRUE(SpawnEnemy(3, kEnemyZombie, 0, 0, 2));
    EXPECT_TRUE(g_actors[1].active) << "another slot is left alone";
}

TEST_F(EnemySpawnTest, AKindWhoseModelIsMissingFailsWithNothingLeftAlive) {
    std::filesystem::remove(folder_.Path() / "obj" / "chr" / "minotaur");
    ASSERT_TRUE(SpawnEnemy(1, kEnemyZombie, 0, 0, -2));
    const int before = d3drm::LiveObjectCount();
    EXPECT_FALSE(SpawnEnemy(2, kEnemyMinotaur, 0, 0, 2));
    EXPECT_FALSE(g_actors[2].active);
    EXPECT_EQ(g_actors[2].frame, nullptr);
    EXPECT_EQ(g_actors[2].animSet, nullptr);
    for (IDirect3DRMFrame* hit : g_actors[2].hitFrames)
        EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(d3drm::LiveObjectCount(), before) << "the failed spawn leaves nothing behind";
    // Into an occupied slot the failure still releases the enemy that was there.
    EXPECT_FALSE(SpawnEnemy(1, kEnemyMinotaur, 0, 0, 2));
    EXPECT_FALSE(g_actors[1].active);
}

TEST_F(EnemySpawnTest, AMissingMarkerModelFailsTheSpawnWithNothingLeftAlive) {
    std::filesystem::remove(folder_.Path() / "obj" / "chr" / "Icon_enemy");
    const int before = d3drm::LiveObjectCount();
    EXPECT_FALSE(SpawnEnemy(1, kEnemyKnight, 0, 0, 0));
    EXPECT_FALSE(g_actors[1].active);
    EXPECT_EQ(d3drm::LiveObjectCount(), before);
}

TEST_F(EnemySpawnTest, ReleasingAnInactiveSlotOrOneOutsideTheTableDoesNothing) {
    const int before = d3drm::LiveObjectCount();
    ReleaseActor(2);
    ReleaseActor(-1);
    ReleaseActor(4);
    EXPECT_EQ(d3drm::LiveObjectCount(), before);
    EXPECT_FALSE(SpawnEnemy(0, kEnemyZombie, 0, 0, 0)) << "slot 0 is the player's";
    EXPECT_FALSE(SpawnEnemy(1, 24, 0, 0, 0)) << "no kind 24";
    EXPECT_FALSE(g_actors[1].active);
}

}  // namespace
