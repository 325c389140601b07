/*
 * Reads the host clock once, so stored and returned seconds agree.
 */
#include "win32/crt_time.h"

#include "host/host.h"

__time64_t _time64(__time64_t* out) {
    __time64_t now = host::CurrentHost().CalendarSeconds();
    if (out) *out = now;
    return now;
}
