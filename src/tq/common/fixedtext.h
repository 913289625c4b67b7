#pragma once
// Text built in a buffer the caller owns: it never allocates, takes no lock
// and reads no locale, so a signal handler may use it (the crash handler
// writes its lines and its report with it). Text past the capacity is
// dropped; the text stays NUL-terminated.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tq {

class FixedText {
 public:
  // capacity counts the terminating NUL; at least 1.
  FixedText(char* buffer, std::size_t capacity);

  FixedText& append(std::string_view text);
  FixedText& append(char c);
  FixedText& appendUnsigned(std::uint64_t value);
  FixedText& appendSigned(std::int64_t value);
  // Left-aligned in a field of at least width characters, padded with spaces.
  FixedText& appendPadded(std::string_view text, std::size_t width);
  // As printf's "%.<precision>g" writes it (precision 1 to 15), rounded in
  // extended precision: a value a hair off a tie in its last digit may round
  // the other way.
  FixedText& appendGeneral(double value, int precision);
  // Seconds since 1970 as "YYYY-MM-DD HH:MM:SS UTC".
  FixedText& appendUtcTime(std::int64_t seconds);

  const char* data() const { return mBuffer; }
  std::size_t size() const { return mSize; }
  std::string_view view() const { return {mBuffer, mSize}; }
  // Whether some text did not fit.
  bool truncated() const { return mTruncated; }

 private:
  char* mBuffer;
  std::size_t mCapacity;
  std::size_t mSize = 0;
  bool mTruncated = false;
};

// Writes all the bytes to the descriptor, going on after interruptions and
// short writes; false on an error. Safe in a signal handler.
bool WriteFully(int descriptor, const char* bytes, std::size_t size);
inline bool WriteFully(int descriptor, std::string_view text) {
  return WriteFully(descriptor, text.data(), text.size());
}

}  // namespace tq
