#pragma once
// The guardians and bosses the story events show. Each is the enemy's own model, as the room
// spawns it for the fight (the same frames, meshes, size and colours), standing on the room's
// floor where the fight puts it and facing the way the player comes in, posed from the model's
// own key-frame timeline as the event's script plays it: at ease while it speaks, ready for the
// fight as the event ends, sinking out of sight when it is beaten, and the last boss's next form
// rising where the beaten one sank.
#include <vector>

#include "models/geometry.h"
#include "xfile/xfile.h"

namespace models {

struct EventCast {
    int room;                // the room whose map the event plays in
    std::vector<int> kinds;  // the enemy kinds shown: the guardian, or the beaten form and the next
    Vector3 stand;           // where they stand, on the room's floor
    Vector3 towards;         // the point they face: where the player comes into the room
};

// The enemies event `event` (0-29) shows, or nullptr when it shows none.
const EventCast* CastOfEvent(int event);

// The height of the tallest enemy of the cast, for the camera that frames it.
float CastHeight(const EventCast& cast);

// The time of the cast's story at event time t: the heart-beat stills of the last boss's third
// change (times 86-88) show the moments of its rise that they follow.
float CastTime(int event, float t);

// Adds the cast of `event` below `root`, and to `set` the animations that place and pose it
// over the times 0 .. last.
void AddEventCast(int event, int last, xfile::Frame& root, xfile::AnimationSet& set);

}  // namespace models
