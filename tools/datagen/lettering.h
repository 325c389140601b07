#pragma once
// Japanese and Latin lettering for pictures, drawn with the same IPAGothic face the game's text
// uses (found through fontconfig). Texts are UTF-8.
#include <string_view>

#include "canvas.h"

namespace datagen {

struct TextStyle {
    int pixelHeight = 16;
    Colour colour{1, 1, 1};
    Colour outline{0, 0, 0};
    float outlineWidth = 0;  // in pixels; 0 draws none
    Colour glow{0, 0, 0};
    float glowRadius = 0;       // additive halo; 0 draws none
    bool proportional = false;  // IPAPGothic instead of the fixed-pitch face
    bool gradient = false;      // fill from colour at the top to bottom at the foot
    Colour bottom{1, 1, 1};
};

// The width in pixels the text takes.
int MeasureText(std::string_view utf8, const TextStyle& style);
// Draws text whose top-left corner (of the em box) is at (x, y).
void DrawText(Canvas& canvas, float x, float y, std::string_view utf8, const TextStyle& style);
// Draws text centred on (cx, cy).
void DrawTextCentred(Canvas& canvas, float cx, float cy, std::string_view utf8,
                     const TextStyle& style);

}  // namespace datagen
