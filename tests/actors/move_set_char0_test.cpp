// Character 0 against an enemy: the basic chain played with taps of X and Z, late presses,
// charges and the special-move inputs, and its hits landing once per window within reach.
#include <map>
#include <vector>

#include "combat_fixture.h"
#include "effects/effect_pool.h"
#include "run/run_state.h"

namespace combattest {
namespace {

struct Window {
    float low, high;
};

// The hit windows of the basic chain, on the time after the step's advance.
const std::map<int, std::vector<Window>> kHitWindows = {
    {0, {{81, 83}}},         {1, {{92, 93}, {94, 95}, {96, 97}}},
    {2, {{81, 85}}},         {3, {{102, 102.5f}}},
    {4, {{104.5f, 105.8f}}}, {5, {{107.8f, 108.8f}}},
    {6, {{110.5f, 112.5f}}}, {7, {{131, 134.5f}}},
    {8, {{141, 143.5f}}},    {9, {{147, 149.5f}}},
};

struct Hit {
    int motion;
    float time;
};

class ChainTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        if (!started_) return;
        ASSERT_TRUE(LoadSwordTable());
        Spawn(0, "obj/chr/KDA", 0, 0);
        Actor& enemy = Spawn(1, "obj/chr/zombie", 0, -1.2f);
        enemy.hp = enemy.maxHp = 100000;
        enemy.defence = 0;
    }

    // Plays the chain: taps each button in turn, the first at once and each next one on the
    // step its predecessor's motion starts; returns the motions in the order they started.
    std::vector<int> PlayChain(const std::vector<int>& buttons) {
        std::vector<int> motions;
        size_t next = 0;
        int tapSteps = 0;
        int tapButton = 0;
        for (int step = 0; step < 3000; ++step) {
            if (tapSteps == 0 && next < buttons.size() && next <= motions.size()) {
                tapButton = buttons[next++];
                tapSteps = 2;
            }
            const int input = tapSteps > 0 ? tapButton : 0;
            if (tapSteps > 0) --tapSteps;
            Actor& player = g_actors[0];
            const int before = player.action == kActMotion ? player.motion : -1;
            const float beforeTime = player.animTime;
            const int hpBefore = g_actors[1].hp;
            Step(input);
            const bool started = player.action == kActMotion &&
                                 (player.motion != before || player.animTime < beforeTime);
            if (started) motions.push_back(player.motion);
            if (g_actors[1].hp != hpBefore) hits_.push_back({player.motion, player.animTime});
            if (player.action == kActIdle && next >= buttons.size() && tapSteps == 0 &&
                !motions.empty() && step > 10)
                break;
        }
        return motions;
    }

    std::vector<Hit> hits_;
};

struct ChainCase {
    std::vector<int> buttons;
    std::vector<int> motions;
};

TEST_F(ChainTest, TapsInTimePlayTheChainMotionAfterMotion) {
    const ChainCase cases[] = {
        {{kInputX, kInputX, kInputX, kInputX}, {3, 4, 5, 6}},
        {{kInputZ, kInputZ, kInputZ}, {0, 1, 2}},
        {{kInputX, kInputZ, kInputX}, {3, 8, 9}},
        {{kInputZ, kInputZ, kInputX}, {0, 1, 7}},
        {{kInputZ, kInputX}, {0}},
        {{kInputX, kInputX, kInputZ}, {3, 4}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.motions));
        Actor& enemy = g_actors[1];
        Place(enemy, 0, -1.2f);
        Place(g_actors[0], 0, 0);
        enemy.action = kActIdle;
        enemy.animTime = 1;
        enemy.invulnTimer = 0;
        hits_.clear();
        EXPECT_EQ(PlayChain(c.buttons), c.motions);
        const Actor& player = g_actors[0];
        EXPECT_EQ(player.action, kActIdle);
        for (int press : player.pressQueue)
            EXPECT_EQ(press, 0) << "the last strike's end clears the queue";
        // Every window of every motion played hit the enemy once, inside the window.
        size_t expectedHits = 0;
        for (int motion : c.motions)
            expectedHits += kHitWindows.at(motion).size();
        EXPECT_EQ(hits_.size(), expectedHits);
        for (const Hit& hit : hits_) {
            bool inside = false;
            for (const Window& w : kHitWindows.at(hit.motion))
                inside = inside || (hit.time >= w.low && hit.time <= w.high);
            EXPECT_TRUE(inside) << "motion " << hit.motion << " hit at " << hit.time;
        }
        for (int i = 0; i < 200; ++i)
            Step(0);
    }
}

TEST_F(ChainTest, APressAfterTheChainTimeEndsTheChain) {
    Actor& player = g_actors[0];
    std::vector<int> motions;
    bool tapped = false;
    int tap = 0;
    for (int step = 0; step < 400; ++step) {
        int input = step < 2 ? kInputX : 0;
        if (!tapped && player.action == kActMotion && player.animTime >= 116) {
            tapped = true;
            tap = 2;
        }
        if (tap > 0) {
            input = kInputX;
            --tap;
        }
        const int before = player.action == kActMotion ? player.motion : -1;
        Step(input);
        if (player.action == kActMotion && player.motion != before)
            motions.push_back(player.motion);
    }
    ASSERT_TRUE(tapped);
    EXPECT_EQ(motions, (std::vector<int>{3}));
    EXPECT_EQ(player.action, kActIdle);
    for (int press : player.pressQueue)
        EXPECT_EQ(press, 0);
}

TEST_F(ChainTest, OutOfReachNothingIsHit) {
    Place(g_actors[1], 0, -10);
    EXPECT_EQ(PlayChain({kInputZ, kInputZ, kInputZ}), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(hits_.empty());
    EXPECT_EQ(g_actors[1].hp, 100000);
}

TEST_F(ChainTest, TheComboCountsWhileTheEnemyReactsAndStartsAgainAfterwards) {
    PlayChain({kInputZ, kInputZ});
    EXPECT_GE(g_comboHits, 2);
    EXPECT_EQ(g_comboHits, static_cast<int>(hits_.size()));
    for (int i = 0; i < 300; ++i)
        Step(0);
    ASSERT_EQ(g_actors[1].action, kActIdle);
    Place(g_actors[1], 0, -1.2f);
    Place(g_actors[0], 0, 0);
    g_comboHudTimer = 0;
    PlayChain({kInputZ});
    EXPECT_EQ(g_comboHits, 1);
    EXPECT_EQ(g_comboHudTimer, 1);
}

struct ChargeCase {
    const char* name;
    int buttons;
    int steps;
    int magic;
    int motion;
};

TEST_F(ChainTest, EachChargedInputStartsItsMotion) {
    const SwordRecord& left = g_swordTable[0];
    const SwordRecord& right = g_swordTable[0];
    const ChargeCase cases[] = {
        {"X 25", kInputX, 25, 0, 12},
        {"X 45", kInputX, 45, 0, 13},
        {"X 65", kInputX, 65, 0, left.leftSkillMotion},
        {"Z 25", kInputZ, 25, 0, 10},
        {"Z 45", kInputZ, 45, 0, 11},
        {"Z 65", kInputZ, 65, 0, right.rightSkillMotion},
        {"X and Z 25", kInputX | kInputZ, 25, 0, 18},
        {"X and Z 45", kInputX | kInputZ, 45, 0, 20},
        {"X and Z 65", kInputX | kInputZ, 65, 0, 19},
        {"X and Z 25 with magic", kInputX | kInputZ, 25, 2, 25},
        {"X and Z 65 with magic", kInputX | kInputZ, 65, 2, 26},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& player = g_actors[0];
        g_liveRecord.magicIndex = c.magic;
        for (int i = 0; i < c.steps; ++i)
            Step(c.buttons);
        // The weapon skills and casts that are not built yet end on the step they start: their
        // start shows in the motion number left behind.
        constexpr int kUnset = 99;
        player.motion = kUnset;
        int started = -1;
        for (int i = 0; i < 6 && started < 0; ++i) {
            Step(0);
            if (player.motion != kUnset) started = player.motion;
        }
        EXPECT_EQ(started, c.motion);
        for (int i = 0; i < 600 && player.action != kActIdle; ++i)
            Step(0);
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(player.command, 0) << "a special move's end clears the command";
        for (int i = 0; i < 200; ++i)
            Step(0);
    }
}

TEST_F(ChainTest, AChargeDuringAStrikeStartsItsRequestWhenTheStrikeEnds) {
    Actor& player = g_actors[0];
    // Z tapped, then X held while slot 0 swings: the strike ends and the request starts from idle.
    std::vector<int> motions;
    for (int step = 0; step < 600; ++step) {
        int input = 0;
        if (step < 2) input = kInputZ;
        if (step >= 4 && step < 29) input = kInputX;
        const int before = player.action == kActMotion ? player.motion : -1;
        Step(input);
        if (player.action == kActMotion && player.motion != before)
            motions.push_back(player.motion);
    }
    EXPECT_EQ(motions, (std::vector<int>{0, 12}));
}

TEST_F(ChainTest, ARequestChainsIntoAnotherChargeButNotIntoItself) {
    Actor& player = g_actors[0];
    player.command = 4;
    StartSpecialMoveChar0(&player);
    ASSERT_EQ(player.motion, 10);
    // The same command again: no chain, the request ends.
    for (int i = 0; i < 300 && player.action == kActMotion; ++i)
        Step(0);
    EXPECT_EQ(player.action, kActIdle);
    player.command = 4;
    StartSpecialMoveChar0(&player);
    for (int i = 0; i < 40; ++i)
        Step(0);
    player.command = 1;  // a charge released during the request
    int chained = -1;
    for (int i = 0; i < 300 && chained < 0; ++i) {
        Step(0);
        if (player.action == kActMotion && player.motion != 10) chained = player.motion;
    }
    EXPECT_EQ(chained, 12);
    EXPECT_FLOAT_EQ(player.animTime, 160) << "handed over at the chain time, not yet advanced";
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

int CountEffects(IDirect3DRMFrame* parent, int kind, int count) {
    int found = 0;
    for (const EffectSlot& slot : g_effects)
        if (slot.state != 0 && slot.parentFrame == parent && slot.kind == kind &&
            slot.count == count)
            ++found;
    return found;
}

TEST_F(ChainTest, EachRequestWithoutMagicShowsTheCastFlashOnceAtItsStart) {
    for (int command : {7, 8, 9}) {
        SCOPED_TRACE(command);
        for (int slot = 0; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        Actor& player = g_actors[0];
        Place(g_actors[1], 0, -10);
        player.command = command;
        player.effectLatch = 0;
        StartSpecialMoveChar0(&player);
        for (int i = 0; i < 5; ++i)
            Step(0);
        EXPECT_EQ(CountEffects(player.frame, 20, 15), 1);
        EXPECT_EQ(CountEffects(player.frame, 3, 3), 1);
        EXPECT_EQ(player.effectLatch, 0) << "set back once the window is passed";
        for (int i = 0; i < 600 && player.action != kActIdle; ++i)
            Step(0);
    }
}

TEST_F(ChainTest, ADownedEnemyLandsWithItsImpactAndGetsUpInItsRing) {
    Actor& enemy = g_actors[1];
    ApplyHitReaction(&enemy, 0.06f, kReactKnockdown);
    int landed = -1;
    for (int i = 0; i < 400 && enemy.action != kActIdle; ++i) {
        Step(0);
        if (landed < 0 && CountEffects(enemy.frame, 8, 10) == 1) landed = i;
    }
    EXPECT_GE(landed, 0);
    // Every step inside 38..38.2 plays the impact: its flash and its dust come in pairs.
    EXPECT_GE(CountEffects(enemy.frame, 3, 1), 1);
    EXPECT_EQ(CountEffects(enemy.frame, 3, 1), CountEffects(enemy.frame, 8, 10));
    EXPECT_EQ(CountEffects(enemy.frame, 22, 36), 1) << "the get-up ring";
    EXPECT_EQ(enemy.invulnTimer, 90 - 1) << "counted down once in the get-up step";
}

}  // namespace
}  // namespace combattest
