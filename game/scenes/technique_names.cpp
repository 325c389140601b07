#include "scenes/technique_names.h"

#include <iterator>

#include "actors/actor.h"
#include "run/run_state.h"

namespace {

const char kNamesChar0[66][kTechniqueNameBytes] = {
    "サーキットエラー",
    "マッドゲイル",
    "ゴーストダンス",
    "ヘルズスピン",
    "ブルーインパクト",
    "イデュアルソング",
    "スラッシュビート",
    "ゴーストフィート",
    "サウンドスピード",
    "ハートスルー",
    "ラストグリーブ",
    "ホーリーウィンド",
    "フローズシール",
    "アイストラブル",
    "トートヘルメス",
    "ドラゴンテイル",
    "ドリームタイム",
    "ナチュラルギフト",
    "ブレイクポイント",
    "インペイトライト",
    "シリンクライト",
    "ブレイズピルラー",
    "ヘルズフレイム",
    "狂歌乱",
    "白夜",
    "ダブルショック",
    "クロスショック",
    "ラストトルネード",
    "ファイア",
    "ファイアストレス",
    "カルマ",
    "サンダー",
    "サンダーラム",
    "ヘブンスジャッジ",
    "アイス",
    "アイスプリック",
    "グラシャルポック",
    "ホーリー",
    "ホーリーボウス",
    "ディバイテッド",
    "メテオ",
    "メテオライト",
    "デスアスター",
    "フロストバイト",
    "デスパレード",
    "ヘルブレイズ",
    "ゴーストライズ",
    "ソウルイレイズ",
    "ソウルブロート",
    "アヴァロン",
    "ジェフリアタック",
    "Ｐ・Ｐプレス１",
    "Ｐ・Ｐプレス２",
    "スカイロケット",
    "バストスルー",
    "氷花",
    "白麗",
    "氷竜",
    "ロスピリッター",
    "ヘルジャジメント",
    "コスモディバイト",
    "ダイナウト",
    "無双",
    "天威滅殺",
    "ライトインペイル",
    "ヘルジャジメント",
};

const char kNamesChar1[40][kTechniqueNameBytes] = {
    "スラムニードル",   "バイタルポイント", "ハルドノーム",     "サマーソルト",
    "ハルドラッシュ",   "レッドフライ",     "デッドフロート",   "ハルドトルネード",
    "コウプデグレイス", "ファイアセイバー", "カルマ",           "サモンファイア",
    "ライトセイバー",   "ヘブンスジャッジ", "サモンライト",     "アイスセイバー",
    "グラシャルポック", "サモンアイス",     "ホーリーセイバー", "ディバイテッド",
    "サモンホーリー",   "ファイアセイバー", "デスアスター",     "サモンファイア",
    "コウプデグレイス", "ハルドレイブ",     "ワイプアウト",     "インフィニット",
    "ビートゲイザー",   "ハルドインパクト", "ドリームセイバー", "ゲイルファング",
    "アサルトブロウ",   "ショックウェイブ", "アイスファング",   "アイスサークル",
    "フリーズライン",   "ホワイトスラム",   "ヘブンズショット", "リボルトエッジ",
};

const char kNamesChar2[9][kTechniqueNameBytes] = {
    "ライトスライサー", "ピープライト",     "スピンライト",
    "ライジングサン",   "ライズショット",   "ヘッドブレッサン",
    "サンダーパレード", "サンダーシャワー", "サンダーストーム",
};

const char kNamesChar3[9][kTechniqueNameBytes] = {
    "ピンナッパー", "ガストラッシュ", "ゴッドウインド", "スラッシュブロウ", "スピンムーブ",
    "ピンウィール", "リップストーム", "スプリトローム", "デストローム",
};

// Character 0's names hang on the motion and, for some motions, on a sword in one hand, the
// magic or the charge command. A row with value kAny matches whatever the value is.
enum class Depends { kNothing, kRightSword, kLeftSword, kMagic };
constexpr int kAny = -1;

struct NameRow {
    int motion;
    Depends on;
    int command;  // 0: any
    int value;
    int name;
};

constexpr NameRow kRowsChar0[] = {
    {10, Depends::kNothing, 0, 0, 1},       {11, Depends::kNothing, 0, 0, 2},
    {12, Depends::kNothing, 0, 0, 3},       {13, Depends::kNothing, 0, 0, 4},
    {14, Depends::kRightSword, 0, 0, 5},    {14, Depends::kRightSword, 0, 4, 13},
    {14, Depends::kRightSword, 0, 9, 20},   {14, Depends::kRightSword, 0, 10, 22},
    {14, Depends::kRightSword, 0, 15, 50},  {14, Depends::kRightSword, 0, 16, 54},
    {14, Depends::kRightSword, 0, 17, 56},  {14, Depends::kRightSword, 0, 18, 59},
    {15, Depends::kLeftSword, 0, 0, 6},     {15, Depends::kLeftSword, 0, 3, 12},
    {15, Depends::kLeftSword, 0, 4, 14},    {15, Depends::kLeftSword, 0, 7, 53},
    {15, Depends::kLeftSword, 0, 8, 19},    {15, Depends::kLeftSword, 0, 9, 21},
    {15, Depends::kLeftSword, 0, 10, 23},   {16, Depends::kRightSword, 0, 1, 7},
    {16, Depends::kRightSword, 0, 5, 15},   {16, Depends::kRightSword, 0, 7, 52},
    {16, Depends::kRightSword, 0, 8, 18},   {16, Depends::kRightSword, 0, 21, 65},
    {17, Depends::kLeftSword, 0, 1, 8},     {17, Depends::kLeftSword, 0, 13, 47},
    {18, Depends::kNothing, 0, 0, 26},      {19, Depends::kNothing, 0, 0, 28},
    {20, Depends::kNothing, 0, 0, 27},      {21, Depends::kRightSword, 0, 2, 9},
    {21, Depends::kRightSword, 0, 3, 11},   {21, Depends::kRightSword, 0, 12, 44},
    {22, Depends::kLeftSword, 0, 2, 10},    {22, Depends::kLeftSword, 0, 12, 45},
    {22, Depends::kLeftSword, 0, 16, 55},   {23, Depends::kLeftSword, 0, 5, 16},
    {23, Depends::kLeftSword, 0, 11, 25},   {23, Depends::kLeftSword, 0, 19, 62},
    {24, Depends::kRightSword, 0, 11, 24},  {24, Depends::kRightSword, 0, 13, 46},
    {24, Depends::kRightSword, 0, 14, 48},  {25, Depends::kMagic, 7, 1, 29},
    {25, Depends::kMagic, 7, 2, 32},        {25, Depends::kMagic, 7, 3, 35},
    {25, Depends::kMagic, 7, 4, 38},        {25, Depends::kMagic, 7, 5, 41},
    {25, Depends::kMagic, 8, 1, 30},        {25, Depends::kMagic, 8, 2, 33},
    {25, Depends::kMagic, 8, 3, 36},        {25, Depends::kMagic, 8, 4, 39},
    {25, Depends::kMagic, 8, 5, 42},        {26, Depends::kMagic, 0, 1, 31},
    {26, Depends::kMagic, 0, 2, 34},        {26, Depends::kMagic, 0, 3, 37},
    {26, Depends::kMagic, 0, 4, 40},        {26, Depends::kMagic, 0, 5, 43},
    {27, Depends::kNothing, 0, 0, 49},      {28, Depends::kLeftSword, 0, 15, 51},
    {28, Depends::kLeftSword, 0, 17, 58},   {29, Depends::kNothing, 0, 0, 64},
    {30, Depends::kRightSword, 0, 19, 61},  {30, Depends::kRightSword, 0, 20, 63},
    {31, Depends::kNothing, 0, 0, 57},      {32, Depends::kLeftSword, 0, 21, 66},
    {32, Depends::kLeftSword, 0, kAny, 60}, {36, Depends::kNothing, 0, 0, 17},
};

bool Matches(const NameRow& row, const Actor& player, const CharacterRecord& record) {
    if (row.motion != player.motion) return false;
    if (row.command != 0 && row.command != player.command) return false;
    int value = 0;
    switch (row.on) {
        case Depends::kNothing:
            return true;
        case Depends::kRightSword:
            value = record.rightSword;
            break;
        case Depends::kLeftSword:
            value = record.leftSword;
            break;
        case Depends::kMagic:
            value = record.magicIndex;
            break;
    }
    return row.value == kAny || row.value == value;
}

// The three level names of a spell by its charge command, 0 for any other command.
int LevelOfCommand(int command, int firstName) {
    return command >= 7 && command <= 9 ? firstName + command - 7 : 0;
}

}  // namespace

int PickTechniqueNameChar0(const Actor& player, const CharacterRecord& record) {
    for (const NameRow& row : kRowsChar0) {
        if (Matches(row, player, record)) return row.name;
    }
    return 0;
}

int PickTechniqueNameChar1(const Actor& player, const CharacterRecord& record) {
    const int motion = player.motion;
    if (motion >= 11 && motion <= 19) return motion - 10;
    if (motion >= 20 && motion <= 22) {
        const int magic = record.magicIndex;
        return magic >= 1 && magic <= 5 ? 10 + 3 * (magic - 1) + (motion - 20) : 0;
    }
    if (motion >= 23 && motion <= 38) return motion + 2;
    return 0;
}

int PickTechniqueNameChar2(const Actor& player, const CharacterRecord&) {
    if (player.motion >= 4 && player.motion <= 9) return player.motion - 3;
    if (player.motion == 10) return LevelOfCommand(player.command, 7);
    return 0;
}

int PickTechniqueNameChar3(const Actor& player, const CharacterRecord&) {
    if (player.motion >= 7 && player.motion <= 12) return player.motion - 6;
    if (player.motion == 13) return LevelOfCommand(player.command, 7);
    return 0;
}

const char* TechniqueName(int character, int number) {
    using Table = const char(*)[kTechniqueNameBytes];
    constexpr Table kTables[] = {kNamesChar0, kNamesChar1, kNamesChar2, kNamesChar3};
    if (character < 0 || character >= static_cast<int>(std::size(kTables))) return nullptr;
    if (number < 1 || number > kTechniqueNameCounts[character]) return nullptr;
    return kTables[character][number - 1];
}
