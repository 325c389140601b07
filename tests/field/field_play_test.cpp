// The field played through the real program: each character enters room 1, walks, dashes and
// turns relative to the camera; the camera follows, orbits and keeps inside the room; the radar
// follows; collision holds the player on floors, off walls, up small rises and down from ledges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/follow_camera.h"
#include "field/game_objects.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/room_entry.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/practice_menu.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/story_start.h"
#include "win32/win32.h"
#include "xfile/xfile.h"

namespace {

using testenv::GameDriver;
using testenv::GameOptions;

constexpr float kWalk = 0.06f;

// The smallest picture: these tests look at the game's state, not at what it draws.
GameOptions Small() {
    return {.screen = 0, .lightmap = 0};
}

D3DVECTOR Minus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Length(const D3DVECTOR& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float HorizontalLength(const D3DVECTOR& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
D3DVECTOR PositionOf(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference = g_sceneFrame) {
    D3DVECTOR p = {};
    frame->GetPosition(reference, &p);
    return p;
}

// Enters the field with `character` as the character select leaves it: the character is rebuilt,
// placed at the entrance of the room the story run stands in, and the field fades in.
void EnterAs(int character) {
    g_playerCharacter = character;
    CreatePlayerCharacter();
    LoadSkillModels();
    PlacePlayerAtEntrance();
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    g_nextTickTime = timeGetTime();
}

// Starts the game, enters with `character` and runs until the fade-in has ended.
void StartPlaying(GameDriver& game, int character) {
    ASSERT_TRUE(testenv::PlayIntoField(game));
    EnterAs(character);
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, 3000,
                              "the end of "
                              "the fade-in"));
}

// Runs `steps` steps holding `key` and returns the player's move over the last of them.
D3DVECTOR HoldFor(GameDriver& game, BYTE key, int steps) {
    game.Press(key);
    D3DVECTOR before = g_actors[0].pos;
    int run = 0;
    while (run < steps) {
        before = g_actors[0].pos;
        run += game.RunSteps(1);
    }
    game.Release(key);
    return Minus(g_actors[0].pos, before);
}

TEST(FieldPlay, EachCharacterStartsInRoomOneAndWalksAtItsSpeedAwayFromTheCamera) {
    for (int character = 0; character < 4; ++character) {
        SCOPED_TRACE(testing::Message() << "character " << character);
        GameDriver game(Small());
        StartPlaying(game, character);
        const Actor& player = g_actors[0];
        EXPECT_EQ(RoomOfCell(g_currentCell), 1);
        EXPECT_EQ(player.active, 1);
        EXPECT_NEAR(player.pos.x, 0, 1e-4f);
        EXPECT_NEAR(player.pos.z, -8, 1e-4f);
        EXPECT_NEAR(player.pos.y, player.groundHeight, 0.01f);

        game.Press(VK_UP);
        game.RunSteps(10);
        EXPECT_EQ(player.action, kActWalk);
        const D3DVECTOR before = player.pos;
        const int steps = game.RunSteps(20);
        const D3DVECTOR moved = Minus(player.pos, before);
        EXPECT_NEAR(HorizontalLength(moved), steps * kWalk, 0.01f);
        const D3DVECTOR away = Minus(player.pos, g_cameraBody.pos);
        EXPECT_GT((moved.x * away.x + moved.z * away.z) / HorizontalLength(moved) /
                      HorizontalLength(away),
                  0.99f)
            << "up walks straight away from the camera";
        game.Release(VK_UP);
        game.RunSteps(1);
        EXPECT_EQ(player.action, kActIdle);
        EXPECT_EQ(game.Quit(), 0);
    }
}

TEST(FieldPlay, ASecondTapWithinTwentyStepsDashesAtTwiceTheSpeed) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    const Actor& player = g_actors[0];
    game.Press(VK_UP);
    game.RunSteps(2);
    game.Release(VK_UP);
    game.RunSteps(3);
    EXPECT_EQ(player.action, kActIdle);
    const D3DVECTOR step = HoldFor(game, VK_UP, 10);
    EXPECT_EQ(player.action, kActDash);
    EXPECT_NEAR(HorizontalLength(step), 2 * kWalk, 0.005f);
    game.RunSteps(30);
    const D3DVECTOR walk = HoldFor(game, VK_UP, 10);
    EXPECT_EQ(player.action, kActWalk) << "a tap long after the last walk start walks";
    EXPECT_NEAR(HorizontalLength(walk), kWalk, 0.005f);
}

TEST(FieldPlay, RightTurnsThePlayerUntilItWalksToTheCamerasRight) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    const D3DVECTOR step = HoldFor(game, VK_RIGHT, 90);
    const D3DVECTOR player = g_actors[0].pos;
    D3DVECTOR forward = Minus(player, g_cameraBody.pos);
    const float length = HorizontalLength(forward);
    const D3DVECTOR right = {forward.z / length, 0, -forward.x / length};
    EXPECT_GT((step.x * right.x + step.z * right.z) / HorizontalLength(step), 0.95f);
}

TEST(FieldPlay, TheCameraRestsBehindAtTheFollowDistanceAndOrbitsWithAAndD) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    game.RunSteps(60);
    const Actor& player = g_actors[0];
    const D3DVECTOR camera = PositionOf(g_cameraFrame);
    EXPECT_NEAR(camera.y, player.pos.y + g_cameraBody.minHeight, 0.01f);
    EXPECT_FLOAT_EQ(g_cameraBody.followDistance, 6.0f) << "as every room entry sets it";
    EXPECT_NEAR(Length(Minus(player.pos, camera)), g_cameraBody.followDistance, 0.05f);
    game.RunSteps(5);
    EXPECT_NEAR(PositionOf(g_cameraFrame).z, camera.z, 1e-4f) << "at rest";

    auto angle = [&] {
        D3DVECTOR d = Minus(PositionOf(g_cameraFrame), player.pos);
        return std::atan2(d.x, d.z);
    };
    const float start = angle();
    game.Press('A');
    game.RunSteps(60);
    game.Release('A');
    const float swung = angle();
    EXPECT_GT(std::fabs(swung - start), 0.3f) << "A swings the camera round the player";
    EXPECT_NEAR(Length(Minus(player.pos, PositionOf(g_cameraFrame))), g_cameraBody.followDistance,
                0.3f);

    game.Press('A');
    game.Press('D');
    game.RunSteps(60);
    EXPECT_NEAR(angle(), swung, 0.02f) << "A and D together cancel";
}

TEST(FieldPlay, TheCameraStaysInsideTheCameraLayerByTheWall) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    // Stand the player close to the room's back wall with its back to it: the camera, behind,
    // meets the camera layer's wall.
    g_roomRecords[1].visits = 1;  // no start point: the player stays where it is put
    g_actors[0].pos = {0, 0, -13.5f};
    g_actors[0].frame->SetOrientation(g_sceneFrame, 0, 0, -1, 0, 1, 0);
    PlacePlayerAtEntrance();
    game.RunSteps(30);
    float wall = -1000;
    for (int i = 0; i < g_cameraFaces.wallCount; ++i) {
        const CollisionFace& face = g_cameraFaces.walls[i];
        // The wall straight behind the player, who stands at x = 0.
        const D3DVECTOR* v = face.vertices;
        const bool behind =
            std::min({v[0].x, v[1].x, v[2].x}) < 0 && std::max({v[0].x, v[1].x, v[2].x}) > 0;
        if (face.normal.z > 0.9f && face.vertices[0].z < -10 && behind)
            wall = std::max(wall, face.vertices[0].z);
    }
    ASSERT_GT(wall, -20) << "the camera layer has a back wall facing +z";
    EXPECT_GE(PositionOf(g_cameraFrame).z, wall + 0.2f - 0.01f);
}

TEST(FieldPlay, TheRadarHangsBeforeTheCameraWithTheMarkersAtTheRoomsScale) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    HoldFor(game, VK_UP, 20);
    game.RunSteps(1);
    const Actor& player = g_actors[0];
    const D3DVECTOR radar = PositionOf(g_radarFrame, g_cameraFrame);
    EXPECT_NEAR(radar.x, 0.65f, 1e-3f);
    EXPECT_NEAR(radar.y, -0.5f - 0.012f * player.pos.y, 1e-3f);
    EXPECT_NEAR(radar.z, 1.4f, 1e-3f);
    const D3DVECTOR marker = PositionOf(player.markerFrame, g_radarFrame);
    // The marker was placed at the start of the step, from the position before the step's move.
    EXPECT_NEAR(marker.x, 0.015f * player.prevPos.x, 2e-3f);
    EXPECT_NEAR(marker.z, 0.015f * player.prevPos.z, 2e-3f);
}

// A collision layer for room 1 along the player's way from (0, 0, -8) towards +z: the ground,
// a rise of 0.8 from z = -4, the ground again beyond a ledge at z = 0, and a wall at z = 6.
std::string CraftedCollisionLayer() {
    xfile::Mesh mesh;
    mesh.name = "crafted";
    auto floor = [&](float z0, float z1, float y) {
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({-15, y, z0});
        mesh.vertices.push_back({-15, y, z1});
        mesh.vertices.push_back({15, y, z1});
        mesh.vertices.push_back({15, y, z0});
        mesh.faces.push_back({base, base + 1, base + 2, base + 3});  // clockwise seen from above
    };
    floor(-15, -4, 0);
    floor(-4, 0, 0.8f);
    floor(0, 15, 0);
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({-15, 0, 6});
    mesh.vertices.push_back({-15, 5, 6});
    mesh.vertices.push_back({15, 5, 6});
    mesh.vertices.push_back({15, 0, 6});
    mesh.faces.push_back({base, base + 1, base + 2, base + 3});  // faces -z, towards the player
    xfile::File file;
    file.meshes.push_back(mesh);
    return xfile::Write(file);
}

TEST(FieldPlay, ThePlayerStepsUpARiseFallsFromTheLedgeAndStopsAtTheWall) {
    GameOptions options = Small();
    options.beforeStart = [](const testenv::ScratchDir& data, host::TestHost&) {
        data.Write("obj/map/06/01_j", CraftedCollisionLayer());
    };
    GameDriver game(options);
    StartPlaying(game, 0);
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);  // room 1's own enemies stay out of the way
    g_firstPersonView = 1;   // up walks straight ahead
    const Actor& player = g_actors[0];
    game.Press(VK_UP);
    ASSERT_TRUE(game.RunUntil([&] { return player.pos.z > -3.9f; }, 5000, "the rise"));
    EXPECT_NEAR(player.pos.y, 0.8f, 1e-4f) << "a rise of 0.8 is stepped up at once";

    ASSERT_TRUE(game.RunUntil([&] { return player.pos.z > 0.1f; }, 5000, "the ledge"));
    EXPECT_GT(player.pos.y, 0.7f) << "over the ledge the player falls under gravity";
    const int steps = static_cast<int>(game.StepsRun());
    ASSERT_TRUE(game.RunUntil([&] { return player.pos.y == 0; }, 5000, "the landing"));
    const int fallSteps = static_cast<int>(game.StepsRun()) - steps;
    // y = 0.8 - 1.25 t^2 with t rising 0.04 a step reaches the ground near t = 0.8.
    EXPECT_GE(fallSteps, 17);
    EXPECT_LE(fallSteps, 22);

    game.RunSteps(200);
    EXPECT_NEAR(player.pos.z, 6 - player.radius, 1e-3f)
        << "the wall holds the player at its radius";
    game.Release(VK_UP);
    g_firstPersonView = 0;
}

TEST(FieldPlay, TheFadeInGivesThePlayerOneStepOfInputAtItsMidpoint) {
    GameDriver game(Small());
    ASSERT_TRUE(testenv::PlayIntoField(game));
    game.RunUntil([] { return g_gameSubState == kSubPlay; }, 3000, "the first fade-in");
    EnterAs(0);
    game.Press(VK_UP);
    int moves = 0;
    D3DVECTOR last = g_actors[0].pos;
    while (g_gameSubState == kSubFadeIn) {
        game.RunSteps(1);
        const D3DVECTOR now = g_actors[0].pos;
        if (HorizontalLength(Minus(now, last)) > 1e-4f) ++moves;
        last = now;
    }
    EXPECT_EQ(moves, 1) << "only the step at level 128 walks";
    game.RunSteps(3);
    EXPECT_GT(HorizontalLength(Minus(g_actors[0].pos, last)), 2 * kWalk) << "play walks";
}

TEST(FieldPlay, TheRingMenuOpensOnlyForAnIdlePlayerHoldingC) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    game.Press(VK_UP);
    game.RunSteps(5);
    game.Press('C');
    bool opened = false;
    for (int i = 0; i < 10; ++i) {
        game.RunSteps(1);
        opened = opened || g_gameSubState == kSubRingMenu;
    }
    EXPECT_FALSE(opened) << "not while walking";
    game.Release(VK_UP);
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubRingMenu; }, 500, "the menu"));
    EXPECT_EQ(g_actors[0].action, kActIdle);
}

TEST(FieldPlay, ANewSPressCyclesTheComboSlotOutsidePracticeAndOpensThePracticeMenuInIt) {
    GameDriver game(Small());
    StartPlaying(game, 0);
    g_selectedCombo = 0;
    for (int expected : {1, 2, 0}) {
        game.Press('S');
        game.RunSteps(5);
        game.Release('S');
        game.RunSteps(2);
        EXPECT_EQ(g_selectedCombo, expected) << "one cycle per press, however long held";
        EXPECT_EQ(g_liveRecord.comboSlot, expected);
    }
    g_practiceMode = 1;
    g_practiceMenuState = 7;
    game.Press('S');
    ASSERT_TRUE(
        game.RunUntil([] { return g_gameSubState == kSubPracticeMenu; }, 500, "the practice menu"));
    EXPECT_EQ(g_practiceMenuState, 0);
    EXPECT_EQ(g_selectedCombo, 0) << "practice mode never cycles the slot";
    game.Release('S');
    g_practiceMode = 0;
}

TEST(FieldPlay, APictureOfRoomOneWithThePlayerTheGaugesAndTheRadar) {
    GameDriver game;
    StartPlaying(game, 0);
    game.RunSteps(10);
    const host::CapturedFrame& frame = game.LastFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    const std::string failure =
        golden::CheckGolden("field_room1_640x480", golden::EncodePpm(frame.pixels, 640, 0, 480));
    EXPECT_EQ(failure, "");
}

}  // namespace
