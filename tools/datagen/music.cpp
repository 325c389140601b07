// The music in midi/: Standard MIDI files of format 1 composed from a few patterns per piece.
#include <string>

#include "checks.h"
#include "midi_file.h"
#include "registry.h"

namespace datagen {
namespace {

constexpr const char* kPieces[] = {
    "openning", "practice", "gameover", "staff",   "memory",  "memory2", "darkworld",
    "boss1",    "boss2",    "boss3",    "boss4",   "boss5",   "boss6",   "boss7",
    "event1",   "event2",   "event3",   "event4",  "event5",  "event6",  "event7",
    "event8",   "event9",   "event10",  "event11", "event12", "event13",
};

std::string PathOf(const char* name) {
    return std::string("midi/") + name + ".mid";
}

MidiSong Compose(int index) {
    MidiSong song;
    MidiTrack conductor;
    conductor.Name("conductor");
    conductor.Tempo(0, 96 + index * 2);
    conductor.TimeSignature(0, 4, 4);
    MidiTrack melody;
    melody.Program(0, 0, 48);
    const int scale[] = {0, 2, 3, 5, 7, 8, 10, 12};
    for (int i = 0; i < 32; ++i)
        melody.Note(static_cast<uint32_t>(i * 480), 440, 0, 60 + scale[(i * 3 + index) % 8], 90);
    conductor.End(32 * 480);
    melody.End(32 * 480);
    song.tracks = {conductor, melody};
    return song;
}

void WriteMusic(const Tree& tree) {
    int index = 0;
    for (const char* name : kPieces)
        tree.File(PathOf(name), EncodeMidi(Compose(index++)));
}

void ExpectMusic(Expectations& e) {
    e.Folder("midi");
    for (const char* name : kPieces)
        e.File(PathOf(name), MidiCheck());
}

}  // namespace

DATAGEN_WRITER(music, WriteMusic, ExpectMusic);

}  // namespace datagen
