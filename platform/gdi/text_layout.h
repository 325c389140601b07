#pragma once
// Measuring and breaking code page 932 text in the face's fixed pitch: a two-byte character is
// one cell height wide, a one-byte character half of it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace gdi {

struct LineSpan {
    size_t begin = 0;  // byte offsets into the text
    size_t end = 0;
};

// Bytes of the character that starts at text[pos] (1 or 2).
size_t CharBytes(std::string_view text, size_t pos);

constexpr int Advance(size_t bytes, int height) {
    return bytes == 2 ? height : height / 2;
}

int TextWidth(std::string_view text, int height);

// Splits the text at "\n" (or "\r\n", or "\r") and, with `wordBreak`, wraps each line where it
// would grow wider than `maxWidth`: between two characters of which one is double-byte, or at a
// space, which is then dropped. A run of single-byte characters without a space is not broken
// and overflows. `lines` is cleared and refilled.
void BreakLines(std::string_view text, int height, int maxWidth, bool wordBreak,
                std::vector<LineSpan>& lines);

}  // namespace gdi
