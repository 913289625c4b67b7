#pragma once
// Fluids of the test's own in the centre chunk (1, 1) and optionally the
// chunk after it in y, (1, 2); every sub-chunk exists and holds fluid unless
// told otherwise. Cells not set are dry and open.

#include <map>
#include <utility>

#include "tq/system/fluids/fluidview.h"

namespace tq::test {

class FakeFluids final : public FluidView {
 public:
  bool hasChunk(int cx, int cy) const override { return cx == 1 && (cy == 1 || (cy == 2 && chunkAbove)); }
  bool hasSubChunk(int cx, int cy, int, int) const override { return hasChunk(cx, cy) && !noSubChunk; }
  FluidSubChunkCounts counts(int cx, int cy, int, int) const override {
    return hasChunk(cx, cy) ? counters : FluidSubChunkCounts{};
  }
  FluidCellView cell(int cx, int cy, int x, int y) const override {
    if (!hasChunk(cx, cy) || x < 0 || x > 255 || y < 0 || y > 255) return {};
    auto it = cells.find({x, y + 256 * (cy - 1)});
    if (it != cells.end()) return it->second;
    FluidCellView open;
    open.open = true;
    return open;
  }
  // Chunk-local cell of the centre chunk; rows from 256 are chunk (1, 2).
  FluidCellView& at(int x, int y) {
    FluidCellView& c = cells[{x, y}];
    c.open = true;
    return c;
  }

  std::map<std::pair<int, int>, FluidCellView> cells;
  FluidSubChunkCounts counters{1, 0};
  bool chunkAbove = false;
  bool noSubChunk = false;
};

}  // namespace tq::test
