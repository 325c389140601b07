// BMP textures of the model files, converted to RGB565 with the top row first.
#include <cstring>
#include <new>

#include "d3drm/rm_mesh.h"
#include "encoding/byte_order.h"
#include "win32/regular_file.h"

namespace rm {
namespace {

uint32_t Read32(const std::vector<uint8_t>& d, size_t at) {
    return byteorder::LoadLE32(d.data() + at);
}
uint16_t Read16(const std::vector<uint8_t>& d, size_t at) {
    return byteorder::LoadLE16(d.data() + at);
}

// Keeps the top 5, 6 and 5 bits of channels in 0..255 and drops the rest: r 255, g 128, b 8 become
// 31, 32 and 1, packed as 0xFC01.
uint16_t Pack(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

constexpr int kMaxSide = 8192;
// The largest file of that side: a 32-bit picture with a full palette and its headers.
constexpr size_t kMaxFileBytes = size_t{kMaxSide} * kMaxSide * 4 + 64 * 1024;

}  // namespace

// Null means failure. `error` is written without a null check, so the caller must pass a string.
// The try block covers the file buffer and the texels allocated while decoding.
TextureImpl* LoadBmpTexture(const std::string& hostPath, std::string* error) {
    std::vector<uint8_t> bytes;
    try {
        if (!win32::ReadRegularFile(hostPath, kMaxFileBytes, bytes, error)) return nullptr;
        return DecodeBmpTexture(bytes, error);
    } catch (const std::bad_alloc&) {
        *error = "out of memory";
        return nullptr;
    }
}

TextureImpl* DecodeBmpTexture(const std::vector<uint8_t>& d, std::string* error) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed-offset reads
    // below stay inside the data.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
        *error = "not a BMP file";
        return nullptr;
    }
    const uint32_t pixelOffset = Read32(d, 10);
    const uint32_t headerSize = Read32(d, 14);
    const int32_t width = static_cast<int32_t>(Read32(d, 18));
    const int32_t rawHeight = static_cast<int32_t>(Read32(d, 22));
    const uint16_t bits = Read16(d, 28);
    const uint32_t compression = Read32(d, 30);
    uint32_t paletteCount = Read32(d, 46);
    // The 64-bit sum keeps a huge headerSize from wrapping past the test; paletteAt relies on this
    // bound.
    if (headerSize < 40 || 14ull + headerSize > d.size()) {
        *error = "bad info header";
        return nullptr;
    }
    const bool topDown = rawHeight < 0;
    // Widened before negating, because the lowest int32 has no positive counterpart.
    const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        *error = "bad picture size";
        return nullptr;
    }
    if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        *error = "unsupported pixel format";
        return nullptr;
    }
    // Zero means a full palette, and a larger count is cut to what the index bits can reach, 16
    // entries for 4 bits.
    if (bits <= 8 && (paletteCount == 0 || paletteCount > (1u << bits))) paletteCount = 1u << bits;
    const size_t paletteAt = 14 + headerSize;
    if (bits <= 8 && paletteAt + paletteCount * 4ull > d.size()) {
        *error = "palette beyond the file";
        return nullptr;
    }
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first so that the subtraction cannot wrap. Passing both tests keeps
    // every pixel read in the loop within the data.
    if (pixelOffset > d.size() || stride * static_cast<size_t>(height) > d.size() - pixelOffset) {
        *error = "pixels beyond the file";
        return nullptr;
    }
    std::vector<uint16_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int64_t y = 0; y < height; ++y) {
        // Without a negative height the file starts with the bottom row, so output row 0 comes
        // from the last stored row.
        const size_t row = pixelOffset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        uint16_t* out = texels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint8_t byte = d[row + bit / 8];
                // The leftmost pixel sits in the highest bits: with 4 bits, x = 1 gives shift 0,
                // the low half of the first byte.
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short palette leaves the pixel black.
                if (index < paletteCount) {
                    const size_t entry = paletteAt + index * 4;
                    b = d[entry];
                    g = d[entry + 1];
                    r = d[entry + 2];
                }
            } else {
                // Stored as blue, green, red; the fourth byte of a 32-bit pixel is skipped.
                const size_t at = row + static_cast<size_t>(x) * (bits / 8);
                b = d[at];
                g = d[at + 1];
                r = d[at + 2];
            }
            out[x] = Pack(r, g, b);
        }
    }
    return new TextureImpl(width, static_cast<int>(height), std::move(texels));
}

}  // namespace rm
