#include "win32/profile_strings.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/faults.h"

namespace {

// Copies a list of names into the buffer as Windows does: every name NUL-terminated and the list
// ended by one more NUL; a list that does not fit keeps what fits, ends with two NULs and gives
// size - 2. A list that would fill the buffer to its last byte counts as not fitting, so that a
// caller can tell a complete list by a length below size - 1.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (list.size() + 1 < size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// Copies one text, cut to size - 1 bytes when it does not fit.
DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    size_t length = value.size() < size ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

}  // namespace

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName) {
    if (faults::ShouldFail("GetPrivateProfileSectionNamesA") || !fileName) {
        return CopyList({}, buffer, size);
    }
    auto sections = win32::ReadIniFile(fileName);
    std::vector<std::string> names;
    if (sections) {
        for (const win32::IniSection& section : *sections)
            names.push_back(section.name);
    }
    return CopyList(names, buffer, size);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
    std::string fallback = defaultValue ? defaultValue : "";
    if (faults::ShouldFail("GetPrivateProfileStringA") || !section || !fileName) {
        return key ? CopyValue(fallback, buffer, size) : CopyList({}, buffer, size);
    }
    auto sections = win32::ReadIniFile(fileName);
    const win32::IniSection* found = sections ? win32::FindIniSection(*sections, section) : nullptr;
    if (!key) {
        std::vector<std::string> names;
        if (found) {
            for (const win32::IniEntry& entry : found->entries)
                names.push_back(entry.key);
        }
        return CopyList(names, buffer, size);
    }
    const win32::IniEntry* entry = found ? win32::FindIniEntry(*found, key) : nullptr;
    return CopyValue(entry ? entry->value : fallback, buffer, size);
}
