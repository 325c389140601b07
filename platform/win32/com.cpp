/*
 * Counts COM start-ups and creates objects by asking the registered factories in turn. Creation is
 * refused while the count is zero.
 */
#include "win32/com.h"

#include "host/faults.h"

namespace {

int g_initCount = 0;

}  // namespace

HRESULT CoInitialize(LPVOID) {
    if (faults::ShouldFail("CoInitialize")) return E_FAIL;
    // The first call moves the count from 0 to 1 and gives S_OK; the next moves it to 2 and gives
    // S_FALSE.
    return g_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (g_initCount > 0) --g_initCount;
}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (faults::ShouldFail("CoCreateInstance")) return REGDB_E_CLASSNOTREG;
    if (g_initCount == 0) return CO_E_NOTINITIALIZED;
    if (outer) return CLASS_E_NOAGGREGATION;
    if ((context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    for (win32::ClassFactory factory : win32::ComClassFactories()) {
        HRESULT result = factory(classId, iid, object);
        // Only "not my class" passes the request on; any other failure is final.
        if (result != REGDB_E_CLASSNOTREG) return result;
    }
    return REGDB_E_CLASSNOTREG;
}

namespace win32 {
int ComInitCount() {
    return g_initCount;
}
}  // namespace win32
