/*
 * Loads WAV files into DirectSound buffers and plays them by number. InitDirectSound comes first;
 * LoadWaveFile then reads and checks a whole file in memory before it creates a buffer and copies
 * the samples in. PlayWave restarts a loaded slot, and ShutdownDirectSound releases everything. A
 * bad file costs only its own wave, while a buffer that cannot be created or locked sets
 * g_waveBufferFailed and shuts graphics down.
 */
#include "engine/sound_effects.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "engine/graphics_device.h"
#include "engine/options.h"
#include "win32/win32.h"

LPDIRECTSOUND g_directSound = nullptr;
LPDIRECTSOUNDBUFFER g_primarySoundBuffer = nullptr;
// LoadWaves fills slots 0-24; PlayWave passes over any slot that is null.
LPDIRECTSOUNDBUFFER g_waveBuffers[30] = {};
// Lets LoadWaves tell a device failure from an unreadable file; InitDirectSound clears it.
bool g_waveBufferFailed = false;

namespace {

// DSBCAPS_GLOBALFOCUS keeps the waves audible while another application's window has the focus.
constexpr DWORD kWaveBufferFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY;

void ShowSoundBox(const char* text) {
    MessageBoxA(nullptr, text, "", MB_TOPMOST);
}

// Only plain PCM that the mixer can play is accepted from a file.
bool IsPlayableFormat(const WAVEFORMATEX& f) {
    // The block size has to agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= 100 &&
           f.nSamplesPerSec <= 200000 && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Closes the file on every return from ReadWaveFile, so the early exits need no clean-up of their
// own.
struct MmioCloser {
    void operator()(HMMIO__* file) const { mmioClose(file, 0); }
};
using MmioFile = std::unique_ptr<HMMIO__, MmioCloser>;

// Steps 1-7: the format and the samples of the file, or false after the step's box.
bool ReadWaveFile(const char* path, WAVEFORMATEX& format, std::unique_ptr<BYTE[]>& samples,
                  DWORD& size) {
    MmioFile file(mmioOpenA(const_cast<LPSTR>(path), nullptr, MMIO_ALLOCBUF | MMIO_READ));
    if (!file) {
        ShowSoundBox("ファイルオープンに失敗");
        return false;
    }
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    // The RIFF chunk found here is the parent that bounds both later chunk searches.
    if (mmioDescend(file.get(), &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) {
        ShowSoundBox("WAVEファイルとして認識できません");
        return false;
    }
    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file.get(), &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        ShowSoundBox("FMTチャンクが見つかりません");
        return false;
    }
    // A plain PCM format chunk may hold 16 bytes while WAVEFORMATEX has 18, so the unread cbSize
    // must already be zero. A chunk larger than the structure is refused before reading, as it
    // would run past its end.
    std::memset(&format, 0, sizeof format);
    if (chunk.cksize > sizeof format ||
        mmioRead(file.get(), reinterpret_cast<HPSTR>(&format), static_cast<LONG>(chunk.cksize)) !=
            static_cast<LONG>(chunk.cksize) ||
        !IsPlayableFormat(format)) {
        ShowSoundBox("FMTチャンクの読み込みに失敗しました");
        return false;
    }
    // Moves to the end of the format chunk so that the search for the data chunk starts behind it;
    // a data chunk placed earlier is not found.
    mmioAscend(file.get(), &chunk, 0);
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    if (mmioDescend(file.get(), &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        ShowSoundBox("DATAチャンクがみつかりません");
        return false;
    }
    // A chunk that claims more bytes than the file holds is a short read; it is refused before
    // its size is allocated. An empty one cannot make a sound buffer.
    const LONG here = mmioSeek(file.get(), 0, SEEK_CUR);
    // The end position gives the bytes really left. With samples starting at 44 and the file
    // ending at 1044, a chunk may claim at most 1000. The seek back is needed because mmioRead
    // continues from the current position.
    const LONG end = mmioSeek(file.get(), 0, SEEK_END);
    mmioSeek(file.get(), here, SEEK_SET);
    if (here < 0 || end < here || chunk.cksize > static_cast<DWORD>(end - here) ||
        chunk.cksize < DSBSIZE_MIN) {
        ShowSoundBox("DATAチャンクの読み込みに失敗しました");
        return false;
    }
    size = chunk.cksize;
    samples.reset(new BYTE[size]());
    if (mmioRead(file.get(), reinterpret_cast<HPSTR>(samples.get()), static_cast<LONG>(size)) !=
        static_cast<LONG>(size)) {
        ShowSoundBox("DATAチャンクの読み込みに失敗しました");
        samples.reset();
        return false;
    }
    return true;
}

// A fatal failure of the sound device: its box, then the common shutdown.
bool FailWaveBuffer(const char* text) {
    ShowSoundBox(text);
    g_waveBufferFailed = true;
    ShutdownGraphics();
    return false;
}

void ReleaseBuffer(LPDIRECTSOUNDBUFFER& buffer) {
    if (!buffer) return;
    buffer->Release();
    buffer = nullptr;
}

}  // namespace

bool InitDirectSound(HWND window) {
    g_waveBufferFailed = false;
    if (FAILED(DirectSoundCreate(nullptr, &g_directSound, nullptr))) return false;
    if (FAILED(g_directSound->SetCooperativeLevel(window, DSSCL_NORMAL))) return false;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    // A primary buffer takes no size or format in its description, so those fields stay zero.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(g_directSound->CreateSoundBuffer(&desc, &g_primarySoundBuffer, nullptr))) {
        ShowSoundBox("プライマリサウンドバッファの作成に失敗しました");
        return false;
    }
    return true;
}

bool LoadWaveFile(const char* path, LPDIRECTSOUNDBUFFER* buffer) {
    WAVEFORMATEX format;
    std::unique_ptr<BYTE[]> samples;
    DWORD size = 0;
    if (!ReadWaveFile(path, format, samples, size)) return false;

    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = kWaveBufferFlags;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = &format;
    // The new buffer goes straight into the caller's slot, which owns it from then on, even if the
    // lock below fails.
    if (!g_directSound || FAILED(g_directSound->CreateSoundBuffer(&desc, buffer, nullptr))) {
        return FailWaveBuffer("DSOFFBUFFERの作成に失敗しました");
    }
    LPDIRECTSOUNDBUFFER wave = *buffer;
    LPVOID part1 = nullptr;
    LPVOID part2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(wave->Lock(0, size, &part1, &bytes1, &part2, &bytes2, 0))) {
        return FailWaveBuffer("DSOFFBUFFERのロックに失敗しました");
    }
    std::memcpy(part1, samples.get(), bytes1);
    // Lock may return the range in two parts when it wraps round the end of the buffer; the second
    // part continues with the sample at bytes1.
    if (part2) std::memcpy(part2, samples.get() + bytes1, bytes2);
    wave->Unlock(part1, bytes1, part2, bytes2);

    wave->SetCurrentPosition(0);
    if (wave->Play(0, 0, 0) == DSERR_BUFFERLOST) wave->Restore();
    wave->Stop();
    wave->SetCurrentPosition(0);
    return true;
}

void PlayWave(int id) {
    // Only the value 1 turns sound on; with any other the waves may be loaded but stay silent.
    if (g_soundOption != 1) return;
    if (id < 0 || id >= static_cast<int>(std::size(g_waveBuffers)) || !g_waveBuffers[id]) return;
    LPDIRECTSOUNDBUFFER wave = g_waveBuffers[id];
    // Each wave has one buffer, so playing it again cuts off the earlier sound instead of
    // overlapping it. Stop keeps the play position, hence the rewind before Play.
    wave->Stop();
    wave->SetCurrentPosition(0);
    wave->Play(0, 0, 0);
}

void ShutdownDirectSound() {
    // Buffers go before the device object that made them. Every pointer is nulled, so a second
    // call finds nothing left to release.
    for (LPDIRECTSOUNDBUFFER& wave : g_waveBuffers) {
        if (!wave) continue;
        wave->Stop();
        ReleaseBuffer(wave);
    }
    ReleaseBuffer(g_primarySoundBuffer);
    if (g_directSound) {
        g_directSound->Release();
        g_directSound = nullptr;
    }
}
