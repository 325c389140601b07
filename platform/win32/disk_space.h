#pragma once
// The free space of the disk that holds a folder.
#include <cstdint>
#include <optional>

#include "win32/win32_types.h"

// The allocation unit (sectors per cluster and bytes per sector) and the clusters free to the
// caller and in all of the file system that holds `rootPath` (any folder on it); counts above
// 0xFFFFFFFF are reported as 0xFFFFFFFF.
BOOL GetDiskFreeSpaceA(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);

namespace win32 {

// The file entries (inodes) still free to the caller on the file system that holds `folder`:
// Linux file systems run out of them as well as of space, which Windows has no call for. False
// when the file system cannot tell (then it sets no such limit).
bool GetFreeFileEntries(LPCSTR folder, uint64_t& freeEntries);

// What tests make every disk report as free, in place of the real figures (nullopt: the real).
struct FreeSpace {
    uint64_t bytes;
    uint64_t entries;
};
void SetFreeSpaceOverride(std::optional<FreeSpace> space);

}  // namespace win32
