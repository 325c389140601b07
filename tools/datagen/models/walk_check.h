#pragma once
// The walk check of a room's actor collision layer, with the game's own collision code
// (field/collision_geometry.h): faces are floors when their normal's y is above 0.5 and walls
// when it lies within -0.5..0.5; an actor stands on the highest floor at most 1.0 above its feet
// (keeping its height where there is none), and a wall pushes it away when its sphere (radius
// 0.4, centre 0.4 above the feet) comes nearer than the radius within the wall's triangle.
//
// Over a grid of points 0.25 apart the check floods from every start point and every open
// passage and requires that
// - each flood reaches every open passage of the room (at the passage's height level);
// - no flood leaves the room over an edge where the room has no open passage (at that side, at
//   that position, and on that floor of the grid: above 7 counts as the upper floor);
// - the room has floor everywhere inside it, every stored normal agrees with its face's winding,
//   no face points down, and every wall has walkable space in front of it;
// - every place where the game puts an actor stands on its floor (a pickup on it or half a unit
//   above it) with room around it.
#include <string>

#include "models/world.h"
#include "xfile/xfile.h"

namespace models {

// "" when the mesh passes, otherwise the first problem found.
std::string CheckWalkable(const RoomDesign& room, const xfile::Mesh& actorLayer);

// The camera's layer: normals that agree with their faces, none pointing down, and floor
// everywhere inside the room.
std::string CheckCameraLayer(const RoomDesign& room, const xfile::Mesh& cameraLayer);

}  // namespace models
