#pragma once
// The item factory's two switches that world generation turns while it runs:
// items made during generation draw from the generation random source (so a
// region's items follow from its seed) and stay quiet about missing item
// types and sprite maps (generation tries and refuses many placements).
//
// Both are per thread: generation runs on the loading thread while the main
// thread may make items of its own. Change them through ScopedWorldGenItems
// (or, for the random source alone, ScopedItemRandom) so that they are
// restored on every exit.

namespace tq {

class Random;

// Defined here with their constant initialisers, so users read them directly
// rather than through a thread-local wrapper call (g++ 12's null check on the
// wrapper's result is broken by the linker's TLS relaxation in sanitized
// builds).
//
// The random source of the generation in progress on this thread; null at
// all other times (the factory then uses the cosmetic source).
inline thread_local Random* gWorldGenRandom = nullptr;
// Clear while this thread generates a region; true otherwise.
inline thread_local bool gLogItemWarnings = true;

// Points the item factory at a generation's random source and silences its
// warnings for a scope; the previous values come back when it ends.
class ScopedWorldGenItems {
 public:
  explicit ScopedWorldGenItems(Random* random)
      : mPreviousRandom(gWorldGenRandom), mPreviousLogWarnings(gLogItemWarnings) {
    gWorldGenRandom = random;
    gLogItemWarnings = false;
  }
  ~ScopedWorldGenItems() {
    gWorldGenRandom = mPreviousRandom;
    gLogItemWarnings = mPreviousLogWarnings;
  }
  ScopedWorldGenItems(const ScopedWorldGenItems&) = delete;
  ScopedWorldGenItems& operator=(const ScopedWorldGenItems&) = delete;

 private:
  Random* mPreviousRandom;
  bool mPreviousLogWarnings;
};

// Points the item factory at a random source for a scope, warnings left as
// they are: items given to a creature or a new character draw their random
// properties from the caller's generator.
class ScopedItemRandom {
 public:
  explicit ScopedItemRandom(Random* random) : mPrevious(gWorldGenRandom) { gWorldGenRandom = random; }
  ~ScopedItemRandom() { gWorldGenRandom = mPrevious; }
  ScopedItemRandom(const ScopedItemRandom&) = delete;
  ScopedItemRandom& operator=(const ScopedItemRandom&) = delete;

 private:
  Random* mPrevious;
};

}  // namespace tq
