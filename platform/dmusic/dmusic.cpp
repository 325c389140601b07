#include "dmusic/dmusic.h"
#include "win32/com.h"
namespace dmusic {
HRESULT CreateInstance(REFCLSID, REFIID, void**) { return REGDB_E_CLASSNOTREG; }
}
