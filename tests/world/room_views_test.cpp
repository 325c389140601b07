// The rooms at the two ends of the view, at every screen size: a camera held against a wall by
// its collision shows the wall, not the background behind it, and the far side of a room shows
// its light maps, emblem and banners as a far deeper front plane does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ddraw/surface_access.h"
#include "engine/graphics_device.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "field/field_render.h"
#include "raster/raster.h"
#include "support/golden.h"
#include "support/story_start.h"
#include "world_play.h"

namespace {

using namespace world;
using testenv::GameDriver;

constexpr float kPi = 3.14159265f;
constexpr int kScreens = 4;  // the screen option: 320 x 240 up to 800 x 600

struct Size {
    int width, height;
};
constexpr Size kSizes[kScreens] = {{320, 240}, {480, 360}, {640, 480}, {800, 600}};

// The game in play in room 1, at screen option `screen`, with its light maps.
std::unique_ptr<GameDriver> StartGame(int screen) {
    auto game = std::make_unique<GameDriver>(testenv::GameOptions{.screen = screen});
    EXPECT_TRUE(testenv::PlayIntoField(*game));
    return game;
}

// Puts the camera in `room` at (x, z), 3 above the floor, and the player on the floor at the
// follow distance before it, the way from the camera to the player turned `yaw` from +z towards
// +x; then lets the real camera step settle it.
void PutCameraAt(GameDriver& game, int room, float x, float z, float yaw) {
    const D3DVECTOR ahead = {std::sin(yaw), 0, std::cos(yaw)};
    const float height = g_cameraBody.minHeight;
    const float reach =
        std::sqrt(g_cameraBody.followDistance * g_cameraBody.followDistance - height * height);
    StandAt(CellOf(room), {x + ahead.x * reach, 0, z + ahead.z * reach}, {-ahead.x, 0, -ahead.z});
    g_cameraBody.pos = g_cameraBody.prevPos = {x, height, z};
    g_cameraFrame->SetPosition(g_sceneFrame, x, height, z);
    for (int i = 0; i < 1000; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
    game.RunSteps(2);
}

D3DVECTOR CameraDirection() {
    D3DVECTOR direction{}, up{};
    g_cameraFrame->GetOrientation(g_sceneFrame, &direction, &up);
    return direction;
}

// The frame the field draws now.
const host::CapturedFrame& Render(GameDriver& game) {
    EXPECT_TRUE(RenderFieldFrame());
    return game.LastFrame();
}

// Whether (x, y) lies under the HUD: a visible sprite or the gauge picture.
bool UnderHud(int x, int y) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    for (const OverlaySprite& sprite : g_overlaySprites) {
        if (!sprite.visible) continue;
        float left = sprite.corners[0].sx, right = left, top = sprite.corners[0].sy, bottom = top;
        for (const D3DTLVERTEX& corner : sprite.corners) {
            left = std::min(left, corner.sx), right = std::max(right, corner.sx);
            top = std::min(top, corner.sy), bottom = std::max(bottom, corner.sy);
        }
        if (px >= left && px < right && py >= top && py < bottom) return true;
    }
    const RECT& gauges = g_hudPictures[1].destination;
    return x >= gauges.left && x < gauges.right && y >= gauges.top && y < gauges.bottom;
}

// The pixels of `background` below the horizon and outside the HUD. The camera stands inside a
// room whose walls rise above it, so every view ray below the horizon meets floor or wall.
int BackgroundBelowTheWalls(const host::CapturedFrame& frame, uint16_t background) {
    const D3DVECTOR d = CameraDirection();
    const float down = -d.y / std::sqrt(d.x * d.x + d.z * d.z);
    const float aspect = static_cast<float>(frame.height) / static_cast<float>(frame.width);
    const float horizon =
        static_cast<float>(frame.height) / 2 * (1 - down / (g_viewport->GetField() * aspect));
    int count = 0;
    for (int y = static_cast<int>(std::ceil(horizon)) + 1; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.pixels[static_cast<size_t>(y) * frame.width + x] == background &&
                !UnderHud(x, y)) {
                ++count;
            }
        }
    }
    return count;
}

// The frame with the back buffer filled with `fill` instead of black before the scene is drawn,
// so that what the scene leaves uncovered shows as that colour.
const host::CapturedFrame& RenderOver(GameDriver& game, uint16_t fill) {
    const DWORD black = g_fillBltFx.dwFillColor;
    g_fillBltFx.dwFillColor = fill;
    const host::CapturedFrame& frame = Render(game);
    g_fillBltFx.dwFillColor = black;
    return frame;
}

constexpr uint16_t kMarker = raster::PackRgb565(255, 0, 255);

// Where the camera's collision holds it: 0.2 in front of the west wall of room 1 (x -15), looking
// 15 degrees off along the wall, towards +z and the room.
TEST(RoomViews, ACameraHeldAgainstAWallShowsTheWallAndNoBackgroundBelowIt) {
    for (int screen = 0; screen < kScreens; ++screen) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        auto game = StartGame(screen);
        constexpr float kYaw = 15 * kPi / 180;
        PutCameraAt(*game, 1, -14.8f, -10, kYaw);
        ASSERT_NEAR(g_cameraBody.pos.x, -14.8f, 0.005f) << "held 0.2 from the wall";
        const D3DVECTOR d = CameraDirection();
        ASSERT_NEAR(std::atan2(d.x, d.z), kYaw, 0.5f * kPi / 180) << "15 degrees off the wall";

        const host::CapturedFrame& frame = RenderOver(*game, kMarker);
        ASSERT_EQ(frame.width, kSizes[screen].width);
        EXPECT_EQ(BackgroundBelowTheWalls(frame, kMarker), 0);
        if (screen == 2) {
            const host::CapturedFrame& picture = Render(*game);
            EXPECT_EQ(golden::CheckGolden("room1_camera_at_wall_640x480",
                                          golden::EncodePpm(picture.pixels, 640, 0, 480)),
                      "");
        }
        // The count sees the fault: a front plane 0.5 before the camera cuts the wall away.
        ASSERT_EQ(g_viewport->SetFront(0.5f), D3DRM_OK);
        EXPECT_GT(BackgroundBelowTheWalls(RenderOver(*game, kMarker), kMarker), 0);
        g_viewport->SetFront(0.0f);
    }
}

// The view distance of a z-buffer code with the viewport's front distance `front`: the code
// holds 1 - z / w as a float of 12 bits of mantissa in the 16 octaves below 1.
float ViewDistance(uint16_t code, float front) {
    const int octave = code >> 12, mantissa = 4095 - (code & 4095);
    const double remaining = std::ldexp(1.0 + mantissa / 4096.0, -(octave + 1));
    const double back = g_viewport->GetBack();
    const double k = back / (back - front);
    return static_cast<float>(k * front / (k - (1 - remaining)));
}

struct Shot {
    std::vector<uint16_t> pixels, depth;
    float front;
};

Shot TakeShot(GameDriver& game) {
    Shot shot{Render(game).pixels, {}, g_viewport->GetFront()};
    ddraw::SurfaceView z;
    EXPECT_TRUE(ddraw::ViewOf(g_zBuffer, z));
    for (int y = 0; y < z.height; ++y) {
        const uint16_t* row = z.pixels + static_cast<size_t>(y) * (z.pitchBytes / 2);
        shot.depth.insert(shot.depth.end(), row, row + z.width);
    }
    return shot;
}

struct Difference {
    int region = 0;      // pixels compared: farther than kNear in both pictures
    int differing = 0;   // of them, those that differ
    int largestRun = 0;  // the most differing pixels that touch one another
};

constexpr float kNear = 4.5f;

// Where `shot` differs from `reference` beyond kNear from the camera, where both front planes
// leave the same things to draw.
Difference Compare(const Shot& shot, const Shot& reference, int width) {
    Difference out;
    std::vector<uint8_t> differs(shot.pixels.size());
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        if (reference.depth[i] == 0xFFFF ||
            ViewDistance(reference.depth[i], reference.front) < kNear ||
            ViewDistance(shot.depth[i], shot.front) < kNear) {
            continue;
        }
        ++out.region;
        if (shot.pixels[i] != reference.pixels[i]) {
            differs[i] = 1;
            ++out.differing;
        }
    }
    const int height = static_cast<int>(shot.pixels.size()) / width;
    for (size_t start = 0; start < differs.size(); ++start) {
        if (!differs[start]) continue;
        std::vector<size_t> open = {start};
        differs[start] = 0;
        int run = 0;
        while (!open.empty()) {
            const int x = static_cast<int>(open.back() % width),
                      y = static_cast<int>(open.back() / width);
            open.pop_back();
            ++run;
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    const size_t n = static_cast<size_t>(ny) * width + nx;
                    if (!differs[n]) continue;
                    differs[n] = 0;
                    open.push_back(n);
                }
            }
        }
        out.largestRun = std::max(out.largestRun, run);
    }
    return out;
}

// Room 52 has nothing standing in its floor: from its south-west corner the camera sees the
// whole room to the far corner, 42 away, with both light-map layers, the emblem 0.05 above the
// floor (over the light pool at 0.02) and the banners 0.08 before the walls.
TEST(RoomViews, TheFarSideOfARoomShowsItsLayersAsAFrontPlaneFortyTimesDeeperDoes) {
    for (int screen = 0; screen < kScreens; ++screen) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        auto game = StartGame(screen);
        PutCameraAt(*game, 52, -14.6f, -14.6f, kPi / 4);
        ASSERT_GT(std::hypot(15 - g_cameraBody.pos.x, 15 - g_cameraBody.pos.z), 41.0f);
        ASSERT_FLOAT_EQ(g_viewport->GetFront(), 0.05f) << "the game asks for 0";
        const Shot shot = TakeShot(*game);
        if (screen == 2) {
            EXPECT_EQ(golden::CheckGolden("room52_far_side_640x480",
                                          golden::EncodePpm(shot.pixels, 640, 0, 480)),
                      "");
        }
        ASSERT_EQ(g_viewport->SetFront(2.0f), D3DRM_OK);
        const Shot reference = TakeShot(*game);
        g_viewport->SetFront(0.0f);

        const Difference d = Compare(shot, reference, kSizes[screen].width);
        EXPECT_GT(d.region, kSizes[screen].width * kSizes[screen].height / 2);
        // Single pixels on the edges of clipped faces, none where a layer lies on its surface.
        EXPECT_LT(d.differing * 10000, d.region) << "fewer than 1 in 10,000 differ";
        EXPECT_LE(d.largestRun, 3);
    }
}

}  // namespace
