// The common geometry tables: the shapes the effect particles are drawn from.
#include "engine/geometry_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The pointer drops the array's length, so count has to match each table by hand. A larger count
// would read past the end, and a smaller one would leave vertices unchecked.
struct Table {
    const char* name;
    const D3DVERTEX* vertices;
    int count;
};

const Table kTables[] = {
    {"flat quad", g_geomFlatQuad, 4}, {"upright quad", g_geomUprightQuad, 4},
    {"cone", g_geomCone, 26},         {"fade strip", g_geomFadeStrip, 22},
    {"strip", g_geomStrip, 22},       {"triangle", g_geomTriangle, 3},
    {"prism A", g_geomPrismA, 8},     {"prism B", g_geomPrismB, 8},
};

// The normals are compared exactly, while both texture coordinates may lie anywhere from 0.02 to
// 0.98, limits included.
TEST(GeometryTables, NormalsFaceZAndTextureCoordinatesStayInset) {
    for (const Table& t : kTables) {
        for (int i = 0; i < t.count; ++i) {
            const D3DVERTEX& v = t.vertices[i];
            EXPECT_EQ(v.nx, 0.0f) << t.name << " " << i;
            EXPECT_EQ(v.ny, 0.0f) << t.name << " " << i;
            EXPECT_EQ(v.nz, 1.0f) << t.name << " " << i;
            EXPECT_GE(v.tu, 0.02f) << t.name << " " << i;
            EXPECT_LE(v.tu, 0.98f) << t.name << " " << i;
            EXPECT_GE(v.tv, 0.02f) << t.name << " " << i;
            EXPECT_LE(v.tv, 0.98f) << t.name << " " << i;
        }
    }
}

// The corners alternate left and right: even indices have x -0.5, odd ones 0.5. Two vertices form
// a rung, so 22 vertices make eleven rungs.
TEST(GeometryTables, StripsFollowTheirCornersAndEndInAFullRung) {
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(g_geomFadeStrip[i].x, g_geomStripCorners[i].x);
        EXPECT_EQ(g_geomFadeStrip[i].y, g_geomStripCorners[i].y);
        EXPECT_EQ(g_geomStrip[i].y, g_geomStripCorners[i].y);
        EXPECT_EQ(g_geomStripCorners[i].x, i % 2 ? 0.5f : -0.5f);
    }
    EXPECT_EQ(g_geomStripCorners[21].y, 5.0f);
    EXPECT_EQ(g_geomFadeStrip[20].y, g_geomFadeStrip[21].y);
    EXPECT_FLOAT_EQ(g_geomFadeStrip[0].tv, 0.98f);   // bottom edge
    EXPECT_FLOAT_EQ(g_geomFadeStrip[21].tv, 0.02f);  // top edge
    // Vertex 6 is on the fourth rung from the bottom, and there the plain strip reads the middle
    // of the texture.
    EXPECT_FLOAT_EQ(g_geomStrip[6].tv, 0.5f);
}

// Twelve segments need thirteen pairs, so the last pair (24, 25) repeats the first (0, 1) to leave
// no gap.
TEST(GeometryTables, TheConeClosesItsRing) {
    EXPECT_EQ(g_geomCone[24].x, g_geomCone[0].x);
    EXPECT_EQ(g_geomCone[25].z, g_geomCone[1].z);
    for (int i = 0; i < 26; i += 2) {
        // Even vertices form the outer ring at height 1, odd ones the inner ring at height 0. The
        // radius is measured in the xz plane, with room for rounded coordinates.
        float outer = std::hypot(g_geomCone[i].x, g_geomCone[i].z);
        float inner = std::hypot(g_geomCone[i + 1].x, g_geomCone[i + 1].z);
        EXPECT_NEAR(outer, 1.0f, 0.01f);
        EXPECT_NEAR(inner, 0.5f, 0.01f);
        EXPECT_EQ(g_geomCone[i].y, 1.0f);
        EXPECT_EQ(g_geomCone[i + 1].y, 0.0f);
    }
}

TEST(GeometryTables, TheFlatQuadScaledByTenIsASquareOfSideTwoOnTheGround) {
    // The limits start far outside the quad, so the first vertex replaces all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const D3DVERTEX& v : g_geomFlatQuad) {
        EXPECT_EQ(v.y, 0.0f);
        minX = std::min(minX, v.x * 10);
        maxX = std::max(maxX, v.x * 10);
        minZ = std::min(minZ, v.z * 10);
        maxZ = std::max(maxZ, v.z * 10);
    }
    EXPECT_FLOAT_EQ(maxX - minX, 2.0f);
    EXPECT_FLOAT_EQ(maxZ - minZ, 2.0f);
    EXPECT_FLOAT_EQ(minX + maxX, 0.0f);
}

}  // namespace
