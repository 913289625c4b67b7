#pragma once
// A logger that keeps every message for tests to inspect, installed for the
// lifetime of a LogCapture and restoring the previous logger afterwards. The
// game's worker threads may log while a test counts: count, contains and
// clear hold the capture's lock; lines and raw are for when no other thread
// logs.

#include <mutex>
#include <string>
#include <vector>

#include "tq/common/log.h"

namespace tq::test {

class CaptureLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData* data) override;
  mutable std::mutex mutex;
  // Each message as the file logger would write it (no colour bytes).
  std::vector<std::string> lines;
  // Each message with its colour bytes, as the console logger receives it.
  std::vector<std::string> raw;
};

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return mLogger.lines; }
  // The messages with their colour bytes.
  const std::vector<std::string>& raw() const { return mLogger.raw; }
  // Number of messages that contain the text.
  int count(const std::string& text) const;
  bool contains(const std::string& text) const { return count(text) > 0; }
  void clear();

 private:
  CaptureLogger mLogger;
  cpplog::BaseLogger* mPrevious;
};

}  // namespace tq::test
