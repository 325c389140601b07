// Every enemy motion against a player standing in front, where its body hits must land inside
// their windows and its harmful effects must reach, and against one standing behind, whom it must
// miss; the motions that move their start, the sweep's moving point, the repeated stamp, and the
// first form's variants.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "actors/sword_table.h"
#include "motion_fixture.h"
#include "run/run_state.h"

namespace {

using enemytest::MotionTest;

struct Span {
    float low, high;
};

struct MotionCase {
    int kind;
    int motion;
    float front;             // how far ahead of the enemy the player stands
    std::vector<Span> body;  // the body-hit windows; none for a motion that hurts by effects
};

const std::vector<MotionCase>& Cases() {
    static const std::vector<MotionCase> cases = {
        {0, 0, 1.6f, {{85, 86.5f}}},
        {0, 1, 2.0f, {}},
        {0, 2, 1.6f, {{104.5f, 106.5f}}},
        {1, 0, 1.6f, {{85, 86.5f}}},
        {1, 1, 4.0f, {{95.5f, 97}}},  // beyond the breath: the lunge's hit
        {1, 2, 1.6f, {{104.5f, 106.5f}}},
        {2, 0, 1.6f, {{85, 86.5f}}},
        {2, 1, 2.0f, {}},  // the thunder line reaches first
        {2, 2, 1.6f, {{105, 106.5f}, {109, 111.5f}}},
        {3, 0, 1.6f, {{85, 86.5f}}},
        {3, 1, 2.0f, {{95.5f, 96.5f}}},
        {3,
         2,
         1.6f,
         {{103, 104}, {105, 106}, {107, 108}, {109, 110}, {111, 112}, {113, 114}, {115, 116}}},
        {4, 0, 1.6f, {{85, 86.5f}}},
        {4, 1, 2.0f, {{95.5f, 96.5f}}},
        {4, 2, 1.6f, {{104, 106.5f}}},
        {5, 0, 1.6f, {{85, 86.5f}}},
        {5, 1, 2.0f, {{95.5f, 96.5f}}},
        {5, 2, 1.6f, {{104, 106.5f}}},
        {6, 0, 1.6f, {{85, 86.5f}}},
        {6, 1, 4.0f, {{95.5f, 96.5f}}},
        {6, 2, 1.6f, {{104.5f, 106.5f}}},
        {7, 0, 1.6f, {{85, 86.5f}}},
        {7, 1, 2.0f, {{95.5f, 96.5f}}},
        {7, 2, 1.6f, {{104.5f, 106.5f}}},
        {8, 0, 1.6f, {{85, 86.5f}}},
        {8, 1, 4.0f, {{95.5f, 96.5f}}},
        {8, 2, 1.6f, {{104.5f, 106.5f}}},
        {9, 0, 2.0f, {{85, 86.5f}}},
        {9, 1, 2.5f, {{95.5f, 96.5f}}},
        {9, 2, 2.0f, {{104.5f, 106.5f}}},
        {10, 0, 2.0f, {{85, 86.5f}}},
        {10, 1, 2.5f, {{95.5f, 96.5f}}},
        {10, 2, 2.0f, {{104.5f, 106.5f}}},
        {11, 0, 2.0f, {{83.5f, 84.5f}, {85.5f, 86.5f}}},
        {11, 1, 5.5f, {{95, 96.5f}}},
        {11, 2, 2.0f, {{105, 107}}},
        {12, 0, 2.0f, {{95, 96.5f}}},
        {12, 1, 2.0f, {{85, 86.5f}}},
        {12, 2, 2.0f, {{103, 103.5f}, {105, 105.5f}, {107, 107.5f}, {109, 109.5f}}},
        {13, 0, 2.0f, {{85, 86.5f}}},
        {13, 1, 5.5f, {{95, 96.5f}}},
        {13, 2, 2.0f, {}},
        {14, 0, 2.0f, {{85, 86.5f}}},
        {14, 1, 5.5f, {{95, 96.5f}}},
        {14, 2, 2.0f, {}},
        {15, 0, 2.0f, {{85, 86.5f}}},
        {15, 1, 2.0f, {}},
        {15, 2, 6.5f, {{106.5f, 107.5f}}},
        {16, 0, 2.0f, {{82, 83.8f}, {85, 86.8f}}},
        {16, 1, 2.0f, {{93, 97}}},
        {16, 2, 3.5f, {}},
        {17, 0, 2.0f, {}},
        {17, 1, 2.0f, {}},
        {17, 2, 2.0f, {}},
        {18, 0, 2.5f, {}},
        {18, 1, 2.0f, {{93, 97}}},
        {18, 2, 2.0f, {}},
        {19, 0, 2.0f, {{82.5f, 84.5f}, {85.5f, 86.5f}}},
        {19, 1, 2.0f, {}},
        {19, 2, 2.0f, {{103.5f, 105}, {109, 110}}},
        {20, 0, 2.0f, {}},
        {20, 1, 2.0f, {}},
        {20, 2, 2.0f, {}},
        {21, 0, 2.0f, {{84, 85.5f}, {86, 87.5f}}},
        {21, 1, 2.0f, {{93, 96.5f}}},
        {21, 2, 2.0f, {{104, 107.5f}}},
        {22, 0, 2.0f, {{83.5f, 84.5f}, {85.5f, 86.5f}}},
        {22, 1, 2.5f, {{95.5f, 96.5f}}},
        {22, 2, 2.0f, {}},
        {23, 0, 2.0f, {{84, 85.5f}}},
        {23, 1, 2.0f, {{94.5f, 95}, {95.5f, 96}, {96.5f, 97}, {97.5f, 98}}},
        {23, 2, 2.0f, {{114, 115.5f}, {116.5f, 118}}},
    };
    return cases;
}

// The advance a window test may be followed by in the same step.
constexpr float kStepSlack = 0.3f;

bool InsideOne(float t, const std::vector<Span>& spans) {
    for (const Span& s : spans)
        if (t >= s.low && t <= s.high + kStepSlack) return true;
    return false;
}

TEST_F(MotionTest, EveryMotionHitsAPlayerInFrontInsideItsWindowsAndMissesOneBehind) {
    ASSERT_EQ(Cases().size(), 72u) << "three motions for each of the 24 kinds";
    for (const MotionCase& c : Cases()) {
        const std::string what =
            "kind " + std::to_string(c.kind) + " motion " + std::to_string(c.motion);
        const Outcome front = Play(c.kind, c.motion, -c.front);
        EXPECT_TRUE(front.hit) << what << " against a player " << c.front << " ahead";
        if (front.hit && !c.body.empty()) {
            EXPECT_TRUE(front.inMotionAtHit) << what;
            EXPECT_TRUE(InsideOne(front.timeAtHit, c.body))
                << what << " hit at time " << front.timeAtHit << ", outside its windows";
        }
        const Outcome behind = Play(c.kind, c.motion, 7);
        EXPECT_FALSE(behind.hit) << what << " hit a player 7 behind at " << behind.timeAtHit;
    }
}

TEST_F(MotionTest, EveryMotionEndsAtRestAndLeavesItsLatchesOpen) {
    for (int kind = 0; kind < 24; ++kind) {
        for (int motion = 0; motion < 3; ++motion) {
            ClearEffects();
            ASSERT_TRUE(SpawnEnemy(1, kind, 0, 0, 0));
            ResetPlayer(30);
            Actor& enemy = g_actors[1];
            StartMotion(&enemy, motion, enemytest::kMotionStarts[motion]);
            int steps = 0;
            while (enemy.action == kActMotion && steps < 1000) {
                RunActionState(&enemy);
                g_sceneFrame->Move(1.0f);
                ++steps;
            }
            const std::string what =
                "kind " + std::to_string(kind) + " motion " + std::to_string(motion);
            EXPECT_EQ(enemy.action, kActIdle) << what << " after " << steps << " steps";
            EXPECT_FLOAT_EQ(enemy.animTime, 1.0f) << what;
            EXPECT_EQ(enemy.hitLatch, 0) << what;
            EXPECT_EQ(enemy.effectLatch, 0) << what;
        }
    }
}

TEST_F(MotionTest, MotionsThatMoveTheirStartPlayAnotherRange) {
    const struct {
        int kind, motion;
        float after;  // the time after the first step
    } cases[] = {
        {kEnemyHunter2, 0, 90.08f},  // started at 80, raised to 90
        {kEnemyHunter2, 1, 80.1f},   // started at 90, set back to 80
        {kEnemyBaska, 2, 80.12f},    // replays the range of motion 0
        {kEnemyPrince4, 2, 110},     // raised to 110 after the advance
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SpawnEnemy(1, c.kind, 0, 0, 0));
        ResetPlayer(30);
        Actor& enemy = g_actors[1];
        StartMotion(&enemy, c.motion, enemytest::kMotionStarts[c.motion]);
        RunActionState(&enemy);
        EXPECT_NEAR(enemy.animTime, c.after, 1e-4f) << "kind " << c.kind << " motion " << c.motion;
    }
}

TEST_F(MotionTest, DeathsSweepMovesItsHitPointAlongTheArc) {
    ASSERT_TRUE(SpawnEnemy(1, kEnemyDeath, 0, 0, 0));
    ResetPlayer(30);
    Actor& enemy = g_actors[1];
    StartMotion(&enemy, 2, 100);
    int placed = 0;
    while (enemy.action == kActMotion) {
        RunActionState(&enemy);
        const float t = enemy.animTime;
        bool sweeping = false;
        for (float low = 103; low <= 115; low += 2)
            sweeping |= t >= low && t <= low + 1;
        if (!sweeping) continue;
        D3DVECTOR at{};
        enemy.hitFrames[2]->GetPosition(enemy.frame, &at);
        EXPECT_NEAR(at.z, (t > 110 ? t - 110 : 110 - t) * 0.5f - 4, 1e-4f) << "time " << t;
        ++placed;
    }
    EXPECT_GT(placed, 20);
}

TEST_F(MotionTest, TheRepeatedStampPlaysItsMiddleSixTimesAndHitsAtMostTwiceEach) {
    ASSERT_TRUE(SpawnEnemy(1, kEnemyPrince4, 0, 0, 0));
    ResetPlayer(-2);
    Actor& enemy = g_actors[1];
    StartMotion(&enemy, 2, 100);
    int passes = 0;
    int hits = 0;
    int mostHitsInAPass = 0;
    float last = enemy.animTime;
    while (enemy.action == kActMotion) {
        const int latch = enemy.hitLatch;
        RunActionState(&enemy);
        if (enemy.action != kActMotion) break;
        if (enemy.animTime >= 114 && (last < 114 || enemy.animTime < last)) {
            ++passes;
            hits = 0;
        }
        if (latch == 0 && enemy.hitLatch == 1) {
            ++hits;
            mostHitsInAPass = std::max(mostHitsInAPass, hits);
            ResetPlayer(-2);  // on its feet again for the next hit
        }
        last = enemy.animTime;
        g_sceneFrame->Move(1.0f);
    }
    EXPECT_EQ(passes, 6);
    EXPECT_EQ(g_prince4StampRepeats, 5);
    EXPECT_EQ(mostHitsInAPass, 2);
}

// Plays the first form's motion `motion` to its end and returns the variant it drew.
int DrawnVariant(int motion) {
    EXPECT_TRUE(SpawnEnemy(1, kEnemyPrince, 0, 0, 0));
    Actor& enemy = g_actors[1];
    g_princeVariant = -1;
    StartMotion(&enemy, motion, enemytest::kMotionStarts[motion]);
    while (enemy.action == kActMotion)
        RunActionState(&enemy);
    return g_princeVariant;
}

TEST_F(MotionTest, TheFirstFormDrawsMoreVariantsOnHigherDifficulties) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        g_difficulty = difficulty;
        for (int motion = 0; motion < 3; ++motion) {
            std::set<int> seen;
            for (unsigned seed = 1; seed <= 30; ++seed) {
                ClearEffects();
                ResetPlayer(30);
                std::srand(seed);
                seen.insert(DrawnVariant(motion));
            }
            std::set<int> expected;
            for (int v = 0; v <= difficulty; ++v)
                expected.insert(v);
            EXPECT_EQ(seen, expected) << "difficulty " << difficulty << " motion " << motion;
        }
    }
}

TEST_F(MotionTest, TheMirroredThunderUsesThePlayersLeftSword) {
    g_difficulty = 0;  // variant 0 only
    const struct {
        int sword;
        float powerA;
        int element;
    } cases[] = {{0, 0, 0}, {3, 50, kElemThunder}};
    for (const auto& c : cases) {
        for (SwordRecord& s : g_swordTable)
            s = {};
        g_swordTable[c.sword].powerA = c.powerA;
        g_swordTable[c.sword].element = c.element;
        g_liveRecord.leftSword = c.sword;
        ClearEffects();
        ResetPlayer(30);
        DrawnVariant(1);
        int lines = 0;
        for (const EffectSlot& e : g_effects) {
            if (!e.frame || e.owner != 1 || e.kind != kEffectLightningMoving) continue;
            ++lines;
            EXPECT_FLOAT_EQ(e.damage, c.powerA * 0.8f) << "sword " << c.sword;
            EXPECT_EQ(e.element, c.element) << "sword " << c.sword;
        }
        EXPECT_EQ(lines, 3) << "sword " << c.sword;
    }
    for (SwordRecord& s : g_swordTable)
        s = {};
}

}  // namespace
