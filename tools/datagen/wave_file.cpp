#include "wave_file.h"

#include "byte_writer.h"

namespace datagen {

Bytes EncodeWave(uint32_t sampleRate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    PutLE32(out, 4 + 8 + 16 + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE32(out, 16);
    PutLE16(out, 1);  // PCM
    PutLE16(out, 1);  // mono
    PutLE32(out, sampleRate);
    PutLE32(out, sampleRate * 2);
    PutLE16(out, 2);
    PutLE16(out, 16);
    PutTag(out, "data");
    PutLE32(out, dataBytes);
    for (int16_t s : samples)
        PutLE16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace datagen
