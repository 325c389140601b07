// The models through Retained Mode itself: each character and enemy loads as an animation set,
// its named frames and meshes are found by GetNamedObject, and SetTime poses it at both ends of
// every range the game plays; rooms and characters render front faces toward the viewer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "d3drm/rm_fixture.h"
#include "models/actors.h"
#include "models/rooms.h"
#include "models/world.h"
#include "support/golden.h"
#include "support/test_env.h"
#include "xfile/xfile.h"

namespace {

using namespace models;

// TOLLAN_DUMP_MODELS=FOLDER writes each picture of these tests as FOLDER/NAME.ppm (the folder is
// made when missing); TOLLAN_DUMP_MODELS=1 writes them into the build's tests/model-dumps/.
// Nothing is written otherwise.
std::optional<std::filesystem::path> ModelDumpPath(const std::string& name) {
    const char* setting = std::getenv("TOLLAN_DUMP_MODELS");
    if (!setting || !*setting) return std::nullopt;
    std::filesystem::path folder =
        std::string(setting) == "1" ? std::filesystem::path(TOLLAN_BINARY_DIR) / "tests/model-dumps"
                                    : std::filesystem::absolute(setting);
    std::filesystem::create_directories(folder);
    return folder / (name + ".ppm");
}

void DumpPicture(const std::string& name, const std::vector<uint16_t>& pixels) {
    if (auto path = ModelDumpPath(name)) {
        std::ofstream(*path, std::ios::binary) << golden::EncodePpm(pixels, 320, 0, 240);
        std::printf("model picture %s\n", path->c_str());
    }
}

TEST(ModelDumps, GoIntoTheNamedFolderOnly) {
    testenv::ScratchDir dir;
    ::unsetenv("TOLLAN_DUMP_MODELS");
    EXPECT_FALSE(ModelDumpPath("room26"));
    ::setenv("TOLLAN_DUMP_MODELS", "dumps/here", 1);
    auto path = ModelDumpPath("room26");
    ::unsetenv("TOLLAN_DUMP_MODELS");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, std::filesystem::absolute(dir.Path() / "dumps/here/room26.ppm"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "dumps/here"));
}

class ModelsInRetainedMode : public rmtest::RetainedModeTest {
public:
    void WriteModel(const std::string& path, const xfile::File& file) {
        scratch_.Write(path, xfile::Write(file));
    }

    IDirect3DRMAnimationSet* LoadActor(const ActorSpec& spec, IDirect3DRMFrame2* parent) {
        WriteModel(spec.path, BuildActorFile(spec));
        IDirect3DRMAnimationSet* set = nullptr;
        EXPECT_EQ(rm_->CreateAnimationSet(&set), D3DRM_OK);
        Own(set);
        std::string name = spec.path;
        EXPECT_EQ(set->Load(name.data(), nullptr, 0, nullptr, nullptr, parent), D3DRM_OK) << name;
        return set;
    }

    bool Found(const std::string& name) {
        IDirect3DRMObject* object = nullptr;
        if (rm_->GetNamedObject(name.c_str(), &object) != D3DRM_OK || !object) return false;
        object->Release();
        return true;
    }

    // Counts the pixels that are not the black background.
    int LitPixels() const {
        int lit = 0;
        for (uint16_t p : Pixels())
            lit += p != 0;
        return lit;
    }

    void Draw() {
        ASSERT_EQ(viewport_->Clear(), D3DRM_OK);
        ASSERT_EQ(viewport_->Render(scene_), D3DRM_OK);
        ASSERT_EQ(rmDevice_->Update(), D3DRM_OK);
    }
};

TEST_F(ModelsInRetainedMode, CharactersShowTheirNamedFramesAndPoseAtEveryRange) {
    for (const ActorSpec& spec : PlayableCharacters()) {
        SCOPED_TRACE(spec.path);
        auto* actor = Frame(scene_);
        IDirect3DRMAnimationSet* set = LoadActor(spec, actor);
        for (const std::string& name : spec.namedFrames)
            EXPECT_TRUE(Found(name)) << name;
        for (const std::string& name : spec.namedMeshes)
            EXPECT_TRUE(Found(name)) << name;
        for (const auto& [from, to] : spec.ranges) {
            EXPECT_EQ(set->SetTime(static_cast<float>(from)), D3DRM_OK) << from;
            EXPECT_EQ(set->SetTime(static_cast<float>(to)), D3DRM_OK) << to;
        }
        // At rest the body frame is at chest height above the actor's feet.
        ASSERT_EQ(set->SetTime(1.0f), D3DRM_OK);
        IDirect3DRMObject* object = nullptr;
        ASSERT_EQ(rm_->GetNamedObject(spec.namedFrames[0].c_str(), &object), D3DRM_OK);
        IDirect3DRMFrame* body = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IDirect3DRMFrame, reinterpret_cast<void**>(&body)),
                  S_OK);
        object->Release();
        D3DVECTOR at = rmtest::PositionOf(body, actor);
        EXPECT_NEAR(at.y, 1.15f, 0.1f);
        body->Release();
        scene_->DeleteChild(actor);
    }
}

TEST_F(ModelsInRetainedMode, EnemiesPoseAtEveryRange) {
    for (const ActorSpec& spec : Enemies()) {
        SCOPED_TRACE(spec.path);
        auto* actor = Frame(scene_);
        IDirect3DRMAnimationSet* set = LoadActor(spec, actor);
        for (const auto& [from, to] : spec.ranges) {
            EXPECT_EQ(set->SetTime(static_cast<float>(from)), D3DRM_OK) << from;
            EXPECT_EQ(set->SetTime(static_cast<float>(to)), D3DRM_OK) << to;
        }
        scene_->DeleteChild(actor);
    }
}

// The camera at the player's entrance from room 25 into room 26 (at -x, looking +x) sees walls
// and floor all round: the room's faces turn their fronts to the inside.
TEST_F(ModelsInRetainedMode, ARoomSeenFromInsideFillsTheView) {
    CreateDevice();
    viewport_->SetBack(200.0f);
    viewport_->SetField(0.8f);
    const RoomDesign& room = RoomByMap(25);
    WriteModel("room", BuildLayer(room, kLayerBase));
    auto* mesh = Mesh();
    ASSERT_EQ(mesh->Load(const_cast<char*>("room"), nullptr, 0, nullptr, nullptr), D3DRM_OK);
    Frame(scene_)->AddVisual(mesh);
    camera_->SetPosition(scene_, -12, 3, 0);
    camera_->SetOrientation(scene_, 1, -0.2f, 0, 0, 1, 0);
    Draw();
    // Everything but the open sky above the walls.
    EXPECT_GT(LitPixels(), 320 * 240 * 7 / 10);
    DumpPicture("room26", Pixels());
}

// Each character seen from the front, 4 units away at chest height, covers a figure's share of
// the view: its faces are front-facing toward a viewer in front of it (the model faces -z).
TEST_F(ModelsInRetainedMode, CharactersSeenFromTheFrontAreSolid) {
    CreateDevice();
    viewport_->SetBack(100.0f);
    viewport_->SetField(0.5f);
    camera_->SetPosition(scene_, 0, 1.0f, -4);
    camera_->SetOrientation(scene_, 0, 0, 1, 0, 1, 0);
    for (const ActorSpec& spec : PlayableCharacters()) {
        auto* actor = Frame(scene_);
        IDirect3DRMAnimationSet* set = LoadActor(spec, actor);
        ASSERT_EQ(set->SetTime(1.0f), D3DRM_OK);
        Draw();
        EXPECT_GT(LitPixels(), 2000) << spec.path;
        DumpPicture(spec.body.prefix, Pixels());
        scene_->DeleteChild(actor);
    }
}

}  // namespace
