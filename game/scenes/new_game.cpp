#include "scenes/new_game.h"

#include "actors/actor.h"
#include "actors/combo_files.h"
#include "actors/enemy_spawning.h"
#include "actors/hit_resolution.h"
#include "actors/sword_table.h"
#include "effects/effect_pool.h"
#include "engine/music.h"
#include "engine/overlay_sprites.h"
#include "engine/release_object.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "engine/text_font.h"
#include "engine/textures.h"
#include "field/follow_camera.h"
#include "field/game_objects.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/ring_menu.h"
#include "field/room_pickups.h"
#include "field/room_population.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/event_scene.h"
#include "scenes/picture_effects.h"
#include "scenes/picture_slots.h"
#include "scenes/practice_menu.h"
#include "scenes/save_files.h"
#include "scenes/staff_roll.h"
#include "scenes/title_scene.h"
#include "win32/memory.h"

namespace {

// The rooms whose overlay layer a new game switches on.
constexpr int kOverlayRooms[] = {1, 5, 6, 7, 16, 17, 25, 27, 28, 35, 37, 44, 50, 52, 81};

// A frame the game created is taken from its parent, when it has one, before it is released.
template <typename T>
void ReleaseFrame(T*& frame) {
    if (!frame) return;
    LPDIRECT3DRMFRAME parent = nullptr;
    if (SUCCEEDED(frame->GetParent(&parent)) && parent) {
        parent->DeleteChild(frame);
        parent->Release();
    }
    ReleaseObject(frame);
}

void ResetActorRecord(Actor& actor) {
    actor.frame = nullptr;
    actor.animSet = nullptr;
    for (IDirect3DRMFrame*& hit : actor.hitFrames)
        hit = nullptr;
    actor.markerFrame = nullptr;
    actor.markerMesh = nullptr;
    actor.maxHp = actor.hp = 100;
    actor.speed = 0.06f;
    actor.attack = actor.defence = 1;
    for (int32_t& resist : actor.resist)
        resist = 100;
    actor.gravity = 2.5f;
    actor.active = 0;
    actor.radius = 0.8f;
}

void ReleasePlayerRecord() {
    Actor& player = g_actors[0];
    for (IDirect3DRMFrame*& hit : player.hitFrames)
        ReleaseFrame(hit);
    if (player.markerFrame && player.markerMesh)
        player.markerFrame->DeleteVisual(player.markerMesh);
    ReleaseObject(player.markerMesh);
    ReleaseFrame(player.markerFrame);
    ReleaseObject(player.animSet);
    ReleaseFrame(player.frame);
}

}  // namespace

bool ResetObjectTables() {
    for (HudPicture& picture : g_hudPictures)
        picture.surface = nullptr;
    g_actorFaces = {};
    g_cameraFaces = {};
    g_cutFrame = nullptr;
    g_cutAnimSet = nullptr;
    for (Actor& actor : g_actors)
        ResetActorRecord(actor);
    for (auto& frame : g_ringIconFrames)
        frame = nullptr;
    for (auto& model : g_swordModels)
        model = nullptr;
    for (auto& model : g_magicModels)
        model = nullptr;
    for (auto& model : g_itemModels)
        model = nullptr;
    for (EffectSlot& slot : g_effects) {
        slot.particles = nullptr;
        slot.frame = nullptr;
        slot.parentFrame = nullptr;
        slot.state = slot.kind = slot.count = slot.owner = 0;
        slot.progress = slot.speed = slot.size = 0;
    }
    g_ringFrame = g_ringHolderFrame = nullptr;
    g_defaultSwordMesh0 = g_defaultSwordMesh1 = nullptr;
    g_ringStarFrame = g_ringStarRFrame = g_ringStarLFrame = nullptr;
    for (auto& mesh : g_ringStarMeshes)
        mesh = nullptr;
    g_compassMesh = nullptr;
    // A start-up has created nothing yet, also when the program starts the game again.
    g_gameObjectsCreated = 0;
    RemoveUnfinishedSaveFiles();
    RemoveUnfinishedComboFiles();
    return LoadSwordTable();
}

bool StartNewGame() {
    ClearRoomActors();
    ResetRingMenu();
    Actor& player = g_actors[0];
    player.maxHp = player.hp = 100;
    for (int32_t& resist : player.resist)
        resist = 100;
    for (int& hp : g_savedHp)
        hp = 100;
    g_comboHudTimer = 100;
    g_currentCell = g_previousCell = 78;
    g_unlockMessageA = g_unlockMessageB = 0;
    g_clearTimeMs = g_storyStartTime = 0;
    g_enemiesDefeated = g_freeBattle = g_practiceEnemyKind = 0;
    g_playerCharacter = 0;
    player.speed = 0.06f;
    player.radius = 0.4f;
    player.attack = 2;
    player.defence = 2;
    g_cameraBody.followDistance = 8.0f;
    g_cameraBody.minHeight = 3.0f;
    for (int i = 0; i < 2; ++i)
        g_pickupKind[i] = g_pickupIndex[i] = g_pickupTaken[i] = 0;
    g_firstPersonView = g_comboRecordState = g_practiceMenuState = g_selectedCombo = 0;
    g_comboPlayState = g_comboHits = g_comboDamage = g_ringCategory = g_ringMenuState = 0;
    for (RoomRecord& room : g_roomRecords)
        room = {};
    for (int room : kOverlayRooms)
        g_roomRecords[room].overlayOn = 1;
    for (OverlaySprite& sprite : g_overlaySprites)
        sprite.visible = 0;
    ReadSaveFiles();
    g_selectedCombo = g_liveRecord.comboSlot;
    return LoadComboFiles();
}

void ReleaseGameResources() {
    ShutdownDirectMusic();
    ShutdownDirectSound();
    FreeFaceSet(&g_actorFaces);
    FreeFaceSet(&g_cameraFaces);
    DeleteTextFont();
    for (PictureSlot& slot : g_pictureSlots) {
        ReleaseObject(slot.surface);
        if (slot.backup) {
            GlobalFree(slot.backup);
            slot.backup = nullptr;
        }
    }
    for (HudPicture& picture : g_hudPictures)
        ReleaseObject(picture.surface);
    for (TextureEntry& entry : g_textures) {
        ReleaseObject(entry.texture);
        entry.handle = 0;
    }
    for (OverlaySprite& sprite : g_overlaySprites)
        ReleaseObject(sprite.material);
    ReleaseObject(g_cutAnimSet);
    ReleaseFrame(g_cutFrame);
    for (int i = 0; i < kSwordModelCount; ++i) {
        ReleaseObject(g_swordModels[i]);
        ReleaseFrame(g_ringIconFrames[i]);
    }
    for (auto& model : g_magicModels)
        ReleaseObject(model);
    for (auto& model : g_itemModels)
        ReleaseObject(model);
    ReleaseObject(g_defaultSwordMesh0);
    ReleaseObject(g_defaultSwordMesh1);
    ReleaseObject(g_playerBodyFrame);
    ReleaseObject(g_playerWeaponFrame1);
    ReleaseObject(g_playerWeaponFrame0);
    ReleaseObject(g_playerLeftFootFrame);
    ReleaseObject(g_playerRightFootFrame);
    for (auto& frame : g_pickupFrames)
        ReleaseFrame(frame);
    for (auto& mesh : g_ringStarMeshes)
        ReleaseObject(mesh);
    ReleaseFrame(g_ringStarFrame);
    ReleaseFrame(g_ringStarRFrame);
    ReleaseFrame(g_ringStarLFrame);
    ReleaseObject(g_compassMesh);
    ReleaseFrame(g_ringFrame);
    ReleaseFrame(g_ringHolderFrame);
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
    ReleasePlayerRecord();
    for (int slot = 0; slot < kEffectSlotCount; ++slot)
        if (g_effects[slot].frame) ReleaseEffect(slot);
}

void ResetPictureScenes() {
    ReleasePictureSlots(kPictureSlotCount);
    ResetPictureEffects();
    ResetTitleScene();
    ResetSelectScene();
    ResetGameOverScene();
    ResetEndingScene();
    ResetStaffRollScene();
}
