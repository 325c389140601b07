// Placeholder until this topic is built: the least that keeps the program correct.
// Tests can make it fail by name through the fault registry.
#include "scenes/practice_menu.h"

#include "field/field_scene.h"
#include "host/faults.h"
#include "win32/win32.h"

int g_practiceMenuState = 0;
int g_practiceEnemyKind = 0;

void UpdatePracticeMenu() {
    g_gameSubState = kSubPlay;
}

void CyclePracticeEnemy() {
    faults::ShouldFail("CyclePracticeEnemy");
}
