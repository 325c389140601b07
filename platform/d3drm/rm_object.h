#pragma once
// The common part of every Retained Mode object: reference count, name, destroy callbacks and
// the registry of live objects that GetNamedObject searches in creation order.
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "d3drm/d3drm.h"

namespace rm {

class ObjectCore {
public:
    ObjectCore();
    virtual ~ObjectCore();
    ObjectCore(const ObjectCore&) = delete;
    ObjectCore& operator=(const ObjectCore&) = delete;

    const std::string& Name() const { return name_; }
    void Rename(std::string name) { name_ = std::move(name); }
    uint64_t Serial() const { return serial_; }

protected:
    // Only frames and mesh builders are found by name.
    virtual bool Findable() const { return false; }
    virtual IDirect3DRMObject* AsObject() = 0;

    void AddCallback(D3DRMOBJECTCALLBACK callback, void* arg) {
        callbacks_.push_back({callback, arg});
    }
    void RunDestroyCallbacks();

private:
    friend IDirect3DRMObject* FindNamed(const std::string& name);
    std::string name_;
    uint64_t serial_;
    std::vector<std::pair<D3DRMOBJECTCALLBACK, void*>> callbacks_;
};

// The first live findable object named `name`, or null (no reference added).
IDirect3DRMObject* FindNamed(const std::string& name);

// The COM boundary of an object implementing `Interface` (a single chain down from
// IDirect3DRMObject, so every interface pointer of the object is the same address).
template <class Interface>
class Object : public Interface, public ObjectCore {
public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) {
            RunDestroyCallbacks();
            delete this;
        }
        return left;
    }
    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        for (const IID& known : Interfaces()) {
            if (known == iid) {
                AddRef();
                *out = static_cast<Interface*>(this);
                return S_OK;
            }
        }
        return E_NOINTERFACE;
    }
    HRESULT AddDestroyCallback(D3DRMOBJECTCALLBACK callback, LPVOID arg) override {
        if (callback == nullptr) return D3DRMERR_BADVALUE;
        AddCallback(callback, arg);
        return D3DRM_OK;
    }
    HRESULT SetName(LPCSTR name) override {
        Rename(name ? name : "");
        return D3DRM_OK;
    }
    HRESULT GetName(LPDWORD size, LPSTR name) override {
        if (size == nullptr) return D3DRMERR_BADVALUE;
        const DWORD needed = static_cast<DWORD>(Name().size() + 1);
        if (name != nullptr) {
            if (*size < needed) return D3DRMERR_BADVALUE;
            Name().copy(name, Name().size());
            name[Name().size()] = '\0';
        }
        *size = needed;
        return D3DRM_OK;
    }

protected:
    virtual std::span<const IID> Interfaces() const = 0;
    IDirect3DRMObject* AsObject() override { return this; }

private:
    ULONG refs_ = 1;
};

// The implementation behind an interface pointer of ours, or null. A final implementation is
// recognised by its exact type, which costs less than the general cast in the calls made per
// particle and frame.
template <class Impl, class Interface>
Impl* ImplOf(Interface* object) {
    if (object == nullptr) return nullptr;
    if constexpr (std::is_final_v<Impl> && std::is_base_of_v<Interface, Impl>) {
        return typeid(*object) == typeid(Impl) ? static_cast<Impl*>(object) : nullptr;
    } else {
        return dynamic_cast<Impl*>(object);
    }
}

}  // namespace rm
