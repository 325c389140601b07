#pragma once
// COM start-up and object creation for the classes this layer provides.
#include <atomic>
#include <span>

#include "win32/ref_counted.h"
#include "win32/win32_types.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

// S_OK the first time on a thread, S_FALSE when COM is already started; each success needs its
// CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
// Creates an object of a class this layer provides (the DirectMusic classes).
HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object);

namespace win32 {

// Creates an object of one class of a service; REGDB_E_CLASSNOTREG for a class not of its own.
using ClassFactory = HRESULT (*)(REFCLSID classId, REFIID iid, void** object);
// The factories CoCreateInstance asks in turn, wired in platform/wiring.cpp above the services
// that provide the classes.
std::span<const ClassFactory> ComClassFactories();

// The reference count of an object handed to the programs: deleted at the last Release.
template <typename Interface>
class ComObject : public RefCounted<Interface> {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
};

// How many CoInitialize calls are not yet balanced.
int ComInitCount();

}  // namespace win32
