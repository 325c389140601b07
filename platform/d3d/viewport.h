#pragma once
// A Direct3D viewport: the area of the target that clip space lands on.
#include "d3d/d3d_object.h"
#include "raster/raster.h"

namespace d3d {

class Viewport final : public Object<IDirect3DViewport2> {
public:
    explicit Viewport(const raster::Viewport& area) : area_(area) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    const raster::Viewport& Area() const { return area_; }

private:
    raster::Viewport area_;
};

}  // namespace d3d
