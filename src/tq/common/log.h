#pragma once
// The log front: every message of the program goes through one statement form,
//   TQ_LOG(WARN) << "text " << value;
// which formats into a fixed buffer and hands the finished line to tq::gLogger.
// FATAL messages throw tq::FatalError (a std::runtime_error) and G_FATAL messages
// tq::GameError once they are written (see LogMessage::complete).

#include <atomic>
#include <ostream>
#include <stdexcept>
#include <streambuf>

namespace cpplog {
class BaseLogger;
}

namespace tq {

enum LogLevel : int {
  LL_TRACE = 0,
  LL_DEBUG = 1,
  LL_INFO = 2,
  LL_WARN = 3,
  LL_ERROR = 4,
  LL_FATAL = 5,
  LL_G_FATAL = 6,
};

// The printed name of a level ("!WARN"; "OTHER" for unknown values).
const char* LogLevelName(int level);
// The colour byte (14..29) written at the start of every message of a level.
char LogLevelColourByte(int level);
// True for the bytes 14..29 that switch the console colour inside a message.
inline bool IsLogColourByte(char c) { return c >= 14 && c <= 29; }

// The logger every log statement uses; the entry routine owns and sets it.
extern cpplog::BaseLogger* gLogger;
// Set by the first FATAL message; afterwards FATAL and G_FATAL only write.
extern std::atomic<bool> gFatalRaised;

// What the first FATAL message throws. A type of its own so that the end of
// the program can tell the program's own diagnosis, already in the log, from
// a crash.
class FatalError : public std::runtime_error {
 public:
  FatalError() : std::runtime_error("Fatal Error (Check LOG)") {}
};

// Makes the FATAL messages of the calling thread, while one is alive, the
// refusal of the work at hand (a save the player chose, a region being
// loaded) rather than the end of the program: each is written and thrown as
// ever, but leaves gFatalRaised as it was, so that the checks after a
// refused load still throw. The work counts as refused when fatals() is
// above 0 at its end, also where nothing was thrown (a FATAL after the
// flag was raised elsewhere only writes). Scopes nest.
class ScopedRefusableWork {
 public:
  ScopedRefusableWork();
  ~ScopedRefusableWork();
  ScopedRefusableWork(const ScopedRefusableWork&) = delete;
  ScopedRefusableWork& operator=(const ScopedRefusableWork&) = delete;
  // FATAL and G_FATAL messages this thread wrote since the scope began.
  int fatals() const;

 private:
  int mFatalsBefore;
};

// Ends the process after a FATAL that ended the program's work: the message
// is in the log already. Flushes the log and the standard streams and exits
// with code 1 without running destructors (another thread may still be
// working). No crash report: bad data is not a crash.
[[noreturn]] void ExitAfterFatalError();
// For terminate handlers: when the exception that nothing caught is a
// FatalError, ends the process through ExitAfterFatalError; returns otherwise.
void ExitIfUncaughtFatalError();

}  // namespace tq

namespace cpplog {

constexpr int kLogBufferSize = 20000;

// Stream buffer over a fixed array: output past the end is dropped and the
// stream goes bad, so a message never allocates beyond its record.
class FixedStreamBuf : public std::streambuf {
 public:
  FixedStreamBuf(char* begin, std::size_t size) { setp(begin, begin + size); }
  std::size_t used() const { return static_cast<std::size_t>(pptr() - pbase()); }
};

// One message: its text buffer and where it came from.
class LogData {
 public:
  LogData(int level, unsigned line, const char* fullPath);
  virtual ~LogData() = default;
  LogData(const LogData&) = delete;
  LogData& operator=(const LogData&) = delete;

  // The file name part of a path: behind the last '/', else behind the last
  // '\\', else the whole path.
  static const char* FileNameOf(const char* fullPath);

  std::size_t used() const { return streamBuf.used(); }

 private:
  FixedStreamBuf streamBuf;

 public:
  std::ostream stream;
  int level;
  unsigned line;
  const char* fullPath;
  const char* fileName;
  char buffer[kLogBufferSize];
};

class BaseLogger {
 public:
  virtual ~BaseLogger() = default;
  // Takes a finished message; true when the caller may delete it.
  virtual bool sendMessage(LogData* data) = 0;
  virtual void flush() {}
};

// The stack object of one log statement; completing it sends the message.
class LogMessage {
 public:
  LogMessage(const char* file, unsigned line, int level, BaseLogger* logger);
  ~LogMessage() noexcept(false);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;

  std::ostream& getStream() { return data->stream; }
  // Sends the message once; throws for FATAL and G_FATAL (see log.cpp).
  void complete();

 private:
  BaseLogger* logger;
  LogData* data;
  bool flushed = false;
  bool deleteData = false;
};

// Turns a stream expression into void so that a check can sit in a ternary.
struct LogVoidify {
  void operator&(std::ostream&) {}
};

}  // namespace cpplog

#define TQ_LOG(level) \
  ::cpplog::LogMessage(__FILE__, __LINE__, ::tq::LL_##level, ::tq::gLogger).getStream()

// Checks log "Check failed: (<condition>): " and an optional streamed message
// when the condition is false, at FATAL (TQ_CHECK) or G_FATAL (TQ_GCHECK).
#define TQ_CHECK_AT(level, condition) \
  (condition) ? (void)0               \
              : ::cpplog::LogVoidify() & TQ_LOG(level) << "Check failed: (" #condition "): "
#define TQ_CHECK(condition) TQ_CHECK_AT(FATAL, condition)
#define TQ_GCHECK(condition) TQ_CHECK_AT(G_FATAL, condition)
