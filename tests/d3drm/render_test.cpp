// Rendering: a small scene against a golden picture, the order of opaque and blended faces, and
// the user-visual protocol.
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>

#include "rm_fixture.h"
#include "support/golden.h"
#include "xfile/xfile.h"

namespace {

// A quad facing the camera (clockwise seen from -z) at depth z, `size` wide, one material.
void WriteQuad(const std::string& path, float x, float z, float size, xfile::ColorRGB emissive,
               float alpha) {
    xfile::File file;
    xfile::Mesh mesh;
    const float h = size / 2;
    mesh.vertices = {{x - h, -h, z}, {x - h, h, z}, {x + h, h, z}, {x + h, -h, z}};
    mesh.faces = {{0, 1, 2, 3}};
    xfile::Material material;
    material.faceColor = {1, 1, 1, alpha};
    material.emissive = emissive;
    mesh.materials = {material};
    mesh.faceMaterials = {0};
    file.meshes.push_back(mesh);
    std::ofstream(path, std::ios::binary) << xfile::Write(file);
}

struct VisualLog {
    IDirect3DDevice2* device = nullptr;
    std::vector<D3DRMUSERVISUALREASON> reasons;
    int canSee = 1;
};

// Draws a white square of side 1 around the frame's origin with z test and no z write.
int DrawSquare(LPDIRECT3DRMUSERVISUAL, LPVOID arg, D3DRMUSERVISUALREASON reason, LPDIRECT3DRMDEVICE,
               LPDIRECT3DRMVIEWPORT viewport) {
    auto* log = static_cast<VisualLog*>(arg);
    log->reasons.push_back(reason);
    if (reason == D3DRMUSERVISUAL_CANSEE) return log->canSee;
    IDirect3DViewport* first = nullptr;
    if (viewport->GetDirect3DViewport(&first) != D3DRM_OK) return E_FAIL;
    IDirect3DViewport2* second = nullptr;
    first->QueryInterface(IID_IDirect3DViewport2, reinterpret_cast<void**>(&second));
    first->Release();
    log->device->SetCurrentViewport(second);
    log->device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    log->device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    log->device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    log->device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    D3DVERTEX strip[4] = {{-0.5f, -0.5f, 0, 0, 0, 1, 0, 1},
                          {-0.5f, 0.5f, 0, 0, 0, 1, 0, 0},
                          {0.5f, -0.5f, 0, 0, 0, 1, 1, 1},
                          {0.5f, 0.5f, 0, 0, 0, 1, 1, 0}};
    log->device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DVT_VERTEX, strip, 4, D3DDP_WAIT);
    second->Release();
    return 0;
}

class RenderTest : public rmtest::RetainedModeTest {
public:
    void SetUp() override {
        RetainedModeTest::SetUp();
        CreateDevice();
        for (const char* name : {"box.x", "checker.bmp"})
            std::filesystem::copy_file(std::string(TOLLAN_FIXTURES_DIR) + "/xfile/" + name,
                                       scratch_.Path() / name);
        camera_->SetPosition(scene_, 0, 0, -3);
    }

    IDirect3DRMMeshBuilder2* Load(const char* name) {
        auto* mesh = Mesh();
        EXPECT_EQ(mesh->Load(const_cast<char*>(name), nullptr, 0, nullptr, nullptr), D3DRM_OK);
        return mesh;
    }

    void Show(IDirect3DRMVisual* visual) { Frame(scene_)->AddVisual(visual); }

    uint16_t PixelAt(int x, int y) const { return Pixels()[static_cast<size_t>(y) * 320 + x]; }

    void Draw() {
        ASSERT_EQ(viewport_->Clear(), D3DRM_OK);
        ASSERT_EQ(viewport_->Render(scene_), D3DRM_OK);
        ASSERT_EQ(rmDevice_->Update(), D3DRM_OK);
    }
};

TEST_F(RenderTest, SmallSceneMatchesItsGoldenPicture) {
    viewport_->SetBack(100.0f);
    ASSERT_EQ(viewport_->SetFront(0.0f), D3DRM_OK);
    viewport_->SetField(0.825f);
    rmDevice_->SetTextureQuality(D3DRMTEXTURE_NEAREST);

    auto* boxFrame = Frame(scene_);
    boxFrame->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, 0.6f);
    boxFrame->AddRotation(D3DRMCOMBINE_AFTER, 1, 0, 0, -0.5f);
    boxFrame->AddVisual(Load("box"));

    VisualLog log;
    log.device = device_;
    IDirect3DRMUserVisual* visual = nullptr;
    ASSERT_EQ(rm_->CreateUserVisual(DrawSquare, &log, &visual), D3DRM_OK);
    auto* particle = Frame(scene_);
    particle->AddScale(D3DRMCOMBINE_REPLACE, 1.6f, 0.4f, 1);
    particle->SetPosition(scene_, 0.4f, -0.1f, 0.1f);
    particle->AddVisual(visual);
    visual->Release();  // the frame keeps its own

    Draw();
    EXPECT_EQ(log.reasons,
              (std::vector<D3DRMUSERVISUALREASON>{D3DRMUSERVISUAL_CANSEE, D3DRMUSERVISUAL_RENDER}));
    const std::vector<uint16_t> pixels = Pixels();
    EXPECT_EQ(golden::CheckGolden("rm_small_scene_320x240", golden::EncodePpm(pixels, 320, 0, 240)),
              "");
}

TEST_F(RenderTest, BlendedFacesFollowTheOpaqueOnesBackToFront) {
    WriteQuad("near.x", 0, 0, 1, {1, 0, 0}, 0.5f);
    WriteQuad("far.x", 0, 1, 1.5f, {0, 0, 1}, 0.5f);
    WriteQuad("wall.x", 0.5f, 2, 1.5f, {1, 1, 1}, 1.0f);
    Show(Load("near"));  // nearest first in the walk
    Show(Load("far"));
    Show(Load("wall"));  // opaque, farthest, last in the walk
    Draw();
    auto channels = [](uint16_t p) {
        return std::array<int, 3>{(p >> 11) << 3, (p >> 5 & 0x3F) << 2, (p & 0x1F) << 3};
    };
    // Left of the wall: red over blue over black.
    const auto left = channels(PixelAt(120, 120));
    EXPECT_GT(left[0], left[2]) << "the nearer red was blended last";
    EXPECT_GT(left[2], 40) << "the farther blue shows through";
    // In front of the wall: blended over it although the wall came later.
    const auto front = channels(PixelAt(175, 120));
    EXPECT_GT(front[0], 150);
    EXPECT_GT(front[1], 40) << "the wall shows through";
    EXPECT_LT(front[1], 200) << "the blended faces cover the wall";
    // Outside everything: the background.
    EXPECT_EQ(PixelAt(5, 5), 0);
}

TEST_F(RenderTest, BackFacesAreCulledAndInvisibleVisualsAreNotRendered) {
    WriteQuad("quad.x", 0, 0, 1, {1, 1, 1}, 1.0f);
    auto* frame = Frame(scene_);
    frame->AddVisual(Load("quad"));
    Draw();
    EXPECT_NE(PixelAt(160, 120), 0);
    frame->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, 3.14159265f);  // its back to the camera
    Draw();
    EXPECT_EQ(PixelAt(160, 120), 0);

    VisualLog log;
    log.device = device_;
    log.canSee = 0;
    IDirect3DRMUserVisual* visual = nullptr;
    ASSERT_EQ(rm_->CreateUserVisual(DrawSquare, &log, &visual), D3DRM_OK);
    Own(visual);
    Show(visual);
    Draw();
    EXPECT_EQ(log.reasons, std::vector<D3DRMUSERVISUALREASON>{D3DRMUSERVISUAL_CANSEE});
    EXPECT_EQ(PixelAt(160, 120), 0);
}

TEST_F(RenderTest, AFrontDistanceOfZeroOrLessIsTheNearestTheZBufferServes) {
    // A face 0.07 before the camera: cut away by the default front distance, drawn at 0.
    EXPECT_FLOAT_EQ(viewport_->GetFront(), 0.5f);
    WriteQuad("near.x", 0, -2.93f, 0.5f, {1, 1, 1}, 1.0f);
    Show(Load("near"));
    Draw();
    EXPECT_EQ(PixelAt(160, 120), 0);
    ASSERT_EQ(viewport_->SetFront(0.0f), D3DRM_OK);
    Draw();
    EXPECT_NE(PixelAt(160, 120), 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float asked;
        HRESULT result;
        float inForce;
    } cases[] = {{-2.0f, D3DRM_OK, 0.05f},        {0.3f, D3DRM_OK, 0.3f},
                 {0.0f, D3DRM_OK, 0.05f},         {0.01f, D3DRM_OK, 0.01f},
                 {nan, D3DRMERR_BADVALUE, 0.01f}, {100.0f, D3DRMERR_BADVALUE, 0.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(viewport_->SetFront(c.asked), c.result);
        EXPECT_FLOAT_EQ(viewport_->GetFront(), c.inForce);
    }
}

TEST_F(RenderTest, FieldOfViewSpansTheWidth) {
    // At distance 1 the width spans -field .. field and the height 3/4 of that.
    viewport_->SetField(0.5f);
    WriteQuad("quad.x", 0, -2, 0.5f, {1, 1, 1}, 1.0f);
    Show(Load("quad"));
    Draw();
    EXPECT_NE(PixelAt(81, 120), 0);
    EXPECT_EQ(PixelAt(78, 120), 0);
    EXPECT_NE(PixelAt(238, 120), 0);
    EXPECT_EQ(PixelAt(241, 120), 0);
    EXPECT_NE(PixelAt(160, 41), 0);
    EXPECT_EQ(PixelAt(160, 38), 0);
}

TEST_F(RenderTest, FacesSharingVerticesKeepTheirOwnColoursAcrossTextureChanges) {
    // A 2 x 2 grid of faces on nine shared vertices, each face its own material; the textured
    // one in the middle of the face list makes the opaque batch change texture twice.
    xfile::File file;
    xfile::Mesh grid;
    grid.name = "Grid";
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            grid.vertices.push_back({column * 0.5f - 0.5f, row * 0.5f - 0.5f, 0});
            grid.textureCoords.push_back({static_cast<float>(column), static_cast<float>(row)});
        }
    }
    auto cell = [](uint32_t column, uint32_t row) {
        const uint32_t bottomLeft = row * 3 + column;
        return std::vector<uint32_t>{bottomLeft, bottomLeft + 3, bottomLeft + 4, bottomLeft + 1};
    };
    // The white face last, on the vertices with the lowest indexes: those the second mesh uses too.
    grid.faces = {cell(1, 1), cell(1, 0), cell(0, 1), cell(0, 0)};
    for (const xfile::ColorRGB colour :
         std::initializer_list<xfile::ColorRGB>{{1, 0, 0}, {1, 1, 1}, {0, 0, 1}, {1, 1, 1}}) {
        xfile::Material material;
        material.faceColor = {1, 1, 1, 1};
        material.emissive = colour;
        grid.materials.push_back(material);
    }
    grid.materials[1].textureFile = "checker.bmp";
    grid.faceMaterials = {0, 1, 2, 3};
    file.meshes.push_back(grid);
    std::ofstream("grid.x", std::ios::binary) << xfile::Write(file);
    // A second mesh in the same batch, white like the grid's last face.
    WriteQuad("side.x", 1.0f, 0, 0.4f, {1, 1, 1}, 1.0f);
    viewport_->SetField(0.5f);
    rmDevice_->SetTextureQuality(D3DRMTEXTURE_NEAREST);
    Show(Load("grid"));
    Show(Load("side"));
    Draw();

    const uint16_t red = 0xF800, blue = 0x001F, white = 0xFFFF;
    EXPECT_EQ(PixelAt(187, 93), red);
    EXPECT_EQ(PixelAt(133, 93), blue);
    EXPECT_EQ(PixelAt(133, 147), white);
    EXPECT_EQ(PixelAt(267, 120), white) << "the second mesh stands where its own vertices are";
    EXPECT_EQ(PixelAt(240, 120), 0);
    const uint16_t textured = PixelAt(187, 147);
    EXPECT_NE(textured, 0);
    EXPECT_NE(textured, red);
    EXPECT_NE(textured, blue);
    bool checkered = false;  // the checker's two colours both show in the textured face
    for (int x = 168; x < 206; ++x)
        checkered = checkered || PixelAt(x, 147) != textured;
    EXPECT_TRUE(checkered);
}

}  // namespace
