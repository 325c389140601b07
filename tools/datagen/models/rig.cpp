// The rig's skeleton and the timeline that keys its poses into one animation set.
#include "models/rig.h"

#include <cmath>
#include <map>

#include "models/rig_parts.h"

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

using namespace rig;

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

// The key nearest `time`; halfway between two keys, the earlier.
int NearestKey(float time) {
    return static_cast<int>(std::ceil(time - 0.5f));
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
    int index = 0;
    for (size_t i = 0; i < m.windows.size(); ++i) {
        const Window& w = m.windows[i];
        // The hit test sees the poses from the window's first time to its last: the strike pose
        // sits at the key nearest the first and the follow-through at the key nearest the last,
        // or at least on the key after the strike, so that the weapon is at the target from the
        // window's first step to its last and moves through it; the wind-up lies on the key
        // before, when that key is free. A time halfway between two keys takes the earlier one.
        // A window whose strike falls on the key after the one before keeps that key for it, and
        // the same strike on neighbouring keys holds its pose.
        const int strike = std::max(last + 1, NearestKey(w.from));
        // The end key holds the ready pose.
        if (strike >= m.end) break;
        if (strike - 1 > last) t[strike - 1] = StrikePose(b, m.style, kWindup, index, w.lead);
        t[strike] = StrikePose(b, m.style, kStrike, index, w.lead);
        last = strike;
        int follow = std::min(std::max(strike + 1, NearestKey(w.to)), m.end - 1);
        if (i + 1 < m.windows.size())
            follow = std::min(follow, NearestKey(m.windows[i + 1].from) - 1);
        if (follow > strike) {
            t[follow] = StrikePose(b, m.style, kFollow, index, w.lead);
            last = follow;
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
