/*
 * Gives each test a fresh Retained Mode object and an empty scene, and takes them down with a leak
 * check. SetUp is enough for tests that load models or move frames; those that draw or read pixels
 * must call CreateDevice after it, which fills the surfaces, camera and viewport. Objects made by
 * Frame and Mesh, or handed to Own, go on one list whose references TearDown drops before those of
 * the fixture's own members. Callers use these pointers without releasing them.
 */
#pragma once
// A Retained Mode object on a 320 x 240 Direct3D device with a 16-bit z-buffer, in a scratch
// folder, and helpers to place frames and read positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d/d3d.h"
#include "d3drm/d3drm.h"
#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace rmtest {

class RetainedModeTest : public ::testing::Test {
public:
    void SetUp() override {
        testenv::ResetPlatform();
        IDirect3DRM* first = nullptr;
        ASSERT_EQ(Direct3DRMCreate(&first), D3DRM_OK);
        ASSERT_EQ(first->QueryInterface(IID_IDirect3DRM2, reinterpret_cast<void**>(&rm_)), S_OK);
        // rm_ holds its own reference from QueryInterface, so the first interface can go.
        first->Release();
        ASSERT_EQ(rm_->CreateFrame(nullptr, &scene_), D3DRM_OK);
    }

    // Releases the listed objects first, then the members, with rm_ last. Members are null until
    // filled, and null ones are skipped, so this also works when CreateDevice was not called. The
    // live count is read at the end, so an object a test forgot to release fails that test here.
    void TearDown() override {
        for (IUnknown* object : owned_)
            object->Release();
        Release(viewport_);
        Release(rmDevice_);
        Release(scene_);
        Release(device_);
        Release(zBuffer_);
        Release(back_);
        Release(primary_);
        Release(d3d_);
        Release(dd_);
        Release(rm_);
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "every Retained Mode object is released";
    }

    template <class T>
    static void Release(T*& object) {
        if (object) object->Release();
        object = nullptr;
    }

    // The display chain, the Direct3D device and the Retained Mode device and viewport.
    void CreateDevice(int width = 320, int height = 240) {
        // A failed assertion returns from this function only; the calling test goes on.
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
        ASSERT_EQ(dd_->SetDisplayMode(width, height, 16), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        ASSERT_EQ(dd_->CreateSurface(&desc, &primary_, nullptr), DD_OK);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        ASSERT_EQ(primary_->GetAttachedSurface(&caps, &back_), DD_OK);
        DDSURFACEDESC z{};
        z.dwSize = sizeof(z);
        z.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_ZBUFFERBITDEPTH;
        z.dwWidth = static_cast<DWORD>(width);
        z.dwHeight = static_cast<DWORD>(height);
        z.dwZBufferBitDepth = 16;
        z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
        ASSERT_EQ(dd_->CreateSurface(&z, &zBuffer_, nullptr), DD_OK);
        // The z-buffer has the size of the display mode and is attached before the device is
        // created on the back buffer, so the device finds it there.
        ASSERT_EQ(back_->AddAttachedSurface(zBuffer_), DD_OK);
        ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D2, reinterpret_cast<void**>(&d3d_)), DD_OK);
        ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DRGBDevice, back_, &device_), D3D_OK);
        ASSERT_EQ(rm_->CreateDeviceFromD3D(d3d_, device_, &rmDevice_), D3DRM_OK);
        // camera_ is on the owned list, which is why TearDown does not release it by name.
        camera_ = Frame(scene_);
        ASSERT_EQ(rm_->CreateViewport(rmDevice_, camera_, 0, 0, rmDevice_->GetWidth(),
                                      rmDevice_->GetHeight(), &viewport_),
                  D3DRM_OK);
    }

    // A new frame below `parent`, released by the fixture.
    IDirect3DRMFrame2* Frame(IDirect3DRMFrame* parent) {
        IDirect3DRMFrame2* frame = nullptr;
        EXPECT_EQ(rm_->CreateFrame(parent, &frame), D3DRM_OK);
        owned_.push_back(frame);
        return frame;
    }

    IDirect3DRMMeshBuilder2* Mesh() {
        IDirect3DRMMeshBuilder2* mesh = nullptr;
        EXPECT_EQ(rm_->CreateMeshBuilder(&mesh), D3DRM_OK);
        owned_.push_back(mesh);
        return mesh;
    }

    // Takes over a reference the caller already holds; no reference is added.
    void Own(IUnknown* object) { owned_.push_back(object); }

    // The back buffer's pixels, tightly packed.
    std::vector<uint16_t> Pixels() const {
        ddraw::SurfaceView view;
        ddraw::ViewOf(back_, view);
        std::vector<uint16_t> pixels(static_cast<size_t>(view.width) * view.height);
        // The pitch is in bytes and a pixel takes two, hence the division by 2. A surface row may
        // be longer than the picture, and the copy drops that padding: with width 320, pixel (5,
        // 2) lands at 2 * 320 + 5 = 645.
        for (int y = 0; y < view.height; ++y) {
            for (int x = 0; x < view.width; ++x)
                pixels[static_cast<size_t>(y) * view.width + x] =
                    view.pixels[y * (view.pitchBytes / 2) + x];
        }
        return pixels;
    }

    IDirect3DRM2* rm_ = nullptr;
    IDirect3DRMFrame2* scene_ = nullptr;
    IDirect3DRMFrame2* camera_ = nullptr;
    IDirectDraw* dd_ = nullptr;
    IDirectDrawSurface* primary_ = nullptr;
    IDirectDrawSurface* back_ = nullptr;
    IDirectDrawSurface* zBuffer_ = nullptr;
    IDirect3D2* d3d_ = nullptr;
    IDirect3DDevice2* device_ = nullptr;
    IDirect3DRMDevice2* rmDevice_ = nullptr;
    IDirect3DRMViewport* viewport_ = nullptr;
    testenv::ScratchDir scratch_;

private:
    std::vector<IUnknown*> owned_;
};

inline D3DVECTOR PositionOf(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference) {
    D3DVECTOR v{};
    EXPECT_EQ(frame->GetPosition(reference, &v), D3DRM_OK);
    return v;
}

// Evaluates `actual` once, so a call can be passed. The do/while makes the three checks one
// statement; each axis may differ by up to 1e-4.
#define EXPECT_VEC_NEAR(actual, ex, ey, ez)                \
    do {                                                   \
        const D3DVECTOR v_ = (actual);                     \
        EXPECT_NEAR(v_.x, (ex), 1e-4f) << "x of " #actual; \
        EXPECT_NEAR(v_.y, (ey), 1e-4f) << "y of " #actual; \
        EXPECT_NEAR(v_.z, (ez), 1e-4f) << "z of " #actual; \
    } while (0)

}  // namespace rmtest
