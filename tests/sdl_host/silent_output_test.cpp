// The real SDL host on a machine without an audio device: SDL's audio driver is forced to one that
// cannot open (and its video to SDL's dummy driver, which needs no display). The host plays into a
// silent output in its place, at a device's pace, says so in one line on standard error, and the
// game starts with sound on, reaches the title with its music, and shows no box.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "dmusic/dmusic.h"
#include "dsound/dsound.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "engine/winmain.h"
#include "host/forwarding_host.h"
#include "host/sdl/sdl_host.h"
#include "scenes/title_scene.h"
#include "support/sound_files.h"
#include "support/test_env.h"
#include "win32/com.h"

namespace {

constexpr int kTitleMenuStep = 2;  // the title scene's step that shows the menu
const std::regex kSilentLine(
    "tollan: no audio output could be opened \\([^\n]+\\); playing without sound\n");

// The monotonic clock, in seconds (the tests are compiled for code page 932, which <chrono>'s
// unit names do not survive).
double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double SecondsSince(double start) {
    return Now() - start;
}

void Pause() {
    ::usleep(5000);
}

// The SDL host, watched: the frames its audio output takes, the boxes asked for, and a hook on
// every Sleep of the game.
class WatchedHost : public host::ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;

    uint64_t FramesTaken() const { return frames_.load(); }
    int Boxes() const { return boxes_; }
    std::function<void()> onSleep;
    bool closeRequested = false;

    bool StartAudio(host::AudioRenderFn render) override {
        return ForwardingHost::StartAudio(
            [this, render = std::move(render)](int16_t* out, size_t frames) {
                render(out, frames);
                frames_ += frames;
            });
    }
    host::MessageBoxAnswer ShowMessageBox(const host::MessageBoxRequest& request) override {
        ++boxes_;
        return ForwardingHost::ShowMessageBox(request);
    }
    void Sleep(uint32_t ms) override {
        if (onSleep) onSleep();
        ForwardingHost::Sleep(ms);
    }
    bool PollEvent(host::Event& event) override {
        if (closeRequested) {
            closeRequested = false;
            event = host::Event{host::EventType::kCloseRequested, 0, false};
            return true;
        }
        return ForwardingHost::PollEvent(event);
    }

private:
    std::atomic<uint64_t> frames_{0};
    int boxes_ = 0;
};

// Sets an environment variable for the test's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = ::getenv(name);
        had_ = old != nullptr;
        if (old) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// The SDL host on SDL's dummy video driver, watched.
class SdlHostTest : public ::testing::Test {
protected:
    // Starts the host with SDL's audio driver `audioDriver`.
    void StartHost(const char* audioDriver) {
        audio_ = std::make_unique<ScopedVariable>("SDL_AUDIODRIVER", audioDriver);
        testenv::ResetPlatform();
        auto sdl = host::MakeSdlHost();
        ASSERT_TRUE(sdl) << "SDL's dummy video driver did not start";
        auto watched = std::make_unique<WatchedHost>(std::move(sdl));
        host_ = watched.get();
        host::InstallHost(std::move(watched));
    }
    void TearDown() override {
        testenv::ResetPlatform();  // the SDL host goes, and SDL with it
    }

    ScopedVariable video_{"SDL_VIDEODRIVER", "dummy"};
    // One running game per display: a display name of this process's own keeps the game's
    // instance apart from the games of other tests running beside it.
    ScopedVariable wayland_{"WAYLAND_DISPLAY", nullptr};
    ScopedVariable display_{"DISPLAY", (":silent-output-" + std::to_string(::getpid())).c_str()};
    std::unique_ptr<ScopedVariable> audio_;
    WatchedHost* host_ = nullptr;
};

class SilentOutputTest : public SdlHostTest {
protected:
    // No such driver: no output can be opened.
    void SetUp() override { StartHost("none"); }
};

// On a machine without a sound card the ALSA library writes its own error lines while SDL looks
// for a device; with one, the device opens. Either way only the host's line may be seen.
TEST_F(SdlHostTest, TheAlsaLibrarysOwnErrorLinesAreNotShown) {
    testing::internal::CaptureStderr();
    StartHost("alsa");
    IDirectSound* ds = nullptr;
    const HRESULT created = DirectSoundCreate(nullptr, &ds, nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(created, DS_OK);
    EXPECT_TRUE(said.empty() || std::regex_match(said, kSilentLine)) << said;
    ds->Release();
}

TEST_F(SilentOutputTest, SoundsAndMusicPlayInTheirOwnTimeIntoTheSilentOutput) {
    testing::internal::CaptureStderr();
    IDirectSound* ds = nullptr;
    const HRESULT created = DirectSoundCreate(nullptr, &ds, nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(created, DS_OK);
    EXPECT_TRUE(std::regex_match(said, kSilentLine)) << said;

    // Half a second of sound stops after half a second.
    const std::string wave = soundfiles::MonoWave(soundfiles::Ramp(22050));
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 88200;
    format.nBlockAlign = 2;
    format.wBitsPerSample = 16;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = 44100;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    const uint64_t framesBefore = host_->FramesTaken();
    const double played = Now();
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    double stoppedAfter = 0;
    while ((stoppedAfter = SecondsSince(played)) < 5.0) {
        buffer->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) break;
        Pause();
    }
    EXPECT_GE(stoppedAfter, 0.4);
    EXPECT_LE(stoppedAfter, 2.0);
    // The output takes about 44,100 frames a second of the wall clock.
    const double rate = static_cast<double>(host_->FramesTaken() - framesBefore) / stoppedAfter;
    EXPECT_GT(rate, 44100 * 0.6);
    EXPECT_LT(rate, 44100 * 1.2);

    // A measure of music (two seconds) played twice starts again after two seconds.
    testenv::ScratchDir scratch;
    scratch.Write("midi/measure.mid", soundfiles::OneMeasurePiece());
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    void* object = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectMusicPerformance2, &object),
              S_OK);
    auto* performance = static_cast<IDirectMusicPerformance2*>(object);
    ASSERT_EQ(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDirectMusicLoader, &object),
              S_OK);
    auto* loader = static_cast<IDirectMusicLoader*>(object);
    ASSERT_EQ(performance->Init(nullptr, ds, nullptr), S_OK);
    ASSERT_EQ(performance->AddPort(nullptr), S_OK);
    DMUS_OBJECTDESC objectDesc{};
    objectDesc.dwSize = sizeof objectDesc;
    objectDesc.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
    objectDesc.guidClass = CLSID_DirectMusicSegment;
    const std::string path = "midi/measure.mid";
    for (size_t i = 0; i < path.size(); ++i)
        objectDesc.wszFileName[i] = static_cast<char16_t>(path[i]);
    ASSERT_EQ(loader->GetObject(&objectDesc, IID_IDirectMusicSegment2, &object), S_OK);
    auto* segment = static_cast<IDirectMusicSegment2*>(object);
    segment->SetLoopPoints(0, 0);
    segment->SetRepeats(1);
    const double started = Now();
    ASSERT_EQ(performance->PlaySegment(segment, 0, 0, nullptr), S_OK);
    double repeatedAfter = 0;
    while ((repeatedAfter = SecondsSince(started)) < 10.0 &&
           dmusic::TimelineOf(performance).size() < 2) {
        Pause();
    }
    const std::vector<dmusic::PieceStart> timeline = dmusic::TimelineOf(performance);
    ASSERT_EQ(timeline.size(), 2u);
    EXPECT_EQ(timeline[1].frame - timeline[0].frame, 88200u);
    EXPECT_GE(repeatedAfter, 1.6);
    EXPECT_LE(repeatedAfter, 5.0);

    performance->Stop(nullptr, nullptr, 0, 0);
    performance->CloseDown();
    segment->Release();
    loader->Release();
    performance->Release();
    CoUninitialize();
    buffer->Release();
    ds->Release();
}

TEST_F(SilentOutputTest, TheGameStartsWithSoundOnAndReachesTheTitleWithItsMusicAndNoBox) {
    testenv::GameFolder folder;
    folder.LinkGeneratedData();
    folder.Write("dat/opt.dat", "[option]\ndifficulty=1\nscreen=0\nsound=1\n");

    bool atTitle = false;
    bool musicPlays = false;
    bool wavePlays = false;
    uint64_t framesAtTitle = 0;
    const double start = Now();
    host_->onSleep = [&] {
        if (host_->closeRequested) return;
        if (SecondsSince(start) > 60) host_->closeRequested = true;
        if (g_sceneIndex != kSceneTitle || g_titleStep != kTitleMenuStep) return;
        if (!atTitle) {
            atTitle = true;
            framesAtTitle = host_->FramesTaken();
            PlayWave(kWaveSwing);
            DWORD status = 0;
            if (g_waveBuffers[kWaveSwing]) g_waveBuffers[kWaveSwing]->GetStatus(&status);
            wavePlays = (status & DSBSTATUS_PLAYING) != 0;
        }
        if (g_musicPerformance && !dmusic::TimelineOf(g_musicPerformance).empty()) {
            musicPlays = true;
        }
        // A quarter of a second at the title with its music, the output running.
        const uint64_t framesSince = host_->FramesTaken() - framesAtTitle;
        if ((musicPlays && framesSince >= 11025) || framesSince >= 10 * 44100) {
            host_->closeRequested = true;
        }
    };
    testing::internal::CaptureStderr();
    WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(atTitle);
    EXPECT_TRUE(musicPlays);
    EXPECT_TRUE(wavePlays);
    EXPECT_EQ(host_->Boxes(), 0);
    // The silent output's line once; the music's own log line may follow.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(said, match, kSilentLine)) << said;
    EXPECT_EQ(match.position(0), 0) << said;
    EXPECT_EQ(said.find("no audio output", static_cast<size_t>(match.length(0))), std::string::npos)
        << said;
}

}  // namespace
