// The shape builders: the table each particle copies, its blend, texture and scale, the shapes'
// extras, and where a new effect waits for its first step.
#include "effects/effect_fixture.h"
#include "engine/geometry_tables.h"

namespace effecttest {
namespace {

using ShapeTest = EffectTest;

// Spawns an effect of no kind (the pool leaves it as built) on actor 1, which stands at (-1, 0, 0)
// turned a quarter about y.
int Build(int shape, int count, float scale, int texture) {
    g_actors[1].active = 1;
    g_actors[1].frame->SetOrientation(g_sceneFrame, 1, 0, 0, 0, 1, 0);
    SpawnEffect(0, shape, 1, g_actors[1].frame, count, 0.1f, scale, 1, 0.5f, 1, -2, 1, 1, 1,
                texture, 0, 0);
    for (int slot = 0; slot < kEffectSlotCount; ++slot) {
        if (g_effects[slot].state == kEffectSpawned) return slot;
    }
    return -1;
}

TEST_F(ShapeTest, EachShapeCopiesItsTableWithItsBlendTextureAndScale) {
    const struct {
        int shape;
        const D3DVERTEX* table;
        int vertices, blend;
        float scale;  // as copied
        int texture;  // as drawn
    } cases[] = {
        {kShapeFlatQuad, g_geomFlatQuad, 4, kBlendMultiply, 3, kTexHoly},
        {kShapeFlatQuadB, g_geomFlatQuad, 4, kBlendAdd, 3, kTexHoly},
        {kShapeUprightQuad, g_geomUprightQuad, 4, kBlendAdd, 3, kTexHoly},
        {kShapeUprightQuadB, g_geomUprightQuad, 4, kBlendAdd, 3, kTexHoly},
        {kShapeUprightQuadC, g_geomUprightQuad, 4, kBlendAdd, 3, kTexHoly},
        {kShapeCone, g_geomCone, 26, kBlendAdd, 3, kTexHoly},
        {kShapeFadeStrip, g_geomFadeStrip, 22, kBlendAdd, 1, kTexSword},  // fixed
        {kShapeStrip, g_geomStrip, 22, kBlendAdd, 3, kTexHoly},
        {kShapeTriangle, g_geomTriangle, 3, kBlendAdd, 3, kTexHoly},
        {kShapePrisms, g_geomPrismA, 8, kBlendAdd, 3, kTexHoly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const int slot = Build(c.shape, 3, 3, kTexHoly);
        ASSERT_GE(slot, 0);
        const QuadVisual& v = g_effects[slot].particles[0].visual;
        EXPECT_EQ(v.count, c.vertices);
        EXPECT_EQ(v.blend, c.blend);
        EXPECT_EQ(v.texture, c.texture);
        EXPECT_EQ(v.zEnable, 1);
        EXPECT_EQ(v.effectSlot, slot);
        EXPECT_EQ(v.particleIndex, 0);
        EXPECT_EQ(g_effects[slot].particles[2].visual.particleIndex, 2);
        for (int i = 0; i < c.vertices; ++i)
            EXPECT_FLOAT_EQ(v.vertices[i].y, c.table[i].y * c.scale) << i;
        ReleaseEffect(slot);
    }
}

TEST_F(ShapeTest, ANewEffectWaitsOutOfSightExceptTheCrossedPlanes) {
    for (int shape = 0; shape < kEffectShapeCount; ++shape) {
        SCOPED_TRACE(shape);
        const int slot = Build(shape, 3, 1, kTexHoly);
        const D3DVECTOR at = WorldOf(g_effects[slot].frame);
        if (shape == kShapeUprightQuadC) {
            // At the spawn point: (0.5, 1, -2) from actor 1, whose z runs along the scene's x.
            EXPECT_NEAR(at.x, -1 - 2, 1e-5);
            EXPECT_NEAR(at.y, 1, 1e-5);
            EXPECT_NEAR(at.z, -0.5f, 1e-5);
        } else {
            EXPECT_NEAR(at.x, 0, 1e-5);
            EXPECT_NEAR(at.y, 100, 1e-5);
            EXPECT_NEAR(at.z, 0, 1e-5);
        }
        D3DVECTOR dir, up;
        g_effects[slot].frame->GetOrientation(g_sceneFrame, &dir, &up);
        EXPECT_NEAR(dir.z, 1, 1e-5) << "aligned with the scene";
        ReleaseEffect(slot);
    }
}

TEST_F(ShapeTest, ParkedParticlesRememberWhereTheyWait) {
    for (int shape : {kShapeFlatQuadB, kShapeUprightQuad, kShapeUprightQuadB}) {
        SCOPED_TRACE(shape);
        const int slot = Build(shape, 4, 1, kTexHoly);
        for (int j = 0; j < 4; ++j) {
            const Particle& p = g_effects[slot].particles[j];
            EXPECT_EQ(p.travel, 0);
            EXPECT_NEAR(p.dir.y, 200, 1e-4) << "100 above the parked effect";
            EXPECT_NEAR(WorldOf(p.frame).y, 200, 1e-4);
        }
        ReleaseEffect(slot);
    }
}

TEST_F(ShapeTest, TheSecondElementTexturesShowOneExactQuarterPerParticle) {
    const int slot = Build(kShapeUprightQuadB, 5, 1, kTexFire2);
    const float quarters[4][4][2] = {
        {{0, 0}, {0, 0.5f}, {0.5f, 0}, {0.5f, 0.5f}},
        {{0.5f, 0.5f}, {0.5f, 1}, {1, 0.5f}, {1, 1}},
        {{0.5f, 0}, {0.5f, 0.5f}, {1, 0}, {1, 0.5f}},
        {{0, 0.5f}, {0, 1}, {0.5f, 0.5f}, {0.5f, 1}},
    };
    for (int j = 0; j < 5; ++j) {
        const D3DVERTEX* v = g_effects[slot].particles[j].visual.vertices;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].tu, quarters[j % 4][i][0]) << j << " " << i;
            EXPECT_EQ(v[i].tv, quarters[j % 4][i][1]) << j << " " << i;
        }
    }
}

TEST_F(ShapeTest, EveryThirdTriangleSpansTheTextureToItsEdges) {
    const int slot = Build(kShapeTriangle, 4, 1, kTexIce);
    for (int j = 0; j < 4; ++j) {
        const D3DVERTEX* v = g_effects[slot].particles[j].visual.vertices;
        const bool wide = j % 3 == 0;
        EXPECT_EQ(v[0].tv, wide ? 0.01f : 0.02f) << j;
        EXPECT_EQ(v[1].tu, wide ? 0.01f : 0.98f) << j;
        EXPECT_EQ(v[2].tu, wide ? 0.99f : 0.02f) << j;
    }
    EXPECT_EQ(g_geomTriangle[0].tv, 0.02f) << "the table itself is never changed";
}

TEST_F(ShapeTest, AnOddPrismCountGivesTheTurnedPrismOneMore) {
    const int slot = Build(kShapePrisms, 5, 1, kTexPower);
    for (int j = 0; j < 5; ++j) {
        const D3DVERTEX* table = j < 2 ? g_geomPrismA : g_geomPrismB;
        EXPECT_EQ(g_effects[slot].particles[j].visual.vertices[0].z, table[0].z) << j;
    }
}

TEST_F(ShapeTest, TheConesAreNestedAtTheEffectsOriginWithTheirOwnScales) {
    const int slot = Build(kShapeCone, 3, 2, kTexPower);
    const float scales[3][3] = {{0.7f, 1, 0.7f}, {0.85f, 0.7f, 0.85f}, {1, 0.5f, 1}};
    for (int j = 0; j < 3; ++j) {
        IDirect3DRMFrame* cone = g_effects[slot].particles[j].frame;
        EXPECT_NEAR(PositionOf(cone, g_effects[slot].frame).y, 0, 1e-5);
        // A probe one unit along each axis of the cone shows its scale, unrotated.
        IDirect3DRMFrame2* probe = NewFrame(cone, 1, 1, 1);
        const D3DVECTOR p = PositionOf(probe, g_effects[slot].frame);
        EXPECT_NEAR(p.x, scales[j][0], 1e-5) << j;
        EXPECT_NEAR(p.y, scales[j][1], 1e-5) << j;
        EXPECT_NEAR(p.z, scales[j][2], 1e-5) << j;
    }
}

TEST_F(ShapeTest, TheWhirlColumnGrowsAndScattersWithHeight) {
    std::srand(7);
    const float scale = 1.8f;
    const int slot = Build(kShapeFlatQuadRandom, 8, scale, kTexWind);
    std::srand(7);
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const Particle& p = g_effects[slot].particles[j];
        const float fj = static_cast<float>(j);
        EXPECT_FLOAT_EQ(p.visual.vertices[0].x, 0.1f * ((1 + 0.15f * fj) * scale * 10));
        const int r1 = std::rand() % 50;
        const int r2 = std::rand() % 50;
        const float b = fj * scale * 0.2f;
        const D3DVECTOR at = PositionOf(p.frame, g_effects[slot].frame);
        EXPECT_NEAR(at.x, (r1 * 0.02f - 0.25f) * b * 0.33333334f * scale, 1e-5);
        EXPECT_NEAR(at.y, fj * scale * 0.175f, 1e-5);
        EXPECT_NEAR(at.z, (r2 * 0.02f - 0.25f) * b * 0.33333334f * scale, 1e-5);
        EXPECT_NEAR(p.dir.y, at.y + 100, 1e-4);
        EXPECT_EQ(p.travel, 0);
    }
}

TEST_F(ShapeTest, CrossedPlanesFaceAlongZLieFlatAndFaceAlongX) {
    const int slot = Build(kShapeUprightQuadC, 3, 1, kTexAttack);
    const D3DVECTOR expected[3][2] = {
        {{0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}}};
    for (int j = 0; j < 3; ++j) {
        D3DVECTOR dir, up;
        g_effects[slot].particles[j].frame->GetOrientation(g_sceneFrame, &dir, &up);
        EXPECT_NEAR(dir.x, expected[j][0].x, 1e-5) << j;
        EXPECT_NEAR(dir.y, expected[j][0].y, 1e-5) << j;
        EXPECT_NEAR(dir.z, expected[j][0].z, 1e-5) << j;
        EXPECT_NEAR(up.z, expected[j][1].z, 1e-5) << j;
    }
}

}  // namespace
}  // namespace effecttest
