// Placeholder until this topic is built: the least that keeps the program correct.
#include "engine/scene_functions.h"
#include "win32/win32.h"

bool RunDoorScene() {
    return true;
}
