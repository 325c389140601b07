#pragma once
// The arrays that GetChildren and GetFaces hand out: a snapshot of the elements, each held by one
// reference for the array's lifetime.
#include <vector>

#include "d3drm/d3drm.h"
#include "win32/com_ptr.h"
#include "win32/ref_counted.h"

namespace rm {

template <typename ArrayInterface, typename ElementInterface, typename Impl>
class ObjectArray final : public win32::RefCounted<ArrayInterface> {
public:
    explicit ObjectArray(const std::vector<win32::ComPtr<Impl>>& elements) : elements_(elements) {}
    HRESULT QueryInterface(REFIID, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    DWORD GetSize() override { return static_cast<DWORD>(elements_.size()); }
    HRESULT GetElement(DWORD index, ElementInterface** element) override {
        if (element == nullptr) return D3DRMERR_BADVALUE;
        *element = nullptr;
        if (index >= elements_.size()) return D3DRMERR_BADVALUE;
        elements_[index]->AddRef();
        *element = elements_[index];
        return D3DRM_OK;
    }

private:
    ~ObjectArray() override = default;
    std::vector<win32::ComPtr<Impl>> elements_;
};

}  // namespace rm
