/*
 * Paints the layers of a landscape picture directly onto the caller's Canvas, one free function
 * per layer, and keeps nothing between calls. Later layers cover earlier ones, so a scene is built
 * from back to front, starting with the sky, which overwrites the whole canvas. The water reads
 * back what is already painted above its horizon, so whatever it should mirror has to be there
 * first. Layers with random or noisy shapes take a seed from the caller, and the order of the
 * random draws inside them is part of the result.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace datagen {

void PaintSky(Canvas& c, Colour zenith, Colour horizon, int horizonY, float cloudiness,
              uint32_t seed) {
    for (int y = 0; y < c.Height(); ++y) {
        // Runs from 0 at the top row to 1 at horizonY and stays 1 below it. The max keeps a
        // horizon at row 0 from dividing by zero.
        float t = std::clamp(static_cast<float>(y) / std::max(horizonY, 1), 0.0f, 1.0f);
        // The power holds the zenith colour longer: halfway down, t = 0.5 gives only 0.33 of the
        // horizon colour.
        Colour base = Mix(zenith, horizon, std::pow(t, 1.6f));
        for (int x = 0; x < c.Width(); ++x) {
            Colour p = base;
            if (cloudiness > 0 && y < horizonY) {
                float n = Fractal(x / 70.0f, y / 22.0f, seed, 5);
                // Only noise above 1 - cloudiness makes cloud, and it is at full strength a third
                // above that. With cloudiness 0.5, noise 0.6 gives 0.3, and the last factor thins
                // clouds near the zenith to 30%.
                float cloud =
                    std::clamp((n - (1 - cloudiness)) * 3, 0.0f, 1.0f) * (0.3f + 0.7f * t);
                p = Mix(p, Mix(horizon, Colour{1, 1, 1}, 0.25f) * (0.6f + 0.4f * t), cloud * 0.6f);
            }
            c.At(x, y) = p;
        }
    }
}

void PaintStars(Canvas& c, int count, int belowY, uint32_t seed) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        float x = r.Uniform(0, static_cast<float>(c.Width()));
        float y = r.Uniform(0, static_cast<float>(belowY));
        // Stars lose up to 70% of their brightness towards belowY. A glow needs more than 0.85, so
        // only stars in about the top 21% of the band can have one.
        float bright = r.Uniform(0.2f, 1.0f) * (1 - y / belowY * 0.7f);
        c.Add(static_cast<int>(x), static_cast<int>(y), Colour{0.9f, 0.9f, 1.0f}, bright);
        if (bright > 0.85f) c.Glow(x + 0.5f, y + 0.5f, 3, Colour{0.5f, 0.5f, 0.7f}, 2);
    }
}

void PaintOrb(Canvas& c, float x, float y, float radius, Colour colour, float halo) {
    // The halo is a multiple of the radius, and it is painted first so that the disc lies on top
    // of it.
    if (halo > 0) c.Glow(x, y, radius * halo, colour * 0.6f, 2.5f);
    c.FillEllipse(x, y, radius, radius, Mix(colour, Colour{1, 1, 1}, 0.5f));
}

void PaintRidge(Canvas& c, float baseY, float height, float roughness, Colour colour,
                uint32_t seed) {
    for (int x = 0; x < c.Width(); ++x) {
        // Sampling along a fixed second coordinate gives a one-dimensional skyline. Roughness
        // squeezes it sideways: at 2, one noise step spans 45 pixels instead of 90.
        float n = Fractal(x / (90.0f / roughness), 0.5f, seed, 5);
        float top = baseY - height * n;
        int y0 = static_cast<int>(std::floor(top));
        // The top pixel is blended by the part of it the ridge covers, which smooths the skyline:
        // a top of 40.3 gives row 40 a cover of 0.7. Using floor keeps this between 0 and 1 for
        // negative tops too.
        float cover = 1 - (top - y0);
        c.Blend(x, y0, colour, cover);
        for (int y = y0 + 1; y < c.Height(); ++y)
            c.Blend(x, y, colour, 1);
    }
}

void PaintWater(Canvas& c, int horizonY, Colour tint, uint32_t seed) {
    for (int y = horizonY; y < c.Height(); ++y) {
        int depth = y - horizonY;
        for (int x = 0; x < c.Width(); ++x) {
            // The sideways shift grows with distance from the horizon: its scale is 2 at depth 0
            // and 17 at depth 100.
            float ripple = (ValueNoise(x / 9.0f, y / 1.5f, seed) - 0.5f) * (2 + depth * 0.15f);
            int sx = std::clamp(x + static_cast<int>(ripple), 0, c.Width() - 1);
            // Depth 0 mirrors the row just above the horizon, depth 5 the row six above it. With a
            // horizon below row 0 the source is never a water row, so painting in place does not
            // feed on itself. Where the water is deeper than the sky is high, row 0 repeats.
            int sy = std::clamp(horizonY - depth - 1, 0, c.Height() - 1);
            Colour mirrored = c.At(sx, sy);
            // Reflections darken from 0.75 at the horizon towards 0.35 at the bottom edge.
            float fade = 0.75f - 0.4f * depth / std::max(1, c.Height() - horizonY);
            c.At(x, y) = Mix(mirrored * fade, tint, 0.35f);
        }
    }
}

void PaintPyramid(Canvas& c, float x, float groundY, float width, float height, Colour colour,
                  Colour rim) {
    constexpr int kSteps = 6;
    // The steps take 80% of the height and the temple walls the other 20%. The roof goes above
    // that: for height 100 the steps end at 80, the walls at 100 and the roof's tip at 112.
    float stepHeight = height * 0.8f / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        // Each step is 13% of the base width narrower than the one below, so the sixth is 35%
        // wide. A ninth step would come out negative.
        float w = width * (1 - 0.13f * i);
        float bottom = groundY - i * stepHeight;
        c.FillRect(static_cast<int>(x - w / 2), static_cast<int>(bottom - stepHeight),
                   static_cast<int>(x + w / 2), static_cast<int>(bottom), colour);
        // A one-pixel lit edge along the top of the step, drawn after the step's body so that it
        // stays visible.
        c.FillRect(static_cast<int>(x - w / 2), static_cast<int>(bottom - stepHeight),
                   static_cast<int>(x + w / 2), static_cast<int>(bottom - stepHeight + 1), rim,
                   0.8f);
    }
    // The stair up the middle and the temple on top.
    float top = groundY - kSteps * stepHeight;
    c.Polygon({x - width * 0.07f, groundY, x + width * 0.07f, groundY, x + width * 0.04f, top,
               x - width * 0.04f, top},
              Mix(colour, rim, 0.25f));
    float tw = width * 0.2f, th = height * 0.2f;
    c.FillRect(static_cast<int>(x - tw / 2), static_cast<int>(top - th),
               static_cast<int>(x + tw / 2), static_cast<int>(top), colour);
    c.Polygon({x - tw * 0.65f, top - th, x + tw * 0.65f, top - th, x, top - th * 1.6f}, colour);
    c.FillRect(static_cast<int>(x - tw * 0.15f), static_cast<int>(top - th * 0.7f),
               static_cast<int>(x + tw * 0.15f), static_cast<int>(top), rim, 0.6f);
}

void PaintRuins(Canvas& c, float groundY, float scale, Colour colour, uint32_t seed) {
    Random r(seed);
    // Starting left of the canvas lets the first ruin be cut off by the edge.
    float x = r.Uniform(-10, 20);
    // The scale must be above zero, because the advance at the end of the loop is multiplied by it
    // and nothing else ends the loop.
    while (x < c.Width()) {
        float w = r.Uniform(6, 12) * scale;
        float h = r.Uniform(20, 70) * scale;
        if (r.Uniform(0, 1) < 0.6f) {
            // A column with a broken top.
            float cut = r.Uniform(-0.3f, 0.3f) * w;
            c.Polygon({x, groundY, x + w, groundY, x + w, groundY - h + cut, x, groundY - h - cut},
                      colour);
            c.FillRect(static_cast<int>(x - w * 0.2f), static_cast<int>(groundY - 4 * scale),
                       static_cast<int>(x + w * 1.2f), static_cast<int>(groundY), colour);
        } else {
            // A low wall with a notch.
            float ww = w * r.Uniform(3, 5);
            c.Polygon(
                {x, groundY, x + ww, groundY, x + ww, groundY - h * 0.4f, x + ww * 0.6f,
                 groundY - h * 0.25f, x + ww * 0.4f, groundY - h * 0.45f, x, groundY - h * 0.5f},
                colour);
            // The wall is wider than the column width drawn above, so the advance has to use its
            // real width or the next ruin would overlap it.
            w = ww;
        }
        x += w + r.Uniform(15, 60) * scale;
    }
}

void PaintFigure(Canvas& c, FigureKind kind, float x, float groundY, float height, Colour colour,
                 Colour rim, bool facingLeft) {
    // Body coordinates are in eighths of the height, with x from the centre line and y up from the
    // ground. The head ends at about 7.9 units, but raised weapons reach past 10, so a figure 160
    // pixels high needs over 200 pixels of room.
    const float u = height / 8;
    const float widen = kind == kFigureWarrior ? 1.3f : kind == kFigureFighter ? 0.9f : 1.0f;
    // The first pass draws the whole figure in the rim colour, shifted up and to the left, and the
    // second covers all but a thin edge. At height 160 the shift is 2.4 by 1.6 pixels.
    for (int pass = 0; pass < 2; ++pass) {
        const float ox = pass == 0 ? -u * 0.12f : 0, oy = pass == 0 ? -u * 0.08f : 0;
        const Colour ink = pass == 0 ? rim : colour;
        // Mirrors and widens the body but leaves the rim's shift alone, so the light comes from
        // the left whichever way the figure faces.
        auto X = [&](float v) { return x + ox + (facingLeft ? -v : v) * u * widen; };
        auto Y = [&](float v) { return groundY + oy - v * u; };
        auto limb = [&](float ax, float ay, float bx, float by, float w) {
            c.Line(X(ax), Y(ay), X(bx), Y(by), w * u, ink);
        };
        // Takes alternating x and y values in body units, so the list must hold complete pairs.
        auto poly = [&](std::initializer_list<float> pts) {
            std::vector<float> xy;
            bool isX = true;
            for (float v : pts) {
                xy.push_back(isX ? X(v) : Y(v));
                isX = !isX;
            }
            c.Polygon(xy, ink);
        };
        // Behind the body: the swordsman's cape.
        if (kind == kFigureSwordsman) poly({-0.8f, 6.5f, 0.6f, 6.5f, -0.6f, 1.0f, -2.4f, 0.6f});
        // Legs, torso, head.
        float stance = kind == kFigureFighter || kind == kFigureLancer ? 1.2f : 0.8f;
        limb(-0.35f, 4.0f, -0.6f, 2.0f, 0.55f);
        limb(-0.6f, 2.0f, -stance, 0.2f, 0.45f);
        limb(0.35f, 4.0f, 0.6f, 2.0f, 0.55f);
        limb(0.6f, 2.0f, stance, 0.2f, 0.45f);
        poly({-0.9f, 6.6f, 0.9f, 6.6f, 0.55f, 4.0f, -0.55f, 4.0f});
        c.FillEllipse(X(0), Y(7.35f), 0.5f * u * widen, 0.58f * u, ink);
        // Arms and what they hold.
        switch (kind) {
            case kFigureSwordsman:  // twin swords, one raised, one held low
                limb(-0.8f, 6.4f, -1.2f, 5.0f, 0.38f);
                limb(-1.2f, 5.0f, -0.9f, 4.0f, 0.32f);
                limb(-0.9f, 4.0f, -2.8f, 1.6f, 0.16f);
                limb(0.8f, 6.4f, 1.5f, 5.6f, 0.38f);
                limb(1.5f, 5.6f, 1.9f, 6.6f, 0.32f);
                limb(1.9f, 6.6f, 4.2f, 9.6f, 0.18f);
                limb(1.6f, 6.9f, 2.3f, 6.3f, 0.15f);  // the guard
                break;
            case kFigureFighter:  // fists raised
                limb(-0.8f, 6.4f, -0.4f, 5.3f, 0.36f);
                limb(-0.4f, 5.3f, 0.5f, 6.1f, 0.32f);
                limb(0.8f, 6.4f, 1.6f, 5.7f, 0.36f);
                limb(1.6f, 5.7f, 2.2f, 6.5f, 0.32f);
                c.FillEllipse(X(2.25f), Y(6.6f), 0.25f * u, 0.25f * u, ink);
                limb(-0.3f, 7.7f, -1.4f, 6.2f, 0.25f);  // the tied hair
                break;
            case kFigureWarrior:  // a great sword over the shoulder
                limb(-0.8f, 6.4f, -0.2f, 5.2f, 0.45f);
                limb(0.8f, 6.4f, 1.1f, 5.0f, 0.45f);
                limb(-0.2f, 5.2f, 0.9f, 5.4f, 0.4f);
                limb(0.9f, 5.4f, -2.6f, 10.2f, 0.42f);  // the blade
                limb(0.4f, 5.0f, 1.5f, 6.0f, 0.2f);     // the guard
                limb(0.9f, 5.4f, 1.6f, 4.4f, 0.2f);     // the grip
                break;
            case kFigureLancer:  // a spear held ready
                limb(-0.8f, 6.4f, -0.6f, 5.0f, 0.36f);
                limb(-0.6f, 5.0f, 0.4f, 4.8f, 0.32f);
                limb(0.8f, 6.4f, 1.5f, 5.8f, 0.36f);
                limb(1.5f, 5.8f, 2.0f, 6.5f, 0.32f);
                limb(-1.4f, 3.4f, 4.0f, 9.4f, 0.14f);  // the shaft
                poly({3.7f, 9.0f, 4.6f, 10.4f, 4.3f, 8.7f});
                break;
        }
    }
}

void PaintBirds(Canvas& c, float x, float y, int count, Colour colour, uint32_t seed) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        float bx = x + r.Uniform(-40, 40), by = y + r.Uniform(-14, 14),
              span = r.Uniform(2.5f, 4.5f);
        // Tilts the bird by lowering one wing tip and raising the other. With span 4 and lift 1
        // the tips end 0.6 and 2.6 pixels above the body.
        float lift = r.Uniform(-1.5f, 1.5f);
        c.Line(bx - span, by - span * 0.4f + lift, bx, by, 1.0f, colour);
        c.Line(bx, by, bx + span, by - span * 0.4f - lift, 1.0f, colour);
    }
}

void PaintFrame(Canvas& c, int margin, Colour outer, Colour inner) {
    int w = c.Width(), h = c.Height();
    auto box = [&](int m, Colour colour, float a) {
        c.FillRect(m, m, w - m, m + 1, colour, a);
        c.FillRect(m, h - m - 1, w - m, h - m, colour, a);
        c.FillRect(m, m, m + 1, h - m, colour, a);
        c.FillRect(w - m - 1, m, w - m, h - m, colour, a);
    };
    box(margin, outer, 1);
    box(margin + 1, outer * 0.5f, 1);
    // Leaves the pixel row at margin + 2 untouched as a gap between the double outer line and the
    // inner one.
    box(margin + 3, inner, 0.9f);
    const float corners[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& k : corners) {
        // Centres the ornament on the middle of the inner line, which is one pixel wide and starts
        // at margin + 3.
        float cx = k[0] > 0 ? margin + 3.5f : w - margin - 3.5f;
        float cy = k[1] > 0 ? margin + 3.5f : h - margin - 3.5f;
        c.Polygon({cx - 5, cy, cx, cy - 5, cx + 5, cy, cx, cy + 5}, outer);
        c.Polygon({cx - 2.5f, cy, cx, cy - 2.5f, cx + 2.5f, cy, cx, cy + 2.5f}, inner);
    }
}

}  // namespace datagen
