#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

#include "support/capture_logger.h"
#include "tq/common/data/compressedstring.h"
#include "tq/common/random/crandom.h"

namespace {

std::string NoisyBytes(std::size_t n) {
  tq::CSrand(77);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(tq::CRand() & 0xff);
  return s;
}

TEST(CompressedString, RoundTrips) {
  const std::string cases[] = {
      "",
      "a",
      std::string("\0\x01\xff\0zero bytes inside", 21),
      "seed 12345 plan default seed 12345 plan default seed 12345 plan default",
      NoisyBytes(100000),                 // does not compress: the output is longer than the input
      std::string(3u << 20, 'z'),         // inflates far past the first buffer
      std::string(tq::kMaxDecompressedStringSize, '\0'),  // exactly at the ceiling
  };
  for (const std::string& original : cases) {
    tq::test::LogCapture log;
    const std::string packed = tq::CompressString(original);
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78) << "zlib stream header";
    const std::string unpacked = tq::DecompressString(packed);
    EXPECT_TRUE(unpacked == original) << "length " << original.size();
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(CompressedString, ReadsStreamsOfOtherCompressors) {
  const std::string text(5000, 'q');
  uLongf length = compressBound(text.size());
  std::string packed(length, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &length,
                      reinterpret_cast<const Bytef*>(text.data()), text.size(), 9),
            Z_OK);
  packed.resize(length);
  EXPECT_EQ(tq::DecompressString(packed), text);
}

TEST(CompressedString, BadInputFailsWithTheWarning) {
  std::string text(2000, 'x');
  text += "tail";  // appended, not concatenated: g++ 12 misreports the temporary's bounds
  const std::string good = tq::CompressString(text);
  std::string corrupted = good;
  corrupted[corrupted.size() / 2] ^= 0x55;
  const std::string cases[] = {
      "",
      "definitely not a zlib stream",
      good.substr(0, good.size() - 1),  // cut short by one byte
      good.substr(0, good.size() / 2),
      corrupted,
      // inflates past the ceiling: refused before it can grow without bound
      tq::CompressString(std::string(tq::kMaxDecompressedStringSize + 1, '\0')),
  };
  int index = 0;
  for (const std::string& bad : cases) {
    tq::test::LogCapture log;
    EXPECT_TRUE(tq::DecompressString(bad).empty()) << "case " << index;
    EXPECT_EQ(log.count("Couldn't uncompress string!"), 1) << "case " << index;
    ++index;
  }
}

}  // namespace
