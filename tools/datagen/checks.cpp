/*
 * Each check factory returns a closure that takes a whole file as bytes and answers with an empty
 * string if it is acceptable, or else with the first problem met. The bitmap checks and the two
 * pixel readers share ReadBmpLayout, which must succeed before PixelAt is called, since PixelAt
 * tests nothing itself. The closures hold copies of their factory's arguments, so they can outlive
 * the call that made them. Within a check the order of tests matters, because later reads rely on
 * sizes that earlier tests compared with the file length.
 */
#include "checks.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "byte_writer.h"
#include "dmusic/midi_file.h"

namespace datagen {
namespace {

struct BmpLayout {
    uint32_t offBits, width, height, bits;
};

// Fills layout and returns an empty string on success. After a failure layout may be partly filled
// and must not be used.
std::string ReadBmpLayout(const Bytes& b, BmpLayout& layout) {
    if (b.size() < 54) return "shorter than a bitmap header";
    uint32_t fileSize = GetLE32(b, 2);
    layout.offBits = GetLE32(b, 10);
    if (fileSize != b.size()) return "bfSize " + std::to_string(fileSize) + " is not the file size";
    if (layout.offBits < 54 || layout.offBits > fileSize) return "bfOffBits out of range";
    layout.width = GetLE32(b, 18);
    layout.height = GetLE32(b, 22);
    layout.bits = GetLE16(b, 28);
    if (layout.bits != 8 && layout.bits != 24) return "neither 8-bit nor 24-bit";
    // Row bytes are computed without padding, and widths that would need it are refused: 6 pixels
    // at 24 bits make 18 bytes and fail, 8 make 24 and pass. PixelAt relies on this to index rows
    // by width alone.
    uint64_t rowBytes = uint64_t{layout.width} * layout.bits / 8;
    if (rowBytes % 4 != 0) return "rows are not a multiple of four bytes";
    if (rowBytes * layout.height != fileSize - layout.offBits)
        return "pixel bytes do not match size";
    // The second condition keeps max_element off an empty range when the picture has no pixels.
    if (layout.bits == 8 && layout.offBits < fileSize) {
        // The palette fills the gap between the 54 header bytes and the pixels at four bytes an
        // entry: an offset of 1078 gives 1024 / 4 = 256 entries. Checking the highest index here
        // lets PixelAt look up colours without a test.
        uint32_t paletteEntries = (layout.offBits - 54) / 4;
        uint8_t highest = *std::max_element(b.begin() + layout.offBits, b.end());
        if (highest >= paletteEntries) return "pixel index beyond the palette";
    }
    return "";
}

Rgb PixelAt(const Bytes& b, const BmpLayout& layout, uint32_t x, uint32_t y) {
    // Rows are stored bottom up, so y = 0 of the upright picture is the last row in the file.
    size_t row = layout.height - 1 - y;
    if (layout.bits == 24) {
        size_t at = layout.offBits + (row * layout.width + x) * 3;
        // Both the pixels and the palette entries store blue first.
        return Rgb{b[at + 2], b[at + 1], b[at]};
    }
    size_t entry = 54 + size_t{b[layout.offBits + row * layout.width + x]} * 4;
    return Rgb{b[entry + 2], b[entry + 1], b[entry]};
}

std::string SizeProblem(const BmpLayout& layout, int width, int height) {
    if (layout.width == static_cast<uint32_t>(width) &&
        layout.height == static_cast<uint32_t>(height))
        return "";
    std::ostringstream s;
    s << layout.width << " x " << layout.height << " instead of " << width << " x " << height;
    return s.str();
}

bool IsPowerOfTwo(int v) {
    // Subtracting 1 clears the lowest set bit and sets those below it: 64 & 63 is 0, while 96 & 95
    // leaves 64.
    return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

bool ReadBmpPixel(const Bytes& bytes, int x, int y, Rgb& colour) {
    BmpLayout layout;
    // Negative coordinates are ruled out before the casts, which would turn them into huge
    // unsigned values.
    if (!ReadBmpLayout(bytes, layout).empty() || x < 0 || y < 0 ||
        static_cast<uint32_t>(x) >= layout.width || static_cast<uint32_t>(y) >= layout.height)
        return false;
    colour = PixelAt(bytes, layout, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    return true;
}

bool DecodeBmp(const Bytes& bytes, RgbPicture& picture) {
    BmpLayout layout;
    // Returning before the first assignment leaves the caller's picture as it was.
    if (!ReadBmpLayout(bytes, layout).empty()) return false;
    picture.width = static_cast<int>(layout.width);
    picture.height = static_cast<int>(layout.height);
    picture.pixels.clear();
    picture.pixels.reserve(size_t{layout.width} * layout.height);
    for (uint32_t y = 0; y < layout.height; ++y)
        for (uint32_t x = 0; x < layout.width; ++x)
            picture.pixels.push_back(PixelAt(bytes, layout, x, y));
    return true;
}

FileCheck BmpCheck(int width, int height) {
    return [=](const Bytes& b) {
        BmpLayout layout;
        std::string problem = ReadBmpLayout(b, layout);
        return problem.empty() ? SizeProblem(layout, width, height) : problem;
    };
}

FileCheck TextureCheck() {
    return [](const Bytes& b) {
        BmpLayout layout;
        std::string problem = ReadBmpLayout(b, layout);
        if (!problem.empty()) return problem;
        if (!IsPowerOfTwo(static_cast<int>(layout.width)) ||
            !IsPowerOfTwo(static_cast<int>(layout.height)) || layout.width > 256 ||
            layout.height > 256)
            return std::string("texture size is not a power of two up to 256");
        return std::string();
    };
}

FileCheck TexelCheck(float u, float v, Rgb colour) {
    FileCheck texture = TextureCheck();
    return [=](const Bytes& b) {
        std::string problem = texture(b);
        if (!problem.empty()) return problem;
        BmpLayout layout;
        // Read again because the texture check keeps its layout to itself; it has just accepted
        // these bytes, so the result needs no test.
        ReadBmpLayout(b, layout);
        // Scales to a texel and drops the fraction: u = 0.5 on a width of 64 picks column 32.
        auto x = static_cast<int>(u * static_cast<float>(layout.width));
        auto y = static_cast<int>(v * static_cast<float>(layout.height));
        Rgb found;
        ReadBmpPixel(b, x, y, found);
        if (found == colour) return std::string();
        std::ostringstream s;
        s << "texel (" << u << ", " << v << ") is " << int{found.r} << "," << int{found.g} << ","
          << int{found.b} << " instead of " << int{colour.r} << "," << int{colour.g} << ","
          << int{colour.b};
        return s.str();
    };
}

FileCheck WaveCheck() {
    return [](const Bytes& b) -> std::string {
        if (b.size() < 12 || !HasTag(b, 0, "RIFF") || !HasTag(b, 8, "WAVE"))
            return "not a RIFF WAVE file";
        if (GetLE32(b, 4) + 8 != b.size()) return "RIFF size is not the file size";
        bool haveFormat = false;
        uint32_t blockAlign = 1;
        // Walks the chunks in file order, skipping those with other tags, until data settles the
        // result.
        for (size_t at = 12; at + 8 <= b.size();) {
            uint32_t size = GetLE32(b, at + 4);
            size_t body = at + 8;
            // Tested before the body is read and before at moves past it.
            if (body + size > b.size()) return "chunk runs past the end";
            if (HasTag(b, at, "fmt ")) {
                // At least 16 bytes are needed, because the fields read below end at body + 16.
                if (size < 16 || size > 18) return "fmt chunk is not 16 to 18 bytes";
                uint32_t channels = GetLE16(b, body + 2), rate = GetLE32(b, body + 4);
                uint32_t align = GetLE16(b, body + 12), bits = GetLE16(b, body + 14);
                if (GetLE16(b, body) != 1) return "not PCM";
                if (channels < 1 || channels > 2 || (bits != 8 && bits != 16))
                    return "neither 8 nor 16 bits, mono or stereo";
                if (rate < 100 || rate > 200000) return "sample rate out of range";
                // A frame holds one sample per channel: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
                if (align != channels * bits / 8) return "block size does not match the format";
                blockAlign = align;
                haveFormat = true;
            } else if (HasTag(b, at, "data")) {
                if (!haveFormat) return "data chunk before the fmt chunk";
                if (size == 0 || size % blockAlign != 0)
                    return "data chunk empty or not whole frames";
                // Success ends the walk here, so chunks after data are not looked at.
                return "";
            }
            // Chunks start on even offsets: one with 5 bytes of data is followed by a pad byte
            // that its size does not count.
            at = body + size + (size & 1);
        }
        return "no data chunk";
    };
}

FileCheck MidiCheck() {
    return [](const Bytes& b) -> std::string {
        // MIDI numbers are big-endian, unlike those of RIFF. The header is 8 bytes of tag and
        // length plus the 6 tested for here, so the tracks start at 14.
        if (b.size() < 14 || !HasTag(b, 0, "MThd") || GetBE32(b, 4) != 6)
            return "not a Standard MIDI file";
        if (GetBE16(b, 8) != 1) return "not format 1";
        const uint32_t tracks = GetBE16(b, 10);
        if (tracks < 2) return "fewer than two tracks";
        // The chunks fill the file exactly; their events are read by the music loader itself.
        size_t at = 14;
        for (uint32_t t = 0; t < tracks; ++t) {
            if (at + 8 > b.size() || !HasTag(b, at, "MTrk")) return "track header missing";
            const uint32_t size = GetBE32(b, at + 4);
            if (at + 8 + size > b.size()) return "track runs past the end";
            at += 8 + size;
        }
        if (at != b.size()) return "bytes after the last track";
        dmusic::MidiSequence sequence;
        std::string error;
        if (!dmusic::ParseMidiFile(b.data(), b.size(), sequence, error)) return error;
        // A successful parse is not enough; these flags, filled in by the parser, make the check
        // stricter than loading.
        if (!sequence.everyTrackEnded) return "a track without its end or with data after it";
        if (!sequence.tempoGiven || !sequence.signatureGiven) return "no tempo or time signature";
        return "";
    };
}

FileCheck IniCheck(std::string section, std::vector<IniKey> keys) {
    return [=](const Bytes& b) -> std::string {
        std::istringstream in(std::string(b.begin(), b.end()));
        std::string line, current;
        std::vector<std::pair<std::string, long>> found;
        auto trim = [](std::string s) {
            // The cast matters because isspace is undefined for negative values, which a plain
            // char above 127 may have.
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
                s.pop_back();
            size_t i = 0;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            return s.substr(i);
        };
        while (std::getline(in, line)) {
            line = trim(line);
            if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
                // Sections sharing a name are treated as one, as just the current name is kept.
                current = trim(line.substr(1, line.size() - 2));
                continue;
            }
            size_t eq = line.find('=');
            if (current != section || eq == std::string::npos) continue;
            std::string value = trim(line.substr(eq + 1));
            // Digits alone qualify, so a sign or a trailing remark disqualifies the value. Nine
            // digits at most keeps stol in range even where long has 32 bits: 999999999 is below
            // 2147483647.
            if (!value.empty() && value.size() < 10 &&
                std::all_of(value.begin(), value.end(), ::isdigit))
                found.emplace_back(trim(line.substr(0, eq)), std::stol(value));
        }
        for (const IniKey& key : keys) {
            // With a repeated key the first integer value counts. The name must match exactly,
            // including case.
            auto at = std::find_if(found.begin(), found.end(),
                                   [&](const auto& f) { return f.first == key.name; });
            if (at == found.end())
                return "no integer \"" + key.name + "\" in section \"" + section + "\"";
            if (at->second < key.lowest || at->second > key.highest)
                return "\"" + key.name + "\" is " + std::to_string(at->second) + ", outside " +
                       std::to_string(key.lowest) + " to " + std::to_string(key.highest);
        }
        return "";
    };
}

}  // namespace datagen
