// Attack input: the edge seen two steps late, the hold counters and what a release gives, joint
// releases, the press queue; the combo machines' entries and chains of all four characters; the
// special-move starters.
#include <vector>

#include "actors/special_moves.h"
#include "combat_fixture.h"
#include "run/run_state.h"

namespace combattest {
namespace {

class AttackInputTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        MakeFighter(g_actors[0], 0);
        // A pose from which no chain starts: the buttons alone are observed.
        g_actors[0].action = kActFlinch;
        g_actors[0].animTime = 30;
    }
    static Actor& Player() { return g_actors[0]; }
    // One poll and attack input with the buttons `input`.
    static void Poll(int input) {
        Actor& player = Player();
        for (int i = 3; i > 0; --i)
            player.inputHistory[i] = player.inputHistory[i - 1];
        player.inputHistory[0] = player.input;
        player.input = input;
        UpdateAttackInput(&player);
    }
    static void Hold(int input, int steps) {
        for (int i = 0; i < steps; ++i)
            Poll(input);
    }
    static std::vector<int> Queue() {
        return std::vector<int>(Player().pressQueue, Player().pressQueue + 6);
    }
};

TEST_F(AttackInputTest, APressIsSeenTwoStepsLate) {
    Poll(kInputX);
    EXPECT_EQ(g_holdCounterX, 0);
    Poll(kInputX);
    EXPECT_EQ(g_holdCounterX, 0);
    Poll(kInputX);
    EXPECT_EQ(g_holdCounterX, 2);
    Poll(kInputX);
    EXPECT_EQ(g_holdCounterX, 3);
    Poll(0);
    Poll(0);
    EXPECT_EQ(g_holdCounterX, 5) << "the release is not seen yet";
    EXPECT_EQ(Queue(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    Poll(0);
    EXPECT_EQ(g_holdCounterX, 0) << "held four steps: the counter reached 6 at its release";
    EXPECT_EQ(Queue(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    Poll(0);
    EXPECT_EQ(Queue(), (std::vector<int>{1, 0, 0, 0, 0, 0})) << "one release, one press";
}

struct HoldCase {
    int steps;
    int press;    // queued press, 0 none
    int command;  // command set, 0 none
};

TEST_F(AttackInputTest, AHoldGivesAPressOrAChargedCommandByItsLength) {
    const HoldCase cases[] = {{1, 1, 0},  {17, 1, 0}, {18, 0, 1}, {38, 0, 1}, {39, 0, 2},
                              {58, 0, 2}, {59, 0, 3}, {97, 0, 3}, {98, 1, 0}, {150, 1, 0}};
    for (const int bit : {kInputX, kInputZ}) {
        for (const HoldCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "button " << bit << " held " << c.steps);
            ResetCombatGlobals();
            MakeFighter(Player(), 0);
            Player().action = kActFlinch;
            Hold(bit, c.steps);
            Hold(0, 5);
            EXPECT_EQ(bit == kInputX ? g_holdCounterX : g_holdCounterZ, 0);
            const int press = c.press == 0 ? 0 : (bit == kInputX ? 1 : 2);
            const int command = c.command == 0 ? 0 : (bit == kInputX ? c.command : c.command + 3);
            EXPECT_EQ(Player().pressQueue[0], press);
            EXPECT_EQ(Player().command, command);
        }
    }
}

TEST_F(AttackInputTest, AHoldOfNinetyEightStepsResetsTheCounterWhileHeld) {
    Hold(kInputX, 97);
    EXPECT_EQ(g_holdCounterX, 96);
    Hold(kInputX, 4);
    EXPECT_EQ(g_holdCounterX, 0);
}

struct JointCase {
    const char* name;
    int xFrom, xTo;  // X is held on the steps [xFrom, xTo)
    int zFrom, zTo;
    int command;
    int comboRequest;
    std::vector<int> queue;
};

TEST_F(AttackInputTest, BothButtonsReleasedTogetherGiveAJointCommandOrTheRecordedCombo) {
    const JointCase cases[] = {
        {"both charged", 0, 30, 0, 30, 7, 0, {0, 0, 0, 0, 0, 0}},
        {"both above 40", 0, 45, 0, 45, 8, 0, {0, 0, 0, 0, 0, 0}},
        {"both above 60", 0, 70, 0, 70, 9, 0, {0, 0, 0, 0, 0, 0}},
        {"one above 60, one above 40", 0, 70, 25, 70, 8, 0, {0, 0, 0, 0, 0, 0}},
        {"one above 40, one charged", 0, 50, 20, 50, 7, 0, {0, 0, 0, 0, 0, 0}},
        {"released two steps apart", 0, 30, 0, 32, 7, 0, {0, 0, 0, 0, 0, 0}},
        {"released three steps apart: two singles", 0, 30, 0, 33, 4, 0, {0, 0, 0, 0, 0, 0}},
        {"a quick tap of both", 0, 3, 0, 3, 0, 1, {0, 0, 0, 0, 0, 0}},
        {"one charged, one tapped", 0, 30, 26, 30, 0, 1, {0, 0, 0, 0, 0, 0}},
    };
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCombatGlobals();
        MakeFighter(Player(), 0);
        Player().action = kActFlinch;
        const int last = std::max(c.xTo, c.zTo);
        for (int i = 0; i < last; ++i) {
            const bool x = i >= c.xFrom && i < c.xTo;
            const bool z = i >= c.zFrom && i < c.zTo;
            Poll((x ? kInputX : 0) | (z ? kInputZ : 0));
        }
        Hold(0, 6);
        EXPECT_EQ(Player().command, c.command);
        EXPECT_EQ(g_comboPlayState, c.comboRequest);
        EXPECT_EQ(Queue(), c.queue);
        EXPECT_EQ(g_holdCounterX, 0);
        EXPECT_EQ(g_holdCounterZ, 0);
    }
}

TEST_F(AttackInputTest, AJointReleaseHidesBothButtonsFromTheHistory) {
    Hold(kInputX | kInputZ | kInputUp | kInputComboEnd, 25);
    Hold(kInputUp, 3);
    EXPECT_EQ(Player().command, 7);
    EXPECT_EQ(Player().input, kInputUp);
    for (int mask : Player().inputHistory)
        EXPECT_EQ(mask & (kInputX | kInputZ | kInputComboEnd), 0);
}

TEST_F(AttackInputTest, TheSeventhPressIsLost) {
    for (int press = 0; press < 7; ++press) {
        Poll(press % 2 == 0 ? kInputX : kInputZ);
        Hold(0, 3);
    }
    EXPECT_EQ(Queue(), (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(AttackInputTest, TheSkillStageIsZeroOutsideAMotion) {
    g_skillStage = 3;
    Player().action = kActMotion;
    Player().motion = 33;  // an empty slot: nothing chains from it
    Poll(0);
    EXPECT_EQ(g_skillStage, 3);
    Player().action = kActStagger;
    Poll(0);
    EXPECT_EQ(g_skillStage, 0);
}

// The combo machines.

struct EntryCase {
    int character;
    int press;
    int motion;
    float time;
};

TEST_F(AttackInputTest, APressInABasicPoseStartsTheFirstStrike) {
    const EntryCase cases[] = {{0, 1, 3, 100}, {0, 2, 0, 80},  {1, 1, 5, 110}, {1, 2, 0, 80},
                               {2, 1, 0, 80},  {2, 2, 2, 100}, {3, 1, 4, 130}, {3, 2, 0, 80}};
    for (const EntryCase& c : cases) {
        for (int pose : {kActIdle, kActWalk, kActDash}) {
            SCOPED_TRACE(testing::Message() << "character " << c.character << " press " << c.press
                                            << " pose " << pose);
            ResetCombatGlobals();
            g_playerCharacter = c.character;
            MakeFighter(Player(), 0);
            Player().action = pose;
            Player().pressQueue[0] = c.press;
            Player().pressQueue[1] = 3 - c.press;
            Poll(0);
            EXPECT_EQ(Player().action, kActMotion);
            EXPECT_EQ(Player().motion, c.motion);
            EXPECT_FLOAT_EQ(Player().animTime, c.time);
            EXPECT_EQ(Player().pressQueue[0], 4);
            EXPECT_EQ(Player().pressQueue[1], 3 - c.press);
        }
    }
}

TEST_F(AttackInputTest, NoStrikeStartsOutsideABasicPose) {
    for (int action : {kActFlinch, kActKnockdown, kActUseItem, kActSquashed}) {
        Player().action = action;
        Player().animTime = 30;
        Player().pressQueue[0] = 1;
        Poll(0);
        EXPECT_EQ(Player().action, action);
        EXPECT_EQ(Player().pressQueue[0], 1);
    }
}

TEST_F(AttackInputTest, ACommandInABasicPoseStartsItsSpecialMoveInsteadOfTheStrike) {
    Player().action = kActWalk;
    Player().pressQueue[0] = 1;
    Player().pressQueue[1] = 2;
    Player().command = 2;
    Poll(0);
    EXPECT_EQ(Player().motion, 13);
    EXPECT_FLOAT_EQ(Player().animTime, 170);
    EXPECT_EQ(Queue(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Player().command, 2) << "the command stays until the motion ends";
}

struct ChainCase {
    int character;
    int motion;
    float chainTime;
    int entry;
    int press;
    int next;  // -1: the chain ends
    float nextTime;
};

const ChainCase kChains[] = {
    {0, 0, 85, 1, 2, 1, 91},   {0, 0, 85, 1, 1, -1, 0},    {0, 1, 98, 2, 1, 7, 130},
    {0, 1, 98, 2, 2, 2, 80},   {0, 3, 103, 1, 1, 4, 103},  {0, 3, 103, 1, 2, 8, 140},
    {0, 4, 106, 2, 1, 5, 106}, {0, 4, 106, 2, 2, -1, 0},   {0, 5, 109, 3, 1, 6, 109},
    {0, 8, 144, 2, 1, 9, 144}, {0, 8, 144, 2, 2, -1, 0},   {1, 0, 83, 1, 2, 1, 83},
    {1, 1, 85, 2, 1, 9, 140},  {1, 1, 85, 2, 2, 2, 85},    {1, 2, 88, 3, 2, 3, 88},
    {1, 3, 91, 4, 2, 4, 91},   {1, 5, 113, 1, 1, 6, 113},  {1, 6, 117, 2, 1, 7, 117},
    {1, 7, 121, 3, 1, 8, 121}, {1, 7, 121, 3, 2, 10, 146}, {2, 0, 87, 1, 1, 1, 87},
    {2, 0, 87, 1, 2, -1, 0},   {2, 2, 108, 1, 2, 3, 108},  {3, 0, 86, 1, 2, 1, 86},
    {3, 1, 88, 2, 2, 2, 88},   {3, 2, 90, 3, 2, 3, 90},    {3, 4, 137, 1, 1, 5, 137},
    {3, 5, 146, 2, 1, 6, 146}, {3, 5, 146, 2, 2, -1, 0},
};

TEST_F(AttackInputTest, APressBeforeTheChainTimeChainsTheNextStrikeAtIt) {
    for (const ChainCase& c : kChains) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " motion " << c.motion
                                        << " press " << c.press);
        ResetCombatGlobals();
        g_playerCharacter = c.character;
        Actor& player = Player();
        MakeFighter(player, 0);
        player.action = kActMotion;
        player.motion = c.motion;
        player.animTime = c.chainTime - 0.05f;
        player.pressQueue[c.entry] = c.press;
        Poll(0);
        EXPECT_EQ(player.motion, c.motion) << "nothing happens before the chain time";
        EXPECT_EQ(g_comboChainLatch[c.character], c.next >= 0 ? 1 : 0);
        player.animTime = c.chainTime;
        Poll(0);
        if (c.next < 0) {
            EXPECT_EQ(player.motion, c.motion) << "a press of the other button ends the chain";
            EXPECT_EQ(player.pressQueue[c.entry], c.press);
            continue;
        }
        EXPECT_EQ(player.motion, c.next);
        EXPECT_FLOAT_EQ(player.animTime, c.nextTime);
        EXPECT_EQ(player.action, kActMotion);
        EXPECT_EQ(player.pressQueue[c.entry], 4);
        EXPECT_EQ(g_comboChainLatch[c.character], 0);
    }
}

TEST_F(AttackInputTest, APressAfterTheChainTimeDoesNotChain) {
    for (const ChainCase& c : kChains) {
        if (c.next < 0) continue;
        SCOPED_TRACE(testing::Message() << "character " << c.character << " motion " << c.motion);
        ResetCombatGlobals();
        g_playerCharacter = c.character;
        Actor& player = Player();
        MakeFighter(player, 0);
        player.action = kActMotion;
        player.motion = c.motion;
        player.animTime = c.chainTime;
        Poll(0);
        player.pressQueue[c.entry] = c.press;
        player.animTime = c.chainTime + 0.1f;
        Poll(0);
        EXPECT_EQ(player.motion, c.motion);
        EXPECT_EQ(player.pressQueue[c.entry], c.press);
    }
}

TEST_F(AttackInputTest, ACommandDuringAStrikeStartsItsSpecialMoveAtTheChainTime) {
    struct Case {
        int character, motion;
        float chainTime;
        int command, next;
        float nextTime;
    } cases[] = {{0, 2, 90, 1, 12, 160},  {0, 6, 113, 5, 11, 80}, {0, 9, 150, 4, 10, 80},
                 {0, 3, 103, 7, 18, 219}, {1, 4, 99, 1, 14, 165}, {1, 8, 126, 6, 13, 223},
                 {2, 1, 93, 2, 5, 120},   {2, 3, 113, 8, 10, 60}, {3, 3, 93, 4, 7, 100},
                 {3, 6, 149, 9, 13, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " motion " << c.motion);
        ResetCombatGlobals();
        g_playerCharacter = c.character;
        Actor& player = Player();
        MakeFighter(player, 0);
        player.action = kActMotion;
        player.motion = c.motion;
        player.animTime = c.chainTime - 1;
        player.command = c.command;
        player.pressQueue[5] = 1;
        Poll(0);
        EXPECT_EQ(player.motion, c.motion);
        player.animTime = c.chainTime;
        Poll(0);
        EXPECT_EQ(player.motion, c.next);
        EXPECT_FLOAT_EQ(player.animTime, c.nextTime);
        EXPECT_EQ(player.pressQueue[5], 0) << "the starter clears the queue";
    }
}

// Character 1 keeps the latch of motions 4 and 8 after handing over to a special move: its next
// chain takes a press that comes after the chain time.
TEST_F(AttackInputTest, CharacterOneKeepsItsLatchAfterMotionsFourAndEight) {
    for (int lastMotion : {4, 8}) {
        SCOPED_TRACE(lastMotion);
        ResetCombatGlobals();
        g_playerCharacter = kCharFists;
        Actor& player = Player();
        MakeFighter(player, 0);
        player.action = kActMotion;
        player.motion = lastMotion;
        player.animTime = 90;
        player.command = 2;
        Poll(0);
        player.animTime = 130;
        Poll(0);
        ASSERT_EQ(player.motion, 15) << "command 2 started";
        EXPECT_EQ(g_comboChainLatch[kCharFists], 1);
        // Later: a new chain, and the press comes only after motion 0's chain time.
        player.command = 0;
        player.motion = 0;
        player.animTime = 83.5f;
        player.pressQueue[1] = 2;
        Poll(0);
        EXPECT_EQ(player.motion, 1);
        EXPECT_FLOAT_EQ(player.animTime, 83);
    }
    // Character 0 clears its latch: the same late press does nothing.
    ResetCombatGlobals();
    Actor& player = Player();
    MakeFighter(player, 0);
    player.action = kActMotion;
    player.motion = 2;
    player.animTime = 89;
    player.command = 1;
    Poll(0);
    player.animTime = 90;
    Poll(0);
    ASSERT_EQ(player.motion, 12);
    EXPECT_EQ(g_comboChainLatch[0], 0);
}

TEST_F(AttackInputTest, CharacterOneTestsItsChainOnTheStepItsFirstStrikeStarts) {
    g_playerCharacter = kCharFists;
    Player().action = kActIdle;
    Player().pressQueue[0] = 1;
    Player().pressQueue[1] = 1;
    Poll(0);
    EXPECT_EQ(Player().motion, 5);
    EXPECT_EQ(g_comboChainLatch[kCharFists], 1);
    ResetCombatGlobals();
    MakeFighter(Player(), 0);
    Player().pressQueue[0] = 1;
    Player().pressQueue[1] = 1;
    Poll(0);
    EXPECT_EQ(Player().motion, 3);
    EXPECT_EQ(g_comboChainLatch[0], 0) << "character 0 waits for the next step";
}

// The special-move starters.

struct StarterCase {
    int character;
    int command;
    int magic;
    int motion;  // -1: nothing starts
    float time;
};

const StarterCase kStarters[] = {
    {0, 1, 0, 12, 160},  {0, 2, 0, 13, 170}, {0, 4, 0, 10, 80},   {0, 5, 0, 11, 80},
    {0, 7, 0, 18, 219},  {0, 8, 0, 20, 200}, {0, 9, 0, 19, 205},  {0, 7, 3, 25, 187},
    {0, 8, 10, 25, 187}, {0, 9, 1, 26, 224}, {0, 7, -1, -1, 0},   {0, 9, -5, -1, 0},
    {0, 0, 0, -1, 0},    {0, 10, 0, -1, 0},  {1, 1, 0, 14, 165},  {1, 2, 0, 15, 179},
    {1, 3, 0, 16, 210},  {1, 4, 0, 11, 150}, {1, 5, 0, 12, 155},  {1, 6, 0, 13, 223},
    {1, 7, 0, 17, 160},  {1, 8, 0, 18, 195}, {1, 9, 0, 19, 216},  {1, 7, 1, 20, 228},
    {1, 8, 5, 21, 205},  {1, 9, 3, 22, 233}, {1, 7, 6, 23, 216},  {1, 8, 6, 24, 180},
    {1, 9, 6, 25, 80},   {1, 7, 7, 27, 150}, {1, 8, 7, 28, 180},  {1, 9, 7, 29, 228},
    {1, 7, 8, 30, 223},  {1, 8, 8, 31, 228}, {1, 9, 8, 32, 240},  {1, 7, 9, 33, 150},
    {1, 8, 9, 34, 240},  {1, 9, 9, 35, 240}, {1, 7, 10, 36, 228}, {1, 8, 10, 37, 205},
    {1, 9, 10, 38, 233}, {1, 7, 11, -1, 0},  {1, 8, -1, -1, 0},   {2, 1, 0, 4, 120},
    {2, 2, 0, 5, 120},   {2, 3, 0, 6, 130},  {2, 4, 0, 7, 150},   {2, 5, 0, 8, 160},
    {2, 6, 0, 9, 170},   {2, 7, 0, 10, 60},  {2, 8, 4, 10, 60},   {2, 9, 0, 10, 60},
    {3, 1, 0, 10, 160},  {3, 2, 0, 11, 170}, {3, 3, 0, 12, 185},  {3, 4, 0, 7, 100},
    {3, 5, 0, 8, 110},   {3, 6, 0, 9, 120},  {3, 7, 0, 13, 60},   {3, 8, 0, 13, 60},
    {3, 9, 2, 13, 60},   {3, 0, 0, -1, 0},
};

void (*const kStarterOf[4])(Actor*) = {StartSpecialMoveChar0, StartSpecialMoveChar1,
                                       StartSpecialMoveChar2, StartSpecialMoveChar3};

TEST_F(RecordTest, EachCommandStartsItsCharactersSpecialMove) {
    for (const StarterCase& c : kStarters) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << " command " << c.command
                                        << " magic " << c.magic);
        ResetCombatGlobals();
        Actor& player = g_actors[0];
        MakeFighter(player, 0);
        player.action = kActWalk;
        player.animTime = 14;
        player.motion = 2;
        player.command = c.command;
        player.pressQueue[0] = 1;
        player.pressQueue[4] = 2;
        g_liveRecord.magicIndex = c.magic;
        kStarterOf[c.character](&player);
        EXPECT_EQ(player.pressQueue[0], 0);
        EXPECT_EQ(player.pressQueue[4], 0);
        EXPECT_EQ(player.command, c.command);
        if (c.motion < 0) {
            EXPECT_EQ(player.action, kActWalk);
            EXPECT_EQ(player.motion, 2);
            EXPECT_FLOAT_EQ(player.animTime, 14);
            continue;
        }
        EXPECT_EQ(player.action, kActMotion);
        EXPECT_EQ(player.motion, c.motion);
        EXPECT_FLOAT_EQ(player.animTime, c.time);
    }
}

TEST_F(RecordTest, CharacterZerosSwordSkillsComeFromTheHeldSwords) {
    g_swordTable[4].leftSkillMotion = 15;
    g_swordTable[4].leftSkillStart = 180;
    g_swordTable[4].rightSkillMotion = 14;
    g_swordTable[4].rightSkillStart = 187;
    g_swordTable[11].leftSkillMotion = 23;
    g_swordTable[11].leftSkillStart = 230;
    g_swordTable[11].rightSkillMotion = 24;
    g_swordTable[11].rightSkillStart = 235;
    struct Case {
        int command, left, right, motion;
        float time;
    } cases[] = {{3, 4, 11, 15, 180},
                 {3, 11, 4, 23, 230},
                 {6, 4, 11, 24, 235},
                 {6, 11, 4, 14, 187},
                 {3, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        Actor& player = g_actors[0];
        MakeFighter(player, 0);
        player.command = c.command;
        g_liveRecord.leftSword = c.left;
        g_liveRecord.rightSword = c.right;
        StartSpecialMoveChar0(&player);
        EXPECT_EQ(player.motion, c.motion);
        EXPECT_FLOAT_EQ(player.animTime, c.time);
    }
}

TEST_F(RecordTest, ASwordNumberOutsideTheTableStartsNoSkill) {
    g_swordTable[0].leftSkillMotion = 15;
    g_swordTable[0].leftSkillStart = 180;
    Actor& player = g_actors[0];
    for (int sword : {-1, 22, 1 << 30}) {
        MakeFighter(player, 0);
        player.command = 3;
        g_liveRecord.leftSword = sword;
        StartSpecialMoveChar0(&player);
        EXPECT_EQ(player.motion, 0) << sword;
        EXPECT_FLOAT_EQ(player.animTime, 0) << sword;
    }
}

}  // namespace
}  // namespace combattest
