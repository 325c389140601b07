#include "host/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace host {
namespace {

std::atomic<bool> g_quiet{false};

}  // namespace

void LogLine(const char* format, ...) {
    if (g_quiet.load(std::memory_order_relaxed)) return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s\n", line);
}

void SetLogQuiet(bool quiet) {
    g_quiet.store(quiet, std::memory_order_relaxed);
}

}  // namespace host
