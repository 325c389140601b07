#pragma once
// DirectSound: the device, its primary buffer and secondary buffers that hold whole samples in
// their own PCM formats, mixed on the host's audio thread.
#include "win32/mmio.h"
#include "win32/win32_types.h"

constexpr HRESULT DS_OK = S_OK;
constexpr HRESULT MakeDirectSoundError(uint32_t code) {
    return static_cast<HRESULT>(0x88780000u | code);
}
constexpr HRESULT DSERR_ALLOCATED = MakeDirectSoundError(10);
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_INVALIDCALL = MakeDirectSoundError(50);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeDirectSoundError(70);
constexpr HRESULT DSERR_BADFORMAT = MakeDirectSoundError(100);
constexpr HRESULT DSERR_NODRIVER = MakeDirectSoundError(120);
constexpr HRESULT DSERR_BUFFERLOST = MakeDirectSoundError(150);
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;  // 0 for the primary buffer
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;  // null for the primary buffer
    GUID guid3DAlgorithm;
};
using LPCDSBUFFERDESC = const DSBUFFERDESC*;

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    // Locks `bytes` from `offset`, wrapping at the end of the buffer into a second part.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                         LPDWORD bytes2, DWORD flags) = 0;
    // Plays from the current position to the end (or round and round with DSBPLAY_LOOPING).
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD bytePosition) = 0;
    // Stops where it is; the position stays.
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
    virtual HRESULT Restore() = 0;
};
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

struct IDirectSound : IUnknown {
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                      LPUNKNOWN outer) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};
using LPDIRECTSOUND = IDirectSound*;

// Opens the default device (`device` null) and starts the host's audio output.
HRESULT DirectSoundCreate(const GUID* device, LPDIRECTSOUND* directSound, LPUNKNOWN outer);
