#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "encoding/cp932.h"
#include "gdi/font_face.h"

namespace {

// Every character of every Japanese text the programs show exists in code page 932 and has a
// glyph in the face.
TEST(GlyphCoverage, EveryTextOfTheProgramsHasItsGlyphs) {
    gdi::FontFace& face = gdi::FontFace::Shared();
    ASSERT_TRUE(face.Loaded());
    std::ifstream in(TOLLAN_FIXTURES_DIR "/game_texts.txt");
    ASSERT_TRUE(in);
    std::string utf8;
    int texts = 0;
    while (std::getline(in, utf8)) {
        if (utf8.empty() || utf8[0] == '#') continue;
        ++texts;
        const std::string bytes = cp932::FromUtf8(utf8);
        EXPECT_EQ(cp932::ToUtf8(bytes), utf8) << "not in code page 932: " << utf8;
        for (size_t pos = 0; pos < bytes.size();) {
            const char32_t cp = cp932::DecodeNext(bytes, pos);
            if (cp <= 0x20) continue;
            EXPECT_TRUE(face.HasGlyph(cp))
                << "no glyph for U+" << std::hex << uint32_t(cp) << " in " << utf8;
        }
    }
    EXPECT_GT(texts, 300);
}

}  // namespace
