/*
 * Runs the ring menu as a state machine: UpdateRingMenu calls the handler of the current state,
 * which may write the state for the next call. Opening lists what the live record holds, hangs the
 * models on the icon frames and leads through growing to input. A turn returns to input, a change
 * of category passes through shrink, switch and open, and closing hands the game back to play.
 * Ring positions tie the parts together, since one listing order serves the icon frames, the
 * selection and the equip marks. The holder frame carries place and turn, the ring frame the size.
 */
#include "field/ring_menu.h"

#include <cmath>

#include "actors/actor.h"
#include "actors/sword_table.h"
#include "engine/input.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "run/run_state.h"

IDirect3DRMFrame2* g_ringHolderFrame = nullptr;
IDirect3DRMFrame2* g_ringFrame = nullptr;
IDirect3DRMFrame2* g_ringIconFrames[kRingIconCount] = {};
IDirect3DRMFrame2* g_ringStarFrame = nullptr;
IDirect3DRMFrame2* g_ringStarRFrame = nullptr;
IDirect3DRMFrame2* g_ringStarLFrame = nullptr;
IDirect3DRMMeshBuilder2* g_ringStarMeshes[3] = {};
int g_ringCategory = 0;
int g_ringMenuState = 0;
// The category chosen with up or down. It replaces g_ringCategory once the old ring has shrunk and
// its models are off.
int g_ringPendingCategory = 0;
int g_ringEntryCount = 0;
int g_ringSelected = 0;
// Progress from 0 to 1: the ring's size while it grows, shrinks or closes, and the share of the
// way covered during a turn. Growing and turning both leave it at 1 for the input state, and
// shrinking and closing count down from there.
float g_ringAnim = 0.0f;
// Ring positions, not sword or magic indices. On the sword ring [0] belongs to the left sword and
// [1] to the right one; the magic ring uses [0].
int g_ringMarkPos[2] = {};

// Indexed by g_ringMenuState, so the order here has to match the values of the state constants.
const RingMenuHandler g_ringMenuStateTable[kRingMenuStateCount] = {
    UpdateRingMenuOpen,   UpdateRingMenuInput,          UpdateRingMenuGrow,
    UpdateRingMenuShrink, UpdateRingMenuRotateLeft,     UpdateRingMenuRotateRight,
    UpdateRingMenuClose,  UpdateRingMenuSwitchCategory,
};

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
constexpr float kRingScale = 0.15f;
constexpr float kRingRadius = 4.0f;
constexpr float kHolderDistance = 1.75f;
constexpr float kStarHeight = 0.75f;
constexpr float kStarTurn = 0.1f;
constexpr float kGrowStep = 0.05f;
constexpr float kTurnStepPerEntry = 0.015f;
constexpr float kParkedHeight = 100.0f;
constexpr int kDirectionBits = 0xF;
constexpr int kLastOwnedSword = 20;  // sword 21 has no flag of its own
constexpr int kSaveStone = 1;

// The entries of a ring in ring order: sword indices, magic indices or bag slots.
struct RingEntries {
    int count = 0;
    int values[kRingIconCount] = {};
};

// Flags 0 to 20 are read; a flag of 1 lists its sword, and a single 0 keeps sword 21 off the ring.
// With all 21 flags at 1 the ring has 22 entries.
RingEntries ListSwordRing() {
    RingEntries ring;
    bool ownsAll = true;
    for (int sword = 0; sword <= kLastOwnedSword; ++sword) {
        if (g_liveRecord.swordOwned[sword] == 1) ring.values[ring.count++] = sword;
        if (g_liveRecord.swordOwned[sword] == 0) ownsAll = false;
    }
    if (ownsAll) ring.values[ring.count++] = kLastOwnedSword + 1;
    return ring;
}

RingEntries ListSkillRing() {
    RingEntries ring;
    for (int magic = 0; magic < kMagicModelCount; ++magic) {
        if (g_liveRecord.magicOwned[magic] == 1) ring.values[ring.count++] = magic;
    }
    return ring;
}

// The values are bag slots, not item codes, so empty slots leave no gap on the ring: a bag that
// starts 3, 0, 5 and is otherwise empty gives slots 0 and 2 at positions 0 and 1.
RingEntries ListItemRing() {
    RingEntries ring;
    for (int slot = 0; slot < 8; ++slot) {
        if (g_liveRecord.items[slot] > 0) ring.values[ring.count++] = slot;
    }
    return ring;
}

RingEntries ListRing(int category) {
    switch (category) {
        case kRingSword:
            return ListSwordRing();
        case kRingMagic:
            return ListSkillRing();
        case kRingItem:
            return ListItemRing();
        default:
            return {};
    }
}

// Models by table index; an index the table lacks (a damaged record) shows nothing.
IDirect3DRMMeshBuilder2* SwordModel(int sword) {
    return sword >= 0 && sword < kSwordModelCount ? g_swordModels[sword] : nullptr;
}
IDirect3DRMMeshBuilder2* ItemModel(int code) {
    return code >= 1 && code <= kItemModelCount ? g_itemModels[code - 1] : nullptr;
}
float BladeLength(int sword) {
    return sword >= 0 && sword < kSwordCount ? g_swordTable[sword].bladeLength : 0.0f;
}

void AddModel(IDirect3DRMFrame* frame, IDirect3DRMMeshBuilder2* model) {
    if (frame && model) frame->AddVisual(model);
}
void RemoveModel(IDirect3DRMFrame* frame, IDirect3DRMMeshBuilder2* model) {
    if (frame && model) frame->DeleteVisual(model);
}

void Park(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference) {
    if (frame && reference) frame->SetPosition(reference, 0, kParkedHeight, 0);
}

void ParkStars() {
    Park(g_ringStarFrame, g_sceneFrame);
    Park(g_ringStarRFrame, g_sceneFrame);
    Park(g_ringStarLFrame, g_sceneFrame);
}

void SetRingScale(float scale) {
    // The scale replaces the ring frame's whole local transform. Sizes therefore do not multiply
    // from step to step, and the ring's place and turn have to be kept in the holder. At the full
    // scale of 0.15 the radius of 4 becomes 0.6.
    if (g_ringFrame) g_ringFrame->AddScale(D3DRMCOMBINE_REPLACE, scale, scale, scale);
}

// Turns a frame about its own y axis to `degrees` with direction (sin t, 0, cos t).
void TurnAboutOwnY(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference, float degrees) {
    // The result depends on the reference: given the frame itself, the turn adds to its present
    // orientation; given another frame, it sets the orientation anew.
    const float t = degrees * kDegreesToRadians;
    frame->SetOrientation(reference, std::sin(t), 0.0f, std::cos(t), 0.0f, 1.0f, 0.0f);
}

bool HolderReady() {
    return g_ringHolderFrame && g_cameraFrame && g_actors[0].frame;
}

// The holder's z axis points horizontally from the camera's side toward the player.
void FaceHolderToPlayer() {
    IDirect3DRMFrame* player = g_actors[0].frame;
    D3DVECTOR camera{};
    g_cameraFrame->GetPosition(player, &camera);
    // The camera's offset is measured in the player's space and negated with its height dropped: a
    // camera at (0, 3, 5) gives the direction (0, 0, -5), so the ring stays level however high the
    // camera is.
    g_ringHolderFrame->SetOrientation(player, -camera.x, 0.0f, -camera.z, 0.0f, 1.0f, 0.0f);
}

void PlaceHolderBeforeCamera() {
    g_ringHolderFrame->SetPosition(g_cameraFrame, 0.0f, 0.0f, kHolderDistance);
}

// Degrees of `positions` ring positions; only called with entries on the ring.
float RingDegrees(float positions) {
    return positions * 360.0f / static_cast<float>(g_ringEntryCount);
}

// The holder before the camera with the selected entry in front. A ring without entries has no
// turn to take.
void PoseHolder() {
    if (!HolderReady()) return;
    PlaceHolderBeforeCamera();
    FaceHolderToPlayer();
    if (g_ringEntryCount == 0) return;
    // This turn is relative to the holder itself, so FaceHolderToPlayer has to reset the
    // orientation first, or the turns would add up from step to step.
    TurnAboutOwnY(g_ringHolderFrame, g_ringHolderFrame,
                  -RingDegrees(static_cast<float>(g_ringSelected)));
}

// Every magic icon turned back against the ring's turn, so that all of them face the camera.
void FaceMagicIcons() {
    if (g_ringCategory != kRingMagic || g_ringEntryCount == 0 || !g_ringFrame) return;
    // Measured from the ring frame, so repeating it does not accumulate. With 4 entries and entry
    // 1 selected the holder is turned by -90 degrees and the icons by +90.
    const float degrees = RingDegrees(static_cast<float>(g_ringSelected));
    for (IDirect3DRMFrame2* icon : g_ringIconFrames) {
        if (icon) TurnAboutOwnY(icon, g_ringFrame, degrees);
    }
}

void UpdateRingPose() {
    // A spin of zero keeps Retained Mode from turning the holder between two steps.
    if (g_ringHolderFrame) g_ringHolderFrame->SetRotation(g_ringHolderFrame, 0, 1, 0, 0);
    PoseHolder();
    FaceMagicIcons();
}

void MarkIcon(IDirect3DRMFrame* star, int position, float x, float y, float z) {
    if (!star) return;
    IDirect3DRMFrame* icon =
        position >= 0 && position < kRingIconCount ? g_ringIconFrames[position] : nullptr;
    if (icon) star->SetPosition(icon, x, y, z);
    star->SetRotation(star, 0, 1, 0, kStarTurn);
}

// The stars over the equipped entries; an empty ring marks nothing.
void UpdateEquipMarks() {
    // Parking first means that a star comes back only if the current ring places it again;
    // changing category needs no further cleanup.
    ParkStars();
    if (g_ringEntryCount == 0) return;
    if (g_ringCategory == kRingSword) {
        // Swords stand with their own z axis pointing up, so the height of their stars goes into
        // z; on the magic ring it goes into y.
        MarkIcon(g_ringStarRFrame, g_ringMarkPos[0], 0, 0, kStarHeight);
        MarkIcon(g_ringStarLFrame, g_ringMarkPos[1], 0, 0, kStarHeight);
    } else if (g_ringCategory == kRingMagic) {
        MarkIcon(g_ringStarFrame, g_ringMarkPos[0], 0, kStarHeight, 0);
    }
}

// No record is kept of which icon shows which model, so each given model is taken off each frame
// and the result of DeleteVisual is ignored. frameCount has to cover the longest ring of the kind:
// one icon per magic, or the 8 bag slots.
void ClearIcons(IDirect3DRMMeshBuilder2* const* models, int modelCount, int frameCount) {
    for (int frame = 0; frame < frameCount; ++frame) {
        for (int model = 0; model < modelCount; ++model)
            RemoveModel(g_ringIconFrames[frame], models[model]);
    }
}

void ClearRing() {
    g_ringEntryCount = 0;
    g_ringSelected = 0;
}

void ClearSwordRing() {
    ClearRing();
    ClearIcons(g_swordModels, kSwordModelCount, kRingIconCount);
}

void ClearSkillRing() {
    ClearRing();
    ClearIcons(g_magicModels, kMagicModelCount, kMagicModelCount);
}

void ClearItemRing() {
    ClearRing();
    ClearIcons(g_itemModels, kItemModelCount, 8);
}

void ClearAllRings() {
    ClearSwordRing();
    ClearSkillRing();
    ClearItemRing();
}

void ClearRingOf(int category) {
    switch (category) {
        case kRingSword:
            ClearSwordRing();
            break;
        case kRingMagic:
            ClearSkillRing();
            break;
        case kRingItem:
            ClearItemRing();
            break;
        default:
            break;
    }
}

// Entry k around the ring, entry 0 on the side facing the camera; swords stand upright.
void LayoutRing() {
    for (int k = 0; k < g_ringEntryCount; ++k) {
        IDirect3DRMFrame2* icon = g_ringIconFrames[k];
        if (!icon || !g_ringFrame) continue;
        // With 4 entries, entry 0 sits at (0, 0, -4) and entry 1 at (-4, 0, 0). Turning the holder
        // by -90 degrees brings entry 1 to where entry 0 was, which is how PoseHolder puts the
        // selection in front.
        const float a = RingDegrees(static_cast<float>(k)) * kDegreesToRadians;
        icon->SetPosition(g_ringFrame, -kRingRadius * std::sin(a), 0.0f,
                          -kRingRadius * std::cos(a));
        if (g_ringCategory == kRingSword) {
            icon->SetOrientation(g_ringFrame, 0, 1, 0, 0, 0, 1);
        } else {
            icon->SetOrientation(g_ringFrame, 0, 0, 1, 0, 1, 0);
        }
    }
    PoseHolder();
    SetRingScale(0.0f);
    g_ringMenuState = kRingGrow;
}

void BuildSwordRing() {
    // Sets the selection to 0, which stands if the left sword is not among the owned ones.
    ClearRing();
    const RingEntries ring = ListSwordRing();
    for (int n = 0; n < ring.count; ++n) {
        const int sword = ring.values[n];
        AddModel(g_ringIconFrames[n], SwordModel(sword));
        if (sword == g_liveRecord.leftSword) {
            g_ringMarkPos[0] = n;
            g_ringSelected = n;
        } else if (sword == g_liveRecord.rightSword) {
            g_ringMarkPos[1] = n;
        }
    }
    // The count has to be set before LayoutRing, which divides the circle by it.
    g_ringEntryCount = ring.count;
    LayoutRing();
}

void BuildSkillRing() {
    ClearRing();
    const RingEntries ring = ListSkillRing();
    for (int n = 0; n < ring.count; ++n) {
        const int magic = ring.values[n];
        AddModel(g_ringIconFrames[n], g_magicModels[magic]);
        if (magic == g_liveRecord.magicIndex) {
            g_ringMarkPos[0] = n;
            g_ringSelected = n;
        }
    }
    g_ringEntryCount = ring.count;
    LayoutRing();
}

void BuildItemRing() {
    ClearRing();
    g_ringMarkPos[0] = 0;
    const RingEntries ring = ListItemRing();
    for (int n = 0; n < ring.count; ++n)
        AddModel(g_ringIconFrames[n], ItemModel(g_liveRecord.items[ring.values[n]]));
    g_ringEntryCount = ring.count;
    LayoutRing();
}

// Characters 1-3 own fewer rings: character 1 has no sword ring, characters 2 and 3 only items.
void KeepCategoryOfCharacter() {
    if (g_playerCharacter == kCharFists) {
        if (g_ringCategory < kRingMagic) g_ringCategory = kRingMagic;
        if (g_ringPendingCategory < kRingMagic) g_ringPendingCategory = kRingMagic;
    } else if (g_playerCharacter == kCharGreatSword || g_playerCharacter == kCharSpear) {
        g_ringCategory = g_ringPendingCategory = kRingItem;
    }
}

// Up (-1) or down (+1) through the rings the character owns.
void StepPendingCategory(int step) {
    // Wraps at both ends: up from the first ring leads to the items, down from the items to the
    // first ring. Characters with items alone get the same ring again after the shrink and grow.
    g_ringPendingCategory += step;
    const int first = g_playerCharacter == kCharFists ? kRingMagic : kRingSword;
    if (g_playerCharacter == kCharGreatSword || g_playerCharacter == kCharSpear) {
        g_ringPendingCategory = kRingItem;
    } else if (g_ringPendingCategory < first) {
        g_ringPendingCategory = kRingItem;
    } else if (g_ringPendingCategory > kRingItem) {
        g_ringPendingCategory = first;
    }
}

// Grow, shrink and close: the size of the ring follows g_ringAnim.
void ScaleAndPose() {
    SetRingScale(kRingScale * g_ringAnim);
    UpdateRingPose();
}

void StartTurn(int step, int state) {
    // The selection jumps to its new entry at once, wrapping at the ends; g_ringAnim then lets the
    // picture catch up in UpdateRingTurn.
    g_ringSelected += step;
    if (g_ringSelected > g_ringEntryCount - 1) g_ringSelected = 0;
    if (g_ringSelected < 0) g_ringSelected = g_ringEntryCount - 1;
    g_ringAnim = 0.0f;
    g_ringMenuState = state;
    PlayWave(kWaveSwing);
}

// X puts the sword into the first slot, Z into the second; the marks follow a swap.
void EquipSelectedSword(int sword, bool x) {
    const int p = g_ringSelected;
    PlayWave(kWaveSword);
    if (x) {
        // Matches the exchange made by EquipSword: with marks 2 and 5, X on position 5 gives marks
        // 5 and 2.
        if (g_ringMarkPos[1] == p) g_ringMarkPos[1] = g_ringMarkPos[0];
        g_ringMarkPos[0] = p;
        EquipSword(0, sword);
    } else {
        if (g_ringMarkPos[0] == p) g_ringMarkPos[0] = g_ringMarkPos[1];
        g_ringMarkPos[1] = p;
        EquipSword(1, sword);
    }
}

// The item is used by the player's use pose; all but the save stone leave the bag at once and
// close the menu.
void UseSelectedItem(int slot) {
    const int code = g_liveRecord.items[slot];
    g_liveRecord.pendingItem = code;
    // The save stone stays in the bag, and the menu remains in its input state with the request
    // pending.
    if (code == kSaveStone) return;
    RemoveModel(g_ringIconFrames[g_ringSelected], ItemModel(code));
    g_liveRecord.items[slot] = 0;
    g_ringMenuState = kRingClose;
}

void ActOnSelectedEntry(bool x) {
    // The list is built again from the live record, so a position is checked against what is owned
    // now and not against g_ringEntryCount.
    const RingEntries ring = ListRing(g_ringCategory);
    if (g_ringSelected < 0 || g_ringSelected >= ring.count) return;
    const int value = ring.values[g_ringSelected];
    switch (g_ringCategory) {
        case kRingSword:
            EquipSelectedSword(value, x);
            break;
        case kRingMagic:
            g_ringMarkPos[0] = g_ringSelected;
            PlayWave(kWaveCursor);
            g_liveRecord.magicIndex = value;
            break;
        case kRingItem:
            UseSelectedItem(value);
            break;
        default:
            break;
    }
}

// Sword slot 0 is shown on weapon frame 0 with hit frame 1, slot 1 on weapon frame 1 with hit
// frame 0.
struct SwordSlot {
    int32_t* sword;
    IDirect3DRMFrame* weapon;
    IDirect3DRMFrame* hit;
};

SwordSlot SlotOf(int hand) {
    Actor& player = g_actors[0];
    if (hand == 0) return {&g_liveRecord.leftSword, g_playerWeaponFrame0, player.hitFrames[1]};
    return {&g_liveRecord.rightSword, g_playerWeaponFrame1, player.hitFrames[0]};
}

// The hit frame at the blade tip, from which the attacks measure their reach.
void PutSwordInSlot(const SwordSlot& slot, int sword) {
    // The slot must still hold the old index here, as it tells which model to take off the weapon
    // frame.
    RemoveModel(slot.weapon, SwordModel(*slot.sword));
    *slot.sword = sword;
    AddModel(slot.weapon, SwordModel(sword));
    if (slot.hit && slot.weapon) slot.hit->SetPosition(slot.weapon, 0, 0, -BladeLength(sword));
}

}  // namespace

void UpdateRingMenuOpen() {
    g_ringEntryCount = g_ringSelected = 0;
    g_ringAnim = 0.0f;
    KeepCategoryOfCharacter();
    // Every icon is moved away, so that frames beyond the new ring's count do not stay where a
    // longer ring left them.
    for (IDirect3DRMFrame2* icon : g_ringIconFrames)
        Park(icon, g_ringFrame);
    ClearAllRings();
    switch (g_ringCategory) {
        case kRingSword:
            BuildSwordRing();
            break;
        case kRingMagic:
            BuildSkillRing();
            break;
        case kRingItem:
            BuildItemRing();
            break;
        default:
            break;
    }
}

void UpdateRingMenuInput() {
    UpdateRingPose();
    UpdateEquipMarks();
    const Actor& player = g_actors[0];
    const bool empty = g_ringEntryCount == 0;
    // The direction bits are compared as a whole, so diagonals do nothing. Up and down return at
    // once, leaving the buttons unread in that step.
    switch (player.input & kDirectionBits) {
        case kInputUp:
            StepPendingCategory(-1);
            g_ringMenuState = kRingShrink;
            return;
        case kInputDown:
            StepPendingCategory(1);
            g_ringMenuState = kRingShrink;
            return;
        case kInputLeft:
            if (!empty) StartTurn(1, kRingRotateLeft);
            break;
        case kInputRight:
            if (!empty) StartTurn(-1, kRingRotateRight);
            break;
        default:
            break;
    }
    // Equipping and using need a fresh press; a button held down does not repeat the action. A
    // turn started above has already moved the selection, so the action applies to the new entry.
    // X decides when both buttons are down.
    const int pressed = player.input & ~player.inputHistory[0];
    if (!empty && (pressed & (kInputX | kInputZ)))
        ActOnSelectedEntry((player.input & kInputX) != 0);
    // Tested last, so closing overrides a turn begun in the same step.
    if (player.input & kInputC) g_ringMenuState = kRingClose;
}

void UpdateRingMenuGrow() {
    ParkStars();
    g_ringAnim += kGrowStep;
    if (g_ringAnim > 1.0f) {
        g_ringMenuState = kRingInput;
        g_ringAnim = 1.0f;
    }
    ScaleAndPose();
}

void UpdateRingMenuShrink() {
    ParkStars();
    g_ringAnim -= kGrowStep;
    if (g_ringAnim < 0.0f) {
        g_ringMenuState = kRingSwitchCategory;
        g_ringAnim = 0.0f;
    }
    ScaleAndPose();
}

void UpdateRingMenuClose() {
    ParkStars();
    g_ringAnim -= kGrowStep;
    ScaleAndPose();
    if (g_ringAnim >= 0.0f) return;
    // The state goes back to opening so that the next use of the menu starts from a fresh listing.
    // This and the return to play come before the frame check, so the menu ends even without its
    // frames.
    g_ringMenuState = kRingOpen;
    g_ringAnim = 0.0f;
    g_gameSubState = kSubPlay;
    ClearAllRings();
    SetRingScale(1.0f);
    if (!g_ringHolderFrame || !g_sceneFrame) return;
    Park(g_ringHolderFrame, g_sceneFrame);
    g_ringHolderFrame->SetRotation(g_ringHolderFrame, 0, 1, 0, 0);
    g_ringHolderFrame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
}

void UpdateRingMenuSwitchCategory() {
    // The old models have to come off before g_ringCategory changes, because the category selects
    // which models are removed. The ring has shrunk to nothing by now, so the exchange does not
    // show.
    ClearRingOf(g_ringCategory);
    g_ringMenuState = kRingOpen;
    g_ringCategory = g_ringPendingCategory;
}

namespace {

// A turn toward the next (left) or previous (right) entry, 5.4 degrees per step whatever the
// number of entries.
void UpdateRingTurn(bool left) {
    // One position is 360 / n degrees and a step covers 0.015 * n positions, hence 5.4 degrees.
    // With 8 entries that is 0.12 per step, and the turn ends on the ninth.
    g_ringAnim += kTurnStepPerEntry * static_cast<float>(g_ringEntryCount);
    if (g_ringAnim >= 1.0f) {
        g_ringMenuState = kRingInput;
        g_ringAnim = 1.0f;
    }
    if (HolderReady() && g_ringEntryCount > 0) {
        FaceHolderToPlayer();
        const float selected = static_cast<float>(g_ringSelected);
        // g_ringSelected already names the target, so the turn starts one position away from it.
        // Going left from entry 7 to entry 0 of 8 runs from -1 to 0, which crosses the wrap
        // without a jump.
        const float positions = left ? selected - 1.0f + g_ringAnim : selected + 1.0f - g_ringAnim;
        TurnAboutOwnY(g_ringHolderFrame, g_ringHolderFrame, -RingDegrees(positions));
        PlaceHolderBeforeCamera();
    }
    UpdateEquipMarks();
}

}  // namespace

void UpdateRingMenuRotateLeft() {
    UpdateRingTurn(true);
}

void UpdateRingMenuRotateRight() {
    UpdateRingTurn(false);
}

void UpdateRingMenu() {
    // A state outside the table restarts at opening instead of indexing past the handlers.
    if (g_ringMenuState < 0 || g_ringMenuState >= kRingMenuStateCount) g_ringMenuState = kRingOpen;
    g_ringMenuStateTable[g_ringMenuState]();
}

// Gives the item code on the item ring and the sword or magic index on the others. The 0 for no
// entry is also a valid sword or magic index, so it means "none" for items alone.
int GetSelectedRingEntry() {
    const RingEntries ring = ListRing(g_ringCategory);
    if (g_ringSelected < 0 || g_ringSelected >= ring.count) return 0;
    const int value = ring.values[g_ringSelected];
    return g_ringCategory == kRingItem ? g_liveRecord.items[value] : value;
}

void EquipSword(int hand, int sword) {
    if (hand < 0 || hand > 1 || sword < 0 || sword >= kSwordCount) return;
    const SwordSlot slot = SlotOf(hand);
    const SwordSlot other = SlotOf(1 - hand);
    // If the other hand holds the wanted sword, the two hands exchange: with left 3 and right 7,
    // EquipSword(0, 7) gives left 7 and right 3. The other hand is served first, while this slot
    // still holds its old sword. Invalid hands or swords change nothing.
    if (*other.sword == sword) {
        RemoveModel(other.weapon, SwordModel(sword));
        *other.sword = *slot.sword;
        AddModel(other.weapon, SwordModel(*other.sword));
        if (other.hit && other.weapon)
            other.hit->SetPosition(other.weapon, 0, 0, -BladeLength(*other.sword));
    }
    PutSwordInSlot(slot, sword);
}

// State 0 is the opening handler's place in the table, so the next update builds a ring from the
// live record. The equipped swords and magic are left as they are.
void ResetRingMenu() {
    ClearAllRings();
    ParkStars();
    Park(g_ringHolderFrame, g_sceneFrame);
    for (int icon = 0; icon < 8; ++icon)
        Park(g_ringIconFrames[icon], g_sceneFrame);
    g_ringPendingCategory = g_ringEntryCount = g_ringSelected = 0;
    g_ringMarkPos[0] = g_ringMarkPos[1] = 0;
    g_ringCategory = g_ringMenuState = 0;
    g_ringAnim = 0.0f;
}
