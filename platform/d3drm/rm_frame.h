#pragma once
// Frames: a node of the scene graph with a local matrix, children and visuals, each held by one
// reference. A frame keeps its world matrix and that matrix's inverse until it or one of its
// ancestors changes: every change of a local matrix or a parent takes the next number of one
// counter, and a kept matrix is current while no frame of its chain has changed since it was made.
#include <cstdint>
#include <vector>

#include "d3drm/rm_math.h"
#include "d3drm/rm_object.h"
#include "win32/com_ptr.h"

namespace rm {

class FrameImpl final : public Object<IDirect3DRMFrame2> {
public:
    FrameImpl();

    HRESULT AddChild(LPDIRECT3DRMFRAME child) override;
    HRESULT DeleteChild(LPDIRECT3DRMFRAME child) override;
    HRESULT AddVisual(LPDIRECT3DRMVISUAL visual) override;
    HRESULT DeleteVisual(LPDIRECT3DRMVISUAL visual) override;
    HRESULT GetChildren(LPDIRECT3DRMFRAMEARRAY* children) override;
    HRESULT GetParent(LPDIRECT3DRMFRAME* parent) override;
    HRESULT SetPosition(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z) override;
    HRESULT GetPosition(LPDIRECT3DRMFRAME reference, LPD3DVECTOR position) override;
    HRESULT SetOrientation(LPDIRECT3DRMFRAME reference, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz,
                           D3DVALUE ux, D3DVALUE uy, D3DVALUE uz) override;
    HRESULT GetOrientation(LPDIRECT3DRMFRAME reference, LPD3DVECTOR direction,
                           LPD3DVECTOR up) override;
    HRESULT SetRotation(LPDIRECT3DRMFRAME reference, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                        D3DVALUE theta) override;
    HRESULT AddScale(D3DRMCOMBINETYPE combine, D3DVALUE sx, D3DVALUE sy, D3DVALUE sz) override;
    HRESULT AddRotation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                        D3DVALUE theta) override;
    HRESULT LookAt(LPDIRECT3DRMFRAME target, LPDIRECT3DRMFRAME reference,
                   D3DRMFRAMECONSTRAINT constraint) override;
    HRESULT Move(D3DVALUE delta) override;
    HRESULT SetSceneBackground(D3DCOLOR color) override;
    D3DCOLOR GetSceneBackground() override { return background_; }

    // Internal use.
    const Affine& Local() const { return local_; }
    void SetLocal(const Affine& local);
    // The local matrix times each ancestor's in turn, from this frame up to the root.
    const Affine& World() const;
    // World().t, computed the same way without the axes; kept like the world matrix. A reference,
    // so that the calls made per particle pass it without packing it into registers.
    const Vec3& WorldOrigin() const;
    const Affine& WorldInverse() const;
    FrameImpl* Parent() const { return parent_; }
    FrameImpl* Root();
    const std::vector<win32::ComPtr<FrameImpl>>& Children() const { return children_; }
    const std::vector<win32::ComPtr<IDirect3DRMVisual>>& Visuals() const { return visuals_; }
    // Appends `child` (taking a reference of its own); false when that would make a cycle.
    bool Attach(FrameImpl* child);

protected:
    std::span<const IID> Interfaces() const override;
    bool Findable() const override { return true; }

private:
    ~FrameImpl() override;
    void Detach(FrameImpl* child);
    // Adds `delta` to the count of turning frames of this frame and of each ancestor.
    void CountTurning(int delta);
    // The local matrix or the parent has changed.
    void Touch();
    // No frame from this one up to the root has changed since `stamp`.
    bool ChainUnchangedSince(uint64_t stamp) const;
    // The world matrix of a reference frame; null means the scene root of this frame.
    const Affine& ReferenceWorld(LPDIRECT3DRMFRAME reference);
    const Affine& ReferenceWorldInverse(LPDIRECT3DRMFRAME reference);
    // The inverse of the parent's world matrix (of the identity without a parent).
    const Affine& ParentWorldInverse() const;
    // The matrix from the reference's coordinates to the parent's (null: the scene root's).
    Affine ReferenceToParent(LPDIRECT3DRMFRAME reference);
    // Sets the local axes along the unit direction `z`, keeping the origin.
    void Orient(const Vec3& z, const Vec3& up, const Affine& toParent);

    // What the calls made per particle read, together: the fewer cache lines a frame spreads
    // them over, the fewer a full effect pool waits for.
    Affine local_;
    FrameImpl* parent_ = nullptr;
    uint64_t changed_ = 0;
    mutable uint64_t worldMade_ = 0;  // 0: not made
    mutable uint64_t originMade_ = 0;
    mutable Vec3 origin_;  // WorldOrigin() while the world matrix is not kept
    // The frames of this subtree, this one included, that turn on Move: Move skips the others.
    int turning_ = 0;
    mutable Affine world_;
    mutable Affine worldInverse_;
    mutable uint64_t inverseMade_ = 0;
    std::vector<win32::ComPtr<FrameImpl>> children_;
    std::vector<win32::ComPtr<IDirect3DRMVisual>> visuals_;
    Vec3 rotationAxis_{0, 1, 0};  // in the frame's own coordinates
    float rotationAngle_ = 0;
    D3DCOLOR background_ = 0xFF000000u;
};

}  // namespace rm
