/*
 * Converts text to UTF-8, treating null as empty, then drops each '\r' directly before '\n'; a
 * lone '\r' stays.
 */
#include "shell/display_text.h"

#include "encoding/cp932.h"

namespace shell {

std::string ToDisplayText(const char* text) {
    std::string utf8 = cp932::ToUtf8(text ? text : "");
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out += utf8[i];
    }
    return out;
}

}  // namespace shell
