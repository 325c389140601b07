#pragma once
// The graphics started on the headless host in a game folder, as the game's start-up leaves
// them, for tests of the field's objects without the main loop; the common shutdown releases
// everything afterwards. The folder holds the generated data set, or only options of its own for
// tests that lay out their files themselves, such as collision layers written as model files
// and loaded by the real mesh builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3drm/d3drm.h"
#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "host/faults.h"
#include "scenes/new_game.h"
#include "support/test_env.h"
#include "win32/keyboard.h"
#include "win32/timer.h"
#include "xfile/xfile.h"

namespace fieldtest {

// A collision layer under construction: triangles in mesh order.
struct Layer {
    std::vector<xfile::Vector3> vertices;

    void Triangle(xfile::Vector3 a, xfile::Vector3 b, xfile::Vector3 c) {
        vertices.insert(vertices.end(), {a, b, c});
    }
    // A flat convex quad of corners running clockwise seen from its front.
    void Quad(xfile::Vector3 a, xfile::Vector3 b, xfile::Vector3 c, xfile::Vector3 d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A floor at height y over x0..x1, z0..z1 (x0 < x1, z0 < z1), facing up.
    void Floor(float x0, float z0, float x1, float z1, float y) {
        Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    }
    // A vertical wall from (ax, az) to (bx, bz), from y0 up to y1, facing the right-hand side of
    // that direction seen from above (x to the right, z up).
    void Wall(float ax, float az, float bx, float bz, float y0, float y1) {
        Quad({ax, y0, az}, {ax, y1, az}, {bx, y1, bz}, {bx, y0, bz});
    }

    std::string Text() const {
        xfile::File file;
        xfile::Mesh mesh;
        mesh.name = "layer";
        mesh.vertices = vertices;
        for (uint32_t i = 0; i + 2 < vertices.size(); i += 3)
            mesh.faces.push_back({i, i + 1, i + 2});
        file.meshes.push_back(mesh);
        return xfile::Write(file);
    }
};

// What the game folder holds when the graphics start.
enum class Folder {
    kGeneratedData,  // the generated data set with its options
    kOptionsOnly,    // 640 x 480 without texture filtering or light maps, and nothing else
};

}  // namespace fieldtest

class FieldObjectsTest : public ::testing::Test {
protected:
    explicit FieldObjectsTest(fieldtest::Folder folder = fieldtest::Folder::kGeneratedData)
        : contents_(folder) {}

    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        if (contents_ == fieldtest::Folder::kGeneratedData)
            folder_.LinkGeneratedData();
        else
            folder_.Write("dat/opt.dat", "[option]\nscreen=2\ntexturetype=0\nlightmap=0\n");
        LoadOptions();
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
    }
    void TearDown() override {
        ShutdownGraphics();
        faults::ClearAll();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "every Retained Mode object is released";
    }

    // Loads `layer` as the actors' collision mesh and builds the actors' face set from it.
    void UseActorLayer(const fieldtest::Layer& layer) {
        folder_.Write("layer.x", layer.Text());
        ReleaseObject(g_actorCollisionMesh);
        ASSERT_EQ(g_d3drm->CreateMeshBuilder(&g_actorCollisionMesh), D3DRM_OK);
        ASSERT_EQ(g_actorCollisionMesh->Load(const_cast<char*>("layer"), nullptr,
                                             D3DRMLOAD_FROMFILE, nullptr, nullptr),
                  D3DRM_OK);
        ASSERT_TRUE(BuildFaceSet(&g_actorFaces, 0));
    }

    // Runs the scenes as the main loop does, story chosen in the title's menu with X held and the
    // first character confirmed, until the field is entered (with its fade-in to come). The
    // picture scenes wait for their frame time on the clock.
    void StartStoryThroughTheTitle() {
        ResetPictureScenes();
        g_sceneIndex = kSceneTitle;  // as the start-up leaves it
        host_->busyWaitReads = 1000;
        win32::SetKeyDown('X', true);
        for (int turn = 0; turn < 60000 && g_sceneIndex != kSceneField; ++turn) {
            ASSERT_TRUE(g_sceneTable[g_sceneIndex]());
            Sleep(1);
        }
        win32::SetKeyDown('X', false);
        host_->busyWaitReads = 0;
        ASSERT_TRUE(host_->Boxes().empty());
        ASSERT_EQ(g_sceneIndex, kSceneField);
    }

    testenv::GameFolder folder_;
    host::TestHost* host_ = nullptr;

private:
    fieldtest::Folder contents_;
};
