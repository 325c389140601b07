// The BMP reader of the textures that model files name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3drm/rm_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    if (rm::TextureImpl* texture = rm::DecodeBmpTexture(bytes, &error)) texture->Release();
    return 0;
}
