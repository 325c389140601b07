// Character 1 in the running game: the punch and kick chains, the dash-in, the requests with and
// without magic, the rush, the elemental hand trails, the counter stance, and the kicks of a
// request hitting only inside their windows.
#include <algorithm>

#include "actors/move_set_char1.h"
#include "move_set_game.h"
#include "run/run_state.h"

namespace movesettest {
namespace {

class Char1Game : public MoveSetGame {
protected:
    void SetUp() override {
        Enter(kCharFists);
        if (HasFatalFailure()) return;
        SpawnEnemy();
    }

    void Reset(int magic, float distance = 1.2f) {
        g_liveRecord.magicIndex = magic;
        RestFighters(distance);
    }

    void ExpectAtRest() {
        const Actor& player = g_actors[0];
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(player.command, 0);
        for (int press : player.pressQueue)
            EXPECT_EQ(press, 0);
    }
};

struct InputCase {
    const char* name;
    int magic;
    std::vector<Press> presses;
    std::vector<int> motions;
    bool hits = true;
};

TEST_F(Char1Game, EachInputSequenceStartsItsMotionsInOrderAndEndsAtRest) {
    const InputCase cases[] = {
        {"Z Z Z Z Z", 0, {Tap(kZ), Tap(kZ), Tap(kZ), Tap(kZ), Tap(kZ)}, {0, 1, 2, 3, 4}},
        {"X X X X", 0, {Tap(kX), Tap(kX), Tap(kX), Tap(kX)}, {5, 6, 7, 8}},
        {"Z Z X", 0, {Tap(kZ), Tap(kZ), Tap(kX)}, {0, 1, 9}},
        {"X X X Z: the dash-in runs into the last punch",
         0,
         {Tap(kX), Tap(kX), Tap(kX), Tap(kZ)},
         {5, 6, 7, 10, 4}},
        {"X held 25", 0, {Hold(kX, 25)}, {14}},
        {"X held 45", 0, {Hold(kX, 45)}, {15}},
        {"X held 65", 0, {Hold(kX, 65)}, {16}},
        {"Z held 25", 0, {Hold(kZ, 25)}, {11}},
        {"Z held 45", 0, {Hold(kZ, 45)}, {12}},
        {"Z held 65", 0, {Hold(kZ, 65)}, {13}},
        {"X and Z held 25", 0, {HoldBoth(25)}, {17}},
        {"X and Z held 45", 0, {HoldBoth(45)}, {18}},
        {"X and Z held 65", 0, {HoldBoth(65)}, {19}},
        {"fire: the fists' trails", 1, {HoldBoth(25)}, {20}},
        {"thunder: the bolts", 2, {HoldBoth(45)}, {21}},
        {"ice: the power-up", 3, {HoldBoth(65)}, {22}, false},
        {"magic 6: the power punch", 6, {HoldBoth(25)}, {23}},
        {"magic 6: six kicks", 6, {HoldBoth(45)}, {24}},
        {"magic 6: the rush", 6, {HoldBoth(65)}, {25}},
        {"magic 7", 7, {HoldBoth(25)}, {27}},
        {"magic 7: two passes of kicks", 7, {HoldBoth(45)}, {28}},
        {"magic 7: the sparks", 7, {HoldBoth(65)}, {29}},
        {"magic 8: the bombs", 8, {HoldBoth(25)}, {30}},
        {"magic 8: the bomb at the body", 8, {HoldBoth(45)}, {31}},
        {"magic 8: the line of bombs", 8, {HoldBoth(65)}, {32}},
        {"magic 9: the crystals", 9, {HoldBoth(25)}, {33}},
        {"magic 9: the ring", 9, {HoldBoth(45)}, {34}},
        {"magic 9: the barrage", 9, {HoldBoth(65)}, {35}},
        {"magic 10: the holy uppercut", 10, {HoldBoth(25)}, {36}},
        {"magic 10: the aimed shots", 10, {HoldBoth(45)}, {37}},
        {"magic 10: the stance", 10, {HoldBoth(65)}, {38}, false},
        {"a request chains into the next charge", 0, {Hold(kZ, 25), Hold(kX, 22)}, {11, 14}},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(c.magic);
        EXPECT_EQ(Play(c.presses), c.motions);
        ExpectAtRest();
        EXPECT_EQ(!hits_.empty(), c.hits) << "whether the enemy in reach was hit";
    }
}

int RunningTrailElement() {
    int element = -1;
    for (const EffectSlot& effect : g_effects)
        if (effect.state > 0 && effect.kind == kEffectHandTrail && effect.owner == 0)
            element = effect.element;
    return element;
}

TEST_F(Char1Game, ThePowerUpGivesTheMagicsElementToTheFourHitSourcesAndReplacesEarlierTrails) {
    Reset(3);
    Play({HoldBoth(65)});
    EXPECT_EQ(RunningTrailElement(), kElemIce);
    int trails = 0;
    for (const EffectSlot& effect : g_effects)
        if (effect.state > 0 && effect.kind == kEffectHandTrail && effect.owner == 0) ++trails;
    EXPECT_EQ(trails, 4) << "both fists and both feet";
    g_liveRecord.magicIndex = 5;  // fire, as magic 1
    Rest(g_actors[1]);
    Play({HoldBoth(65)});
    EXPECT_EQ(RunningTrailElement(), kElemFire);
    // The punch now strikes with fire: a resistance of 0 makes the enemy immune.
    Rest(g_actors[1]);
    g_actors[1].resist[kElemFire - 1] = 0;
    const int hp = g_actors[1].hp;
    Play({Tap(kZ)});
    EXPECT_EQ(g_actors[1].hp, hp);
}

TEST_F(Char1Game, AHitDuringTheStanceStartsTheRush) {
    Reset(10);
    Actor& player = g_actors[0];
    Play({HoldBoth(65)}, 150);
    ASSERT_EQ(player.motion, 38);
    while (player.animTime < 236)
        Step();
    Steps(5);
    ASSERT_EQ(player.motion, 38) << "held at 236";
    EXPECT_EQ(ApplyAttackHit(g_actors[1].hitFrames[0], 1, 10.0f, 30, 0.06f, 0, kReactFlinch), 0);
    EXPECT_EQ(player.motion, 25);
    EXPECT_EQ(player.animTime, 80);
    EXPECT_EQ(player.invulnTimer, 90);
    motions_.clear();
    RunToRest();
    EXPECT_EQ(player.action, kActIdle);
    EXPECT_EQ(g_char1RushPasses, 0) << "stages 0-4 three times, then the finisher";
}

// The three kicks of request 2, each kick window hitting once, nowhere else.
TEST_F(Char1Game, TheKicksHitOnlyInsideTheirWindows) {
    Reset(0);
    Actor& player = g_actors[0];
    Actor& enemy = g_actors[1];
    enemy.canKnockDown = enemy.canBlowBack = enemy.canLaunch = enemy.canStun = 0;
    pinDistance_ = 1.2f;
    Play({Hold(kX, 45)});
    pinDistance_ = 0;
    ASSERT_EQ(motions_, (std::vector<int>{15}));
    ASSERT_EQ(hits_.size(), 3u);
    const float windows[3] = {182, 186, 190};
    for (size_t i = 0; i < hits_.size(); ++i) {
        // The hit is made before the kick's extra step; the time seen is after it.
        EXPECT_GE(hits_[i].time, windows[i]);
        EXPECT_LE(hits_[i].time, windows[i] + 1 + 0.15f);
        EXPECT_EQ(hits_[i].damage, 23);
        EXPECT_EQ(hits_[i].action, kActStagger) << "the heavy hit of a body that cannot fall";
    }
    EXPECT_EQ(reactions_.size(), hits_.size()) << "no reaction without its hit";
    EXPECT_EQ(player.action, kActIdle);
}

}  // namespace
}  // namespace movesettest
