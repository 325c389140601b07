/*
 * Plays PCM sample buffers through the DirectSound interfaces, mixing them in float and limiting
 * the sum to 16 bits. DirectSoundCreate starts a Mixer and wraps it in a Device, which makes
 * SoundBuffers; a secondary one owns a Voice with its samples and registers it with the mixer. The
 * host pulls audio through Render, which adds the voices and then the attached sources. Device and
 * buffers share the mixer, so output runs until the last of them is gone. Play state and the
 * mixer's lists are guarded by the host's audio lock.
 */
#include "dsound/dsound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "dsound/mixer.h"
#include "encoding/byte_order.h"
#include "host/faults.h"
#include "host/host.h"
#include "win32/com.h"

namespace dsound {
namespace {

// At 44.1 kHz output a 22050 Hz voice steps by 0x80000000, half a frame, for each output frame.
constexpr uint32_t kFrameShift = 32;  // positions are 32.32 fixed point in source frames
constexpr int kFadeFrames = 128;      // a voice cut while it sounds fades out over ~3 ms

struct PcmFormat {
    int channels = 0;
    int bytesPerSample = 0;
    uint32_t rate = 0;
    int BlockAlign() const { return channels * bytesPerSample; }
};

// Voice relies on this check: it makes the block size nonzero before anything divides by it, and
// 16-bit stereo must state a block of 4 bytes.
bool IsPlayable(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 100 &&
           f.nSamplesPerSec <= 200000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// The samples of one secondary buffer and where the mixer is in them.
class Voice {
public:
    // Bytes beyond the last whole frame are never played: 1002 bytes of 16-bit stereo make 250
    // frames.
    Voice(const PcmFormat& format, DWORD bytes)
        : format_(format),
          data_(bytes, 0),
          frames_(bytes / static_cast<DWORD>(format.BlockAlign())),
          step_((uint64_t{format.rate} << kFrameShift) / host::kAudioRate) {}

    std::vector<uint8_t>& Data() { return data_; }
    const PcmFormat& Format() const { return format_; }

    // The rest is called with the audio lock held.
    bool Playing() const { return playing_; }
    // The position is kept, so playing resumes where the voice was. Clearing heard_ means that a
    // Stop before the next mix leaves no fade.
    void Play(bool looping) {
        playing_ = true;
        looping_ = looping;
        heard_ = false;
    }
    // Copies the position into a separate tail, so that a seek or a new Play cannot disturb the
    // fade. A voice that was not heard since Play has nothing to fade.
    void Stop() {
        if (playing_ && heard_) {
            tailPosition_ = position_;
            tailLeft_ = kFadeFrames;
        }
        playing_ = false;
    }
    // Rounds down to a whole frame and clamps to the end: byte 10 of 16-bit stereo is frame 2.
    void SetPosition(DWORD byte) {
        uint64_t frame = byte / static_cast<DWORD>(format_.BlockAlign());
        position_ = std::min<uint64_t>(frame, frames_) << kFrameShift;
    }

    void MixInto(float* mix, size_t frames) {
        // The tail mixes independently of playing_, so a voice restarted right after Stop overlaps
        // its own fade.
        if (tailLeft_ > 0) MixTail(mix, frames);
        if (!playing_) return;
        for (size_t i = 0; i < frames; ++i) {
            if ((position_ >> kFrameShift) >= frames_) {
                if (!looping_ || frames_ == 0) {
                    playing_ = false;
                    position_ = uint64_t{frames_} << kFrameShift;
                    return;
                }
                position_ -= uint64_t{frames_} << kFrameShift;
            }
            AddFrame(mix + 2 * i, position_, 1.0f);
            position_ += step_;
            heard_ = true;
        }
    }

private:
    // Gain falls from 128/129 to 1/129 over the fade. Reaching the end of the samples cuts it
    // short, for looping voices as well.
    void MixTail(float* mix, size_t frames) {
        for (size_t i = 0; i < frames && tailLeft_ > 0; ++i, --tailLeft_) {
            if ((tailPosition_ >> kFrameShift) >= frames_) {
                tailLeft_ = 0;
                return;
            }
            AddFrame(mix + 2 * i, tailPosition_, static_cast<float>(tailLeft_) / (kFadeFrames + 1));
            tailPosition_ += step_;
        }
    }

    float Sample(uint64_t frame, int channel) const {
        const uint8_t* p = &data_[frame * static_cast<uint64_t>(format_.BlockAlign()) +
                                  static_cast<uint64_t>(channel * format_.bytesPerSample)];
        // 8-bit PCM is unsigned around 128, so 0 becomes -32768 and 255 becomes 32512; 16-bit
        // samples already have the right scale.
        if (format_.bytesPerSample == 1) return (static_cast<float>(p[0]) - 128.0f) * 256.0f;
        return static_cast<float>(static_cast<int16_t>(byteorder::LoadLE16(p)));
    }

    // Adds the frame at `position`, interpolated linearly toward the next one.
    void AddFrame(float* out, uint64_t position, float gain) const {
        const uint64_t frame = position >> kFrameShift;
        // The low 32 bits are the fraction: at position 10.25, samples 100 and 200 give 125.
        const float t = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        // The last frame stands in for its own successor, which keeps this read inside the data;
        // loops are not blended across the seam.
        const uint64_t next = frame + 1 < frames_ ? frame + 1 : frame;
        float value[2] = {0.0f, 0.0f};
        for (int c = 0; c < format_.channels; ++c) {
            const float a = Sample(frame, c);
            value[c] = a + (Sample(next, c) - a) * t;
        }
        if (format_.channels == 1) value[1] = value[0];
        out[0] += value[0] * gain;
        out[1] += value[1] * gain;
    }

    PcmFormat format_;
    std::vector<uint8_t> data_;
    uint64_t frames_;
    uint64_t step_;
    uint64_t position_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    bool heard_ = false;
    uint64_t tailPosition_ = 0;
    int tailLeft_ = 0;
};

// The mixer: owns the host's audio output while it lives.
class Mixer {
public:
    bool Start() {
        host_ = &host::CurrentHost();
        // Reserved before audio starts, since Render may be called at once; blocks of up to 4096
        // frames then need no allocation there.
        scratch_.reserve(4096 * 2);
        started_ = host_->StartAudio([this](int16_t* out, size_t frames) { Render(out, frames); });
        return started_;
    }
    ~Mixer() {
        // The callback holds this mixer's address, so audio must stop first. The host is compared
        // because it may have gone or been replaced since Start.
        if (started_ && host::HasHost() && &host::CurrentHost() == host_) host_->StopAudio();
    }

    // Called with the audio lock held.
    void Add(Voice* voice) { voices_.push_back(voice); }
    void Remove(Voice* voice) { std::erase(voices_, voice); }
    void Add(MixSource* source) { sources_.push_back(source); }
    void Remove(MixSource* source) { std::erase(sources_, source); }

private:
    void Render(int16_t* out, size_t frames) {
        // Voices and sources only add, so the block must start at zero.
        scratch_.assign(frames * 2, 0.0f);
        for (Voice* voice : voices_)
            voice->MixInto(scratch_.data(), frames);
        for (MixSource* source : sources_)
            source->MixInto(scratch_.data(), frames);
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] = static_cast<int16_t>(std::lrint(Limit(scratch_[i])));
    }

    // Passes the mix unchanged up to three quarters of full scale and bends everything louder
    // smoothly toward full scale, which it never reaches: many sounds at once are squeezed
    // rather than clipped.
    static float Limit(float sample) {
        constexpr float kKnee = 24576.0f;
        constexpr float kCeiling = 32766.0f;
        const float magnitude = std::fabs(sample);
        if (magnitude <= kKnee) return sample;
        // tanh has slope 1 at zero, so the curve leaves the knee without a kink; an input of 32766
        // comes out near 30813.
        const float bent =
            kKnee + (kCeiling - kKnee) * std::tanh((magnitude - kKnee) / (kCeiling - kKnee));
        return std::copysign(std::min(bent, kCeiling), sample);
    }

    host::Host* host_ = nullptr;
    bool started_ = false;
    std::vector<Voice*> voices_;
    std::vector<MixSource*> sources_;
    std::vector<float> scratch_;
};

// Primary buffers have no voice and make no sound: Play and Stop succeed without effect, while
// Lock, Unlock and SetCurrentPosition return errors.
class SoundBuffer final : public win32::ComObject<IDirectSoundBuffer> {
public:
    // A primary buffer when `voice` is null.
    SoundBuffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<Voice> voice)
        : mixer_(std::move(mixer)), voice_(std::move(voice)) {
        if (voice_) {
            host::AudioLock lock;
            mixer_->Add(voice_.get());
        }
    }
    ~SoundBuffer() override {
        if (voice_) {
            // The voice leaves the list under the lock before voice_ is freed, so Render cannot
            // reach a dead one.
            host::AudioLock lock;
            mixer_->Remove(voice_.get());
        }
    }

    HRESULT GetStatus(LPDWORD status) override {
        if (!status) return DSERR_INVALIDPARAM;
        host::AudioLock lock;
        *status = voice_ && voice_->Playing() ? DSBSTATUS_PLAYING : 0;
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                 LPDWORD bytes2, DWORD) override {
        if (!voice_) return DSERR_PRIOLEVELNEEDED;
        if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
        if (faults::ShouldFail("IDirectSoundBuffer::Lock")) return DSERR_INVALIDCALL;
        std::vector<uint8_t>& data = voice_->Data();
        const DWORD size = static_cast<DWORD>(data.size());
        if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
        // With 1000 bytes, a lock of 300 from offset 900 gives 100 there and 200 from the start.
        // Both parts point straight into the voice's samples, so Unlock has nothing to copy.
        const DWORD first = std::min(bytes, size - offset);
        *part1 = data.data() + offset;
        *bytes1 = first;
        const DWORD second = bytes - first;
        if (second > 0 && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
        if (part2) *part2 = second > 0 ? data.data() : nullptr;
        if (bytes2) *bytes2 = second;
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        if (faults::ShouldFail("IDirectSoundBuffer::Play")) return DSERR_BUFFERLOST;
        if (!voice_) return DS_OK;
        host::AudioLock lock;
        voice_->Play((flags & DSBPLAY_LOOPING) != 0);
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD bytePosition) override {
        if (!voice_) return DSERR_INVALIDCALL;
        host::AudioLock lock;
        voice_->SetPosition(bytePosition);
        return DS_OK;
    }

    HRESULT Stop() override {
        if (!voice_) return DS_OK;
        host::AudioLock lock;
        voice_->Stop();
        return DS_OK;
    }

    HRESULT Unlock(LPVOID part1, DWORD, LPVOID, DWORD) override {
        if (!voice_) return DSERR_PRIOLEVELNEEDED;
        return part1 ? DS_OK : DSERR_INVALIDPARAM;
    }

    // The samples live in ordinary memory and are never lost.
    HRESULT Restore() override { return DS_OK; }

private:
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<Voice> voice_;
};

class Device final : public win32::ComObject<IDirectSound> {
public:
    explicit Device(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                              LPUNKNOWN outer) override {
        if (!buffer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        // The result is already null, so a failure from here on leaves the caller no stale
        // pointer.
        if (outer) return CLASS_E_NOAGGREGATION;
        if (!desc || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
        if (faults::ShouldFail("IDirectSound::CreateSoundBuffer")) return DSERR_ALLOCATED;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            *buffer = new SoundBuffer(mixer_, nullptr);
            return DS_OK;
        }
        if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        if (!IsPlayable(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) {
            return DSERR_INVALIDPARAM;
        }
        const WAVEFORMATEX& f = *desc->lpwfxFormat;
        PcmFormat format{f.nChannels, f.wBitsPerSample / 8, f.nSamplesPerSec};
        *buffer = new SoundBuffer(mixer_, std::make_unique<Voice>(format, desc->dwBufferBytes));
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (faults::ShouldFail("IDirectSound::SetCooperativeLevel")) return DSERR_INVALIDPARAM;
        return level >= DSSCL_NORMAL ? DS_OK : DSERR_INVALIDPARAM;
    }

    Mixer& GetMixer() { return *mixer_; }

private:
    std::shared_ptr<Mixer> mixer_;
};

// Yields null for a null pointer or another implementation of IDirectSound, which AttachSource
// reports as false and DetachSource ignores.
Device* AsDevice(IDirectSound* device) {
    return dynamic_cast<Device*>(device);
}

}  // namespace

// The mixer keeps the bare pointer, and attaching a source twice mixes it twice.
bool AttachSource(IDirectSound* device, MixSource* source) {
    Device* ours = AsDevice(device);
    if (!ours || !source) return false;
    host::AudioLock lock;
    ours->GetMixer().Add(source);
    return true;
}

void DetachSource(IDirectSound* device, MixSource* source) {
    Device* ours = AsDevice(device);
    if (!ours) return;
    // Waits out a running mix: once the source is removed, the audio thread no longer uses it.
    host::AudioLock lock;
    ours->GetMixer().Remove(source);
}

}  // namespace dsound

HRESULT DirectSoundCreate(const GUID* device, LPDIRECTSOUND* directSound, LPUNKNOWN outer) {
    if (!directSound) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (device) return DSERR_NODRIVER;  // only the default device exists
    if (faults::ShouldFail("DirectSoundCreate")) return DSERR_NODRIVER;
    auto mixer = std::make_shared<dsound::Mixer>();
    // On failure the mixer is destroyed here with started_ still false, so StopAudio is not
    // called.
    if (!mixer->Start()) return DSERR_NODRIVER;
    *directSound = new dsound::Device(std::move(mixer));
    return DS_OK;
}
