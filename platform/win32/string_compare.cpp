#include "win32/string_compare.h"

namespace {
unsigned char Fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
}  // namespace

int lstrcmpiA(LPCSTR a, LPCSTR b) {
    const char* left = a ? a : "";
    const char* right = b ? b : "";
    for (;; ++left, ++right) {
        unsigned char l = Fold(static_cast<unsigned char>(*left));
        unsigned char r = Fold(static_cast<unsigned char>(*right));
        if (l != r) return l < r ? -1 : 1;
        if (l == 0) return 0;
    }
}
