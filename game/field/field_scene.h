#pragma once
// The field scene: the fixed 16.66 ms steps, one field tick and the field's sub-states.

enum GameSubState : int {
    kSubPlay = 0,
    kSubRingMenu = 1,
    kSubFadeOut = 2,
    kSubFadeIn = 3,
    kSubPracticeMenu = 4,
};

constexpr double kFieldStepMs = 16.66;

extern int g_gameSubState;
// The value last given to the viewport's field; eased back to rest after every step.
extern float g_viewField;

bool UpdateFieldTick();
void SyncActorPositions();
void TickInvulnerabilityTimer(int slot);
