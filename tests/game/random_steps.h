#pragma once
// How many generator steps lie between two states of one random source.

#include "tq/common/random/random.h"

namespace tq::test {

// -1 when after is not reached from before within 1000 steps.
inline int StepsBetween(Random before, const Random& after) {
  for (int n = 0; n <= 1000; ++n) {
    if (before.state == after.state) return n;
    before.uniform();
  }
  return -1;
}

}  // namespace tq::test
