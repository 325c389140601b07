/*
 * Carries out the effect of the item waiting in g_liveRecord.pendingItem. ApplyItemEffect uses the
 * code as an index into a table of handlers, calls the one it finds and clears the code. The
 * handlers change the player actor or the live record directly and start particle effects and
 * sounds to go with it; some table entries do nothing.
 */
#include "field/item_use.h"

#include <algorithm>
#include <cstdlib>

#include "actors/actor.h"
#include "effects/effect_pool.h"
#include "effects/effect_shapes.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "field/field_scene.h"
#include "run/run_state.h"
#include "scenes/save_files.h"

namespace {

constexpr int kFirstRefilledSlot = 1;  // slot 0 keeps the save stone
constexpr int kBagSlots = sizeof(CharacterRecord::items) / sizeof(int32_t);

struct Color {
    float r, g, b;
};

// A rising ring of particles around the player.
void SpawnRise(int count, float scale, float y, Color c) {
    SpawnEffect(kEffectRise, kShapeUprightQuad, 0, g_actors[0].frame, count, 0.025f, scale, 1.5f, 0,
                y, 0, c.r, c.g, c.b, kTexHoly, 0, 0);
}

void Heal(int amount) {
    Actor& player = g_actors[0];
    // Healing stops at the maximum: 90 of 100 plus 30 gives 100.
    player.hp = std::min(player.hp + amount, player.maxHp);
}

void UseSaveStone() {
    PlayWave(kWaveCursor);
    // Cleared before saving, so that the saved record does not hold the stone as still pending;
    // ApplyItemEffect clears the code only after the handler returns.
    g_liveRecord.pendingItem = 0;
    g_liveRecord.comboSlot = g_selectedCombo;
    WriteSaveFiles();
}

void UseLeaf() {
    Heal(30);
    SpawnRise(20, 3, 1.5f, {0.6f, 1, 1});
    PlayWave(kWaveHeal);
}

void UseLeaf2() {
    Heal(50);
    SpawnRise(20, 3, 1.5f, {0.6f, 1, 1});
    SpawnRise(20, 6, 1.5f, {0.6f, 1, 1});
    PlayWave(kWaveHeal);
}

void UseCrystal() {
    Actor& player = g_actors[0];
    player.hp = player.maxHp;
    struct Ring {
        float y;
        Color color;
    };
    // Six rings of 10 particles each, stacked from height 1.5 down to 1.0 in steps of 0.1.
    constexpr Ring kRings[] = {{1.5f, {0.5f, 1, 1}},    {1.4f, {1, 0.5f, 1}},
                               {1.3f, {1, 1, 0.5f}},    {1.2f, {0.5f, 1, 0.5f}},
                               {1.1f, {0.5f, 0.5f, 1}}, {1.0f, {1, 0.5f, 0.5f}}};
    for (const Ring& ring : kRings)
        SpawnRise(10, 3, ring.y, ring.color);
    PlayWave(kWaveHeal);
}

void UseBook() {
    struct Strike {
        float x, z, size;
    };
    // Offsets are in the player's space: the middle strike is the largest at 1.5, its neighbours
    // have 1.25 and the outer two 1.
    constexpr Strike kStrikes[] = {
        {0, -2, 1.5f}, {-1.6f, -1.6f, 1.25f}, {1.6f, -1.6f, 1.25f}, {-2, 0, 1}, {2, 0, 1}};
    IDirect3DRMFrame* frame = g_actors[0].frame;
    for (const Strike& s : kStrikes) {
        // Of the three effects per strike only this one passes a nonzero 8 and an element; the
        // burst and the flash pass zeros there.
        SpawnEffect(kEffectIceCrystals, kShapeTriangle, 0, frame, 20, 0.07f, s.size, s.size, s.x, 0,
                    s.z, 0.8f, 0.8f, 1, kTexIce, 8, kElemIce);
        SpawnEffect(kEffectBurstUp, kShapeUprightQuadB, 0, frame, 30, 0.025f, 6, 3, s.x, 0.2f, s.z,
                    0.9f, 0.9f, 1, kTexIce2, 0, 0);
        SpawnEffect(kEffectFlash, kShapeFlatQuadB, 0, frame, 1, 0.005f, 6, 6, s.x, 0.2f, s.z, 0.9f,
                    0.9f, 1, kTexAttack, 0, 0);
    }
}

void UseBook2() {
    IDirect3DRMFrame* frame = g_actors[0].frame;
    for (int strike = 0; strike < 20; ++strike) {
        // Gives a position from -3.0 to 2.9 in steps of 0.1: a remainder of 0 is -3.0, and 59 is
        // 2.9.
        const float x = static_cast<float>(rand() % 60) * 0.1f - 3.0f;
        const float z = static_cast<float>(rand() % 60) * 0.1f - 3.0f;
        SpawnEffect(kEffectLightning, kShapeStrip, 0, frame, 3, 0.02f, 10, 1, x, 0.2f, z, 0.7f,
                    0.7f, 1, kTexThunder, 40, kElemThunder);
        SpawnEffect(kEffectSparkCloud, kShapeUprightQuad, 0, frame, 3, 0.02f, 10, 1.5f, x, 0.4f, z,
                    1, 0.9f, 0.7f, kTexHoly, 0, 0);
    }
}

// Overwrites whatever the slots held, except slot 0. A code of 0 empties them, which is how
// UseDiaryG uses it.
void FillBag(int code) {
    for (int slot = kFirstRefilledSlot; slot < kBagSlots; ++slot)
        g_liveRecord.items[slot] = code;
}

void UseDiaryR() {
    FillBag(kItemCrystal);
    SpawnRise(20, 3, 1.5f, {1, 0.6f, 0.5f});
    SpawnRise(20, 6, 1.5f, {1, 0.6f, 0.5f});
    PlayWave(kWaveHeal);
}

void UseDiaryG() {
    FillBag(0);
    SpawnRise(20, 3, 1.5f, {0.6f, 0.5f, 1});
    SpawnRise(20, 6, 1.5f, {0.6f, 0.5f, 1});
    PlayWave(kWaveHeal);
}

void UseDiaryB() {
    Actor& player = g_actors[0];
    PlayWave(kWaveLost);
    // Sets the value outright, whatever the hit points were, so the player is left with exactly 1.
    player.hp = 1;
    player.animTime = 32.0f;
    // Only the state is set here; RunActionState acts on it when the field tick next calls it for
    // the player.
    player.action = kActKnockdown;
    // Narrows the view for a moment; EaseViewField widens it again by 0.025 per step.
    g_viewField = 0.7f;
    SpawnEffect(kEffectBurst, kShapeUprightQuad, 0, player.frame, 15, 0.025f, 6, 4, 0, 1, 0, 1, 0,
                0, kTexBlood, 0, 0);
}

void UseNothing() {}

using ItemEffect = void (*)();
// Indexed by item code, so the order is fixed. Codes 0, 5, 6, 9 and 10 have no effect, and the
// last valid code is 13.
constexpr ItemEffect kItemEffects[] = {
    UseNothing, UseSaveStone, UseLeaf,    UseLeaf2,   UseCrystal, UseNothing, UseNothing,
    UseBook,    UseBook2,     UseNothing, UseNothing, UseDiaryR,  UseDiaryG,  UseDiaryB,
};
constexpr int kItemEffectCount = sizeof(kItemEffects) / sizeof(kItemEffects[0]);

}  // namespace

void ApplyItemEffect() {
    // Copied first, because UseSaveStone clears the field itself while it runs.
    const int item = g_liveRecord.pendingItem;
    if (item >= 0 && item < kItemEffectCount) kItemEffects[item]();
    // Also clears codes outside the table, so no request stays pending after this call.
    g_liveRecord.pendingItem = 0;
}
