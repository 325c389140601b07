// Hit resolution: the damage formula for a table of powers, elements, resistances, defences and
// difficulties; reach, the bodies that can be hit, the combo counters, the special rules of some
// swords; and the reactions 0-8 with the target's permissions and their substitutes.
#include <climits>
#include <cmath>

#include "combat_fixture.h"
#include "effects/effect_pool.h"
#include "run/run_state.h"

namespace combattest {
namespace {

struct DamageCase {
    float power;
    int element;
    int resist;
    int defence;
    int expected;
};

const DamageCase kDamageCases[] = {
    {30, kElemNone, 100, 3, 27},
    {30, kElemFire, 200, 3, 56},  // 59.99999... - 3, truncated
    {30, kElemThunder, 100, 3, 26},
    {2, kElemNone, 100, 5, 1},  // raised to defence + 1
    {-4, kElemNone, 100, 5, 1},
    {2, kElemIce, 100, 5, 0},  // 100 x 6 x 0.01 falls just short of 6
    {2, kElemIce, 101, 5, 1},
    {50, kElemHoly, 0, 1, 0},  // immune
    {10, kElemFire, 50, 0, 4},
    {40, kElemHoly, 150, 10, 49},
    {1e30f, kElemNone, 100, 0, INT_MAX},  // clamped before the conversion
    {1e30f, kElemFire, 1000, 0, INT_MAX},
    {NAN, kElemNone, 100, 0, 0},
};

TEST_F(RecordTest, DamageFollowsPowerElementResistanceAndDefenceAtEveryDifficulty) {
    for (const DamageCase& c : kDamageCases) {
        for (int difficulty : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message()
                         << "power " << c.power << " element " << c.element << " resist "
                         << c.resist << " defence " << c.defence << " difficulty " << difficulty);
            g_difficulty = difficulty;
            Actor target{};
            MakeFighter(target, 1);
            for (int32_t& resist : target.resist)
                resist = 100;
            if (c.element > 0) target.resist[c.element - 1] = c.resist;
            target.defence = c.defence;
            EXPECT_EQ(ComputeHitDamage(c.power, c.element, target), c.expected);
        }
    }
}

class HitTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        if (!started_) return;
        Spawn(0, "obj/chr/KDA", 0, 0);
        Spawn(1, "obj/chr/zombie", 0, -1.2f);
    }
    static IDirect3DRMFrame* RightBlade() { return g_actors[0].hitFrames[0]; }
    static uint8_t PlayerHits(float reach, float power, int element, int reaction) {
        return ApplyAttackHit(RightBlade(), 0, reach, power, 0.05f, element, reaction);
    }
    static float DistanceToCentre(IDirect3DRMFrame* from, const Actor& target) {
        D3DVECTOR p{};
        from->GetPosition(g_sceneFrame, &p);
        const float dx = p.x - target.pos.x;
        const float dy = p.y - (target.pos.y + target.radius);
        const float dz = p.z - target.pos.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

TEST_F(HitTest, DamageLowersHpByTheFormulaAndNeverBelowZero) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.power);
        Actor& enemy = g_actors[1];
        enemy.hp = enemy.maxHp = 100;
        enemy.action = kActIdle;
        enemy.defence = c.defence;
        if (c.element > 0) enemy.resist[c.element - 1] = c.resist;
        ASSERT_EQ(PlayerHits(0.5f, c.power, c.element, kReactFlinch), 0);
        const int expectedHp = c.expected >= 100 ? 0 : 100 - c.expected;
        EXPECT_EQ(enemy.hp, expectedHp);
        EXPECT_EQ(g_comboDamage, 100 - expectedHp);
        for (int32_t& resist : enemy.resist)
            resist = 100;
    }
}

TEST_F(HitTest, OnlyBodiesWithinReachAreHit) {
    Actor& enemy = g_actors[1];
    Place(enemy, 0, -2.0f);
    const float d = DistanceToCentre(RightBlade(), enemy);
    const float exact = d - enemy.radius;
    ASSERT_GT(exact, 0.1f);
    EXPECT_EQ(PlayerHits(exact * 0.999f, 10, 0, kReactFlinch), 1);
    EXPECT_EQ(enemy.hp, 100);
    EXPECT_EQ(PlayerHits(exact * 1.001f, 10, 0, kReactFlinch), 0);
    EXPECT_EQ(enemy.hp, 91);
    Place(enemy, 0, -5);
    enemy.action = kActIdle;
    EXPECT_EQ(PlayerHits(1.0f, 10, 0, kReactFlinch), 1);
}

TEST_F(HitTest, AnAirborneBodyIsMeasuredHigher) {
    Actor& enemy = g_actors[1];
    enemy.action = kActLaunched;
    const float d = DistanceToCentre(RightBlade(), enemy);
    const float reach = d - enemy.radius + 0.01f;
    enemy.animTime = 36.0f;  // centre raised to 1.5 radius: the blade at height 1 is nearer
    EXPECT_EQ(PlayerHits(reach, 10, 0, kReactFlinch), 0);
}

TEST_F(HitTest, EnemiesHitOnlyThePlayerAndThePlayerOnlyEnemies) {
    Actor& second = Spawn(2, "obj/chr/zombie", 0.5f, -1.0f);
    Actor& first = g_actors[1];
    // An enemy's centre frame right at the other enemy and the player.
    EXPECT_EQ(ApplyAttackHit(first.hitFrames[2], 1, 2.0f, 10, 0.05f, 0, kReactFlinch), 0);
    EXPECT_EQ(g_actors[0].hp, 91);
    EXPECT_EQ(second.hp, 100) << "no enemy hits another";
    EXPECT_EQ(first.hp, 100) << "nobody hits itself";
    EXPECT_EQ(PlayerHits(2.0f, 10, 0, kReactFlinch), 0);
    EXPECT_EQ(first.hp, 91);
    EXPECT_EQ(second.hp, 91) << "one swing hits everybody in reach";
    EXPECT_EQ(g_actors[0].hp, 91);
}

struct ShieldCase {
    int action;
    float time;
    int invuln;
    bool hit;
};

TEST_F(HitTest, InvulnerableAndDownedBodiesAreNotHit) {
    const ShieldCase cases[] = {
        {kActIdle, 1, 0, true},          {kActIdle, 1, 1, false},
        {kActKnockdown, 38, 0, true},    {kActKnockdown, 38.1f, 0, false},
        {kActHeavyHit, 53, 0, true},     {kActHeavyHit, 53.1f, 0, false},
        {kActBlowback, 38, 0, true},     {kActBlowback, 39, 0, false},
        {kActLaunched, 33.9f, 0, false}, {kActLaunched, 34, 0, true},
        {kActLaunched, 38, 0, true},     {kActLaunched, 38.1f, 0, false},
        {kActSquashed, 1, 0, false},     {kActStunned, 6, 0, true},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " time " << c.time);
        Actor& enemy = g_actors[1];
        enemy.hp = 100;
        enemy.action = c.action;
        enemy.animTime = c.time;
        enemy.invulnTimer = c.invuln;
        EXPECT_EQ(PlayerHits(2.0f, 10, 0, kReactSquash), c.hit ? 0 : 1);
        EXPECT_EQ(enemy.hp, c.hit ? 91 : 100);
    }
}

TEST_F(HitTest, AttackerAndTargetTurnToFaceEachOther) {
    Actor& enemy = g_actors[1];
    Place(enemy, 1.0f, -0.6f);
    ASSERT_EQ(PlayerHits(2.0f, 10, 0, kReactFlinch), 0);
    D3DVECTOR dir{}, up{};
    g_actors[0].frame->GetOrientation(g_sceneFrame, &dir, &up);
    const float length = std::sqrt(1.0f + 0.36f);
    EXPECT_NEAR(dir.x, -1.0f / length, 1e-4) << "the player's face (-z) points at the enemy";
    EXPECT_NEAR(dir.z, 0.6f / length, 1e-4);
    enemy.frame->GetOrientation(g_sceneFrame, &dir, &up);
    EXPECT_NEAR(dir.x, 1.0f / length, 1e-4);
    EXPECT_NEAR(dir.z, -0.6f / length, 1e-4);
}

TEST_F(HitTest, CombosCountHitsOnReactingBodiesAndStartAgainOnAnIdleOne) {
    Actor& enemy = g_actors[1];
    enemy.hp = enemy.maxHp = 1000;
    ASSERT_EQ(PlayerHits(2.0f, 11, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboHudTimer, 1);
    EXPECT_EQ(g_comboHits, 1);
    EXPECT_EQ(g_comboDamage, 10);
    ASSERT_EQ(enemy.action, kActFlinch);
    g_comboHudTimer = 0;  // the HUD takes the request
    ASSERT_EQ(PlayerHits(2.0f, 21, 0, kReactStagger), 0);
    EXPECT_EQ(g_comboHudTimer, 0);
    EXPECT_EQ(g_comboHits, 2);
    EXPECT_EQ(g_comboDamage, 30);
    // The reaction ends: the next hit starts a new combo.
    enemy.action = kActIdle;
    enemy.animTime = 1;
    ASSERT_EQ(PlayerHits(2.0f, 6, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboHudTimer, 1);
    EXPECT_EQ(g_comboHits, 1);
    EXPECT_EQ(g_comboDamage, 5);
}

TEST_F(HitTest, ComboDamageCountsWhatTheBodyHadLeftAndStopsAt999) {
    Actor& enemy = g_actors[1];
    enemy.hp = 30;
    ASSERT_EQ(PlayerHits(2.0f, 101, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboDamage, 30);
    EXPECT_EQ(enemy.hp, 0);
    enemy.hp = 5000;
    g_comboDamage = 990;
    ASSERT_EQ(PlayerHits(2.0f, 101, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboDamage, 999);
    enemy.action = kActIdle;
    ASSERT_EQ(PlayerHits(2.0f, 2001, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboHits, 1);
    EXPECT_EQ(g_comboDamage, 999) << "a first hit is held to the counter's range too";
}

TEST_F(HitTest, AfterFiftyHitsAReactingBodyIsNoLongerHit) {
    Actor& enemy = g_actors[1];
    enemy.hp = 1000;
    enemy.action = kActStagger;
    enemy.animTime = 45;
    g_comboHits = 49;
    EXPECT_EQ(PlayerHits(2.0f, 11, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboHits, 50);
    enemy.action = kActStagger;
    EXPECT_EQ(PlayerHits(2.0f, 11, 0, kReactFlinch), 1);
    EXPECT_EQ(g_comboHits, 50);
    EXPECT_EQ(enemy.hp, 990);
    EXPECT_EQ(enemy.action, kActStagger) << "no reaction";
    enemy.action = kActIdle;
    EXPECT_EQ(PlayerHits(2.0f, 11, 0, kReactFlinch), 0);
    EXPECT_EQ(g_comboHits, 1) << "an idle body starts a new combo";
}

TEST_F(HitTest, InPracticeNobodyLosesHpButTheHitCounts) {
    g_practiceMode = 1;
    Actor& enemy = g_actors[1];
    ASSERT_EQ(PlayerHits(2.0f, 31, 0, kReactKnockdown), 0);
    EXPECT_EQ(enemy.hp, 100);
    EXPECT_EQ(g_comboHits, 1);
    EXPECT_EQ(g_comboDamage, 30);
    EXPECT_EQ(enemy.action, kActKnockdown);
}

TEST_F(HitTest, TheCounterStanceTurnsABlowIntoTheCounter) {
    Actor& player = g_actors[0];
    Actor& enemy = g_actors[1];
    player.action = kActMotion;
    player.motion = 31;
    player.animTime = 190;
    EXPECT_EQ(ApplyAttackHit(enemy.hitFrames[2], 1, 2.0f, 30, 0.05f, 0, kReactKnockdown), 0);
    EXPECT_EQ(player.hp, 100);
    EXPECT_EQ(player.motion, 28);
    EXPECT_FLOAT_EQ(player.animTime, 100);
    EXPECT_EQ(player.action, kActMotion);
    EXPECT_EQ(player.invulnTimer, 90);
    EXPECT_EQ(g_comboHits, 0);
    // Another character in the same motion number has no counter.
    g_playerCharacter = kCharGreatSword;
    player.motion = 31;
    player.invulnTimer = 0;
    EXPECT_EQ(ApplyAttackHit(enemy.hitFrames[2], 1, 2.0f, 30, 0.05f, 0, kReactKnockdown), 0);
    EXPECT_EQ(player.hp, 71);
}

TEST_F(HitTest, TheLongSwordReachesHalfAsFarAgainInAMotion) {
    Actor& player = g_actors[0];
    Actor& enemy = g_actors[1];
    Place(enemy, 0, -2.0f);
    const float reach = (DistanceToCentre(RightBlade(), enemy) - enemy.radius) / 1.25f;
    g_liveRecord.rightSword = 21;
    EXPECT_EQ(PlayerHits(reach, 10, 0, kReactFlinch), 1) << "not in a motion";
    player.action = kActMotion;
    EXPECT_EQ(PlayerHits(reach, 10, 0, kReactFlinch), 0);
    g_liveRecord.rightSword = 3;
    enemy.action = kActIdle;
    EXPECT_EQ(PlayerHits(reach, 10, 0, kReactFlinch), 1);
}

TEST_F(HitTest, TheDrainSwordHealsAFifthOfTheDamage) {
    Actor& player = g_actors[0];
    player.hp = 50;
    player.motion = 24;
    g_liveRecord.rightSword = 14;
    g_actors[1].hp = 1000;
    ASSERT_EQ(PlayerHits(2.0f, 28, 0, kReactFlinch), 0);
    EXPECT_EQ(player.hp, 55);
    player.hp = 99;
    ASSERT_EQ(PlayerHits(2.0f, 28, 0, kReactFlinch), 0);
    EXPECT_EQ(player.hp, 100) << "never above the maximum";
}

TEST_F(HitTest, TheBindingSwordStunsOrSquashes) {
    struct BindCase {
        int left, right, motion, blade, becomes;
    } cases[] = {
        {7, 0, 3, 1, kActStunned},   {7, 0, 15, 1, kActSquashed}, {7, 7, 3, 1, kActSquashed},
        {0, 7, 16, 0, kActSquashed}, {0, 7, 0, 0, kActFlinch},    {7, 0, 3, 0, kActFlinch},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.motion);
        g_liveRecord.leftSword = c.left;
        g_liveRecord.rightSword = c.right;
        g_actors[0].motion = c.motion;
        Actor& enemy = g_actors[1];
        enemy.action = kActIdle;
        enemy.animTime = 1;
        ASSERT_EQ(
            ApplyAttackHit(g_actors[0].hitFrames[c.blade], 0, 2.0f, 2, 0.05f, 0, kReactFlinch), 0);
        EXPECT_EQ(enemy.action, c.becomes);
    }
}

TEST_F(HitTest, TheHalvingAndTheLastBreathSkills) {
    Actor& player = g_actors[0];
    Actor& enemy = g_actors[1];
    player.motion = 30;
    player.animTime = 238;
    g_liveRecord.rightSword = 19;
    enemy.hp = 501;
    ASSERT_EQ(PlayerHits(2.0f, 2, 0, kReactFlinch), 0);
    EXPECT_EQ(enemy.hp, 250);
    EXPECT_EQ(g_comboDamage, 250);
    g_liveRecord.rightSword = 20;
    enemy.hp = 3000;
    enemy.action = kActIdle;
    ASSERT_EQ(PlayerHits(2.0f, 2, 0, kReactFlinch), 0);
    EXPECT_EQ(enemy.hp, 1);
    EXPECT_EQ(g_comboDamage, 999);
}

TEST_F(HitTest, TheSlayingSkillTakesAnEnemyByItsHolyResistance) {
    Actor& player = g_actors[0];
    player.motion = 23;
    player.animTime = 233;
    g_liveRecord.leftSword = 19;
    Actor& enemy = g_actors[1];
    enemy.resist[3] = 0;
    ASSERT_EQ(ApplyAttackHit(player.hitFrames[1], 0, 2.0f, 2, 0.05f, 0, kReactFlinch), 0);
    EXPECT_TRUE(enemy.active) << "resistance 0: never slain";
    enemy.resist[3] = 500;
    enemy.hp = 80;
    enemy.action = kActIdle;
    enemy.pressQueue[0] = 1;
    ASSERT_EQ(ApplyAttackHit(player.hitFrames[1], 0, 2.0f, 2, 0.05f, 0, kReactFlinch), 0);
    EXPECT_FALSE(enemy.active);
    EXPECT_EQ(g_enemiesDefeated, 1);
    EXPECT_EQ(g_comboDamage, 79);
    EXPECT_EQ(enemy.pressQueue[0], 0);
    // A boss kind cannot be slain.
    Actor& boss = Spawn(2, "obj/chr/zombie", 0, -1.2f);
    boss.kind = kEnemyHunter2;
    boss.resist[3] = 500;
    ASSERT_EQ(ApplyAttackHit(player.hitFrames[1], 0, 2.0f, 2, 0.05f, 0, kReactFlinch), 0);
    EXPECT_TRUE(boss.active);
}

// Reactions and their substitutes.

struct ReactionCase {
    const char* name;
    int reaction;
    int permissions;  // bits: 1 knock down, 2 blow back, 4 launch, 8 stun
    int fromAction;
    float fromTime;
    int action;
    float time;
    float viewField;
};

constexpr int kAll = 15;

const ReactionCase kReactionCases[] = {
    {"flinch", kReactFlinch, kAll, kActIdle, 1, kActFlinch, 30, 0.7f},
    {"stagger", kReactStagger, kAll, kActWalk, 12, kActStagger, 45, 0.7f},
    {"knockdown", kReactKnockdown, kAll, kActIdle, 1, kActKnockdown, 32, 0.7f},
    {"heavy hit", kReactHeavyHit, kAll, kActMotion, 85, kActHeavyHit, 47, 0.7f},
    {"blowback", kReactBlowback, kAll, kActIdle, 1, kActBlowback, 32, 0.3f},
    {"launch", kReactLaunch, kAll, kActIdle, 1, kActLaunched, 32, 0.6f},
    {"high launch", kReactLaunchHigh, kAll, kActIdle, 1, kActLaunched, 32, 0.6f},
    {"stun", kReactStun, kAll, kActIdle, 1, kActStunned, 6, 0.5f},
    {"squash keeps the time", kReactSquash, kAll, kActDash, 24, kActSquashed, 24, 0},
    {"no blowback: knockdown", kReactBlowback, kAll & ~2, kActIdle, 1, kActKnockdown, 32, 0.7f},
    {"no launch: knockdown", kReactLaunch, kAll & ~4, kActIdle, 1, kActKnockdown, 32, 0.7f},
    {"no stun: heavy hit", kReactStun, kAll & ~8, kActIdle, 1, kActHeavyHit, 47, 0.7f},
    {"no knockdown: flinch", kReactKnockdown, kAll & ~1, kActIdle, 1, kActFlinch, 30, 0.7f},
    {"no knockdown: stagger", kReactHeavyHit, kAll & ~1, kActIdle, 1, kActStagger, 45, 0.7f},
    {"no launch nor knockdown: flinch", kReactLaunchHigh, 2 | 8, kActIdle, 1, kActFlinch, 30, 0.7f},
    {"no blowback nor knockdown: flinch", kReactBlowback, 4 | 8, kActIdle, 1, kActFlinch, 30, 0.7f},
    {"no stun nor knockdown: stagger", kReactStun, 2 | 4, kActIdle, 1, kActStagger, 45, 0.7f},
    {"a downed body only shakes the view", kReactFlinch, kAll, kActKnockdown, 36, kActKnockdown, 36,
     0.7f},
    {"a blown body only shakes the view", kReactHeavyHit, kAll, kActBlowback, 36, kActBlowback, 36,
     0.7f},
    {"early in a heavy hit nothing changes", kReactStagger, kAll, kActHeavyHit, 49, kActHeavyHit,
     49, 0.7f},
    {"late in a heavy hit time goes back", kReactStagger, kAll, kActHeavyHit, 52, kActHeavyHit,
     52 - 1.2f, 0.7f},
    {"a juggle", kReactFlinch, kAll, kActLaunched, 35, kActLaunched, 36.5f, 0.6f},
    {"a launch juggles a launched body", kReactLaunch, kAll, kActLaunched, 35, kActLaunched, 36.5f,
     0.6f},
    {"a launch does not lift a blown body", kReactLaunch, kAll, kActBlowback, 34, kActBlowback, 34,
     0.7f},
    {"a stun of a stunned body knocks it down", kReactStun, kAll, kActStunned, 7, kActKnockdown, 32,
     0.5f},
    {"a stun of a downed body", kReactStun, kAll, kActHeavyHit, 50, kActHeavyHit, 50, 0.7f},
    {"a stun juggles", kReactStun, kAll, kActLaunched, 36, kActLaunched, 36.5f, 0.6f},
    {"blowback always", kReactBlowback, kAll, kActKnockdown, 36, kActBlowback, 32, 0.3f},
};

TEST_F(RecordTest, ReactionsFollowPermissionsAndTheBodysState) {
    for (const ReactionCase& c : kReactionCases) {
        SCOPED_TRACE(c.name);
        Actor target{};
        MakeFighter(target, 1);
        target.canKnockDown = (c.permissions & 1) != 0;
        target.canBlowBack = (c.permissions & 2) != 0;
        target.canLaunch = (c.permissions & 4) != 0;
        target.canStun = (c.permissions & 8) != 0;
        target.action = c.fromAction;
        target.animTime = c.fromTime;
        target.stunTimer = c.fromAction == kActStunned ? 200 : 0;
        target.squashSteps = 7;
        target.pos.y = 1.25f;
        g_viewField = 0;
        ApplyHitReaction(&target, 0.07f, c.reaction);
        EXPECT_EQ(target.action, c.action);
        EXPECT_FLOAT_EQ(target.animTime, c.time);
        EXPECT_FLOAT_EQ(g_viewField, c.viewField);
        EXPECT_FLOAT_EQ(target.knockSpeed, 0.07f);
        if (c.action == kActStunned) {
            EXPECT_EQ(target.stunTimer, 400);
        }
        if (c.fromAction == kActStunned) {
            EXPECT_EQ(target.stunTimer, 0);
        }
        if (c.action == kActSquashed) {
            EXPECT_EQ(target.squashSteps, 0);
        }
        if (c.action == kActLaunched && c.fromAction != kActLaunched) {
            EXPECT_FLOAT_EQ(target.riseSpeed, c.reaction == kReactLaunchHigh ? 3.5f : 3.0f);
        }
        if (c.action == kActLaunched && c.fromAction == kActLaunched) {
            EXPECT_FLOAT_EQ(target.riseSpeed, 0.5f);
            EXPECT_FLOAT_EQ(target.baseHeight, 1.25f);
            EXPECT_FLOAT_EQ(target.fallTime, 0);
        }
    }
}

TEST_F(RecordTest, SkillsSoftenTheHeavyHitsPushBack) {
    struct Case {
        int reaction, playerMotion;
        float time;
    } cases[] = {{kReactStagger, 21, 52 - 0.1f},
                 {kReactKnockdown, 19, 52 - 0.5f},
                 {kReactKnockdown, 21, 52 - 1.2f},
                 {kReactFlinch, 19, 52 - 1.2f}};
    for (const Case& c : cases) {
        g_actors[0].motion = c.playerMotion;
        Actor target{};
        MakeFighter(target, 1);
        target.action = kActHeavyHit;
        target.animTime = 52;
        ApplyHitReaction(&target, 0.07f, c.reaction);
        EXPECT_FLOAT_EQ(target.animTime, c.time);
    }
}

TEST_F(RecordTest, AnUnknownReactionSetsOnlyTheKnockSpeed) {
    Actor target{};
    MakeFighter(target, 1);
    g_viewField = 0.8f;
    ApplyHitReaction(&target, 0.2f, 9);
    EXPECT_EQ(target.action, kActIdle);
    EXPECT_FLOAT_EQ(target.knockSpeed, 0.2f);
    EXPECT_FLOAT_EQ(g_viewField, 0.8f);
}

// Each reaction runs its state to its end in idle.
TEST_F(HitTest, EachReactionRunsItsStateAndEndsInIdle) {
    for (int reaction = kReactFlinch; reaction <= kReactSquash; ++reaction) {
        SCOPED_TRACE(reaction);
        Actor& enemy = g_actors[1];
        Place(enemy, 0, -1.2f);
        enemy.action = kActIdle;
        enemy.animTime = 1;
        enemy.invulnTimer = 0;
        enemy.hp = 1000;
        g_actors[0].action = kActIdle;
        ASSERT_EQ(PlayerHits(2.0f, 2, 0, reaction), 0);
        ASSERT_NE(enemy.action, kActIdle);
        int steps = 0;
        while (enemy.action != kActIdle && steps < 1000) {
            // The fall of a launched body, as the collision step would give it on flat ground.
            if (enemy.action == kActLaunched) {
                enemy.fallTime += 0.04f;
                const float t = enemy.fallTime;
                enemy.pos.y = std::max(0.0f, enemy.riseSpeed * t - enemy.gravity * t * t / 2);
            }
            Step(0);
            if (enemy.action == kActLaunched) enemy.pos.y = std::max(0.0f, enemy.pos.y);
            ++steps;
        }
        EXPECT_EQ(enemy.action, kActIdle);
        EXPECT_FLOAT_EQ(enemy.animTime, 1.0f);
        EXPECT_LT(steps, 1000);
    }
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

struct SpawnedEffect {
    int kind, count;
    float speed, scale, size;
    float r, g, b;
};

std::vector<SpawnedEffect> EffectsOn(IDirect3DRMFrame* parent) {
    std::vector<SpawnedEffect> found;
    for (const EffectSlot& slot : g_effects) {
        if (slot.state == 0 || slot.parentFrame != parent) continue;
        found.push_back({slot.kind, slot.count, slot.speed, slot.scale, slot.size, slot.color[0],
                         slot.color[1], slot.color[2]});
        EXPECT_FLOAT_EQ(slot.offset.y, 1.0f);
        EXPECT_EQ(slot.owner, 0);
    }
    return found;
}

void ExpectEffects(const std::vector<SpawnedEffect>& actual,
                   const std::vector<SpawnedEffect>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].count, expected[i].count);
        EXPECT_FLOAT_EQ(actual[i].speed, expected[i].speed);
        EXPECT_FLOAT_EQ(actual[i].scale, expected[i].scale);
        EXPECT_FLOAT_EQ(actual[i].size, expected[i].size);
        EXPECT_FLOAT_EQ(actual[i].r, expected[i].r);
        EXPECT_FLOAT_EQ(actual[i].g, expected[i].g);
        EXPECT_FLOAT_EQ(actual[i].b, expected[i].b);
    }
}

TEST_F(HitTest, AHitSparksOnTheTargetWithTheEffectsOfItsElementReactionAndWeight) {
    Actor& enemy = g_actors[1];
    enemy.hp = 1000;
    ASSERT_EQ(PlayerHits(2.0f, 60, kElemFire, kReactFlinch), 0);
    ExpectEffects(EffectsOn(enemy.frame), {{3, 3, 0.025f, 3, 5, 0.9f, 0.9f, 1},
                                           {4, 15, 0.025f, 6, 3, 1, 1, 1},
                                           {3, 1, 0.01f, 8, 8, 0.9f, 0.9f, 1}});
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
        ReleaseEffect(slot);
    enemy.action = kActIdle;
    ASSERT_EQ(PlayerHits(2.0f, 10, kElemNone, kReactHeavyHit), 0);
    ExpectEffects(EffectsOn(enemy.frame),
                  {{3, 3, 0.025f, 3, 5, 0.9f, 0.9f, 1}, {7, 30, 0.025f, 1, 3, 1, 0.9f, 0.6f}});
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
        ReleaseEffect(slot);
    enemy.action = kActIdle;
    g_liveRecord.rightSword = 14;
    ASSERT_EQ(PlayerHits(2.0f, 10, kElemNone, kReactKnockdown), 0);
    ExpectEffects(EffectsOn(enemy.frame),
                  {{3, 3, 0.025f, 3, 5, 0.9f, 0.9f, 1}, {4, 15, 0.025f, 4, 3, 1, 0, 0}});
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
        ReleaseEffect(slot);
    enemy.action = kActIdle;
    g_liveRecord.rightSword = 0;
    ASSERT_EQ(PlayerHits(2.0f, 10, kElemNone, kReactStagger), 0);
    ExpectEffects(EffectsOn(enemy.frame), {{3, 3, 0.025f, 3, 5, 0.9f, 0.9f, 1}});
}

}  // namespace
}  // namespace combattest
