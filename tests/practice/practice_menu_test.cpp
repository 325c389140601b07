// The practice menu on the records, one field step at a time: the edges of its input, the name
// edited in place, the saves on every way out, the panels' rectangles and the closing steps.
#include "scenes/practice_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/overlay_sprites.h"
#include "field/field_scene.h"
#include "run/run_state.h"
#include "scenes/practice_texts.h"
#include "scenes/save_files.h"
#include "support/test_env.h"

namespace {

class PracticeMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        std::filesystem::create_directory(folder_.Path() / "combo");
        std::filesystem::create_directory(folder_.Path() / "dat");
        Reset();
        g_screenWidth = 640;
        g_screenHeight = 480;
        g_gameSubState = kSubPracticeMenu;
    }
    void TearDown() override {
        Reset();
        g_gameSubState = kSubPlay;
    }
    static void Reset() {
        ResetPracticeMenu();
        g_practiceMenuState = kPracticeMenuMain;
        g_comboRecordState = 0;
        g_selectedCombo = 0;
        for (ComboRecord& combo : g_combos)
            combo = {};
        g_actors[0] = Actor{};
        g_liveRecord = {};
        for (OverlaySprite& sprite : g_overlaySprites)
            sprite.visible = 0;
    }
    // One menu step with `mask` held after a step with nothing held.
    static void Step(int32_t mask) {
        Actor& player = g_actors[0];
        player.inputHistory[0] = 0;
        player.input = mask;
        UpdatePracticeMenu();
        player.input = 0;
    }
    static void Keys(std::initializer_list<int32_t> masks) {
        for (int32_t mask : masks)
            Step(mask);
    }
    static std::string Name(int slot) { return std::string(g_combos[slot].name, kComboNameBytes); }
    static std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir folder_;
};

TEST_F(PracticeMenuTest, XAndZInOneStepCloseThenOpenTheComboChoice) {
    Keys({kInputDown, kInputDown});
    Step(kInputX | kInputZ);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuSelectCombo) << "Z acted on the cursor X reset";
}

TEST_F(PracticeMenuTest, DirectionsCountOnlyAsOneNewDirection) {
    Keys({kInputDown, kInputDown | kInputRight, kInputDown, kInputDown, kInputDown});
    Step(kInputZ);
    EXPECT_EQ(g_gameSubState, kSubFadeOut) << "the fourth entry: back to the title";
    EXPECT_EQ(std::filesystem::file_size(folder_.Path() / g_saveFilePaths[0]), kRecordBytes)
        << "the records are saved";
}

TEST_F(PracticeMenuTest, TheComboChoiceSetsTheSlotAndSavesItWithTheRecords) {
    Step(kInputZ);
    Keys({kInputDown, kInputDown, kInputDown});
    Step(kInputZ);
    EXPECT_EQ(g_selectedCombo, 2);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain);
    EXPECT_EQ(g_liveRecord.comboSlot, 2);
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / g_saveFilePaths[0]));
}

TEST_F(PracticeMenuTest, ANewNameOverwritesInPlaceAndKeepsTheOlderBytesAfterIt) {
    g_selectedCombo = 1;
    std::memcpy(g_combos[1].name, "アイウエ", 8);
    Keys({kInputDown, kInputZ});  // name the combo
    ASSERT_EQ(g_practiceMenuState, kPracticeMenuNameEntry);
    Keys({kInputRight, kInputZ, kInputZ, kInputX, kInputDown, kInputZ});  // カ, カ taken back, キ
    EXPECT_EQ(GetComboNameLength(), 2);
    Step(kInputS);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain);
    EXPECT_EQ(Name(1).substr(0, 9), Bytes("カキウエ", 8) + '\0');
    EXPECT_EQ(folder_.Read(g_comboFilePaths[1]).substr(0, kComboNameBytes), Name(1))
        << "leaving saves the combo file";
}

TEST_F(PracticeMenuTest, TheNinthCharacterLeavesTheEntryAndBytesSixteenOnAreNeverWritten) {
    std::memset(g_combos[0].name, 'z', kComboNameBytes);
    Keys({kInputDown, kInputZ});
    for (int i = 0; i < 8; ++i)
        Step(kInputZ);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuNameEntry);
    Step(kInputZ);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain);
    EXPECT_EQ(Name(0), Bytes("アアアアアアアア", 16) + "zzzz");
    EXPECT_EQ(GetComboNameLength(), 0);
}

TEST_F(PracticeMenuTest, XWithNothingTypedLeavesTheEntry) {
    Keys({kInputDown, kInputZ});
    Step(kInputX);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain);
    EXPECT_FALSE(g_overlaySprites[18].visible);
}

TEST_F(PracticeMenuTest, TheGridCursorStopsAtTheGridsEdges) {
    Keys({kInputDown, kInputZ});
    for (int i = 0; i < 12; ++i)
        Keys({kInputDown, kInputRight});
    Step(kInputZ);
    EXPECT_EQ(Name(0).substr(0, 2), Bytes("９", 2)) << "row 9, column 9";
    for (int i = 0; i < 12; ++i)
        Keys({kInputUp, kInputLeft});
    Step(kInputZ);
    EXPECT_EQ(Name(0).substr(2, 2), Bytes("ア", 2));
}

TEST_F(PracticeMenuTest, PanelsAreLaidOutFromTheDisplaySize) {
    const auto rect = [](int sprite) {
        const D3DTLVERTEX* c = g_overlaySprites[sprite].corners;
        return std::vector<float>{c[0].sx, c[0].sy, c[3].sx - c[0].sx, c[3].sy - c[0].sy};
    };
    Keys({kInputDown, kInputDown, kInputDown});
    EXPECT_EQ(rect(16), (std::vector<float>{208, 136, 224, 144}));
    EXPECT_EQ(rect(17), (std::vector<float>{240, 264, 160, 8})) << "the last entry apart";
    EXPECT_TRUE(g_overlaySprites[16].visible && g_overlaySprites[17].visible);
    Keys({kInputUp, kInputUp, kInputUp, kInputDown});
    Step(kInputZ);
    Keys({kInputRight, kInputRight, kInputDown, kInputZ});
    EXPECT_EQ(rect(16), (std::vector<float>{208, 136, 224, 240}));
    EXPECT_EQ(rect(17), (std::vector<float>{272, 216, 16, 8})) << "row 1, column 2";
    EXPECT_EQ(rect(18), (std::vector<float>{256, 168, 16, 8})) << "placed before the character";
    Step(0);
    EXPECT_EQ(rect(18), (std::vector<float>{272, 168, 16, 8})) << "after one character";
}

TEST_F(PracticeMenuTest, RecordingClosesTheMenuInElevenStepsAndTheRecorderStarts) {
    Keys({kInputDown, kInputDown});
    Step(kInputZ);
    EXPECT_EQ(g_comboRecordState, 1);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuClosing);
    for (int i = 0; i < 10; ++i)
        Step(kInputS);
    EXPECT_EQ(g_gameSubState, kSubPracticeMenu);
    g_actors[0].inputHistory[0] = kInputS;
    g_actors[0].input = kInputS;
    UpdatePracticeMenu();
    EXPECT_EQ(g_gameSubState, kSubPlay);
    EXPECT_EQ(g_practiceMenuState, kPracticeMenuMain);
    EXPECT_EQ(g_actors[0].input, 0);
    EXPECT_EQ(g_actors[0].inputHistory[0], 0);
}

TEST_F(PracticeMenuTest, TheTextsGridIsTheGridTheEntrySelectsFrom) {
    std::string rows;
    for (int row = 0; row < kKanaRows; ++row) {
        if (row > 0) rows += '\n';
        rows += g_kanaGrid[row];
    }
    EXPECT_EQ(std::string(g_practiceKanaGridText), rows);
    for (const char* row : g_kanaGrid)
        EXPECT_EQ(std::strlen(row), size_t{kKanaColumns * kKanaCharBytes})
            << "ten double-byte characters";
}

}  // namespace
