// The sword table as the game reads it: whole, short, missing and hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "actors/sword_table.h"
#include "encoding/cp932.h"
#include "support/test_env.h"
#include "win32/win32.h"

namespace {

class SwordTableTest : public ::testing::Test {
protected:
    void SetUp() override { host_ = &testenv::ResetPlatform(); }

    // A table file of `count` records; record n has powers n + 1 and n + 2, blade 0.5 + n / 100,
    // element n mod 5, skills 14 and 27 at times 100 + n and 200 + n, and noise in the reserved
    // bytes.
    static std::string MakeTable(int count) {
        std::string bytes;
        for (int n = 0; n < count; ++n) {
            SwordRecord r = {};
            std::memset(r.reserved0, 0xAB, sizeof r.reserved0);
            std::memset(r.reserved1, 0xCD, sizeof r.reserved1);
            r.powerA = float(n + 1);
            r.powerB = float(n + 2);
            r.bladeLength = 0.5f + n / 100.0f;
            r.element = n % 5;
            r.leftSkillMotion = 14;
            r.rightSkillMotion = 27;
            r.leftSkillStart = 100.0f + n;
            r.rightSkillStart = 200.0f + n;
            bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        return bytes;
    }

    host::TestHost* host_ = nullptr;
    testenv::GameFolder folder_;
};

TEST_F(SwordTableTest, AWholeFileFillsAllRecordsAndAShortOneOnlyItsOwn) {
    for (int count : {22, 1}) {
        SCOPED_TRACE(count);
        folder_.Write("dat/swd.dat", MakeTable(count));
        EXPECT_TRUE(LoadSwordTable());
        for (int n = 0; n < kSwordCount; ++n) {
            const SwordRecord& r = g_swordTable[n];
            if (n < count) {
                EXPECT_FLOAT_EQ(r.powerA, float(n + 1));
                EXPECT_FLOAT_EQ(r.powerB, float(n + 2));
                EXPECT_EQ(r.element, n % 5);
                EXPECT_EQ(r.leftSkillMotion, 14);
                EXPECT_EQ(r.rightSkillMotion, 27);
                EXPECT_FLOAT_EQ(r.rightSkillStart, 200.0f + n);
            } else {
                EXPECT_EQ(r.powerA, 0);
                EXPECT_EQ(r.element, 0);
                EXPECT_EQ(r.leftSkillMotion, 0);
            }
        }
    }
    EXPECT_TRUE(host_->Boxes().empty());
}

TEST_F(SwordTableTest, AMissingFileIsCreatedEmptyWithoutABox) {
    std::filesystem::remove(folder_.Path() / "dat/swd.dat");
    EXPECT_TRUE(LoadSwordTable());
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "dat/swd.dat"));
    EXPECT_EQ(std::filesystem::file_size(folder_.Path() / "dat/swd.dat"), 0u);
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_EQ(g_swordTable[0].powerA, 0);
}

TEST_F(SwordTableTest, AFileThatCannotBeOpenedShowsTheBoxAndTheGameGoesOn) {
    std::filesystem::remove_all(folder_.Path() / "dat");
    EXPECT_TRUE(LoadSwordTable());
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, cp932::ToUtf8("読み込み失敗"));
    EXPECT_EQ(host_->Boxes()[0].caption, "");
    EXPECT_EQ(host_->Boxes()[0].flags, MB_TOPMOST);
}

TEST_F(SwordTableTest, ValuesTheGameCannotUseReadAsTheZeroedRecordWould) {
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*spoil)(SwordRecord&);
        void (*check)(const SwordRecord&);
    };
    const Case cases[] = {
        {"skill motion outside the move set", [](SwordRecord& r) { r.leftSkillMotion = 18; },
         [](const SwordRecord& r) {
             EXPECT_EQ(r.leftSkillMotion, 0);
             EXPECT_EQ(r.leftSkillStart, 0);
             EXPECT_EQ(r.rightSkillMotion, 27) << "the other hand is untouched";
         }},
        {"negative skill motion", [](SwordRecord& r) { r.rightSkillMotion = -3; },
         [](const SwordRecord& r) { EXPECT_EQ(r.rightSkillMotion, 0); }},
        {"skill motion far past the table", [](SwordRecord& r) { r.rightSkillMotion = 1 << 30; },
         [](const SwordRecord& r) { EXPECT_EQ(r.rightSkillMotion, 0); }},
        {"element 5", [](SwordRecord& r) { r.element = 5; },
         [](const SwordRecord& r) { EXPECT_EQ(r.element, 0); }},
        {"element -1", [](SwordRecord& r) { r.element = -1; },
         [](const SwordRecord& r) { EXPECT_EQ(r.element, 0); }},
        {"NaN power", [](SwordRecord& r) { r.powerA = nan; },
         [](const SwordRecord& r) { EXPECT_EQ(r.powerA, 0); }},
        {"infinite power", [](SwordRecord& r) { r.powerB = inf; },
         [](const SwordRecord& r) { EXPECT_EQ(r.powerB, 0); }},
        {"power above 1000", [](SwordRecord& r) { r.powerA = 1000.5f; },
         [](const SwordRecord& r) { EXPECT_EQ(r.powerA, 0); }},
        {"negative blade", [](SwordRecord& r) { r.bladeLength = -1; },
         [](const SwordRecord& r) { EXPECT_EQ(r.bladeLength, 0); }},
        {"NaN skill start", [](SwordRecord& r) { r.leftSkillStart = nan; },
         [](const SwordRecord& r) { EXPECT_EQ(r.leftSkillStart, 0); }},
        {"the limits themselves",
         [](SwordRecord& r) {
             r.powerA = 1000;
             r.bladeLength = 0;
             r.element = 4;
             r.leftSkillMotion = 36;
         },
         [](const SwordRecord& r) {
             EXPECT_EQ(r.powerA, 1000);
             EXPECT_EQ(r.element, 4);
             EXPECT_EQ(r.leftSkillMotion, 36);
             EXPECT_FLOAT_EQ(r.leftSkillStart, 103.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = MakeTable(22);
        SwordRecord spoiled;
        std::memcpy(&spoiled, bytes.data() + 3 * sizeof(SwordRecord), sizeof spoiled);
        c.spoil(spoiled);
        std::memcpy(bytes.data() + 3 * sizeof(SwordRecord), &spoiled, sizeof spoiled);
        folder_.Write("dat/swd.dat", bytes);
        LoadSwordTable();
        c.check(g_swordTable[3]);
        EXPECT_FLOAT_EQ(g_swordTable[4].powerA, 5.0f) << "the other records read as written";
    }
}

}  // namespace
