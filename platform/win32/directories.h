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
