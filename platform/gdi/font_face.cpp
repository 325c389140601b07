/*
 * Fontconfig turns one fixed family name into a font file, FreeType opens that file as the shared
 * face, and glyphs rendered from it are cached by height and character. The look-up runs once, in
 * the constructor that Shared() triggers. If it fails, the face pointer stays null and the public
 * methods fall back on that, with an empty glyph or the full height as ascent. Rendering uses the
 * face's one size setting and one glyph slot, so each bitmap is copied out before the next is
 * loaded.
 */
#include "gdi/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "host/log.h"

namespace gdi {
namespace {

// The game asks for "ＭＳ ゴシック" only. IPAGothic has the same fixed pitch: a full-width
// character is one em wide, a half-width one half of it.
constexpr char kFamily[] = "IPAGothic";

struct FontconfigMatch {
    std::string file;
    std::string family;
    int index = 0;
};

// FcFontMatch gives the nearest installed font, which need not be the requested family, so the
// family it found is returned for the caller to compare. An empty file name means that no usable
// match was made.
FontconfigMatch MatchFamily(const char* family) {
    FontconfigMatch result;
    // A configuration of our own, freed after the one look-up the program makes.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) {
        FcConfigDestroy(config);
        return result;
    }
    // Matching needs both substitutions made on the pattern first: the configuration's rules, then
    // the defaults for whatever is still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &status);
    FcPatternDestroy(pattern);
    if (!match) {
        FcConfigDestroy(config);
        return result;
    }
    // These strings belong to the match pattern, so they must be copied into the result before it
    // is destroyed.
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        result.file = reinterpret_cast<const char*>(file);
    }
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily) {
        result.family = reinterpret_cast<const char*>(matchedFamily);
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &result.index);
    FcPatternDestroy(match);
    FcConfigDestroy(config);
    return result;
}

// The height fills the upper 32 bits and the code point the lower: height 16 and U+0041 give
// 0x0000001000000041.
uint64_t CacheKey(int height, char32_t cp) {
    return static_cast<uint64_t>(static_cast<uint32_t>(height)) << 32 | cp;
}

}  // namespace

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string file;
    // The pixel height now set on the face. 0 means none yet and equals no request, since GlyphOf
    // turns away heights below 1.
    int sizeSet = 0;
    // Rehashing does not move the elements of an unordered_map, so references returned by GlyphOf
    // stay valid while the cache grows.
    std::unordered_map<uint64_t, Glyph> glyphs;
    Glyph empty;

    ~Impl() {
        // The face must go first: closing the library also destroys its faces and would leave this
        // pointer dangling.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void Load() {
        FontconfigMatch match = MatchFamily(kFamily);
        if (match.file.empty()) {
            host::LogLine("gdi: no font found for %s; text is not drawn", kFamily);
            return;
        }
        if (match.family != kFamily) {
            host::LogLine("gdi: %s is not installed (fonts-ipafont-gothic); using %s", kFamily,
                          match.file.c_str());
        }
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Face(library, match.file.c_str(), match.index, &face) != 0) {
            host::LogLine("gdi: cannot open the font %s; text is not drawn", match.file.c_str());
            // The library may be open although the face failed. Resetting both pointers keeps the
            // destructor from freeing it again and marks the face as not loaded.
            if (library) FT_Done_FreeType(library);
            library = nullptr;
            face = nullptr;
            return;
        }
        file = match.file;
    }

    Glyph Render(int height, char32_t cp) {
        Glyph glyph;
        if (sizeSet != height) {
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) != 0) return glyph;
            sizeSet = height;
        }
        // A character the face lacks gives index 0, so the face's missing-glyph shape is rendered
        // for it.
        FT_UInt index = FT_Get_Char_Index(face, cp);
        // Embedded bitmaps are skipped, so the outline is rendered to one coverage byte per pixel,
        // the format the copy below relies on.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
            return glyph;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
        for (int row = 0; row < glyph.rows; ++row) {
            // Rows are stored top first whatever the sign of the pitch: with 10 rows and a pitch
            // of -16, row 0 is read at buffer + 144. Only the width is copied, which drops the
            // padding.
            const unsigned char* src = bitmap.pitch >= 0
                                           ? bitmap.buffer + row * bitmap.pitch
                                           : bitmap.buffer + (glyph.rows - 1 - row) * -bitmap.pitch;
            std::copy(src, src + glyph.width, glyph.coverage.begin() + row * glyph.width);
        }
        return glyph;
    }
};

FontFace& FontFace::Shared() {
    static FontFace face;
    return face;
}

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {
    impl_->Load();
}

FontFace::~FontFace() = default;

bool FontFace::Loaded() const {
    return impl_->face != nullptr;
}

const std::string& FontFace::File() const {
    return impl_->file;
}

// Divides the cell in the ratio of the ascender to the whole span, rounded to the nearest row. The
// descender is negative, so subtracting it adds: 880 and -120 at height 16 give (14080 + 500) /
// 1000 = 14.
int FontFace::Ascent(int height) const {
    if (!impl_->face) return height;
    long ascender = impl_->face->ascender;
    long span = ascender - impl_->face->descender;
    if (span <= 0) return height;
    return static_cast<int>((height * ascender + span / 2) / span);
}

bool FontFace::HasGlyph(char32_t cp) const {
    return impl_->face && FT_Get_Char_Index(impl_->face, cp) != 0;
}

const Glyph& FontFace::GlyphOf(int height, char32_t cp) {
    if (!impl_->face || height <= 0) return impl_->empty;
    uint64_t key = CacheKey(height, cp);
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;
    // A glyph that failed to render is stored as an empty one, so it is not tried again.
    return impl_->glyphs.emplace(key, impl_->Render(height, cp)).first->second;
}

}  // namespace gdi
