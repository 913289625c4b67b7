#pragma once
// A weighted choice drawn from the cosmetic random source (tq::CRand): for
// the region scene's choices, which need not be reproducible.

#include <utility>
#include <vector>

namespace tq {

// One value of a list of (value, weight) pairs, with a chance proportional to
// its weight; 0 for an empty list. The draw is scaled by 1 / 32766, so it can
// run slightly past the sum; the last value answers then.
int PickWeighted(const std::vector<std::pair<int, float>>& list);

}  // namespace tq
