#pragma once
// The geometric rules of collision with a room, over plain triangles: which faces are floors and
// walls, the point-in-triangle tests, the push-out of a sphere from walls and the floor under a
// point. The actors, the follow camera and the data generator's walk check all use these, so that
// a room the generator accepts is a room the game walks the same way. Single precision
// throughout, in the order of operations the game has always used.
#include "d3d/d3d.h"

// A collision triangle: its three vertices and the unit normal of vertices 0, 1, 2 on their
// clockwise side (as the mesh reports it).
struct CollisionTriangle {
    D3DVECTOR vertices[3];
    D3DVECTOR normal;
};

enum FaceClass { kFaceFloor, kFaceWall, kFaceIgnored };

// By the normal's y: above 0.5 a floor, -0.5..0.5 a wall, below -0.5 (facing down) ignored.
FaceClass ClassifyFace(const D3DVECTOR& normal);

// The actors stand on floors at most this far above their feet.
constexpr float kActorGroundTolerance = 1.0f;
// A floor this far or more below the tolerance line is never found.
constexpr float kFloorSearchStart = 10000.0f;

void SubtractVectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);
void CrossVectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);

// True unless p lies outside one of the edges v0-v1, v1-v2, v2-v0 as seen along
// `referenceNormal`; points on an edge are inside.
bool IsPointInTriangle3D(const D3DVECTOR& p, const D3DVECTOR& v0, const D3DVECTOR& v1,
                         const D3DVECTOR& v2, const D3DVECTOR& referenceNormal);
// Barycentric test in the x-z plane; a triangle of no area in x-z contains no point.
bool IsPointInTriangleXZ(float x0, float z0, float x1, float z1, float x2, float z2, float px,
                         float pz);

// One wall: when the sphere of `radius` at *pos (tested `testLift` above it) comes nearer than
// `radius` to the wall within its triangle, *pos is put exactly `radius` in front of it. A wall
// the motion from `prevPos` does not go against is skipped; without motion none is. True when
// the wall pushed.
bool PushOutOfWall(D3DVECTOR* pos, const D3DVECTOR& prevPos, float radius, float testLift,
                   const CollisionTriangle& wall);

// Every wall in list order; after the first push the walk starts once more from the first wall.
// True when any wall pushed. `Face` is CollisionTriangle or a record built on it.
template <typename Face>
bool PushOutOfWallList(D3DVECTOR* pos, const D3DVECTOR& prevPos, float radius, float testLift,
                       const Face* walls, int count) {
    bool pushed = false;
    for (int i = 0; i < count; ++i) {
        const CollisionTriangle& wall = walls[i];
        if (!PushOutOfWall(pos, prevPos, radius, testLift, wall)) continue;
        if (!pushed) {
            pushed = true;
            i = -1;
        }
    }
    return pushed;
}

// The height of the floor's plane at (x, z) when its triangle contains that point in x-z.
bool FloorHeightAt(const CollisionTriangle& floor, float x, float z, float* height);

// The highest floor under (x, z) at most `tolerance` above y: the one with the smallest
// y + tolerance - h. False (height untouched) when none qualifies.
template <typename Face>
bool FindFloorInList(float x, float y, float z, float tolerance, const Face* floors, int count,
                     float* height) {
    float best = kFloorSearchStart;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        float h = 0;
        if (!FloorHeightAt(floors[i], x, z, &h)) continue;
        const float top = y + tolerance;
        if (h > top) continue;
        if (top - h < best) {
            best = top - h;
            *height = h;
            found = true;
        }
    }
    return found;
}
