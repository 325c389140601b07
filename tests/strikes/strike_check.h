#pragma once
// The strike check: a motion played step by step through the game's own action-state handler,
// motion handler and hit test, with its attacker and target placed, synced and pushed apart as
// the field step does, against a target that stands still in front of it. A first pass finds the
// motion's hit windows (the steps on which its handler tests a hit); then the motion is played
// against the target at every distance from touching to the motion's reach, and each window must
// land at some distance.
#include <functional>
#include <string>
#include <vector>

#include "actors/actor.h"

struct IDirect3DRMFrame;

namespace strikecheck {

// What is played: the attacker's slot, the target's, and how the motion is started (the
// swords and magic it needs, then the start as the game makes it).
struct StrikeCase {
    std::string name;
    int attacker;
    int target;
    std::function<void(Actor* attacker)> start;
};

// Where one of the attacker's hit sources was in one step, in the attacker's own frame: `side`
// to its left, `up` above its feet, `ahead` in front of it.
struct SourcePlace {
    float side, up, ahead;
};

// One window: the run of consecutive steps on which the handler tested a hit, by step index and
// by the pose time the hit test saw (the time before the step's advance).
struct HitWindow {
    size_t first, last;
    float from, to;
    // The hit sources' places on each step of the window, as the first pass saw them.
    std::vector<std::vector<SourcePlace>> places;
};

struct StrikeOutcome {
    std::vector<HitWindow> windows;
    std::vector<bool> landed;
    // With the full sweep: the distances at which each window landed.
    std::vector<std::vector<float>> landedAt;
    float nearest = 0, farthest = 0;  // the distances tried
    int strayHits = 0;                // hits before the first window (a change of flow)
};

// Plays `c` as described above, until every window has landed or, with `fullSweep`, over every
// distance. The attacker and the target must be active; both are put back at their places at the
// end.
StrikeOutcome CheckStrike(const StrikeCase& c, bool fullSweep = false);

// Every window with the pose times its hit test saw and the distances at which it landed.
std::string DescribeWindows(const StrikeCase& c, const StrikeOutcome& outcome);

// The outcome as text: the windows that never landed, with their hit sources' places.
std::string DescribeMisses(const StrikeCase& c, const StrikeOutcome& outcome);

}  // namespace strikecheck
