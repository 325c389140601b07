#pragma once
// Painted scenery for the full-screen pictures: skies, heavenly bodies, ridges of mountains, the
// stepped pyramid of the city, ruins, water and figures drawn as silhouettes.
#include <cstdint>
#include <vector>

#include "canvas.h"

namespace datagen {

// A sky from the zenith colour to the horizon colour down to row horizonY, with soft clouds.
void PaintSky(Canvas& c, Colour zenith, Colour horizon, int horizonY, float cloudiness,
              uint32_t seed);
void PaintStars(Canvas& c, int count, int belowY, uint32_t seed);
// A disc with a halo (sun or moon).
void PaintOrb(Canvas& c, float x, float y, float radius, Colour colour, float halo);
// A ridge of mountains filled downwards from a noisy skyline around baseY.
void PaintRidge(Canvas& c, float baseY, float height, float roughness, Colour colour,
                uint32_t seed);
// Still water below horizonY that mirrors what is above it, darkened and rippled.
void PaintWater(Canvas& c, int horizonY, Colour tint, uint32_t seed);
// The stepped pyramid with its temple on top; base centred on x at groundY.
void PaintPyramid(Canvas& c, float x, float groundY, float width, float height, Colour colour,
                  Colour rim);
// Broken columns and walls along the ground.
void PaintRuins(Canvas& c, float groundY, float scale, Colour colour, uint32_t seed);

// A flock of birds in flight, small wing strokes scattered around (x, y).
void PaintBirds(Canvas& c, float x, float y, int count, Colour colour, uint32_t seed);

enum FigureKind { kFigureSwordsman, kFigureFighter, kFigureWarrior, kFigureLancer };

// A standing figure, height in pixels, feet at (x, groundY), drawn in `colour` over a copy of
// itself shifted toward the light in `rim`.
void PaintFigure(Canvas& c, FigureKind kind, float x, float groundY, float height, Colour colour,
                 Colour rim, bool facingLeft = false);

// A double frame with corner ornaments, inset by margin pixels.
void PaintFrame(Canvas& c, int margin, Colour outer, Colour inner);

}  // namespace datagen
