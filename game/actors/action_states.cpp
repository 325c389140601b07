// Placeholder until this topic is built: every state keeps the actor as it is.
#include "actors/action_states.h"

namespace {

bool KeepState(Actor*) {
    return true;
}

}  // namespace

const ActionStateHandler g_actionStateTable[kActionStateCount] = {
    KeepState, KeepState, KeepState, KeepState, KeepState, KeepState, KeepState,
    KeepState, KeepState, KeepState, KeepState, KeepState, KeepState,
};

void RunActionState(Actor* actor) {
    if (actor->action >= 0 && actor->action < kActionStateCount)
        g_actionStateTable[actor->action](actor);
}
