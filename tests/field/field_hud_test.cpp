// The field HUD on the overlay sprites: charge gauges and their flashes, the combo counters, the
// face icons, the hit-point bars and the enemy gauge.
#include "field/field_hud.h"

#include <gtest/gtest.h>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/hit_resolution.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "run/run_state.h"

namespace {

class FieldHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_screenWidth = 800;
        g_screenHeight = 600;
        BuildSpriteQuads();
        for (Actor& actor : g_actors)
            actor = Actor{};
        g_actors[0].active = 1;
        g_actors[0].hp = g_actors[0].maxHp = 100;
        g_playerCharacter = 0;
        g_practiceMode = 0;
        g_holdCounterX = g_holdCounterZ = 0;
        g_comboHits = g_comboDamage = g_comboHudTimer = 0;
        g_enemyGaugeTimer = g_enemyGaugeSlot = 0;
        for (int& hp : g_enemyGaugeLastHp)
            hp = 0;
        g_counterHudHold = g_counterHudZoom = g_counterHudLastHits = 0;
    }
    void TearDown() override { g_practiceMode = 0; }

    static void AddEnemy(int slot, int kind, int hp, int maxHp) {
        g_actors[slot].active = 1;
        g_actors[slot].kind = kind;
        g_actors[slot].hp = hp;
        g_actors[slot].maxHp = maxHp;
    }
};

// Screen positions of design-screen values.
float X(int a) {
    return static_cast<float>(a) * static_cast<float>(g_screenWidth) / 320.0f;
}
float Y(int b) {
    return static_cast<float>(b) * static_cast<float>(g_screenHeight) / 240.0f;
}

const D3DTLVERTEX* Corners(int sprite) {
    return g_overlaySprites[sprite].corners;
}
// Left-hand corners 0 and 2, right-hand corners 1 and 3, top 0 and 1, bottom 2 and 3.
void ExpectX(int sprite, float left, float right) {
    SCOPED_TRACE(testing::Message() << "x of sprite " << sprite);
    EXPECT_FLOAT_EQ(Corners(sprite)[0].sx, left);
    EXPECT_FLOAT_EQ(Corners(sprite)[2].sx, left);
    EXPECT_FLOAT_EQ(Corners(sprite)[1].sx, right);
    EXPECT_FLOAT_EQ(Corners(sprite)[3].sx, right);
}
void ExpectY(int sprite, float top, float bottom) {
    SCOPED_TRACE(testing::Message() << "y of sprite " << sprite);
    EXPECT_FLOAT_EQ(Corners(sprite)[0].sy, top);
    EXPECT_FLOAT_EQ(Corners(sprite)[1].sy, top);
    EXPECT_FLOAT_EQ(Corners(sprite)[2].sy, bottom);
    EXPECT_FLOAT_EQ(Corners(sprite)[3].sy, bottom);
}
void ExpectU(int sprite, float left, float right) {
    SCOPED_TRACE(testing::Message() << "u of sprite " << sprite);
    EXPECT_FLOAT_EQ(Corners(sprite)[0].tu, left);
    EXPECT_FLOAT_EQ(Corners(sprite)[2].tu, left);
    EXPECT_FLOAT_EQ(Corners(sprite)[1].tu, right);
    EXPECT_FLOAT_EQ(Corners(sprite)[3].tu, right);
}
void ExpectV(int sprite, float top, float bottom) {
    SCOPED_TRACE(testing::Message() << "v of sprite " << sprite);
    EXPECT_FLOAT_EQ(Corners(sprite)[0].tv, top);
    EXPECT_FLOAT_EQ(Corners(sprite)[1].tv, top);
    EXPECT_FLOAT_EQ(Corners(sprite)[2].tv, bottom);
    EXPECT_FLOAT_EQ(Corners(sprite)[3].tv, bottom);
}
void ExpectFlashHidden(int sprite) {
    SCOPED_TRACE(testing::Message() << "hidden flash " << sprite);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Corners(sprite)[i].sx, -1.0f);
        EXPECT_EQ(Corners(sprite)[i].sy, -1.0f);
        EXPECT_EQ(Corners(sprite)[i].color, 0u);
    }
}

// ---- Charge gauges ----

struct ChargeCase {
    int n;
    int leftOuterX, rightOuterX, outerTexel;  // design units, texels of 1/128
    int grey;                                 // -1: no flash
    float flashU;
    int flashLeftX, flashRightX, flashTop, flashBottom;
};

constexpr ChargeCase kChargeCases[] = {
    {0, 158, 162, 126, -1, 0, 0, 0, 0, 0},
    {20, 134, 186, 102, -1, 0, 0, 0, 0, 0},
    {21, 133, 187, 101, 12, 0.796875f, 115, 205, -21, 87},
    {30, 115, 205, 83, 128, 0.796875f, 124, 196, -3, 69},
    {40, 95, 225, 63, 255, 0.796875f, 134, 186, 17, 49},
    {41, 93, 227, 61, 12, 0.4921875f, 76, 244, -21, 87},
    {60, 42, 278, 10, 255, 0.4921875f, 95, 225, 17, 49},
    {61, 42, 278, 10, 12, 0.078125f, 23, 297, -21, 87},
    {80, 42, 278, 10, 255, 0.078125f, 42, 278, 17, 49},
    {81, 42, 278, 10, -1, 0, 0, 0, 0, 0},
    {99, 42, 278, 10, -1, 0, 0, 0, 0, 0},
};

void ExpectGauge(bool left, const ChargeCase& c) {
    const int gauge = left ? 0 : 1;
    const int flash = left ? 2 : 3;
    const int inner = left ? 158 : 162;
    SCOPED_TRACE(testing::Message() << (left ? "left" : "right") << " gauge at n " << c.n);
    EXPECT_FLOAT_EQ(Corners(gauge)[0].sx, X(left ? c.leftOuterX : c.rightOuterX));
    EXPECT_FLOAT_EQ(Corners(gauge)[2].sx, X(left ? c.leftOuterX : c.rightOuterX));
    EXPECT_FLOAT_EQ(Corners(gauge)[1].sx, X(inner)) << "the inner end stays";
    ExpectU(gauge, static_cast<float>(c.outerTexel) / 128, 126.0f / 128);
    ExpectY(gauge, static_cast<float>(17 * g_screenHeight / 240),
            static_cast<float>(49 * g_screenHeight / 240));
    if (c.grey < 0) {
        ExpectFlashHidden(flash);
        return;
    }
    ExpectX(flash, X(left ? c.flashLeftX : c.flashRightX), X(inner));
    ExpectY(flash, Y(c.flashTop), Y(c.flashBottom));
    ExpectU(flash, c.flashU, 0.984375f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Corners(flash)[i].color, static_cast<DWORD>(c.grey) * 0x01010101u);
}

TEST_F(FieldHudTest, ChargeGaugesFollowTheirHoldCountersWithAFlashPerLevel) {
    const ChargeCase empty = kChargeCases[0];
    for (const ChargeCase& c : kChargeCases) {
        g_holdCounterZ = c.n;
        g_holdCounterX = 0;
        UpdateChargeGauges();
        ExpectGauge(true, c);
        ExpectGauge(false, empty);
        g_holdCounterZ = 0;
        g_holdCounterX = c.n;
        UpdateChargeGauges();
        ExpectGauge(true, empty);
        ExpectGauge(false, c);
        for (int sprite = 0; sprite <= 3; ++sprite)
            EXPECT_TRUE(g_overlaySprites[sprite].visible) << sprite;
    }
}

TEST_F(FieldHudTest, ChargeGaugeCornersUseTheUnroundedScale) {
    g_screenWidth = 1024;
    g_screenHeight = 768;
    BuildSpriteQuads();
    g_holdCounterZ = 21;
    UpdateChargeGauges();
    // 133 x 1024 / 320 = 425.6: the layout would truncate, the gauge does not.
    EXPECT_NEAR(Corners(0)[0].sx, 425.6f, 1e-3f);
    EXPECT_NEAR(Corners(2)[2].sy, 87 * 3.2f, 1e-3f);
}

// ---- Combo counters ----

constexpr float kBlank = 0.01f;

void ExpectDigit(int sprite, int digit) {
    if (digit < 0) {
        ExpectU(sprite, kBlank, kBlank);
    } else {
        ExpectU(sprite, digit * 0.1f, digit * 0.1f + 0.1f);
    }
}

void ExpectCounterVisible(bool visible) {
    for (int sprite = 6; sprite <= 12; ++sprite)
        EXPECT_EQ(g_overlaySprites[sprite].visible != 0, visible) << sprite;
}

TEST_F(FieldHudTest, CounterDigitsBlankTheirLeadingZeros) {
    const struct {
        int hits, damage;
        int digits[5];  // hit tens, hit ones, damage hundreds, tens, ones; -1 blank
    } cases[] = {
        {7, 95, {-1, 7, -1, 9, 5}}, {12, 120, {1, 2, 1, 2, 0}}, {1, 5, {-1, 1, -1, -1, 5}},
        {99, 999, {9, 9, 9, 9, 9}}, {10, 100, {1, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << " hits, " << c.damage << " damage");
        g_comboHits = c.hits;
        g_comboDamage = c.damage;
        g_comboHudTimer = 1;
        UpdateCounterHud();
        EXPECT_EQ(g_comboHudTimer, 0) << "the request is taken";
        ExpectCounterVisible(true);
        const int sprites[5] = {6, 7, 9, 10, 11};
        for (int i = 0; i < 5; ++i)
            ExpectDigit(sprites[i], c.digits[i]);
    }
}

TEST_F(FieldHudTest, CountersStayFortyFramesAndZoomBackOverNine) {
    g_comboHits = 3;
    g_comboDamage = 40;
    for (int frame = 0; frame < 45; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        if (frame == 39) g_comboDamage = 55;  // not shown: the last frame keeps its digits
        UpdateCounterHud();
        ExpectCounterVisible(frame < 40);
        const int e = frame < 9 ? 9 - frame : 0;
        ExpectX(6, X(220 - e), X(236 + e));
        ExpectX(7, X(232 - e), X(248 + e));
        ExpectX(9, X(208 - e), X(224 + e));
        ExpectX(11, X(232 - e), X(248 + e));
        ExpectY(7, Y(58 - e), Y(74 + e));
        ExpectY(10, Y(78 - e), Y(94 + e));
        ExpectX(8, X(248), X(280));
        ExpectX(12, X(248), X(312));
        if (frame < 40) ExpectDigit(10, 4);
    }
    EXPECT_EQ(g_counterHudHold, 0);

    // A new hit count restarts the display with the zoom.
    g_comboHits = 4;
    UpdateCounterHud();
    ExpectCounterVisible(true);
    EXPECT_EQ(g_counterHudHold, 39);
    ExpectX(6, X(211), X(245));
    ExpectDigit(10, 5);
}

TEST_F(FieldHudTest, RequestOneRestartsAnUnchangedCountAndRequest100ClearsIt) {
    g_comboHits = 6;
    UpdateCounterHud();
    for (int frame = 0; frame < 20; ++frame)
        UpdateCounterHud();
    EXPECT_EQ(g_counterHudHold, 19);
    g_comboHudTimer = 1;
    UpdateCounterHud();
    EXPECT_EQ(g_counterHudHold, 39);
    EXPECT_EQ(g_counterHudZoom, 9);

    g_comboHudTimer = 100;
    UpdateCounterHud();
    ExpectCounterVisible(false);
    EXPECT_EQ(g_comboHudTimer, 0);
    EXPECT_EQ(g_counterHudHold, 0);
    EXPECT_EQ(g_counterHudZoom, 0);
    EXPECT_EQ(g_counterHudLastHits, 0);
    ExpectX(6, X(211), X(245));  // the clearing frame moves nothing

    g_comboHits = 0;
    UpdateCounterHud();
    ExpectCounterVisible(false);
}

// ---- Face icons, hit points and the enemy gauge ----

TEST_F(FieldHudTest, PlayerFaceAndHitPointBar) {
    const struct {
        int character, hp, maxHp;
        float faceLeftU, faceRightU;
        int barWidth;
    } cases[] =
        {
            {0, 100, 100, 0.0f, 0.25f, 108}, {1, 50, 100, 0.25f, 0.5f, 54},
            {2, 1, 200, 0.5f, 0.75f, 0},     {3, 0, 100, 0.75f, 1.0f, 0},
            {7, 10, 0, 0.75f, 1.0f, 0},  // unknown character keeps the last u; no maximum: empty
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " hp " << c.hp);
        g_playerCharacter = c.character;
        g_actors[0].hp = c.hp;
        g_actors[0].maxHp = c.maxHp;
        UpdateHudGauges();
        EXPECT_TRUE(g_overlaySprites[14].visible);
        ExpectU(14, c.faceLeftU, c.faceRightU);
        ExpectV(14, 0.0f, 0.25f);
        EXPECT_TRUE(g_overlaySprites[4].visible);
        EXPECT_FLOAT_EQ(Corners(4)[0].sx, static_cast<float>(33 * 800 / 320));
        EXPECT_FLOAT_EQ(Corners(4)[1].sx, X(33 + c.barWidth));
        EXPECT_FLOAT_EQ(Corners(4)[3].sx, X(33 + c.barWidth));
        EXPECT_FLOAT_EQ(Corners(4)[1].tu, (c.barWidth + 1) / 128.0f);
        EXPECT_FLOAT_EQ(Corners(4)[3].tu, (c.barWidth + 1) / 128.0f);
    }
}

TEST_F(FieldHudTest, EnemyFaceComesFromItsKind) {
    const struct {
        int kind, texture;
        float u0, u1, v0, v1;
    } cases[] = {
        {5, kTexFaceicon, 0.25f, 0.5f, 0.5f, 0.75f},  {13, kTexFaceicon2, 0.25f, 0.5f, 0, 0.25f},
        {0, kTexFaceicon, 0, 0.25f, 0.25f, 0.5f},     {11, kTexFaceicon, 0.75f, 1, 0.75f, 1.0f},
        {12, kTexFaceicon2, 0, 0.25f, 0, 0.25f},      {23, kTexFaceicon2, 0.75f, 1, 0.5f, 0.75f},
        {10, kTexFaceicon, 0.5f, 0.75f, 0.75f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        g_enemyGaugeLastHp[0] = 0;
        AddEnemy(1, c.kind, 60, 100);
        UpdateHudGauges();
        EXPECT_EQ(g_enemyGaugeSlot, 1);
        EXPECT_EQ(g_enemyGaugeTimer, 120);
        EXPECT_TRUE(g_overlaySprites[15].visible);
        EXPECT_EQ(g_overlaySprites[15].texture, c.texture);
        ExpectU(15, c.u0, c.u1);
        ExpectV(15, c.v0, c.v1);
        EXPECT_TRUE(g_overlaySprites[5].visible);
        // 60 x 108 / 100 = 64: the inner end of the mirrored bar.
        EXPECT_FLOAT_EQ(Corners(5)[1].sx, X(287 - 64));
        EXPECT_FLOAT_EQ(Corners(5)[3].tu, 65 / 128.0f);
        EXPECT_FLOAT_EQ(Corners(5)[0].sx, static_cast<float>(287 * 800 / 320))
            << "the outer end stays";
    }
}

TEST_F(FieldHudTest, EnemyGaugeIsChosenOnlyBelowFullHitPoints) {
    AddEnemy(2, 3, 80, 80);
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeTimer, 0) << "a fresh enemy at full hit points";
    EXPECT_FALSE(g_overlaySprites[15].visible);
    EXPECT_FALSE(g_overlaySprites[5].visible);
    EXPECT_EQ(g_enemyGaugeLastHp[1], 80) << "seen all the same";

    g_actors[2].hp = 0;
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeSlot, 2);
    EXPECT_FLOAT_EQ(Corners(5)[1].sx, X(287)) << "an empty bar";
    EXPECT_FLOAT_EQ(Corners(5)[1].tu, 1 / 128.0f);

    g_actors[2].active = 0;
    g_actors[2].hp = 50;
    g_enemyGaugeTimer = 0;
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeTimer, 0) << "an inactive slot is skipped";
    EXPECT_EQ(g_enemyGaugeLastHp[1], 0);
}

TEST_F(FieldHudTest, EnemyGaugeShowsFor120FramesAndNamesTheEnemy) {
    AddEnemy(3, 1, 30, 90);
    UpdateHudGauges();
    ASSERT_EQ(g_enemyGaugeTimer, 120);
    for (int frame = 1; frame <= 120; ++frame) {
        UpdateHudGauges();
        ASSERT_TRUE(g_overlaySprites[15].visible) << frame;
        ASSERT_TRUE(g_overlaySprites[5].visible) << frame;
    }
    EXPECT_EQ(g_enemyGaugeTimer, 0);
    UpdateHudGauges();
    EXPECT_FALSE(g_overlaySprites[15].visible);
    EXPECT_FALSE(g_overlaySprites[5].visible);
}

TEST_F(FieldHudTest, TheLowestHurtSlotIsChosenFirstAndAHurtAgainRestartsIt) {
    AddEnemy(1, 0, 100, 100);
    AddEnemy(3, 8, 200, 200);
    UpdateHudGauges();
    g_actors[1].hp = 90;
    g_actors[3].hp = 150;
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeSlot, 1);
    EXPECT_EQ(g_enemyGaugeLastHp[2], 200) << "slot 3 not looked at yet";
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeSlot, 3) << "chosen in the next frame";
    EXPECT_FLOAT_EQ(Corners(5)[1].sx, X(287 - 81));
    for (int frame = 0; frame < 30; ++frame)
        UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeTimer, 90);
    g_actors[3].hp = 100;
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeTimer, 120);
    EXPECT_FLOAT_EQ(Corners(5)[1].sx, X(287 - 54));
}

TEST_F(FieldHudTest, PracticeModeNeverShowsTheEnemyGauge) {
    g_practiceMode = 1;
    AddEnemy(1, 2, 100, 100);
    AddEnemy(2, 2, 100, 100);
    for (int hp = 90; hp >= 0; hp -= 10) {
        g_actors[1].hp = hp;
        g_actors[2].hp = hp;
        UpdateHudGauges();
        EXPECT_EQ(g_enemyGaugeTimer, 0);
        EXPECT_FALSE(g_overlaySprites[15].visible);
        EXPECT_FALSE(g_overlaySprites[5].visible);
        EXPECT_EQ(g_enemyGaugeLastHp[0], hp);
        EXPECT_EQ(g_enemyGaugeLastHp[1], hp) << "every slot is seen";
    }
    // Leaving practice mode does not show the hurt seen there.
    g_practiceMode = 0;
    UpdateHudGauges();
    EXPECT_EQ(g_enemyGaugeTimer, 0);
}

}  // namespace
