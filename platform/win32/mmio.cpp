#include "win32/mmio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "encoding/byte_order.h"
#include "host/faults.h"
#include "host/log.h"
#include "win32/files.h"
#include "win32/regular_file.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct MmioFile {
    std::unique_ptr<std::FILE, FileCloser> file;
    uint64_t size = 0;
    uint64_t position = 0;
    std::string path;  // the name on this machine, for what failed
};

std::set<MmioFile*>& OpenFiles() {
    static std::set<MmioFile*> files;
    return files;
}

MmioFile* Lookup(HMMIO handle) {
    auto* file = reinterpret_cast<MmioFile*>(handle);
    return OpenFiles().count(file) ? file : nullptr;
}

// Reads up to `bytes` at the current position; the count read.
uint64_t ReadAt(MmioFile& f, void* buffer, uint64_t bytes) {
    if (f.position >= f.size) return 0;
    if (bytes > f.size - f.position) bytes = f.size - f.position;
    if (std::fseek(f.file.get(), static_cast<long>(f.position), SEEK_SET) != 0) return 0;
    uint64_t got = std::fread(buffer, 1, bytes, f.file.get());
    f.position += got;
    return got;
}

bool ReadDword(MmioFile& f, DWORD& value) {
    uint8_t b[4];
    if (ReadAt(f, b, 4) != 4) return false;
    value = byteorder::LoadLE32(b);
    return true;
}

uint64_t PaddedEnd(const MMCKINFO& chunk) {
    return uint64_t{chunk.dwDataOffset} + chunk.cksize + (chunk.cksize & 1);
}

bool HasFormType(FOURCC id) {
    return id == FOURCC_RIFF || id == FOURCC_LIST;
}

std::string FourccText(FOURCC id) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(id >> (8 * i));
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

// Why a path the program names is no file to read: missing, a folder, or unreadable.
void NoteUnopenable(const std::string& hostPath, int error) {
    struct stat status {};
    if (error == 0 && ::stat(hostPath.c_str(), &status) != 0) error = errno;
    if (error != 0) {
        host::NoteFailure("%s: %s", hostPath.c_str(), std::strerror(error));
    } else {
        host::NoteFailure("%s: cannot be opened (it is not a file)", hostPath.c_str());
    }
}

}  // namespace

HMMIO mmioOpenA(LPSTR path, LPMMIOINFO, DWORD flags) {
    // A failure noted before belongs to what the program did before this file.
    host::ClearFailureNote();
    if (faults::ShouldFail("mmioOpenA") || !path) return nullptr;
    if (flags & (MMIO_WRITE | MMIO_READWRITE)) return nullptr;
    std::string hostPath = win32::ToHostPath(path);
    // A folder, device or pipe is no data file: its reads would fail or never end.
    if (!win32::IsRegularFile(hostPath)) {
        NoteUnopenable(hostPath, 0);
        return nullptr;
    }
    std::unique_ptr<std::FILE, FileCloser> handle(std::fopen(hostPath.c_str(), "rb"));
    if (!handle) {
        NoteUnopenable(hostPath, errno);
        return nullptr;
    }
    if (std::fseek(handle.get(), 0, SEEK_END) != 0) return nullptr;
    long size = std::ftell(handle.get());
    if (size < 0) return nullptr;
    auto file = std::make_unique<MmioFile>();
    file->file = std::move(handle);
    file->size = static_cast<uint64_t>(size);
    file->path = std::move(hostPath);
    MmioFile* raw = file.release();
    OpenFiles().insert(raw);
    return reinterpret_cast<HMMIO>(raw);
}

MMRESULT mmioClose(HMMIO handle, UINT) {
    MmioFile* file = Lookup(handle);
    if (!file) return MMSYSERR_INVALHANDLE;
    OpenFiles().erase(file);
    delete file;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO handle, HPSTR buffer, LONG bytes) {
    MmioFile* file = Lookup(handle);
    if (faults::ShouldFail("mmioRead") || !file || bytes < 0 || (!buffer && bytes > 0)) return -1;
    const uint64_t from = file->position;
    const auto got = static_cast<LONG>(ReadAt(*file, buffer, static_cast<uint64_t>(bytes)));
    if (got < bytes) {
        host::NoteFailure(
            "%s: ends after %llu bytes "
            "(a read of %ld bytes from byte %llu came up short)",
            file->path.c_str(), static_cast<unsigned long long>(file->size),
            static_cast<long>(bytes), static_cast<unsigned long long>(from));
    }
    return got;
}

LONG mmioSeek(HMMIO handle, LONG offset, int origin) {
    MmioFile* file = Lookup(handle);
    if (!file) return -1;
    int64_t base = origin == SEEK_SET   ? 0
                   : origin == SEEK_CUR ? static_cast<int64_t>(file->position)
                   : origin == SEEK_END ? static_cast<int64_t>(file->size)
                                        : -1;
    if (base < 0 || base + offset < 0 || base + offset > INT32_MAX) return -1;
    file->position = static_cast<uint64_t>(base + offset);
    return static_cast<LONG>(file->position);
}

MMRESULT mmioDescend(HMMIO handle, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags) {
    MmioFile* file = Lookup(handle);
    if (!file) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    const uint64_t searchEnd = parent ? std::min(PaddedEnd(*parent), file->size) : file->size;
    const FOURCC wantedId = flags & MMIO_FINDRIFF   ? FOURCC_RIFF
                            : flags & MMIO_FINDLIST ? FOURCC_LIST
                                                    : chunk->ckid;
    const bool byType = (flags & (MMIO_FINDRIFF | MMIO_FINDLIST)) != 0;
    const bool search = byType || (flags & MMIO_FINDCHUNK) != 0;
    const FOURCC wantedType = chunk->fccType;
    uint64_t start = file->position;
    while (start + 8 <= searchEnd) {
        file->position = start;
        MMCKINFO found{};
        if (!ReadDword(*file, found.ckid) || !ReadDword(*file, found.cksize)) break;
        found.dwDataOffset = static_cast<DWORD>(file->position);
        if (HasFormType(found.ckid) && !ReadDword(*file, found.fccType)) break;
        const bool match =
            !search || (found.ckid == wantedId && (!byType || found.fccType == wantedType));
        if (match) {
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        start = PaddedEnd(found);
    }
    file->position = start;
    if (!search) {
        host::NoteFailure("%s: holds no chunk at byte %llu", file->path.c_str(),
                          static_cast<unsigned long long>(start));
    } else if (byType) {
        host::NoteFailure("%s: holds no %s form of type '%s'", file->path.c_str(),
                          FourccText(wantedId).c_str(), FourccText(wantedType).c_str());
    } else {
        host::NoteFailure("%s: holds no '%s' chunk%s", file->path.c_str(),
                          FourccText(wantedId).c_str(), parent ? " in its form" : "");
    }
    return MMIOERR_CHUNKNOTFOUND;
}

MMRESULT mmioAscend(HMMIO handle, LPMMCKINFO chunk, UINT) {
    MmioFile* file = Lookup(handle);
    if (!file) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    file->position = PaddedEnd(*chunk);
    return MMSYSERR_NOERROR;
}

namespace win32 {
int OpenMmioCount() {
    return static_cast<int>(OpenFiles().size());
}
}  // namespace win32
