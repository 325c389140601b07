#pragma once
// Little- and big-endian appenders and readers for the binary formats the generator writes.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "registry.h"

namespace datagen {

inline void PutU8(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
}
inline void PutLE16(Bytes& out, uint32_t v) {
    PutU8(out, v & 0xFF);
    PutU8(out, (v >> 8) & 0xFF);
}
inline void PutLE32(Bytes& out, uint32_t v) {
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}
inline void PutBE16(Bytes& out, uint32_t v) {
    PutU8(out, (v >> 8) & 0xFF);
    PutU8(out, v & 0xFF);
}
inline void PutBE32(Bytes& out, uint32_t v) {
    PutBE16(out, v >> 16);
    PutBE16(out, v & 0xFFFF);
}
inline void PutF32(Bytes& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    PutLE32(out, v);
}
// Byte by byte: GCC 12 takes a range insert into an empty vector for an overflow
// (-Wstringop-overflow) once it is inlined.
inline void PutTag(Bytes& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}

inline uint32_t GetLE16(const Bytes& in, size_t at) {
    return in[at] | (in[at + 1] << 8);
}
inline uint32_t GetLE32(const Bytes& in, size_t at) {
    return GetLE16(in, at) | (GetLE16(in, at + 2) << 16);
}
inline uint32_t GetBE16(const Bytes& in, size_t at) {
    return (in[at] << 8) | in[at + 1];
}
inline uint32_t GetBE32(const Bytes& in, size_t at) {
    return (GetBE16(in, at) << 16) | GetBE16(in, at + 2);
}
inline bool HasTag(const Bytes& in, size_t at, std::string_view tag) {
    return at + tag.size() <= in.size() && std::memcmp(in.data() + at, tag.data(), tag.size()) == 0;
}

}  // namespace datagen
