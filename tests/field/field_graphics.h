#pragma once
// The graphics of the field tests: the devices and the scene root on the headless host in a
// scratch folder, and collision layers written as model files and loaded by the real mesh
// builder. Everything is released afterwards, as the common shutdown does with the game's
// resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "engine/scene_root.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "host/faults.h"
#include "support/test_env.h"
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

class FieldGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_screenWidth = 640;
        g_screenHeight = 480;
        g_textureType = 0;
        g_lightmapOn = 0;
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
    }
    void TearDown() override {
        // What the release of the game resources does for this topic's objects.
        FreeFaceSet(&g_actorFaces);
        FreeFaceSet(&g_cameraFaces);
        ReleaseObject(g_compassMesh);
        ShutdownGraphics();
        faults::ClearAll();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0) << "nothing of Retained Mode is left alive";
    }

    // Loads `layer` as the actors' collision mesh and builds the actors' face set from it.
    void UseActorLayer(const Layer& layer) {
        scratch_.Write("layer.x", layer.Text());
        ReleaseObject(g_actorCollisionMesh);
        ASSERT_EQ(g_d3drm->CreateMeshBuilder(&g_actorCollisionMesh), D3DRM_OK);
        ASSERT_EQ(g_actorCollisionMesh->Load(const_cast<char*>("layer"), nullptr,
                                             D3DRMLOAD_FROMFILE, nullptr, nullptr),
                  D3DRM_OK);
        ASSERT_TRUE(BuildFaceSet(&g_actorFaces, 0));
    }

    host::TestHost* host_ = nullptr;
    testenv::GameFolder scratch_;
};

}  // namespace fieldtest
