#pragma once
// --threads=N of the programs that draw: the raster thread count, 1 to 8.
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The raster thread count of --threads=N among the arguments, or `fallback`; the switch is taken
// out of them. False (with a message) for a count outside 1-8.
inline bool TakeThreadsFlag(int& argc, char** argv, int fallback, int& threads) {
    constexpr const char* kFlag = "--threads=";
    threads = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        char* end = nullptr;
        const long value = std::strtol(argv[i] + std::strlen(kFlag), &end, 10);
        if (*end != '\0' || value < 1 || value > 8) {
            std::fprintf(stderr, "%s: the raster thread count is 1 to 8\n", argv[i]);
            return false;
        }
        threads = static_cast<int>(value);
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}
