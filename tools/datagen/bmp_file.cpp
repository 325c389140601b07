/*
 * Turns pictures into the bytes of uncompressed Windows bitmaps, with 24 bits or 8 bits per pixel.
 * ToIndexed reduces a colour picture to a palette with the key in entry 0, and its result can go
 * straight to EncodeBmp8. Both encoders write the headers first, which also checks the size, and
 * then the rows from the bottom up.
 */
#include "bmp_file.h"

#include <algorithm>
#include <stdexcept>

#include "byte_writer.h"

namespace datagen {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

void PutHeaders(Bytes& out, int width, int height, int bits, uint32_t paletteBytes) {
    // A 24-bit row of 4 pixels has 12 bytes and passes; one of 5 has 15 and throws, as no padding
    // is written.
    if (width <= 0 || height <= 0 || (width * bits / 8) % 4 != 0)
        throw std::invalid_argument("bitmap rows must be a multiple of four bytes");
    // A 256 by 256 picture of 8 bits has its pixels at 14 + 40 + 1024 = 1078 and a file size of
    // 66614.
    uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    uint32_t imageBytes = static_cast<uint32_t>(width * height * bits / 8);
    PutTag(out, "BM");
    AppendLE32(out, offBits + imageBytes);
    AppendLE32(out, 0);
    AppendLE32(out, offBits);
    AppendLE32(out, kInfoHeaderSize);
    AppendLE32(out, static_cast<uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, which the encoders must
    // keep to.
    AppendLE32(out, static_cast<uint32_t>(height));
    AppendLE16(out, 1);
    AppendLE16(out, static_cast<uint32_t>(bits));
    AppendLE32(out, 0);  // BI_RGB
    AppendLE32(out, imageBytes);
    AppendLE32(out, 2835);  // 72 dpi
    AppendLE32(out, 2835);
    AppendLE32(out, paletteBytes / 4);
    AppendLE32(out, 0);
}

}  // namespace

IndexedPicture ToIndexed(const RgbPicture& picture, Rgb key) {
    // Bins of 4 bits per channel, the most used 255 of them becoming the palette (ties broken by
    // bin number, so the result is the same on every run); each entry is its bin's mean colour.
    struct Bin {
        uint64_t r = 0, g = 0, b = 0, count = 0;
        int id = 0;
    };
    std::vector<Bin> bins(4096);
    for (int i = 0; i < 4096; ++i)
        bins[static_cast<size_t>(i)].id = i;
    // The colour (200, 100, 50) has the high halves 12, 6 and 3 and falls into bin 0xC63, or 3171.
    auto binOf = [](const Rgb& p) { return ((p.r >> 4) << 8) | ((p.g >> 4) << 4) | (p.b >> 4); };
    for (const Rgb& p : picture.pixels) {
        if (p == key) continue;
        Bin& bin = bins[static_cast<size_t>(binOf(p))];
        bin.r += p.r;
        bin.g += p.g;
        bin.b += p.b;
        ++bin.count;
    }
    std::stable_sort(bins.begin(), bins.end(),
                     [](const Bin& a, const Bin& b) { return a.count > b.count; });
    IndexedPicture out{picture.width, picture.height, {}, {key}};
    for (const Bin& bin : bins) {
        // After sorting, the first empty bin means that the rest are empty too. The limit of 256
        // includes the key.
        if (bin.count == 0 || out.palette.size() == 256) break;
        Rgb mean{static_cast<uint8_t>(bin.r / bin.count), static_cast<uint8_t>(bin.g / bin.count),
                 static_cast<uint8_t>(bin.b / bin.count)};
        // Other colours can average to the key, as (9, 9, 9) and (11, 11, 11) do for (10, 10, 10).
        // Green then becomes 11, so that only entry 0 has the key's colour.
        if (mean == key) mean.g = static_cast<uint8_t>(mean.g ^ 1);
        out.palette.push_back(mean);
    }
    out.indices.reserve(picture.pixels.size());
    for (const Rgb& p : picture.pixels) {
        if (p == key) {
            out.indices.push_back(0);
            continue;
        }
        // A pixel other than the key has filled some bin, so entry 1 exists here. On equal
        // distance the lower entry, from the more used bin, wins.
        size_t best = 1;
        int bestDistance = 1 << 30;
        for (size_t i = 1; i < out.palette.size(); ++i) {
            int dr = p.r - out.palette[i].r, dg = p.g - out.palette[i].g,
                db = p.b - out.palette[i].b;
            int distance = 2 * dr * dr + 4 * dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        out.indices.push_back(static_cast<uint8_t>(best));
    }
    return out;
}

Bytes EncodeBmp24(const RgbPicture& picture) {
    Bytes out;
    PutHeaders(out, picture.width, picture.height, 24, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb& p = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            PutU8(out, p.b);
            PutU8(out, p.g);
            PutU8(out, p.r);
        }
    }
    return out;
}

Bytes EncodeBmp8(const IndexedPicture& picture) {
    if (picture.palette.empty() || picture.palette.size() > 256)
        throw std::invalid_argument("an 8-bit bitmap needs 1 to 256 palette colours");
    Bytes out;
    PutHeaders(out, picture.width, picture.height, 8, 256 * 4);
    for (size_t i = 0; i < 256; ++i) {
        // Unused entries are written as black, since the headers count 256 colours whatever the
        // palette's size.
        Rgb c = i < picture.palette.size() ? picture.palette[i] : Rgb{};
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
        PutU8(out, 0);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = &picture.indices[static_cast<size_t>(y * picture.width)];
        out.insert(out.end(), row, row + picture.width);
    }
    return out;
}

}  // namespace datagen
