// The 28 textures in pic/, in the order of the game's texture ids. Effect textures are drawn for
// additive blending, where black shows nothing, so every one of them fades to black at its edges;
// the two face-icon sheets are colour-keyed.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas.h"
#include "checks.h"
#include "lettering.h"
#include "registry.h"

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;
// FaceSheet writes this colour outside the medallions and hands the same value to ProtectKey, so
// the two uses must stay equal.
const Rgb kKey{255, 0, 255};
const Rgb kWhite{255, 255, 255};
const Colour kWhiteColour{1, 1, 1};

// ---- HUD textures ----------------------------------------------------------------------------

// The charge gauge: a blade that widens from its inner end (u 126/128) to its outer end
// (u 10/128), in the colours of the three hold levels, with notches at the level borders.
Canvas ChargeGauge(bool flash) {
    Canvas c(128, 32);
    for (int x = 10; x < 126; ++x) {
        // The half height follows from this: 15 rows at the outer end, 9.5 at x 68 and 4 at the
        // inner end.
        float t = (126.0f - x) / 116.0f;  // 0 at the inner end, 1 at the outer end
        float half = 4 + 11 * t;
        // The gauge reads from right to left: blue is the first level, yellow the second and red
        // the third. The borders 102 and 63 appear again in the notch test below and have to move
        // together with it.
        Colour colour = x >= 102  ? Rgb255(60, 140, 255)
                        : x >= 63 ? Rgb255(255, 200, 40)
                                  : Rgb255(255, 70, 30);
        if (flash) colour = Mix(colour, kWhiteColour, 0.7f);
        for (int y = 0; y < 32; ++y) {
            // Distance from the centre line between rows 15 and 16, as a share of the half height
            // here, so the shading follows the blade as it widens.
            float d = std::fabs(y + 0.5f - 16) / half;
            if (d >= 1) continue;
            float core = 1 - d * d;
            // Fades two columns at each end: x 10 is black, while x 11 and x 125 are at half
            // strength.
            float edge =
                std::clamp((x - 10) / 2.0f, 0.0f, 1.0f) * std::clamp((126 - x) / 2.0f, 0.0f, 1.0f);
            float notch = (x == 102 || x == 63) ? 0.3f : 1.0f;
            c.At(x, y) =
                Mix(colour * core, kWhiteColour, flash ? 0.3f * core : 0.25f * core * core) *
                (edge * notch);
        }
    }
    return c;
}

// The hit-point bar: u 1/128 to 109/128, a green bar with a bright upper edge.
Canvas HitPointBar() {
    Canvas c(128, 4);
    const Colour rows[4] = {Rgb255(160, 255, 170), Rgb255(60, 230, 90), Rgb255(30, 180, 60),
                            Rgb255(10, 90, 30)};
    // Column 0 and the columns from 109 on are left unpainted, outside the range the bar uses. The
    // shade rises from about 0.75 at the left to 1 at the right.
    for (int x = 1; x < 109; ++x) {
        float shade = 0.75f + 0.25f * (x / 108.0f);
        for (int y = 0; y < 4; ++y)
            c.At(x, y) = rows[y] * shade;
    }
    return c;
}

// The style shared by the HUD lettering. Callers change the returned copy for what differs, such
// as the gradient of the digits.
TextStyle Glowing(int height, Colour colour, Colour glow) {
    TextStyle s;
    s.pixelHeight = height;
    s.colour = colour;
    s.glow = glow;
    s.glowRadius = 1.5f;
    return s;
}

// The combo labels: "HIT" in u 0-0.3125 (texels 0-40), "DAMAGE" in u 0.3125-1 (texels 40-128).
Canvas ComboLabels() {
    Canvas c(128, 32);
    TextStyle style = Glowing(20, Rgb255(255, 230, 140), Rgb255(255, 120, 20));
    style.proportional = true;
    // Both words share one texture, so neither may cross texel 40, or its end would show up beside
    // the other label. The centre 84 is the middle of texels 40 to 128.
    DrawTextCentred(c, 19, 16, "HIT", style);
    DrawTextCentred(c, 84, 16, "DAMAGE", style);
    return c;
}

// The digits 0-9, digit d in u d/10 .. (d+1)/10; the leftmost columns stay black because a blank
// digit samples u 0.01.
Canvas Digits() {
    Canvas c(256, 32);
    TextStyle style = Glowing(28, Rgb255(255, 250, 200), Rgb255(255, 140, 30));
    style.bottom = Rgb255(255, 170, 40);
    style.gradient = true;
    for (int d = 0; d < 10; ++d) {
        std::string digit(1, static_cast<char>('0' + d));
        // A cell is 25.6 texels wide, which is not a whole number, so the centre is worked out per
        // digit: digit 3 sits at 89.6.
        DrawTextCentred(c, d * 25.6f + 12.8f, 16, digit, style);
    }
    // This has to come after the digits, since the glow of the 0 may spill to the left. A blank
    // digit reads u 0.01, which is texel column 2, and ExpectTextures checks that it is black.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 5; ++x)
            c.At(x, y) = Colour{};
    return c;
}

Canvas Complete() {
    Canvas c(128, 32);
    // The glow's radius is far larger than the texture is high, so it is cut off at rows 0-2 and
    // 29-31 below. The lines and the word come after that cut and are not affected by it.
    c.Glow(64, 16, 60, Rgb255(60, 90, 160), 1.2f);
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 32; ++y)
            if (y < 3 || y > 28) c.At(x, y) = Colour{};
    c.Line(8, 4, 120, 4, 1, Rgb255(255, 220, 120), 1, true);
    c.Line(8, 27, 120, 27, 1, Rgb255(255, 220, 120), 1, true);
    TextStyle style = Glowing(18, Rgb255(255, 255, 230), Rgb255(255, 180, 60));
    DrawTextCentred(c, 64, 16, "COMPLETE", style);
    return c;
}

// The practice menu's cursor bar and caret: a red bar bright in the middle row.
Canvas RedBar() {
    Canvas c(32, 32);
    for (int y = 0; y < 32; ++y) {
        float v = std::sin((y + 0.5f) / 32 * kPi);
        for (int x = 0; x < 32; ++x) {
            // Scaling the sine by 3 and clamping it gives a flat bar with short soft ends: column
            // 0 is black and columns 5 to 26 are at full strength. Vertically the plain curve
            // stays, so only the middle rows are bright.
            float h = std::clamp(std::sin((x + 0.5f) / 32 * kPi) * 3 - 0.3f, 0.0f, 1.0f);
            c.At(x, y) = Rgb255(255, 40, 30) * (std::pow(v, 1.5f) * h);
        }
    }
    return c;
}

// The practice menu's panel, multiplied onto the screen: a dim inside, a light bevel, a dark rim.
Canvas MenuWindow() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Distance in texels to the nearest border. It picks the ring: 0 is the rim, 1 and 2
            // the bevel, 3 a dark line, and from 4 on the inside gradient shows.
            int edge = std::min({x, y, 63 - x, 63 - y});
            Colour inside = Mix(Rgb255(110, 120, 170), Rgb255(70, 76, 120), y / 63.0f);
            c.At(x, y) = edge == 0   ? Rgb255(20, 20, 30)
                         : edge < 3  ? Rgb255(230, 230, 255)
                         : edge == 3 ? Rgb255(40, 40, 60)
                                     : inside;
        }
    }
    return c;
}

// ---- Face icons ------------------------------------------------------------------------------

enum FaceStyle {
    // PaintFace switches on the style twice, once for what lies behind the head and once for what
    // lies in front. A new style may need a case in both, and falls through to a bare head with
    // eyes if it has neither.
    kShortHair,
    kLongHair,
    kHelmet,
    kHood,
    kSkull,
    kGhost,
    kHorns,
    kBeast,
    kVisor,
    kTome,
    kCrown
};

// The colours are slots that each style uses in its own way. For example, hair is the metal of a
// helmet, the cloth of a hood, the horns of a horned face and the pages of a tome, while skin is
// the tome's cover. The rank indexes the metals in PaintFace, so it must be 0 to 3.
struct Face {
    FaceStyle style;
    Colour skin, hair, eyes, back;
    bool glowingEyes;
    int rank;  // 0 hero, 1 enemy, 2 guardian, 3 final boss: the medallion's metal
};

// clang-format off
const Face kHeroFaces[4] = {
    {kShortHair, Rgb255(240, 200, 160), Rgb255(90, 60, 40), Rgb255(40, 60, 120), Rgb255(60, 110, 230), false, 0},
    {kLongHair, Rgb255(250, 210, 180), Rgb255(200, 60, 40), Rgb255(60, 30, 20), Rgb255(230, 90, 50), false, 0},
    {kHelmet, Rgb255(220, 170, 130), Rgb255(150, 150, 160), Rgb255(30, 30, 30), Rgb255(90, 170, 70), false, 0},
    {kHood, Rgb255(235, 205, 180), Rgb255(110, 50, 160), Rgb255(70, 40, 120), Rgb255(160, 80, 220), false, 0},
};

// Enemy kinds 0-23, in the order of the game's enemy table.
const Face kEnemyFaces[24] = {
    {kShortHair, Rgb255(120, 150, 100), Rgb255(50, 50, 40), Rgb255(255, 240, 120), Rgb255(60, 70, 50), true, 1},     // zombie
    {kSkull, Rgb255(200, 200, 180), Rgb255(80, 80, 70), Rgb255(255, 60, 40), Rgb255(70, 60, 60), true, 1},          // ghoul
    {kVisor, Rgb255(90, 90, 110), Rgb255(60, 60, 80), Rgb255(255, 40, 40), Rgb255(40, 30, 50), true, 1},            // dullahan
    {kSkull, Rgb255(230, 230, 220), Rgb255(30, 20, 40), Rgb255(160, 60, 255), Rgb255(20, 10, 30), true, 1},         // death
    {kGhost, Rgb255(150, 210, 255), Rgb255(80, 150, 230), Rgb255(255, 255, 255), Rgb255(20, 40, 80), true, 1},      // ice phantom
    {kGhost, Rgb255(255, 120, 100), Rgb255(200, 40, 30), Rgb255(255, 255, 160), Rgb255(80, 20, 20), true, 1},       // red phantom
    {kHelmet, Rgb255(60, 60, 70), Rgb255(190, 190, 210), Rgb255(120, 200, 255), Rgb255(40, 50, 80), true, 1},       // knight
    {kHelmet, Rgb255(90, 120, 80), Rgb255(110, 120, 90), Rgb255(255, 230, 90), Rgb255(40, 60, 40), true, 1},        // zombie knight
    {kHorns, Rgb255(230, 235, 240), Rgb255(180, 170, 150), Rgb255(90, 220, 255), Rgb255(60, 80, 100), true, 1},     // wendigo
    {kBeast, Rgb255(140, 90, 60), Rgb255(230, 220, 190), Rgb255(255, 80, 40), Rgb255(90, 50, 30), true, 1},         // minotaur
    {kBeast, Rgb255(100, 130, 80), Rgb255(200, 200, 170), Rgb255(255, 240, 90), Rgb255(50, 70, 40), true, 1},       // zombie taurus
    {kBeast, Rgb255(90, 50, 110), Rgb255(60, 30, 60), Rgb255(255, 220, 40), Rgb255(40, 10, 50), true, 1},           // evil beast
    {kHelmet, Rgb255(230, 190, 150), Rgb255(230, 190, 80), Rgb255(40, 80, 160), Rgb255(120, 90, 30), false, 2},     // guardians 12-19
    {kVisor, Rgb255(200, 200, 220), Rgb255(60, 160, 170), Rgb255(120, 255, 230), Rgb255(20, 70, 80), true, 2},
    {kTome, Rgb255(150, 90, 60), Rgb255(230, 200, 120), Rgb255(255, 60, 200), Rgb255(60, 20, 60), true, 2},
    {kHood, Rgb255(200, 180, 200), Rgb255(60, 30, 90), Rgb255(255, 200, 60), Rgb255(50, 20, 80), true, 2},
    {kLongHair, Rgb255(220, 230, 250), Rgb255(200, 220, 255), Rgb255(100, 140, 255), Rgb255(40, 50, 100), true, 2},
    {kHorns, Rgb255(150, 70, 60), Rgb255(60, 40, 40), Rgb255(255, 200, 40), Rgb255(90, 20, 20), true, 2},
    {kBeast, Rgb255(160, 130, 90), Rgb255(90, 60, 40), Rgb255(255, 120, 30), Rgb255(80, 60, 20), true, 2},
    {kHelmet, Rgb255(160, 120, 100), Rgb255(100, 80, 70), Rgb255(255, 90, 60), Rgb255(60, 40, 30), true, 2},
    {kCrown, Rgb255(190, 180, 210), Rgb255(230, 200, 90), Rgb255(255, 40, 80), Rgb255(40, 10, 60), true, 3},       // the final boss, forms 1-4
    {kCrown, Rgb255(150, 140, 200), Rgb255(230, 200, 90), Rgb255(255, 60, 40), Rgb255(60, 10, 40), true, 3},
    {kCrown, Rgb255(110, 90, 160), Rgb255(255, 220, 120), Rgb255(255, 160, 40), Rgb255(80, 10, 20), true, 3},
    {kCrown, Rgb255(60, 40, 90), Rgb255(255, 240, 180), Rgb255(255, 255, 255), Rgb255(100, 0, 0), true, 3},
};
// clang-format on

void PaintFace(Canvas& c, Canvas& mask, int cellX, int cellY, const Face& f) {
    // The centre of a 32-texel cell: cell (1, 2) gives (48, 80). All shapes below are offsets from
    // it, with y growing downwards.
    const float x = cellX * 32 + 16.0f, y = cellY * 32 + 16.0f;
    const Colour metals[4] = {Rgb255(240, 200, 90), Rgb255(170, 170, 185), Rgb255(200, 90, 60),
                              Rgb255(160, 60, 200)};
    // The mask holds just the medallion's disc. FaceSheet later replaces everything outside it, so
    // parts of a face may stick out here: horn tips at 12 left and 12 up are 17 texels from the
    // centre and get trimmed at 15.5.
    mask.FillEllipse(x, y, 15.5f, 15.5f, kWhiteColour);
    c.FillEllipse(x, y, 15.5f, 15.5f, metals[f.rank]);
    // Leaves a ring of metal two texels wide around the background.
    c.FillEllipse(x, y, 13.5f, 13.5f, f.back * 0.5f);
    c.Glow(x, y - 4, 12, f.back * 0.6f, 1.5f);
    const Colour dark = f.skin * 0.35f;
    // These shapes have to be painted before the head, which then covers their middle.
    switch (f.style) {
        case kLongHair:
            c.FillEllipse(x, y + 2, 9, 11, f.hair);
            break;
        case kHood:
            c.Polygon({x - 10, y + 13, x - 8, y - 6, x, y - 13, x + 8, y - 6, x + 10, y + 13},
                      f.hair);
            break;
        case kGhost:
            c.Polygon({x - 9, y + 12, x - 9, y - 3, x, y - 12, x + 9, y - 3, x + 9, y + 12, x + 5,
                       y + 8, x, y + 12, x - 5, y + 8},
                      f.hair);
            break;
        default:
            break;
    }
    // A tome has no head, so it is finished here with its single eye. It skips the shared eyes
    // below and therefore ignores glowingEyes.
    if (f.style == kTome) {
        c.Polygon({x - 9, y - 8, x + 9, y - 10, x + 10, y + 9, x - 8, y + 11}, f.skin);
        c.Polygon({x - 7, y - 6, x + 7, y - 8, x + 8, y + 7, x - 6, y + 9}, f.hair);
        c.FillEllipse(x, y, 4, 3, kWhiteColour);
        c.FillEllipse(x, y, 1.8f, 2.4f, f.eyes);
        c.Glow(x, y, 6, f.eyes, 2);
        return;
    }
    // The head.
    float headW = f.style == kBeast ? 8 : 6.5f, headH = f.style == kSkull ? 7 : 8;
    c.FillEllipse(x, y + 1, headW, headH, f.style == kGhost ? f.skin * 0.8f : f.skin);
    // These shapes lie over the head, so they come after it and before the eyes.
    switch (f.style) {
        case kShortHair:
            c.Polygon({x - 7, y - 1, x - 6, y - 7, x, y - 9, x + 6, y - 7, x + 7, y - 1, x + 3,
                       y - 4, x - 3, y - 5},
                      f.hair);
            // A headband in the background colour, across the brow just below the hair.
            c.FillRect(static_cast<int>(x - 6), static_cast<int>(y - 4), static_cast<int>(x + 7),
                       static_cast<int>(y - 2), f.back);
            break;
        case kLongHair:
            c.Polygon({x - 7, y, x - 5, y - 7, x + 1, y - 9, x + 7, y - 6, x + 7, y, x + 2, y - 5},
                      f.hair);
            break;
        case kHelmet:
            c.Polygon({x - 8, y + 1, x - 7, y - 7, x, y - 10, x + 7, y - 7, x + 8, y + 1, x + 5,
                       y - 2, x - 5, y - 2},
                      f.hair);
            c.Line(x, y - 10, x, y + 3, 1.5f, f.hair * 0.8f);
            break;
        case kHood:
            c.FillEllipse(x, y + 2, 5.5f, 6.5f, f.skin);
            break;
        case kSkull:
            c.FillEllipse(x - 3, y, 2.2f, 2.6f, dark);
            c.FillEllipse(x + 3, y, 2.2f, 2.6f, dark);
            c.Polygon({x - 1, y + 4, x + 1, y + 4, x, y + 2}, dark);
            for (int i = -2; i <= 2; ++i)
                c.Line(x + i * 1.5f, y + 6, x + i * 1.5f, y + 8, 0.8f, dark);
            c.Polygon({x - 10, y - 2, x - 7, y - 10, x, y - 12, x + 7, y - 10, x + 10, y - 2, x + 7,
                       y - 6, x - 7, y - 6},
                      f.hair);
            break;
        case kVisor:
            // This ellipse is larger than the head and covers it completely, so the skin colour
            // does not show for this style. The dark slit after it is where the shared eyes land.
            c.FillEllipse(x, y + 1, 8, 9, f.hair);
            c.FillRect(static_cast<int>(x - 6), static_cast<int>(y - 1), static_cast<int>(x + 6),
                       static_cast<int>(y + 2), Rgb255(10, 10, 14));
            break;
        case kHorns:
        // The crown is built on the horned shape: both get the two side spikes, and only the crown
        // adds the points on top.
        case kCrown:
            c.Polygon({x - 5, y - 5, x - 12, y - 12, x - 8, y - 3}, f.hair);
            c.Polygon({x + 5, y - 5, x + 12, y - 12, x + 8, y - 3}, f.hair);
            if (f.style == kCrown)
                c.Polygon({x - 6, y - 5, x - 6, y - 11, x - 3, y - 8, x, y - 12, x + 3, y - 8,
                           x + 6, y - 11, x + 6, y - 5},
                          f.hair);
            break;
        case kBeast:
            c.Polygon({x - 6, y - 4, x - 13, y - 8, x - 11, y - 12, x - 5, y - 7}, f.hair);
            c.Polygon({x + 6, y - 4, x + 13, y - 8, x + 11, y - 12, x + 5, y - 7}, f.hair);
            c.FillEllipse(x, y + 6, 4.5f, 3, f.skin * 0.75f);
            c.FillEllipse(x - 1.5f, y + 6, 0.8f, 0.8f, dark);
            c.FillEllipse(x + 1.5f, y + 6, 0.8f, 0.8f, dark);
            break;
        default:
            break;
    }
    // Eyes.
    float ex = f.style == kBeast ? 3.5f : 2.8f, ey = f.style == kVisor ? y + 0.5f : y + 0.5f;
    // The skull's eyes move up half a texel to sit in the middle of its sockets, which are centred
    // on y.
    if (f.style == kSkull) ey = y;
    for (float side : {-1.0f, 1.0f}) {
        // Glowing eyes are a pale dot with a halo in the eye colour. Ordinary ones are a white
        // oval with the iris set slightly low.
        if (f.glowingEyes) {
            c.FillEllipse(x + side * ex, ey, 1.2f, 1.0f, Mix(f.eyes, kWhiteColour, 0.4f));
            c.Glow(x + side * ex, ey, 3.5f, f.eyes, 2);
        } else {
            c.FillEllipse(x + side * ex, ey, 1.3f, 1.1f, kWhiteColour);
            c.FillEllipse(x + side * ex, ey + 0.2f, 0.8f, 0.9f, f.eyes);
        }
    }
    // Only styles with a visible human face get a mouth. On the others it would cross the muzzle,
    // teeth or visor.
    if (f.style == kShortHair || f.style == kLongHair || f.style == kHelmet || f.style == kHood)
        c.Line(x - 1.5f, y + 5, x + 1.5f, y + 5, 0.8f, dark);
}

// Cells inside a medallion keep their pixels; everything else is the key.
RgbPicture FaceSheet(const Face* faces, int count) {
    // The mask has the same size as the picture, so one index addresses the same texel in both.
    Canvas c(128, 128), mask(128, 128);
    for (int i = 0; i < count; ++i)
        PaintFace(c, mask, i % 4, i / 4, faces[i]);
    // Keying is done on the finished 8-bit picture, not on the canvas, so the key is stored as an
    // exact value that no blending can alter.
    RgbPicture picture = c.ToPicture();
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        if (mask.At(static_cast<int>(i % 128), static_cast<int>(i / 128)).r < 0.5f)
            picture.pixels[i] = kKey;
    ProtectKey(picture, kKey);
    return picture;
}

RgbPicture FaceIcons() {
    // The first sheet holds the 4 heroes and then enemy kinds 0-11, so kind n is in cell n + 4:
    // kind 5 is cell 9, the second column of the third row.
    Face faces[16];
    std::copy(kHeroFaces, kHeroFaces + 4, faces);
    std::copy(kEnemyFaces, kEnemyFaces + 12, faces + 4);
    return FaceSheet(faces, 16);
}

RgbPicture FaceIcons2() {
    // Kinds 12-23 land in cells 0-11, so kind n is in cell n - 12. The last row of the sheet has
    // no faces and becomes all key colour.
    return FaceSheet(kEnemyFaces + 12, 12);
}

// ---- Shadow ----------------------------------------------------------------------------------

// Multiplied onto the floor: dark in the middle, white (no change) at the rim and corners. The
// fade quad samples texel (0, 0), which must stay white.
Canvas Shadow() {
    Canvas c(64, 64, kWhiteColour);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Radius 30 leaves a white border inside the texture. Texel (0, 0) is at 1.48, well
            // outside the disc.
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30;
            // Runs from 0.25 in the middle to exactly 1 at the rim, so there is no visible step
            // where the disc ends.
            float shade = d >= 1 ? 1 : 0.25f + 0.75f * d * d;
            c.At(x, y) = kWhiteColour * shade;
        }
    }
    return c;
}

// ---- Effect textures -------------------------------------------------------------------------

// A radial burst of rays around a hot core.
void PaintStarburst(Canvas& c, float cx, float cy, float radius, int rays, Colour colour,
                    uint32_t seed) {
    Random r(seed);
    for (int i = 0; i < rays; ++i) {
        // Evenly spaced rays with a little disorder. With 14 rays the spacing is 0.45 radians and
        // two neighbours can close in by 0.4 at most, so they do not cross.
        float a = 2 * kPi * i / rays + r.Uniform(-0.2f, 0.2f);
        float length = radius * r.Uniform(0.55f, 0.95f);
        // Steps of half a texel leave no gaps along a slanted ray. The squared fall takes the ray
        // to nothing at its tip.
        for (float t = 0; t < length; t += 0.5f) {
            float fall = 1 - t / length;
            c.Add(static_cast<int>(cx + std::cos(a) * t), static_cast<int>(cy + std::sin(a) * t),
                  colour, 0.35f * fall * fall);
        }
    }
    c.Glow(cx, cy, radius * 0.6f, colour, 2.5f);
    c.Glow(cx, cy, radius * 0.25f, kWhiteColour, 2);
}

// A billowing puff shaped by noise, falling to black at its rim.
void PaintPuff(Canvas& c, float cx, float cy, float radius, Colour inner, Colour outer,
               uint32_t seed) {
    for (int y = static_cast<int>(cy - radius); y < cy + radius; ++y) {
        for (int x = static_cast<int>(cx - radius); x < cx + radius; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1) continue;
            float n = Fractal(x / 10.0f, y / 10.0f, seed, 4);
            // The noise makes the edge ragged, while the factor 1 - d keeps the puff densest in
            // the middle.
            float density = std::clamp((1 - d) * 1.8f * (0.4f + n), 0.0f, 1.0f);
            // Fades the last quarter of the radius whatever the noise says, so the rim always ends
            // in black: d = 0.9 leaves 40% of the density.
            density *= std::clamp((1 - d) * 4, 0.0f, 1.0f);
            // Density also picks the colour. Below about 0.15 it is purely the outer colour, and
            // from about 0.92 purely the inner one.
            c.Add(x, y, Mix(outer, inner, std::clamp(density * 1.3f - 0.2f, 0.0f, 1.0f)), density);
        }
    }
}

// A jagged bolt between two points with a glow, drawn as a chain of segments.
void PaintBolt(Canvas& c, float x0, float y0, float x1, float y1, float width, Colour colour,
               uint32_t seed) {
    Random r(seed);
    constexpr int kSegments = 8;
    float px = x0, py = y0;
    for (int i = 1; i <= kSegments; ++i) {
        float t = static_cast<float>(i) / kSegments;
        float nx = x0 + (x1 - x0) * t, ny = y0 + (y1 - y0) * t;
        // The last point is not moved, so the bolt ends exactly at (x1, y1).
        if (i < kSegments) {
            float jitter = width * 3;
            // The shift is weighted by the bolt's direction so that it goes mostly sideways. A
            // vertical bolt 48 long and 1.2 wide moves up to about 3.5 texels in x and none in y.
            nx += r.Uniform(-jitter, jitter) * std::fabs(y1 - y0) /
                  (std::fabs(x1 - x0) + std::fabs(y1 - y0) + 1);
            ny += r.Uniform(-jitter, jitter) * std::fabs(x1 - x0) /
                  (std::fabs(x1 - x0) + std::fabs(y1 - y0) + 1);
        }
        // The wide, dim stroke is the glow and the narrow, whitened one the core. Each segment
        // starts where the last one ended, so the chain has no breaks.
        c.Line(px, py, nx, ny, width * 3, colour * 0.35f, 1, true);
        c.Line(px, py, nx, ny, width, Mix(colour, kWhiteColour, 0.7f), 1, true);
        px = nx;
        py = ny;
    }
}

Canvas Attack() {
    Canvas c(64, 64);
    PaintStarburst(c, 32, 32, 30, 14, Rgb255(255, 220, 150), 101);
    return c;
}

// The aura and cast-flash cones: u runs around the cone and back (0.98, 0.5, 0.02, 0.5), so its
// two sides meet; v runs from the top (0.02) to the foot (0.98). Streaks rise from the foot. Near
// white, since the auras, cones and blasts drawn with it take their colour from their material.
Canvas Power() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y) {
        float v = (y + 0.5f) / 64;
        for (int x = 0; x < 64; ++x) {
            // The noise varies only with x, so each streak runs the full height of the texture.
            float streak = ValueNoise(x / 3.0f, 0.5f, 111) * 0.7f + 0.3f;
            // Brightness grows towards the foot and then drops within the last twelfth, so the
            // cone's lower edge does not end in a hard line.
            float rise = std::pow(v, 1.5f) * std::clamp((1 - v) * 12, 0.0f, 1.0f);
            c.At(x, y) =
                Mix(Rgb255(200, 220, 255), kWhiteColour, rise * streak * 0.6f) * (rise * streak);
        }
    }
    return c;
}

// The sword trail: brightest at the tip edge (u 0.98) and on the newest rung (v 0.98).
Canvas SwordTrail() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y) {
        float v = (y + 0.5f) / 64;
        for (int x = 0; x < 64; ++x) {
            float u = (x + 0.5f) / 64;
            float k = std::pow(u, 1.4f) * std::pow(v, 1.2f);
            // Forces the first twentieth of both axes down towards black, so the trail's inner
            // edge and its oldest rung fade out. The opposite edges keep their full brightness.
            k *= std::clamp(u * 20, 0.0f, 1.0f) * std::clamp(v * 20, 0.0f, 1.0f);
            c.At(x, y) = Mix(Rgb255(150, 190, 255), kWhiteColour, k) * k;
        }
    }
    return c;
}

Canvas Impact() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30;
            // The ring peaks at three quarters of the radius, 22.5 texels out. At d = 1 it has
            // fallen to about 0.006, so the cut-off below leaves no visible edge.
            float ring = std::exp(-std::pow((d - 0.75f) * 9, 2.0f));
            // A faint centre inside half the radius. It is squared when added, so it reaches only
            // 0.25.
            float core = std::clamp(1 - d * 2, 0.0f, 1.0f) * 0.5f;
            if (d < 1) c.At(x, y) = Rgb255(255, 240, 210) * (ring + core * core);
        }
    return c;
}

Canvas Smoke() {
    Canvas c(64, 64);
    PaintPuff(c, 32, 32, 30, Rgb255(150, 140, 130), Rgb255(60, 50, 45), 141);
    return c;
}

Canvas Fire() {
    Canvas c(64, 64);
    // Placed slightly below the middle. With radius 29 it reaches from row 5 to row 63, so the
    // puff still fits in the texture.
    PaintPuff(c, 32, 34, 29, Rgb255(255, 230, 120), Rgb255(200, 40, 0), 151);
    c.Glow(32, 36, 12, Rgb255(255, 200, 100), 2);
    return c;
}

// The lightning strip: v runs up the bolt and repeats, u across it; a hot core down the middle.
Canvas Thunder() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y) {
        // Shifts the whole bolt sideways by an amount that depends on the row alone, which bends
        // it without changing its width.
        float wobble = (ValueNoise(y / 6.0f, 0.5f, 161, 0) - 0.5f) * 10;
        for (int x = 0; x < 64; ++x) {
            float d = std::fabs(x + 0.5f - 32 - wobble) / 32;
            // The core is narrow and the halo wide: 8 texels off the centre the core is down to
            // about 0.02 while the halo still gives 0.31.
            float core = std::exp(-d * d * 60), halo = std::exp(-d * d * 6) * 0.45f;
            // Measured from the middle of the texture and not from the shifted bolt, so both side
            // columns stay nearly black however far the bolt bends.
            float edge = std::clamp((1 - std::fabs(x + 0.5f - 32) / 32) * 6, 0.0f, 1.0f);
            c.At(x, y) = (Rgb255(255, 255, 255) * core + Rgb255(110, 120, 255) * halo) * edge;
        }
    }
    return c;
}

// The ice crystal fills the triangle (0.5, 0.02), (0.98, 0.98), (0.02, 0.98).
Canvas Ice() {
    Canvas c(64, 64);
    // These are the texture coordinates above times 64: 0.02 becomes about 1.3 and 0.98 about
    // 62.7. This triangle is the base colour behind the facets.
    c.Polygon({32, 1.3f, 62.7f, 62.7f, 1.3f, 62.7f}, Rgb255(60, 130, 200));
    // The three facets share the point (32, 46), which reads as the corner nearest the viewer.
    // Each has its own shade so that the edges between them show.
    c.Polygon({32, 8, 52, 58, 32, 46}, Rgb255(140, 210, 255));
    c.Polygon({32, 8, 32, 46, 12, 58}, Rgb255(90, 170, 240));
    c.Polygon({32, 46, 52, 58, 12, 58}, Rgb255(40, 100, 180));
    c.Line(32, 8, 32, 46, 1, kWhiteColour, 0.9f, true);
    c.Glow(30, 26, 10, Rgb255(200, 240, 255), 2);
    return c;
}

Canvas Holy() {
    Canvas c(64, 64);
    c.Glow(32, 32, 30, Rgb255(255, 230, 150), 3);
    c.Line(32, 3, 32, 61, 2, Rgb255(255, 250, 220), 0.7f, true);
    c.Line(3, 32, 61, 32, 2, Rgb255(255, 250, 220), 0.7f, true);
    c.Line(14, 14, 50, 50, 1, Rgb255(255, 240, 180), 0.4f, true);
    c.Line(50, 14, 14, 50, 1, Rgb255(255, 240, 180), 0.4f, true);
    c.Glow(32, 32, 8, kWhiteColour, 2);
    // The rays must fade before the border.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 31;
            // Runs after all the drawing and scales what is there. The fade starts at two thirds
            // of the radius, so d = 0.9 keeps 30%, and everything beyond 31 texels becomes black.
            c.At(x, y) = c.At(x, y) * std::clamp((1 - d) * 3, 0.0f, 1.0f);
        }
    return c;
}

// The element bursts: four different sub-images in the quarters, each black at its border.
Canvas Quarters(void (*paint)(Canvas& c, float cx, float cy, int index)) {
    Canvas c(128, 128);
    // The centres are (32, 32), (96, 32), (32, 96) and (96, 96). Nothing clips a painter to its
    // quarter, so each has to stay within 32 texels of its centre or it would show in its
    // neighbour.
    for (int i = 0; i < 4; ++i)
        paint(c, (i % 2) * 64 + 32.0f, (i / 2) * 64 + 32.0f, i);
    return c;
}

void FireQuarter(Canvas& c, float cx, float cy, int i) {
    // The index changes both the size, 26 to 29, and the seed, so the four puffs differ in outline
    // as well as in scale.
    PaintPuff(c, cx, cy, 26 + i, Rgb255(255, 220, 110), Rgb255(220, 50, 0), 171 + i);
    c.Glow(cx, cy, 10, Rgb255(255, 200, 90), 2);
}

void ThunderQuarter(Canvas& c, float cx, float cy, int i) {
    Random r(181 + i);
    for (int k = 0; k < 3; ++k) {
        // The second end lies roughly opposite the first, give or take 0.8 radians, so every bolt
        // passes near the middle, where the glow below covers the crossing.
        float a = r.Uniform(0, 2 * kPi), b = a + kPi + r.Uniform(-0.8f, 0.8f);
        // The step of 5 per quarter exceeds the 3 bolts in each, so all twelve seeds are
        // different.
        PaintBolt(c, cx + std::cos(a) * 24, cy + std::sin(a) * 24, cx + std::cos(b) * 24,
                  cy + std::sin(b) * 24, 1.2f, Rgb255(140, 150, 255), 182 + i * 5 + k);
    }
    c.Glow(cx, cy, 12, Rgb255(180, 190, 255), 2);
}

void IceQuarter(Canvas& c, float cx, float cy, int i) {
    for (int k = 0; k < 6; ++k) {
        // Six spikes 60 degrees apart. Each quarter is turned by another 0.26 radians, about 15
        // degrees, so none repeats another.
        float a = kPi / 3 * k + i * 0.26f;
        // Lengths cycle through 20, 23 and 26 texels, and the index shifts which spike gets which.
        float len = 20 + (k + i) % 3 * 3;
        float ax = std::cos(a), ay = std::sin(a);
        // A thin triangle: the base is 6 wide across the centre and the tip lies at the full
        // length.
        c.Polygon(
            {cx + ay * 3, cy - ax * 3, cx + ax * len, cy + ay * len, cx - ay * 3, cy + ax * 3},
            Rgb255(90, 170, 240), 0.9f);
        c.Line(cx, cy, cx + ax * len * 0.9f, cy + ay * len * 0.9f, 1, Rgb255(220, 245, 255), 0.8f,
               true);
    }
    c.Glow(cx, cy, 10, Rgb255(200, 240, 255), 2);
}

void HolyQuarter(Canvas& c, float cx, float cy, int i) {
    Random r(191 + i);
    c.Glow(cx, cy, 26, Rgb255(255, 220, 140), 2.5f);
    for (int k = 0; k < 8; ++k) {
        float x = cx + r.Uniform(-18, 18), y = cy + r.Uniform(-18, 18);
        // A spark sits at most 18 texels from the centre on either axis and has a radius of up to
        // 6, so it ends at 24 and stays inside the quarter.
        c.Glow(x, y, r.Uniform(3, 6), Rgb255(255, 250, 210), 2);
    }
    c.Glow(cx, cy, 7, kWhiteColour, 2);
}

// The whirlwind: a spiral of pale streaks.
Canvas Wind() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            float d = std::hypot(dx, dy) / 30;
            if (d >= 1) continue;
            float a = std::atan2(dy, dx);
            // Three arms, since the angle is multiplied by 3. The distance term twists each of
            // them by 4 radians between the centre and the rim.
            float spiral = 0.5f + 0.5f * std::sin(a * 3 + d * 12);
            // The cube thins the arms, turning a half-bright 0.5 into 0.125. The sine is 0 at the
            // centre and at the rim, so the spiral fades out at both.
            float k = std::pow(spiral, 3.0f) * std::sin(d * kPi) *
                      (0.6f + 0.4f * ValueNoise(a * 3, d * 8, 231));
            c.At(x, y) = Rgb255(190, 255, 210) * k;
        }
    return c;
}

Canvas RingShot() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30;
            // The same kind of ring as in Impact, but wider and a little further in: it peaks 21
            // texels out and is down to about 0.01 at d = 1.
            float ring = std::exp(-std::pow((d - 0.7f) * 7, 2.0f));
            if (d < 1)
                c.At(x, y) = Mix(Rgb255(255, 160, 60), kWhiteColour, ring * ring * 0.6f) * ring;
        }
    return c;
}

// The blast prisms: a white core down the middle fading to both sides and both ends.
Canvas Flash() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y) {
        float v = std::sin((y + 0.5f) / 64 * kPi);
        for (int x = 0; x < 64; ++x) {
            // 0 at the middle column and nearly 1 at the sides, where the exponential leaves less
            // than 1%.
            float u = std::fabs((x + 0.5f) / 32 - 1);
            float k = std::exp(-u * u * 5) * v;
            c.At(x, y) = Mix(Rgb255(255, 220, 150), kWhiteColour, k) * k;
        }
    }
    return c;
}

Canvas Blood() {
    Canvas c(64, 64);
    Random r(261);
    for (int k = 0; k < 14; ++k) {
        float a = r.Uniform(0, 2 * kPi), d = r.Uniform(0, 22);
        // Drops shrink with distance: at 22 texels from the centre they keep about 27% of their
        // size.
        float x = 32 + std::cos(a) * d, y = 32 + std::sin(a) * d,
              size = r.Uniform(2, 6) * (1 - d / 30);
        c.FillEllipse(x, y, size, size, Rgb255(200, 10, 10));
        // The tail points away from the centre, as if thrown outwards. Even the farthest one ends
        // about 26 texels out, so no drop is cut by the border.
        c.Line(x, y, x + std::cos(a) * size * 2, y + std::sin(a) * size * 2, size * 0.7f,
               Rgb255(160, 0, 0));
    }
    c.FillEllipse(32, 32, 8, 8, Rgb255(220, 20, 20));
    return c;
}

// The table stores a function and not a picture, so nothing is painted until WriteTextures calls
// make.
struct Texture {
    const char* name;
    int width, height;
    RgbPicture (*make)();
};

// Turns a painter into a plain function without arguments, which is the one form that fits the
// make field. The painter is a template parameter because a function pointer cannot carry it
// along.
template <Canvas (*Paint)()>
RgbPicture Drawn() {
    return Paint().ToPicture();
}

// The same for a painter with a switch, so that both charge gauges come from one function.
template <Canvas (*Paint)(bool), bool Flag>
RgbPicture DrawnWith() {
    return Paint(Flag).ToPicture();
}

// The same for the element bursts: the quarter painter is fixed here and Quarters calls it four
// times.
template <void (*Quarter)(Canvas&, float, float, int)>
RgbPicture DrawnQuarters() {
    return Quarters(Quarter).ToPicture();
}

// In the order of the game's texture ids.
const Texture kTextures[] = {
    {"gauge_pow", 128, 32, DrawnWith<ChargeGauge, false>},
    {"gauge_pow2", 128, 32, DrawnWith<ChargeGauge, true>},
    {"gauge_hp", 128, 4, Drawn<HitPointBar>},
    {"word", 128, 32, Drawn<ComboLabels>},
    {"figure", 256, 32, Drawn<Digits>},
    {"complete", 128, 32, Drawn<Complete>},
    {"red", 32, 32, Drawn<RedBar>},
    {"window", 64, 64, Drawn<MenuWindow>},
    {"faceicon", 128, 128, FaceIcons},
    {"shadow", 64, 64, Drawn<Shadow>},
    {"attack", 64, 64, Drawn<Attack>},
    {"power", 64, 64, Drawn<Power>},
    {"sword", 64, 64, Drawn<SwordTrail>},
    {"impact", 64, 64, Drawn<Impact>},
    {"smoke", 64, 64, Drawn<Smoke>},
    {"fire", 64, 64, Drawn<Fire>},
    {"thunder", 64, 64, Drawn<Thunder>},
    {"ice", 64, 64, Drawn<Ice>},
    {"holy", 64, 64, Drawn<Holy>},
    {"fire2", 128, 128, DrawnQuarters<FireQuarter>},
    {"thunder2", 128, 128, DrawnQuarters<ThunderQuarter>},
    {"ice2", 128, 128, DrawnQuarters<IceQuarter>},
    {"holy2", 128, 128, DrawnQuarters<HolyQuarter>},
    {"wind", 64, 64, Drawn<Wind>},
    {"ring", 64, 64, Drawn<RingShot>},
    {"flash", 64, 64, Drawn<Flash>},
    {"blood", 64, 64, Drawn<Blood>},
    {"faceicon2", 128, 128, FaceIcons2},
};

// Writing and checking both build their paths here, so they cannot disagree. The names carry no
// extension, although the content is a BMP.
std::string PathOf(const Texture& t) {
    return std::string("pic/") + t.name;
}

void WriteTextures(const Tree& tree) {
    // Each picture is painted, encoded and handed on before the next one starts, so only one is
    // held by this loop at a time.
    for (const Texture& t : kTextures)
        tree.File(PathOf(t), EncodeBmp24(t.make()));
}

void ExpectTextures(Expectations& e) {
    for (const Texture& t : kTextures) {
        std::string name = t.name;
        // The two special cases are found by name. Renaming either entry in kTextures without
        // changing it here would silently reduce its check to the general one.
        if (name == "shadow")  // the fade quad samples texel (0, 0)
            e.File(PathOf(t), TexelCheck(0, 0, kWhite));
        else if (name == "figure")  // a blank digit samples u 0.01
            e.File(PathOf(t), TexelCheck(0.01f, 0.5f, Rgb{}));
        else
            e.File(PathOf(t), TextureCheck());
    }
}

}  // namespace

DATAGEN_WRITER(textures, WriteTextures, ExpectTextures);

}  // namespace datagen
