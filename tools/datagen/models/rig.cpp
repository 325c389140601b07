#include "models/rig.h"

#include <cmath>
#include <map>

#include "models/shapes.h"

namespace models {
namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

const char* const kPartNames[kJointCount] = {
    "pants",   "chest",  "head",   "R_arm",   "L_arm",   "R_hand",  "L_hand",  "R_thigh",
    "L_thigh", "R_shin", "L_shin", "R_shoes", "L_shoes", "sword_0", "sword_1",
};

// Frame numbers as the characters' named frames use them.
constexpr int kFrameNumbers[kJointCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

constexpr Joint kParents[kJointCount] = {
    kJointCount,     kJointBody,      kJointChest,    kJointChest,    kJointChest,
    kJointRightArm,  kJointLeftArm,   kJointBody,     kJointBody,     kJointRightThigh,
    kJointLeftThigh, kJointRightShin, kJointLeftShin, kJointLeftHand, kJointRightHand,
};

Vector3 RestOffset(const Body& b, Joint j) {
    switch (j) {
        case kJointBody:
            return {0, 1.15f, 0};
        case kJointChest:
            return {0, 0.05f, 0};
        case kJointHead:
            return {0, 0.45f, 0};
        case kJointRightArm:
            return {-0.22f * b.bulk, 0.38f, 0};
        case kJointLeftArm:
            return {0.22f * b.bulk, 0.38f, 0};
        case kJointRightHand:
        case kJointLeftHand:
            return {0, -0.3f, 0};
        case kJointRightThigh:
            return {-0.1f * b.bulk, -0.08f, 0};
        case kJointLeftThigh:
            return {0.1f * b.bulk, -0.08f, 0};
        case kJointRightShin:
        case kJointLeftShin:
            return {0, -0.47f, 0};
        case kJointRightFoot:
        case kJointLeftFoot:
            return {0, -0.42f, 0};
        case kJointWeapon0:
        case kJointWeapon1:
            return {0, -0.28f, 0};
        default:
            return {0, 0, 0};
    }
}

Joint ParentOf(const Body& b, Joint j) {
    if (j == kJointWeapon0) return b.weaponOnRight ? kJointRightHand : kJointLeftHand;
    if (j == kJointWeapon1) return b.weaponOnRight ? kJointLeftHand : kJointRightHand;
    return kParents[j];
}

// ---- meshes ---------------------------------------------------------------------------------

Paint Coloured(Colour c) {
    return Paint{c};
}

void AddWeapon(MeshBuilder& mb, int kind, float length, const Body& b) {
    Paint steel{{0.8f, 0.82f, 0.88f}}, dark{{0.35f, 0.3f, 0.28f}}, gold{b.accent};
    switch (kind) {
        case 1:  // sword
            Loft(mb, {0, 0, 0}, {0, 0, -1}, {1, 0, 0},
                 {{0.1f, 0.06f, 0.016f}, {length - 0.18f, 0.055f, 0.016f}, {length, 0, 0}}, 4,
                 steel);
            mb.Box({-0.16f, -0.03f, -0.1f}, {0.16f, 0.03f, -0.05f}, gold);
            Limb(mb, {0, 0, -0.05f}, {0, 0, 0.22f}, 0.03f, 0.03f, dark, 5);
            break;
        case 2:  // great sword
            Loft(mb, {0, 0, 0}, {0, 0, -1}, {1, 0, 0},
                 {{0.12f, 0.13f, 0.03f}, {length - 0.3f, 0.12f, 0.03f}, {length, 0, 0}}, 4, steel);
            mb.Box({-0.3f, -0.05f, -0.13f}, {0.3f, 0.05f, -0.06f}, gold);
            Limb(mb, {0, 0, -0.06f}, {0, 0, 0.45f}, 0.04f, 0.04f, dark, 5);
            break;
        case 3:  // spear: the head at the far end of a long shaft
            Limb(mb, {0, 0, 0.9f}, {0, 0, -(length - 0.35f)}, 0.03f, 0.03f, dark, 5);
            Loft(mb, {0, 0, -(length - 0.4f)}, {0, 0, -1}, {1, 0, 0},
                 {{0, 0.05f, 0.05f}, {0.1f, 0.07f, 0.02f}, {0.4f, 0, 0}}, 4, steel);
            break;
        case 4:  // scythe: a curved blade across the end of the haft
            Limb(mb, {0, 0, 0.6f}, {0, 0, -length}, 0.03f, 0.03f, dark, 5);
            Loft(mb, {0, 0, -length}, {-1, 0, 0.2f}, {0, 1, 0},
                 {{0, 0.02f, 0.12f}, {0.5f, 0.02f, 0.08f}, {0.9f, 0, 0}}, 4, steel);
            break;
        case 5:  // club
            Loft(mb, {0, 0, 0.15f}, {0, 0, -1}, {1, 0, 0},
                 {{0, 0.05f, 0.05f}, {length * 0.6f, 0.1f, 0.1f}, {length, 0.16f, 0.16f}}, 6, dark);
            break;
        case 6:  // axe
            Limb(mb, {0, 0, 0.3f}, {0, 0, -length}, 0.035f, 0.035f, dark, 5);
            mb.Box({-0.03f, -0.35f, -length}, {0.03f, 0.05f, -length + 0.35f}, steel);
            break;
        case 7:  // staff with an orb
            Limb(mb, {0, 0, 0.5f}, {0, 0, -length}, 0.03f, 0.03f, dark, 5);
            Gem(mb, {0, 0, -length - 0.1f}, 0.1f, 0.15f, 0.15f, 6, gold);
            break;
        case 8:  // claws
            for (float x : {-0.05f, 0.0f, 0.05f})
                Loft(mb, {x, 0, 0}, {0, 0, -1}, {1, 0, 0}, {{0, 0.015f, 0.015f}, {length, 0, 0}}, 3,
                     steel);
            break;
        default:
            break;
    }
}

void AddJointMesh(MeshBuilder& mb, const Body& b, Joint j) {
    Paint skin = Coloured(b.skin), top = Coloured(b.top), bottom = Coloured(b.bottom),
          accent = Coloured(b.accent);
    const float k = b.bulk;
    switch (j) {
        case kJointBody:
            mb.Box({-0.17f * k, -0.12f, -0.11f * k}, {0.17f * k, 0.08f, 0.11f * k}, bottom);
            mb.Box({-0.18f * k, 0.0f, -0.12f * k}, {0.18f * k, 0.06f, 0.12f * k}, accent);
            if (b.robe)
                Loft(mb, {0, 0.02f, 0}, {0, -1, 0}, {1, 0, 0},
                     {{0, 0.2f * k, 0.15f * k}, {1.0f, 0.42f * k, 0.36f * k}}, 8, top);
            if (b.tail) Limb(mb, {0, -0.05f, 0.1f}, {0, -0.5f, 0.8f}, 0.08f * k, 0.02f, bottom, 5);
            break;
        case kJointChest:
            Loft(mb, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                 {{0, 0.16f * k, 0.11f * k},
                  {0.3f, 0.22f * k, 0.14f * k},
                  {0.42f, 0.18f * k, 0.12f * k}},
                 8, top);
            Limb(mb, {0, 0.4f, 0}, {0, 0.47f, 0}, 0.06f, 0.055f, skin, 6);
            if (b.wings)
                for (float s : {-1.0f, 1.0f})
                    Loft(mb, {0.08f * s, 0.3f, 0.12f}, {s, 0.45f, 0.35f}, {0, 1, 0},
                         {{0, 0.15f, 0.02f}, {0.5f, 0.3f, 0.02f}, {1.1f, 0, 0}}, 4, accent);
            break;
        case kJointHead:
            if (!b.head) break;
            Ball(mb, {0, 0.13f, 0}, 0.12f, 0.14f, 0.13f, 8, skin);
            // The eyes tell the front.
            mb.Box({-0.07f, 0.14f, -0.135f}, {-0.02f, 0.17f, -0.1f}, accent);
            mb.Box({0.02f, 0.14f, -0.135f}, {0.07f, 0.17f, -0.1f}, accent);
            if (b.helmet) Ball(mb, {0, 0.17f, 0.01f}, 0.14f, 0.12f, 0.145f, 8, top);
            if (b.hood)
                Loft(mb, {0, 0.0f, 0.03f}, {0, 1, 0}, {1, 0, 0},
                     {{0, 0.16f, 0.16f}, {0.2f, 0.15f, 0.15f}, {0.36f, 0, 0}}, 6, top);
            if (b.horns)
                for (float s : {-1.0f, 1.0f})
                    Loft(mb, {0.09f * s, 0.22f, 0}, {s * 0.8f, 1, -0.3f}, {0, 0, 1},
                         {{0, 0.035f, 0.035f}, {0.25f, 0, 0}}, 4, accent);
            break;
        case kJointRightArm:
        case kJointLeftArm:
            Limb(mb, {0, 0.02f, 0}, {0, -0.3f, 0}, 0.065f * k, 0.05f * k, top);
            break;
        case kJointRightHand:
        case kJointLeftHand:
            Limb(mb, {0, 0, 0}, {0, -0.26f, 0}, 0.05f * k, 0.042f * k, skin);
            Ball(mb, {0, -0.32f, 0}, 0.06f * k, 0.065f, 0.06f * k, 6, skin);
            if (b.shield && j == kJointLeftHand)
                Loft(mb, {0.07f, -0.15f, 0}, {1, 0, 0}, {0, 1, 0},
                     {{0, 0.3f, 0.22f}, {0.04f, 0.3f, 0.22f}}, 6, accent);
            break;
        case kJointRightThigh:
        case kJointLeftThigh:
            Limb(mb, {0, 0, 0}, {0, -0.47f, 0}, 0.085f * k, 0.065f * k, bottom);
            break;
        case kJointRightShin:
        case kJointLeftShin:
            Limb(mb, {0, 0, 0}, {0, -0.42f, 0}, 0.065f * k, 0.05f * k, bottom);
            break;
        case kJointRightFoot:
        case kJointLeftFoot:
            mb.Box({-0.065f * k, -0.18f, -0.22f}, {0.065f * k, -0.06f, 0.07f}, accent);
            break;
        case kJointWeapon0:
            AddWeapon(mb, b.weapon0, b.weaponLength, b);
            break;
        case kJointWeapon1:
            AddWeapon(mb, b.weapon1, b.weaponLength, b);
            break;
        default:
            break;
    }
}

// ---- poses ----------------------------------------------------------------------------------

Pose Rest(const Body& b) {
    Pose p;
    p.joints[kJointChest].pitch = -b.hunch;
    p.joints[kJointHead].pitch = b.hunch * 0.6f;
    p.joints[kJointRightHand].pitch = 15;
    p.joints[kJointLeftHand].pitch = 15;
    p.joints[kJointWeapon0].pitch = -25;
    p.joints[kJointWeapon1].pitch = -25;
    if (b.twoHanded) {
        p.joints[kJointRightArm] = {35, 0, 15};
        p.joints[kJointLeftArm] = {35, 0, -15};
        p.joints[kJointRightHand].pitch = 50;
        p.joints[kJointLeftHand].pitch = 50;
        p.joints[kJointWeapon0].pitch = -60;
    }
    return p;
}

Pose Guard(const Body& b) {
    Pose p = Rest(b);
    p.joints[kJointRightArm] = {45, 0, -10};
    p.joints[kJointLeftArm] = {45, 0, 10};
    p.joints[kJointRightHand].pitch = 60;
    p.joints[kJointLeftHand].pitch = 60;
    p.joints[kJointWeapon0].pitch = -50;
    p.joints[kJointWeapon1].pitch = -50;
    p.joints[kJointRightThigh].pitch = 20;
    p.joints[kJointLeftThigh].pitch = 10;
    p.joints[kJointRightShin].pitch = -30;
    p.joints[kJointLeftShin].pitch = -25;
    p.lift = {0, -0.07f, 0};
    return p;
}

Pose Breathe(const Body& b) {
    Pose p = Rest(b);
    p.joints[kJointChest].pitch -= 4;
    p.joints[kJointRightArm].roll -= 4;
    p.joints[kJointLeftArm].roll += 4;
    p.lift = {0, -0.02f, 0};
    return p;
}

Pose Stride(const Body& b, float swing, bool run, bool mirror) {
    Pose p = Rest(b);
    float s = mirror ? -1.0f : 1.0f;
    p.joints[kJointRightThigh].pitch = swing * s;
    p.joints[kJointLeftThigh].pitch = -swing * s;
    p.joints[kJointRightShin].pitch = s > 0 ? -10 : -swing * 1.2f;
    p.joints[kJointLeftShin].pitch = s > 0 ? -swing * 1.2f : -10;
    p.joints[kJointRightArm].pitch += -swing * 0.8f * s;
    p.joints[kJointLeftArm].pitch += swing * 0.8f * s;
    if (run) {
        p.joints[kJointChest].pitch -= 12;
        p.joints[kJointRightHand].pitch = 70;
        p.joints[kJointLeftHand].pitch = 70;
    }
    p.lift = {0, run ? -0.04f : -0.02f, 0};
    return p;
}

Pose Stunned(const Body& b, bool sway) {
    Pose p = Rest(b);
    p.joints[kJointChest].pitch = -20;
    p.joints[kJointChest].roll = sway ? 8 : -8;
    p.joints[kJointHead] = {-25, sway ? 15.0f : -15.0f, sway ? 10.0f : -10.0f};
    p.joints[kJointRightArm].roll = -5;
    p.joints[kJointLeftArm].roll = 5;
    p.joints[kJointRightThigh].pitch = 15;
    p.joints[kJointRightShin].pitch = -20;
    p.lift = {0, -0.06f, 0};
    return p;
}

Pose Flinch(const Body& b) {
    Pose p = Rest(b);
    p.joints[kJointChest].pitch = 18;
    p.joints[kJointHead].pitch = 15;
    p.joints[kJointRightArm] = {-20, 0, -25};
    p.joints[kJointLeftArm] = {-20, 0, 25};
    p.lift = {0, -0.03f, 0.12f};
    return p;
}

// Lying on the back (`face` false) or face down, the hips `height` above the ground.
Pose Lying(const Body& b, bool faceDown, float tilt) {
    Pose p = Rest(b);
    p.joints[kJointBody].pitch = faceDown ? -tilt : tilt;
    p.joints[kJointChest].pitch = 0;
    p.joints[kJointRightArm] = {faceDown ? 160.0f : -150.0f, 0, -30};
    p.joints[kJointLeftArm] = {faceDown ? 160.0f : -150.0f, 0, 30};
    p.joints[kJointRightThigh].pitch = 10;
    p.joints[kJointLeftThigh].pitch = -5;
    float fall = tilt / 90.0f;
    p.lift = {0, -0.95f * fall, (faceDown ? -0.25f : 0.25f) * fall};
    return p;
}

Pose Airborne(const Body& b, float height) {
    Pose p = Rest(b);
    p.joints[kJointBody].pitch = 45;
    p.joints[kJointRightArm] = {-60, 0, -60};
    p.joints[kJointLeftArm] = {-60, 0, 60};
    p.joints[kJointRightThigh].pitch = 40;
    p.joints[kJointLeftThigh].pitch = 20;
    p.joints[kJointRightShin].pitch = -60;
    p.joints[kJointLeftShin].pitch = -40;
    p.lift = {0, height, 0.2f};
    return p;
}

Pose Kneel(const Body& b) {
    Pose p = Rest(b);
    p.joints[kJointChest].pitch = -25;
    p.joints[kJointRightThigh].pitch = 90;
    p.joints[kJointRightShin].pitch = -90;
    p.joints[kJointLeftThigh].pitch = 0;
    p.joints[kJointLeftShin].pitch = -90;
    p.joints[kJointRightArm].pitch = 30;
    p.lift = {0, -0.42f, 0};
    return p;
}

Pose Stagger(const Body& b) {
    Pose p = Rest(b);
    p.joints[kJointChest] = {10, 15, 12};
    p.joints[kJointRightArm].roll = -45;
    p.joints[kJointLeftArm].roll = 35;
    p.joints[kJointLeftThigh].pitch = -20;
    p.lift = {0.1f, -0.05f, 0.08f};
    return p;
}

Pose RaiseArms(const Body& b) {
    Pose p = Rest(b);
    p.joints[kJointRightArm] = {165, 0, -10};
    p.joints[kJointLeftArm] = {165, 0, 10};
    p.joints[kJointRightHand].pitch = 10;
    p.joints[kJointLeftHand].pitch = 10;
    p.joints[kJointHead].pitch = 20;
    return p;
}

enum Phase { kWindup, kStrike, kFollow };

Joint ArmOf(bool right) {
    return right ? kJointRightArm : kJointLeftArm;
}
Joint HandOf(bool right) {
    return right ? kJointRightHand : kJointLeftHand;
}
// The weapon frame held in that hand.
Joint WeaponIn(const Body& b, bool right) {
    return right == b.weaponOnRight ? kJointWeapon0 : kJointWeapon1;
}

Pose Slash(const Body& b, bool right, Phase phase) {
    Pose p = Guard(b);
    float s = right ? 1.0f : -1.0f;  // right arm rolls out with negative roll
    Joint arm = ArmOf(right), hand = HandOf(right), weapon = WeaponIn(b, right);
    bool both = b.twoHanded;
    switch (phase) {
        case kWindup:
            p.joints[arm] = {150, 0, -25 * s};
            p.joints[hand].pitch = 30;
            p.joints[kJointChest].yaw = 25 * s;
            break;
        case kStrike:
            p.joints[arm] = {75, 0, 35 * s};
            p.joints[hand].pitch = 0;
            p.joints[kJointChest].yaw = -30 * s;
            p.lift = {0, -0.1f, -0.2f};
            break;
        case kFollow:
            p.joints[arm] = {35, 0, 55 * s};
            p.joints[hand].pitch = 10;
            p.joints[kJointChest].yaw = -40 * s;
            p.lift = {0, -0.1f, -0.25f};
            break;
    }
    p.joints[weapon].pitch = -90;
    if (both) p.joints[ArmOf(!right)] = p.joints[arm], p.joints[ArmOf(!right)].roll += 20 * s;
    return p;
}

Pose Thrust(const Body& b, bool right, Phase phase) {
    Pose p = Guard(b);
    Joint arm = ArmOf(right), hand = HandOf(right), weapon = WeaponIn(b, right);
    float s = right ? 1.0f : -1.0f;
    switch (phase) {
        case kWindup:
            p.joints[arm] = {35, 0, -10 * s};
            p.joints[hand].pitch = 70;
            p.joints[kJointChest].yaw = 25 * s;
            p.lift = {0, -0.08f, 0.1f};
            break;
        case kStrike:
            p.joints[arm] = {90, 0, 5 * s};
            p.joints[hand].pitch = 0;
            p.joints[kJointChest] = {-10, -20 * s, 0};
            p.joints[kJointRightThigh].pitch = right ? 45 : -10;
            p.joints[kJointLeftThigh].pitch = right ? -10 : 45;
            p.lift = {0, -0.15f, -0.35f};
            break;
        case kFollow:
            p.joints[arm] = {80, 0, 0};
            p.joints[hand].pitch = 15;
            p.lift = {0, -0.12f, -0.3f};
            break;
    }
    p.joints[weapon].pitch = -90;
    if (b.twoHanded) {
        p.joints[ArmOf(!right)] = p.joints[arm];
        p.joints[HandOf(!right)].pitch = p.joints[hand].pitch + 20;
    }
    return p;
}

Pose Overhead(const Body& b, Phase phase) {
    Pose p = Guard(b);
    float arm = phase == kWindup ? 170.0f : phase == kStrike ? 70.0f : 30.0f;
    p.joints[kJointRightArm] = {arm, 0, 12};
    p.joints[kJointLeftArm] = {arm, 0, -12};
    p.joints[kJointRightHand].pitch = phase == kWindup ? 40.0f : 0.0f;
    p.joints[kJointLeftHand].pitch = phase == kWindup ? 40.0f : 0.0f;
    p.joints[kJointWeapon0].pitch = -90;
    p.joints[kJointWeapon1].pitch = -90;
    p.joints[kJointChest].pitch = phase == kWindup ? 12.0f : -28.0f;
    p.lift = phase == kWindup ? Vector3{0, 0, 0.05f} : Vector3{0, -0.18f, -0.3f};
    return p;
}

Pose Spin(const Body& b, Phase phase) {
    Pose p = Slash(b, true, kStrike);
    p.joints[kJointRightArm] = {90, 0, -70};
    p.joints[kJointLeftArm] = {90, 0, 70};
    p.joints[kJointBody].yaw = phase == kWindup ? 0.0f : phase == kStrike ? 120.0f : 240.0f;
    return p;
}

Pose Kick(const Body& b, bool right, Phase phase) {
    Pose p = Guard(b);
    Joint thigh = right ? kJointRightThigh : kJointLeftThigh;
    Joint shin = right ? kJointRightShin : kJointLeftShin;
    Joint other = right ? kJointLeftThigh : kJointRightThigh;
    switch (phase) {
        case kWindup:
            p.joints[thigh].pitch = 50;
            p.joints[shin].pitch = -95;
            break;
        case kStrike:
            p.joints[thigh] = {95, right ? 10.0f : -10.0f, 0};
            p.joints[shin].pitch = 0;
            p.joints[kJointChest].pitch = 15;
            p.lift = {0, 0, -0.15f};
            break;
        case kFollow:
            p.joints[thigh].pitch = 60;
            p.joints[shin].pitch = -40;
            break;
    }
    p.joints[other].pitch = 0;
    return p;
}

Pose Punch(const Body& b, bool right, Phase phase) {
    Pose p = Guard(b);
    Joint arm = ArmOf(right), hand = HandOf(right);
    float s = right ? 1.0f : -1.0f;
    switch (phase) {
        case kWindup:
            p.joints[arm] = {25, 0, -15 * s};
            p.joints[hand].pitch = 110;
            p.joints[kJointChest].yaw = 25 * s;
            break;
        case kStrike:
            p.joints[arm] = {90, 0, 8 * s};
            p.joints[hand].pitch = 0;
            p.joints[kJointChest].yaw = -30 * s;
            p.lift = {0, -0.08f, -0.25f};
            break;
        case kFollow:
            p.joints[arm] = {80, 0, 5 * s};
            p.joints[hand].pitch = 25;
            p.joints[kJointChest].yaw = -15 * s;
            p.lift = {0, -0.08f, -0.2f};
            break;
    }
    return p;
}

Pose Cast(const Body& b, Phase phase) {
    Pose p = Guard(b);
    float arm = phase == kWindup ? 150.0f : 90.0f;
    p.joints[kJointRightArm] = {arm, 0, phase == kWindup ? -25.0f : 10.0f};
    p.joints[kJointLeftArm] = {arm, 0, phase == kWindup ? 25.0f : -10.0f};
    p.joints[kJointRightHand].pitch = 0;
    p.joints[kJointLeftHand].pitch = 0;
    p.joints[kJointChest].pitch = phase == kWindup ? 10.0f : -5.0f;
    return p;
}

Pose Stamp(const Body& b, Phase phase) {
    Pose p = Guard(b);
    if (phase == kWindup) {
        p.joints[kJointRightThigh].pitch = 85;
        p.joints[kJointRightShin].pitch = -60;
    } else {
        p.joints[kJointRightThigh].pitch = 25;
        p.joints[kJointRightShin].pitch = -20;
        p.lift = {0, -0.15f, -0.1f};
    }
    p.joints[kJointRightArm] = {20, 0, -50};
    p.joints[kJointLeftArm] = {20, 0, 50};
    return p;
}

Pose Leap(const Body& b, Phase phase) {
    if (phase == kWindup) {
        Pose p = Guard(b);
        p.joints[kJointRightThigh].pitch = 60;
        p.joints[kJointLeftThigh].pitch = 60;
        p.joints[kJointRightShin].pitch = -100;
        p.joints[kJointLeftShin].pitch = -100;
        p.lift = {0, -0.35f, 0};
        return p;
    }
    Pose p = Overhead(b, phase == kStrike ? kWindup : kStrike);
    p.lift = phase == kStrike ? Vector3{0, 0.9f, -0.3f} : Vector3{0, -0.15f, -0.5f};
    return p;
}

Pose StrikePose(const Body& b, Style style, Phase phase, int index) {
    bool odd = index % 2 == 1;
    switch (style) {
        case kStyleSlashRight:
            return Slash(b, !odd, phase);
        case kStyleSlashLeft:
            return Slash(b, odd, phase);
        case kStyleThrust:
            return Thrust(b, true, phase);
        case kStyleOverhead:
            return Overhead(b, phase);
        case kStyleSpin:
            return Spin(b, phase);
        case kStyleKickRight:
            return Kick(b, !odd, phase);
        case kStyleKickLeft:
            return Kick(b, odd, phase);
        case kStylePunchRight:
            return Punch(b, !odd, phase);
        case kStylePunchLeft:
            return Punch(b, odd, phase);
        case kStyleCast:
            return Cast(b, phase);
        case kStyleFlurry:
            return Slash(b, index % 2 == 0, phase);
        case kStyleStamp:
            return Stamp(b, phase);
        case kStyleLeap:
            return Leap(b, phase);
        case kStyleGuard:
        case kStyleRecover:
            return Guard(b);
    }
    return Guard(b);
}

// ---- timeline -------------------------------------------------------------------------------

using Timeline = std::map<int, Pose>;

void AddCommonMotions(const Body& b, Timeline& t) {
    Pose rest = Rest(b);
    t[1] = rest;
    t[3] = Breathe(b);
    t[5] = rest;
    t[6] = Stunned(b, false);
    t[8] = Stunned(b, true);
    t[9] = Stunned(b, false);
    t[10] = rest;
    t[12] = Stride(b, 30, false, false);
    t[15] = Stride(b, 30, false, true);
    t[18] = Stride(b, 30, false, false);
    t[20] = Stride(b, 25, true, true);
    t[22] = Stride(b, 45, true, false);
    t[25] = Stride(b, 45, true, true);
    t[28] = Stride(b, 45, true, false);
    t[30] = rest;
    t[31] = Flinch(b);
    t[32] = Flinch(b);
    t[34] = Airborne(b, 0.4f);
    t[36] = Airborne(b, 0.8f);
    t[38] = Lying(b, false, 80);
    t[39] = Lying(b, false, 90);
    t[40] = Lying(b, false, 90);
    t[42] = Lying(b, false, 90);
    t[44] = Kneel(b);
    t[45] = rest;
    t[46] = Stagger(b);
    t[47] = rest;
    Pose back = Flinch(b);
    back.joints[kJointChest].pitch = 35;
    t[49] = back;
    t[51] = Lying(b, true, 45);
    t[53] = Lying(b, true, 90);
    t[56] = Lying(b, true, 90);
    t[58] = Kneel(b);
    t[60] = rest;
    t[61] = RaiseArms(b);
    t[62] = RaiseArms(b);
    t[63] = rest;
}

void AddAttack(const Body& b, const Motion& m, Timeline& t) {
    Pose ready = Guard(b);
    if (m.style == kStyleRecover) {
        t[m.start] = ready;
        t[m.end] = Rest(b);
        return;
    }
    t[m.start] = ready;
    int last = m.start;
    bool lastWasStrike = false;
    int index = 0;
    for (const Window& w : m.windows) {
        // The strike pose sits at the key nearest the middle of the window; the wind-up just
        // before it, so that the weapon travels through the window.
        float middle = (w.from + w.to) * 0.5f;
        int strike = std::max(last + 1, static_cast<int>(std::floor(middle + 0.5f)));
        // Strikes on neighbouring keys would hold the pose; draw back in between.
        if (strike == last + 1 && lastWasStrike) ++strike;
        if (strike > m.end) break;
        if (strike - 1 > last) t[strike - 1] = StrikePose(b, m.style, kWindup, index);
        t[strike] = StrikePose(b, m.style, kStrike, index);
        last = strike;
        lastWasStrike = true;
        if (strike + 1 < m.end && strike + 1 < static_cast<int>(std::ceil(w.to)) + 1) {
            t[strike + 1] = StrikePose(b, m.style, kFollow, index);
            last = strike + 1;
            lastWasStrike = false;
        }
        ++index;
    }
    if (m.windows.empty() && m.end - m.start >= 2) {
        t[m.start + 1] = StrikePose(b, m.style, kWindup, 0);
        t[m.end - 1] = StrikePose(b, m.style, kStrike, 0);
    }
    t[m.end] = ready;
}

std::array<float, 4> Quaternion(Euler e) {
    auto axis = [](float deg, float x, float y, float z) {
        float h = deg * kDegree * 0.5f;
        return std::array<float, 4>{std::cos(h), x * std::sin(h), y * std::sin(h), z * std::sin(h)};
    };
    auto mul = [](std::array<float, 4> a, std::array<float, 4> b) {
        return std::array<float, 4>{a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3],
                                    a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2],
                                    a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1],
                                    a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0]};
    };
    return mul(mul(axis(e.yaw, 0, 1, 0), axis(e.pitch, 1, 0, 0)), axis(e.roll, 0, 0, 1));
}

Vector3 Scaled(Vector3 v, float s) {
    return v * s;
}

xfile::Frame BuildFrame(const Body& b, Joint j, const Pose& rest) {
    xfile::Frame f;
    f.name = models::JointName(b, j);
    Vector3 offset = Scaled(RestOffset(b, j) + (j == kJointBody ? rest.lift : Vector3{}), b.scale);
    std::array<float, 4> q = Quaternion(rest.joints[j]);
    f.transform = RotationTranslation(q.data(), offset);
    MeshBuilder mb;
    AddJointMesh(mb, b, j);
    if (mb.FaceCount() > 0) {
        xfile::Mesh mesh = mb.Take();
        for (Vector3& v : mesh.vertices)
            v = v * b.scale;
        if (j == kJointWeapon0 && !b.weaponMesh0.empty())
            mesh.name = b.weaponMesh0;
        else if (j == kJointWeapon1 && !b.weaponMesh1.empty())
            mesh.name = b.weaponMesh1;
        else
            mesh.name =
                "Mesh" + std::to_string(kFrameNumbers[j]) + "_" + b.prefix + "_" + kPartNames[j];
        f.meshes.push_back(std::move(mesh));
    }
    for (int c = 0; c < kJointCount; ++c) {
        auto child = static_cast<Joint>(c);
        if (child == kJointBody || ParentOf(b, child) != j) continue;
        if ((child == kJointWeapon0 && b.weapon0 == 0 && b.weaponMesh0.empty()) ||
            (child == kJointWeapon1 && b.weapon1 == 0 && b.weaponMesh1.empty()))
            continue;
        f.children.push_back(BuildFrame(b, child, rest));
    }
    return f;
}

bool HasJoint(const Body& b, Joint j) {
    if (j == kJointWeapon0) return b.weapon0 != 0 || !b.weaponMesh0.empty();
    if (j == kJointWeapon1) return b.weapon1 != 0 || !b.weaponMesh1.empty();
    return true;
}

}  // namespace

std::string JointName(const Body& body, Joint joint) {
    std::string part = joint == kJointWeapon0 ? body.weaponPart0 : kPartNames[joint];
    return "Frame" + std::to_string(kFrameNumbers[joint]) + "_" + body.prefix + "_" + part;
}

std::vector<int> KeyTimes(const std::vector<Motion>& attacks) {
    Body b;
    Timeline t;
    AddCommonMotions(b, t);
    for (const Motion& m : attacks)
        AddAttack(b, m, t);
    std::vector<int> times;
    for (const auto& [time, pose] : t)
        times.push_back(time);
    return times;
}

xfile::File BuildActor(const Body& b, const std::vector<Motion>& attacks) {
    Timeline t;
    AddCommonMotions(b, t);
    for (const Motion& m : attacks)
        AddAttack(b, m, t);
    xfile::File file;
    file.frames.push_back(BuildFrame(b, kJointBody, t.at(1)));
    xfile::AnimationSet set;
    set.name = "Anim_" + b.prefix;
    for (int j = 0; j < kJointCount; ++j) {
        auto joint = static_cast<Joint>(j);
        if (!HasJoint(b, joint)) continue;
        xfile::Animation a;
        a.frameName = models::JointName(b, joint);
        xfile::AnimationKey rotation{xfile::KeyType::kRotation, {}};
        xfile::AnimationKey position{xfile::KeyType::kPosition, {}};
        std::array<float, 4> previous{1, 0, 0, 0};
        for (const auto& [time, pose] : t) {
            std::array<float, 4> q = Quaternion(pose.joints[j]);
            // Keep neighbouring keys on the same side so that they turn the short way.
            float dot =
                q[0] * previous[0] + q[1] * previous[1] + q[2] * previous[2] + q[3] * previous[3];
            if (dot < 0)
                for (float& v : q)
                    v = -v;
            previous = q;
            rotation.keys.push_back({static_cast<uint32_t>(time), {q[0], q[1], q[2], q[3]}});
            Vector3 p = Scaled(RestOffset(b, joint) + (joint == kJointBody ? pose.lift : Vector3{}),
                               b.scale);
            position.keys.push_back({static_cast<uint32_t>(time), {p.x, p.y, p.z}});
        }
        a.keys.push_back(std::move(rotation));
        a.keys.push_back(std::move(position));
        set.animations.push_back(std::move(a));
    }
    file.animationSets.push_back(std::move(set));
    return file;
}

}  // namespace models
