#pragma once
// Animation sets: key-framed local transforms of named frames, posed all at once by SetTime.
#include <vector>

#include "d3drm/rm_frame.h"
#include "d3drm/rm_mesh.h"

namespace rm {

class AnimationSetImpl final : public Object<IDirect3DRMAnimationSet> {
public:
    HRESULT Load(LPVOID filename, LPVOID name, D3DRMLOADOPTIONS options,
                 D3DRMLOADTEXTURECALLBACK callback, LPVOID arg, LPDIRECT3DRMFRAME parent) override;
    HRESULT SetTime(D3DVALUE time) override;

    // Builds `file` below `parent` and adds its animations (internal: the loader and tests).
    void Build(const xfile::File& file, FrameImpl* parent, const std::string& modelFolder);

protected:
    std::span<const IID> Interfaces() const override;

private:
    template <class T>
    struct Key {
        float time;
        T value;
    };
    struct Track {
        FrameImpl* frame = nullptr;  // one reference
        Affine base;                 // the frame's matrix from the file
        std::vector<Key<Quat>> rotations;
        std::vector<Key<Vec3>> scales;
        std::vector<Key<Vec3>> positions;
        std::vector<Key<Affine>> matrices;
    };

    ~AnimationSetImpl() override;
    static Affine Pose(const Track& track, float time);

    std::vector<Track> tracks_;
};

}  // namespace rm
