#pragma once
// The files the game writes (the save files and the combo files) are replaced whole: the new
// bytes go to a temporary file beside the old one (its name and ".tmp"), flushed to the disk
// before it is renamed over the old file. A failed write, a kill or a power cut then leaves the
// old file or the new one, never a part; a temporary file such an end leaves behind is removed
// when the game next reads or writes that file.
#include "win32/win32_types.h"

// Writes `size` bytes to the temporary file of `path` and flushes them to the disk; false (and
// the temporary file removed) when any step fails.
bool WriteTemporaryFile(const char* path, const void* bytes, DWORD size);
// Renames the temporary file of `path` over `path`; `flushFolder` also puts the folder's new
// entries on the disk, once the last file of a set is renamed. False when the rename fails.
bool ReplaceWithTemporaryFile(const char* path, bool flushFolder);
// Removes the temporary file of `path` if there is one.
void RemoveTemporaryFile(const char* path);
