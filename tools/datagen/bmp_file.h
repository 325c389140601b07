#pragma once
// Windows bitmaps as the game reads them: file header, BITMAPINFOHEADER, palette, then tightly
// packed rows bottom-up. Widths must make rows a multiple of four bytes (no padding is written).
#include <array>
#include <cstdint>
#include <vector>

#include "registry.h"

namespace datagen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A 24-bit picture: pixels top-down, row-major.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
};

// An 8-bit picture: palette indices top-down, row-major, and up to 256 colours.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<Rgb> palette;
};

// Maps a picture onto a palette of entry 0 = `key` and up to 255 colours made from the picture's
// own; only pixels exactly equal to the key get entry 0.
IndexedPicture ToIndexed(const RgbPicture& picture, Rgb key);

Bytes EncodeBmp24(const RgbPicture& picture);
Bytes EncodeBmp8(const IndexedPicture& picture);

}  // namespace datagen
