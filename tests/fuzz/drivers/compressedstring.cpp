// Compressed strings (DecompressString): damaged zlib streams, with zlib's
// own streaming inflate as the reference. The result is the reference's
// bytes when the stream is complete and within the size ceiling, else empty;
// every input also survives a round trip through CompressString.

#include <zlib.h>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/compressedstring.h"

namespace tq::fuzz {

namespace {

// The bytes of the complete stream at the start of the input, or false.
bool Reference(const std::string& compressed, std::string& out) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  out.clear();
  char buffer[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (out.size() > kMaxDecompressedStringSize) status = Z_MEM_ERROR;
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END;
}

class CompressedStringDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 600; }

  std::vector<Seed> seeds() override {
    std::string repetitive;
    for (int i = 0; i < 400; ++i) repetitive += "seed" + std::to_string(i % 7) + ";";
    return {{"a game seed's text", CompressString("VELMORA-7F3A-22B1-frost-valley"), 0, 0},
            {"a long repetitive text", CompressString(repetitive), 0, 0},
            {"an empty text", CompressString(std::string()), 0, 0}};
  }

  std::string run(const Input& input) override {
    const std::string got = DecompressString(input.bytes);
    std::string expected;
    if (!Reference(input.bytes, expected)) expected.clear();
    if (got != expected) {
      return "decompressed " + std::to_string(got.size()) + " bytes where zlib gives " +
             std::to_string(expected.size());
    }
    if (DecompressString(CompressString(input.bytes)) != input.bytes) return "the round trip changed the bytes";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeCompressedStringDriver() { return std::make_unique<CompressedStringDriver>(); }

}  // namespace tq::fuzz
