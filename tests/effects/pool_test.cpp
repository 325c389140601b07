// The effect pool: the stage slots, where a spawn lands or is dropped, release with the owner,
// the finished state, and that every kind gives its slot back when it ends.
#include "actors/actor.h"
#include "effects/effect_fixture.h"

namespace effecttest {
namespace {

using PoolTest = EffectTest;

void SpawnBurst(int owner, IDirect3DRMFrame* parent, float size = 1) {
    SpawnEffect(kEffectBurst, kShapeUprightQuad, owner, parent, 10, 0.05f, 4, size, 0, 1, 0, 1,
                0.9f, 0.7f, kTexHoly, 0, 0);
}

TEST_F(PoolTest, StageEffectsTakeSlotsZeroToSixWithTheirFixedOwners) {
    EXPECT_TRUE(SpawnStageEffects());
    const struct {
        int kind, owner, count;
        float size;
    } expected[] = {
        {kEffectBlobShadow, 0, 1, 10}, {kEffectBlobShadow, 1, 1, 10}, {kEffectBlobShadow, 2, 1, 10},
        {kEffectBlobShadow, 3, 1, 10}, {kEffectChargeAura, 0, 3, 2},  {kEffectSwordTrail, 0, 1, 1},
        {kEffectSwordTrail, 0, 1, 2},
    };
    for (int slot = 0; slot < kStageEffectSlots; ++slot) {
        SCOPED_TRACE(slot);
        const EffectSlot& e = g_effects[slot];
        EXPECT_EQ(e.state, kEffectSpawned);
        EXPECT_EQ(e.kind, expected[slot].kind);
        EXPECT_EQ(e.owner, expected[slot].owner);
        EXPECT_EQ(e.count, expected[slot].count);
        EXPECT_EQ(e.size, expected[slot].size);
        EXPECT_EQ(e.parentFrame, g_sceneFrame);
        EXPECT_NE(ParticleFrame(slot, 0), nullptr);
        EXPECT_NE(ParticleMaterial(slot, 0), nullptr);
    }
    EXPECT_EQ(FreeSlots(), kEffectSlotCount - kStageEffectSlots);

    // The stage effects outlive any number of steps with every actor inactive.
    Step(300);
    for (int slot = 0; slot < kStageEffectSlots; ++slot) {
        EXPECT_NE(g_effects[slot].frame, nullptr) << slot;
        EXPECT_EQ(g_effects[slot].kind, expected[slot].kind) << slot;
    }
    EXPECT_NE(ParticleFrame(0, 0), nullptr) << "the lightmap layer hangs below it";
}

TEST_F(PoolTest, AnInactiveOwnerOnlyFindsStageSlots) {
    SpawnStageEffects();
    SpawnBurst(1, g_actors[1].frame);
    EXPECT_EQ(FreeSlots(), 93) << "every stage slot is taken: dropped";
    g_actors[1].active = 1;
    SpawnBurst(1, g_actors[1].frame);
    EXPECT_EQ(g_effects[7].kind, kEffectBurst);
    EXPECT_EQ(g_effects[7].owner, 1);
}

TEST_F(PoolTest, SpawnsWithoutParentShapeOrParticlesAreDropped) {
    g_actors[0].active = 1;
    const int before = d3drm::LiveObjectCount();
    SpawnBurst(0, nullptr);
    SpawnEffect(kEffectBurst, 11, 0, g_sceneFrame, 10, 0.05f, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0);
    SpawnEffect(kEffectBurst, -1, 0, g_sceneFrame, 10, 0.05f, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0);
    SpawnEffect(kEffectBurst, kShapeUprightQuad, 0, g_sceneFrame, 0, 0.05f, 1, 1, 0, 0, 0, 1, 1, 1,
                0, 0, 0);
    SpawnBurst(7, g_sceneFrame);  // no such actor: counts as inactive, only stage slots
    EXPECT_EQ(g_effects[0].kind, kEffectBurst);
    ReleaseEffect(0);
    EXPECT_EQ(FreeSlots(), kEffectSlotCount);
    EXPECT_EQ(d3drm::LiveObjectCount(), before);
}

TEST_F(PoolTest, AFullPoolDropsTheSpawnAndChangesNothing) {
    g_actors[1].active = 1;
    for (int i = 0; i < kEffectSlotCount; ++i)
        SpawnBurst(1, g_actors[1].frame, 1);
    ASSERT_EQ(FreeSlots(), 0);
    const int objects = d3drm::LiveObjectCount();
    SpawnBurst(1, g_actors[1].frame, 3);
    EXPECT_EQ(d3drm::LiveObjectCount(), objects);
    for (const EffectSlot& e : g_effects)
        EXPECT_EQ(e.size, 1);
}

TEST_F(PoolTest, AnEffectPastTheStageSlotsGoesTheStepAfterItsOwnerBecomesInactive) {
    SpawnStageEffects();
    g_actors[2].active = 1;
    SpawnEffect(kEffectWhirlwind, kShapeFlatQuadRandom, 2, g_actors[2].frame, 8, 0.04f, 1.8f, 1.8f,
                0, 0, 0, 0.6f, 0.9f, 0.8f, kTexWind, 0, 0);
    ASSERT_EQ(g_effects[7].kind, kEffectWhirlwind);
    Step(5);
    EXPECT_EQ(g_effects[7].state, 2) << "in the middle of its animation";
    g_actors[2].active = 0;
    EXPECT_NE(g_effects[7].frame, nullptr);
    Step();
    EXPECT_EQ(g_effects[7].state, kEffectFree);
    EXPECT_EQ(g_effects[7].frame, nullptr);
    // The inactive actor's shadow keeps its slot and owner.
    EXPECT_EQ(g_effects[2].kind, kEffectBlobShadow);
    EXPECT_EQ(g_effects[2].owner, 2);
    EXPECT_NE(g_effects[2].frame, nullptr);
}

TEST_F(PoolTest, AFinishedEffectIsDrawnThatStepAndReleasedOnTheNext) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectBurst, kShapeUprightQuad, 0, g_actors[0].frame, 4, 0.25f, 4, 1, 0, 1, 0, 1,
                1, 1, kTexHoly, 0, 0);
    int steps = 0;
    while (g_effects[0].state != kEffectFinished && steps < 100) {
        Step();
        ++steps;
    }
    ASSERT_EQ(g_effects[0].state, kEffectFinished);
    EXPECT_EQ(steps, 5) << "0.01 + 4 x 0.25 passes 1 in the fourth step, seen in the fifth";
    EXPECT_NE(g_effects[0].frame, nullptr);
    Step();
    EXPECT_EQ(g_effects[0].frame, nullptr);

    // Any code may end an effect early by writing the finished state.
    SpawnBurst(0, g_actors[0].frame);
    g_effects[0].state = kEffectFinished;
    Step();
    EXPECT_EQ(FreeSlots(), kEffectSlotCount);
}

TEST_F(PoolTest, AReleasedSlotKeepsItsRecipeUntilTheNextSpawn) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectBomb, kShapeCone, 0, g_actors[0].frame, 3, 0.01f, 0.8f, 3, 1, 2, 3, 0.9f,
                0.8f, 0.7f, kTexPower, 40, kElemFire);
    ReleaseEffect(0);
    const EffectSlot& e = g_effects[0];
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.size, 0);
    EXPECT_EQ(e.parentFrame, nullptr);
    EXPECT_EQ(e.particles, nullptr);
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.offset.z, 3);
    EXPECT_EQ(e.color[0], 0.9f);
    EXPECT_EQ(e.scale, 0.8f);
    EXPECT_EQ(e.damage, 40);
    EXPECT_EQ(e.element, kElemFire);
    ReleaseEffect(0);  // a free slot: nothing changes
    EXPECT_EQ(e.frame, nullptr);
}

// Every kind that ends gives its slot back, with whatever it spawned on landing.
TEST_F(PoolTest, EveryKindReleasesItsSlotWhenItEnds) {
    SpawnStageEffects();
    g_actors[0].active = 1;
    g_actors[1].active = 1;
    IDirect3DRMFrame* player = g_actors[0].frame;
    IDirect3DRMFrame* hand = g_playerWeaponFrame0;
    const struct {
        int kind, shape, count;
        float speed, scale, size, x, y, z;
        int texture;
        float damage;
        int element;
        int atMost;  // steps, with what it leaves behind
    } recipes[] = {
        {kEffectHandTrail, kShapeUprightQuad, 60, 0.04f, 8, 4, 0, 0, -0.12f, 18, 0.05f, 0, 60},
        {kEffectFlash, kShapeCone, 3, 0.01f, 1, 3, 0, 0, 0, 11, 0, 0, 21},
        {kEffectBurst, kShapeUprightQuadB, 40, 0.03f, 6, 3, 0, 1, -1, 19, 0, 0, 36},
        {kEffectBurstUp, kShapeUprightQuad, 30, 0.03f, 4, 4, 0, 0, 0, 18, 0, 0, 36},
        {kEffectBurstForward, kShapeUprightQuad, 20, 0.04f, 4, 2, 0, 1, 0, 13, 0, 0, 27},
        {kEffectBurstBack, kShapeUprightQuad, 20, 0.04f, 4, 2, 0, 1, 0, 13, 0, 0, 27},
        {kEffectRise, kShapeUprightQuad, 10, 0.025f, 4, 1, 0, 0, 0, 18, 0, 0, 52},
        {kEffectWhirlwind, kShapeFlatQuadRandom, 8, 0.04f, 1.8f, 1.8f, 0, 0, 0, 23, 20, 0, 127},
        {kEffectShot, kShapeUprightQuadB, 20, 0.04f, 15, 0.2f, 0, 1.5f, -1, 19, 20, 1, 47},
        {kEffectLightning, kShapeStrip, 3, 0.02f, 10, 1, 0, 0.2f, -2, 16, 20, 2, 52},
        {kEffectLightningMoving, kShapeStrip, 3, 0.02f, 10, 1, 0, 0.2f, -2, 16, 20, 2, 52},
        {kEffectSparkCloud, kShapeUprightQuad, 10, 0.02f, 10, 1.5f, 0, 0.4f, -1.5f, 18, 0.07f, 0,
         52},
        {kEffectArcShot, kShapeUprightQuad, 20, 0.05f, 4, 1, 3, 1, -6, 15, 30, 1, 60},
        {kEffectArcShot, kShapeUprightQuadB, 20, 0.05f, 4, 1, 3, 1, -2, 21, 30, 3, 125},
        {kEffectBomb, kShapeCone, 3, 0.01f, 0.8f, 3, 0, 0, -2, 11, 40, 1, 21},
        {kEffectMeteor, kShapeUprightQuad, 20, 0.06f, 6, 2, 0, 5, -2.5f, 18, 150, 1, 60},
        {kEffectIceCrystals, kShapeTriangle, 20, 0.07f, 1.5f, 1.5f, 0, 0, -2, 17, 15, 3, 105},
        {kEffectGather, kShapeUprightQuad, 15, 0.03f, 2, 6, 0, 1, 0, 18, 0, 0, 36},
        {kEffectRingShot, kShapeFlatQuadB, 20, 0.04f, 10, 0.2f, 0, 1, -1, 24, 20, 0, 47},
        {kEffectDustRing, kShapeUprightQuad, 36, 1.0f / 90, 2, 0.6f, 0, 0.3f, 0, 18, 0, 0, 150},
        {kEffectBlast, kShapePrisms, 8, 0.01f, 2, 3, 0, 0, -1, 11, 30, 0, 21},
        {kEffectLightningStun, kShapeStrip, 3, 0.02f, 10, 1, 0, 0.2f, -2, 16, 10, 2, 52},
        {kEffectIceCrystal, kShapeTriangle, 5, 0.07f, 1, 1, 0, 0, -1.5f, 17, 15, 3, 32},
    };
    const int stageObjects = d3drm::LiveObjectCount();
    for (const auto& r : recipes) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " element " << r.element);
        IDirect3DRMFrame* parent = r.kind == kEffectHandTrail ? hand : player;
        SpawnEffect(r.kind, r.shape, 0, parent, r.count, r.speed, r.scale, r.size, r.x, r.y, r.z,
                    0.8f, 0.9f, 1, r.texture, r.damage, r.element);
        ASSERT_EQ(g_effects[7].kind, r.kind);
        int steps = 0;
        while (FreeSlots() < kEffectSlotCount - kStageEffectSlots && steps < 1000) {
            Step();
            ++steps;
        }
        EXPECT_EQ(FreeSlots(), kEffectSlotCount - kStageEffectSlots) << "after " << steps;
        EXPECT_LE(steps, r.atMost);
        EXPECT_EQ(d3drm::LiveObjectCount(), stageObjects) << "its frames and visuals are gone";
    }
}

}  // namespace
}  // namespace effecttest
