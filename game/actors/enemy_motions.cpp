// Placeholder until this topic is built: every enemy motion ends at once.
#include "actors/enemy_motions.h"

#include "actors/action_states.h"

namespace {

bool EndEnemyMotion(Actor* actor) {
    ReturnToIdle(actor);
    return true;
}

}  // namespace

const MotionHandler g_enemyMotionTable[kEnemyKindCount * kMotionsPerEnemyKind] = {
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
    EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion, EndEnemyMotion,
};
