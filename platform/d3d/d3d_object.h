#pragma once
// What every Direct3D immediate-mode object shares: the reference count, the holding pointer of
// the interfaces an object keeps alive, and the handle tables of materials and textures.
#include <map>

#include "d3d/d3d.h"
#include "win32/com_ptr.h"
#include "win32/ref_counted.h"

namespace d3d {

template <typename Interface>
using Object = win32::RefCounted<Interface>;

using win32::ComPtr;

// Handles: small numbers naming live materials and textures; 0 names nothing.
template <typename T>
class HandleTable {
public:
    DWORD Add(T* object) {
        DWORD handle = next_++;
        entries_[handle] = object;
        return handle;
    }
    void Remove(DWORD handle) { entries_.erase(handle); }
    T* Find(DWORD handle) const {
        auto it = entries_.find(handle);
        return it == entries_.end() ? nullptr : it->second;
    }

private:
    DWORD next_ = 1;
    std::map<DWORD, T*> entries_;
};

}  // namespace d3d
