// A picture of pic/ loaded as a texture, as the game loads its textures: the texture surface is
// made at the size the file claims and the pixels are copied into it, with and without the
// colour key; the copy stays inside both the file's bytes and the surface.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/textures.h"
#include "fuzz/picture_size.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {

constexpr char kPath[] = "pic/fire";

void RemoveFiles() {
    std::remove(kPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::ClaimsALargerPicture(data, size)) return -1;  // kept out of the corpus
    fuzz::EnterScratchFolder("texture", {"pic"}, RemoveFiles);
    fuzz::WriteInput(kPath, data, size);
    host::InstallTestHost();
    g_pixelFormat = {11, 5, 0, 5, 6, 5, 0xF800, 0x07E0, 0x001F};
    if (DirectDrawCreate(nullptr, &g_directDraw, nullptr) != DD_OK) std::abort();
    for (BOOL colorKey : {TRUE, FALSE}) {
        TextureEntry entry{};
        if (LoadTexture(kPath, nullptr, entry, colorKey)) {
            IDirectDrawSurface* surface = nullptr;
            if (FAILED(entry.texture->QueryInterface(IID_IDirectDrawSurface,
                                                     reinterpret_cast<void**>(&surface)))) {
                std::abort();
            }
            DDSURFACEDESC desc{};
            desc.dwSize = sizeof desc;
            if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
                // Every row of the surface is there to be read to its last pixel.
                const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
                uint32_t sum = 0;
                for (DWORD y = 0; y < desc.dwHeight; ++y)
                    sum += *reinterpret_cast<const uint16_t*>(bytes + y * desc.lPitch +
                                                              (desc.dwWidth - 1) * 2);
                surface->Unlock(nullptr);
                if (sum == 0xFFFFFFFFu) std::abort();  // keeps the reads
            }
            surface->Release();
        }
        ReleaseObject(entry.texture);
    }
    ReleaseObject(g_directDraw);
    return 0;
}
