#include "field/follow_camera.h"

CameraBody g_cameraBody = {};

void UpdateCamera(CameraBody*, FaceSet*) {}
void ResolveCameraWallCollision(CameraBody*, FaceSet*) {}
void FindCameraGroundHeight(CameraBody*, FaceSet*) {}
void PlaceRadarFrames() {}
