#pragma once
// Reading fields back out of the bytes a generator saved.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tq::test {

// The 32-bit integer stored at byte offset `at`.
inline std::int32_t IntAt(const std::string& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace tq::test
