// The passes that close a region once its generator has shaped it: shrines
// round the moonstones, the indestructible border with the playable bounds
// pulled in past it, and the generators' own flooding of low ground.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

struct FinishingBlocks {
  std::uint16_t indestructium = FindForegroundBlockId("INDESTRUCTIUM");
  std::uint16_t graystone = FindForegroundBlockId("GRAYSTONE");
  std::uint16_t graystoneDecorative = FindForegroundBlockId("GRAYSTONE_DECORATIVE");
  std::uint16_t huskHard = FindForegroundBlockId("HUSK_HARD");
  std::uint16_t huskHardSlope = FindForegroundBlockId("HUSK_HARD_SLOPE");
  std::uint16_t stoneRailing = FindForegroundBlockId("STONE_RAILING");
  std::uint16_t clayWall = FindWallBlockId("CLAY_WALL");
};

const FinishingBlocks& Blocks() {
  static const FinishingBlocks blocks;
  return blocks;
}

const ResourceID& MesaMoonstone() {
  static const ResourceID id = GetResourceID("wo/moonstone_mesa");
  return id;
}

const ResourceID& PaleMoonstone() {
  static const ResourceID id = GetResourceID("wo/moonstone_pale");
  return id;
}

bool Inside(const sf::IntRect& r, int x, int y) {
  return x >= r.left && x < r.left + r.width && y > r.top - r.height && y <= r.top;
}

// A fresh foreground block with the extra byte cleared; cells off the grid
// are left alone.
void PlaceForeground(Array2D<BlockData>& blocks, int x, int y, const Block& block) {
  if (!blocks.inBounds(x, y)) return;
  BlockData& cell = blocks.at(x, y);
  cell.foreground = block;
  cell.foregroundExtra = 0;
}

// The four neighbours, in the order the border growth visits them.
constexpr int kNeighbours[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

// Offsets along each axis at which a cell that must stay as it is keeps the
// indestructible rock from growing over a candidate.
constexpr int kGuardOffsets[] = {-4, -2, -1, 0, 1, 2, 4};

constexpr int kMaxGrowthRounds = 200;
constexpr double kGrowthChance = 0.8;
constexpr int kMinBoundsSize = 8;

}  // namespace

void WorldGeneratorImpl::placeMoonstones() {
  for (const std::vector<WorldObjectInfo>& layer : mObjects) {
    for (const WorldObjectInfo& woi : layer) {
      if (woi.kind != WorldObjectType::WorldObject) continue;
      if (woi.type != MesaMoonstone() && woi.type != PaleMoonstone()) continue;
      buildMoonstoneShrine(woi.type, woi.x, woi.y);
    }
  }
}

void WorldGeneratorImpl::buildMoonstoneShrine(ResourceID moonstoneType, int x, int y) {
  const FinishingBlocks& b = Blocks();
  const bool mesa = moonstoneType == MesaMoonstone();
  const int bottom = y - 3;
  const int top = y + 2;
  for (int cx = x - 2; cx <= x + 2; ++cx) {
    const bool edge = cx == x - 2 || cx == x + 2;
    for (int cy = bottom; cy <= top; ++cy) {
      const bool cap = cy == bottom || cy == top;
      if (mesa) {
        if (edge) {
          const std::uint16_t type = cap ? b.graystoneDecorative : cy == y + 1 ? b.stoneRailing : b.graystone;
          PlaceForeground(mBlocks, cx, cy, Block(type));
        } else if (cap) {
          PlaceForeground(mBlocks, cx, cy, Block(b.graystone));
        }
        continue;
      }
      if (edge && cap) {
        // Corner slopes face outwards.
        Block slope(b.huskHardSlope);
        slope.flipH = cx == x + 2;
        slope.flipV = cy == bottom;
        PlaceForeground(mBlocks, cx, cy, slope);
      } else if (edge || cap) {
        PlaceForeground(mBlocks, cx, cy, Block(b.huskHard));
      }
    }
  }
}

void WorldGeneratorImpl::buildRegionBorder() {
  const FinishingBlocks& b = Blocks();
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const auto isIndestructium = [&](int x, int y) { return mBlocks.at(x, y).foreground.type == b.indestructium; };

  if (IsSurfaceRegion(region().type)) {
    for (int x = 0; x < width; ++x) {
      BlockData& cell = mBlocks.at(x, 0);
      cell.foreground = Block(b.indestructium);
      cell.foregroundExtra = 1;
      cell.background = Block(b.clayWall);
      cell.backgroundExtra = 0;
    }
  }

  sf::IntRect r(mBounds.left - kWorldFrame, mBounds.top - kWorldFrame, mBounds.width, mBounds.height);

  // Cells of R the generator marked to keep (extra byte 0, not indestructible)
  // stop the rock within four cells of them. Cells of R beyond the grid read
  // the grid's out-of-range cell.
  const auto blocked = [&](int cx, int cy) {
    for (int dx : kGuardOffsets) {
      for (int dy : kGuardOffsets) {
        if (dx == 0 && dy == 0) continue;
        const int x = cx + dx;
        const int y = cy + dy;
        if (!Inside(r, x, y)) continue;
        const BlockData& cell = mBlocks.at(x, y);
        if (cell.foreground.type != b.indestructium && cell.foregroundExtra == 0) return true;
      }
    }
    return false;
  };

  // A candidate keeps its foreground as it was before the growth began, for
  // the undo: a cell that is not indestructible at the start of a round has
  // never been changed, or has been put back.
  struct Candidate {
    sf::Vector2<int> cell;
    Block foreground;
    std::uint8_t foregroundExtra = 0;
  };
  // The rock only grows: what it takes and keeps stays rock, and no cell
  // becomes one it may take (not rock, extra byte set) that was not one from
  // the start. So a rock cell with no such neighbour never draws again, and
  // each round visits only the rock's frontier, column by column from the
  // bottom as a scan of the whole grid would, with the same draws.
  const auto takeable = [&](int x, int y) {
    if (!mBlocks.inBounds(x, y)) return false;
    const BlockData& cell = mBlocks.at(x, y);
    return cell.foreground.type != b.indestructium && cell.foregroundExtra != 0;
  };
  const auto hasTakeableNeighbour = [&](int x, int y) {
    for (const auto& d : kNeighbours) {
      if (takeable(x + d[0], y + d[1])) return true;
    }
    return false;
  };
  std::vector<sf::Vector2<int>> frontier;
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      if (isIndestructium(i, j) && hasTakeableNeighbour(i, j)) frontier.push_back({i, j});
    }
  }
  const auto columnOrder = [](const sf::Vector2<int>& a, const sf::Vector2<int>& c) {
    return a.x != c.x ? a.x < c.x : a.y < c.y;
  };

  // The cells to keep neither come nor go while the rock grows (a cell it
  // takes had its extra byte set), so whether one blocks a cell is worked out
  // once; a blocked cell is drawn again round after round.
  std::vector<std::int8_t> blockedCells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
  const auto blockedCell = [&](int x, int y) {
    std::int8_t& known =
        blockedCells[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)];
    if (known < 0) known = blocked(x, y) ? 1 : 0;
    return known == 1;
  };

  std::vector<Candidate> candidates;
  std::vector<sf::Vector2<int>> taken;
  for (int round = 0; round < kMaxGrowthRounds; ++round) {
    candidates.clear();
    std::size_t kept = 0;
    for (const sf::Vector2<int>& rock : frontier) {
      bool drew = false;
      for (const auto& d : kNeighbours) {
        const int nx = rock.x + d[0];
        const int ny = rock.y + d[1];
        if (!takeable(nx, ny)) continue;
        drew = true;
        const BlockData& cell = mBlocks.at(nx, ny);
        if (mRandom->uniform() < kGrowthChance) candidates.push_back({{nx, ny}, cell.foreground, cell.foregroundExtra});
      }
      if (drew) frontier[kept++] = rock;
    }
    frontier.resize(kept);

    int changed = 0;
    for (const Candidate& candidate : candidates) {
      const sf::Vector2<int>& c = candidate.cell;
      if (blockedCell(c.x, c.y)) continue;
      BlockData& cell = mBlocks.at(c.x, c.y);
      cell.foreground = Block(b.indestructium);
      cell.foregroundExtra = 0;
      ++changed;
    }

    // A new cell held by at most one indestructible neighbour would stand
    // as a lone spike: undo it.
    for (const Candidate& candidate : candidates) {
      const sf::Vector2<int>& c = candidate.cell;
      if (!isIndestructium(c.x, c.y)) continue;
      int held = 0;
      for (const auto& d : kNeighbours) {
        const int nx = c.x + d[0];
        const int ny = c.y + d[1];
        if (mBlocks.inBounds(nx, ny) && isIndestructium(nx, ny)) ++held;
      }
      if (held <= 1) {
        BlockData& cell = mBlocks.at(c.x, c.y);
        cell.foreground = candidate.foreground;
        cell.foregroundExtra = candidate.foregroundExtra;
        --changed;
      }
    }

    if (changed <= 0) break;

    // The cells taken and kept join the frontier in their places.
    taken.clear();
    for (const Candidate& candidate : candidates) {
      if (isIndestructium(candidate.cell.x, candidate.cell.y)) taken.push_back(candidate.cell);
    }
    std::sort(taken.begin(), taken.end(), columnOrder);
    taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
    const std::size_t old = frontier.size();
    frontier.insert(frontier.end(), taken.begin(), taken.end());
    std::inplace_merge(frontier.begin(), frontier.begin() + static_cast<std::ptrdiff_t>(old), frontier.end(),
                       columnOrder);
  }

  // Pull the playable rectangle in past edges that are all indestructible.
  const auto columnSolid = [&](int x) {
    for (int y = r.top - r.height + 1; y <= r.top; ++y) {
      if (!isIndestructium(x, y)) return false;
    }
    return true;
  };
  const auto rowSolid = [&](int y) {
    for (int x = r.left; x < r.left + r.width; ++x) {
      if (!isIndestructium(x, y)) return false;
    }
    return true;
  };
  while (r.height > kMinBoundsSize && r.width > kMinBoundsSize) {
    bool moved = false;
    if (columnSolid(r.left + 1)) {
      ++r.left;
      --r.width;
      moved = true;
    }
    if (columnSolid(r.left + r.width - 2)) {
      --r.width;
      moved = true;
    }
    if (rowSolid(r.top - 1)) {
      --r.top;
      --r.height;
      moved = true;
    }
    if (rowSolid(r.top - r.height + 2)) {
      --r.height;
      moved = true;
    }
    if (!moved) break;
  }

  mBounds = sf::IntRect(r.left + kWorldFrame, r.top + kWorldFrame, r.width, r.height);
}

int WorldGeneratorImpl::findSurfaceRow(sf::IntRect rect) {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  // One bin per row the scan can reach (at least the 256 rows of a chunk).
  std::vector<int> histogram(static_cast<std::size_t>(std::max(height, 256)), 0);
  for (int x = 0; x < width; ++x) {
    for (int y = height - 2; y >= 0; --y) {
      if (!Inside(rect, x, y)) continue;
      const BlockData& cell = mBlocks.at(x, y);
      if (cell.empty()) continue;
      if (IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision)) continue;
      ++histogram[static_cast<std::size_t>(y)];
      break;
    }
  }
  // The first maximum is the lowest row among equal counts.
  return static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
}

void WorldGeneratorImpl::floodColumns(int offset, sf::IntRect floodRect, sf::IntRect surfaceRect) {
  const int row = findSurfaceRow(surfaceRect);
  if (row == 0) return;
  for (int x = 0; x < mBlocks.width(); ++x) Flood(mBlocks, static_cast<std::uint8_t>(Fluid::Water), floodRect, x, row + offset);
}

}  // namespace tq
