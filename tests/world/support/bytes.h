#pragma once
// Builds binary test inputs byte by byte (little-endian), so that files of
// older formats and corrupt files can be written by hand.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "tq/common/data/archive.h"
#include "tq/world/blockdatabase.h"

namespace tq::test {

class Bytes {
 public:
  template <typename T>
  Bytes& value(T v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    mBytes.append(raw, sizeof(T));
    return *this;
  }
  Bytes& u8(std::uint8_t v) { return value(v); }
  Bytes& u16(std::uint16_t v) { return value(v); }
  Bytes& u32(std::uint32_t v) { return value(v); }
  Bytes& i32(std::int32_t v) { return value(v); }
  Bytes& i64(std::int64_t v) { return value(v); }
  Bytes& f64(double v) { return value(v); }
  Bytes& marker() { return u32(0xF00DF00Du); }
  // u32 length, then the bytes.
  Bytes& text(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    mBytes += s;
    return *this;
  }
  // Exactly n bytes: the text, zero-filled.
  Bytes& field(const std::string& s, std::size_t n) {
    std::string f(n, '\0');
    std::memcpy(f.data(), s.data(), s.size() < n ? s.size() : n);
    mBytes += f;
    return *this;
  }
  Bytes& zeros(std::size_t n) {
    mBytes.append(n, '\0');
    return *this;
  }
  Bytes& raw(const std::string& s) {
    mBytes += s;
    return *this;
  }
  const std::string& str() const { return mBytes; }
  std::size_t size() const { return mBytes.size(); }

 private:
  std::string mBytes;
};

template <typename T>
T ReadAt(const std::string& bytes, std::size_t offset) {
  T v{};
  std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

// This build's block-name database in its stored form.
inline std::string ThisBuildDatabase() {
  std::ostringstream out;
  {
    Archive archive(&out, "OutArchive");
    WriteBlockDatabase(archive);
  }
  return out.str();
}

}  // namespace tq::test
