/*
 * Turns the empty particles of a spawned slot into Direct3DRM frames with quad visuals, choosing
 * the geometry table, blend mode and starting layout by shape number. The builders go through
 * BuildParticle, which hangs the new frame below the effect frame, so the slot's frame,
 * parentFrame, count and particle array must be in place first. Most builders then lift the whole
 * effect out of view until its kind's first update; the crossed planes are put at their spawn
 * offset at once. Where particles are emitted one at a time, travel 0 marks a particle as free,
 * which is why some builders reset it and hide each particle too.
 */
#include "effects/effect_shapes.h"

#include <cstdlib>

#include "effects/effect_kinds.h"
#include "engine/geometry_tables.h"
#include "engine/graphics_device.h"
#include "engine/quad_user_visuals.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"

// Indexed by EffectShape, so the order must follow the enum: kShapeCone is 5 and has to find
// BuildEffectShape05Cone at index 5.
const EffectShapeBuilder g_effectShapeBuilders[kEffectShapeCount] = {
    BuildEffectShape00FlatQuad,     BuildEffectShape01FlatQuadB,      BuildEffectShape02UprightQuad,
    BuildEffectShape03UprightQuadB, BuildEffectShape04UprightQuadC,   BuildEffectShape05Cone,
    BuildEffectShape06FadeStrip,    BuildEffectShape07Strip,          BuildEffectShape08Triangle,
    BuildEffectShape09Prisms,       BuildEffectShape10FlatQuadRandom,
};

namespace {

// The particle's frame below the effect frame with its visual, oriented like the spawner.
void BuildParticle(EffectSlot& effect, int slot, int index, const D3DVERTEX* table, int count,
                   float scale, int texture, int blend) {
    Particle& particle = effect.particles[index];
    // Cleared first so that a failed CreateFrame leaves a null frame, which PutParticle,
    // FaceCamera and PositionOf test for. The particle then stays without a visual while the rest
    // of the slot is still built.
    particle.frame = nullptr;
    IDirect3DRMFrame2* frame = nullptr;
    if (FAILED(g_d3drm->CreateFrame(effect.frame, &frame)) || frame == nullptr) return;
    particle.frame = frame;
    AttachQuadVisual(frame, particle.visual, slot, index, table, count, scale, texture, blend, 1);
    // This stores a local matrix once: the particle takes the spawner's heading of this moment and
    // does not follow its later turns, but turning the effect frame afterwards carries the
    // particle along.
    frame->SetOrientation(effect.parentFrame, 0, 0, 1, 0, 1, 0);
}

void BuildParticles(int slot, const D3DVERTEX* table, int count, float scale, int texture,
                    int blend) {
    EffectSlot& effect = g_effects[slot];
    for (int j = 0; j < effect.count; ++j)
        BuildParticle(effect, slot, j, table, count, scale, texture, blend);
}

// Out of sight above the scene root, aligned with it, until the kind's first step.
void ParkEffect(EffectSlot& effect) {
    effect.frame->SetPosition(g_sceneFrame, 0, 100, 0);
    effect.frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
}

// Must run after ParkEffect, because dir records the world position that results from both moves:
// with an unscaled effect frame at height 100 and the particle 100 above it, dir becomes (0, 200,
// 0).
void ParkParticles(EffectSlot& effect) {
    for (int j = 0; j < effect.count; ++j) {
        Particle& particle = effect.particles[j];
        particle.travel = 0;
        HideParticle(effect, particle);
        particle.dir = PositionOf(particle.frame, g_sceneFrame);
    }
}

void SetTexCoords(Particle& particle, const float (*uv)[2], int count) {
    // A particle whose visual was not built, or has fewer vertices than there are coordinate
    // pairs, keeps what it has; this prevents writes past the vertex array.
    if (!particle.visual.vertices || particle.visual.count < count) return;
    for (int i = 0; i < count; ++i) {
        particle.visual.vertices[i].tu = uv[i][0];
        particle.visual.vertices[i].tv = uv[i][1];
    }
}

// Shape 3: one exact quarter of the texture per particle, by index mod 4.
constexpr float kTextureQuarters[4][4][2] = {
    {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}},
    {{0.5f, 0.5f}, {0.5f, 1}, {1, 0.5f}, {1, 1}},
    {{0.5f, 0}, {0.5f, 0.5f}, {1, 0}, {1, 0.5f}},
    {{0, 0.5f}, {0, 1}, {0.5f, 0.5f}, {0.5f, 1}},
};

// Shape 8: every third triangle spans the texture to its edges.
constexpr float kWideTriangle[3][2] = {{0.5f, 0.01f}, {0.01f, 0.99f}, {0.99f, 0.99f}};

}  // namespace

// The one shape with kBlendMultiply; the others add. Its particles are not hidden one by one, so
// they all come into view together when the effect frame is moved into the scene.
bool BuildEffectShape00FlatQuad(int slot, float scale, int texture) {
    BuildParticles(slot, g_geomFlatQuad, 4, scale, texture, kBlendMultiply);
    ParkEffect(g_effects[slot]);
    return true;
}

bool BuildEffectShape01FlatQuadB(int slot, float scale, int texture) {
    BuildParticles(slot, g_geomFlatQuad, 4, scale, texture, kBlendAdd);
    ParkEffect(g_effects[slot]);
    ParkParticles(g_effects[slot]);
    return true;
}

bool BuildEffectShape02UprightQuad(int slot, float scale, int texture) {
    BuildParticles(slot, g_geomUprightQuad, 4, scale, texture, kBlendAdd);
    ParkEffect(g_effects[slot]);
    ParkParticles(g_effects[slot]);
    return true;
}

bool BuildEffectShape03UprightQuadB(int slot, float scale, int texture) {
    EffectSlot& effect = g_effects[slot];
    for (int j = 0; j < effect.count; ++j) {
        BuildParticle(effect, slot, j, g_geomUprightQuad, 4, scale, texture, kBlendAdd);
        // The index picks the quarter: particle 6 gives 6 % 4 = 2, so its tu runs from 0.5 to 1
        // and its tv from 0 to 0.5.
        SetTexCoords(effect.particles[j], kTextureQuarters[j % 4], 4);
    }
    ParkEffect(effect);
    ParkParticles(effect);
    return true;
}

bool BuildEffectShape04UprightQuadC(int slot, float scale, int texture) {
    EffectSlot& effect = g_effects[slot];
    BuildParticles(slot, g_geomUprightQuad, 4, scale, texture, kBlendAdd);
    // No parking here: the effect stands at its offset from the spawner straight away, but turned
    // with the scene root, so the planes ignore the spawner's heading.
    effect.frame->SetPosition(effect.parentFrame, effect.offset.x, effect.offset.y,
                              effect.offset.z);
    effect.frame->SetOrientation(g_sceneFrame, 0, 0, 1, 0, 1, 0);
    // Three crossed planes: facing along z, lying flat, facing along x.
    constexpr float kPlanes[3][6] = {{0, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0}};
    // The second bound protects slots with fewer than three particles. Particles from index 3 on
    // keep the orientation BuildParticle gave them.
    for (int j = 0; j < 3 && j < effect.count; ++j) {
        const float* o = kPlanes[j];
        if (IDirect3DRMFrame* frame = effect.particles[j].frame)
            frame->SetOrientation(effect.frame, o[0], o[1], o[2], o[3], o[4], o[5]);
    }
    return true;
}

bool BuildEffectShape05Cone(int slot, float scale, int texture) {
    EffectSlot& effect = g_effects[slot];
    BuildParticles(slot, g_geomCone, 26, scale, texture, kBlendAdd);
    // Three nested upright cones of different heights.
    constexpr float kScales[3][3] = {{0.7f, 1, 0.7f}, {0.85f, 0.7f, 0.85f}, {1, 0.5f, 1}};
    // The narrowest cone is the tallest (width 0.7, height 1) and the widest the lowest (width 1,
    // height 0.5). Replacing overwrites the frame's whole local matrix, so the cones drop the
    // spawner's heading and stand along the effect frame's axes.
    for (int j = 0; j < 3 && j < effect.count; ++j) {
        const float* s = kScales[j];
        if (IDirect3DRMFrame* frame = effect.particles[j].frame)
            frame->AddScale(D3DRMCOMBINE_REPLACE, s[0], s[1], s[2]);
    }
    ParkEffect(effect);
    return true;
}

// Scale and texture arguments are ignored in favour of 1.0 and kTexSword. The 22 vertices match
// what UpdateEffectKind12SwordTrail requires of its ribbon.
bool BuildEffectShape06FadeStrip(int slot, float, int) {
    BuildParticles(slot, g_geomFadeStrip, 22, 1.0f, kTexSword, kBlendAdd);
    ParkEffect(g_effects[slot]);
    return true;
}

bool BuildEffectShape07Strip(int slot, float scale, int texture) {
    BuildParticles(slot, g_geomStrip, 22, scale, texture, kBlendAdd);
    ParkEffect(g_effects[slot]);
    return true;
}

bool BuildEffectShape08Triangle(int slot, float scale, int texture) {
    EffectSlot& effect = g_effects[slot];
    for (int j = 0; j < effect.count; ++j) {
        BuildParticle(effect, slot, j, g_geomTriangle, 3, scale, texture, kBlendAdd);
        if (j % 3 == 0) SetTexCoords(effect.particles[j], kWideTriangle, 3);
    }
    ParkEffect(effect);
    return true;
}

bool BuildEffectShape09Prisms(int slot, float scale, int texture) {
    EffectSlot& effect = g_effects[slot];
    // Integer division gives an odd count its extra particle in the second group: 5 makes two of
    // prism A and three of prism B, and 1 makes a single prism B.
    const int half = effect.count / 2;
    for (int j = 0; j < half; ++j)
        BuildParticle(effect, slot, j, g_geomPrismA, 8, scale, texture, kBlendAdd);
    for (int j = half; j < effect.count; ++j)
        BuildParticle(effect, slot, j, g_geomPrismB, 8, scale, texture, kBlendAdd);
    ParkEffect(effect);
    return true;
}

bool BuildEffectShape10FlatQuadRandom(int slot, float scale, int texture) {
    EffectSlot& effect = g_effects[slot];
    for (int j = 0; j < effect.count; ++j) {
        // Each index adds 15 percent of the base size: at scale 1, particle 0 is built at 10 and
        // particle 10 at 25.
        const float size = (1.0f + 0.15f * static_cast<float>(j)) * scale * 10.0f;
        BuildParticle(effect, slot, j, g_geomFlatQuad, 4, size, texture, kBlendAdd);
    }
    ParkEffect(effect);
    // A column of squares, larger and more scattered the higher they are.
    for (int j = 0; j < effect.count; ++j) {
        Particle& particle = effect.particles[j];
        particle.travel = 0;
        const float fj = static_cast<float>(j);
        const float b = fj * scale * 0.2f;
        const int r1 = std::rand() % 50;
        const int r2 = std::rand() % 50;
        // r1 * 0.02 - 0.25 runs from -0.25 to 0.73, and b grows with the index, so particle 0 sits
        // exactly on the axis. Scale enters here twice, through b and directly, so the scatter
        // grows with its square while the height grows linearly. At scale 1, particle 10 stands
        // 1.75 high with x between about -0.17 and 0.49.
        const float x = (static_cast<float>(r1) * 0.02f - 0.25f) * b * 0.33333334f * scale;
        const float y = fj * scale * 0.175f;
        const float z = (static_cast<float>(r2) * 0.02f - 0.25f) * b * 0.33333334f * scale;
        PutParticle(effect, particle, x, y, z);
        // Read while the effect is still parked, so dir includes the parking height of 100 and not
        // only the place in the column.
        particle.dir = PositionOf(particle.frame, g_sceneFrame);
    }
    return true;
}
