#pragma once
// The scene root frames, the camera and the viewport, with the Retained Mode device's quality.
#include "d3drm/d3drm.h"

// Scene root: no parent, opaque black background; every world position is relative to it.
extern IDirect3DRMFrame2* g_sceneFrame;
// Children of the root, created in this order.
extern IDirect3DRMFrame2* g_actorParentFrame;
extern IDirect3DRMFrame2* g_cameraAnchorFrame;
extern IDirect3DRMFrame2* g_cameraFrame;
// The whole device, seen through g_cameraFrame.
extern IDirect3DRMViewport* g_viewport;

bool CreateScene();
bool CreateSceneFrames();
bool SetDeviceRenderQuality();
bool CreateMainViewport();
