// The program's entry on Linux: install the real host and run the game as Windows would.
#include <cstdio>
#include <utility>

#include "engine/winmain.h"
#include "host/sdl/sdl_host.h"

int main() {
    auto sdlHost = host::MakeSdlHost();
    if (!sdlHost) {
        std::fprintf(stderr, "tollan: no display can be opened (set DISPLAY or WAYLAND_DISPLAY)\n");
        return 1;
    }
    host::InstallHost(std::move(sdlHost));
    return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
