// The volcano's basalt columns round the basin, the lava lake and the lava
// of the lowest caves, the magma under the lava, and the base's block passes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/common/random/random.h"
#include "tq/generator/shapes/basaltcolumns.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/volcano/volcanogenerator.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::uint16_t kBasaltCap = 5;
constexpr std::uint16_t kMagma = 139;
constexpr std::uint16_t kMagmaSlope = 140;
constexpr std::uint8_t kLava = 2;

bool IsSlopedType(std::uint16_t type) {
  const BlockInfo& info = GetBlockInfo(type, true);
  return info.id != 0 && info.geometry == GEOMETRY_TYPE_SLOPED;
}

// A sloped block becomes its plain parent, so a column stands on it flat.
void Unslope(BlockData& cell) {
  if (IsSlopedType(cell.foreground.type)) cell.writeForeground(Block(ResolveSlopedBlock(cell.foreground.type)));
}

bool Passable(CollisionType collision) {
  return collision == COLLISION_TYPE_NONE || collision == COLLISION_TYPE_PLATFORM ||
         collision == COLLISION_TYPE_STACKABLE || collision == COLLISION_TYPE_LADDER;
}

}  // namespace

std::vector<int> VolcanoGenerator::basaltCandidates() {
  const int lo = static_cast<int>(mLeftSlopeStart + (mBasinLeft - mLeftSlopeStart) * 0.5);
  const int hi = static_cast<int>(mBasinRight + (mRightSlopeEnd - mBasinRight) * 0.5);
  if (lo >= hi) return {};
  std::vector<int> candidates = mRandom->shuffledRange(lo, hi);
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(), [this](int x) { return onIsland(x); }),
                   candidates.end());
  candidates.resize(std::min(candidates.size(), static_cast<std::size_t>((hi - lo) / 6)));
  return candidates;
}

std::vector<int> VolcanoGenerator::ThinCandidates(std::vector<int> candidates) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const int kept = candidates[i];
    candidates.erase(std::remove_if(candidates.begin() + static_cast<std::ptrdiff_t>(i) + 1, candidates.end(),
                                    [kept](int other) { return std::abs(other - kept) < 4; }),
                     candidates.end());
  }
  return candidates;
}

std::vector<int> VolcanoGenerator::columnTops() const {
  const int width = mBlocks.width();
  std::vector<int> top(static_cast<std::size_t>(width), 0);
  for (int c = 0; c < width; ++c) {
    for (int y = mBlocks.height() - 1; y >= 1; --y) {
      if (mBlocks.at(c, y).foreground.type != 0) {
        top[static_cast<std::size_t>(c)] = y;
        break;
      }
    }
  }
  return top;
}

void VolcanoGenerator::growBasaltColumn(int c, int top, int length) {
  Unslope(mBlocks.at(c, top));
  PlaceBasaltColumn(mBlocks, *mRandom, c, top + 1, length, true);
}

void VolcanoGenerator::growColumnsAround(int x, const std::vector<int>& tops) {
  const int width = mBlocks.width();
  if (x < 0 || x >= width) return;
  const auto topOf = [&tops](int c) { return tops[static_cast<std::size_t>(c)]; };
  for (int dx = -4; dx <= 4; ++dx) {
    const int c = x + dx;
    if (c < 0 || c >= width || onIsland(c) || std::abs(topOf(x) - topOf(c)) > 6) continue;
    const int length = mRandom->uniform() < 0.25 ? 0 : FloorToInt(6 * std::exp(-dx * dx / 2.0)) + mPlan.lavaBase;
    if (length > 0) growBasaltColumn(c, topOf(c), length);
  }
}

void VolcanoGenerator::growBasaltColumns() {
  const int lo = static_cast<int>(mLeftSlopeStart + (mBasinLeft - mLeftSlopeStart) * 0.5);
  const int hi = static_cast<int>(mBasinRight + (mRightSlopeEnd - mBasinRight) * 0.5);
  if (lo >= hi) return;
  const std::vector<int> candidates = ThinCandidates(basaltCandidates());
  // The tops before any column grows.
  const std::vector<int> tops = columnTops();
  for (const int x : candidates) growColumnsAround(x, tops);

  for (int p = lo; p <= hi; ++p) {
    if (!(mRandom->uniform() < 0.1) || onIsland(p)) continue;
    const int m = mRandom->uniformInt(0, 2 * mPlan.lavaBase);
    if (m > 0 && p >= 0 && p < mBlocks.width()) growBasaltColumn(p, tops[static_cast<std::size_t>(p)], m);
  }
}

void VolcanoGenerator::floodLava() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const sf::IntRect bounds(0, height - 1, width, height);
  for (int x = mBasinLeft - 3; x <= mBasinRight + 3; ++x) {
    if (x >= mIslandLeft && x <= mIslandRight) continue;
    Flood(mBlocks, kLava, bounds, x, mPlan.lavaBase + mLavaHeight);
  }
  if (mLavaHeight > 4) {
    for (int x = 0; x < width; ++x) Flood(mBlocks, kLava, bounds, x, mLavaHeight - 4);
  }
}

void VolcanoGenerator::meltUnderLava() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  for (int x = 0; x < width; ++x) {
    for (int y = 1; y < height; ++y) {
      const BlockData& cell = mBlocks.at(x, y);
      if (!cell.fluid || cell.fluidKind != kLava) continue;
      BlockData& under = mBlocks.at(x, y - 1);
      const Block& block = under.foreground;
      // Basalt caps keep their look under the lake.
      if (block.type == 0 || BlocksMatch(block.type, kBasaltCap, true)) continue;
      const BlockInfo& info = GetBlockInfo(block.type, true);
      if (Passable(info.collision)) continue;
      if (info.id != 0 && info.geometry == GEOMETRY_TYPE_SLOPED) {
        Block magma(kMagmaSlope);
        magma.flipH = block.flipH;
        magma.flipV = block.flipV;
        under.writeForeground(magma);
      } else {
        under.writeForeground(Block(kMagma));
      }
    }
  }
}

void VolcanoGenerator::applyBlockPasses() {
  const sf::IntRect whole(0, mBlocks.height(), mBlocks.width(), mBlocks.height());
  applyBlockProcesses(whole);
  applyProcessToBlockSet(whole);
}

}  // namespace tq
