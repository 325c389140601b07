#pragma once
// Character 0's two blades: the sword in each hand and the blows from each blade's tip, with that
// sword's element.
#include "actors/motion_steps.h"
#include "actors/sword_table.h"
#include "run/run_state.h"

namespace char0 {

constexpr int kRightBlade = 0;  // hitFrames[0] hangs at the tip of the right-hand sword
constexpr int kLeftBlade = 1;

inline int RightSword() {
    return g_liveRecord.rightSword;
}

inline int LeftSword() {
    return g_liveRecord.leftSword;
}

inline const SwordRecord& Right() {
    return SwordAt(RightSword());
}

inline const SwordRecord& Left() {
    return SwordAt(LeftSword());
}

inline MotionBlow RightBlow(const Actor* player, float reach, float power, float push,
                            int reaction) {
    return {player->hitFrames[kRightBlade], reach, power, push, Right().element, reaction};
}

inline MotionBlow LeftBlow(const Actor* player, float reach, float power, float push, int reaction,
                           int element) {
    return {player->hitFrames[kLeftBlade], reach, power, push, element, reaction};
}

inline MotionBlow LeftBlow(const Actor* player, float reach, float power, float push,
                           int reaction) {
    return LeftBlow(player, reach, power, push, reaction, Left().element);
}

// A hit window's step on the motion's own latch.
inline void HitOnce(Actor* player, const MotionBlow& blow) {
    HitOnceGuarded(*player, player->hitLatch, blow);
}

}  // namespace char0
