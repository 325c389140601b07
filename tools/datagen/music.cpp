// The music in midi/: Standard MIDI files of format 1, composed from a chord progression per
// piece with a melody, a pad, a bass line, an arpeggio and drums whose patterns follow the piece's
// style. Pieces that the game repeats end on a bar line with every note released, so the repeat
// joins without a gap or a hanging note.
#include <algorithm>
#include <string>
#include <vector>

#include "canvas.h"
#include "checks.h"
#include "midi_file.h"
#include "registry.h"

namespace datagen {
namespace {

constexpr uint32_t kQuarter = 480;
constexpr uint32_t kEighth = kQuarter / 2;

enum class Style { kBattle, kField, kCalm, kDark, kSad, kFanfare };

// General MIDI programs (numbered from 0) and drum keys.
namespace gm {
constexpr int kPiano = 0, kCelesta = 8, kOrgan = 19, kNylonGuitar = 24, kOverdrive = 29,
              kFingerBass = 33, kPickBass = 34, kSynthBass = 38, kStrings = 48, kSlowStrings = 49,
              kChoir = 52, kTrumpet = 56, kTrombone = 57, kHorn = 60, kBrass = 61, kOboe = 68,
              kClarinet = 71, kFlute = 73, kPanFlute = 75, kWarmPad = 89, kHaloPad = 94, kHarp = 46,
              kTimpani = 47, kSquareLead = 80, kCello = 42, kContrabass = 43;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51,
              kLowTom = 45, kHighTom = 50, kTambourine = 54;
}  // namespace gm

struct Piece {
    const char* name;
    Style style;
    double tempo;
    int beats;  // per bar, over quarter notes
    int root;   // MIDI key of the tonic in the melody's octave
    const int* scale;
    std::vector<int> progression;  // scale degree of each bar's chord, repeated to fill the bars
    int bars;
    bool loops;
    int lead, pad, bass, arp;  // programs; -1 for none
    uint32_t seed;
};

constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kHarmonic[7] = {0, 2, 3, 5, 7, 8, 11};
constexpr int kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};

using gm::kBrass, gm::kChoir, gm::kFlute, gm::kHarp, gm::kHorn, gm::kPiano, gm::kStrings,
    gm::kSlowStrings;

// In the order of the game's music ids.
// clang-format off
const Piece kPieces[] = {
    {"openning",  Style::kFanfare, 100, 4, 62, kMinor,    {0, 5, 2, 6, 0, 5, 3, 4}, 16, false, gm::kTrumpet, kStrings, gm::kContrabass, gm::kTimpani, 1},
    {"practice",  Style::kBattle,  132, 4, 57, kMinor,    {0, 0, 5, 6, 0, 0, 3, 4}, 24, true, gm::kOverdrive, gm::kWarmPad, gm::kPickBass, -1, 2},
    {"gameover",  Style::kSad,      66, 4, 60, kMinor,    {0, 3, 5, 4}, 8, true, kPiano, kSlowStrings, gm::kCello, -1, 3},
    {"staff",     Style::kCalm,     84, 4, 65, kMajor,    {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 0, 4, 1, 4, 0, 0}, 28, false, kFlute, kStrings, gm::kFingerBass, kHarp, 4},
    {"memory",    Style::kField,   112, 4, 64, kDorian,   {0, 6, 3, 0, 0, 6, 3, 4}, 24, true, gm::kOboe, kStrings, gm::kFingerBass, gm::kNylonGuitar, 5},
    {"memory2",   Style::kField,    96, 4, 66, kMinor,    {0, 5, 6, 4, 0, 5, 3, 4}, 24, true, gm::kClarinet, gm::kWarmPad, gm::kFingerBass, kHarp, 6},
    {"darkworld", Style::kDark,     88, 4, 59, kPhrygian, {0, 1, 0, 6, 0, 1, 5, 4}, 24, true, kChoir, gm::kHaloPad, gm::kContrabass, gm::kCelesta, 7},
    {"boss1",     Style::kBattle,  150, 4, 60, kMinor,    {0, 5, 6, 4, 0, 5, 6, 4}, 24, true, kBrass, kStrings, gm::kSynthBass, -1, 8},
    {"boss2",     Style::kBattle,  144, 4, 62, kHarmonic, {0, 3, 4, 0, 5, 3, 4, 4}, 24, true, gm::kSquareLead, kStrings, gm::kSynthBass, -1, 9},
    {"boss3",     Style::kBattle,  156, 4, 64, kMinor,    {0, 6, 5, 4, 0, 6, 5, 4}, 24, true, gm::kOverdrive, kBrass, gm::kPickBass, -1, 10},
    {"boss4",     Style::kBattle,  140, 4, 55, kHarmonic, {0, 0, 5, 4, 0, 0, 1, 4}, 24, true, gm::kOrgan, kChoir, gm::kContrabass, -1, 11},
    {"boss5",     Style::kBattle,  148, 4, 57, kPhrygian, {0, 1, 0, 6, 0, 1, 3, 4}, 24, true, kBrass, kStrings, gm::kSynthBass, -1, 12},
    {"boss6",     Style::kBattle,  160, 4, 59, kHarmonic, {0, 5, 3, 4, 0, 5, 1, 4}, 24, true, gm::kSquareLead, kChoir, gm::kSynthBass, -1, 13},
    {"boss7",     Style::kBattle,  168, 4, 62, kMinor,    {0, 5, 6, 4, 5, 6, 4, 4}, 24, true, kChoir, kBrass, gm::kContrabass, -1, 14},
    {"event1",    Style::kCalm,     72, 4, 62, kMinor,    {0, 5, 3, 4, 0, 5, 6, 0}, 24, false, kFlute, kSlowStrings, gm::kContrabass, kHarp, 15},
    {"event2",    Style::kCalm,     80, 4, 64, kMajor,    {0, 3, 4, 0, 5, 3, 1, 4}, 16, false, gm::kPanFlute, kStrings, gm::kFingerBass, kHarp, 16},
    {"event3",    Style::kDark,     76, 4, 60, kHarmonic, {0, 5, 0, 4}, 12, false, kHorn, kSlowStrings, gm::kContrabass, gm::kCelesta, 17},
    {"event4",    Style::kDark,     70, 4, 58, kPhrygian, {0, 1, 6, 0}, 12, false, kChoir, gm::kHaloPad, gm::kContrabass, -1, 18},
    {"event5",    Style::kSad,      68, 3, 62, kMinor,    {0, 5, 3, 4}, 16, false, gm::kOboe, kSlowStrings, gm::kCello, kHarp, 19},
    {"event6",    Style::kFanfare,  92, 4, 60, kMajor,    {0, 3, 4, 0, 5, 3, 4, 0}, 12, false, gm::kTrumpet, kStrings, gm::kContrabass, gm::kTimpani, 20},
    {"event7",    Style::kDark,     80, 4, 55, kHarmonic, {0, 5, 1, 4}, 12, false, gm::kOrgan, kChoir, gm::kContrabass, -1, 21},
    {"event8",    Style::kDark,     84, 4, 57, kHarmonic, {0, 1, 5, 4}, 12, false, kChoir, kSlowStrings, gm::kContrabass, gm::kTimpani, 22},
    {"event9",    Style::kDark,     88, 4, 59, kPhrygian, {0, 1, 0, 4}, 12, false, kHorn, kChoir, gm::kContrabass, gm::kTimpani, 23},
    {"event10",   Style::kDark,     92, 4, 62, kHarmonic, {0, 5, 1, 4}, 12, false, kBrass, kChoir, gm::kContrabass, gm::kTimpani, 24},
    {"event11",   Style::kSad,      72, 4, 65, kMajor,    {5, 3, 0, 4, 5, 3, 1, 4}, 16, false, kPiano, kSlowStrings, gm::kCello, -1, 25},
    {"event12",   Style::kCalm,     66, 4, 60, kMajor,    {0, 5, 3, 4, 0, 5, 1, 4, 3, 4, 0, 5, 3, 1, 4, 0}, 16, false, gm::kCelesta, kSlowStrings, gm::kContrabass, kHarp, 26},
    {"event13",   Style::kCalm,     92, 4, 67, kMajor,    {0, 4, 5, 3, 0, 4, 3, 0}, 16, false, kFlute, kStrings, gm::kFingerBass, gm::kNylonGuitar, 27},
};
// clang-format on

enum Channel {
    kLeadChannel = 0,
    kPadChannel = 1,
    kBassChannel = 2,
    kArpChannel = 3,
    kDrumChannel = 9
};

// The key of scale step `step` (0 = tonic, 7 = octave up, negatives below) above root.
int ScaleKey(const Piece& p, int step) {
    int octave = step >= 0 ? step / 7 : -((6 - step) / 7);
    int index = step - octave * 7;
    return p.root + octave * 12 + p.scale[index];
}

// Rhythms of one bar in eighths, by how busy the style is.
const std::vector<std::vector<int>> kBusyRhythms = {
    {2, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2}, {3, 1, 2, 2}, {2, 2, 1, 1, 2}, {1, 1, 2, 1, 1, 2}};
const std::vector<std::vector<int>> kSteadyRhythms = {
    {2, 2, 2, 2}, {3, 1, 4}, {2, 2, 4}, {4, 2, 2}, {3, 1, 2, 2}};
const std::vector<std::vector<int>> kSlowRhythms = {{4, 4}, {6, 2}, {8}, {4, 2, 2}, {2, 2, 4}};
const std::vector<std::vector<int>> kWaltzRhythms = {{2, 2, 2}, {4, 2}, {3, 1, 2}, {6}};

const std::vector<std::vector<int>>& RhythmsOf(const Piece& p) {
    if (p.beats == 3) return kWaltzRhythms;
    switch (p.style) {
        case Style::kBattle:
            return kBusyRhythms;
        case Style::kField:
        case Style::kFanfare:
            return kSteadyRhythms;
        default:
            return kSlowRhythms;
    }
}

// The melody: two-bar motifs stated, answered and varied over each eight-bar phrase, on chord
// tones at the start of each bar and on scale steps in between.
void ComposeMelody(const Piece& p, MidiTrack& t, uint32_t barTicks) {
    Random r(p.seed * 7919u);
    const auto& rhythms = RhythmsOf(p);
    // Motifs 0 and 1 make the first eight bars of every sixteen, 2 and 3 the contrasting eight.
    std::vector<int> motifRhythm[4];
    std::vector<int> motifSteps[4];
    for (int m = 0; m < 4; ++m) {
        for (int bar = 0; bar < 2; ++bar) {
            const auto& rhythm = rhythms[r.Next() % rhythms.size()];
            motifRhythm[m].insert(motifRhythm[m].end(), rhythm.begin(), rhythm.end());
            motifRhythm[m].push_back(-1);  // bar line
        }
        for (size_t i = 0; i < motifRhythm[m].size(); ++i) {
            static const int kMoves[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
            motifSteps[m].push_back(kMoves[r.Next() % 9]);
        }
    }
    const int velocity = p.style == Style::kBattle                           ? 100
                         : p.style == Style::kCalm || p.style == Style::kSad ? 76
                                                                             : 88;
    int step = 2;
    for (int phraseStart = 0; phraseStart < p.bars; phraseStart += 2) {
        int phraseIndex = (phraseStart / 2) % 4;  // A B A' C over eight bars
        int m = (phraseIndex == 1 || phraseIndex == 3 ? 1 : 0) + ((phraseStart / 8) % 2) * 2;
        bool lastPhrase = phraseStart + 2 >= p.bars;
        uint32_t tick = static_cast<uint32_t>(phraseStart) * barTicks;
        int bar = phraseStart;
        size_t noteIndex = 0;
        for (size_t i = 0; i < motifRhythm[m].size() && bar < p.bars; ++i) {
            if (motifRhythm[m][i] < 0) {
                ++bar;
                tick = static_cast<uint32_t>(bar) * barTicks;
                noteIndex = 0;
                continue;
            }
            int degree = p.progression[static_cast<size_t>(bar) % p.progression.size()];
            step += motifSteps[m][i] + (phraseIndex == 2 && i % 3 == 2 ? 1 : 0);
            step = std::clamp(step, -2, 9);
            if (noteIndex == 0) {
                // Land on the nearest tone of the bar's chord.
                int best = step, bestDistance = 99;
                for (int k = -7; k <= 14; ++k) {
                    int s = degree + k;
                    int rel = ((s - degree) % 7 + 7) % 7;
                    if ((rel == 0 || rel == 2 || rel == 4) && std::abs(s - step) < bestDistance) {
                        best = s;
                        bestDistance = std::abs(s - step);
                    }
                }
                step = best;
            }
            uint32_t length = static_cast<uint32_t>(motifRhythm[m][i]) * kEighth;
            bool phraseEnd = bar % 8 == 7 && i + 2 >= motifRhythm[m].size();
            int key = ScaleKey(p, step);
            if (lastPhrase && !p.loops && bar == p.bars - 1)
                key = ScaleKey(p, degree == 0 ? 7 : step);
            int accent = noteIndex == 0 ? 8 : 0;
            t.Note(tick, length - (phraseEnd ? 0 : 20), kLeadChannel, key, velocity + accent);
            tick += length;
            ++noteIndex;
        }
    }
}

void ComposePad(const Piece& p, MidiTrack& t, uint32_t barTicks) {
    for (int bar = 0; bar < p.bars; ++bar) {
        int degree = p.progression[static_cast<size_t>(bar) % p.progression.size()];
        uint32_t tick = static_cast<uint32_t>(bar) * barTicks;
        for (int tone : {0, 2, 4})
            t.Note(tick, barTicks - 10, kPadChannel, ScaleKey(p, degree + tone - 7), 62);
    }
}

void ComposeBass(const Piece& p, MidiTrack& t, uint32_t barTicks) {
    for (int bar = 0; bar < p.bars; ++bar) {
        int degree = p.progression[static_cast<size_t>(bar) % p.progression.size()];
        int root = ScaleKey(p, degree) - 24;
        int fifth = ScaleKey(p, degree + 4) - 24;
        uint32_t tick = static_cast<uint32_t>(bar) * barTicks;
        int beats = p.beats;
        switch (p.style) {
            case Style::kBattle:
                for (int e = 0; e < beats * 2; ++e)
                    t.Note(tick + e * kEighth, kEighth - 30, kBassChannel,
                           e % 4 == 3 ? root + 12 : root, 96);
                break;
            case Style::kField:
            case Style::kFanfare:
                for (int b = 0; b < beats; ++b)
                    t.Note(tick + b * kQuarter, kQuarter - 40, kBassChannel,
                           b % 2 == 1 ? fifth : root, 88);
                break;
            default:
                t.Note(tick, barTicks / 2 + (beats == 3 ? kQuarter / 2 : 0) - 20, kBassChannel,
                       root, 80);
                t.Note(tick + barTicks / 2 + (beats == 3 ? kQuarter / 2 : 0),
                       barTicks / 2 - 20 - (beats == 3 ? kQuarter / 2 : 0), kBassChannel, fifth,
                       70);
                break;
        }
    }
}

// Broken chords in eighths (or timpani rolls on the strong beats for the fanfares).
void ComposeArpeggio(const Piece& p, MidiTrack& t, uint32_t barTicks) {
    if (p.arp < 0) return;
    for (int bar = 0; bar < p.bars; ++bar) {
        int degree = p.progression[static_cast<size_t>(bar) % p.progression.size()];
        uint32_t tick = static_cast<uint32_t>(bar) * barTicks;
        if (p.arp == gm::kTimpani) {
            t.Note(tick, kQuarter, kArpChannel, ScaleKey(p, degree) - 24, 90);
            if (bar % 4 == 3)
                for (int e = 0; e < 4; ++e)
                    t.Note(tick + barTicks / 2 + e * kEighth / 2 * 2, kEighth - 20, kArpChannel,
                           ScaleKey(p, 4) - 24, 70 + e * 8);
            continue;
        }
        static const int kPattern[8] = {0, 2, 4, 7, 4, 2, 4, 7};
        for (int e = 0; e < p.beats * 2; ++e)
            t.Note(tick + e * kEighth, kEighth - 10, kArpChannel,
                   ScaleKey(p, degree + kPattern[e % 8]), 58);
    }
}

void ComposeDrums(const Piece& p, MidiTrack& t, uint32_t barTicks) {
    if (p.style != Style::kBattle && p.style != Style::kField && p.style != Style::kFanfare) return;
    for (int bar = 0; bar < p.bars; ++bar) {
        uint32_t tick = static_cast<uint32_t>(bar) * barTicks;
        if (bar % 8 == 0) t.Note(tick, kQuarter, kDrumChannel, gm::kCrash, 100);
        bool fill = bar % 4 == 3;
        for (int e = 0; e < p.beats * 2; ++e) {
            uint32_t at = tick + e * kEighth;
            switch (p.style) {
                case Style::kBattle:
                    t.Note(at, kEighth / 2, kDrumChannel, gm::kClosedHat, e % 2 == 0 ? 80 : 60);
                    if (e == 0 || e == 3 || e == 5)
                        t.Note(at, kEighth / 2, kDrumChannel, gm::kKick, 110);
                    if (e == 2 || e == 6) t.Note(at, kEighth / 2, kDrumChannel, gm::kSnare, 105);
                    if (fill && e >= 6)
                        t.Note(at + kEighth / 2, kEighth / 2, kDrumChannel,
                               e == 6 ? gm::kHighTom : gm::kLowTom, 100);
                    break;
                case Style::kField:
                    if (e % 2 == 0) t.Note(at, kEighth / 2, kDrumChannel, gm::kRide, 60);
                    if (e == 0 || e == 5) t.Note(at, kEighth / 2, kDrumChannel, gm::kKick, 85);
                    if (e == 4) t.Note(at, kEighth / 2, kDrumChannel, gm::kSnare, 70);
                    if (fill && e == 7) t.Note(at, kEighth / 2, kDrumChannel, gm::kTambourine, 70);
                    break;
                default:  // fanfare: a march
                    if (e % 2 == 0)
                        t.Note(at, kEighth / 2, kDrumChannel, e % 4 == 0 ? gm::kKick : gm::kSnare,
                               90);
                    if (fill && e >= 4)
                        t.Note(at + kEighth / 2, kEighth / 2, kDrumChannel, gm::kSnare, 70);
                    break;
            }
        }
    }
}

MidiTrack Instrument(const char* name, int channel, int program, int volume, int pan) {
    MidiTrack t;
    t.Name(name);
    if (channel != kDrumChannel) t.Program(0, channel, program);
    t.Controller(0, channel, 7, volume);
    t.Controller(0, channel, 10, pan);
    t.Controller(0, channel, 91, 50);  // reverb
    return t;
}

MidiSong Compose(const Piece& p) {
    const uint32_t barTicks = static_cast<uint32_t>(p.beats) * kQuarter;
    // A piece that plays once holds its last chord for one more bar.
    const uint32_t end = static_cast<uint32_t>(p.bars + (p.loops ? 0 : 1)) * barTicks;
    MidiSong song;
    song.ticksPerQuarter = kQuarter;
    MidiTrack conductor;
    conductor.Name(p.name);
    conductor.Tempo(0, p.tempo);
    conductor.TimeSignature(0, p.beats, 4);
    song.tracks.push_back(conductor);

    // The square lead sounds far louder than the other leads at the same volume.
    MidiTrack lead =
        Instrument("melody", kLeadChannel, p.lead, p.lead == gm::kSquareLead ? 58 : 100, 64);
    ComposeMelody(p, lead, barTicks);
    MidiTrack pad = Instrument("pad", kPadChannel, p.pad, 72, 44);
    ComposePad(p, pad, barTicks);
    MidiTrack bass = Instrument("bass", kBassChannel, p.bass, 96, 64);
    ComposeBass(p, bass, barTicks);
    if (!p.loops) {
        for (int tone : {0, 2, 4})
            pad.Note(static_cast<uint32_t>(p.bars) * barTicks, barTicks - 10, kPadChannel,
                     ScaleKey(p, tone - 7), 60);
        bass.Note(static_cast<uint32_t>(p.bars) * barTicks, barTicks - 10, kBassChannel,
                  p.root - 24, 76);
    }
    for (MidiTrack* t : {&lead, &pad, &bass}) {
        t->End(end);
        song.tracks.push_back(*t);
    }
    if (p.arp >= 0) {
        MidiTrack arp = Instrument("arpeggio", kArpChannel, p.arp, 70, 84);
        ComposeArpeggio(p, arp, barTicks);
        arp.End(end);
        song.tracks.push_back(arp);
    }
    if (p.style == Style::kBattle || p.style == Style::kField || p.style == Style::kFanfare) {
        MidiTrack drums = Instrument("drums", kDrumChannel, 0, 100, 64);
        ComposeDrums(p, drums, barTicks);
        drums.End(end);
        song.tracks.push_back(drums);
    }
    song.tracks[0].End(end);
    return song;
}

std::string PathOf(const Piece& p) {
    return std::string("midi/") + p.name + ".mid";
}

void WriteMusic(const Tree& tree) {
    for (const Piece& p : kPieces)
        tree.File(PathOf(p), EncodeMidi(Compose(p)));
}

void ExpectMusic(Expectations& e) {
    e.Folder("midi");
    for (const Piece& p : kPieces)
        e.File(PathOf(p), MidiCheck());
}

}  // namespace

DATAGEN_WRITER(music, WriteMusic, ExpectMusic);

}  // namespace datagen
