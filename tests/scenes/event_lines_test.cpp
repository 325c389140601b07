// The game's font and the subtitle lines of the story events, drawn onto a real back buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/text_font.h"
#include "field/world_grid.h"
#include "gdi/font_face.h"
#include "gdi/surface_dc.h"
#include "host/faults.h"
#include "scenes/event_lines.h"
#include "support/test_env.h"
#include "support/text_screen.h"

namespace {

// A line of g_eventLines and the y, in pixels of the back buffer, at which it must appear.
struct Placed {
    int line;
    int y;
};

// The tests that loop over cases call TearDown() themselves and the framework calls it once more
// at the end, so it must stand being run twice in a row.
class EventLineTest : public textscreen::TextScreenTest {
protected:
    void TearDown() override {
        TextScreenTest::TearDown();
        // The guardian tests mark rooms as done here, and the marks would shift the lines of
        // whatever test runs next.
        std::memset(g_roomRecords, 0, sizeof g_roomRecords);
        // A failed ASSERT leaves a test early, so a fault set there may still be active at this
        // point.
        faults::ClearAll();
    }

    // The display of the option "screen" with the game's font and a black back buffer.
    void StartDisplay(int width, int height) {
        TextScreenTest::StartDisplay(width, height);
        ASSERT_EQ(g_textFont, font_);
    }

    // What the screen must show: the given lines written with TextOutA, centred on W / 2 with a
    // font of `fontHeight` pixels.
    std::vector<uint16_t> Expected(int fontHeight, const std::vector<Placed>& lines) const {
        // The text is taken from g_eventLines itself, so the comparison checks the choice of line,
        // its place and its font, not the wording.
        std::vector<textscreen::Text> texts;
        for (const Placed& p : lines)
            texts.push_back({g_eventLines[p.line], g_screenWidth / 2, p.y, TA_CENTER});
        return TextScreenTest::Expected(texts, {}, 0, fontHeight);
    }
};

TEST_F(EventLineTest, At640x480BottomAndUpperLinesWithA16PixelFont) {
    // Heights are thirtieths of the screen: 448 is 28/30 of 480 for the bottom line and 160 is
    // 10/30 for the upper one.
    StartDisplay(640, 480);
    DrawEventLine(1);
    EXPECT_EQ(BackBuffer(), Expected(16, {{1, 448}}));
    // Without this check a drawing that fails on both sides would compare black with black and
    // pass.
    EXPECT_FALSE(AllOf(BackBuffer(), 0));
    TearDown();

    StartDisplay(640, 480);
    DrawEventLine(13);
    EXPECT_EQ(BackBuffer(), Expected(16, {{13, 160}}));
}

TEST_F(EventLineTest, TheFontIsAFortiethOfTheWidth) {
    const struct {
        int width;
        int height;
        int font;
    } modes[] = {{320, 240, 8}, {480, 360, 12}, {640, 480, 16}, {800, 600, 20}};
    for (const auto& mode : modes) {
        StartDisplay(mode.width, mode.height);
        DrawEventLine(2);
        // The height scales with the mode too: 240 * 28 / 30 = 224 and 600 * 28 / 30 = 560.
        EXPECT_EQ(BackBuffer(), Expected(mode.font, {{2, mode.height * 28 / 30}})) << mode.width;
        TearDown();
    }
}

TEST_F(EventLineTest, HeightFollowsTheLineNumber) {
    const struct {
        int line;
        std::vector<Placed> shown;  // y at 640 x 480
    } cases[] = {
        {14, {{14, 448}}},
        {23, {{23, 160}}},
        {74, {{74, 160}}},
        {75, {{75, 448}}},
        {128, {{128, 240}}},
        {140, {{140, 240}}},
        {129, {{129, 224}}},
        {130, {{129, 224}, {130, 256}}},
        {142, {{141, 224}, {142, 256}}},
        {143, {{143, 448}}},
        {151, {{151, 448}}},
    };
    for (const auto& c : cases) {
        StartDisplay(640, 480);
        DrawEventLine(c.line);
        EXPECT_EQ(BackBuffer(), Expected(16, c.shown)) << "line " << c.line;
        TearDown();
    }
}

TEST_F(EventLineTest, GuardianLinesMoveByAPairPerGuardianRoomPlayed) {
    const struct {
        std::vector<int> roomsDone;
        int line;
        int shown;
    } cases[] = {
        {{}, 153, 153},
        {{}, 154, 154},
        {{8, 36}, 153, 157},
        {{8, 36}, 154, 158},
        {{12, 36, 45, 47}, 153, 161},
        {{8, 12, 45, 47}, 154, 162},
        {{24, 33, 78}, 153, 153},  // only the five guardian rooms count
    };
    for (const auto& c : cases) {
        StartDisplay(640, 480);
        for (int room : c.roomsDone)
            g_roomRecords[room].eventDone = room == 36 ? 2 : 1;
        DrawEventLine(c.line);
        EXPECT_EQ(BackBuffer(), Expected(16, {{c.shown, 160}})) << "line " << c.line;
        TearDown();
    }
}

TEST_F(EventLineTest, EmptyLinesAndNumbersOutsideTheTableShowNothing) {
    StartDisplay(640, 480);
    for (int room : {8, 12, 36, 45, 47})
        g_roomRecords[room].eventDone = 1;
    for (int line : {0, 152, -1, 163, 1000, 155}) {
        DrawEventLine(line);
        EXPECT_TRUE(AllOf(BackBuffer(), 0)) << line;
    }
    // Every pass gave its device context back: the back buffer can be locked for the next one.
    HDC dc = nullptr;
    // A surface gives out one device context at a time, so a context kept by DrawEventLine() would
    // make this call fail.
    ASSERT_EQ(g_backSurface->GetDC(&dc), DD_OK);
    g_backSurface->ReleaseDC(dc);
}

TEST_F(EventLineTest, NoDeviceContextDrawsNothing) {
    StartDisplay(640, 480);
    faults::FailCall("GetDC");
    DrawEventLine(1);
    EXPECT_TRUE(AllOf(BackBuffer(), 0));
    faults::ClearAll();
    // Without a back buffer there is nothing to compare; the call just has to return.
    g_backSurface = nullptr;
    DrawEventLine(1);
}

TEST_F(EventLineTest, WithoutTheFontTheContextsOwnFontIsUsed) {
    faults::FailCall("CreateFontA");
    // The font's size comes from the screen width, and no display has been started yet to set it.
    g_screenWidth = 640;
    EXPECT_EQ(CreateTextFont(), nullptr);
    EXPECT_EQ(g_textFont, nullptr);
    faults::ClearAll();
    StartDisplay(640, 480);
    // StartDisplay() has created the font again, now that the fault is cleared, so it must be
    // deleted to reach the case without one.
    DeleteTextFont();
    DrawEventLine(1);
    // The default font of a context is 16 pixels high, the game's at 640 x 480 too.
    EXPECT_EQ(BackBuffer(), Expected(16, {{1, 448}}));
}

TEST_F(EventLineTest, EveryLineFitsItsSlotAndTheSmallestScreen) {
    gdi::FontFace& face = gdi::FontFace::Shared();
    ASSERT_TRUE(face.Loaded());
    EXPECT_STREQ(g_eventLines[0], "　");
    EXPECT_STREQ(g_eventLines[152], "");
    for (int line = 0; line < kEventLineCount; ++line) {
        const char* text = g_eventLines[line];
        const size_t bytes = strnlen(text, kEventLineBytes);
        // Fails if the text fills its field without a closing NUL. It is an ASSERT because the
        // steps below build strings from this length.
        ASSERT_LT(bytes, static_cast<size_t>(kEventLineBytes)) << line;
        if (line != 152) {
            EXPECT_GT(bytes, 0u) << line;
        }
        // At 320 x 240 the screen holds 80 single-byte cells.
        EXPECT_LE(bytes, 80u) << line;
        // A character cut in half or an invalid byte pair would not come back unchanged from the
        // trip through UTF-8.
        const std::string utf8 = cp932::ToUtf8(std::string_view(text, bytes));
        EXPECT_EQ(cp932::FromUtf8(utf8), std::string(text, bytes)) << line;
        for (size_t pos = 0; pos < bytes;) {
            // DecodeNext() moves pos past the character it read, which is why the loop has no step
            // of its own. The full-width space 0x3000 is let through without asking the font.
            const char32_t cp = cp932::DecodeNext(std::string_view(text, bytes), pos);
            EXPECT_TRUE(cp == 0x3000 || face.HasGlyph(cp)) << "line " << line << ": " << utf8;
        }
    }
}

// A name read from a file need not end inside its field: the text helpers stop at the field.
TEST_F(EventLineTest, TextsFromDataStopAtTheEndOfTheirField) {
    StartDisplay(640, 480);
    // Two char arrays lie side by side without padding, so a read past the end of name runs
    // straight into the squares of after and becomes visible.
    struct {
        char name[20];
        char after[20];
    } record;
    std::memcpy(record.name, "アイウエオカキクケコ", 20);  // exactly 20 bytes, no NUL
    // Nine characters of two bytes each and the closing NUL make 19 bytes.
    std::memcpy(record.after, "■■■■■■■■■", 19);
    record.after[19] = '\0';
    EXPECT_EQ(TextLength(record.name, sizeof record.name), 20);
    // The size is only an upper limit: a NUL before it ends the text, here after two characters of
    // two bytes.
    EXPECT_EQ(TextLength("アイ", 20), 4);

    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_LEFT);
    ASSERT_NE(dc, nullptr);
    DrawTextLine(dc, 0, 0, record.name, sizeof record.name);
    // Starts at y = 100 to keep clear of the line above, and is wide enough for the squares to
    // show on the same row if the text ran on.
    RECT box{0, 100, 640, 480};
    DrawTextBox(dc, box, record.name, sizeof record.name);
    EndTextPass(dc);

    // Both stop after ten characters: 160 pixels.
    const std::vector<uint16_t> pixels = BackBuffer();
    // The pass has to be ended before the pixels are read, and every row is searched because
    // either helper could have run over.
    for (int y = 0; y < 480; ++y) {
        for (int x = 160; x < 640; ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(y) * 640 + x], 0) << x << "," << y;
    }
}

TEST_F(EventLineTest, PositionsArePartsOfTheScreenTruncated) {
    g_screenWidth = 480;
    g_screenHeight = 360;
    // The screen is divided into 40 columns, 30 rows and 60 half rows: 11 * 480 / 40 = 132, 23 *
    // 360 / 30 = 276 and 3 * 360 / 60 = 18.
    EXPECT_EQ(TextX(11), 132);
    EXPECT_EQ(TextX(35), 420);
    EXPECT_EQ(TextY(23), 276);
    EXPECT_EQ(TextYHalf(3), 18);
    g_screenWidth = 800;
    g_screenHeight = 600;
    EXPECT_EQ(TextX(2), 40);
    EXPECT_EQ(TextYHalf(55), 550);
    g_screenWidth = 320;
    g_screenHeight = 240;
    EXPECT_EQ(TextX(11), 88);
    EXPECT_EQ(TextY(28), 224);
}

}  // namespace
