#pragma once
// SDL key codes as Windows virtual-key codes (0 for keys the programs never read).
#include <SDL.h>

#include <cstdint>

namespace host {
uint8_t VirtualKeyFromSdl(SDL_Keycode key);
}  // namespace host
