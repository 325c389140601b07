// Placeholder until this topic is built: the least that keeps the program correct.
#include "scenes/character_select.h"

#include "engine/scene_functions.h"
#include "win32/win32.h"

int g_playerCharacter = 0;
int g_savedHp[4] = {};

bool RunSelectScene() {
    return true;
}
