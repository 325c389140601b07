#pragma once
// The program's own module.
#include <optional>
#include <string>

#include "win32/max_path.h"
#include "win32/win32_types.h"

// The path of the running executable (the module argument is ignored: the programs have one
// module). A path that does not fit is cut, NUL-terminated, and `size` is returned with
// ERROR_INSUFFICIENT_BUFFER; 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

namespace win32 {
// Tests stand the executable somewhere else (code page 932); nullopt returns to the real one.
void SetModuleFileNameOverride(std::optional<std::string> path);
}  // namespace win32
