// The technique banner: the name each character's move shows by motion, sword, magic and charge
// command; the combo name shown while a combo plays and until the player's state changes; the
// place of the text; the enemy name over the enemy gauge for its time.
#include "scenes/technique_banner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/overlay_sprites.h"
#include "field/field_hud.h"
#include "run/run_state.h"
#include "scenes/enemy_name.h"
#include "scenes/technique_names.h"
#include "support/text_screen.h"

namespace {

using textscreen::Text;
using textscreen::TextScreenTest;

struct Move {
    int character;
    int motion;
    int command;
    int leftSword;
    int rightSword;
    int magic;
};

std::string NameOf(const Move& move) {
    Actor player{};
    player.motion = move.motion;
    player.command = move.command;
    player.action = kActMotion;
    CharacterRecord record{};
    record.leftSword = move.leftSword;
    record.rightSword = move.rightSword;
    record.magicIndex = move.magic;
    using Picker = int (*)(const Actor&, const CharacterRecord&);
    constexpr Picker kPickers[] = {PickTechniqueNameChar0, PickTechniqueNameChar1,
                                   PickTechniqueNameChar2, PickTechniqueNameChar3};
    const char* name = TechniqueName(move.character, kPickers[move.character](player, record));
    return name ? name : "";
}

TEST(TechniqueNames, EachMoveNamesItsTechnique) {
    const struct {
        Move move;
        const char* name;  // "" for no banner
    } cases[] = {
        // Character 0: the special moves, the sword skills by the sword in the hand that leads,
        // the two-sword levels, the spells by magic and command.
        {{0, 10, 0, 0, 1, 0}, "サーキットエラー"},
        {{0, 13, 0, 0, 1, 0}, "ヘルズスピン"},
        {{0, 14, 0, 0, 4, 0}, "フローズシール"},
        {{0, 14, 0, 4, 1, 0}, ""},
        {{0, 14, 0, 0, 18, 0}, "ロスピリッター"},
        {{0, 15, 0, 7, 0, 0}, "Ｐ・Ｐプレス２"},
        {{0, 15, 0, 8, 0, 0}, "ブレイクポイント"},
        {{0, 16, 0, 0, 7, 0}, "Ｐ・Ｐプレス１"},
        {{0, 16, 0, 0, 21, 0}, "ライトインペイル"},
        {{0, 17, 0, 13, 0, 0}, "ゴーストライズ"},
        {{0, 18, 0, 0, 0, 0}, "ダブルショック"},
        {{0, 19, 0, 0, 0, 0}, "ラストトルネード"},
        {{0, 20, 0, 0, 0, 0}, "クロスショック"},
        {{0, 21, 0, 0, 12, 0}, "フロストバイト"},
        {{0, 22, 0, 16, 0, 0}, "バストスルー"},
        {{0, 23, 0, 11, 0, 0}, "白夜"},
        {{0, 24, 0, 0, 14, 0}, "ソウルイレイズ"},
        {{0, 25, 7, 0, 0, 1}, "ファイア"},
        {{0, 25, 8, 0, 0, 3}, "アイスプリック"},
        {{0, 25, 8, 0, 0, 5}, "メテオライト"},
        {{0, 25, 9, 0, 0, 1}, ""},
        {{0, 25, 7, 0, 0, 0}, ""},
        {{0, 26, 9, 0, 0, 2}, "ヘブンスジャッジ"},
        {{0, 26, 9, 0, 0, 6}, ""},
        {{0, 27, 0, 0, 0, 0}, "ソウルブロート"},
        {{0, 28, 0, 17, 0, 0}, "氷竜"},
        {{0, 29, 0, 0, 0, 0}, "天威滅殺"},
        {{0, 30, 0, 0, 20, 0}, "無双"},
        {{0, 31, 0, 0, 0, 0}, "白麗"},
        {{0, 32, 0, 21, 0, 0}, "ヘルジャジメント"},
        {{0, 32, 0, 18, 0, 0}, "ヘルジャジメント"},
        {{0, 36, 0, 0, 0, 0}, "ドリームタイム"},
        {{0, 9, 0, 0, 0, 0}, ""},
        {{0, 33, 0, 0, 0, 0}, ""},
        // Character 1: the books by motion, the spells of magic 1-5 by level.
        {{1, 11, 0, 0, 0, 0}, "スラムニードル"},
        {{1, 19, 9, 0, 0, 0}, "コウプデグレイス"},
        {{1, 20, 0, 0, 0, 1}, "ファイアセイバー"},
        {{1, 21, 0, 0, 0, 3}, "グラシャルポック"},
        {{1, 22, 0, 0, 0, 5}, "サモンファイア"},
        {{1, 21, 0, 0, 0, 6}, ""},
        {{1, 21, 0, 0, 0, 0}, ""},
        {{1, 23, 0, 0, 0, 6}, "コウプデグレイス"},
        {{1, 26, 0, 0, 0, 0}, "インフィニット"},
        {{1, 38, 0, 0, 0, 0}, "リボルトエッジ"},
        {{1, 10, 0, 0, 0, 0}, ""},
        {{1, 39, 0, 0, 0, 0}, ""},
        // Characters 2 and 3: their skills, and the spell's level by command.
        {{2, 4, 0, 0, 0, 0}, "ライトスライサー"},
        {{2, 9, 0, 0, 0, 0}, "ヘッドブレッサン"},
        {{2, 10, 8, 0, 0, 0}, "サンダーシャワー"},
        {{2, 10, 1, 0, 0, 0}, ""},
        {{2, 3, 0, 0, 0, 0}, ""},
        {{3, 7, 0, 0, 0, 0}, "ピンナッパー"},
        {{3, 12, 0, 0, 0, 0}, "ピンウィール"},
        {{3, 13, 9, 0, 0, 0}, "デストローム"},
        {{3, 13, 1, 0, 0, 0}, ""},
        {{3, 14, 0, 0, 0, 0}, ""},
    };
    for (const auto& c : cases) {
        const Move& m = c.move;
        EXPECT_EQ(NameOf(m), c.name)
            << "character " << m.character << " motion " << m.motion << " command " << m.command
            << " swords " << m.leftSword << "/" << m.rightSword << " magic " << m.magic;
    }
}

TEST(TechniqueNames, EveryNumberOfEachTableHasItsTextAndNoOtherNumberHasOne) {
    const int counts[] = {66, 40, 9, 9};
    for (int character = 0; character < 4; ++character) {
        EXPECT_EQ(TechniqueName(character, 0), nullptr);
        EXPECT_EQ(TechniqueName(character, counts[character] + 1), nullptr);
        for (int number = 1; number <= counts[character]; ++number) {
            const char* name = TechniqueName(character, number);
            ASSERT_NE(name, nullptr);
            const size_t bytes = strnlen(name, kTechniqueNameBytes);
            EXPECT_GT(bytes, 0u) << character << " " << number;
            EXPECT_LT(bytes, static_cast<size_t>(kTechniqueNameBytes));
        }
    }
    EXPECT_EQ(TechniqueName(4, 1), nullptr);
    EXPECT_STREQ(TechniqueName(0, 66), TechniqueName(0, 60));
    EXPECT_STREQ(TechniqueName(0, 58), "氷竜");
    EXPECT_STREQ(TechniqueName(1, 25), TechniqueName(1, 9));
}

class BannerTest : public TextScreenTest {
protected:
    void SetUp() override {
        TextScreenTest::SetUp();
        StartDisplay(640, 480);
        g_actors[0] = Actor{};
        g_liveRecord = CharacterRecord{};
        for (BannerLatch& latch : g_bannerLatches)
            latch = {};
        g_comboPlayState = 0;
        g_selectedCombo = 0;
        for (ComboRecord& combo : g_combos)
            combo = {};
    }
    void TearDown() override {
        g_comboPlayState = 0;
        for (BannerLatch& latch : g_bannerLatches)
            latch = {};
        for (ComboRecord& combo : g_combos)
            combo = {};
        g_actors[0] = Actor{};
        TextScreenTest::TearDown();
    }

    // A frame of the banner of `character` on a white screen.
    std::vector<uint16_t> Frame(void (*banner)()) {
        Fill(kWhite);
        banner();
        return BackBuffer();
    }
    // Black text centred at (11W / 40, H / 30): x 176, y 16 at 640 x 480.
    std::vector<uint16_t> Showing(const std::string& name) const {
        return Expected({{name, 176, 16, TA_CENTER, RGB(0, 0, 0)}}, {}, kWhite);
    }

    static constexpr uint16_t kWhite = 0xFFFF;
};

TEST_F(BannerTest, TheMoveIsNamedOnlyWhileTheMotionStatePlaysIt) {
    g_actors[0].motion = 14;
    g_liveRecord.rightSword = 4;
    g_actors[0].action = kActMotion;
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("フローズシール"));
    EXPECT_FALSE(AllOf(BackBuffer(), kWhite));
    for (int action : {kActIdle, kActWalk, kActFlinch, kActUseItem}) {
        g_actors[0].action = action;
        EXPECT_TRUE(AllOf(Frame(DrawTechniqueNameChar0), kWhite)) << action;
    }
    g_actors[0].action = kActMotion;
    g_actors[0].motion = 26;
    EXPECT_EQ(Frame(DrawTechniqueNameChar1), Showing("インフィニット"));
}

TEST_F(BannerTest, APlayedComboIsNamedUntilThePlayersStateFirstChangesAfterIt) {
    std::strcpy(g_combos[2].name, "れんぞく");
    std::strcpy(g_combos[0].name, "ほか");
    g_selectedCombo = 2;
    g_actors[0].action = kActIdle;
    g_comboPlayState = 1;
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("れんぞく")) << "requested";
    g_comboPlayState = 2;
    g_actors[0].action = kActMotion;
    g_actors[0].motion = 10;
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("れんぞく")) << "whatever the motion";
    g_comboPlayState = 0;
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("れんぞく")) << "same state as the last";
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("れんぞく"));
    g_actors[0].action = kActIdle;
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("れんぞく")) << "once more as it changes";
    EXPECT_TRUE(AllOf(Frame(DrawTechniqueNameChar0), kWhite)) << "then technique mode: idle";
    g_actors[0].action = kActMotion;
    EXPECT_EQ(Frame(DrawTechniqueNameChar0), Showing("サーキットエラー"));
    // Each character's banner has its own latch.
    g_comboPlayState = 1;
    Frame(DrawTechniqueNameChar0);
    g_comboPlayState = 0;
    g_actors[0].motion = 11;
    EXPECT_EQ(Frame(DrawTechniqueNameChar1), Showing("スラムニードル"));
}

TEST_F(BannerTest, AComboNameWithoutItsNulIsDrawnNoFurtherThanItsTwentyBytes) {
    const char name[] = "ＡＢＣＤＥＦＧＨＩＪ";  // ten double-byte characters, 20 bytes
    static_assert(sizeof name == 21);
    std::memcpy(g_combos[0].name, name, 20);
    for (int32_t& input : g_combos[0].input)
        input = 0x41414141;  // "AAAA", which must not follow the name
    g_comboPlayState = 2;
    EXPECT_EQ(Frame(DrawTechniqueNameChar2), Showing(std::string(name, 20)));
}

class EnemyNameTest : public TextScreenTest {
protected:
    void SetUp() override {
        TextScreenTest::SetUp();
        StartDisplay(640, 480);
        BuildSpriteQuads();
        for (Actor& actor : g_actors)
            actor = Actor{};
        g_actors[0].active = 1;
        g_actors[0].hp = g_actors[0].maxHp = 100;
        g_enemyGaugeTimer = g_enemyGaugeSlot = 0;
        for (int& hp : g_enemyGaugeLastHp)
            hp = 0;
    }
    void TearDown() override {
        for (Actor& actor : g_actors)
            actor = Actor{};
        g_enemyGaugeTimer = g_enemyGaugeSlot = 0;
        TextScreenTest::TearDown();
    }
    // White, right-aligned at (35W / 40, 3H / 60): its end at x 560, its top at y 24.
    std::vector<uint16_t> Showing(const std::string& name) const {
        return Expected({{name, 560, 24, TA_RIGHT}}, {});
    }
};

TEST_F(EnemyNameTest, TheNameOfTheKindEndsAtTheSameXWhateverItsLength) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {{0, "ゾンビ"},          {3, "デス"},         {4, "アイスファントム"},
                 {11, "イビルビースト"}, {19, "ドルン"},      {20, "ゼフィローデ"},
                 {22, "ゼフィローデ"},   {23, "ゼフィローデ"}};
    for (const auto& c : cases) {
        g_actors[2].kind = c.kind;
        Fill(0);
        DrawEnemyName(2);
        EXPECT_EQ(BackBuffer(), Showing(c.name)) << c.kind;
    }
    g_actors[2].kind = 24;
    Fill(0);
    DrawEnemyName(2);
    EXPECT_TRUE(AllOf(BackBuffer(), 0)) << "a kind outside the table has no name";
}

TEST_F(EnemyNameTest, AHurtEnemyIsNamedForTheGaugesTimeOfRenderedFrames) {
    Actor& enemy = g_actors[1];
    enemy.active = 1;
    enemy.kind = 9;
    enemy.hp = enemy.maxHp = 100;
    UpdateHudGauges();
    Fill(0);
    enemy.hp = 80;  // the hit
    UpdateHudGauges();
    EXPECT_TRUE(AllOf(BackBuffer(), 0)) << "the gauge starts its time at this frame";
    int named = 0;
    for (int frame = 0; frame < 200; ++frame) {
        Fill(0);
        UpdateHudGauges();
        const std::vector<uint16_t> screen = BackBuffer();
        if (AllOf(screen, 0)) break;
        ASSERT_EQ(screen, Showing("ミノタウロス")) << frame;
        ++named;
    }
    EXPECT_EQ(named, 120);
}

}  // namespace
