#include "dmusic/midi_file.h"

#include <algorithm>

#include "encoding/byte_order.h"

namespace dmusic {
namespace {

constexpr uint32_t kMaxTick = 0x7FFFFFFF;
constexpr uint32_t kDefaultTempo = 500000;  // 120 bpm
// The performance plays tempos from 10 to 1000 bpm; a file's tempo outside is held at the
// nearer end, so that no file makes a moment of music cost unbounded work.
constexpr uint32_t kFastestTempo = 60000;
constexpr uint32_t kSlowestTempo = 6000000;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    size_t Left() const { return size_ - pos_; }
    size_t Position() const { return pos_; }

    bool Byte(uint8_t& value) {
        if (pos_ >= size_) return false;
        value = data_[pos_++];
        return true;
    }
    bool Peek(uint8_t& value) const {
        if (pos_ >= size_) return false;
        value = data_[pos_];
        return true;
    }
    bool BigEndian(uint32_t& value, int bytes) {
        if (Left() < static_cast<size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | data_[pos_++];
        return true;
    }
    // A variable-length quantity of at most four bytes.
    bool Variable(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Skip(size_t bytes) {
        if (Left() < bytes) return false;
        pos_ += bytes;
        return true;
    }
    const uint8_t* Here() const { return data_ + pos_; }
    bool Tag(const char* expected) {
        if (Left() < 4 || !std::equal(expected, expected + 4, data_ + pos_)) return false;
        pos_ += 4;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

int DataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool ParseMeta(Reader& track, uint32_t tick, MidiSequence& out, bool& ended) {
    uint8_t type = 0;
    uint32_t length = 0;
    if (!track.Byte(type) || !track.Variable(length) || track.Left() < length) return false;
    const uint8_t* body = track.Here();
    if (type == 0x51 && length == 3) {
        uint32_t tempo = byteorder::LoadBE24(body);
        if (tempo > 0)
            out.tempos.push_back({tick, std::clamp(tempo, kFastestTempo, kSlowestTempo)});
        out.tempoGiven = true;
    } else if (type == 0x58 && length >= 2) {
        if (body[0] > 0 && body[1] <= 7) out.signatures.push_back({tick, body[0], body[1]});
        out.signatureGiven = true;
    } else if (type == 0x2F) {
        ended = true;
    }
    return track.Skip(length);
}

bool ParseTrack(Reader track, MidiSequence& out, std::string& error) {
    uint32_t tick = 0;
    uint8_t running = 0;
    bool ended = false;
    while (!track.AtEnd() && !ended) {
        uint32_t delta = 0;
        if (!track.Variable(delta)) {
            error = "a delta time runs past the end of its track";
            return false;
        }
        if (delta > kMaxTick - tick) {
            error = "the track is too long";
            return false;
        }
        tick += delta;
        uint8_t status = 0;
        if (!track.Peek(status)) {
            error = "an event is missing after its delta time";
            return false;
        }
        if (status == 0xFF) {
            track.Byte(status);
            if (!ParseMeta(track, tick, out, ended)) {
                error = "a meta event runs past the end of its track";
                return false;
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            track.Byte(status);
            uint32_t length = 0;
            if (!track.Variable(length) || !track.Skip(length)) {
                error = "a system-exclusive event runs past the end of its track";
                return false;
            }
            running = 0;
            continue;
        }
        if (status >= 0xF0) {
            error = "a system message that a file cannot hold";
            return false;
        }
        if (status & 0x80) {
            track.Byte(status);
            running = status;
        } else if (running == 0) {
            error = "a data byte without a status";
            return false;
        }
        MidiEvent event{tick, running, 0, 0};
        const int count = DataBytes(running);
        if (!track.Byte(event.data1) || (count == 2 && !track.Byte(event.data2)) ||
            (event.data1 | event.data2) & 0x80) {
            error = "a channel message is cut off or malformed";
            return false;
        }
        out.events.push_back(event);
    }
    out.lengthTicks = std::max(out.lengthTicks, tick);
    if (!ended || !track.AtEnd()) out.everyTrackEnded = false;
    return true;
}

template <typename T>
void SortAndStart(std::vector<T>& list, const T& atZero) {
    std::stable_sort(list.begin(), list.end(),
                     [](const T& a, const T& b) { return a.tick < b.tick; });
    if (list.empty() || list.front().tick != 0) list.insert(list.begin(), atZero);
}

}  // namespace

bool ParseMidiFile(const uint8_t* data, size_t size, MidiSequence& out, std::string& error) {
    out = MidiSequence{};
    Reader file(data, size);
    uint32_t headerLength = 0, format = 0, tracks = 0, division = 0;
    if (!file.Tag("MThd") || !file.BigEndian(headerLength, 4) || headerLength < 6 ||
        !file.BigEndian(format, 2) || !file.BigEndian(tracks, 2) || !file.BigEndian(division, 2) ||
        !file.Skip(headerLength - 6)) {
        error = "not a Standard MIDI file";
        return false;
    }
    if (format > 1) {
        error = "only MIDI file formats 0 and 1 are played";
        return false;
    }
    if (division == 0 || (division & 0x8000)) {
        error = "only a division in ticks per quarter note is played";
        return false;
    }
    out.ticksPerQuarter = division;
    uint32_t found = 0;
    while (found < tracks && file.Left() >= 8) {
        const bool isTrack = file.Tag("MTrk");
        if (!isTrack) file.Skip(4);
        uint32_t length = 0;
        file.BigEndian(length, 4);
        if (file.Left() < length) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (isTrack) {
            if (!ParseTrack(Reader(file.Here(), length), out, error)) return false;
            ++found;
        }
        file.Skip(length);
    }
    if (found == 0) {
        error = "the file holds no track";
        return false;
    }
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    SortAndStart(out.tempos, TempoChange{0, kDefaultTempo});
    SortAndStart(out.signatures, TimeSignature{0, 4, 2});
    return true;
}

}  // namespace dmusic
