#include "d3d/device.h"

#include <algorithm>
#include <cstring>

#include "d3d/device_access.h"
#include "d3d/material.h"
#include "d3d/texture.h"
#include "d3d/viewport.h"
#include "ddraw/surface_access.h"
#include "host/faults.h"

namespace d3d {
namespace {

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

Device::Device(IDirectDrawSurface* surface) : surface_(surface) {
    std::memset(transform_, 0, sizeof(transform_));
    for (int i = 0; i < 4; ++i)
        transform_[i][i] = 1.0f;
}

HRESULT Device::QueryInterface(REFIID, void** object) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_GENERIC;
    inScene_ = true;
    return D3D_OK;
}

// The scene's draws are queued; its end draws them.
HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_GENERIC;
    inScene_ = false;
    raster::Finish();
    return D3D_OK;
}

HRESULT Device::SetCurrentViewport(LPDIRECT3DVIEWPORT2 viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    viewport_.Reset(viewport);
    return D3D_OK;
}

HRESULT Device::SetClipStatus(LPD3DCLIPSTATUS status) {
    if (!status) return D3DERR_INVALIDCALL;
    clipStatus_ = *status;
    return D3D_OK;
}

HRESULT Device::GetClipStatus(LPD3DCLIPSTATUS status) {
    if (!status) return D3DERR_INVALIDCALL;
    if (faults::ShouldFail("GetClipStatus")) return D3DERR_GENERIC;
    *status = clipStatus_;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
        case D3DRENDERSTATE_TEXTUREHANDLE:
            textureHandle_ = value;
            break;
        case D3DRENDERSTATE_TEXTUREPERSPECTIVE:
        case D3DRENDERSTATE_SPECULARENABLE:
            break;  // always perspective-correct; no specular light exists
        case D3DRENDERSTATE_ZENABLE:
            zEnable_ = value != 0;
            break;
        case D3DRENDERSTATE_ZWRITEENABLE:
            zWrite_ = value != 0;
            break;
        case D3DRENDERSTATE_SRCBLEND:
            srcBlend_ = value;
            break;
        case D3DRENDERSTATE_DESTBLEND:
            destBlend_ = value;
            break;
        case D3DRENDERSTATE_CULLMODE:
            cull_ = value;
            break;
        case D3DRENDERSTATE_ALPHABLENDENABLE:
            alphaBlend_ = value != 0;
            break;
        default:
            return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Device::SetLightState(D3DLIGHTSTATETYPE state, DWORD value) {
    if (state != D3DLIGHTSTATE_MATERIAL) return D3DERR_INVALIDCALL;
    materialHandle_ = value;
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEXTYPE vertexType, LPVOID vertices,
                              DWORD count, DWORD) {
    if (!vertices) return D3DERR_INVALIDCALL;
    if (type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLELIST) return D3DERR_INVALIDCALL;
    raster::Target target;
    if (!RenderTarget(target)) return D3DERR_GENERIC;
    raster::Viewport area{0, 0, static_cast<float>(target.width),
                          static_cast<float>(target.height)};
    scratch_.resize(count);
    if (vertexType == D3DVT_TLVERTEX) {
        ConvertTransformed(static_cast<const D3DTLVERTEX*>(vertices), count, area);
    } else if (vertexType == D3DVT_VERTEX) {
        if (viewport_.p) area = static_cast<Viewport*>(viewport_.p)->Area();
        ConvertUntransformed(static_cast<const D3DVERTEX*>(vertices), count);
    } else {
        return D3DERR_INVALIDCALL;
    }
    raster::Texture texture;
    raster::State state = CurrentState(target, texture);
    raster::Extents extents;
    if (type == D3DPT_TRIANGLESTRIP) {
        raster::QueueStrip(target, area, state, scratch_.data(), count, &extents);
    } else {
        raster::QueueTriangles(target, area, state, scratch_.data(), count, &extents);
    }
    if (!extents.Empty()) {
        clipStatus_.minx = std::min(clipStatus_.minx, extents.minX);
        clipStatus_.maxx = std::max(clipStatus_.maxx, extents.maxX);
        clipStatus_.miny = std::min(clipStatus_.miny, extents.minY);
        clipStatus_.maxy = std::max(clipStatus_.maxy, extents.maxY);
    }
    return D3D_OK;
}

bool Device::RenderTarget(raster::Target& target) const {
    ddraw::SurfaceView color;
    if (!ddraw::DrawingViewOf(surface_.p, color)) return false;
    target = raster::Target{};
    target.color = color.pixels;
    target.colorPitch = color.pitchBytes;
    target.width = color.width;
    target.height = color.height;
    ddraw::SurfaceView depth;
    if (ddraw::DrawingViewOf(ddraw::AttachedZBuffer(surface_.p), depth) &&
        depth.width == color.width && depth.height == color.height) {
        target.depth = depth.pixels;
        target.depthPitch = depth.pitchBytes;
    }
    return true;
}

void Device::SetTransform(const float (&m)[4][4]) {
    std::memcpy(transform_, m, sizeof(transform_));
}

raster::Blend Device::CurrentBlend() const {
    if (!alphaBlend_) return raster::Blend::kOpaque;
    if (srcBlend_ == D3DBLEND_ONE && destBlend_ == D3DBLEND_ONE) return raster::Blend::kAdd;
    if (srcBlend_ == D3DBLEND_ZERO && destBlend_ == D3DBLEND_SRCCOLOR) {
        return raster::Blend::kMultiply;
    }
    if (srcBlend_ == D3DBLEND_ONE && destBlend_ == D3DBLEND_ZERO) {
        return raster::Blend::kOpaque;
    }
    return raster::Blend::kAlpha;
}

raster::State Device::CurrentState(const raster::Target& target, raster::Texture& texture) const {
    raster::State state;
    state.zTest = zEnable_ && target.depth;
    state.zWrite = zEnable_ && zWrite_ && target.depth;
    state.blend = CurrentBlend();
    state.filter = raster::Filter::kNearest;
    state.cull = cull_ == D3DCULL_CW    ? raster::Cull::kClockwise
                 : cull_ == D3DCULL_CCW ? raster::Cull::kCounterClockwise
                                        : raster::Cull::kNone;
    if (Texture* t = Textures().Find(textureHandle_); t && t->View(texture)) {
        state.texture = &texture;
    }
    return state;
}

void Device::ConvertTransformed(const D3DTLVERTEX* in, DWORD count, const raster::Viewport& area) {
    for (DWORD i = 0; i < count; ++i) {
        const D3DTLVERTEX& t = in[i];
        float w = t.rhw > 0.0f ? 1.0f / t.rhw : 1.0f;
        raster::Vertex& v = scratch_[i];
        v.x = ((t.sx - area.left) / area.width * 2.0f - 1.0f) * w;
        v.y = (1.0f - (t.sy - area.top) / area.height * 2.0f) * w;
        v.z = t.sz * w;
        v.w = w;
        v.a = static_cast<float>((t.color >> 24) & 0xFF) / 255.0f;
        v.r = static_cast<float>((t.color >> 16) & 0xFF) / 255.0f;
        v.g = static_cast<float>((t.color >> 8) & 0xFF) / 255.0f;
        v.b = static_cast<float>(t.color & 0xFF) / 255.0f;
        v.u = t.tu;
        v.v = t.tv;
    }
}

// No lights exist: an untransformed vertex takes the current material's emissive colour.
void Device::ConvertUntransformed(const D3DVERTEX* in, DWORD count) {
    float r = 1, g = 1, b = 1, a = 1;
    if (const Material* m = Materials().Find(materialHandle_)) {
        r = Clamp01(m->Value().emissive.r);
        g = Clamp01(m->Value().emissive.g);
        b = Clamp01(m->Value().emissive.b);
        a = Clamp01(m->Value().diffuse.a);
    }
    const auto& m = transform_;
    for (DWORD i = 0; i < count; ++i) {
        const D3DVERTEX& p = in[i];
        raster::Vertex& v = scratch_[i];
        v.x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
        v.y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
        v.z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
        v.w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
        v.u = p.tu;
        v.v = p.tv;
    }
}

bool RenderTargetOf(IDirect3DDevice2* device, raster::Target& target) {
    return device && static_cast<Device*>(device)->RenderTarget(target);
}

void SetVertexTransform(IDirect3DDevice2* device, const float (&m)[4][4]) {
    if (device) static_cast<Device*>(device)->SetTransform(m);
}

}  // namespace d3d
