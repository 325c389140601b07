#pragma once
// The animation sets of the cut-scenes: the 30 story events ("obj/event/06/event6_01" ...) and
// the 23 door and warp scenes ("obj/event/door_1" ... "obj/event/warp_anim06").
//
// The game loads each below a frame it places 100 below the scene's origin. A story event plays
// in the room's map, which the game lowers by the same 100, so an event set is authored in room
// coordinates and carries only its camera and what the camera moves towards: the enemies of a
// guardian's or boss's event (event_cast.h), a crystal turning at the centre in the others. The map
// stays where it is for a door or warp scene, so those sets carry their own scenery. Every set
// animates the camera frame the game looks up by name over the whole time range its script plays.
#include <string>
#include <vector>

#include "xfile/xfile.h"

namespace models {

enum CutSceneKind {
    kCutGuardianMet,     // a guardian or boss is met
    kCutGuardianBeaten,  // a guardian, a boss or a form of the last boss is beaten
    kCutStory,           // a crystal turns at the centre
    kCutDoor,            // a door in its wall opens
    kCutWarp,            // a warp ring flares
};

struct CutSceneSpec {
    std::string path;
    std::string cameraFrame;
    int lastTime;  // the script plays times 0 .. lastTime (holds and run-ups included)
    CutSceneKind kind;
    int number;  // the event or scene number, which varies the look
};

const std::vector<CutSceneSpec>& CutScenes();
const CutSceneSpec* FindCutScene(const std::string& path);
xfile::File BuildCutScene(const CutSceneSpec& spec);
// "" when the set has its camera frame and every animation's keys cover 0 .. lastTime.
std::string CheckCutScene(const CutSceneSpec& spec, const xfile::File& file);

}  // namespace models
