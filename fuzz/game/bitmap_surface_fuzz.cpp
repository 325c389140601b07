// A BMP read into a real 16-bit off-screen surface with its colour key, as the game loads every
// picture: the copy stays inside both the file's bytes and the surface.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "fuzz/picture_size.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::ClaimsALargerPicture(data, size)) return -1;  // kept out of the corpus
    const std::string& path = fuzz::ScratchFile("bitmap-surface", "t.bmp");
    fuzz::WriteInput(path.c_str(), data, size);

    host::InstallTestHost();
    g_pixelFormat = {11, 5, 0, 5, 6, 5, 0xF800, 0x07E0, 0x001F};
    if (DirectDrawCreate(nullptr, &g_directDraw, nullptr) != DD_OK) std::abort();
    IDirectDrawSurface* surface = nullptr;
    for (BOOL colorKey : {TRUE, FALSE}) {
        if (LoadBitmapSurface(path.c_str(), &surface, colorKey, FALSE)) {
            DDSURFACEDESC desc{};
            desc.dwSize = sizeof desc;
            if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
                surface->Unlock(nullptr);
            }
        }
        ReleaseObject(surface);
    }
    ReleaseObject(g_directDraw);
    return 0;
}
