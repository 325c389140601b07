#include "scenes/practice_texts.h"

#include <cstring>
#include <iterator>

#include "actors/combo_files.h"
#include "engine/options.h"
#include "engine/text_font.h"
#include "field/field_scene.h"
#include "run/run_state.h"
#include "scenes/practice_menu.h"

const char g_practiceMainMenuText[] =
    "コンボ選択　　　\nコンボ名変更　　\nコンボ登録開始　\n\nタイトルに戻る";
const char g_practiceKanaGridText[] =
    "アカサタナハマヤラワ\nイキシチニヒミ　リヲ\nウクスツヌフムユルン\nエケセテネヘメ　レ－\n"
    "オコソトノホモヨロ！\nァガザダバパャ＆０５\nィギジヂビピュ・１６\nゥグズヅブプョ♪２７\n"
    "ェゲゼデベペッ◆３８\nォゴゾドボポヴ★４９";

namespace {

constexpr char kSelectedHeading[] = "現在選択されているコンボ";
constexpr char kMenuKeys[] = "Z:決定 X:キャンセル";
constexpr char kNameKeysTyped[] = "Z:決定 X:１文字戻る S:END";
constexpr char kNameKeysEmpty[] = "Z:決定 X:キャンセル S:END";
constexpr char kRecordWaiting[] = "登録待機中･･･キーを押すと登録開始";
constexpr char kRecording[] = "コンボ登録中･･･一定時間キーを押さない状態で登録終了";

constexpr const char* kCharacterKeys[] = {
    "Z:左手攻撃　X:右手攻撃　C:アイテム　S:メニュー　F1:敵キャラの変更",
    "Z:パンチ　X:キック　C:アイテム　S:メニュー　F1:敵キャラの変更",
    "Z:縦斬り　X:横斬り　C:アイテム　S:メニュー　F1:敵キャラの変更",
    "Z:突き　X:斬り　C:アイテム　S:メニュー　F1:敵キャラの変更",
};

// Every text is drawn from its top-left corner into the rest of the screen.
void DrawFrom(HDC dc, int x, int y, const char* text, size_t fieldBytes) {
    DrawTextBox(dc, RECT{x, y, g_screenWidth, g_screenHeight}, text, fieldBytes);
}

template <size_t kBytes>
void DrawFrom(HDC dc, int x, int y, const char (&text)[kBytes]) {
    DrawFrom(dc, x, y, text, kBytes);
}

void DrawComboName(HDC dc, int x, int y, int slot) {
    DrawFrom(dc, x, y, g_combos[slot].name, kComboNameBytes);
}

void DrawKeyHelp(HDC dc, const char* text) {
    DrawFrom(dc, TextX(2), TextY(28), text, std::strlen(text) + 1);
}

void DrawMenuTexts(HDC dc) {
    switch (g_practiceMenuState) {
        case kPracticeMenuMain:
            DrawFrom(dc, TextX(16), TextY(12), g_practiceMainMenuText);
            break;
        case kPracticeMenuSelectCombo:
            for (int slot = 0; slot < kComboSlotCount; ++slot)
                DrawComboName(dc, TextX(16), TextY(12 + slot), slot);
            break;
        case kPracticeMenuNameEntry:
            DrawFrom(dc, TextX(15), TextY(12), g_practiceKanaGridText);
            break;
        default:
            break;
    }
    DrawFrom(dc, TextX(14), TextY(9), kSelectedHeading);
    DrawFrom(dc, TextX(16), TextY(10), SelectedCombo().name, kComboNameBytes);
    if (g_practiceMenuState == kPracticeMenuMain ||
        g_practiceMenuState == kPracticeMenuSelectCombo) {
        DrawKeyHelp(dc, kMenuKeys);
    } else if (g_practiceMenuState == kPracticeMenuNameEntry) {
        DrawKeyHelp(dc, GetComboNameLength() > 0 ? kNameKeysTyped : kNameKeysEmpty);
    }
}

}  // namespace

void DrawPracticeMenuText() {
    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_LEFT);
    if (!dc) return;
    if (g_gameSubState == kSubPracticeMenu) {
        DrawMenuTexts(dc);
    } else if (g_comboRecordState == 0 && g_playerCharacter >= 0 &&
               g_playerCharacter < static_cast<int>(std::size(kCharacterKeys))) {
        DrawKeyHelp(dc, kCharacterKeys[g_playerCharacter]);
    }
    if (g_comboRecordState == 1 || g_comboRecordState == 2) {
        DrawKeyHelp(dc, kRecordWaiting);
    } else if (g_comboRecordState == 3) {
        DrawKeyHelp(dc, kRecording);
    }
    EndTextPass(dc);
}
