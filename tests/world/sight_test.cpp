// What the player sees of a room at 640 x 480: room 5 from the entrance a player coming from
// room 6 takes, turned towards the herb that lies in the room, and the radar with three enemies
// round the player, one of them behind. Each thing is measured by what it adds to the picture: the
// frame drawn again without it differs in so many pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field_render.h"
#include "support/golden.h"
#include "support/story_start.h"
#include "world_play.h"

namespace {

using namespace world;
using testenv::GameDriver;

// Pixels in which two pictures of the same size differ.
int Differing(const host::CapturedFrame& a, const host::CapturedFrame& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// The frame drawn again as it stands, from the game's state between two steps.
host::CapturedFrame RenderAgain(GameDriver& game) {
    RenderFieldFrame();
    return game.LastFrame();
}

TEST(Sight, RoomFiveFromItsEntranceShowsTheHerb) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    StandAt(CellOf(6), InFrontOf(kMinusX, 0, 0), AxisAwayFrom(kMinusX));
    ASSERT_TRUE(WalkUntilFadeOut(game));
    ASSERT_TRUE(ArriveInNextRoom(game));
    ASSERT_EQ(RoomOfCell(g_currentCell), 5);
    ASSERT_EQ(g_pickupKind[0], kPickupItem);
    ASSERT_EQ(g_pickupIndex[0], 2) << "the herb";
    // Turned towards the herb where the passage enters, the camera settled behind.
    Actor& player = g_actors[0];
    D3DVECTOR herb = {};
    g_pickupFrames[0]->GetPosition(g_sceneFrame, &herb);
    player.frame->SetOrientation(g_sceneFrame, player.pos.x - herb.x, 0, player.pos.z - herb.z, 0,
                                 1, 0);
    g_cameraFrame->SetPosition(player.frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < 1000; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
    game.RunSteps(1);
    const host::CapturedFrame with = RenderAgain(game);
    ASSERT_EQ(with.width, 640);
    EXPECT_EQ(golden::CheckGolden("room5_entrance_herb_640x480",
                                  golden::EncodePpm(with.pixels, 640, 0, 480)),
              "");

    g_pickupFrames[0]->SetPosition(g_sceneFrame, herb.x, 100, herb.z);
    const host::CapturedFrame without = RenderAgain(game);
    g_pickupFrames[0]->SetPosition(g_sceneFrame, herb.x, herb.y, herb.z);
    // About 20 units off, the herb must read as a thing, not as a dash of a few pixels.
    EXPECT_GT(Differing(with, without), 250);
    EXPECT_EQ(game.Quit(), 0);
}

TEST(Sight, TheRadarShowsThreeEnemiesRoundThePlayerOneBehind) {
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    // Facing +z, with two enemies ahead and one behind the camera.
    StandAt(CellOf(26), {0, 0, -2}, {0, 0, -1});
    const D3DVECTOR spots[3] = {{-7, 0, 4}, {6, 0, 7}, {2, 0, -11}};
    for (int slot = 1; slot <= 3; ++slot)
        ASSERT_TRUE(SpawnEnemy(slot, 0, spots[slot - 1].x, 0, spots[slot - 1].z));
    game.RunSteps(2);
    const host::CapturedFrame with = RenderAgain(game);
    // The lower right of the picture, where the radar hangs.
    EXPECT_EQ(golden::CheckGolden("radar_three_enemies_640x480",
                                  golden::EncodePpm(with.pixels, 640, 300, 480)),
              "");

    // Each enemy's marker, and the player's, adds a spot of its own to the picture.
    for (int slot = 0; slot <= 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        IDirect3DRMFrame* marker = g_actors[slot].markerFrame;
        D3DVECTOR at = {};
        marker->GetPosition(g_sceneFrame, &at);
        marker->SetPosition(g_sceneFrame, at.x, at.y + 100, at.z);
        const host::CapturedFrame without = RenderAgain(game);
        marker->SetPosition(g_sceneFrame, at.x, at.y, at.z);
        EXPECT_GT(Differing(with, without), 60);
    }
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
