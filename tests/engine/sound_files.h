#pragma once
// Small RIFF WAVE files built in memory for the sound tests.
#include <cstdint>
#include <string>
#include <vector>

namespace soundfiles {

inline void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id;
    PutLe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
    if (body.size() & 1) out.push_back('\0');
    return out;
}

inline std::string Riff(const std::string& formType, const std::string& chunks) {
    return Chunk("RIFF", formType + chunks);
}

// A PCM fmt chunk body: 16 bytes, or 18 with cbSize.
inline std::string PcmFormat(int channels, uint32_t rate, int bits, bool withCbSize = false,
                             int tag = 1) {
    std::string f;
    const int block = channels * bits / 8;
    PutLe(f, static_cast<uint32_t>(tag), 2);
    PutLe(f, static_cast<uint32_t>(channels), 2);
    PutLe(f, rate, 4);
    PutLe(f, rate * static_cast<uint32_t>(block), 4);
    PutLe(f, static_cast<uint32_t>(block), 2);
    PutLe(f, static_cast<uint32_t>(bits), 2);
    if (withCbSize) PutLe(f, 0, 2);
    return f;
}

inline std::string Samples16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples)
        PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

// A 16-bit mono wave at 44.1 kHz holding `samples`.
inline std::string MonoWave(const std::vector<int16_t>& samples) {
    return Riff("WAVE", Chunk("fmt ", PcmFormat(1, 44100, 16)) + Chunk("data", Samples16(samples)));
}

// A rising ramp, distinct at every sample, so a restart or a second voice shows.
inline std::vector<int16_t> Ramp(size_t count, int start = 100, int step = 7) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(start + step * int(i % 4000));
    return out;
}

}  // namespace soundfiles
