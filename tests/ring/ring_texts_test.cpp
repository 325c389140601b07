// The ring menu's texts: the description of the entry in front in its box at the bottom, the
// ring's caption and the key help; golden pictures of the open ring of characters 0 and 1.
#include "scenes/ring_menu_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actors/actor.h"
#include "field/ring_menu.h"
#include "ring_play.h"
#include "run/run_state.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/text_screen.h"

namespace {

using textscreen::Box;
using textscreen::Text;
using textscreen::TextScreenTest;

class RingTextTest : public TextScreenTest {
protected:
    void SetUp() override {
        TextScreenTest::SetUp();
        StartDisplay(640, 480);
        g_actors[0] = Actor{};
        g_liveRecord = CharacterRecord{};
        g_ringSelected = 0;
    }
    void TearDown() override {
        g_ringCategory = g_ringSelected = g_playerCharacter = 0;
        g_liveRecord = CharacterRecord{};
        TextScreenTest::TearDown();
    }
    // The box spans x 32 to 640 and y 368 to 448 at 640 x 480.
    std::vector<uint16_t> Describing(const std::string& text) const {
        return Expected({}, {{text, RECT{32, 368, 640, 448}}});
    }
    std::vector<uint16_t> Description() {
        Fill(0);
        DrawRingEntryDescription();
        return BackBuffer();
    }
};

TEST_F(RingTextTest, TheEntryInFrontIsDescribedByItsRing) {
    const struct {
        int character;
        int ring;
        int selected;
        const char* text;  // null: nothing drawn
    } cases[] = {
        {0, kRingSword, 1,
         "アイスブランド\n斬:24 突:19 属性:氷\nＬ：フローズシール\nＲ：アイストラブル"},
        {0, kRingMagic, 1, "アイス\nLv1:アイス\nLv2:アイスプリック\nLv3:グラシャルポック"},
        {0, kRingMagic, 2, nullptr},  // magic 7 has no text of character 0
        {1, kRingMagic, 2,
         "疾風の書\nLv1:ビートゲイザー\nLv2:ハルドインパクト\nLv3:ドリームセイバー"},
        {2, kRingMagic, 0,
         "奥義の書\nLv1:デッドフロート\nLv2:ハルドトルネード\nLv3:コウプデグレイス"},
        {0, kRingItem, 1, "ピンウィール \n消耗品\n風帝専用の神槍\n効果は不明"},
        {3, kRingItem, 2,
         "BRENNA DIARY\n消耗品\n『この本は最強の武器を･･･\n　最強の武器欲しい？』"},
        {3, kRingItem, 3, nullptr},  // past the last item
    };
    g_liveRecord.swordOwned[0] = g_liveRecord.swordOwned[4] = 1;
    g_liveRecord.magicOwned[0] = g_liveRecord.magicOwned[3] = g_liveRecord.magicOwned[7] = 1;
    g_liveRecord.items[0] = 1;
    g_liveRecord.items[2] = 10;
    g_liveRecord.items[7] = 13;
    for (const auto& c : cases) {
        g_playerCharacter = c.character;
        g_ringCategory = c.ring;
        g_ringSelected = c.selected;
        const std::vector<uint16_t> screen = Description();
        if (c.text) {
            EXPECT_EQ(screen, Describing(c.text)) << c.character << " " << c.ring;
            EXPECT_FALSE(AllOf(screen, 0));
        } else {
            EXPECT_TRUE(AllOf(screen, 0)) << c.character << " " << c.ring;
        }
    }
}

TEST_F(RingTextTest, NothingOwnedDescribesSwordOrMagicZeroAndNoItem) {
    g_ringCategory = kRingSword;
    EXPECT_EQ(Description(), Describing(g_swordDescriptions[0]));
    g_ringCategory = kRingMagic;
    g_playerCharacter = 1;
    EXPECT_EQ(Description(), Describing(g_bookDescriptions[0]));
    g_ringCategory = kRingItem;
    EXPECT_TRUE(AllOf(Description(), 0));
}

TEST_F(RingTextTest, NoItemIsDescribedWhileThePlayerUsesOne) {
    g_liveRecord.items[0] = 2;
    g_ringCategory = kRingItem;
    EXPECT_EQ(Description(), Describing(g_itemDescriptions[1]));
    g_actors[0].action = kActUseItem;
    EXPECT_TRUE(AllOf(Description(), 0));
    Fill(0);
    DrawRingMenuCaption();
    EXPECT_FALSE(AllOf(BackBuffer(), 0)) << "the caption and key help stay";
}

TEST_F(RingTextTest, TheCaptionNamesTheRingAboveTheBoxAndTheKeyHelpStandsBelowIt) {
    const char* captions[] = {"SWORD RING", "SKILL RING", "ITEM RING"};
    for (int ring = 0; ring < 3; ++ring) {
        g_ringCategory = ring;
        Fill(0);
        DrawRingMenuCaption();
        EXPECT_EQ(
            BackBuffer(),
            Expected({{g_ringKeyHelp, 32, 448, TA_LEFT}, {captions[ring], 32, 336, TA_LEFT}}, {}))
            << ring;
    }
    EXPECT_STREQ(g_ringKeyHelp,
                 "左右:選択アイテムの変更　上下:リングの変更　Z,X:決定　C:リングを閉じる");
}

TEST(RingTexts, EveryTextFitsItsHundredByteSlot) {
    const struct {
        const char* const* texts;
        int count;
    } tables[] = {
        {g_swordDescriptions, 22}, {g_bookDescriptions, 11}, {g_magicDescriptionsChar0, 11},
        {g_itemDescriptions, 13},  {g_ringCaptions, 3},      {&g_ringKeyHelp, 1}};
    for (const auto& table : tables) {
        for (int i = 0; i < table.count; ++i)
            EXPECT_LT(std::strlen(table.texts[i]), static_cast<size_t>(kRingTextBytes)) << i;
    }
    for (int magic = 6; magic <= 10; ++magic)
        EXPECT_STREQ(g_magicDescriptionsChar0[magic], "");
}

TEST(RingTexts, TheSwordNamesAreWrittenWithTheirOwnHyphen) {
    for (int sword : {0, 1, 6}) {
        const std::string text = g_swordDescriptions[sword];
        const std::string name = text.substr(0, text.find('\n'));
        EXPECT_NE(name.find("－"), std::string::npos) << sword;
        EXPECT_EQ(name.find("ー"), std::string::npos) << sword;
    }
    EXPECT_STREQ(g_swordDescriptions[7],
                 "Ｐ・Ｐハンマー\n斬?:20 突?:1 属性:無\nＬ：Ｐ・Ｐプレス１\nＲ：Ｐ・Ｐプレス２");
}

// The open ring with its description, caption and key help, after it has grown and its stars
// have turned for ten steps.
void CheckOpenRingPicture(int character, const CharacterRecord& record, const char* golden) {
    testenv::GameDriver game;
    ringplay::EnterAs(game, character, record);
    ringplay::OpenRing(game);
    game.RunSteps(10);
    const host::CapturedFrame& frame = game.LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(golden::CheckGolden(golden, golden::EncodePpm(frame.pixels, 640, 0, 480)), "");
}

TEST(RingMenuPicture, TheSwordRingOfCharacterZero) {
    CheckOpenRingPicture(0, ringplay::MakeRecord({0, 1, 4, 9, 15}, {0}, {1}),
                         "ring_sword_char0_640x480");
}

TEST(RingMenuPicture, TheSkillRingOfCharacterOne) {
    CheckOpenRingPicture(1, ringplay::MakeRecord({}, {0, 1, 6, 7}, {1}),
                         "ring_skill_char1_640x480");
}

}  // namespace
