/*
 * Builds and reads the key frames of animations. One half turns directions and angles into
 * quaternions stored as (w, x, y, z) and appends keys to a track; the other finds the keys around
 * a time and blends their values. Sampling scans a track from its front, so keys must be appended
 * in ascending time order.
 */
#include "models/keyframes.h"

#include <cmath>

namespace models {
namespace {

float Dot4(const Quat& a, const Quat& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// The two keys of `key` round time t and the fraction of the way from the first to the second.
struct Bracket {
    // Points into the sampled key's own values, so a bracket is valid only while that track is
    // left unchanged.
    const std::vector<float>* from;
    const std::vector<float>* to;
    float f;
};

// Times outside the track hold its first or last key, since both ends then meet on one key and the
// fraction is 0. With keys at 40 and 44, t = 41 gives 0.25. Returns false only for an empty track.
bool FindBracket(const xfile::AnimationKey& key, float t, Bracket& b) {
    if (key.keys.empty()) return false;
    const xfile::TimedKey* before = &key.keys.front();
    const xfile::TimedKey* after = nullptr;
    for (const xfile::TimedKey& k : key.keys) {
        if (static_cast<float>(k.time) <= t) before = &k;
        if (static_cast<float>(k.time) >= t) {
            after = &k;
            break;
        }
    }
    if (!after) after = &key.keys.back();
    const float span = static_cast<float>(after->time) - static_cast<float>(before->time);
    b = {&before->values, &after->values,
         span > 0 ? (t - static_cast<float>(before->time)) / span : 0.0f};
    return true;
}

const xfile::AnimationKey* KeyOfType(const xfile::Animation& a, xfile::KeyType type) {
    for (const xfile::AnimationKey& k : a.keys)
        if (k.type == type) return &k;
    return nullptr;
}

}  // namespace

// The forward direction becomes the frame's +z and must not be zero or vertical, or the cross
// product for x vanishes. Forward (1, 0, 0) gives about (0.707, 0, 0.707, 0), the same as a Yaw of
// 90 degrees.
Quat LookRotation(Vector3 forward) {
    Vector3 z = Normalize(forward);
    Vector3 x = Normalize(Cross({0, 1, 0}, z));
    Vector3 y = Cross(z, x);
    // The rows of the matrix are the frame's axes, converted to the quaternion the files store.
    const float m[3][3] = {{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}};
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quat q;
    // Each branch divides by the largest component, so a half turn, where w is 0, never divides by
    // zero.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {0.25f * s, (m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {(m[1][2] - m[2][1]) / s, 0.25f * s, (m[0][1] + m[1][0]) / s, (m[2][0] + m[0][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[2][0] - m[0][2]) / s, (m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s};
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][1] - m[1][0]) / s, (m[2][0] + m[0][2]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s};
    }
    return q;
}

Quat Yaw(float angle) {
    return {std::cos(angle * 0.5f), 0, std::sin(angle * 0.5f), 0};
}

Quat Slerp(Quat a, Quat b, float f) {
    float d = Dot4(a, b);
    // q and -q are the same rotation; negating one takes the shorter way round.
    if (d < 0) {
        for (float& v : b)
            v = -v;
        d = -d;
    }
    float wa = 1 - f, wb = f;
    // Nearly equal rotations keep the linear weights, as the sine would approach zero; rounding
    // above 1 also stays out of acos.
    if (d < 0.9995f) {
        const float angle = std::acos(d);
        const float s = std::sin(angle);
        wa = std::sin((1 - f) * angle) / s;
        wb = std::sin(f * angle) / s;
    }
    Quat q{wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2],
           wa * a[3] + wb * b[3]};
    const float length = std::sqrt(Dot4(q, q));
    for (float& v : q)
        v /= length;
    return q;
}

void AddRotationKey(xfile::AnimationKey& key, uint32_t time, Quat q) {
    if (!key.keys.empty()) {
        const std::vector<float>& p = key.keys.back().values;
        // Keeps neighbouring keys in the same hemisphere, so blending their stored values directly
        // doesn't take the long way round.
        if (q[0] * p[0] + q[1] * p[1] + q[2] * p[2] + q[3] * p[3] < 0)
            for (float& v : q)
                v = -v;
    }
    key.keys.push_back({time, {q[0], q[1], q[2], q[3]}});
}

void AddVectorKey(xfile::AnimationKey& key, uint32_t time, Vector3 v) {
    key.keys.push_back({time, {v.x, v.y, v.z}});
}

Quat SampleRotation(const xfile::Animation& a, float t, Quat restRotation) {
    const xfile::AnimationKey* key = KeyOfType(a, xfile::KeyType::kRotation);
    Bracket b;
    // A missing, empty or too short track yields the caller's rest value.
    if (!key || !FindBracket(*key, t, b) || b.from->size() < 4 || b.to->size() < 4)
        return restRotation;
    const std::vector<float>& p = *b.from;
    const std::vector<float>& q = *b.to;
    return Slerp({p[0], p[1], p[2], p[3]}, {q[0], q[1], q[2], q[3]}, b.f);
}

Vector3 SamplePosition(const xfile::Animation& a, float t, Vector3 restPosition) {
    const xfile::AnimationKey* key = KeyOfType(a, xfile::KeyType::kPosition);
    Bracket b;
    if (!key || !FindBracket(*key, t, b) || b.from->size() < 3 || b.to->size() < 3)
        return restPosition;
    const std::vector<float>& p = *b.from;
    const std::vector<float>& q = *b.to;
    return {p[0] + (q[0] - p[0]) * b.f, p[1] + (q[1] - p[1]) * b.f, p[2] + (q[2] - p[2]) * b.f};
}

}  // namespace models
