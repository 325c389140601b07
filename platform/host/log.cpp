#include "host/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include <atomic>
#include <mutex>

namespace host {
namespace {

std::atomic<bool> g_quiet{false};

// The failure noted last; the audio thread may note one while the game thread reports.
std::mutex g_noteMutex;
std::string g_note;

std::string Format(const char* format, va_list arguments) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    return line;
}

void WriteProgramLine(const std::string& text) {
    LogLine("%s: %s", ProgramName(), text.c_str());
}

void SetNote(std::string note) {
    std::lock_guard<std::mutex> lock(g_noteMutex);
    g_note = std::move(note);
}

}  // namespace

void LogLine(const char* format, ...) {
    if (g_quiet.load(std::memory_order_relaxed)) return;
    va_list arguments;
    va_start(arguments, format);
    const std::string line = Format(format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SetLogQuiet(bool quiet) {
    g_quiet.store(quiet, std::memory_order_relaxed);
}

const char* ProgramName() {
    return program_invocation_short_name;
}

void NoteFailure(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    SetNote(Format(format, arguments));
    va_end(arguments);
}

void LogFailure(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string failure = Format(format, arguments);
    va_end(arguments);
    WriteProgramLine(failure);
    SetNote(std::move(failure));
}

void ClearFailureNote() {
    SetNote({});
}

std::string TakeFailureNote() {
    std::lock_guard<std::mutex> lock(g_noteMutex);
    std::string note;
    note.swap(g_note);
    return note;
}

void LogReport(const std::string& text) {
    WriteProgramLine(text);
    const std::string failure = TakeFailureNote();
    if (!failure.empty()) WriteProgramLine(failure);
}

void LogProgramLine(const std::string& text) {
    const std::string failure = TakeFailureNote();
    WriteProgramLine(failure.empty() ? text : text + "; " + failure);
}

}  // namespace host
