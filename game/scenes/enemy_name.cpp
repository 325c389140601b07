#include "scenes/enemy_name.h"

#include "actors/actor.h"
#include "engine/text_font.h"

// The four forms of the final boss share one name.
const char g_enemyNames[24][kEnemyNameBytes] = {
    "ゾンビ",           "グール",         "デュラハン",   "デス",         "アイスファントム",
    "レッドファントム", "ナイト",         "ゾンビナイト", "ウェンディゴ", "ミノタウロス",
    "ゾンビタウロス",   "イビルビースト", "ロウェン",     "クラヴェ",     "グリモワール",
    "メルザード",       "サロウ",         "ゼノバルド",   "バスカ",       "ドルン",
    "ゼフィローデ",     "ゼフィローデ",   "ゼフィローデ", "ゼフィローデ",
};

void DrawEnemyName(int slot) {
    if (slot < 0 || slot > 3) return;
    const int kind = g_actors[slot].kind;
    if (kind < 0 || kind >= 24) return;
    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_RIGHT);
    if (!dc) return;
    DrawTextLine(dc, TextX(35), TextYHalf(3), g_enemyNames[kind], kEnemyNameBytes);
    EndTextPass(dc);
}
