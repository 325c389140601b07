#pragma once
// Keyboard state and virtual-key codes. Letters and digits are their upper-case ASCII codes.
#include "win32/win32_types.h"

constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F2 = 0x71;
constexpr BYTE VK_F3 = 0x72;
constexpr BYTE VK_F4 = 0x73;

// The 256 key states as of the last message pump: bit 0x80 = down.
BOOL GetKeyboardState(PBYTE keyState);

namespace win32 {
void ResetKeyboard();
void SetKeyDown(BYTE vk, bool down);
}  // namespace win32
