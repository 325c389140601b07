#pragma once
// Pictures larger than any the game has make the loaders allocate and convert a large surface on
// every run (a 60-byte file of 4 bits a pixel may claim 8,192 x 8,192), which costs far more time
// than it shows anything new; the limits of the loaders themselves are held by the unit tests.
// The targets that make surfaces skip such inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline bool ClaimsALargerPicture(const uint8_t* data, size_t size) {
    constexpr int64_t kLargestPicture = 800 * 600;  // the largest display mode
    if (size < 26) return false;
    auto le32 = [&](size_t at) {
        return static_cast<int32_t>(uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 |
                                    uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24);
    };
    const int64_t width = std::llabs(le32(18));
    const int64_t height = std::llabs(le32(22));
    return width * height > kLargestPicture;
}

}  // namespace fuzz
