// The Standard MIDI file reader: merged tracks, the tempo map, and clear refusals.
#include <gtest/gtest.h>

#include <string>

#include "dmusic/midi_file.h"
#include "support/sound_files.h"

namespace {

using namespace soundfiles;

// Feeds MIDI files built in memory to the parser and checks the merged sequence, or the refusal
// and its message. Parse passes the string's pointer and size, so zero bytes inside a file
// survive. The builders from the support header make well-formed files; the refusal cases damage
// one of those or append a hand-written track to a bare header.
bool Parse(const std::string& file, dmusic::MidiSequence& out, std::string& error) {
    return dmusic::ParseMidiFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out,
                                 error);
}

TEST(MidiFileTest, MergesTracksWithTempoAndSignature) {
    MidiPiece piece;
    piece.microsPerQuarter = 600000;
    piece.numerator = 3;
    // The notes overlap, sounding over ticks 0 to 100 and 50 to 150, so their starts and ends must
    // interleave as 0, 50, 100, 150.
    piece.notes = {{0, 100, 60}, {50, 100, 64}};
    piece.endTick = 1440;
    dmusic::MidiSequence seq;
    std::string error;
    ASSERT_TRUE(Parse(MidiFile(piece), seq, error)) << error;
    EXPECT_EQ(seq.ticksPerQuarter, 480u);
    // The length follows endTick, not the last note's end at 150.
    EXPECT_EQ(seq.lengthTicks, 1440u);
    ASSERT_EQ(seq.tempos.size(), 1u);
    EXPECT_EQ(seq.tempos[0].microsPerQuarter, 600000u);
    ASSERT_EQ(seq.signatures.size(), 1u);
    EXPECT_EQ(seq.signatures[0].numerator, 3u);
    // Program change, then the notes in time order.
    ASSERT_EQ(seq.events.size(), 5u);
    EXPECT_EQ(seq.events[0].status, 0xC0);
    EXPECT_EQ(seq.events[1].tick, 0u);
    EXPECT_EQ(seq.events[2].tick, 50u);
    EXPECT_EQ(seq.events[3].tick, 100u);
    EXPECT_EQ(seq.events[4].tick, 150u);
}

// A tempo beyond what the performance plays is held at its nearer end: a file whose quarter
// lasts a microsecond would otherwise repeat its loop thousands of times in one mixed block.
TEST(MidiFileTest, TemposAreHeldBetweenTenAndAThousandBpm) {
    // Microseconds per quarter are 60,000,000 / bpm, so the limits are 60000 and 6000000. The
    // table steps one past each, and ends with the largest value a three-byte tempo can hold.
    const uint32_t cases[][2] = {
        {1, 60000}, {59999, 60000}, {600000, 600000}, {6000001, 6000000}, {0xFFFFFF, 6000000}};
    for (const auto& [given, held] : cases) {
        SCOPED_TRACE(given);
        MidiPiece piece;
        piece.microsPerQuarter = given;
        piece.endTick = 1920;
        dmusic::MidiSequence seq;
        std::string error;
        ASSERT_TRUE(Parse(MidiFile(piece), seq, error)) << error;
        ASSERT_EQ(seq.tempos.size(), 1u);
        EXPECT_EQ(seq.tempos[0].microsPerQuarter, held);
        // A tempo that was held still counts as given by the file.
        EXPECT_TRUE(seq.tempoGiven);
    }
}

TEST(MidiFileTest, DefaultsAreFourFourAtOneTwenty) {
    dmusic::MidiSequence seq;
    std::string error;
    ASSERT_TRUE(Parse(OneMeasurePiece(), seq, error)) << error;
    // 500000 microseconds a quarter is 120 bpm, and the denominator is a power of two: 2 stands
    // for 4. Both lists need an entry even when defaults apply.
    EXPECT_EQ(seq.tempos[0].microsPerQuarter, 500000u);
    EXPECT_EQ(seq.signatures[0].numerator, 4u);
    EXPECT_EQ(seq.signatures[0].denominatorPower, 2u);
}

TEST(MidiFileTest, RefusesWhatItCannotPlay) {
    const std::string good = OneMeasurePiece();
    std::string format2 = good;
    // The format is the big-endian word at offset 8, after the tag and the length; this is its low
    // byte.
    format2[9] = 2;
    std::string smpte = good;
    // The top bit of the division word selects SMPTE time instead of ticks per quarter.
    smpte[12] = '\xE7';
    std::string cutTrack = good.substr(0, good.size() - 5);
    // Promises one track and ends, which is the "no track" case by itself; other cases append
    // their track to it.
    std::string header = "MThd";
    PutBe(header, 6, 4);
    PutBe(header, 0, 2);
    PutBe(header, 1, 2);
    PutBe(header, 96, 2);
    // The hand-written tracks state their byte count, because they start with or contain zero
    // bytes that would end a plain literal early.
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not MIDI", "RIFF0000WAVE"},
        {"format 2", format2},
        {"SMPTE division", smpte},
        {"track past the end", cutTrack},
        {"no track", header},
        {"data byte without status", header + Track(std::string("\0\x3C\x40", 3))},
        {"data byte with the high bit", header + Track(std::string("\0\x90\x3C\x80", 4))},
        {"system message", header + Track(std::string("\0\xF8", 2))},
        {"delta past the end", header + Track(std::string("\x81\x81", 2))},
        {"meta past the end", header + Track(std::string("\0\xFF\x51\x09\0", 5))},
    };
    for (const auto& c : cases) {
        dmusic::MidiSequence seq;
        std::string error;
        EXPECT_FALSE(Parse(c.file, seq, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
