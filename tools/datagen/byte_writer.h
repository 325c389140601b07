#pragma once
// Appenders and readers for the binary formats the generator writes, over the stand-in's byte
// order helpers.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "encoding/byte_order.h"
#include "registry.h"

namespace datagen {

inline void PutU8(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
}
using byteorder::AppendBE16;
using byteorder::AppendBE32;
using byteorder::AppendLE16;
using byteorder::AppendLE32;
inline void PutF32(Bytes& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    AppendLE32(out, v);
}
// Byte by byte: GCC 12 takes a range insert into an empty vector for an overflow
// (-Wstringop-overflow) once it is inlined.
inline void PutTag(Bytes& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}

inline uint32_t GetLE16(const Bytes& in, size_t at) {
    return byteorder::LoadLE16(in.data() + at);
}
inline uint32_t GetLE32(const Bytes& in, size_t at) {
    return byteorder::LoadLE32(in.data() + at);
}
inline uint32_t GetBE16(const Bytes& in, size_t at) {
    return byteorder::LoadBE16(in.data() + at);
}
inline uint32_t GetBE32(const Bytes& in, size_t at) {
    return byteorder::LoadBE32(in.data() + at);
}
inline bool HasTag(const Bytes& in, size_t at, std::string_view tag) {
    return at + tag.size() <= in.size() && std::memcmp(in.data() + at, tag.data(), tag.size()) == 0;
}

}  // namespace datagen
