#include "scenes/title_scene.h"

#include <iterator>

#include "actors/actor.h"
#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/sound_effects.h"
#include "engine/winmain.h"
#include "field/game_objects.h"
#include "field/map_loading.h"
#include "field/room_entry.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/event_scene.h"
#include "scenes/new_game.h"
#include "scenes/picture_effects.h"
#include "win32/win32.h"

int g_gameObjectsCreated = 0;

const PictureName g_titlePictures[8] = {
    "pic/title", "pic/logo_brel", "pic/logo_orvek", "pic/title",
    "pic/load",  "pic/load_p",    "pic/title_word", "pic/title_word",
};
uint32_t g_titleFrameTime = 0;
int g_titleStep = 0;

namespace {

constexpr int kTitleSlots = 8;
constexpr int kPictureLoadedSlots = 6;
constexpr int kWordsSlot = 6;
constexpr int kDimWordsSlot = 7;
constexpr int kWordsWidth = 96;
constexpr int kWordsHeight = 42;
constexpr int kMusicSlots = 35;
constexpr int kDirections = kInputUp | kInputDown | kInputLeft | kInputRight;
constexpr int kButtons = kInputX | kInputZ | kInputS | kInputC;
constexpr int kOpeningMap = 79;
constexpr int kPracticeCell = 0;  // room 79, the practice room

int g_logoPhase = 0;
int g_logoCounter = 0;
int g_menuPhase = 0;
int g_menuCursor = 0;  // 0 story, 1 practice

constexpr PictureStep g_titleSteps[] = {LoadTitlePictures, UpdateTitleLogos, UpdateTitleMenu,
                                        FinishTitleScene};

// The menu words, colour-keyed; a picture of another size than 96 x 42 fails like a missing one.
bool LoadWords(PictureSlot& slot) {
    if (LoadBitmapSurface(g_titlePictures[kWordsSlot], &slot.surface, TRUE, FALSE) &&
        SurfaceHasSize(slot.surface, kWordsWidth, kWordsHeight)) {
        slot.loaded = 1;
        return true;
    }
    ReleaseObject(slot.surface);
    ShowPictureLoadFailure();
    return false;
}

int HalfChannel(uint16_t pixel, int mask, int shift) {
    return ((pixel & mask) >> (shift + 1)) << shift;
}

// The unselected menu word: every channel at half intensity.
void DimWords(PictureSlot& slot) {
    constexpr int kPixels = kWordsWidth * kWordsHeight;
    slot.backup = GlobalAlloc(GMEM_ZEROINIT, kPixels * 2);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    if (FAILED(slot.surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return;
    const PixelFormatInfo& f = g_pixelFormat;
    for (int r = 0; r < kWordsHeight; ++r) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<BYTE*>(desc.lpSurface) +
                                                static_cast<ptrdiff_t>(r) * desc.lPitch);
        for (int c = 0; c < kWordsWidth; ++c) {
            const uint16_t p = row[c];
            row[c] = static_cast<uint16_t>(HalfChannel(p, f.redMask, f.redShift) +
                                           HalfChannel(p, f.greenMask, f.greenShift) +
                                           HalfChannel(p, f.blueMask, f.blueShift));
        }
    }
    if (slot.backup) {
        CopyRowsFromSurface(desc, static_cast<uint16_t*>(slot.backup), kWordsWidth, kWordsHeight);
    }
    slot.surface->Unlock(nullptr);
}

void StopAllMusic() {
    for (int id = 0; id < kMusicSlots; ++id)
        StopMusic(id);
}

void SetMenuRectangles() {
    PictureSlot& words = g_pictureSlots[kWordsSlot];
    words.src[0] = {0, 0, 96, 21};
    words.dst[0] = {114, 160, 210, 181};
    words.src[1] = {0, 21, 96, 42};
    words.dst[1] = {114, 181, 210, 202};
}

// The cursor moves on a direction pressed from rest; a held button confirms.
void ReadMenuInput() {
    const int mask = g_actors[0].input;
    const bool fromRest = (g_actors[0].inputHistory[0] & kDirections) == 0;
    for (int item = 0; item < 2; ++item) {
        const int direction = item == 0 ? kInputUp : kInputDown;
        if ((mask & kDirections) == direction && fromRest) {
            if (g_menuCursor != item) PlayWave(kWaveCursor);
            g_menuCursor = item;
        }
    }
    if (mask & kButtons) {
        PlayWave(kWaveSelect);
        g_menuPhase = 2;
        g_practiceMode = g_menuCursor;
    }
}

void DrawMenu() {
    PictureSlot& canvas = g_pictureSlots[0];
    const PictureSlot& words = g_pictureSlots[kWordsSlot];
    if (!canvas.surface) return;
    canvas.surface->Blt(&canvas.dst[0], g_pictureSlots[3].surface, &canvas.src[0], DDBLT_WAIT,
                        nullptr);
    for (int item = 0; item < 2; ++item) {
        IDirectDrawSurface* source =
            g_pictureSlots[item == g_menuCursor ? kWordsSlot : kDimWordsSlot].surface;
        RECT dst = words.dst[item];
        RECT src = words.src[item];
        canvas.surface->Blt(&dst, source, &src, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
    }
}

int LoadingSlot() {
    return g_practiceMode == 0 ? 4 : 5;
}

bool FailTitle(const char* text) {
    ShutdownGraphics();
    MessageBoxA(nullptr, text, "警告", MB_TOPMOST);
    return false;
}

}  // namespace

bool LoadTitlePictures() {
    if (!LoadPictureSlots(g_titlePictures, kPictureLoadedSlots)) return false;
    PictureSlot& words = g_pictureSlots[kWordsSlot];
    if (!words.loaded && !LoadWords(words)) return false;
    PictureSlot& dimWords = g_pictureSlots[kDimWordsSlot];
    if (!dimWords.loaded) {
        if (!LoadWords(dimWords)) return false;
        DimWords(dimWords);
    }
    StopAllMusic();
    g_titleStep = 1;
    return true;
}

bool UpdateTitleLogos() {
    if (g_logoPhase == 0) {
        if (RevealPictureLines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
            g_logoPhase = 1;
        }
    }
    if (g_logoPhase == 1) {
        g_logoCounter += 1;
        if (g_logoCounter > 60 && g_logoCounter % 3 == 0 && CrossFadePicture(2, 1, 1) == 0) {
            g_logoCounter = 0;
            g_logoPhase = 2;
        }
    } else if (g_logoPhase == 2) {
        g_logoCounter += 1;
        if (g_logoCounter > 100) {
            g_logoCounter = 0;
            g_logoPhase = 3;
        }
    }
    if (g_logoPhase == 3) {
        g_logoCounter += 1;
        if (g_logoCounter % 3 == 0 && CrossFadePicture(3, 2, 1) == 0) {
            g_logoPhase = 0;
            g_logoCounter = 0;
            g_titleStep = 2;
        }
    }
    PresentCanvas();
    return true;
}

bool UpdateTitleMenu() {
    if (g_menuPhase == 0) {
        PlayMusic(kMusicOpenning, 1);
        SetMenuRectangles();
        g_menuPhase = 1;
    }
    if (g_menuPhase == 1) {
        ReadMenuInput();
        DrawMenu();
    }
    if (g_menuPhase == 2) {
        if (WipePictureLines(0, 0, 1, 4, 2, 110, 0, 130, 0, 2, 0, 2, 320, 20, 100) == 0) {
            g_menuPhase = 3;
        }
    }
    if (g_menuPhase == 3) {
        if (RevealPictureLines(0, LoadingSlot(), 2, 2, 2, 90, 0, 150, 320, 2, 2, 2, 2, 1, 16) ==
            0) {
            g_menuPhase = 0;
            g_menuCursor = 0;
            g_titleStep = 3;
        }
    }
    PresentCanvas();
    return true;
}

bool FinishTitleScene() {
    if (!g_gameObjectsCreated) {
        g_gameObjectsCreated = 1;
        if (!CreateGameObjects()) return FailTitle("シーンの作成に失敗しました。");
    }
    if (WipePictureLines(0, LoadingSlot(), 2, 2, 2, 90, 0, 150, 320, 2, 2, 2, 2, 1, 16) != 0) {
        PresentCanvas();
        return true;
    }
    ReleasePictureSlots(kTitleSlots);
    g_titleStep = 0;
    g_sceneIndex = kSceneField;
    StartNewGame();
    if (!CreatePlayerCharacter()) return FailTitle("キャラの作成に失敗しました。");
    if (!LoadSkillModels()) return FailTitle("魔法の作成に失敗しました。");
    if (g_practiceMode == 0) {
        LoadMap(kOpeningMap);
        StartEvent(0);
        g_storyStartTime = timeGetTime();
    } else {
        g_sceneIndex = kSceneSelect;
        g_currentCell = g_previousCell = kPracticeCell;
        EnterRoom();
        PlayMusicWithTransition(kMusicPractice, 60000);
    }
    g_nextTickTime = timeGetTime();
    return true;
}

void ResetTitleScene() {
    g_titleFrameTime = 0;
    g_titleStep = 0;
    g_logoPhase = g_logoCounter = 0;
    g_menuPhase = g_menuCursor = 0;
}

bool RunTitleScene() {
    return RunPictureFrame(g_titleFrameTime, kPicturePace, g_titleSteps,
                           static_cast<int>(std::size(g_titleSteps)), g_titleStep);
}
