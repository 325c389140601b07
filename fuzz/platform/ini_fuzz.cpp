// The INI reader behind the options file and the patcher's update.ini.
#include <cstddef>
#include <cstdint>
#include <string>

#include "win32/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto sections = win32::ParseIni(text);
    if (const win32::IniSection* option = win32::FindIniSection(sections, "option")) {
        win32::FindIniEntry(*option, "screen");
    }
    return 0;
}
