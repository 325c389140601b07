#pragma once
// Golden pictures: stored as binary PPM under tests/fixtures/golden; a test program started with
// --update-golden (or with TOLLAN_UPDATE_GOLDEN set) rewrites them instead of comparing.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

inline bool UpdateGolden() {
    if (std::getenv("TOLLAN_UPDATE_GOLDEN")) return true;
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string argument;
    while (std::getline(cmdline, argument, '\0')) {
        if (argument == "--update-golden") return true;
    }
    return false;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(TOLLAN_FIXTURES_DIR) + "/golden/" + name + ".ppm";
}

// Rows [top, bottom) of a 565 picture as PPM bytes; each channel widened without loss.
inline std::string EncodePpm(const std::vector<uint16_t>& pixels, int width, int top, int bottom) {
    std::ostringstream out;
    out << "P6\n" << width << " " << (bottom - top) << "\n255\n";
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t p = pixels[static_cast<size_t>(y) * width + x];
            out.put(static_cast<char>((p >> 11) << 3));
            out.put(static_cast<char>((p >> 5 & 0x3F) << 2));
            out.put(static_cast<char>((p & 0x1F) << 3));
        }
    }
    return out.str();
}

// Compares with the stored picture, or stores it; returns a failure text or "".
inline std::string CheckGolden(const std::string& name, const std::string& ppm) {
    const std::string path = GoldenPath(name);
    if (UpdateGolden()) {
        std::ofstream(path, std::ios::binary) << ppm;
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "no golden picture " + path + " (run with --update-golden)";
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (stored != ppm) return "the picture differs from " + path;
    return "";
}

}  // namespace golden
