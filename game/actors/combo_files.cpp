#include "actors/combo_files.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "actors/actor.h"
#include "actors/cast_flash.h"
#include "encoding/byte_order.h"
#include "engine/input.h"
#include "engine/replaced_files.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "run/run_state.h"
#include "win32/win32.h"

ComboRecord g_combos[kComboSlotCount] = {};
int g_comboRecordState = 0;
int g_comboPlayState = 0;

const char* const g_comboFilePaths[kComboSlotCount] = {
    "combo/combo1.dat",
    "combo/combo2.dat",
    "combo/combo3.dat",
};

namespace {

constexpr char kReadFailed[] = "読み込み失敗";
constexpr char kWriteFailed[] = "書き込み失敗";

// The only bits a recording keeps: the directions, X and Z.
constexpr int32_t kRecordedBits = 0x3F;
// About ten seconds of waiting for the first key before the recording gives up.
constexpr int kRecordWaitSteps = 600;
// Steps without a direction, X or Z that end a recording.
constexpr int kIdleStepsToEnd = 120;
constexpr int kLastRecordedWord = kComboInputCount - 1;

int g_playIndex = 0;
int g_recordCounter = 0;

void ShowFileBox(const char* text) {
    MessageBoxA(nullptr, text, "", MB_TOPMOST);
}

void EncodeCombo(const ComboRecord& combo, uint8_t bytes[kComboFileBytes]) {
    std::memcpy(bytes, combo.name, kComboNameBytes);
    byteorder::StoreLE32Array(combo.input, bytes + kComboNameBytes, kComboInputCount);
}

void DecodeCombo(const uint8_t bytes[kComboFileBytes], ComboRecord& combo) {
    std::memcpy(combo.name, bytes, kComboNameBytes);
    byteorder::LoadLE32Array(bytes + kComboNameBytes, combo.input, kComboInputCount);
}

// A short file overwrites only the bytes it holds; a missing one is created empty and reads as
// empty, so the record keeps what it held.
bool ReadComboFile(int slot) {
    HANDLE file = CreateFileA(g_comboFilePaths[slot], GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    uint8_t fileBytes[kComboFileBytes];
    DWORD bytesRead = 0;
    const bool ok = ReadFile(file, fileBytes, kComboFileBytes, &bytesRead, nullptr) != 0;
    CloseHandle(file);
    if (!ok) return false;
    uint8_t bytes[kComboFileBytes];
    EncodeCombo(g_combos[slot], bytes);
    std::memcpy(bytes, fileBytes, std::min<size_t>(bytesRead, kComboFileBytes));
    DecodeCombo(bytes, g_combos[slot]);
    return true;
}

bool WriteComboFile(int slot) {
    uint8_t bytes[kComboFileBytes];
    EncodeCombo(g_combos[slot], bytes);
    const char* path = g_comboFilePaths[slot];
    if (WriteTemporaryFile(path, bytes, kComboFileBytes) && ReplaceWithTemporaryFile(path, true))
        return true;
    RemoveTemporaryFile(path);
    return false;
}

int SelectedSlot() {
    return g_selectedCombo >= 0 && g_selectedCombo < kComboSlotCount ? g_selectedCombo : 0;
}

// Flinching, staggering, early in a knockdown or a heavy hit: a playback asked for now becomes
// the escape move instead.
bool IsBeingHit(const Actor& player) {
    switch (player.action) {
        case kActFlinch:
        case kActStagger:
            return true;
        case kActKnockdown:
            return player.animTime < 34.0f;
        case kActHeavyHit:
            return player.animTime < 49.0f;
        default:
            return false;
    }
}

// The recovery motion of each playable character that the escape move starts.
struct EscapeMove {
    int32_t motion;
    float animTime;
};
constexpr EscapeMove kEscapeMoves[] = {{19, 205.0f}, {26, 60.0f}, {8, 160.0f}, {11, 170.0f}};
constexpr int kEscapeInvulnSteps = 90;

void StartEscapeMove(Actor& player) {
    g_comboPlayState = 0;
    player.action = kActMotion;
    player.invulnTimer = kEscapeInvulnSteps;
    if (g_playerCharacter >= 0 && g_playerCharacter < static_cast<int>(std::size(kEscapeMoves))) {
        player.motion = kEscapeMoves[g_playerCharacter].motion;
        player.animTime = kEscapeMoves[g_playerCharacter].animTime;
    }
}

void StopPlayback() {
    g_comboPlayState = 0;
    g_playIndex = 0;
}

// The input area cleared to an empty combo: the end bit in words 0 and 1. The name stays.
void ClearComboInput(ComboRecord& combo) {
    std::fill(std::begin(combo.input), std::end(combo.input), 0);
    combo.input[0] = kInputComboEnd;
    combo.input[1] = kInputComboEnd;
}

void FinishRecording() {
    PlayWave(kWaveSelect);
    g_recordCounter = 0;
    g_comboRecordState = 0;
    SaveComboFile();
}

bool IsNewPress(const Actor& player, int32_t bit) {
    return (player.input & bit) && !(player.inputHistory[0] & bit);
}

bool WordsIdleBackFrom(const ComboRecord& combo, int last) {
    for (int i = last; i > last - kIdleStepsToEnd; --i) {
        if (combo.input[i] != 0) return false;
    }
    return true;
}

void RecordStep(Actor& player) {
    ComboRecord& combo = SelectedCombo();
    const int i = g_recordCounter;
    if (i > kIdleStepsToEnd && WordsIdleBackFrom(combo, i)) {
        combo.input[i - (kIdleStepsToEnd - 1)] |= kInputComboEnd;
        FinishRecording();
        return;
    }
    if (i >= kLastRecordedWord) {
        FinishRecording();  // the input area is full; no end bit
        return;
    }
    g_recordCounter += 1;
    combo.input[g_recordCounter] = player.input;
}

void WaitForFirstKey(Actor& player) {
    g_recordCounter += 1;
    if (g_recordCounter > kRecordWaitSteps) {
        FinishRecording();
        return;
    }
    if (!IsNewPress(player, kInputX) && !IsNewPress(player, kInputZ)) return;
    PlayWave(kWaveSelect);
    g_recordCounter = 0;
    g_comboRecordState = 3;
    SaveComboFile();
    RecordStep(player);
}

}  // namespace

ComboRecord& SelectedCombo() {
    return g_combos[SelectedSlot()];
}

void PlayComboInput() {
    Actor& player = g_actors[0];
    const bool cutOff = (player.input & (kInputX | kInputZ)) ||
                        (player.action >= kActFlinch && player.action <= kActStunned);
    if (g_comboRecordState > 0) return;
    if (g_comboPlayState == 1) {
        g_comboPlayState = 2;
        g_playIndex = 0;
        SpawnCastFlash(player, 30);
        if (IsBeingHit(player)) {
            StartEscapeMove(player);
            return;
        }
    }
    if (g_comboPlayState != 2) return;
    const ComboRecord& combo = SelectedCombo();
    player.input = combo.input[g_playIndex];
    g_playIndex += 1;
    if (g_playIndex >= kComboInputCount || (combo.input[g_playIndex] & kInputComboEnd) || cutOff) {
        StopPlayback();
    }
}

void RecordComboInput() {
    Actor& player = g_actors[0];
    if (g_comboRecordState > 0) player.input &= kRecordedBits;
    switch (g_comboRecordState) {
        case 1:
            g_recordCounter = 0;
            g_comboRecordState = 2;
            ClearComboInput(SelectedCombo());
            break;
        case 2:
            WaitForFirstKey(player);
            break;
        case 3:
            RecordStep(player);
            break;
        default:
            break;
    }
}

bool LoadComboFiles() {
    for (int slot = 0; slot < kComboSlotCount; ++slot) {
        if (!ReadComboFile(slot)) {
            ShowFileBox(kReadFailed);
            return false;
        }
    }
    return true;
}

void RemoveUnfinishedComboFiles() {
    for (const char* path : g_comboFilePaths)
        RemoveTemporaryFile(path);
}

bool SaveComboFile() {
    RemoveUnfinishedComboFiles();
    if (WriteComboFile(SelectedSlot())) return true;
    ShowFileBox(kWriteFailed);
    return false;
}
