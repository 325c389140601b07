// Placeholder until this topic is built: the face sets stay empty and actors keep their places.
#include "field/map_collision.h"

FaceSet g_actorFaces = {};
FaceSet g_cameraFaces = {};

bool BuildFaceSet(FaceSet*, int) {
    return true;
}
void AllocateFaceSet(FaceSet*) {}
void FreeFaceSet(FaceSet* set) {
    *set = {};
}
void MoveActor(Actor*, FaceSet*) {}
void ResolveWallCollision(Actor*, FaceSet*) {}
void FindGroundHeight(Actor*, FaceSet*) {}
void ApplyGravity(Actor*) {}
void SeparateCharacters() {}
bool PushOutOfWalls(D3DVECTOR*, const D3DVECTOR&, float, float, const FaceSet*) {
    return false;
}
bool FindFloorHeight(float, float, float, float, const FaceSet*, float*) {
    return false;
}
bool IsPointInTriangle3D(const D3DVECTOR&, const D3DVECTOR&, const D3DVECTOR&, const D3DVECTOR&,
                         const D3DVECTOR&) {
    return false;
}
bool IsPointInTriangleXZ(float, float, float, float, float, float, float, float) {
    return false;
}
void SubtractVectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
}
void CrossVectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
}
