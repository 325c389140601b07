// Layout facts of the generated textures, the shape of the sound effects and the loop points of
// the music, read back from a fresh generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "checks.h"
#include "encoding/byte_order.h"
#include "registry.h"
#include "support/test_env.h"

namespace {

using datagen::Bytes;
using datagen::Rgb;

// Generates the pictures, textures, waves and music into a scratch directory before each test, so
// that the tests measure real files and not the generator's own data. Textures pass through Read
// and Load into a Picture, whose brightness queries are held against layout limits in pixels.
// Sounds pass through Read and ReadWave, music through Read and ReadTracks, which pick fields
// straight out of the bytes. GoogleTest builds a new fixture object for each test, so no test sees
// files another one has touched.
class GeneratedContent : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on to measure a tree
    // that was not written.
    void SetUp() override {
        std::ostringstream log;
        ASSERT_TRUE(
            datagen::Generate(scratch_.Path(), log, {"pictures", "textures", "waves", "music"}))
            << log.str();
    }

    // A file that cannot be opened comes back as an empty buffer, not as an error, so the callers'
    // own checks have to notice it.
    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    struct Picture {
        int width = 0, height = 0;
        datagen::RgbPicture decoded;
        // Pixels are stored row by row with no gap between rows, and the index is not
        // range-checked, so callers keep x below width and y below height.
        Rgb At(int x, int y) const { return decoded.pixels[static_cast<size_t>(y * width + x)]; }
        // Takes the strongest channel instead of an average, so pure red (255, 0, 0) counts as 255
        // and a result of 0 means exact black.
        int Brightness(int x, int y) const {
            Rgb c = At(x, y);
            return std::max({c.r, c.g, c.b});
        }
        // The brightest pixel of columns [x0, x1) and rows [y0, y1).
        int Brightest(int x0, int x1, int y0, int y1) const {
            // An empty range gives 0, the same answer as a black one.
            int best = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    best = std::max(best, Brightness(x, y));
            return best;
        }
    };

    // Uses EXPECT because GoogleTest's ASSERT macros return without a value and do not compile in
    // a function that returns one.
    static Picture Load(const std::string& path) {
        Picture p;
        EXPECT_TRUE(datagen::DecodeBmp(Read(path), p.decoded)) << path;
        p.width = p.decoded.width;
        p.height = p.decoded.height;
        return p;
    }

    testenv::ScratchDir scratch_;
};

TEST_F(GeneratedContent, DigitsSitInTenthsWithABlackColumnForTheBlankDigit) {
    Picture figure = Load("pic/figure");
    EXPECT_EQ(figure.Brightest(0, 5, 0, figure.height), 0);
    for (int d = 0; d < 10; ++d) {
        // The cell edges are truncated and then pulled in by 3 pixels, so a neighbour's strokes
        // near the edge cannot count for this digit. At a width of 256, digit 3 has its edges at
        // 76 and 102, and columns 79 to 98 are searched.
        int x0 = static_cast<int>(d * figure.width / 10.0) + 3;
        int x1 = static_cast<int>((d + 1) * figure.width / 10.0) - 3;
        EXPECT_GT(figure.Brightest(x0, x1, 0, figure.height), 160) << "digit " << d;
    }
}

TEST_F(GeneratedContent, GaugesLieBetweenTheirUvEnds) {
    Picture power = Load("pic/gauge_pow");
    ASSERT_EQ(power.width, 128);
    EXPECT_EQ(power.Brightest(0, 10, 0, power.height), 0);
    EXPECT_EQ(power.Brightest(126, 128, 0, power.height), 0);
    // Samples both ends and the middle of the lit part. Columns 10, 11 and 125 are tested neither
    // as black nor as lit, which leaves room for a soft edge.
    for (int x : {12, 64, 110, 124})
        EXPECT_GT(power.Brightest(x, x + 1, 0, power.height), 60) << x;

    Picture hp = Load("pic/gauge_hp");
    ASSERT_EQ(hp.width, 128);
    EXPECT_EQ(hp.Brightest(109, 128, 0, hp.height), 0);
    // Each column is tested by itself, so a single dark gap inside the bar fails. Column 0 is left
    // out, and 109 is where the black part tested above begins.
    for (int x = 1; x < 109; ++x)
        EXPECT_GT(hp.Brightest(x, x + 1, 0, hp.height), 60) << x;

    Picture labels = Load("pic/word");  // the hit label left of u 0.3125, damage right of it
    // The split at u 0.3125 is column 40 of 128. Both sides must hold bright pixels, while columns
    // 39 and 40 next to the split must stay dim.
    EXPECT_GT(labels.Brightest(0, 40, 0, labels.height), 160);
    EXPECT_GT(labels.Brightest(40, 128, 0, labels.height), 160);
    EXPECT_LT(labels.Brightest(39, 41, 0, labels.height), 40) << "the labels run into each other";
}

TEST_F(GeneratedContent, ShadowIsWhiteAtItsCornersAndDarkInTheMiddle) {
    Picture shadow = Load("pic/shadow");
    // Only the first element names std::pair. The braced ones after it take their type from it, so
    // it has to stay written out if the list is reordered.
    for (auto [x, y] : {std::pair{0, 0}, {shadow.width - 1, 0}, {0, shadow.height - 1}})
        EXPECT_EQ(shadow.At(x, y), (Rgb{255, 255, 255}));
    EXPECT_LT(shadow.Brightness(shadow.width / 2, shadow.height / 2), 100);
}

TEST_F(GeneratedContent, FaceIconGridsHaveKeyedCornersAndAFaceInEveryUsedCell) {
    const Rgb key{255, 0, 255};
    for (auto [path, cells] : {std::pair{"pic/faceicon", 16}, {"pic/faceicon2", 12}}) {
        Picture sheet = Load(path);
        ASSERT_EQ(sheet.width, 128);
        for (int cell = 0; cell < 16; ++cell) {
            // Cells run left to right, then down, four to a row. Cell 13 starts at x = 1 * 32 = 32
            // and y = 3 * 32 = 96, and its centre pixel is (48, 112).
            int x = (cell % 4) * 32, y = (cell / 4) * 32;
            EXPECT_EQ(sheet.At(x, y), key) << path << " cell " << cell;
            EXPECT_EQ(sheet.At(x + 31, y + 31), key) << path << " cell " << cell;
            bool used = cell < cells;
            // The comparison works both ways: a used cell must have artwork at its centre, and an
            // unused one must still show the key colour there. For pic/faceicon2 that makes cells
            // 12 to 15, the whole bottom row, empty.
            EXPECT_EQ(sheet.At(x + 16, y + 16) != key, used) << path << " cell " << cell;
        }
    }
}

// Additive effects show black as nothing, so no quad edge may show: borders are black, except
// where the layout puts a bright edge: the trail's tip edge and newest rung (right and bottom),
// the cone's foot (bottom) and its sides, which meet around the cone, and the lightning strip,
// whose rows repeat up the bolt.
TEST_F(GeneratedContent, AdditiveEffectTexturesFadeToBlackAtTheirBorders) {
    // A true flag means the outermost row or column on that side must be nearly black. A false
    // flag leaves the side untested, it does not demand a bright edge.
    struct Effect {
        const char* path;
        bool top, bottom, left, right;
    };
    const Effect effects[] = {
        {"pic/attack", true, true, true, true},    {"pic/power", true, false, false, false},
        {"pic/sword", true, false, true, false},   {"pic/impact", true, true, true, true},
        {"pic/smoke", true, true, true, true},     {"pic/fire", true, true, true, true},
        {"pic/thunder", false, false, true, true}, {"pic/holy", true, true, true, true},
        {"pic/wind", true, true, true, true},      {"pic/ring", true, true, true, true},
        {"pic/flash", true, true, true, true},     {"pic/blood", true, true, true, true},
        {"pic/red", true, true, true, true},       {"pic/complete", true, true, true, true},
    };
    for (const Effect& e : effects) {
        Picture p = Load(e.path);
        int w = p.width, h = p.height;
        if (e.top) {
            EXPECT_LT(p.Brightest(0, w, 0, 1), 24) << e.path << " top";
        }
        if (e.bottom) {
            EXPECT_LT(p.Brightest(0, w, h - 1, h), 24) << e.path << " bottom";
        }
        if (e.left) {
            EXPECT_LT(p.Brightest(0, 1, 0, h), 24) << e.path << " left";
        }
        if (e.right) {
            EXPECT_LT(p.Brightest(w - 1, w, 0, h), 24) << e.path << " right";
        }
        // Without this an entirely black texture would pass all the border checks.
        EXPECT_GT(p.Brightest(0, w, 0, h), 120) << e.path;
    }
    for (const char* path : {"pic/fire2", "pic/thunder2", "pic/ice2", "pic/holy2"}) {
        Picture p = Load(path);
        for (int q = 0; q < 4; ++q) {
            // These textures hold four 64 x 64 pictures, two by two; quarter 3 starts at (64, 64).
            // Each quarter needs dark edges of its own, because the lines where the quarters meet
            // lie inside the texture and a check of the outer border would miss them.
            int x0 = (q % 2) * 64, y0 = (q / 2) * 64;
            int border = std::max(
                {p.Brightest(x0, x0 + 64, y0, y0 + 1), p.Brightest(x0, x0 + 64, y0 + 63, y0 + 64),
                 p.Brightest(x0, x0 + 1, y0, y0 + 64), p.Brightest(x0 + 63, x0 + 64, y0, y0 + 64)});
            EXPECT_LT(border, 24) << path << " quarter " << q;
            EXPECT_GT(p.Brightest(x0, x0 + 64, y0, y0 + 64), 160) << path << " quarter " << q;
        }
    }
    Picture ice =
        Load("pic/ice");  // a crystal in the triangle (0.5, 0.02), (0.98, 0.98), (0.02, 0.98)
    // The crystal's sides slope away from the upper corners, so those 8 x 8 squares must be
    // exactly black. The point tested last, half way across and three quarters down, lies well
    // inside the triangle.
    EXPECT_EQ(ice.Brightest(0, 8, 0, 8), 0);
    EXPECT_EQ(ice.Brightest(ice.width - 8, ice.width, 0, 8), 0);
    EXPECT_GT(ice.Brightness(ice.width / 2, ice.height * 3 / 4), 100);
}

struct Wave {
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Expects the plain 44-byte header with the samples directly behind it, and does not search for
// chunks. A shorter buffer gives rate 0 and no samples, which the test's rate check rejects.
Wave ReadWave(const Bytes& b) {
    Wave w;
    if (b.size() < 44) return w;
    w.rate = byteorder::LoadLE32(&b[24]);
    // Asking for two bytes at each step drops an odd byte at the end instead of reading past the
    // buffer.
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(static_cast<int16_t>(byteorder::LoadLE16(&b[at])));
    return w;
}

TEST_F(GeneratedContent, SoundEffectsStartQuicklyAndEndWithoutAClick) {
    const char* const names[] = {
        "Lattack", "Rattack", "swing", "down", "churge", "attack", "fire", "thunder", "sword",
        "cursor",  "select",  "meteo", "bomb", "item",   "door",   "heal", "step",    "step2",
        "piko",    "shout",   "lost",  "warp", "bird",   "boss",   "heart"};
    for (const char* name : names) {
        std::string path = std::string("wave/") + name + ".wav";
        Bytes bytes = Read(path);
        Wave w = ReadWave(bytes);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << path;
        EXPECT_EQ(byteorder::LoadLE16(&bytes[22]), 1) << path << " is not mono";
        EXPECT_EQ(byteorder::LoadLE16(&bytes[34]), 16) << path << " is not 16-bit";
        // A fiftieth of the rate is 20 ms, 441 samples at 22050 Hz. The check has to be fatal,
        // since front() and back() below need a sample to exist.
        ASSERT_GT(w.samples.size(), w.rate / 50) << path;
        int peak = 0;
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 16000) << path;
        // A sample at full scale counts as clipped. The magnitude is taken as an int, so -32768
        // becomes 32768 and fails too.
        EXPECT_LT(peak, 32767) << path << " clips";
        // A jump from silence to a large first sample, or from a large last one back to silence,
        // is heard as a click.
        EXPECT_LT(std::abs(w.samples.front()), 200) << path;
        EXPECT_LT(std::abs(w.samples.back()), 200) << path;
        // Within the first 60 ms the sound is well under way.
        int early = 0;
        // At 22050 Hz this covers 1,323 samples; the second condition handles sounds shorter than
        // 60 ms. The limit follows the sound's own peak: with a peak of 20,000, something above
        // 4,000 must come this early.
        for (size_t i = 0; i < w.rate * 6 / 100 && i < w.samples.size(); ++i)
            early = std::max(early, std::abs(static_cast<int>(w.samples[i])));
        EXPECT_GT(early, peak / 5) << path;
    }
    // The charge sound is heard only as its first 17 ms, restarted every step.
    Wave charge = ReadWave(Read("wave/churge.wav"));
    int early = 0;
    // 17 ms is 374 samples at 22050 Hz. The loop needs no length test, because this file is among
    // the names above and has already had to be longer than 20 ms.
    for (size_t i = 0; i < charge.rate * 17 / 1000; ++i)
        early = std::max(early, std::abs(static_cast<int>(charge.samples[i])));
    EXPECT_GT(early, 8000);
}

// One track of a Standard MIDI file: the tick of its end and how many notes sound at the end.
struct TrackSummary {
    uint32_t end = 0;
    // Note starts minus note ends, summed over the keys; 0 when each start has its release.
    int hanging = 0;
    int notes = 0;
    int beatsPerBar = 0;
    uint32_t microsPerQuarter = 0;
};

// Takes the ticks per quarter note from the 14-byte file header, then walks the chunks by their
// stored lengths. A track is read event by event with a running tick count, and the next chunk is
// found from the length, not from where the events stopped.
std::vector<TrackSummary> ReadTracks(const Bytes& b, uint32_t& division) {
    std::vector<TrackSummary> tracks;
    division = byteorder::LoadBE16(&b[12]);
    size_t at = 14;
    while (at + 8 <= b.size()) {
        uint32_t size = byteorder::LoadBE32(&b[at + 4]);
        size_t i = at + 8, end = i + size;
        TrackSummary t;
        std::map<int, int> sounding;
        uint32_t tick = 0;
        uint8_t running = 0;
        // Reads a variable-length number: seven bits a byte, highest first, with the top bit set
        // on all but the last. The bytes 0x83 0x60 give 3 * 128 + 96 = 480.
        auto varLen = [&] {
            uint32_t v = 0;
            while (i < end) {
                uint8_t c = b[i++];
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80)) break;
            }
            return v;
        };
        while (i < end) {
            tick += varLen();
            // Under running status an event may leave out its status byte. A byte without the top
            // bit is then already data, so the previous status is used and the position stays put.
            uint8_t status = b[i] & 0x80 ? b[i++] : running;
            if (status == 0xFF) {
                uint8_t type = b[i++];
                // Meta events carry their own length, so types not picked out here are skipped
                // whole. They leave before the running status is stored, and the last channel
                // status stays in force.
                uint32_t length = varLen();
                if (type == 0x58) t.beatsPerBar = b[i];
                if (type == 0x51) t.microsPerQuarter = byteorder::LoadBE24(&b[i]);
                if (type == 0x2F) t.end = tick;
                i += length;
                continue;
            }
            running = status;
            uint8_t kind = status & 0xF0;
            // Program change and channel pressure have one data byte. Anything else that gets past
            // here is taken to have two, so the tracks may hold only channel and meta events.
            if (kind == 0xC0 || kind == 0xD0) {
                i += 1;
                continue;
            }
            int key = b[i], velocity = b[i + 1];
            i += 2;
            // A note-on with velocity 0 is a release in MIDI, so it must fall through to the
            // branch that counts down.
            if (kind == 0x90 && velocity > 0) {
                ++sounding[key];
                ++t.notes;
            } else if (kind == 0x80 || kind == 0x90) {
                --sounding[key];
            }
        }
        for (auto [key, count] : sounding)
            t.hanging += count;
        tracks.push_back(t);
        at = end;
    }
    return tracks;
}

// Every piece ends on a bar line with nothing left sounding, so a repeat starts cleanly and a
// piece played once does not cut a note; the staff roll music lasts the whole ending show
// (about 2,136 frames of 34 ms) and the closing narration piece its 15 lines (about 50 s).
TEST_F(GeneratedContent, MusicEndsOnABarLineWithEveryNoteReleased) {
    const char* const names[] = {"openning",  "practice", "gameover", "staff",  "memory", "memory2",
                                 "darkworld", "boss1",    "boss2",    "boss3",  "boss4",  "boss5",
                                 "boss6",     "boss7",    "event1",   "event2", "event3", "event4",
                                 "event5",    "event6",   "event7",   "event8", "event9", "event10",
                                 "event11",   "event12",  "event13"};
    std::map<std::string, double> seconds;
    for (const char* name : names) {
        std::string path = std::string("midi/") + name + ".mid";
        uint32_t division = 0;
        std::vector<TrackSummary> tracks = ReadTracks(Read(path), division);
        ASSERT_GE(tracks.size(), 2u) << path;
        // The beat is taken to be a quarter note: at 480 ticks a quarter and 4 beats, a bar is
        // 1,920 ticks. A first track without a time signature gives 0, which the next check stops
        // before it is used as a divisor.
        uint32_t bar = division * static_cast<uint32_t>(tracks[0].beatsPerBar);
        ASSERT_GT(bar, 0u) << path;
        int notes = 0;
        for (const TrackSummary& t : tracks) {
            EXPECT_EQ(t.end, tracks[0].end) << path << ": tracks end apart";
            EXPECT_EQ(t.hanging, 0) << path;
            notes += t.notes;
        }
        EXPECT_EQ(tracks[0].end % bar, 0u) << path;
        EXPECT_GT(notes, 50) << path;
        // Ticks become quarter notes, then microseconds, then seconds, all at the one tempo kept
        // from the first track. 32 quarters of 909,091 microseconds last about 29.1 s.
        seconds[name] =
            static_cast<double>(tracks[0].end) / division * tracks[0].microsPerQuarter / 1e6;
        EXPECT_GT(seconds[name], 20) << path;
    }
    EXPECT_GT(seconds["staff"], 2136 * 0.034);
    EXPECT_GT(seconds["event12"], 50);
}

}  // namespace
