#include "scenes/event_script.h"

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/screen_fade.h"
#include "engine/sound_effects.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/room_entry.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/event_scene.h"
#include "win32/win32.h"

namespace {

constexpr float kFadeInRate = 0.05f;
constexpr int kFadeInStep = 4;
constexpr unsigned kFieldMusicRepeats = 60000;
constexpr int kCameraSettleSteps = 1000;

ScriptState g_scriptStates[kEventCount];

bool ButtonHeld() {
    return (g_actors[0].input & (kInputX | kInputZ)) != 0;
}

bool CharacterSkips() {
    return g_playerCharacter == 2 || g_playerCharacter == 3;
}

// Time + rate, held at `ceiling` once it passes it.
void AdvanceHeld(float rate, float ceiling) {
    g_cutAnimTime = g_cutAnimTime + rate;
    if (g_cutAnimTime > ceiling) g_cutAnimTime = ceiling;
}

bool RunFadeIn(const ScriptPhase& p, ScriptState& state) {
    if (p.line != 0) g_eventLine = p.line;
    if (p.hold > 0) {
        state.counter += 1;
        if (state.counter <= p.hold) return false;
    }
    AdvanceHeld(kFadeInRate, p.to);
    if (StepScreenFade(0, kFadeInStep) != kFadeComplete) return false;
    state.counter = 0;
    return true;
}

bool RunRunUp(const ScriptPhase& p) {
    g_cutAnimTime = g_cutAnimTime + p.speed;
    return g_cutAnimTime > p.to;
}

bool RunFadeOut(const ScriptPhase& p) {
    if (p.line != 0) g_eventLine = p.line;
    if (p.speed != 0) AdvanceHeld(p.speed, p.to);
    return StepScreenFade(1, p.step) == kFadeComplete;
}

bool RunNarration(const ScriptPhase& p, ScriptState& state) {
    g_eventLine = state.phase + p.line;
    state.counter += 1;
    if (state.counter <= p.frames) return false;
    state.counter = 0;
    return true;
}

// True on the step the phase completes.
bool RunPhase(const ScriptPhase& p, ScriptState& state) {
    switch (p.kind) {
        case kPhaseFadeIn:
            return RunFadeIn(p, state);
        case kPhaseRunUp:
            return RunRunUp(p);
        case kPhaseSpan:
            return !PlayEventSpan(p.from, p.to, p.speed, p.frames, p.line, p.loops);
        case kPhaseFadeOut:
            return RunFadeOut(p);
        case kPhaseNarration:
            return RunNarration(p, state);
        case kPhaseEnd:
            return true;
    }
    return false;
}

}  // namespace

ScriptState& EventScriptState(int event) {
    return g_scriptStates[event >= 0 && event < kEventCount ? event : kEventCount - 1];
}

void ResetEventScripts() {
    for (ScriptState& state : g_scriptStates)
        state = ScriptState{};
}

void StepEventScript(const ScriptModel& model, ScriptState& state) {
    bool skipped = false;
    if (model.characterSkip != kNoSkip && CharacterSkips()) {
        state.phase = model.characterSkip;
        skipped = true;
    }
    if (model.buttonSkip != kNoSkip && ButtonHeld() && state.phase > 0)
        state.phase = model.buttonSkip;
    if (model.beforePhase) model.beforePhase(state.phase, skipped);
    if (state.phase < 0 || state.phase >= model.count) return;
    const ScriptPhase& phase = model.phases[state.phase];
    if (!RunPhase(phase, state)) return;
    if (phase.wave >= 0) PlayWave(phase.wave);
    if (phase.after) phase.after();
    if (!phase.ends) {
        state.phase += 1;
        return;
    }
    g_cutAnimTime = 0;
    state.phase = 0;
    state.counter = 0;
    model.ending();
}

void ReturnToField(int cell, int music) {
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    g_currentCell = g_previousCell = cell;
    EnterRoom();
    if (music >= 0) PlayMusicWithTransition(music, kFieldMusicRepeats);
    g_nextTickTime = timeGetTime();
}

void ReturnToRoomCentre(int cell) {
    g_currentCell = g_previousCell = cell;
    Actor& player = g_actors[0];
    player.pos = {0, 0, 0};
    player.prevPos = player.pos;
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    if (player.frame) {
        player.frame->SetPosition(g_sceneFrame, 0, 0, 0);
        player.frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
        g_cameraFrame->SetPosition(player.frame, 0, 1.5f, 1.0f);
    }
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < kCameraSettleSteps; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
    PlayMusicWithTransition(kMusicMemory, kFieldMusicRepeats);
    g_nextTickTime = timeGetTime();
}

void ChainToEvent(int map, int event) {
    LoadMap(map);
    StartEvent(event);
    g_nextTickTime = timeGetTime();
}

void WriteRoomStage(int room, int stage, int visits) {
    g_roomRecords[room].eventDone = stage;
    if (visits >= 0) g_roomRecords[room].visits = visits;
}

bool RunEventScript29() {
    return true;
}
