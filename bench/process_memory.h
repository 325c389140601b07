#pragma once
// The benchmarks' reading of their own memory use.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

// A memory line of /proc/self/status ("VmRSS:" now, "VmHWM:" at its peak) in MiB, 0 when it
// cannot be read.
inline double StatusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
    }
    return 0;
}

}  // namespace bench
