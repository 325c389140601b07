/*
 * Copies an INI file into a map of sections, each holding a map of keys to values. Load asks the
 * profile functions for the section names, then for the keys of a section, then for each value;
 * lookups afterwards use only the map. The three constructor sizes set the buffers for these
 * steps, and a result that fills its buffer ends the load. Load does not clear the map: a failed
 * load keeps what was read so far, and loading a section again throws.
 */
#include "class/ini.h"

#include <cstring>

#include "class/my_error.h"
#include "win32/profile_strings.h"

namespace {

// The lines the library's reports name for its two load failures.
constexpr int kDuplicateSectionLine = 47;
constexpr int kDuplicateKeyLine = 96;

constexpr char kMissingValue[] = "failed";

// A negative size must not reach the cast, where it would turn into a huge allocation; it gives an
// empty buffer instead.
std::vector<char> MakeBuffer(int size) {
    return std::vector<char>(size > 0 ? static_cast<size_t>(size) : 0);
}

DWORD BufferSize(const std::vector<char>& buffer) {
    return static_cast<DWORD>(buffer.size());
}

// Null marks the empty buffer, which SplitMultiString refuses.
char* BufferData(std::vector<char>& buffer) {
    return buffer.empty() ? nullptr : buffer.data();
}

}  // namespace

CINI::CINI(const std::string& path, int sectionListSize, int keyListSize, int valueSize)
    : path(path),
      sectionListSize(sectionListSize),
      keyListSize(keyListSize),
      valueSize(valueSize) {}

CINI::~CINI() = default;

bool CINI::Load() {
    std::vector<std::string> sectionNames;
    {
        std::vector<char> buffer = MakeBuffer(sectionListSize);
        DWORD length =
            GetPrivateProfileSectionNamesA(BufferData(buffer), BufferSize(buffer), path.c_str());
        if (!SplitMultiString(BufferData(buffer), static_cast<int>(length), sectionListSize,
                              sectionNames)) {
            return false;
        }
    }
    for (const std::string& section : sectionNames) {
        auto [keys, added] = sections.emplace(section, std::map<std::string, std::string>{});
        if (!added) throw my_error(kReportToAuthor, __FILE__, kDuplicateSectionLine);

        std::vector<std::string> keyNames;
        {
            std::vector<char> buffer = MakeBuffer(keyListSize);
            DWORD length =
                GetPrivateProfileStringA(section.c_str(), nullptr, kMissingValue,
                                         BufferData(buffer), BufferSize(buffer), path.c_str());
            if (!SplitMultiString(BufferData(buffer), static_cast<int>(length), keyListSize,
                                  keyNames)) {
                return false;
            }
        }
        for (const std::string& key : keyNames) {
            std::vector<char> buffer = MakeBuffer(valueSize);
            DWORD length =
                GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissingValue,
                                         BufferData(buffer), BufferSize(buffer), path.c_str());
            // A cut value reports valueSize - 1 characters, and so does one that just fits, so
            // both are refused: with valueSize 16 the longest accepted value has 14.
            if (static_cast<int>(length) == valueSize - 1 || buffer.empty()) return false;
            std::string value(buffer.data(), strnlen(buffer.data(), buffer.size()));
            if (!keys->second.emplace(key, value).second) {
                throw my_error(kReportToAuthor, __FILE__, kDuplicateKeyLine);
            }
        }
    }
    return true;
}

bool CINI::HasKey(const std::string& section, const std::string& key) const {
    auto found = sections.find(section);
    return found != sections.end() && found->second.count(key) != 0;
}

bool CINI::ReadString(const std::string& section, const std::string& key,
                      std::string& value) const {
    // Checked first because at() throws for an absent section or key.
    if (!HasKey(section, key)) return false;
    value = sections.at(section).at(key);
    return true;
}

bool CINI::SplitMultiString(const char* buffer, int length, int bufferSize,
                            std::vector<std::string>& names) {
    // The profile functions report the buffer size minus 2 for a cut list, such as 14 for a
    // 16-byte buffer.
    if (length == 0 || length == bufferSize - 2 || !buffer || bufferSize <= 0) return false;
    auto size = static_cast<size_t>(bufferSize);
    // An empty name ends the list. For "a\0bc\0\0" the names start at 0 and 2, and the loop stops
    // at position 5.
    for (size_t pos = 0; pos < size && buffer[pos] != '\0';) {
        size_t nameLength = strnlen(buffer + pos, size - pos);
        names.emplace_back(buffer + pos, nameLength);
        pos += nameLength + 1;
    }
    return true;
}
