// Placeholder until this topic is built: every motion of character 2 ends at once.
#include "actors/move_set_char2.h"

#include "actors/action_states.h"

namespace {

bool EndMotion(Actor* actor) {
    ReturnToIdle(actor);
    ClearPressQueueAndCommand(actor);
    return true;
}

}  // namespace

const MotionHandler g_char2MotionTable[kChar2MotionCount] = {
    EndMotion, EndMotion, EndMotion, EndMotion, EndMotion, EndMotion,
    EndMotion, EndMotion, EndMotion, EndMotion, EndMotion,
};
