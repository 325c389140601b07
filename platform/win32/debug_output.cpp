#include "win32/debug_output.h"

#include <string>

#include "encoding/cp932.h"
#include "host/log.h"

void OutputDebugStringA(LPCSTR text) {
    std::string line = cp932::ToUtf8(text ? text : "");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    host::LogProgramLine(line);
}
