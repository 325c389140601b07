/*
 * Checks the text layout by itself, with no drawing surface. One test compares measured widths
 * with a table, the other compares the lines a text is broken into. A local helper turns the
 * reported spans back into strings, so the expected results can be written as plain text.
 */
#include "gdi/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Spans are half-open byte ranges, so `end - begin` is the length and a blank line has `begin ==
// end`.
std::vector<std::string> Lines(const std::string& text, int height, int maxWidth,
                               bool wordBreak = true) {
    std::vector<gdi::LineSpan> spans;
    gdi::BreakLines(text, height, maxWidth, wordBreak, spans);
    std::vector<std::string> lines;
    for (const auto& span : spans)
        lines.push_back(text.substr(span.begin, span.end - span.begin));
    return lines;
}

// Width is bytes times half the height: "斬:22 突:17" has 11 bytes, so 88 pixels at height 16.
TEST(TextLayout, WidthCountsBytesInHalfCells) {
    struct Case {
        std::string text;
        int height;
        int width;
    };
    const Case cases[] = {
        {"", 16, 0},
        {"ア", 8, 8},
        {"ア", 12, 12},
        {"ア", 16, 16},
        {"ア", 20, 20},
        {"A", 8, 4},
        {"A", 12, 6},
        {"A", 16, 8},
        {"A", 20, 10},
        {"斬:22 突:17", 16, 2 * 16 + 7 * 8},
        {"効果はない･･･？", 16, 6 * 16 + 3 * 8},  // half-width katakana dots are single bytes
        {"ソ\\", 16, 16 + 8},                     // the trail byte 0x5C of "ソ" is no backslash
        {"\x82", 16, 8},                          // a lead byte without its trail byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(gdi::TextWidth(c.text, c.height), c.width) << c.height << " " << c.text.size();
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsInsideTheWidth) {
    struct Case {
        const char* what;
        std::string text;
        int maxWidth;
        bool wordBreak;
        std::vector<std::string> lines;
    };
    // Widths are for height 16. In "アイabc" the word would end at 32 + 24 = 56, past 48, so it
    // moves down whole. Empty text still gives one empty line.
    const Case cases[] = {
        {"newlines", "アイ\nウ\n\nエ", 640, true, {"アイ", "ウ", "", "エ"}},
        {"carriage returns", "ア\r\nイ\rウ", 640, true, {"ア", "イ", "ウ"}},
        {"fits exactly", "アイウ", 48, true, {"アイウ"}},
        {"between double-byte characters", "アイウエオ", 48, true, {"アイウ", "エオ"}},
        {"at a space, which is dropped", "ab cd ef", 5 * 8, true, {"ab cd", "ef"}},
        {"a long word is not broken", "abcdefgh ij", 4 * 8, true, {"abcdefgh", "ij"}},
        {"a word after double-byte text", "アイabc", 3 * 16, true, {"アイ", "abc"}},
        {"double-byte after a word", "abアイウ", 3 * 16, true, {"abアイ", "ウ"}},
        {"several wraps", "アイウエオカキ", 32, true, {"アイ", "ウエ", "オカ", "キ"}},
        {"no word break keeps the line", "アイウエオ", 48, false, {"アイウエオ"}},
        {"empty", "", 48, true, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, 16, c.maxWidth, c.wordBreak), c.lines) << c.what;
}

}  // namespace
