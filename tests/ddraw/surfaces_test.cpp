// DirectDraw surfaces: display modes, creation, Lock, Blt in all its forms, GetDC and the present.
#include <gtest/gtest.h>

#include <vector>

#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "gdi/surface_dc.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace {

// Drives DirectDraw surfaces through their public calls and compares the resulting 16-bit pixels
// with values the tests work out themselves. Each test starts from a reset platform and a new
// DirectDraw object; the surfaces it obtains go into surfaces_, which TearDown empties of
// references before it releases that object and expects a live count of zero. Paint gives the
// small surfaces position-dependent colours, so a copy from the wrong offset shows up as a wrong
// number. At reads and writes the memory directly, without Lock, and so sees what Blt, Lock and
// GDI left there.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
    }
    void TearDown() override {
        // Each entry stands for one reference the fixture owns and must be non-null. Surfaces go
        // before dd_, and the count below is only meaningful once both are released.
        for (IDirectDrawSurface* s : surfaces_)
            s->Release();
        if (dd_) dd_->Release();
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    }

    // Returns null if creation fails, because a gtest ASSERT cannot be used in a function that
    // returns a value; callers use the pointer unchecked.
    IDirectDrawSurface* Plain(int width, int height) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface* s = nullptr;
        EXPECT_EQ(dd_->CreateSurface(&desc, &s, nullptr), DD_OK);
        if (s) surfaces_.push_back(s);
        return s;
    }

    static uint16_t& At(IDirectDrawSurface* s, int x, int y) {
        ddraw::SurfaceView view;
        ddraw::ViewOf(s, view);
        // The pitch is in bytes but pixels are 16-bit, hence the halving: with a pitch of 16
        // bytes, (2, 1) is index 1 * 8 + 2 = 10. Nothing checks the range, so x and y must lie
        // inside the surface.
        return view.pixels[y * (view.pitchBytes / 2) + x];
    }

    static void Paint(IDirectDrawSurface* s, uint16_t base) {
        ddraw::SurfaceView view;
        ddraw::ViewOf(s, view);
        for (int y = 0; y < view.height; ++y) {
            // Values are distinct only while the width is at most 16, since the next row starts 16
            // higher.
            for (int x = 0; x < view.width; ++x)
                At(s, x, y) = static_cast<uint16_t>(base + y * 16 + x);
        }
    }

    host::TestHost* host_ = nullptr;
    IDirectDraw* dd_ = nullptr;
    std::vector<IDirectDrawSurface*> surfaces_;
};

TEST_F(SurfaceTest, DisplayModesAreTheFourOfTheOptions) {
    // 640 x 480 appears with 16 and with 32 bits, so that pair differs in depth alone.
    const struct {
        DWORD w, h, bpp;
        bool ok;
    } cases[] = {{320, 240, 16, true},  {480, 360, 16, true}, {640, 480, 16, true},
                 {800, 600, 16, true},  {0, 0, 16, false},    {640, 480, 32, false},
                 {1024, 768, 16, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(SUCCEEDED(dd_->SetDisplayMode(c.w, c.h, c.bpp)), c.ok) << c.w << "x" << c.h;
    }
}

TEST_F(SurfaceTest, PrimaryNeedsAModeAndCarriesOneBackBuffer) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    IDirectDrawSurface* primary = nullptr;
    // The descriptor gives no width or height, so the size has to come from the display mode. The
    // same descriptor succeeds below once a mode is set.
    EXPECT_TRUE(FAILED(dd_->CreateSurface(&desc, &primary, nullptr)));
    ASSERT_EQ(dd_->SetDisplayMode(800, 600, 16), DD_OK);
    ASSERT_EQ(dd_->CreateSurface(&desc, &primary, nullptr), DD_OK);
    surfaces_.push_back(primary);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    // GetAttachedSurface hands out a reference of its own, so the back buffer is released
    // separately from the primary.
    surfaces_.push_back(back);

    DDSURFACEDESC lock{};
    lock.dwSize = sizeof(lock);
    ASSERT_EQ(back->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(lock.dwWidth, 800u);
    EXPECT_EQ(lock.dwHeight, 600u);
    // 800 pixels of 2 bytes. The write below steps by 800 pixels a row and depends on there being
    // no padding.
    EXPECT_EQ(lock.lPitch, 1600);
    EXPECT_EQ(lock.ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_EQ(lock.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_EQ(lock.ddpfPixelFormat.dwBBitMask, 0x001Fu);
    // The bottom right pixel, index 479999 of 480000: finding it in the host's frame shows that
    // the copy reached the last row and column.
    static_cast<uint16_t*>(lock.lpSurface)[800 * 599 + 799] = 0x1234;
    back->Unlock(nullptr);

    // The present: the whole back buffer onto the primary hands the frame to the host.
    ASSERT_EQ(primary->Blt(nullptr, back, nullptr, DDBLT_ASYNC, nullptr), DD_OK);
    ASSERT_EQ(host_->PresentCount(), 1);
    EXPECT_EQ(host_->LastFrame().width, 800);
    EXPECT_EQ(host_->LastFrame().pixels[800 * 599 + 799], 0x1234);
}

TEST_F(SurfaceTest, FillCoversTheRectangleClippedToTheSurface) {
    IDirectDrawSurface* s = Plain(8, 6);
    Paint(s, 100);
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 7;
    // Clipped to 8 x 6 this leaves columns 0 to 2 of rows 4 and 5, six pixels.
    RECT r{-3, 4, 3, 99};
    ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool filled = x < 3 && y >= 4;
            // Comparing two booleans catches both a missed pixel and a stray one. It works because
            // Paint(s, 100) gives 100 to 187 here, never the fill colour 7.
            EXPECT_EQ(At(s, x, y) == 7, filled) << x << "," << y;
        }
    }
    // A null rectangle means the whole surface; (7, 0) lay outside the first fill.
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(At(s, 7, 0), 7);
}

TEST_F(SurfaceTest, CopyStretchAndKeyAgree) {
    IDirectDrawSurface* src = Plain(4, 2);
    Paint(src, 1);  // row 0: 1 2 3 4, row 1: 17 18 19 20
    // Low and high bound are equal, so one colour is transparent: 2, found only at source (1, 0).
    DDCOLORKEY key{2, 2};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    IDirectDrawSurface* dst = Plain(8, 4);

    // 1:1 copy ignores the key without DDBLT_KEYSRC.
    RECT from{0, 0, 4, 2}, to{0, 0, 4, 2};
    ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(At(dst, 1, 0), 2);
    EXPECT_EQ(At(dst, 3, 1), 20);

    // Doubling stretch with the key: key pixels keep what was there.
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    // Clears the first copy, so that a 0 after the stretch can only be a pixel the key skipped.
    dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    RECT whole{0, 0, 8, 4};
    // Each source pixel covers a 2 x 2 block. Destination columns 2 and 3 map to source column 1:
    // in rows 0 and 1 that is the key 2 and the 0 stays, in rows 2 and 3 it is 18 and is drawn.
    ASSERT_EQ(dst->Blt(&whole, src, &from, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    const uint16_t expected[4][8] = {{1, 1, 0, 0, 3, 3, 4, 4},
                                     {1, 1, 0, 0, 3, 3, 4, 4},
                                     {17, 17, 18, 18, 19, 19, 20, 20},
                                     {17, 17, 18, 18, 19, 19, 20, 20}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(dst, x, y), expected[y][x]) << x << "," << y;
    }
}

// The 1:1 keyed copy (the gauge frame at 640 x 480) against the per-pixel rule, whole and partly
// past the destination's and the source's edges.
TEST_F(SurfaceTest, KeyedOneToOneCopyKeepsTheKeyPixelsAtEveryOffset) {
    IDirectDrawSurface* src = Plain(4, 4);
    Paint(src, 1);                           // pixel (x, y) = 1 + 16 y + x
    DDCOLORKEY key{1 + 16 + 1, 1 + 16 + 1};  // (1, 1) is transparent
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    IDirectDrawSurface* dst = Plain(6, 6);
    // In the first case the transparent pixel lands on (2, 2). In the second it falls off the left
    // edge, and destination (0, 0) takes source (2, 1) = 19. In the third it lands on (3, 3), and
    // both rectangles run one pixel past their surfaces.
    const struct {
        RECT from, to;
    } cases[] = {
        {{0, 0, 4, 4}, {1, 1, 5, 5}},
        {{0, 0, 4, 4}, {-2, -1, 2, 3}},
        {{1, 1, 5, 5}, {3, 3, 7, 7}},
    };
    for (const auto& c : cases) {
        DDBLTFX fx{};
        fx.dwSize = sizeof(fx);
        // The source holds 1 to 52, so this colour can only mean an untouched pixel.
        fx.dwFillColor = 0xABCD;
        dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        RECT from = c.from, to = c.to;
        ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int sx = x - to.left + from.left, sy = y - to.top + from.top;
                // A pixel is written only if it lies in the destination rectangle and its source
                // position exists; the loops already keep x and y on the destination.
                const bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom &&
                                    sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                const bool keyed = sx == 1 && sy == 1;
                const uint16_t expected =
                    inside && !keyed ? static_cast<uint16_t>(1 + 16 * sy + sx) : 0xABCD;
                EXPECT_EQ(At(dst, x, y), expected)
                    << "to " << to.left << "," << to.top << " at " << x << "," << y;
            }
        }
    }
}

// A stretch whose source rectangle reaches past both sides of the source: the columns that map
// outside are left alone, with the key and without.
TEST_F(SurfaceTest, StretchLeavesColumnsOutsideTheSourceAlone) {
    IDirectDrawSurface* src = Plain(4, 4);
    Paint(src, 1);
    DDCOLORKEY key{1 + 16 + 1, 1 + 16 + 1};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    IDirectDrawSurface* dst = Plain(16, 4);
    for (const DWORD flags : {DWORD{DDBLT_WAIT}, DWORD{DDBLT_WAIT | DDBLT_KEYSRC}}) {
        DDBLTFX fx{};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 0xABCD;
        // Refilled for each flag, or the second pass would find the first pass's pixels.
        dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        RECT from{-2, 0, 6, 4}, to{0, 0, 16, 4};
        ASSERT_EQ(dst->Blt(&to, src, &from, flags, nullptr), DD_OK);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Eight source columns, from -2, spread over 16: x 0 to 3 and 12 to 15 map
                // outside, 4 to 11 to columns 0 to 3. Dividing before subtracting matters: (x - 4)
                // / 2 rounds towards zero and would put x = 3 in column 0.
                const int sx = x / 2 - 2;
                const bool inside = sx >= 0 && sx < 4;
                const bool keyed = (flags & DDBLT_KEYSRC) && sx == 1 && y == 1;
                const uint16_t expected =
                    inside && !keyed ? static_cast<uint16_t>(1 + 16 * y + sx) : 0xABCD;
                EXPECT_EQ(At(dst, x, y), expected) << "flags " << flags << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SurfaceTest, RectanglesPastEitherSurfaceNeverReachOutside) {
    IDirectDrawSurface* src = Plain(4, 4);
    Paint(src, 1);
    IDirectDrawSurface* dst = Plain(4, 4);
    // Both are 6 x 6, so the copy is 1:1 with an offset of 4: each destination pixel maps to
    // source column and row 4 or higher, and nothing is written. The zeros expected below rest on
    // a new surface starting at 0.
    RECT from{2, 2, 8, 8}, to{-2, -2, 4, 4};
    ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr), DD_OK);
    // Destination (0,0) maps to source (4,4): outside, left alone.
    EXPECT_EQ(At(dst, 0, 0), 0);
    EXPECT_EQ(At(dst, 0, 1), 0);
    // Destination pixels that map outside the source are left alone.
    RECT far{100, 100, 104, 104};
    // A rectangle wholly off the surface succeeds and draws nothing, unlike the empty one at the
    // end, which is an error.
    EXPECT_EQ(dst->Blt(&far, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // A 1:1 copy partly off the destination's left edge lands shifted, the rest untouched.
    RECT part{1, 1, 4, 4}, shifted{-1, 2, 2, 5};
    ASSERT_EQ(dst->Blt(&shifted, src, &part, DDBLT_WAIT, nullptr), DD_OK);
    // Source x = 0 + 1 + 1 = 2 and y = 2 - 2 + 1 = 1, so 19. Likewise (1, 3) takes source (3, 2),
    // 36. Column 2 is the exclusive right edge and stays 0.
    EXPECT_EQ(At(dst, 0, 2), 1 + 1 * 16 + 2);
    EXPECT_EQ(At(dst, 1, 3), 1 + 2 * 16 + 3);
    EXPECT_EQ(At(dst, 2, 2), 0);
    EXPECT_EQ(At(dst, 0, 1), 0);
    RECT empty{2, 2, 2, 4};
    EXPECT_TRUE(FAILED(dst->Blt(&empty, src, nullptr, DDBLT_WAIT, nullptr)));
}

TEST_F(SurfaceTest, GetDCHandsThePixelsToGdiUntilReleased) {
    IDirectDrawSurface* s = Plain(16, 8);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    const gdi::SurfacePixels* pixels = gdi::SurfaceOf(dc);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 16);
    EXPECT_EQ(pixels->pitchBytes, 32);
    pixels->pixels[3] = 0xBEEF;
    // Written through the DC's view and read through the surface's: both name the same memory.
    EXPECT_EQ(At(s, 3, 0), 0xBEEF);
    HDC second = nullptr;
    // One DC at a time: a second request fails while the first is out.
    EXPECT_TRUE(FAILED(s->GetDC(&second)));
    EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(gdi::SurfaceOf(dc), nullptr);
    faults::FailCall("GetDC");
    // dc still holds the released handle here, so the null below shows that a failing GetDC clears
    // its output.
    EXPECT_TRUE(FAILED(s->GetDC(&dc)));
    EXPECT_EQ(dc, nullptr);
}

TEST_F(SurfaceTest, HostileSizesAreRefused) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* s = nullptr;
    // No width, one far too large, and the largest DWORD, whose doubling to a byte pitch would
    // wrap in 32 bits.
    for (DWORD w : {0u, 100000u, 0xFFFFFFFFu}) {
        desc.dwWidth = w;
        desc.dwHeight = 10;
        EXPECT_TRUE(FAILED(dd_->CreateSurface(&desc, &s, nullptr)));
        EXPECT_EQ(s, nullptr);
    }
}

}  // namespace
