#include "scenes/results_texts.h"

#include <cstdio>

#include "engine/text_font.h"
#include "run/run_state.h"
#include "scenes/staff_roll.h"

const char g_unlockMessagesA[kUnlockMessageACount][kUnlockMessageABytes] = {
    "Ｆ３キーを押すと主人公視点でプレイできるようになりました。",
    "プラクティスで敵キャラの一部が登場するようになりました。",
    "メテオの魔法を修得しました。",
    "以前のデータが使用できるようになりました。",
    "プラクティスでＦ２キーを押すとフリーバトルができるようになりました。",
    "アスカロンを手に入れました。",
    "プラクティスでゼフィローデが登場するようになりました。",
    "プラクティスでゼフィローデ第二形態が登場するようになりました。",
    "プラクティスでゼフィローデ第三形態が登場するようになりました。",
    "プラクティスでゼフィローデ最終形態が登場するようになりました。",
};

const char g_unlockMessagesB[kUnlockMessageBCount][kUnlockMessageBBytes] = {
    "アイスの魔法を手に入れました。",
    "ホーリーの魔法を修得しました。",
    "暖雪を手に入れました。",
    "プレイヤーセレクト時に上を押すと･･･",
    "プレイヤーセレクト時に下を押すと･･･",
};

namespace {

constexpr size_t kTextBytes = 256;

struct ResultRow {
    const char* label;
    int row;  // in thirtieths of the height
};

constexpr ResultRow kRows[] = {
    {"クリアタイム", 5},
    {"倒した敵の数", 6},
    {"クリアポイント", 7},
    {"トータルクリアポイント", 9},
};

void DrawCount(HDC dc, int row, int value) {
    char text[kTextBytes];
    std::snprintf(text, sizeof text, "%4d", value);
    DrawTextLine(dc, TextX(20), TextY(row), text, sizeof text);
}

}  // namespace

void FormatClearTime(uint32_t clearTimeMs, char* out, size_t size) {
    const int hours = static_cast<int>(clearTimeMs / 3600000 % 100);
    const int minutes = static_cast<int>(clearTimeMs / 60000 % 60);
    const int seconds = static_cast<int>(clearTimeMs / 1000 % 60);
    std::snprintf(out, size, "%4d'%4d'%4d", hours, minutes, seconds);
}

void DrawResultsText() {
    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_LEFT);
    if (!dc) return;
    for (const ResultRow& row : kRows)
        DrawTextLine(dc, TextX(5), TextY(row.row), row.label, kTextBytes);

    SetTextAlign(dc, TA_RIGHT | TA_TOP);
    char text[kTextBytes];
    FormatClearTime(g_clearTimeMs, text, sizeof text);
    DrawTextLine(dc, TextX(20), TextY(kRows[0].row), text, sizeof text);
    DrawCount(dc, kRows[1].row, g_enemiesDefeated);
    DrawCount(dc, kRows[2].row, g_clearPoints);
    DrawCount(dc, kRows[3].row, g_liveRecord.totalClearPoints);

    SetTextAlign(dc, TA_CENTER | TA_TOP);
    if (g_unlockMessageA > 0 && g_unlockMessageA <= kUnlockMessageACount) {
        DrawTextLine(dc, TextX(20), TextY(24), g_unlockMessagesA[g_unlockMessageA - 1],
                     kUnlockMessageABytes);
    }
    if (g_unlockMessageB > 0 && g_unlockMessageB <= kUnlockMessageBCount) {
        DrawTextLine(dc, TextX(20), TextY(25), g_unlockMessagesB[g_unlockMessageB - 1],
                     kUnlockMessageBBytes);
    }
    EndTextPass(dc);
}
