#include "actors/attack_input.h"

#include <span>

#include "actors/combo_files.h"
#include "actors/motion_dispatch.h"
#include "actors/move_set_char0.h"
#include "actors/special_moves.h"
#include "engine/input.h"
#include "engine/sound_effects.h"
#include "run/run_state.h"

int g_holdCounterX = 0;
int g_holdCounterZ = 0;
int g_comboChainLatch[4] = {};

namespace {

constexpr int kPressX = 1;
constexpr int kPressZ = 2;
constexpr int kPressUsed = 4;
constexpr int kChargeThreshold = 20;
constexpr int kNoMotion = -1;

struct MotionStart {
    int motion = kNoMotion;
    float start = 0;
};

// One chaining motion: before `chainTime` a press in queue entry `entry` (or a command) sets the
// latch; at `chainTime` the latch hands over to the next strike or to the starter.
struct ChainStep {
    int motion;
    float chainTime;
    int entry;  // -1: only a command continues
    MotionStart onX;
    MotionStart onZ;
    bool keepsLatch = false;
};

struct ComboMachine {
    MotionStart entryX;
    MotionStart entryZ;
    std::span<const ChainStep> chain;
    void (*startSpecial)(Actor*);
    bool chainsOnEntryStep;
};

constexpr ChainStep kChar0Chain[] = {
    {0, 85, 1, {}, {1, 91}},   {1, 98, 2, {7, 130}, {2, 80}},
    {2, 90, -1, {}, {}},       {3, 103, 1, {4, 103}, {8, 140}},
    {4, 106, 2, {5, 106}, {}}, {5, 109, 3, {6, 109}, {}},
    {6, 113, -1, {}, {}},      {7, 135, -1, {}, {}},
    {8, 144, 2, {9, 144}, {}}, {9, 150, -1, {}, {}},
};

constexpr ChainStep kChar1Chain[] = {
    {0, 83, 1, {}, {1, 83}},   {1, 85, 2, {9, 140}, {2, 85}},    {2, 88, 3, {}, {3, 88}},
    {3, 91, 4, {}, {4, 91}},   {4, 99, -1, {}, {}, true},        {5, 113, 1, {6, 113}, {}},
    {6, 117, 2, {7, 117}, {}}, {7, 121, 3, {8, 121}, {10, 146}}, {8, 126, -1, {}, {}, true},
};

constexpr ChainStep kChar2Chain[] = {
    {0, 87, 1, {1, 87}, {}},
    {1, 93, -1, {}, {}},
    {2, 108, 1, {}, {3, 108}},
    {3, 113, -1, {}, {}},
};

constexpr ChainStep kChar3Chain[] = {
    {0, 86, 1, {}, {1, 86}}, {1, 88, 2, {}, {2, 88}},   {2, 90, 3, {}, {3, 90}},
    {3, 93, -1, {}, {}},     {4, 137, 1, {5, 137}, {}}, {5, 146, 2, {6, 146}, {}},
    {6, 149, -1, {}, {}},
};

const ComboMachine kComboMachines[4] = {
    {{3, 100}, {0, 80}, kChar0Chain, StartSpecialMoveChar0, false},
    {{5, 110}, {0, 80}, kChar1Chain, StartSpecialMoveChar1, true},
    {{0, 80}, {2, 100}, kChar2Chain, StartSpecialMoveChar2, false},
    {{4, 130}, {0, 80}, kChar3Chain, StartSpecialMoveChar3, false},
};

bool IsHeld(int mask, int bit) {
    return (mask & bit) != 0;
}

void CountHold(const Actor* player, int bit, int* counter) {
    const int twoAgo = player->inputHistory[1];
    const int threeAgo = player->inputHistory[2];
    if (IsHeld(twoAgo, bit) && !IsHeld(threeAgo, bit)) *counter += 1;
    if (*counter > 0) {
        *counter += 1;
        if (*counter == 100) *counter = 0;
        if (!IsHeld(twoAgo, bit) && !IsHeld(threeAgo, bit)) *counter = 0;
    }
}

// The charge level of a hold counter from 20 to 99: 0, 1 or 2 more than the first command.
int ChargeLevel(int counter) {
    if (counter > 60) return 2;
    if (counter > 40) return 1;
    return 0;
}

// Both buttons let go within two steps of each other: a charged joint command, or a quick tap
// that asks for the recorded combo.
bool TakeJointRelease(Actor* player) {
    const int both = kInputX | kInputZ;
    if ((player->input & both) != 0 || (player->inputHistory[2] & both) != both) return false;
    player->input &= 0x7CF;
    for (int32_t& mask : player->inputHistory)
        mask &= 0x7CF;
    if (g_holdCounterX < kChargeThreshold || g_holdCounterZ < kChargeThreshold) {
        if (g_comboPlayState == 0) g_comboPlayState = 1;
    } else if (g_holdCounterX < 100 && g_holdCounterZ < 100) {
        player->command = 7;
        if (g_holdCounterX > 40 && g_holdCounterZ > 40) player->command = 8;
        if (g_holdCounterX > 60 && g_holdCounterZ > 60) player->command = 9;
    }
    g_holdCounterX = 0;
    g_holdCounterZ = 0;
    return true;
}

void QueuePress(Actor* player, int press) {
    for (int32_t& entry : player->pressQueue) {
        if (entry == 0) {
            entry = press;
            return;
        }
    }
}

void TakeRelease(Actor* player, int bit, int press, int firstCommand, int* counter) {
    if (IsHeld(player->inputHistory[1], bit) || !IsHeld(player->inputHistory[2], bit)) return;
    if (*counter < kChargeThreshold)
        QueuePress(player, press);
    else if (*counter < 100)
        player->command = firstCommand + ChargeLevel(*counter);
    *counter = 0;
}

void Start(Actor* player, const MotionStart& move) {
    StartMotion(player, move.motion, move.start);
}

bool IsBasicPose(int action) {
    return action == kActIdle || action == kActWalk || action == kActDash;
}

// The press value in the entry that continues the chain, or no motion.
const MotionStart& NextStrike(const ChainStep& step, const Actor* player) {
    static constexpr MotionStart kNone{};
    if (step.entry < 0) return kNone;
    const int press = player->pressQueue[step.entry];
    if (press == kPressX) return step.onX;
    if (press == kPressZ) return step.onZ;
    return kNone;
}

void RunChain(const ComboMachine& machine, Actor* player, int* latch) {
    if (player->action != kActMotion) return;
    for (const ChainStep& step : machine.chain) {
        if (step.motion != player->motion) continue;
        const MotionStart& next = NextStrike(step, player);
        if (player->animTime < step.chainTime) {
            if (next.motion != kNoMotion || player->command > 0) *latch = 1;
        } else if (*latch == 1) {
            if (!step.keepsLatch) *latch = 0;
            if (next.motion != kNoMotion) {
                player->pressQueue[step.entry] = kPressUsed;
                Start(player, next);
            } else if (player->command > 0) {
                machine.startSpecial(player);
            }
        }
        return;
    }
}

void RunComboMachine(int character, Actor* player) {
    const ComboMachine& machine = kComboMachines[character];
    int* latch = &g_comboChainLatch[character];
    if (IsBasicPose(player->action)) {
        if (player->pressQueue[0] == kPressX) {
            Start(player, machine.entryX);
            player->pressQueue[0] = kPressUsed;
        } else if (player->pressQueue[0] == kPressZ) {
            Start(player, machine.entryZ);
            player->pressQueue[0] = kPressUsed;
        }
        if (player->command > 0) machine.startSpecial(player);
        if (!machine.chainsOnEntryStep) return;
    }
    RunChain(machine, player, latch);
}

}  // namespace

void UpdateComboChar0(Actor* player) {
    RunComboMachine(kCharTwinSwords, player);
}

void UpdateComboChar1(Actor* player) {
    RunComboMachine(kCharFists, player);
}

void UpdateComboChar2(Actor* player) {
    RunComboMachine(kCharGreatSword, player);
}

void UpdateComboChar3(Actor* player) {
    RunComboMachine(kCharSpear, player);
}

void UpdateAttackInput(Actor* actor) {
    CountHold(actor, kInputX, &g_holdCounterX);
    CountHold(actor, kInputZ, &g_holdCounterZ);
    if (!TakeJointRelease(actor)) {
        TakeRelease(actor, kInputX, kPressX, 1, &g_holdCounterX);
        TakeRelease(actor, kInputZ, kPressZ, 4, &g_holdCounterZ);
        if (g_holdCounterX > 10 || g_holdCounterZ > 10) PlayWave(4);
    }
    if (actor->action != kActMotion) g_skillStage = 0;
    static constexpr void (*kMachines[4])(Actor*) = {UpdateComboChar0, UpdateComboChar1,
                                                     UpdateComboChar2, UpdateComboChar3};
    if (g_playerCharacter >= 0 && g_playerCharacter < 4) kMachines[g_playerCharacter](actor);
}
