// The BMP reader behind every picture and texture: whatever the headers claim, reading and
// converting stays inside the bytes the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bitmap_surfaces.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_pixelFormat = {11, 5, 0, 5, 6, 5, 0xF800, 0x07E0, 0x001F};
    const std::string& path = fuzz::ScratchFile("bitmap", "t.bmp");
    fuzz::WriteInput(path.c_str(), data, size);
    BitmapInfo info;
    std::vector<BYTE> pixels;
    if (!ReadBitmapFile(path.c_str(), info, pixels)) return 0;
    IDirectDrawSurface* none = nullptr;  // converts without a surface to write into
    CopyBitmapToSurface(&none, info, pixels.data(), 0);
    return 0;
}
