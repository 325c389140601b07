#pragma once
// The story event scene and what it shares with the door and warp cut-scenes: the cut-scene's
// frame and animation set, its start and end, the span player the event scripts are built from,
// the letterboxed render and the check that starts the events that follow a boss fight.
#include "d3drm/d3drm.h"

constexpr int kEventCount = 30;
constexpr int kEventFileBytes = 24;

// The frame made for the running cut-scene (under g_actorParentFrame) and the animation set
// loaded onto it; its time is written by the scripts and applied every step.
extern IDirect3DRMFrame2* g_cutFrame;
extern IDirect3DRMAnimationSet* g_cutAnimSet;
extern float g_cutAnimTime;
// The number of the running story event, or of the running door or warp cut-scene.
extern int g_cutIndex;
// The subtitle line of this step (0: none); cleared before the script of every step runs.
extern int g_eventLine;

// The animation file of each event: event n plays entry n.
extern const char g_eventFiles[kEventCount][kEventFileBytes];
// The name of the animated camera frame of each event (null for event 29, which never starts).
extern const char* const g_eventCameraFrames[kEventCount];

using EventScript = bool (*)();
extern const EventScript g_eventScripts[kEventCount];

bool RunEventScene();
// One step of the event scene.
bool UpdateEventScene(int event);
// Plays from..to of the animation at `speed` per step, repeated `loops` more times, showing
// `line` from the 21st step to step frames + 19; true while the span runs, false on the call that
// ends it (at least frames + 41 steps, and not before the time has reached `to`).
bool PlayEventSpan(float from, float to, float speed, int frames, int line, int loops);
// Switches to the story event `event` (0-28). When the cut-scene cannot be set up, what was made
// is released and the field fades back in; false then. No caller tests the result.
bool StartEvent(int event);
// Releases the cut-scene and puts the camera behind the player.
void EndCutScene();
bool RenderEventFrame();
// The letterboxed cut-scene picture of the event and door scenes; `line` 0 draws no subtitle.
void RenderCutSceneFrame(bool withLine, int line);

// Makes g_cutFrame and g_cutAnimSet from `file` with the cut frame placed below the room, and
// points the camera anchor at the named camera frame; false (with everything it made released and
// the previous anchor kept) when a step fails.
bool BeginCutScene(const char* file, const char* cameraFrame);
// A start that failed: back to the field, which fades in.
void ReturnToFieldAfterFailedStart();

// Runs the fixed 16.66 ms steps of the field's time base, each one `step`, and renders after at
// least one step.
void RunCutSceneSteps(void (*step)(), bool (*render)());
// The viewport's field, the animation time and the camera on the cut-scene's animated camera.
void PlaceViewOnCutCamera();

// The span player, the scripts' phases and the cut-scene's time back to program start.
void ResetEventScene();

// Once per field step: starts the story event a room's stage calls for.
void CheckFieldEventTrigger();
