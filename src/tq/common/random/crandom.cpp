#include "tq/common/random/crandom.h"

namespace tq {

namespace {
// An unseeded thread behaves as seeded with 1, as the C library does.
thread_local std::uint32_t tCRandState = 1;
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

}  // namespace tq
