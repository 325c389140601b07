// The links between the services that the base layers hand out without naming the services
// above them: the COM classes of CoCreateInstance and DirectDraw's Direct3D interfaces, device
// contexts and queued drawing.
#include "d3d/d3d.h"
#include "d3d/texture_bridge.h"
#include "ddraw/bridges.h"
#include "dmusic/dmusic.h"
#include "gdi/surface_dc.h"
#include "raster/raster.h"
#include "win32/com.h"

namespace win32 {

std::span<const ClassFactory> ComClassFactories() {
    static constexpr ClassFactory kFactories[] = {dmusic::CreateInstance};
    return kFactories;
}

}  // namespace win32

namespace ddraw {

IUnknown* QueryDirect3D(IDirectDraw* directDraw, REFIID iid) {
    return iid == IID_IDirect3D2 ? d3d::CreateDirect3D(directDraw) : nullptr;
}

IUnknown* QuerySurfaceDirect3D(IDirectDrawSurface* surface, REFIID iid) {
    return iid == IID_IDirect3DTexture2 ? d3d::CreateTextureInterface(surface) : nullptr;
}

HDC CreateSurfaceDC(uint16_t* pixels, int width, int height, int pitchBytes) {
    return gdi::CreateSurfaceDC({pixels, width, height, pitchBytes});
}

void ReleaseSurfaceDC(HDC dc) {
    gdi::ReleaseSurfaceDC(dc);
}

void FinishDrawing() {
    raster::Finish();
}

}  // namespace ddraw
