// Character 0 in the running game: the inputs that start its chain, requests, weapon skills and
// magic, every one of the 22 swords' two skills with its sword's own branch and the special
// swords' rules, the counter stance, and the hits of a skill only inside its windows.
#include <algorithm>
#include <cmath>

#include "actors/move_set_char0.h"
#include "actors/move_set_char0_skills.h"
#include "field/ring_menu.h"
#include "move_set_game.h"
#include "run/run_state.h"

namespace movesettest {
namespace {

class Char0Game : public MoveSetGame {
protected:
    void SetUp() override {
        Enter(kCharTwinSwords);
        if (HasFatalFailure()) return;
        SpawnEnemy();
    }

    void Arm(int left, int right, int magic) {
        g_liveRecord.leftSword = left;
        g_liveRecord.rightSword = right;
        g_liveRecord.magicIndex = magic;
    }

    // `sword` put in `hand` (0 left, 1 right) as the ring menu does: its hit frame at the blade's
    // tip, the other hand holding a sword without a rule of its own.
    static void EquipInHand(int hand, int sword) {
        EquipSword(1 - hand, sword == kPlainSword ? kOtherPlainSword : kPlainSword);
        EquipSword(hand, sword);
    }

    static constexpr int kPlainSword = 0;
    static constexpr int kOtherPlainSword = 1;

    // Both fighters at rest, the enemy fresh and in reach.
    void Reset(float distance = 1.2f) {
        ClearEffects();
        Rest(g_actors[0]);
        ReturnHome();
        Actor& enemy = g_actors[1];
        if (!enemy.active) SpawnEnemy(distance);
        Rest(enemy);
        enemy.hp = enemy.maxHp;
        for (int32_t& resist : enemy.resist)
            resist = 100;
        PlaceEnemy(distance);
        Steps(2);
    }

    void ExpectAtRest() {
        const Actor& player = g_actors[0];
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(player.command, 0) << "a special motion's end clears the command";
        for (int press : player.pressQueue)
            EXPECT_EQ(press, 0);
        EXPECT_EQ(g_skillStage, 0);
    }

    bool TookDamage(int damage) const {
        return std::any_of(hits_.begin(), hits_.end(),
                           [&](const EnemyHit& h) { return h.damage == damage; });
    }

    bool Reacted(int action) const {
        return std::any_of(reactions_.begin(), reactions_.end(),
                           [&](const EnemyHit& h) { return h.action == action; });
    }
};

struct InputCase {
    const char* name;
    int magic;
    std::vector<Press> presses;
    std::vector<int> motions;
    bool hits = true;
};

TEST_F(Char0Game, EachInputSequenceStartsItsMotionsInOrderAndEndsAtRest) {
    // Sword 0 in both hands: its left skill is slot 15, its right skill slot 14.
    const InputCase cases[] = {
        {"X X X X", 0, {Tap(kX), Tap(kX), Tap(kX), Tap(kX)}, {3, 4, 5, 6}},
        {"Z Z X", 0, {Tap(kZ), Tap(kZ), Tap(kX)}, {0, 1, 7}},
        {"X Z X", 0, {Tap(kX), Tap(kZ), Tap(kX)}, {3, 8, 9}},
        {"X held 25", 0, {Hold(kX, 25)}, {12}},
        {"X held 45", 0, {Hold(kX, 45)}, {13}},
        {"X held 65: the left sword's skill", 0, {Hold(kX, 65)}, {15}},
        {"Z held 25", 0, {Hold(kZ, 25)}, {10}},
        {"Z held 45", 0, {Hold(kZ, 45)}, {11}},
        {"Z held 65: the right sword's skill", 0, {Hold(kZ, 65)}, {14}},
        {"X and Z held 25", 0, {HoldBoth(25)}, {18}},
        {"X and Z held 45", 0, {HoldBoth(45)}, {20}},
        {"X and Z held 65", 0, {HoldBoth(65)}, {19}},
        {"X and Z held 25 with magic", 2, {HoldBoth(25)}, {25}},
        {"X and Z held 45 with magic", 3, {HoldBoth(45)}, {25}},
        {"X and Z held 65 with magic", 1, {HoldBoth(65)}, {26}},
        {"magic without effects", 7, {HoldBoth(25)}, {25}, false},
        {"a request chains into the next charge", 0, {Hold(kZ, 25), Hold(kX, 25)}, {10, 12}},
        {"a skill chains into the next charge", 0, {Hold(kZ, 65), Hold(kX, 25)}, {14, 12}},
        {"a cast chains into a charge of 1-6", 4, {HoldBoth(25), Hold(kX, 25)}, {25, 12}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arm(0, 0, c.magic);
        Reset();
        EXPECT_EQ(Play(c.presses), c.motions);
        ExpectAtRest();
        EXPECT_EQ(!hits_.empty(), c.hits) << "whether the enemy in reach was hit";
    }
}

TEST_F(Char0Game, TheChannelStopsWhenAnotherChargeIsReleasedAndChainsIntoIt) {
    Arm(0, 0, 2);
    Reset();
    // The channel of slot 26 would run 40 steps; a charge of X released meanwhile ends it.
    EXPECT_EQ(Play({HoldBoth(65), Hold(kX, 22)}), (std::vector<int>{26, 12}));
    ExpectAtRest();
}

// What a sword's skill must show besides its start: the blade's own hit, or none.
struct Branch {
    bool bladeHits;
    float factor;  // of powerA for slashes, powerB for strikes
    bool slash;
};

// The first blade hit of each skill slot for `sword` in the hand that starts it.
Branch BladeBranch(int slot, int sword, bool left) {
    switch (slot) {
        case 14:
        case 31:
            return {false, 0, false};
        case 15:
            return {sword == 0 || sword == 7 || sword == 8, 1.5f, true};
        case 16:
            return {true, 1.3f, false};
        case 17:
            return {true, 1.0f, true};
        case 21:
            return {true, 0.4f, false};
        case 22:
            return {true, 1.5f, true};
        case 23:
            return {sword == 5 || sword == 19, 4.0f, true};
        case 24:
            return {sword != 11, 1.0f, false};
        case 27:
        case 29:
            return {true, 1.6f, true};
        case 28:
            return {true, 1.0f, true};
        case 32:
            return {true, 3.0f, true};
        case 36:
            // The rush opens with the right blade's strike and follows with the left's slash.
            return {true, 1.5f, left};
        default:
            return {false, 0, false};
    }
}

TEST_F(Char0Game, EverySwordsTwoSkillsStartAtTheirTimesAndHitWithTheirBranch) {
    for (int sword = 0; sword < kSwordCount; ++sword) {
        for (const bool left : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "sword " << sword << (left ? " left" : " right") << " skill");
            const SwordRecord& record = g_swordTable[sword];
            const int slot = left ? record.leftSkillMotion : record.rightSkillMotion;
            const float start = left ? record.leftSkillStart : record.rightSkillStart;
            g_liveRecord.magicIndex = 0;
            EquipInHand(left ? 0 : 1, sword);
            Reset();
            Actor& player = g_actors[0];
            Actor& enemy = g_actors[1];
            player.hp = 10;
            // The holy resistance decides the slaying of the lesser enemies.
            if (slot == 23) enemy.resist[3] = 500;
            const std::vector<int> motions = Play({Hold(left ? kX : kZ, 65)});
            ASSERT_FALSE(motions.empty());
            EXPECT_EQ(motions[0], slot);
            EXPECT_GT(starts_[0], start) << "the first step advances from the start time";
            EXPECT_LE(starts_[0], start + 0.5f);
            ExpectAtRest();
            const Branch branch = BladeBranch(slot, sword, left);
            const float power = (branch.slash ? record.powerA : record.powerB) * branch.factor;
            // The blade's element, but the fire, thunder, ice and holy strikes of slot 29.
            const int element = slot == 29 ? kElemFire : record.element;
            Actor fresh = enemy;
            fresh.resist[3] = slot == 23 ? 500 : 100;
            const int bladeDamage = ComputeHitDamage(power, element, fresh);
            if (slot == 30) {
                // The least damage, then the rule of the sword.
                const int least = ComputeHitDamage(-100, element, fresh);
                const int expected = sword == 19 ? (enemy.maxHp - least) / 2 : 1;
                EXPECT_EQ(enemy.hp, expected);
            } else if (slot == 23 && sword == 19) {
                EXPECT_EQ(enemy.active, 0) << "slain outright";
            } else if (slot == 23 && sword == 11) {
                EXPECT_FALSE(hits_.empty()) << "the katana's strike of a random power";
            } else if (branch.bladeHits) {
                EXPECT_TRUE(TookDamage(bladeDamage)) << "a blade hit of " << bladeDamage;
            } else if (slot == 15) {
                EXPECT_FALSE(TookDamage(bladeDamage)) << "this sword's skill strikes no blow";
            }
            if (sword == 7 && (slot == 15 || slot == 16)) {
                EXPECT_TRUE(Reacted(kActSquashed)) << "the binding sword squashes";
            }
            const bool drains = sword == 14 && (slot == 24 || slot == 27);
            EXPECT_EQ(player.hp > 10, drains) << "only the soul eater's skills drain";
        }
    }
}

TEST_F(Char0Game, TheLongSwordReachesFartherThanTheSameSkillWithAnotherSword) {
    // Slot 16 with sword 1 and with sword 21, from the same hand frame, the enemy kept at one
    // distance from the lunging body: 21's reach of 1.5 instead of 1.0 passes the first distance
    // that 1 cannot reach.
    float missAt = 0;
    for (float distance = 1.6f; distance < 5.0f; distance += 0.2f) {
        Arm(0, 1, 0);
        Reset(distance);
        pinDistance_ = distance;
        Play({Hold(kZ, 65)});
        pinDistance_ = 0;
        if (hits_.empty()) {
            missAt = distance;
            break;
        }
    }
    ASSERT_GT(missAt, 0) << "sword 1 stops reaching at some distance";
    Arm(0, 21, 0);
    Reset(missAt);
    pinDistance_ = missAt;
    EXPECT_EQ(Play({Hold(kZ, 65)}), (std::vector<int>{16}));
    pinDistance_ = 0;
    EXPECT_FALSE(hits_.empty()) << "sword 21 reaches " << missAt;
}

TEST_F(Char0Game, AHitDuringTheStanceTurnsIntoTheCounter) {
    Arm(17, 0, 0);  // sword 17's left skill is the stance of slot 31
    Reset();
    Actor& player = g_actors[0];
    Actor& enemy = g_actors[1];
    Play({Hold(kX, 65)}, 140);
    ASSERT_EQ(player.motion, 31);
    while (player.animTime < 256)
        Step();
    Steps(10);
    ASSERT_EQ(player.motion, 31) << "held at 256";
    const int hp = player.hp;
    EXPECT_EQ(ApplyAttackHit(enemy.hitFrames[0], 1, 10.0f, 30, 0.06f, 0, kReactKnockdown), 0);
    EXPECT_EQ(player.motion, 28);
    EXPECT_EQ(player.animTime, 100);
    EXPECT_EQ(player.invulnTimer, 90);
    EXPECT_EQ(player.hp, hp);
    RunToRest();
    ExpectAtRest();
}

TEST_F(Char0Game, WithoutAHitTheStanceHoldsItsPoseAndEnds) {
    Arm(17, 0, 0);
    Reset(10);
    Play({Hold(kX, 65)}, 800);
    EXPECT_EQ(motions_, (std::vector<int>{31}));
    ExpectAtRest();
    EXPECT_EQ(g_char0StanceTimer, 121) << "121 steps at 256";
}

// Slot 21 with sword 2 runs its strikes four times: one hit per window pass, inside the windows.
TEST_F(Char0Game, TheRushHitsOnlyInsideItsWindowsOncePerPass) {
    g_liveRecord.magicIndex = 0;
    EquipInHand(1, 2);
    Reset();
    Actor& player = g_actors[0];
    Actor& enemy = g_actors[1];
    enemy.canKnockDown = enemy.canBlowBack = enemy.canLaunch = enemy.canStun = 0;
    game_->Press(kZ);
    Steps(65);
    game_->Release(kZ);
    std::vector<float> times;
    std::vector<int> passes;
    bool started = false;
    for (int i = 0; i < 800; ++i) {
        const int hp = enemy.hp;
        PlaceEnemy(1.2f);
        Step();
        if (enemy.hp < hp) {
            times.push_back(player.animTime);
            passes.push_back(g_skillStage);
            EXPECT_GE(enemy.action, kActFlinch) << "a hit comes with its reaction";
            EXPECT_LE(enemy.action, kActStagger);
        }
        started = started || player.action == kActMotion;
        if (started && player.action == kActIdle) break;
    }
    ASSERT_EQ(times.size(), 13u) << "the opening strike and three blows in each of four passes";
    const float windows[4][2] = {{81, 85}, {92, 93}, {94, 95}, {96, 97}};
    for (size_t i = 0; i < times.size(); ++i) {
        const int window = i == 0 ? 0 : 1 + static_cast<int>((i - 1) % 3);
        EXPECT_GE(times[i], windows[window][0]) << "hit " << i;
        EXPECT_LE(times[i], windows[window][1]) << "hit " << i;
    }
    EXPECT_EQ(passes.back(), 3);
    ExpectAtRest();
}

}  // namespace
}  // namespace movesettest
