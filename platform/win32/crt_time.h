#pragma once
// The C runtime's calendar clock as the Windows runtime has it: its `time` is an inline wrapper
// over _time64. The seconds come from the host, so a test can fix the calendar.
#include <cstdint>

using __time64_t = int64_t;

// Seconds since 1970-01-01 00:00 UTC; also stored through `out` when it is not null.
__time64_t _time64(__time64_t* out);
