#include "actors/motion_dispatch.h"

#include <span>

#include "actors/action_states.h"
#include "actors/enemy_motions.h"
#include "actors/move_set_char0.h"
#include "actors/move_set_char1.h"
#include "actors/move_set_char2.h"
#include "actors/move_set_char3.h"
#include "run/run_state.h"

namespace {

std::span<const MotionHandler> PlayerMotionTable(int character) {
    switch (character) {
        case kCharTwinSwords:
            return g_char0MotionTable;
        case kCharFists:
            return g_char1MotionTable;
        case kCharGreatSword:
            return g_char2MotionTable;
        case kCharSpear:
            return g_char3MotionTable;
        default:
            return {};
    }
}

}  // namespace

bool DoNothing(Actor*) {
    return true;
}

bool UpdateActionMotion(Actor* actor) {
    if (actor->slot != 0) {
        const bool known = actor->kind >= 0 && actor->kind < kEnemyKindCount &&
                           actor->motion >= 0 && actor->motion < kMotionsPerEnemyKind;
        if (known)
            g_enemyMotionTable[actor->kind * kMotionsPerEnemyKind + actor->motion](actor);
        else
            ReturnToIdle(actor);
        return true;
    }
    if (g_playerCharacter < kCharTwinSwords || g_playerCharacter > kCharSpear) return true;
    const std::span<const MotionHandler> table = PlayerMotionTable(g_playerCharacter);
    if (actor->motion >= 0 && static_cast<size_t>(actor->motion) < table.size()) {
        table[static_cast<size_t>(actor->motion)](actor);
    } else {
        ReturnToIdle(actor);
        ClearPressQueueAndCommand(actor);
    }
    return true;
}

void StartMotion(Actor* actor, int motion, float start) {
    actor->animTime = start;
    actor->motion = motion;
    actor->action = kActMotion;
}
