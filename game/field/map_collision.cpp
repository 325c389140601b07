/*
 * Turns a map's collision meshes into lists of floor and wall triangles and moves actors against
 * them. BuildFaceSet has to fill a set before the tests can find anything in it. MoveActor then
 * keeps a fixed order: walls push the position, the ground is looked up at the new place, and
 * gravity sets the height against that ground. SeparateCharacters changes positions alone and
 * places no frame.
 */
#include "field/map_collision.h"

#include <cmath>

#include "engine/graphics_device.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "field/map_loading.h"
#include "win32/win32.h"

FaceSet g_actorFaces = {};
FaceSet g_cameraFaces = {};

namespace {

constexpr float kGravityTimeStep = 0.04f;
constexpr float kLandingSoundSpeed = -2.0f;
constexpr float kRoomClamp = 15.0f;

// The face's class; a face with fewer than three vertices takes part in no test.
FaceClass ClassOf(IDirect3DRMFace* face, D3DVECTOR* normal) {
    if (face->GetVertexCount() < 3 || FAILED(face->GetNormal(normal))) return kFaceIgnored;
    return ClassifyFace(*normal);
}

// Keeps `face` (the set takes over the caller's reference) with its geometry.
void StoreFace(CollisionFace* slot, IDirect3DRMFace* face, const D3DVECTOR& normal) {
    // The tests know triangles only, so a face with more vertices counts with its first three.
    slot->face = face;
    slot->normal = normal;
    for (DWORD i = 0; i < 3; ++i)
        face->GetVertex(i, &slot->vertices[i], nullptr);
}

float ClampToRoom(float v) {
    if (v < -kRoomClamp) return -kRoomClamp;
    if (v > kRoomClamp) return kRoomClamp;
    return v;
}

}  // namespace

bool BuildFaceSet(FaceSet* set, int source) {
    FreeFaceSet(set);
    set->floorCount = 0;
    set->wallCount = 0;
    IDirect3DRMMeshBuilder2* mesh = source == 0 ? g_actorCollisionMesh : g_cameraCollisionMesh;
    IDirect3DRMFaceArray* faces = nullptr;
    if (!mesh || FAILED(mesh->GetFaces(&faces))) {
        MessageBoxA(nullptr, "地面フェイス登録失敗", "", MB_TOPMOST);
        return false;
    }
    const DWORD count = faces->GetSize();
    // The first pass only counts, so that the lists can be allocated at their exact size.
    // GetElement hands out a reference, which is given back here for each face.
    for (DWORD i = 0; i < count; ++i) {
        IDirect3DRMFace* face = nullptr;
        if (FAILED(faces->GetElement(i, &face)) || !face) continue;
        D3DVECTOR normal;
        const FaceClass kind = ClassOf(face, &normal);
        if (kind == kFaceFloor) ++set->floorCount;
        if (kind == kFaceWall) ++set->wallCount;
        face->Release();
    }
    AllocateFaceSet(set);
    int floors = 0;
    int walls = 0;
    for (DWORD i = 0; i < count; ++i) {
        IDirect3DRMFace* face = nullptr;
        if (FAILED(faces->GetElement(i, &face)) || !face) continue;
        D3DVECTOR normal;
        const FaceClass kind = ClassOf(face, &normal);
        // The bound on each list keeps the writes inside the counted size should a face's class
        // differ from the first pass. A stored face keeps its reference; the rest give it back.
        if (kind == kFaceFloor && floors < set->floorCount) {
            StoreFace(&set->floors[floors++], face, normal);
        } else if (kind == kFaceWall && walls < set->wallCount) {
            StoreFace(&set->walls[walls++], face, normal);
        } else {
            face->Release();
        }
    }
    set->floorCount = floors;
    set->wallCount = walls;
    faces->Release();
    return true;
}

void AllocateFaceSet(FaceSet* set) {
    set->floors = set->floorCount > 0 ? new CollisionFace[set->floorCount]() : nullptr;
    set->walls = set->wallCount > 0 ? new CollisionFace[set->wallCount]() : nullptr;
}

void FreeFaceSet(FaceSet* set) {
    // The counts must still match the lists here, as they say how many references to release.
    for (int i = 0; set->floors && i < set->floorCount; ++i)
        ReleaseObject(set->floors[i].face);
    for (int i = 0; set->walls && i < set->wallCount; ++i)
        ReleaseObject(set->walls[i].face);
    delete[] set->floors;
    delete[] set->walls;
    *set = {};
}

void MoveActor(Actor* actor, FaceSet* set) {
    ResolveWallCollision(actor, set);
    // Runs after the wall push, so the floor is the one under the pushed position. With no floor
    // found, groundHeight keeps its last value.
    FindGroundHeight(actor, set);
    ApplyGravity(actor);
    if (actor->slot > 0) {
        actor->pos.x = ClampToRoom(actor->pos.x);
        actor->pos.z = ClampToRoom(actor->pos.z);
    }
    if (actor->frame)
        actor->frame->SetPosition(g_sceneFrame, actor->pos.x, actor->pos.y, actor->pos.z);
}

void ResolveWallCollision(Actor* actor, FaceSet* set) {
    // The sphere's centre stands one radius above the feet.
    PushOutOfWalls(&actor->pos, actor->prevPos, actor->radius, actor->radius, set);
}

void FindGroundHeight(Actor* actor, FaceSet* set) {
    FindFloorHeight(actor->pos.x, actor->pos.y, actor->pos.z, kActorGroundTolerance, set,
                    &actor->groundHeight);
}

void ApplyGravity(Actor* actor) {
    const float g = actor->gravity;
    const float v = actor->riseSpeed;
    const float t = actor->fallTime + kGravityTimeStep;
    actor->fallTime = t;
    // The height is worked out from the launch values, not from the last y: base plus v t minus
    // half g t squared. A standing actor with g 2.5 gets t 0.04, sinks 0.002, is put back on the
    // ground below and starts again at t 0. Once the floor is gone, t grows and the fall speeds
    // up.
    const float y = v * t - g * t * t / 2.0f + actor->baseHeight;
    actor->pos.y = y;
    if (y > actor->groundHeight) return;
    // From rest with g 2.5 the speed passes -2 after t 0.8, a drop of 0.8.
    if (v - g * t < kLandingSoundSpeed && actor->action == kActLaunched) PlayWave(kWaveDown);
    actor->pos.y = actor->groundHeight;
    actor->baseHeight = actor->groundHeight;
    actor->fallTime = 0.0f;
    actor->riseSpeed = 0.0f;
}

void SeparateCharacters() {
    for (int i = 0; i < 4; ++i) {
        Actor& a = g_actors[i];
        if (!a.active) continue;
        const D3DVECTOR from = a.pos;  // not refreshed by this actor's own pushes below
        for (int j = 0; j < 4; ++j) {
            Actor& b = g_actors[j];
            if (j == i || !b.active) continue;
            D3DVECTOR d;
            SubtractVectors(&d, &from, &b.pos);
            const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            const float reach = a.radius + b.radius;
            // Two actors at one point have no direction to part along; any chosen one would be
            // arbitrary, and their own next moves set them apart.
            if (!(distance < reach) || !(distance > 0.0f)) continue;
            // Each of the two moves by the whole overlap: radii 0.4 and 0.8 at distance 1.0
            // overlap by 0.2 and end 1.4 apart. With no other actor near, the same pair in reverse
            // order is then out of reach and pushes no more.
            const float overlap = reach - distance;
            const D3DVECTOR push = {d.x / distance * overlap, d.y / distance * overlap,
                                    d.z / distance * overlap};
            a.pos = {a.pos.x + push.x, a.pos.y + push.y, a.pos.z + push.z};
            b.pos = {b.pos.x - push.x, b.pos.y - push.y, b.pos.z - push.z};
        }
    }
}

bool PushOutOfWalls(D3DVECTOR* pos, const D3DVECTOR& prevPos, float radius, float testLift,
                    const FaceSet* set) {
    return PushOutOfWallList(pos, prevPos, radius, testLift, set->walls, set->wallCount);
}

bool FindFloorHeight(float x, float y, float z, float tolerance, const FaceSet* set,
                     float* height) {
    return FindFloorInList(x, y, z, tolerance, set->floors, set->floorCount, height);
}
