#pragma once
// The results of a finished story run, shown over the staff roll's last picture: the clear time,
// the enemies defeated, the clear points of the run and the total, and up to two messages
// announcing what the run has unlocked.
#include <cstddef>
#include <cstdint>

// Slots of 80 and 40 bytes of code page 932 text. The fuzz build (clang) keeps the game's literals
// UTF-8, up to half as long again, and gets slots to match.
constexpr bool kTextsInCodePage932 = sizeof("あ") == 3;
constexpr int kUnlockMessageACount = 10;
constexpr int kUnlockMessageABytes = kTextsInCodePage932 ? 80 : 120;
constexpr int kUnlockMessageBCount = 5;
constexpr int kUnlockMessageBBytes = kTextsInCodePage932 ? 40 : 60;

// Numbered 1-10 and 1-5: entry n - 1 holds message n.
extern const char g_unlockMessagesA[kUnlockMessageACount][kUnlockMessageABytes];
extern const char g_unlockMessagesB[kUnlockMessageBCount][kUnlockMessageBBytes];

// The clear time as hours, minutes and seconds, each right-aligned in four characters and joined
// by apostrophes.
void FormatClearTime(uint32_t clearTimeMs, char* out, size_t size);
// Draws the results onto the back buffer, once per frame.
void DrawResultsText();
