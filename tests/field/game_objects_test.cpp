// The creation pass of the field's objects, the player character of each playable character, the
// generated frame names, and their release by the common shutdown.
#include <filesystem>
#include <string>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "actors/sword_table.h"
#include "effects/effect_pool.h"
#include "encoding/cp932.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "engine/textures.h"
#include "field/field_objects_fixture.h"
#include "field/game_objects.h"
#include "field/map_loading.h"
#include "field/ring_menu.h"
#include "field/room_pickups.h"
#include "run/run_state.h"
#include "win32/win32.h"

namespace {

IDirect3DRMFrame* ParentOf(IDirect3DRMFrame* frame) {
    LPDIRECT3DRMFRAME parent = nullptr;
    EXPECT_EQ(frame->GetParent(&parent), D3DRM_OK);
    if (parent) parent->Release();  // the tree still holds it
    return parent;
}

D3DVECTOR PositionIn(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference) {
    D3DVECTOR p = {};
    frame->GetPosition(reference, &p);
    return p;
}

std::string NameOf(IDirect3DRMFrame* frame) {
    char name[64] = {};
    DWORD size = sizeof name;
    frame->GetName(&size, name);
    return name;
}

void ExpectAt(const D3DVECTOR& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

int FaceCountOfFile(const char* path) {
    IDirect3DRMMeshBuilder2* mesh = nullptr;
    g_d3drm->CreateMeshBuilder(&mesh);
    mesh->Load(const_cast<char*>(path), nullptr, 0, nullptr, nullptr);
    int count = mesh->GetFaceCount();
    mesh->Release();
    return count;
}

TEST_F(FieldObjectsTest, TheCreationPassMakesEveryObjectOfTheField) {
    g_playerCharacter = 0;
    ASSERT_TRUE(CreateGameObjects());
    EXPECT_TRUE(host_->Boxes().empty());

    for (int id = 0; id < 28; ++id)
        EXPECT_NE(g_textures[id].texture, nullptr) << "texture " << id;
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE(g_hudPictures[slot].surface, nullptr) << "picture " << slot;
    for (const OverlaySprite& sprite : g_overlaySprites)
        EXPECT_NE(sprite.material, nullptr);

    const Actor& player = g_actors[0];
    EXPECT_EQ(player.active, 1);
    EXPECT_EQ(player.slot, 0);
    ASSERT_NE(player.frame, nullptr);
    EXPECT_EQ(ParentOf(player.frame), g_actorParentFrame);
    EXPECT_NE(player.animSet, nullptr);
    ASSERT_NE(player.markerFrame, nullptr);
    EXPECT_EQ(ParentOf(player.markerFrame), g_actorParentFrame);
    EXPECT_NE(player.markerMesh, nullptr);

    ASSERT_NE(g_ringHolderFrame, nullptr);
    EXPECT_EQ(ParentOf(g_ringHolderFrame), g_actorParentFrame);
    ExpectAt(PositionIn(g_ringHolderFrame, g_actorParentFrame), 0, 100, 0);
    ASSERT_NE(g_ringFrame, nullptr);
    EXPECT_EQ(ParentOf(g_ringFrame), g_ringHolderFrame);
    ExpectAt(PositionIn(g_ringFrame, g_ringHolderFrame), 0, 100, 0);
    for (IDirect3DRMFrame2* icon : g_ringIconFrames) {
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(ParentOf(icon), g_ringFrame);
    }
    for (IDirect3DRMFrame2* star : {g_ringStarFrame, g_ringStarRFrame, g_ringStarLFrame}) {
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(ParentOf(star), g_actorParentFrame);
        ExpectAt(PositionIn(star, g_actorParentFrame), 0, 100, 0);
    }
    EXPECT_EQ(g_ringStarMeshes[0]->GetFaceCount(), FaceCountOfFile("obj/etc/Star"));
    EXPECT_EQ(g_ringStarMeshes[1]->GetFaceCount(), FaceCountOfFile("obj/etc/star_R"));
    EXPECT_EQ(g_ringStarMeshes[2]->GetFaceCount(), FaceCountOfFile("obj/etc/star_L"));

    for (int i = 0; i < kSwordModelCount; ++i)
        EXPECT_EQ(g_swordModels[i]->GetFaceCount(), FaceCountOfFile(g_swordModelPaths[i]));
    for (int i = 0; i < kItemModelCount; ++i)
        EXPECT_EQ(g_itemModels[i]->GetFaceCount(), FaceCountOfFile(g_itemModelPaths[i]));
    for (IDirect3DRMFrame2* pickup : g_pickupFrames) {
        ASSERT_NE(pickup, nullptr);
        EXPECT_EQ(ParentOf(pickup), g_actorParentFrame);
    }
    EXPECT_NE(g_mapFrame, nullptr);
    EXPECT_NE(g_radarFrame, nullptr);
}

TEST_F(FieldObjectsTest, EachCharacterHasItsStatsNamedFramesAndHitFrames) {
    struct Case {
        int character;
        int attack;
        int thunderResist;
        bool twoHands;      // weapon 1 and the feet are named frames of the model
        D3DVECTOR offset1;  // hitFrames[1] on weapon 0
        bool hasHitFrame0;  // hitFrames[0] on weapon 1, at the same offset
    };
    const Case cases[] = {
        {0, 2, 100, true, {0, 0, 0}, true},
        {1, 2, 100, true, {0, -0.45f, 0}, true},
        {2, 83, 0, false, {0, 0, -2.0f}, false},
        {3, 33, 100, false, {0, 0, -2.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character);
        g_playerCharacter = c.character;
        ASSERT_TRUE(CreatePlayerCharacter());
        const Actor& player = g_actors[0];
        EXPECT_EQ(player.attack, c.attack);
        EXPECT_EQ(player.resist[0], 100);
        EXPECT_EQ(player.resist[1], c.thunderResist);
        EXPECT_EQ(player.canKnockDown + player.canBlowBack + player.canLaunch + player.canStun, 4);
        ASSERT_NE(g_playerBodyFrame, nullptr);
        ASSERT_NE(g_playerWeaponFrame0, nullptr);
        EXPECT_EQ(g_playerWeaponFrame1 != nullptr, c.twoHands);
        EXPECT_EQ(g_playerRightFootFrame != nullptr, c.twoHands);
        EXPECT_EQ(g_playerLeftFootFrame != nullptr, c.twoHands);
        EXPECT_EQ(g_defaultSwordMesh0 != nullptr, c.character == 0);

        // Character 0's hit frames stand at the blade tips of the swords its record holds.
        const D3DVECTOR offset1 =
            c.character == 0 ? D3DVECTOR{0, 0, -g_swordTable[g_liveRecord.leftSword].bladeLength}
                             : c.offset1;
        const D3DVECTOR offset0 =
            c.character == 0 ? D3DVECTOR{0, 0, -g_swordTable[g_liveRecord.rightSword].bladeLength}
                             : c.offset1;
        ASSERT_NE(player.hitFrames[1], nullptr);
        EXPECT_EQ(ParentOf(player.hitFrames[1]), g_playerWeaponFrame0);
        ExpectAt(PositionIn(player.hitFrames[1], g_playerWeaponFrame0), offset1.x, offset1.y,
                 offset1.z);
        EXPECT_EQ(player.hitFrames[0] != nullptr, c.hasHitFrame0);
        if (c.hasHitFrame0) {
            EXPECT_EQ(ParentOf(player.hitFrames[0]), g_playerWeaponFrame1);
            ExpectAt(PositionIn(player.hitFrames[0], g_playerWeaponFrame1), offset0.x, offset0.y,
                     offset0.z);
        }
        EXPECT_EQ(player.hitFrames[2], nullptr);
    }
}

TEST_F(FieldObjectsTest, RebuildingACharacterReleasesThePreviousOne) {
    g_playerCharacter = 1;
    ASSERT_TRUE(CreatePlayerCharacter());
    const int alive = d3drm::LiveObjectCount();
    IDirect3DRMFrame* firstBody = g_playerBodyFrame;
    ASSERT_TRUE(CreatePlayerCharacter());
    EXPECT_EQ(d3drm::LiveObjectCount(), alive) << "only one character's objects exist";
    EXPECT_NE(g_playerBodyFrame, firstBody) << "the named frames come from the new model";
    EXPECT_EQ(ParentOf(g_playerBodyFrame) != nullptr, true);
}

TEST_F(FieldObjectsTest, TheMagicModelsFollowTheCharacter) {
    for (int character : {0, 2}) {
        SCOPED_TRACE(character);
        g_playerCharacter = character;
        ASSERT_TRUE(LoadSkillModels());
        const auto& paths = character == 0 ? g_skillModelPathsChar0 : g_skillModelPathsOther;
        for (int i = 0; i < kMagicModelCount; ++i)
            EXPECT_EQ(g_magicModels[i]->GetFaceCount(), FaceCountOfFile(paths[i])) << i;
    }
    EXPECT_STREQ(g_skillModelPathsChar0[0], "obj/skill/skill01");
    EXPECT_STREQ(g_skillModelPathsOther[0], "obj/skill/skill06");
    EXPECT_STREQ(g_skillModelPathsOther[10], "obj/skill/skill12");
}

TEST_F(FieldObjectsTest, NamesAreGivenChildrenFirstWithNumbersThatNeverRepeat) {
    IDirect3DRMFrame2 *top = nullptr, *first = nullptr, *grandchild = nullptr, *second = nullptr;
    g_d3drm->CreateFrame(g_sceneFrame, &top);
    g_d3drm->CreateFrame(top, &first);
    g_d3drm->CreateFrame(first, &grandchild);
    g_d3drm->CreateFrame(top, &second);
    const int start = g_animFrameNameCounter;
    NameAnimationFrames(top);
    EXPECT_EQ(NameOf(grandchild), "AnimationFrame " + std::to_string(start));
    EXPECT_EQ(NameOf(first), "AnimationFrame " + std::to_string(start + 1));
    EXPECT_EQ(NameOf(second), "AnimationFrame " + std::to_string(start + 2));
    EXPECT_EQ(NameOf(top), "AnimationFrame " + std::to_string(start + 3));
    NameAnimationFrames(second);
    EXPECT_EQ(NameOf(second), "AnimationFrame " + std::to_string(start + 4));
    for (IDirect3DRMFrame2* frame : {grandchild, second, first})
        frame->Release();
    g_sceneFrame->DeleteChild(top);
    top->Release();
}

TEST_F(FieldObjectsTest, AMissingFileEndsTheCreationWithItsBoxAfterTheShutdown) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {
        {"pic/gauge", "ＢＭＰの読みこみに失敗しました。"},
        {"obj/chr/Icon_hero", "キャラの作成に失敗しました。"},
        {"obj/etc/star_R", "リングの作成に失敗しました。"},
        {"obj/item/crystal", "アイテムの作成に失敗しました。"},
        {"obj/map/compass", "マップの作成に失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShutdownGraphics();
        host_ = &testenv::ResetPlatform();
        testenv::GameFolder folder;
        folder.LinkGeneratedData();
        std::filesystem::remove(folder.Path() / c.file);
        LoadOptions();
        ASSERT_TRUE(InitGraphics(nullptr));
        ASSERT_TRUE(CreateScene());
        EXPECT_FALSE(CreateGameObjects());
        ASSERT_EQ(host_->Boxes().size(), 1u);
        EXPECT_EQ(host_->Boxes()[0].text, cp932::ToUtf8(c.text));
        EXPECT_EQ(host_->Boxes()[0].caption, cp932::ToUtf8("警告"));
        EXPECT_EQ(host_->Boxes()[0].flags, MB_TOPMOST);
        EXPECT_EQ(g_directDraw, nullptr) << "the shutdown ran before the box";
        ShutdownGraphics();
        EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    }
}

TEST_F(FieldObjectsTest, TheShutdownReleasesEverythingAlsoWhenRunTwice) {
    ASSERT_TRUE(CreateGameObjects());
    ShutdownGraphics();
    EXPECT_EQ(d3drm::LiveObjectCount(), 0);
    EXPECT_EQ(g_actors[0].frame, nullptr);
    EXPECT_EQ(g_ringFrame, nullptr);
    EXPECT_EQ(g_swordModels[21], nullptr);
    EXPECT_EQ(g_textures[0].texture, nullptr);
    ShutdownGraphics();
}

}  // namespace
