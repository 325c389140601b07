// The game over: one picture revealed line by line, kept until a button is pressed, wiped away;
// then the title.
#include <iterator>

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "scenes/new_game.h"
#include "scenes/picture_effects.h"
#include "scenes/picture_slots.h"
#include "win32/win32.h"

namespace {

constexpr int kGameOverSlots = 2;
constexpr int kButtons = kInputX | kInputZ | kInputS | kInputC;

const PictureName g_gameOverPictures[kGameOverSlots] = {"pic/gameover", "pic/gameover"};
uint32_t g_gameOverFrameTime = 0;
int g_gameOverStep = 0;
int g_gameOverPhase = 0;

bool LoadGameOverPictures() {
    if (!LoadPictureSlots(g_gameOverPictures, kGameOverSlots)) return false;
    g_gameOverStep = 1;
    return true;
}

bool UpdateGameOver() {
    if (g_gameOverPhase == 0) {
        if (RevealPictureLines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
            g_gameOverPhase = 1;
        }
    }
    if (g_gameOverPhase == 1 && (g_actors[0].input & kButtons)) {
        g_gameOverPhase = 2;
        // Piece 9, not the music of the death, which plays on until the title stops all music.
        StopMusic(kMusicBoss3);
    }
    if (g_gameOverPhase == 2) {
        if (WipePictureLines(0, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
            ReleasePictureSlots(kGameOverSlots);
            g_gameOverPhase = 0;
            g_gameOverStep = 0;
            g_sceneIndex = kSceneTitle;
            g_nextTickTime = timeGetTime();
            return true;
        }
    }
    PresentCanvas();
    return true;
}

constexpr PictureStep g_gameOverSteps[] = {LoadGameOverPictures, UpdateGameOver};

}  // namespace

void ResetGameOverScene() {
    g_gameOverFrameTime = 0;
    g_gameOverStep = 0;
    g_gameOverPhase = 0;
}

bool RunGameOverScene() {
    return RunPictureFrame(g_gameOverFrameTime, kPicturePace, g_gameOverSteps,
                           static_cast<int>(std::size(g_gameOverSteps)), g_gameOverStep);
}
