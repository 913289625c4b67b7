// The weighted pick over the 15-bit cosmetic source, with its draw fixed.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/generator/toolkit/weightedpick.h"

namespace tq {
namespace {

// Sets this thread's source so that its next draw is value.
void NextCRandIs(int value) {
  constexpr std::uint32_t kMul = 214013u;
  constexpr std::uint32_t kAdd = 2531011u;
  std::uint32_t inverse = kMul;  // Newton's iteration for the inverse mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - kMul * inverse;
  const std::uint32_t next = static_cast<std::uint32_t>(value) << 16;
  SetCRandState((next - kAdd) * inverse);
}

TEST(WeightedPickTest, WalksTheListAgainstOneDraw) {
  using List = std::vector<std::pair<int, float>>;
  struct Case {
    const char* what;
    List list;
    int draw;
    int expected;
  };
  const Case cases[] = {
      {"one entry, lowest draw", {{7, 2.0f}}, 0, 7},
      {"one entry, highest draw", {{7, 2.0f}}, 32767, 7},
      {"a first entry of weight 0 is passed over", {{1, 0.0f}, {2, 1.0f}}, 0, 2},
      {"middle of three", {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}}, 16383, 2},
      {"just below an equal split", {{1, 0.5f}, {2, 0.5f}}, 16382, 1},
      {"equal to the first weight: skipped (strict)", {{1, 0.5f}, {2, 0.5f}}, 16383, 2},
      {"the top draw runs past the sum: the last, even of weight 0", {{1, 1.0f}, {2, 0.0f}}, 32767, 2},
      {"a draw of exactly the sum: the last", {{1, 1.0f}, {2, 0.0f}}, 32766, 2},
      {"a zero weight in the middle is never taken", {{1, 1.0f}, {2, 0.0f}, {3, 1.0f}}, 16383, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextCRandIs(c.draw);
    const std::uint32_t before = CRandState();
    ASSERT_EQ(CRand(), c.draw);
    const std::uint32_t afterOneDraw = CRandState();
    SetCRandState(before);
    EXPECT_EQ(PickWeighted(c.list), c.expected);
    EXPECT_EQ(CRandState(), afterOneDraw);
  }
}

TEST(WeightedPickTest, AnEmptyListGivesZeroWithoutADraw) {
  CSrand(99);
  const std::uint32_t before = CRandState();
  EXPECT_EQ(PickWeighted({}), 0);
  EXPECT_EQ(CRandState(), before);
}

}  // namespace
}  // namespace tq
