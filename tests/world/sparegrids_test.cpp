// The grid storage kept on each thread between generations, and its release
// when a game is over.

#include <gtest/gtest.h>

#include <thread>

#include "tq/world/array2d.h"
#include "tq/world/sparegrids.h"

namespace tq {
namespace {

// Counts the cells alive, so that the test sees which storage is kept.
struct Counted {
  static inline int live = 0;
  int value = 0;
  Counted() { ++live; }
  explicit Counted(int v) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  bool operator==(const Counted& other) const { return value == other.value; }
};

TEST(SpareGrids, AGivenGridIsKeptForThisThreadUntilReleased) {
  const int before = Counted::live;
  {
    Array2D<Counted> grid;
    SpareGrids<Counted>::take(grid, 100, 100, Counted(1));
    SpareGrids<Counted>::give(grid);
    EXPECT_EQ(grid.width(), 0);
  }
  const int kept = Counted::live - before;
  EXPECT_GE(kept, 100 * 100) << "the storage's cells stay";

  // Another thread's release leaves this thread's grids alone.
  std::thread([] { ReleaseSpareGrids(); }).join();
  EXPECT_EQ(Counted::live - before, kept);

  {
    // A smaller grid takes the kept storage and holds only its own cells.
    Array2D<Counted> small;
    SpareGrids<Counted>::take(small, 10, 10, Counted(2));
    EXPECT_EQ(small.width(), 10);
    EXPECT_EQ(small.at(9, 9).value, 2);
    SpareGrids<Counted>::give(small);
  }

  ReleaseSpareGrids();
  EXPECT_EQ(Counted::live, before);
  // Taking after the release makes fresh storage, filled as asked.
  Array2D<Counted> fresh;
  SpareGrids<Counted>::take(fresh, 20, 5, Counted(3));
  EXPECT_EQ(fresh.height(), 5);
  EXPECT_EQ(fresh.at(19, 4).value, 3);
}

}  // namespace
}  // namespace tq
