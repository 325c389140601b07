#pragma once
// Keys of the animation sets written by hand (the cut-scenes): rotations that look along a
// direction, turns about y, and animations keyed once per whole time from a pose function.
#include <array>
#include <string>
#include <utility>

#include "models/geometry.h"
#include "xfile/xfile.h"

namespace models {

// A rotation as the model files store it: w, x, y, z.
using Quat = std::array<float, 4>;

// The rotation whose frame looks along `forward` (its +z) with +y as near up as it can.
Quat LookRotation(Vector3 forward);
// A turn of `angle` radians about +y.
Quat Yaw(float angle);
// The rotation a fraction `f` of the way from `a` to `b`, the short way round.
Quat Slerp(Quat a, Quat b, float f);

// Appends a key, kept on the side of the one before so that neighbouring keys turn the short way.
void AddRotationKey(xfile::AnimationKey& key, uint32_t time, Quat q);
void AddVectorKey(xfile::AnimationKey& key, uint32_t time, Vector3 v);

// An animation of `frame` with one rotation and one position key per whole time 0 .. last;
// `poseAt(t)` gives the pair (rotation, position) at time t.
template <typename PoseAt>
xfile::Animation KeyedAnimation(const std::string& frame, int last, PoseAt poseAt) {
    xfile::Animation a;
    a.name = "Anim_" + frame;
    a.frameName = frame;
    xfile::AnimationKey rotation{xfile::KeyType::kRotation, {}};
    xfile::AnimationKey position{xfile::KeyType::kPosition, {}};
    for (int t = 0; t <= last; ++t) {
        auto [q, p] = poseAt(static_cast<float>(t));
        AddRotationKey(rotation, static_cast<uint32_t>(t), q);
        AddVectorKey(position, static_cast<uint32_t>(t), p);
    }
    a.keys.push_back(std::move(rotation));
    a.keys.push_back(std::move(position));
    return a;
}

// The rotation and position an animation's keys give at time t, as Retained Mode plays them:
// linear positions, spherical rotations, the first key before it and the last after it. A kind
// without keys gives `restRotation` or `restPosition`.
Quat SampleRotation(const xfile::Animation& a, float t, Quat restRotation);
Vector3 SamplePosition(const xfile::Animation& a, float t, Vector3 restPosition);

}  // namespace models
