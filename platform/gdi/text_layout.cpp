/*
 * Text is measured and cut into lines given as byte ranges, without copying it. BreakLines cuts at
 * line breaks and, when wrapping, hands each paragraph to BreakParagraph, which remembers the last
 * place where the line may break and returns to it when a character no longer fits. Both append to
 * the same list.
 */
#include "gdi/text_layout.h"

#include "encoding/cp932.h"

namespace gdi {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

void BreakParagraph(std::string_view text, size_t begin, int height, int maxWidth,
                    std::vector<LineSpan>& lines) {
    const size_t end = text.size();
    size_t lineStart = begin;
    for (;;) {
        int x = 0;
        // The line would end at breakEnd and the next begin at breakNext; they differ by the space
        // that is dropped.
        size_t breakEnd = kNone;
        size_t breakNext = kNone;
        bool previousDouble = false;
        bool wrapped = false;
        for (size_t pos = lineStart; pos < end && !wrapped;) {
            const size_t charStart = pos;
            const size_t bytes = CharBytes(text, pos);
            pos += bytes;
            const bool isDouble = bytes == 2;
            const bool isSpace = !isDouble && text[charStart] == ' ';
            const int advance = Advance(bytes, height);
            if (isSpace) {
                if (x + advance > maxWidth) {
                    lines.push_back({lineStart, charStart});
                    lineStart = pos;
                    wrapped = true;
                    continue;
                }
                breakEnd = charStart;
                breakNext = pos;
            } else {
                // A break is allowed before this character if it or the one before is double-byte,
                // but not at the line's start, which would give an empty line.
                if (charStart > lineStart && (isDouble || previousDouble)) {
                    breakEnd = charStart;
                    breakNext = charStart;
                }
                // At height 16 and maxWidth 40, "ab cde" reaches 48 at the 'e', so the line
                // becomes bytes 0 to 2 and the next starts at 3. Without a remembered break the
                // character is kept and the line overflows.
                if (x + advance > maxWidth && breakNext != kNone && breakNext > lineStart) {
                    lines.push_back({lineStart, breakEnd});
                    lineStart = breakNext;
                    wrapped = true;
                    continue;
                }
            }
            x += advance;
            previousDouble = isDouble;
        }
        if (!wrapped) {
            // An empty paragraph also gets here and gives one empty span, so blank lines keep
            // their place.
            lines.push_back({lineStart, end});
            return;
        }
    }
}

}  // namespace

size_t CharBytes(std::string_view text, size_t pos) {
    size_t next = pos;
    cp932::DecodeNext(text, next);
    return next - pos;
}

int TextWidth(std::string_view text, int height) {
    int width = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t bytes = CharBytes(text, pos);
        width += Advance(bytes, height);
        pos += bytes;
    }
    return width;
}

void BreakLines(std::string_view text, int height, int maxWidth, bool wordBreak,
                std::vector<LineSpan>& lines) {
    lines.clear();
    size_t pos = 0;
    for (;;) {
        // No trail byte is a control character, so the breaks can be found byte by byte.
        size_t stop = pos;
        while (stop < text.size() && !IsLineBreak(text[stop]))
            ++stop;
        // Only the end is cut off, so that the offsets stored in the spans still count from the
        // start of the whole text.
        std::string_view paragraph = text.substr(0, stop);
        if (wordBreak) {
            BreakParagraph(paragraph, pos, height, maxWidth, lines);
        } else {
            lines.push_back({pos, stop});
        }
        // This test comes after the push, so empty text gives one empty line, and text ending in a
        // line break gives an empty last one.
        if (stop >= text.size()) return;
        pos = stop + 1;
        if (text[stop] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
}

}  // namespace gdi
