// DirectMusic over the mixer: segments from MIDI files, repeats, switches and transitions, on the
// rendered timeline of the headless host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dmusic/dmusic.h"
#include "dmusic/synth.h"
#include "host/faults.h"
#include "support/sound_files.h"
#include "support/test_env.h"
#include "win32/com.h"

namespace {

using namespace soundfiles;

// Plays generated MIDI files through DirectMusic and checks at which frame each segment starts
// and, where a soundfont is found, how loud the output is. Piece writes a file and loads it, Play
// or AutoTransition schedules it, and Render pulls blocks from the host, which moves the timeline
// on; Starts then reads back what began when. Frames are stereo pairs at 44100 a second, so a
// two-second measure is 88200.
constexpr uint64_t kMeasure = 88200;  // one 4/4 measure at 120 bpm, in frames

class PerformanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
        // COM must be initialised before the three Create calls, or CoCreateInstance refuses them.
        // The performance then needs ds_ for Init, and its port is added last.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(Create(CLSID_DirectMusicPerformance, IID_IDirectMusicPerformance2, perf_), S_OK);
        ASSERT_EQ(Create(CLSID_DirectMusicComposer, IID_IDirectMusicComposer, composer_), S_OK);
        ASSERT_EQ(Create(CLSID_DirectMusicLoader, IID_IDirectMusicLoader, loader_), S_OK);
        ASSERT_EQ(perf_->Init(nullptr, ds_, nullptr), S_OK);
        ASSERT_EQ(perf_->AddPort(nullptr), S_OK);
    }
    void TearDown() override {
        // Playback stops and the performance closes before anything is released; ds_ outlives the
        // performance that was given it, and CoUninitialize comes after the last Release. The
        // host's audio must have stopped by then.
        perf_->Stop(nullptr, nullptr, 0, 0);
        perf_->CloseDown();
        for (IDirectMusicSegment2* s : segments_)
            s->Release();
        loader_->Release();
        composer_->Release();
        perf_->Release();
        ds_->Release();
        CoUninitialize();
        EXPECT_FALSE(host_->AudioRunning());
    }

    // T must be the interface that iid names, since the cast from void* checks nothing. On failure
    // out becomes whatever CoCreateInstance left in object, null unless it was written.
    template <typename T>
    static HRESULT Create(REFCLSID classId, REFIID iid, T*& out) {
        void* object = nullptr;
        HRESULT hr = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, iid, &object);
        out = static_cast<T*>(object);
        return hr;
    }

    HRESULT Load(const char* path, IDirectMusicSegment2*& segment) {
        DMUS_OBJECTDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
        desc.guidClass = CLSID_DirectMusicSegment;
        // Widens character by character, which suits ASCII paths. The terminator is not copied: it
        // comes from the zeroed desc.
        for (size_t i = 0; path[i]; ++i)
            desc.wszFileName[i] = static_cast<char16_t>(path[i]);
        void* object = nullptr;
        HRESULT hr = loader_->GetObject(&desc, IID_IDirectMusicSegment2, &object);
        segment = static_cast<IDirectMusicSegment2*>(object);
        // A failed load leaves segment null and adds nothing to segments_, whose entries are
        // released unchecked.
        if (segment) segments_.push_back(segment);
        return hr;
    }

    IDirectMusicSegment2* Piece(const std::string& name, const std::string& file) {
        scratch_.Write("midi/" + name, file);
        IDirectMusicSegment2* segment = nullptr;
        EXPECT_EQ(Load(("midi/" + name).c_str(), segment), S_OK) << name;
        return segment;
    }

    void Play(IDirectMusicSegment2* segment, DWORD repeats) {
        // Loop points 0, 0 repeat the whole segment. Repeats are extra passes: 0 plays once, 1
        // twice.
        segment->SetLoopPoints(0, 0);
        segment->SetRepeats(repeats);
        // A failing ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(perf_->PlaySegment(segment, 0, 0, nullptr), S_OK);
    }

    // Starts on the timeline as (segment, frame).
    std::vector<std::pair<IDirectMusicSegment*, uint64_t>> Starts() {
        std::vector<std::pair<IDirectMusicSegment*, uint64_t>> out;
        for (const auto& s : dmusic::TimelineOf(perf_))
            out.emplace_back(s.segment, s.frame);
        return out;
    }

    // Renders in host-sized blocks, as the audio thread does.
    std::vector<int16_t> Render(uint64_t frames) {
        std::vector<int16_t> all;
        while (frames > 0) {
            // The last block may be short: 30000 frames are 29 blocks of 1024 and one of 304.
            // Tests can therefore stop the timeline at an exact frame. As n never exceeds frames,
            // the unsigned subtraction below cannot wrap.
            size_t n = static_cast<size_t>(std::min<uint64_t>(frames, 1024));
            std::vector<int16_t> block = host_->RenderAudio(n);
            all.insert(all.end(), block.begin(), block.end());
            frames -= n;
        }
        return all;
    }

    // Root mean square of both channels over frames from up to, not including, to; a constant
    // level of 100 gives 100. to must be greater than from. Frames past the end of pcm count as
    // silence, since the divisor is the full range.
    static double Loudness(const std::vector<int16_t>& pcm, uint64_t from, uint64_t to) {
        double sum = 0;
        for (uint64_t i = from * 2; i < to * 2 && i < pcm.size(); ++i)
            sum += double(pcm[i]) * pcm[i];
        return std::sqrt(sum / double((to - from) * 2));
    }

    static bool Audible() {
        if (!dmusic::FindSoundFont().empty()) return true;
        std::printf(
            "no General MIDI soundfont on this machine: the audio is not checked, only "
            "the timeline\n");
        return false;
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
    LPDIRECTSOUND ds_ = nullptr;
    IDirectMusicPerformance2* perf_ = nullptr;
    IDirectMusicComposer* composer_ = nullptr;
    IDirectMusicLoader* loader_ = nullptr;
    std::vector<IDirectMusicSegment2*> segments_;
};

TEST_F(PerformanceTest, TheSynthesizerIsReadyOnceThePortIsAdded) {
    // The soundfont is read (and the log names it) at start-up; the first piece does not wait.
    EXPECT_TRUE(dmusic::SynthReadyOf(perf_));
}

TEST_F(PerformanceTest, RepeatsZeroPlaysOnceThenFallsSilent) {
    IDirectMusicSegment2* piece = Piece("once.mid", OneMeasurePiece());
    Play(piece, 0);
    std::vector<int16_t> pcm = Render(4 * kMeasure);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Starts(), (decltype(Starts()){{piece, 0}}));
    if (Audible()) {
        EXPECT_GT(Loudness(pcm, 0, kMeasure / 2), 100.0) << "the note sounds";
        // Measured two measures after the piece ends, with a small allowance rather than exact
        // zero, so a fading note has time to die away.
        EXPECT_LT(Loudness(pcm, 3 * kMeasure, 4 * kMeasure), 5.0) << "silent after the end";
    }
}

TEST_F(PerformanceTest, RepeatsOnePlaysTwiceBackToBack) {
    IDirectMusicSegment2* piece = Piece("twice.mid", OneMeasurePiece());
    Play(piece, 1);
    std::vector<int16_t> pcm = Render(5 * kMeasure);
    // The repeat starts exactly one measure after the first pass, with no gap.
    EXPECT_EQ(Starts(), (decltype(Starts()){{piece, 0}, {piece, kMeasure}}));
    if (Audible()) {
        EXPECT_GT(Loudness(pcm, kMeasure, kMeasure + kMeasure / 2), 100.0) << "the repeat sounds";
        EXPECT_LT(Loudness(pcm, 4 * kMeasure, 5 * kMeasure), 5.0);
    }
}

TEST_F(PerformanceTest, PlaySegmentReplacesWhatPlaysAtOnce) {
    IDirectMusicSegment2* a = Piece("a.mid", OneMeasurePiece());
    IDirectMusicSegment2* b = Piece("b.mid", OneMeasurePiece());
    // With this many repeats a cannot run out by itself, so only the switch can end it. Had it
    // gone on, a start at 88200 would appear in the list.
    Play(a, 60000);
    Render(30000);
    Play(b, 0);
    Render(kMeasure * 2);
    EXPECT_EQ(Starts(), (decltype(Starts()){{a, 0}, {b, 30000}}))
        << "the switch lands where the rendered timeline stood at the call";
}

TEST_F(PerformanceTest, TransitionStartsAtTheNextMeasureBoundary) {
    struct Case {
        const char* name;
        uint32_t micros;
        uint8_t numerator, power;
        uint64_t measure;  // frames
    };
    // A measure is quarters x microseconds x 44100 / 1,000,000 frames: 3 x 600000 is 1.8 seconds,
    // 79380 frames. 6/8 (power 3 for the 8) also holds three quarters, and 3 x 666667 rounds to
    // 88200.
    const Case cases[] = {
        {"no tempo, no signature: 4/4 at 120", 0, 0, 2, kMeasure},
        {"3/4 at 100 bpm", 600000, 3, 2, 79380},
        {"6/8 at 90 bpm", 666667, 6, 3, 88200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiPiece silent;
        silent.microsPerQuarter = c.micros;
        silent.numerator = c.numerator;
        silent.denominatorPower = c.power;
        // 32 quarters, far more than the three and a third measures rendered, so the change to b
        // cannot come from a reaching its end.
        silent.endTick = 480 * 4 * 8;
        MidiPiece loud;
        loud.notes = {{0, 960, 64, 127}};
        loud.endTick = 1920;
        IDirectMusicSegment2* a = Piece(std::string(c.name) + "a.mid", MidiFile(silent));
        IDirectMusicSegment2* b = Piece(std::string(c.name) + "b.mid", MidiFile(loud));
        // All cases share one performance, and its timeline keeps earlier starts. That is why the
        // checks look at the last two entries, not at the whole list.
        perf_->Stop(nullptr, nullptr, 0, 0);
        Play(a, 60000);
        // The request comes a third of the way into the second measure, so the next boundary is
        // two measures after a's start.
        std::vector<int16_t> before = Render(c.measure + c.measure / 3);
        // The absolute frame at which the audio in after begins; a's start is still the last entry
        // here.
        const uint64_t requested = Starts().back().second + c.measure + c.measure / 3;
        b->SetRepeats(0);
        ASSERT_EQ(composer_->AutoTransition(perf_, b, DMUS_COMMANDT_END, DMUS_COMPOSEF_MEASURE,
                                            nullptr, nullptr, nullptr, nullptr),
                  S_OK);
        std::vector<int16_t> after = Render(c.measure * 2);
        auto starts = Starts();
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts[starts.size() - 2].first, a);
        EXPECT_EQ(starts.back().first, b);
        const uint64_t aStart = starts[starts.size() - 2].second;
        EXPECT_EQ(starts.back().second, aStart + 2 * c.measure);
        if (Audible()) {
            // Silence until the boundary, the new piece right after it.
            const uint64_t boundary = aStart + 2 * c.measure - requested;
            // The boundary is two thirds of a measure into after: 58800 frames for a measure of
            // 88200, 52920 for 79380. The second check listens to the first tenth of a second of
            // b.
            EXPECT_LT(Loudness(after, 0, boundary), 1.0);
            EXPECT_GT(Loudness(after, boundary, boundary + 4410), 100.0);
        }
    }
}

TEST_F(PerformanceTest, TransitionWithNothingPlayingStartsAtOnce) {
    IDirectMusicSegment2* b = Piece("b.mid", OneMeasurePiece());
    // Moves the timeline off 0, so starting at once (1000) differs from starting at the origin or
    // at a measure boundary (88200).
    Render(1000);
    ASSERT_EQ(composer_->AutoTransition(perf_, b, DMUS_COMMANDT_END, DMUS_COMPOSEF_MEASURE, nullptr,
                                        nullptr, nullptr, nullptr),
              S_OK);
    Render(1000);
    EXPECT_EQ(Starts(), (decltype(Starts()){{b, 1000}}));
}

TEST_F(PerformanceTest, StopEndsOneSegmentOrAllAndAcceptsNull) {
    IDirectMusicSegment2* a = Piece("a.mid", OneMeasurePiece());
    IDirectMusicSegment2* b = Piece("b.mid", OneMeasurePiece());
    Play(a, 60000);
    Render(1024);
    // Naming an idle segment succeeds and is not an error; the null call after it is the one that
    // stops everything.
    EXPECT_EQ(perf_->Stop(b, nullptr, 0, 0), S_OK) << "a segment that does not play";
    EXPECT_EQ(perf_->Stop(nullptr, nullptr, 0, 0), S_OK);
    std::vector<int16_t> pcm = Render(2 * kMeasure);
    // Left running, a would have started again at 88200 and 176400, both within the 177424 frames
    // rendered, making three starts.
    EXPECT_EQ(Starts().size(), 1u) << "no repeat after the stop";
    if (Audible()) {
        EXPECT_LT(Loudness(pcm, kMeasure, 2 * kMeasure), 5.0);
    }
    Play(a, 0);
    Render(1024);
    EXPECT_EQ(perf_->Stop(a, nullptr, 0, 0), S_OK);
    Render(2 * kMeasure);
    // The start from before the first stop is still listed; this play adds the second.
    EXPECT_EQ(Starts().size(), 2u);
}

TEST_F(PerformanceTest, LoaderRefusesMissingAndMalformedFiles) {
    IDirectMusicSegment2* segment = nullptr;
    EXPECT_TRUE(FAILED(Load("midi/none.mid", segment)));
    EXPECT_EQ(segment, nullptr);
    // The track claims 16 bytes but only two follow. Using sizeof less one keeps the embedded
    // zeros and drops the literal's terminator.
    const char bad[] = "MThd\0\0\0\6\0\1\0\1\1\xE0MTrk\0\0\0\x10\0\x90";
    scratch_.Write("midi/bad.mid", std::string(bad, sizeof bad - 1));
    EXPECT_TRUE(FAILED(Load("midi/bad.mid", segment)));
    scratch_.Write("midi/Odd.MID", OneMeasurePiece());
    EXPECT_EQ(Load("midi\\odd.mid", segment), S_OK) << "Windows paths: \\ and any case";
}

TEST(ComTest, CreationNeedsCoInitializeAndAKnownClass) {
    testenv::ResetPlatform();
    // A non-null start value, so that the null after the failed call shows the output was cleared.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectMusicLoader, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE is a success code that also counts, so each of the two calls needs its own
    // CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // The two failures are distinct: segments come from the loader and their class cannot be
    // created directly, while the loader's class exists but does not offer the composer's
    // interface.
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicSegment, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectMusicSegment2, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectMusicComposer, &object),
              E_NOINTERFACE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(win32::ComInitCount(), 0);
}

}  // namespace
