#pragma once
// Event streams. Every event source derives from EventStreamer, which owns two
// in-memory byte buffers: stream() appends to one of them while the region's
// processing pass reads the other. A stream is a plain run of events, each
// the kind byte, the delay byte and the record's bytes; no header, separator
// or terminator.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tq/system/events/eventtype.h"

namespace tq {

// One byte buffer with its stream state. The input and output handles of a
// buffer share this state: reading past the end sets end-of-input (and, for a
// short read, failed), and while the state is not good writes are dropped and
// reads give nothing, until the state is cleared.
class EventBuffer {
 public:
  bool good() const { return mState == 0; }
  bool eof() const { return (mState & kEof) != 0; }
  bool fail() const { return (mState & kFail) != 0; }
  void clearState() { mState = 0; }
  // Drops every byte, read or not, and the state.
  void discard() {
    mBytes.clear();
    mReadPos = 0;
    mState = 0;
  }

  // Bytes written and not read yet.
  std::size_t unread() const { return mBytes.size() - mReadPos; }
  // Bytes held, read or not.
  std::size_t held() const { return mBytes.size(); }

 private:
  friend class EventInput;
  friend class EventOutput;

  static constexpr std::uint8_t kEof = 1;
  static constexpr std::uint8_t kFail = 2;

  std::vector<std::uint8_t> mBytes;
  std::size_t mReadPos = 0;
  std::uint8_t mState = 0;
};

// Reads a buffer from its read position on; reading consumes.
class EventInput {
 public:
  static constexpr int kEnd = -1;

  explicit EventInput(EventBuffer& buffer) : mBuffer(&buffer) {}

  // The next byte without consuming it; kEnd (and end-of-input set) at the
  // end of the buffer, kEnd while the state is not good.
  int peek();
  // The next byte, consumed; kEnd (end-of-input and failed set) when none.
  int get();
  // Copies up to size bytes; a short read sets end-of-input and failed.
  // Returns the number of bytes copied.
  std::size_t read(void* destination, std::size_t size);

  bool good() const { return mBuffer->good(); }
  bool eof() const { return mBuffer->eof(); }
  bool fail() const { return mBuffer->fail(); }
  void clear() { mBuffer->clearState(); }

  // Lets the buffer drop the bytes already read once all of them are; the
  // next write then starts a fresh run. Nothing is ever read twice.
  void releaseConsumed();

  EventBuffer& buffer() { return *mBuffer; }

 private:
  EventBuffer* mBuffer;
};

// Appends to a buffer.
class EventOutput {
 public:
  explicit EventOutput(EventBuffer& buffer) : mBuffer(&buffer) {}

  void put(std::uint8_t byte) { write(&byte, 1); }
  // Appends the bytes; dropped without notice while the state is not good.
  void write(const void* bytes, std::size_t size);

  bool good() const { return mBuffer->good(); }
  void clear() { mBuffer->clearState(); }

 private:
  EventBuffer* mBuffer;
};

class EventStreamer {
 public:
  EventStreamer();
  virtual ~EventStreamer();
  EventStreamer(const EventStreamer&) = delete;
  EventStreamer& operator=(const EventStreamer&) = delete;

  // Appends one event to the write buffer: kind, delay, then the record's
  // bytes (copied; the caller keeps the record). The event is handled by the
  // processing pass that comes delay + 1 passes after the next toggle.
  void stream(EventType kind, const void* record, std::uint8_t delay);

  template <class Record>
  void stream(const Record& record, std::uint8_t delay = 0) {
    stream(Record::kKind, &record, delay);
  }

  // Clears the error and end-of-input state of both buffers' handles;
  // contents and read positions stay.
  void clearStreamState();
  // Drops the events of both buffers unread (a region being left).
  void discardEvents() {
    mBuffer[0].discard();
    mBuffer[1].discard();
  }

  // True: stream() writes buffer 0 and the pump reads buffer 1.
  bool writeFirst() const { return mWriteFirst; }
  // Swaps the roles of the two buffers (once per processing pass).
  void toggleWriteBuffer() { mWriteFirst = !mWriteFirst; }
  // The input handle of the buffer that is not being written.
  EventInput& readInput() { return mReader[mWriteFirst ? 1 : 0]; }

  EventInput& input(int index) { return mReader[index]; }
  EventOutput& output(int index) { return mWriter[index]; }

 private:
  EventBuffer mBuffer[2];
  EventInput mReader[2];
  EventOutput mWriter[2];
  bool mWriteFirst = true;
};

}  // namespace tq
