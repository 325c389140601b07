// Mesh builders and animation sets loaded from model files: faces in file order, materials and
// textures, poses at any time, names, and failures.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "d3drm/rm_mesh.h"

#include "rm_fixture.h"

namespace {

using rmtest::PositionOf;

class ModelTest : public rmtest::RetainedModeTest {
public:
    // The base SetUp runs first because it resets the platform. The tests then load the copies by
    // relative names such as obj/chr/box.
    void SetUp() override {
        RetainedModeTest::SetUp();
        for (const char* name : {"box.x", "character.x", "checker.bmp", "broken.x"}) {
            std::filesystem::create_directories(scratch_.Path() / "obj/chr");
            std::filesystem::copy_file(std::string(TOLLAN_FIXTURES_DIR) + "/xfile/" + name,
                                       scratch_.Path() / "obj/chr" / name);
        }
    }

    // Builds the character's frames below `parent` and returns its animation set. The fixture owns
    // the set, so callers must not release it. A failed load is recorded but does not stop the
    // test.
    IDirect3DRMAnimationSet* LoadCharacter(IDirect3DRMFrame* parent) {
        IDirect3DRMAnimationSet* set = nullptr;
        EXPECT_EQ(rm_->CreateAnimationSet(&set), D3DRM_OK);
        Own(set);
        EXPECT_EQ(set->Load(const_cast<char*>("obj/chr/character"), nullptr, D3DRMLOAD_FROMFILE,
                            nullptr, nullptr, parent),
                  D3DRM_OK);
        return set;
    }

    // Returns null for an unknown name. Otherwise the lookup's reference goes to the fixture, so
    // the result stays valid until TearDown. The cast is unchecked: T must be the interface the
    // named object really has.
    template <class T>
    T* Named(const char* name) {
        IDirect3DRMObject* object = nullptr;
        if (rm_->GetNamedObject(name, &object) != D3DRM_OK) return nullptr;
        Own(object);
        return reinterpret_cast<T*>(object);
    }
};

TEST_F(ModelTest, MeshFacesKeepFileOrderAsTriangles) {
    auto* box = Mesh();
    ASSERT_EQ(
        box->Load(const_cast<char*>("obj/chr/box"), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr),
        D3DRM_OK);
    ASSERT_EQ(box->GetFaceCount(), 12) << "six quads, two triangles each";
    IDirect3DRMFaceArray* faces = nullptr;
    ASSERT_EQ(box->GetFaces(&faces), D3DRM_OK);
    ASSERT_EQ(faces->GetSize(), 12u);
    // One normal per quad, in file order. Triangles 2q and 2q + 1 come from quad q, so triangle 5
    // is checked against normals[2], which is (0, 1, 0).
    const D3DVECTOR normals[] = {{0, 0, -1}, {1, 0, 0},  {0, 1, 0},
                                 {0, 0, 1},  {-1, 0, 0}, {0, -1, 0}};
    for (DWORD i = 0; i < 12; ++i) {
        IDirect3DRMFace* face = nullptr;
        ASSERT_EQ(faces->GetElement(i, &face), D3DRM_OK);
        D3DVECTOR n{};
        face->GetNormal(&n);
        EXPECT_VEC_NEAR(n, normals[i / 2].x, normals[i / 2].y, normals[i / 2].z);
        EXPECT_EQ(face->GetVertexCount(), 3);
        face->Release();
    }
    faces->Release();

    // The second triangle of the first quad: vertices 0, 2, 3 of the file.
    IDirect3DRMFace* face = nullptr;
    ASSERT_EQ(box->GetFace(1, &face), D3DRM_OK);
    D3DVECTOR p{};
    face->GetVertex(0, &p, nullptr);
    EXPECT_VEC_NEAR(p, -0.5f, -0.5f, -0.5f);
    face->GetVertex(1, &p, nullptr);
    EXPECT_VEC_NEAR(p, 0.5f, 0.5f, -0.5f);
    face->GetVertex(2, &p, nullptr);
    EXPECT_VEC_NEAR(p, 0.5f, -0.5f, -0.5f);
    // A triangle has corners 0 to 2, so 3 is the first index out of range.
    EXPECT_EQ(face->GetVertex(3, &p, nullptr), D3DRMERR_BADVALUE);

    // Texture and material of the file; the face keeps them after the mesh is gone.
    IDirect3DRMTexture* texture = nullptr;
    ASSERT_EQ(face->GetTexture(&texture), D3DRM_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->SetDecalTransparency(TRUE), D3DRM_OK);
    EXPECT_EQ(texture->SetDecalTransparentColor(0), D3DRM_OK);
    EXPECT_EQ(face->SetTexture(texture), D3DRM_OK);
    texture->Release();
    IDirect3DRMMaterial* material = nullptr;
    ASSERT_EQ(face->GetMaterial(&material), D3DRM_OK);
    D3DVALUE r, g, b;
    material->GetEmissive(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    material->SetEmissive(0.5f, 0.5f, 0.5f);
    material->Release();
    EXPECT_EQ(face->GetColor(), 0xFFFFFFFFu);
    // The face was fetched before this call, so the next check shows that a colour set on the
    // builder reaches faces already handed out. RGBA_MAKE puts alpha in the top byte, which gives
    // 0x7FFFFFFF.
    box->SetColor(RGBA_MAKE(255, 255, 255, 127));
    EXPECT_EQ(face->GetColor(), RGBA_MAKE(255, 255, 255, 127));

    IDirect3DRMFace* glass = nullptr;
    ASSERT_EQ(box->GetFace(4, &glass), D3DRM_OK);
    // Starts as a non-null dummy so that the check can tell GetTexture wrote null. Face 4 is the
    // first triangle of the third quad.
    IDirect3DRMTexture* none = reinterpret_cast<IDirect3DRMTexture*>(1);
    glass->GetTexture(&none);
    EXPECT_EQ(none, nullptr);
    glass->Release();
    face->Release();
}

TEST_F(ModelTest, MissingAndMalformedFilesFail) {
    auto* mesh = Mesh();
    EXPECT_EQ(mesh->Load(const_cast<char*>("obj/chr/nothing"), nullptr, 0, nullptr, nullptr),
              D3DRMERR_FILENOTFOUND);
    EXPECT_EQ(mesh->Load(const_cast<char*>("obj/chr/broken"), nullptr, 0, nullptr, nullptr),
              D3DRMERR_BADFILE);
    EXPECT_EQ(mesh->GetFaceCount(), 0);
    EXPECT_EQ(mesh->Load(const_cast<char*>("OBJ/Chr/Box"), nullptr, 0, nullptr, nullptr), D3DRM_OK)
        << "names match without regard to case, as on Windows";
    IDirect3DRMAnimationSet* set = nullptr;
    ASSERT_EQ(rm_->CreateAnimationSet(&set), D3DRM_OK);
    Own(set);
    EXPECT_EQ(set->Load(const_cast<char*>("obj/chr/broken"), nullptr, 0, nullptr, nullptr, scene_),
              D3DRMERR_BADFILE);
    // The scene starts without children here, since the camera frame is made only by CreateDevice;
    // any child found would come from the failed load.
    IDirect3DRMFrameArray* children = nullptr;
    scene_->GetChildren(&children);
    EXPECT_EQ(children->GetSize(), 0u) << "a failed load builds nothing";
    children->Release();
}

TEST_F(ModelTest, SetTimePosesEveryFrameAtOnce) {
    auto* actor = Frame(scene_);
    IDirect3DRMAnimationSet* set = LoadCharacter(actor);
    auto* hand = Named<IDirect3DRMFrame2>("Frame3_hand");
    ASSERT_NE(hand, nullptr);
    struct Case {
        float time;
        D3DVECTOR hand;
    };
    // The arm turns 0..90 degrees and rises 0..10 over keys 1..11; the body scales 1..3.
    const Case cases[] = {
        {1, {1, 1, -1}},                     // on the first key
        {0, {1, 1, -1}},                     // before the first key: the first
        {6, {0.5857864f, 11, -1.4142135f}},  // half way: slerp, linear position and scale
        {11, {0, 31, 0}},                    // on the last key
        {50, {0, 31, 0}},                    // after the last key: the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ASSERT_EQ(set->SetTime(c.time), D3DRM_OK);
        EXPECT_VEC_NEAR(PositionOf(hand, scene_), c.hand.x, c.hand.y, c.hand.z);
    }
    // Moving the parent moves the whole model; the pose stays.
    actor->SetPosition(scene_, 0, 0, 5);
    EXPECT_VEC_NEAR(PositionOf(hand, scene_), 0, 31, 5);
}

TEST_F(ModelTest, NamedObjectsFirstCreatedWinsAndRenamesHide) {
    auto* first = Frame(scene_);
    auto* second = Frame(scene_);
    // The offset of 100 in x tells the two characters apart in the position checks below.
    second->SetPosition(scene_, 100, 0, 0);
    LoadCharacter(first);
    LoadCharacter(second);
    EXPECT_EQ(Named<IDirect3DRMFrame2>("Nothing"), nullptr);

    auto* body = Named<IDirect3DRMFrame2>("Frame1_body");
    ASSERT_NE(body, nullptr);
    EXPECT_VEC_NEAR(PositionOf(body, scene_), 0, 1, 0);
    // After the rename a search for the old name passes over the first body and reaches the second
    // character's, at x = 100. The first is found under its new name, as the same pointer.
    body->SetName("AnimationFrame 0");
    auto* next = Named<IDirect3DRMFrame2>("Frame1_body");
    ASSERT_NE(next, nullptr);
    EXPECT_VEC_NEAR(PositionOf(next, scene_), 100, 1, 0);
    EXPECT_EQ(Named<IDirect3DRMFrame2>("AnimationFrame 0"), body);

    // The blade mesh is found and is on the hand frame, so it can be taken off.
    auto* blade = Named<IDirect3DRMMeshBuilder2>("Mesh13_KDA_sword_0");
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->GetFaceCount(), 1);
    // Both lookups give the object of the character loaded first, so this hand is the one that
    // carries the blade.
    auto* hand = Named<IDirect3DRMFrame2>("Frame3_hand");
    EXPECT_EQ(hand->DeleteVisual(blade), D3DRM_OK);
    // With a null buffer GetName reports the size needed, counting the terminating zero: 11
    // characters + 1 = 12.
    DWORD size = 0;
    hand->GetName(&size, nullptr);
    EXPECT_EQ(size, sizeof("Frame3_hand"));
}

}  // namespace

namespace {

TEST_F(ModelTest, TexturesDecodeTheirPicturesAndAMissingOneLeavesFacesPlain) {
    std::ifstream in(std::string(TOLLAN_FIXTURES_DIR) + "/fuzz/rm_bmp/palette_topdown.bmp",
                     std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string error;
    rm::TextureImpl* texture = rm::DecodeBmpTexture(bytes, &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Width(), 5);
    EXPECT_EQ(texture->Height(), 3);
    EXPECT_EQ(texture->Texels()[0], 0x07E0) << "palette entry 0: green";
    // Rows are five texels wide, so index 5 is the first texel of row 1. In 5-6-5 bits 5797 is red
    // 2, green 53, blue 5: 2 * 2048 + 53 * 32 + 5.
    EXPECT_EQ(texture->Texels()[5], 5797) << "top-down rows: row 1 starts with entry 1";
    texture->Release();
    // The cuts leave no data, part of the file, or all but the last byte. size() - 1 needs data
    // that is not empty, which the successful decode above has shown.
    for (size_t cut : {size_t{0}, size_t{20}, size_t{60}, bytes.size() - 1}) {
        const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + cut);
        EXPECT_EQ(rm::DecodeBmpTexture(truncated, &error), nullptr) << cut;
        EXPECT_FALSE(error.empty());
    }

    // One triangle whose material names a picture that does not exist; the load must still
    // succeed.
    scratch_.Write("obj/chr/plain.x",
                   "xof 0302txt 0032\nMesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3;0,1,2;; "
                   "MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 1;1;1;; "
                   "TextureFilename { \"obj/tex/nothere.bmp\"; } } } }\n");
    auto* mesh = Mesh();
    ASSERT_EQ(mesh->Load(const_cast<char*>("obj/chr/plain"), nullptr, 0, nullptr, nullptr),
              D3DRM_OK);
    IDirect3DRMFace* face = nullptr;
    ASSERT_EQ(mesh->GetFace(0, &face), D3DRM_OK);
    IDirect3DRMTexture* none = nullptr;
    face->GetTexture(&none);
    EXPECT_EQ(none, nullptr);
    face->Release();
}

}  // namespace

namespace {

TEST_F(ModelTest, ATextureNameThatIsNoRegularFileLeavesFacesPlain) {
    // Created so that obj/tex names a real directory and not just a missing file.
    std::filesystem::create_directories(scratch_.Path() / "obj/tex");
    // /dev/zero has no end, so a loader reading it to the end would never return, while /dev/null
    // ends at once. The escapes in the fifth name put two backslashes into the file.
    for (const char* name : {".", "..", "/", "obj/tex", "obj\\\\tex", "/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(name);
        scratch_.Write("obj/chr/folder.x",
                       std::string("xof 0302txt 0032\nMesh { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; "
                                   "3;0,1,2;; MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; "
                                   "0; 0;0;0;; 1;1;1;; TextureFilename { \"") +
                           name + "\"; } } } }\n");
        auto* mesh = Mesh();
        ASSERT_EQ(mesh->Load(const_cast<char*>("obj/chr/folder"), nullptr, 0, nullptr, nullptr),
                  D3DRM_OK);
        IDirect3DRMFace* face = nullptr;
        ASSERT_EQ(mesh->GetFace(0, &face), D3DRM_OK);
        IDirect3DRMTexture* none = nullptr;
        face->GetTexture(&none);
        EXPECT_EQ(none, nullptr);
        face->Release();
    }
}

}  // namespace
