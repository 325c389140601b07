/*
 * Finds the last real separator with one forward scan, on which the other two functions rest.
 */
#include "class/path_split.h"

#include <cstdint>

namespace {
bool IsLeadByte(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
}  // namespace

size_t DirectoryLength(const std::string& path) {
    size_t length = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<uint8_t>(path[i]);
        // A second byte can equal a backslash, as in 0x95 0x5C, so both bytes are skipped
        // together.
        if (IsLeadByte(byte) && i + 1 < path.size()) {
            ++i;
        } else if (byte == '\\' || byte == '/') {
            length = i + 1;
        }
    }
    return length;
}

std::string FileNamePart(const std::string& path) {
    return path.substr(DirectoryLength(path));
}

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && DirectoryLength(path) == path.size();
}
