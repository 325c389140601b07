/*
 * Draws text through the GDI calls onto small 16-bit canvases and inspects the resulting pixels.
 * Most tests prepare a canvas with a game font and white text, draw, then measure the box or the
 * column and row runs that changed. Expected positions follow from the cell size: a double-byte
 * character is as wide as the font is high, a single-byte one half that. Other tests cover
 * clipping, the life of fonts and contexts, and injected failures, which the fixture clears around
 * each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gdi/font_face.h"
#include "gdi_canvas.h"
#include "host/faults.h"

namespace {

using gditest::Box;
using gditest::Canvas;
using gditest::GameFont;
using gditest::PrepareWhiteText;

// All of them are even, so half a cell is a whole number of pixels.
constexpr int kHeights[] = {8, 12, 16, 20};
// All bits of a 5-6-5 pixel set.
constexpr uint16_t kWhite = 0xFFFF;

// Passes the size in bytes, not characters: "■■■" counts as 6.
BOOL Out(HDC dc, int x, int y, const std::string& text) {
    return TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

// Faults are global to the process, so they are cleared both before and after a test; one left
// armed would make a later test fail.
class GdiText : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing font is reported once
    // with its remedy and not as many wrong pixels.
    void SetUp() override {
        faults::ClearAll();
        ASSERT_TRUE(gdi::FontFace::Shared().Loaded()) << "install fonts-ipafont-gothic";
    }
    void TearDown() override { faults::ClearAll(); }
};

TEST_F(GdiText, TheGameFaceIsIpaGothic) {
    EXPECT_NE(std::string(gdi::FaceFile()).find("gothic"), std::string::npos) << gdi::FaceFile();
}

// The layout of every text screen depends on these advances (a double-byte character as wide as
// the font is high, a single-byte one half of it).
TEST_F(GdiText, FullWidthAndHalfWidthAdvances) {
    for (int height : kHeights) {
        // The canvases live in inner blocks, so they are gone before the font they had selected is
        // deleted.
        HFONT font = GameFont(height);
        {
            Canvas canvas(200, 40);
            PrepareWhiteText(canvas.dc(), font, TA_LEFT);
            ASSERT_TRUE(Out(canvas.dc(), 10, 5, "■■■"));
            // Each square's ink is narrower than its cell, which leaves a gap and makes one run
            // per character. The distance between two starts is the advance, whatever margin the
            // glyph has inside its cell.
            auto starts = canvas.ColumnRunStarts();
            ASSERT_EQ(starts.size(), 3u) << height;
            EXPECT_EQ(starts[1] - starts[0], height);
            EXPECT_EQ(starts[2] - starts[1], height);
        }
        {
            Canvas canvas(200, 40);
            PrepareWhiteText(canvas.dc(), font, TA_LEFT);
            // A bar is a single byte with a thin stroke, so the same measurement gives the
            // half-width advance.
            ASSERT_TRUE(Out(canvas.dc(), 10, 5, "|||"));
            auto starts = canvas.ColumnRunStarts();
            ASSERT_EQ(starts.size(), 3u) << height;
            EXPECT_EQ(starts[1] - starts[0], height / 2);
            EXPECT_EQ(starts[2] - starts[1], height / 2);
        }
        DeleteObject(font);
    }
}

// At height 16 the two cells are 32 wide, so they begin at x 100, 84 or 68 for left, centre and
// right.
TEST_F(GdiText, AlignmentsPlaceTheCellLeftCentredOrRightOfX) {
    struct Case {
        UINT align;
        int cellLeft;  // for "■■" (two cells) at x 100
    };
    for (int height : kHeights) {
        const Case cases[] = {
            {TA_LEFT, 100},
            {TA_CENTER, 100 - height},
            {TA_RIGHT, 100 - 2 * height},
        };
        HFONT font = GameFont(height);
        for (const Case& c : cases) {
            Canvas canvas(200, 60);
            PrepareWhiteText(canvas.dc(), font, c.align);
            ASSERT_TRUE(Out(canvas.dc(), 100, 20, "■■"));
            Box box = canvas.Changed();
            ASSERT_FALSE(box.empty);
            // The ink may stay up to a quarter of the height inside the cell on either side.
            // Centred at height 16, the left edge must lie in 84 to 88 and the right edge in 112
            // to 116.
            EXPECT_GE(box.left, c.cellLeft) << height << " " << c.align;
            EXPECT_LE(box.left, c.cellLeft + height / 4) << height << " " << c.align;
            EXPECT_LE(box.right, c.cellLeft + 2 * height) << height << " " << c.align;
            EXPECT_GE(box.right, c.cellLeft + 2 * height - height / 4) << height << " " << c.align;
            // The y is the top of the text.
            EXPECT_GE(box.top, 20);
            EXPECT_LE(box.bottom, 20 + height);
        }
        DeleteObject(font);
    }
}

TEST_F(GdiText, GlyphsAreAntiAliasedInTheTextColour) {
    Canvas canvas(100, 40);
    PrepareWhiteText(canvas.dc(), GameFont(16), TA_LEFT);
    ASSERT_TRUE(Out(canvas.dc(), 4, 4, "あ■"));
    int full = 0;
    int partial = 0;
    // Full white proves that the text colour is reached inside a stroke, and the values between
    // black and white prove that edges are smoothed.
    for (uint16_t pixel : canvas.pixels()) {
        if (pixel == kWhite) ++full;
        if (pixel != kWhite && pixel != 0) ++partial;
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);

    // Black text on white, as the technique banner draws it.
    Canvas banner(100, 40, kWhite);
    HDC dc = banner.dc();
    SelectObject(dc, GameFont(16));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(Out(dc, 4, 4, "■"));
    // The middle of the 16-pixel cell that starts at 4, well inside the filled square, where
    // coverage is complete.
    EXPECT_EQ(banner.At(4 + 8, 4 + 8), 0);
}

// Red and blue share no bits in a 5-6-5 pixel, so each pixel shows how much of the background and
// how much of the text went into it.
TEST_F(GdiText, PartialCoverageBlendsWithThePixelsBelow) {
    constexpr uint16_t kRed = 0xF800;
    Canvas canvas(60, 30, kRed);
    HDC dc = canvas.dc();
    SelectObject(dc, GameFont(16));
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(Out(dc, 2, 2, "あ"));
    bool mixed = false;
    for (uint16_t pixel : canvas.pixels()) {
        const int red = pixel >> 11;
        const int green = pixel >> 5 & 0x3F;
        const int blue = pixel & 0x1F;
        EXPECT_EQ(green, 0);
        // Both channels run to 31, so a blend keeps their sum near 31; rounding each one
        // separately may shift it by one.
        EXPECT_EQ(red + blue >= 30 && red + blue <= 32, true) << std::hex << pixel;
        // Without one mixed pixel the sum check would also pass for text drawn with hard edges, or
        // not drawn at all.
        if (red > 0 && blue > 0) mixed = true;
    }
    EXPECT_TRUE(mixed);
}

// Nothing is selected or set here, so the context's defaults are what is tested. "AB" is two half
// cells, 16 pixels wide, so x 15 is the last filled column and x 16 is untouched.
TEST_F(GdiText, AFreshContextDrawsBlackOnAWhiteCell) {
    Canvas canvas(100, 40);
    ASSERT_TRUE(Out(canvas.dc(), 0, 0, "AB"));
    // The default font's cell is 16 pixels high; an opaque background fills the whole cell.
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    EXPECT_EQ(canvas.At(15, 15), kWhite);
    EXPECT_EQ(canvas.At(16, 0), 0);
    EXPECT_EQ(canvas.At(0, 16), 0);
    Box ink = canvas.Changed(kWhite);
    EXPECT_FALSE(ink.empty);
}

TEST_F(GdiText, TextOutDrawsExactlyTheBytesItIsGiven) {
    Canvas canvas(200, 40);
    PrepareWhiteText(canvas.dc(), GameFont(16), TA_LEFT);
    const char name[] = "■■■■";
    // Four of the eight bytes, hence two squares; the rest of the string must be ignored.
    ASSERT_TRUE(TextOutA(canvas.dc(), 0, 0, name, 4));
    EXPECT_EQ(canvas.ColumnRunStarts().size(), 2u);
    Canvas empty(50, 20);
    PrepareWhiteText(empty.dc(), GameFont(16), TA_CENTER);
    // Drawing zero bytes counts as success, and so does a full-width space, which leaves no ink.
    EXPECT_TRUE(TextOutA(empty.dc(), 25, 0, "", 0));
    EXPECT_TRUE(TextOutA(empty.dc(), 25, 0, "　", 2));  // the empty subtitle
    EXPECT_TRUE(empty.Changed().empty);
}

TEST_F(GdiText, DrawTextBreaksAtNewlinesAndWrapsAtTheRectangle) {
    Canvas canvas(200, 100);
    PrepareWhiteText(canvas.dc(), GameFont(16), TA_LEFT);
    // Five cells wide: the seven squares split into 5 and 2, and the one after the newline makes
    // three lines.
    RECT rect{10, 10, 10 + 5 * 16, 100};
    // Seven squares wrap after five; the newline starts a third line.
    const int height = DrawTextA(canvas.dc(), "■■■■■■■\n■", -1, &rect, DT_WORDBREAK);
    EXPECT_EQ(height, 3 * 16);
    auto rows = canvas.RowRunStarts();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1] - rows[0], 16);
    EXPECT_EQ(rows[2] - rows[1], 16);
    Box box = canvas.Changed();
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + 5 * 16);
}

// The lines start at y 20, 36 and 52. With the bottom at 44 the second is cut after 8 rows and the
// third is wholly outside. The ten letters would reach x 100 but stop at 60.
TEST_F(GdiText, DrawTextClipsToTheRectangle) {
    Canvas canvas(200, 100);
    PrepareWhiteText(canvas.dc(), GameFont(16), TA_LEFT);
    // A word that cannot be broken runs past the right edge; a third line lies below the bottom.
    RECT rect{20, 20, 60, 44};
    DrawTextA(canvas.dc(), "MMMMMMMMMM\n■■\n■■", -1, &rect, DT_WORDBREAK);
    Box box = canvas.Changed();
    ASSERT_FALSE(box.empty);
    EXPECT_GE(box.left, 20);
    EXPECT_GE(box.top, 20);
    EXPECT_LE(box.right, 60);
    EXPECT_LE(box.bottom, 44);
    // The box's right and bottom edges are exclusive, so 60 means that column 59 has ink.
    EXPECT_EQ(box.right, 60);   // the long word was cut, not wrapped
    EXPECT_GT(box.bottom, 36);  // the second line is drawn in part
}

TEST_F(GdiText, DrawTextHonoursItsByteCount) {
    Canvas canvas(200, 40);
    PrepareWhiteText(canvas.dc(), GameFont(16), TA_LEFT);
    RECT rect{0, 0, 200, 40};
    // A name field without its NUL: only the given bytes are read.
    char field[4];
    std::memcpy(field, "■■", 4);
    DrawTextA(canvas.dc(), field, 2, &rect, DT_WORDBREAK);
    EXPECT_EQ(canvas.ColumnRunStarts().size(), 1u);
}

// Compares text drawn with prefixes against the expected visible text written by TextOutA, which
// takes '&' literally.
TEST_F(GdiText, DrawTextTakesAmpersandsAsPrefixes) {
    RECT rect{0, 0, 100, 30};
    auto drawn = [&rect](const char* text) {
        auto canvas = std::make_unique<Canvas>(100, 30);
        PrepareWhiteText(canvas->dc(), GameFont(16), TA_LEFT);
        DrawTextA(canvas->dc(), text, -1, &rect, DT_WORDBREAK);
        return canvas;
    };
    auto written = [](const std::string& text) {
        auto canvas = std::make_unique<Canvas>(100, 30);
        PrepareWhiteText(canvas->dc(), GameFont(16), TA_LEFT);
        Out(canvas->dc(), 0, 0, text);
        return canvas;
    };
    // "&&" shows one '&'.
    EXPECT_EQ(drawn("A&&B")->pixels(), written("A&B")->pixels());
    // A single '&' is not drawn; the character it marks is underlined below the baseline.
    auto prefixed = drawn("&AB");
    auto plain = written("AB");
    // Rows count from the top of the cell, which is at y 0 here.
    const int underline = gdi::FontFace::Shared().Ascent(16) + 1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The underline spans the 8 pixels of the marked 'A' and is solid white over whatever
            // lies below; every other pixel must equal the plain text.
            const bool marked = y == underline && x < 8;
            EXPECT_EQ(prefixed->At(x, y), marked ? kWhite : plain->At(x, y)) << x << "," << y;
        }
    }
}

// Right-aligned at x 10, the first text covers x -70 to 10 and is cut at the left and top. The
// second covers 0 to 80 and is cut at the right and bottom. The last is wholly outside, which
// still counts as success.
TEST_F(GdiText, TextOutsideTheSurfaceIsClipped) {
    Canvas canvas(40, 20);
    PrepareWhiteText(canvas.dc(), GameFont(20), TA_RIGHT);
    EXPECT_TRUE(Out(canvas.dc(), 10, -8, "■■■■"));
    EXPECT_TRUE(Out(canvas.dc(), 80, 12, "■■■■"));
    EXPECT_TRUE(Out(canvas.dc(), -100, 0, "■"));
    Box box = canvas.Changed();
    EXPECT_FALSE(box.empty);
}

// A combo name read from a file can hold any bytes: lone lead bytes, control characters, stray
// prefixes. Whatever the bytes, the rectangle and the position, nothing lands outside the
// surface: not before it, not after it, not in the padding at the end of each row.
TEST_F(GdiText, AnyBytesStayInsideTheSurface) {
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    constexpr int kPitch = 48;  // pixels; the last 8 of each row are not the surface's
    constexpr int kGuard = 64;
    constexpr uint16_t kMark = 0x1234;
    HFONT fonts[] = {GameFont(8), GameFont(20)};
    const UINT aligns[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    // The fixed seed repeats the same numbers on each run, so a failing round can be reproduced.
    std::mt19937 random(6);
    // Both ends are included.
    auto between = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    std::vector<uint16_t> memory(kGuard + kPitch * kHeight + kGuard);
    for (int round = 0; round < 500; ++round) {
        std::fill(memory.begin(), memory.end(), kMark);
        // The surface starts after the front guard, and its pitch is given in bytes, hence twice
        // the pixel count.
        HDC dc = gdi::CreateSurfaceDC({memory.data() + kGuard, kWidth, kHeight, kPitch * 2});
        ASSERT_NE(dc, nullptr);
        // Taking the round modulo 2 and 3 pairs each font with each alignment every six rounds.
        SelectObject(dc, fonts[round % 2]);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, round % 3 == 0 ? OPAQUE : TRANSPARENT);
        SetTextAlign(dc, aligns[round % 3] | TA_TOP);
        std::string bytes(static_cast<size_t>(between(0, 40)), '\0');
        // Zero is left out so that the call with -1 below reads the whole string and does not stop
        // early.
        for (char& byte : bytes)
            byte = static_cast<char>(between(1, 255));
        TextOutA(dc, between(-60, 60), between(-40, 40), bytes.data(),
                 static_cast<int>(bytes.size()));
        // The corners are drawn independently, so the rectangle may be empty or inverted or lie
        // partly off the surface.
        RECT rect{between(-20, 60), between(-20, 40), between(-20, 60), between(-20, 40)};
        DrawTextA(dc, bytes.data(), static_cast<int>(bytes.size()), &rect, DT_WORDBREAK);
        DrawTextA(dc, bytes.c_str(), -1, &rect, 0);
        gdi::ReleaseSurfaceDC(dc);
        for (size_t i = 0; i < memory.size(); ++i) {
            // Offset 39 is the last pixel of the first row, 40 to 47 are its padding and 48 starts
            // the next row. Negative offsets are the front guard and must be ruled out before the
            // remainder is taken.
            const long offset = static_cast<long>(i) - kGuard;
            const bool inside =
                offset >= 0 && offset < kPitch * kHeight && offset % kPitch < kWidth;
            if (!inside) {
                ASSERT_EQ(memory[i], kMark) << "round " << round << ", offset " << offset;
            }
        }
    }
    for (HFONT font : fonts)
        DeleteObject(font);
}

TEST_F(GdiText, FontsSelectDeleteAndFallBack) {
    Canvas canvas(100, 40);
    HDC dc = canvas.dc();
    HFONT big = GameFont(20);
    // Selecting returns the font it replaces, so the default font has a handle too and can be put
    // back.
    HGDIOBJ previous = SelectObject(dc, big);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(SelectObject(dc, previous), big);
    EXPECT_EQ(SelectObject(dc, big), previous);
    // A font deleted while selected leaves the context with its default font.
    EXPECT_TRUE(DeleteObject(big));
    EXPECT_FALSE(DeleteObject(big));
    // An opaque background fills the whole cell, so the box's bottom gives the font's height: 16
    // for the default, where the deleted font would give 20.
    SetBkMode(dc, OPAQUE);
    ASSERT_TRUE(Out(dc, 0, 0, "A"));
    EXPECT_EQ(canvas.Changed(0).bottom, 16);
    // Anything but a font is refused.
    EXPECT_EQ(SelectObject(dc, dc), nullptr);
}

// Each call reports a dead context with its own failure value: zero, null, CLR_INVALID or
// GDI_ERROR.
TEST_F(GdiText, CallsOnAReleasedContextFail) {
    uint16_t pixels[16 * 16] = {};
    HDC dc = gdi::CreateSurfaceDC({pixels, 16, 16, 32});
    ASSERT_NE(dc, nullptr);
    gdi::ReleaseSurfaceDC(dc);
    EXPECT_EQ(gdi::SurfaceOf(dc), nullptr);
    EXPECT_FALSE(TextOutA(dc, 0, 0, "A", 1));
    RECT rect{0, 0, 16, 16};
    EXPECT_EQ(DrawTextA(dc, "A", -1, &rect, DT_WORDBREAK), 0);
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
    EXPECT_EQ(SetTextAlign(dc, TA_CENTER), GDI_ERROR);
    EXPECT_EQ(SelectObject(dc, GameFont(16)), nullptr);
    // A surface without pixels gets no context at all.
    EXPECT_EQ(gdi::CreateSurfaceDC({nullptr, 16, 16, 32}), nullptr);
}

// A failed call must return its failure value and leave the canvas untouched.
TEST_F(GdiText, FailuresCanBeInjected) {
    faults::FailCall("CreateFontA");
    EXPECT_EQ(GameFont(16), nullptr);
    faults::FailCall("TextOutA");
    Canvas canvas(40, 20);
    EXPECT_FALSE(Out(canvas.dc(), 0, 0, "A"));
    EXPECT_TRUE(canvas.Changed().empty);
}

}  // namespace
