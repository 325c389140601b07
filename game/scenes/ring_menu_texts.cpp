#include "scenes/ring_menu_texts.h"

#include "actors/actor.h"
#include "engine/options.h"
#include "engine/text_font.h"
#include "field/ring_menu.h"
#include "run/run_state.h"

const char* const g_swordDescriptions[22] = {
    "クレストソ－ド\n斬:22 突:17 属性:聖\nＬ：ブルーインパクト\nＲ：イデュアルソング",
    "リレ－トソ－ド\n斬:19 突:18 属性:無\nＬ：スラッシュビート\nＲ：ゴーストフィート",
    "トライレイピア\n斬:15 突:22 属性:無\nＬ：サウンドスピード\nＲ：ハートスルー",
    "ティフィリン\n斬:20 突:20 属性:聖\nＬ：ラストグリーブ\nＲ：ホーリーウィンド",
    "アイスブランド\n斬:24 突:19 属性:氷\nＬ：フローズシール\nＲ：アイストラブル",
    "トナルポワリ\n斬:27 突:18 属性:雷\nＬ：トートヘルメス\nＲ：ドラゴンテイル",
    "ドッペルジュガ－\n斬:25 突:25 属性:聖\nＬ：ドリームタイム\nＲ：ドリームタイム",
    "Ｐ・Ｐハンマー\n斬?:20 突?:1 属性:無\nＬ：Ｐ・Ｐプレス１\nＲ：Ｐ・Ｐプレス２",
    "ボールドソード\n斬:30 突:10 属性:無\nＬ：ナチュラルギフト\nＲ：ブレイクポイント",
    "ライトニング\n斬:20 突:28 属性:雷\nＬ：インペイトライト\nＲ：シリンクライト",
    "ゾロアスター\n斬:27 突:26 属性:炎\nＬ：ブレイズピルラー\nＲ：ヘルズフレイム",
    "露草\n斬:35 突:35 属性:無\nＬ：狂歌乱\nＲ：白夜",
    "ヘイルエッジ\n斬:24 突:30 属性:氷\nＬ：フロストバイト\nＲ：デスパレード",
    "マーズレイザ\n斬:30 突:18 属性:炎\nＬ：ヘルブレイズ\nＲ：ゴーストライズ",
    "ソウルイーター\n斬:50 突:50 属性:無\nＬ：ソウルイレイズ\nＲ：ソウルブロート",
    "エクスカリバー\n斬:32 突:26 属性:聖\nＬ：アヴァロン\nＲ：ジェフリアタック",
    "レーヴァティン\n斬:36 突:35 属性:炎\nＬ：スカイロケット\nＲ：バストスルー",
    "暖雪\n斬:41 突:29 属性:氷\nＬ：氷花\nＲ：白麗",
    "カラドボルグ\n斬:32 突:39 属性:雷\nＬ：ロスピリッター\nＲ：ヘルジャジメント",
    "アスカロン\n斬:38 突:33 属性:聖\nＬ：コスモディバイト\nＲ：ダイナウト",
    "草薙\n斬:77 突:77 属性:無\nＬ：無双\nＲ：天威滅殺",
    "アレイスター\n斬:50 突:50 属性:雷\nＬ：ライトインペイル\nＲ：ヘルジャジメント",
};

const char* const g_bookDescriptions[11] = {
    "奥義の書\nLv1:デッドフロート\nLv2:ハルドトルネード\nLv3:コウプデグレイス",
    "ファイア\nLv1:ファイアセイバー\nLv2:カルマ\nLv3:サモンファイア",
    "サンダー\nLv1:ライトセイバー\nLv2:ヘブンスジャッジ\nLv3:サモンライト",
    "アイス\nLv1:アイスセイバー\nLv2:グラシャルポック\nLv3:サモンアイス",
    "ホーリー\nLv1:ホーリーセイバー\nLv2:ディバイテッド\nLv3:サモンホーリー",
    "メテオ\nLv1:ファイアセイバー\nLv2:デスアスター\nLv3:サモンファイア",
    "奥義の書其の弐\nLv1:コウプデグレイス\nLv2:ハルドレイブ\nLv3:ワイプアウト",
    "疾風の書\nLv1:ビートゲイザー\nLv2:ハルドインパクト\nLv3:ドリームセイバー",
    "爆裂の書\nLv1:ゲイルファング\nLv2:アサルトブロウ\nLv3:ショックウェイブ",
    "氷刃の書\nLv1:アイスファング\nLv2:アイスサークル\nLv3:フリーズライン",
    "聖皇の書\nLv1:ホワイトスラム\nLv2:ヘブンズショット\nLv3:リボルトエッジ",
};

const char* const g_magicDescriptionsChar0[11] = {
    "二刀流\nLv1:ダブルショック\nLv2:クロスショック\nLv3:ラストトルネード",
    "ファイア\nLv1:ファイア\nLv2:ファイアストレス\nLv3:カルマ",
    "サンダー\nLv1:サンダー\nLv2:サンダーラム\nLv3:ヘブンスジャッジ",
    "アイス\nLv1:アイス\nLv2:アイスプリック\nLv3:グラシャルポック",
    "ホーリー\nLv1:ホーリー\nLv2:ホーリーボウス\nLv3:ディバイテッド",
    "メテオ\nLv1:メテオ\nLv2:メテオライト\nLv3:デスアスター",
    "",
    "",
    "",
    "",
    "",
};

const char* const g_itemDescriptions[13] = {
    "記憶の魔石\n非消耗品\nセルヴァーナに伝わる秘石\n所持品の記録ができる",
    "グリーンハーブ\n消耗品\n緑色のハーブ\nHPが1/4程度回復する",
    "レッドハーブ\n消耗品\n赤色のハーブ\nHPが1/2程度回復する",
    "命の魔石\n消耗品\n復活の魔石\n自動的に使用される",
    "Nomi人形\n消耗品\nＮｏｍｉの人形\n効果はない･･･？",
    "SoulEater？\n消耗品\n伝説の魔剣のフェイク\n効果はない･･･？",
    "アイスバイブル\n消耗品\n青い魔道書\n氷の魔法を使用できる",
    "サンダーバイブル\n消耗品\n黄色い魔道書\n雷の魔法を使用できる",
    "アレイスター\n消耗品\n雷帝専用の大剣\n効果は不明",
    "ピンウィール \n消耗品\n風帝専用の神槍\n効果は不明",
    "HOLM DIARY\n消耗品\n『３冊の本を持って･･･\n　とある場所に行くと？』",
    "SAVO DIARY\n消耗品\n『本は全部で３冊\n　全部見つけたかな？』",
    "BRENNA DIARY\n消耗品\n『この本は最強の武器を･･･\n　最強の武器欲しい？』",
};

const char* const g_ringCaptions[3] = {"SWORD RING", "SKILL RING", "ITEM RING"};

const char* const g_ringKeyHelp =
    "左右:選択アイテムの変更　上下:リングの変更　Z,X:決定　C:リングを閉じる";

namespace {

template <int N>
const char* EntryOf(const char* const (&table)[N], int index) {
    return index >= 0 && index < N ? table[index] : nullptr;
}

}  // namespace

// An item ring with nothing in front (an empty bag) shows no description.
const char* RingEntryDescription() {
    const int entry = GetSelectedRingEntry();
    switch (g_ringCategory) {
        case kRingSword:
            return EntryOf(g_swordDescriptions, entry);
        case kRingMagic:
            return g_playerCharacter == kCharTwinSwords ? EntryOf(g_magicDescriptionsChar0, entry)
                                                        : EntryOf(g_bookDescriptions, entry);
        case kRingItem:
            if (g_actors[0].action == kActUseItem) return nullptr;
            return EntryOf(g_itemDescriptions, entry - 1);
        default:
            return nullptr;
    }
}

void DrawRingEntryDescription() {
    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_LEFT);
    if (!dc) return;
    const RECT box = {TextX(2), TextY(23), g_screenWidth, TextY(28)};
    if (const char* text = RingEntryDescription()) DrawTextBox(dc, box, text, kRingTextBytes);
    EndTextPass(dc);
}

void DrawRingMenuCaption() {
    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_LEFT);
    if (!dc) return;
    DrawTextLine(dc, TextX(2), TextY(28), g_ringKeyHelp, kRingTextBytes);
    if (const char* caption = EntryOf(g_ringCaptions, g_ringCategory))
        DrawTextLine(dc, TextX(2), TextY(21), caption, kRingTextBytes);
    EndTextPass(dc);
}
