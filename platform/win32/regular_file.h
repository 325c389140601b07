#pragma once
// Data files read whole: only a regular file is opened (never a folder, device or pipe), and the
// read is bounded by the file's size and by the caller's limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// True for a regular file (symbolic links followed) at a host path.
bool IsRegularFile(const std::string& hostPath);

// Reads the regular file at a host path whole into `bytes`; false with a reason in `error` for a
// missing file, anything but a regular file, a file above `limit` bytes or a failed read.
bool ReadRegularFile(const std::string& hostPath, size_t limit, std::vector<uint8_t>& bytes,
                     std::string* error = nullptr);
bool ReadRegularFile(const std::string& hostPath, size_t limit, std::string& bytes,
                     std::string* error = nullptr);

}  // namespace win32
