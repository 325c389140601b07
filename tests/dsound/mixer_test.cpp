// DirectSound buffers and the mixer, rendered by the headless host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dsound/dsound.h"
#include "host/faults.h"
#include "support/test_env.h"

namespace {

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = &testenv::ResetPlatform();
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
    }
    void TearDown() override {
        for (LPDIRECTSOUNDBUFFER b : buffers_)
            b->Release();
        if (ds_) ds_->Release();
        EXPECT_FALSE(host_->AudioRunning()) << "the last release stops the audio output";
    }

    LPDIRECTSOUNDBUFFER Make(int channels, uint32_t rate, int bits,
                             const std::vector<uint8_t>& data) {
        WAVEFORMATEX f{};
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = static_cast<WORD>(channels);
        f.nSamplesPerSec = rate;
        f.wBitsPerSample = static_cast<WORD>(bits);
        f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        f.nAvgBytesPerSec = rate * f.nBlockAlign;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
        desc.dwBufferBytes = static_cast<DWORD>(data.size());
        desc.lpwfxFormat = &f;
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer) return nullptr;
        LPVOID p1 = nullptr, p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(buffer->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, data.data(), n1);
        EXPECT_EQ(p2, nullptr);
        buffer->Unlock(p1, n1, p2, n2);
        buffers_.push_back(buffer);
        return buffer;
    }

    static std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
        std::vector<uint8_t> out(samples.size() * 2);
        std::memcpy(out.data(), samples.data(), out.size());
        return out;
    }

    host::TestHost* host_ = nullptr;
    LPDIRECTSOUND ds_ = nullptr;
    std::vector<LPDIRECTSOUNDBUFFER> buffers_;
};

TEST_F(MixerTest, MonoWavePlaysOnceFromItsStartOnBothChannels) {
    std::vector<int16_t> samples = {1000, -2000, 3000, -4000, 5000, 6000};
    LPDIRECTSOUNDBUFFER b = Make(1, 44100, 16, Bytes16(samples));
    ASSERT_TRUE(host_->AudioRunning());
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    std::vector<int16_t> out = host_->RenderAudio(10);
    for (size_t i = 0; i < 10; ++i) {
        int16_t expected = i < samples.size() ? samples[i] : 0;
        EXPECT_EQ(out[2 * i], expected) << i;
        EXPECT_EQ(out[2 * i + 1], expected) << i;
    }
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "stopped at its end, not looping";
    EXPECT_EQ(host_->RenderAudio(4), std::vector<int16_t>(8, 0));
}

TEST_F(MixerTest, EightBitStereoAtHalfRateIsConvertedAndInterpolated) {
    // Frames (left, right): (128+64, 128-64), (128, 128).
    LPDIRECTSOUNDBUFFER b = Make(2, 22050, 8, {192, 64, 128, 128});
    b->Play(0, 0, 0);
    std::vector<int16_t> out = host_->RenderAudio(6);
    EXPECT_EQ(out[0], 64 * 256);
    EXPECT_EQ(out[1], -64 * 256);
    EXPECT_EQ(out[2], 32 * 256) << "halfway between the first two frames";
    EXPECT_EQ(out[3], -32 * 256);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[8], 0) << "ended after two source frames";
}

TEST_F(MixerTest, SumsSaturateInsteadOfWrapping) {
    LPDIRECTSOUNDBUFFER a = Make(1, 44100, 16, Bytes16({30000, -30000, 100, 100}));
    LPDIRECTSOUNDBUFFER b = Make(1, 44100, 16, Bytes16({30000, -30000, 100, 100}));
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    std::vector<int16_t> out = host_->RenderAudio(3);
    // Bent toward full scale by the limiter, never reaching it.
    EXPECT_GT(out[0], 32700);
    EXPECT_LT(out[0], 32767);
    EXPECT_LT(out[2], -32700);
    EXPECT_GT(out[2], -32767);
    EXPECT_EQ(out[4], 200);
}

TEST_F(MixerTest, LoudSumsAreBentBelowFullScaleInOrderAndQuietOnesPassUnchanged) {
    const std::vector<int16_t> levels = {0,     1000,  24576, 24577,  26000,  28000,
                                         30000, 32000, 32767, -24576, -30000, -32768};
    LPDIRECTSOUNDBUFFER alone = Make(1, 44100, 16, Bytes16(levels));
    LPDIRECTSOUNDBUFFER a = Make(1, 44100, 16, Bytes16(levels));
    LPDIRECTSOUNDBUFFER b = Make(1, 44100, 16, Bytes16(levels));
    alone->Play(0, 0, 0);
    std::vector<int16_t> single = host_->RenderAudio(levels.size());
    host_->RenderAudio(64);  // the buffer has ended
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    std::vector<int16_t> pair = host_->RenderAudio(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        if (std::abs(levels[i]) <= 24576) {
            EXPECT_EQ(single[2 * i], levels[i]);
        }
        EXPECT_LT(std::abs(single[2 * i]), 32767);
        EXPECT_LT(std::abs(pair[2 * i]), 32767);
        EXPECT_GE(std::abs(pair[2 * i]), std::abs(single[2 * i]));
        if (i > 0 && levels[i] > levels[i - 1] && levels[i] > 0) {
            EXPECT_GT(single[2 * i], single[2 * i - 2]);
        }
    }
}

TEST_F(MixerTest, StopFadesOutInsteadOfCutting) {
    LPDIRECTSOUNDBUFFER b = Make(1, 44100, 16, Bytes16(std::vector<int16_t>(2000, 10000)));
    b->Play(0, 0, 0);
    host_->RenderAudio(100);
    b->Stop();
    std::vector<int16_t> out = host_->RenderAudio(400);
    EXPECT_GT(out[0], 9000);
    for (size_t i = 1; i < 200; ++i)
        EXPECT_LE(out[2 * i], out[2 * i - 2]) << i;
    EXPECT_EQ(out[2 * 200], 0) << "silent after the fade";
    // Stopped where it was: playing again resumes there, not from the start.
    b->Play(0, 0, 0);
    EXPECT_EQ(host_->RenderAudio(1)[0], 10000);
}

TEST_F(MixerTest, StopBeforeAnythingWasHeardLeavesNoTail) {
    LPDIRECTSOUNDBUFFER b = Make(1, 44100, 16, Bytes16(std::vector<int16_t>(500, 10000)));
    b->Play(0, 0, 0);
    b->Stop();
    b->SetCurrentPosition(0);
    EXPECT_EQ(host_->RenderAudio(200), std::vector<int16_t>(400, 0));
}

TEST_F(MixerTest, LockWrapsIntoASecondPart) {
    LPDIRECTSOUNDBUFFER b = Make(1, 44100, 16, Bytes16(std::vector<int16_t>(8, 0)));
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    ASSERT_NE(p2, nullptr);
    int16_t first[2] = {11, 12};
    int16_t wrapped[2] = {21, 22};
    std::memcpy(p1, first, 4);
    std::memcpy(p2, wrapped, 4);
    b->Unlock(p1, n1, p2, n2);
    b->Play(0, 0, 0);
    std::vector<int16_t> out = host_->RenderAudio(8);
    EXPECT_EQ(out[0], 21);
    EXPECT_EQ(out[2], 22);
    EXPECT_EQ(out[12], 11);
    EXPECT_EQ(out[14], 12);
}

TEST_F(MixerTest, CreateRefusesWhatItCannotPlay) {
    struct Case {
        const char* name;
        WORD tag, channels, bits, align;
        DWORD rate, bytes;
        HRESULT result;
    };
    const Case cases[] = {
        {"not PCM", 3, 1, 16, 2, 44100, 100, DSERR_BADFORMAT},
        {"24 bit", 1, 1, 24, 3, 44100, 99, DSERR_BADFORMAT},
        {"six channels", 1, 6, 16, 12, 44100, 120, DSERR_BADFORMAT},
        {"wrong block", 1, 2, 16, 2, 44100, 100, DSERR_BADFORMAT},
        {"no rate", 1, 1, 16, 2, 0, 100, DSERR_BADFORMAT},
        {"tiny", 1, 1, 16, 2, 44100, 2, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX f{c.tag, c.channels, c.rate, c.rate * c.align, c.align, c.bits, 0};
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &f;
        LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
        EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &buffer, nullptr), c.result) << c.name;
        EXPECT_EQ(buffer, nullptr) << c.name;
    }
    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    primary.dwBufferBytes = 100;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&primary, &buffer, nullptr), DSERR_INVALIDPARAM);
    primary.dwBufferBytes = 0;
    ASSERT_EQ(ds_->CreateSoundBuffer(&primary, &buffer, nullptr), DS_OK);
    buffers_.push_back(buffer);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
}

TEST(DirectSoundCreateTest, FailsWithoutAnAudioOutput) {
    host::TestHost& host = testenv::ResetPlatform();
    faults::FailCall("host.StartAudio");
    LPDIRECTSOUND ds = reinterpret_cast<LPDIRECTSOUND>(1);
    EXPECT_TRUE(FAILED(DirectSoundCreate(nullptr, &ds, nullptr)));
    EXPECT_EQ(ds, nullptr);
    EXPECT_FALSE(host.AudioRunning());
}

}  // namespace
