/*
 * Maps SDL key codes to Windows virtual-key codes: letters, digits and F1 to F12 by their offset
 * in a run, the others one by one. A result of 0 means no mapping, and PollEvent then drops the
 * key.
 */
#include "host/sdl/sdl_keys.h"

namespace host {

uint8_t VirtualKeyFromSdl(SDL_Keycode key) {
    // Letters use their upper-case ASCII code: SDLK_c gives 'A' + 2 = 0x43.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint8_t>('0' + (key - SDLK_0));
    // F5 gives 0x70 + 4 = 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint8_t>(0x70 + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
            return 0x1B;
        case SDLK_LEFT:
            return 0x25;
        case SDLK_UP:
            return 0x26;
        case SDLK_RIGHT:
            return 0x27;
        case SDLK_DOWN:
            return 0x28;
        case SDLK_RETURN:
            return 0x0D;
        case SDLK_SPACE:
            return 0x20;
        case SDLK_BACKSPACE:
            return 0x08;
        case SDLK_TAB:
            return 0x09;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 0x11;
        default:
            return 0;
    }
}

}  // namespace host
