// The enemy AI on records: the rules for the obvious cases, the choice table by difficulty, AI
// type and band, and what each action does to the enemy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "actors/attack_input.h"
#include "enemy_fixture.h"
#include "run/run_state.h"

namespace {

bool ResetsTheTick(int action) {
    return action >= kAiAttack0 && action <= kAiGuard;
}

class EnemyAiTest : public enemytest::EnemyFieldTest {
protected:
    void SetUp() override {
        EnemyFieldTest::SetUp();
        if (!started_) return;
        Actor& player = g_actors[0];
        IDirect3DRMFrame2* frame = nullptr;
        ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
        player.frame = frame;
        player.slot = 0;
        player.active = 1;
        player.animTime = 1;
        player.maxHp = player.hp = 100;
        PlacePlayer(0, 0);
        g_holdCounterX = g_holdCounterZ = 0;
    }
    void TearDown() override {
        g_holdCounterX = g_holdCounterZ = 0;
        EnemyFieldTest::TearDown();
    }
    static void PlacePlayer(float x, float z) {
        g_actors[0].frame->SetPosition(g_sceneFrame, x, 0, z);
        g_actors[0].pos = {x, 0, z};
    }
    // An enemy of `kind` `distance` ahead of the player, facing it.
    static Actor& SpawnFacing(int slot, int kind, float distance) {
        EXPECT_TRUE(SpawnEnemy(slot, kind, 0, 0, distance));
        return g_actors[slot];
    }
    static D3DVECTOR Where(const Actor& actor) {
        D3DVECTOR p{};
        actor.frame->GetPosition(g_sceneFrame, &p);
        return p;
    }
};

TEST_F(EnemyAiTest, TheObviousCasesOverruleTheTable) {
    const struct {
        const char* what;
        float distance;
        int playerAction;
        float playerTime;
        int playerInvuln;
        int expected;
    } cases[] = {
        {"an invulnerable player is backed off from", 2, kActIdle, 1, 90, kAiBackOff},
        {"beyond sight the enemy only faces the player", 20, kActIdle, 1, 0, kAiFacePlayer},
        {"within sight but farther than 7 it runs", 9, kActIdle, 1, 0, kAiDash},
        {"a knocked-down player is backed off from", 2, kActKnockdown, 33, 0, kAiBackOff},
        {"a heavily hit player", 2, kActHeavyHit, 48, 0, kAiBackOff},
        {"a blown-back player", 2, kActBlowback, 33, 0, kAiBackOff},
        {"a player getting up", 2, kActMotion, 39, 0, kAiBackOff},
        {"a player launched and rising is watched", 2, kActLaunched, 36, 0, kAiFacePlayer},
        {"a player launched past 37.2 is not", 2, kActLaunched, 37.5f, 0, -1},
    };
    for (const auto& c : cases) {
        SpawnFacing(1, kEnemyOgre, c.distance);  // sight 10
        g_enemyAiTick[1] = 5;
        g_enemyAiAction[1] = kAiGuard;
        g_actors[0].action = c.playerAction;
        g_actors[0].animTime = c.playerTime;
        g_actors[0].invulnTimer = c.playerInvuln;
        EXPECT_TRUE(UpdateEnemyAi(1));
        if (c.expected >= 0)
            EXPECT_EQ(g_enemyAiAction[1], c.expected) << c.what;
        else
            EXPECT_EQ(g_enemyAiAction[1], kAiGuard) << c.what << ": the table's last draw goes on";
        EXPECT_EQ(g_enemyAiTick[1], c.expected < 0 ? 0 : 6)
            << c.what << ": the guard goes on and draws next";
    }
}

TEST_F(EnemyAiTest, SightGrowsWithTheDifficulty) {
    const struct {
        int difficulty;
        float distance;
        int expected;
    } cases[] = {{0, 10.5f, kAiFacePlayer},
                 {1, 10.5f, kAiDash},
                 {1, 12.6f, kAiFacePlayer},
                 {2, 14.9f, kAiDash},
                 {2, 15.1f, kAiFacePlayer}};
    for (const auto& c : cases) {
        g_difficulty = c.difficulty;
        SpawnFacing(1, kEnemyOgre, c.distance);
        UpdateEnemyAi(1);
        EXPECT_EQ(g_enemyAiAction[1], c.expected)
            << "difficulty " << c.difficulty << " at " << c.distance;
    }
}

TEST_F(EnemyAiTest, AnEnemyInAHitReactionDoesNotThinkButRemembersTheHit) {
    Actor& enemy = SpawnFacing(1, kEnemyOgre, 2);
    g_enemyAiTick[1] = 7;
    g_enemyAiAction[1] = kAiCircleA;
    enemy.action = kActFlinch;
    enemy.animTime = 30;
    UpdateEnemyAi(1);
    EXPECT_EQ(g_enemyAiWasHit[1], 1);
    EXPECT_EQ(g_enemyAiTick[1], 7) << "no AI step while reacting";
    EXPECT_EQ(enemy.action, kActFlinch);
    for (int action : {kActUseItem, kActMotion, kActSquashed}) {
        g_enemyAiWasHit[1] = 0;
        enemy.action = action;
        UpdateEnemyAi(1);
        EXPECT_EQ(g_enemyAiWasHit[1], 0) << "state " << action << " is no hit reaction";
        EXPECT_EQ(g_enemyAiTick[1], 7);
    }
    // Free again, the hit draws at once from band 0: for AI type 0 on difficulty 0 back-offs and
    // attacks only.
    g_enemyAiWasHit[1] = 1;
    enemy.action = kActIdle;
    enemy.animTime = 1;
    UpdateEnemyAi(1);
    EXPECT_EQ(g_enemyAiWasHit[1], 0);
    EXPECT_EQ(g_enemyAiTick[1], ResetsTheTick(g_enemyAiAction[1]) ? 0 : 1);
    const int drawn = g_enemyAiAction[1];
    EXPECT_TRUE(drawn == kAiBackOff || drawn == kAiAttack0 || drawn == kAiAttack2) << drawn;
}

struct RowCase {
    int difficulty;
    int aiType;
    float distance;
    bool charging;
    std::set<int> actions;  // the actions of the row, each at least once in 20 draws
};

TEST_F(EnemyAiTest, TheDrawComesFromTheRowOfTheDifficultyTheAiTypeAndTheBand) {
    const RowCase cases[] = {
        {0, 0, 2, false, {0, 2, 3, 4, 7, 9}},
        {0, 0, 4, false, {0, 1, 2, 3, 4, 7, 8, 9}},
        {0, 0, 6, false, {0, 1, 2, 5, 6, 8, 9}},
        {0, 0, 3.5f, true, {0, 2, 7, 8, 9}},
        {0, 0, 4.5f, true, {0, 1, 2, 3, 4, 7, 8, 9}},  // a charge farther than 4 is band 2
        {0, 1, 2, false, {0, 2, 3, 4, 7}},
        {0, 2, 6, false, {0, 1, 2, 5, 6, 8}},
        {0, 3, 2, false, {0, 2, 3, 4, 7, 8, 9}},
        {0, 5, 1, true, {2, 7, 9, 10}},
        {1, 1, 2, false, {0, 2, 3, 4, 7}},
        {1, 2, 4, false, {0, 1, 2, 7, 8, 9}},
        {1, 4, 6, false, {0, 1, 5, 6, 8, 9}},
        {1, 5, 2, false, {0, 2, 7, 9, 10}},
        {2, 0, 4, false, {0, 1, 2, 3, 4, 7, 8, 9}},
        {2, 4, 2, false, {0, 2, 7, 9, 10}},
        {2, 5, 2, false, {0, 2, 5, 6, 7, 9, 10}},
        {2, 5, 6, false, {0, 1, 5, 6, 8, 9, 10}},
        {2, 5, 3, true, {2, 7, 9, 10}},
    };
    std::srand(7);
    for (const RowCase& c : cases) {
        g_difficulty = c.difficulty;
        Actor& enemy = SpawnFacing(1, kEnemyPrince4, c.distance);  // sight 10
        enemy.aiType = c.aiType;
        g_holdCounterX = c.charging ? 12 : 0;
        std::set<int> seen;
        for (int draw = 0; draw < 400; ++draw) {
            g_enemyAiTick[1] = 0;
            // The attack actions would start motions; the pose stays free for the next draw.
            enemy.action = kActIdle;
            enemy.invulnTimer = 0;
            g_actors[1].frame->SetPosition(g_sceneFrame, 0, 0, c.distance);
            enemy.pos = {0, 0, c.distance};
            UpdateEnemyAi(1);
            seen.insert(g_enemyAiAction[1]);
        }
        EXPECT_EQ(seen, c.actions)
            << "difficulty " << c.difficulty << ", AI type " << c.aiType << ", distance "
            << c.distance << (c.charging ? ", charging" : "");
    }
}

TEST_F(EnemyAiTest, ATableOutsideItsBoundsIsReadAtItsEdge) {
    g_difficulty = 7;
    Actor& enemy = SpawnFacing(1, kEnemyOgre, 2);
    enemy.aiType = 9;
    g_enemyAiTick[1] = 0;
    UpdateEnemyAi(1);
    const int action = g_enemyAiAction[1];
    EXPECT_GE(action, 0);
    EXPECT_LE(action, kAiGuard);
}

TEST_F(EnemyAiTest, ANewDrawEveryTwentyOneStepsAndAfterEveryAttackAction) {
    Actor& enemy = SpawnFacing(1, kEnemyOgre, 9);  // running at the player: no attack resets
    g_enemyAiTick[1] = 0;
    std::string ticks;
    for (int step = 0; step < 42; ++step) {
        enemy.action = kActIdle;
        UpdateEnemyAi(1);
        ticks += std::to_string(g_enemyAiTick[1]) + " ";
    }
    std::string cycle;
    for (int tick = 1; tick <= 21; ++tick)
        cycle += std::to_string(tick % 21) + " ";
    EXPECT_EQ(ticks, cycle + cycle);
    // An attack action, in line or not, makes the next free step draw again.
    for (int action : {kAiAttack0, kAiAttack1, kAiAttack2, kAiGuard}) {
        g_enemyAiTick[1] = 4;
        enemy.action = kActIdle;
        g_enemyAiActions[action](1);
        EXPECT_EQ(g_enemyAiTick[1], 0) << "action " << action;
    }
}

TEST_F(EnemyAiTest, AttackActionsStartTheirMotionOnlyWithThePlayerInFront) {
    const struct {
        int action, motion;
        float start;
    } attacks[] = {{kAiAttack0, 0, 80}, {kAiAttack1, 1, 90}, {kAiAttack2, 2, 100}};
    for (const auto& a : attacks) {
        Actor& enemy = SpawnFacing(1, kEnemyOgre, 2);
        g_enemyAiActions[a.action](1);
        EXPECT_EQ(enemy.action, kActMotion);
        EXPECT_EQ(enemy.motion, a.motion);
        EXPECT_FLOAT_EQ(enemy.animTime, a.start);
        // The player to the side: a hard turn instead, and no motion.
        SpawnFacing(1, kEnemyOgre, 2);
        PlacePlayer(1.5f, 2);
        g_actors[1].pos = Where(g_actors[1]);
        g_enemyAiActions[a.action](1);
        EXPECT_EQ(g_actors[1].action, kActIdle) << "action " << a.action;
        PlacePlayer(0, 0);
    }
}

TEST_F(EnemyAiTest, TheHardTurnOfAMissedAttackPointsTheEnemyAtThePlayer) {
    Actor& enemy = SpawnFacing(1, kEnemyOgre, 2);
    PlacePlayer(1.0f, 2.5f);
    for (int step = 0; step < 30 && enemy.action != kActMotion; ++step) {
        RunAiAction07Attack0(1);
        g_sceneFrame->Move(1.0f);
    }
    EXPECT_EQ(enemy.action, kActMotion) << "the turn brings the player in front";
}

TEST_F(EnemyAiTest, MovingActionsWalkTurnAndStep) {
    const struct {
        int action;
        float forward;  // along the facing, in units of speed
        int state;
    } cases[] = {
        {kAiApproach, 1, kActWalk}, {kAiBackOff, -0.5f, kActWalk}, {kAiVeerA, 1, kActWalk},
        {kAiVeerB, 1, kActWalk},    {kAiCircleA, 1, kActWalk},     {kAiCircleB, 1, kActWalk},
        {kAiDash, 1.5f, kActDash},  {kAiFacePlayer, 0, kActIdle},
    };
    for (const auto& c : cases) {
        Actor& enemy = SpawnFacing(1, kEnemyOgre, 3);
        g_enemyAiActions[c.action](1);
        EXPECT_EQ(enemy.action, c.state) << "action " << c.action;
        const float expectedTime = c.state == kActWalk ? 10 : c.state == kActDash ? 22 : 1;
        EXPECT_FLOAT_EQ(enemy.animTime, expectedTime) << "action " << c.action;
        // Facing -z: forwards is towards the player at the origin.
        EXPECT_NEAR(Where(enemy).z, 3 - c.forward * enemy.speed, 1e-5f) << "action " << c.action;
    }
    // A walk already under way keeps its time; Death2 runs at walking pace.
    Actor& walker = SpawnFacing(1, kEnemyOgre, 3);
    walker.action = kActWalk;
    walker.animTime = 14;
    RunAiAction01Approach(1);
    EXPECT_FLOAT_EQ(walker.animTime, 14);
    Actor& death2 = SpawnFacing(2, kEnemyDeath2, 9);
    RunAiAction11Dash(2);
    EXPECT_EQ(death2.action, kActWalk);
    EXPECT_FLOAT_EQ(death2.animTime, 22);
}

TEST_F(EnemyAiTest, CirclingTurnsHalfADegreeAStep) {
    Actor& left = SpawnFacing(1, kEnemyOgre, 3);
    Actor& right = SpawnFacing(2, kEnemyOgre, 3);
    for (int step = 0; step < 180; ++step) {
        RunAiAction05CircleA(1);
        RunAiAction06CircleB(2);
        g_sceneFrame->Move(1.0f);
    }
    // After 90 degrees of turning each has walked a quarter circle, to either side.
    const D3DVECTOR a = Where(left), b = Where(right);
    EXPECT_NEAR(a.x, -b.x, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
    EXPECT_GT(std::fabs(a.x), 0.5f);
}

TEST_F(EnemyAiTest, AGuardMakesTheEnemyInvulnerable) {
    Actor& enemy = SpawnFacing(1, kEnemyOgre, 2);
    g_enemyAiTick[1] = 9;
    RunAiAction10Guard(1);
    EXPECT_EQ(enemy.invulnTimer, 90);
    EXPECT_EQ(g_enemyAiTick[1], 0);
    EXPECT_EQ(enemy.action, kActIdle);
}

TEST_F(EnemyAiTest, PracticeEnemiesApproachOrFaceButNeverAttackUnlessInFreeBattle) {
    g_practiceMode = 1;
    const struct {
        float distance;
        int freeBattle;
        bool mayAttack;
        int onlyAction;
    } cases[] = {{4, 0, false, kAiApproach}, {1.5f, 0, false, kAiFacePlayer}, {1.5f, 1, true, -1}};
    std::srand(3);
    for (const auto& c : cases) {
        g_freeBattle = c.freeBattle;
        Actor& enemy = SpawnFacing(1, kEnemyOgre, c.distance);
        bool attacked = false;
        for (int draw = 0; draw < 200; ++draw) {
            g_enemyAiTick[1] = 0;
            enemy.action = kActIdle;
            enemy.frame->SetPosition(g_sceneFrame, 0, 0, c.distance);
            enemy.pos = {0, 0, c.distance};
            UpdateEnemyAi(1);
            if (c.onlyAction >= 0) {
                EXPECT_EQ(g_enemyAiAction[1], c.onlyAction);
            }
            attacked |= g_enemyAiAction[1] >= kAiAttack0 && g_enemyAiAction[1] <= kAiAttack2;
        }
        EXPECT_EQ(attacked, c.mayAttack) << "distance " << c.distance;
    }
}

}  // namespace
