#pragma once
// Small RIFF WAVE and Standard MIDI files built in memory for the sound and music tests.
#include <algorithm>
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

struct Note {
    uint32_t tick;
    uint32_t length;
    uint8_t key = 60;
    uint8_t velocity = 120;
    uint8_t channel = 0;
};

struct MidiPiece {
    uint32_t ticksPerQuarter = 480;
    uint32_t microsPerQuarter = 0;  // 0: no tempo event (120 bpm)
    uint8_t numerator = 0;          // 0: no time signature (4/4)
    uint8_t denominatorPower = 2;
    std::vector<Note> notes;
    uint32_t endTick = 0;  // end of the note track
};

inline void PutBe(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutVariable(std::string& out, uint32_t value) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0)
        bytes[n++] = static_cast<char>(0x80 | (value & 0x7F));
    while (n > 0)
        out.push_back(bytes[--n]);
}

inline std::string Track(const std::string& events) {
    std::string out = "MTrk";
    PutBe(out, static_cast<uint32_t>(events.size()), 4);
    return out + events;
}

// A format 1 file: a tempo track and one track of notes (program 0, acoustic piano).
inline std::string MidiFile(const MidiPiece& piece) {
    std::string tempo;
    if (piece.microsPerQuarter != 0) {
        tempo += std::string("\0\xFF\x51\x03", 4);
        PutBe(tempo, piece.microsPerQuarter, 3);
    }
    if (piece.numerator != 0) {
        tempo += std::string("\0\xFF\x58\x04", 4);
        tempo.push_back(static_cast<char>(piece.numerator));
        tempo.push_back(static_cast<char>(piece.denominatorPower));
        tempo += std::string("\x18\x08", 2);
    }
    tempo += std::string("\0\xFF\x2F\0", 4);

    struct Timed {
        uint32_t tick;
        int order;
        std::string bytes;
    };
    std::vector<Timed> timed;
    for (const Note& n : piece.notes) {
        timed.push_back({n.tick, 1, {char(0x90 | n.channel), char(n.key), char(n.velocity)}});
        timed.push_back({n.tick + n.length, 0, {char(0x80 | n.channel), char(n.key), 0}});
    }
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string notes = std::string("\0\xC0\0", 3);
    uint32_t now = 0;
    for (const Timed& t : timed) {
        PutVariable(notes, t.tick - now);
        notes += t.bytes;
        now = t.tick;
    }
    PutVariable(notes, piece.endTick > now ? piece.endTick - now : 0);
    notes += std::string("\xFF\x2F\0", 3);

    std::string out = "MThd";
    PutBe(out, 6, 4);
    PutBe(out, 1, 2);
    PutBe(out, 2, 2);
    PutBe(out, piece.ticksPerQuarter, 2);
    return out + Track(tempo) + Track(notes);
}

// One measure of 4/4 at 120 bpm (two seconds) holding one loud note for most of it.
inline std::string OneMeasurePiece() {
    MidiPiece piece;
    piece.notes = {{0, 1440}};
    piece.endTick = 1920;
    return MidiFile(piece);
}

}  // namespace soundfiles
