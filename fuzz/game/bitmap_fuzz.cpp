// The BMP reader behind every picture and texture: whatever the headers claim, reading and
// converting stays inside the bytes the file holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bitmap_surfaces.h"

namespace {

// One scratch file for every input, removed when the program ends.
struct Scratch {
    std::string path;
    Scratch() {
        char pattern[] = "/tmp/tollan-bitmap-fuzz-XXXXXX";
        int fd = mkstemp(pattern);
        if (fd >= 0) close(fd);
        path = pattern;
    }
    ~Scratch() { unlink(path.c_str()); }
};

const std::string& ScratchFile() {
    static const Scratch scratch;
    return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_pixelFormat = {11, 5, 0, 5, 6, 5, 0xF800, 0x07E0, 0x001F};
    FILE* file = std::fopen(ScratchFile().c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    BitmapInfo info;
    std::vector<BYTE> pixels;
    if (!ReadBitmapFile(ScratchFile().c_str(), info, pixels)) return 0;
    IDirectDrawSurface* none = nullptr;  // converts without a surface to write into
    CopyBitmapToSurface(&none, info, pixels.data(), 0);
    return 0;
}
