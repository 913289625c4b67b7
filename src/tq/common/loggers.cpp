#include "tq/common/loggers.h"

namespace cpplog {

namespace {
// Calls write(c) for each character of a finished message up to its NUL (at
// most the buffer's size), and colour(c) for each colour byte.
template <typename Write, typename Colour>
void WalkMessage(const LogData& data, Write write, Colour colour) {
  for (int i = 0; i < kLogBufferSize; ++i) {
    const char c = data.buffer[i];
    if (c == '\0') break;
    if (tq::IsLogColourByte(c)) {
      colour(c);
    } else {
      write(c);
    }
  }
}
}  // namespace

FileLogger::FileLogger(const std::string& path) : OstreamLogger(&mFile), mPath(path) {
  // Emptied, then written in append mode: the crash handler appends its lines
  // through a descriptor of its own, and no later write of this stream may
  // land over them.
  std::ofstream(path, std::ios::out | std::ios::trunc | std::ios::binary).close();
  mFile.open(path, std::ios::out | std::ios::app | std::ios::binary);
}

FileLogger::~FileLogger() { mFile.close(); }

bool FileLogger::sendMessage(LogData* data) {
  WalkMessage(*data, [this](char c) { mStream->put(c); }, [](char) {});
  if (data->level >= tq::LL_WARN) flush();
  return true;
}

void FileLogger::flush() { mFile.flush(); }

WindowsOstreamLogger::WindowsOstreamLogger(std::ostream& stream, tq::platform::Console& console)
    : mStream(&stream), mConsole(&console) {}

WindowsOstreamLogger::~WindowsOstreamLogger() {
  tq::platform::RestoreConsoleDefaults(*mConsole, *mStream);
}

bool WindowsOstreamLogger::sendMessage(LogData* data) {
  std::uint16_t previous = 0;
  const bool haveAttribute = tq::platform::GetConsoleTextAttribute(*mConsole, previous);
  WalkMessage(
      *data, [this](char c) { mStream->put(c); },
      [this](char c) {
        tq::platform::SetConsoleTextAttribute(*mConsole, *mStream, static_cast<std::uint16_t>(c - 14));
      });
  if (haveAttribute) tq::platform::SetConsoleTextAttribute(*mConsole, *mStream, previous);
  mStream->flush();
  return true;
}

TeeLogger::TeeLogger(BaseLogger* first, BaseLogger* second, bool ownsFirst, bool ownsSecond)
    : mFirst(first), mSecond(second), mOwnsFirst(ownsFirst), mOwnsSecond(ownsSecond) {}

TeeLogger::~TeeLogger() {
  if (mOwnsFirst) delete mFirst;
  if (mOwnsSecond) delete mSecond;
}

bool TeeLogger::sendMessage(LogData* data) {
  if (!mFirst->sendMessage(data)) return false;
  return mSecond->sendMessage(data);
}

void TeeLogger::flush() {
  mFirst->flush();
  mSecond->flush();
}

}  // namespace cpplog
