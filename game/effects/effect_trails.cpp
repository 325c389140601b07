// Weapon trails: the ribbon behind the player's blade (the stage slots 5 and 6) and the glowing
// particles dropped behind a hand, foot or weapon during special moves.
#include "actors/actor.h"
#include "actors/sword_table.h"
#include "effects/effect_kinds.h"
#include "engine/scene_root.h"
#include "run/run_state.h"

namespace {

// A rung is one past blade position: even vertices hold the tip, odd ones the base, and rung 0 is
// the newest. Rung r therefore uses vertices 2r and 2r + 1.
constexpr int kTrailRungs = 11;
constexpr int kTrailVertices = 2 * kTrailRungs;

struct TrailColor {
    float r, g, b;
};

// Character 0's trail colour by the element of the sword in hand.
constexpr TrailColor kElementTrailColors[] = {
    {1, 1, 1}, {1, 0.6f, 0.6f}, {1, 0.9f, 0.6f}, {0.6f, 0.6f, 1}, {0.6f, 1, 0.8f},
};

// The result indexes kElementTrailColors, so an unknown sword or an element outside the range
// falls back to kElemNone.
int SwordElement(int sword) {
    if (sword < 0 || sword >= kSwordCount) return kElemNone;
    const int element = g_swordTable[sword].element;
    return element >= kElemNone && element <= kElemHoly ? element : kElemNone;
}

TrailColor TrailStartColor(int slot) {
    if (g_playerCharacter == kCharGreatSword) return {1, 0.9f, 0.6f};
    if (g_playerCharacter == kCharSpear) return {0.6f, 1, 0.8f};
    const int sword = slot == 5 ? g_liveRecord.leftSword : g_liveRecord.rightSword;
    return kElementTrailColors[SwordElement(sword)];
}

// The blade's tip (0.4 along the tip frame's -z) and base, relative to the scene root.
bool BladeSegment(int slot, D3DVECTOR& tip, D3DVECTOR& base) {
    // The two index orders are crossed: slot 5 pairs hit frame 1 with weapon frame 0, slot 6 pairs
    // hit frame 0 with weapon frame 1. On a null frame, tip and base stay unset, so callers must
    // check the result.
    IDirect3DRMFrame* tipFrame = g_actors[0].hitFrames[slot == 5 ? 1 : 0];
    IDirect3DRMFrame* baseFrame = slot == 5 ? g_playerWeaponFrame0 : g_playerWeaponFrame1;
    if (!tipFrame || !baseFrame) return false;
    tipFrame->SetPosition(tipFrame, 0, 0, -0.4f);
    tip = PositionOf(tipFrame, g_sceneFrame);
    // Undoes the shift above. Both moves are relative to the frame itself, so without this one the
    // actor's hit frame would creep 0.4 further on each call.
    tipFrame->SetPosition(tipFrame, 0, 0, 0.4f);
    base = PositionOf(baseFrame, g_sceneFrame);
    return true;
}

void SetVertex(D3DVERTEX& v, const D3DVECTOR& p) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
}

D3DVECTOR VertexPosition(const D3DVERTEX& v) {
    return {v.x, v.y, v.z};
}

// The start of the tip edge along the cubic curve P0, P4, P4, P8; vertex 4 is replaced last.
void SmoothTipEdge(D3DVERTEX* v) {
    // The three control points are copied before the loop because vertex 4 is both an input and an
    // output.
    const D3DVECTOR p0 = VertexPosition(v[0]);
    const D3DVECTOR p4 = VertexPosition(v[4]);
    const D3DVECTOR p8 = VertexPosition(v[8]);
    constexpr struct {
        int vertex;
        float f;
    } kPoints[] = {{2, 0.25f}, {6, 0.75f}, {4, 0.5f}};
    for (const auto& point : kPoints) {
        const float f = point.f;
        const float h = 1 - f;
        const float a = h * h * h;
        // With P4 as both inner control points, their weights 3fh² and 3f²h add up to 3fh, since f
        // + h = 1. At f = 0.5 the weights are 0.125, 0.75 and 0.125.
        const float b = 3 * f * h;
        const float c = f * f * f;
        SetVertex(v[point.vertex], {a * p0.x + b * p4.x + c * p8.x, a * p0.y + b * p4.y + c * p8.y,
                                    a * p0.z + b * p4.z + c * p8.z});
    }
}

void FollowBlade(EffectSlot& effect, int slot, Particle& ribbon, const TrailColor& start) {
    D3DVERTEX* v = ribbon.visual.vertices;
    // Moves every rung one place towards the tail, from the end backwards so that no vertex is
    // overwritten before it is copied. If the blade frames are missing, rung 0 simply keeps its
    // last position.
    for (int k = kTrailVertices - 1; k >= 2; --k)
        SetVertex(v[k], VertexPosition(v[k - 2]));
    D3DVECTOR tip, base;
    if (BladeSegment(slot, tip, base)) {
        SetVertex(v[0], tip);
        SetVertex(v[1], base);
    }
    SmoothTipEdge(v);
    // Only state 4 fades, by 0.05 a step or about twenty steps, while the ribbon keeps following
    // the blade. It then returns to state 1 to wait for the next attack instead of finishing, so
    // the slot is kept.
    if (effect.state != 4) return;
    ribbon.travel += 0.05f;
    if (ribbon.travel > 1) {
        effect.state = 1;
        ribbon.travel = 0;
    } else {
        SetParticleColor(ribbon, start.r - ribbon.travel, start.g - ribbon.travel,
                         start.b - ribbon.travel);
    }
}

// Hand trail: the particle ages by 2/N, fades and drifts up by the slot's rise per step.
void AdvanceHandParticle(EffectSlot& effect, Particle& particle) {
    // With a count of 10 this adds 0.2, so a particle started at 0.01 reaches 1.01 after five
    // steps and is hidden on the sixth.
    particle.travel += 2.0f / static_cast<float>(effect.count);
    ColorMinus(effect, particle, particle.travel);
    // The slot's damage field serves as the rise here; this kind makes no hit test.
    if (particle.frame) particle.frame->SetPosition(particle.frame, 0, effect.damage, 0);
    FaceCamera(particle);
}

// Uses the heads' recorded drop points in dir, not their present positions, which have drifted
// upwards since.
void PutBetween(Particle& filler, const Particle& a, const Particle& b) {
    filler.travel = 0.01f;
    if (filler.frame)
        filler.frame->SetPosition(g_sceneFrame, (a.dir.x + b.dir.x) / 2, (a.dir.y + b.dir.y) / 2,
                                  (a.dir.z + b.dir.z) / 2);
}

void EmitHandTrail(EffectSlot& effect) {
    const int n = effect.count;
    const int heads = n / 2;
    Particle* p = effect.particles;
    for (int i = 0; i < heads; ++i) {
        if (p[i].travel != 0) continue;
        p[i].travel = 0.01f;
        if (p[i].frame) {
            p[i].frame->SetPosition(effect.parentFrame, effect.offset.x, effect.offset.y,
                                    effect.offset.z);
        }
        // The position was set relative to the spawner; reading it back in world coordinates keeps
        // the drop point valid when the spawner moves on.
        p[i].dir = PositionOf(p[i].frame, g_sceneFrame);
        break;
    }
    // A filler between each pair of consecutive heads; the last between the last and the first.
    for (int i = heads; i <= n - 2; ++i) {
        const int k = i - heads;
        // With a count of 10, heads are 0-4 and fillers 5-8 lie between 0-1, 1-2, 2-3 and 3-4,
        // while 9 joins 4 and 0. The k + 1 bound matters for odd counts: with 7, index 5 would
        // otherwise pair head 2 with filler 3.
        if (k + 1 < heads && p[k].travel > 0 && p[k + 1].travel > 0 && p[i].travel == 0)
            PutBetween(p[i], p[k], p[k + 1]);
    }
    const int last = n - 1;
    if (heads > 0 && last >= heads && p[heads - 1].travel > 0 && p[0].travel > 0 &&
        p[last].travel == 0)
        PutBetween(p[last], p[heads - 1], p[0]);
}

}  // namespace

// Cycles through four states: 1 waits for an action above kActUseItem, 2 resets the ribbon, 3
// follows the blade, 4 follows it while fading. Slot 5 serves each armed character, the other slot
// only the twin swords.
void UpdateEffectKind12SwordTrail(int slot) {
    if (g_playerCharacter == kCharFists || g_playerCharacter < 0 || g_playerCharacter > 3) return;
    if (g_playerCharacter != kCharTwinSwords && slot != 5) return;
    EffectSlot& effect = g_effects[slot];
    if (effect.count < 1) return;
    Particle& ribbon = effect.particles[0];
    // FollowBlade and the reset loop write all 22 vertices unchecked and rely on this test.
    if (!ribbon.visual.vertices || ribbon.visual.count < kTrailVertices) return;
    const Actor& player = g_actors[0];
    const TrailColor start = TrailStartColor(slot);

    if (effect.state == 1) {
        if (player.action > kActUseItem) {
            effect.state = 2;
            ribbon.travel = 0;
        }
        return;
    }
    if (effect.state == 2) {
        effect.state = 3;
        SetParticleColor(ribbon, start.r, start.g, start.b);
        D3DVECTOR tip, base;
        if (!BladeSegment(slot, tip, base)) return;
        // Collapses all rungs onto the current blade, so the new ribbon grows from here instead of
        // stretching back to where the last one ended.
        for (int r = 0; r < kTrailRungs; ++r) {
            SetVertex(ribbon.visual.vertices[2 * r], tip);
            SetVertex(ribbon.visual.vertices[2 * r + 1], base);
        }
        return;
    }
    // The vertices hold scene-root coordinates, so the effect frame has to sit at the root's
    // origin; this also brings it down from its parked height.
    effect.frame->SetPosition(g_sceneFrame, 0, 0, 0);
    if (effect.state == 3 && player.action < kActMotion) {
        effect.state = 4;
        ribbon.travel = 0;
        return;
    }
    FollowBlade(effect, slot, ribbon, start);
}

void UpdateEffectKind02Trail(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == 1) {
        effect.progress += effect.speed;
        // The slot goes on to the fading block below in this same step, and no new heads are
        // emitted after it.
        if (effect.progress > 1) effect.state = 2;
        EmitHandTrail(effect);
        for (int i = 0; i < effect.count; ++i) {
            Particle& particle = effect.particles[i];
            if (particle.travel >= 1) {
                particle.travel = 0;
                HideParticle(effect, particle);
            } else if (particle.travel > 0) {
                AdvanceHandParticle(effect, particle);
            }
        }
    }
    if (effect.state != 2) return;
    bool advanced = false;
    for (int i = 0; i < effect.count; ++i) {
        Particle& particle = effect.particles[i];
        if (particle.travel >= 1) {
            // Held at 1 rather than reset to 0 as in state 1, so the particle counts as spent.
            particle.travel = 1;
            HideParticle(effect, particle);
        } else if (particle.travel > 0) {
            AdvanceHandParticle(effect, particle);
            advanced = true;
        }
    }
    // Particles never emitted still have travel 0 and do not hold the slot open.
    if (!advanced) effect.state = kEffectFinished;
}
