#include "win32/profile.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <sstream>

#include "encoding/cp932.h"
#include "win32/files.h"
#include "win32/regular_file.h"

namespace win32 {
namespace {

std::string Trim(const std::string& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

// A file that starts with the UTF-16LE byte-order mark (Notepad's "Unicode") as code page 932,
// the code page the ANSI profile functions hand out; any other file as it is.
std::string DecodeIniText(const std::string& bytes) {
    if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != 0xFF ||
        static_cast<uint8_t>(bytes[1]) != 0xFE) {
        return bytes;
    }
    std::string utf8;
    auto unit = [&](size_t i) {
        return static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                     static_cast<uint8_t>(bytes[i + 1]) << 8);
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = U'?';  // an unpaired half
        cp932::AppendUtf8(utf8, cp);
    }
    return cp932::FromUtf8(utf8);
}

// The position of the ']' that closes a section name starting at `begin`, stepping over the
// second bytes of code page 932 characters (which may be 0x5D); npos when the line has none.
size_t FindSectionEnd(const std::string& line, size_t begin) {
    for (size_t i = begin; i < line.size(); ++i) {
        if (line[i] == ']') return i;
        if (cp932::IsLeadByte(static_cast<uint8_t>(line[i]))) ++i;
    }
    return std::string::npos;
}

// A value enclosed in a pair of double or single quotation marks loses them.
std::string Unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::vector<IniSection> ParseIni(const std::string& fileText) {
    std::vector<IniSection> sections;
    std::istringstream in(DecodeIniText(fileText));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';') continue;
        if (trimmed[0] == '[') {
            size_t close = FindSectionEnd(trimmed, 1);
            std::string name =
                Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            sections.push_back(IniSection{name, {}});
            continue;
        }
        if (sections.empty()) continue;  // entries before the first section belong to none
        size_t eq = trimmed.find('=');
        if (eq == std::string::npos) {
            sections.back().entries.push_back(IniEntry{trimmed, ""});
        } else {
            sections.back().entries.push_back(
                IniEntry{Trim(trimmed.substr(0, eq)), Unquote(Trim(trimmed.substr(eq + 1)))});
        }
    }
    return sections;
}

std::shared_ptr<const IniFile> ReadIniFile(const char* fileName) {
    // Far above any settings file; a larger one reads as missing.
    constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
    struct Cached {
        std::string fileName;
        std::string hostPath;
        struct stat status {};
        std::shared_ptr<const IniFile> file;
    };
    thread_local Cached t_cached;
    auto same = [](const struct stat& a, const struct stat& b) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
               a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    };
    if (!fileName) return nullptr;
    struct stat status {};
    // The same name naming the same unchanged file needs no new look-up of its path, which costs
    // a check of every folder on the way: a file read key by key asks for it at every key.
    if (t_cached.file && t_cached.fileName == fileName &&
        ::stat(t_cached.hostPath.c_str(), &status) == 0 && same(t_cached.status, status)) {
        return t_cached.file;
    }
    const std::string hostPath = ToHostPath(fileName);
    if (::stat(hostPath.c_str(), &status) != 0) return nullptr;
    if (t_cached.file && t_cached.hostPath == hostPath && same(t_cached.status, status)) {
        t_cached.fileName = fileName;
        return t_cached.file;
    }
    std::string text;
    if (!ReadRegularFile(hostPath, kMaxFileBytes, text)) return nullptr;
    t_cached = {fileName, hostPath, status, std::make_shared<const IniFile>(ParseIni(text))};
    return t_cached.file;
}

const IniSection* FindIniSection(const std::vector<IniSection>& sections, const std::string& name) {
    for (const IniSection& section : sections) {
        if (strcasecmp(section.name.c_str(), name.c_str()) == 0) return &section;
    }
    return nullptr;
}

const IniEntry* FindIniEntry(const IniSection& section, const std::string& key) {
    for (const IniEntry& entry : section.entries) {
        if (strcasecmp(entry.key.c_str(), key.c_str()) == 0) return &entry;
    }
    return nullptr;
}

}  // namespace win32

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    auto defaultResult = static_cast<UINT>(defaultValue);
    if (!section || !key || !fileName) return defaultResult;
    auto sections = win32::ReadIniFile(fileName);
    if (!sections) return defaultResult;
    const win32::IniSection* found = win32::FindIniSection(*sections, section);
    if (!found) return defaultResult;
    const win32::IniEntry* entry = win32::FindIniEntry(*found, key);
    if (!entry) return defaultResult;
    // An optional sign and the leading digits; anything else reads as 0.
    const std::string& v = entry->value;
    size_t pos = 0;
    bool negative = false;
    if (pos < v.size() && (v[pos] == '-' || v[pos] == '+')) negative = v[pos++] == '-';
    uint32_t value = 0;
    while (pos < v.size() && std::isdigit(static_cast<unsigned char>(v[pos]))) {
        value = value * 10 + static_cast<uint32_t>(v[pos++] - '0');
    }
    return negative ? 0u - value : value;
}
