#include "tq/platform/crashreporter.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <sstream>

#include "tq/common/data/zipfile.h"
#include "tq/common/log.h"
#include "tq/platform/atomicfile.h"

namespace tq::platform {

namespace {

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<CrashReporter*> sActive{nullptr};
// Set by the first crash: a crash inside the handler goes straight to the
// signal's default action.
std::atomic<bool> sHandlingCrash{false};

struct SavedHandlers {
  std::array<struct sigaction, kFatalSignals.size()> actions{};
};

// An alternate signal stack so that a stack overflow can still be reported.
constexpr std::size_t kAltStackSize = 256 * 1024;
char* sAltStack = nullptr;

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

std::string Backtrace() {
  void* frames[128];
  const int count = ::backtrace(frames, 128);
  std::string text;
  char** symbols = ::backtrace_symbols(frames, count);
  for (int i = 0; i < count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "#%-3d %p ", i, frames[i]);
    text += line;
    if (symbols) text += symbols[i];
    text += '\n';
  }
  std::free(symbols);
  return text;
}

std::string TimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// Lets the default action of a crash signal write a core file.
void AllowCoreDump() {
  struct rlimit limit{};
  if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_CORE, &limit);
  }
}

}  // namespace

CrashReporter::CrashReporter(std::string database, std::string application, std::string version,
                             std::string identifier, unsigned flags)
    : mDatabase(std::move(database)),
      mApplication(std::move(application)),
      mVersion(std::move(version)),
      mIdentifier(std::move(identifier)),
      mFlags(flags) {
  if (!sAltStack) {
    sAltStack = new char[kAltStackSize];
    stack_t stack{};
    stack.ss_sp = sAltStack;
    stack.ss_size = kAltStackSize;
    ::sigaltstack(&stack, nullptr);
  }
  auto* saved = new SavedHandlers;
  struct sigaction action{};
  action.sa_handler = &CrashReporter::OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &action, &saved->actions[i]);
  }
  mSavedSignalHandlers = saved;
  mPrevious = sActive.exchange(this);
  mPreviousTerminate = std::set_terminate(&CrashReporter::OnTerminate);
}

CrashReporter::~CrashReporter() {
  auto* saved = static_cast<SavedHandlers*>(mSavedSignalHandlers);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    ::sigaction(kFatalSignals[i], &saved->actions[i], nullptr);
  }
  delete saved;
  CrashReporter* expected = this;
  sActive.compare_exchange_strong(expected, mPrevious);
  std::set_terminate(mPreviousTerminate);
}

CrashReporter* CrashReporter::Active() { return sActive.load(); }

void CrashReporter::setUserZipPath(const std::string& path) {
  std::lock_guard lock(mMutex);
  mZipPath = path;
}

std::string CrashReporter::userZipPath() const {
  std::lock_guard lock(mMutex);
  return mZipPath;
}

void CrashReporter::setCallback(Callback callback) { mCallback = callback; }

void CrashReporter::sendAdditionalFile(const std::string& path) {
  std::lock_guard lock(mMutex);
  if (std::find(mAttachedFiles.begin(), mAttachedFiles.end(), path) == mAttachedFiles.end()) {
    mAttachedFiles.push_back(path);
  }
}

bool CrashReporter::writeReport(const std::string& reason, std::uint32_t code) {
  std::string zipPath;
  std::vector<std::string> attached;
  {
    // A crash may strike while another thread holds the lock: never wait.
    std::unique_lock lock(mMutex, std::try_to_lock);
    zipPath = mZipPath;
    attached = mAttachedFiles;
  }
  if (zipPath.empty()) return false;

  std::ostringstream report;
  report << mApplication << " crash report\n"
         << "Database: " << mDatabase << "\n"
         << "Application: " << mApplication << "\n"
         << "Version: " << mVersion << "\n"
         << "Time: " << TimeText() << "\n"
         << "Process: " << ::getpid() << "\n"
         << "Code: " << code << "\n"
         << "Reason: " << reason << "\n";
  if (!attached.empty()) {
    report << "Attached files:\n";
    for (const std::string& file : attached) report << "  " << file << "\n";
  }

  const std::string reportName = "report.txt";
  const std::string backtraceName = "backtrace.txt";
  const std::string reportText = report.str();
  const std::string backtraceText = Backtrace();
  std::vector<std::string> names;
  std::vector<std::string> contents;
  names.reserve(attached.size());
  contents.reserve(attached.size());
  for (const std::string& file : attached) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) continue;
    std::string name = std::filesystem::path(file).filename().string();
    if (name.empty() || name == reportName || name == backtraceName ||
        std::find(names.begin(), names.end(), name) != names.end()) {
      name = "attached_" + std::to_string(names.size()) + "_" + name;
    }
    names.push_back(std::move(name));
    contents.push_back(std::move(bytes));
  }
  std::vector<ZipEntryRef> entries = {{&reportText, &reportName}, {&backtraceText, &backtraceName}};
  for (std::size_t i = 0; i < names.size(); ++i) entries.emplace_back(&contents[i], &names[i]);

  // A fresh archive next to the old one, renamed over it when complete.
  const std::string freshPath = zipPath + ".new";
  std::error_code ec;
  std::filesystem::remove(freshPath, ec);
  if (!WriteSaveZip(entries, freshPath)) return false;
  std::filesystem::rename(freshPath, zipPath, ec);
  if (ec) {
    std::filesystem::remove(freshPath, ec);
    return false;
  }
  return true;
}

bool CrashReporter::createReport() {
  const bool written = writeReport("Report requested", 0);
  if ((mFlags & kFlagEndAfterReport) != 0 || mFullDumpAndExit) {
    if (mFullDumpAndExit) AllowCoreDump();
    sHandlingCrash = true;
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  return written;
}

void CrashReporter::handleCrash(const std::string& reason, std::uint32_t code) {
  if (Callback callback = mCallback.load()) {
    std::uint32_t exceptionCode = code;
    callback(kCodeExceptionNotice, &exceptionCode, nullptr);
  }
  writeReport(reason, code);
  if (mFullDumpAndExit) AllowCoreDump();
}

void CrashReporter::OnSignal(int signal) {
  if (!sHandlingCrash.exchange(true)) {
    if (CrashReporter* reporter = sActive.load()) {
      reporter->handleCrash(std::string("Fatal signal ") + std::to_string(signal) + " (" + SignalName(signal) + ")",
                            static_cast<std::uint32_t>(signal));
    }
  }
  // The default action ends the process (with a core file where allowed).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void CrashReporter::OnTerminate() {
  // A FATAL that ended the program is its own diagnosis, already logged: it
  // ends as a fatal error, not as a crash.
  ExitIfUncaughtFatalError();
  if (!sHandlingCrash.exchange(true)) {
    std::string reason = "Terminated";
    if (std::exception_ptr current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        reason = std::string("Uncaught exception: ") + e.what();
      } catch (...) {
        reason = "Uncaught exception of unknown type";
      }
    }
    if (CrashReporter* reporter = sActive.load()) reporter->handleCrash(reason, SIGABRT);
  }
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace tq::platform
