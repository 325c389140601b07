// Map loading: the layer names, the map frames, every map of the generated data set with its
// layers, and what a missing layer file leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "field/field_objects_fixture.h"
#include "field/map_loading.h"
#include "field/world_grid.h"

namespace {

namespace fs = std::filesystem;

// References held on `object` besides the caller's: 1 more when a frame shows it.
ULONG References(IUnknown* object) {
    const ULONG count = object->AddRef();
    object->Release();
    return count - 1;
}

int FaceCount(IDirect3DRMMeshBuilder2* mesh) {
    return mesh ? mesh->GetFaceCount() : -1;
}

TEST(MapPaths, EveryLayerIsTheBaseNameAndItsSuffix) {
    EXPECT_STREQ(g_mapPaths[0], "obj/map/06/01");
    EXPECT_STREQ(g_mapPaths[25], "obj/map/06/26");
    EXPECT_STREQ(g_mapPathsV[25], "obj/map/06/26_v");
    EXPECT_STREQ(g_mapPaths[77], "obj/map/06/78");
    EXPECT_STREQ(g_mapPaths[78], "obj/map/p");
    EXPECT_STREQ(g_mapPathsJ[78], "obj/map/p_j");
    EXPECT_STREQ(g_mapPaths[79], "obj/map/06/80");
    EXPECT_STREQ(g_mapPaths[80], "obj/map/06/81");
    const struct {
        const char (*table)[kMapPathBytes];
        const char* suffix;
    } layers[] = {{g_mapPaths, ""},    {g_mapPathsJ, "_j"}, {g_mapPathsC, "_c"},
                  {g_mapPathsA, "_a"}, {g_mapPathsM, "_m"}, {g_mapPathsN, "_n"},
                  {g_mapPathsV, "_v"}};
    for (const auto& layer : layers) {
        for (int i = 0; i < kMapCount; ++i) {
            EXPECT_EQ(std::string(layer.table[i]), std::string(g_mapPaths[i]) + layer.suffix);
            const char* entry = layer.table[i];
            for (size_t k = std::strlen(entry); k < kMapPathBytes; ++k)
                ASSERT_EQ(entry[k], '\0') << "NUL-padded";
        }
    }
}

class MapLoadingTest : public FieldObjectsTest {
protected:
    MapLoadingTest() : FieldObjectsTest(fieldtest::Folder::kOptionsOnly) {}
    void SetUp() override {
        if (!fs::exists(fs::path(TOLLAN_DATA_DIR) / "obj/map/compass"))
            GTEST_SKIP() << "the generated data set is not built at " << TOLLAN_DATA_DIR;
        FieldObjectsTest::SetUp();
        for (RoomRecord& r : g_roomRecords)
            r = {};
    }
    void TearDown() override {
        fs::current_path(folder_.Path());
        for (RoomRecord& r : g_roomRecords)
            r = {};
        if (g_d3drm) FieldObjectsTest::TearDown();
    }
    // Plays from the generated data set itself.
    void UseGeneratedData() { fs::current_path(TOLLAN_DATA_DIR); }
    // Plays from a scratch copy of the textures, the compass and the files of `maps`.
    void UseCopyOf(std::initializer_list<const char*> maps) {
        const fs::path data(TOLLAN_DATA_DIR);
        fs::create_directories(folder_.Path() / "obj/map/06");
        fs::copy(data / "obj/tex", folder_.Path() / "obj/tex", fs::copy_options::recursive);
        fs::copy_file(data / "obj/map/compass", folder_.Path() / "obj/map/compass");
        for (const fs::directory_entry& entry : fs::directory_iterator(data / "obj/map/06")) {
            const std::string name = entry.path().filename().string();
            for (const char* map : maps)
                if (name.rfind(map, 0) == 0)
                    fs::copy_file(entry.path(), folder_.Path() / "obj/map/06" / name);
        }
    }
};

TEST_F(MapLoadingTest, FramesHangBelowTheActorsParentAndTheCompassOnTheRadar) {
    for (int lightmap : {0, 1, 2}) {
        SCOPED_TRACE(lightmap);
        g_lightmapOn = lightmap;
        UseGeneratedData();
        ASSERT_TRUE(CreateMapFrames());
        for (IDirect3DRMFrame2* frame : {g_mapFrame, g_overlayFrame, g_radarFrame}) {
            ASSERT_NE(frame, nullptr);
            IDirect3DRMFrame* parent = nullptr;
            frame->GetParent(&parent);
            EXPECT_EQ(parent, g_actorParentFrame);
            if (parent) parent->Release();
        }
        EXPECT_EQ(g_lightmapFrameM != nullptr, lightmap != 0);
        EXPECT_EQ(g_lightmapFrameA != nullptr, lightmap != 0);
        ASSERT_NE(g_compassMesh, nullptr);
        EXPECT_GT(g_compassMesh->GetFaceCount(), 0);
        EXPECT_EQ(References(g_compassMesh), 2u) << "shown by the radar frame";
        ReleaseObject(g_compassMesh);
        ShutdownGraphics();
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
    }
    // Without the compass file the frames stand but the call fails.
    fs::current_path(folder_.Path());
    EXPECT_FALSE(CreateMapFrames());
    EXPECT_NE(g_radarFrame, nullptr);
}

TEST_F(MapLoadingTest, EveryMapLoadsWithItsLayers) {
    const struct {
        int lightmap;
        bool overlays;
    } passes[] = {{0, false}, {1, true}, {1, false}, {0, true}};
    UseGeneratedData();
    g_lightmapOn = 1;
    ASSERT_TRUE(CreateMapFrames());
    const fs::path data(TOLLAN_DATA_DIR);
    for (const auto& pass : passes) {
        g_lightmapOn = pass.lightmap;
        for (RoomRecord& r : g_roomRecords)
            r.overlayOn = pass.overlays ? 1 : 0;
        IDirect3DRMMeshBuilder2* lightmapM = g_lightmapMeshM;
        for (int m = 0; m < kMapCount; ++m) {
            SCOPED_TRACE(testing::Message() << "map " << m << " lightmap " << pass.lightmap
                                            << " overlays " << pass.overlays);
            ASSERT_TRUE(LoadMap(m));
            for (IDirect3DRMMeshBuilder2* mesh :
                 {g_mapMesh, g_radarMesh, g_actorCollisionMesh, g_cameraCollisionMesh}) {
                ASSERT_NE(mesh, nullptr);
                EXPECT_GT(mesh->GetFaceCount(), 0);
            }
            EXPECT_EQ(References(g_mapMesh), 2u);
            EXPECT_EQ(References(g_radarMesh), 2u);
            EXPECT_EQ(References(g_actorCollisionMesh), 1u) << "never shown";
            EXPECT_GT(g_actorFaces.floorCount, 0);
            EXPECT_GT(g_cameraFaces.floorCount, 0);
            EXPECT_LE(g_actorFaces.floorCount + g_actorFaces.wallCount,
                      g_actorCollisionMesh->GetFaceCount());
            if (pass.lightmap == 1) {
                EXPECT_GT(FaceCount(g_lightmapMeshM), 0);
                EXPECT_GT(FaceCount(g_lightmapMeshA), 0);
                EXPECT_EQ(References(g_lightmapMeshA), 2u);
            } else {
                EXPECT_EQ(g_lightmapMeshM, lightmapM) << "left as it was";
            }
            const bool hasOverlay = fs::exists(data / g_mapPathsN[m]);
            if (pass.overlays && hasOverlay) {
                ASSERT_NE(g_overlayMesh, nullptr);
                EXPECT_GT(g_overlayMesh->GetFaceCount(), 0);
                EXPECT_EQ(References(g_overlayMesh), 2u);
                for (int f = 0; f < g_overlayMesh->GetFaceCount(); ++f) {
                    IDirect3DRMFace* face = nullptr;
                    g_overlayMesh->GetFace(static_cast<DWORD>(f), &face);
                    IDirect3DRMTexture* texture = nullptr;
                    face->GetTexture(&texture);
                    EXPECT_NE(texture, nullptr) << "keeps its texture";
                    if (texture) texture->Release();
                    face->Release();
                }
            } else if (pass.overlays) {
                // A room flagged for an overlay it does not have: the load fails, nothing shows.
                ASSERT_NE(g_overlayMesh, nullptr);
                EXPECT_EQ(g_overlayMesh->GetFaceCount(), 0);
                EXPECT_EQ(References(g_overlayMesh), 1u);
            } else {
                EXPECT_EQ(g_overlayMesh, nullptr) << "the previous overlay is removed";
            }
        }
    }
    EXPECT_FALSE(LoadMap(-1));
    EXPECT_FALSE(LoadMap(kMapCount));
}

// The face counts of every layer of the loaded map, in loading order.
struct Layers {
    int base, radar, actor, camera, lightM, lightA, overlay;
    bool operator==(const Layers&) const = default;
};

Layers Loaded() {
    return {FaceCount(g_mapMesh),
            FaceCount(g_radarMesh),
            FaceCount(g_actorCollisionMesh),
            FaceCount(g_cameraCollisionMesh),
            FaceCount(g_lightmapMeshM),
            FaceCount(g_lightmapMeshA),
            FaceCount(g_overlayMesh)};
}

TEST_F(MapLoadingTest, AMissingLayerLeavesTheLayersBeforeItReplacedAndTheRestAsTheyWere) {
    g_lightmapOn = 1;
    g_roomRecords[1].overlayOn = 1;
    g_roomRecords[50].overlayOn = 1;
    const char* suffixes[] = {"", "_v", "_j", "_c", "_m", "_a", "_n"};
    // Maps 0 and 49 differ in the face counts of their visible and collision layers (room 50 has
    // no columns and two passages); the lightmap and overlay layers of the generated rooms are
    // alike, so map 49's are swapped for other meshes here.
    UseCopyOf({"01", "50"});
    const fs::path maps = folder_.Path() / "obj/map/06";
    fs::copy_file(maps / "50_v", maps / "50_m", fs::copy_options::overwrite_existing);
    fs::copy_file(maps / "50_c", maps / "50_a", fs::copy_options::overwrite_existing);
    fs::copy_file(maps / "50_j", maps / "50_n", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(CreateMapFrames());
    ASSERT_TRUE(LoadMap(49));
    const Layers second = Loaded();
    const int secondFloors = g_actorFaces.floorCount;
    ASSERT_TRUE(LoadMap(0));
    const Layers first = Loaded();
    const int firstFloors = g_actorFaces.floorCount;
    ASSERT_NE(firstFloors, secondFloors);
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE((&first.base)[i], (&second.base)[i]) << suffixes[i];
    }
    for (int missing = 0; missing < 7; ++missing) {
        SCOPED_TRACE(testing::Message() << "without " << suffixes[missing]);
        const fs::path file = folder_.Path() / (std::string("obj/map/06/50") + suffixes[missing]);
        const fs::path aside = file.string() + ".aside";
        fs::rename(file, aside);
        ASSERT_TRUE(LoadMap(0));
        // The collision layers and the base fail the whole load; the lightmaps and the overlay
        // are the last steps, whose results are not tested.
        EXPECT_EQ(LoadMap(49), missing >= 4);
        const Layers now = Loaded();
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(suffixes[i]);
            // Past a failed lightmap layer the overlay still loads: it is a step of its own.
            const bool replaced = i < missing || (i == 6 && missing >= 4);
            const int expected = i == missing ? 0 : replaced ? (&second.base)[i] : (&first.base)[i];
            EXPECT_EQ((&now.base)[i], expected);
        }
        // The face sets are rebuilt only when both collision layers loaded.
        EXPECT_EQ(g_actorFaces.floorCount, missing >= 4 ? secondFloors : firstFloors);
        fs::rename(aside, file);
    }
    // And once all files are back the map loads whole again.
    ASSERT_TRUE(LoadMap(49));
    EXPECT_EQ(Loaded(), second);
}

TEST_F(MapLoadingTest, ARoomWithoutItsOverlayFlagShowsNoOverlay) {
    UseCopyOf({"26", "25"});
    g_roomRecords[25].overlayOn = 1;  // room 25, map index 24
    ASSERT_TRUE(CreateMapFrames());
    ASSERT_TRUE(LoadMap(24));
    ASSERT_NE(g_overlayMesh, nullptr);
    ASSERT_TRUE(LoadMap(25));
    EXPECT_EQ(g_overlayMesh, nullptr) << "room 26's record is not flagged";
    EXPECT_EQ(g_lightmapMeshM, nullptr) << "no lightmap layers with the option off";
}

}  // namespace
