#pragma once
// INI ("profile") files read with Windows' rules: section and key names without regard to case,
// blanks around names and values ignored, a value's enclosing quotation marks dropped, code page
// 932 names kept whole, and a UTF-16LE file with its byte-order mark read as code page 932.
#include <memory>
#include <string>
#include <vector>

#include "win32/win32_types.h"

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

namespace win32 {

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries;
};

// Parses the bytes of an INI file: "[section]" lines, "key=value" lines, ';' comment lines.
std::vector<IniSection> ParseIni(const std::string& fileText);

using IniFile = std::vector<IniSection>;

// Reads and parses an INI file; null when it cannot be read. The parsed file is kept and handed
// out again while the file's size, time and identity are unchanged: a program reads one file key
// by key, and parsing the whole file for every key would cost the square of its size.
std::shared_ptr<const IniFile> ReadIniFile(const char* fileName);

// The first section / entry of that name, compared without regard to case.
const IniSection* FindIniSection(const std::vector<IniSection>& sections, const std::string& name);
const IniEntry* FindIniEntry(const IniSection& section, const std::string& key);

}  // namespace win32
