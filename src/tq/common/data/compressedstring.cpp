#include "tq/common/data/compressedstring.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "tq/common/log.h"

namespace tq {

namespace {

// The first output buffer of both directions: four times the input plus 128,
// computed in 64 bits. Zero when that does not fit.
std::uint64_t FirstBufferSize(std::size_t length) {
  const std::uint64_t n = static_cast<std::uint64_t>(length);
  if (n > (std::numeric_limits<uLong>::max() - 128) / 4) return 0;
  return 4 * n + 128;
}

}  // namespace

std::string CompressString(const std::string& bytes) {
  const std::uint64_t capacity = FirstBufferSize(bytes.size());
  if (capacity != 0) {
    std::string out(static_cast<std::size_t>(capacity), '\0');
    uLongf outLength = static_cast<uLongf>(capacity);
    const int status = compress2(reinterpret_cast<Bytef*>(out.data()), &outLength,
                                 reinterpret_cast<const Bytef*>(bytes.data()),
                                 static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
    if (status == Z_OK) {
      out.resize(outLength);
      return out;
    }
  }
  TQ_LOG(WARN) << "Couldn't compress string! (Not enough space.)";
  return {};
}

std::string DecompressString(const std::string& compressed) {
  // Start at four times the input plus 128 and double while the output does not
  // fit, never past the ceiling.
  std::uint64_t capacity = FirstBufferSize(compressed.size());
  if (capacity == 0 || capacity > kMaxDecompressedStringSize) capacity = kMaxDecompressedStringSize;
  while (true) {
    std::string out(static_cast<std::size_t>(capacity), '\0');
    uLongf outLength = static_cast<uLongf>(capacity);
    uLong inLength = static_cast<uLong>(compressed.size());
    const int status = uncompress2(reinterpret_cast<Bytef*>(out.data()), &outLength,
                                   reinterpret_cast<const Bytef*>(compressed.data()), &inLength);
    if (status == Z_OK) {
      out.resize(outLength);
      return out;
    }
    // Z_BUF_ERROR means the output was full; anything else is a bad stream.
    if (status != Z_BUF_ERROR || capacity >= kMaxDecompressedStringSize) break;
    capacity = std::min<std::uint64_t>(capacity * 2, kMaxDecompressedStringSize);
  }
  TQ_LOG(WARN) << "Couldn't uncompress string!";
  return {};
}

}  // namespace tq
