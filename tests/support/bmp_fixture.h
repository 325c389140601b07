#pragma once
// Hand-made BMP files for the picture and texture tests: 14-byte file header, 40-byte info
// header, palette, rows bottom-up and tightly packed, as the game reads them.
#include <cstdint>
#include <string>
#include <vector>

namespace bmpfixture {

struct BmpSpec {
    int width = 2, height = 2, bitCount = 24;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint8_t> pixels;    // as stored in the file
};

inline void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

inline std::string MakeBmp(const BmpSpec& b) {
    size_t offset = 54 + b.palette.size() * 4;
    std::string s(offset, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<uint32_t>(offset + b.pixels.size()));
    Put32(s, 10, static_cast<uint32_t>(offset));
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<uint32_t>(b.width));
    Put32(s, 22, static_cast<uint32_t>(b.height));
    Put16(s, 26, 1);
    Put16(s, 28, static_cast<uint16_t>(b.bitCount));
    for (size_t i = 0; i < b.palette.size(); ++i)
        Put32(s, 54 + i * 4, b.palette[i]);
    s.append(reinterpret_cast<const char*>(b.pixels.data()), b.pixels.size());
    return s;
}

// A 24-bit picture whose pixel (x, y), counted from the top, is color(x, y) = 0x00RRGGBB.
template <typename ColorFn>
std::string MakeBmp24(int width, int height, ColorFn color) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            uint32_t c = color(x, row);
            spec.pixels.push_back(static_cast<uint8_t>(c & 0xFF));
            spec.pixels.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
            spec.pixels.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
        }
    }
    return MakeBmp(spec);
}

}  // namespace bmpfixture
