#include "tq/system/fluids/fluidview.h"

#include <algorithm>

#include "tq/system/fluids/fluidmanager.h"

namespace tq {

namespace {

// The fluid table's chunk of world chunk (chunkX, chunkY), or null: the
// world's outer ring has no fluid.
const FluidChunk* FindChunk(const FluidManager& manager, int chunkX, int chunkY) {
  const int fx = chunkX - 1;
  const int fy = chunkY - 1;
  if (!manager.mFluidArray.hasChunk(fx, fy)) return nullptr;
  return manager.mFluidArray.get(fx, fy);
}

bool InChunk(int v) { return v >= 0 && v < 256; }

}  // namespace

bool FluidManagerView::hasChunk(int chunkX, int chunkY) const { return FindChunk(mManager, chunkX, chunkY) != nullptr; }

bool FluidManagerView::hasSubChunk(int chunkX, int chunkY, int subX, int subY) const {
  const FluidChunk* chunk = FindChunk(mManager, chunkX, chunkY);
  if (chunk == nullptr || subX < 0 || subX >= 16 || subY < 0 || subY >= 16) return false;
  return chunk->hasSubChunk(subX, subY);
}

FluidSubChunkCounts FluidManagerView::counts(int chunkX, int chunkY, int subX, int subY) const {
  if (!hasSubChunk(chunkX, chunkY, subX, subY)) return {};
  const FluidSubChunkData* data = FindChunk(mManager, chunkX, chunkY)->getSubChunk(subX, subY);
  return {data->fluidCells, data->lavaCells};
}

FluidCellView FluidManagerView::cell(int chunkX, int chunkY, int x, int y) const {
  const FluidChunk* chunk = FindChunk(mManager, chunkX, chunkY);
  if (chunk == nullptr || !InChunk(x) || !InChunk(y)) return {};
  auto at = [&](int cx, int cy) -> const FluidCell* {
    if (!InChunk(cx) || !InChunk(cy)) return nullptr;
    return &chunk->getCell(static_cast<unsigned>(cx), cy);
  };
  const FluidCell& c = *at(x, y);
  const FluidCell* below = at(x, y - 1);
  const FluidCell* left = at(x - 1, y);
  const FluidCell* right = at(x + 1, y);

  FluidCellView view;
  const int amount = std::min<int>(c.amount, FluidCell::kFull);
  view.kind = c.type;
  view.amount = static_cast<std::uint8_t>(amount == 0 ? 0 : amount + 1);
  view.full = amount == FluidCell::kFull;
  view.fall = below != nullptr && below->fedFromAbove;
  view.leftSide = left != nullptr && left->fedFromRight;
  view.rightSide = right != nullptr && right->fedFromLeft;
  view.open = c.open;
  return view;
}

}  // namespace tq
