#include "gdi/surface_dc.h"

#include <map>
#include <memory>

namespace gdi {
namespace {

std::map<HDC, std::unique_ptr<SurfacePixels>>& Contexts() {
    static std::map<HDC, std::unique_ptr<SurfacePixels>> contexts;
    return contexts;
}

}  // namespace

HDC CreateSurfaceDC(const SurfacePixels& target) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return nullptr;
    auto owned = std::make_unique<SurfacePixels>(target);
    HDC dc = reinterpret_cast<HDC>(owned.get());
    Contexts()[dc] = std::move(owned);
    return dc;
}

void ReleaseSurfaceDC(HDC dc) {
    Contexts().erase(dc);
}

const SurfacePixels* SurfaceOf(HDC dc) {
    auto it = Contexts().find(dc);
    return it == Contexts().end() ? nullptr : it->second.get();
}

}  // namespace gdi
