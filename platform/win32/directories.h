#pragma once
// Creating folders and copying files.
#include "win32/files.h"
#include "win32/win32_types.h"

// Fails with ERROR_ALREADY_EXISTS when the folder exists, in any letter case.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);

// Copies the bytes and the permissions. The copy is written under a temporary name in the target
// folder and renamed over the target only when complete, so a failed copy leaves the old file as
// it was; a target that is a symbolic link is replaced, never written through.
BOOL CopyFileA(LPCSTR existingPath, LPCSTR newPath, BOOL failIfExists);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;

// Renames a file in one step; with MOVEFILE_REPLACE_EXISTING an existing target is replaced
// atomically (readers see the old file or the new one, never a mix). Other flags are refused.
BOOL MoveFileExA(LPCSTR existingPath, LPCSTR newPath, DWORD flags);

// Removes a file (not a folder).
BOOL DeleteFileA(LPCSTR path);
