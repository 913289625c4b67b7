#include "tq/common/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "tq/common/fixedtext.h"
#include "tq/common/gameerror.h"
#include "tq/common/loggers.h"

namespace tq {

cpplog::BaseLogger* gLogger = nullptr;
std::atomic<bool> gFatalRaised{false};

namespace {
// The refusable work of this thread: how deep, and every FATAL or G_FATAL
// line it has written.
thread_local int tRefusableDepth = 0;
thread_local int tFatalsWritten = 0;
}  // namespace

ScopedRefusableWork::ScopedRefusableWork() : mFatalsBefore(tFatalsWritten) { ++tRefusableDepth; }
ScopedRefusableWork::~ScopedRefusableWork() { --tRefusableDepth; }
int ScopedRefusableWork::fatals() const { return tFatalsWritten - mFatalsBefore; }

const char* LogLevelName(int level) {
  switch (level) {
    case LL_TRACE: return "TRACE";
    case LL_DEBUG: return "DEBUG";
    case LL_INFO: return "INFO";
    case LL_WARN: return "!WARN";
    case LL_ERROR: return "!ERROR";
    case LL_FATAL: return "!FATAL";
    case LL_G_FATAL: return "!G_FATAL";
    default: return "OTHER";
  }
}

void AppendLogLinePrefix(FixedText& text, int level, const char* fileName, unsigned line) {
  if (level == LL_INFO) return;
  text.appendPadded(LogLevelName(level), 5).append(' ').append(fileName).append('(').appendUnsigned(line).append("): ");
}

char LogLevelColourByte(int level) {
  switch (level) {
    case LL_WARN: return 26;
    case LL_ERROR:
    case LL_FATAL:
    case LL_G_FATAL: return 18;
    default: return 21;
  }
}

}  // namespace tq

namespace cpplog {

namespace {
// The main and loading threads both log: one lock serialises sending, so lines
// never interleave and the fatal flag changes once.
std::recursive_mutex& LogMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

}  // namespace cpplog

namespace tq {

void ExitAfterFatalError() {
  {
    // Not in the middle of another thread's line.
    std::lock_guard<std::recursive_mutex> lock(cpplog::LogMutex());
    if (gLogger) gLogger->flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }
  std::_Exit(1);
}

void FlushLog() {
  const std::lock_guard<std::recursive_mutex> lock(cpplog::LogMutex());
  if (gLogger) gLogger->flush();
}

void ExitIfUncaughtFatalError() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const FatalError&) {
    ExitAfterFatalError();
  } catch (...) {
  }
}

}  // namespace tq

namespace cpplog {

LogData::LogData(int level, unsigned line, const char* fullPath)
    : streamBuf(buffer, kLogBufferSize),
      stream(&streamBuf),
      level(level),
      line(line),
      fullPath(fullPath),
      fileName(FileNameOf(fullPath)) {}

const char* LogData::FileNameOf(const char* fullPath) {
  if (!fullPath) return "";
  if (const char* slash = std::strrchr(fullPath, '/')) return slash + 1;
  if (const char* backslash = std::strrchr(fullPath, '\\')) return backslash + 1;
  return fullPath;
}

LogMessage::LogMessage(const char* file, unsigned line, int level, BaseLogger* logger)
    : logger(logger), data(new LogData(level, line, file)) {
  std::ostream& out = data->stream;
  out << tq::LogLevelColourByte(level);
  if (level != tq::LL_INFO) {
    // The prefix leaves the stream left-adjusted in decimal: a width the
    // message sets pads on the right.
    out.fill(' ');
    out.setf(std::ios::left, std::ios::adjustfield);
    out.setf(std::ios::dec, std::ios::basefield);
  }
  char prefix[256];
  tq::FixedText text(prefix, sizeof prefix);
  tq::AppendLogLinePrefix(text, level, data->fileName, line);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

LogMessage::~LogMessage() noexcept(false) {
  if (!flushed) complete();
  if (deleteData) delete data;
}

void LogMessage::complete() {
  if (flushed) return;
  std::ostream& out = data->stream;
  const std::size_t used = data->used();
  if (used == 0 || data->buffer[used - 1] != '\n') {
    out << '\n';
    out.flush();
  }
  out << '\0';

  const int level = data->level;
  bool fatal = false;
  {
    std::lock_guard<std::recursive_mutex> lock(LogMutex());
    if (logger) {
      deleteData = logger->sendMessage(data);
    } else {
      // No logger yet: messages before the log exists go to standard error.
      for (std::size_t i = 0; i < static_cast<std::size_t>(kLogBufferSize) && data->buffer[i]; ++i) {
        if (!tq::IsLogColourByte(data->buffer[i])) std::cerr.put(data->buffer[i]);
      }
      deleteData = true;
    }
    flushed = true;

    const bool fatalLevel = level == tq::LL_FATAL || level == tq::LL_G_FATAL;
    if (fatalLevel) ++tq::tFatalsWritten;
    if (fatalLevel && !tq::gFatalRaised) {
      // A refused piece of work is no end of the program.
      if (level == tq::LL_FATAL && tq::tRefusableDepth == 0) tq::gFatalRaised = true;
      if (tq::gLogger) tq::gLogger->flush();
      fatal = true;
    }
  }

  if (fatal) {
    // The logger is done with the record; free it before the throw skips the
    // destructor's own delete.
    if (deleteData) {
      delete data;
      data = nullptr;
      deleteData = false;
    }
    if (level == tq::LL_G_FATAL) throw tq::GameError();
    throw tq::FatalError();
  }
}

}  // namespace cpplog
