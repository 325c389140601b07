#pragma once
// Numbers in little- and big-endian byte order, as the file formats store them (BMP, WAVE and
// RIFF little-endian, Standard MIDI big-endian): loads from bytes the caller has checked are
// there, and appends to a byte vector.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace byteorder {

constexpr uint16_t LoadLE16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
constexpr uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
constexpr uint16_t LoadBE16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
constexpr uint32_t LoadBE24(const uint8_t* p) {
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}
constexpr uint32_t LoadBE32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// `count` little-endian 32-bit words between bytes and numbers (a signed or unsigned array): one
// copy on a little-endian machine.
template <typename Word>
void LoadLE32Array(const uint8_t* bytes, Word* words, size_t count) {
    static_assert(sizeof(Word) == 4);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words, bytes, count * 4);
    } else {
        for (size_t i = 0; i < count; ++i)
            words[i] = static_cast<Word>(LoadLE32(bytes + i * 4));
    }
}
template <typename Word>
void StoreLE32Array(const Word* words, uint8_t* bytes, size_t count) {
    static_assert(sizeof(Word) == 4);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, words, count * 4);
    } else {
        for (size_t i = 0; i < count; ++i) {
            const auto v = static_cast<uint32_t>(words[i]);
            for (int b = 0; b < 4; ++b)
                bytes[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
}

inline void AppendLE16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendLE32(std::vector<uint8_t>& out, uint32_t v) {
    AppendLE16(out, v & 0xFFFF);
    AppendLE16(out, v >> 16);
}
inline void AppendBE16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
inline void AppendBE32(std::vector<uint8_t>& out, uint32_t v) {
    AppendBE16(out, v >> 16);
    AppendBE16(out, v & 0xFFFF);
}

}  // namespace byteorder
