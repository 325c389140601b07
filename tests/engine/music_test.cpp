// The music: DirectMusic start-up boxes, the MIDI list, playing by number and the shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/cp932.h"
#include "engine/music.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "host/faults.h"
#include "support/sound_files.h"
#include "support/test_env.h"
#include "win32/com.h"
#include "win32/message_box.h"

namespace {

// The length of one pass of the test piece in audio frames; repeats on the timeline are this far
// apart.
constexpr uint64_t kMeasure = 88200;

// Every path in the MIDI list gets a valid one-measure file, so LoadMidis succeeds unless a test
// removes or spoils one.
class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_soundOption = 1;
        for (const char* path : g_midiPaths)
            scratch_.Write(path, soundfiles::OneMeasurePiece());
    }
    // Music is shut down before the sound it was started on, and the COM count is read last, so a
    // CoInitialize without its CoUninitialize fails the test that caused it.
    void TearDown() override {
        ShutdownDirectMusic();
        ShutdownDirectSound();
        g_soundOption = 0;
        EXPECT_EQ(win32::ComInitCount(), 0);
    }

    // DirectSound has to be up before DirectMusic. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    void Start() {
        ASSERT_TRUE(InitDirectSound(nullptr));
        ASSERT_TRUE(InitDirectMusic());
    }

    // Caption and flags are checked on the way, so a test has to compare only the texts.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host_->Boxes()) {
            EXPECT_EQ(box.caption, "");
            EXPECT_EQ(box.flags, MB_TOPMOST);
            texts.push_back(box.text);
        }
        return texts;
    }

    // Reduces the performance's timeline to segment and start frame, which lets a test compare a
    // whole sequence at once.
    std::vector<std::pair<IDirectMusicSegment*, uint64_t>> Starts() {
        std::vector<std::pair<IDirectMusicSegment*, uint64_t>> out;
        for (const auto& s : dmusic::TimelineOf(g_musicPerformance)) {
            out.emplace_back(s.segment, s.frame);
        }
        return out;
    }

    void Render(uint64_t frames) {
        // The loop stops at 1024 or fewer frames and the last call renders the rest. One measure
        // of 88200 is 86 full blocks and then 136 frames.
        for (; frames > 1024; frames -= 1024)
            host_->RenderAudio(1024);
        host_->RenderAudio(static_cast<size_t>(frames));
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
};

TEST_F(MusicTest, EachFailingStepOfTheStartShowsItsBox) {
    struct Case {
        const char* call;
        int skip;
        const char* box;
    };
    // CoCreateInstance makes the performance, the composer and the loader in that order, so skips
    // of 0, 1 and 2 select which one fails.
    const Case cases[] = {
        {"CoInitialize", 0, "CoInitialize失敗"},
        {"CoCreateInstance", 0, "CreatePerformance失敗"},
        {"CoCreateInstance", 1, "CreateComposer失敗"},
        {"IDirectMusicPerformance::Init", 0, "Init失敗"},
        {"IDirectMusicPerformance::AddPort", 0, "AddPort失敗"},
        {"CoCreateInstance", 2, "CreateLoader失敗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " " << c.skip);
        ShutdownDirectMusic();
        ShutdownDirectSound();
        // A start that fails halfway can leave COM initialised, so the count is brought down to
        // zero before the next case.
        while (win32::ComInitCount() > 0)
            CoUninitialize();
        host_ = &testenv::ResetPlatform();
        ASSERT_TRUE(InitDirectSound(nullptr));
        // The fault is set after InitDirectSound, so it can hit only the music start. Exactly one
        // box is expected, which shows that the start ends at the failing step.
        faults::FailCall(c.call, c.skip);
        EXPECT_FALSE(InitDirectMusic());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8(c.box)});
    }
    ShutdownDirectMusic();
    while (win32::ComInitCount() > 0)
        CoUninitialize();
}

TEST_F(MusicTest, MissingPieceStopsTheListAtIt) {
    Start();
    std::filesystem::remove(scratch_.Path() / "midi/boss4.mid");
    EXPECT_FALSE(LoadMidis());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("GetObject失敗")});
    // The ids are positions in the list counted from 0, so kMusicBoss4 files load before the
    // missing one, and the failing call adds one more. The segments already loaded stay in place.
    EXPECT_EQ(faults::CallCount("IDirectMusicLoader::GetObject"), kMusicBoss4 + 1)
        << "no file after it is read";
    for (int id = 0; id < 35; ++id)
        EXPECT_EQ(g_musicSegments[id] != nullptr, id < kMusicBoss4);
}

TEST_F(MusicTest, MalformedPieceFailsLikeAMissingOne) {
    Start();
    // Only the four-byte chunk name is present, without the length and header data a MIDI file
    // needs. The file can be opened but not parsed, and that gives the same box as a missing one.
    scratch_.Write("midi/staff.mid", "MThd");
    EXPECT_FALSE(LoadMidis());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("GetObject失敗")});
    EXPECT_EQ(g_musicSegments[kMusicStaff], nullptr);
}

TEST_F(MusicTest, RepeatCountsAndTransitionOnTheTimeline) {
    Start();
    ASSERT_TRUE(LoadMidis());
    PlayMusic(kMusicStaff, 0);
    // A repeat count of 0 plays once, so three measures of rendering give a single start.
    Render(3 * kMeasure);
    PlayMusic(kMusicOpenning, 1);
    // A repeat count of 1 plays twice, at t and t + kMeasure. The extra 1000 frames put the next
    // request inside the second pass.
    Render(kMeasure + 1000);
    // The request comes at t + kMeasure + 1000 but waits for the measure to end, so the new piece
    // starts at t + 2 * kMeasure. The two measures rendered next also reach its first repeat.
    PlayMusicWithTransition(kMusicMemory, 60000);
    Render(2 * kMeasure);
    IDirectMusicSegment* staff = g_musicSegments[kMusicStaff];
    IDirectMusicSegment* title = g_musicSegments[kMusicOpenning];
    IDirectMusicSegment* area = g_musicSegments[kMusicMemory];
    const uint64_t t = 3 * kMeasure;
    EXPECT_EQ(Starts(), (decltype(Starts()){
                            {staff, 0},
                            {title, t},
                            {title, t + kMeasure},
                            {area, t + 2 * kMeasure},
                            {area, t + 3 * kMeasure},
                        }));
}

TEST_F(MusicTest, StopMusicAcceptsEverySlotAndStopsAtOnce) {
    Start();
    ASSERT_TRUE(LoadMidis());
    PlayMusic(kMusicEvent11, 60000);
    Render(1000);
    StopMusic(kMusicEvent11);
    // Without the stop, the piece would start again at frame 88200, well inside these two
    // measures.
    Render(2 * kMeasure);
    EXPECT_EQ(Starts().size(), 1u);
    PlayMusic(kMusicBoss3, 60000);
    // Most of these slots are not playing, and stopping them must do no harm. The boss piece is
    // stopped before any audio is rendered, so it never reaches the timeline.
    for (int k = 0; k < 35; ++k)
        StopMusic(k);
    Render(2 * kMeasure);
    EXPECT_EQ(Starts().size(), 1u) << "stopped before it started";
}

TEST_F(MusicTest, SilentOptionCreatesNothingAndPlaysNothing) {
    // With the option at 0 and no start, the calls below have no performance to work with and must
    // return without creating one.
    g_soundOption = 0;
    PlayMusic(0, 1);
    PlayMusicWithTransition(4, 60000);
    StopMusic(9);
    ShutdownDirectMusic();
    EXPECT_EQ(win32::ComInitCount(), 0);
    EXPECT_EQ(faults::CallCount("CoCreateInstance"), 0);
}

TEST_F(MusicTest, ShutdownReleasesEverythingAndEndsCom) {
    Start();
    ASSERT_TRUE(LoadMidis());
    PlayMusic(kMusicPractice, 60000);
    // The shutdown comes in the middle of a piece with many repeats left, so it also has to cope
    // with music that is still playing.
    Render(1000);
    EXPECT_EQ(win32::ComInitCount(), 1);
    ShutdownDirectMusic();
    EXPECT_EQ(win32::ComInitCount(), 0);
    EXPECT_EQ(g_musicPerformance, nullptr);
    EXPECT_EQ(g_musicComposer, nullptr);
    EXPECT_EQ(g_musicLoader, nullptr);
    for (IDirectMusicSegment2* s : g_musicSegments)
        EXPECT_EQ(s, nullptr);
    // The host's audio is checked only after this call, because DirectSound has its own shutdown.
    ShutdownDirectSound();
    EXPECT_FALSE(host_->AudioRunning());
}

}  // namespace
