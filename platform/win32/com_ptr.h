#pragma once
// One reference to a COM object held for as long as the holder lives: the stand-in's own way to
// keep the objects it points at (AddRef and Release stay at the boundary the programs see).
#include <utility>

namespace win32 {

template <typename T>
struct ComPtr {
    T* p = nullptr;

    ComPtr() = default;
    // Takes a reference of its own.
    explicit ComPtr(T* object) : p(object) {
        if (p) p->AddRef();
    }
    // Takes over a reference the caller already holds.
    static ComPtr Adopt(T* object) {
        ComPtr held;
        held.p = object;
        return held;
    }
    ComPtr(const ComPtr& other) : ComPtr(other.p) {}
    ComPtr(ComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p, other.p);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset(T* object = nullptr) {
        if (object) object->AddRef();
        if (p) p->Release();
        p = object;
    }
    T* Get() const { return p; }
    T* operator->() const { return p; }
    operator T*() const { return p; }
};

}  // namespace win32
