#include "field/game_objects.h"

#include "actors/actor.h"
#include "effects/effect_pool.h"
#include "engine/graphics_device.h"
#include "engine/overlay_sprites.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "field/map_loading.h"
#include "field/ring_menu.h"
#include "field/room_pickups.h"
#include "run/run_state.h"
#include "win32/win32.h"

const char g_swordModelPaths[kSwordModelCount][kModelPathBytes] = {
    "obj/sword/sword_0",  "obj/sword/sword_1",  "obj/sword/sword_2",  "obj/sword/sword_3",
    "obj/sword/sword_4",  "obj/sword/sword_5",  "obj/sword/sword_6",  "obj/sword/sword_7",
    "obj/sword/sword_8",  "obj/sword/sword_9",  "obj/sword/sword_10", "obj/sword/sword_11",
    "obj/sword/sword_12", "obj/sword/sword_13", "obj/sword/sword_14", "obj/sword/sword_15",
    "obj/sword/sword_16", "obj/sword/sword_17", "obj/sword/sword_18", "obj/sword/sword_19",
    "obj/sword/sword_20", "obj/sword/sword_21",
};

const char g_skillModelPathsChar0[kMagicModelCount][kModelPathBytes] = {
    "obj/skill/skill01", "obj/skill/skill02", "obj/skill/skill03", "obj/skill/skill04",
    "obj/skill/skill05", "obj/skill/skill08", "obj/skill/skill01", "obj/skill/skill01",
    "obj/skill/skill01", "obj/skill/skill01", "obj/skill/skill01",
};

const char g_skillModelPathsOther[kMagicModelCount][kModelPathBytes] = {
    "obj/skill/skill06", "obj/skill/skill02", "obj/skill/skill03", "obj/skill/skill04",
    "obj/skill/skill05", "obj/skill/skill08", "obj/skill/skill07", "obj/skill/skill09",
    "obj/skill/skill10", "obj/skill/skill11", "obj/skill/skill12",
};

const char g_itemModelPaths[kItemModelCount][kModelPathBytes] = {
    "obj/item/dia",     "obj/item/leaf",  "obj/item/leaf2",   "obj/item/crystal",
    "obj/item/nomi",    "obj/item/se",    "obj/item/book",    "obj/item/book2",
    "obj/item/sword1",  "obj/item/spear", "obj/item/diary_r", "obj/item/diary_g",
    "obj/item/diary_b",
};

IDirect3DRMMeshBuilder2* g_swordModels[kSwordModelCount] = {};
IDirect3DRMMeshBuilder2* g_magicModels[kMagicModelCount] = {};
IDirect3DRMMeshBuilder2* g_itemModels[kItemModelCount] = {};
IDirect3DRMMeshBuilder* g_defaultSwordMesh0 = nullptr;
IDirect3DRMMeshBuilder* g_defaultSwordMesh1 = nullptr;

namespace {

// The named frames of one playable character's model; null names are frames it lacks.
struct CharacterModel {
    const char* animationSet;
    const char* body;
    const char* weapon0;
    const char* weapon1;
    const char* rightFoot;
    const char* leftFoot;
};

constexpr CharacterModel kCharacterModels[4] = {
    {"obj/chr/KDA", "Frame0_KDA_pants", "Frame13_KDA_sword_0", "Frame14_KDA_sword_1",
     "Frame11_KDA_R_shoes", "Frame12_KDA_L_shoes"},
    {"obj/chr/neri", "Frame0_neri_pants", "Frame5_neri_R_hand", "Frame6_neri_L_hand",
     "Frame11_neri_R_shoes", "Frame12_neri_L_shoes"},
    {"obj/chr/brask", "Frame0_brask_pants", "Frame13_brask_sword_7", nullptr, nullptr, nullptr},
    {"obj/chr/pell", "Frame0_pell_pants", "Frame13_pell_spear", nullptr, nullptr, nullptr},
};

// A named object of the loaded models as the interface asked for; a name that belongs to an
// object of another kind finds nothing.
bool GetNamedInterface(const char* name, REFIID iid, void** out) {
    *out = nullptr;
    LPDIRECT3DRMOBJECT object = nullptr;
    if (FAILED(g_d3drm->GetNamedObject(name, &object))) return false;
    HRESULT result = object->QueryInterface(iid, out);
    object->Release();
    return SUCCEEDED(result);
}

bool GetNamedFrame(const char* name, IDirect3DRMFrame** frame) {
    return GetNamedInterface(name, IID_IDirect3DRMFrame, reinterpret_cast<void**>(frame));
}

void ShowCreationFailure(const char* text) {
    ShutdownGraphics();
    MessageBoxA(nullptr, text, "警告", MB_TOPMOST);
}

void RemoveVisual(IDirect3DRMFrame* frame, IDirect3DRMMeshBuilder*& mesh) {
    if (!mesh) return;
    if (frame) frame->DeleteVisual(mesh);
    ReleaseObject(mesh);
}

void ReleaseChildOfActorParent(IDirect3DRMFrame*& frame) {
    if (!frame) return;
    g_actorParentFrame->DeleteChild(frame);
    ReleaseObject(frame);
}

// Takes the previous character's objects down, so that only one character exists at a time.
void ReleasePlayerCharacter() {
    Actor& player = g_actors[0];
    RemoveVisual(g_playerWeaponFrame0, g_defaultSwordMesh0);
    RemoveVisual(g_playerWeaponFrame1, g_defaultSwordMesh1);
    ReleaseObject(g_playerBodyFrame);
    ReleaseObject(g_playerWeaponFrame0);
    ReleaseObject(g_playerWeaponFrame1);
    ReleaseObject(g_playerRightFootFrame);
    ReleaseObject(g_playerLeftFootFrame);
    for (IDirect3DRMFrame*& hit : player.hitFrames)
        ReleaseObject(hit);
    RemoveVisual(player.markerFrame, player.markerMesh);
    ReleaseChildOfActorParent(player.markerFrame);
    ReleaseObject(player.animSet);
    ReleaseChildOfActorParent(player.frame);
}

// A hit frame below `weapon` at `offset` from it.
bool CreateHitFrame(IDirect3DRMFrame* weapon, float x, float y, float z,
                    IDirect3DRMFrame** hitFrame) {
    IDirect3DRMFrame2* frame = nullptr;
    if (FAILED(g_d3drm->CreateFrame(g_sceneFrame, &frame))) return false;
    *hitFrame = frame;
    if (FAILED(g_sceneFrame->DeleteChild(frame))) return false;
    if (!weapon || FAILED(weapon->AddChild(frame))) return false;
    return SUCCEEDED(frame->SetPosition(weapon, x, y, z));
}

// The named frames of the character in the order body, weapon 0, weapon 1, right foot, left foot.
bool FindCharacterFrames(const CharacterModel& model) {
    if (!GetNamedFrame(model.body, &g_playerBodyFrame)) return false;
    if (!GetNamedFrame(model.weapon0, &g_playerWeaponFrame0)) return false;
    if (!model.weapon1) return true;
    if (!GetNamedFrame(model.weapon1, &g_playerWeaponFrame1)) return false;
    if (!GetNamedFrame(model.rightFoot, &g_playerRightFootFrame)) return false;
    return GetNamedFrame(model.leftFoot, &g_playerLeftFootFrame);
}

using CharacterSetup = bool (*)();
constexpr CharacterSetup kCharacterSetups[4] = {SetupChar0Frames, SetupChar1Frames,
                                                SetupChar2Frames, SetupChar3Frames};

bool CreateStarFrame(IDirect3DRMFrame2** frame, IDirect3DRMMeshBuilder2** mesh, const char* path) {
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, frame))) return false;
    if (FAILED((*frame)->SetPosition(g_actorParentFrame, 0, 100, 0))) return false;
    if (FAILED((*frame)->SetOrientation(g_actorParentFrame, 0, 0, 1, 0, 1, 0))) return false;
    if (FAILED(g_d3drm->CreateMeshBuilder(mesh))) return false;
    if (FAILED((*mesh)->Load(const_cast<char*>(path), nullptr, 0, nullptr, nullptr))) return false;
    (*mesh)->SetPerspective(TRUE);
    return SUCCEEDED((*frame)->AddVisual(*mesh));
}

// Reloads every entry of a model table. The item table stops at the first entry that cannot be
// made (the entries after it keep what they held); the others go on without it.
enum class OnFailure { kGoOn, kStop };

template <int N>
bool LoadModelTable(IDirect3DRMMeshBuilder2* (&models)[N], const char (*paths)[kModelPathBytes],
                    OnFailure onFailure) {
    for (int i = 0; i < N; ++i) {
        ReleaseObject(models[i]);
        bool made =
            SUCCEEDED(g_d3drm->CreateMeshBuilder(&models[i])) &&
            SUCCEEDED(models[i]->Load(const_cast<char*>(paths[i]), nullptr, 0, nullptr, nullptr));
        if (!made && onFailure == OnFailure::kStop) return false;
        if (models[i]) models[i]->SetPerspective(TRUE);
    }
    return true;
}

}  // namespace

bool CreateGameObjects() {
    struct Step {
        bool (*run)();
        const char* failure;  // null: the step's result is not acted upon
    };
    static constexpr Step kSteps[] = {
        {LoadTextures, "テクスチャーの読みこみに失敗しました。"},
        {LoadHudPictures, "ＢＭＰの読みこみに失敗しました。"},
        {SpawnStageEffects, "エフェクトの作成に失敗しました。"},
        {CreatePlayerCharacter, "キャラの作成に失敗しました。"},
        {CreateRingFrames, "リングの作成に失敗しました。"},
        {LoadSwordModels, "剣の作成に失敗しました。"},
        {LoadSkillModels, "魔法の作成に失敗しました。"},
        {LoadItemModels, "アイテムの作成に失敗しました。"},
    };
    for (const Step& step : kSteps) {
        if (!step.run()) {
            ShowCreationFailure(step.failure);
            return false;
        }
    }
    BuildSpriteQuads();
    if (!CreateMapFrames()) {
        ShowCreationFailure("マップの作成に失敗しました。");
        return false;
    }
    for (IDirect3DRMFrame2*& pickup : g_pickupFrames)
        if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &pickup))) return false;
    return true;
}

bool CreatePlayerCharacter() {
    Actor& player = g_actors[0];
    if (player.frame) ReleasePlayerCharacter();

    IDirect3DRMFrame2* frame = nullptr;
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &frame))) return false;
    player.frame = frame;
    if (FAILED(g_d3drm->CreateAnimationSet(&player.animSet))) return false;
    if (g_playerCharacter >= 0 && g_playerCharacter <= 3)
        player.animSet->Load(const_cast<char*>(kCharacterModels[g_playerCharacter].animationSet),
                             nullptr, 0, nullptr, nullptr, player.frame);

    IDirect3DRMFrame2* marker = nullptr;
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &marker))) return false;
    player.markerFrame = marker;
    IDirect3DRMMeshBuilder2* markerMesh = nullptr;
    if (FAILED(g_d3drm->CreateMeshBuilder(&markerMesh))) return false;
    player.markerMesh = markerMesh;
    if (FAILED(
            markerMesh->Load(const_cast<char*>("obj/chr/Icon_hero"), nullptr, 0, nullptr, nullptr)))
        return false;
    if (FAILED(player.markerFrame->AddVisual(markerMesh))) return false;

    player.attack = 2;
    player.canKnockDown = player.canBlowBack = player.canLaunch = player.canStun = 1;
    for (int32_t& resist : player.resist)
        resist = 100;
    player.slot = 0;
    player.active = 1;

    if (g_playerCharacter >= 0 && g_playerCharacter <= 3) kCharacterSetups[g_playerCharacter]();
    return true;
}

bool SetupChar0Frames() {
    Actor& player = g_actors[0];
    if (!FindCharacterFrames(kCharacterModels[0])) return false;
    if (!CreateHitFrame(g_playerWeaponFrame0, 0, 0, 0, &player.hitFrames[1])) return false;
    if (!CreateHitFrame(g_playerWeaponFrame1, 0, 0, 0, &player.hitFrames[0])) return false;
    ReleaseObject(g_defaultSwordMesh0);
    ReleaseObject(g_defaultSwordMesh1);
    GetNamedInterface("Mesh13_KDA_sword_0", IID_IDirect3DRMMeshBuilder,
                      reinterpret_cast<void**>(&g_defaultSwordMesh0));
    GetNamedInterface("Mesh14_KDA_sword_1", IID_IDirect3DRMMeshBuilder,
                      reinterpret_cast<void**>(&g_defaultSwordMesh1));
    if (g_defaultSwordMesh0) g_playerWeaponFrame0->DeleteVisual(g_defaultSwordMesh0);
    if (g_defaultSwordMesh1) g_playerWeaponFrame1->DeleteVisual(g_defaultSwordMesh1);
    EquipSword(0, g_liveRecord.leftSword);
    EquipSword(1, g_liveRecord.rightSword);
    return true;
}

bool SetupChar1Frames() {
    Actor& player = g_actors[0];
    if (!FindCharacterFrames(kCharacterModels[1])) return false;
    if (!CreateHitFrame(g_playerWeaponFrame0, 0, -0.45f, 0, &player.hitFrames[1])) return false;
    return CreateHitFrame(g_playerWeaponFrame1, 0, -0.45f, 0, &player.hitFrames[0]);
}

bool SetupChar2Frames() {
    Actor& player = g_actors[0];
    if (!FindCharacterFrames(kCharacterModels[2])) return false;
    if (!CreateHitFrame(g_playerWeaponFrame0, 0, 0, -2.0f, &player.hitFrames[1])) return false;
    player.resist[1] = 0;
    player.attack = 83;
    return true;
}

bool SetupChar3Frames() {
    Actor& player = g_actors[0];
    if (!FindCharacterFrames(kCharacterModels[3])) return false;
    if (!CreateHitFrame(g_playerWeaponFrame0, 0, 0, -2.2f, &player.hitFrames[1])) return false;
    player.attack = 33;
    return true;
}

bool CreateRingFrames() {
    if (FAILED(g_d3drm->CreateFrame(g_actorParentFrame, &g_ringHolderFrame))) return false;
    if (FAILED(g_ringHolderFrame->SetPosition(g_actorParentFrame, 0, 100, 0))) return false;
    if (FAILED(g_ringHolderFrame->SetOrientation(g_actorParentFrame, 0, 0, 1, 0, 1, 0)))
        return false;
    if (FAILED(g_d3drm->CreateFrame(g_ringHolderFrame, &g_ringFrame))) return false;
    if (FAILED(g_ringFrame->SetPosition(g_ringHolderFrame, 0, 100, 0))) return false;
    if (FAILED(g_ringFrame->SetOrientation(g_ringHolderFrame, 0, 0, 1, 0, 1, 0))) return false;
    for (IDirect3DRMFrame2*& icon : g_ringIconFrames)
        if (FAILED(g_d3drm->CreateFrame(g_ringFrame, &icon))) return false;
    if (!CreateStarFrame(&g_ringStarFrame, &g_ringStarMeshes[0], "obj/etc/Star")) return false;
    if (!CreateStarFrame(&g_ringStarRFrame, &g_ringStarMeshes[1], "obj/etc/star_R")) return false;
    return CreateStarFrame(&g_ringStarLFrame, &g_ringStarMeshes[2], "obj/etc/star_L");
}

bool LoadSwordModels() {
    LoadModelTable(g_swordModels, g_swordModelPaths, OnFailure::kGoOn);
    return true;
}

bool LoadSkillModels() {
    LoadModelTable(g_magicModels,
                   g_playerCharacter == 0 ? g_skillModelPathsChar0 : g_skillModelPathsOther,
                   OnFailure::kGoOn);
    return true;
}

bool LoadItemModels() {
    return LoadModelTable(g_itemModels, g_itemModelPaths, OnFailure::kStop);
}
