#include "tq/common/fourcc.h"

#include "tq/common/log.h"

FourCC::FourCC(const std::string& str) {
  TQ_CHECK(str.length() == 4);
  for (int i = 0; i < 4 && i < static_cast<int>(str.size()); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(str[i])) << (8 * i);
  }
}

std::ostream& operator<<(std::ostream& out, const FourCC& code) {
  if (code.value == 0) return out << "FourCC::Invalid";
  out << "FourCC(\"";
  for (int i = 0; i < 4; ++i) out << static_cast<char>((code.value >> (8 * i)) & 0xFF);
  return out << "\")";
}
