/*
 * Collects timed MIDI events per track and serialises them into the bytes of a whole song. Each
 * event method encodes its message at once and stores it with an absolute tick, so calls may come
 * in any time order. MidiTrack::Encode sorts the events and turns ticks into deltas, and
 * EncodeMidi puts the file header before the encoded tracks.
 */
#include "midi_file.h"

#include <algorithm>
#include <cmath>

#include "byte_writer.h"

namespace datagen {
namespace {

// Rank among events at the same tick. A note-off goes first so that a key struck again at that
// tick is not silenced by the end of its previous note.
enum Order { kMeta = 0, kSetup = 1, kNoteOff = 2, kNoteOn = 3 };

// Seven bits per byte, highest group first, with the top bit set on all but the last byte: 480
// becomes 0x83 0x60. Five bytes hold any 32-bit value.
void PutVarLen(Bytes& out, uint32_t v) {
    uint8_t buffer[5];
    int n = 0;
    buffer[n++] = v & 0x7F;
    while ((v >>= 7) != 0)
        buffer[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n > 0)
        out.push_back(buffer[--n]);
}

uint8_t Clamp7(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 127));
}

}  // namespace

void MidiTrack::Add(uint32_t tick, int order, Bytes bytes) {
    // The sequence number keeps insertion order among equal tick and rank, since std::sort is not
    // stable.
    events_.push_back({tick, order, static_cast<uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrack::Name(const std::string& name) {
    Bytes b{0xFF, 0x03};
    PutVarLen(b, static_cast<uint32_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    Add(0, kMeta, std::move(b));
}

void MidiTrack::Tempo(uint32_t tick, double beatsPerMinute) {
    // Microseconds per quarter note, 500000 at 120 beats per minute. The message holds three
    // bytes, so the value must stay below 2^24.
    auto micros = static_cast<uint32_t>(std::lround(60000000.0 / beatsPerMinute));
    Add(tick, kMeta,
        Bytes{0xFF, 0x51, 0x03, static_cast<uint8_t>(micros >> 16),
              static_cast<uint8_t>(micros >> 8), static_cast<uint8_t>(micros)});
}

void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominator) {
    uint8_t power = 0;
    // The denominator is stored as a power of two: 8 gives 3.
    while ((1 << power) < denominator)
        ++power;
    Add(tick, kMeta, Bytes{0xFF, 0x58, 0x04, static_cast<uint8_t>(numerator), power, 24, 8});
}

void MidiTrack::Program(uint32_t tick, int channel, int program) {
    Add(tick, kSetup, Bytes{static_cast<uint8_t>(0xC0 | (channel & 15)), Clamp7(program)});
}

void MidiTrack::Controller(uint32_t tick, int channel, int controller, int value) {
    Add(tick, kSetup,
        Bytes{static_cast<uint8_t>(0xB0 | (channel & 15)), Clamp7(controller), Clamp7(value)});
}

void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
    // With no length the note-off would sort before its own note-on and leave the note sounding.
    if (length == 0) return;
    auto status = static_cast<uint8_t>(channel & 15);
    Add(tick, kNoteOn, Bytes{static_cast<uint8_t>(0x90 | status), Clamp7(key), Clamp7(velocity)});
    Add(tick + length, kNoteOff, Bytes{static_cast<uint8_t>(0x80 | status), Clamp7(key), 64});
}

Bytes MidiTrack::Encode() const {
    std::vector<const Event*> sorted;
    for (const Event& e : events_)
        sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        if (a->order != b->order) return a->order < b->order;
        return a->sequence < b->sequence;
    });
    Bytes body;
    uint32_t now = 0;
    for (const Event* e : sorted) {
        PutVarLen(body, e->tick - now);
        now = e->tick;
        body.insert(body.end(), e->bytes.begin(), e->bytes.end());
    }
    // An end tick before the last event gives a delta of 0, so the track is never cut short.
    PutVarLen(body, std::max(endTick_, now) - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    Bytes out;
    PutTag(out, "MTrk");
    AppendBE32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes EncodeMidi(const MidiSong& song) {
    Bytes out;
    PutTag(out, "MThd");
    AppendBE32(out, 6);
    AppendBE16(out, 1);
    AppendBE16(out, static_cast<uint32_t>(song.tracks.size()));
    AppendBE16(out, song.ticksPerQuarter);
    for (const MidiTrack& track : song.tracks) {
        Bytes t = track.Encode();
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

}  // namespace datagen
