#pragma once
// INI section and key lists and string values, with Windows' return conventions: a list is a
// sequence of NUL-terminated names ended by an empty one; a list that does not fit is cut and the
// result is size - 2, a value that does not fit is cut and the result is size - 1.
#include "win32/profile.h"
#include "win32/win32_types.h"

// Every section name in file order, repeated names included; 0 for a missing or empty file.
DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName);

// With a NULL key: the key names of the first section of that name, in file order, repeated
// names included (0 for a section without keys). Otherwise the key's value, or the default when
// the section or key does not exist.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
