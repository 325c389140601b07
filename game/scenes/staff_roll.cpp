#include "scenes/staff_roll.h"

#include <algorithm>

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/scene_functions.h"
#include "engine/winmain.h"
#include "run/run_state.h"
#include "scenes/new_game.h"
#include "scenes/picture_effects.h"
#include "scenes/results_texts.h"
#include "scenes/save_files.h"
#include "win32/win32.h"

int g_unlockMessageA = 0;
int g_unlockMessageB = 0;

const PictureName g_staffRollPictures[3] = {"pic/thanks", "pic/thanks", "pic/thanks2"};
uint32_t g_staffRollFrameTime = 0;
int g_staffRollStep = 0;

namespace {

constexpr int kStaffRollSlots = 3;
constexpr uint32_t kFastClearMs = 2400000;
constexpr int kButtons = kInputX | kInputZ | kInputS | kInputC;

int g_staffRollPhase = 0;

constexpr PictureStep g_staffRollSteps[] = {LoadStaffRollPictures, UpdateStaffRoll};

struct Threshold {
    int total;
    int message;
    void (*unlock)();
};

// Magic 5 for characters 0 and 1; sword 19 for character 0.
void UnlockMeteor() {
    g_liveRecord.magicOwned[5] = 1;
    g_characterRecords[0].magicOwned[5] = 1;
    g_characterRecords[1].magicOwned[5] = 1;
}
void UnlockAscalon() {
    g_liveRecord.swordOwned[19] = 1;
    g_characterRecords[0].swordOwned[19] = 1;
}

constexpr Threshold kThresholds[] = {
    {2000, 1, nullptr},  {5000, 2, nullptr},  {8000, 3, UnlockMeteor},   {12000, 4, nullptr},
    {16000, 5, nullptr}, {20000, 2, nullptr}, {25000, 6, UnlockAscalon}, {30000, 2, nullptr},
    {35000, 7, nullptr}, {40000, 8, nullptr}, {45000, 9, nullptr},       {50000, 10, nullptr},
};

// The clock may wrap during a run: the difference is taken modulo 2^32, so a wrap does not score
// a two-hour run.
uint32_t MeasureClearTime() {
    const uint32_t elapsed = timeGetTime() - g_storyStartTime;
    return std::min(elapsed, kMaxClearTimeMs);
}

int RunPoints(uint32_t clearTime) {
    static constexpr int kFactors[] = {1, 2, 4};
    if (g_difficulty < 0 || g_difficulty > 2) return g_clearPoints;
    const int64_t base = (kMaxClearTimeMs - clearTime) / 36000 + int64_t{g_enemiesDefeated};
    return static_cast<int>(std::clamp<int64_t>(base * kFactors[g_difficulty], 0, INT32_MAX));
}

// Bonus items become points; the two character items unlock their character.
int ConvertItems(int points, int& messageB) {
    for (int32_t& item : g_liveRecord.items) {
        switch (item) {
            case 4:
                points += 100;
                break;
            case 5:
                points += 300;
                break;
            case 6:
                points += 500;
                break;
            case 9:
                messageB = 4;
                g_characterRecords[2].swordOwned[0] = 1;
                break;
            case 10:
                messageB = 5;
                g_characterRecords[3].swordOwned[0] = 1;
                break;
            default:
                if (item <= 8) continue;
                break;
        }
        item = 0;
    }
    return points;
}

void RaiseTotal(int points) {
    const int old = g_liveRecord.totalClearPoints;
    const int total = static_cast<int>(std::min<int64_t>(int64_t{old} + points, 50000));
    g_liveRecord.totalClearPoints = total;
    for (const Threshold& t : kThresholds) {
        if (total < t.total || old >= t.total) continue;
        g_unlockMessageA = t.message;
        if (t.unlock) t.unlock();
    }
}

// A clear under 40 minutes earns a magic (difficulty 0, 1) or a sword (2); its message shows only
// when nothing else was unlocked by an item and the reward is new.
void RewardFastClear(int messageB) {
    switch (g_difficulty) {
        case 0:
        case 1: {
            const int magic = g_difficulty == 0 ? 3 : 4;
            if ((g_characterRecords[0].magicOwned[magic] == 0 ||
                 g_characterRecords[1].magicOwned[magic] == 0) &&
                messageB == 0) {
                g_unlockMessageB = g_difficulty + 1;
            }
            g_liveRecord.magicOwned[magic] = 1;
            g_characterRecords[0].magicOwned[magic] = 1;
            g_characterRecords[1].magicOwned[magic] = 1;
            break;
        }
        case 2:
            if (g_characterRecords[0].swordOwned[17] == 0 && messageB == 0) g_unlockMessageB = 3;
            g_liveRecord.swordOwned[17] = 1;
            g_characterRecords[0].swordOwned[17] = 1;
            break;
        default:
            break;
    }
}

void EndStaffRoll() {
    ReleasePictureSlots(kStaffRollSlots);
    g_staffRollPhase = 0;
    g_staffRollStep = 0;
    g_sceneIndex = kSceneTitle;
    g_nextTickTime = timeGetTime();
}

}  // namespace

void ComputeClearPoints() {
    g_clearTimeMs = MeasureClearTime();
    int points = RunPoints(g_clearTimeMs);
    int messageB = g_unlockMessageB;
    points = ConvertItems(points, messageB);
    g_unlockMessageB = messageB;
    g_clearPoints = points;
    RaiseTotal(points);
    if (g_clearTimeMs < kFastClearMs) RewardFastClear(messageB);
    g_liveRecord.comboSlot = g_selectedCombo;
    WriteSaveFiles();
}

bool LoadStaffRollPictures() {
    if (!LoadPictureSlots(g_staffRollPictures, kStaffRollSlots)) return false;
    ComputeClearPoints();
    g_staffRollStep = 1;
    return true;
}

bool UpdateStaffRoll() {
    if (g_staffRollPhase == 0) {
        if (RevealPictureLines(0, 1, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
            g_staffRollPhase = 1;
        }
    }
    if (g_staffRollPhase == 1) {
        if (CrossFadePicture(2, 1, 1) == 0) g_staffRollPhase = 2;
    }
    if (g_staffRollPhase == 2) {
        if (g_actors[0].input & kButtons) g_staffRollPhase = 3;
    }
    if (g_staffRollPhase == 3) {
        if (WipePictureLines(0, 2, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 0) {
            EndStaffRoll();
            return true;
        }
    }
    PresentCanvas();
    if (g_staffRollPhase == 2) DrawResultsText();
    return true;
}

void ResetStaffRollScene() {
    g_staffRollFrameTime = 0;
    g_staffRollStep = 0;
    g_staffRollPhase = 0;
}

bool RunStaffRollScene() {
    return RunPictureFrame(g_staffRollFrameTime, kPicturePace, g_staffRollSteps,
                           static_cast<int>(std::size(g_staffRollSteps)), g_staffRollStep);
}
