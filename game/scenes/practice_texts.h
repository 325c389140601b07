#pragma once
// The practice mode's texts over the field: the key help of the character, the prompts of a
// combo recording and, while the practice menu is open, its items, the combo names, the kana
// grid, the selected combo and the menu's key help.

// The main menu's four items, each padded to eight characters, an empty line before the last.
extern const char g_practiceMainMenuText[];
// The name entry's grid as one text of ten lines, the rows of the grid it selects from.
extern const char g_practiceKanaGridText[];

// Once per rendered field frame in practice mode, after the overlay sprites.
void DrawPracticeMenuText();
