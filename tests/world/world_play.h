#pragma once
// Helpers of the world's scenarios: a story run in play, the player put down in front of an exit
// of any room with the camera settled behind, and a walk through the exit into the next room.
#include <gtest/gtest.h>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/room_pickups.h"
#include "field/world_grid.h"
#include "support/game_driver.h"
#include "win32/win32.h"

namespace world {

inline bool InPlay() {
    return g_sceneIndex == kSceneField && g_gameSubState == kSubPlay && g_actors[0].active;
}

// The first cell that holds `room` (floor 0 before floor 1), or -1.
inline int CellOf(int room) {
    for (int cell = 0; cell < kCellCount; ++cell)
        if (g_worldGrid[cell] == room) return cell;
    return -1;
}

// The sides of a room, as the keys of a walk away from a camera behind the player see them.
enum Side { kPlusX, kMinusX, kPlusZ, kMinusZ };

// Where the player stands 2 before the edge of `side` at `offset` along it, `height` up, and the
// way its frame's z axis points then (the model faces its -z, towards the exit).
inline D3DVECTOR InFrontOf(Side side, float offset, float height) {
    switch (side) {
        case kPlusX:
            return {13, height, offset};
        case kMinusX:
            return {-13, height, offset};
        case kPlusZ:
            return {offset, height, 13};
        default:
            return {offset, height, -13};
    }
}

inline D3DVECTOR AxisAwayFrom(Side side) {
    switch (side) {
        case kPlusX:
            return {-1, 0, 0};
        case kMinusX:
            return {1, 0, 0};
        case kPlusZ:
            return {0, 0, -1};
        default:
            return {0, 0, 1};
    }
}

// Puts the player into the room of `cell` at `at`, its frame's z axis along `axis`, with the
// room's map loaded, no enemies, no pickups and the camera settled behind.
inline void StandAt(int cell, D3DVECTOR at, D3DVECTOR axis) {
    g_currentCell = g_previousCell = cell;
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
    HidePickups();
    LoadMap(RoomOfCell(cell) - 1);
    Actor& player = g_actors[0];
    player.action = kActIdle;
    player.animTime = 1.0f;
    player.pos = player.prevPos = at;
    player.baseHeight = player.groundHeight = at.y;
    player.fallTime = player.riseSpeed = 0;
    player.frame->SetPosition(g_sceneFrame, at.x, at.y, at.z);
    player.frame->SetOrientation(g_sceneFrame, axis.x, axis.y, axis.z, 0, 1, 0);
    g_cameraFrame->SetPosition(player.frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < 1000; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
    g_gameSubState = kSubPlay;
    g_nextTickTime = timeGetTime();
}

// Walks away from the camera until the fade-out starts; false if it does not within `steps`.
inline bool WalkUntilFadeOut(testenv::GameDriver& game, int steps = 200) {
    game.Press(VK_UP);
    const bool left = game.RunUntil([] { return g_gameSubState == kSubFadeOut; },
                                    static_cast<uint32_t>(steps * 17), "the fade-out");
    game.Release(VK_UP);
    return left;
}

// Runs the fade-out, the room's entry and the fade-in until play goes on; the first entry of a
// story room plays its event first, and a passage its door or warp cut-scene.
inline bool ArriveInNextRoom(testenv::GameDriver& game) {
    return game.RunUntil(InPlay, 90000, "play in the next room");
}

// The guardian rooms left behind: the first `beaten` of them count as left once.
inline void BeatGuardians(int beaten) {
    constexpr int kGuardians[] = {8, 12, 36, 45, 47};
    for (int i = 0; i < 5; ++i)
        g_roomRecords[kGuardians[i]].visits = i < beaten ? 1 : 0;
}

}  // namespace world
