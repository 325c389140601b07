// The C runtime's calendar clock follows the host.
#include <gtest/gtest.h>

#include "support/test_env.h"
#include "win32/crt_time.h"

namespace {

TEST(CalendarClock, ReadsTheHostsSecondsAndStoresThemThroughTheOutArgument) {
    host::TestHost& testHost = testenv::ResetPlatform();
    EXPECT_EQ(_time64(nullptr), 0) << "a fresh test host's calendar is fixed at 0";
    for (int64_t seconds : {int64_t{946684800}, int64_t{0x1'0000'0001}, int64_t{-1}}) {
        testHost.SetCalendarSeconds(seconds);
        __time64_t stored = 12345;
        EXPECT_EQ(_time64(&stored), seconds);
        EXPECT_EQ(stored, seconds);
    }
}

}  // namespace
