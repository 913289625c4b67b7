#pragma once
// Crash reporting of the game: set-up at start, the reporter's callback that
// logs and attaches the log file, and reports sent without crashing.

namespace tq {

// Makes tq::gCrashSender from the settings "auto_crash_reporting" and
// "crash_report" of the core; the report goes to "CrashReport.zip" in the
// user folder. Main thread, after the core exists.
void SetupCrashReporting();
// Deletes tq::gCrashSender (shutdown).
void ShutdownCrashReporting();

// The reporter's callback: acts on the exception notice only; always false.
bool OnCrashReportEvent(unsigned code, void* data, void* extra);

// Writes a report of the current state; the process goes on.
void SendCrashReport();
// Writes a report of the current state and ends the process as a crash
// does (the debug key that tries the crash reporting).
[[noreturn]] void ForceCrashReport();

}  // namespace tq
