// Skipping runs of a fixed block of plan bytes: how much is taken, and that
// the stream is left for the ordinary reader as it was wherever the run ends.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <sstream>
#include <string>

#include "tq/common/data/jsontools.h"
#include "tq/generator/framework/planblocks.h"

namespace tq {
namespace {

std::string UnreadBytes(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

TEST(PlanBlocks, ARunOfBlocksIsSkippedUpToWhereTheBytesDiffer) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t most;
    std::size_t skipped;
    std::string rest;
  } cases[] = {
      {"up to other bytes", "abcabcxyz", 5, 2, "xyz"},
      {"no more than asked", "abcabcabc", 2, 2, "abc"},
      {"a block cut short by the end", "abcabcab", 5, 2, "ab"},
      {"the end after whole blocks", "abcabc", 5, 2, ""},
      {"a different first block", "abdabc", 5, 0, "abdabc"},
      {"nothing left", "", 3, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.bytes, std::ios::binary);
    EXPECT_EQ(SkipRepeatedBlock(in, "abc", c.most), c.skipped);
    // Still good, at the end of the run.
    EXPECT_TRUE(in.good());
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), c.skipped * 3);
    EXPECT_EQ(UnreadBytes(in), c.rest);
  }
}

TEST(PlanBlocks, StreamsThatFailedOrCannotTellTheirPlaceAreNotRead) {
  std::istringstream failed("abcabc", std::ios::binary);
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(SkipRepeatedBlock(failed, "abc", 2), 0u);
  failed.clear();
  EXPECT_EQ(UnreadBytes(failed), "abcabc");

  const std::string bytes = "abcabc";
  membuf unseekable(bytes.data(), bytes.size());
  std::istream in(&unseekable);
  EXPECT_EQ(SkipRepeatedBlock(in, "abc", 2), 0u);
  EXPECT_EQ(UnreadBytes(in), "abcabc");
}

}  // namespace
}  // namespace tq
