/*
 * Runs the two pickups a room can hold, from placing them to the rise and fade after the player
 * takes them. PlacePickup fills a slot and hangs the model on its frame; UpdatePickups then drives
 * each filled slot, with g_pickupTaken choosing between waiting for the player and a step of the
 * animation. Taking a pickup writes both the live record and the room's record. HidePickups must
 * run before a room is filled, since it empties both slots.
 */
#include "field/room_pickups.h"

#include <cmath>

#include "actors/actor.h"
#include "actors/sword_table.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "field/game_objects.h"
#include "field/world_grid.h"
#include "run/run_state.h"

IDirect3DRMFrame2* g_pickupFrames[2] = {};
int g_pickupKind[2] = {};
int g_pickupIndex[2] = {};
int g_pickupTaken[2] = {};
int g_pickupCollectSteps = 0;

namespace {

constexpr float kReach = 1.0f;
// Step 100 is the first one past this and ends the animation; by then the pickup has risen 3 units
// and turned 500 degrees.
constexpr int kLastCollectStep = 99;
constexpr float kRisePerStep = 0.03f;
constexpr float kTurnPerStep = 0.0872664600610733f;  // 5 degrees
constexpr float kParkedHeight = 100.0f;
constexpr int kFadeAlpha = 127;
constexpr float kFadePerStep = 0.01f;
// Counted from the record's own arrays, so the bounds checks follow when those change size.
constexpr int kOwnedSwords = sizeof(CharacterRecord::swordOwned) / sizeof(int32_t);
constexpr int kOwnedMagic = sizeof(CharacterRecord::magicOwned) / sizeof(int32_t);
constexpr int kBagSlots = sizeof(CharacterRecord::items) / sizeof(int32_t);

// Null stands for an unknown kind, an index out of range or an empty table entry, so callers test
// the result.
IDirect3DRMMeshBuilder2* ModelOf(int kind, int index) {
    switch (kind) {
        case kPickupSword:
            return index >= 0 && index < kSwordModelCount ? g_swordModels[index] : nullptr;
        case kPickupMagic:
            return index >= 0 && index < kMagicModelCount ? g_magicModels[index] : nullptr;
        case kPickupItem:
            return index >= 0 && index < kItemModelCount ? g_itemModels[index] : nullptr;
        default:
            return nullptr;
    }
}

// Checks the range alone: a pickup whose model pointer is null is still placed and can be
// collected.
bool IsModelIndex(int kind, int index) {
    switch (kind) {
        case kPickupSword:
            return index >= 0 && index < kSwordModelCount;
        case kPickupMagic:
            return index >= 0 && index < kMagicModelCount;
        case kPickupItem:
            return index >= 0 && index < kItemModelCount;
        default:
            return false;
    }
}

// A sword stands on its point, raised by twice its blade.
float SwordRaise(int kind, int index) {
    if (kind != kPickupSword || index < 0 || index >= kSwordCount) return 0.0f;
    return 2.0f * g_swordTable[index].bladeLength;
}

void Park(IDirect3DRMFrame* frame) {
    frame->SetPosition(g_sceneFrame, 0, kParkedHeight, 0);
    frame->SetRotation(g_sceneFrame, 0, 1, 0, 0);
}

// Every face of the model gets `alpha` and its material the emissive grey `level`.
void TintModel(IDirect3DRMMeshBuilder2* model, int alpha, float level) {
    if (!model) return;
    // The tint belongs to the model, not to the frame, and stays until it is set again. That is
    // why RiseAndFade ends by restoring 255 and 1.0.
    model->SetColor(RGBA_MAKE(255, 255, 255, static_cast<DWORD>(alpha)));
    const int faces = model->GetFaceCount();
    for (int i = 0; i < faces; ++i) {
        IDirect3DRMFace* face = nullptr;
        // GetFace and GetMaterial each hand out a reference, which is released within the same
        // pass of the loop.
        if (FAILED(model->GetFace(static_cast<DWORD>(i), &face)) || !face) continue;
        IDirect3DRMMaterial* material = nullptr;
        if (SUCCEEDED(face->GetMaterial(&material)) && material) {
            material->SetEmissive(level, level, level);
            material->Release();
        }
        face->Release();
    }
}

void MarkRoomPickupTaken(int pickup) {
    const int room = RoomOfCell(g_currentCell);
    if (room >= 0 && room < kRoomCount) g_roomRecords[room].pickupTaken[pickup] = 1;
}

// Takes the pickup into the live record; false when the bag has no room for an item.
bool TakeIntoRecord(int kind, int index) {
    // Swords and magic are flags, so taking one already owned changes nothing and still succeeds.
    // Only the item bag can refuse.
    if (kind == kPickupSword) {
        if (index >= 0 && index < kOwnedSwords) g_liveRecord.swordOwned[index] = 1;
        return true;
    }
    if (kind == kPickupMagic) {
        if (index >= 0 && index < kOwnedMagic) g_liveRecord.magicOwned[index] = 1;
        return true;
    }
    for (int slot = 0; slot < kBagSlots; ++slot) {
        // 0 marks a free bag slot, so an item is stored one above its model index: index 2 goes in
        // as 3.
        if (g_liveRecord.items[slot] != 0) continue;
        g_liveRecord.items[slot] = index + 1;
        return true;
    }
    return false;
}

void WaitForPlayer(int pickup) {
    D3DVECTOR at = {};
    g_pickupFrames[pickup]->GetPosition(g_sceneFrame, &at);
    const D3DVECTOR& player = g_actors[0].pos;
    const int kind = g_pickupKind[pickup];
    const int index = g_pickupIndex[pickup];
    const float dx = player.x - at.x;
    // Undoes the raise from PlacePickup, so the height is measured from the point where the sword
    // stands. With a blade of 1.5 the frame is 3 above the floor, and 3 is added back here.
    const float dy = player.y - at.y + SwordRaise(kind, index);
    const float dz = player.z - at.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) >= kReach) return;
    // With a full bag nothing is marked, so the pickup stays and is tried again on the next step.
    if (!TakeIntoRecord(kind, index)) return;
    PlayWave(kWaveItem);
    g_pickupTaken[pickup] = 1;
    MarkRoomPickupTaken(pickup);
}

// One step of the rise and fade; false once it has ended, which ends the pickups' step.
bool RiseAndFade(int pickup) {
    g_pickupCollectSteps += 1;
    const int c = g_pickupCollectSteps;
    IDirect3DRMFrame* frame = g_pickupFrames[pickup];
    IDirect3DRMMeshBuilder2* model = ModelOf(g_pickupKind[pickup], g_pickupIndex[pickup]);
    if (g_pickupKind[pickup] == kPickupSword) {
        // A sword's local z points up, so it rises and turns about z where the other kinds use y.
        frame->SetPosition(frame, 0, 0, kRisePerStep);
        frame->SetRotation(frame, 0, 0, 1, kTurnPerStep);
    } else {
        frame->SetPosition(frame, 0, kRisePerStep, 0);
        frame->SetRotation(frame, 0, 1, 0, kTurnPerStep);
    }
    // The glow falls evenly with the step count: 0.99 at step 1, 0.5 at step 50, 0 at step 100.
    TintModel(model, kFadeAlpha, 1.0f - kFadePerStep * static_cast<float>(c));
    if (c <= kLastCollectStep) return true;
    g_pickupTaken[pickup] = 0;
    g_pickupCollectSteps = 0;
    Park(frame);
    TintModel(model, 255, 1.0f);
    return false;
}

}  // namespace

// Rejected arguments leave the slot untouched. Without a frame the kind and index are still
// stored, and UpdatePickups skips the slot.
void PlacePickup(int slot, int kind, int index, float x, float y, float z) {
    if (slot < 0 || slot > 1 || !IsModelIndex(kind, index)) return;
    g_pickupKind[slot] = kind;
    g_pickupIndex[slot] = index;
    IDirect3DRMFrame* frame = g_pickupFrames[slot];
    if (!frame) return;
    if (IDirect3DRMMeshBuilder2* model = ModelOf(kind, index)) frame->AddVisual(model);
    frame->SetPosition(g_sceneFrame, x, y + SwordRaise(kind, index), z);
    if (kind == kPickupSword) {
        frame->SetOrientation(g_sceneFrame, 0, 1, 0, 0, 0, 1);
    } else {
        frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
    }
}

void HidePickups() {
    for (int pickup = 0; pickup < 2; ++pickup) {
        IDirect3DRMFrame* frame = g_pickupFrames[pickup];
        g_pickupKind[pickup] = kPickupNone;
        g_pickupIndex[pickup] = 0;
        if (!frame) continue;
        // RiseAndFade parks a frame with its model still attached. Taking off every model,
        // whatever the slot held, keeps an old one from showing beside the next pickup.
        for (IDirect3DRMMeshBuilder2* model : g_swordModels)
            if (model) frame->DeleteVisual(model);
        for (IDirect3DRMMeshBuilder2* model : g_magicModels)
            if (model) frame->DeleteVisual(model);
        for (IDirect3DRMMeshBuilder2* model : g_itemModels)
            if (model) frame->DeleteVisual(model);
        Park(frame);
    }
}

void UpdatePickups() {
    for (int pickup = 0; pickup < 2; ++pickup) {
        if (g_pickupKind[pickup] <= kPickupNone || !g_pickupFrames[pickup]) continue;
        if (g_pickupTaken[pickup] == 0) {
            WaitForPlayer(pickup);
        } else if (!RiseAndFade(pickup)) {
            // The end of one animation ends the whole step, so a second pickup is handled again on
            // the next one.
            return;
        }
    }
}
