#include "scenes/character_select.h"

#include <iterator>

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/resource_lists.h"
#include "engine/scene_functions.h"
#include "engine/sound_effects.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/room_entry.h"
#include "run/run_state.h"
#include "scenes/new_game.h"
#include "scenes/picture_effects.h"
#include "scenes/save_files.h"
#include "win32/win32.h"

const PictureName g_selectPictures[5] = {"pic/select01", "pic/select01", "pic/select02",
                                         "pic/select03", "pic/select04"};
uint32_t g_selectFrameTime = 0;
int g_selectStep = 0;

namespace {

constexpr int kSelectSlots = 5;
constexpr int kDirections = kInputUp | kInputDown | kInputLeft | kInputRight;
constexpr int kConfirmButtons = kInputX | kInputZ;

int g_selectPhase = 0;
int g_previousCharacter = 0;

constexpr PictureStep g_selectSteps[] = {LoadSelectPictures, UpdateCharacterSelect};

// Characters 2 and 3 can be chosen once their record's unlock flag is set.
bool IsUnlocked(int character) {
    return character < 2 || g_characterRecords[character].swordOwned[0] == 1;
}

// The character the held direction names: exactly one direction bit, the character unlocked.
int ChosenCharacter(int mask) {
    switch (mask & kDirections) {
        case kInputLeft:
            return 0;
        case kInputRight:
            return 1;
        case kInputUp:
            return IsUnlocked(2) ? 2 : -1;
        case kInputDown:
            return IsUnlocked(3) ? 3 : -1;
        default:
            return -1;
    }
}

// The record and hit points of the character left behind are kept for a later switch back.
void SwitchCharacter(int character) {
    const int old = g_playerCharacter;
    g_savedHp[old] = g_actors[0].hp;
    g_previousCharacter = old;
    g_characterRecords[old] = g_liveRecord;
    g_playerCharacter = character;
    LoadCurrentCharRecord();
}

// Phase 1: a switch goes on to the cross-fade, a confirmation to the wipe, in the same call.
void ReadChoice() {
    const int mask = g_actors[0].input;
    const int character = ChosenCharacter(mask);
    if (character >= 0) {
        if (character == g_playerCharacter) return;
        SwitchCharacter(character);
        g_selectPhase = 2;
    } else if (mask & kConfirmButtons) {
        PlayWave(kWaveSelect);
        g_selectPhase = 3;
    }
}

}  // namespace

bool LoadSelectPictures() {
    if (!LoadPictureSlots(g_selectPictures, kSelectSlots)) return false;
    g_selectStep = 1;
    return true;
}

bool UpdateCharacterSelect() {
    if (g_playerCharacter < 0 || g_playerCharacter > 3) g_playerCharacter = 0;
    const int shown = g_playerCharacter + 1;
    if (g_selectPhase == 0) {
        if (RevealPictureLines(0, shown, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
            g_selectPhase = 1;
        }
    }
    if (g_selectPhase == 1) ReadChoice();
    if (g_selectPhase == 2) {
        if (CrossFadePicture(g_playerCharacter + 1, g_previousCharacter + 1, 2) == 0) {
            PlayWave(kWaveCursor);
            g_selectPhase = 1;
        }
    } else if (g_selectPhase == 3) {
        if (WipePictureLines(0, g_playerCharacter + 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1,
                             18) == 0) {
            g_selectPhase = 0;
            FinishCharacterSelect();
            return true;
        }
    }
    PresentCanvas();
    return true;
}

void FinishCharacterSelect() {
    ReleasePictureSlots(kSelectSlots);
    g_selectStep = 0;
    CreatePlayerCharacter();
    LoadSkillModels();
    PlacePlayerAtEntrance();
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    g_nextTickTime = timeGetTime();
}

void ResetSelectScene() {
    g_selectFrameTime = 0;
    g_selectStep = 0;
    g_selectPhase = 0;
    g_previousCharacter = 0;
}

bool RunSelectScene() {
    return RunPictureFrame(g_selectFrameTime, kPicturePace, g_selectSteps,
                           static_cast<int>(std::size(g_selectSteps)), g_selectStep);
}
