// The harmful effects' hit tests: their steps, reach, power, knock speed, element and reaction,
// what a landed hit changes, and the effects left where projectiles land.
#include "effects/effect_fixture.h"

namespace effecttest {
namespace {

class HitTestFixture : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        if (IsSkipped()) return;
        g_actors[0].active = 1;
        g_actors[1].active = 1;
    }

    // Runs until the pool is empty again; the steps it took.
    int RunToEnd() {
        int steps = 0;
        while (FreeSlots() < kEffectSlotCount && steps < 1000) {
            Step();
            ++steps;
        }
        return steps;
    }

    static std::vector<int> HitSteps() {
        std::vector<int> steps;
        for (const HitCall& call : g_hitCalls)
            steps.push_back(call.step);
        return steps;
    }

    static void ExpectCall(const HitCall& call, int attacker, float reach, float power, float knock,
                           int element, int reaction) {
        EXPECT_EQ(call.attacker, attacker);
        EXPECT_FLOAT_EQ(call.reach, reach);
        EXPECT_FLOAT_EQ(call.power, power);
        EXPECT_FLOAT_EQ(call.knockSpeed, knock);
        EXPECT_EQ(call.element, element);
        EXPECT_EQ(call.reaction, reaction);
    }
};

TEST_F(HitTestFixture, TheWhirlwindTestsOnTruncatedPercentagesThatAreMultiplesOfSeven) {
    SpawnEffect(kEffectWhirlwind, kShapeFlatQuadRandom, 0, g_actors[0].frame, 8, 0.04f, 1.8f, 1.8f,
                0, 0, 0, 0.6f, 0.9f, 0.8f, kTexWind, 20, kElemNone);
    IDirect3DRMFrame* frame = g_effects[0].frame;
    EXPECT_EQ(RunToEnd(), 127) << "25 steps spinning, 100 fading, then released";
    // Single-precision progress: 9 x 0.04 truncates to 35, 25 x 0.04 passes 1.
    EXPECT_EQ(HitSteps(), (std::vector<int>{9, 21, 33, 40, 46, 53, 61, 68, 75}));
    for (const HitCall& call : g_hitCalls) {
        SCOPED_TRACE(call.step);
        EXPECT_EQ(call.frame, frame);
        ExpectCall(call, 0, 1.8f, 20, call.step < 25 ? 0.06f : 0.11f, kElemNone, 0);
    }
}

TEST_F(HitTestFixture, AStraightShotTestsInItsThreeWindowsAndAHitCutsItsFlightShort) {
    auto spawn = [] {
        SpawnEffect(kEffectShot, kShapeUprightQuadB, 1, g_actors[1].frame, 20, 0.04f, 15, 0.2f, 0,
                    1.5f, -1, 1, 1, 1, kTexFire2, 40, kElemFire);
    };
    spawn();
    const int flight = RunToEnd();
    EXPECT_EQ(HitSteps(), (std::vector<int>{1, 2, 11, 12, 20, 21, 22}));
    for (const HitCall& call : g_hitCalls)
        ExpectCall(call, 1, 15 * 0.14285715f, 40, 0.06f, kElemFire, 2);

    g_hitCalls.clear();
    g_step = 0;
    g_hitLands = true;
    spawn();
    const int cut = RunToEnd();
    EXPECT_LT(cut, flight);
    EXPECT_EQ(HitSteps().front(), 1);
    EXPECT_LT(HitSteps().size(), 7u);
}

TEST_F(HitTestFixture, AHarmlessShotFliesItsFullCourseWithoutTests) {
    SpawnEffect(kEffectRingShot, kShapeFlatQuadB, 0, g_actors[0].frame, 20, 0.04f, 10, 0.2f, 0, 1,
                -1, 1, 1, 1, kTexRing, 0, kElemNone);
    RunToEnd();
    EXPECT_TRUE(g_hitCalls.empty());
}

TEST_F(HitTestFixture, BlastsTestOnceWhereTheyStart) {
    const struct {
        int kind, shape, reaction;
    } cases[] = {{kEffectBomb, kShapeCone, 6}, {kEffectBlast, kShapePrisms, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        g_hitCalls.clear();
        g_step = 0;
        SpawnEffect(c.kind, c.shape, 0, g_actors[0].frame, 3, 0.01f, 0.8f, 3, 0, 0, -2, 1, 0.9f,
                    0.6f, kTexPower, 60, kElemFire);
        EXPECT_EQ(RunToEnd(), 21);
        ASSERT_EQ(HitSteps(), (std::vector<int>{1}));
        ExpectCall(g_hitCalls[0], 0, (3 + 1) * 0.33333334f, 60, 0.06f, kElemFire, c.reaction);
        // Harmless: the same growth, no test.
        g_hitCalls.clear();
        SpawnEffect(c.kind, c.shape, 0, g_actors[0].frame, 3, 0.01f, 0.8f, 3, 0, 0, -2, 1, 0.9f,
                    0.6f, kTexPower, 0, kElemFire);
        EXPECT_EQ(RunToEnd(), 21);
        EXPECT_TRUE(g_hitCalls.empty());
    }
}

TEST_F(HitTestFixture, LightningStrikesWithThunderInItsWindowsWhateverItsElement) {
    SpawnEffect(kEffectLightning, kShapeStrip, 1, g_actors[1].frame, 3, 0.02f, 10, 1, 0, 0.2f, -2,
                0.7f, 0.7f, 1, kTexThunder, 0, kElemFire);
    RunToEnd();
    EXPECT_EQ(HitSteps(), (std::vector<int>{1, 2, 3, 4, 5, 20, 21, 22, 23, 24, 41, 42, 43, 44, 45}))
        << "tests even with no damage";
    for (const HitCall& call : g_hitCalls)
        ExpectCall(call, 1, 1, 0, 0.06f, kElemThunder, 2);

    // A hit at 0.02 jumps the bolt to 0.32, past the rest of its first window.
    g_hitCalls.clear();
    g_step = 0;
    g_hitLands = true;
    SpawnEffect(kEffectLightning, kShapeStrip, 1, g_actors[1].frame, 3, 0.02f, 10, 1, 0, 0.2f, -2,
                0.7f, 0.7f, 1, kTexThunder, 20, kElemThunder);
    Step();
    EXPECT_FLOAT_EQ(g_effects[0].progress, 0.32f);
    Step();
    EXPECT_EQ(g_hitCalls.size(), 1u);
}

TEST_F(HitTestFixture, TheStunningBoltTestsOnceInItsFirstStep) {
    SpawnEffect(kEffectLightningStun, kShapeStrip, 0, g_actors[0].frame, 3, 0.02f, 10, 1.5f, 0,
                0.2f, -2, 0.7f, 0.7f, 1, kTexThunder, 0, kElemNone);
    RunToEnd();
    ASSERT_EQ(HitSteps(), (std::vector<int>{1}));
    ExpectCall(g_hitCalls[0], 0, 1.5f, 0, 0.06f, kElemThunder, 7);
}

TEST_F(HitTestFixture, IceCrystalsTestAtTheEndOfEachPyramidTheLastReachingFurther) {
    SpawnEffect(kEffectIceCrystals, kShapeTriangle, 1, g_actors[1].frame, 20, 0.07f, 1.5f, 1.5f, 0,
                0, -2, 0.8f, 0.8f, 1, kTexIce, 15, kElemIce);
    int burstAt = 0;
    for (int step = 1; step <= 80 && burstAt == 0; ++step) {
        Step();
        if (SlotOfKind(kEffectBurstUp) >= 0) burstAt = step;
    }
    EXPECT_EQ(HitSteps(), (std::vector<int>{16, 31, 46, 61})) << "15 steps a pyramid at 0.07";
    EXPECT_EQ(burstAt, 61) << "the ice burst comes with the last test";
    for (size_t i = 0; i < g_hitCalls.size(); ++i)
        ExpectCall(g_hitCalls[i], 1, i == 3 ? 1.5f * 1.5f : 1.5f, 15, 0.1f, kElemIce, 2);

    g_hitCalls.clear();
    RunToEnd();
    SpawnEffect(kEffectIceCrystals, kShapeTriangle, 1, g_actors[1].frame, 20, 0.07f, 1, 1, 0, 0, -2,
                0.8f, 0.8f, 1, kTexIce, 0, kElemIce);
    SpawnEffect(kEffectIceCrystal, kShapeTriangle, 1, g_actors[1].frame, 5, 0.07f, 1, 1, 0, 0, -2,
                0.8f, 0.8f, 1, kTexIce, 0, kElemIce);
    RunToEnd();
    EXPECT_TRUE(g_hitCalls.empty()) << "harmless crystals grow and fade without tests";

    SpawnEffect(kEffectIceCrystal, kShapeTriangle, 1, g_actors[1].frame, 5, 0.07f, 1, 1.2f, 0, 0,
                -2, 0.8f, 0.8f, 1, kTexIce, 25, kElemIce);
    RunToEnd();
    ASSERT_EQ(g_hitCalls.size(), 1u);
    ExpectCall(g_hitCalls[0], 1, 1.2f, 25, 0.1f, kElemIce, 2);
}

TEST_F(HitTestFixture, AnArcShotBurstsWhereItLandsAndTestsThere) {
    SpawnEffect(kEffectArcShot, kShapeUprightQuad, 1, g_actors[1].frame, 20, 0.05f, 4, 1, 3, 1, -6,
                1, 0.9f, 0.5f, kTexFire, 30, kElemFire);
    int steps = 0;
    while (g_hitCalls.empty() && steps < 100) {
        Step();
        ++steps;
    }
    ASSERT_EQ(g_hitCalls.size(), 1u);
    ExpectCall(g_hitCalls[0], 1, (1 + 1) * 0.33333334f, 30, 0.06f, kElemFire, 6);
    // Landed 6 ahead of actor 1 (at (-1, 0, 0), facing -z), 1 above its origin.
    const D3DVECTOR landing = g_effects[0].offset;
    EXPECT_NEAR(landing.x, -1, 1e-4);
    EXPECT_NEAR(landing.y, 1, 1e-4);
    EXPECT_NEAR(landing.z, -6, 1e-4);
    for (int kind : {kEffectBomb, kEffectBurstUp, kEffectFlash}) {
        const int slot = SlotOfKind(kind);
        ASSERT_GE(slot, 0) << kind;
        EXPECT_EQ(g_effects[slot].owner, 0) << "the landing burst is the player's, harmless";
        EXPECT_EQ(g_effects[slot].damage, 0);
        EXPECT_EQ(g_effects[slot].color[2], 0.5f) << "in the shot's colour";
    }
    EXPECT_NEAR(g_effects[SlotOfKind(kEffectBomb)].offset.y, 0, 1e-4);
}

TEST_F(HitTestFixture, AnIceArcShotLeavesCrystalsThatStrikeAsItsOwner) {
    SpawnEffect(kEffectArcShot, kShapeUprightQuadB, 1, g_actors[1].frame, 20, 0.05f, 4, 1, 3, 1, -2,
                1, 1, 1, kTexIce2, 30, kElemIce);
    Step(21);
    EXPECT_TRUE(g_hitCalls.empty()) << "no test of its own";
    const int crystals = SlotOfKind(kEffectIceCrystals);
    ASSERT_GE(crystals, 0);
    EXPECT_EQ(g_effects[crystals].owner, 1);
    EXPECT_EQ(g_effects[crystals].damage, 15);
    EXPECT_EQ(g_effects[crystals].element, kElemIce);
    EXPECT_EQ(g_effects[crystals].offset.y, 0) << "on the ground below the landing point";
    RunToEnd();
    ASSERT_EQ(g_hitCalls.size(), 4u);
    for (const HitCall& call : g_hitCalls)
        EXPECT_EQ(call.attacker, 1);
}

TEST_F(HitTestFixture, AMeteorFallsOntoAPointAheadAndTestsWhereItStrikes) {
    SpawnEffect(kEffectMeteor, kShapeUprightQuad, 0, g_actors[0].frame, 20, 0.06f, 6, 2, 0, 5,
                -2.5f, 1, 0.9f, 0.7f, kTexHoly, 150, kElemFire);
    Step(18);
    ASSERT_EQ(HitSteps(), (std::vector<int>{17}));
    ExpectCall(g_hitCalls[0], 0, (2 + 1) * 0.33333334f, 150, 0.06f, kElemFire, 6);
    EXPECT_NEAR(g_effects[0].offset.z, -2.5f, 1e-4);
    EXPECT_NEAR(g_effects[0].offset.y, 0, 1e-4);
    EXPECT_GE(SlotOfKind(kEffectBomb), 0);

    // A harmless meteor lands without burst or test.
    g_hitCalls.clear();
    RunToEnd();
    SpawnEffect(kEffectMeteor, kShapeUprightQuad, 0, g_actors[0].frame, 20, 0.06f, 6, 2, 0, 5,
                -2.5f, 1, 0.9f, 0.7f, kTexHoly, 0, kElemFire);
    Step(18);
    EXPECT_EQ(SlotOfKind(kEffectBomb), -1);
    EXPECT_TRUE(g_hitCalls.empty());
}

}  // namespace
}  // namespace effecttest
