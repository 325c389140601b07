#pragma once
// A floating-point RGB canvas with the few drawing tools the pictures and textures are made of:
// gradients, soft shapes, glows, lines, polygons and value noise. Coordinates are pixels, y down.
#include <cstdint>
#include <vector>

#include "bmp_file.h"

namespace datagen {

struct Colour {
    float r = 0, g = 0, b = 0;
};
constexpr Colour operator*(Colour c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
constexpr Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour Mix(Colour a, Colour b, float t);
// 0..255 components, for writing colours as designers do.
constexpr Colour Rgb255(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

// Deterministic value noise in [0, 1], tiled every `period` cells when period > 0.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
// Sum of octaves of value noise in [0, 1].
float Fractal(float x, float y, uint32_t seed, int octaves, int period = 0);
// A small deterministic generator for scattering things.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    float Uniform(float lo, float hi);  // [lo, hi)

private:
    uint32_t state_;
};

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {});
    int Width() const { return width_; }
    int Height() const { return height_; }
    Colour& At(int x, int y) { return pixels_[static_cast<size_t>(y * width_ + x)]; }
    Colour At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

    // Blends colour into a pixel with coverage a (0..1); additive adds colour x a.
    void Blend(int x, int y, Colour colour, float a);
    void Add(int x, int y, Colour colour, float a);

    void VerticalGradient(Colour top, Colour bottom);
    void VerticalGradient(int y0, int y1, Colour top, Colour bottom);
    // Additive round glow whose strength falls from 1 at the centre to 0 at radius.
    void Glow(float cx, float cy, float radius, Colour colour, float power = 2.0f);
    void FillRect(int x0, int y0, int x1, int y1, Colour colour, float a = 1.0f);
    void FillEllipse(float cx, float cy, float rx, float ry, Colour colour, float a = 1.0f);
    // A thick line with round ends, antialiased; additive when glow is set.
    void Line(float x0, float y0, float x1, float y1, float width, Colour colour, float a = 1.0f,
              bool additive = false);
    // A filled polygon (even-odd rule), antialiased by 4 x 4 supersampling.
    void Polygon(const std::vector<float>& xy, Colour colour, float a = 1.0f);
    // Darkens towards the edges.
    void Vignette(float strength);
    // Copies src onto this canvas at (x, y).
    void Paste(const Canvas& src, int x, int y);

    RgbPicture ToPicture() const;

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// Moves every pixel other than those exactly equal to `key` far enough from it that no
// 16-bit conversion (truncating or rounding) turns it into the key colour.
void ProtectKey(RgbPicture& picture, Rgb key);

}  // namespace datagen
