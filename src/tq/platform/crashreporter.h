#pragma once
// The crash reporter: catches fatal signals and uncaught exceptions and writes
// a report archive ("CrashReport.zip" at the path the program gives) holding
// the report text, a backtrace and the files attached to it. Nothing is sent
// anywhere. A report can also be written on request while the process goes on.
//
// One reporter is active at a time: the newest one made installs the handlers
// (terminate handler and the signals SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// and its destruction puts the previous handlers back. An uncaught FATAL
// (tq::FatalError) is no crash: it ends the process with exit code 1 and no
// report (see tq::ExitAfterFatalError).

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace tq::platform {

class CrashReporter {
 public:
  // Flag bits.
  static constexpr unsigned kFlagUnattended = 0x1;  // no questions asked (we never ask)
  static constexpr unsigned kFlagEndAfterReport = 0x2;  // createReport ends the process
  // The callback code that comes before every report, with data pointing at
  // the 32-bit exception code (the signal number for crashes, 0 on request).
  static constexpr unsigned kCodeExceptionNotice = 0x50;

  using Callback = bool (*)(unsigned code, void* data, void* extra);

  CrashReporter(std::string database, std::string application, std::string version,
                std::string identifier, unsigned flags);
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // Where the report archive is written.
  void setUserZipPath(const std::string& path);
  std::string userZipPath() const;
  void setCallback(Callback callback);

  // With full dumps on, a crash also leaves a core dump (the core size limit
  // is lifted before the signal's default action runs), and a requested
  // report ends the process the same way.
  void enableFullMemoryDumpAndExit(bool enable) { mFullDumpAndExit = enable; }
  bool isFullMemoryDumpAndExitEnabled() const { return mFullDumpAndExit; }

  unsigned getFlags() const { return mFlags; }
  void setFlags(unsigned flags) { mFlags = flags; }

  // Adds a file to every later report (read when the report is written).
  void sendAdditionalFile(const std::string& path);

  // Writes a report of the current state now. Returns whether the archive was
  // written. Ends the process afterwards when kFlagEndAfterReport or full
  // dumps are on.
  bool createReport();

  // The report archive for the reason given; used by the handlers and by
  // createReport. False when the archive could not be written.
  bool writeReport(const std::string& reason, std::uint32_t code);

  // The reporter whose handlers are installed, or null.
  static CrashReporter* Active();

 private:
  static void OnSignal(int signal);
  static void OnTerminate();
  // Runs the callback, writes the report and prepares the process's end.
  void handleCrash(const std::string& reason, std::uint32_t code);

  std::string mDatabase;
  std::string mApplication;
  std::string mVersion;
  std::string mIdentifier;
  std::atomic<unsigned> mFlags;
  std::atomic<bool> mFullDumpAndExit{false};
  std::atomic<Callback> mCallback{nullptr};
  mutable std::mutex mMutex;  // guards the zip path and the attached files
  std::string mZipPath;
  std::vector<std::string> mAttachedFiles;
  CrashReporter* mPrevious = nullptr;
  void* mSavedSignalHandlers = nullptr;
  std::terminate_handler mPreviousTerminate = nullptr;
};

}  // namespace tq::platform
