#include "field/field_scene.h"

#include "engine/scene_functions.h"

int g_gameSubState = 0;
float g_viewField = 0;
int g_selectedCombo = 0;

bool RunFieldScene() {
    return true;
}
bool UpdateFieldTick() {
    return true;
}
void SyncActorPositions() {}
void TickInvulnerabilityTimer(int) {}
