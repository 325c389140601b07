// The exact state the effect pool leaves in the scene graph: every bit of every effect and
// particle frame's local and world matrix and of every particle material, over the whole life of
// every kind while the camera and the actors move, against the value it has always had. The frame
// and material calls made per particle are the hottest of the field step; this keeps any faster
// form of them honest to the last bit.
#include <cstring>

#include "d3d/material.h"
#include "d3drm/rm_frame.h"
#include "effects/effect_fixture.h"

namespace effecttest {
namespace {

class ExactStateTest : public EffectTest {
protected:
    // FNV-1a over raw bytes.
    void Mix(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001B3ull;
        }
    }
    void MixFrame(IDirect3DRMFrame* frame) {
        const rm::FrameImpl* impl = rm::ImplOf<rm::FrameImpl>(frame);
        if (impl == nullptr) return;
        Mix(&impl->Local(), sizeof(rm::Affine));
        Mix(&impl->World(), sizeof(rm::Affine));
    }
    void MixPool() {
        for (const EffectSlot& slot : g_effects) {
            if (slot.frame == nullptr) continue;
            MixFrame(slot.frame);
            for (int i = 0; i < slot.count; ++i) {
                const Particle& particle = slot.particles[i];
                MixFrame(particle.frame);
                if (particle.material)
                    Mix(&static_cast<const d3d::Material*>(particle.material)->Value(),
                        sizeof(D3DMATERIAL));
            }
        }
    }

    uint64_t hash_ = 0xCBF29CE484222325ull;
};

TEST_F(ExactStateTest, EveryKindLeavesTheFramesAndMaterialsItAlwaysHas) {
    for (int i = 0; i < 4; ++i)
        g_actors[i].active = 1;
    SpawnStageEffects();
    g_holdCounterX = 20;  // the charge aura shows and spins
    const struct {
        int kind, shape, count;
        float speed, size;
    } spawns[] = {
        {kEffectHandTrail, kShapeUprightQuad, 12, 0.02f, 3},
        {kEffectFlash, kShapeFlatQuad, 1, 0.05f, 2},
        {kEffectBurst, kShapeFlatQuadB, 20, 0.02f, 2},
        {kEffectBurstUp, kShapeUprightQuad, 15, 0.02f, 4},
        {kEffectBurstForward, kShapeUprightQuadB, 10, 0.02f, 3},
        {kEffectBurstBack, kShapeUprightQuadC, 10, 0.02f, 3},
        {kEffectRise, kShapeUprightQuad, 12, 0.03f, 2},
        {kEffectWhirlwind, kShapeFlatQuadRandom, 8, 0.02f, 1.8f},
        {kEffectChargeAura, kShapeCone, 3, 1, 2},
        {kEffectShot, kShapeUprightQuad, 6, 0.05f, 1},
        {kEffectLightning, kShapeStrip, 3, 0.02f, 1},
        {kEffectLightningMoving, kShapeStrip, 3, 0.02f, 1},
        {kEffectSparkCloud, kShapeUprightQuad, 10, 0.02f, 1.5f},
        {kEffectArcShot, kShapeUprightQuad, 6, 0.05f, 1},
        {kEffectBomb, kShapePrisms, 8, 0.03f, 2},
        {kEffectMeteor, kShapeUprightQuad, 6, 0.05f, 1},
        {kEffectIceCrystals, kShapeTriangle, 20, 0.02f, 1.5f},
        {kEffectGather, kShapeUprightQuad, 15, 0.02f, 2},
        {kEffectRingShot, kShapeUprightQuad, 6, 0.05f, 1},
        {kEffectDustRing, kShapeUprightQuad, 18, 0.02f, 1.5f},
        {kEffectBlast, kShapeCone, 3, 0.03f, 2},
        {kEffectLightningStun, kShapeStrip, 3, 0.02f, 1},
        {kEffectIceCrystal, kShapeTriangle, 1, 0.02f, 1},
    };
    int n = 0;
    for (const auto& s : spawns) {
        const int owner = n % 4;
        SpawnEffect(s.kind, s.shape, owner, g_actors[owner].frame, s.count, s.speed, 4, s.size, 0,
                    1, -1, 0.8f, 0.9f, 1, kTexHoly, 1, n % 3);
        ++n;
    }
    for (int step = 0; step < 90; ++step) {
        // The camera and the actors move between steps, so that nothing kept from one step can
        // stand in for the next.
        g_cameraFrame->SetPosition(g_sceneFrame, 0.05f * static_cast<float>(step), 3, -7);
        g_actors[step % 4].frame->AddRotation(D3DRMCOMBINE_BEFORE, 0, 1, 0, 0.1f);
        Step();
        MixPool();
        if (step % 15 == 0) Render();  // drawing reads the world matrices in its own order
    }
    EXPECT_EQ(hash_, 760885253497482535ull);
}

}  // namespace
}  // namespace effecttest
