#pragma once
// Reporting a caught exception: appended to a log file and shown in a message box.
#include <exception>

// Mode bits of the reporting functions.
constexpr unsigned kReportShowBox = 1;
constexpr unsigned kReportWriteLog = 2;

// Appends e.what() and a line break to the log, every "\n" stored as "\r\n"; a log already
// larger than maxLogSize bytes (0: no limit) is emptied first. Throws a text on failure.
void ErrorLogOut(const std::exception& e, int maxLogSize, const char* logFile);

// Reports e as the mode asks; never throws (its own failures end in a box of their own).
void TransactionError(const std::exception& e, unsigned mode, int maxLogSize, const char* logFile);

// Reports the system's text of the last Win32 error as a my_error; never throws.
void TransactionUnkownError(unsigned mode, int maxLogSize, const char* logFile);
