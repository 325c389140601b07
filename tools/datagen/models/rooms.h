#pragma once
// The mesh files of one map: the visible room and its layers.
#include <string>
#include <vector>

#include "models/world.h"
#include "xfile/xfile.h"

namespace models {

enum Layer {
    kLayerBase,
    kLayerRadar,
    kLayerActors,
    kLayerCamera,
    kLayerLightM,
    kLayerLightA,
    kLayerOverlay
};

// "", "_v", "_j", "_c", "_m", "_a", "_n".
const char* LayerSuffix(Layer layer);
// The layers written for a map: every layer but the overlay, which only the rooms of
// OverlayRooms() have.
std::vector<Layer> LayersOf(const RoomDesign& room);

// One layer as a file holding one mesh.
xfile::File BuildLayer(const RoomDesign& room, Layer layer);
xfile::Mesh BuildLayerMesh(const RoomDesign& room, Layer layer);

// The miniature of the radar is the room at this scale.
constexpr float kRadarScale = 0.015f;
// Walls of the collision layers reach this far above the highest floor along them.
constexpr float kActorWallHeight = 12.0f;
constexpr float kCameraWallHeight = 14.0f;

}  // namespace models
