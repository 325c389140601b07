// The action states as a table: for each state, the input, timer and time conditions that leave
// it, after how many steps, and the state each leads to; the death of enemies and of the player.
#include <vector>

#include "combat_fixture.h"
#include "run/run_state.h"

namespace combattest {
namespace {

struct StateCase {
    const char* name;
    int slot;
    int action;
    float time;
    int input;
    float knockSpeed;
    int hp;
    int stunTimer;
    int subState;
    int pendingItem;
    int steps;  // steps until the action changes; 0: it must not change within `maxSteps`
    int leadsTo;
    bool clearsQueue;   // the press queue and command are gone afterwards
    bool invulnerable;  // the get-up leaves 90 invulnerable steps
};

constexpr int kMaxSteps = 600;

const StateCase kStateCases[] = {
    // name, slot, action, time, input, knock, hp, stun, sub, item, steps, to, clears, invuln
    {"idle stays idle", 0, kActIdle, 1, 0, 0, 100, 0, kSubPlay, 0, 0, kActIdle, false, false},
    {"idle walks on a direction", 0, kActIdle, 1, kInputLeft, 0, 100, 0, kSubPlay, 0, 1, kActWalk,
     false, false},
    {"idle in the ring menu ignores directions", 0, kActIdle, 1, kInputUp, 0, 100, 0, kSubRingMenu,
     0, 0, kActIdle, false, false},
    {"idle in the practice menu ignores directions", 0, kActIdle, 1, kInputUp, 0, 100, 0,
     kSubPracticeMenu, 0, 0, kActIdle, false, false},
    {"idle uses a pending item before walking", 0, kActIdle, 1, kInputUp, 0, 100, 0, kSubPlay, 3, 1,
     kActUseItem, false, false},
    {"an enemy idles past a pending item", 1, kActIdle, 1, 0, 0, 100, 0, kSubPlay, 3, 0, kActIdle,
     false, false},
    {"the player stops walking without a direction", 0, kActWalk, 12, 0, 0, 100, 0, kSubPlay, 0, 1,
     kActIdle, false, false},
    {"the player walks on while a direction is held", 0, kActWalk, 12, kInputDown, 0, 100, 0,
     kSubPlay, 0, 0, kActWalk, false, false},
    {"an enemy is never stopped by the walk", 1, kActWalk, 12, 0, 0, 100, 0, kSubPlay, 0, 0,
     kActWalk, false, false},
    {"the player stops running without a direction", 0, kActDash, 22, 0, 0, 100, 0, kSubPlay, 0, 1,
     kActIdle, false, false},
    {"an enemy runs on", 1, kActDash, 22, 0, 0, 100, 0, kSubPlay, 0, 0, kActDash, false, false},
    {"a flinch with no speed runs at 0.05", 1, kActFlinch, 30, 0, 0, 100, 0, kSubPlay, 0, 41,
     kActIdle, true, false},
    {"a stagger at 0.1", 1, kActStagger, 45, 0, 0.1f, 100, 0, kSubPlay, 0, 21, kActIdle, true,
     false},
    {"a knockdown gets up at 45", 1, kActKnockdown, 32, 0, 0.1f, 100, 0, kSubPlay, 0, 128, kActIdle,
     true, true},
    {"a heavy hit gets up at 60", 1, kActHeavyHit, 47, 0, 0.1f, 100, 0, kSubPlay, 0, 148, kActIdle,
     true, true},
    {"a blowback runs at twice its speed", 1, kActBlowback, 32, 0, 0.1f, 100, 0, kSubPlay, 0, 65,
     kActIdle, true, true},
    {"a launch that lands at once", 1, kActLaunched, 32, 0, 0, 100, 0, kSubPlay, 0, 108, kActIdle,
     true, true},
    {"a stun of 400 lasts 401 steps", 1, kActStunned, 6, 0, 0, 100, 400, kSubPlay, 0, 401, kActIdle,
     true, false},
    {"item use ends at 63 and keeps the queue", 0, kActUseItem, 60, 0, 0, 100, 0, kSubPlay, 0, 61,
     kActIdle, false, false},
};

TEST_F(RecordTest, EachStateLeavesOnItsConditionsForItsNextState) {
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        ResetCombatGlobals();
        Actor& actor = g_actors[c.slot];
        MakeFighter(actor, c.slot);
        actor.action = c.action;
        actor.animTime = c.time;
        actor.input = c.input;
        actor.knockSpeed = c.knockSpeed;
        actor.hp = c.hp;
        actor.stunTimer = c.stunTimer;
        actor.pressQueue[0] = 1;
        actor.pressQueue[5] = 2;
        actor.command = 3;
        g_gameSubState = c.subState;
        g_liveRecord.pendingItem = c.pendingItem;
        int steps = 0;
        while (actor.action == c.action && steps < kMaxSteps) {
            g_actionStateTable[actor.action](&actor);
            ++steps;
        }
        if (c.steps == 0) {
            EXPECT_EQ(actor.action, c.action) << "the state holds";
            continue;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(actor.action, c.leadsTo);
        const bool cleared =
            actor.pressQueue[0] == 0 && actor.pressQueue[5] == 0 && actor.command == 0;
        EXPECT_EQ(cleared, c.clearsQueue);
        EXPECT_EQ(actor.invulnTimer, c.invulnerable ? 90 : 0);
        if (c.leadsTo == kActIdle && c.action != kActWalk) {
            EXPECT_FLOAT_EQ(actor.animTime, 1.0f);
        }
    }
}

TEST_F(RecordTest, BasicPosesLoopTheirAnimations) {
    struct Loop {
        int action;
        float time;
        int input;
        float low, high;
    } loops[] = {{kActIdle, 1, 0, 1, 5},
                 {kActWalk, 1, kInputUp, 10, 18},
                 {kActDash, 22, kInputUp, 22, 28},
                 {kActStunned, 6, 0, 6, 9}};
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.action);
        ResetCombatGlobals();
        Actor& actor = g_actors[0];
        MakeFighter(actor, 0);
        actor.action = loop.action;
        actor.animTime = loop.time;
        actor.input = loop.input;
        actor.stunTimer = 1000;
        bool wrapped = false;
        float last = actor.animTime;
        for (int i = 0; i < 300; ++i) {
            g_actionStateTable[actor.action](&actor);
            ASSERT_EQ(actor.action, loop.action);
            EXPECT_GE(actor.animTime, loop.low);
            EXPECT_LT(actor.animTime, loop.high);
            if (actor.animTime < last) wrapped = true;
            last = actor.animTime;
        }
        EXPECT_TRUE(wrapped);
    }
}

TEST_F(RecordTest, WalkStartsAtTenAndLoopsFromTwelve) {
    Actor& actor = g_actors[0];
    MakeFighter(actor, 0);
    actor.action = kActWalk;
    actor.animTime = 1.0f;
    actor.input = kInputRight;
    UpdateActionWalk(&actor);
    EXPECT_FLOAT_EQ(actor.animTime, 10.0f);
    actor.animTime = 17.9f;
    UpdateActionWalk(&actor);
    EXPECT_FLOAT_EQ(actor.animTime, 12.0f);
}

TEST_F(RecordTest, TheWalkLeftForIdleRestsAfterOneStep) {
    Actor& actor = g_actors[0];
    MakeFighter(actor, 0);
    actor.action = kActWalk;
    actor.animTime = 14.0f;
    UpdateActionWalk(&actor);
    ASSERT_EQ(actor.action, kActIdle);
    UpdateActionIdle(&actor);
    EXPECT_FLOAT_EQ(actor.animTime, 1.0f);
}

// A body knocked down at 0 HP: it lies at 40 for 121 steps, then an enemy is counted and released.
TEST_F(RecordTest, ADeadEnemyLiesDownThenIsCountedAndReleased) {
    Actor& enemy = g_actors[2];
    MakeFighter(enemy, 2);
    enemy.hp = 0;
    enemy.action = kActKnockdown;
    enemy.animTime = 32.0f;
    enemy.pressQueue[0] = 1;
    int stepsAtForty = 0;
    int steps = 0;
    while (enemy.active && steps < 2000) {
        UpdateActionKnockdown(&enemy);
        ++steps;
        if (enemy.active) {
            if (enemy.animTime == 40.0f) ++stepsAtForty;
            EXPECT_LE(enemy.animTime, 40.0f);
        }
    }
    EXPECT_FALSE(enemy.active);
    EXPECT_EQ(stepsAtForty, 120) << "counter values 1-120 while still in the slot";
    EXPECT_EQ(g_enemiesDefeated, 1);
    EXPECT_EQ(g_downSteps[2], 0);
    EXPECT_EQ(enemy.pressQueue[0], 0);
    EXPECT_EQ(enemy.action, kActIdle);
    EXPECT_EQ(enemy.animTime, 0.0f);
}

// The death test looks at the HP only: a released record that is still run keeps counting.
TEST_F(RecordTest, DeathIsTestedWithoutLookingAtTheActiveFlag) {
    Actor& enemy = g_actors[1];
    MakeFighter(enemy, 1);
    enemy.active = 0;
    enemy.hp = 0;
    enemy.action = kActKnockdown;
    enemy.animTime = 40.0f;
    for (int i = 0; i < 121; ++i)
        UpdateActionKnockdown(&enemy);
    EXPECT_EQ(g_enemiesDefeated, 1);
}

struct DeathCase {
    const char* name;
    std::vector<int> items;
    int subStateAfter;
    bool revived;
    std::vector<int> itemsAfter;
};

TEST_F(RecordTest, ThePlayersDeathFadesOutUnlessACrystalRevives) {
    const DeathCase cases[] = {
        {"no crystal", {1, 2, 3}, kSubFadeOut, false, {1, 2, 3}},
        {"one crystal", {1, 4, 2}, kSubPlay, true, {1, 0, 2}},
        {"two crystals: the first in bag order", {1, 2, 4, 3, 4}, kSubPlay, true, {1, 2, 0, 3, 4}},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCombatGlobals();
        for (size_t i = 0; i < c.items.size(); ++i)
            g_liveRecord.items[i] = c.items[i];
        Actor& player = g_actors[0];
        MakeFighter(player, 0);
        player.hp = 0;
        player.action = kActKnockdown;
        player.animTime = 32.0f;
        int steps = 0;
        while (g_gameSubState == kSubPlay && player.hp == 0 && steps < 400) {
            UpdateActionKnockdown(&player);
            ++steps;
        }
        EXPECT_EQ(g_gameSubState, c.subStateAfter);
        for (size_t i = 0; i < c.itemsAfter.size(); ++i)
            EXPECT_EQ(g_liveRecord.items[i], c.itemsAfter[i]) << "item slot " << i;
        EXPECT_TRUE(player.active) << "the player's record stays";
        if (!c.revived) {
            EXPECT_EQ(player.hp, 0);
            continue;
        }
        EXPECT_EQ(player.hp, player.maxHp);
        EXPECT_EQ(player.action, kActKnockdown) << "the revived body gets up on its own";
        while (player.action == kActKnockdown && steps < 1000) {
            UpdateActionKnockdown(&player);
            ++steps;
        }
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(player.invulnTimer, 90);
    }
}

TEST_F(RecordTest, UsingAnItemAppliesItOnceAtSixtyOne) {
    Actor& player = g_actors[0];
    MakeFighter(player, 0);
    g_liveRecord.pendingItem = 5;
    UpdateActionIdle(&player);
    ASSERT_EQ(player.action, kActUseItem);
    EXPECT_FLOAT_EQ(player.animTime, 60.0f);
    while (player.action == kActUseItem)
        UpdateActionUseItem(&player);
    EXPECT_EQ(g_liveRecord.pendingItem, 0);
    EXPECT_FLOAT_EQ(player.animTime, 1.0f);
}

TEST_F(RecordTest, CharacterOneLingersOverTheItem) {
    int steps[2] = {};
    for (int character : {0, 1}) {
        ResetCombatGlobals();
        g_playerCharacter = character;
        Actor& player = g_actors[0];
        MakeFighter(player, 0);
        player.action = kActUseItem;
        player.animTime = 60.0f;
        while (player.action == kActUseItem && steps[character] < 1000) {
            UpdateActionUseItem(&player);
            ++steps[character];
        }
    }
    EXPECT_GT(steps[1], steps[0] + 20) << "0.4 of time at 0.01 a step instead of 0.05";
}

TEST_F(FieldTest, ASquashedBodyIsFlatForTwoHundredStepsThenStandsAsBefore) {
    Actor& enemy = Spawn(1, "obj/chr/zombie", 2, -3);
    enemy.frame->SetOrientation(g_sceneFrame, 1, 0, 0, 0, 1, 0);
    ApplyHitReaction(&enemy, 0.05f, kReactSquash);
    ASSERT_EQ(enemy.action, kActSquashed);
    int steps = 0;
    while (enemy.action == kActSquashed && steps < 500) {
        UpdateActionSquashed(&enemy);
        g_sceneFrame->Move(1.0f);
        ++steps;
        D3DVECTOR pos{};
        enemy.frame->GetPosition(g_sceneFrame, &pos);
        EXPECT_NEAR(pos.x, 2, 1e-4);
        EXPECT_NEAR(pos.z, -3, 1e-4);
    }
    EXPECT_EQ(steps, 201);
    EXPECT_EQ(enemy.action, kActIdle);
    D3DVECTOR dir{}, up{};
    enemy.frame->GetOrientation(g_sceneFrame, &dir, &up);
    EXPECT_NEAR(dir.x, 1, 1e-4);
    EXPECT_NEAR(up.y, 1, 1e-4);
    // The scale is gone: a point one unit up the frame is one unit above it.
    IDirect3DRMFrame2* probe = nullptr;
    ASSERT_EQ(g_d3drm->CreateFrame(enemy.frame, &probe), D3DRM_OK);
    probe->SetPosition(enemy.frame, 0, 1, 0);
    D3DVECTOR p{};
    probe->GetPosition(g_sceneFrame, &p);
    EXPECT_NEAR(p.y, 1, 1e-4);
    enemy.frame->DeleteChild(probe);
    probe->Release();
}

}  // namespace
}  // namespace combattest
