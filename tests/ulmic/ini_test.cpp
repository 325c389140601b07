// The INI reader over the profile functions: Windows' list and value conventions, load rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "class/ini.h"
#include "class/my_error.h"
#include "support/test_env.h"
#include "win32/profile_strings.h"

using namespace std::string_literals;

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetPlatform(); }
    testenv::ScratchDir dir;
};

TEST_F(IniTest, SectionNamesComeInFileOrderWithRepeats) {
    dir.Write("a.ini", "[Zeta]\nk=1\n[alpha]\nk=2\n[Zeta]\nk=3\n");
    char buffer[64];
    DWORD n = GetPrivateProfileSectionNamesA(buffer, sizeof buffer, "a.ini");
    ASSERT_EQ(n, 16u);
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Zeta\0alpha\0Zeta\0\0", 17));
}

TEST_F(IniTest, CutListsAndValuesReportWindowsSizes) {
    dir.Write("a.ini", "[First]\nkey=abcdefgh\nother=1\n[Second]\nx=1\n");
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    // "First\0Second\0\0" needs 14 bytes.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 10, "a.ini"), 8u);
    EXPECT_EQ(std::string(buffer, 10), std::string("First\0Se\0\0", 10));
    // A list that would fill the buffer to its last byte is cut as well.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 14, "a.ini"), 12u);
    EXPECT_EQ(std::string(buffer, 14), std::string("First\0Second\0\0", 14));
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 15, "a.ini"), 13u);
    // "key\0other\0\0" needs 11 bytes.
    EXPECT_EQ(GetPrivateProfileStringA("First", nullptr, "failed", buffer, 11, "a.ini"), 9u);
    EXPECT_EQ(GetPrivateProfileStringA("First", nullptr, "failed", buffer, 12, "a.ini"), 10u);

    EXPECT_EQ(GetPrivateProfileStringA("first", nullptr, "failed", buffer, 8, "a.ini"), 6u);
    EXPECT_EQ(std::string(buffer, 8), std::string("key\0ot\0\0", 8));

    EXPECT_EQ(GetPrivateProfileStringA("FIRST", "KEY", "failed", buffer, 5, "a.ini"), 4u);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(GetPrivateProfileStringA("First", "key", "failed", buffer, 9, "a.ini"), 8u);
    EXPECT_STREQ(buffer, "abcdefgh");
    EXPECT_EQ(GetPrivateProfileStringA("First", "none", "failed", buffer, 32, "a.ini"), 6u);
    EXPECT_STREQ(buffer, "failed");
    EXPECT_EQ(GetPrivateProfileSectionNamesA(buffer, 32, "missing.ini"), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

struct LoadCase {
    const char* name;
    std::string text;
    bool loads;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class IniLoadTest : public IniTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(IniLoadTest, LoadsOnlyCompleteFiles) {
    dir.Write("t.ini", GetParam().text);
    CINI ini("./t.ini", 64, 64, 16);
    EXPECT_EQ(ini.Load(), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniLoadTest,
    // Each text is built by appending: GCC 12 warns (-Wrestrict) about chains of string "+" once
    // they are inlined into the generator.
    ::testing::Values(
        LoadCase{"Plain", "[A]\nk=v\n[B]\nx=y\n", true}, LoadCase{"EmptyValue", "[A]\nk=\n", true},
        LoadCase{"Empty", "", false}, LoadCase{"NoSections", "k=v\n", false},
        LoadCase{"SectionWithoutKeys", "[A]\nk=v\n[B]\n", false},
        LoadCase{"ValueOfSizeMinusTwo", "[A]\nk=" + std::string(14, 'v') + "\n", true},
        LoadCase{"ValueOfSizeMinusOne", "[A]\nk=" + std::string(15, 'v') + "\n", false},
        // 31 names of three bytes do not fit: the list is cut to 64 - 2 bytes.
        LoadCase{"SectionListFillsBuffer",
                 [] {
                     std::string text;
                     for (int i = 0; i < 31; ++i) {
                         text += '[';
                         text += static_cast<char>('a' + i % 26);
                         text += std::to_string(i / 26);
                         text += "]\nk=v\n";
                     }
                     return text;
                 }(),
                 false},
        // 21 names of two bytes make a list of 63 bytes: with its closing NUL it would fill the
        // buffer exactly, which Windows reports as cut.
        LoadCase{"SectionListOfSizeMinusOne",
                 [] {
                     std::string text;
                     for (int i = 0; i < 21; ++i) {
                         text += '[';
                         text += static_cast<char>('a' + i);
                         text += "0]\nk=v\n";
                     }
                     return text;
                 }(),
                 false},
        LoadCase{"SectionListOfSizeMinusThree",
                 [] {
                     std::string text;
                     for (int i = 0; i < 19; ++i) {
                         text += '[';
                         text += static_cast<char>('a' + i);
                         text += "0]\nk=v\n";
                     }
                     text += "[uvw]\nk=v\n";
                     return text;
                 }(),
                 true},
        LoadCase{"KeyListOfSizeMinusOne",
                 [] {
                     std::string text = "[A]\n";
                     for (int i = 0; i < 21; ++i) {
                         text += static_cast<char>('a' + i);
                         text += "0=v\n";
                     }
                     return text;
                 }(),
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniTest, MissingFileDoesNotLoad) {
    CINI ini("./none.ini", 4096, 4096, 1024);
    EXPECT_FALSE(ini.Load());
}

TEST_F(IniTest, LookupsAreCaseSensitiveAndLeaveTheValueAloneWhenMissing) {
    dir.Write("t.ini", "[ApplicationInfo]\nname=Game\nempty=\n");
    CINI ini("./t.ini", 4096, 4096, 1024);
    ASSERT_TRUE(ini.Load());
    std::string value = "unchanged";
    EXPECT_FALSE(ini.ReadString("applicationinfo", "name", value));
    EXPECT_FALSE(ini.ReadString("ApplicationInfo", "Name", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(ini.ReadString("ApplicationInfo", "empty", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(ini.ReadString("ApplicationInfo", "name", value));
    EXPECT_EQ(value, "Game");
}

TEST_F(IniTest, RepeatedSectionOrKeyThrowsWithItsLine) {
    struct Case {
        std::string text;
        const char* line;
    };
    for (const Case& c : {Case{"[A]\nk=1\n[B]\nx=1\n[A]\nj=2\n", "line : 47\n"},
                          Case{"[A]\nk=1\nk=2\n", "line : 96\n"}}) {
        dir.Write("t.ini", c.text);
        CINI ini("./t.ini", 4096, 4096, 1024);
        try {
            ini.Load();
            ADD_FAILURE() << "no throw for " << c.text;
        } catch (const my_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("file : ini.cpp\n"), std::string::npos) << what;
            EXPECT_NE(what.find(c.line), std::string::npos) << what;
            EXPECT_NE(what.find("error : エラーを詳細を添えて製作者へご一報を・・・\n"),
                      std::string::npos);
        }
        // What was read before the throw stays.
        std::string value;
        EXPECT_TRUE(ini.ReadString("A", "k", value));
        EXPECT_EQ(value, "1");
    }
}

TEST_F(IniTest, HostileFilesFailCleanly) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37 + 11) & 0xFF);
    const std::string cases[] = {
        std::string("[").append(5000, 's').append(
            "]\nk=v\n"),                              // a name longer than the list buffer
        "[A]\n" + std::string(5000, 'k') + "=v\n",    // a key longer than the list buffer
        "[A]\nk=" + std::string(100000, 'v') + "\n",  // a value far over its buffer
        "[A\0B]\nk\0j=v\0w\n"s,                       // NUL bytes inside names and values
        binary,
        "[\x82\xa0]\n\x82\xa2=\x82\xa4\n",  // two-byte characters
    };
    for (const std::string& text : cases) {
        dir.Write("t.ini", text);
        CINI ini("./t.ini", 4096, 4096, 1024);
        try {
            ini.Load();
        } catch (const my_error&) {
            // A repeated name is a clean failure too.
        }
    }
}

TEST(SplitMultiString, StopsAtTheBufferEnd) {
    std::vector<std::string> names{"kept"};
    const char list[] = {'a', 'b', '\0', 'c', 'd'};  // no final NUL inside the buffer
    EXPECT_TRUE(CINI::SplitMultiString(list, 4, sizeof list, names));
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "ab", "cd"}));
    EXPECT_FALSE(CINI::SplitMultiString(list, 0, sizeof list, names));
    EXPECT_FALSE(CINI::SplitMultiString(list, 3, sizeof list, names));  // size - 2: cut
}

}  // namespace
