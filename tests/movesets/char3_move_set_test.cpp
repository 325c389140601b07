// Character 3 in the running game: the two thrust chains, the special moves, the whirlwind cast
// by its three commands, and the thrust train's six hits only inside their windows.
#include "actors/move_set_char3.h"
#include "move_set_game.h"

namespace movesettest {
namespace {

// Feeds key presses to the running game and checks which motions start, when the enemy is hit and
// that the player comes back to rest. SetUp enters the room and places the enemy once per test.
// Inside a test, RestFighters puts both fighters back between sequences, and Play clears the
// recordings before it fills them again.
class Char3Game : public MoveSetGame {
protected:
    void SetUp() override {
        Enter(kCharSpear);
        // A failed ASSERT inside Enter returns from Enter alone, so without this check SpawnEnemy
        // would go on to use a player that may not exist.
        if (HasFatalFailure()) return;
        SpawnEnemy();
    }
};

struct InputCase {
    const char* name;
    std::vector<Press> presses;
    std::vector<int> motions;
    bool hits = true;
};

TEST_F(Char3Game, EachInputSequenceStartsItsMotionsInOrderAndEndsAtRest) {
    const InputCase cases[] = {
        {"Z Z Z Z", {Tap(kZ), Tap(kZ), Tap(kZ), Tap(kZ)}, {0, 1, 2, 3}},
        {"X X X", {Tap(kX), Tap(kX), Tap(kX)}, {4, 5, 6}},
        {"X held 25", {Hold(kX, 25)}, {10}},
        {"X held 45", {Hold(kX, 45)}, {11}},
        {"X held 65: the flurry", {Hold(kX, 65)}, {12}},
        {"Z held 25", {Hold(kZ, 25)}, {7}},
        {"Z held 45: the thrust train", {Hold(kZ, 45)}, {8}},
        {"Z held 65", {Hold(kZ, 65)}, {9}},
        {"X and Z held 25: the far whirlwind", {HoldBoth(25)}, {13}, false},
        {"X and Z held 45", {HoldBoth(45)}, {13}},
        {"X and Z held 65: the whirlwind at the body", {HoldBoth(65)}, {13}},
        {"a special chains into the next charge", {Hold(kZ, 25), Hold(kX, 25)}, {7, 10}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestFighters();
        EXPECT_EQ(Play(c.presses), c.motions);
        const Actor& player = g_actors[0];
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(player.command, 0);
        EXPECT_EQ(!hits_.empty(), c.hits) << "whether the enemy in reach was hit";
    }
}

TEST_F(Char3Game, TheThrustTrainRunsTwiceAndHitsOnlyInsideItsWindows) {
    RestFighters();
    Actor& enemy = g_actors[1];
    // With all four reactions off, each hit leaves the enemy in kActStagger, which the loop below
    // expects.
    enemy.canKnockDown = enemy.canBlowBack = enemy.canLaunch = enemy.canStun = 0;
    pinDistance_ = 1.2f;
    Play({Hold(kZ, 45)});
    pinDistance_ = 0;
    ASSERT_EQ(motions_, (std::vector<int>{8}));
    ASSERT_EQ(hits_.size(), 6u) << "three thrusts, twice";
    const float windows[3] = {112, 114, 116};
    for (size_t i = 0; i < hits_.size(); ++i) {
        // The second pass reuses the windows: hit 4 takes windows[1], so its time must lie from
        // 114 to 115.
        EXPECT_GE(hits_[i].time, windows[i % 3]) << "hit " << i;
        EXPECT_LE(hits_[i].time, windows[i % 3] + 1) << "hit " << i;
        EXPECT_EQ(hits_[i].action, kActStagger) << "the heavy hit of a body that cannot fall";
    }
    EXPECT_EQ(reactions_.size(), hits_.size()) << "no reaction without its hit";
    // Counts repeats, not passes: six hits are two passes, hence one repeat.
    EXPECT_EQ(g_char3TrainRepeats, 1);
}

}  // namespace
}  // namespace movesettest
