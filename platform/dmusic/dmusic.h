#pragma once
#include "win32/win32_types.h"
namespace dmusic {
HRESULT CreateInstance(REFCLSID classId, REFIID iid, void** object);
}
