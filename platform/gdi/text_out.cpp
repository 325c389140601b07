// TextOutA and DrawTextA: glyphs of the shared face blended into the context's RGB565 pixels.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding/cp932.h"
#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "gdi/text_layout.h"
#include "host/faults.h"

namespace gdi {
namespace {

// Right and bottom are the first column and row outside; a left edge at or past the right one
// means an empty area, and likewise for top and bottom.
struct Clip {
    int left;
    int top;
    int right;
    int bottom;
};

struct Color565 {
    uint32_t r;  // 0..31
    uint32_t g;  // 0..63
    uint32_t b;  // 0..31
};

// A COLORREF has red in its low byte. The low bits of each channel are dropped: RGB(255, 128, 0)
// becomes 31, 32, 0.
Color565 ToColor565(COLORREF color) {
    return {(color & 0xFF) >> 3, (color >> 8 & 0xFF) >> 2, (color >> 16 & 0xFF) >> 3};
}

uint16_t Pack(const Color565& c) {
    return static_cast<uint16_t>(c.r << 11 | c.g << 5 | c.b);
}

// Each channel is a weighted mean, with 127 added to round to the nearest value: red 31 over 0 at
// alpha 128 gives (3968 + 127) / 255 = 16. The weights add up to 255, so no channel can spill into
// its neighbour's bits.
uint16_t Blend(uint16_t dst, const Color565& src, uint32_t alpha) {
    if (alpha >= 255) return Pack(src);
    const uint32_t keep = 255 - alpha;
    const uint32_t r = (src.r * alpha + (dst >> 11) * keep + 127) / 255;
    const uint32_t g = (src.g * alpha + (dst >> 5 & 0x3F) * keep + 127) / 255;
    const uint32_t b = (src.b * alpha + (dst & 0x1F) * keep + 127) / 255;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// The pitch counts bytes, not pixels, and may include padding, so the step is made on a byte
// pointer.
uint16_t* Row(const SurfacePixels& surface, int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(surface.pixels) +
                                       static_cast<ptrdiff_t>(y) * surface.pitchBytes);
}

Clip SurfaceClip(const SurfacePixels& surface) {
    return {0, 0, surface.width, surface.height};
}

// Rectangles that do not meet give edges that touch or cross, which DrawRun takes as empty.
Clip Intersect(const Clip& a, const Clip& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void FillRect(const SurfacePixels& surface, int left, int top, int right, int bottom,
              const Clip& clip, uint16_t pixel) {
    left = std::max(left, clip.left);
    top = std::max(top, clip.top);
    right = std::min(right, clip.right);
    bottom = std::min(bottom, clip.bottom);
    // std::fill needs an ordered range, so crossed edges must stop here; crossed rows simply end
    // the loop below.
    if (left >= right) return;
    for (int y = top; y < bottom; ++y) {
        uint16_t* row = Row(surface, y);
        std::fill(row + left, row + right, pixel);
    }
}

// The point (x, y) is the bitmap's unclipped corner, and coverage is indexed from it: with x = -3
// and a clip starting at 0, the first pixel drawn takes column 3. An empty glyph runs no loop.
void BlitGlyph(const SurfacePixels& surface, const Glyph& glyph, int x, int y, const Clip& clip,
               const Color565& color) {
    const int x0 = std::max(x, clip.left);
    const int x1 = std::min(x + glyph.width, clip.right);
    const int y0 = std::max(y, clip.top);
    const int y1 = std::min(y + glyph.rows, clip.bottom);
    for (int py = y0; py < y1; ++py) {
        uint16_t* row = Row(surface, py);
        const uint8_t* coverage = glyph.coverage.data() + (py - y) * glyph.width;
        for (int px = x0; px < x1; ++px) {
            const uint8_t alpha = coverage[px - x];
            if (alpha != 0) row[px] = Blend(row[px], color, alpha);
        }
    }
}

// One line of text from (x, y), its top; `underlined` marks the bytes that begin an underlined
// character (the mnemonic prefixes of DrawTextA), or is null.
void DrawRun(const DeviceContext& dc, int x, int y, std::string_view text, const Clip& area,
             const uint8_t* underlined) {
    // The caller's area may reach beyond the surface; this intersection is what keeps every write
    // inside the pixels.
    const Clip clip = Intersect(area, SurfaceClip(dc.surface));
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    const int height = dc.font->height;
    // The background must be filled before any glyph, since glyph edges blend with the pixels
    // already there.
    if (dc.backMode == OPAQUE) {
        FillRect(dc.surface, x, y, x + TextWidth(text, height), y + height, clip,
                 Pack(ToColor565(dc.backColor)));
    }
    FontFace& face = FontFace::Shared();
    const Color565 color = ToColor565(dc.textColor);
    const int baseline = y + face.Ascent(height);
    int pen = x;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t cp = cp932::DecodeNext(text, pos);
        const int advance = Advance(pos - start, height);
        // Control characters and DEL draw no glyph but still move the pen, in step with TextWidth.
        if (cp >= 0x20 && cp != 0x7F) {
            const Glyph& glyph = face.GlyphOf(height, cp);
            BlitGlyph(dc.surface, glyph, pen + glyph.left, baseline - glyph.top, clip, color);
        }
        // The bar is one pixel high and spans the character's whole advance, so neighbouring
        // underlines join.
        if (underlined && underlined[start]) {
            FillRect(dc.surface, pen, baseline + 1, pen + advance, baseline + 2, clip, Pack(color));
        }
        pen += advance;
    }
}

// DrawTextA's text with its mnemonic prefixes taken out: "&x" underlines x, "&&" is one '&'.
// No trail byte is '&', so the prefixes can be found byte by byte.
struct PrefixedText {
    std::string text;
    std::vector<uint8_t> underlined;

    // Keeps one flag per byte of the stripped text: "&File && x" becomes "File & x" with only the
    // flag of 'F' set. For a two-byte character the lead byte alone is flagged, which is where
    // DrawRun looks. A single '&' at the end disappears.
    void Assign(std::string_view source) {
        text.clear();
        underlined.clear();
        bool underlineNext = false;
        for (size_t i = 0; i < source.size(); ++i) {
            if (source[i] == '&') {
                if (i + 1 < source.size() && source[i + 1] == '&') {
                    ++i;
                } else {
                    underlineNext = true;
                    continue;
                }
            }
            text.push_back(source[i]);
            underlined.push_back(underlineNext ? 1 : 0);
            underlineNext = false;
        }
    }
};

// Reused by every call, so that drawing costs no allocation once the buffers have grown.
PrefixedText& DrawTextScratch() {
    // There is one instance for the whole program, and DrawTextA holds views into it while
    // drawing, so its calls must not overlap.
    static PrefixedText scratch;
    return scratch;
}

std::vector<LineSpan>& LineScratch() {
    static std::vector<LineSpan> lines;
    return lines;
}

}  // namespace
}  // namespace gdi

COLORREF SetTextColor(HDC dc, COLORREF color) {
    gdi::DeviceContext* context = gdi::ContextOf(dc);
    if (!context) return CLR_INVALID;
    // Dropping the top byte means that a stored colour, returned later as the previous one, cannot
    // be mistaken for CLR_INVALID.
    return std::exchange(context->textColor, color & 0xFFFFFF);
}

int SetBkMode(HDC dc, int mode) {
    gdi::DeviceContext* context = gdi::ContextOf(dc);
    // Both modes are nonzero, so 0 can stand for failure; an unknown mode leaves the context
    // unchanged.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(context->backMode, mode);
}

UINT SetTextAlign(HDC dc, UINT align) {
    gdi::DeviceContext* context = gdi::ContextOf(dc);
    if (!context) return GDI_ERROR;
    return std::exchange(context->align, align);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    gdi::DeviceContext* context = gdi::ContextOf(dc);
    if (!context || length < 0 || (length > 0 && !text)) return FALSE;
    if (faults::ShouldFail("TextOutA")) return FALSE;
    // Null text gets this far only with length 0, and is replaced by an empty string.
    std::string_view line(text ? text : "", static_cast<size_t>(length));
    const int width = gdi::TextWidth(line, context->font->height);
    // TA_CENTER contains the bit of TA_RIGHT, so it serves as the mask and the whole value is
    // compared. With x = 100 and a width of 50, centred text starts at 75 and right-aligned text
    // at 50.
    switch (context->align & TA_CENTER) {
        case TA_CENTER:
            x -= width / 2;
            break;
        case TA_RIGHT:
            x -= width;
            break;
        default:
            break;
    }
    gdi::DrawRun(*context, x, y, line, gdi::SurfaceClip(context->surface), nullptr);
    return TRUE;
}

int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    gdi::DeviceContext* context = gdi::ContextOf(dc);
    if (!context || !rect || !text || length < -1) return 0;
    if (faults::ShouldFail("DrawTextA")) return 0;
    const size_t bytes = length == -1 ? std::strlen(text) : static_cast<size_t>(length);
    gdi::PrefixedText& prefixed = gdi::DrawTextScratch();
    prefixed.Assign(std::string_view(text, bytes));
    const int height = context->font->height;
    std::vector<gdi::LineSpan>& lines = gdi::LineScratch();
    // Lines are broken after the prefixes are taken out, so a removed '&' adds no width.
    gdi::BreakLines(prefixed.text, height, rect->right - rect->left, (format & DT_WORDBREAK) != 0,
                    lines);
    const gdi::Clip box{rect->left, rect->top, rect->right, rect->bottom};
    int y = rect->top;
    for (const gdi::LineSpan& line : lines) {
        std::string_view run(prefixed.text.data() + line.begin, line.end - line.begin);
        // The spans index the text and its flags alike, so both are moved to the same offset. The
        // context's alignment is not consulted: each line starts at the rectangle's left edge.
        gdi::DrawRun(*context, rect->left, y, run, box, prefixed.underlined.data() + line.begin);
        y += height;
    }
    // Lines clipped away below the rectangle count too: three lines at height 16 give 48, however
    // low the box. Empty text still gives one line's height.
    return y - rect->top;
}
