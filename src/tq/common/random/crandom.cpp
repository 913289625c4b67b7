#include "tq/common/random/crandom.h"

#include <atomic>
#include <ctime>

namespace tq {

namespace {
// An unseeded thread behaves as seeded with 1, as the C library does.
thread_local std::uint32_t tCRandState = 1;

// The fixed fresh seed in the low 32 bits, with bit 32 set while it is fixed.
std::atomic<std::uint64_t> gFixedFreshSeed{0};
constexpr std::uint64_t kFixed = std::uint64_t{1} << 32;
}  // namespace

void CSrand(std::uint32_t seed) { tCRandState = seed; }

int CRand() {
  // The classic 32-bit linear congruential step; the 15 bits below the top
  // bit are the result.
  tCRandState = tCRandState * 214013u + 2531011u;
  return static_cast<int>((tCRandState >> 16) & 0x7FFFu);
}

std::uint32_t CRandState() { return tCRandState; }
void SetCRandState(std::uint32_t state) { tCRandState = state; }

std::uint32_t CFreshSeed() {
  const std::uint64_t fixed = gFixedFreshSeed.load(std::memory_order_relaxed);
  if ((fixed & kFixed) != 0) return static_cast<std::uint32_t>(fixed);
  return static_cast<std::uint32_t>(std::time(nullptr));
}

void FixCFreshSeed(std::uint32_t seed) { gFixedFreshSeed.store(kFixed | seed, std::memory_order_relaxed); }
void UnfixCFreshSeed() { gFixedFreshSeed.store(0, std::memory_order_relaxed); }

}  // namespace tq
