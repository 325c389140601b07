// The 28 textures in pic/, in the order of the game's texture ids. Effect textures are drawn for
// additive blending (black shows nothing); the two face-icon sheets are colour-keyed.
#include <string>

#include "canvas.h"
#include "checks.h"
#include "lettering.h"
#include "registry.h"

namespace datagen {
namespace {

const Rgb kKey{255, 0, 255};
const Rgb kWhite{255, 255, 255};

Canvas Blob(int size, Colour colour) {
    Canvas c(size, size);
    c.Glow(size / 2.0f, size / 2.0f, size / 2.0f, colour, 1.5f);
    return c;
}

struct Texture {
    const char* name;
    int width, height;
    Canvas (*make)();
    bool keyed;
};

const Texture kTextures[] = {
    {"gauge_pow", 128, 32, [] { return Canvas(128, 32, Rgb255(200, 120, 20)); }, false},
    {"gauge_pow2", 128, 32, [] { return Canvas(128, 32, Rgb255(255, 240, 180)); }, false},
    {"gauge_hp", 128, 4, [] { return Canvas(128, 4, Rgb255(40, 200, 60)); }, false},
    {"word", 128, 32, [] { return Canvas(128, 32); }, false},
    {"figure", 256, 32, [] { return Canvas(256, 32); }, false},
    {"complete", 128, 32, [] { return Canvas(128, 32); }, false},
    {"red", 32, 32, [] { return Canvas(32, 32, Rgb255(200, 30, 30)); }, false},
    {"window", 64, 64, [] { return Canvas(64, 64, Rgb255(90, 90, 140)); }, false},
    {"faceicon", 128, 128, [] { return Canvas(128, 128, Rgb255(255, 0, 255)); }, true},
    {"shadow", 64, 64, [] { return Canvas(64, 64, Rgb255(255, 255, 255)); }, false},
    {"attack", 64, 64, [] { return Blob(64, Rgb255(255, 240, 200)); }, false},
    {"power", 64, 64, [] { return Blob(64, Rgb255(120, 180, 255)); }, false},
    {"sword", 64, 64, [] { return Blob(64, Rgb255(200, 220, 255)); }, false},
    {"impact", 64, 64, [] { return Blob(64, Rgb255(255, 255, 255)); }, false},
    {"smoke", 64, 64, [] { return Blob(64, Rgb255(120, 110, 100)); }, false},
    {"fire", 64, 64, [] { return Blob(64, Rgb255(255, 140, 40)); }, false},
    {"thunder", 64, 64, [] { return Blob(64, Rgb255(200, 200, 255)); }, false},
    {"ice", 64, 64, [] { return Blob(64, Rgb255(150, 220, 255)); }, false},
    {"holy", 64, 64, [] { return Blob(64, Rgb255(255, 250, 200)); }, false},
    {"fire2", 128, 128, [] { return Blob(128, Rgb255(255, 140, 40)); }, false},
    {"thunder2", 128, 128, [] { return Blob(128, Rgb255(200, 200, 255)); }, false},
    {"ice2", 128, 128, [] { return Blob(128, Rgb255(150, 220, 255)); }, false},
    {"holy2", 128, 128, [] { return Blob(128, Rgb255(255, 250, 200)); }, false},
    {"wind", 64, 64, [] { return Blob(64, Rgb255(180, 255, 200)); }, false},
    {"ring", 64, 64, [] { return Blob(64, Rgb255(255, 200, 120)); }, false},
    {"flash", 64, 64, [] { return Blob(64, Rgb255(255, 255, 220)); }, false},
    {"blood", 64, 64, [] { return Blob(64, Rgb255(180, 0, 0)); }, false},
    {"faceicon2", 128, 128, [] { return Canvas(128, 128, Rgb255(255, 0, 255)); }, true},
};

std::string PathOf(const Texture& t) {
    return std::string("pic/") + t.name;
}

void WriteTextures(const Tree& tree) {
    for (const Texture& t : kTextures) {
        RgbPicture picture = t.make().ToPicture();
        if (t.keyed) {
            picture.pixels[0] = kKey;
            ProtectKey(picture, kKey);
        }
        tree.File(PathOf(t), EncodeBmp24(picture));
    }
}

void ExpectTextures(Expectations& e) {
    for (const Texture& t : kTextures) {
        std::string name = t.name;
        if (t.keyed)
            e.File(PathOf(t), BmpPixelCheck(t.width, t.height, 0, 0, kKey));
        else if (name == "shadow")
            e.File(PathOf(t), BmpPixelCheck(t.width, t.height, 0, 0, kWhite));
        else if (name == "figure")  // a blank digit samples u 0.01
            e.File(PathOf(t), BmpPixelCheck(t.width, t.height, 2, t.height / 2, Rgb{}));
        else
            e.File(PathOf(t), TextureCheck(t.width, t.height));
    }
}

}  // namespace

DATAGEN_WRITER(textures, WriteTextures, ExpectTextures);

}  // namespace datagen
