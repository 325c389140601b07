// Font objects: a font is its cell height; every font draws with the one shared face.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "host/faults.h"

namespace gdi {
namespace {

// A display context starts with the system font, whose cell is 16 pixels high.
constexpr int kDefaultFontHeight = 16;

std::vector<std::unique_ptr<Font>>& Fonts() {
    static std::vector<std::unique_ptr<Font>> fonts;
    return fonts;
}

const Font* FindFont(HGDIOBJ object) {
    if (object == &DefaultFont()) return &DefaultFont();
    for (auto& font : Fonts()) {
        if (font.get() == object) return font.get();
    }
    return nullptr;
}

}  // namespace

const Font& DefaultFont() {
    static const Font font{kDefaultFontHeight};
    return font;
}

const char* FaceFile() {
    return FontFace::Shared().File().c_str();
}

}  // namespace gdi

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    if (faults::ShouldFail("CreateFontA")) return nullptr;
    // A negative height asks for the character height; this face has no internal leading, so
    // both mean the same number of pixels. Zero asks for the default size.
    int cell = height == 0 ? gdi::kDefaultFontHeight : std::abs(height);
    auto& font = gdi::Fonts().emplace_back(std::make_unique<gdi::Font>(gdi::Font{cell}));
    gdi::FontFace::Shared();  // find the face now rather than on the first frame
    return reinterpret_cast<HFONT>(font.get());
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    gdi::DeviceContext* context = gdi::ContextOf(dc);
    if (!context) return nullptr;
    const gdi::Font* font = gdi::FindFont(object);
    if (!font) return nullptr;
    const gdi::Font* previous = context->font;
    context->font = font;
    return const_cast<gdi::Font*>(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& fonts = gdi::Fonts();
    auto it = std::find_if(fonts.begin(), fonts.end(),
                           [object](const auto& font) { return font.get() == object; });
    if (it == fonts.end()) return FALSE;
    gdi::DeselectFont(it->get());
    fonts.erase(it);
    return TRUE;
}
