#pragma once
// A string with an inline buffer of N characters. Assigning a longer text
// throws unless the string truncates (then it keeps the first N characters).

#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vek {

namespace detail {
// Logs the failure at WARN; defined with the other container hooks.
void LogFixedStringTooLong();
}  // namespace detail

template <int N>
class fixed_string {
  static_assert(N > 0, "fixed_string needs a positive capacity");

 public:
  static constexpr int capacity = N;

  fixed_string() { mBuffer[0] = '\0'; }
  explicit fixed_string(bool truncate) : mTruncate(truncate) { mBuffer[0] = '\0'; }
  fixed_string(const char* text) { mBuffer[0] = '\0'; assign(text); }
  fixed_string(const std::string& text) { mBuffer[0] = '\0'; assign(text); }

  fixed_string& operator=(const char* text) { return assign(text); }
  fixed_string& operator=(const std::string& text) { return assign(text); }

  fixed_string& assign(const char* text) {
    const char* begin = text ? text : "";
    return assign(begin, begin + std::strlen(begin));
  }
  fixed_string& assign(const std::string& text) { return assign(text.data(), text.data() + text.size()); }

  fixed_string& assign(const char* first, const char* last) {
    const std::size_t length = static_cast<std::size_t>(last - first);
    if (length > static_cast<std::size_t>(N) && !mTruncate) {
      detail::LogFixedStringTooLong();
      throw std::runtime_error("fixed_string is too long!");
    }
    std::memset(mBuffer, 0, sizeof(mBuffer));
    const std::size_t copied = length < static_cast<std::size_t>(N) ? length : static_cast<std::size_t>(N);
    std::memcpy(mBuffer, first, copied);
    mBuffer[copied] = '\0';
    mLength = static_cast<std::int32_t>(std::strlen(mBuffer));  // an embedded NUL ends the text
    return *this;
  }

  bool truncates() const { return mTruncate; }
  void set_truncate(bool truncate) { mTruncate = truncate; }

  std::string str() const { return std::string(mBuffer, static_cast<std::size_t>(mLength)); }
  std::string_view view() const { return std::string_view(mBuffer, static_cast<std::size_t>(mLength)); }
  const char* c_str() const { return mBuffer; }
  std::size_t size() const { return static_cast<std::size_t>(mLength); }
  std::size_t length() const { return size(); }
  bool empty() const { return mLength == 0; }

  // The raw buffer of N + 1 characters, for fixed-size serialised forms.
  const char* buffer() const { return mBuffer; }

  friend bool operator==(const fixed_string& a, const fixed_string& b) { return a.view() == b.view(); }
  friend bool operator==(const fixed_string& a, std::string_view b) { return a.view() == b; }
  friend bool operator<(const fixed_string& a, const fixed_string& b) { return a.view() < b.view(); }

  friend std::ostream& operator<<(std::ostream& out, const fixed_string& s) {
    return out << "fixed_string<" << N << ">\"" << s.view() << '"';
  }

 private:
  // Zeroed: the whole buffer goes into saved forms, so a new string must not
  // carry stale bytes.
  char mBuffer[N + 1] = {};
  std::int32_t mLength = 0;
  bool mTruncate = false;
};

}  // namespace vek
