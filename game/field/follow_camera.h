#pragma once
// The follow camera and the radar.
#include "d3d/d3d.h"
#include "field/map_collision.h"

struct CameraBody {
    D3DVECTOR pos;  // relative to g_sceneFrame
    D3DVECTOR prevPos;
    float followDistance;  // the camera keeps at least this far from the player
    float minHeight;       // height above the player's feet
    float groundHeight;
};

extern CameraBody g_cameraBody;

// One camera step; settles the camera when run many times in a row.
void UpdateCamera(CameraBody* body, FaceSet* faces);
void ResolveCameraWallCollision(CameraBody* body, FaceSet* faces);
void FindCameraGroundHeight(CameraBody* body, FaceSet* faces);
// Hangs the radar in front of the camera, places the actors' markers and clears the actors'
// per-step rotation.
void PlaceRadarFrames();
