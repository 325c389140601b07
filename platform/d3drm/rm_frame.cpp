#include "d3drm/rm_frame.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "d3drm/rm_array.h"
#include "host/faults.h"
#include "win32/ref_counted.h"

namespace rm {
namespace {

Vec3 ToVec(D3DVALUE x, D3DVALUE y, D3DVALUE z) {
    return {x, y, z};
}

D3DVECTOR ToD3D(Vec3 v) {
    return {v.x, v.y, v.z};
}

// Normalize(a) into `unit`, false where Normalize gives its fallback: the one test of a length
// that the orienting calls need, without taking the length of the result again.
bool UnitOf(Vec3 a, Vec3& unit) {
    const float length = Length(a);
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    unit = a * (1.0f / length);
    return true;
}

// Dot(up, z) for the unit `z`, as far as up - z * Dot(up, z) can tell. Against the up of an
// unturned reference, (0, 1, 0) to the bit, it is z.y: the other terms are signed zeros, and
// subtracting z times a zero from that up loses the zero's sign again.
float AlongUp(const Vec3& up, const Vec3& z) {
    const bool unitY =
        std::bit_cast<uint32_t>(up.x) == 0 && std::bit_cast<uint32_t>(up.z) == 0 && up.y == 1.0f;
    return unitY ? z.y : Dot(up, z);
}

using FrameArrayImpl = ObjectArray<IDirect3DRMFrameArray, IDirect3DRMFrame, FrameImpl>;

}  // namespace

std::span<const IID> FrameImpl::Interfaces() const {
    static constexpr IID kIds[] = {IID_IDirect3DRMObject, IID_IDirect3DRMVisual,
                                   IID_IDirect3DRMFrame, IID_IDirect3DRMFrame2};
    return kIds;
}

namespace {

// The number of the latest change of any frame's local matrix or parent.
uint64_t g_lastChange = 0;

}  // namespace

FrameImpl::FrameImpl() {
    Touch();
}

void FrameImpl::SetLocal(const Affine& local) {
    local_ = local;
    Touch();
}

FrameImpl::~FrameImpl() {
    for (FrameImpl* child : children_) {
        child->parent_ = nullptr;
        child->Touch();
    }
}

inline void FrameImpl::Touch() {
    changed_ = ++g_lastChange;
}

inline bool FrameImpl::ChainUnchangedSince(uint64_t stamp) const {
    if (stamp == g_lastChange) return true;
    for (const FrameImpl* f = this; f != nullptr; f = f->parent_) {
        if (f->changed_ > stamp) return false;
    }
    return true;
}

const Affine& FrameImpl::World() const {
    if (worldMade_ != 0 && ChainUnchangedSince(worldMade_)) return world_;
    world_ = local_;
    for (const FrameImpl* p = parent_; p != nullptr; p = p->parent_)
        world_ = world_ * p->local_;
    worldMade_ = g_lastChange;
    return world_;
}

// The translation row of each product in World() depends only on the one before and on the
// ancestor's matrix, so it is folded alone.
const Vec3& FrameImpl::WorldOrigin() const {
    if (worldMade_ != 0 && ChainUnchangedSince(worldMade_)) return world_.t;
    if (originMade_ != 0 && ChainUnchangedSince(originMade_)) return origin_;
    Vec3 origin = local_.t;
    for (const FrameImpl* p = parent_; p != nullptr; p = p->parent_) {
        // The scene root mostly keeps the identity: its products would change nothing but -0.
        origin = p->local_.IsIdentity() ? IdentityPoint(origin) : p->local_.TransformPoint(origin);
    }
    origin_ = origin;
    originMade_ = g_lastChange;
    return origin_;
}

const Affine& FrameImpl::WorldInverse() const {
    if (inverseMade_ != 0 && ChainUnchangedSince(inverseMade_)) return worldInverse_;
    worldInverse_ = World().Inverse();
    inverseMade_ = g_lastChange;
    return worldInverse_;
}

FrameImpl* FrameImpl::Root() {
    FrameImpl* frame = this;
    while (frame->parent_ != nullptr)
        frame = frame->parent_;
    return frame;
}

const Affine& FrameImpl::ReferenceWorld(LPDIRECT3DRMFRAME reference) {
    FrameImpl* frame = ImplOf<FrameImpl>(reference);
    return frame ? frame->World() : Root()->World();
}

bool FrameImpl::Attach(FrameImpl* child) {
    for (FrameImpl* p = this; p != nullptr; p = p->parent_) {
        if (p == child) return false;
    }
    win32::ComPtr<FrameImpl> held(child);
    if (child->parent_ != nullptr) child->parent_->Detach(child);
    child->parent_ = this;
    child->Touch();
    CountTurning(child->turning_);
    children_.push_back(std::move(held));
    return true;
}

void FrameImpl::Detach(FrameImpl* child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    const win32::ComPtr<FrameImpl> held = std::move(*it);  // released once it is off the list
    children_.erase(it);
    child->parent_ = nullptr;
    child->Touch();
    CountTurning(-child->turning_);
}

void FrameImpl::CountTurning(int delta) {
    if (delta == 0) return;
    for (FrameImpl* f = this; f != nullptr; f = f->parent_)
        f->turning_ += delta;
}

HRESULT FrameImpl::AddChild(LPDIRECT3DRMFRAME child) {
    if (faults::ShouldFail("IDirect3DRMFrame::AddChild")) return D3DRMERR_BADVALUE;
    FrameImpl* frame = ImplOf<FrameImpl>(child);
    if (frame == nullptr) return D3DRMERR_BADOBJECT;
    return Attach(frame) ? D3DRM_OK : D3DRMERR_BADVALUE;
}

HRESULT FrameImpl::DeleteChild(LPDIRECT3DRMFRAME child) {
    if (faults::ShouldFail("IDirect3DRMFrame::DeleteChild")) return D3DRMERR_BADVALUE;
    FrameImpl* frame = ImplOf<FrameImpl>(child);
    if (frame == nullptr || frame->parent_ != this) return D3DRMERR_BADVALUE;
    Detach(frame);
    return D3DRM_OK;
}

HRESULT FrameImpl::AddVisual(LPDIRECT3DRMVISUAL visual) {
    if (faults::ShouldFail("IDirect3DRMFrame::AddVisual")) return D3DRMERR_BADVALUE;
    if (visual == nullptr) return D3DRMERR_BADOBJECT;
    visuals_.emplace_back(visual);
    return D3DRM_OK;
}

// A visual that is not on the frame is left alone: the game removes whole model tables at once.
HRESULT FrameImpl::DeleteVisual(LPDIRECT3DRMVISUAL visual) {
    if (faults::ShouldFail("IDirect3DRMFrame::DeleteVisual")) return D3DRMERR_BADVALUE;
    const auto it = std::find(visuals_.begin(), visuals_.end(), visual);
    if (it == visuals_.end()) return D3DRM_OK;
    visuals_.erase(it);
    return D3DRM_OK;
}

HRESULT FrameImpl::GetChildren(LPDIRECT3DRMFRAMEARRAY* children) {
    if (children == nullptr) return D3DRMERR_BADVALUE;
    *children = nullptr;
    if (faults::ShouldFail("IDirect3DRMFrame::GetChildren")) return D3DRMERR_BADALLOC;
    *children = new FrameArrayImpl(children_);
    return D3DRM_OK;
}

HRESULT FrameImpl::GetParent(LPDIRECT3DRMFRAME* parent) {
    if (parent == nullptr) return D3DRMERR_BADVALUE;
    *parent = parent_;
    if (parent_ != nullptr) parent_->AddRef();
    return D3DRM_OK;
}

HRESULT FrameImpl::SetPosition(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z) {
    if (faults::ShouldFail("IDirect3DRMFrame::SetPosition")) return D3DRMERR_BADVALUE;
    const FrameImpl* frame = ImplOf<FrameImpl>(reference);
    const Vec3 v = ToVec(x, y, z);
    if (frame == this) {
        local_.t = local_.TransformPoint(v);
    } else if (frame != nullptr && frame == parent_) {
        local_.t = IdentityPoint(v);  // what ReferenceToParent's identity gives
    } else {
        local_.t = ReferenceToParent(reference).TransformPoint(v);
    }
    Touch();
    return D3DRM_OK;
}

HRESULT FrameImpl::GetPosition(LPDIRECT3DRMFRAME reference, LPD3DVECTOR position) {
    if (position == nullptr) return D3DRMERR_BADVALUE;
    const Vec3 world = WorldOrigin();
    *position = ToD3D(ReferenceWorldInverse(reference).TransformPoint(world));
    return D3DRM_OK;
}

const Affine& FrameImpl::ReferenceWorldInverse(LPDIRECT3DRMFRAME reference) {
    FrameImpl* frame = ImplOf<FrameImpl>(reference);
    return frame ? frame->WorldInverse() : Root()->WorldInverse();
}

const Affine& FrameImpl::ParentWorldInverse() const {
    static const Affine kRootInverse = Affine{}.Inverse();
    return parent_ ? parent_->WorldInverse() : kRootInverse;
}

// Relative to the parent or to itself the local matrix is written directly, so that a parent
// scaled to nothing (the ring menu opens from scale 0) does not lose its children's placement.
Affine FrameImpl::ReferenceToParent(LPDIRECT3DRMFRAME reference) {
    const FrameImpl* frame = ImplOf<FrameImpl>(reference);
    if (frame == this) return local_;
    if (frame != nullptr && frame == parent_) return Affine{};
    return ReferenceWorld(reference) * ParentWorldInverse();
}

// z the unit direction, y the up vector made perpendicular to it, x = y x z (left-handed); the
// axes are unit vectors in the space of `z` and `up` and reach the parent's space through
// `toParent`.
void FrameImpl::Orient(const Vec3& z, const Vec3& up, const Affine& toParent) {
    Vec3 y{0, 0, 0};
    if (!UnitOf(up - z * AlongUp(up, z), y)) {
        // Up along the direction: any perpendicular.
        const Vec3 candidates[] = {{0, 1, 0}, {1, 0, 0}};
        for (const Vec3 c : candidates) {
            if (UnitOf(c - z * Dot(c, z), y)) break;
        }
    }
    local_.SetRow(0, toParent.TransformVector(Cross(y, z)));
    local_.SetRow(1, toParent.TransformVector(y));
    local_.SetRow(2, toParent.TransformVector(z));
    Touch();
}

// The axes are unit vectors in the reference's coordinates: relative to the scene this removes
// the frame's own scale; relative to a scaled parent the frame keeps the parent's scale.
HRESULT FrameImpl::SetOrientation(LPDIRECT3DRMFRAME reference, D3DVALUE dx, D3DVALUE dy,
                                  D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz) {
    if (faults::ShouldFail("IDirect3DRMFrame::SetOrientation")) return D3DRMERR_BADVALUE;
    Vec3 z;
    if (!UnitOf(ToVec(dx, dy, dz), z)) return D3DRMERR_BADVALUE;
    Orient(z, ToVec(ux, uy, uz), ReferenceToParent(reference));
    return D3DRM_OK;
}

HRESULT FrameImpl::GetOrientation(LPDIRECT3DRMFRAME reference, LPD3DVECTOR direction,
                                  LPD3DVECTOR up) {
    if (direction == nullptr || up == nullptr) return D3DRMERR_BADVALUE;
    const Affine& world = World();
    const Affine& inverse = ReferenceWorldInverse(reference);
    *direction = ToD3D(Normalize(inverse.TransformVector(world.Row(2))));
    *up = ToD3D(Normalize(inverse.TransformVector(world.Row(1))));
    return D3DRM_OK;
}

HRESULT FrameImpl::SetRotation(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                               D3DVALUE theta) {
    if (faults::ShouldFail("IDirect3DRMFrame::SetRotation")) return D3DRMERR_BADVALUE;
    Vec3 axis = ToVec(x, y, z);
    if (ImplOf<FrameImpl>(reference) != this) {
        // An axis of another frame: expressed in this frame's own axes as they are now.
        axis = WorldInverse().TransformVector(ReferenceWorld(reference).TransformVector(axis));
    }
    rotationAxis_ = axis;
    CountTurning(int{theta != 0} - int{rotationAngle_ != 0});
    rotationAngle_ = theta;
    return D3DRM_OK;
}

namespace {

Affine Combine(D3DRMCOMBINETYPE combine, const Affine& local, const Affine& m) {
    switch (combine) {
        case D3DRMCOMBINE_BEFORE:
            return m * local;
        case D3DRMCOMBINE_AFTER:
            return local * m;
        case D3DRMCOMBINE_REPLACE:
        default:
            return m;
    }
}

}  // namespace

HRESULT FrameImpl::AddScale(D3DRMCOMBINETYPE combine, D3DVALUE sx, D3DVALUE sy, D3DVALUE sz) {
    if (faults::ShouldFail("IDirect3DRMFrame::AddScale")) return D3DRMERR_BADVALUE;
    if (combine > D3DRMCOMBINE_AFTER) return D3DRMERR_BADVALUE;
    local_ = Combine(combine, local_, Affine::Scale(sx, sy, sz));
    Touch();
    return D3DRM_OK;
}

HRESULT FrameImpl::AddRotation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                               D3DVALUE theta) {
    if (faults::ShouldFail("IDirect3DRMFrame::AddRotation")) return D3DRMERR_BADVALUE;
    if (combine > D3DRMCOMBINE_AFTER) return D3DRMERR_BADVALUE;
    local_ = Combine(combine, local_, Affine::Rotation(ToVec(x, y, z), theta));
    Touch();
    return D3DRM_OK;
}

// Every constraint keeps the frame unrolled: its y axis stays in the plane of the reference's up.
HRESULT FrameImpl::LookAt(LPDIRECT3DRMFRAME target, LPDIRECT3DRMFRAME reference,
                          D3DRMFRAMECONSTRAINT constraint) {
    if (faults::ShouldFail("IDirect3DRMFrame::LookAt")) return D3DRMERR_BADVALUE;
    FrameImpl* aim = ImplOf<FrameImpl>(target);
    if (aim == nullptr) return D3DRMERR_BADOBJECT;
    Vec3 z;
    if (!UnitOf(aim->WorldOrigin() - WorldOrigin(), z)) return D3DRM_OK;
    const Vec3 up = ReferenceWorld(reference).Row(1);
    Orient(z, up, ParentWorldInverse());
    return D3DRM_OK;
}

HRESULT FrameImpl::Move(D3DVALUE delta) {
    if (turning_ == 0) return D3DRM_OK;
    if (rotationAngle_ != 0) {
        local_ = Affine::Rotation(rotationAxis_, rotationAngle_ * delta) * local_;
        Touch();
    }
    for (FrameImpl* child : children_)
        child->Move(delta);
    return D3DRM_OK;
}

HRESULT FrameImpl::SetSceneBackground(D3DCOLOR color) {
    background_ = color;
    return D3DRM_OK;
}

}  // namespace rm
