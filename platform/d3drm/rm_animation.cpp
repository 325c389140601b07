#include "d3drm/rm_animation.h"

#include <algorithm>
#include <map>

#include "host/faults.h"

namespace rm {
namespace {

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
Quat Lerp(Quat a, Quat b, float t) {
    return Slerp(a, b, t);
}
Affine Lerp(const Affine& a, const Affine& b, float t) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        r.SetRow(i, Lerp(a.Row(i), b.Row(i), t));
    r.t = Lerp(a.t, b.t, t);
    return r;
}

// The value at `time`: between two keys interpolated; before the first key the first, after the
// last key the last.
template <class Key>
auto Sample(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    const float t = span > 0 ? (time - previous->time) / span : 0.0f;
    return Lerp(previous->value, next->value, t);
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

Affine Rows3(const Affine& a) {
    Affine r = a;
    r.t = {};
    return r;
}

// The rotation part of a matrix without its scale.
Affine Unscaled(const Affine& a) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        r.SetRow(i, Normalize(a.Row(i), r.Row(i)));
    return r;
}

void BuildFrames(const std::vector<xfile::Frame>& frames, FrameImpl* parent,
                 const std::string& folder, std::map<std::string, FrameImpl*>& byName) {
    for (const xfile::Frame& source : frames) {
        auto* frame = new FrameImpl;
        frame->Rename(source.name);
        frame->SetLocal(Affine::FromMatrix16(source.transform.m));
        parent->Attach(frame);
        frame->Release();  // the parent holds it
        if (!source.name.empty()) byName.emplace(source.name, frame);
        for (const xfile::Mesh& mesh : source.meshes) {
            auto* builder = new MeshBuilderImpl;
            builder->Rename(mesh.name);
            builder->Build(mesh, folder);
            frame->AddVisual(builder);
            builder->Release();
        }
        BuildFrames(source.children, frame, folder, byName);
    }
}

}  // namespace

std::span<const IID> AnimationSetImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject};
    return kIds;
}

AnimationSetImpl::~AnimationSetImpl() {
    for (Track& track : tracks_)
        track.frame->Release();
}

void AnimationSetImpl::Build(const xfile::File& file, FrameImpl* parent,
                             const std::string& modelFolder) {
    std::map<std::string, FrameImpl*> byName;
    for (const xfile::Mesh& mesh : file.meshes) {
        auto* builder = new MeshBuilderImpl;
        builder->Rename(mesh.name);
        builder->Build(mesh, modelFolder);
        parent->AddVisual(builder);
        builder->Release();
    }
    BuildFrames(file.frames, parent, modelFolder, byName);

    for (const xfile::AnimationSet& set : file.animationSets) {
        for (const xfile::Animation& animation : set.animations) {
            const auto found = byName.find(animation.frameName);
            if (found == byName.end()) continue;  // animates no frame of this file
            Track track;
            track.frame = found->second;
            track.frame->AddRef();
            track.base = track.frame->Local();
            for (const xfile::AnimationKey& key : animation.keys) {
                for (const xfile::TimedKey& k : key.keys) {
                    const float t = static_cast<float>(k.time);
                    const std::vector<float>& v = k.values;
                    switch (key.type) {
                        case xfile::KeyType::kRotation:
                            track.rotations.push_back({t, {v[0], v[1], v[2], v[3]}});
                            break;
                        case xfile::KeyType::kScale:
                            track.scales.push_back({t, {v[0], v[1], v[2]}});
                            break;
                        case xfile::KeyType::kPosition:
                            track.positions.push_back({t, {v[0], v[1], v[2]}});
                            break;
                        case xfile::KeyType::kMatrix:
                            track.matrices.push_back({t, Affine::FromMatrix16(v.data())});
                            break;
                    }
                }
            }
            SortByTime(track.rotations);
            SortByTime(track.scales);
            SortByTime(track.positions);
            SortByTime(track.matrices);
            tracks_.push_back(std::move(track));
        }
    }
}

// Scale, then rotation, then translation; a kind without keys keeps the file's matrix part.
Affine AnimationSetImpl::Pose(const Track& track, float time) {
    if (!track.matrices.empty()) return Sample(track.matrices, time);
    Affine pose;
    if (!track.rotations.empty()) {
        pose = Affine::FromQuat(Sample(track.rotations, time));
    } else {
        pose = track.scales.empty() ? Rows3(track.base) : Unscaled(track.base);
    }
    if (!track.scales.empty()) {
        const Vec3 s = Sample(track.scales, time);
        pose = Affine::Scale(s.x, s.y, s.z) * pose;
    }
    pose.t = track.positions.empty() ? track.base.t : Sample(track.positions, time);
    return pose;
}

HRESULT AnimationSetImpl::SetTime(D3DVALUE time) {
    for (const Track& track : tracks_)
        track.frame->SetLocal(Pose(track, time));
    return D3DRM_OK;
}

HRESULT AnimationSetImpl::Load(LPVOID filename, LPVOID, D3DRMLOADOPTIONS, D3DRMLOADTEXTURECALLBACK,
                               LPVOID, LPDIRECT3DRMFRAME parent) {
    if (faults::ShouldFail("IDirect3DRMAnimationSet::Load")) return D3DRMERR_FILENOTFOUND;
    FrameImpl* parentFrame = ImplOf<FrameImpl>(parent);
    if (parentFrame == nullptr) return D3DRMERR_BADOBJECT;
    xfile::File file;
    std::string hostPath;
    const HRESULT result = ReadModel(filename, file, hostPath);
    if (FAILED(result)) return result;
    Build(file, parentFrame, FolderOf(hostPath));
    return D3DRM_OK;
}

}  // namespace rm
