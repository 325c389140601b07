// Direct3D immediate mode: devices on the back buffer, transformed and untransformed strips,
// materials, texture handles, render states and clip status.
#include <gtest/gtest.h>

#include <vector>

#include "d3d/d3d.h"
#include "d3d/device_access.h"
#include "ddraw/ddraw.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace {

// Puts an RGB device on the back buffer of a 320x240, 16-bit flipping chain, so what DrawPrimitive
// writes can be read back as raw pixels. SetUp builds in dependency order, and TearDown requires
// that no surface is left, so a test must release whatever surface, material or texture it takes.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
        ASSERT_EQ(dd_->SetDisplayMode(320, 240, 16), DD_OK);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        // CreateDevice refuses a target without DDSCAPS_3DDEVICE, so the chain asks for it here.
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        ASSERT_EQ(dd_->CreateSurface(&desc, &primary_, nullptr), DD_OK);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        ASSERT_EQ(primary_->GetAttachedSurface(&caps, &back_), DD_OK);
        ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D2, reinterpret_cast<void**>(&d3d_)), DD_OK);
        ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DRGBDevice, back_, &device_), D3D_OK);
    }
    // googletest runs this even when an ASSERT in SetUp failed, so later pointers may be null.
    // Release order is the reverse of creation.
    void TearDown() override {
        for (IUnknown* o : std::initializer_list<IUnknown*>{device_, d3d_, back_, primary_, dd_}) {
            if (o) o->Release();
        }
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    }

    // The index assumes rows of exactly 320 pixels, so (10, 20) is element 6410; coordinates are
    // not range-checked.
    uint16_t At(int x, int y) {
        ddraw::SurfaceView v;
        ddraw::ViewOf(back_, v);
        return v.pixels[y * 320 + x];
    }

    // Corners run top-left, top-right, bottom-left, bottom-right, the zigzag a four-vertex strip
    // needs to fill the rectangle.
    static std::vector<D3DTLVERTEX> Rect(float l, float t, float r, float b, D3DCOLOR color) {
        auto corner = [&](float x, float y, float u, float v) {
            return D3DTLVERTEX{x, y, 0.9f, 1.0f, color, 0, u, v};
        };
        return {corner(l, t, 0, 0), corner(r, t, 1, 0), corner(l, b, 0, 1), corner(r, b, 1, 1)};
    }

    IDirectDraw* dd_ = nullptr;
    IDirectDrawSurface* primary_ = nullptr;
    IDirectDrawSurface* back_ = nullptr;
    IDirect3D2* d3d_ = nullptr;
    IDirect3DDevice2* device_ = nullptr;
};

TEST_F(DeviceTest, UnknownDevicesAndSurfacesWithout3DCapsAreRefused) {
    IDirect3DDevice2* other = nullptr;
    GUID unknown{1, 2, 3, {4}};
    EXPECT_TRUE(FAILED(d3d_->CreateDevice(unknown, back_, &other)));
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* plain = nullptr;
    ASSERT_EQ(dd_->CreateSurface(&desc, &plain, nullptr), DD_OK);
    EXPECT_TRUE(FAILED(d3d_->CreateDevice(IID_IDirect3DRGBDevice, plain, &other)));
    // Still null after both refusals: neither failed call handed out a device.
    EXPECT_EQ(other, nullptr);
    plain->Release();
}

TEST_F(DeviceTest, TransformedStripsTakeTheVertexColourAndReportTheirExtents) {
    // Extents start inverted, minimum 2048 and maximum 0, so the first vertex drawn replaces both.
    D3DCLIPSTATUS status{D3DCLIPSTATUS_EXTENTS2, 0, 2048, 0, 2048, 0, 0, 0};
    device_->SetClipStatus(&status);
    std::vector<D3DTLVERTEX> quad = Rect(10, 20, 30, 40, 0xFF00FF00);
    ASSERT_EQ(
        device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_TLVERTEX, quad.data(), 4, D3DDP_WAIT),
        D3D_OK);
    // The left and top edges are filled, the right edge is not: column 30 stays 0 although the
    // extents below report the vertex value 30.
    EXPECT_EQ(At(10, 20), 0x07E0);
    EXPECT_EQ(At(29, 39), 0x07E0);
    EXPECT_EQ(At(30, 39), 0);
    EXPECT_EQ(At(9, 20), 0);
    ASSERT_EQ(device_->GetClipStatus(&status), D3D_OK);
    EXPECT_EQ(status.minx, 10);
    EXPECT_EQ(status.maxx, 30);
    EXPECT_EQ(status.miny, 20);
    EXPECT_EQ(status.maxy, 40);
    faults::FailCall("GetClipStatus");
    EXPECT_TRUE(FAILED(device_->GetClipStatus(&status)));
}

TEST_F(DeviceTest, UntransformedStripsAreLitByTheMaterialsEmissiveColourClamped) {
    IDirect3DMaterial2* material = nullptr;
    ASSERT_EQ(d3d_->CreateMaterial(&material, nullptr), D3D_OK);
    D3DMATERIAL m{};
    m.dwSize = sizeof(m);
    // In 5-6-5 steps this is red 31, green 0 and blue 0.5 * 31 = 15.5, rounded up to 16.
    m.emissive = {1.5f, -0.2f, 0.5f, 0};  // beyond 0..1 on both sides
    material->SetMaterial(&m);
    D3DMATERIALHANDLE handle = 0;
    ASSERT_EQ(material->GetHandle(device_, &handle), D3D_OK);
    EXPECT_NE(handle, 0u);
    device_->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    // Identity transform: model space is clip space; the strip covers the left half.
    std::vector<D3DVERTEX> strip = {{-1, 1, 0.5f, 0, 0, 1, 0, 0},
                                    {0, 1, 0.5f, 0, 0, 1, 1, 0},
                                    {-1, -1, 0.5f, 0, 0, 1, 0, 1},
                                    {0, -1, 0.5f, 0, 0, 1, 1, 1}};
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_VERTEX, strip.data(), 4, D3DDP_WAIT);
    // Clip x from -1 to 0 maps to pixels 0 to 160, so column 10 is inside the strip and column 200
    // outside.
    EXPECT_EQ(At(10, 120), (31 << 11) | 16);
    EXPECT_EQ(At(200, 120), 0);

    // A transform set for the frame moves what is drawn: scale x by 0.5 and shift right.
    const float m2[4][4] = {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}};
    // Vertices are row vectors with the translation in the last row: x' = 0.5x + 1 turns -1..0
    // into 0.5..1, which is pixels 240 to 320.
    d3d::SetVertexTransform(device_, m2);
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_VERTEX, strip.data(), 4, D3DDP_WAIT);
    EXPECT_EQ(At(250, 120), (31 << 11) | 16);
    // Column 250 already holds the material's colour, so white there proves that the next call
    // drew again.
    material->Release();
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_VERTEX, strip.data(), 4,
                           D3DDP_WAIT);  // a released material's handle names nothing: white
    EXPECT_EQ(At(250, 120), 0xFFFF);
}

TEST_F(DeviceTest, BlendStatesSelectTheRasterisersModes) {
    // In 5-6-5 steps the grey is (16, 32, 16) and the quad (31, 0, 0). ONE/ONE adds and saturates
    // red: (31, 32, 16). ZERO/SRCCOLOR multiplies the grey by the source: (16, 0, 0). The alpha
    // pair mixes about half of both: (24, 16, 8). The first row keeps ONE/ONE with blending off,
    // so plain red shows that the factors are ignored.
    const struct {
        DWORD alpha, src, dest;
        uint16_t expected;  // grey 0x8410 under a red quad of alpha 0x80
    } cases[] = {
        {FALSE, D3DBLEND_ONE, D3DBLEND_ONE, 0xF800},
        {TRUE, D3DBLEND_ONE, D3DBLEND_ONE, 0xFC10},
        {TRUE, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0x8000},
        {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xC208},
    };
    for (const auto& c : cases) {
        // The blend reads the target, so the grey is restored before each case.
        DDBLTFX fx{};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 0x8410;
        back_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, c.alpha);
        device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, c.src);
        device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, c.dest);
        std::vector<D3DTLVERTEX> quad = Rect(0, 0, 8, 8, 0x80FF0000);
        device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_TLVERTEX, quad.data(), 4, D3DDP_WAIT);
        uint16_t p = At(4, 4);
        // Channels are compared separately because a rounding step of 1 in red would be 2048 in
        // the packed value.
        EXPECT_NEAR(p >> 11, c.expected >> 11, 1) << c.src << "/" << c.dest;
        EXPECT_NEAR((p >> 5) & 63, (c.expected >> 5) & 63, 1) << c.src << "/" << c.dest;
        EXPECT_NEAR(p & 31, c.expected & 31, 1) << c.src << "/" << c.dest;
    }
}

TEST_F(DeviceTest, TexturesModulateAndHonourTheSurfaceKey) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 2;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    IDirectDrawSurface* surface = nullptr;
    ASSERT_EQ(dd_->CreateSurface(&desc, &surface, nullptr), DD_OK);
    ddraw::SurfaceView v;
    ddraw::ViewOf(surface, v);
    v.pixels[0] = 0xFFFF;  // top-left white, the key
    v.pixels[1] = 0xFFFF;
    v.pixels[2] = 0x001F;
    v.pixels[3] = 0x07E0;
    DDCOLORKEY key{0xFFFF, 0xFFFF};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
    IDirect3DTexture2* texture = nullptr;
    ASSERT_EQ(surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&texture)),
              S_OK);
    surface->Release();  // the texture keeps it
    D3DTEXTUREHANDLE handle = 0;
    ASSERT_EQ(texture->GetHandle(device_, &handle), D3D_OK);
    device_->SetRenderState(D3DRENDERSTATE_TEXTUREHANDLE, handle);
    std::vector<D3DTLVERTEX> quad = Rect(0, 0, 4, 4, 0xFF808080);  // half grey
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_TLVERTEX, quad.data(), 4, D3DDP_WAIT);
    // The 2x2 texture covers 4x4 pixels, so row 0 falls on the keyed white texels and the
    // background 0 stays.
    EXPECT_EQ(At(0, 0), 0) << "keyed";
    EXPECT_EQ(At(3, 0), 0) << "keyed";
    // Modulating by 0x80 takes 31 to about 15.6 and 63 to about 31.6. The shifted green value
    // still contains the red bits, so stray red would fail too.
    EXPECT_NEAR(At(0, 3), 16, 1) << "blue halved";
    EXPECT_NEAR(At(3, 3) >> 5, 32, 1) << "green halved";
    texture->Release();
    // The primary and back buffer remain; a handle still set in the render state does not keep the
    // texture's surface alive.
    EXPECT_EQ(ddraw::LiveSurfaceCount(), 2);
    // The handle of a released texture draws untextured.
    device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_TLVERTEX, quad.data(), 4, D3DDP_WAIT);
    EXPECT_EQ(At(0, 0), 0x8410);
}

TEST_F(DeviceTest, EnumerationListsHardwareDevicesThenTheThreeSoftwareOnes) {
    d3d::SetHardwareDevices({{DDBD_16}, {DDBD_24}});
    std::vector<std::pair<bool, DWORD>> seen;
    struct Ctx {
        // A nonzero colour model in the hardware description marks a hardware device, and the Z
        // depths come from the matching description. The list arrives through the context pointer
        // because a plain callback cannot capture it.
        static HRESULT CALLBACK Callback(GUID*, LPSTR, LPSTR, LPD3DDEVICEDESC hw,
                                         LPD3DDEVICEDESC sw, LPVOID context) {
            auto* list = static_cast<std::vector<std::pair<bool, DWORD>>*>(context);
            bool hardware = hw->dcmColorModel != 0;
            list->push_back(
                {hardware, hardware ? hw->dwDeviceZBufferBitDepth : sw->dwDeviceZBufferBitDepth});
            return D3DENUMRET_OK;
        }
    };
    ASSERT_EQ(d3d_->EnumDevices(Ctx::Callback, &seen), D3D_OK);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_pair(true, DDBD_16));
    EXPECT_EQ(seen[1], std::make_pair(true, DDBD_24));
    EXPECT_FALSE(seen[2].first);
    EXPECT_FALSE(seen[4].first);
    d3d::ResetHardwareDevices();
}

}  // namespace
