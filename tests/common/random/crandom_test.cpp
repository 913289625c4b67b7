#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

#include "tq/common/random/crandom.h"

namespace {

std::vector<int> Draw(std::uint32_t seed, int n) {
  tq::CSrand(seed);
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(tq::CRand());
  return values;
}

TEST(CRandom, SeedOneGivesTheClassicFifteenBitSequence) {
  EXPECT_EQ(Draw(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(CRandom, StaysWithinFifteenBitsAndCoversTheRange) {
  tq::CSrand(12345);
  int lowest = tq::CRAND_MAX;
  int highest = 0;
  for (int i = 0; i < 200000; ++i) {
    const int v = tq::CRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, tq::CRAND_MAX);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, tq::CRAND_MAX);
}

TEST(CRandom, ThreadsSeededAlikeDrawAlikeAndLeaveEachOtherAlone) {
  tq::CSrand(99);
  const int mainFirst = tq::CRand();
  const std::uint32_t mainState = tq::CRandState();

  std::vector<int> a, b;
  std::thread ta([&a] { a = Draw(777, 100); });
  std::thread tb([&b] { b = Draw(777, 100); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, Draw(777, 100));

  // the other threads' draws did not move this thread's sequence
  tq::CSrand(99);
  EXPECT_EQ(tq::CRand(), mainFirst);
  EXPECT_EQ(tq::CRandState(), mainState);
}

TEST(CRandom, StateCanBePutBack) {
  tq::CSrand(5);
  const std::uint32_t saved = tq::CRandState();
  const int first = tq::CRand();
  tq::CRand();
  tq::SetCRandState(saved);
  EXPECT_EQ(tq::CRand(), first);
}

}  // namespace

// A fixed fresh seed holds on every thread until it is let go; unfixed, the
// seed is the clock's seconds.
TEST(CRandom, AFixedFreshSeedHoldsOnEveryThreadUntilLetGo) {
  tq::FixCFreshSeed(4242);
  std::uint32_t other = 0;
  std::thread t([&other] { other = tq::CFreshSeed(); });
  t.join();
  EXPECT_EQ(tq::CFreshSeed(), 4242u);
  EXPECT_EQ(other, 4242u);
  tq::UnfixCFreshSeed();
  const auto now = static_cast<std::uint32_t>(std::time(nullptr));
  EXPECT_LE(tq::CFreshSeed() - now + 1u, 2u);
  tq::FixCFreshSeed(1);  // as every test run has it
}
