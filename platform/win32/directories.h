#pragma once
// Creating folders and copying files.
#include "win32/files.h"
#include "win32/win32_types.h"

// Fails with ERROR_ALREADY_EXISTS when the folder exists, in any letter case.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);

// Copies the bytes and the permissions. The copy is written under a temporary name in the target
// folder and renamed over the target only when complete, so a failed copy or a killed process
// leaves the old file as it was; the temporary name is the same for every copy of one target
// (hidden, ending in ".copying~"), so the next copy of that file removes what an unfinished one
// left. As on Windows the copy is not flushed to the disk (FlushFileBuffers does that). A target
// that is a symbolic link is replaced, never written through.
BOOL CopyFileA(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// Renames a file in one step; with MOVEFILE_REPLACE_EXISTING an existing target is replaced
// atomically (readers see the old file or the new one, never a mix). With
// MOVEFILE_WRITE_THROUGH the call returns once the new name is on the disk (the folder flushed).
// Other flags are refused.
BOOL MoveFileExA(LPCSTR existingPath, LPCSTR newPath, DWORD flags);

// Removes a file (not a folder).
BOOL DeleteFileA(LPCSTR path);
