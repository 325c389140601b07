// Every model file of the generated data set loads through Retained Mode: meshes with their
// textures, characters with their frames and animations, posed at the rest time.
#include <filesystem>
#include <fstream>

#include "rm_fixture.h"

namespace {

namespace fs = std::filesystem;

class GeneratedModelsTest : public rmtest::RetainedModeTest {};

// A file shorter than four bytes, or one that does not open, leaves the stream failed, so it
// counts as no model.
bool IsModelFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in && std::string(magic, 4) == "xof ";
}

TEST_F(GeneratedModelsTest, EveryModelLoads) {
    const fs::path data(TOLLAN_DATA_DIR);
    if (!fs::exists(data / "obj")) GTEST_SKIP() << "no generated data at " << TOLLAN_DATA_DIR;
    // The names passed to Load start with obj/, so the working directory has to be the data
    // folder.
    fs::current_path(data);
    int models = 0;
    for (const auto& entry : fs::recursive_directory_iterator("obj")) {
        if (!entry.is_regular_file() || !IsModelFile(entry.path())) continue;
        std::string name = entry.path().generic_string();
        // Load gets the name without its .x ending, so obj/a.x becomes obj/a; a model with another
        // ending keeps its full name.
        if (entry.path().extension() == ".x") name.resize(name.size() - 2);
        SCOPED_TRACE(name);
        ++models;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // The word anywhere in the file decides: with it the file loads as a character, otherwise
        // as one mesh.
        if (text.find("AnimationSet") != std::string::npos) {
            auto* actor = Frame(scene_);
            IDirect3DRMAnimationSet* set = nullptr;
            ASSERT_EQ(rm_->CreateAnimationSet(&set), D3DRM_OK);
            Own(set);
            EXPECT_EQ(set->Load(name.data(), nullptr, 0, nullptr, nullptr, actor), D3DRM_OK);
            EXPECT_EQ(set->SetTime(1.0f), D3DRM_OK);
            IDirect3DRMFrameArray* children = nullptr;
            actor->GetChildren(&children);
            EXPECT_GT(children->GetSize(), 0u) << "the model hangs below the frame";
            children->Release();
            // Detaches the finished character so the scene does not grow with each file; the
            // fixture keeps its reference until TearDown.
            scene_->DeleteChild(actor);
        } else {
            auto* mesh = Mesh();
            EXPECT_EQ(mesh->Load(name.data(), nullptr, 0, nullptr, nullptr), D3DRM_OK);
            EXPECT_GT(mesh->GetFaceCount(), 0);
        }
    }
    // Without this the test would pass on an obj folder without models.
    EXPECT_GT(models, 0);
}

}  // namespace
