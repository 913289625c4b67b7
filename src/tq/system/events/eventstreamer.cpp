#include "tq/system/events/eventstreamer.h"

#include <cstring>

#include "tq/system/events/events.h"

namespace tq {

int EventInput::peek() {
  EventBuffer& b = *mBuffer;
  if (!b.good()) return kEnd;
  if (b.mReadPos >= b.mBytes.size()) {
    b.mState |= EventBuffer::kEof;
    return kEnd;
  }
  return b.mBytes[b.mReadPos];
}

int EventInput::get() {
  EventBuffer& b = *mBuffer;
  if (!b.good()) {
    b.mState |= EventBuffer::kFail;
    return kEnd;
  }
  if (b.mReadPos >= b.mBytes.size()) {
    b.mState |= EventBuffer::kEof | EventBuffer::kFail;
    return kEnd;
  }
  return b.mBytes[b.mReadPos++];
}

std::size_t EventInput::read(void* destination, std::size_t size) {
  EventBuffer& b = *mBuffer;
  if (!b.good()) {
    b.mState |= EventBuffer::kFail;
    return 0;
  }
  const std::size_t available = b.mBytes.size() - b.mReadPos;
  const std::size_t count = size < available ? size : available;
  if (count > 0) std::memcpy(destination, b.mBytes.data() + b.mReadPos, count);
  b.mReadPos += count;
  if (count < size) b.mState |= EventBuffer::kEof | EventBuffer::kFail;
  return count;
}

void EventInput::releaseConsumed() {
  EventBuffer& b = *mBuffer;
  if (b.mReadPos >= b.mBytes.size()) {
    b.mBytes.clear();  // keeps the capacity for the next pass
    b.mReadPos = 0;
  }
}

void EventOutput::write(const void* bytes, std::size_t size) {
  EventBuffer& b = *mBuffer;
  if (!b.good() || size == 0) return;
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  b.mBytes.insert(b.mBytes.end(), first, first + size);
}

EventStreamer::EventStreamer()
    : mReader{EventInput(mBuffer[0]), EventInput(mBuffer[1])},
      mWriter{EventOutput(mBuffer[0]), EventOutput(mBuffer[1])} {}

EventStreamer::~EventStreamer() = default;

void EventStreamer::stream(EventType kind, const void* record, std::uint8_t delay) {
  EventOutput& out = mWriter[mWriteFirst ? 0 : 1];
  const std::uint8_t header[2] = {static_cast<std::uint8_t>(kind), delay};
  out.write(header, sizeof(header));
  WriteEventBody(out, kind, record);
}

void EventStreamer::clearStreamState() {
  for (int i = 0; i < 2; ++i) {
    mWriter[i].clear();
    mReader[i].clear();
  }
}

}  // namespace tq
