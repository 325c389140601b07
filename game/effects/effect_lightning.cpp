// Effects that rewrite their particles' vertices: flickering lightning bolts, which strike with
// thunder, and ice pyramids growing out of the ground.
#include <cstdlib>

#include "actors/actor.h"
#include "effects/effect_kinds.h"
#include "effects/effect_shapes.h"
#include "engine/geometry_tables.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/sound_effects.h"

namespace {

// Eleven rungs of two vertices; vertices 0, 1, 20 and 21 are the ends that JitterBolt leaves in
// place.
constexpr int kBoltVertices = 22;

// The bolt strip turned toward the camera C (relative to the effect frame), kept upright.
void TurnBolt(const EffectSlot& effect, Particle& bolt, const D3DVECTOR& camera) {
    // Leaving out the camera's height keeps the forward axis level, so the bolt turns about the
    // vertical but does not tilt.
    if (bolt.frame) bolt.frame->SetOrientation(effect.frame, -camera.x, 0, -camera.z, 0, 1, 0);
}

void StartBolts(EffectSlot& effect) {
    PlayWave(kWaveThunder);
    effect.progress = 0;
    PlaceAtSpawnPoint(effect);
    // The frame must be placed before this, because the camera position is measured relative to
    // it.
    const D3DVECTOR camera = PositionOf(g_cameraFrame, effect.frame);
    for (int i = 0; i < effect.count; ++i) {
        Particle& bolt = effect.particles[i];
        if (bolt.visual.vertices && bolt.visual.count >= kBoltVertices) {
            for (int k = 0; k < kBoltVertices; ++k) {
                // JitterBolt adds to the current positions, so each bolt has to begin from the
                // straight strip. Only the coordinates are written; the other vertex fields keep
                // their values.
                bolt.visual.vertices[k].x = g_geomStripCorners[k].x;
                bolt.visual.vertices[k].y = g_geomStripCorners[k].y;
                bolt.visual.vertices[k].z = g_geomStripCorners[k].z;
            }
        }
        bolt.dir.x = RandomCentred(effect.size);
        bolt.dir.y = RandomCentred(effect.size);
        bolt.dir.z = RandomCentred(effect.size);
        PutParticle(effect, bolt, bolt.dir.x, bolt.dir.y, bolt.dir.z);
        TurnBolt(effect, bolt, camera);
    }
    effect.state = 2;
}

// `range` must be positive because it is a divisor. The callers pass half the range in thousandths
// as `drift`, which centres the result on about 0.
float Jitter(int range, float drift) {
    return static_cast<float>(std::rand() % range) * 0.001f - drift;
}

// The middle rungs wander further the higher they are; the first and last rung stay.
void JitterBolt(Particle& bolt) {
    if (!bolt.visual.vertices || bolt.visual.count < kBoltVertices) return;
    for (int k = 2; k <= 19; ++k) {
        D3DVERTEX& v = bolt.visual.vertices[k];
        const float fk = static_cast<float>(k);
        // For k = 2 the range is 40 and the shift runs from -0.02 to 0.019; for k = 19 it is 380
        // and runs from -0.19 to 0.189. The shifts add up from step to step.
        v.x += Jitter(40 + 20 * (k - 2), 0.01f * fk);
        v.y += Jitter(10 + 5 * (k - 2), 0.0025f * fk);
        v.z += Jitter(40 + 20 * (k - 2), 0.01f * fk);
    }
}

void FlickerBolts(EffectSlot& effect, bool periodicHits) {
    effect.progress += effect.speed;
    const D3DVECTOR camera = PositionOf(g_cameraFrame, effect.frame);
    for (int i = 0; i < effect.count; ++i) {
        Particle& bolt = effect.particles[i];
        ColorMinus(effect, bolt, effect.progress);
        JitterBolt(bolt);
        TurnBolt(effect, bolt, camera);
    }
    // The tests fall in three windows of progress: below 0.1, from 0.4 to 0.5 and from 0.8 to 0.9.
    // A hit adds 0.3, which leaves the window at once and shortens the effect: a hit at 0.45 goes
    // on at 0.75, and one at 0.85 passes 1 and ends it.
    if (periodicHits && effect.progress < 0.9f &&
        static_cast<int>(effect.progress * 10.0f) % 4 == 0) {
        if (HitTest(effect, effect.size, 0.06f, kElemThunder, 2)) effect.progress += 0.3f;
    }
    if (effect.progress > 1) effect.state = kEffectFinished;
}

void UpdateBolts(int slot, bool walks, bool stuns) {
    EffectSlot& effect = g_effects[slot];
    // Remembered before StartBolts changes the state, because the stunning hit below needs it too.
    const bool first = effect.state == kEffectSpawned;
    if (first) StartBolts(effect);
    // The move is along the frame's own negative z axis, so the bolts walk in the direction taken
    // from the spawner.
    if (walks) effect.frame->SetPosition(effect.frame, 0, 0, -0.07f);
    FlickerBolts(effect, !stuns);
    // A stunning bolt makes one test, in its first step and with reaction 7; its periodic tests
    // are switched off above.
    if (first && stuns) HitTest(effect, effect.size, 0.06f, kElemThunder, 7);
}

// The five side faces of a pentagonal pyramid, three points each.
constexpr D3DVECTOR kPyramid[5][3] = {
    {{0, 2.5f, 0}, {-0.57f, 0, 0.19f}, {0, 0, 0.6f}},
    {{0, 2.5f, 0}, {0.57f, 0, 0.19f}, {0, 0, 0.6f}},
    {{0, 2.5f, 0}, {-0.57f, 0, 0.19f}, {-0.35f, 0, -0.49f}},
    {{0, 2.5f, 0}, {0.57f, 0, 0.19f}, {0.35f, 0, -0.49f}},
    {{0, 2.5f, 0}, {-0.35f, 0, -0.49f}, {0.35f, 0, -0.49f}},
};

// Pyramid `phase` uses particles 5 x phase to 5 x phase + 4, so the four phases of
// UpdateEffectKind19IceCrystals need 20 particles.
constexpr int kPyramidFaces = 5;

// Phase `phase` (0-3) of a growing pyramid: the apex and the shift of the base.
D3DVECTOR Apex(int phase, float s, float p) {
    // Phase 0 grows straight up and the others lean outward. At p = 0 the apex lies exactly on
    // kBaseShift of the same phase, so the two sets of constants must change together. With s and
    // p at 1, phase 1 ends at (0, 1.75, 1.875).
    switch (phase) {
        case 0:
            return {0, 2.5f * s * p, 0};
        case 1:
            return {0, 1.75f * s * p, 1.5f * s * p + 0.375f};
        case 2:
            return {-0.25f - s * p, 1.25f * s * p, -0.15f - 0.6f * s * p};
        default:
            return {1.2f * s * p + 0.3f, 1.5f * s * p, -0.15f - 0.6f * s * p};
    }
}

constexpr D3DVECTOR kBaseShift[4] = {
    {0, 0, 0}, {0, 0, 0.375f}, {-0.25f, 0, -0.15f}, {0.3f, 0, -0.15f}};

void SetTriangle(Particle& face, const D3DVECTOR (&points)[3]) {
    if (!face.visual.vertices || face.visual.count < 3) return;
    for (int i = 0; i < 3; ++i) {
        face.visual.vertices[i].x = points[i].x;
        face.visual.vertices[i].y = points[i].y;
        face.visual.vertices[i].z = points[i].z;
    }
}

void GrowPyramid(EffectSlot& effect, int phase) {
    const float s = effect.size;
    const float p = effect.progress;
    // The base starts at half its width and is full at a progress of 1. With size 2 and progress
    // 0.5, widen is 0.75: the phase 0 apex stands at 2.5 and the corner at z 0.6 lies at 0.9.
    const float widen = (p + 1) / 2;
    for (int t = 0; t < kPyramidFaces; ++t) {
        const int index = kPyramidFaces * phase + t;
        // Too few particles leave the remaining faces out rather than running past the array.
        if (index >= effect.count) return;
        D3DVECTOR points[3];
        for (int i = 0; i < 3; ++i) {
            const D3DVECTOR& q = kPyramid[t][i];
            if (phase == 0) {
                points[i] = {widen * q.x * s, q.y * s * p, widen * q.z * s};
            } else if (i == 0) {
                // Point 0 of each face in kPyramid is the apex; the other two belong to the base
                // and stay at height 0.
                points[i] = Apex(phase, s, p);
            } else {
                const D3DVECTOR& shift = kBaseShift[phase];
                points[i] = {widen * q.x * s + shift.x, 0, widen * q.z * s + shift.z};
            }
        }
        SetTriangle(effect.particles[index], points);
    }
}

// Fixes the spawn point, shows the faces in full colour with every vertex at `hidden`.
void StartIce(EffectSlot& effect, float hiddenY) {
    effect.progress = 0;
    FixSpawnPoint(effect);
    effect.state = 2;
    for (int i = 0; i < effect.count; ++i) {
        Particle& face = effect.particles[i];
        FullColor(effect, face);
        // With its three corners in one point a face has no area, so it stays invisible until
        // GrowPyramid reaches it.
        const D3DVECTOR hidden[3] = {{0, hiddenY, 0}, {0, hiddenY, 0}, {0, hiddenY, 0}};
        SetTriangle(face, hidden);
    }
}

// Colour minus progress until it passes 1.
void FadeIce(EffectSlot& effect) {
    // The caller resets progress to 0 before the fading state; otherwise the effect would end at
    // once.
    effect.progress += effect.speed;
    if (effect.progress > 1) {
        effect.state = kEffectFinished;
        return;
    }
    ColorMinusAll(effect, effect.progress);
}

}  // namespace

void UpdateEffectKind13Lightning(int slot) {
    UpdateBolts(slot, false, false);
}

void UpdateEffectKind14LightningMoving(int slot) {
    UpdateBolts(slot, true, false);
}

void UpdateEffectKind24LightningStun(int slot) {
    UpdateBolts(slot, false, true);
}

// States 2 to 5 grow pyramids 0 to 3 one after another, and state 6 fades them all together.
// Finished pyramids keep the shape of their last growing step.
void UpdateEffectKind19IceCrystals(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        StartIce(effect, 100);
        return;
    }
    if (effect.state == 6) {
        FadeIce(effect);
        return;
    }
    const int phase = effect.state - 2;
    effect.progress += effect.speed;
    if (effect.progress > 1) {
        effect.progress = 0;
        effect.state += 1;
        if (phase == 3) {
            // FixSpawnPoint made `offset` relative to the scene root, which is why the burst can
            // use it with g_sceneFrame as parent. The burst takes a slot of its own and carries no
            // damage.
            SpawnEffect(kEffectBurstUp, kShapeUprightQuadB, 0, g_sceneFrame, 15, 0.025f, 6, 3,
                        effect.offset.x, effect.offset.y, effect.offset.z, 0.9f, 0.9f, 1, kTexIce2,
                        0, 0);
        }
        if (effect.damage > 0) {
            // Each completed pyramid makes one test, and the last reaches half as far again: 3
            // instead of 2 for a size of 2.
            const float reach = phase == 3 ? 1.5f * effect.size : effect.size;
            HitTest(effect, reach, 0.1f, effect.element, 2);
        }
        return;
    }
    GrowPyramid(effect, phase);
    if (phase == 0)
        effect.frame->SetPosition(g_sceneFrame, effect.offset.x, effect.offset.y, effect.offset.z);
}

// A single pyramid: state 2 grows it, one hit test follows at the end of the growth, and state 3
// fades it. It uses the first five particles.
void UpdateEffectKind25IceCrystal(int slot) {
    EffectSlot& effect = g_effects[slot];
    if (effect.state == kEffectSpawned) {
        StartIce(effect, 0);
        return;
    }
    if (effect.state != 2) {
        FadeIce(effect);
        return;
    }
    effect.progress += effect.speed;
    if (effect.progress > 1) {
        effect.progress = 0;
        effect.state = 3;
        if (effect.damage > 0) HitTest(effect, effect.size, 0.1f, effect.element, 2);
        return;
    }
    GrowPyramid(effect, 0);
    effect.frame->SetPosition(g_sceneFrame, effect.offset.x, effect.offset.y, effect.offset.z);
}
