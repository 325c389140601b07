#include "scenes/practice_menu.h"

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "field/field_scene.h"
#include "field/room_population.h"
#include "run/run_state.h"
#include "scenes/save_files.h"

int g_practiceMenuState = kPracticeMenuMain;

const char g_kanaGrid[kKanaRows][kKanaColumns * kKanaCharBytes + 1] = {
    "アカサタナハマヤラワ", "イキシチニヒミ　リヲ", "ウクスツヌフムユルン", "エケセテネヘメ　レ－",
    "オコソトノホモヨロ！", "ァガザダバパャ＆０５", "ィギジヂビピュ・１６", "ゥグズヅブプョ♪２７",
    "ェゲゼデベペッ◆３８",  "ォゴゾドボポヴ★４９",
};

namespace {

constexpr int kPanelSprite = 16;
constexpr int kCursorSprite = 17;
constexpr int kCaretSprite = 18;
constexpr int kDirectionBits = kInputUp | kInputDown | kInputLeft | kInputRight;
constexpr int kMainLastEntry = 3;
constexpr int kLastSlot = 2;
constexpr int kClosingSteps = 10;

// The main entry (0-3), the combo slot (0-2) or the kana row (0-9), by the state.
int g_menuCursor = 0;
int g_kanaColumn = 0;
int g_nameLength = 0;
int g_closingCount = 0;

bool IsNewPress(int32_t bit) {
    const Actor& player = g_actors[0];
    return (player.input & bit) && !(player.inputHistory[0] & bit);
}

// Exactly this one direction now, and no direction in the previous step.
bool IsNewDirection(int32_t direction) {
    const Actor& player = g_actors[0];
    return (player.input & kDirectionBits) == direction &&
           (player.inputHistory[0] & kDirectionBits) == 0;
}

void MoveWithin(int& value, int32_t lower, int32_t higher, int last) {
    if (IsNewDirection(lower) && value > 0) value -= 1;
    if (IsNewDirection(higher) && value < last) value += 1;
}

int W(int n, int d) {
    return g_screenWidth * n / d;
}

int H(int n, int d) {
    return g_screenHeight * n / d;
}

void SetRect(int sprite, int x, int y, int width, int height) {
    SetSpriteRect(sprite, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height));
}

void ShowSprites(int last, bool visible) {
    for (int sprite = kPanelSprite; sprite <= last; ++sprite)
        g_overlaySprites[sprite].visible = visible ? 1 : 0;
}

// The cursor bar over the entry `row` of a list; the last main entry stands a little apart.
void PlaceListCursor(int row, int top) {
    SetRect(kCursorSprite, W(15, 40), top + row * g_screenHeight / 30, W(1, 4), H(1, 60));
}

void SaveComboSlot() {
    g_liveRecord.comboSlot = g_selectedCombo;
    WriteSaveFiles();
}

void LeaveNameEntry() {
    ShowSprites(kCaretSprite, false);
    g_nameLength = 0;
    g_menuCursor = 0;
    g_practiceMenuState = kPracticeMenuMain;
}

void TypeNameCharacter() {
    char* at = SelectedCombo().name + 2 * g_nameLength;
    const char* character = &g_kanaGrid[g_menuCursor][kKanaCharBytes * g_kanaColumn];
    at[0] = character[0];
    at[1] = character[1];
    g_nameLength += 1;
}

// The highest practice enemy kind that the live record's total clear points allow.
int32_t HighestPracticeEnemyKind(int32_t totalClearPoints) {
    struct Step {
        int32_t points;
        int32_t highestKind;
    };
    constexpr Step kSteps[] = {{50000, 23}, {45000, 22}, {40000, 21}, {35000, 20},
                               {30000, 19}, {20000, 16}, {5000, 11}};
    for (const Step& step : kSteps) {
        if (totalClearPoints >= step.points) return step.highestKind;
    }
    return 0;
}

using MenuHandler = void (*)();
constexpr MenuHandler g_practiceMenuHandlers[] = {
    UpdatePracticeMenuMain,
    UpdatePracticeMenuSelectCombo,
    UpdatePracticeMenuNameEntry,
    UpdatePracticeMenuClose,
};

}  // namespace

void UpdatePracticeMenu() {
    if (g_practiceMenuState < 0 || g_practiceMenuState > kPracticeMenuClosing) return;
    g_practiceMenuHandlers[g_practiceMenuState]();
}

void UpdatePracticeMenuMain() {
    MoveWithin(g_menuCursor, kInputUp, kInputDown, kMainLastEntry);
    ShowSprites(kCursorSprite, true);
    SetRect(kPanelSprite, W(13, 40), H(17, 60), W(14, 40), H(18, 60));
    PlaceListCursor(g_menuCursor, g_menuCursor < kMainLastEntry ? H(25, 60) : H(27, 60));
    if (IsNewPress(kInputX)) {
        g_menuCursor = 0;
        g_practiceMenuState = kPracticeMenuClosing;
    }
    if (!IsNewPress(kInputZ)) return;
    switch (g_menuCursor) {
        case 0:
            g_menuCursor = 0;
            g_practiceMenuState = kPracticeMenuSelectCombo;
            break;
        case 1:
            g_kanaColumn = 0;
            g_menuCursor = 0;
            g_practiceMenuState = kPracticeMenuNameEntry;
            break;
        case 2:
            g_practiceMenuState = kPracticeMenuClosing;
            g_comboRecordState = 1;
            break;
        default:
            g_gameSubState = kSubFadeOut;
            SaveComboSlot();
            break;
    }
    ShowSprites(kCursorSprite, false);
}

void UpdatePracticeMenuSelectCombo() {
    MoveWithin(g_menuCursor, kInputUp, kInputDown, kLastSlot);
    ShowSprites(kCursorSprite, true);
    SetRect(kPanelSprite, W(13, 40), H(17, 60), W(14, 40), H(14, 60));
    PlaceListCursor(g_menuCursor, H(25, 60));
    if (IsNewPress(kInputX)) g_practiceMenuState = kPracticeMenuMain;
    if (IsNewPress(kInputZ)) {
        g_selectedCombo = g_menuCursor;
        g_menuCursor = 0;
        g_practiceMenuState = kPracticeMenuMain;
        ShowSprites(kCursorSprite, false);
    }
    if (g_practiceMenuState == kPracticeMenuMain) SaveComboSlot();
}

void UpdatePracticeMenuNameEntry() {
    MoveWithin(g_menuCursor, kInputUp, kInputDown, kKanaRows - 1);
    MoveWithin(g_kanaColumn, kInputLeft, kInputRight, kKanaColumns - 1);
    ShowSprites(kCaretSprite, true);
    SetRect(kPanelSprite, W(13, 40), H(17, 60), W(14, 40), H(15, 30));
    SetRect(kCursorSprite, W(15, 40) + g_kanaColumn * g_screenWidth / 40,
            H(25, 60) + g_menuCursor * g_screenHeight / 30, W(1, 40), H(1, 60));
    SetRect(kCaretSprite, W(16, 40) + g_nameLength * g_screenWidth / 40, H(21, 60), W(1, 40),
            H(1, 60));
    if (IsNewPress(kInputX)) {
        if (g_nameLength > 0) {
            g_nameLength -= 1;  // its bytes stay in the name until typed over
        } else {
            LeaveNameEntry();
        }
    }
    if (IsNewPress(kInputZ)) {
        if (g_nameLength >= kComboNameChars) {
            LeaveNameEntry();
        } else {
            TypeNameCharacter();
        }
    }
    if (IsNewPress(kInputS)) LeaveNameEntry();
    if (g_practiceMenuState == kPracticeMenuMain) {
        g_liveRecord.comboSlot = g_selectedCombo;
        SaveComboFile();
        WriteSaveFiles();
    }
}

void UpdatePracticeMenuClose() {
    g_closingCount += 1;
    ShowSprites(kCaretSprite, false);
    if (g_closingCount <= kClosingSteps) return;
    Actor& player = g_actors[0];
    player.input = 0;
    player.inputHistory[0] = 0;
    g_practiceMenuState = kPracticeMenuMain;
    g_gameSubState = kSubPlay;
    g_closingCount = 0;
}

int GetComboNameLength() {
    return g_nameLength;
}

void CyclePracticeEnemy() {
    if (g_practiceMode != 1) return;
    g_practiceEnemyKind += 1;
    if (g_practiceEnemyKind > HighestPracticeEnemyKind(g_liveRecord.totalClearPoints)) {
        g_practiceEnemyKind = 0;
    }
    ClearRoomActors();
    PopulateRoom();
}

void ResetPracticeMenu() {
    g_menuCursor = 0;
    g_kanaColumn = 0;
    g_nameLength = 0;
    g_closingCount = 0;
}
