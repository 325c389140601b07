// INI files read by the profile functions with Windows' rules, over files as editors save them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_env.h"
#include "win32/profile.h"
#include "win32/profile_strings.h"

using namespace std::string_literals;

namespace {

// Little-endian UTF-16 with the byte-order mark, as Notepad saves "Unicode".
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE"s;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetPlatform(); }
    testenv::ScratchDir dir_;
};

TEST_F(ProfileTest, ValuesAndNamesFollowWindowsRules) {
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        std::string value;  // code page 932
    };
    const Case cases[] = {
        {"double quotes dropped", "[a]\nname=\"Tollan 1.1\"\n", "a", "name", "Tollan 1.1"},
        {"single quotes dropped", "[a]\nname='x y'\n", "a", "name", "x y"},
        {"blanks inside quotes kept", "[a]\nname=  \" x \"  \n", "a", "name", " x "},
        {"unmatched quote kept", "[a]\nname=\"x\n", "a", "name", "\"x"},
        {"mixed quotes kept", "[a]\nname=\"x'\n", "a", "name", "\"x'"},
        {"inner quotes kept", "[a]\nname=a\"b\"c\n", "a", "name", "a\"b\"c"},
        {"lone quote kept", "[a]\nname=\"\n", "a", "name", "\""},
        {"empty quotes", "[a]\nname=\"\"\n", "a", "name", ""},
        // 0x835D is katakana "so": its second byte is ']'.
        {"code page 932 section name", "[\x83\x5D\x83\x74\x83\x67]\nk=v\n",
         "\x83\x5D\x83\x74\x83\x67", "k", "v"},
        {"section name ends at its ']'", "[\x83\x5D] ; note\nk=v\n", "\x83\x5D", "k", "v"},
        {"UTF-16LE with byte-order mark", Utf16Le(u"[option]\r\nscreen=3\r\nname=\u30BD\u30D5\r\n"),
         "option", "name", "\x83\x5C\x83\x74"},
        {"UTF-16LE section name", Utf16Le(u"[\u30BD]\r\nk=v\r\n"), "\x83\x5C", "k", "v"},
        {"UTF-16LE outside the code page", Utf16Le(u"[a]\r\nk=\U0001F600\r\n"), "a", "k", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.Write("t.ini", c.file);
        char buffer[64] = {};
        DWORD length = GetPrivateProfileStringA(c.section, c.key, "<missing>", buffer,
                                                sizeof buffer, "./t.ini");
        EXPECT_EQ(std::string(buffer, length), c.value);
    }
}

TEST_F(ProfileTest, NumbersReadThroughTheSameRules) {
    struct Case {
        std::string file;
        UINT value;
    };
    const Case cases[] = {
        {"[option]\nscreen=\"3\"\n", 3},
        {"[option]\nscreen='2'\n", 2},
        {"[option]\nscreen=\"3\n", 0},
        {Utf16Le(u"[option]\r\nscreen=3\r\n"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dir_.Write("opt.ini", c.file);
        EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "./opt.ini"), c.value);
    }
}

TEST_F(ProfileTest, SectionListOfAUtf16FileIsItsNames) {
    dir_.Write("t.ini", Utf16Le(u"[a]\r\nk=1\r\n[\u30BD]\r\nk=2\r\n"));
    char buffer[16];
    DWORD length = GetPrivateProfileSectionNamesA(buffer, sizeof buffer, "./t.ini");
    EXPECT_EQ(std::string(buffer, length), "a\0\x83\x5C\0"s);
}

}  // namespace

namespace {

TEST_F(ProfileTest, EveryChangeOfTheFileIsSeenByTheNextRead) {
    // The parsed file is kept between reads; what changes the file changes what is read.
    namespace fs = std::filesystem;
    dir_.Write("opt.dat", "[option]\nscreen=1\n");
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 0, "opt.dat"), 1u);
    EXPECT_EQ(win32::ReadIniFile("opt.dat"), win32::ReadIniFile("opt.dat")) << "parsed once";

    dir_.Write("opt.dat", "[option]\nscreen=2\nsound=1\n");  // another size
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 0, "opt.dat"), 2u);

    dir_.Write("opt.dat", "[option]\nscreen=3\nsound=1\n");  // the same size, another time
    fs::last_write_time(dir_.Path() / "opt.dat",
                        fs::last_write_time(dir_.Path() / "opt.dat") + std::chrono::seconds(1));
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 0, "opt.dat"), 3u);

    dir_.Write("new.dat", "[option]\nscreen=0\nsound=1\n");  // another file in its place
    fs::rename(dir_.Path() / "new.dat", dir_.Path() / "opt.dat");
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "opt.dat"), 0u);

    fs::remove(dir_.Path() / "opt.dat");
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "opt.dat"), 7u);
    EXPECT_EQ(win32::ReadIniFile("opt.dat"), nullptr);

    dir_.Write("OPT.DAT", "[option]\nscreen=4\n");  // found without regard to case
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "opt.dat"), 4u);
    {
        testenv::ScratchDir other;  // the same name in another current folder
        other.Write("OPT.DAT", "[option]\nscreen=5\n");
        EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "opt.dat"), 5u);
    }
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "opt.dat"), 4u);

    fs::remove(dir_.Path() / "OPT.DAT");
    EXPECT_EQ(GetPrivateProfileIntA("option", "screen", 7, "opt.dat"), 7u);
}

}  // namespace
