#pragma once
// The practice menu: the combo slot, the combo's name typed from a grid of kana, the start of a
// combo recording and the way back to the title; and F1's choice of the practice enemy.
#include <cstdint>

enum PracticeMenuState : int {
    kPracticeMenuMain = 0,
    kPracticeMenuSelectCombo = 1,
    kPracticeMenuNameEntry = 2,
    kPracticeMenuClosing = 3,
};
extern int g_practiceMenuState;

// The grid the name is typed from: 10 rows of 10 double-byte characters, row by row.
constexpr int kKanaRows = 10;
constexpr int kKanaColumns = 10;
// Bytes of one grid character: 2 in code page 932; the fuzz build (clang) keeps the game's
// literals UTF-8, 3 bytes a character, and gets rows to match.
constexpr int kKanaCharBytes = sizeof("ア") - 1;
extern const char g_kanaGrid[kKanaRows][kKanaColumns * kKanaCharBytes + 1];
// Characters a combo name holds at most.
constexpr int kComboNameChars = 8;

// One step of the open practice menu (field sub-state kSubPracticeMenu).
void UpdatePracticeMenu();
void UpdatePracticeMenuMain();
void UpdatePracticeMenuSelectCombo();
void UpdatePracticeMenuNameEntry();
void UpdatePracticeMenuClose();
// Characters typed so far in the name entry.
int GetComboNameLength();
// F1 in practice mode: the next practice enemy kind, within the range the total clear points
// unlock, and the room cleared and populated again with it.
void CyclePracticeEnemy();
// The menu's cursor, column, name length and closing count as at program start.
void ResetPracticeMenu();
