#include "win32/multibyte.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "encoding/cp932.h"
#include "win32/files.h"

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR wide, int wideSize) {
    if (!text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t bytes = length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    std::string_view input(text, bytes);
    std::vector<char16_t> out;
    for (size_t pos = 0; pos < input.size();) {
        char32_t cp = cp932::DecodeNext(input, pos);
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    if (wideSize == 0) return static_cast<int>(out.size());
    if (!wide || out.size() > static_cast<size_t>(wideSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(wide, out.data(), out.size() * sizeof(char16_t));
    return static_cast<int>(out.size());
}
