#include "actors/special_moves.h"

#include "actors/action_states.h"
#include "actors/motion_dispatch.h"
#include "actors/sword_table.h"
#include "run/run_state.h"

namespace {

struct MotionStart {
    int motion;
    float start;
};

// Commands 1-9 by the selected magic: 0 none, 1-5 the five plain spells, 6-10 one each.
constexpr MotionStart kChar1Magic[11][3] = {
    {{17, 160}, {18, 195}, {19, 216}}, {{20, 228}, {21, 205}, {22, 233}},
    {{20, 228}, {21, 205}, {22, 233}}, {{20, 228}, {21, 205}, {22, 233}},
    {{20, 228}, {21, 205}, {22, 233}}, {{20, 228}, {21, 205}, {22, 233}},
    {{23, 216}, {24, 180}, {25, 80}},  {{27, 150}, {28, 180}, {29, 228}},
    {{30, 223}, {31, 228}, {32, 240}}, {{33, 150}, {34, 240}, {35, 240}},
    {{36, 228}, {37, 205}, {38, 233}},
};
constexpr MotionStart kChar1Moves[6] = {{14, 165}, {15, 179}, {16, 210},
                                        {11, 150}, {12, 155}, {13, 223}};
constexpr MotionStart kChar2Moves[6] = {{4, 120}, {5, 120}, {6, 130}, {7, 150}, {8, 160}, {9, 170}};
constexpr MotionStart kChar3Moves[6] = {{10, 160}, {11, 170}, {12, 185},
                                        {7, 100},  {8, 110},  {9, 120}};

void Start(Actor* player, const MotionStart& move) {
    StartMotion(player, move.motion, move.start);
}

bool IsMoveCommand(int command) {
    return command >= 1 && command <= 6;
}

bool IsMagicCommand(int command) {
    return command >= 7 && command <= 9;
}

}  // namespace

void StartSpecialMoveChar0(Actor* player) {
    ClearPressQueue(player);
    const int magic = g_liveRecord.magicIndex;
    switch (player->command) {
        case 1:
            StartMotion(player, 12, 160);
            break;
        case 2:
            StartMotion(player, 13, 170);
            break;
        case 3: {
            const SwordRecord& left = SwordAt(g_liveRecord.leftSword);
            StartMotion(player, left.leftSkillMotion, left.leftSkillStart);
            break;
        }
        case 4:
            StartMotion(player, 10, 80);
            break;
        case 5:
            StartMotion(player, 11, 80);
            break;
        case 6: {
            const SwordRecord& right = SwordAt(g_liveRecord.rightSword);
            StartMotion(player, right.rightSkillMotion, right.rightSkillStart);
            break;
        }
        case 7:
            if (magic == 0) StartMotion(player, 18, 219);
            if (magic > 0) StartMotion(player, 25, 187);
            break;
        case 8:
            if (magic == 0) StartMotion(player, 20, 200);
            if (magic > 0) StartMotion(player, 25, 187);
            break;
        case 9:
            if (magic == 0) StartMotion(player, 19, 205);
            if (magic > 0) StartMotion(player, 26, 224);
            break;
        default:
            break;
    }
}

void StartSpecialMoveChar1(Actor* player) {
    ClearPressQueue(player);
    const int command = player->command;
    const int magic = g_liveRecord.magicIndex;
    if (IsMoveCommand(command))
        Start(player, kChar1Moves[command - 1]);
    else if (IsMagicCommand(command) && magic >= 0 && magic <= 10)
        Start(player, kChar1Magic[magic][command - 7]);
}

void StartSpecialMoveChar2(Actor* player) {
    ClearPressQueue(player);
    const int command = player->command;
    if (IsMoveCommand(command))
        Start(player, kChar2Moves[command - 1]);
    else if (IsMagicCommand(command))
        StartMotion(player, 10, 60);
}

void StartSpecialMoveChar3(Actor* player) {
    ClearPressQueue(player);
    const int command = player->command;
    if (IsMoveCommand(command))
        Start(player, kChar3Moves[command - 1]);
    else if (IsMagicCommand(command))
        StartMotion(player, 13, 60);
}
