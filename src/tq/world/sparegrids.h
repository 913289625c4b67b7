#pragma once
// The storage of region-sized grids kept on each thread between
// generations. A region's grids are megabytes each, and memory fresh from
// the system costs a page fault for every page on its first touch: a grid
// that takes a kept storage only fills it. What a grid holds never depends
// on where its storage came from (taking fills every cell).

#include <cstddef>
#include <utility>
#include <vector>

#include "tq/world/array2d.h"

namespace tq {

namespace detail {
// The release functions of the grid types that keep storage on this thread.
inline std::vector<void (*)()>& SpareGridReleasers() {
  thread_local std::vector<void (*)()> releasers;
  return releasers;
}
}  // namespace detail

// Frees the storage every grid type keeps on this thread (a game is over:
// the next generation takes fresh memory).
inline void ReleaseSpareGrids() {
  for (void (*release)() : detail::SpareGridReleasers()) release();
}

template <typename T>
class SpareGrids {
 public:
  // Sizes the grid to width by height with every cell fill, over a kept
  // storage when the grid has fewer cells and this thread keeps one.
  static void take(Array2D<T>& grid, int width, int height, const T& fill) {
    std::vector<Array2D<T>>& kept = spares();
    const long long wanted = static_cast<long long>(width) * height;
    if (static_cast<long long>(grid.width()) * grid.height() < wanted && !kept.empty()) {
      grid = std::move(kept.back());
      kept.pop_back();
    }
    grid.resize(width, height, fill);
  }

  // Keeps the grid's storage for a later take on this thread (up to a few
  // grids a type); the grid is left 0 by 0.
  static void give(Array2D<T>& grid) {
    std::vector<Array2D<T>>& kept = spares();
    if (kept.size() < kKept && grid.width() > 0 && grid.height() > 0) kept.push_back(std::move(grid));
    grid.reset();
  }

 private:
  // A generation holds at most two grids of a type at once.
  static constexpr std::size_t kKept = 2;

  struct Kept {
    Kept() { detail::SpareGridReleasers().push_back(&release); }
    std::vector<Array2D<T>> grids;
  };

  static std::vector<Array2D<T>>& spares() {
    thread_local Kept kept;
    return kept.grids;
  }

  static void release() { std::vector<Array2D<T>>().swap(spares()); }
};

}  // namespace tq
