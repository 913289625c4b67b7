#pragma once
// The concrete loggers: a file, the console, and a tee over two loggers.

#include <fstream>
#include <string>

#include "tq/common/log.h"
#include "tq/platform/console.h"

namespace tq {
class FixedText;
// What a message line of the level starts with after its colour byte:
// "!WARN file.cpp(12): " (the level's name padded to five), nothing for INFO.
// Never allocates: the crash handler writes its lines in the log's form.
void AppendLogLinePrefix(FixedText& text, int level, const char* fileName, unsigned line);
}  // namespace tq

namespace cpplog {

class OstreamLogger : public BaseLogger {
 public:
  explicit OstreamLogger(std::ostream* stream) : mStream(stream) {}

 protected:
  std::ostream* mStream;
};

// Writes each message without its colour bytes. The file is flushed after
// every WARN and worse, on flush() (the frame loop's once a second, the fatal
// path) and when closed, so that a killed game leaves its log behind.
class FileLogger : public OstreamLogger {
 public:
  explicit FileLogger(const std::string& path);
  ~FileLogger() override;
  bool sendMessage(LogData* data) override;
  void flush() override;

 private:
  std::string mPath;
  std::ofstream mFile;
};

// Writes each message to a console stream, turning colour bytes into the
// console's text colour, and flushes after every message.
class WindowsOstreamLogger : public BaseLogger {
 public:
  WindowsOstreamLogger(std::ostream& stream, tq::platform::Console& console);
  ~WindowsOstreamLogger() override;
  bool sendMessage(LogData* data) override;

 private:
  std::ostream* mStream;
  tq::platform::Console* mConsole;
};

// Passes every message to two loggers, the second only when the first took it.
class TeeLogger : public BaseLogger {
 public:
  TeeLogger(BaseLogger* first, BaseLogger* second, bool ownsFirst, bool ownsSecond);
  ~TeeLogger() override;
  bool sendMessage(LogData* data) override;
  void flush() override;

 private:
  BaseLogger* mFirst;
  BaseLogger* mSecond;
  bool mOwnsFirst;
  bool mOwnsSecond;
};

}  // namespace cpplog

namespace tq {

// Flushes the global logger, between other threads' lines (log.cpp). The
// frame loop calls it once a second, so that a quiet log is on disk too.
void FlushLog();

}  // namespace tq
