#pragma once
// Multimedia files: reading RIFF chunks, and the wave format record they carry.
#include <cstdio>

#include "win32/timer.h"
#include "win32/win32_types.h"

using FOURCC = DWORD;
using HPSTR = char*;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<FOURCC>(static_cast<uint8_t>(a)) |
           (static_cast<FOURCC>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<FOURCC>(static_cast<uint8_t>(d)) << 24);
}
constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMIOERR_CANNOTOPEN = 259;
constexpr MMRESULT MMIOERR_CANNOTSEEK = 266;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;

constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_WRITE = 0x00000001;
constexpr DWORD MMIO_READWRITE = 0x00000002;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;

struct MMIOINFO;
using LPMMIOINFO = MMIOINFO*;

struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;      // form type of a RIFF or LIST chunk
    DWORD dwDataOffset;  // file offset of the chunk's data
    DWORD dwFlags;
};
using LPMMCKINFO = MMCKINFO*;

constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

// Opens a file for reading (the only mode the programs use); null when it cannot be opened.
HMMIO mmioOpenA(LPSTR path, LPMMIOINFO info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Bytes read (fewer at the end of the file), or -1.
LONG mmioRead(HMMIO file, HPSTR buffer, LONG bytes);
// The new position, or -1.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Enters the next chunk, or with MMIO_FINDRIFF / MMIO_FINDLIST / MMIO_FINDCHUNK the next one of
// that form type or id, searching from the current position to the end of `parent` (or of the
// file). The position is left at the chunk's data (after the form type of a RIFF or LIST chunk).
MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags);
// Leaves a chunk: the position moves past its (padded) end.
MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags);

namespace win32 {
// Multimedia files still open (tests check that every path closes what it opened).
int OpenMmioCount();
}  // namespace win32
