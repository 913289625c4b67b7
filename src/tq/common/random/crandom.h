#pragma once
// The C-library-style random source for cosmetic effects. The game's formulas
// assume a 15-bit generator (CRand() / CRAND_MAX gives [0, 1]), so every
// platform draws the same sequence. State is per thread: generation on a
// worker thread never disturbs the main thread's sequence and vice versa.
// Reproducible generation never uses this source; it uses tq::Random.

#include <cstdint>

namespace tq {

constexpr int CRAND_MAX = 32767;

// Seeds this thread's sequence (srand).
void CSrand(std::uint32_t seed);
// The next value of this thread's sequence, 0..CRAND_MAX (rand).
int CRand();

// The raw state of this thread's sequence, to check that a piece of code left
// the cosmetic sequence untouched or to put it back.
std::uint32_t CRandState();
void SetCRandState(std::uint32_t state);

// A seed for cosmetic randomness that should differ from run to run: the
// clock's seconds. A test or a tool that replays a play fixes it (for every
// thread), so that the play repeats whatever second it starts in; unfixed
// again, it is the clock's once more.
std::uint32_t CFreshSeed();
void FixCFreshSeed(std::uint32_t seed);
void UnfixCFreshSeed();

}  // namespace tq
