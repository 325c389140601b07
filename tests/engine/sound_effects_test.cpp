// The sound effects: the WAVE reader's boxes, loading the list and playing by number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/cp932.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/sound_effects.h"
#include "host/faults.h"
#include "support/sound_files.h"
#include "support/test_env.h"
#include "win32/message_box.h"
#include "win32/mmio.h"

namespace {

using namespace soundfiles;

constexpr size_t kStepFrames = 735;  // one 16.66 ms game step at 44.1 kHz

class SoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        g_soundOption = 1;
        ASSERT_TRUE(InitDirectSound(nullptr));
    }
    void TearDown() override {
        ShutdownDirectSound();
        g_soundOption = 0;
        EXPECT_EQ(win32::OpenMmioCount(), 0) << "every path closes its file";
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : host_->Boxes()) {
            EXPECT_EQ(box.caption, "");
            EXPECT_EQ(box.flags, MB_TOPMOST);
            texts.push_back(box.text);
        }
        return texts;
    }

    host::TestHost* host_ = nullptr;
    testenv::ScratchDir scratch_;
};

TEST_F(SoundEffectsTest, EveryFailureOfTheReaderShowsItsBoxAndLeavesTheSlotEmpty) {
    const std::string fmt = Chunk("fmt ", PcmFormat(1, 22050, 16));
    const std::string data = Chunk("data", Samples16(Ramp(50)));
    std::string shortData = Riff("WAVE", fmt + Chunk("data", Samples16(Ramp(50))));
    shortData.resize(shortData.size() - 10);
    std::string hugeChunk = "data";
    PutLe(hugeChunk, 0xFFFFFFF0u, 4);
    const std::string hugeData = Riff("WAVE", fmt + hugeChunk);
    struct Case {
        const char* name;
        std::string file;  // empty: no file at all
        const char* box;
    };
    const Case cases[] = {
        {"missing", "", "ファイルオープンに失敗"},
        {"not RIFF", "JUNK0000WAVEfmt ", "WAVEファイルとして認識できません"},
        {"another form", Riff("AVI ", fmt + data), "WAVEファイルとして認識できません"},
        {"no fmt", Riff("WAVE", data), "FMTチャンクが見つかりません"},
        {"fmt over 18 bytes", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 16) + "abcd") + data),
         "FMTチャンクの読み込みに失敗しました"},
        {"fmt cut off", Riff("WAVE", std::string("fmt \x10\0\0\0\x01\0", 10)),
         "FMTチャンクの読み込みに失敗しました"},
        {"not PCM", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 16, false, 2)) + data),
         "FMTチャンクの読み込みに失敗しました"},
        {"24 bit", Riff("WAVE", Chunk("fmt ", PcmFormat(1, 22050, 24)) + data),
         "FMTチャンクの読み込みに失敗しました"},
        {"data before fmt", Riff("WAVE", data + fmt), "DATAチャンクがみつかりません"},
        {"no data", Riff("WAVE", fmt), "DATAチャンクがみつかりません"},
        {"short data", shortData, "DATAチャンクの読み込みに失敗しました"},
        {"data larger than any file", hugeData, "DATAチャンクの読み込みに失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShutdownDirectSound();
        host_ = &testenv::ResetPlatform();
        ASSERT_TRUE(InitDirectSound(nullptr));
        if (!c.file.empty()) scratch_.Write("wave/t.wav", c.file);
        LPDIRECTSOUNDBUFFER slot = nullptr;
        EXPECT_FALSE(LoadWaveFile("wave/t.wav", &slot));
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8(c.box)});
        EXPECT_EQ(win32::OpenMmioCount(), 0);
        EXPECT_FALSE(g_waveBufferFailed);
        std::filesystem::remove(scratch_.Path() / "wave/t.wav");
    }
}

TEST_F(SoundEffectsTest, SixteenAndEighteenByteFormatsLoadAndRestAtTheirStart) {
    const std::vector<int16_t> samples = Ramp(300);
    for (bool withCbSize : {false, true}) {
        SCOPED_TRACE(withCbSize);
        scratch_.Write(
            "wave/a.wav",
            Riff("WAVE", Chunk("fmt ", PcmFormat(1, 44100, 16, withCbSize)) +
                             Chunk("LIST", "INFOxxxx") + Chunk("data", Samples16(samples))));
        LPDIRECTSOUNDBUFFER slot = nullptr;
        ASSERT_TRUE(LoadWaveFile("wave/a.wav", &slot));
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(host_->Boxes().empty());
        DWORD status = 1;
        slot->GetStatus(&status);
        EXPECT_EQ(status, 0u) << "stopped after the load";
        EXPECT_EQ(host_->RenderAudio(100), std::vector<int16_t>(200, 0)) << "nothing heard at load";
        g_waveBuffers[kWaveHeal] = slot;
        PlayWave(kWaveHeal);
        std::vector<int16_t> out = host_->RenderAudio(400);
        for (size_t i = 0; i < 400; ++i) {
            ASSERT_EQ(out[2 * i], i < samples.size() ? samples[i] : 0) << i;
        }
        ShutdownDirectSound();
        ASSERT_TRUE(InitDirectSound(nullptr));
    }
}

TEST_F(SoundEffectsTest, RetriggerOnConsecutiveStepsRestartsTheOneVoice) {
    const std::vector<int16_t> samples = Ramp(3000);
    scratch_.Write("wave/swing.wav", MonoWave(samples));
    ASSERT_TRUE(LoadWaveFile("wave/swing.wav", &g_waveBuffers[kWaveSwing]));
    PlayWave(kWaveSwing);
    host_->RenderAudio(kStepFrames);
    PlayWave(kWaveSwing);
    std::vector<int16_t> out = host_->RenderAudio(2000);
    // After the short fade of the cut sound only the restarted one is heard, from its start.
    for (size_t i = 200; i < 2000; ++i)
        ASSERT_EQ(out[2 * i], samples[i]) << i;
    // During the fade the old voice only adds less than its own level.
    for (size_t i = 0; i < 200; ++i)
        ASSERT_LT(out[2 * i], samples[i] + samples[kStepFrames + i]);
}

TEST_F(SoundEffectsTest, SilentOptionAndEmptySlotsPlayNothing) {
    scratch_.Write("wave/a.wav", MonoWave(Ramp(100)));
    ASSERT_TRUE(LoadWaveFile("wave/a.wav", &g_waveBuffers[0]));
    g_soundOption = 2;
    PlayWave(0);
    EXPECT_EQ(host_->RenderAudio(50), std::vector<int16_t>(100, 0));
    g_soundOption = 1;
    PlayWave(29);
    PlayWave(-1);
    PlayWave(30);
    EXPECT_EQ(host_->RenderAudio(50), std::vector<int16_t>(100, 0));
}

TEST_F(SoundEffectsTest, ListLoadsEveryWaveAndAMissingOneStaysSilent) {
    for (const char* path : g_wavePaths)
        scratch_.Write(path, MonoWave(Ramp(64)));
    std::filesystem::remove(scratch_.Path() / "wave/heal.wav");
    EXPECT_TRUE(LoadWaves());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8("ファイルオープンに失敗")});
    for (int id = 0; id < 25; ++id)
        EXPECT_EQ(g_waveBuffers[id] == nullptr, id == kWaveHeal) << id;
    for (int id = 25; id < 30; ++id)
        EXPECT_EQ(g_waveBuffers[id], nullptr);
    ShutdownDirectSound();
    for (LPDIRECTSOUNDBUFFER slot : g_waveBuffers)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(g_directSound, nullptr);
    EXPECT_EQ(g_primarySoundBuffer, nullptr);
}

TEST_F(SoundEffectsTest, ABufferThatCannotBeMadeOrLockedStopsTheList) {
    for (const char* path : g_wavePaths)
        scratch_.Write(path, MonoWave(Ramp(64)));
    struct Case {
        const char* call;
        const char* box;
    };
    const Case cases[] = {{"IDirectSound::CreateSoundBuffer", "DSOFFBUFFERの作成に失敗しました"},
                          {"IDirectSoundBuffer::Lock", "DSOFFBUFFERのロックに失敗しました"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ShutdownDirectSound();
        host_ = &testenv::ResetPlatform();
        ASSERT_TRUE(InitDirectSound(nullptr));
        faults::FailCall(c.call, 2);
        EXPECT_FALSE(LoadWaves());
        EXPECT_TRUE(g_waveBufferFailed);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{cp932::ToUtf8(c.box)});
        EXPECT_EQ(faults::CallCount("mmioOpenA"), 3) << "no file after the failing one is opened";
    }
}

TEST_F(SoundEffectsTest, PrimaryBufferFailureShowsItsBox) {
    ShutdownDirectSound();
    faults::FailCall("IDirectSound::CreateSoundBuffer");
    EXPECT_FALSE(InitDirectSound(nullptr));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              cp932::ToUtf8("プライマリサウンドバッファの作成に失敗しました")});
}

TEST_F(SoundEffectsTest, LostBufferAtLoadIsRestoredAndStillPlays) {
    scratch_.Write("wave/a.wav", MonoWave({500, 600, 700, 800}));
    faults::FailCall("IDirectSoundBuffer::Play", 0, 1);
    ASSERT_TRUE(LoadWaveFile("wave/a.wav", &g_waveBuffers[3]));
    PlayWave(3);
    std::vector<int16_t> out = host_->RenderAudio(4);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[6], 800);
}

}  // namespace
