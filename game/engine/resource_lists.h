#pragma once
// The numbered lists of waves, MIDI files, textures and pictures, in id order.

enum TextureId : int {
    kTexGaugePow = 0,
    kTexGaugePow2 = 1,
    kTexGaugeHp = 2,
    kTexWord = 3,
    kTexFigure = 4,
    kTexComplete = 5,
    kTexRed = 6,
    kTexWindow = 7,
    kTexFaceicon = 8,
    kTexShadow = 9,
    kTexAttack = 10,
    kTexPower = 11,
    kTexSword = 12,
    kTexImpact = 13,
    kTexSmoke = 14,
    kTexFire = 15,
    kTexThunder = 16,
    kTexIce = 17,
    kTexHoly = 18,
    kTexFire2 = 19,
    kTexThunder2 = 20,
    kTexIce2 = 21,
    kTexHoly2 = 22,
    kTexWind = 23,
    kTexRing = 24,
    kTexFlash = 25,
    kTexBlood = 26,
    kTexFaceicon2 = 27,
};

bool LoadWaves();
bool LoadMidis();
