#pragma once
// Collision with the room: the floor and wall faces of the map's collision layers, the per-step
// collision of an actor (walls, ground, gravity, the room clamp of enemies) and the push-apart of
// overlapping actors. The camera uses the same face sets and tests with its own constants.
// The geometric tests themselves (IsPointInTriangle3D, IsPointInTriangleXZ, SubtractVectors,
// CrossVectors and the wall and floor rules) are in field/collision_geometry.h.
#include "actors/actor.h"
#include "d3drm/d3drm.h"
#include "field/collision_geometry.h"

// One triangle of a collision layer: its vertices and normal (as the mesh reports it) are taken
// once at build time, so that no face is enumerated during play.
struct CollisionFace : CollisionTriangle {
    IDirect3DRMFace* face;  // the set's reference to the mesh face
};

struct FaceSet {
    CollisionFace* floors;  // normal y above 0.5, in mesh order
    int floorCount;
    CollisionFace* walls;  // normal y within -0.5..0.5, in mesh order
    int wallCount;
};

extern FaceSet g_actorFaces;   // from the map's "_j" layer
extern FaceSet g_cameraFaces;  // from the map's "_c" layer

// source 0: g_actorCollisionMesh, 1: g_cameraCollisionMesh.
bool BuildFaceSet(FaceSet* set, int source);
void AllocateFaceSet(FaceSet* set);
// Releases every face reference and frees the lists; the set is empty afterwards.
void FreeFaceSet(FaceSet* set);

// One collision step of an actor: walls, ground height, gravity, the room clamp of enemies, and
// the frame placed at the result.
void MoveActor(Actor* actor, FaceSet* set);
void ResolveWallCollision(Actor* actor, FaceSet* set);
void FindGroundHeight(Actor* actor, FaceSet* set);
void ApplyGravity(Actor* actor);
// Pushes overlapping active actors apart (positions only).
void SeparateCharacters();

// The wall push-out shared by actors and the camera: `testLift` is the height above the position
// at which a wall's triangle is tested. True when a wall pushed.
bool PushOutOfWalls(D3DVECTOR* pos, const D3DVECTOR& prevPos, float radius, float testLift,
                    const FaceSet* set);
// The highest floor under (x, z) at most `tolerance` above y; false (height untouched) if none.
bool FindFloorHeight(float x, float y, float z, float tolerance, const FaceSet* set, float* height);
