#pragma once
// The crash reporter: catches fatal signals and uncaught exceptions and writes
// a report archive ("CrashReport.zip" at the path the program gives) holding
// the report text, a backtrace and the files attached to it. Nothing is sent
// anywhere. A report can also be written on request while the process goes on.
//
// A report is gathered first into a pending folder beside the archive (the
// archive's path with ".pending"), then packed into the archive. A fatal
// signal may strike anywhere, inside the allocator with its lock held too, so
// its handler only gathers, with calls that are safe in a signal handler
// (descriptors, fixed buffers, backtrace_symbols_fd), and ends the process;
// the next start packs what it left (writePendingReport). Uncaught exceptions
// and requested reports are packed at once. Whatever the handling does, a
// watchdog alarm ends a crashing process within seconds.
//
// One reporter is active at a time: the newest one made installs the handlers
// (terminate handler and the signals SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
// and its destruction puts the previous handlers back. An uncaught FATAL
// (tq::FatalError) is no crash: it ends the process with exit code 1 and no
// report (see tq::ExitAfterFatalError).

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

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
  // What a fatal signal runs instead of the callback, with the signal's
  // number: it may only do what a signal handler may (no allocation, no lock).
  using SignalCallback = void (*)(std::uint32_t code);
  // Files attached beyond this many are left out.
  static constexpr std::size_t kMaxAttachedFiles = 8;

  CrashReporter(std::string database, std::string application, std::string version,
                std::string identifier, unsigned flags);
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // Where the report archive is written.
  void setUserZipPath(const std::string& path);
  std::string userZipPath() const;
  void setCallback(Callback callback);
  void setSignalCallback(SignalCallback callback);

  // With full dumps on, a crash also leaves a core dump (the core size limit
  // is lifted while they are on, back to the earlier limit when switched
  // off), and a requested report ends the process the same way.
  void enableFullMemoryDumpAndExit(bool enable);
  bool isFullMemoryDumpAndExitEnabled() const { return mFullDumpAndExit; }

  unsigned getFlags() const { return mFlags; }
  void setFlags(unsigned flags) { mFlags = flags; }

  // Adds a file to every later report (copied when the report is gathered).
  void sendAdditionalFile(const std::string& path);

  // Writes a report of the current state now. Returns whether the archive was
  // written. Ends the process afterwards when kFlagEndAfterReport or full
  // dumps are on.
  bool createReport();

  // The report archive for the reason given, gathered and packed now; used
  // by the terminate handler and by createReport. False when the archive
  // could not be written.
  bool writeReport(const std::string& reason, std::uint32_t code);

  // Packs the report a crash left in the pending folder into the archive and
  // removes the folder. False when there was none or it could not be
  // written (the folder then stays for the next try).
  bool writePendingReport();

  // The reporter whose handlers are installed, or null.
  static CrashReporter* Active();

 private:
  struct AttachedFile {
    char path[PATH_MAX];
    char name[256];  // its name in the archive
  };

  static void OnSignal(int signal);
  static void OnTerminate();
  // Runs the callback, writes the report and prepares the process's end.
  void handleCrash(const std::string& reason, std::uint32_t code);
  // The signal handler's part: the signal callback and the gathering.
  void handleSignal(int signal);
  // Writes the report text, the backtrace and copies of the attached files
  // into the pending folder. Safe in a signal handler.
  void gatherReport(const char* reason, std::uint32_t code);
  // The pending folder of the archive path (empty when the path is too long).
  const char* pendingFolder() const;

  std::string mDatabase;
  std::string mApplication;
  std::string mVersion;
  std::string mIdentifier;
  std::string mReportHeader;  // the report text's first lines, made once
  std::atomic<unsigned> mFlags;
  std::atomic<bool> mFullDumpAndExit{false};
  bool mCoreLimitLifted = false;
  unsigned long long mSavedCoreLimit = 0;  // the soft core limit before full dumps
  std::atomic<Callback> mCallback{nullptr};
  std::atomic<SignalCallback> mSignalCallback{nullptr};
  mutable std::mutex mMutex;  // guards the zip path and the attaching of files
  std::string mZipPath;
  // The pending folder's path twice: a new path goes into the copy not in
  // use, so a handler never reads a path half rewritten.
  char mPendingFolders[2][PATH_MAX] = {};
  std::atomic<int> mPendingIndex{0};
  // Filled in order; a slot is complete before the count covers it.
  std::array<AttachedFile, kMaxAttachedFiles> mAttachedFiles{};
  std::atomic<std::size_t> mAttachedCount{0};
  CrashReporter* mPrevious = nullptr;
  void* mSavedSignalHandlers = nullptr;
  std::terminate_handler mPreviousTerminate = nullptr;
};

}  // namespace tq::platform
