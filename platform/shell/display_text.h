#pragma once
// Program texts (code page 932, "\r\n" line breaks) as the backends show them.
#include <string>

namespace shell {
// UTF-8 with "\n" line breaks.
std::string ToDisplayText(const char* text);
}  // namespace shell
