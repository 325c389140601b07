#include "host/sdl/display_lost.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace host {
namespace {

// Xlib's handler of a lost connection, which must not return: it receives the Display.
using DisplayLostHandler = int (*)(void*);
using SetDisplayLostHandler = DisplayLostHandler (*)(DisplayLostHandler);

int OnDisplayLost(void*) {
    std::fprintf(stderr, "tollan: the connection to the display was lost\n");
    ::_exit(1);
}

}  // namespace

void EndWhenTheDisplayIsLost() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL has loaded Xlib; this finds it without loading it again.
    static void* const xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    auto setHandler = reinterpret_cast<SetDisplayLostHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler) setHandler(OnDisplayLost);
}

}  // namespace host
