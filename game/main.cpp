// The program's entry on Linux: install the real host and run the game as Windows would.
#include "engine/winmain.h"
#include "host/sdl/sdl_host.h"

int main() {
    host::InstallHost(host::MakeSdlHost());
    return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
