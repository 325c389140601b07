// The program's entry on Linux: install the real host and run the game as Windows would.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <utility>

#include "engine/winmain.h"
#include "host/log.h"
#include "host/sdl/sdl_host.h"
#include "win32/find_files.h"

namespace {

// The game reads every file relative to the current directory, so the data folder is where it
// must be started.
bool IsDataFolder() {
    for (const char* folder : {"dat/", "obj/", "pic/"}) {
        const DWORD attributes = GetFileAttributesA(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return false;
        }
    }
    return true;
}

void SayWhereToStart() {
    char here[PATH_MAX] = ".";
    if (!getcwd(here, sizeof here)) here[0] = '\0';
    host::LogLine(
        "%s: no data folder found in the current directory %s (it holds no dat/, obj/ "
        "and pic/): start the game with scripts/play, or run build/release/tollan in "
        "build/release/data",
        host::ProgramName(), here);
}

}  // namespace

int main() {
    if (!IsDataFolder()) SayWhereToStart();
    auto sdlHost = host::MakeSdlHost();
    if (!sdlHost) {
        std::fprintf(stderr, "tollan: no display can be opened (set DISPLAY or WAYLAND_DISPLAY)\n");
        return 1;
    }
    host::InstallHost(std::move(sdlHost));
    return WinMain(nullptr, nullptr, const_cast<char*>(""), SW_SHOWDEFAULT);
}
