// The patcher's INI class over update.ini: the whole file read through the profile functions'
// buffer copies with the patcher's own buffer sizes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "class/ini.h"
#include "class/my_error.h"
#include "fuzz/scratch.h"
#include "host/test/test_host.h"

namespace {

// The patcher's sizes: section and key lists of 4 KiB, values of 1 KiB.
constexpr int kSectionListSize = 4096;
constexpr int kKeyListSize = 4096;
constexpr int kValueSize = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::ScratchFile("update-ini", "update.ini");
    fuzz::ReplaceInput(path.c_str(), data, size);

    host::InstallTestHost();
    CINI ini(path, kSectionListSize, kKeyListSize, kValueSize);
    try {
        if (ini.Load()) {
            std::string value;
            for (const char* key : {"name", "basename", "newversion", "oldversion"})
                ini.ReadString("ApplicationInfo", key, value);
        }
    } catch (const my_error&) {
        // a repeated section or key: the patcher shows it in a box
    }
    return 0;
}
