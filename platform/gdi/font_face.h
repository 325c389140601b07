#pragma once
// The one FreeType face every font draws with, found through fontconfig, and its glyphs rendered
// once per pixel size and kept.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {

struct Glyph {
    int left = 0;  // from the pen position to the bitmap's first column
    int top = 0;   // from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> coverage;  // rows x width, 0 (none) to 255 (full)
};

class FontFace {
public:
    // Loaded on first use; a face that cannot be found or opened draws nothing.
    static FontFace& Shared();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Loaded() const;
    const std::string& File() const;
    // Rows from the top of a line of text `height` pixels high to its baseline.
    int Ascent(int height) const;
    bool HasGlyph(char32_t cp) const;
    // Rendered on the first request of this size and character, then served from the cache.
    const Glyph& GlyphOf(int height, char32_t cp);

private:
    FontFace();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gdi
