#pragma once
// Helpers shared by the stand-in's file services (not a Windows interface).
#include <sys/stat.h>

#include <string>

namespace win32 {

// win32::ToHostPath with the same result, cheaper for paths whose folders exist as written: the
// whole path or its folder is looked up once instead of component by component. When the path
// exists as written, `st` receives its own (not followed) status and `*known` is set.
std::string ResolveHostPath(const char* path, struct stat* st = nullptr, bool* known = nullptr);

// Tells the path lookups that the caller has just created this entry itself.
void NoteEntryAdded(const std::string& hostPath);

// True when a program path (code page 932) ends with "\" or "/" as a separator, not as the second
// byte of a two-byte character.
bool EndsWithSeparator(const std::string& path);

// The offset of the last separator of a program path, or npos.
size_t LastSeparator(const std::string& path);

// The Windows read-only attribute of an existing path: the user may not write it, or it lacks
// the write permission of the user's class (the superuser may write anything, but a file made
// read-only still counts as read-only).
bool IsReadOnly(const struct stat& st, bool userMayWrite);

}  // namespace win32
