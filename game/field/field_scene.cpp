#include "field/field_scene.h"

#include <cmath>

#include "actors/action_states.h"
#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/combo_files.h"
#include "actors/enemy_ai.h"
#include "effects/effect_pool.h"
#include "engine/frame_rate_meter.h"
#include "engine/input.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/screen_fade.h"
#include "engine/sound_effects.h"
#include "engine/winmain.h"
#include "field/field_render.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/player_movement.h"
#include "field/ring_menu.h"
#include "field/room_entry.h"
#include "field/room_pickups.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/event_scene.h"
#include "scenes/practice_menu.h"
#include "win32/win32.h"

int g_gameSubState = 0;
float g_viewField = 0;

namespace {

// The field at rest alternates between 0.8 and 0.825 here, and the viewport keeps 0.825.
void EaseViewField() {
    if (g_viewField > 0.8f) {
        g_viewField = 0.8f;
        return;
    }
    g_viewField += 0.025f;
    g_viewport->SetField(g_viewField);
}

void CycleComboSlot() {
    const Actor& player = g_actors[0];
    if (g_practiceMode != 0) return;
    if (!(player.input & kInputS) || (player.inputHistory[0] & kInputS)) return;
    PlayWave(kWaveCursor);
    g_selectedCombo += 1;
    if (g_selectedCombo > 2) g_selectedCombo = 0;
    g_liveRecord.comboSlot = g_selectedCombo;
}

void RunPlayerInput() {
    UpdateAttackInput(&g_actors[0]);
    ControlPlayerMovement();
}

// The sub-states: each returns false where the tick ends early.
bool RunPlayState() {
    const Actor& player = g_actors[0];
    if (player.action == kActIdle && (player.input & kInputC)) {
        g_gameSubState = kSubRingMenu;
        return false;
    }
    if (g_practiceMode == 1 && player.action == kActIdle && (player.input & kInputS)) {
        g_practiceMenuState = 0;
        g_gameSubState = kSubPracticeMenu;
        return false;
    }
    RunPlayerInput();
    return true;
}

bool RunRingMenuState() {
    UpdateRingMenu();
    return true;
}

bool RunFadeOutState() {
    if (StepScreenFade(1, 4) != kFadeComplete) return false;
    if (g_actors[0].hp < 1) {
        g_sceneIndex = kSceneGameOver;
    } else if (g_practiceMode == 1) {
        g_sceneIndex = kSceneTitle;
    } else {
        g_gameSubState = kSubFadeIn;
        EnterRoom();
        RunActionState(&g_actors[0]);
        g_nextTickTime = timeGetTime();
    }
    return false;
}

bool RunFadeInState() {
    int result = StepScreenFade(0, 4);
    if (result == kFadeComplete) {
        g_gameSubState = kSubPlay;
        return true;
    }
    if (result == kFadeMidpoint) {
        RunPlayerInput();
        return true;
    }
    return false;
}

bool RunPracticeMenuState() {
    UpdatePracticeMenu();
    return true;
}

using SubStateHandler = bool (*)();
constexpr SubStateHandler kSubStateHandlers[] = {
    RunPlayState, RunRingMenuState, RunFadeOutState, RunFadeInState, RunPracticeMenuState,
};

}  // namespace

bool RunFieldScene() {
    // After the common shutdown (Escape whose quit message could not be posted) nothing is left
    // to step or draw.
    if (!g_sceneFrame) return true;
    if (static_cast<double>(timeGetTime()) < g_nextTickTime) g_nextTickTime = timeGetTime();
    g_tickLag = std::fabs(static_cast<double>(timeGetTime()) - g_nextTickTime);
    if (g_tickLag < kFieldStepMs) return true;
    do {
        g_tickLag -= kFieldStepMs;
        PollInput();
        UpdateFieldTick();
        EaseViewField();
        g_sceneFrame->Move(1.0f);
        g_nextTickTime += kFieldStepMs;
    } while (g_tickLag >= kFieldStepMs);
    RenderFieldFrame();
    UpdateFrameRateMeter();
    return true;
}

bool UpdateFieldTick() {
    if (g_sceneIndex != kSceneField) return true;
    PlayComboInput();
    if (g_practiceMode == 1) RecordComboInput();
    UpdateCamera(&g_cameraBody, &g_cameraFaces);
    PlaceRadarFrames();
    CycleComboSlot();
    if (g_gameSubState >= 0 && g_gameSubState < static_cast<int>(std::size(kSubStateHandlers)) &&
        !kSubStateHandlers[g_gameSubState]())
        return true;
    for (int slot = 1; slot <= 3; ++slot)
        if (g_actors[slot].active) UpdateEnemyAi(slot);
    for (int slot = 0; slot <= 3; ++slot) {
        if (!g_actors[slot].active) continue;
        RunActionState(&g_actors[slot]);
        TickInvulnerabilityTimer(slot);
    }
    SyncActorPositions();
    UpdatePickups();
    UpdateEffects();
    CheckFieldEventTrigger();
    return true;
}

void SyncActorPositions() {
    for (Actor& actor : g_actors) {
        if (!actor.active) continue;
        actor.prevPos = actor.pos;
        actor.frame->GetPosition(g_sceneFrame, &actor.pos);
    }
    SeparateCharacters();
    for (Actor& actor : g_actors)
        if (actor.active) MoveActor(&actor, &g_actorFaces);
    CheckRoomExit();
}

void TickInvulnerabilityTimer(int slot) {
    Actor& actor = g_actors[slot];
    if (actor.active && actor.invulnTimer > 0) actor.invulnTimer -= 1;
}
