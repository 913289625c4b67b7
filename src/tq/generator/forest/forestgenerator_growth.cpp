// The forest's late growth and digging: trees and surface plants, lunar buds
// and soil patches spreading from the cove entrances, shafts and chimneys
// dug from the underground entrances, springs, bridges and ledges across the
// deep shafts, and rock patches inside solid soil.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/treeplanting.h"
#include "tq/generator/toolkit/treetemplates.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kTreesFeature = 16;
constexpr int kTunnelEntranceFeature = 64;
constexpr int kCoveEntranceFeature = 65;
constexpr int kChimneyEntranceFeature = 68;

constexpr std::uint16_t kRockPatchBlock = 79;
constexpr std::uint16_t kBridgeFootingBlock = 81;
constexpr std::uint16_t kLedgeMiddleBlock = 147;
constexpr std::uint16_t kLedgeSideBlock = 150;
constexpr std::uint16_t kLooseRockBlock = 205;
constexpr std::uint16_t kSpringBlock = 208;
constexpr std::uint16_t kSoilPatchBlock = 214;
constexpr std::uint16_t kSoilSlopeBlock = 232;
constexpr std::uint16_t kSoilLeafBlock = 233;

bool IsEmpty(const Block& block) { return block == Block(); }

const BlockInfo& Info(std::uint16_t type) { return GetBlockInfo(type, true); }

bool IsMineable(const Block& block) { return Info(block.type).miningLevel > 0; }

// Soil patches: size, anchor and cells, rows from the top.
struct SoilPattern {
  int width;
  int height;
  int anchorX;
  int anchorY;
  std::string_view cells;
};

constexpr SoilPattern kSoilPatterns[] = {
    {1, 1, 0, 0, "s"}, {1, 1, 0, 0, "l"}, {2, 2, 1, 1, "ll\\s"}, {2, 2, 0, 1, "lls/"}, {2, 2, 0, 1, "llss"}};

// The block of a soil patch cell; false for a cell the patch leaves alone.
bool SoilPatchBlock(char c, Block& block) {
  switch (c) {
    case 's':
      block = Block(kSoilPatchBlock);
      return true;
    case 'l':
      block = Block(kSoilLeafBlock);
      return true;
    case '\\':
      block = Block(kSoilSlopeBlock);
      block.flipV = true;
      return true;
    case '/':
      block = Block(kSoilSlopeBlock);
      block.flipH = true;
      block.flipV = true;
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Trees and surface plants ----

int ForestGenerator::plantTrees() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  auto blockRect = [&](int i, int j) {
    struct Rect {
      unsigned left, right, bottom, top;
    };
    return Rect{static_cast<unsigned>(std::clamp(8 * i, 0, width - 1)),
                static_cast<unsigned>(std::clamp(8 * i + 7, 0, width - 1)),
                static_cast<unsigned>(std::clamp(8 * j - 8, 0, height - 1)),
                static_cast<unsigned>(std::clamp(8 * j + 7, 0, height - 1))};
  };

  int planted = 0;
  const auto& features = region().features;
  const auto trees = std::find_if(features.begin(), features.end(), [](const RegionFeature& feature) {
    return feature.type == kTreesFeature &&
           (feature.position == RegionPosition::ForestSurface || feature.position == RegionPosition::Standard);
  });
  if (trees != features.end()) {
    const double density = trees->scale;
    const int kind = trees->subType;
    const std::vector<const Template*> treeTemplates = GetTreeTemplates(*mRandom, kind);
    const std::vector<const Template*> bushTemplates = GetBushTemplates(kind);
    for (int i = 0; i < mPlanCells.width(); ++i) {
      for (int j = 0; j < mPlanCells.height(); ++j) {
        if (!mPlanCells.at(i, j).flatZone) continue;
        const auto r = blockRect(i, j);
        const PlantingResult result =
            PlantTreesAndBushesInRegion(mBlocks, *mRandom, r.left, r.right, r.bottom, r.top, density * 0.2,
                                        density * 0.3, treeTemplates, bushTemplates, kind);
        planted += result.count;
        for (const WorldObjectInfo& object : result.objects) insertWorldObject(object.layer, object);
      }
    }
  }

  const bool feathered = region().attributes.variant == 64;
  const PlantFamily family = feathered ? PlantFamily::Feather : PlantFamily::Default;
  const ScatterCallback plant = [this, family](Array2D<BlockData>& blocks, Random& random, unsigned x, unsigned y) {
    return PlacePlantOfFamily(*this, family, blocks, random, x, y);
  };
  for (int i = 0; i < mPlanCells.width(); ++i) {
    for (int j = 0; j < mPlanCells.height(); ++j) {
      if (!mPlanCells.at(i, j).aboveSurface) continue;
      const auto r = blockRect(i, j);
      const ScatterObjects plants = Scatter(mBlocks, *mRandom, r.left, r.right, r.bottom, r.top,
                                            feathered ? 1.5 : 2.0, feathered ? 0.5 : 2.0, plant);
      for (const WorldObjectInfo& object : plants.objects) insertWorldObject(2, object);
    }
  }
  return planted;
}

// ---- Lunar buds and soil patches out of the coves ----

std::pair<bool, WorldObjectInfo> ForestGenerator::placeLunarBud(Array2D<BlockData>& blocks, Random& random,
                                                                unsigned x, unsigned y) {
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  if (!IsEmpty(blocks.at(ix, iy).foreground)) return {false, {}};
  const std::uint16_t ground = blocks.at(ix, iy - 1).foreground.type;
  const std::uint16_t resolved = ResolveSlopedBlock(ground);
  const BlockInfo& info = Info(ground);
  if (resolved == 0 || (info.soilType != SoilType::NATURAL && info.soilType != SoilType::ROCK)) return {false, {}};
  // The bud stands on level ground, whether or not the walk keeps it.
  if (info.isSloped() && blocks.inBounds(ix, iy - 1)) blocks.at(ix, iy - 1).writeForeground(Block(resolved));

  WorldObjectInfo bud;
  bud.kind = WorldObjectType::Plant;
  bud.layer = 2;
  bud.x = ix;
  bud.y = iy;
  bud.attachX = ix;
  bud.attachY = iy - 1;
  bud.plantValue = static_cast<float>(random.uniformReal(0.45, 0.55));
  const std::vector<int>& buds = SpeciesPlants("mesa_lunarbuds");
  if (buds.empty()) return {false, {}};
  const int id = buds[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(buds.size()) - 1))];
  const PlantInfo* plant = GetPlantInfo(id);
  if (plant == nullptr) return {false, {}};
  if (plant->id <= 0) TQ_LOG(DEBUG) << "BAD PLANT: " << plant->desc;
  bud.plant = ResourceID(static_cast<unsigned>(std::max(plant->id, 0)));
  return {true, bud};
}

void ForestGenerator::stampSoilPatch(int x, int y) {
  const SoilPattern& pattern = kSoilPatterns[mRandom->uniformInt(0, 4)];
  const std::uint16_t seam = region().attributes.forestSeamBlock;
  for (int i = 0; i < pattern.width; ++i) {
    for (int j = 0; j < pattern.height; ++j) {
      const int tx = x - pattern.anchorX + i;
      const int ty = y - pattern.anchorY + j;
      if (!mBlocks.inBounds(tx, ty)) continue;
      BlockData& cell = mBlocks.at(tx, ty);
      if (seam != 0 && cell.foreground.type == seam) continue;
      Block block;
      const char c = pattern.cells[static_cast<std::size_t>((pattern.height - 1 - j) * pattern.width + i)];
      if (!SoilPatchBlock(c, block) || isOccupied(tx, ty)) continue;
      cell.writeForeground(block);
    }
  }
}

void ForestGenerator::growCoveBuds() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const ScatterCallback bud = [this](Array2D<BlockData>& blocks, Random& random, unsigned x, unsigned y) {
    return placeLunarBud(blocks, random, x, y);
  };
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kCoveEntranceFeature) continue;
    const int fx = feature.doorCell.x;
    const int fy = feature.doorCell.y;
    const int limit = planCellAt(fx / 8, fy / 8).nextToCove ? 32 : 4;
    const double dir = fx > width / 2 ? -1.0 : 1.0;
    double px = fx;
    double py = fy;
    int steps = 0;
    int failures = 0;
    while (mBlocks.inBounds(static_cast<int>(px), static_cast<int>(py)) &&
           !IsEmpty(mBlocks.at(static_cast<int>(px), static_cast<int>(py)).background) && failures <= 7 &&
           steps < limit) {
      double dx = 0.0;
      double dy = 0.0;
      if (mRandom->uniform() < 0.25) {
        dx = mRandom->normal(8, 2) * dir;
        dy = mRandom->uniformReal(0, 2);
      } else {
        dx = mRandom->normal(2, 1) * dir;
        dy = mRandom->normal(8, 1);
      }
      const double nx = px + dx;
      const double ny = py + dy;
      const unsigned x0 = static_cast<unsigned>(std::clamp(std::min(px, nx) - 8, 0.0, static_cast<double>(width)));
      const unsigned y0 = static_cast<unsigned>(std::clamp(std::min(py, ny) - 8, 0.0, static_cast<double>(height)));
      const unsigned x1 = static_cast<unsigned>(std::max(px, nx));
      const unsigned y1 = static_cast<unsigned>(std::max(py, ny));

      const int patches = mRandom->uniformInt(1, 3);
      for (int n = 0; n < patches; ++n) {
        const int sx = mRandom->uniformInt(static_cast<int>(x0), static_cast<int>(x1 + 8));
        const int sy = mRandom->uniformInt(static_cast<int>(y0), static_cast<int>(y1 + 8));
        for (int k = 0; k < 8; ++k) {
          if (IsEmpty(mBlocks.at(sx, sy - k).foreground)) continue;
          stampSoilPatch(sx, sy - k);
          break;
        }
      }

      const double spread = std::max(2.0, 5.0 * steps / limit);
      const ScatterObjects buds = Scatter(mBlocks, *mRandom, x0, x1 + 8, y0, y1 + 8, 2 * spread, 0.2, bud);
      if (buds.objects.empty()) ++failures;
      for (WorldObjectInfo object : buds.objects) {
        updateBlockSpan(object);
        if (!isSpanOccupied(1, object) && !isSpanOccupied(0, object)) insertWorldObject(2, object);
      }
      ++steps;
      px = nx;
      py = ny;
    }
  }
}

// ---- Shafts and chimneys from the entrances ----

void ForestGenerator::digTunnelShafts() {
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kTunnelEntranceFeature) continue;
    int x = feature.doorCell.x;
    int y = feature.doorCell.y;
    for (int step = 0; step < 128; ++step) {
      bool open = true;
      for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
          const int cx = x + dx;
          const int cy = y + dy;
          if (dx * dx + dy * dy > 4 || !mBlocks.inBounds(cx, cy)) continue;
          BlockData& cell = mBlocks.at(cx, cy);
          if (!IsEmpty(cell.foreground) || !IsEmpty(cell.background)) open = false;
          // Platforms in the way stay: the shaft climbs through them.
          if (!IsEmpty(cell.foreground) && Info(cell.foreground.type).collision != COLLISION_TYPE_PLATFORM) {
            cell.writeForeground(Block());
          }
          if (IsEmpty(cell.background) || mRandom->uniform() >= 0.05) continue;
          cell.writeForeground(Block(kLedgeSideBlock));
          if (mRandom->uniform() >= 0.5) continue;
          for (const int sx : {cx - 1, cx + 1}) {
            if (mBlocks.inBounds(sx, cy) && IsEmpty(mBlocks.at(sx, cy).foreground)) {
              mBlocks.at(sx, cy).writeForeground(Block(kLedgeSideBlock));
            }
          }
        }
      }
      if (open) break;
      if (mRandom->uniform() > 0.75) {
        x += 3 * mRandom->uniformInt(-1, 1);
      } else {
        y += 3;
      }
    }
  }
}

void ForestGenerator::softenCoveColumns() {
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kCoveEntranceFeature) continue;
    const int x = feature.doorCell.x;
    const int y = feature.doorCell.y;
    const PlanCell& planCell = planCellAt(x / 8, y / 8);
    if (planCell.caveKind != 1 || !planCell.nextToCove) continue;
    for (int i = 0; i < 128; ++i) {
      bool open = true;
      for (int cx = x - 4; cx <= x + 4; ++cx) {
        for (int cy = y + 4 * i - 4; cy <= y + 4 * i + 4; ++cy) {
          if (!mBlocks.inBounds(cx, cy)) continue;
          BlockData& cell = mBlocks.at(cx, cy);
          if (!IsEmpty(cell.foreground) || !IsEmpty(cell.background)) open = false;
          if (!IsEmpty(cell.foreground) && IsMineable(cell.foreground)) cell.writeForeground(Block(kLooseRockBlock));
        }
      }
      if (open) break;
    }
  }
}

void ForestGenerator::digCaveChimneys() {
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kChimneyEntranceFeature && feature.kind != kCoveEntranceFeature) continue;
    const int x = feature.doorCell.x;
    const int y = feature.doorCell.y;
    if (feature.kind == kCoveEntranceFeature && planCellAt(x / 8, y / 8).caveKind == 1) continue;
    const int chimneys = mRandom->uniform() < 0.25 ? 3 : 1;
    for (int n = 0; n < chimneys; ++n) {
      const double a = mRandom->uniform();
      double curl = mRandom->uniformInt(0, 1) == 0 ? -1.0 : 1.0;
      const int length = static_cast<int>(std::ceil((mRandom->uniform() * 12 + 12) / 3));
      double angle = a * kPi / 2 + kPi / 4;
      double px = x;
      double py = y;
      for (int s = 0; s < length; ++s) {
        const int r = s <= length / 2 ? 2 : 1;
        const int cleared = r * r / 2 + 1;
        bool open = true;
        for (int dx = -r; dx <= r; ++dx) {
          for (int dy = -r; dy <= r; ++dy) {
            const int d = dx * dx + dy * dy;
            const int cx = static_cast<int>(px) + dx;
            const int cy = static_cast<int>(py) + dy;
            if (d > r * r + 1 || !mBlocks.inBounds(cx, cy)) continue;
            BlockData& cell = mBlocks.at(cx, cy);
            if (!IsEmpty(cell.foreground) || !IsEmpty(cell.background)) open = false;
            if (IsEmpty(cell.foreground)) continue;
            if (d <= cleared) {
              cell.writeForeground(Block());
            } else if (IsMineable(cell.foreground)) {
              cell.writeForeground(Block(kLooseRockBlock));
            }
          }
        }
        if (open) break;
        angle += (kPi / 8 - mRandom->uniform() * kPi / 16) * curl;
        curl += mRandom->uniform() * 0.1;
        px += 3 * std::cos(angle);
        py += 3 * std::sin(angle);
      }
    }
  }
}

// ---- Springs, shaft bridges and ledges, rock patches ----

void ForestGenerator::placeSprings() {
  static constexpr std::uint16_t kSpringGround[] = {147, 153, 205, 214};
  for (int i = 0; i < mPlanCells.width(); ++i) {
    for (int j = 0; j < mPlanCells.height(); ++j) {
      if (!mPlanCells.at(i, j).waterfall) continue;
      bool placed = false;
      for (int attempt = 0; attempt < 50 && !placed; ++attempt) {
        const int x = mRandom->uniformInt(8 * i, 8 * i + 7);
        const int y = mRandom->uniformInt(8 * j, 8 * j + 7);
        for (int k = 0; k < 8 && !placed; ++k) {
          const std::uint16_t below = mBlocks.at(x, y - k - 1).foreground.type;
          if (std::find(std::begin(kSpringGround), std::end(kSpringGround), below) == std::end(kSpringGround)) {
            continue;
          }
          if (!mBlocks.inBounds(x, y - k) || !IsEmpty(mBlocks.at(x, y - k).foreground)) continue;
          BlockData& spring = mBlocks.at(x, y - k);
          spring.writeForeground(Block(kSpringBlock));
          spring.fluid = true;
          spring.fluidKind = 0;
          placed = true;
        }
      }
    }
  }
}

void ForestGenerator::placeShaftBridges(const std::vector<CaveRecord>& deepCaves) {
  auto isFloor = [this](int x, int y) {
    return mBlocks.inBounds(x, y) && y != 0 && IsEmpty(mBlocks.at(x, y).foreground) &&
           Info(mBlocks.at(x, y - 1).foreground.type).collision == COLLISION_TYPE_FULL;
  };
  struct Scan {
    bool wall = false;
    bool floor = false;
    int end = 0;
  };
  // Walks from `from` by `step` over `count` columns of row c while they
  // are open; without a wall the end lies just past the last column.
  auto scan = [&](int from, int step, int count, int c) {
    Scan result;
    result.end = from + count * step;
    for (int k = 0; k < count; ++k) {
      const int column = from + k * step;
      if (!IsEmpty(mBlocks.at(column, c).foreground)) {
        result.wall = true;
        result.end = column - step;
        break;
      }
      if (isFloor(column, c)) result.floor = true;
    }
    return result;
  };
  for (const CaveRecord& record : deepCaves) {
    const int X = static_cast<int>(record.centre.x);
    const int Y = static_cast<int>(record.centre.y);
    for (int c = Y - 3; c >= Y - 15; --c) {
      const Scan left = scan(X - 1, -1, 15, c);
      const Scan right = scan(X, 1, 16, c);
      if (left.wall && right.wall) {
        for (const int footing : {left.end, right.end}) {
          if (mBlocks.inBounds(footing, c - 1)) mBlocks.at(footing, c - 1).writeForeground(Block(kBridgeFootingBlock));
        }
      } else if (!left.floor || !right.floor) {
        continue;
      }
      WorldObjectInfo bridge;
      bridge.kind = WorldObjectType::Bridge;
      bridge.x = left.end;
      bridge.y = c;
      bridge.bridgeValue = mRandom->uniform() < 0.5 ? 0 : 2;
      insertWorldObject(0, bridge);
      break;
    }
  }
}

void ForestGenerator::placeShaftLedges(const std::vector<CaveRecord>& deepCaves) {
  for (const CaveRecord& record : deepCaves) {
    const double w = record.size.x;
    const double h = record.size.y;
    const int ledges = static_cast<int>(std::ceil(w * h / 60));
    for (int n = 0; n < ledges; ++n) {
      const double a = mRandom->uniform();
      const double b = mRandom->uniform();
      const int ly = static_cast<int>(record.centre.y + (a * h - h)) - 1;
      const int lx = static_cast<int>(record.centre.x + b * w);
      // Only in open space in front of a wall.
      for (const int x : {lx - 1, lx, lx + 1}) {
        if (!mBlocks.inBounds(x, ly)) continue;
        BlockData& cell = mBlocks.at(x, ly);
        if (cell.foreground.type != 0 || cell.background.type == 0) continue;
        cell.writeForeground(Block(x == lx ? kLedgeMiddleBlock : kLedgeSideBlock));
      }
    }
  }
}

void ForestGenerator::placeRockPatches() {
  // Every candidate is chosen before any changes, so patches do not shrink
  // the solid areas that qualify.
  std::vector<sf::Vector2i> candidates;
  candidates.reserve(16384);
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      bool solid = true;
      for (int dx = -1; dx <= 1 && solid; ++dx) {
        for (int dy = -1; dy <= 1 && solid; ++dy) solid = mBlocks.at(x + dx, y + dy).foreground.type == kSoilPatchBlock;
      }
      if (solid) candidates.emplace_back(x, y);
    }
  }
  for (const sf::Vector2i& cell : candidates) {
    if (mRandom->fractalNoise(0.2 * cell.x, 0.2 * cell.y, 0, 2, 1.0) < 0.3) {
      mBlocks.at(cell.x, cell.y).writeForeground(Block(kRockPatchBlock));
    }
  }
}

}  // namespace tq
