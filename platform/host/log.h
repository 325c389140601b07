#pragma once
// The stand-in's log on standard error: what it could not load or find, one line each. Fuzzing
// turns it off, since a hostile input is refused on nearly every run.
//
// What failed is said in our terms ("dat/swd.dat: No such file or directory"), in one of two
// ways. A failure the program goes on from without a word (a model file that cannot be read) is
// written at once. Any other is noted where the stand-in sees it, and written after the
// program's next report of a failure: a message box, or a line of its own (OutputDebugStringA).
// A note lasts until it is written, until a later failure replaces it, or until the program
// starts on something else (its next file, model or main-loop turn), so that a report never
// names a failure it does not come from.
#include <string>

namespace host {

// Writes one line (printf format, UTF-8, without the newline) unless the log is quiet.
[[gnu::format(printf, 1, 2)]] void LogLine(const char* format, ...);
void SetLogQuiet(bool quiet);

// The name the program's own lines begin with ("tollan: ...").
const char* ProgramName();

// Notes what just failed (printf format, UTF-8), replacing an earlier note.
[[gnu::format(printf, 1, 2)]] void NoteFailure(const char* format, ...);
// Writes a failure that the program will not report as the program's line, and notes it for a
// report that may follow all the same.
[[gnu::format(printf, 1, 2)]] void LogFailure(const char* format, ...);
// Forgets the note: the program starts on something else.
void ClearFailureNote();
// The note, forgotten by the call; empty when there is none.
std::string TakeFailureNote();

// The program's report of a failure (a message box's text, UTF-8) as the program's line, then
// the failure noted for it as a line of its own.
void LogReport(const std::string& text);
// The program's own line about a failure it goes on from; the failure noted for it, if any, is
// added to the same line after "; ".
void LogProgramLine(const std::string& text);

}  // namespace host
