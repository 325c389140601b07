// Effects animated as one body: the blob shadows, the charge aura, flashes, blasts and the
// whirlwind.
#include <cmath>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "effects/effect_kinds.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"

namespace {

// Grows the effect frame by `stretch` x s, s = size x progress, fading; at its fixed place.
void GrowAndFade(EffectSlot& effect, float stretchY) {
    // The growth ignores the effect's speed: from a progress of 0 it takes about twenty steps.
    effect.progress += 0.05f;
    if (effect.progress > 1) {
        effect.state = kEffectFinished;
        return;
    }
    ColorMinusAll(effect, effect.progress);
    // With size 2 and progress 0.5, s is 1: the frame is twice as wide, and with a stretchY of 4
    // five times as high.
    const float s = effect.size * effect.progress;
    SetEffectScale(effect, 1 + s, 1 + stretchY * s, 1 + s);
    // The scale has just replaced the frame's whole transformation, so the place must be set again
    // after it. `offset` is relative to the scene root because FixSpawnPoint converted it in the
    // first step.
    effect.frame->SetPosition(g_sceneFrame, effect.offset.x, effect.offset.y, effect.offset.z);
}

// The bomb and the blast: one hit test where they start, then growth in height and width.
void UpdateBlast(int slot, bool withSound, int reaction) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.state = 2;
        FixSpawnPoint(effect);
        if (effect.damage > 0) {
            if (withSound) PlayWave(kWaveBomb);
            HitTest(effect, (effect.size + 1) * 0.33333334f, 0.06f, effect.element, reaction);
        }
    }
    GrowAndFade(effect, 4);
}

bool OnWhirlTestStep(float progress) {
    return static_cast<int>(progress * 100.0f) % 7 == 0;
}

}  // namespace

void UpdateEffectKind01BlobShadow(int slot) {
    if (g_shadowType != 1) return;
    EffectSlot& effect = g_effects[slot];
    // The shadow is parked high up rather than finished, so in a stage slot it comes back when its
    // owner is active again.
    if (!IsOwnerActive(effect.owner)) {
        effect.frame->SetPosition(g_sceneFrame, 0, 100, 0);
        return;
    }
    const Actor& owner = g_actors[effect.owner];
    if (owner.frame) effect.frame->SetOrientation(owner.frame, 0, 0, 1, 0, 1, 0);
    // The height comes from the ground under the owner, not from the owner's own y, and the extra
    // 0.01 lifts the quad off the ground plane.
    effect.frame->SetPosition(g_sceneFrame, owner.pos.x, owner.groundHeight + 0.01f, owner.pos.z);
}

void UpdateEffectKind10Spin(int slot) {
    EffectSlot& effect = g_effects[slot];
    FullColorAll(effect);
    Spin(effect);
    if (effect.owner < 0 || effect.owner > 3 || !g_actors[effect.owner].frame) return;
    IDirect3DRMFrame* ownerFrame = g_actors[effect.owner].frame;
    effect.frame->SetPosition(ownerFrame, effect.offset.x, effect.offset.y, effect.offset.z);
    // For actor 0 the effect is moved 100 up unless at least one of the two counters is above 10.
    if (effect.owner == 0 && g_holdCounterX <= 10 && g_holdCounterZ <= 10)
        effect.frame->SetPosition(ownerFrame, effect.offset.x, 100, effect.offset.z);
}

void UpdateEffectKind03Flash(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.state = 2;
        FixSpawnPoint(effect);
        // The particles are placed once at the frame's origin; from then on the growth comes from
        // scaling the frame.
        for (int i = 0; i < effect.count; ++i)
            PutParticle(effect, effect.particles[i], 0, 0, 0);
    }
    GrowAndFade(effect, 1);
}

void UpdateEffectKind17Bomb(int slot) {
    UpdateBlast(slot, true, 6);
}

void UpdateEffectKind23Blast(int slot) {
    UpdateBlast(slot, false, 2);
}

// State 2 spins in full colour at the effect's own speed; state 3 starts progress again from 0 and
// fades by 0.01 a step. The frame is placed in the first step and does not follow the parent
// afterwards.
void UpdateEffectKind09Whirl(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        effect.frame->SetPosition(effect.parentFrame, effect.offset.x, effect.offset.y,
                                  effect.offset.z);
        effect.state = 2;
    }
    if (effect.state == 2) {
        effect.progress += effect.speed;
        if (effect.progress > 1) {
            effect.progress = 0;
            effect.state = 3;
            return;
        }
        FullColorAll(effect);
        Spin(effect);
        if (OnWhirlTestStep(effect.progress) && effect.damage > 0)
            HitTest(effect, effect.size, 0.06f, effect.element, 0);
        return;
    }
    effect.progress += 0.01f;
    if (effect.progress > 1) {
        effect.state = kEffectFinished;
        return;
    }
    ColorMinusAll(effect, effect.progress);
    Spin(effect);
    // The fading whirl strikes only in its first half, with the same reach but a knock speed of
    // 0.11 instead of 0.06.
    if (OnWhirlTestStep(effect.progress) && effect.damage > 0 && effect.progress < 0.5f)
        HitTest(effect, effect.size, 0.11f, effect.element, 0);
}
