#pragma once
// The real host: one SDL2 window, keyboard and joystick, audio device and message boxes.
#include <memory>

#include "host/host.h"

namespace host {
std::unique_ptr<Host> MakeSdlHost();
}  // namespace host
