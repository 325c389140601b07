#pragma once
// Folder searches and file attributes.
#include "win32/files.h"
#include "win32/max_path.h"
#include "win32/win32_types.h"

// A symbolic link (Windows shows links as reparse points).
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// The pattern is a folder path followed by a name pattern of '*' and '?' ("*.*" and "*" match
// every name, with or without a dot), compared without regard to case.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);

// INVALID_FILE_ATTRIBUTES for a path that does not exist. Read-only: the user may not write the
// file or it has no write permission for its owner class; hidden: the name starts with ".". A
// symbolic link is a reparse point, reported with its target's directory bit; a path ending with
// a separator follows the link like the folder it names.
DWORD GetFileAttributesA(LPCSTR path);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

// The attributes of GetFileAttributesA and the size of a file (0 for a folder or a link); the
// times are not filled in.
BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID information);

namespace win32 {
// Number of searches not yet closed (tests check that every walk closes what it opened).
int OpenSearchCount();
}  // namespace win32
