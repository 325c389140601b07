// Character 2 in the running game: the great-sword swings, the special moves and the lightning
// cast by its three commands, and the two hits of a special move only inside their windows.
#include "actors/move_set_char2.h"
#include "move_set_game.h"

namespace movesettest {
namespace {

// Where the great sword's blade passes through the enemy's body in every swing's pose.
constexpr float kReach = 0.9f;

class Char2Game : public MoveSetGame {
protected:
    void SetUp() override {
        Enter(kCharGreatSword);
        if (HasFatalFailure()) return;
        SpawnEnemy();
    }
};

struct InputCase {
    const char* name;
    std::vector<Press> presses;
    std::vector<int> motions;
};

TEST_F(Char2Game, EachInputSequenceStartsItsMotionsInOrderAndEndsAtRest) {
    const InputCase cases[] = {
        {"X X", {Tap(kX), Tap(kX)}, {0, 1}},
        {"Z Z", {Tap(kZ), Tap(kZ)}, {2, 3}},
        {"X held 25", {Hold(kX, 25)}, {4}},
        {"X held 45", {Hold(kX, 45)}, {5}},
        {"X held 65", {Hold(kX, 65)}, {6}},
        {"Z held 25", {Hold(kZ, 25)}, {7}},
        {"Z held 45", {Hold(kZ, 45)}, {8}},
        {"Z held 65", {Hold(kZ, 65)}, {9}},
        {"X and Z held 25: the volley", {HoldBoth(25)}, {10}},
        {"X and Z held 45: nine bolts", {HoldBoth(45)}, {10}},
        {"X and Z held 65: nineteen bolts", {HoldBoth(65)}, {10}},
        {"a special chains into the next charge", {Hold(kX, 65), Hold(kZ, 25)}, {6, 7}},
        {"the cast chains into a charge of 1-6", {HoldBoth(45), Hold(kX, 25)}, {10, 4}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestFighters();
        pinDistance_ = kReach;
        EXPECT_EQ(Play(c.presses), c.motions);
        pinDistance_ = 0;
        const Actor& player = g_actors[0];
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(player.command, 0);
        EXPECT_FALSE(hits_.empty()) << "the enemy in reach was hit";
        for (const EnemyHit& hit : hits_)
            EXPECT_GT(hit.damage, 0);
    }
}

TEST_F(Char2Game, TheThirdSpecialHitsOnceInEachOfItsTwoWindows) {
    RestFighters();
    Actor& enemy = g_actors[1];
    enemy.canKnockDown = enemy.canBlowBack = enemy.canLaunch = enemy.canStun = 0;
    // The sweep carries the blade round in front of the body at about 3.
    pinDistance_ = 2.4f;
    Play({Hold(kX, 65)});
    pinDistance_ = 0;
    ASSERT_EQ(motions_, (std::vector<int>{6}));
    ASSERT_EQ(hits_.size(), 2u);
    EXPECT_GE(hits_[0].time, 134.5f);
    EXPECT_LE(hits_[0].time, 137);
    EXPECT_GE(hits_[1].time, 139);
    EXPECT_LE(hits_[1].time, 140.5f);
    EXPECT_EQ(reactions_.size(), hits_.size()) << "no reaction without its hit";
}

}  // namespace
}  // namespace movesettest
