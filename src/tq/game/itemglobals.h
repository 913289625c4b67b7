#pragma once
// The item factory's two switches that world generation turns while it runs:
// items made during generation draw from the generation random source (so a
// region's items follow from its seed) and stay quiet about missing item
// types and sprite maps (generation tries and refuses many placements).
//
// Both are per thread: generation runs on the loading thread while the main
// thread may make items of its own. Change them through ScopedWorldGenItems so
// that they are restored on every exit.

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

}  // namespace tq
