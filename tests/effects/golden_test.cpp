// One picture of each effect family over a plain room, with a fixed seed and a fixed number of
// steps, against its golden picture.
#include <functional>
#include <string>

#include "actors/actor.h"
#include "actors/sword_table.h"
#include "effects/effect_fixture.h"
#include "run/run_state.h"
#include "support/golden.h"

namespace effecttest {
namespace {

class EffectGoldenTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        if (IsSkipped()) return;
        BuildRoom();
        SpawnStageEffects();
        g_actors[0].active = 1;
        g_actors[0].frame->SetPosition(g_sceneFrame, 0, 0, 0);
        g_actors[0].pos = {0, 0, 0};
        for (int i = 0; i < kSwordCount; ++i)
            swords_[i] = g_swordTable[i];
    }
    void TearDown() override {
        if (!IsSkipped()) {
            for (int i = 0; i < kSwordCount; ++i)
                g_swordTable[i] = swords_[i];
        }
        EffectTest::TearDown();
    }

    // The player swings: a quarter of a turn in `steps` steps.
    void Swing(int steps) {
        for (int i = 0; i < steps; ++i) {
            g_actors[0].frame->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, 0.2f);
            Step();
        }
    }

    void Check(const std::string& name) {
        const std::vector<uint16_t> pixels = Render();
        EXPECT_EQ(golden::CheckGolden("effect_" + name + "_320x240",
                                      golden::EncodePpm(pixels, 320, 0, 240)),
                  "");
    }

    // The player turned to face +x, so that what it fires crosses the view.
    static void FaceRight() { g_actors[0].frame->SetOrientation(g_sceneFrame, -1, 0, 0, 0, 1, 0); }

    SwordRecord swords_[kSwordCount];
};

TEST_F(EffectGoldenTest, EachEffectFamilyMatchesItsPicture) {
    IDirect3DRMFrame* player = g_actors[0].frame;
    const struct {
        const char* name;
        std::function<void()> start;
        int steps;
    } cases[] = {
        {"burst",
         [&] {
             SpawnEffect(kEffectBurst, kShapeUprightQuadB, 0, player, 40, 0.03f, 6, 3, 0, 1, -1, 1,
                         1, 1, kTexFire2, 0, 0);
         },
         10},
        {"spark_cloud",
         [&] {
             SpawnEffect(kEffectSparkCloud, kShapeUprightQuad, 0, player, 10, 0.02f, 10, 1.5f, 0,
                         0.4f, -1.5f, 1, 0.9f, 0.7f, kTexHoly, 0.07f, 0);
         },
         12},
        {"dust_ring",
         [&] {
             SpawnEffect(kEffectDustRing, kShapeUprightQuad, 0, player, 36, 1.0f / 90, 2, 0.6f, 0,
                         0.3f, 0, 0.8f, 0.8f, 1, kTexHoly, 0, 0);
         },
         30},
        {"blob_shadow", [] {}, 1},
        {"charge_aura", [] { g_holdCounterX = 20; }, 3},
        {"cast_flash",
         [&] {
             SpawnEffect(kEffectGather, kShapeUprightQuad, 0, player, 15, 0.03f, 2, 6, 0, 1, 0,
                         0.7f, 1, 0.9f, kTexHoly, 0, 0);
             SpawnEffect(kEffectFlash, kShapeCone, 0, player, 3, 0.01f, 1, 3, 0, 0, 0, 0.7f, 1,
                         0.9f, kTexPower, 0, 0);
         },
         8},
        {"blast",
         [&] {
             SpawnEffect(kEffectBomb, kShapeCone, 0, player, 3, 0.01f, 0.8f, 3, 0, 0, -2, 1, 0.9f,
                         0.6f, kTexPower, 40, kElemFire);
         },
         6},
        {"whirlwind",
         [&] {
             SpawnEffect(kEffectWhirlwind, kShapeFlatQuadRandom, 0, player, 8, 0.04f, 1.8f, 1.8f, 0,
                         0, 0, 0.6f, 0.9f, 0.8f, kTexWind, 20, 0);
         },
         12},
        {"straight_shot",
         [&] {
             FaceRight();
             SpawnEffect(kEffectShot, kShapeUprightQuadB, 0, player, 20, 0.04f, 15, 0.2f, 0, 1.5f,
                         -1, 1, 1, 1, kTexFire2, 20, kElemFire);
         },
         12},
        {"arc_shot",
         [&] {
             FaceRight();
             SpawnEffect(kEffectArcShot, kShapeUprightQuad, 0, player, 20, 0.05f, 4, 1, 3, 1, -6, 1,
                         0.9f, 0.5f, kTexFire, 0, 0);
         },
         14},
        {"hand_trail",
         [&] {
             g_actors[0].action = kActMotion;
             SpawnEffect(kEffectHandTrail, kShapeUprightQuad, 0, g_playerWeaponFrame0, 60, 0.04f, 8,
                         4, 0, 0, -0.5f, 0.5f, 1, 0.9f, kTexHoly, 0, 0);
         },
         -8},
        {"lightning",
         [&] {
             SpawnEffect(kEffectLightning, kShapeStrip, 0, player, 3, 0.02f, 10, 1, 0, 0.2f, -2,
                         0.7f, 0.7f, 1, kTexThunder, 20, kElemThunder);
         },
         6},
        {"ice_crystals",
         [&] {
             SpawnEffect(kEffectIceCrystals, kShapeTriangle, 0, player, 20, 0.07f, 1.5f, 1.5f, 0, 0,
                         -2, 0.8f, 0.8f, 1, kTexIce, 15, kElemIce);
         },
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::srand(1);
        c.start();
        if (c.steps > 0) {
            Step(c.steps);
        } else {
            Swing(-c.steps);
        }
        Check(c.name);
        for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        g_holdCounterX = 0;
        g_actors[0].action = kActIdle;
        player->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
    }
}

TEST_F(EffectGoldenTest, TheSwordTrailTakesTheColourOfTheSwordsElement) {
    const char* names[] = {"none", "fire", "thunder", "ice", "holy"};
    for (int element = kElemNone; element <= kElemHoly; ++element) {
        SCOPED_TRACE(names[element]);
        g_swordTable[3].element = element;
        g_liveRecord.leftSword = 3;
        g_liveRecord.rightSword = 3;
        g_effects[5].state = g_effects[6].state = 1;
        g_actors[0].action = kActMotion;
        Step(2);
        Swing(8);
        Check(std::string("sword_trail_") + names[element]);
    }
}

}  // namespace
}  // namespace effecttest
