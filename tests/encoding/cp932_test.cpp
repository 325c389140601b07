#include "encoding/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp932, LiteralsCompileToCodePageBytes) {
    const std::string text = "表";
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x95);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0x5C);
}

TEST(Cp932, DecodesToUtf8) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"abc\\", "abc\\"},
        {"\x95\x5C", "\xE8\xA1\xA8"},      // 表: trail byte 0x5C is not a backslash
        {"\x81\x7C", "\xEF\xBC\x8D"},      // full-width minus, missing from plain Shift_JIS
        {"\xB1", "\xEF\xBD\xB1"},          // half-width katakana a
        {"\x82", "\xEF\xBF\xBD"},          // a lead byte at the end
        {"\x82\x20", "\xEF\xBF\xBD\x20"},  // a lead byte before an invalid trail byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::ToUtf8(c.cp932), c.utf8) << c.utf8;
}

TEST(Cp932, RoundTripsJapaneseText) {
    const std::string text = "多重起動はできません。（^^;）";
    EXPECT_EQ(cp932::FromUtf8(cp932::ToUtf8(text)), text);
    EXPECT_EQ(cp932::ToUtf8(text),
              "\xE5\xA4\x9A\xE9\x87\x8D\xE8\xB5\xB7\xE5\x8B\x95\xE3\x81\xAF"
              "\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"
              "\xE3\x80\x82\xEF\xBC\x88^^;\xEF\xBC\x89");
}

}  // namespace
