// The full-screen pictures (320 x 240) and the HUD and menu pictures in pic/.
#include <string>

#include "canvas.h"
#include "checks.h"
#include "lettering.h"
#include "registry.h"

namespace datagen {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

Canvas Scene(Colour top, Colour bottom, const char* caption) {
    Canvas c(kScreenWidth, kScreenHeight);
    c.VerticalGradient(top, bottom);
    TextStyle style;
    style.pixelHeight = 20;
    style.outlineWidth = 1.5f;
    DrawTextCentred(c, 160, 120, caption, style);
    return c;
}

struct ScreenPicture {
    const char* name;
    Canvas (*make)();
};

const ScreenPicture kScreens[] = {
    {"title", [] { return Scene(Rgb255(10, 20, 60), Rgb255(120, 60, 30), "TOLLAN"); }},
    {"logo_brel", [] { return Scene(Rgb255(0, 0, 0), Rgb255(0, 0, 0), "BREL"); }},
    {"logo_orvek", [] { return Scene(Rgb255(0, 0, 0), Rgb255(0, 0, 0), "ORVEK"); }},
    {"load", [] { return Scene(Rgb255(0, 0, 0), Rgb255(20, 20, 40), "Now Loading"); }},
    {"load_p", [] { return Scene(Rgb255(0, 0, 0), Rgb255(40, 20, 20), "Now Loading"); }},
    {"select01", [] { return Scene(Rgb255(20, 30, 80), Rgb255(0, 0, 0), "1"); }},
    {"select02", [] { return Scene(Rgb255(80, 30, 20), Rgb255(0, 0, 0), "2"); }},
    {"select03", [] { return Scene(Rgb255(20, 80, 30), Rgb255(0, 0, 0), "3"); }},
    {"select04", [] { return Scene(Rgb255(80, 20, 80), Rgb255(0, 0, 0), "4"); }},
    {"gameover", [] { return Scene(Rgb255(40, 0, 0), Rgb255(0, 0, 0), "GAME OVER"); }},
    {"ending00", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "00"); }},
    {"ending01", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "01"); }},
    {"ending02", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "02"); }},
    {"ending03", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "03"); }},
    {"ending04", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "04"); }},
    {"ending05", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "05"); }},
    {"ending06", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "06"); }},
    {"ending07", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "07"); }},
    {"ending08", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "08"); }},
    {"ending09", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "09"); }},
    {"ending10", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "10"); }},
    {"ending11", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "11"); }},
    {"ending12", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "12"); }},
    {"ending13", [] { return Scene(Rgb255(0, 0, 0), Rgb255(60, 60, 90), "13"); }},
    {"thanks", [] { return Scene(Rgb255(0, 0, 0), Rgb255(30, 30, 60), "Thank you for playing"); }},
    {"thanks2", [] { return Scene(Rgb255(10, 10, 30), Rgb255(30, 30, 60), ""); }},
};

struct HudPicture {
    const char* name;
    int width, height;
    Canvas (*make)();
};

const HudPicture kHudPictures[] = {
    {"gauge", 320, 128, [] { return Canvas(320, 128); }},
    {"words", 96, 24, [] { return Canvas(96, 24, Rgb255(200, 180, 120)); }},
    {"title_word", 96, 42,
     [] {
         Canvas c(96, 42);
         TextStyle style;
         style.pixelHeight = 16;
         DrawTextCentred(c, 48, 10.5f, "ストーリー", style);
         DrawTextCentred(c, 48, 31.5f, "練習", style);
         return c;
     }},
};

std::string PathOf(const char* name) {
    return std::string("pic/") + name;
}

void WritePictures(const Tree& tree) {
    for (const ScreenPicture& p : kScreens)
        tree.File(PathOf(p.name), EncodeBmp24(p.make().ToPicture()));
    for (const HudPicture& p : kHudPictures) {
        RgbPicture picture = p.make().ToPicture();
        ProtectKey(picture, picture.pixels[0]);
        tree.File(PathOf(p.name), EncodeBmp24(picture));
    }
}

void ExpectPictures(Expectations& e) {
    e.Folder("pic");
    for (const ScreenPicture& p : kScreens)
        e.File(PathOf(p.name), BmpCheck(kScreenWidth, kScreenHeight));
    for (const HudPicture& p : kHudPictures)
        e.File(PathOf(p.name), BmpCheck(p.width, p.height));
}

}  // namespace

DATAGEN_WRITER(pictures, WritePictures, ExpectPictures);

}  // namespace datagen
