#pragma once
// Standard MIDI files of format 1: track 0 carries tempo and time signature, the others notes.
// Events are given at absolute ticks and written in time order with delta times.
#include <cstdint>
#include <string>
#include <vector>

#include "registry.h"

namespace datagen {

class MidiTrack {
public:
    void Name(const std::string& name);
    void Tempo(uint32_t tick, double beatsPerMinute);
    void TimeSignature(uint32_t tick, int numerator, int denominator);
    void Program(uint32_t tick, int channel, int program);
    void Controller(uint32_t tick, int channel, int controller, int value);
    // A note from tick for length ticks; the note-off comes before any note-on at the same tick.
    void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
    // Marks where the track ends (at least its last event).
    void End(uint32_t tick) { endTick_ = tick; }

    Bytes Encode() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // meta and set-up first, note-offs before note-ons at equal ticks
        uint32_t sequence;
        Bytes bytes;
    };
    void Add(uint32_t tick, int order, Bytes bytes);

    std::vector<Event> events_;
    uint32_t endTick_ = 0;
};

struct MidiSong {
    uint16_t ticksPerQuarter = 480;
    std::vector<MidiTrack> tracks;  // tracks[0] is the conductor track
};

Bytes EncodeMidi(const MidiSong& song);

}  // namespace datagen
