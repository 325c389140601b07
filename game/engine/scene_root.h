#pragma once
// The scene root frames, the camera and the viewport.

bool CreateScene();
