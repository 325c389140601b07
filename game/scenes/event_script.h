#pragma once
#include <cstddef>
// The script model of the story events: each event is a list of phases played one after another,
// one call per step of the event scene. A phase fades the picture in, runs the animation up to a
// time, plays a span of it with a subtitle line, fades out or holds; the last phase (or the one
// marked so) ends the event: the time and the phase go back to 0, then the script's ending writes
// the story progress, ends the cut-scene and leaves for where the story goes on.

enum PhaseKind : int {
    // Time + 0.05 per step held at `to`, the picture fading in; after `hold` steps of `line`
    // alone when `hold` is set. Sets `line` on every step when it is not 0.
    kPhaseFadeIn,
    // Time + `speed` per step until it is beyond `to`.
    kPhaseRunUp,
    // One span of the animation (from, to, speed, frames, line, loops).
    kPhaseSpan,
    // Time + `speed` per step held at `to` (when `speed` is set), the picture fading to black by
    // `step` levels; shows `line` when it is not 0.
    kPhaseFadeOut,
    // `line` + the phase number on every step for `frames` + 1 steps.
    kPhaseNarration,
    // Ends the event at once.
    kPhaseEnd,
};

struct ScriptPhase {
    PhaseKind kind;
    float from = 0;
    float to = 0;
    float speed = 0;
    int frames = 0;
    int line = 0;
    int loops = 0;
    int step = 0;               // fade-out levels per step
    int hold = 0;               // fade-in: steps of the line alone first
    int wave = -1;              // played on the step the phase completes
    void (*after)() = nullptr;  // called on the step the phase completes
    bool ends = false;          // completing this phase ends the event
};

constexpr int kNoSkip = -1;

struct ScriptModel {
    const ScriptPhase* phases;
    int count;
    int characterSkip;  // the phase characters 2 and 3 jump to, or kNoSkip
    int buttonSkip;     // the phase X or Z held jumps to (from phase 1 on), or kNoSkip
    void (*ending)();   // the writes, EndCutScene and the exit
    // Called every step after the skips, before the phase runs; told whether a skip applied.
    void (*beforePhase)(int phase, bool skipped) = nullptr;
};

// The phase number and the hold counter of one script; both 0 whenever the script is not running.
struct ScriptState {
    int phase = 0;
    int counter = 0;
};

// One step of `model`.
void StepEventScript(const ScriptModel& model, ScriptState& state);
// The phase states of every event back to program start.
void ResetEventScripts();
// The state of the script of `event`.
ScriptState& EventScriptState(int event);

// Phase builders: the phase kinds as the scripts list them.
constexpr ScriptPhase FadeIn(float ceiling, int line = 0, int wave = -1) {
    ScriptPhase p{kPhaseFadeIn};
    p.to = ceiling;
    p.line = line;
    p.wave = wave;
    return p;
}
constexpr ScriptPhase RunUp(float target, float rate = 0.05f, int wave = -1) {
    ScriptPhase p{kPhaseRunUp};
    p.to = target;
    p.speed = rate;
    p.wave = wave;
    return p;
}
constexpr ScriptPhase Span(float from, float to, float speed, int frames, int line, int loops = 0,
                           int wave = -1) {
    ScriptPhase p{kPhaseSpan};
    p.from = from;
    p.to = to;
    p.speed = speed;
    p.frames = frames;
    p.line = line;
    p.loops = loops;
    p.wave = wave;
    return p;
}
constexpr ScriptPhase FadeOut(int step, int line = 0) {
    ScriptPhase p{kPhaseFadeOut};
    p.step = step;
    p.line = line;
    p.ends = true;
    return p;
}
// The fade-in after `hold` steps of `line` on the black screen.
constexpr ScriptPhase FadeInAfterHold(float ceiling, int line, int hold) {
    ScriptPhase p = FadeIn(ceiling, line);
    p.hold = hold;
    return p;
}
// A fade-out during which the time goes on by `speed` up to `ceiling`.
constexpr ScriptPhase FadeOutRunning(int step, int line, float speed, float ceiling) {
    ScriptPhase p = FadeOut(step, line);
    p.speed = speed;
    p.to = ceiling;
    return p;
}
// A fade to black by `step` levels that goes on to the next phase.
constexpr ScriptPhase Blackout(int step, float speed = 0, float ceiling = 0) {
    ScriptPhase p = FadeOutRunning(step, 0, speed, ceiling);
    p.ends = false;
    return p;
}
constexpr ScriptPhase Narration(int steps) {
    ScriptPhase p{kPhaseNarration};
    p.frames = steps;
    p.line = 100;
    return p;
}
constexpr ScriptPhase EndNow() {
    ScriptPhase p{kPhaseEnd};
    p.ends = true;
    return p;
}
constexpr ScriptPhase Ending(ScriptPhase p) {
    p.ends = true;
    return p;
}
constexpr ScriptPhase After(ScriptPhase p, void (*after)()) {
    p.after = after;
    return p;
}

template <size_t N>
constexpr int LastPhase(const ScriptPhase (&)[N]) {
    return static_cast<int>(N) - 1;
}

// One step of the script of `event` made of `phases`.
template <size_t N>
void StepEventScript(int event, const ScriptPhase (&phases)[N], int characterSkip, int buttonSkip,
                     void (*ending)(), void (*beforePhase)(int, bool) = nullptr) {
    const ScriptModel model{phases, static_cast<int>(N), characterSkip, buttonSkip,
                            ending, beforePhase};
    StepEventScript(model, EventScriptState(event));
}

// The exits, after EndCutScene.
// Back to the field in `cell`, entering its room again; the music with a transition unless -1.
void ReturnToField(int cell, int music);
// Back to the field at the centre of the room of `cell`, which is not reloaded.
void ReturnToRoomCentre(int cell);
// The next event on `map`.
void ChainToEvent(int map, int event);
// The room's story stage, and its visit count when `visits` is not -1.
void WriteRoomStage(int room, int stage, int visits = -1);

bool RunEventScript00();
bool RunEventScript01();
bool RunEventScript02();
bool RunEventScript03();
bool RunEventScript04();
bool RunEventScript05();
bool RunEventScript06();
bool RunEventScript07();
bool RunEventScript08();
bool RunEventScript09();
bool RunEventScript10();
bool RunEventScript11();
bool RunEventScript12();
bool RunEventScript13();
bool RunEventScript14();
bool RunEventScript15();
bool RunEventScript16();
bool RunEventScript17();
bool RunEventScript18();
bool RunEventScript19();
bool RunEventScript20();
bool RunEventScript21();
bool RunEventScript22();
bool RunEventScript23();
bool RunEventScript24();
bool RunEventScript25();
bool RunEventScript26();
bool RunEventScript27();
bool RunEventScript28();
bool RunEventScript29();
