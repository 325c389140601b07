/*
 * Converts text between code page 932 and UTF-8 by way of Unicode code points. ToUtf8 decodes each
 * character through the included tables, and FromUtf8 looks code points up in a reverse map built
 * from those same tables. Bad or unmapped input does not stop a conversion: decoding gives U+FFFD,
 * and encoding gives '?' for what the map lacks.
 */
#include "encoding/cp932.h"

#include <unordered_map>

namespace cp932 {
namespace {

#include "cp932_table.inc"

constexpr char32_t kReplacement = 0xFFFD;

// The caller has checked that lead is a lead byte. Each one has 189 cells, and the leads from 0xE0
// continue at row 31, right after 0x9F: 0xE0 0x40 is cell 5859.
int DoubleIndex(uint8_t lead, uint8_t trail) {
    if (trail < 0x40 || trail > 0xFC) return -1;
    int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return row * 189 + (trail - 0x40);
}

char32_t DecodeUtf8Next(std::string_view s, size_t& pos) {
    auto b = static_cast<uint8_t>(s[pos++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return kReplacement;
    // Keeps the payload bits of the first byte: 0xE3 has two more bytes, so the mask is 0x0F and 3
    // remains.
    char32_t cp = b & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The offending byte is left unread and starts the next character.
        if (pos >= s.size() || (static_cast<uint8_t>(s[pos]) & 0xC0) != 0x80) return kReplacement;
        cp = cp << 6 | (static_cast<uint8_t>(s[pos++]) & 0x3F);
    }
    return cp;
}

const std::unordered_map<char32_t, uint16_t>& EncodeTable() {
    // Built once, on first use. Single bytes go in first, and emplace keeps an existing entry, so
    // they win over double-byte codes.
    static const std::unordered_map<char32_t, uint16_t> table = [] {
        std::unordered_map<char32_t, uint16_t> t;
        for (int b = 0; b < 256; ++b) {
            if (kCp932Single[b] != 0 && !IsLeadByte(static_cast<uint8_t>(b))) {
                t.emplace(kCp932Single[b], static_cast<uint16_t>(b));
            }
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<uint8_t>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                char16_t cp = kCp932Double[DoubleIndex(static_cast<uint8_t>(lead),
                                                       static_cast<uint8_t>(trail))];
                // The first (lowest) code of a character is its canonical form.
                if (cp != 0) t.emplace(cp, static_cast<uint16_t>(lead << 8 | trail));
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

char32_t DecodeNext(std::string_view text, size_t& pos) {
    auto byte = static_cast<uint8_t>(text[pos++]);
    if (!IsLeadByte(byte)) {
        char32_t cp = kCp932Single[byte];
        return (cp != 0 || byte == 0) ? cp : kReplacement;
    }
    if (pos >= text.size()) return kReplacement;
    int index = DoubleIndex(byte, static_cast<uint8_t>(text[pos]));
    // An invalid trail byte is not consumed: 0x81 0x0A gives U+FFFD, and 0x0A is then decoded by
    // itself.
    if (index < 0) return kReplacement;
    ++pos;
    char32_t cp = kCp932Double[index];
    return cp != 0 ? cp : kReplacement;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    // Sized for two-byte characters that grow to three; it is only a hint.
    out.reserve(text.size() * 3 / 2);
    for (size_t pos = 0; pos < text.size();)
        AppendUtf8(out, DecodeNext(text, pos));
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    const auto& table = EncodeTable();
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = DecodeUtf8Next(utf8, pos);
        auto it = table.find(cp);
        if (it == table.end()) {
            out += '?';
        } else if (it->second > 0xFF) {
            out += static_cast<char>(it->second >> 8);
            out += static_cast<char>(it->second & 0xFF);
        } else {
            out += static_cast<char>(it->second);
        }
    }
    return out;
}

}  // namespace cp932
