// Placeholder until this topic is built: the least that keeps the program correct.
#include "scenes/title_scene.h"

#include "engine/scene_functions.h"

int g_practiceMode = 0;

bool RunTitleScene() {
    return true;
}
