// The ending picture show: fourteen pictures with cross-fades, wipes and reveals over the staff
// roll's music, between the closing event and the epilogue event.
#include <iterator>

#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "field/map_loading.h"
#include "scenes/event_scene.h"
#include "scenes/new_game.h"
#include "scenes/picture_effects.h"
#include "scenes/picture_slots.h"
#include "win32/win32.h"

namespace {

constexpr int kEndingSlots = 15;
constexpr int kEndingMap = 80;
constexpr int kEpilogueEvent = 28;

const PictureName g_endingPictures[kEndingSlots] = {
    "pic/ending00", "pic/ending00", "pic/ending01", "pic/ending02", "pic/ending03",
    "pic/ending04", "pic/ending05", "pic/ending06", "pic/ending07", "pic/ending08",
    "pic/ending09", "pic/ending10", "pic/ending11", "pic/ending12", "pic/ending13",
};
uint32_t g_endingFrameTime = 0;
int g_endingStep = 0;
int g_endingPhase = 0;
int g_endingCounter = 0;

enum class ShowEffect { kReveal, kCrossFade, kWipe };

// One phase of the show: after `hold` calls, the effect on the slots given (a cross-fade from
// slot `from` to slot `to`, a wipe of slot `to`, a reveal of slot `to`).
struct ShowPhase {
    int hold;  // -1: no hold and no counting (the reveals)
    ShowEffect effect;
    int to;
    int from;
};

constexpr ShowPhase kShowPhases[] = {
    {-1, ShowEffect::kReveal, 1, 0},      {60, ShowEffect::kCrossFade, 2, 1},
    {85, ShowEffect::kCrossFade, 3, 2},   {85, ShowEffect::kCrossFade, 4, 3},
    {85, ShowEffect::kCrossFade, 5, 4},   {85, ShowEffect::kCrossFade, 6, 5},
    {85, ShowEffect::kCrossFade, 7, 6},   {85, ShowEffect::kCrossFade, 8, 7},
    {85, ShowEffect::kCrossFade, 9, 8},   {85, ShowEffect::kCrossFade, 10, 9},
    {70, ShowEffect::kWipe, 10, 0},       {-1, ShowEffect::kReveal, 11, 0},
    {70, ShowEffect::kWipe, 11, 0},       {-1, ShowEffect::kReveal, 12, 0},
    {40, ShowEffect::kCrossFade, 13, 12}, {60, ShowEffect::kCrossFade, 14, 13},
    {40, ShowEffect::kWipe, 14, 0},
};
constexpr int kPhaseCount = static_cast<int>(std::size(kShowPhases));

// 1 while the phase's effect runs (or its hold lasts), 0 when the phase is done.
int RunShowPhase(const ShowPhase& phase) {
    if (phase.effect == ShowEffect::kReveal) {
        return RevealPictureLines(0, phase.to, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18);
    }
    g_endingCounter += 1;
    if (g_endingCounter <= phase.hold) return 1;
    int result = 1;
    if (phase.effect == ShowEffect::kWipe) {
        result = WipePictureLines(0, phase.to, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18);
    } else if (g_endingCounter % 2 == 0) {
        result = CrossFadePicture(phase.to, phase.from, 1);
    }
    if (result == 0) g_endingCounter = 0;
    return result;
}

void EndShow() {
    ReleasePictureSlots(kEndingSlots);
    g_endingCounter = 0;
    g_endingPhase = 0;
    g_endingStep = 0;
    LoadMap(kEndingMap);
    StartEvent(kEpilogueEvent);
    g_nextTickTime = timeGetTime();
}

bool LoadEndingPictures() {
    if (!LoadPictureSlots(g_endingPictures, kEndingSlots)) return false;
    PlayMusic(kMusicStaff, 0);
    g_endingStep = 1;
    return true;
}

bool UpdateEndingShow() {
    while (g_endingPhase >= 0 && g_endingPhase < kPhaseCount) {
        if (RunShowPhase(kShowPhases[g_endingPhase]) != 0) break;
        g_endingPhase += 1;
    }
    if (g_endingPhase < 0 || g_endingPhase >= kPhaseCount) {
        EndShow();
        return true;
    }
    PresentCanvas();
    return true;
}

constexpr PictureStep g_endingSteps[] = {LoadEndingPictures, UpdateEndingShow};

}  // namespace

void ResetEndingScene() {
    g_endingFrameTime = 0;
    g_endingStep = 0;
    g_endingPhase = 0;
    g_endingCounter = 0;
}

bool RunEndingScene() {
    return RunPictureFrame(g_endingFrameTime, kEndingPace, g_endingSteps,
                           static_cast<int>(std::size(g_endingSteps)), g_endingStep);
}
