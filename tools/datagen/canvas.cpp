/*
 * Pixels are drawn as float colours and become bytes in one step at the end. The shape methods
 * work out a coverage per pixel and hand it to Blend or Add, which do the clipping, so shapes may
 * lie partly or wholly off the canvas. Calls paint in order, each over what is already there.
 * ToPicture then clamps and rounds, and ProtectKey works on that byte picture because it compares
 * exact 16-bit results. The noise and Random depend just on their seeds and arguments, so the same
 * calls give the same picture.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen {
namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative cells and large products still give a
    // repeatable hash.
    uint32_t h = seed * 374761393u + static_cast<uint32_t>(x) * 668265263u +
                 static_cast<uint32_t>(y) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// C++ gives a negative remainder for a negative v, hence the second round: for Wrap(-1, 4) the
// remainder -1 becomes 3. A period of zero or less leaves v alone.
int Wrap(int v, int period) {
    return period > 0 ? ((v % period) + period) % period : v;
}

}  // namespace

Colour Mix(Colour a, Colour b, float t) {
    return a * (1 - t) + b * t;
}

float ValueNoise(float x, float y, uint32_t seed, int period) {
    // floor rather than a bare cast, which would take -0.5 to 0 and make the fraction x - x0
    // negative.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - x0), fy = Smooth(y - y0);
    // Corner values come from the wrapped cell: with period 4, cells 0 and 4 share a value, so the
    // edges of a tile meet.
    auto v = [&](int i, int j) {
        return (Hash(Wrap(x0 + i, period), Wrap(y0 + j, period), seed) & 0xFFFF) / 65535.0f;
    };
    float top = v(0, 0) + (v(1, 0) - v(0, 0)) * fx;
    float bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

float Fractal(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u, period) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
        // Doubling the period along with the coordinates keeps each octave repeating over the same
        // span of input; a period of 0 stays 0, untiled.
        period *= 2;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and the division brings the sum back to 0..1. At
    // least one octave is needed, or weight is zero.
    return sum / weight;
}

// A xorshift step. The shifts and their order fix the sequence, so changing them moves whatever is
// scattered with it.
uint32_t Random::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Random::Uniform(float lo, float hi) {
    // The upper 24 bits fit a float exactly, so the factor is at most 16777215 / 16777216 and
    // stays below 1.
    return lo + (hi - lo) * ((Next() >> 8) / 16777216.0f);
}

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}

void Canvas::Blend(int x, int y, Colour colour, float a) {
    // At does no bounds check, so this test has to come first.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
    Colour& p = At(x, y);
    p = Mix(p, colour, std::min(a, 1.0f));
}

void Canvas::Add(int x, int y, Colour colour, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
    Colour& p = At(x, y);
    // No upper limit here: overlapping light may pass 1 and keeps its excess until ToByte clamps
    // it.
    p = p + colour * a;
}

void Canvas::VerticalGradient(Colour top, Colour bottom) {
    VerticalGradient(0, height_, top, bottom);
}

void Canvas::VerticalGradient(int y0, int y1, Colour top, Colour bottom) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        // t counts from the unclipped y0, so a band starting above the canvas keeps its slope: for
        // -2 to 3, row 0 gets 2 / 4 = 0.5. Row y1 - 1 reaches bottom exactly, and a one-row band
        // takes top instead of dividing by zero.
        float t = y1 - y0 > 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0;
        for (int x = 0; x < width_; ++x)
            At(x, y) = Mix(top, bottom, t);
    }
}

void Canvas::Glow(float cx, float cy, float radius, Colour colour, float power) {
    int x0 = static_cast<int>(std::floor(cx - radius)),
        x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)),
        y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Distance from the pixel's centre as a share of the radius; halfway out, a power of 2
            // gives 0.5 * 0.5 = 0.25.
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d < 1) Add(x, y, colour, std::pow(1 - d, power));
        }
    }
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, Colour colour, float a) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Blend(x, y, colour, a);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour colour, float a) {
    int x0 = static_cast<int>(std::floor(cx - rx - 1)),
        x1 = static_cast<int>(std::ceil(cx + rx + 1));
    int y0 = static_cast<int>(std::floor(cy - ry - 1)),
        y1 = static_cast<int>(std::ceil(cy + ry + 1));
    float scale = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // Turns the normalised distance back into pixels for a one-pixel soft rim. On a circle
            // of radius 10, coverage is 1 at distance 9.5, 0.5 at 10 and 0 at 10.5.
            float edge = (1 - std::sqrt(dx * dx + dy * dy)) * scale + 0.5f;
            Blend(x, y, colour, a * std::clamp(edge, 0.0f, 1.0f));
        }
    }
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Colour colour, float a,
                  bool additive) {
    float r = width / 2;
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
    float dx = x1 - x0, dy = y1 - y0;
    // The lower limit keeps a line of zero length from dividing by zero; it comes out as a round
    // dot.
    float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // The nearest point on the segment. Clamping t to the end points is what rounds the
            // ends.
            float t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
            float d = std::hypot(px - t * dx, py - t * dy);
            float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f) * a;
            if (additive)
                Add(x, y, colour, cover);
            else
                Blend(x, y, colour, cover);
        }
    }
}

void Canvas::Polygon(const std::vector<float>& xy, Colour colour, float a) {
    size_t n = xy.size() / 2;
    if (n < 3) return;
    float minY = xy[1], maxY = xy[1], minX = xy[0], maxX = xy[0];
    for (size_t i = 0; i < n; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    constexpr int kSub = 4;
    std::vector<float> crossings;
    std::vector<float> coverage(static_cast<size_t>(std::max(0, x1 - x0 + 1)));
    for (int y = y0; y <= y1; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < kSub; ++s) {
            // Sub-rows sit at 0.125, 0.375, 0.625 and 0.875 of the pixel.
            float sy = y + (s + 0.5f) / kSub;
            crossings.clear();
            for (size_t i = 0; i < n; ++i) {
                float ax = xy[2 * i], ay = xy[2 * i + 1];
                float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
                // Counting one end as inclusive makes a vertex shared by two edges count once,
                // which keeps the crossings in pairs. Horizontal edges never pass the test, so by
                // - ay is not zero.
                if ((ay <= sy) != (by <= sy))
                    crossings.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                for (int x = x0; x <= x1; ++x) {
                    for (int sx = 0; sx < kSub; ++sx) {
                        float px = x + (sx + 0.5f) / kSub;
                        if (px >= crossings[i] && px < crossings[i + 1])
                            coverage[static_cast<size_t>(x - x0)] += 1.0f / (kSub * kSub);
                    }
                }
            }
        }
        // Blended once per pixel after all 16 samples are summed; blending sample by sample would
        // compound the alpha. Eight samples inside give 0.5.
        for (int x = x0; x <= x1; ++x)
            Blend(x, y, colour, a * coverage[static_cast<size_t>(x - x0)]);
    }
}

void Canvas::Vignette(float strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float dx = (x + 0.5f) / width_ * 2 - 1, dy = (y + 0.5f) / height_ * 2 - 1;
            // The squared distance is 2 in a corner and 1 at the middle of a side, so they darken
            // by strength and by half of strength.
            float k = 1 - strength * std::clamp((dx * dx + dy * dy) * 0.5f, 0.0f, 1.0f);
            At(x, y) = At(x, y) * k;
        }
    }
}

// Overwrites instead of blending, and drops source pixels that fall outside.
void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_)
                At(x + i, y + j) = src.At(i, j);
}

RgbPicture Canvas::ToPicture() const {
    RgbPicture picture{width_, height_, {}};
    picture.pixels.reserve(pixels_.size());
    for (const Colour& c : pixels_)
        picture.pixels.push_back(Rgb{ToByte(c.r), ToByte(c.g), ToByte(c.b)});
    return picture;
}

void ProtectKey(RgbPicture& picture, Rgb key) {
    auto trunc565 = [](Rgb c) { return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3); };
    auto round565 = [](Rgb c) {
        return (std::min(31, (c.r * 31 + 127) / 255) << 11) |
               (std::min(63, (c.g * 63 + 127) / 255) << 5) | std::min(31, (c.b * 31 + 127) / 255);
    };
    // Truncating and rounding can disagree, as red 7 truncates to 0 but rounds to 1, so the pixel
    // and the key are compared under each pairing of the two.
    auto collides = [&](Rgb c) {
        return trunc565(c) == trunc565(key) || round565(c) == round565(key) ||
               trunc565(c) == round565(key) || round565(c) == trunc565(key);
    };
    for (Rgb& p : picture.pixels) {
        if (p == key) continue;
        // Step the green channel (the finest in 16 bits) away from the key's until clear.
        int direction = key.g < 128 ? 1 : -1;
        // A step of 4 is one level of truncated six-bit green. With key (255, 0, 255), pixel (254,
        // 0, 255) collides at green 0 and is clear at 4, where both conversions give 1.
        while (collides(p))
            p.g = static_cast<uint8_t>(p.g + direction * 4);
    }
}

}  // namespace datagen
