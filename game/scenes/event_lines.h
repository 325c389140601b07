#pragma once
// The subtitle lines of the story events and where each is shown.

constexpr int kEventLineCount = 163;
// A slot: at most 63 bytes of code page 932 text and the NUL. The fuzz build (clang) keeps the
// game's literals UTF-8, up to half as long again, and gets slots to match.
constexpr int kEventLineBytes = sizeof("あ") == 3 ? 64 : 96;

// Line 0 is the empty subtitle (one full-width space), line 152 is empty.
extern const char g_eventLines[kEventLineCount][kEventLineBytes];

// Draws the line (0: no subtitle) centred on the back buffer at the height its number gives;
// lines 153-162 move on by a pair for every guardian room whose first event has been played.
void DrawEventLine(int line);
