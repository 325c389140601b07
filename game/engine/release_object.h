#pragma once
// The release of a COM object held in a global or a member.

// Releases `object` when it exists and nulls the pointer.
template <typename T>
void ReleaseObject(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}
