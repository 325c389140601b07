// The scripts of the finale: the last form beaten (events 24-26), the closing event with its
// shaking camera and its narration on the black screen (27), which hands over to the ending
// pictures, and the epilogue (28), which hands over to the staff roll.
#include <cstdlib>

#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "scenes/event_scene.h"
#include "scenes/event_script.h"
#include "win32/win32.h"

namespace {

constexpr int kRoom74Map = 73;
constexpr int kClosingEvent = 27;

// Events 24, 25, 26: one shape, each with its own animation and camera.
constexpr ScriptPhase kLastFormBeaten[] = {
    FadeIn(5),
    RunUp(6, 0.05f, kWaveShout),
    Span(6, 15, 0.04f, 140, 104),
    FadeOut(2),
};

void EndLastFormBeaten() {
    EndCutScene();
    ChainToEvent(kRoom74Map, kClosingEvent);
}

// Event 27: the camera shakes from phase 12 on, once the time has passed 32.
constexpr int kShakeFromPhase = 12;
constexpr float kShakeFromTime = 32;

void ShakeCamera(int phase, bool skipped) {
    if (!(skipped || phase >= kShakeFromPhase) || !(g_cutAnimTime > kShakeFromTime)) return;
    const float x = static_cast<float>(std::rand() % 10) * 0.01f - 0.05f;
    const float y = static_cast<float>(std::rand() % 10) * 0.01f - 0.05f;
    g_cameraFrame->SetPosition(g_cameraAnchorFrame, x, y, 0.25f);
}

void StartNarrationMusic() {
    StopMusic(kMusicEvent11);
    PlayMusic(kMusicEvent12, 0);
}

constexpr ScriptPhase kClosing[] = {
    FadeIn(5),
    RunUp(5),
    Span(7, 9, 0.04f, 140, 105, 2),
    Span(10, 11, 0.04f, 140, 106),
    Span(11, 12, 0.04f, 140, 107),
    Span(12, 13, 0.04f, 140, 108),
    Span(13, 14, 0.04f, 140, 109),
    Span(7, 7, 0.04f, 140, 110),
    Span(14, 15, 0.04f, 140, 111),
    Span(15, 16, 0.04f, 140, 112),
    Span(20, 22, 0.04f, 140, 113),
    Span(22, 26, 0.04f, 140, 114),
    Span(28, 42, 0.04f, 140, 115),
    Span(50, 51, 0.04f, 140, 116),
    Span(51, 52, 0.04f, 140, 117),
    Span(55, 57, 0.04f, 140, 118),
    Span(52, 54, 0.04f, 140, 119),
    Span(57, 58, 0.04f, 140, 120),
    Span(58, 59, 0.04f, 140, 121),
    Span(69, 70, 0.04f, 140, 122),
    Span(70, 70, 0.04f, 140, 123),
    Span(70, 71, 0.04f, 140, 124),
    Span(75, 85, 0.06f, 140, 0),
    Span(85, 87, 0.04f, 140, 125),
    Span(87, 88, 0.04f, 140, 126),
    Span(88, 89, 0.04f, 140, 127),
    Blackout(1, 0.06f, 95),
    After(Span(95, 95, 0.04f, 240, 0), StartNarrationMusic),
    Narration(200),  // 28: line 128
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),
    Narration(200),  // 42: line 142
    EndNow(),
};

void EndClosing() {
    WriteRoomStage(78, 1);
    EndCutScene();
    g_gameSubState = kSubFadeIn;
    g_sceneIndex = kSceneEnding;
    g_nextTickTime = timeGetTime();
}

// Event 28: the epilogue on the map of the ending.
constexpr ScriptPhase kEpilogue[] = {
    FadeIn(5),
    RunUp(5),
    Span(5, 6, 0.04f, 140, 143),
    Span(6, 7, 0.04f, 140, 144),
    Span(9, 10, 0.04f, 180, 145),
    Span(10, 11, 0.04f, 140, 146),
    Span(11, 12, 0.04f, 140, 147),
    Span(12, 13, 0.04f, 140, 148),
    Span(18, 18, 0.08f, 60, 149),
    Span(18, 22, 0.06f, 100, 0),
    Span(25, 27, 0.04f, 140, 150),
    Span(27, 29, 0.04f, 180, 151),
    Span(30, 32, 0.04f, 80, 0),
    Span(32, 59, 0.06f, 480, 0),
    Span(59, 61, 0.06f, 200, 0),
    Span(61, 95, 0.06f, 140, 0),
    Span(95, 95, 0.04f, 80, 0, 0, kWaveBird),
    Span(95, 95, 0.06f, 240, 0),
    Span(95, 100, 0.06f, 120, 0),
    Span(100, 102, 0.04f, 120, 0),
    Blackout(1),
    Ending(Span(101, 101, 0.06f, 240, 0)),
};

void EndEpilogue() {
    EndCutScene();
    g_sceneIndex = kSceneStaffRoll;
}

}  // namespace

bool RunEventScript24() {
    StepEventScript(24, kLastFormBeaten, kNoSkip, kNoSkip, EndLastFormBeaten);
    return true;
}

bool RunEventScript25() {
    StepEventScript(25, kLastFormBeaten, kNoSkip, kNoSkip, EndLastFormBeaten);
    return true;
}

bool RunEventScript26() {
    StepEventScript(26, kLastFormBeaten, kNoSkip, kNoSkip, EndLastFormBeaten);
    return true;
}

bool RunEventScript27() {
    StepEventScript(kClosingEvent, kClosing, LastPhase(kClosing), kNoSkip, EndClosing, ShakeCamera);
    return true;
}

bool RunEventScript28() {
    StepEventScript(28, kEpilogue, LastPhase(kEpilogue), kNoSkip, EndEpilogue);
    return true;
}
