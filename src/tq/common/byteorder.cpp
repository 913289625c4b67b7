#include "tq/common/byteorder.h"

#include <cstdint>
#include <cstring>

namespace tq {

bool IsBigEndian() {
  static const bool bigEndian = [] {
    const std::uint32_t word = 0x01020304u;
    unsigned char first = 0;
    std::memcpy(&first, &word, 1);
    return first == 0x01;
  }();
  return bigEndian;
}

}  // namespace tq
