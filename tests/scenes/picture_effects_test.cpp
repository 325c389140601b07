// The picture effects on the canvas: cross-fade, line wipe and line reveal, on a 5-6-5 display.
#include "scenes/picture_effects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ddraw/ddraw.h"
#include "engine/bitmap_surfaces.h"
#include "scenes/new_game.h"
#include "scenes/picture_slots.h"
#include "support/test_env.h"
#include "win32/memory.h"
#include "win32/ref_counted.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0000;

// Nothing is masked, so red and blue must stay within 0-31 and green within 0-63, or a channel
// spills into its neighbour.
uint16_t Rgb(int r, int g, int b) {
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}
int Red(uint16_t p) {
    return p >> 11;
}
int Green(uint16_t p) {
    // The shift binds tighter than the mask, so green is moved down first and red is then cut off
    // by 0x3F.
    return p >> 5 & 0x3F;
}
int Blue(uint16_t p) {
    return p & 0x1F;
}

// A canvas whose rows lie further apart than its width, as some display drivers lay them out;
// the padding of each row must never be written.
class PaddedSurface final : public win32::RefCounted<IDirectDrawSurface> {
public:
    // In bytes, as DirectDraw counts it: 704 bytes are 352 pixels, 32 more than the 320 of a
    // picture row. Code that steps by the width would drift into the padding.
    static constexpr int kPitch = 704;
    static constexpr uint16_t kPadding = 0xBEEF;

    // The padding value fills the whole buffer, the visible part included, so a test has to fill
    // the canvas before it relies on its colour.
    PaddedSurface() : bytes_(kPitch / 2 * kPictureHeight, kPadding) {}

    uint16_t* Row(int r) { return bytes_.data() + r * (kPitch / 2); }
    bool PaddingUntouched() const {
        for (int r = 0; r < kPictureHeight; ++r) {
            for (int c = kPictureWidth; c < kPitch / 2; ++c) {
                if (bytes_[static_cast<size_t>(r * (kPitch / 2) + c)] != kPadding) return false;
            }
        }
        return true;
    }

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE) override { return DDERR_GENERIC; }
    // Blt and GetDC fail on purpose of the checks: an effect can reach the pixels only through
    // Lock, where the pitch matters.
    HRESULT Blt(LPRECT, LPDIRECTDRAWSURFACE, LPRECT, DWORD, LPDDBLTFX) override {
        return DDERR_GENERIC;
    }
    HRESULT GetAttachedSurface(LPDDSCAPS, LPDIRECTDRAWSURFACE*) override { return DDERR_GENERIC; }
    HRESULT GetDC(HDC*) override { return DDERR_GENERIC; }
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override {
        desc->dwWidth = kPictureWidth;
        desc->dwHeight = kPictureHeight;
        desc->lPitch = kPitch;
        return DD_OK;
    }
    // Ignores the rectangle and always gives the whole surface. The description carries the pitch
    // along with the pointer, since the caller needs both to find a row.
    HRESULT Lock(LPRECT, LPDDSURFACEDESC desc, DWORD, HANDLE) override {
        GetSurfaceDesc(desc);
        desc->lpSurface = bytes_.data();
        return DD_OK;
    }
    HRESULT ReleaseDC(HDC) override { return DDERR_GENERIC; }
    HRESULT SetColorKey(DWORD, LPDDCOLORKEY) override { return DD_OK; }
    HRESULT Unlock(LPVOID) override { return DD_OK; }

private:
    std::vector<uint16_t> bytes_;
};

class PictureEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        ResetPictureScenes();
        // Shifts 11, 5 and 0, widths 5, 6 and 5, and the matching masks: the same layout that
        // Rgb() packs.
        g_pixelFormat = {11, 5, 0, 5, 6, 5, 0xF800, 0x07E0, 0x001F};
        canvas_ = new PaddedSurface;
        // The slot refers to the same surface as canvas_, and ReleasePictureSlots() lets go of it
        // at the end.
        g_pictureSlots[0].surface = canvas_;
        for (int slot = 0; slot < 4; ++slot) {
            // Without GMEM_MOVEABLE the memory is fixed, and it starts as zeros, which is black.
            g_pictureSlots[slot].backup = GlobalAlloc(GMEM_ZEROINIT, kPictureBytes);
            g_pictureSlots[slot].loaded = 1;
        }
        // A fixed seed makes the random choice of lines the same on each run of the test.
        std::srand(19);
    }
    void TearDown() override {
        // The effects keep their progress between calls, and a test may end in the middle of a
        // run, as the one with falling and rising channels does.
        ResetPictureEffects();
        EXPECT_TRUE(canvas_->PaddingUntouched()) << "only the 320 pixels of each row are written";
        // The padding has to be checked before the slots are released, because the surface may be
        // gone afterwards.
        canvas_ = nullptr;
        ReleasePictureSlots(4);
    }

    // Writes the slot's memory copy. For slot 0 that is the copy of the canvas, not the canvas
    // itself.
    void FillSlot(int slot, uint16_t value) {
        uint16_t* pixels = SlotPixels(slot);
        for (int i = 0; i < kPicturePixels; ++i)
            pixels[i] = value;
    }
    // Leaves the copy in slot 0 as it was; a test that needs both alike fills both.
    void FillCanvas(uint16_t value) {
        for (int r = 0; r < kPictureHeight; ++r) {
            for (int c = 0; c < kPictureWidth; ++c)
                canvas_->Row(r)[c] = value;
        }
    }
    uint16_t At(int r, int c) { return canvas_->Row(r)[c]; }
    // The canvas's copy equals the canvas after every effect call.
    bool BackupMatchesCanvas() {
        const uint16_t* backup = SlotPixels(0);
        for (int r = 0; r < kPictureHeight; ++r) {
            // Compared row by row because the copy is packed at 640 bytes a row while the canvas
            // rows are 704 bytes apart.
            if (std::memcmp(backup + r * kPictureWidth, canvas_->Row(r), kPictureWidth * 2) != 0) {
                return false;
            }
        }
        return true;
    }
    bool RowIs(int r, uint16_t value) {
        for (int c = 0; c < kPictureWidth; ++c) {
            if (At(r, c) != value) return false;
        }
        return true;
    }

    PaddedSurface* canvas_ = nullptr;
};

TEST_F(PictureEffectsTest, ACrossFadeMovesEveryChannelAtItsWidthsPaceAndEndsOnTheTarget) {
    struct Case {
        int step;
        int callsReturningOne;
    };
    // A run returns 1 for 32 / step calls, rounded down, and 0 on the next. With step 3 the tenth
    // call has reached only red 30 and green 60, so the last call has to close the gap to 31 and
    // 63.
    for (const Case c : {Case{1, 32}, Case{2, 16}, Case{3, 10}}) {
        SCOPED_TRACE(c.step);
        FillSlot(1, kBlack);
        FillSlot(2, kWhite);
        FillCanvas(Rgb(9, 9, 9));  // replaced by the start picture on the first call
        for (int call = 1; call <= c.callsReturningOne; ++call) {
            ASSERT_EQ(CrossFadePicture(2, 1, c.step), 1) << "call " << call;
            ASSERT_TRUE(BackupMatchesCanvas());
            // One pixel can stand for the picture here, since both pictures are a single colour.
            const uint16_t p = At(120, 160);
            EXPECT_EQ(Red(p), std::min(call * c.step, 31));
            EXPECT_EQ(Green(p), std::min(call * c.step * 2, 63)) << "green moves twice the step";
            EXPECT_EQ(Blue(p), std::min(call * c.step, 31));
        }
        EXPECT_EQ(CrossFadePicture(2, 1, c.step), 0);
        EXPECT_TRUE(RowIs(0, kWhite) && RowIs(239, kWhite)) << "the canvas is the target";
    }
}

TEST_F(PictureEffectsTest, ACrossFadeBetweenEqualPicturesChangesNothingAndTakesItsCalls) {
    FillSlot(1, Rgb(3, 40, 17));
    FillSlot(2, Rgb(3, 40, 17));
    // Starts at 1 to count the call that returns 0 and ends the loop: 32 + 1 = 33. The length
    // depends on the step, not on how far the colours are apart.
    int calls = 1;
    while (CrossFadePicture(2, 1, 1) == 1)
        ++calls;
    EXPECT_EQ(calls, 33);
    EXPECT_TRUE(RowIs(100, Rgb(3, 40, 17)));
}

TEST_F(PictureEffectsTest, ACrossFadeFallsAndRisesPerChannelTowardTheTarget) {
    FillSlot(1, Rgb(31, 0, 10));
    FillSlot(2, Rgb(0, 63, 10));
    EXPECT_EQ(CrossFadePicture(2, 1, 1), 1);
    // One step takes red from 31 to 30 and green from 0 to 2, while blue is already at its target
    // and stays.
    EXPECT_EQ(At(5, 5), Rgb(30, 2, 10));
    // With the call above these make 33 calls, so the last of them returns 0 and closes the run.
    for (int i = 0; i < 32; ++i)
        CrossFadePicture(2, 1, 1);
    EXPECT_EQ(At(5, 5), Rgb(0, 63, 10));
    EXPECT_EQ(CrossFadePicture(2, 1, 1), 1) << "the next call starts a new run";
    EXPECT_EQ(At(5, 5), Rgb(30, 2, 10));
}

TEST_F(PictureEffectsTest, ARevealWorksEveryRowOfItsGrowingWindowAtFullWidth) {
    FillSlot(1, kWhite);
    FillCanvas(Rgb(20, 20, 20));
    // The window starts at rows 110-129 and grows by 2 rows at each edge before the rows are
    // worked on, so the first call covers 108-131.
    ASSERT_EQ(RevealPictureLines(0, 1, 1, 1, 1, 110, 0, 130, 320, 2, 2, 2, 2, 1, 18), 1);
    EXPECT_TRUE(RowIs(107, kBlack)) << "filled black, outside the window";
    EXPECT_TRUE(RowIs(108, Rgb(1, 2, 1))) << "the window grew by 2 and moved one step";
    EXPECT_TRUE(RowIs(131, Rgb(1, 2, 1)));
    EXPECT_TRUE(RowIs(132, kBlack));
    EXPECT_TRUE(BackupMatchesCanvas());
    int calls = 2;
    while (RevealPictureLines(0, 1, 1, 1, 1, 110, 0, 130, 320, 2, 2, 2, 2, 1, 18) == 1)
        ++calls;
    // After 51 calls the window has grown by 102 rows at each edge: 110 - 102 = 8 and 130 + 102 =
    // 232, the lower bound not included. Row 80 entered at call 15 and has had more than the 32
    // steps that green needs.
    EXPECT_EQ(calls, 51) << "forced frame 18 + 33 calls";
    EXPECT_TRUE(RowIs(80, kWhite) && RowIs(160, kWhite)) << "rows long in the window are done";
    EXPECT_TRUE(RowIs(7, kBlack) && RowIs(232, kBlack)) << "the window reached rows 8-231";
    EXPECT_TRUE(RowIs(8, Rgb(1, 2, 1))) << "row 8 entered in the last call";
}

TEST_F(PictureEffectsTest, ARevealOutOfWhiteFallsToThePicture) {
    FillSlot(1, Rgb(10, 20, 30));
    // The first argument picks the fill, 1 for white. Red goes 31 - 2 = 29 and green 63 - 4 = 59;
    // blue would reach 29 but stops at the picture's 30. The window covers all 240 rows from the
    // start.
    ASSERT_EQ(RevealPictureLines(1, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18), 1);
    EXPECT_EQ(At(0, 0), Rgb(29, 59, 30))
        << "from white, one step of 2 (green 4), held at the picture";
    while (RevealPictureLines(1, 1, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 1) {
    }
    EXPECT_TRUE(RowIs(200, Rgb(10, 20, 30)));
}

TEST_F(PictureEffectsTest, ARevealOfSlotZeroNeitherFillsNorChangesTheCanvas) {
    FillCanvas(Rgb(7, 7, 7));
    // Slot 0 is the canvas's own copy, so both must begin alike for an unchanged result to mean
    // anything. A black fill, as slot 1 gets with the same first argument, would show up in the
    // rows.
    FillSlot(0, Rgb(7, 7, 7));
    int calls = 1;
    while (RevealPictureLines(0, 0, 1, 1, 1, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 1)
        ++calls;
    // The length is that of the other reveal with step 1, although no pixel has to move.
    EXPECT_EQ(calls, 51);
    EXPECT_TRUE(RowIs(0, Rgb(7, 7, 7)) && RowIs(239, Rgb(7, 7, 7)));
}

TEST_F(PictureEffectsTest, TheMenuWipeTouchesARowOnlyFromTheCallAfterItIsPicked) {
    FillCanvas(kWhite);
    // Holds the call in which each row first differed from white. Calls are counted from 1, so 0
    // can mean not yet.
    std::vector<int> firstChanged(kPictureHeight, 0);
    int calls = 0;
    int result = 1;
    while (result == 1) {
        result = WipePictureLines(0, 0, 1, 4, 2, 110, 0, 130, 0, 2, 0, 2, 320, 20, 100);
        ++calls;
        ASSERT_TRUE(BackupMatchesCanvas());
        for (int r = 0; r < kPictureHeight; ++r) {
            const bool changed = !RowIs(r, kWhite);
            if (changed && firstChanged[r] == 0) {
                // The steps are 1, 4 and 2, with green doubled: 31 - 1 = 30, 63 - 8 = 55 and 31 -
                // 2 = 29. This holds only in the row's first changed call, so it is checked once.
                firstChanged[r] = calls;
                // The row is worked on across its whole width at once, green fading fastest.
                EXPECT_EQ(At(r, 0), Rgb(30, 55, 29)) << "row " << r;
                EXPECT_EQ(At(r, 0), At(r, 319)) << "row " << r;
            }
        }
        if (calls == 1) {
            for (int r = 0; r < kPictureHeight; ++r)
                EXPECT_TRUE(RowIs(r, kWhite)) << "no row is worked on in the call it is picked";
        }
        // Looked at one call after the forced frame, because a row picked in call 100 changes in
        // call 101.
        if (calls == 101) {
            for (int r = 0; r < kPictureHeight; ++r)
                EXPECT_NE(firstChanged[r], 0) << "every row is forced active by call 100";
        }
    }
    // The forced frame 100 and 61 calls after it, the same tail as in the wipe to white below.
    EXPECT_EQ(calls, 161);
    int pickedBeforeForcing = 0;
    // Each comparison adds 0 or 1. Rows that changed before call 100 can only have been picked at
    // random, and the two checks below ask for some of them but not all.
    for (int r = 0; r < kPictureHeight; ++r)
        pickedBeforeForcing += firstChanged[r] > 1 && firstChanged[r] < 100;
    EXPECT_GT(pickedBeforeForcing, 0) << "rows are picked at random before the forced frame";
    EXPECT_LT(pickedBeforeForcing, kPictureHeight);
    EXPECT_TRUE(RowIs(0, kBlack) && RowIs(120, kBlack) && RowIs(239, kBlack));
}

TEST_F(PictureEffectsTest, AWipeFromASourceStartsFromItsPictureAndTurnsWhite) {
    FillSlot(3, Rgb(0, 0, 0));
    FillCanvas(Rgb(12, 12, 12));
    // The source in slot 3 replaces the canvas's 12s before the first step, so row 0 shows black
    // plus one step: 2, green 4 and 2. Unlike in the menu wipe, the rows already move in the first
    // call.
    ASSERT_EQ(WipePictureLines(1, 3, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18), 1);
    EXPECT_TRUE(RowIs(0, Rgb(2, 4, 2)));
    // Starts at 2 for the call above and for the final one that returns 0.
    int calls = 2;
    while (WipePictureLines(1, 3, 2, 2, 2, 0, 0, 240, 320, 2, 2, 2, 2, 1, 18) == 1)
        ++calls;
    EXPECT_EQ(calls, 79) << "forced frame 18 + 61 calls";
    EXPECT_TRUE(RowIs(0, kWhite) && RowIs(239, kWhite));
}

TEST_F(PictureEffectsTest, EffectsWithoutACanvasStillEndTheirRuns) {
    // The effect's progress must not depend on the canvas, or a caller waiting for 0 would never
    // get out of its loop. Step 2 gives 16 calls and the last one, 17.
    g_pictureSlots[0].surface = nullptr;
    int calls = 1;
    while (CrossFadePicture(2, 1, 2) == 1)
        ++calls;
    EXPECT_EQ(calls, 17);
    // Puts the surface back so that TearDown() can release it through the slot.
    g_pictureSlots[0].surface = canvas_;
}

}  // namespace
