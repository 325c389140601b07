#include "win32/keyboard.h"

#include <array>
#include <cstring>

namespace {
std::array<BYTE, 256>& Keys() {
    static std::array<BYTE, 256> keys{};
    return keys;
}
}  // namespace

BOOL GetKeyboardState(PBYTE keyState) {
    if (!keyState) return FALSE;
    std::memcpy(keyState, Keys().data(), Keys().size());
    return TRUE;
}

namespace win32 {
void ResetKeyboard() {
    Keys().fill(0);
}
void SetKeyDown(BYTE vk, bool down) {
    Keys()[vk] = down ? 0x80 : 0x00;
}
}  // namespace win32
