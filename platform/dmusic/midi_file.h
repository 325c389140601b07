#pragma once
// Standard MIDI files (formats 0 and 1): the channel events of all tracks merged in time order,
// with the tempo map and the time signatures.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dmusic {

struct MidiEvent {
    uint32_t tick;
    uint8_t status;  // a channel message: 0x80-0xEF
    uint8_t data1;
    uint8_t data2;
};

struct TempoChange {
    uint32_t tick;
    uint32_t microsPerQuarter;
};

struct TimeSignature {
    uint32_t tick;
    uint32_t numerator;
    uint32_t denominatorPower;  // the denominator is 2 to this power
};

struct MidiSequence {
    uint32_t ticksPerQuarter = 0;
    std::vector<MidiEvent> events;
    std::vector<TempoChange> tempos;        // sorted; the first at tick 0 (120 bpm when absent)
    std::vector<TimeSignature> signatures;  // sorted; the first at tick 0 (4/4 when absent)
    uint32_t lengthTicks = 0;               // the latest end of any track
    // What the file itself holds, for the data set's checks: tempo and time-signature events,
    // and an end-of-track event closing every track.
    bool tempoGiven = false;
    bool signatureGiven = false;
    bool everyTrackEnded = true;
};

// Parses a whole file; on failure `error` says why.
bool ParseMidiFile(const uint8_t* data, size_t size, MidiSequence& out, std::string& error);

}  // namespace dmusic
