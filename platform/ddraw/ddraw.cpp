#include "ddraw/ddraw.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "ddraw/bridges.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"
#include "host/host.h"
#include "host/log.h"
#include "win32/ref_counted.h"

namespace {

constexpr int kMaxSurfaceSide = 8192;
constexpr DWORD kVideoMemoryBytes = 64u * 1024u * 1024u;
std::atomic<int> g_liveSurfaces{0};

// The display's format: 5-6-5 RGB.
constexpr DWORD kRedMask = 0xF800, kGreenMask = 0x07E0, kBlueMask = 0x001F;

bool IsAllowedMode(DWORD width, DWORD height) {
    static constexpr DWORD kModes[][2] = {{320, 240}, {480, 360}, {640, 480}, {800, 600}};
    for (const auto& mode : kModes) {
        if (mode[0] == width && mode[1] == height) return true;
    }
    return false;
}

class Surface final : public win32::RefCounted<IDirectDrawSurface> {
public:
    Surface(int width, int height, DWORD caps) : width_(width), height_(height), caps_(caps) {
        pixels_.assign(static_cast<size_t>(width) * height, 0);
        ++g_liveSurfaces;
    }
    ~Surface() override {
        ddraw::FinishDrawing();
        if (dc_) ddraw::ReleaseSurfaceDC(dc_);
        --g_liveSurfaces;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (faults::ShouldFail("IDirectDrawSurface::QueryInterface")) return E_NOINTERFACE;
        if (iid == IID_IDirectDrawSurface) {
            AddRef();
            *object = static_cast<IDirectDrawSurface*>(this);
            return S_OK;
        }
        IUnknown* texture = ddraw::QuerySurfaceDirect3D(this, iid);
        if (!texture) return E_NOINTERFACE;
        *object = texture;
        return S_OK;
    }

    HRESULT AddAttachedSurface(LPDIRECTDRAWSURFACE surface) override {
        if (faults::ShouldFail("AddAttachedSurface")) return DDERR_GENERIC;
        auto* other = static_cast<Surface*>(surface);
        if (!other || other == this) return DDERR_INVALIDPARAMS;
        if (!(other->caps_ & DDSCAPS_ZBUFFER)) return DDERR_INVALIDPARAMS;
        if (zBuffer_) return DDERR_SURFACEALREADYATTACHED;
        if (other->width_ != width_ || other->height_ != height_) return DDERR_INVALIDPARAMS;
        other->AddRef();
        zBuffer_.reset(other);
        return DD_OK;
    }

    HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX fx) override {
        if (faults::ShouldFail("Blt")) return DDERR_GENERIC;
        ddraw::FinishDrawing();
        RECT dest = destRect ? *destRect : RECT{0, 0, width_, height_};
        HRESULT result;
        if (flags & DDBLT_COLORFILL) {
            if (!fx) return DDERR_INVALIDPARAMS;
            result = Fill(dest, static_cast<uint16_t>(fx->dwFillColor));
        } else {
            auto* src = static_cast<Surface*>(source);
            if (!src) return DDERR_INVALIDPARAMS;
            RECT from = sourceRect ? *sourceRect : RECT{0, 0, src->width_, src->height_};
            result = Copy(dest, *src, from, (flags & DDBLT_KEYSRC) != 0);
        }
        if (result == DD_OK && (caps_ & DDSCAPS_PRIMARYSURFACE)) Present();
        return result;
    }

    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) override {
        if (!caps || !surface) return DDERR_INVALIDPARAMS;
        *surface = nullptr;
        if (faults::ShouldFail("GetAttachedSurface")) return DDERR_NOTFOUND;
        Surface* found = nullptr;
        if ((caps->dwCaps & DDSCAPS_BACKBUFFER) && backBuffer_) found = backBuffer_.get();
        if ((caps->dwCaps & DDSCAPS_ZBUFFER) && zBuffer_) found = zBuffer_.get();
        if (!found) return DDERR_NOTFOUND;
        found->AddRef();
        *surface = found;
        return DD_OK;
    }

    HRESULT GetDC(HDC* dc) override {
        if (!dc) return DDERR_INVALIDPARAMS;
        *dc = nullptr;
        if (faults::ShouldFail("GetDC")) return DDERR_CANTCREATEDC;
        if (dc_ || (caps_ & DDSCAPS_ZBUFFER)) return DDERR_SURFACEBUSY;
        ddraw::FinishDrawing();
        dc_ = ddraw::CreateSurfaceDC(pixels_.data(), width_, height_, Pitch());
        if (!dc_) return DDERR_CANTCREATEDC;
        *dc = dc_;
        return DD_OK;
    }

    HRESULT ReleaseDC(HDC dc) override {
        if (!dc || dc != dc_) return DDERR_INVALIDPARAMS;
        ddraw::ReleaseSurfaceDC(dc_);
        dc_ = nullptr;
        // Text drawn straight onto the screen shows at once.
        if (caps_ & DDSCAPS_PRIMARYSURFACE) Present();
        return DD_OK;
    }

    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override {
        if (!desc) return DDERR_INVALIDPARAMS;
        if (faults::ShouldFail("GetSurfaceDesc")) return DDERR_GENERIC;
        Describe(*desc);
        return DD_OK;
    }

    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override {
        if (!desc) return DDERR_INVALIDPARAMS;
        if (faults::ShouldFail("Lock")) return DDERR_SURFACEBUSY;
        ddraw::FinishDrawing();
        Describe(*desc);
        uint8_t* base = reinterpret_cast<uint8_t*>(pixels_.data());
        if (rect) {
            RECT r = *rect;
            if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ ||
                r.left >= r.right || r.top >= r.bottom) {
                return DDERR_INVALIDPARAMS;
            }
            base += static_cast<ptrdiff_t>(r.top) * Pitch() + r.left * 2;
        }
        desc->lpSurface = base;
        desc->dwFlags |= DDSD_LPSURFACE;
        ++locks_;
        return DD_OK;
    }

    HRESULT Unlock(LPVOID) override {
        if (locks_ == 0) return DDERR_NOTLOCKED;
        --locks_;
        return DD_OK;
    }

    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override {
        if (faults::ShouldFail("SetColorKey")) return DDERR_GENERIC;
        if (!(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
        if (!key) {
            colorKeyed_ = false;
            return DD_OK;
        }
        colorKeyed_ = true;
        colorKey_ = static_cast<uint16_t>(key->dwColorSpaceLowValue);
        return DD_OK;
    }

    // Creation helpers.
    void AttachBackBuffer(Surface* back) { backBuffer_.reset(back); }

    void View(ddraw::SurfaceView& view) {
        view.pixels = pixels_.data();
        view.width = width_;
        view.height = height_;
        view.pitchBytes = Pitch();
        view.colorKeyed = colorKeyed_;
        view.colorKey = colorKey_;
        view.caps = caps_;
    }
    Surface* ZBuffer() const { return zBuffer_.get(); }

private:
    struct Releaser {
        void operator()(Surface* s) const { s->Release(); }
    };

    int Pitch() const { return width_ * 2; }
    uint16_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }

    void Describe(DDSURFACEDESC& desc) const {
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(DDSURFACEDESC);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(width_);
        desc.dwHeight = static_cast<DWORD>(height_);
        desc.lPitch = Pitch();
        desc.ddsCaps.dwCaps = caps_;
        DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
        pf.dwSize = sizeof(DDPIXELFORMAT);
        if (caps_ & DDSCAPS_ZBUFFER) {
            pf.dwFlags = DDPF_ZBUFFER;
            pf.dwRGBBitCount = 16;
            desc.dwFlags |= DDSD_ZBUFFERBITDEPTH;
            desc.dwZBufferBitDepth = 16;
        } else {
            pf.dwFlags = DDPF_RGB;
            pf.dwRGBBitCount = 16;
            pf.dwRBitMask = kRedMask;
            pf.dwGBitMask = kGreenMask;
            pf.dwBBitMask = kBlueMask;
        }
        if (colorKeyed_) {
            desc.ddckCKSrcBlt.dwColorSpaceLowValue = colorKey_;
            desc.ddckCKSrcBlt.dwColorSpaceHighValue = colorKey_;
        }
    }

    HRESULT Fill(RECT dest, uint16_t color) {
        RECT r = Clipped(dest, width_, height_);
        for (int y = r.top; y < r.bottom; ++y)
            std::fill(Row(y) + r.left, Row(y) + r.right, color);
        return DD_OK;
    }

    static RECT Clipped(RECT r, int width, int height) {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, width);
        r.bottom = std::min<LONG>(r.bottom, height);
        return r;
    }

    // Nearest-neighbour copy of `from` onto `dest`; pixels that map outside either surface are
    // left alone.
    HRESULT Copy(RECT dest, Surface& src, RECT from, bool keyed) {
        int destW = dest.right - dest.left, destH = dest.bottom - dest.top;
        int srcW = from.right - from.left, srcH = from.bottom - from.top;
        if (destW <= 0 || destH <= 0 || srcW <= 0 || srcH <= 0) return DDERR_INVALIDPARAMS;
        if (keyed && !src.colorKeyed_) keyed = false;
        const uint16_t key = src.colorKey_;
        // Copying a surface onto itself reads from a snapshot.
        std::vector<uint16_t> snapshot;
        const uint16_t* srcPixels = src.pixels_.data();
        if (&src == this) {
            snapshot = src.pixels_;
            srcPixels = snapshot.data();
        }
        RECT clip = Clipped(dest, width_, height_);
        if (srcW == destW && srcH == destH) {
            if (keyed) {
                // Every pixel is written (with itself where keyed), so that the loop has no branch.
                CopyUnscaled(clip, dest, src, srcPixels, from,
                             [key](uint16_t* to, const uint16_t* row, size_t count) {
                                 for (size_t x = 0; x < count; ++x)
                                     to[x] = row[x] == key ? to[x] : row[x];
                             });
            } else {
                // The present and every other 1:1 blit without a key: rows copied whole.
                CopyUnscaled(clip, dest, src, srcPixels, from,
                             [](uint16_t* to, const uint16_t* row, size_t count) {
                                 std::memcpy(to, row, count * 2);
                             });
            }
            return DD_OK;
        }
        // The source column of each destination column from `firstX` on, the same for every
        // row. The columns grow with x, so those inside the source are one run.
        const uint64_t stepX = (static_cast<uint64_t>(srcW) << 32) / static_cast<uint64_t>(destW);
        columns_.clear();
        int firstX = clip.left;
        uint64_t pos = stepX * static_cast<uint64_t>(clip.left - dest.left);
        for (int x = clip.left; x < clip.right; ++x, pos += stepX) {
            const int sx = from.left + static_cast<int>(pos >> 32);
            if (sx < 0 || sx >= src.width_) {
                if (columns_.empty()) firstX = x + 1;
                continue;
            }
            columns_.push_back(sx);
        }
        for (int y = clip.top; y < clip.bottom; ++y) {
            int sy = from.top + static_cast<int>(static_cast<int64_t>(y - dest.top) * srcH / destH);
            if (sy < 0 || sy >= src.height_) continue;
            const uint16_t* srcRow = srcPixels + static_cast<size_t>(sy) * src.width_;
            uint16_t* destRow = Row(y) + firstX;
            const size_t count = columns_.size();
            if (keyed) {
                for (size_t i = 0; i < count; ++i) {
                    const uint16_t p = srcRow[columns_[i]];
                    destRow[i] = p == key ? destRow[i] : p;
                }
            } else {
                for (size_t i = 0; i < count; ++i)
                    destRow[i] = srcRow[columns_[i]];
            }
        }
        return DD_OK;
    }

    // The rows of a 1:1 blit, each clipped to both surfaces and handed to `copyRow` as the
    // destination's first pixel, the source's and the pixel count.
    template <typename CopyRow>
    void CopyUnscaled(RECT clip, RECT dest, const Surface& src, const uint16_t* srcPixels,
                      RECT from, CopyRow copyRow) {
        int offsetX = from.left - dest.left, offsetY = from.top - dest.top;
        int left = std::max<int>(clip.left, -offsetX);
        int right = std::min<int>(clip.right, src.width_ - offsetX);
        if (left >= right) return;
        for (int y = clip.top; y < clip.bottom; ++y) {
            int sy = y + offsetY;
            if (sy < 0 || sy >= src.height_) continue;
            copyRow(Row(y) + left,
                    srcPixels + static_cast<size_t>(sy) * src.width_ + left + offsetX,
                    static_cast<size_t>(right - left));
        }
    }

    void Present() {
        if (host::HasHost()) host::CurrentHost().Present(pixels_.data(), width_, height_, Pitch());
    }

    int width_, height_;
    DWORD caps_;
    std::vector<uint16_t> pixels_;
    std::vector<int> columns_;  // scratch of the scaled copy, kept between calls
    bool colorKeyed_ = false;
    uint16_t colorKey_ = 0;
    int locks_ = 0;
    HDC dc_ = nullptr;
    std::unique_ptr<Surface, Releaser> backBuffer_;
    std::unique_ptr<Surface, Releaser> zBuffer_;
};

class DirectDraw final : public win32::RefCounted<IDirectDraw2> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (faults::ShouldFail("IDirectDraw::QueryInterface")) return E_NOINTERFACE;
        if (iid == IID_IDirectDraw || iid == IID_IDirectDraw2) {
            AddRef();
            *object = static_cast<IDirectDraw2*>(this);
            return S_OK;
        }
        IUnknown* d3d = ddraw::QueryDirect3D(this, iid);
        if (!d3d) return E_NOINTERFACE;
        *object = d3d;
        return S_OK;
    }

    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface, IUnknown*) override {
        if (!desc || !surface) return DDERR_INVALIDPARAMS;
        *surface = nullptr;
        if (faults::ShouldFail("CreateSurface")) return DDERR_OUTOFMEMORY;
        DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
        if (caps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(*desc, surface);
        if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT)) {
            return DDERR_INVALIDPARAMS;
        }
        int width = static_cast<int>(desc->dwWidth), height = static_cast<int>(desc->dwHeight);
        if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSurfaceSide ||
            desc->dwHeight > kMaxSurfaceSide) {
            host::NoteFailure(
                "CreateSurface: a surface of %lu x %lu pixels cannot be made (each "
                "side is 1 to %d)",
                static_cast<unsigned long>(desc->dwWidth),
                static_cast<unsigned long>(desc->dwHeight), kMaxSurfaceSide);
            return DDERR_INVALIDPARAMS;
        }
        *surface = new Surface(width, height, caps);
        return DD_OK;
    }

    HRESULT RestoreDisplayMode() override {
        if (faults::ShouldFail("RestoreDisplayMode")) return DDERR_GENERIC;
        return DD_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD) override {
        if (faults::ShouldFail("SetCooperativeLevel")) return DDERR_GENERIC;
        return DD_OK;
    }

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
        if (faults::ShouldFail("SetDisplayMode")) return DDERR_INVALIDMODE;
        if (bitsPerPixel != 16 || !IsAllowedMode(width, height)) {
            host::NoteFailure(
                "SetDisplayMode: %lu x %lu at %lu bits is not a display mode here "
                "(320 x 240, 480 x 360, 640 x 480 or 800 x 600 at 16 bits)",
                static_cast<unsigned long>(width), static_cast<unsigned long>(height),
                static_cast<unsigned long>(bitsPerPixel));
            return DDERR_INVALIDMODE;
        }
        width_ = static_cast<int>(width);
        height_ = static_cast<int>(height);
        return DD_OK;
    }

    HRESULT GetAvailableVidMem(LPDDSCAPS, LPDWORD total, LPDWORD free) override {
        if (faults::ShouldFail("GetAvailableVidMem")) return DDERR_GENERIC;
        if (total) *total = kVideoMemoryBytes;
        if (free) *free = kVideoMemoryBytes;
        return DD_OK;
    }

private:
    HRESULT CreatePrimary(const DDSURFACEDESC& desc, LPDIRECTDRAWSURFACE* surface) {
        if (width_ == 0 || height_ == 0) return DDERR_INVALIDMODE;
        auto* primary = new Surface(width_, height_, desc.ddsCaps.dwCaps);
        if ((desc.dwFlags & DDSD_BACKBUFFERCOUNT) && desc.dwBackBufferCount >= 1) {
            DWORD backCaps = (desc.ddsCaps.dwCaps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER;
            primary->AttachBackBuffer(new Surface(width_, height_, backCaps));
        }
        *surface = primary;
        return DD_OK;
    }

    int width_ = 0, height_ = 0;
};

}  // namespace

HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW* directDraw, IUnknown*) {
    if (!directDraw) return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (faults::ShouldFail("DirectDrawCreate")) return DDERR_GENERIC;
    *directDraw = new DirectDraw();
    return DD_OK;
}

namespace ddraw {

bool ViewOf(IDirectDrawSurface* surface, SurfaceView& view) {
    if (!surface) return false;
    FinishDrawing();
    static_cast<Surface*>(surface)->View(view);
    return true;
}

bool DrawingViewOf(IDirectDrawSurface* surface, SurfaceView& view) {
    if (!surface) return false;
    static_cast<Surface*>(surface)->View(view);
    return true;
}

IDirectDrawSurface* AttachedZBuffer(IDirectDrawSurface* surface) {
    return surface ? static_cast<Surface*>(surface)->ZBuffer() : nullptr;
}

int LiveSurfaceCount() {
    return g_liveSurfaces;
}

}  // namespace ddraw
