#pragma once
// The checks --verify applies, one per file format, each reading the file the way the game does.
#include <string>
#include <vector>

#include "bmp_file.h"
#include "registry.h"

namespace datagen {

// An 8-bit or 24-bit bitmap of exactly this size whose header sizes match its length.
FileCheck BmpCheck(int width, int height);
// An 8-bit or 24-bit bitmap of power-of-two sides up to 256, as texture surfaces want; no size
// is prescribed, since texture coordinates fix layouts, not sizes.
FileCheck TextureCheck();
// As TextureCheck, and the texel at texture coordinates (u, v) of the upright picture has this
// colour.
FileCheck TexelCheck(float u, float v, Rgb colour);
// RIFF WAVE with an fmt chunk of at most 18 bytes before a non-empty data chunk, in a PCM format
// the sound buffers play: 8 or 16 bits, mono or stereo, a consistent block size.
FileCheck WaveCheck();
// Standard MIDI file of format 1 whose tracks parse, with tempo and time signature in track 0.
FileCheck MidiCheck();
struct IniKey {
    std::string name;
    long lowest, highest;  // the values the game accepts
};
// An INI file with this section holding each key with an integer value in its range.
FileCheck IniCheck(std::string section, std::vector<IniKey> keys);

// Reads pixel (x, y) of the upright picture, or returns false if the bitmap cannot be read.
bool ReadBmpPixel(const Bytes& bytes, int x, int y, Rgb& colour);
// Reads the whole upright picture, or returns false if the bitmap cannot be read.
bool DecodeBmp(const Bytes& bytes, RgbPicture& picture);

}  // namespace datagen
