// The options file "dat/opt.dat" read as at start-up: the integers taken from its text, the
// difficulty held to its range and the display size taken only from a known screen mode.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/options.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {

constexpr char kPath[] = "dat/opt.dat";

void RemoveFiles() {
    std::remove(kPath);
}

bool KnownDisplay() {
    constexpr struct {
        int width;
        int height;
    } kSizes[] = {{0, 0}, {320, 240}, {480, 360}, {640, 480}, {800, 600}};
    for (const auto& size : kSizes) {
        if (g_screenWidth == size.width && g_screenHeight == size.height) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchFolder("options", {"dat"}, RemoveFiles);
    fuzz::ReplaceInput(kPath, data, size);
    host::InstallTestHost();
    LoadOptions();
    if (g_difficulty < 0 || g_difficulty > 2 || !KnownDisplay()) std::abort();
    if ((g_screenWidth != 0) != (g_screenMode >= 0 && g_screenMode <= 3)) std::abort();
    return 0;
}
