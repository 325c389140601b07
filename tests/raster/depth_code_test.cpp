// The z-buffer's code of a depth: it keeps the order of depths, spans 0 (the front plane) to 65535
// (the back plane, the value a clear writes), and resolves every distance of a room to a small
// part of itself, at the front distance the game gets as well as at a deep one; and the z test
// that compares codes.
#include <gtest/gtest.h>

#include <cstdint>

#include "raster/span.h"

namespace {

using raster::detail::DepthCode;
using raster::detail::DepthFixed;
using raster::detail::DepthPasses;
using raster::detail::kDepthFixedFar;

TEST(DepthCode, RisesWithDepthFromTheFrontPlaneToTheBackPlane) {
    EXPECT_EQ(DepthCode(0), 0);
    EXPECT_EQ(DepthCode(kDepthFixedFar), 65535);
    EXPECT_EQ(DepthCode(DepthFixed(0.2f)), 4095 - 2457) << "0.8 left: 1.6 in the first octave";
    EXPECT_EQ(DepthCode(DepthFixed(0.8f)), 3 * 4096 - 1 - 2457) << "0.2 left: 1.6 in the third";
    uint16_t previous = 0;
    for (uint64_t z = 0; z <= kDepthFixedFar; z += 4093) {
        const uint16_t code = DepthCode(static_cast<uint32_t>(z));
        ASSERT_GE(code, previous) << z;
        previous = code;
    }
    for (uint32_t z = kDepthFixedFar - 70000; z != kDepthFixedFar; ++z)
        ASSERT_GE(DepthCode(z + 1), DepthCode(z)) << z;
    // The last 2^-16 of the range before the back plane is one code, the back plane's.
    EXPECT_EQ(DepthCode(kDepthFixedFar - 65535), 65535);
    EXPECT_LT(DepthCode(kDepthFixedFar - 65536 * 2), 65535);
}

// The depth z / w of a point `distance` before a camera with the viewport's projection.
float ClipDepth(float distance, float front, float back) {
    return (distance - front) * back / (back - front) / distance;
}

TEST(DepthCode, TellsApartSurfacesAFewHundredthsApartAcrossARoom) {
    // Two surfaces 1 / 1000 of their distance apart (0.042 at the far corner of a room, where a
    // layer 0.02 over a floor seen from 3 above lies 0.28 nearer) store different codes. A z
    // linear in z / w over 16 bits did not at a front distance of 0.05: it stepped 0.54 there.
    for (float front : {0.05f, 0.5f, 2.0f}) {
        for (float distance : {0.5f, 3.0f, 10.0f, 25.0f, 42.0f, 60.0f}) {
            if (distance <= front) continue;
            SCOPED_TRACE(std::to_string(front) + " " + std::to_string(distance));
            const uint32_t nearer = DepthFixed(ClipDepth(distance, front, 100));
            const uint32_t farther = DepthFixed(ClipDepth(distance * 1.001f, front, 100));
            EXPECT_LT(DepthCode(nearer), DepthCode(farther));
        }
    }
}

TEST(DepthCode, TheTestPassesUpToOneCodeBehindTheStoredDepth) {
    EXPECT_TRUE(DepthPasses(100, 100));
    EXPECT_TRUE(DepthPasses(99, 100));
    EXPECT_TRUE(DepthPasses(101, 100)) << "a face in the same plane, rounded one code farther";
    EXPECT_FALSE(DepthPasses(102, 100));
    EXPECT_TRUE(DepthPasses(65535, 65535));
    EXPECT_TRUE(DepthPasses(1, 0));
    EXPECT_FALSE(DepthPasses(65535, 0));
}

}  // namespace
