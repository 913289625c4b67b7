// The run of a family: children forked per batch report each input's start
// and end through a pipe; the parent enforces the time bound, notices deaths
// and saves the inputs that caused them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/common/log.h"

namespace tq::fuzz {

namespace {

namespace fs = std::filesystem;

// ---- The child's log: the last lines, for messages ----

class RecentLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData* data) override {
    if (data->level == LL_FATAL || data->level == LL_G_FATAL) ++fatals;
    std::string text;
    for (int i = 0; i < cpplog::kLogBufferSize && data->buffer[i] != '\0' && text.size() < 400; ++i) {
      if (!IsLogColourByte(data->buffer[i])) text.push_back(data->buffer[i]);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (lines.size() == 64) lines.pop_front();
    lines.push_back(std::move(text));
    return true;
  }
  std::deque<std::string> lines;
  int fatals = 0;
};

RecentLogger* gRecent = nullptr;

// ---- Pipe records: type, input index, milliseconds, message ----

struct RecordHead {
  char type;  // 'S' started, 'D' done, 'W' wrong result, 'T' threw and ends the child
  std::uint64_t index;
  double ms;
  std::uint32_t length;
};

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(120);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Send(int fd, char type, std::uint64_t index, double ms, const std::string& message = {}) {
  RecordHead head{type, index, ms, static_cast<std::uint32_t>(message.size())};
  std::string bytes(reinterpret_cast<const char*>(&head), sizeof head);
  bytes += message;
  WriteAll(fd, bytes.data(), bytes.size());
}

// The process that named the base folder (the harness's parent).
pid_t BaseOwner() {
  static const pid_t owner = ::getpid();
  return owner;
}

std::string ScratchBase() {
  static const std::string base =
      (fs::temp_directory_path() / ("velmora_fuzz_" + std::to_string(BaseOwner()))).string();
  return base;
}

// The body of a child: inputs from .. to - 1, then _exit.
[[noreturn]] void RunChild(Driver& driver, const std::vector<Seed>& seeds, const std::string& family,
                           const Options& options, std::uint64_t from, std::uint64_t to, int fd) {
  RecentLogger logger;
  gRecent = &logger;
  gLogger = &logger;
  gFatalRaised = false;
  try {
    driver.setUp();
  } catch (const std::exception& e) {
    // Nothing can run without the set-up; the parent reports it.
    std::fprintf(stderr, "set-up threw: %s\n%s\n", e.what(), RecentLog().c_str());
    ::_exit(121);
  }
  for (std::uint64_t index = from; index < to; ++index) {
    Send(fd, 'S', index, 0.0);
    const Input input = MakeInput(seeds, driver.kind(), family, options.seed, index);
    // Every other input of a loader that may log FATAL runs after a first
    // FATAL, when nothing throws any more and the loader must stop by itself.
    const bool afterFatal = driver.mayBeFatal() && index % 2 == 1;
    gFatalRaised = afterFatal;
    gArchiveErrorsAreFatal = true;
    logger.lines.clear();
    logger.fatals = 0;
    const auto start = std::chrono::steady_clock::now();
    std::string verdict;
    bool threw = false;
    try {
      verdict = driver.run(input);
    } catch (const std::runtime_error& e) {
      // The first FATAL of the process throws after writing its line; any
      // other exception is no documented way out.
      threw = true;
      if (!driver.mayBeFatal() || afterFatal || logger.fatals == 0) verdict = std::string("threw: ") + e.what();
    } catch (const std::exception& e) {
      threw = true;
      verdict = std::string("threw ") + typeid(e).name() + ": " + e.what();
    } catch (...) {
      threw = true;
      verdict = "threw a non-standard exception";
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!verdict.empty()) verdict += "\n-- last log lines --\n" + RecentLog();
    if (threw && driver.restartAfterThrow()) {
      Send(fd, 'T', index, ms, verdict);
      break;
    }
    Send(fd, verdict.empty() ? 'D' : 'W', index, ms, verdict);
  }
  try {
    driver.tearDown();
  } catch (...) {
  }
  gLogger = nullptr;
  std::fflush(stderr);
  // No exit handlers: the parent's state (test framework, leak checks of
  // pools that live until exit) is not the child's to finish.
  ::_exit(0);
}

std::string Tail(const std::string& text, std::size_t size) {
  return text.size() <= size ? text : "..." + text.substr(text.size() - size);
}

std::string SafeName(const std::string& text) {
  std::string out;
  for (char c : text) out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return out.substr(0, 48);
}

}  // namespace

const char* FailureKindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::Crash:
      return "crash";
    case FailureKind::Hang:
      return "hang";
    case FailureKind::WrongResult:
      return "wrong result";
  }
  return "?";
}

std::string RecentLog() {
  if (gRecent == nullptr) return {};
  std::string out;
  for (const std::string& line : gRecent->lines) out += line + "\n";
  return out;
}

int FatalsLogged() { return gRecent != nullptr ? gRecent->fatals : 0; }

const std::string& ScratchFolder() {
  static std::string folder;
  static pid_t owner = 0;
  if (owner != ::getpid()) {
    owner = ::getpid();
    folder = (fs::path(ScratchBase()) / ("p" + std::to_string(owner))).string();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The children leave with _exit, so this runs only for the process whose
    // base folder it is: the parent's folders outlive every family's run.
    if (owner == BaseOwner()) std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchBase(), ignored);
    });
  }
  return folder;
}

Report RunFamily(const Family& family, const Options& options) {
  const auto runStart = std::chrono::steady_clock::now();
  Report report;
  report.family = family.name;
  std::unique_ptr<Driver> driver = family.make();
  const std::uint64_t count = options.inputs != 0 ? options.inputs : static_cast<std::uint64_t>(driver->unitInputs());
  const std::vector<Seed> seeds = driver->seeds();
  if (seeds.empty()) {
    report.crashes = 1;
    report.failures.push_back({FailureKind::Crash, ~0ull, "", "the driver has no seed inputs", ""});
    return report;
  }
  const std::string base = ScratchBase();
  std::error_code ec;
  fs::create_directories(base, ec);
  const std::string errPath = (fs::path(base) / "child.err").string();
  int saved = 0;

  auto record = [&](FailureKind kind, std::uint64_t index, std::string message) {
    if (kind == FailureKind::Crash) ++report.crashes;
    if (kind == FailureKind::Hang) ++report.hangs;
    if (kind == FailureKind::WrongResult) ++report.wrongResults;
    Failure failure;
    failure.kind = kind;
    failure.index = index;
    failure.message = std::move(message);
    if (index != ~0ull) {
      const Input input = MakeInput(seeds, driver->kind(), family.name, options.seed, index);
      failure.seedName = input.seed->name;
      if (!options.failureFolder.empty() && saved < options.maxSavedFailures) {
        ++saved;
        fs::create_directories(options.failureFolder, ec);
        const std::string stem = std::string(family.name) + "-s" + std::to_string(options.seed) + "-i" +
                                 std::to_string(index) + "-" + SafeName(FailureKindName(kind));
        const fs::path path = fs::path(options.failureFolder) / (stem + ".bin");
        std::ofstream(path, std::ios::binary) << input.bytes;
        std::ofstream(fs::path(options.failureFolder) / (stem + ".txt"))
            << "family " << family.name << "\nseed " << options.seed << "\nindex " << index << "\nfrom seed input "
            << input.seed->name << "\n" << FailureKindName(kind) << "\n\n" << failure.message << "\n";
        failure.savedPath = fs::absolute(path, ec).string();
      }
    }
    if (report.failures.size() < 20) report.failures.push_back(std::move(failure));
  };

  std::uint64_t next = options.first;
  const std::uint64_t end = options.first + count;
  while (next < end) {
    const std::uint64_t to = std::min(end, next + static_cast<std::uint64_t>(std::max(1, options.batch)));
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      ::close(fds[0]);
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) {
        ::dup2(err, 2);
        ::dup2(err, 1);
        ::close(err);
      }
      RunChild(*driver, seeds, family.name, options, next, to, fds[1]);
    }
    ::close(fds[1]);

    std::string buffer;
    bool inInput = false;
    std::uint64_t current = next;
    std::uint64_t resumeAt = to;
    bool hung = false;
    bool restarted = false;
    std::uint64_t reached = next;  // one past the last input that ended
    auto inputStart = std::chrono::steady_clock::now();
    for (;;) {
      // The set-up of a child (a core, say) gets a longer bound than one input.
      const int bound = inInput ? options.timeoutMs : std::max(60000, options.timeoutMs);
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - inputStart)
                              .count();
      const int left = static_cast<int>(std::max<long long>(0, bound - waited));
      pollfd p{fds[0], POLLIN, 0};
      const int ready = ::poll(&p, 1, left);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        hung = true;
        break;
      }
      char chunk[65536];
      const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      buffer.append(chunk, static_cast<std::size_t>(n));
      while (buffer.size() >= sizeof(RecordHead)) {
        RecordHead head;
        std::memcpy(&head, buffer.data(), sizeof head);
        if (buffer.size() < sizeof head + head.length) break;
        const std::string message = buffer.substr(sizeof head, head.length);
        buffer.erase(0, sizeof head + head.length);
        if (head.type == 'S') {
          inInput = true;
          current = head.index;
          inputStart = std::chrono::steady_clock::now();
          continue;
        }
        inInput = false;
        inputStart = std::chrono::steady_clock::now();
        ++report.inputs;
        if (head.ms > report.slowestMs) {
          report.slowestMs = head.ms;
          report.slowestIndex = head.index;
        }
        reached = head.index + 1;
        if (!message.empty()) record(FailureKind::WrongResult, head.index, message);
        if (head.type == 'T') {
          restarted = true;
          resumeAt = head.index + 1;
        }
      }
    }
    if (hung) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    fs::remove_all(fs::path(base) / ("p" + std::to_string(child)), ec);

    const bool cleanExit = !hung && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (hung) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inputStart).count();
      if (inInput) {
        ++report.inputs;
        report.slowestMs = std::max(report.slowestMs, ms);
        record(FailureKind::Hang, current, "no end after " + std::to_string(static_cast<long long>(ms)) + " ms");
        resumeAt = current + 1;
      } else {
        record(FailureKind::Hang, ~0ull, "the child's set-up did not end");
        break;
      }
    } else if (!cleanExit) {
      std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                            : "exit code " + std::to_string(WEXITSTATUS(status));
      const std::string output = Tail(ReadFile(errPath), 12000);
      if (inInput) {
        ++report.inputs;
        record(FailureKind::Crash, current, how + "\n" + output);
        resumeAt = current + 1;
      } else {
        record(FailureKind::Crash, ~0ull, "outside an input, " + how + "\n" + output);
        break;
      }
    } else if (!restarted && reached != to) {
      // A clean exit before the batch ended: only a restart does that.
      record(FailureKind::Crash, ~0ull, "the child ended early without a report");
      break;
    }
    next = resumeAt;
  }
  // Only the children's traces: the parent's own scratch folder holds what
  // the next family's seeds are made in.
  fs::remove(errPath, ec);
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
  return report;
}

}  // namespace tq::fuzz
