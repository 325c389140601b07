#pragma once
// Every Win32 service of the stand-in.
#include "win32/debug_output.h"
#include "win32/files.h"
#include "win32/keyboard.h"
#include "win32/memory.h"
#include "win32/message_box.h"
#include "win32/profile.h"
#include "win32/timer.h"
#include "win32/win32_types.h"
#include "win32/window.h"
