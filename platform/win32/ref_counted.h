#pragma once
// The reference count of every object the stand-in hands to the programs: an object is created
// holding one reference and deletes itself at its last Release.
#include <atomic>

#include "win32/win32_types.h"

namespace win32 {

template <typename Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace win32
