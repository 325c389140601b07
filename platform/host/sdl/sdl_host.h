#pragma once
// The real host: one SDL2 window, keyboard and joystick, audio device and message boxes.
#include <memory>

#include "host/host.h"

namespace host {
// Starts SDL; null (with SDL's reason on standard error when it has one) when no display can be
// opened. A driver that shows nothing is taken only when SDL_VIDEODRIVER names it.
std::unique_ptr<Host> MakeSdlHost();
}  // namespace host
