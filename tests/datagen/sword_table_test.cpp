// The generated sword table agrees with what the player is told: the powers and element of every
// sword are those of its ring-menu description, and the skill each hand starts carries the
// technique name the description gives for that hand, at the start time its motion expects.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "registry.h"
#include "support/test_env.h"

namespace {

// The sword descriptions of the ring menu: name, 斬 and 突 values, element word, then the
// technique of the "Ｌ" line (the skill of the right hand) and of the "Ｒ" line (the left hand).
const char* const kDescriptions[22] = {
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

// The element words, by element number.
const char* const kElementWords[5] = {"無", "炎", "雷", "氷", "聖"};

// The technique banner of the first character: which hand's sword a skill motion looks at and
// the name it then shows.
enum class Hand { kNone, kRight, kLeft };
struct BannerRule {
    Hand hand;
    std::map<int, const char*> bySword;  // for kNone, the name under key -1
    const char* otherwise;               // any sword not listed; nullptr: no banner
};

const std::map<int, BannerRule>& BannerRules() {
    static const std::map<int, BannerRule> rules = {
        {14,
         {Hand::kRight,
          {{0, "ブルーインパクト"},
           {4, "フローズシール"},
           {9, "インペイトライト"},
           {10, "ブレイズピルラー"},
           {15, "アヴァロン"},
           {16, "スカイロケット"},
           {17, "氷花"},
           {18, "ロスピリッター"}},
          nullptr}},
        {15,
         {Hand::kLeft,
          {{0, "イデュアルソング"},
           {3, "ホーリーウィンド"},
           {4, "アイストラブル"},
           {7, "Ｐ・Ｐプレス２"},
           {8, "ブレイクポイント"},
           {9, "シリンクライト"},
           {10, "ヘルズフレイム"}},
          nullptr}},
        {16,
         {Hand::kRight,
          {{1, "スラッシュビート"},
           {5, "トートヘルメス"},
           {7, "Ｐ・Ｐプレス１"},
           {8, "ナチュラルギフト"},
           {21, "ライトインペイル"}},
          nullptr}},
        {17, {Hand::kLeft, {{1, "ゴーストフィート"}, {13, "ゴーストライズ"}}, nullptr}},
        {21,
         {Hand::kRight,
          {{2, "サウンドスピード"}, {3, "ラストグリーブ"}, {12, "フロストバイト"}},
          nullptr}},
        {22,
         {Hand::kLeft, {{2, "ハートスルー"}, {12, "デスパレード"}, {16, "バストスルー"}}, nullptr}},
        {23, {Hand::kLeft, {{5, "ドラゴンテイル"}, {11, "白夜"}, {19, "ダイナウト"}}, nullptr}},
        {24,
         {Hand::kRight, {{11, "狂歌乱"}, {13, "ヘルブレイズ"}, {14, "ソウルイレイズ"}}, nullptr}},
        {27, {Hand::kNone, {}, "ソウルブロート"}},
        {28, {Hand::kLeft, {{15, "ジェフリアタック"}, {17, "氷竜"}}, nullptr}},
        {29, {Hand::kNone, {}, "天威滅殺"}},
        {30, {Hand::kRight, {{19, "コスモディバイト"}, {20, "無双"}}, nullptr}},
        {31, {Hand::kNone, {}, "白麗"}},
        {32, {Hand::kLeft, {{21, "ヘルジャジメント"}}, "ヘルジャジメント"}},
        {36, {Hand::kNone, {}, "ドリームタイム"}},
    };
    return rules;
}

// The start time each weapon-skill motion's first window expects.
const std::map<int, float> kSkillStarts = {
    {14, 187}, {15, 180}, {16, 190}, {17, 160}, {21, 80},  {22, 137}, {23, 230}, {24, 235},
    {27, 170}, {28, 100}, {29, 160}, {30, 235}, {31, 235}, {32, 240}, {36, 80},
};

// The banner name of a skill motion started by the sword in one hand, or "" when the banner would
// show nothing or name the sword of the other hand.
std::string BannerName(int motion, Hand hand, int sword) {
    auto rule = BannerRules().find(motion);
    if (rule == BannerRules().end()) return "";
    const BannerRule& r = rule->second;
    if (r.hand != Hand::kNone && r.hand != hand) return "";
    auto named = r.bySword.find(sword);
    if (r.hand != Hand::kNone && named != r.bySword.end()) return named->second;
    return r.otherwise ? r.otherwise : "";
}

struct Description {
    int slash = -1, thrust = -1;
    std::string element, left, right;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The number after a label and its optional "?", then ':'.
int ValueAfter(const std::string& line, const std::string& label) {
    size_t at = line.find(label);
    if (at == std::string::npos) return -1;
    at += label.size();
    if (at < line.size() && line[at] == '?') ++at;
    if (at >= line.size() || line[at] != ':') return -1;
    return std::atoi(line.c_str() + at + 1);
}

Description Parse(const char* text) {
    Description d;
    std::vector<std::string> lines = Lines(text);
    if (lines.size() != 4) return d;
    d.slash = ValueAfter(lines[1], "斬");
    d.thrust = ValueAfter(lines[1], "突");
    const std::string elementLabel = "属性:";
    size_t at = lines[1].find(elementLabel);
    if (at != std::string::npos) d.element = lines[1].substr(at + elementLabel.size());
    const std::string l = "Ｌ：", r = "Ｒ：";
    if (lines[2].rfind(l, 0) == 0) d.left = lines[2].substr(l.size());
    if (lines[3].rfind(r, 0) == 0) d.right = lines[3].substr(r.size());
    return d;
}

float F32At(const std::string& b, size_t at) {
    float f;
    std::memcpy(&f, b.data() + at, sizeof f);
    return f;
}
int I32At(const std::string& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

TEST(SwordTable, AgreesWithTheRingMenuDescriptionsAndTechniqueNames) {
    testenv::ScratchDir scratch;
    std::ostringstream log;
    ASSERT_TRUE(datagen::Generate(scratch.Path(), log, {"tables"})) << log.str();
    const std::string table = scratch.Read("dat/swd.dat");
    ASSERT_EQ(table.size(), 22u * 80u);

    for (int n = 0; n < 22; ++n) {
        SCOPED_TRACE("sword " + std::to_string(n));
        const Description d = Parse(kDescriptions[n]);
        const size_t at = static_cast<size_t>(n) * 80;
        EXPECT_EQ(F32At(table, at + 0x10), static_cast<float>(d.slash));
        EXPECT_EQ(F32At(table, at + 0x14), static_cast<float>(d.thrust));
        const int element = I32At(table, at + 0x1C);
        ASSERT_GE(element, 0);
        ASSERT_LE(element, 4);
        EXPECT_EQ(kElementWords[element], d.element);

        const int leftSkill = I32At(table, at + 0x20), rightSkill = I32At(table, at + 0x24);
        EXPECT_EQ(BannerName(rightSkill, Hand::kRight, n), d.left) << "right skill " << rightSkill;
        EXPECT_EQ(BannerName(leftSkill, Hand::kLeft, n), d.right) << "left skill " << leftSkill;
        ASSERT_TRUE(kSkillStarts.count(leftSkill) && kSkillStarts.count(rightSkill));
        EXPECT_EQ(F32At(table, at + 0x28), kSkillStarts.at(leftSkill));
        EXPECT_EQ(F32At(table, at + 0x2C), kSkillStarts.at(rightSkill));
    }
}

}  // namespace
