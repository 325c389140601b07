// The Standard MIDI file reader behind the music loader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dmusic/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dmusic::MidiSequence sequence;
    std::string error;
    dmusic::ParseMidiFile(data, size, sequence, error);
    return 0;
}
