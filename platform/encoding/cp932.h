#pragma once
// Code page 932 (Shift_JIS as Windows has it): the encoding of every text of the game and the
// patcher. Text leaves the programs (fonts, message boxes, logs) as UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

namespace cp932 {

// True for the first byte of a two-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The Unicode code point of the character at text[pos]; advances pos past it. A sequence the
// code page does not define gives U+FFFD.
char32_t DecodeNext(std::string_view text, size_t& pos);

// The whole text as UTF-8.
std::string ToUtf8(std::string_view text);

// UTF-8 to code page 932; characters it lacks become '?'.
std::string FromUtf8(std::string_view utf8);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace cp932
