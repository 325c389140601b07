#include "field/follow_camera.h"

#include <cmath>

#include "actors/actor.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "field/map_loading.h"
#include "field/world_grid.h"
#include "run/run_state.h"

CameraBody g_cameraBody = {};

namespace {

constexpr float kCameraWallRadius = 0.2f;
constexpr float kCameraWallLift = 0.1f;
constexpr float kCameraFloorTolerance = 0.2f;
constexpr float kMarkerScale = 0.015f;

// The body frame's last four positions relative to the player frame, newest first.
D3DVECTOR g_bodyHistory[4] = {};

void LookAtAnchor() {
    g_cameraFrame->LookAt(g_cameraAnchorFrame, g_sceneFrame, D3DRMCONSTRAIN_Z);
}

void KeepFollowDistance(CameraBody* body, const Actor& player) {
    const float s = player.speed;
    D3DVECTOR d = {player.pos.x - body->pos.x, player.pos.y - body->pos.y,
                   player.pos.z - body->pos.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length < body->followDistance) || length == 0) return;
    float k = body->followDistance - length;
    if (k > 5 * s) k = 5 * s;
    body->pos.x -= d.x / length * k;
    body->pos.y -= d.y / length * k;
    body->pos.z -= d.z / length * k;
}

void PlaceFirstPersonCamera(const Actor& player) {
    for (int i = 3; i > 0; --i)
        g_bodyHistory[i] = g_bodyHistory[i - 1];
    g_bodyHistory[0] = {};
    if (g_playerBodyFrame) g_playerBodyFrame->GetPosition(player.frame, &g_bodyHistory[0]);
    float height = 0;
    for (const D3DVECTOR& entry : g_bodyHistory)
        height += entry.y;
    height = height / 4 + 0.1f;
    g_cameraFrame->SetPosition(player.frame, 0, height, 0.5f);
    g_cameraAnchorFrame->SetPosition(player.frame, 0, height, 0);
}

void PlaceFrameLikeMap(IDirect3DRMFrame* frame) {
    frame->SetPosition(g_mapFrame, 0, 0, 0);
    frame->SetOrientation(g_mapFrame, 0, 0, 1, 0, 1, 0);
}

}  // namespace

void UpdateCamera(CameraBody* body, FaceSet* faces) {
    const Actor& player = g_actors[0];
    const float s = player.speed;
    if (player.action != kActIdle) {
        g_cameraAnchorFrame->SetPosition(player.frame, 0, 2.0f, 3.0f);
        LookAtAnchor();
    }
    g_cameraFrame->SetPosition(g_cameraFrame, 0, 0,
                               player.action == kActDash ? 1.8f * s : 1.2f * s);
    if (player.input & kInputA) g_cameraFrame->SetPosition(g_cameraFrame, 2 * s, 0, 0);
    if (player.input & kInputD) g_cameraFrame->SetPosition(g_cameraFrame, -2 * s, 0, 0);
    body->prevPos = body->pos;
    g_cameraFrame->GetPosition(g_sceneFrame, &body->pos);
    KeepFollowDistance(body, player);
    ResolveCameraWallCollision(body, faces);
    FindCameraGroundHeight(body, faces);
    body->pos.y = body->groundHeight;
    if (body->pos.y < player.pos.y + body->minHeight) body->pos.y = player.pos.y + body->minHeight;
    if (g_firstPersonView == 0) {
        g_cameraFrame->SetPosition(g_sceneFrame, body->pos.x, body->pos.y, body->pos.z);
        g_cameraAnchorFrame->SetPosition(player.frame, 0, 2.0f, 0);
    } else {
        PlaceFirstPersonCamera(player);
    }
    LookAtAnchor();
}

void ResolveCameraWallCollision(CameraBody* body, FaceSet* faces) {
    PushOutOfWalls(&body->pos, body->prevPos, kCameraWallRadius, kCameraWallLift, faces);
}

void FindCameraGroundHeight(CameraBody* body, FaceSet* faces) {
    FindFloorHeight(body->pos.x, body->pos.y, body->pos.z, kCameraFloorTolerance, faces,
                    &body->groundHeight);
}

void PlaceRadarFrames() {
    const Actor& player = g_actors[0];
    g_radarFrame->SetPosition(g_cameraFrame, 0.65f, -0.5f - 0.012f * player.pos.y, 1.4f);
    g_radarFrame->SetOrientation(g_mapFrame, 0, 0, 1, 0, 1, 0);
    for (int slot = 0; slot < 4; ++slot) {
        const Actor& actor = g_actors[slot];
        if (!actor.active || !actor.frame || !actor.markerFrame) continue;
        actor.markerFrame->SetPosition(g_radarFrame, kMarkerScale * actor.pos.x,
                                       kMarkerScale * actor.pos.y, kMarkerScale * actor.pos.z);
        if (slot == 0) actor.markerFrame->SetOrientation(actor.frame, 0, 0, 1, 0, 1, 0);
        actor.frame->SetRotation(actor.frame, 0, 1, 0, 0);
    }
    if (g_lightmapOn == 0) return;
    if (g_lightmapFrameM) PlaceFrameLikeMap(g_lightmapFrameM);
    if (g_lightmapFrameA) PlaceFrameLikeMap(g_lightmapFrameA);
    const int room = RoomOfCell(g_currentCell);
    if (room < kRoomCount && g_roomRecords[room].overlayOn == 1 && g_overlayFrame)
        g_overlayFrame->SetPosition(g_mapFrame, 0, 0, 0);
}
