#pragma once
// The stand-in's log on standard error: what it could not load or find, one line each. Fuzzing
// turns it off, since a hostile input is refused on nearly every run.
namespace host {

// Writes one line (printf format, UTF-8, without the newline) unless the log is quiet.
[[gnu::format(printf, 1, 2)]] void LogLine(const char* format, ...);
void SetLogQuiet(bool quiet);

}  // namespace host
