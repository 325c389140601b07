// The depth step of the vector spans divides by a table of reciprocals: it must give the truncated
// integer quotient of the general loop for every depth difference and span length.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/span.h"

namespace {

int32_t IntegerQuotient(uint32_t zStart, uint32_t zEnd, int divisor) {
    return static_cast<int32_t>((static_cast<int64_t>(zEnd) - zStart) / divisor);
}

TEST(DepthStep, MatchesTheIntegerQuotientForEveryLengthAndDifference) {
    constexpr uint32_t kMost = 65535u * 65536u;  // the largest fixed-point depth
    uint32_t random = 12345;
    for (int divisor = 1; divisor < 2100; ++divisor) {
        const uint32_t d = static_cast<uint32_t>(divisor);
        std::vector<uint32_t> differences = {
            0, 1, d - 1, d, d + 1, d * 7 - 1, d * 7, kMost, kMost - 1, kMost - d, kMost / d * d};
        for (int i = 0; i < 8; ++i) {
            random = random * 1664525u + 1013904223u;
            differences.push_back(random % kMost);
        }
        for (uint32_t difference : differences) {
            for (uint32_t start : {0u, kMost - difference}) {
                const uint32_t end = start + difference;
                ASSERT_EQ(raster::detail::DepthStep(start, end, divisor),
                          IntegerQuotient(start, end, divisor))
                    << "up by " << difference << " over " << divisor;
                ASSERT_EQ(raster::detail::DepthStep(end, start, divisor),
                          IntegerQuotient(end, start, divisor))
                    << "down by " << difference << " over " << divisor;
            }
        }
    }
}

}  // namespace
