#pragma once
// The skeleton every character and enemy model is built on, its poses, and the key-frame
// timeline that turns a list of motions into one animation set.
//
// The model stands on y = 0 and faces its local -z; its right side is -x. Joint rotations are
// Euler angles in degrees, applied roll (z) first, then pitch (x), then yaw (y). A positive
// pitch swings a hanging limb forward (toward -z) and tips the body backward.
#include <array>
#include <string>
#include <vector>

#include "models/geometry.h"
#include "xfile/xfile.h"

namespace models {

enum Joint {
    kJointBody,  // hips, the root: "Frame0_..._pants"
    kJointChest,
    kJointHead,
    kJointRightArm,
    kJointLeftArm,
    kJointRightHand,  // forearm from the elbow; the fist lies 0.45 below (scaled)
    kJointLeftHand,
    kJointRightThigh,
    kJointLeftThigh,
    kJointRightShin,
    kJointLeftShin,
    kJointRightFoot,
    kJointLeftFoot,
    kJointWeapon0,
    kJointWeapon1,
    kJointCount
};

struct Euler {
    float pitch = 0, yaw = 0, roll = 0;
};

struct Pose {
    std::array<Euler, kJointCount> joints{};
    Vector3 lift{0, 0, 0};  // added to the body's rest position
};

// One motion in the timeline: from `start` to `end` (key-frame units), with the windows in which
// its strikes land. The style chooses the strike poses.
//
// A window holds the times of the poses the game's hit test sees: a motion handler shows the pose
// of the time its previous step reached and then tests its hit, so these are the times before
// each hit step's advance, not the handler's window on the advanced time.
enum Style {
    kStyleSlashRight,
    kStyleSlashLeft,
    kStyleThrust,
    kStyleOverhead,
    kStyleSpin,
    kStyleKickRight,
    kStyleKickLeft,
    kStylePunchRight,
    kStylePunchLeft,
    kStyleCast,
    kStyleGuard,
    kStyleRecover,
    kStyleFlurry,
    kStyleStamp,
    kStyleLeap,
};

// The limb that strikes in a window: the one the style's alternation gives, or a side of its own
// (the hand whose blade or fist the handler hits with).
enum Lead { kLeadOfStyle, kLeadRight, kLeadLeft };

struct Window {
    float from, to;
    Lead lead = kLeadOfStyle;
};

struct Motion {
    int start, end;
    Style style;
    std::vector<Window> windows;
};

struct Body {
    std::string prefix;  // frame names: "Frame<n>_<prefix>_<part>"
    float scale = 1;
    float bulk = 1;   // girth of torso and limbs
    float hunch = 0;  // degrees the chest leans forward at rest
    Colour skin{0.95f, 0.8f, 0.65f}, top{0.3f, 0.4f, 0.8f}, bottom{0.25f, 0.25f, 0.35f},
        accent{0.9f, 0.8f, 0.3f};
    bool head = true;
    bool horns = false, helmet = false, hood = false, wings = false, robe = false, tail = false;
    bool shield = false;
    // Weapon meshes: 0 none, 1 sword, 2 great sword, 3 spear, 4 scythe, 5 club, 6 axe, 7 staff,
    // 8 claws.
    int weapon0 = 0, weapon1 = 0;
    bool weaponOnRight = false;  // weapon 0 in the right hand (otherwise the left)
    float weaponLength = 1.0f;
    std::string weaponMesh0, weaponMesh1;  // names of the weapon meshes ("" for none)
    bool twoHanded = false;
    std::string weaponPart0 = "sword_0";  // the part name of weapon 0's frame
};

// The full frame name of a joint: "Frame<n>_<prefix>_<part>".
std::string JointName(const Body& body, Joint joint);

// The model: frames with meshes, and one animation set whose keys pose every joint at every key
// time of the common motions (idle 1-5 ... item use 60-63) and of the given attack motions.
xfile::File BuildActor(const Body& body, const std::vector<Motion>& attacks);

// Every key time the timeline writes (for the checks).
std::vector<int> KeyTimes(const std::vector<Motion>& attacks);

}  // namespace models
