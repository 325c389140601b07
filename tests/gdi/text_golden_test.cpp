#include <gtest/gtest.h>

#include <string>

#include "gdi/font_face.h"
#include "gdi_canvas.h"
#include "support/golden.h"

namespace {

// One subtitle as the event scene shows it at 640 x 480: 16-pixel font, centred on x 320, top
// at y 448 (inside the lower letterbox bar).
TEST(GdiGolden, OneLineOfJapaneseAt640x480) {
    ASSERT_TRUE(gdi::FontFace::Shared().Loaded());
    gditest::Canvas canvas(640, 480);
    gditest::PrepareWhiteText(canvas.dc(), gditest::GameFont(16), TA_CENTER);
    const std::string line = "守護者の眠る部屋に、ソ－ドの光が満ちる。";
    ASSERT_TRUE(TextOutA(canvas.dc(), 320, 448, line.data(), static_cast<int>(line.size())));

    gditest::Box box = canvas.Changed();
    ASSERT_FALSE(box.empty);
    EXPECT_GE(box.top, 448);
    EXPECT_LE(box.bottom, 464);
    EXPECT_GE(box.left, 320 - 20 * 16 / 2);
    EXPECT_LE(box.right, 320 + 20 * 16 / 2);

    const std::string failure =
        golden::CheckGolden("text_line_640x480", golden::EncodePpm(canvas.pixels(), 640, 448, 464));
    EXPECT_EQ(failure, "");
}

}  // namespace
