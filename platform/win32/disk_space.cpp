#include "win32/disk_space.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "host/faults.h"
#include "win32/files.h"
#include "win32/host_paths.h"

namespace {

std::optional<win32::FreeSpace> g_override;

bool StatusOf(LPCSTR path, struct statvfs& status) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const std::string hostPath = win32::ResolveHostPath(path);
    if (::statvfs(hostPath.empty() ? "." : hostPath.c_str(), &status) != 0) {
        SetLastError(win32::ErrorFromErrno(errno));
        return false;
    }
    return true;
}

DWORD Clamped(uint64_t count) {
    return static_cast<DWORD>(std::min<uint64_t>(count, 0xFFFFFFFFu));
}

}  // namespace

BOOL GetDiskFreeSpaceA(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters) {
    struct statvfs status;
    if (faults::ShouldFail("GetDiskFreeSpaceA")) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!StatusOf(rootPath, status)) return FALSE;
    // One cluster is the file system's block; it is counted in sectors of 512 bytes where it
    // divides evenly.
    const uint64_t block = status.f_frsize ? status.f_frsize : status.f_bsize;
    if (g_override) status.f_bavail = g_override->bytes / block;
    const DWORD sector = block % 512 == 0 ? 512 : static_cast<DWORD>(block);
    if (sectorsPerCluster) *sectorsPerCluster = static_cast<DWORD>(block / sector);
    if (bytesPerSector) *bytesPerSector = sector;
    if (freeClusters) *freeClusters = Clamped(status.f_bavail);
    if (totalClusters) *totalClusters = Clamped(status.f_blocks);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace win32 {

bool GetFreeFileEntries(LPCSTR folder, uint64_t& freeEntries) {
    struct statvfs status;
    if (faults::ShouldFail("GetFreeFileEntries") || !StatusOf(folder, status)) return false;
    // File systems that make entries as they need them (btrfs, for one) report none at all.
    if (g_override) {
        freeEntries = g_override->entries;
        return true;
    }
    if (status.f_files == 0) return false;
    freeEntries = status.f_favail;
    return true;
}

void SetFreeSpaceOverride(std::optional<FreeSpace> space) {
    g_override = space;
}

}  // namespace win32
