#include "common/childruns.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tq::tools {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- Pipe records: type, item index, milliseconds, message ----

struct RecordHead {
  char type;  // 'S' started, 'D' done, 'T' done and ends the child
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

// The body of a child: items from .. to - 1 (or up to one that ends it).
[[noreturn]] void RunChild(const ChildWork& work, std::uint64_t from, std::uint64_t to, int fd) {
  try {
    if (work.setUp) work.setUp();
  } catch (const std::exception& e) {
    // Nothing can run without the set-up; the parent reports it.
    std::fprintf(stderr, "set-up threw: %s\n", e.what());
    std::fflush(stderr);
    ::_exit(121);
  }
  for (std::uint64_t index = from; index < to; ++index) {
    Send(fd, 'S', index, 0.0);
    const Clock::time_point start = Clock::now();
    ChildItem item;
    try {
      item = work.run(index);
    } catch (const std::exception& e) {
      item = {std::string("threw: ") + e.what(), true};
    } catch (...) {
      item = {"threw a non-standard exception", true};
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Send(fd, item.endsChild ? 'T' : 'D', index, ms, item.message);
    if (item.endsChild) break;
  }
  try {
    if (work.tearDown) work.tearDown();
  } catch (...) {
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // No exit handlers: the parent's state (test framework, leak checks of
  // pools that live until exit) is not the child's to finish.
  ::_exit(0);
}

std::string Tail(const std::string& text, std::size_t size) {
  return text.size() <= size ? text : "..." + text.substr(text.size() - size);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double MsSince(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// One child at a time of a job.
struct Slot {
  pid_t pid = -1;
  int fd = -1;
  std::string outputPath;
  std::string buffer;
  std::uint64_t to = 0;        // one past the batch's last item
  std::uint64_t current = 0;   // the item it is in
  std::uint64_t resumeAt = 0;  // where the next child of the batch starts
  std::uint64_t reached = 0;   // one past the last item that ended
  bool inItem = false;
  bool restarted = false;
  Clock::time_point since;  // start of the item or of the wait outside one
};

}  // namespace

bool RunInChildren(std::uint64_t first, std::uint64_t count, const ChildRunOptions& options, const ChildWork& work,
                   const std::function<void(const ChildOutcome&)>& outcome) {
  const std::uint64_t end = first + count;
  std::uint64_t next = first;  // the first item no batch has taken
  bool stopped = false;
  std::vector<Slot> slots(static_cast<std::size_t>(std::max(1, options.jobs)));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    slots[i].outputPath = (fs::path(options.outputFolder) / ("child-" + std::to_string(i) + ".out")).string();
  }

  auto start = [&](Slot& slot, std::uint64_t from, std::uint64_t to) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      ::close(fds[0]);
      // The other jobs' pipes are theirs alone: an open copy here would hide
      // the end of their children.
      for (const Slot& other : slots) {
        if (other.fd >= 0) ::close(other.fd);
      }
      const int out = ::open(slot.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        ::dup2(out, 2);
        ::dup2(out, 1);
        ::close(out);
      }
      RunChild(work, from, to, fds[1]);
    }
    ::close(fds[1]);
    slot.pid = child;
    slot.fd = fds[0];
    slot.buffer.clear();
    slot.to = to;
    slot.current = from;
    slot.resumeAt = to;
    slot.reached = from;
    slot.inItem = false;
    slot.restarted = false;
    slot.since = Clock::now();
  };

  auto startNext = [&](Slot& slot, std::uint64_t resumeAt) {
    if (stopped) return;
    if (resumeAt < slot.to) {
      start(slot, resumeAt, slot.to);
    } else if (next < end) {
      const std::uint64_t to = std::min(end, next + static_cast<std::uint64_t>(std::max(1, options.batch)));
      start(slot, next, to);
      next = to;
    }
  };

  // The records that came; false when the pipe closed.
  auto read = [&](Slot& slot) {
    char chunk[65536];
    ssize_t n = 0;
    do {
      n = ::read(slot.fd, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    slot.buffer.append(chunk, static_cast<std::size_t>(n));
    while (slot.buffer.size() >= sizeof(RecordHead)) {
      RecordHead head;
      std::memcpy(&head, slot.buffer.data(), sizeof head);
      if (slot.buffer.size() < sizeof head + head.length) break;
      std::string message = slot.buffer.substr(sizeof head, head.length);
      slot.buffer.erase(0, sizeof head + head.length);
      slot.since = Clock::now();
      if (head.type == 'S') {
        slot.inItem = true;
        slot.current = head.index;
        continue;
      }
      slot.inItem = false;
      slot.reached = head.index + 1;
      if (head.type == 'T') {
        slot.restarted = true;
        slot.resumeAt = head.index + 1;
      }
      outcome({ChildEnd::Done, head.index, head.ms, std::move(message)});
    }
    return true;
  };

  auto finish = [&](Slot& slot, bool hung) {
    if (hung) ::kill(slot.pid, SIGKILL);
    int status = 0;
    while (::waitpid(slot.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(slot.fd);
    slot.fd = -1;
    const pid_t child = slot.pid;
    slot.pid = -1;
    if (options.childEnded) options.childEnded(child);

    std::uint64_t resumeAt = slot.resumeAt;
    const bool cleanExit = !hung && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (hung) {
      const double ms = MsSince(slot.since);
      if (slot.inItem) {
        outcome({ChildEnd::Hang, slot.current, ms,
                 "no end after " + std::to_string(static_cast<long long>(ms)) + " ms"});
        resumeAt = slot.current + 1;
      } else {
        outcome({ChildEnd::Hang, kOutsideItems, ms, "the child's set-up did not end"});
        stopped = true;
      }
    } else if (!cleanExit) {
      const std::string how = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                                  : "exit code " + std::to_string(WEXITSTATUS(status));
      const std::string text = how + "\n" + Tail(ReadAll(slot.outputPath), 12000);
      if (slot.inItem) {
        outcome({ChildEnd::Crash, slot.current, MsSince(slot.since), text});
        resumeAt = slot.current + 1;
      } else {
        outcome({ChildEnd::Crash, kOutsideItems, 0.0, text});
        stopped = true;
      }
    } else if (!slot.restarted && slot.reached != slot.to) {
      // A clean exit before the batch ended: only a restart does that.
      outcome({ChildEnd::Crash, kOutsideItems, 0.0, "the child ended early without a report"});
      stopped = true;
    }
    startNext(slot, resumeAt);
  };

  for (Slot& slot : slots) startNext(slot, slot.to);
  for (;;) {
    std::vector<pollfd> polled;
    std::vector<Slot*> owners;
    int wait = -1;
    const Clock::time_point now = Clock::now();
    for (Slot& slot : slots) {
      if (slot.pid < 0) continue;
      // The set-up of a child (a core, say) gets a longer bound than one item.
      const int bound = slot.inItem ? options.timeoutMs : std::max(options.setUpTimeoutMs, options.timeoutMs);
      const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - slot.since).count();
      const int left = static_cast<int>(std::max<long long>(0, bound - waited));
      wait = wait < 0 ? left : std::min(wait, left);
      polled.push_back({slot.fd, POLLIN, 0});
      owners.push_back(&slot);
    }
    if (polled.empty()) break;
    const int ready = ::poll(polled.data(), polled.size(), wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw std::runtime_error("poll failed");
    for (std::size_t i = 0; i < polled.size(); ++i) {
      Slot& slot = *owners[i];
      if (polled[i].revents != 0) {
        if (!read(slot)) finish(slot, false);
        continue;
      }
      const int bound = slot.inItem ? options.timeoutMs : std::max(options.setUpTimeoutMs, options.timeoutMs);
      if (MsSince(slot.since) >= bound) finish(slot, true);
    }
  }
  std::error_code ignored;
  for (const Slot& slot : slots) fs::remove(slot.outputPath, ignored);
  return !stopped;
}

}  // namespace tq::tools
