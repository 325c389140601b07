#include "win32/com.h"

// Nothing here needs an apartment: every object of the stand-in is created directly.
HRESULT CoInitialize(LPVOID) {
    return S_OK;
}

void CoUninitialize() {}
