#include "support/capture_logger.h"

namespace tq::test {

bool CaptureLogger::sendMessage(cpplog::LogData* data) {
  std::string text;
  std::string withColours;
  for (int i = 0; i < cpplog::kLogBufferSize && data->buffer[i] != '\0'; ++i) {
    withColours.push_back(data->buffer[i]);
    if (!tq::IsLogColourByte(data->buffer[i])) text.push_back(data->buffer[i]);
  }
  const std::lock_guard<std::mutex> lock(mutex);
  lines.push_back(std::move(text));
  raw.push_back(std::move(withColours));
  return true;
}

LogCapture::LogCapture() : mPrevious(tq::gLogger) { tq::gLogger = &mLogger; }

LogCapture::~LogCapture() { tq::gLogger = mPrevious; }

void LogCapture::clear() {
  const std::lock_guard<std::mutex> lock(mLogger.mutex);
  mLogger.lines.clear();
  mLogger.raw.clear();
}

int LogCapture::count(const std::string& text) const {
  const std::lock_guard<std::mutex> lock(mLogger.mutex);
  int n = 0;
  for (const std::string& line : mLogger.lines) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace tq::test
