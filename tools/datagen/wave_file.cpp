/*
 * Builds a complete WAVE file in memory by appending header fields and then samples, in file
 * order, to one byte buffer.
 */
#include "wave_file.h"

#include "byte_writer.h"

namespace datagen {

Bytes EncodeWave(uint32_t sampleRate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 36 + dataBytes, so three samples (6 bytes) give 42.
    AppendLE32(out, 4 + 8 + 16 + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    AppendLE32(out, 16);
    AppendLE16(out, 1);  // PCM
    AppendLE16(out, 1);  // mono
    AppendLE32(out, sampleRate);
    AppendLE32(out, sampleRate * 2);
    AppendLE16(out, 2);
    AppendLE16(out, 16);
    PutTag(out, "data");
    AppendLE32(out, dataBytes);
    for (int16_t s : samples)
        AppendLE16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace datagen
