// The graphics start-up: device search, z-buffer, failure boxes and the repeatable shutdown.
#include <gtest/gtest.h>

#include "d3d/device_access.h"
#include "ddraw/surface_access.h"
#include "encoding/cp932.h"
#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "field/map_loading.h"
#include "host/faults.h"
#include "support/test_env.h"
#include "win32/win32.h"

namespace {

// Each test gets a fresh host and a 640 x 480 screen, and may leave the graphics running because
// TearDown shuts them down.
class GraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 640;
        g_screenHeight = 480;
    }
    // The shutdown has to come before the surface count, or surfaces still in use would be
    // reported as leaks. Resetting the device list keeps one test's hardware out of the next.
    void TearDown() override {
        ShutdownGraphics();
        d3d::ResetHardwareDevices();
        EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    }
    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;
};

DWORD CapsOf(IDirectDrawSurface* surface) {
    ddraw::SurfaceView view;
    // A failed view gives 0, which matches no expected caps, so the comparison fails instead of
    // reading an unfilled view.
    return ddraw::ViewOf(surface, view) ? view.caps : 0;
}

TEST_F(GraphicsDeviceTest, DeviceSearchPrefersTheSmallestDepthOfTheFirstHardwareDevice) {
    // Each inner list is one device's mask of z-buffer depths. A device offering 24 and 32 gives
    // 24. With a 24-bit device ahead of a 16-bit one the result is also 24, since a later device
    // is not preferred for its smaller depth.
    const struct {
        std::vector<d3d::HardwareDevice> devices;
        int depth;
        bool hardware;
    } cases[] = {
        {{{DDBD_16 | DDBD_32}}, 16, true},
        {{{DDBD_24 | DDBD_32}}, 24, true},
        {{{DDBD_32}}, 32, true},
        {{{DDBD_8}}, 16, true},  // none of the three: the depth stays as reset
        {{{DDBD_24}, {DDBD_16}}, 24, true},
        {{}, 16, false},
    };
    // The cases share one process, so a search result must not carry over: the 32-bit case is
    // followed by one that expects 16 again.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.devices.size() << " devices, depth " << c.depth);
        d3d::SetHardwareDevices(c.devices);
        ASSERT_TRUE(InitGraphics(nullptr));
        EXPECT_EQ(g_deviceSearch.found, c.hardware ? 1 : 0);
        EXPECT_EQ(g_deviceSearch.zBufferDepth, c.depth);
        ASSERT_NE(g_zBuffer, nullptr);
        // The z-buffer has to be where the rasterizer can use it: video memory for a hardware
        // device, system memory for a software one. The comparison is exact, so one extra caps bit
        // fails it.
        EXPECT_EQ(CapsOf(g_zBuffer),
                  DDSCAPS_ZBUFFER | (c.hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY));
        EXPECT_EQ(ddraw::AttachedZBuffer(g_backSurface), g_zBuffer);
        ASSERT_NE(g_d3dDevice, nullptr);
        EXPECT_TRUE(host_->Boxes().empty());
        ShutdownGraphics();
    }
}

TEST_F(GraphicsDeviceTest, TheFirstHardwareDeviceIsTheOneCreated) {
    d3d::SetHardwareDevices({{DDBD_16}, {DDBD_16}});
    GUID first{};
    int calls = 0;
    // Record which device the enumeration offered first.
    struct Probe {
        static HRESULT CALLBACK Callback(GUID* guid, LPSTR, LPSTR, LPD3DDEVICEDESC hw,
                                         LPD3DDEVICEDESC, LPVOID context) {
            auto* out = static_cast<std::pair<GUID*, int*>*>(context);
            // A non-zero colour model in the hardware description marks a hardware device.
            // Software devices stop at the first condition and are not counted, and only the first
            // counted device has its GUID copied.
            if (hw->dcmColorModel && (*out->second)++ == 0) *out->first = *guid;
            return D3DENUMRET_OK;
        }
    };
    // InitGraphics must run before the probe, which enumerates through the g_d3d it creates.
    ASSERT_TRUE(InitGraphics(nullptr));
    std::pair<GUID*, int*> context{&first, &calls};
    g_d3d->EnumDevices(Probe::Callback, &context);
    // Two counted devices show that the search had a real choice, so the GUID comparison below
    // means something.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(g_deviceSearch.deviceGuid == first);
}

TEST_F(GraphicsDeviceTest, WithoutHardwareTheSoftwareDevicesAreTriedInOrder) {
    d3d::SetHardwareDevices({});
    // No call is skipped and two fail, so the third attempt succeeds and the count is 3.
    faults::FailCall("CreateDevice", 0, 2);  // Ramp and MMX refuse; RGB is taken
    ASSERT_TRUE(InitGraphics(nullptr));
    EXPECT_EQ(faults::CallCount("CreateDevice"), 3);
    ShutdownGraphics();
    // Clearing also restarts the call count, so the second start is expected to reach 3 and not 6.
    // This time the fault has no limit, and the start gives up after the third device.
    faults::ClearAll();
    faults::FailCall("CreateDevice");
    EXPECT_FALSE(InitGraphics(nullptr));
    EXPECT_EQ(faults::CallCount("CreateDevice"), 3);
}

TEST_F(GraphicsDeviceTest, TheScreenOptionSizesDisplayAndZBuffer) {
    g_screenWidth = 800;
    g_screenHeight = 600;
    ASSERT_TRUE(InitGraphics(nullptr));
    ddraw::SurfaceView back, z;
    ASSERT_TRUE(ddraw::ViewOf(g_backSurface, back));
    ASSERT_TRUE(ddraw::ViewOf(g_zBuffer, z));
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 600);
    EXPECT_EQ(z.width, 800);
    EXPECT_EQ(z.height, 600);
    // A red shift of 11 belongs to the 16-bit 5-6-5 layout, where red takes the top five bits.
    EXPECT_EQ(g_pixelFormat.redShift, 11);
    // DirectDraw checks dwSize, and DDBLTFX is 25 four-byte fields, which makes 100 bytes.
    EXPECT_EQ(g_fillBltFx.dwSize, 100u);
}

TEST_F(GraphicsDeviceTest, FailuresShowTheirBoxes) {
    // The skip value is the number of calls let through before the fault. CreateSurface with 0
    // hits the primary surface and ends the start, while with 1 it hits the z-buffer and the start
    // still succeeds. Where two boxes are listed, the failing step shows its own before the
    // general one.
    const struct {
        const char* call;
        int skip;
        int screenWidth;
        std::vector<std::pair<const char*, const char*>> boxes;
    } cases[] = {
        {"DirectDrawCreate", 0, 640, {{"DirectDrawの初期化に失敗しました。", "error"}}},
        {"", 0, 0, {{"DirectDrawの初期化に失敗しました。", "error"}}},  // screen 0 x 0
        {"CreateSurface",
         0,
         640,
         {{"FAILED CreateSurface Primary", ""}, {"DirectDrawの初期化に失敗しました。", "error"}}},
        {"GetAttachedSurface",
         0,
         640,
         {{"FAILED GetAttachedSurface", ""}, {"DirectDrawの初期化に失敗しました。", "error"}}},
        {"GetSurfaceDesc",
         0,
         640,
         {{"FAILED CheckPixelFormat", ""}, {"DirectDrawの初期化に失敗しました。", "error"}}},
        {"IDirectDraw::QueryInterface", 0, 640, {{"Direct3Dの初期化に失敗しました。", "error"}}},
        {"CreateDevice", 0, 640, {{"Direct3Dの初期化に失敗しました。", "error"}}},
        {"CreateSurface", 1, 640, {}},  // the z-buffer: the game runs without one
        {"AddAttachedSurface", 0, 640, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " skip " << c.skip);
        host_ = &testenv::ResetPlatform();
        g_screenWidth = c.screenWidth;
        // The height follows at 4:3, so 640 gives 480 and 0 gives 0. The zero size makes the start
        // fail without an injected fault.
        g_screenHeight = c.screenWidth * 3 / 4;
        if (*c.call) faults::FailCall(c.call, c.skip);
        EXPECT_EQ(InitGraphics(nullptr), c.boxes.empty());
        // This has to be an ASSERT, since the loop below indexes the host's boxes by the expected
        // count.
        ASSERT_EQ(host_->Boxes().size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(host_->Boxes()[i].text, cp932::ToUtf8(c.boxes[i].first));
            EXPECT_EQ(host_->Boxes()[i].caption, cp932::ToUtf8(c.boxes[i].second));
            EXPECT_EQ(host_->Boxes()[i].flags, MB_TOPMOST);
        }
        // These checks come before the loop's own ShutdownGraphics, so they show that the failed
        // start cleaned up after itself.
        if (!c.boxes.empty()) {
            EXPECT_EQ(g_directDraw, nullptr) << "the shutdown ran";
            EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
        }
        ShutdownGraphics();
    }
}

TEST_F(GraphicsDeviceTest, ShutdownReleasesEverythingAndRepeatsHarmlessly) {
    ASSERT_TRUE(InitGraphics(nullptr));
    // Without live surfaces here, the zero count after the shutdown would prove nothing.
    EXPECT_GT(ddraw::LiveSurfaceCount(), 0);
    EXPECT_TRUE(ShutdownGraphics());
    EXPECT_EQ(ddraw::LiveSurfaceCount(), 0);
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(g_backSurface, nullptr);
    EXPECT_EQ(g_d3dDevice, nullptr);
    // The extra calls find nothing left to release and must still report success. The cursor check
    // comes last, so repeated shutdowns may not leave it hidden.
    EXPECT_TRUE(ShutdownGraphics());
    EXPECT_TRUE(ShutdownGraphics());
    EXPECT_TRUE(host_->CursorVisible());
}

TEST_F(GraphicsDeviceTest, AFailingDisplayRestoreStopsTheShutdown) {
    for (const char* call : {"SetCooperativeLevel", "RestoreDisplayMode"}) {
        SCOPED_TRACE(call);
        faults::ClearAll();
        ASSERT_TRUE(InitGraphics(nullptr));
        // The fault hits one call only. The first shutdown returns before releasing anything,
        // which keeps g_directDraw for a retry, and the second one completes.
        faults::FailCall(call, 0, 1);
        EXPECT_FALSE(ShutdownGraphics());
        EXPECT_NE(g_directDraw, nullptr) << "nothing released";
        EXPECT_TRUE(ShutdownGraphics());
        EXPECT_EQ(g_directDraw, nullptr);
    }
}

TEST_F(GraphicsDeviceTest, ShutdownReleasesTheMapLayersWithTheScene) {
    ASSERT_TRUE(InitGraphics(nullptr));
    ASSERT_TRUE(CreateScene());
    // The layers are created by hand, without loading a map. They hang under g_actorParentFrame,
    // so the scene has to exist first.
    for (IDirect3DRMFrame2** frame :
         {&g_mapFrame, &g_radarFrame, &g_lightmapFrameM, &g_lightmapFrameA, &g_overlayFrame}) {
        ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, frame), D3DRM_OK);
    }
    for (IDirect3DRMMeshBuilder2** mesh :
         {&g_mapMesh, &g_radarMesh, &g_actorCollisionMesh, &g_cameraCollisionMesh, &g_lightmapMeshM,
          &g_lightmapMeshA, &g_overlayMesh}) {
        ASSERT_EQ(g_d3drm->CreateMeshBuilder(mesh), D3DRM_OK);
    }
    // A frame holds its own reference to an added visual, so these two meshes go away only when
    // both the frame and the global pointer let go.
    g_mapFrame->AddVisual(g_mapMesh);
    g_radarFrame->AddVisual(g_radarMesh);

    EXPECT_TRUE(ShutdownGraphics());
    EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "a map layer outlived the shutdown";
    EXPECT_EQ(g_mapFrame, nullptr);
    EXPECT_EQ(g_overlayMesh, nullptr);
    EXPECT_TRUE(ShutdownGraphics());
}

}  // namespace
