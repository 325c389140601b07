// The full-screen pictures (320 x 240) and the HUD and menu pictures in pic/.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas.h"
#include "checks.h"
#include "lettering.h"
#include "registry.h"
#include "scenery.h"

namespace datagen {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
const Rgb kBlackKey{0, 0, 0};

const Colour kGold = Rgb255(255, 236, 150);
const Colour kDeepGold = Rgb255(196, 110, 24);
const Colour kSilver = Rgb255(235, 240, 255);

// Callers that want no glow pass a glow radius of 0, together with black.
TextStyle Lettering(int height, Colour top, Colour bottom, Colour glow, float glowRadius) {
    TextStyle s;
    s.pixelHeight = height;
    s.colour = top;
    s.bottom = bottom;
    s.gradient = true;
    s.outline = Rgb255(24, 10, 4);
    // Small letters would fill up with a thick outline, so only heights from 24 get 2 pixels:
    // "RESULT" at 20 has 1, the logo names at 30 have 2.
    s.outlineWidth = height >= 24 ? 2.0f : 1.0f;
    s.glow = glow;
    s.glowRadius = glowRadius;
    return s;
}

TextStyle Plain(int height, Colour colour) {
    TextStyle s;
    s.pixelHeight = height;
    s.colour = colour;
    s.outlineWidth = 1;
    return s;
}

// The city at dusk under the title; the band around the menu words is kept dark.
Canvas Title() {
    Canvas c(kScreenWidth, kScreenHeight);
    // Layers are painted from back to front, so each call covers part of the ones before: the near
    // ridge, painted last, hides the foot of the pyramid. The closing arguments 11 to 14 of the
    // sky, stars and ridges are seeds, as in Ending, a different one for each layer.
    PaintSky(c, Rgb255(6, 8, 36), Rgb255(210, 96, 58), 172, 0.45f, 11);
    PaintStars(c, 140, 110, 12);
    PaintOrb(c, 276, 34, 11, Rgb255(255, 236, 200), 4.5f);
    PaintRidge(c, 178, 52, 1.2f, Rgb255(62, 34, 64), 13);
    PaintPyramid(c, 160, 190, 176, 84, Rgb255(26, 14, 34), Rgb255(220, 120, 80));
    PaintRidge(c, 205, 26, 2.0f, Rgb255(14, 7, 18), 14);
    // The menu plate: dark in the middle, fading out to both sides, gilt lines above and below.
    for (int y = 154; y < 208; ++y)
        for (int x = 70; x < 250; ++x) {
            // Measured from the pixel centre to the middle column, 160. Up to about 65 pixels away
            // the value is clamped to 1, and from there it falls to 0 over the last 24 or so,
            // reaching 0 at the plate's ends.
            float edge = std::clamp((70.0f - std::fabs(x + 0.5f - 160)) / 24 + 0.8f, 0.0f, 1.0f);
            c.Blend(x, y, Rgb255(0, 0, 0), 0.7f * edge);
        }
    for (int x = 80; x < 240; ++x) {
        // The gilt lines fade sooner than the plate: full strength up to 50 pixels from the
        // middle, then down to 0 at 80.
        float edge = std::clamp((80.0f - std::fabs(x + 0.5f - 160)) / 30, 0.0f, 1.0f);
        c.Blend(x, 155, kDeepGold, edge);
        c.Blend(x, 206, kDeepGold, edge);
    }
    // Darkens the scene before the lettering is drawn, so that the text keeps its full brightness.
    c.Vignette(0.5f);
    DrawTextCentred(c, 160, 50, "TOLLAN", Lettering(50, kGold, kDeepGold, Rgb255(255, 120, 30), 8));
    DrawTextCentred(c, 160, 88, "― 失われた都の剣 ―", Plain(12, Rgb255(255, 240, 220)));
    DrawTextCentred(c, 160, 229, "BREL / ORVEK", Plain(10, Rgb255(200, 180, 170)));
    return c;
}

Canvas LogoBrel() {
    Canvas c(kScreenWidth, kScreenHeight);
    c.Glow(160, 96, 90, Rgb255(30, 60, 120), 2);
    c.FillEllipse(160, 96, 44, 44, Rgb255(200, 210, 235));
    // A smaller dark disc over the light one leaves a ring 5 pixels wide.
    c.FillEllipse(160, 96, 39, 39, Rgb255(10, 18, 40));
    // A bird rising: two swept wings and a body.
    c.Polygon({160, 78, 124, 92, 110, 80, 132, 108, 156, 104}, kSilver);
    // The mirror image of the first wing: each x is 320 minus the one above, for example 124
    // becomes 196. Change both together to keep the bird symmetrical.
    c.Polygon({160, 78, 196, 92, 210, 80, 188, 108, 164, 104}, kSilver);
    c.Polygon({154, 100, 166, 100, 160, 126}, kSilver);
    c.FillEllipse(160, 76, 5, 5, kSilver);
    // Laid over the finished emblem, so the bird and the ring are tinted too; the name is drawn
    // after it and is not.
    c.Glow(160, 96, 50, Rgb255(60, 110, 200), 3);
    DrawTextCentred(c, 160, 164, "BREL",
                    Lettering(30, kSilver, Rgb255(110, 130, 170), Rgb255(70, 120, 255), 5));
    DrawTextCentred(c, 160, 190, "S O F T W A R E", Plain(10, Rgb255(150, 170, 210)));
    return c;
}

Canvas LogoOrvek() {
    Canvas c(kScreenWidth, kScreenHeight);
    c.Glow(160, 96, 100, Rgb255(110, 20, 10), 2);
    std::vector<float> hexagon, inner;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts a corner at the top and at the bottom, with upright sides
        // left and right. The first outer corner is 160 + 46 * cos 30 = 199.8, 96 + 46 * sin 30 =
        // 119.
        float a = 3.14159265f / 3 * i + 3.14159265f / 6;
        hexagon.insert(hexagon.end(), {160 + 46 * std::cos(a), 96 + 46 * std::sin(a)});
        inner.insert(inner.end(), {160 + 40 * std::cos(a), 96 + 40 * std::sin(a)});
    }
    // The two outlines share their centre and angles, so the inner fill leaves an even rim of the
    // outer colour.
    c.Polygon(hexagon, kDeepGold);
    c.Polygon(inner, Rgb255(30, 6, 4));
    // Two crossed blades over a ring.
    c.Line(130, 126, 190, 66, 4, kGold);
    c.Line(190, 126, 130, 66, 4, kGold);
    // Short cross-pieces at right angles to the blades near their lower ends, which make the lines
    // read as swords.
    c.Line(136, 112, 148, 124, 3, kDeepGold);
    c.Line(184, 112, 172, 124, 3, kDeepGold);
    // Covers the point where the blades cross, (160, 96); the dark disc on top turns the gold one
    // into a ring.
    c.FillEllipse(160, 96, 13, 13, kGold);
    c.FillEllipse(160, 96, 9, 9, Rgb255(30, 6, 4));
    c.Glow(160, 96, 30, Rgb255(255, 120, 40), 3);
    DrawTextCentred(c, 160, 166, "ORVEK", Lettering(30, kGold, kDeepGold, Rgb255(255, 80, 20), 5));
    DrawTextCentred(c, 160, 192, "E N T E R T A I N M E N T", Plain(10, Rgb255(220, 170, 120)));
    return c;
}

// The loading pictures are revealed only in rows 90-150, so everything lies in that band.
Canvas Loading(const char* mode, Colour accent) {
    Canvas c(kScreenWidth, kScreenHeight);
    // Runs over the visible band only, from a quarter of the accent colour down to black.
    c.VerticalGradient(92, 149, accent * 0.25f, Rgb255(0, 0, 0));
    c.FillRect(0, 92, kScreenWidth, 93, accent, 0.9f);
    c.FillRect(0, 148, kScreenWidth, 149, accent, 0.9f);
    // Three dots at x 208, 220 and 232, to the right of the mode word. With a radius of 4 around
    // row 131 they stay inside the band.
    for (int i = 0; i < 3; ++i)
        c.Glow(208 + i * 12.0f, 131, 4, accent, 1.5f);
    DrawTextCentred(c, 160, 112, "NOW LOADING", Lettering(20, kSilver, accent, accent, 4));
    DrawTextCentred(c, 160, 134, mode, Plain(12, Rgb255(230, 230, 230)));
    return c;
}

struct Hero {
    const char* name;
    const char* title;
    FigureKind figure;
    Colour theme;
};

// The position is the argument of Select, so the first hero goes into select01. Ending lists the
// figure kinds in the same order in an array of its own; a change of order here has to be repeated
// there.
const Hero kHeroes[4] = {
    {"KDA", "双剣士", kFigureSwordsman, Rgb255(60, 110, 230)},
    {"NERI", "拳闘士", kFigureFighter, Rgb255(230, 90, 50)},
    {"BRASK", "大剣士", kFigureWarrior, Rgb255(90, 170, 70)},
    {"PELL", "槍術士", kFigureLancer, Rgb255(160, 80, 220)},
};

Canvas Select(int index) {
    // The index is not checked and must be 0-3.
    const Hero& hero = kHeroes[index];
    Canvas c(kScreenWidth, kScreenHeight);
    c.VerticalGradient(hero.theme * 0.35f, Rgb255(4, 4, 10));
    // Darkens every fourth row by a quarter. It is done before the glows and the figure, which
    // therefore carry no stripes.
    for (int y = 0; y < kScreenHeight; y += 4)
        c.FillRect(0, y, kScreenWidth, y + 1, Rgb255(0, 0, 0), 0.25f);
    c.Glow(112, 120, 130, hero.theme * 0.8f, 1.6f);
    c.Glow(112, 70, 40, Rgb255(255, 255, 255) * 0.3f, 2);
    // An almost black body with a second colour halfway between the theme and white, so the
    // silhouette stands out from the glow behind it. The figure is placed at x 112 to leave the
    // right side to the name panel.
    PaintFigure(c, hero.figure, 112, 232, 196, Rgb255(8, 8, 16),
                Mix(hero.theme, Rgb255(255, 255, 255), 0.5f));
    // The panel spans x 190-316, which is why the name, the title and the key hint are centred on
    // 253.
    c.FillRect(190, 78, 316, 150, Rgb255(0, 0, 0), 0.5f);
    c.FillRect(190, 78, 316, 79, hero.theme, 1);
    c.FillRect(190, 149, 316, 150, hero.theme, 1);
    DrawTextCentred(c, 253, 102, hero.name,
                    Lettering(28, kSilver, Mix(hero.theme, kSilver, 0.3f), hero.theme, 5));
    DrawTextCentred(c, 253, 132, hero.title, Plain(14, Rgb255(240, 240, 240)));
    DrawTextCentred(c, 160, 14, "PLAYER SELECT",
                    Lettering(14, kGold, kDeepGold, Rgb255(0, 0, 0), 0));
    DrawTextCentred(c, 253, 214, "← → ： 選択", Plain(10, Rgb255(210, 210, 210)));
    // Comes last, so the border lies over the stripes, the glow and the figure.
    PaintFrame(c, 2, hero.theme, Rgb255(20, 20, 30));
    return c;
}

Canvas GameOver() {
    Canvas c(kScreenWidth, kScreenHeight);
    c.VerticalGradient(Rgb255(0, 0, 0), Rgb255(70, 4, 6));
    PaintRidge(c, 205, 18, 1.5f, Rgb255(12, 2, 2), 31);
    // A sword left standing in the ground.
    c.Line(214, 206, 226, 128, 5, Rgb255(30, 26, 30));
    c.Line(206, 146, 234, 150, 4, Rgb255(30, 26, 30));
    c.Line(227, 124, 229, 112, 4, Rgb255(30, 26, 30));
    // Painted after the sword to tint it red, but before the words.
    c.Glow(220, 150, 60, Rgb255(120, 10, 10), 2);
    DrawTextCentred(c, 160, 92, "GAME OVER",
                    Lettering(38, Rgb255(255, 120, 100), Rgb255(140, 0, 0), Rgb255(200, 0, 0), 8));
    return c;
}

struct Landscape {
    Colour zenith, horizon;
    // The anchor of the picture: the ridges, water, pyramid, ruins, the limit for the stars and
    // the small figures are all placed relative to this row.
    int horizonY;
    float clouds;
    int stars;
    float orbX, orbY, orbRadius;
    Colour orb;
    Colour far, near;
    int pyramidX;  // 0 for none
    // Ends the picture early: with water set, Ending ignores the near colour, the pyramid, the
    // ruins and the figures.
    bool water;
    bool ruins;
    // From 0 to 4; a fifth would repeat a hero, since the kinds are taken modulo 4.
    int figures;  // how many of the heroes stand in front
};

// The ending's pictures: the morning after the battle, then a day and a night of the journey
// home, then the city in the sun.
// clang-format off
const Landscape kEndings[14] = {
    {Rgb255(40, 30, 70), Rgb255(250, 150, 120), 170, 0.5f, 30, 70, 175, 20, Rgb255(255, 220, 160), Rgb255(80, 50, 80), Rgb255(30, 20, 35), 0, false, true, 0},
    {Rgb255(50, 60, 120), Rgb255(255, 180, 120), 180, 0.4f, 0, 250, 150, 16, Rgb255(255, 230, 170), Rgb255(90, 70, 100), Rgb255(20, 14, 26), 0, false, false, 4},
    {Rgb255(30, 70, 140), Rgb255(255, 200, 140), 140, 0.3f, 0, 160, 136, 22, Rgb255(255, 220, 150), Rgb255(60, 60, 100), Rgb255(30, 30, 60), 0, true, false, 0},
    {Rgb255(60, 120, 200), Rgb255(230, 220, 200), 175, 0.5f, 0, 60, 50, 14, Rgb255(255, 250, 230), Rgb255(110, 110, 140), Rgb255(60, 50, 60), 200, false, false, 0},
    {Rgb255(70, 110, 190), Rgb255(240, 200, 160), 185, 0.6f, 0, 80, 120, 18, Rgb255(255, 240, 200), Rgb255(100, 100, 130), Rgb255(30, 26, 40), 0, false, false, 1},
    {Rgb255(90, 140, 220), Rgb255(220, 230, 240), 180, 0.55f, 0, 270, 40, 12, Rgb255(255, 255, 240), Rgb255(100, 130, 150), Rgb255(40, 60, 50), 0, false, false, 2},
    {Rgb255(60, 130, 230), Rgb255(200, 230, 250), 160, 0.7f, 0, 40, 30, 12, Rgb255(255, 255, 240), Rgb255(120, 150, 180), Rgb255(60, 90, 70), 0, false, false, 0},
    {Rgb255(80, 50, 120), Rgb255(255, 140, 60), 180, 0.5f, 0, 200, 165, 24, Rgb255(255, 190, 90), Rgb255(100, 50, 70), Rgb255(30, 12, 20), 0, false, true, 3},
    {Rgb255(4, 6, 30), Rgb255(40, 50, 100), 150, 0.2f, 160, 230, 50, 15, Rgb255(230, 235, 255), Rgb255(20, 24, 50), Rgb255(8, 8, 20), 0, true, false, 0},
    {Rgb255(2, 4, 24), Rgb255(50, 40, 90), 185, 0.15f, 200, 70, 60, 10, Rgb255(220, 230, 255), Rgb255(25, 20, 50), Rgb255(8, 6, 18), 160, false, false, 0},
    {Rgb255(0, 0, 8), Rgb255(20, 20, 50), 170, 0.0f, 220, 160, 168, 5, Rgb255(255, 220, 160), Rgb255(10, 10, 30), Rgb255(4, 4, 12), 0, false, false, 0},
    {Rgb255(60, 20, 60), Rgb255(255, 100, 40), 170, 0.6f, 0, 90, 160, 26, Rgb255(255, 160, 60), Rgb255(90, 30, 40), Rgb255(25, 8, 12), 0, true, false, 0},
    {Rgb255(70, 120, 210), Rgb255(250, 230, 190), 150, 0.5f, 0, 160, 100, 10, Rgb255(255, 250, 220), Rgb255(120, 130, 150), Rgb255(70, 80, 50), 0, false, false, 4},
    {Rgb255(40, 110, 220), Rgb255(255, 240, 200), 175, 0.4f, 0, 160, 70, 22, Rgb255(255, 250, 210), Rgb255(110, 120, 160), Rgb255(40, 40, 60), 160, false, false, 0},
};
// clang-format on

Canvas Ending(int index) {
    // The index is not checked and must be 0-13, one for each row of the table.
    const Landscape& l = kEndings[index];
    // Each picture uses seeds from `seed` to `seed + 6`, and the step of 7 keeps the ranges apart:
    // 100-106 for index 0, 107-113 for index 1. An eighth seeded layer would need a larger step.
    auto seed = static_cast<uint32_t>(100 + index * 7);
    Canvas c(kScreenWidth, kScreenHeight);
    PaintSky(c, l.zenith, l.horizon, l.horizonY, l.clouds, seed);
    if (l.stars > 0) PaintStars(c, l.stars, l.horizonY - 20, seed + 1);
    // Painted before the ridges, so a low sun is partly hidden behind the hills, as in picture 0,
    // where it is centred on row 175 with the horizon at 170.
    PaintOrb(c, l.orbX, l.orbY, l.orbRadius, l.orb, 4);
    PaintRidge(c, static_cast<float>(l.horizonY), 40, 1.0f, l.far, seed + 2);
    if (l.water) {
        PaintWater(c, l.horizonY, l.zenith * 0.5f, seed + 3);
        return c;
    }
    if (l.pyramidX > 0)
        PaintPyramid(c, static_cast<float>(l.pyramidX), l.horizonY + 10.0f, 130, 80, l.near,
                     l.horizon);
    if (l.ruins) PaintRuins(c, l.horizonY + 30.0f, 1.0f, l.near, seed + 4);
    // The near ridge goes over the pyramid and the ruins, which stand 10 and 30 rows below the
    // horizon, and so covers their feet.
    PaintRidge(c, l.horizonY + 38.0f, 18, 1.5f, l.near, seed + 5);
    // Birds over the mornings and days of the journey home.
    if (index == 3 || index == 5 || index == 6 || index == 13)
        PaintBirds(c, 110 + index * 9.0f, 70 + index % 3 * 12.0f, 7, l.near * 0.6f, seed + 6);
    const FigureKind kinds[4] = {kFigureSwordsman, kFigureFighter, kFigureWarrior, kFigureLancer};
    // Picture 12 shows the heroes far off: 26 high and standing in the landscape instead of along
    // the lower edge.
    bool small = index == 12;
    for (int i = 0; i < l.figures; ++i) {
        // Centres the row on x 160 for any number of figures. Four large ones stand at 91, 137,
        // 183 and 229, four small ones at 139, 153, 167 and 181, and a single one exactly at 160.
        float x = 160 + (i - (l.figures - 1) / 2.0f) * (small ? 14 : 46);
        float h = small ? 26 : (l.figures == 1 ? 120 : 84);
        // Adding the index changes who comes first from picture to picture: picture 4 shows the
        // swordsman alone, picture 5 the fighter and the warrior. The last argument alternates
        // along the row.
        PaintFigure(c, kinds[(index + i) % 4], x, small ? l.horizonY + 30.0f : 236, h,
                    l.near * 0.4f, l.horizon, i % 2 == 1);
    }
    return c;
}

Canvas Thanks() {
    Canvas c(kScreenWidth, kScreenHeight);
    PaintSky(c, Rgb255(2, 4, 20), Rgb255(40, 30, 80), 200, 0.2f, 51);
    PaintStars(c, 220, 200, 52);
    PaintPyramid(c, 160, 236, 150, 70, Rgb255(6, 5, 14), Rgb255(70, 60, 110));
    DrawTextCentred(c, 160, 84, "Thank you for playing",
                    Lettering(24, kGold, kDeepGold, Rgb255(255, 160, 60), 5));
    DrawTextCentred(c, 160, 122, "最後まで遊んでいただき、ありがとうございました。",
                    Plain(12, Rgb255(240, 240, 255)));
    return c;
}

// The results background: labels stand at x 40 on rows 40-72 and the unlock messages are
// centred on rows 192 and 200, so those bands are dark panels.
Canvas Results() {
    Canvas c(kScreenWidth, kScreenHeight);
    c.VerticalGradient(Rgb255(10, 16, 50), Rgb255(2, 2, 10));
    // Adds a faint bluish noise to each pixel of the gradient. Dividing by 40 stretches the
    // pattern over many pixels. It has to precede the panels and the heading, which would
    // otherwise be mottled as well.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            c.At(x, y) =
                c.At(x, y) + Rgb255(20, 24, 50) * (Fractal(x / 40.0f, y / 40.0f, 61, 4) * 0.5f);
    c.FillRect(28, 36, 292, 84, Rgb255(0, 0, 0), 0.55f);
    c.FillRect(28, 36, 292, 37, kDeepGold, 1);
    c.FillRect(28, 83, 292, 84, kDeepGold, 1);
    c.FillRect(8, 186, 312, 212, Rgb255(0, 0, 0), 0.55f);
    DrawTextCentred(c, 160, 19, "RESULT", Lettering(20, kGold, kDeepGold, Rgb255(255, 140, 40), 4));
    PaintFrame(c, 2, kDeepGold, Rgb255(30, 30, 60));
    return c;
}

struct ScreenPicture {
    const char* name;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing, and each binds one fixed index or mode.
    Canvas (*make)();
};

// Both the writer and the expectations walk this table, so a new row is enough to have a picture
// made and checked. The results background is stored under the name thanks2.
const ScreenPicture kScreens[] = {
    {"title", Title},
    {"logo_brel", LogoBrel},
    {"logo_orvek", LogoOrvek},
    {"load", [] { return Loading("STORY", Rgb255(90, 140, 255)); }},
    {"load_p", [] { return Loading("PRACTICE", Rgb255(255, 140, 70)); }},
    {"select01", [] { return Select(0); }},
    {"select02", [] { return Select(1); }},
    {"select03", [] { return Select(2); }},
    {"select04", [] { return Select(3); }},
    {"gameover", GameOver},
    {"ending00", [] { return Ending(0); }},
    {"ending01", [] { return Ending(1); }},
    {"ending02", [] { return Ending(2); }},
    {"ending03", [] { return Ending(3); }},
    {"ending04", [] { return Ending(4); }},
    {"ending05", [] { return Ending(5); }},
    {"ending06", [] { return Ending(6); }},
    {"ending07", [] { return Ending(7); }},
    {"ending08", [] { return Ending(8); }},
    {"ending09", [] { return Ending(9); }},
    {"ending10", [] { return Ending(10); }},
    {"ending11", [] { return Ending(11); }},
    {"ending12", [] { return Ending(12); }},
    {"ending13", [] { return Ending(13); }},
    {"thanks", Thanks},
    {"thanks2", Results},
};

// One of the two mirrored gauge frames of the HUD: a medallion behind the face icon, a slot for
// the hit-point bar and a blade-shaped housing for the charge gauge. Picture row y is screen
// row y + 8. The right-hand frame, the enemy's, keeps the name the game writes before it blits
// this picture clear: the name stands right-aligned at screen x 280, y 12-20 (letters W / 40
// high), so that housing's upper edge stays below screen row 22 there.
void PaintGaugeFrame(Canvas& c, bool mirrored) {
    // Reflects an x about the middle of the 320-pixel picture, so 36 becomes 284. Rows are not
    // affected, apart from the two tops chosen below.
    auto X = [&](float x) { return mirrored ? 320 - x : x; };
    const Colour metal = Rgb255(150, 140, 120), dark = Rgb255(40, 34, 30),
                 slot = Rgb255(28, 26, 34);
    // Charge gauge housing: screen x 42-158, y 17-49, so picture rows 9-41; its outer end from
    // picture row `top`.
    const float top = mirrored ? 15.0f : 7.0f;
    // Kept 2.5 to 3 rows below the outer edge, so that the dark border survives on both sides. The
    // mirrored top, picture row 15, is screen row 23, just clear of the enemy's name.
    const float slotTop = mirrored ? 17.5f : 10.0f;
    c.Polygon({X(36), 25, X(44), top, X(162), 19, X(162), 31, X(44), 43}, dark);
    c.Polygon({X(39), 25, X(46), slotTop, X(159), 21, X(159), 29, X(46), 40}, slot);
    c.Line(X(44), top, X(162), 19, 1.2f, metal);
    c.Line(X(44), 43, X(162), 31, 1.2f, metal);
    // Hit-point slot: screen x 33-141, y 25-29, so picture rows 17-21.
    c.FillRect(static_cast<int>(std::min(X(30), X(144))), 15,
               static_cast<int>(std::max(X(30), X(144))), 24, metal);
    // Mirroring swaps the two ends: 32 and 142 become 288 and 178. The min and max put the left
    // end first again. The slot is smaller than the metal bar under it, which shows as a border.
    c.FillRect(static_cast<int>(std::min(X(32), X(142))), 16,
               static_cast<int>(std::max(X(32), X(142))), 23, slot);
    // The medallion behind the face icon (screen 0-32 square, picture rows up to 24).
    c.FillEllipse(X(16), 8, 20, 18, metal);
    // Smaller ellipses over the metal one leave a rim and a thin inner ring. The centre, picture
    // row 8, is screen row 16, the middle of the face icon.
    c.FillEllipse(X(16), 8, 17, 15, Rgb255(70, 60, 50));
    c.FillEllipse(X(16), 8, 15, 13, slot);
    c.Line(X(34), 20, X(40), 14, 2, metal);
}

Canvas Gauge() {
    // The frames take up only about the top 43 rows; the height of 128 has to match the entry in
    // kHudPictures.
    Canvas c(320, 128);
    PaintGaugeFrame(c, false);
    PaintGaugeFrame(c, true);
    return c;
}

// The technique banner: a gilded plate for black text; black around it is the key.
Canvas Words() {
    Canvas c(96, 24);
    c.Polygon({0, 12, 8, 2, 88, 2, 96, 12, 88, 22, 8, 22}, Rgb255(120, 80, 30));
    // The gradient is painted over the full width and the mask holds the shape of the plate. The
    // loop below mixes the gradient in by the mask's red channel: 1 takes the plate, 0 keeps the
    // brown rim or the surroundings.
    Canvas plate(96, 24), mask(96, 24);
    plate.VerticalGradient(4, 20, Rgb255(255, 248, 220), Rgb255(214, 176, 100));
    mask.Polygon({3, 12, 9.5f, 4, 86.5f, 4, 93, 12, 86.5f, 20, 9.5f, 20}, Colour{1, 1, 1});
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 96; ++x)
            c.At(x, y) = Mix(c.At(x, y), plate.At(x, y), mask.At(x, y).r);
    return c;
}

Canvas TitleWords() {
    // Two halves of 21 rows, one for each menu word, centred on 10.5 and 31.5. A word that grew
    // beyond its half would run into the other.
    Canvas c(96, 42);
    TextStyle style = Lettering(14, kGold, kDeepGold, Rgb255(0, 0, 0), 0);
    // Replaces the outline colour set by Lettering with a lighter brown.
    style.outline = Rgb255(60, 24, 6);
    DrawTextCentred(c, 48, 10.5f, "ストーリー", style);
    DrawTextCentred(c, 48, 31.5f, "プラクティス", style);
    return c;
}

// Pixels so dark that they would fringe the keyed shape become the key itself.
RgbPicture Keyed(const Canvas& canvas, Rgb key) {
    RgbPicture picture = canvas.ToPicture();
    // Judged by the brightest channel: (20, 23, 10) turns into the key, (24, 0, 0) stays. Dark
    // parts meant to be solid therefore need a channel of 24 or more, as the gauge's slot colour
    // has with 34.
    for (Rgb& p : picture.pixels)
        if (std::max({p.r, p.g, p.b}) < 24) p = key;
    // The top left pixel is made the key whatever was drawn there; in the gauge picture the
    // medallion covers that corner.
    picture.pixels[0] = key;
    ProtectKey(picture, key);
    return picture;
}

struct HudPicture {
    const char* name;
    // Used for the size check only. The canvas gets its size inside the make function, so the two
    // must be kept equal by hand.
    int width, height;
    Canvas (*make)();
};

const HudPicture kHudPictures[] = {
    {"gauge", 320, 128, Gauge},
    {"words", 96, 24, Words},
    {"title_word", 96, 42, TitleWords},
};

std::string PathOf(const char* name) {
    return std::string("pic/") + name;
}

// Screen pictures are stored with 24-bit colour and without a key. The HUD pictures pass through
// Keyed first, and ToIndexed is given the same key so that both steps agree on it.
void WritePictures(const Tree& tree) {
    for (const ScreenPicture& p : kScreens)
        tree.File(PathOf(p.name), EncodeBmp24(p.make().ToPicture()));
    // The HUD pictures are few-coloured; they are stored with palettes.
    for (const HudPicture& p : kHudPictures)
        tree.File(PathOf(p.name), EncodeBmp8(ToIndexed(Keyed(p.make(), kBlackKey), kBlackKey)));
}

// Takes names and sizes from the tables the writer uses, so the list of expected files follows the
// list of written ones.
void ExpectPictures(Expectations& e) {
    e.Folder("pic");
    for (const ScreenPicture& p : kScreens)
        e.File(PathOf(p.name), BmpCheck(kScreenWidth, kScreenHeight));
    for (const HudPicture& p : kHudPictures)
        e.File(PathOf(p.name), BmpCheck(p.width, p.height));
}

}  // namespace

// Registers the writer and its expectations together. Both functions are local to this file, so
// the registration has to stay in it.
DATAGEN_WRITER(pictures, WritePictures, ExpectPictures);

}  // namespace datagen
