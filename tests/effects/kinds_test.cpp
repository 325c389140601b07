// How the kinds move: shadows and auras kept on their actors, sword and hand trails, bursts,
// sparks, rings, flashes and blasts, bolts and crystals, and the sounds they start with.
#include <cmath>

#include "actors/actor.h"
#include "effects/effect_fixture.h"
#include "engine/geometry_tables.h"
#include "engine/sound_effects.h"
#include "run/run_state.h"

namespace effecttest {
namespace {

using KindTest = EffectTest;

TEST_F(KindTest, ShadowsLieUnderActiveActorsAndHideForInactiveOnes) {
    SpawnStageEffects();
    g_actors[1].active = 1;
    g_actors[1].pos = {2, 0.5f, 3};
    g_actors[1].groundHeight = 0.25f;
    Step();
    const D3DVECTOR under = WorldOf(g_effects[1].frame);
    EXPECT_FLOAT_EQ(under.x, 2);
    EXPECT_FLOAT_EQ(under.y, 0.26f);
    EXPECT_FLOAT_EQ(under.z, 3);
    EXPECT_FLOAT_EQ(WorldOf(g_effects[2].frame).y, 100) << "actor 2 is inactive";
    g_actors[1].active = 0;
    Step();
    EXPECT_FLOAT_EQ(WorldOf(g_effects[1].frame).y, 100);
    g_actors[1].active = 1;
    Step();
    EXPECT_FLOAT_EQ(WorldOf(g_effects[1].frame).y, 0.26f) << "back under it the next step";

    // Another shadow option: the shadows stay where they were parked.
    ReleaseEffect(1);
    g_shadowType = 0;
    for (int slot = 0; slot < kStageEffectSlots; ++slot)
        ReleaseEffect(slot);
    SpawnStageEffects();
    Step(3);
    EXPECT_FLOAT_EQ(WorldOf(g_effects[1].frame).y, 100);
    EXPECT_NE(g_effects[1].frame, nullptr) << "the slot stays allocated";
}

TEST_F(KindTest, ThePlayersAuraShowsOnlyWhileAButtonIsCharged) {
    SpawnStageEffects();
    g_actors[0].active = 1;
    Step();
    EXPECT_GT(WorldOf(g_effects[4].frame).y, 99) << "hidden above the player";
    g_holdCounterZ = 11;
    Step();
    const D3DVECTOR shown = WorldOf(g_effects[4].frame);
    const D3DVECTOR player = WorldOf(g_actors[0].frame);
    EXPECT_NEAR(shown.x, player.x, 1e-5);
    EXPECT_NEAR(shown.y, player.y, 1e-5);
    g_holdCounterZ = 10;
    Step();
    EXPECT_GT(WorldOf(g_effects[4].frame).y, 99);
}

TEST_F(KindTest, TheAuraSpinsTenDegreesAStep) {
    SpawnStageEffects();
    g_holdCounterX = 20;
    Step();
    D3DVECTOR before, after, up;
    g_effects[4].frame->GetOrientation(g_sceneFrame, &before, &up);
    Step();
    g_effects[4].frame->GetOrientation(g_sceneFrame, &after, &up);
    const float cosine = before.x * after.x + before.y * after.y + before.z * after.z;
    EXPECT_NEAR(cosine, std::cos(0.17453292f), 1e-4);
}

class SwordTrailTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        if (IsSkipped()) return;
        g_actors[0].active = 1;
        g_actors[0].action = kActIdle;
        SpawnStageEffects();
    }
    static const D3DVERTEX* Ribbon(int slot) {
        return g_effects[slot].particles[0].visual.vertices;
    }
    static D3DVECTOR Tip(int slot) {
        IDirect3DRMFrame2* probe = nullptr;
        g_d3drm->CreateFrame(g_actors[0].hitFrames[slot == 5 ? 1 : 0], &probe);
        probe->SetPosition(probe, 0, 0, -0.4f);
        const D3DVECTOR tip = WorldOf(probe);
        IDirect3DRMFrame* parent = nullptr;
        probe->GetParent(&parent);
        parent->DeleteChild(probe);
        parent->Release();
        probe->Release();
        return tip;
    }
};

TEST_F(SwordTrailTest, EachCharacterShowsTheTrailsOfItsBlades) {
    const struct {
        int character;
        bool slot5, slot6;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        g_playerCharacter = c.character;
        g_effects[5].state = g_effects[6].state = 1;
        g_actors[0].action = kActMotion;
        Step(3);
        EXPECT_EQ(g_effects[5].state, c.slot5 ? 3 : 1);
        EXPECT_EQ(g_effects[6].state, c.slot6 ? 3 : 1);
    }
}

TEST_F(SwordTrailTest, TheRibbonStartsOnTheBladeFollowsItAndFadesForTwentySteps) {
    g_actors[0].action = kActMotion;
    Step(2);  // idle -> start -> following
    ASSERT_EQ(g_effects[5].state, 3);
    const D3DVECTOR tip = Tip(5);
    const D3DVECTOR base = WorldOf(g_playerWeaponFrame0);
    for (int r = 0; r < 11; ++r) {
        EXPECT_NEAR(Ribbon(5)[2 * r].z, tip.z, 1e-5) << "collapsed onto the blade";
        EXPECT_NEAR(Ribbon(5)[2 * r + 1].x, base.x, 1e-5);
    }
    // The blade swings: the newest rung follows, the older ones keep where it was.
    g_actors[0].frame->SetPosition(g_sceneFrame, -3, 0, 1);
    Step();
    EXPECT_NEAR(Ribbon(5)[0].z, Tip(5).z, 1e-5);
    EXPECT_NEAR(Ribbon(5)[3].z, base.z, 1e-5) << "rung 1's base is where the base was";
    EXPECT_NEAR(Ribbon(5)[10].z, tip.z, 1e-5);
    EXPECT_NEAR(WorldOf(g_effects[5].frame).y, 0, 1e-6) << "vertices are world positions";

    g_actors[0].action = kActIdle;
    Step();
    EXPECT_EQ(g_effects[5].state, 4);
    g_actors[0].action = kActMotion;  // a new motion does not restart a fading trail
    int fading = 0;
    while (g_effects[5].state == 4 && fading < 100) {
        Step();
        ++fading;
    }
    EXPECT_EQ(fading, 20);
    EXPECT_EQ(g_effects[5].state, 1);
    Step();
    EXPECT_EQ(g_effects[5].state, 2) << "restarts once idle again while the motion runs";
}

TEST_F(KindTest, AHandTrailHangsWithoutRiseAndFloatsUpWithIt) {
    g_actors[0].active = 1;
    for (float rise : {0.0f, 0.05f}) {
        SCOPED_TRACE(rise);
        g_actors[0].frame->SetPosition(g_sceneFrame, -3, 0, 0);
        SpawnEffect(kEffectHandTrail, kShapeUprightQuad, 0, g_playerWeaponFrame0, 20, 0.04f, 8, 4,
                    0, 0, -0.12f, 1, 1, 1, kTexHoly, rise, 0);
        Step();
        g_actors[0].frame->SetPosition(g_sceneFrame, -3, 0, 1);  // the hand moves on
        Step();
        const Particle* p = g_effects[0].particles;
        const D3DVECTOR dropped = p[0].dir;
        EXPECT_NEAR(p[1].dir.z - dropped.z, 1, 1e-5) << "one head a step, where the hand is";
        // The first filler sits between the first two heads.
        EXPECT_GT(p[10].travel, 0);
        EXPECT_NEAR(WorldOf(p[10].frame).z, dropped.z + 0.5f, 1e-5);
        Step(5);
        const D3DVECTOR now = WorldOf(p[0].frame);
        if (rise == 0) {
            EXPECT_NEAR(now.y, dropped.y, 1e-5);
            EXPECT_NEAR(now.z, dropped.z, 1e-5);
        } else {
            EXPECT_GT(now.y, dropped.y + 5 * 0.04f) << "floats upward";
        }
        ReleaseEffect(0);
    }
}

TEST_F(KindTest, RisingSparksEndWhenTheLastOnePassesTheTop) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectRise, kShapeUprightQuad, 0, g_actors[0].frame, 10, 0.025f, 4, 1, 0, 0, 0, 1,
                1, 1, kTexHoly, 0, 0);
    int steps = 0;
    while (g_effects[0].state != kEffectFinished && steps < 200) {
        Step();
        ++steps;
        if (steps == 41) {
            EXPECT_EQ(g_effects[0].particles[0].travel, 1) << "the first is done long before";
        }
    }
    EXPECT_EQ(steps, 10 + 40);
}

TEST_F(KindTest, TheGatheringBurstEndsAtTheCentre) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectGather, kShapeUprightQuad, 0, g_actors[0].frame, 15, 0.03f, 2, 6, 0, 1, 0,
                0.7f, 1, 0.9f, kTexHoly, 0, 0);
    Step();
    float start = 0;
    for (int i = 0; i < 15; ++i) {
        const D3DVECTOR p = PositionOf(g_effects[0].particles[i].frame, g_effects[0].frame);
        start += std::abs(p.x) + std::abs(p.y) + std::abs(p.z);
    }
    Step(32);
    float end = 0;
    for (int i = 0; i < 15; ++i) {
        const D3DVECTOR p = PositionOf(g_effects[0].particles[i].frame, g_effects[0].frame);
        end += std::abs(p.x) + std::abs(p.y) + std::abs(p.z);
    }
    EXPECT_LT(end, start * 0.05f);
}

TEST_F(KindTest, TheDustRingFollowsItsOwnerOnlyWhileItEmits) {
    g_actors[1].active = 1;
    SpawnEffect(kEffectDustRing, kShapeUprightQuad, 1, g_actors[1].frame, 36, 1.0f / 90, 2, 0.6f, 0,
                0.3f, 0, 0.8f, 0.8f, 1, kTexHoly, 0, 0);
    Step(10);
    g_actors[1].frame->SetPosition(g_sceneFrame, 4, 0, 4);
    Step();
    EXPECT_NEAR(WorldOf(g_effects[0].frame).x, 4, 1e-5);
    // Emitting a particle a step, each rising to 2 over 36 steps on a circle of radius 0.6.
    const Particle& first = g_effects[0].particles[0];
    EXPECT_NEAR(first.dir.x, 0.6f, 1e-5);
    EXPECT_EQ(first.dir.y, 2);
    Step(85);
    ASSERT_EQ(g_effects[0].state, 3);
    g_actors[1].frame->SetPosition(g_sceneFrame, -4, 0, 0);
    Step();
    EXPECT_NEAR(WorldOf(g_effects[0].frame).x, 4, 1e-5) << "stays where it was";
}

TEST_F(KindTest, TheSparkCloudTravelsForwardAsItFades) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectSparkCloud, kShapeUprightQuad, 0, g_actors[0].frame, 10, 0.02f, 10, 1.5f, 0,
                0.4f, -1.5f, 1, 0.9f, 0.7f, kTexHoly, 0.07f, 0);
    Step(11);
    EXPECT_NEAR(WorldOf(g_effects[0].frame).z, -1.5f - 11 * 0.07f, 1e-4);
}

// A probe frame below the effect frame at (1, 1, 1) reads the effect's scale.
D3DVECTOR ScaleOf(const EffectSlot& effect) {
    IDirect3DRMFrame2* probe = nullptr;
    g_d3drm->CreateFrame(effect.frame, &probe);
    probe->SetPosition(effect.frame, 1, 1, 1);
    const D3DVECTOR origin = PositionOf(effect.frame, g_sceneFrame);
    const D3DVECTOR corner = PositionOf(probe, g_sceneFrame);
    effect.frame->DeleteChild(probe);
    probe->Release();
    return {corner.x - origin.x, corner.y - origin.y, corner.z - origin.z};
}

TEST_F(KindTest, FlashesGrowEvenlyAndBlastsFourTimesHigher) {
    g_actors[0].active = 1;
    g_actors[0].frame->SetOrientation(g_sceneFrame, 1, 0, 1, 0, 1, 0);
    const struct {
        int kind, shape;
        float stretch;
    } cases[] = {{kEffectFlash, kShapeFlatQuadB, 1}, {kEffectBomb, kShapeCone, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SpawnEffect(c.kind, c.shape, 0, g_actors[0].frame, 3, 0.01f, 1, 3, 0, 1, 0, 1, 1, 1,
                    kTexPower, 0, 0);
        Step(4);  // progress 0.2
        const D3DVECTOR s = ScaleOf(g_effects[0]);
        EXPECT_NEAR(s.x, 1 + 3 * 0.2f, 1e-4) << "aligned with the scene whatever the spawner";
        EXPECT_NEAR(s.y, 1 + c.stretch * 3 * 0.2f, 1e-4);
        EXPECT_NEAR(s.z, 1 + 3 * 0.2f, 1e-4);
        EXPECT_NEAR(WorldOf(g_effects[0].frame).y, 1, 1e-5);
        Step(16);
        EXPECT_EQ(g_effects[0].state, kEffectFinished) << "after 20 steps";
        Step();
    }
}

TEST_F(KindTest, BoltsJitterTheirMiddleRungsAndTheMovingOneWalksForward) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectLightningMoving, kShapeStrip, 0, g_actors[0].frame, 3, 0.02f, 10, 1, 0, 0.2f,
                -2, 0.7f, 0.7f, 1, kTexThunder, 0, 0);
    Step(10);
    const D3DVERTEX* v = g_effects[0].particles[1].visual.vertices;
    for (int k : {0, 1, 20, 21}) {
        EXPECT_EQ(v[k].x, g_geomStripCorners[k].x) << k << ": the end rungs stay";
        EXPECT_EQ(v[k].y, g_geomStripCorners[k].y) << k;
    }
    int moved = 0;
    for (int k = 2; k <= 19; ++k)
        moved += v[k].x != g_geomStripCorners[k].x;
    EXPECT_GE(moved, 16);
    EXPECT_NEAR(WorldOf(g_effects[0].frame).z, -2 - 10 * 0.07f, 1e-4);
}

TEST_F(KindTest, IcePyramidsRiseAtTheSpawnPointAndLeanInTurn) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectIceCrystals, kShapeTriangle, 0, g_actors[0].frame, 20, 0.07f, 1, 2, 0, 0, -2,
                0.8f, 0.8f, 1, kTexIce, 0, kElemIce);
    Step(15);  // state 1, then 14 growth steps: progress 0.98
    const EffectSlot& e = g_effects[0];
    EXPECT_NEAR(WorldOf(e.frame).z, -2, 1e-5);
    const D3DVERTEX* apex = e.particles[0].visual.vertices;
    EXPECT_NEAR(apex[0].y, 2.5f * 2 * 0.98f, 1e-4);
    EXPECT_EQ(e.particles[5].visual.vertices[0].y, 100) << "the next pyramid waits out of sight";
    Step(15);  // the second pyramid at 0.98
    const D3DVERTEX* lean = e.particles[5].visual.vertices;
    EXPECT_NEAR(lean[0].z, 1.5f * 2 * 0.98f + 0.375f, 1e-4);
    EXPECT_NEAR(lean[0].y, 1.75f * 2 * 0.98f, 1e-4);
    EXPECT_NEAR(apex[0].y, 2.5f * 2 * 0.98f, 1e-4) << "earlier pyramids keep their shape";
}

TEST_F(KindTest, AStraightShotsTrailKeepsItsWorldPosition) {
    g_actors[0].active = 1;
    SpawnEffect(kEffectShot, kShapeUprightQuad, 0, g_actors[0].frame, 20, 0.04f, 15, 0.2f, 0, 1.5f,
                -1, 1, 1, 1, kTexHoly, 0, kElemNone);
    Step(2);
    const D3DVECTOR dropped = WorldOf(g_effects[0].particles[1].frame);
    Step(10);
    EXPECT_NEAR(WorldOf(g_effects[0].particles[1].frame).z, dropped.z, 0.01f);
    EXPECT_NEAR(WorldOf(g_effects[0].frame).z, -1 - 12 * 0.2f, 1e-4);
}

TEST_F(KindTest, EffectsStartWithTheirSounds) {
    g_soundOption = 1;
    ASSERT_TRUE(InitDirectSound(nullptr));
    ASSERT_TRUE(LoadWaves());
    g_actors[0].active = 1;
    const struct {
        int kind, shape, count;
        float damage;
        int element, wave;  // -1: none
    } cases[] = {
        {kEffectShot, kShapeUprightQuad, 20, 20, kElemFire, kWaveFire},
        {kEffectShot, kShapeUprightQuad, 20, 20, kElemThunder, kWaveThunder},
        {kEffectShot, kShapeUprightQuad, 20, 20, kElemIce, -1},
        {kEffectRingShot, kShapeFlatQuadB, 20, 20, kElemFire, -1},
        {kEffectArcShot, kShapeUprightQuad, 20, 0, kElemNone, kWaveMeteo},
        {kEffectMeteor, kShapeUprightQuad, 20, 0, kElemNone, kWaveMeteo},
        {kEffectBomb, kShapeCone, 3, 30, kElemFire, kWaveBomb},
        {kEffectBomb, kShapeCone, 3, 0, kElemFire, -1},
        {kEffectBlast, kShapePrisms, 4, 30, kElemFire, -1},
        {kEffectLightning, kShapeStrip, 3, 0, kElemNone, kWaveThunder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " element " << c.element);
        for (int id = 0; id < 25; ++id)
            g_waveBuffers[id]->Stop();
        SpawnEffect(c.kind, c.shape, 0, g_actors[0].frame, c.count, 0.04f, 4, 1, 0, 1, -1, 1, 1, 1,
                    kTexHoly, c.damage, c.element);
        Step();
        for (int id = 0; id < 25; ++id) {
            DWORD status = 0;
            g_waveBuffers[id]->GetStatus(&status);
            EXPECT_EQ((status & DSBSTATUS_PLAYING) != 0, id == c.wave) << "wave " << id;
        }
        ReleaseEffect(0);
    }
}

}  // namespace
}  // namespace effecttest
