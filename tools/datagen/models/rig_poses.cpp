// The rig's poses: rest, guard, walking and running, hits and falls, and the strikes of every
// style in their three phases.
#include "models/rig_parts.h"

namespace models::rig {

namespace {

// Both hands on one grip in front of the chest: the arms `reach` degrees forward and turned in,
// the forearms `bend` degrees more, and the weapon at `aim` degrees above the horizontal (below it
// when negative) whatever the chest's lean, so that its point stays in front of the body.
void Grip(Pose& p, float reach, float bend, float aim) {
    p.joints[kJointRightArm] = {reach, 0, 15};
    p.joints[kJointLeftArm] = {reach, 0, -15};
    p.joints[kJointRightHand].pitch = bend;
    p.joints[kJointLeftHand].pitch = bend;
    p.joints[kJointWeapon0].pitch = aim - reach - bend - p.joints[kJointChest].pitch;
}

}  // namespace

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
    // A two-handed weapon is held with its point forward, a little raised.
    if (b.twoHanded) Grip(p, 45, 60, 30);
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

namespace {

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

// A two-handed sweep: raised over the leading shoulder, level through the front at chest height,
// and on across to the other side, the point forward all through the blow.
Pose TwoHandSlash(const Body& b, bool right, Phase phase) {
    Pose p = Guard(b);
    const float s = right ? 1.0f : -1.0f;
    switch (phase) {
        case kWindup:
            p.joints[kJointChest].yaw = 45 * s;
            Grip(p, 130, 20, 70);
            break;
        case kStrike:
            p.joints[kJointChest].yaw = -5 * s;
            Grip(p, 75, 10, 0);
            p.lift = {0, -0.1f, -0.2f};
            break;
        case kFollow:
            p.joints[kJointChest].yaw = -45 * s;
            Grip(p, 65, 10, -10);
            p.lift = {0, -0.1f, -0.25f};
            break;
    }
    return p;
}

// A two-handed thrust: drawn back level at the hip, driven straight out at chest height.
Pose TwoHandThrust(const Body& b, bool right, Phase phase) {
    Pose p = Guard(b);
    const float s = right ? 1.0f : -1.0f;
    switch (phase) {
        case kWindup:
            p.joints[kJointChest].yaw = 25 * s;
            Grip(p, 30, 70, 0);
            p.lift = {0, -0.08f, 0.1f};
            break;
        case kStrike:
            p.joints[kJointChest].yaw = -10 * s;
            Grip(p, 85, 5, -3);
            p.joints[kJointRightThigh].pitch = right ? 45 : -10;
            p.joints[kJointLeftThigh].pitch = right ? -10 : 45;
            p.lift = {0, -0.15f, -0.35f};
            break;
        case kFollow:
            Grip(p, 75, 15, -5);
            p.lift = {0, -0.12f, -0.3f};
            break;
    }
    return p;
}

// A two-handed chop: raised over the head, down to level in front of the chest, and on a little
// lower, the point never reaching the ground.
Pose TwoHandOverhead(const Body& b, Phase phase) {
    Pose p = Guard(b);
    switch (phase) {
        case kWindup:
            p.joints[kJointChest].pitch = 10;
            Grip(p, 160, 20, 110);
            p.lift = {0, 0, 0.05f};
            break;
        case kStrike:
            p.joints[kJointChest].pitch = -20;
            Grip(p, 80, 5, -5);
            p.lift = {0, -0.18f, -0.3f};
            break;
        case kFollow:
            p.joints[kJointChest].pitch = -25;
            Grip(p, 60, 10, -20);
            p.lift = {0, -0.2f, -0.3f};
            break;
    }
    return p;
}

// A two-handed wide sweep: the whole body turned away to the right, round through the front with
// the weapon held level, and on round to the left, so that the point passes in front at the
// strike.
Pose TwoHandSpin(const Body& b, Phase phase) {
    Pose p = Guard(b);
    Grip(p, 80, 5, 0);
    p.joints[kJointBody].yaw = phase == kWindup ? 100.0f : phase == kStrike ? 0.0f : -100.0f;
    p.lift = {0, -0.1f, 0};
    return p;
}

Pose Slash(const Body& b, bool right, Phase phase) {
    if (b.twoHanded) return TwoHandSlash(b, right, phase);
    Pose p = Guard(b);
    float s = right ? 1.0f : -1.0f;  // right arm rolls out with negative roll
    Joint arm = ArmOf(right), hand = HandOf(right), weapon = WeaponIn(b, right);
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
    return p;
}

Pose Thrust(const Body& b, bool right, Phase phase) {
    if (b.twoHanded) return TwoHandThrust(b, right, phase);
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
    return p;
}

Pose Overhead(const Body& b, Phase phase) {
    if (b.twoHanded) return TwoHandOverhead(b, phase);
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
    if (b.twoHanded) return TwoHandSpin(b, phase);
    Pose p = Slash(b, true, kStrike);
    p.joints[kJointRightArm] = {90, 0, -70};
    p.joints[kJointLeftArm] = {90, 0, 70};
    // Both blades carry on the line of the outstretched arms, so that their tips sweep the circle
    // round the body at chest height.
    p.joints[kJointRightHand].pitch = 0;
    p.joints[kJointLeftHand].pitch = 0;
    p.joints[kJointWeapon0].pitch = -90;
    p.joints[kJointWeapon1].pitch = -90;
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
    // After the release the arms sink a little, so that a cast whose release falls at the start of
    // its window still moves its hands through the window.
    float arm = phase == kWindup ? 150.0f : phase == kStrike ? 90.0f : 70.0f;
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

}  // namespace

Pose StrikePose(const Body& b, Style style, Phase phase, int index, Lead lead) {
    const bool odd = index % 2 == 1;
    // The style's side, unless the window names its own.
    auto side = [lead](bool right) { return lead == kLeadOfStyle ? right : lead == kLeadRight; };
    switch (style) {
        case kStyleSlashRight:
            return Slash(b, side(!odd), phase);
        case kStyleSlashLeft:
            return Slash(b, side(odd), phase);
        case kStyleThrust:
            // One-handed thrusts come from the right; a two-handed weapon's thrusts in a row
            // come from either side in turn.
            return Thrust(b, side(!(odd && b.twoHanded)), phase);
        case kStyleOverhead:
            return Overhead(b, phase);
        case kStyleSpin:
            return Spin(b, phase);
        case kStyleKickRight:
            return Kick(b, side(!odd), phase);
        case kStyleKickLeft:
            return Kick(b, side(odd), phase);
        case kStylePunchRight:
            return Punch(b, side(!odd), phase);
        case kStylePunchLeft:
            return Punch(b, side(odd), phase);
        case kStyleCast:
            return Cast(b, phase);
        case kStyleFlurry:
            return Slash(b, side(!odd), phase);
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

}  // namespace models::rig
