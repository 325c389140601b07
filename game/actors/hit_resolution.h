#pragma once
// Hit resolution: damage, the combo counters and the hit reactions.
#include <cstdint>

#include "actors/actor.h"

struct IDirect3DRMFrame;

// The reaction an attack asks of its target.
enum HitReaction : int {
    kReactFlinch = 0,
    kReactStagger = 1,
    kReactKnockdown = 2,
    kReactHeavyHit = 3,
    kReactBlowback = 4,
    kReactLaunch = 5,
    kReactLaunchHigh = 6,
    kReactStun = 7,
    kReactSquash = 8,
};

extern int g_comboHits;    // hits of the current combo, 0-99
extern int g_comboDamage;  // damage of the current combo, 0-999
// A request to the HUD: 1 restarts the counter display, 100 clears it; the HUD sets it back to 0.
extern int g_comboHudTimer;

// Tests the attack from `hitFrame` against every other active actor the attacker may hit; 0 when
// at least one target was hit, 1 when nothing was.
uint8_t ApplyAttackHit(IDirect3DRMFrame* hitFrame, int attackerSlot, float reach, float power,
                       float knockSpeed, int element, int reaction);

// Puts `target` into the reaction `reaction` (0-8) as far as its permissions and its current
// state allow, and kicks the view field.
void ApplyHitReaction(Actor* target, float knockSpeed, int reaction);

// The damage one hit of `power` and `element` deals to `target`: never below 0.
int ComputeHitDamage(float power, int element, const Actor& target);
