#pragma once
// The numbered lists of waves, MIDI files, textures and pictures, in id order.
#include "ddraw/ddraw.h"
#include "win32/win32_types.h"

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

enum WaveId : int {
    kWaveLattack = 0,
    kWaveRattack = 1,
    kWaveSwing = 2,
    kWaveDown = 3,
    kWaveChurge = 4,
    kWaveAttack = 5,
    kWaveFire = 6,
    kWaveThunder = 7,
    kWaveSword = 8,
    kWaveCursor = 9,
    kWaveSelect = 10,
    kWaveMeteo = 11,
    kWaveBomb = 12,
    kWaveItem = 13,
    kWaveDoor = 14,
    kWaveHeal = 15,
    kWaveStep = 16,
    kWaveStep2 = 17,
    kWavePiko = 18,
    kWaveShout = 19,
    kWaveLost = 20,
    kWaveWarp = 21,
    kWaveBird = 22,
    kWaveBoss = 23,
    kWaveHeart = 24,
};

enum MusicId : int {
    kMusicOpenning = 0,
    kMusicPractice = 1,
    kMusicGameover = 2,
    kMusicStaff = 3,
    kMusicMemory = 4,
    kMusicMemory2 = 5,
    kMusicDarkworld = 6,
    kMusicBoss1 = 7,
    kMusicBoss2 = 8,
    kMusicBoss3 = 9,
    kMusicBoss4 = 10,
    kMusicBoss5 = 11,
    kMusicBoss6 = 12,
    kMusicBoss7 = 13,
    kMusicEvent1 = 14,
    kMusicEvent2 = 15,
    kMusicEvent3 = 16,
    kMusicEvent4 = 17,
    kMusicEvent5 = 18,
    kMusicEvent6 = 19,
    kMusicEvent7 = 20,
    kMusicEvent8 = 21,
    kMusicEvent9 = 22,
    kMusicEvent10 = 23,
    kMusicEvent11 = 24,
    kMusicEvent12 = 25,
    kMusicEvent13 = 26,
};

// A picture of the HUD and where it is drawn; the rectangles are set from the display size.
struct HudPicture {
    IDirectDrawSurface* surface;  // null when absent
    RECT source;
    RECT destination;
};

// Slots 0-2 are used: 0 the game-over picture, 1 the gauges, 2 the technique banner's words.
extern HudPicture g_hudPictures[5];

// Bytes of one entry of the model path tables: a NUL-padded path without extension.
constexpr int kModelPathBytes = 21;

// The files of each list, in id order.
extern const char* const g_wavePaths[25];
extern const char* const g_midiPaths[27];
extern const char* const g_texturePaths[28];

// Loads the three HUD pictures, stopping at the first that fails.
bool LoadHudPictures();
// Loads textures 0-27; a file that fails leaves its entry empty. Always true.
bool LoadTextures();

// Loads waves 0-24; a file that fails leaves its slot empty. False only when the sound device
// itself failed (a buffer could not be created or locked), after the common shutdown.
bool LoadWaves();
// Loads MIDI files 0-26, stopping at the first that fails.
bool LoadMidis();
