#include "d3drm/rm_viewport.h"

#include <algorithm>
#include <cmath>

#include "host/faults.h"

namespace rm {
namespace {

uint16_t Rgb565(D3DCOLOR c) {
    const DWORD r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void ToMatrix4(const Affine& a, float (&m)[4][4]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r][c] = a.m[r][c];
        m[r][3] = 0;
    }
    m[3][0] = a.t.x;
    m[3][1] = a.t.y;
    m[3][2] = a.t.z;
    m[3][3] = 1;
}

void Multiply(const float (&a)[4][4], const float (&b)[4][4], float (&out)[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[r][k] * b[k][c];
            out[r][c] = sum;
        }
    }
}

float Channel(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

// Device ------------------------------------------------------------------------------------

std::span<const IID> DeviceImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject};
    return kIds;
}

DeviceImpl::DeviceImpl(IDirect3DDevice2* device, int width, int height)
    : device_(device), width_(width), height_(height) {}

DeviceImpl::~DeviceImpl() = default;

HRESULT DeviceImpl::SetQuality(D3DRMRENDERQUALITY quality) {
    if (faults::ShouldFail("IDirect3DRMDevice::SetQuality")) return D3DRMERR_BADVALUE;
    quality_ = quality;
    return D3DRM_OK;
}

HRESULT DeviceImpl::SetTextureQuality(D3DRMTEXTUREQUALITY quality) {
    if (faults::ShouldFail("IDirect3DRMDevice::SetTextureQuality")) return D3DRMERR_BADVALUE;
    if (quality != D3DRMTEXTURE_NEAREST && quality != D3DRMTEXTURE_LINEAR) return D3DRMERR_BADVALUE;
    filter_ = quality == D3DRMTEXTURE_LINEAR ? raster::Filter::kBilinear : raster::Filter::kNearest;
    return D3DRM_OK;
}

HRESULT DeviceImpl::Update() {
    raster::Finish();
    return D3DRM_OK;
}

// One buffer or two: the viewports draw into the Direct3D device's own target either way.
HRESULT DeviceImpl::SetBufferCount(DWORD count) {
    if (faults::ShouldFail("IDirect3DRMDevice::SetBufferCount")) return D3DRMERR_BADVALUE;
    return count == 0 ? D3DRMERR_BADVALUE : D3DRM_OK;
}

// Blended faces are always drawn last and sorted; the flags are kept, not consulted.
HRESULT DeviceImpl::SetRenderMode(DWORD flags) {
    if (faults::ShouldFail("IDirect3DRMDevice2::SetRenderMode")) return D3DRMERR_BADVALUE;
    renderMode_ = flags;
    return D3DRM_OK;
}

// User visuals ------------------------------------------------------------------------------

std::span<const IID> UserVisualImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject, IID_IDirect3DRMVisual};
    return kIds;
}

// Viewport ----------------------------------------------------------------------------------

std::span<const IID> ViewportImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject};
    return kIds;
}

ViewportImpl::ViewportImpl(DeviceImpl* device, FrameImpl* camera, const raster::Viewport& area,
                           IDirect3DViewport2* direct3d)
    : device_(device),
      camera_(camera),
      direct3d_(win32::ComPtr<IDirect3DViewport2>::Adopt(direct3d)),
      area_(area) {}

ViewportImpl::~ViewportImpl() = default;

HRESULT ViewportImpl::SetBack(D3DVALUE back) {
    if (!(back > front_)) return D3DRMERR_BADVALUE;
    back_ = back;
    return D3DRM_OK;
}

// A request of 0 or less takes the nearest front distance at which the depth of a room's far
// side (42 away, the back distance 100) still resolves as finely as the z-buffer stores it:
// nearer, the single-precision depth z / w, which crowds towards 1, rounds more coarsely than the
// buffer's steps. At the game's field of view the front rectangle then reaches 0.07 from the
// camera, short of the 0.2 at which the camera's collision holds it from walls.
constexpr float kNearestFront = 0.05f;

HRESULT ViewportImpl::SetFront(D3DVALUE front) {
    if (std::isnan(front)) return D3DRMERR_BADVALUE;
    if (front <= 0) front = kNearestFront;
    if (!(front < back_)) return D3DRMERR_BADVALUE;
    front_ = front;
    return D3DRM_OK;
}

HRESULT ViewportImpl::SetField(D3DVALUE field) {
    if (!(field > 0)) return D3DRMERR_BADVALUE;
    field_ = field;
    return D3DRM_OK;
}

HRESULT ViewportImpl::GetDirect3DViewport(LPDIRECT3DVIEWPORT* viewport) {
    if (viewport == nullptr) return D3DRMERR_BADVALUE;
    *viewport = direct3d_;
    if (direct3d_ == nullptr) return D3DRMERR_BADOBJECT;
    direct3d_->AddRef();
    return D3DRM_OK;
}

bool ViewportImpl::PrepareTarget() {
    if (!d3d::RenderTargetOf(device_->Direct3DDevice(), target_)) return false;
    target_.clip.left = std::max(0, static_cast<int>(area_.left));
    target_.clip.top = std::max(0, static_cast<int>(area_.top));
    target_.clip.right = std::min(target_.width, static_cast<int>(area_.left + area_.width));
    target_.clip.bottom = std::min(target_.height, static_cast<int>(area_.top + area_.height));
    return target_.clip.right > target_.clip.left && target_.clip.bottom > target_.clip.top;
}

HRESULT ViewportImpl::Clear() {
    if (faults::ShouldFail("IDirect3DRMViewport::Clear")) return D3DRMERR_BADVALUE;
    if (!PrepareTarget()) return D3DRM_OK;
    raster::Finish();  // what is queued into the target is drawn before it is cleared
    const uint16_t color = Rgb565(camera_->Root()->GetSceneBackground());
    for (int y = target_.clip.top; y < target_.clip.bottom; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target_.color) +
                                                static_cast<size_t>(y) * target_.colorPitch);
        std::fill(row + target_.clip.left, row + target_.clip.right, color);
        if (target_.depth) {
            auto* z = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target_.depth) +
                                                  static_cast<size_t>(y) * target_.depthPitch);
            std::fill(z + target_.clip.left, z + target_.clip.right, uint16_t{0xFFFF});
        }
    }
    return D3DRM_OK;
}

// Camera space to clip space: x / field across the width, y / (field * height / width), depth
// from the front to the back distance.
raster::Vertex ViewportImpl::Project(Vec3 c) const {
    raster::Vertex v;
    const float aspect = area_.width > 0 ? area_.height / area_.width : 1.0f;
    v.x = c.x / field_;
    v.y = c.y / (field_ * aspect);
    v.z = (c.z - front_) * back_ / (back_ - front_);
    v.w = c.z;
    return v;
}

raster::Texture ViewportImpl::RasterTexture(const TextureImpl* texture) const {
    raster::Texture t;
    t.texels = texture->Texels().data();
    t.width = texture->Width();
    t.height = texture->Height();
    t.pitch = texture->Width() * 2;
    if (texture->Decal()) {
        const uint16_t key = texture->TransparentTexel();
        t.blackTransparent = key == 0;
        t.colorKeyed = key != 0;
        t.colorKey = key;
    }
    return t;
}

void ViewportImpl::Flush() {
    if (batch_.empty()) return;
    raster::State state;
    state.zTest = true;
    state.zWrite = true;
    state.blend = raster::Blend::kOpaque;
    state.filter = device_->Filter();
    state.cull = raster::Cull::kCounterClockwise;
    raster::Texture texture;
    if (batchTexture_) {
        texture = RasterTexture(batchTexture_);
        state.texture = &texture;
    }
    raster::Viewport viewport = area_;
    raster::QueueIndexed(target_, viewport, state, batch_.data(), batch_.size(),
                         batchIndexes_.data(), batchIndexes_.size());
    batch_.clear();
    batchIndexes_.clear();
    ++batchEpoch_;
}

// Faces from here on are drawn in this colour: a new colour starts a new epoch of slots.
void ViewportImpl::SetBatchColour(float r, float g, float b, float a) {
    const std::array<float, 4> colour{r, g, b, a};
    if (colour == batchColour_) return;
    batchColour_ = colour;
    ++batchEpoch_;
}

// The batch's copy of the mesh's vertex `index` in the batch colour, added when it has none.
uint32_t ViewportImpl::BatchVertex(uint32_t index) {
    if (batchSlotEpoch_[index] == batchEpoch_) return batchSlot_[index];
    raster::Vertex v = projected_[index];
    v.r = batchColour_[0], v.g = batchColour_[1], v.b = batchColour_[2], v.a = batchColour_[3];
    batchSlot_[index] = static_cast<uint32_t>(batch_.size());
    batchSlotEpoch_[index] = batchEpoch_;
    batch_.push_back(v);
    return batchSlot_[index];
}

void ViewportImpl::DrawMesh(const MeshBuilderImpl& mesh, const Affine& world) {
    const Affine toCamera = world * view_;
    const MeshGeometry& geometry = mesh.Geometry();
    const size_t count = geometry.positions.size();
    const bool textured = !geometry.textureCoords.empty();
    cameraSpace_.resize(count);
    projected_.resize(count);
    batchSlot_.resize(count);
    batchSlotEpoch_.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        cameraSpace_[i] = toCamera.TransformPoint(geometry.positions[i]);
        raster::Vertex& v = projected_[i];
        v = Project(cameraSpace_[i]);
        if (textured && i < geometry.textureCoords.size()) {
            v.u = geometry.textureCoords[i].u;
            v.v = geometry.textureCoords[i].v;
        }
    }

    for (const FaceImpl* face : mesh.Faces()) {
        const D3DCOLOR color = face->Color();
        float r, g, b;
        if (const MaterialImpl* material = face->Material()) {
            const Vec3 e = material->Emissive();
            r = e.x, g = e.y, b = e.z;
        } else {
            r = ((color >> 16) & 0xFF) / 255.0f;
            g = ((color >> 8) & 0xFF) / 255.0f;
            b = (color & 0xFF) / 255.0f;
        }
        const float a = ((color >> 24) & 0xFF) / 255.0f;
        const std::vector<uint32_t>& indices = face->Vertices();
        const float cr = Channel(r), cg = Channel(g), cb = Channel(b);
        if (a < 1.0f) {
            DeferFace(indices, face->Texture(), cr, cg, cb, a);
            continue;
        }
        if (face->Texture() != batchTexture_) {
            Flush();
            batchTexture_ = face->Texture();
        }
        if (indices.size() < 3) continue;
        SetBatchColour(cr, cg, cb, a);
        const uint32_t first = BatchVertex(indices[0]);
        uint32_t previous = BatchVertex(indices[1]);
        for (size_t i = 2; i < indices.size(); ++i) {
            const uint32_t next = BatchVertex(indices[i]);
            batchIndexes_.insert(batchIndexes_.end(), {first, previous, next});
            previous = next;
        }
    }
}

// A blended face, drawn after the opaque ones from the farthest to the nearest.
void ViewportImpl::DeferFace(const std::vector<uint32_t>& indices, const TextureImpl* texture,
                             float r, float g, float b, float a) {
    if (indices.size() < 3) return;  // nothing to draw, and no depth to sort it by
    auto vertex = [&](uint32_t index) {
        raster::Vertex v = projected_[index];
        v.r = r, v.g = g, v.b = b, v.a = a;
        return v;
    };
    const size_t first = deferred_.size();
    for (size_t i = 1; i + 1 < indices.size(); ++i) {
        deferred_.push_back(vertex(indices[0]));
        deferred_.push_back(vertex(indices[i]));
        deferred_.push_back(vertex(indices[i + 1]));
    }
    float depth = 0;
    for (uint32_t index : indices)
        depth += cameraSpace_[index].z;
    depth /= static_cast<float>(indices.size());
    deferredFaces_.push_back({depth, first, deferred_.size() - first, texture});
}

void ViewportImpl::DrawUserVisual(UserVisualImpl& visual, const Affine& world) {
    Flush();
    if (visual.Call(D3DRMUSERVISUAL_CANSEE, device_, this) == 0) return;
    const float aspect = area_.width > 0 ? area_.height / area_.width : 1.0f;
    const float depthScale = back_ / (back_ - front_);
    const float projection[4][4] = {{1 / field_, 0, 0, 0},
                                    {0, 1 / (field_ * aspect), 0, 0},
                                    {0, 0, depthScale, 1},
                                    {0, 0, -front_ * depthScale, 0}};
    float toCamera[4][4];
    ToMatrix4(world * view_, toCamera);
    float m[4][4];
    Multiply(toCamera, projection, m);
    d3d::SetVertexTransform(device_->Direct3DDevice(), m);
    visual.Call(D3DRMUSERVISUAL_RENDER, device_, this);
}

void ViewportImpl::Walk(FrameImpl* frame, const Affine& parentWorld) {
    const Affine world = frame->Local() * parentWorld;
    for (IDirect3DRMVisual* visual : frame->Visuals()) {
        if (auto* mesh = dynamic_cast<MeshBuilderImpl*>(visual)) {
            DrawMesh(*mesh, world);
        } else if (auto* user = dynamic_cast<UserVisualImpl*>(visual)) {
            DrawUserVisual(*user, world);
        }
    }
    // By index, each child held while it is drawn: a callback may change the tree.
    for (size_t i = 0; i < frame->Children().size(); ++i) {
        const win32::ComPtr<FrameImpl> child(frame->Children()[i]);
        Walk(child, world);
    }
}

void ViewportImpl::DrawDeferred() {
    std::stable_sort(deferredFaces_.begin(), deferredFaces_.end(),
                     [](const Deferred& a, const Deferred& b) { return a.depth > b.depth; });
    raster::State state;
    state.zTest = true;
    state.zWrite = false;
    state.blend = raster::Blend::kAlpha;
    state.filter = device_->Filter();
    state.cull = raster::Cull::kCounterClockwise;
    const raster::Viewport viewport = area_;
    for (const Deferred& face : deferredFaces_) {
        raster::Texture texture;
        state.texture = nullptr;
        if (face.texture) {
            texture = RasterTexture(face.texture);
            state.texture = &texture;
        }
        raster::QueueTriangles(target_, viewport, state, deferred_.data() + face.first, face.count);
    }
    deferred_.clear();
    deferredFaces_.clear();
}

HRESULT ViewportImpl::Render(LPDIRECT3DRMFRAME scene) {
    if (faults::ShouldFail("IDirect3DRMViewport::Render")) return D3DRMERR_BADVALUE;
    FrameImpl* root = ImplOf<FrameImpl>(scene);
    if (root == nullptr) return D3DRMERR_BADOBJECT;
    if (!PrepareTarget()) return D3DRM_OK;
    view_ = camera_->World().Inverse();
    batch_.clear();
    batchIndexes_.clear();
    batchTexture_ = nullptr;
    const win32::ComPtr<FrameImpl> held(root);
    const Affine parentWorld = root->Parent() ? root->Parent()->World() : Affine{};
    Walk(root, parentWorld);
    Flush();
    DrawDeferred();
    return D3DRM_OK;
}

}  // namespace rm
