#pragma once
// Splitting program paths (code page 932) the way the C runtime's path functions do.
#include <string>

// The separator the class library and the patcher join paths with.
inline constexpr const char kPathSeparator[] = "/";

// The offset just past the last "\" or "/" that is a separator (not the second byte of a
// two-byte character); 0 when there is none.
size_t DirectoryLength(const std::string& path);

// The name and extension of a path, without its folders.
std::string FileNamePart(const std::string& path);

// True when the path ends with a separator.
bool EndsWithSeparator(const std::string& path);
