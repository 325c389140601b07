// The text .x reader behind every model and animation file; what it accepts must write back and
// read again to the same model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xfile/xfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    xfile::File file;
    if (xfile::Read(text, file) != xfile::ReadResult::kOk) return 0;
    const std::string written = xfile::Write(file);
    xfile::File again;
    if (xfile::Read(written, again) != xfile::ReadResult::kOk) std::abort();
    if (xfile::Write(again) != written) std::abort();
    return 0;
}
