/*
 * Text is laid out as a grey coverage map with a margin around it, and that map is painted onto
 * the canvas up to three times: blurred as a glow, dilated as an outline, then plain. Fontconfig
 * finds the font files and FreeType renders the glyphs, through two faces shared by all calls. A
 * face carries its current pixel size and last loaded glyph as state, so the size is set at the
 * start of each measuring or rendering pass. MeasureText and RenderCoverage advance the pen by the
 * same rule, which keeps the map as wide as its text.
 */
#include "lettering.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace datagen {
namespace {

std::string FindFontFile(const char* family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    FcChar8* found = nullptr;
    // FcFontMatch returns the closest font it has, even for an unknown family, so the family name
    // is compared to reject a substitute.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(found)) == family &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (file.empty())
        throw std::runtime_error(std::string("font \"") + family +
                                 "\" not found (Debian package fonts-ipafont-gothic)");
    return file;
}

class Face {
public:
    explicit Face(const char* family) {
        if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType failed to start");
        std::string file = FindFontFile(family);
        if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0)
            throw std::runtime_error("cannot open font " + file);
    }
    ~Face() {
        // The face belongs to the library, so it has to go first.
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    // The size stays set on the shared face, so a handle from an earlier call changes size too.
    FT_Face Get(int pixelHeight) {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelHeight));
        return face_;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// Both fonts are opened on the first call whichever style asks, so a missing one throws even if
// only the other is wanted. They stay open until the program exits.
Face& FaceFor(const TextStyle& style) {
    static Face fixed("IPAGothic");
    static Face proportional("IPAPGothic");
    return style.proportional ? proportional : fixed;
}

// Expects well-formed UTF-8 and does not validate it. A sequence cut off by the end of the text
// yields a code from the bytes present.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask strips the length bits of the lead byte. For E3 81 82, extra is 2 and the mask
        // 0x0F leaves 3; adding six bits twice gives 0xC1 and then 0x3042.
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Grey coverage of the whole text, with its origin at the em box's top-left.
struct Coverage {
    int width = 0, height = 0;
    std::vector<float> a;
};

Coverage RenderCoverage(std::string_view utf8, const TextStyle& style, int margin) {
    FT_Face face = FaceFor(style).Get(style.pixelHeight);
    // FreeType metrics are in 64ths of a pixel, so the shift by 6 gives whole pixels.
    int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    Coverage c;
    // MeasureText sets the size on this same face, but to the same value, so face is still right
    // for the loop below.
    c.width = MeasureText(utf8, style) + 2 * margin;
    c.height = style.pixelHeight + 2 * margin;
    c.a.assign(static_cast<size_t>(c.width * c.height), 0.0f);
    int penX = margin;
    for (char32_t code : DecodeUtf8(utf8)) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = penX + g->bitmap_left + static_cast<int>(col);
                // The baseline lies at margin + ascender, and bitmap_top counts upwards from it
                // while y runs down, hence the minus.
                int y = margin + ascender - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
                float v =
                    g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col] / 255.0f;
                float& dst = c.a[static_cast<size_t>(y * c.width + x)];
                // The maximum rather than the sum, so glyphs that overlap do not exceed full
                // coverage.
                dst = std::max(dst, v);
            }
        }
        // Added even when the bitmap is empty, which is how a space takes up room.
        penX += static_cast<int>(g->advance.x >> 6);
    }
    return c;
}

// The coverage grown by radius pixels (a round dilation).
Coverage Dilate(const Coverage& c, float radius) {
    Coverage out = c;
    int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= c.width || sy >= c.height) continue;
                    // Softens the rim of the disc: for radius 2, a neighbour 1 pixel away counts
                    // fully and one 2 away counts half.
                    float fall =
                        std::clamp(radius + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                    best = std::max(best, c.a[static_cast<size_t>(sy * c.width + sx)] * fall);
                }
            }
            out.a[static_cast<size_t>(y * c.width + x)] = best;
        }
    }
    return out;
}

// A box blur of the coverage over radius pixels, along rows and then columns.
Coverage Blur(const Coverage& c, float radius) {
    int r = std::max(1, static_cast<int>(std::lround(radius)));
    // Divides by the full window even at the borders, so cells outside count as empty and the blur
    // fades there.
    float scale = 1.0f / static_cast<float>(2 * r + 1);
    Coverage rows = c, out = c;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float sum = 0;
            for (int k = std::max(0, x - r); k <= std::min(c.width - 1, x + r); ++k)
                sum += c.a[static_cast<size_t>(y * c.width + k)];
            // With r = 1 a lone 1 becomes 1/3 in three cells here, and the column pass spreads it
            // to 1/9 over 3 x 3.
            rows.a[static_cast<size_t>(y * c.width + x)] = sum * scale;
        }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float sum = 0;
            for (int k = std::max(0, y - r); k <= std::min(c.height - 1, y + r); ++k)
                sum += rows.a[static_cast<size_t>(k * c.width + x)];
            out.a[static_cast<size_t>(y * c.width + x)] = sum * scale;
        }
    return out;
}

}  // namespace

int MeasureText(std::string_view utf8, const TextStyle& style) {
    FT_Face face = FaceFor(style).Get(style.pixelHeight);
    int width = 0;
    for (char32_t code : DecodeUtf8(utf8)) {
        // A character that fails to load adds no width, just as RenderCoverage skips it.
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    return width;
}

void DrawText(Canvas& canvas, float x, float y, std::string_view utf8, const TextStyle& style) {
    // Room for the wider of the two effects plus one pixel, since Blur and Dilate cannot spread
    // past the map's edge.
    int margin = static_cast<int>(std::ceil(std::max(style.outlineWidth, style.glowRadius))) + 1;
    Coverage text = RenderCoverage(utf8, style, margin);
    int ox = static_cast<int>(std::lround(x)) - margin,
        oy = static_cast<int>(std::lround(y)) - margin;
    auto paint = [&](const Coverage& c, const Colour& colour, bool additive) {
        for (int j = 0; j < c.height; ++j) {
            Colour rowColour = colour;
            // Compares addresses, not values, so the gradient applies to the letters alone even if
            // the glow or outline has an equal colour. This works because paint takes its colour
            // by reference.
            if (&colour == &style.colour && style.gradient) {
                // Runs over the em box without the margins: at a pixel height of 32, the row 16
                // below its top gets 0.5.
                float t =
                    std::clamp(static_cast<float>(j - margin) / style.pixelHeight, 0.0f, 1.0f);
                rowColour = Mix(style.colour, style.bottom, t);
            }
            for (int i = 0; i < c.width; ++i) {
                float a = c.a[static_cast<size_t>(j * c.width + i)];
                if (additive)
                    canvas.Add(ox + i, oy + j, rowColour, a);
                else
                    canvas.Blend(ox + i, oy + j, rowColour, a);
            }
        }
    };
    if (style.glowRadius > 0) {
        // Two half-radius passes give a smoother falloff than one box blur: a radius of 6 makes
        // two blurs of 3 that together reach 6 pixels.
        Coverage halo = Blur(Blur(text, style.glowRadius / 2), style.glowRadius / 2);
        for (float& a : halo.a)
            a = std::min(1.0f, a * 1.6f);
        paint(halo, style.glow, true);
    }
    // The dilated shape also covers the inside of the letters, so the text has to be painted after
    // it.
    if (style.outlineWidth > 0) paint(Dilate(text, style.outlineWidth), style.outline, false);
    paint(text, style.colour, false);
}

void DrawTextCentred(Canvas& canvas, float cx, float cy, std::string_view utf8,
                     const TextStyle& style) {
    // Centres the advance width and the em box, not the visible ink. DrawText rounds the half
    // pixels: width 101 at cx 160 starts at 109.5 and lands on 110.
    DrawText(canvas, cx - MeasureText(utf8, style) / 2.0f, cy - style.pixelHeight / 2.0f, utf8,
             style);
}

}  // namespace datagen
