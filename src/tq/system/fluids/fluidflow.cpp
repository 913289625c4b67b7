// The fluid manager's preparation (which cells hold fluid and where it can
// go, from the blocks) and its flow pass.

#include <algorithm>
#include <utility>

#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/fluids/subchunkframe.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

constexpr int kSide = FluidChunk::kSide;
// Indices into kSubChunkDirections, the order of every neighbour loop.
constexpr int kBelow = 0;
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kAbove = 3;
constexpr int kOpposite[4] = {kAbove, kRight, kLeft, kBelow};

FluidBlockerQuery& BlockerSeam() {
  static FluidBlockerQuery query;
  return query;
}

bool WorldObjectBlocksFluid(int x, int y) {
  if (const FluidBlockerQuery& seam = BlockerSeam()) return seam(x, y);
  if (gCore == nullptr || gCore->worldObjectSystem == nullptr || x < 0 || y < 0) return false;
  return gCore->worldObjectSystem->blocksFluidAt(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

// What fluid cares about in one cell's foreground block.
struct BlockTraits {
  bool firm = false;    // solid, not porous, not air
  bool sloped = false;  // not air, sloped geometry
  bool hFlipped = false;
  bool vFlipped = false;
  bool objectBlocks = false;  // a world object keeps fluid out
};

BlockTraits TraitsAt(const World* world, const BlockManager* blocks, int x, int y) {
  BlockTraits traits;
  traits.objectBlocks = WorldObjectBlocksFluid(x, y);
  // Cells outside the world read as its default block, air.
  if (world == nullptr || blocks == nullptr || x < 0 || y < 0) return traits;
  const Block block = world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (block.type == 0) return traits;
  const BlockInfo& info = blocks->getBlockInfo(block.type);
  traits.firm = !info.isPorous && info.isSolid();
  traits.sloped = info.geometry == GEOMETRY_TYPE_SLOPED;
  traits.hFlipped = traits.sloped && info.isFlippableHorizontally && block.flipH;
  traits.vFlipped = traits.sloped && info.isFlippableVertically && block.flipV;
  return traits;
}

// Whether fluid can cross the block's side facing direction d.
bool SideOpen(const BlockTraits& t, int d) {
  if (!t.firm) return true;
  if (!t.sloped) return false;
  switch (d) {
    case kBelow: return t.vFlipped;
    case kLeft: return !t.hFlipped;
    case kRight: return t.hFlipped;
    default: return !t.vFlipped;
  }
}

bool CanFlowBetween(const BlockTraits& from, const BlockTraits& to, int d) {
  return SideOpen(from, d) && SideOpen(to, kOpposite[d]);
}

bool IsKind(std::uint8_t type, Fluid fluid) { return type == static_cast<std::uint8_t>(fluid); }

bool EitherWay(const FluidCell& a, const FluidCell& b, Fluid one, Fluid other) {
  return (IsKind(a.type, one) && IsKind(b.type, other)) || (IsKind(a.type, other) && IsKind(b.type, one));
}

}  // namespace

void SetFluidBlockersForTests(FluidBlockerQuery query) { BlockerSeam() = std::move(query); }

FluidFlowResult FlowIntoCell(FluidCell& c, const FluidCell& n, bool sideSupported, bool belowNeighbourIsSource,
                             int dx, int dy) {
  (void) dx;
  FluidFlowResult result;
  const int a = n.amount;
  const bool bothWet = a != 0 && c.amount != 0;
  const bool swampMix = bothWet && EitherWay(c, n, Fluid::Water, Fluid::Swamp);
  const bool mudMix = bothWet && EitherWay(c, n, Fluid::Water, Fluid::Mud);
  const bool lavaMix = bothWet && IsKind(c.type, Fluid::Lava) != IsKind(n.type, Fluid::Lava);

  if (dy == 1) {
    if (a == 0) return result;
    result.moved = true;
    c.nextAmount = static_cast<std::uint8_t>(std::min(c.nextAmount + a, static_cast<int>(FluidCell::kFull)));
    if (swampMix) {
      c.nextType = static_cast<std::uint8_t>(Fluid::Swamp);
    } else if (mudMix) {
      c.nextType = static_cast<std::uint8_t>(Fluid::Mud);
    } else if (lavaMix) {
      return {false, true};
    } else {
      c.nextType = n.type;
    }
  } else if (dy == 0) {
    const bool carried = sideSupported || (belowNeighbourIsSource && n.isSource);
    if (!carried || !((swampMix && a == c.amount) || lavaMix || c.amount < a)) return result;
    result.moved = true;
    c.nextAmount = static_cast<std::uint8_t>(std::max<int>(c.nextAmount, a - 1));
    if (swampMix) {
      c.nextType = static_cast<std::uint8_t>(Fluid::Swamp);
    } else if (mudMix) {
      c.nextType = static_cast<std::uint8_t>(Fluid::Mud);
    } else if (lavaMix) {
      result.react = true;
    } else {
      c.nextType = n.type;
    }
  }
  return result;
}

void FluidManager::prepareSubChunk(int cx, int cy, int scx, int scy) {
  FluidChunk* fchunk = mFluidArray.hasChunk(cx, cy) ? mFluidArray.get(cx, cy) : nullptr;
  TQ_CHECK(fchunk != nullptr);
  if (fchunk == nullptr) return;
  FluidSubChunkData* slot = CheckedSubChunk(*fchunk, scx, scy);
  if (slot == nullptr) return;
  FluidSubChunkData& data = *slot;

  // The blocks of the sub-chunk and a ring of one cell around it, read once.
  constexpr int kWindow = kSide + 2;
  BlockTraits window[kWindow * kWindow];
  const BlockManager* blocks = gCore != nullptr ? gCore->blockManager : nullptr;
  const int originX = (cx + 1) * 256 + scx * kSide;
  const int originY = (cy + 1) * 256 + scy * kSide;
  for (int wy = 0; wy < kWindow; ++wy) {
    for (int wx = 0; wx < kWindow; ++wx) {
      window[wy * kWindow + wx] = TraitsAt(mWorld, blocks, originX + wx - 1, originY + wy - 1);
    }
  }
  auto at = [&](int lx, int ly) -> const BlockTraits& { return window[(ly + 1) * kWindow + lx + 1]; };

  for (int lx = 0; lx < kSide; ++lx) {
    for (int ly = 0; ly < kSide; ++ly) {
      FluidCell& cell = data.cells[FluidChunk::cellIndex(lx, ly)];
      const BlockTraits& own = at(lx, ly);
      cell.open = !(own.firm && !own.sloped) && !own.objectBlocks;
      if (!cell.open) {
        cell.isSource = false;
        cell.sourceWoken = false;
        cell.amount = cell.nextAmount = cell.lastAmount = 0;
        cell.fed = false;
        cell.drainCountdown = 4;
        continue;
      }
      for (int d = 0; d < 4; ++d) {
        const BlockTraits& n = at(lx + kSubChunkDirections[d].dx, ly + kSubChunkDirections[d].dy);
        cell.canFlow[d] = !n.objectBlocks && (!n.firm || n.sloped) && CanFlowBetween(own, n, d);
      }
      for (int d : {kLeft, kRight}) {
        const BlockTraits& n = at(lx + kSubChunkDirections[d].dx, ly);
        const BlockTraits& b = at(lx + kSubChunkDirections[d].dx, ly - 1);
        const bool supported = (b.firm && !b.sloped) || b.objectBlocks || (n.firm && !n.vFlipped) ||
                               (b.firm && b.vFlipped);
        (d == kLeft ? cell.leftSupported : cell.rightSupported) = supported;
      }
    }
  }
}

void FluidManager::flowSubChunk(int cx, int cy, int scx, int scy) {
  FluidChunk* fchunk = mFluidArray.hasChunk(cx, cy) ? mFluidArray.get(cx, cy) : nullptr;
  if (fchunk == nullptr) return;
  FluidSubChunkData* slot = CheckedSubChunk(*fchunk, scx, scy);
  if (slot == nullptr) return;
  FluidSubChunkData& data = *slot;
  const FluidCell& emptyCell = FluidChunk::defaultCell();

  data.flows.clear();
  data.sideFedCells = data.fallingCells = data.sourceCells = data.fluidCells = data.lavaCells = 0;
  for (FluidCell& cell : data.cells) {
    cell.nextAmount = cell.amount;
    cell.nextType = cell.type;
    cell.fed = cell.fedFromAbove = cell.fedFromRight = cell.fedFromLeft = false;
  }
  SubChunkBorders borders;
  bool anyChange = false;
  data.empty = true;

  // A cell of this chunk or, beyond its edge, of a neighbouring chunk; null
  // where none is.
  auto cellAt = [&](int x, int y) -> const FluidCell* {
    if (x >= 0 && x < 256 && y >= 0 && y < 256) return &fchunk->getCell(static_cast<unsigned>(x), y);
    return cellNear(cx, cy, x, y);
  };
  const int baseX = scx * kSide;
  const int baseY = scy * kSide;

  for (int lx = 0; lx < kSide; ++lx) {
    for (int ly = 0; ly < kSide; ++ly) {
      FluidCell& c = data.cells[FluidChunk::cellIndex(lx, ly)];
      if (!c.open) continue;
      const int x = baseX + lx;
      const int y = baseY + ly;

      for (int d = 0; d < 4; ++d) {
        const int nlx = lx + kSubChunkDirections[d].dx;
        const int nly = ly + kSubChunkDirections[d].dy;
        const bool outside = nlx < 0 || nlx >= kSide || nly < 0 || nly >= kSide;
        // A source holding fluid keeps to its own sub-chunk.
        if (outside && c.isSource && c.amount != 0) continue;
        const int nx = x + kSubChunkDirections[d].dx;
        const int ny = y + kSubChunkDirections[d].dy;
        const FluidCell* n = &emptyCell;
        if (!outside) {
          n = &data.cells[FluidChunk::cellIndex(nlx, nly)];
        } else if (ny >= 0) {
          // Across the chunk's edge only the chunks beside and above are read.
          if (const FluidCell* found = cellAt(nx, ny)) n = found;
        }
        if ((c.amount == 0 && n->amount == 0) || !c.canFlow[d]) continue;

        const bool sideSupported = d == kLeft ? c.leftSupported : (d == kRight ? c.rightSupported : false);
        bool belowNeighbourIsSource = false;
        if (!sideSupported) {
          const FluidCell* below = cellAt(nx, ny - 1);
          belowNeighbourIsSource = below != nullptr && below->isSource;
        }
        const FluidFlowResult result = FlowIntoCell(c, *n, sideSupported, belowNeighbourIsSource, kSubChunkDirections[d].dx, kSubChunkDirections[d].dy);
        if (result.react) {
          EvSetBlock hardened;
          hardened.type = kHardenedLavaBlock;
          hardened.data = 0;
          hardened.wall = false;
          hardened.x = static_cast<std::uint32_t>((cx + 1) * 256 + x);
          hardened.y = static_cast<std::uint32_t>((cy + 1) * 256 + y);
          stream(hardened, 0);
          anyChange = true;
          continue;
        }
        c.fed = c.fed || result.moved;
        if (c.nextAmount != c.amount || c.nextType != c.type) {
          borders.mark(lx, ly);
          anyChange = true;
        }
        if (result.moved) {
          if (d == kAbove) c.fedFromAbove = true;
          if (d == kRight) c.fedFromRight = true;
          if (d == kLeft) c.fedFromLeft = true;
        }
      }

      if (c.fed && c.amount < c.nextAmount && data.flows.size() < 32) {
        data.flows.push_back({c.nextType, c.fedFromAbove, x, y, c.nextAmount, c.fedFromRight, c.fedFromLeft});
      }
      if (c.nextAmount != 0) {
        if (IsKind(c.type, Fluid::Lava)) {
          ++data.lavaCells;
        } else {
          ++data.fluidCells;
        }
      }
      if (!c.isSource) {
        if (c.fed) {
          if (c.fedFromLeft || c.fedFromRight) ++data.sideFedCells;
          if (c.canFlow[kBelow] && c.fedFromAbove) ++data.fallingCells;
        }
      } else {
        ++data.sourceCells;
        if (!c.sourceWoken) {
          // Wakes the neighbours once, so that they see the new source.
          borders.mark(lx, ly);
          c.sourceWoken = true;
        }
      }
      if (!c.fed && !c.isSource && c.nextAmount != 0) {
        const int loss = c.canFlow[kBelow] ? 4 : 2;
        c.nextAmount = static_cast<std::uint8_t>(std::max(0, c.nextAmount - loss));
        if (c.nextAmount != c.amount) {
          borders.mark(lx, ly);
          anyChange = true;
        }
      }
      // A source over an opening that has room beside it runs dry after a
      // few passes.
      if (c.isSource && (c.nextAmount != 0 || c.amount != 0) && y >= 1 &&
          fchunk->getCell(static_cast<unsigned>(x), y - 1).open) {
        for (int side : {x - 1, x + 1}) {
          if (side < 0 || side > 255) continue;
          const FluidCell& s = fchunk->getCell(static_cast<unsigned>(side), y);
          if (!s.open || (s.isSource && s.nextAmount != 0 && s.amount != 0)) continue;
          if (c.drainCountdown > 0) {
            --c.drainCountdown;
          } else {
            c.isSource = false;
          }
          anyChange = true;
          break;
        }
      }
      if (c.nextAmount != 0 || c.amount != 0) data.empty = false;
    }
  }

  QueueAcrossBorders(mFluidArray, cx, cy, scx, scy, borders, mPendingSubChunks);
  data.asleep = !anyChange;
}

}  // namespace tq
