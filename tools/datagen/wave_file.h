#pragma once
// RIFF WAVE files of 16-bit mono PCM: a 16-byte "fmt " chunk, then the "data" chunk.
#include <cstdint>
#include <vector>

#include "registry.h"

namespace datagen {

Bytes EncodeWave(uint32_t sampleRate, const std::vector<int16_t>& samples);

}  // namespace datagen
