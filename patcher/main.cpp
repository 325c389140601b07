// The patcher's entry on Linux: open the display and run the update as Windows would.
#include <cstdio>

#include "host/gtk/gtk_host.h"
#include "winmain.h"

int main() {
    if (!shell::InstallGtk()) {
        std::fprintf(stderr,
                     "patcher: no display can be opened (set DISPLAY or WAYLAND_DISPLAY)\n");
        return 1;
    }
    return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
