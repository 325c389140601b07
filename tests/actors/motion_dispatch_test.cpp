// The motion dispatch: the table of the character or enemy kind runs the actor's motion, and a
// motion number outside its table is never run.
#include "actors/motion_dispatch.h"
#include "actors/enemy_motions.h"
#include "actors/move_set_char1.h"
#include "actors/move_set_char2.h"
#include "actors/move_set_char3.h"
#include "combat_fixture.h"
#include "run/run_state.h"

namespace combattest {
namespace {

TEST_F(RecordTest, EveryTableHoldsAHandlerForEachOfItsMotions) {
    for (MotionHandler handler : g_char0MotionTable)
        EXPECT_NE(handler, nullptr);
    for (MotionHandler handler : g_char1MotionTable)
        EXPECT_NE(handler, nullptr);
    for (MotionHandler handler : g_char2MotionTable)
        EXPECT_NE(handler, nullptr);
    for (MotionHandler handler : g_char3MotionTable)
        EXPECT_NE(handler, nullptr);
    for (MotionHandler handler : g_enemyMotionTable)
        EXPECT_NE(handler, nullptr);
    EXPECT_EQ(g_actionStateTable[kActMotion], &UpdateActionMotion);
}

TEST_F(RecordTest, ThePlayersMotionRunsFromItsCharactersTable) {
    Actor& player = g_actors[0];
    MakeFighter(player, 0);
    StartMotion(&player, 0, 80);
    RunActionState(&player);
    EXPECT_EQ(player.action, kActMotion);
    EXPECT_FLOAT_EQ(player.animTime, 80.06f) << "slot 0's wind-up step";
    // Empty slots run nothing.
    for (int slot : {33, 34, 35}) {
        StartMotion(&player, slot, 5);
        RunActionState(&player);
        EXPECT_EQ(player.action, kActMotion);
        EXPECT_FLOAT_EQ(player.animTime, 5);
    }
}

TEST_F(RecordTest, AnotherCharacterNumberRunsNoMotion) {
    Actor& player = g_actors[0];
    MakeFighter(player, 0);
    for (int character : {-1, 4, 100}) {
        g_playerCharacter = character;
        StartMotion(&player, 0, 80);
        RunActionState(&player);
        EXPECT_EQ(player.action, kActMotion);
        EXPECT_FLOAT_EQ(player.animTime, 80);
    }
}

struct OutsideCase {
    int slot;
    int character;
    int kind;
    int motion;
};

TEST_F(RecordTest, AMotionOutsideItsTableIsNeverRunAndTheActorRests) {
    const OutsideCase cases[] = {
        {0, 0, 0, -1},      {0, 0, 0, 37}, {0, 1, 0, 39}, {0, 2, 0, 11}, {0, 3, 0, 14},
        {0, 0, 0, 1 << 30}, {1, 0, 0, 3},  {2, 0, 24, 0}, {3, 0, -1, 0}, {1, 0, 23, -1},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " character " << c.character
                                        << " kind " << c.kind << " motion " << c.motion);
        ResetCombatGlobals();
        g_playerCharacter = c.character;
        Actor& actor = g_actors[c.slot];
        MakeFighter(actor, c.slot);
        actor.kind = c.kind;
        actor.pressQueue[2] = 1;
        actor.command = 3;
        StartMotion(&actor, c.motion, 120);
        RunActionState(&actor);
        EXPECT_EQ(actor.action, kActIdle);
        EXPECT_FLOAT_EQ(actor.animTime, 1.0f);
        const bool playerCleared = actor.pressQueue[2] == 0 && actor.command == 0;
        EXPECT_EQ(playerCleared, c.slot == 0) << "only the player drops its presses";
    }
}

}  // namespace
}  // namespace combattest
