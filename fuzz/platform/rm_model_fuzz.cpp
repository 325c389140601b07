// A parsed model file built into Retained Mode frames, meshes and animations, then posed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "d3drm/rm_animation.h"
#include "xfile/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xfile::File file;
    if (xfile::Read(std::string_view(reinterpret_cast<const char*>(data), size), file) !=
        xfile::ReadResult::kOk)
        return 0;
    auto* parent = new rm::FrameImpl;
    auto* set = new rm::AnimationSetImpl;
    set->Build(file, parent, "");
    for (float time : {-1.0f, 0.0f, 1.0f, 2.5f, 1e9f})
        set->SetTime(time);
    D3DVECTOR position;
    parent->GetPosition(nullptr, &position);
    set->Release();
    parent->Release();
    return 0;
}
