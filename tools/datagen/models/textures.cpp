/*
 * Paints the textures in memory, pixel by pixel, from formulas. AllTextures hands Draw a path and
 * a function from pixel position to colour, and Draw runs it over the square and packs the result
 * into bytes. The grain comes from Noise, which depends only on position and seed, so each run
 * gives the same pictures.
 */
#include "models/textures.h"

#include "models/geometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace models {
namespace {

// The slabs, bricks, steps and flutes repeat every 16 or 32 pixels, which divide 64, so their
// joints still line up when the picture is tiled. Another size has to keep that.
constexpr int kSize = 64;

struct Rgbf {
    float r, g, b;
};

// A small deterministic hash noise in 0..1.
float Noise(int x, int y, int seed) {
    // The casts come before the products so that the arithmetic is unsigned and wraps, where
    // signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only the low 16 bits are used below, so the high bits are folded into them first.
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

TexturePicture Draw(const char* path, const std::function<Rgbf(int, int)>& pixel) {
    TexturePicture t{path, kSize, kSize, {}};
    t.rgb.reserve(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgbf c = pixel(x, y);
            // Colours may leave 0..1 until this point. Adding 0.5 rounds to the nearest byte: 0.5
            // becomes 128, and 1 gives 255.5, which is cut to 255.
            for (float v : {c.r, c.g, c.b})
                t.rgb.push_back(static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
        }
    return t;
}

Rgbf Times(Rgbf c, float s) {
    return {c.r * s, c.g * s, c.b * s};
}

// Flagstones: four slabs with dark joints and a grain of noise.
TexturePicture Flagstones(const char* path, Rgbf base, int seed) {
    return Draw(path, [=](int x, int y) {
        bool joint = x % 32 < 2 || y % 32 < 2;
        // Two scales of noise: a grain in blocks of 2 by 2 pixels and a slight tint for each whole
        // slab. The factor runs from 0.85 to 1.05.
        float n =
            0.85f + 0.15f * Noise(x / 2, y / 2, seed) + 0.05f * Noise(x / 32, y / 32, seed + 1);
        return Times(base, joint ? 0.45f : n);
    });
}

// Courses of bricks, each row offset by half a brick.
TexturePicture Bricks(const char* path, Rgbf base, int seed) {
    return Draw(path, [=](int x, int y) {
        int row = y / 16;
        // In odd rows x = 16 becomes 32 and starts a brick, while in even rows the bricks start at
        // x = 0 and 32.
        int shifted = x + (row % 2) * 16;
        bool joint = y % 16 < 2 || shifted % 32 < 2;
        float n = 0.8f + 0.2f * Noise(shifted / 32, row, seed) - 0.08f * Noise(x, y, seed + 2);
        return Times(base, joint ? 0.35f : n);
    });
}

}  // namespace

std::vector<TexturePicture> AllTextures() {
    std::vector<TexturePicture> all;
    const Rgbf floors[3] = {{0.78f, 0.70f, 0.55f}, {0.55f, 0.62f, 0.80f}, {0.62f, 0.40f, 0.40f}};
    const Rgbf walls[3] = {{0.66f, 0.62f, 0.56f}, {0.40f, 0.45f, 0.70f}, {0.45f, 0.32f, 0.42f}};
    for (int i = 0; i < 3; ++i) {
        // Floors draw on seeds 10 to 13 and walls on 20 to 24, counting the offsets added inside
        // the helpers, so a floor and a wall share no noise.
        all.push_back(Flagstones(kTexFloor[i], floors[i], 10 + i));
        all.push_back(Bricks(kTexWall[i], walls[i], 20 + i));
    }
    all.push_back(Draw(kTexStairs, [](int x, int y) {
        // Brightness climbs over 16 rows and then drops back, which reads as the edge of a step.
        float step = static_cast<float>(y % 16) / 16.0f;
        float v = 0.55f + 0.4f * step + 0.05f * Noise(x, y, 31);
        return Rgbf{0.75f * v, 0.70f * v, 0.62f * v};
    }));
    all.push_back(Draw(kTexPillar, [](int x, int y) {
        // One cosine wave every 16 pixels gives four flutes, from full brightness at x = 0 down to
        // half at x = 8.
        float flute = 0.75f + 0.25f * std::cos(static_cast<float>(x) * 6.2831853f / 16.0f);
        float band = (y % 32 < 3) ? 0.6f : 1.0f;
        return Times(Rgbf{0.85f, 0.82f, 0.75f}, flute * band);
    }));
    // A ring of runes on black: black is the transparent colour of the overlays.
    all.push_back(Draw(kTexEmblem, [](int x, int y) {
        float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::atan2(dy, dx);
        bool ring = (r > 26 && r < 29) || (r > 17 && r < 19);
        // atan2 can return -pi; adding 3.2 keeps the argument positive, since fmod of a negative
        // number would be negative and pass the test everywhere.
        bool rune = r > 20 && r < 25 && std::fmod(a + 3.2f, 0.52f) < 0.14f;
        bool star = r < 15 && std::fabs(std::sin(a * 2.5f)) * 14.0f > r;
        if (ring || rune) return Rgbf{0.95f, 0.80f, 0.35f};
        if (star) return Rgbf{0.55f, 0.75f, 0.95f};
        return Rgbf{0, 0, 0};
    }));
    all.push_back(Draw(kTexBanner, [](int x, int y) {
        // Below row 52 a notch opens in the middle and widens by two pixels a side per row: at y =
        // 60 only columns more than 16 from x = 31 remain.
        bool cloth = x > 12 && x < 51 && y > 2 && (y < 52 || std::abs(x - 31) > (y - 52) * 2);
        if (!cloth) return Rgbf{0, 0, 0};
        bool trim = x < 16 || x > 47 || y < 6;
        bool sign = std::abs(x - 31) + std::abs(y - 28) < 10;
        if (trim) return Rgbf{0.9f, 0.75f, 0.3f};
        if (sign) return Rgbf{0.95f, 0.9f, 0.8f};
        return Rgbf{0.6f, 0.1f, 0.12f};
    }));
    all.push_back(Draw(kTexPalette, [](int x, int y) {
        // Cells of 8 by 8 pixels are numbered along the rows, eight to a row: pixel (20, 9) lies
        // in cell 10. The second argument of PaletteColour changes fastest.
        int index = (y / 8) * 8 + x / 8;
        Colour c = PaletteColour(index / kPaletteShades, index % kPaletteShades);
        return Rgbf{c.r, c.g, c.b};
    }));
    return all;
}

}  // namespace models
