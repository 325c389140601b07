// Collision with the room: face sets built from collision meshes, walls, floors, gravity and
// landing, the room clamp of enemies and the push-apart of overlapping actors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "actors/actor.h"
#include "dsound/dsound.h"
#include "encoding/cp932.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "field/collision_geometry.h"
#include "field/field_objects_fixture.h"
#include "field/map_collision.h"
#include "support/sound_files.h"
#include "win32/win32.h"

namespace {

using fieldtest::Layer;

constexpr float kNear = 1e-5f;

// A standing actor of the player's size, as a new game leaves it.
Actor StandingActor(D3DVECTOR at, int slot = 0) {
    Actor a{};
    a.radius = 0.4f;
    a.gravity = 2.5f;
    a.pos = at;
    a.prevPos = at;
    a.baseHeight = at.y;
    a.groundHeight = at.y;
    a.slot = slot;
    a.active = 1;
    return a;
}

class MapCollisionTest : public FieldObjectsTest {
protected:
    MapCollisionTest() : FieldObjectsTest(fieldtest::Folder::kOptionsOnly) {}
};

TEST_F(MapCollisionTest, FaceSetKeepsFloorsAndWallsInMeshOrderAndIgnoresDownFacingFaces) {
    Layer layer;
    layer.Triangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0});     // floor
    layer.Triangle({0, 0, 0}, {0, 1, 0}, {0, 1, 1});     // wall facing +x
    layer.Triangle({0, 2, 0}, {1, 2, 0}, {0, 2, 1});     // ceiling, facing down
    layer.Triangle({0, 0, 0}, {0, 2, 0.5f}, {1, 0, 0});  // steep, normal y within 0.5
    layer.Triangle({5, 1, 5}, {5, 1.2f, 6}, {6, 1, 5});  // gentle slope: floor
    UseActorLayer(layer);
    ASSERT_EQ(g_actorFaces.floorCount, 2);
    ASSERT_EQ(g_actorFaces.wallCount, 2);
    EXPECT_FLOAT_EQ(g_actorFaces.floors[0].vertices[1].z, 1.0f);
    EXPECT_FLOAT_EQ(g_actorFaces.floors[1].vertices[0].x, 5.0f);
    EXPECT_FLOAT_EQ(g_actorFaces.walls[0].normal.x, 1.0f);
    EXPECT_FLOAT_EQ(g_actorFaces.walls[1].vertices[1].y, 2.0f);
    for (int i = 0; i < g_actorFaces.floorCount; ++i) {
        const CollisionFace& f = g_actorFaces.floors[i];
        ASSERT_NE(f.face, nullptr);
        D3DVECTOR n, v;
        f.face->GetNormal(&n);
        f.face->GetVertex(2, &v, nullptr);
        EXPECT_EQ(n.y, f.normal.y) << "the normal as the mesh reports it";
        EXPECT_EQ(v.x, f.vertices[2].x);
    }
    // A rebuild from another mesh replaces the lists and lets the old faces go.
    Layer floorOnly;
    floorOnly.Floor(-1, -1, 1, 1, 0);
    UseActorLayer(floorOnly);
    EXPECT_EQ(g_actorFaces.floorCount, 2);
    EXPECT_EQ(g_actorFaces.wallCount, 0);
    EXPECT_EQ(g_actorFaces.walls, nullptr);
}

TEST_F(MapCollisionTest, FacesThatCannotBeEnumeratedGiveTheBoxAndAnEmptySet) {
    Layer layer;
    layer.Floor(-1, -1, 1, 1, 0);
    UseActorLayer(layer);
    faults::FailCall("IDirect3DRMMeshBuilder::GetFaces");
    EXPECT_FALSE(BuildFaceSet(&g_actorFaces, 0));
    EXPECT_EQ(g_actorFaces.floorCount, 0);
    EXPECT_EQ(g_actorFaces.floors, nullptr);
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_EQ(host_->Boxes()[0].text, cp932::ToUtf8("地面フェイス登録失敗"));
    EXPECT_EQ(host_->Boxes()[0].caption, "");
    EXPECT_EQ(host_->Boxes()[0].flags, MB_TOPMOST);
    // Actors then keep their ground height and meet no walls.
    Actor a = StandingActor({0, 3, 0});
    MoveActor(&a, &g_actorFaces);
    EXPECT_FLOAT_EQ(a.pos.y, 3.0f);
}

// One MoveActor over a crafted room, from a position and the previous position of the step.
struct MoveCase {
    const char* what;
    std::function<void(Layer&)> room;
    D3DVECTOR prev, pos;
    D3DVECTOR expected;
    float expectedGround;
};

void WallFacingPlusX(Layer& l) {
    l.Floor(-5, -5, 5, 5, 0);
    l.Wall(0, -5, 0, 5, 0, 5);
}

TEST_F(MapCollisionTest, OneStepOverCraftedRooms) {
    const MoveCase cases[] = {
        {"flat floor",
         [](Layer& l) { l.Floor(-5, -5, 5, 5, 0); },
         {1, 0, 1},
         {1, 0, 1},
         {1, 0, 1},
         0},
        {"still beside a wall: pushed to exactly the radius",
         WallFacingPlusX,
         {0.3f, 0, 0},
         {0.3f, 0, 0},
         {0.4f, 0, 0},
         0},
        {"walking into a wall", WallFacingPlusX, {0.6f, 0, 0}, {0.3f, 0, 0}, {0.4f, 0, 0}, 0},
        {"walking along a wall", WallFacingPlusX, {0.3f, 0, -0.1f}, {0.3f, 0, 0}, {0.3f, 0, 0}, 0},
        {"walking away from a wall", WallFacingPlusX, {0.2f, 0, 0}, {0.3f, 0, 0}, {0.3f, 0, 0}, 0},
        {"behind a wall's plane: put in front of it",
         WallFacingPlusX,
         {-0.1f, 0, 0},
         {-0.1f, 0, 0},
         {0.4f, 0, 0},
         0},
        {"past the wall's end",
         WallFacingPlusX,
         {0.3f, 0, 5.3f},
         {0.3f, 0, 5.3f},
         {0.3f, 0, 5.3f},
         0},
        {"wall too high above the feet",
         [](Layer& l) { l.Wall(0, -5, 0, 5, 2, 5); },
         {0.3f, 0, 0},
         {0.3f, 0, 0},
         {0.3f, 0, 0},
         0},
        {"into a corner",
         [](Layer& l) {
             l.Floor(-5, -5, 5, 5, 0);
             l.Wall(0, 0, 0, 5, 0, 5);  // facing +x
             l.Wall(5, 0, 0, 0, 0, 5);  // facing +z
         },
         {0.6f, 0, 0.6f},
         {0.2f, 0, 0.2f},
         {0.4f, 0, 0.4f},
         0},
        {"step of exactly 1.0 is climbed",
         [](Layer& l) {
             l.Floor(-5, -5, 0, 5, 0);
             l.Floor(0, -5, 5, 5, 1.0f);
         },
         {-0.1f, 0, 0},
         {0.5f, 0, 0},
         {0.5f, 1.0f, 0},
         1.0f},
        {"step of 1.01 is not",
         [](Layer& l) {
             l.Floor(-5, -5, 0, 5, 0);
             l.Floor(0, -5, 5, 5, 1.01f);
         },
         {-0.1f, 0, 0},
         {0.5f, 0, 0},
         {0.5f, 0, 0},
         0},
        {"of two floors the higher within reach",
         [](Layer& l) {
             l.Floor(-5, -5, 5, 5, 0.5f);
             l.Floor(-5, -5, 5, 5, 1.4f);
             l.Floor(-5, -5, 5, 5, 2.5f);
         },
         {0, 0.5f, 0},
         {0, 0.5f, 0},
         {0, 1.4f, 0},
         1.4f},
        {"slope",
         [](Layer& l) {
             l.Quad({0, 0, -5}, {0, 0, 5}, {4, 2, 5}, {4, 2, -5});
         },
         {1.9f, 0.95f, 0},
         {2, 0.95f, 0},
         {2, 1.0f, 0},
         1.0f},
        {"gap: no floor keeps the ground height",
         [](Layer& l) {
             l.Floor(-5, -5, -1, 5, 0);
             l.Floor(1, -5, 5, 5, 0);
         },
         {-0.1f, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         0},
        {"degenerate triangle: neither floor nor wall",
         [](Layer& l) {
             l.Triangle({-1, 0, 0}, {0, 0, 0}, {1, 0, 0});
         },
         {0.1f, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        Layer layer;
        c.room(layer);
        UseActorLayer(layer);
        Actor a = StandingActor(c.pos);
        a.prevPos = c.prev;
        a.baseHeight = a.groundHeight = c.prev.y;
        IDirect3DRMFrame2* frame = nullptr;
        ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
        a.frame = frame;
        MoveActor(&a, &g_actorFaces);
        EXPECT_NEAR(a.pos.x, c.expected.x, kNear);
        EXPECT_NEAR(a.pos.y, c.expected.y, kNear);
        EXPECT_NEAR(a.pos.z, c.expected.z, kNear);
        EXPECT_NEAR(a.groundHeight, c.expectedGround, kNear);
        D3DVECTOR placed;
        a.frame->GetPosition(g_sceneFrame, &placed);
        EXPECT_EQ(placed.x, a.pos.x) << "the frame follows";
        EXPECT_EQ(placed.y, a.pos.y);
        EXPECT_EQ(placed.z, a.pos.z);
        g_actorParentFrame->DeleteChild(a.frame);
        a.frame->Release();
    }
}

TEST_F(MapCollisionTest, AfterTheFirstPushEveryWallIsTestedAgain) {
    // The first wall lies just out of reach; the second pushes the actor into its reach, and
    // the first wall's push then carries the actor past the end of the second one.
    Layer layer;
    layer.Wall(5.1f, -5, -4.9f, 5, 0, 5);  // x + z = 0.1, facing +x +z
    layer.Wall(1, 0.01f, 1, -5, 0, 5);     // x = 1, facing -x, ending at z = 0.01
    UseActorLayer(layer);
    const D3DVECTOR start = {0.7f, 0, 0};
    D3DVECTOR p = start;
    EXPECT_TRUE(PushOutOfWalls(&p, start, 0.4f, 0.4f, &g_actorFaces));
    const float s = std::sqrt(0.5f);
    // On the first wall's plane moved 0.4 out: (0.6, 0) projected onto x + z = 0.1 then along
    // the normal.
    EXPECT_NEAR(p.x, 0.35f + 0.4f * s, kNear);
    EXPECT_NEAR(p.z, -0.25f + 0.4f * s, kNear);
    EXPECT_EQ(p.y, 0.0f);
}

TEST_F(MapCollisionTest, CameraFormsUseTheirOwnRadiusLiftAndTolerance) {
    Layer layer;
    layer.Floor(-5, -5, 5, 5, 0);
    layer.Floor(-5, -5, 5, 5, 3.15f);
    layer.Wall(0, -5, 0, 5, 0, 0.2f);
    UseActorLayer(layer);
    // Tested 0.1 above: a wall 0.2 high still meets the camera standing on the floor...
    const D3DVECTOR start = {0.1f, 0, 0};
    D3DVECTOR p = start;
    EXPECT_TRUE(PushOutOfWalls(&p, start, 0.2f, 0.1f, &g_actorFaces));
    EXPECT_NEAR(p.x, 0.2f, kNear);
    // ... but not a sphere of the player's size, whose centre stands above it.
    p = start;
    EXPECT_FALSE(PushOutOfWalls(&p, start, 0.4f, 0.4f, &g_actorFaces));
    float h = -1;
    EXPECT_TRUE(FindFloorHeight(1, 3.0f, 1, 0.2f, &g_actorFaces, &h));
    EXPECT_FLOAT_EQ(h, 3.15f);
    h = -1;
    EXPECT_TRUE(FindFloorHeight(1, 2.9f, 1, 0.2f, &g_actorFaces, &h));
    EXPECT_FLOAT_EQ(h, 0.0f);
    h = -1;
    EXPECT_FALSE(FindFloorHeight(8, 2.9f, 1, 0.2f, &g_actorFaces, &h));
    EXPECT_FLOAT_EQ(h, -1.0f) << "untouched without a floor";
}

TEST_F(MapCollisionTest, WalkingOffALedgeFallsUnderGravityAndLands) {
    Layer layer;
    layer.Floor(-5, -5, 0, 5, 0);
    layer.Floor(0, -5, 5, 5, -3);
    UseActorLayer(layer);
    Actor a = StandingActor({0.5f, 0, 0});
    int steps = 0;
    while (a.fallTime > 0 || steps == 0) {
        ++steps;
        const float t = 0.04f * static_cast<float>(steps);
        MoveActor(&a, &g_actorFaces);
        if (a.fallTime > 0) {
            ASSERT_NEAR(a.pos.y, -1.25f * t * t, 1e-4f) << steps;
            ASSERT_EQ(a.baseHeight, 0.0f);
        }
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(steps, 39) << "t = 1.56 is the first step below -3";
    EXPECT_EQ(a.pos.y, -3.0f);
    EXPECT_EQ(a.baseHeight, -3.0f);
    EXPECT_EQ(a.riseSpeed, 0.0f);
    // Standing, the actor is re-landed every step.
    MoveActor(&a, &g_actorFaces);
    EXPECT_EQ(a.pos.y, -3.0f);
    EXPECT_EQ(a.fallTime, 0.0f);
}

TEST_F(MapCollisionTest, EnemiesAreHeldInsideTheRoomAndThePlayerIsNot) {
    const struct {
        int slot;
        D3DVECTOR at, expected;
    } cases[] = {
        {1, {20, 0, -20}, {15, 0, -15}},
        {3, {-15.5f, 0, 3}, {-15, 0, 3}},
        {2, {14, 0, 15}, {14, 0, 15}},
        {0, {20, 0, -20}, {20, 0, -20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Actor a = StandingActor(c.at, c.slot);
        MoveActor(&a, &g_actorFaces);
        EXPECT_EQ(a.pos.x, c.expected.x);
        EXPECT_EQ(a.pos.z, c.expected.z);
    }
}

TEST(PointInTriangle, XZTestWithEveryOrigin) {
    const struct {
        float x0, z0, x1, z1, x2, z2, px, pz;
        bool inside;
    } cases[] = {
        {0, 0, 2, 0, 0, 2, 0.5f, 0.5f, true},  // x2 - x0 = 0: from the second corner
        {0, 0, 2, 0, 0, 2, 1.5f, 1.5f, false},
        {0, 0, 2, 0, 0, 2, 1, 1, true},  // on the long edge
        {0, 0, 2, 0, 0, 2, 0, 0, true},  // a corner
        {0, 0, 2, 0, 0, 2, -0.01f, 1, false},
        {0, 0, 0, 2, 2, 2, 0.5f, 1, true},  // from the first corner
        {0, 0, 0, 2, 2, 2, 1.5f, 1, false},
        {2, 2, 0, 0, 0, 2, 0.5f, 1, true},  // the same, other orders
        {0, 2, 2, 2, 0, 0, 0.5f, 1, true},
        {1, 0, 1, 2, 3, 1, 2, 1, true},   // x1 - x0 = 0
        {0, 0, 1, 0, 2, 0, 1, 0, false},  // no area in x-z
        {1, 0, 1, 1, 1, 2, 1, 1, false},
        {1, 1, 1, 1, 1, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.z0 << " " << c.x1 << "," << c.z1 << " "
                                        << c.x2 << "," << c.z2 << " @" << c.px << "," << c.pz);
        EXPECT_EQ(IsPointInTriangleXZ(c.x0, c.z0, c.x1, c.z1, c.x2, c.z2, c.px, c.pz), c.inside);
    }
}

TEST(PointInTriangle, ThreeDimensionalTestAlongTheReferenceNormal) {
    const D3DVECTOR v0{0, 0, 0}, v1{0, 2, 0}, v2{0, 0, 2};
    const D3DVECTOR front{1, 0, 0}, back{-1, 0, 0};
    const struct {
        D3DVECTOR p, normal;
        bool inside;
    } cases[] = {
        {{0, 0.5f, 0.5f}, front, true},
        {{0.3f, 0.5f, 0.5f}, front, true},  // off the plane, seen along the normal
        {{0, 1, 1}, front, true},           // on an edge
        {{0, 1.5f, 1.5f}, front, false},
        {{0, -0.1f, 0.5f}, front, false},
        {{0, 0.5f, 0.5f}, back, false},      // the other winding
        {{0, 0.5f, 0.5f}, {0, 0, 0}, true},  // no normal: nothing is outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.y << "," << c.p.z << " n.x " << c.normal.x);
        EXPECT_EQ(IsPointInTriangle3D(c.p, v0, v1, v2, c.normal), c.inside);
    }
}

TEST(FaceClasses, ByTheNormalsHeight) {
    const struct {
        float y;
        FaceClass kind;
    } cases[] = {{1, kFaceFloor},    {0.51f, kFaceFloor},    {0.5f, kFaceWall}, {0, kFaceWall},
                 {-0.5f, kFaceWall}, {-0.51f, kFaceIgnored}, {-1, kFaceIgnored}};
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyFace({0, c.y, 0}), c.kind) << c.y;
}

TEST(WallPush, NoMotionAndNoNormalGiveNoNaN) {
    const CollisionTriangle wall{{{0, 0, -5}, {0, 5, -5}, {0, 5, 5}}, {1, 0, 0}};
    D3DVECTOR p{0.1f, 0, -4.5f};
    EXPECT_TRUE(PushOutOfWall(&p, {0.1f, 0, -4.5f}, 0.4f, 0.4f, wall));
    EXPECT_EQ(p.x, 0.4f);
    const CollisionTriangle flat{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}};
    p = {1, 0, 0};
    EXPECT_FALSE(PushOutOfWall(&p, {1, 0, 0}, 0.4f, 0.4f, flat));
    EXPECT_FALSE(PushOutOfWall(&p, {0, 0, 0}, 0.4f, 0.4f, flat));
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
}

class LandingSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetPlatform();
        g_soundOption = 1;
        ASSERT_TRUE(InitDirectSound(nullptr));
        scratch_.Write("down.wav", soundfiles::MonoWave(soundfiles::Ramp(100)));
        ASSERT_TRUE(LoadWaveFile("down.wav", &g_waveBuffers[kWaveDown]));
    }
    void TearDown() override {
        ShutdownDirectSound();
        g_soundOption = 0;
        faults::ClearAll();
    }
    testenv::GameFolder scratch_;
};

TEST_F(LandingSoundTest, OnlyALaunchedActorLandingFastPlaysTheDownSound) {
    const struct {
        const char* what;
        int action;
        float height;
        int plays;
    } cases[] = {
        {"launched, from high", kActLaunched, 2.0f, 1},
        {"launched, from low: slower than 2.0", kActLaunched, 0.5f, 0},
        {"knocked down, from high", kActKnockdown, 2.0f, 0},
        {"idle, from high", kActIdle, 2.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        faults::ClearAll();
        Actor a = StandingActor({0, c.height, 0});
        a.groundHeight = 0;
        a.action = c.action;
        for (int i = 0; i < 100; ++i)
            ApplyGravity(&a);
        EXPECT_EQ(a.pos.y, 0.0f);
        EXPECT_EQ(faults::CallCount("IDirectSoundBuffer::Play"), c.plays);
    }
}

TEST(SeparateCharacters, OverlappingActiveActorsArePushedApart) {
    const struct {
        const char* what;
        float r0, r1;
        D3DVECTOR p0, p1;
        bool active1;
        D3DVECTOR e0, e1;
    } cases[] = {
        {"0.4 and 0.8 at 1.0 end 1.4 apart",
         0.4f,
         0.8f,
         {0, 0, 0},
         {1, 0, 0},
         true,
         {-0.2f, 0, 0},
         {1.2f, 0, 0}},
        {"the same on z", 0.8f, 0.4f, {0, 0, 1}, {0, 0, 0}, true, {0, 0, 1.2f}, {0, 0, -0.2f}},
        {"height counts", 0.4f, 0.4f, {0, 0.6f, 0}, {0, 0, 0}, true, {0, 0.8f, 0}, {0, -0.2f, 0}},
        {"apart already", 0.4f, 0.8f, {0, 0, 0}, {1.3f, 0, 0}, true, {0, 0, 0}, {1.3f, 0, 0}},
        {"inactive", 0.4f, 0.8f, {0, 0, 0}, {1, 0, 0}, false, {0, 0, 0}, {1, 0, 0}},
        {"one place: no direction, no push",
         0.4f,
         0.8f,
         {2, 0, 2},
         {2, 0, 2},
         true,
         {2, 0, 2},
         {2, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Actor& a : g_actors)
            a = {};
        g_actors[0] = StandingActor(c.p0, 0);
        g_actors[0].radius = c.r0;
        g_actors[2] = StandingActor(c.p1, 2);
        g_actors[2].radius = c.r1;
        g_actors[2].active = c.active1;
        SeparateCharacters();
        EXPECT_NEAR(g_actors[0].pos.x, c.e0.x, kNear);
        EXPECT_NEAR(g_actors[0].pos.y, c.e0.y, kNear);
        EXPECT_NEAR(g_actors[0].pos.z, c.e0.z, kNear);
        EXPECT_NEAR(g_actors[2].pos.x, c.e1.x, kNear);
        EXPECT_NEAR(g_actors[2].pos.y, c.e1.y, kNear);
        EXPECT_NEAR(g_actors[2].pos.z, c.e1.z, kNear);
    }
    for (Actor& a : g_actors)
        a = {};
}

}  // namespace
