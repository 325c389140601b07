#include "win32/memory.h"

#include <cstdlib>
#include <cstring>

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    void* block = std::malloc(bytes ? bytes : 1);
    if (block && (flags & GMEM_ZEROINIT)) std::memset(block, 0, bytes);
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    return GlobalAlloc(flags, bytes);
}

HLOCAL LocalFree(HLOCAL block) {
    return GlobalFree(block);
}
