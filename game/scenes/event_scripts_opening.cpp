// The scripts of the opening and of the first area: the entrance of room 24, the five guardians
// met (their first events) and beaten (their second events).
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/winmain.h"
#include "field/room_entry.h"
#include "field/world_grid.h"
#include "scenes/event_scene.h"
#include "scenes/event_script.h"
#include "win32/win32.h"

namespace {

constexpr int kFirstRoomCell = 103;  // room 1, where the story's first run starts
constexpr int kRoom24 = 24;
constexpr int kRoom24Cell = 76;

// Event 0: a hold of 100 steps on black with line 1, the fade-in, the story of the land, then
// the character select in room 1.
constexpr ScriptPhase kOpening[] = {
    FadeInAfterHold(6, 1, 100),       RunUp(6),
    Span(6, 7, 0.04f, 140, 2),        Span(17, 19, 0.04f, 140, 3),
    Span(22, 24, 0.04f, 140, 4),      Span(25, 26, 0.04f, 140, 5),
    Span(26, 27, 0.04f, 140, 6),      Span(7, 9, 0.04f, 140, 7, 4),
    Span(17, 19, 0.04f, 140, 8),      Span(27, 28, 0.04f, 140, 9),
    Span(28, 29, 0.04f, 140, 10),     Span(35, 53, 0.04f, 140, 11),
    FadeOutRunning(2, 12, 0.06f, 56),
};
constexpr int kOpeningLast = LastPhase(kOpening);

void EndOpening() {
    EndCutScene();
    g_sceneIndex = kSceneSelect;
    g_currentCell = g_previousCell = kFirstRoomCell;
    EnterRoom();
    PlayMusicWithTransition(kMusicMemory, 60000);
    g_nextTickTime = timeGetTime();
}

// Event 1: the first entry of room 24.
constexpr ScriptPhase kRoom24Entry[] = {
    FadeIn(5, 13),
    RunUp(5),
    Span(5, 6, 0.06f, 140, 14),
    Span(7, 7, 0.06f, 140, 15),
    Span(7, 7, 0.06f, 140, 16),
    Span(7, 7, 0.06f, 140, 17),
    Span(7, 7, 0.06f, 140, 18),
    Span(7, 7, 0.06f, 140, 19),
    FadeOut(2),
};
constexpr int kRoom24Last = LastPhase(kRoom24Entry);

void EndRoom24Entry() {
    WriteRoomStage(kRoom24, 1);
    EndCutScene();
    ReturnToField(kRoom24Cell, kMusicMemory);
}

// The guardian rooms in the order of their events.
struct Guardian {
    int room;
    int cell;
};
constexpr Guardian kGuardians[5] = {{12, 82}, {47, 45}, {36, 70}, {45, 61}, {8, 96}};

// Events 2, 4, 6, 8, 10: a guardian met. The lines move on by a pair per guardian already met.
constexpr ScriptPhase kGuardianMet[] = {
    FadeIn(5), Span(5, 5, 0.04f, 140, 153), Span(5, 5, 0.04f, 140, 154), RunUp(10), FadeOut(4),
};
constexpr int kGuardianMetLast = LastPhase(kGuardianMet);

template <int G>
void EndGuardianMet() {
    WriteRoomStage(kGuardians[G].room, 1, 0);
    EndCutScene();
    ReturnToField(kGuardians[G].cell, -1);
}

// Events 3, 5, 7, 9, 11: a guardian beaten; back at the room's centre.
constexpr ScriptPhase kGuardianBeaten[] = {
    FadeIn(5, 0, kWaveLost),
    RunUp(15, 0.2f),
    FadeOut(2),
};

template <int G>
void EndGuardianBeaten() {
    WriteRoomStage(kGuardians[G].room, 2);
    EndCutScene();
    ReturnToRoomCentre(kGuardians[G].cell);
}

template <int G>
bool RunGuardianMet() {
    StepEventScript(2 + 2 * G, kGuardianMet, kNoSkip, kGuardianMetLast, EndGuardianMet<G>);
    return true;
}

template <int G>
bool RunGuardianBeaten() {
    StepEventScript(3 + 2 * G, kGuardianBeaten, kNoSkip, kNoSkip, EndGuardianBeaten<G>);
    return true;
}

}  // namespace

bool RunEventScript00() {
    StepEventScript(0, kOpening, kNoSkip, kOpeningLast, EndOpening);
    return true;
}

bool RunEventScript01() {
    StepEventScript(1, kRoom24Entry, kRoom24Last, kRoom24Last, EndRoom24Entry);
    return true;
}

bool RunEventScript02() {
    return RunGuardianMet<0>();
}
bool RunEventScript03() {
    return RunGuardianBeaten<0>();
}
bool RunEventScript04() {
    return RunGuardianMet<1>();
}
bool RunEventScript05() {
    return RunGuardianBeaten<1>();
}
bool RunEventScript06() {
    return RunGuardianMet<2>();
}
bool RunEventScript07() {
    return RunGuardianBeaten<2>();
}
bool RunEventScript08() {
    return RunGuardianMet<3>();
}
bool RunEventScript09() {
    return RunGuardianBeaten<3>();
}
bool RunEventScript10() {
    return RunGuardianMet<4>();
}
bool RunEventScript11() {
    return RunGuardianBeaten<4>();
}
