#include "tq/platform/crashreporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <vector>

#include "tq/common/data/zipfile.h"
#include "tq/common/fixedtext.h"
#include "tq/common/log.h"
#include "tq/platform/atomicfile.h"

namespace tq::platform {

namespace {

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

std::atomic<CrashReporter*> sActive{nullptr};
// Set by the first crash: a crash inside the handler goes straight to the
// signal's default action.
std::atomic<bool> sHandlingCrash{false};

struct SavedHandlers {
  std::array<struct sigaction, kCrashSignals.size()> actions{};
};

// An alternate signal stack so that a stack overflow can still be reported.
constexpr std::size_t kAltStackSize = 256 * 1024;
char* sAltStack = nullptr;

// How long a crash may take to be handled before SIGALRM's default action
// ends the process: a descriptor that blocks (a full pipe on standard error)
// or a lock held at the crash must not keep a dead program on screen.
constexpr unsigned kWatchdogSeconds = 10;

constexpr const char* kReportName = "report.txt";
constexpr const char* kBacktraceName = "backtrace.txt";
constexpr const char* kPendingSuffix = ".pending";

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

void SetDefaultAction(int signal) {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// From here on the crash's handling has kWatchdogSeconds.
void StartWatchdog() {
  SetDefaultAction(SIGALRM);
  ::alarm(kWatchdogSeconds);
}

// A file of the pending folder, made afresh.
int CreatePendingFile(int folder, const char* name) {
  return ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Copies what can be read of one file into another.
void CopyDescriptor(int from, int to) {
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t count = ::read(from, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    if (!WriteFully(to, buffer, static_cast<std::size_t>(count))) return;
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
  mReportHeader = mApplication + " crash report\n" + "Database: " + mDatabase + "\n" + "Application: " +
                  mApplication + "\n" + "Version: " + mVersion + "\n";
  // The first backtrace loads the unwinder, which allocates: done here, so
  // that the one in a signal handler does not.
  void* frames[4];
  (void)::backtrace(frames, 4);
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
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], &action, &saved->actions[i]);
  }
  mSavedSignalHandlers = saved;
  mPrevious = sActive.exchange(this);
  mPreviousTerminate = std::set_terminate(&CrashReporter::OnTerminate);
}

CrashReporter::~CrashReporter() {
  enableFullMemoryDumpAndExit(false);
  auto* saved = static_cast<SavedHandlers*>(mSavedSignalHandlers);
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    ::sigaction(kCrashSignals[i], &saved->actions[i], nullptr);
  }
  delete saved;
  CrashReporter* expected = this;
  sActive.compare_exchange_strong(expected, mPrevious);
  std::set_terminate(mPreviousTerminate);
}

CrashReporter* CrashReporter::Active() { return sActive.load(); }

void CrashReporter::enableFullMemoryDumpAndExit(bool enable) {
  // The core size limit is set here, not when the crash comes: setrlimit is
  // not among the calls a signal handler may make.
  if (enable && !mCoreLimitLifted) {
    struct rlimit limit{};
    if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
      mSavedCoreLimit = limit.rlim_cur;
      limit.rlim_cur = limit.rlim_max;
      mCoreLimitLifted = ::setrlimit(RLIMIT_CORE, &limit) == 0;
    }
  } else if (!enable && mCoreLimitLifted) {
    struct rlimit limit{};
    if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
      limit.rlim_cur = mSavedCoreLimit;
      ::setrlimit(RLIMIT_CORE, &limit);
    }
    mCoreLimitLifted = false;
  }
  mFullDumpAndExit = enable;
}

void CrashReporter::setUserZipPath(const std::string& path) {
  std::lock_guard lock(mMutex);
  mZipPath = path;
  const int next = 1 - mPendingIndex.load();
  char* folder = mPendingFolders[next];
  FixedText text(folder, PATH_MAX);
  if (!path.empty()) text.append(path).append(kPendingSuffix);
  // A path that does not fit gathers nothing rather than somewhere else.
  if (text.truncated()) folder[0] = '\0';
  mPendingIndex.store(next);
}

std::string CrashReporter::userZipPath() const {
  std::lock_guard lock(mMutex);
  return mZipPath;
}

const char* CrashReporter::pendingFolder() const { return mPendingFolders[mPendingIndex.load()]; }

void CrashReporter::setCallback(Callback callback) { mCallback = callback; }

void CrashReporter::setSignalCallback(SignalCallback callback) { mSignalCallback = callback; }

void CrashReporter::sendAdditionalFile(const std::string& path) {
  std::lock_guard lock(mMutex);
  const std::size_t count = mAttachedCount.load();
  for (std::size_t i = 0; i < count; ++i) {
    if (path == mAttachedFiles[i].path) return;
  }
  if (count == mAttachedFiles.size() || path.size() >= PATH_MAX) return;

  // Its name in the archive: the file's own, unless that is taken.
  std::string name = std::filesystem::path(path).filename().string();
  bool taken = name.empty() || name == kReportName || name == kBacktraceName;
  for (std::size_t i = 0; i < count && !taken; ++i) taken = name == mAttachedFiles[i].name;
  if (taken) name = "attached_" + std::to_string(count) + "_" + name;

  AttachedFile& slot = mAttachedFiles[count];
  FixedText(slot.path, sizeof slot.path).append(path);
  FixedText(slot.name, sizeof slot.name).append(name);
  mAttachedCount.store(count + 1);
}

void CrashReporter::gatherReport(const char* reason, std::uint32_t code) {
  const char* folderPath = pendingFolder();
  if (folderPath[0] == '\0') return;
  if (::mkdir(folderPath, 0755) != 0 && errno != EEXIST) return;
  const int folder = ::open(folderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  const std::size_t attached = mAttachedCount.load();

  char buffer[4 * PATH_MAX];
  FixedText report(buffer, sizeof buffer);
  report.append(mReportHeader)
      .append("Time: ")
      .appendUtcTime(static_cast<std::int64_t>(std::time(nullptr)))
      .append("\nProcess: ")
      .appendSigned(::getpid())
      .append("\nCode: ")
      .appendUnsigned(code)
      .append("\nReason: ")
      .append(reason)
      .append('\n');
  if (attached > 0) report.append("Attached files:\n");
  for (std::size_t i = 0; i < attached; ++i) report.append("  ").append(mAttachedFiles[i].path).append('\n');
  if (const int file = CreatePendingFile(folder, kReportName); file >= 0) {
    WriteFully(file, report.view());
    ::close(file);
  }

  for (std::size_t i = 0; i < attached; ++i) {
    const int from = ::open(mAttachedFiles[i].path, O_RDONLY | O_CLOEXEC);
    if (from < 0) continue;
    if (const int to = CreatePendingFile(folder, mAttachedFiles[i].name); to >= 0) {
      CopyDescriptor(from, to);
      ::close(to);
    }
    ::close(from);
  }

  // The backtrace last: the unwinder and the symbol look-up take the dynamic
  // loader's lock, so a crash inside the loader could block here, and the
  // watchdog then ends the process with the rest already written.
  if (const int file = CreatePendingFile(folder, kBacktraceName); file >= 0) {
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, file);
    ::close(file);
  }
  ::close(folder);
}

bool CrashReporter::writePendingReport() {
  // The archive path from the pending folder's, without the lock: the
  // terminate handler packs too, and the lock's holder may be the thread
  // that crashed.
  const std::string folderPath = pendingFolder();
  if (folderPath.empty()) return false;
  const std::string zipPath = folderPath.substr(0, folderPath.size() - std::strlen(kPendingSuffix));
  namespace fs = std::filesystem;
  const fs::path folder = folderPath;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;

  // The report text and the backtrace first, then the attached files.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  }
  const auto rank = [](const std::string& name) {
    return name == kReportName ? 0 : (name == kBacktraceName ? 1 : 2);
  };
  std::sort(names.begin(), names.end(), [&rank](const std::string& a, const std::string& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });
  std::vector<std::string> contents(names.size());
  std::vector<ZipEntryRef> entries;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!ReadWholeFile((folder / names[i]).string(), contents[i])) continue;
    entries.emplace_back(&contents[i], &names[i]);
  }

  // A fresh archive next to the old one, renamed over it when complete.
  const std::string freshPath = zipPath + ".new";
  fs::remove(freshPath, ec);
  if (!WriteSaveZip(entries, freshPath)) return false;
  fs::rename(freshPath, zipPath, ec);
  if (ec) {
    fs::remove(freshPath, ec);
    return false;
  }
  fs::remove_all(folder, ec);
  return true;
}

bool CrashReporter::writeReport(const std::string& reason, std::uint32_t code) {
  gatherReport(reason.c_str(), code);
  return writePendingReport();
}
bool CrashReporter::createReport() {
  const bool written = writeReport("Report requested", 0);
  if ((mFlags & kFlagEndAfterReport) != 0 || mFullDumpAndExit) {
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
}

void CrashReporter::handleSignal(int signal) {
  const auto code = static_cast<std::uint32_t>(signal);
  if (SignalCallback callback = mSignalCallback.load()) callback(code);
  char buffer[64];
  FixedText reason(buffer, sizeof buffer);
  reason.append("Fatal signal ").appendSigned(signal).append(" (").append(SignalName(signal)).append(')');
  gatherReport(reason.data(), code);
}

void CrashReporter::OnSignal(int signal) {
  if (!sHandlingCrash.exchange(true)) {
    StartWatchdog();
    if (CrashReporter* reporter = sActive.load()) reporter->handleSignal(signal);
  }
  // The default action ends the process (with a core file where allowed).
  SetDefaultAction(signal);
  ::raise(signal);
}

void CrashReporter::OnTerminate() {
  // A FATAL that ended the program is its own diagnosis, already logged: it
  // ends as a fatal error, not as a crash.
  ExitIfUncaughtFatalError();
  if (!sHandlingCrash.exchange(true)) {
    StartWatchdog();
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
