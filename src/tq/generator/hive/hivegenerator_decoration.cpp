// The hive's finish once its blocks are final: where the moonstone goes,
// glow-bulb sockets, floor patches of plants, hangers under ceilings and
// decorations on the hive's back wall.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr std::uint16_t kSillMiddle = 147;
constexpr std::uint16_t kSillSide = 150;
constexpr std::uint16_t kHiveBackWall = 41;

const BlockInfo& Info(std::uint16_t type) { return GetBlockInfo(type, true); }

bool IsSolidFullBlock(std::uint16_t type) {
  const BlockInfo& info = Info(type);
  return info.id != 0 && info.geometry == GEOMETRY_TYPE_FULL && info.collision == COLLISION_TYPE_FULL;
}

// A block something can stand on (flipped is false) or hang from (true): full,
// or a slope turned so that its flat side faces the cell.
bool IsFlatSide(const Block& block, bool flipped) {
  if (block.type == 0) return false;
  const BlockInfo& info = Info(block.type);
  if (info.id == 0) return false;
  if (info.geometry == GEOMETRY_TYPE_FULL) return true;
  return info.geometry == GEOMETRY_TYPE_SLOPED && info.isFlippableVertically && block.flipV != flipped;
}

}  // namespace

bool HiveGenerator::isFree(int x, int y) const {
  const BlockData& cell = mBlocks.at(x, y);
  return cell.foreground.type == 0 && cell.background.type != 0;
}

bool HiveGenerator::hasFloorBelow(int x, int y) const {
  const Block below = y < 1 ? Block() : mBlocks.at(x, y - 1).foreground;
  return IsFlatSide(below, false);
}

bool HiveGenerator::hasCeilingAbove(int x, int y) const {
  const Block above = y >= mBlocks.height() - 2 ? Block() : mBlocks.at(x, y + 1).foreground;
  return IsFlatSide(above, true);
}

sf::Vector2i HiveGenerator::placeMoonstone(const Caves<UserBlock>& caves) {
  std::vector<const BlockCluster*> bySize;
  for (const BlockCluster& cave : caves.caves) bySize.push_back(&cave);
  std::stable_sort(bySize.begin(), bySize.end(),
                   [](const BlockCluster* a, const BlockCluster* b) { return a->count > b->count; });

  sf::Vector2i anchor(mBlocks.width() / 2, mBlocks.height() / 2);
  int side = mRadius - 2;
  if (!bySize.empty()) {
    // The second largest cave; a hive of one cave has only that one.
    const BlockCluster& cave = *bySize[bySize.size() >= 2 ? 1 : 0];
    anchor = {cave.x, cave.y};
    side = static_cast<int>(std::ceil(std::sqrt(cave.count) * 0.5));
  }

  const sf::IntRect square(anchor.x - side / 2, anchor.y + side / 2, side, side);
  std::vector<sf::Vector2i> positions = FindFloorPositions(mBlocks, square, true);
  mRandom->shuffle(positions);
  const ResourceID moonstone = GetResourceID("wo/moonstone_pale");
  sf::Vector2i taken = anchor;
  for (const sf::Vector2i& p : positions) {
    WorldObjectInfo woi = MakeWorldObject(moonstone, p.x, p.y, p.x, p.y);
    updateBlockSpan(woi);
    if (isSpanInsideMargin(sf::IntRect(woi.spanX, woi.spanY, woi.spanWidth, woi.spanHeight), p.x, p.y)) {
      taken = p;
      break;
    }
  }

  WorldObjectInfo woi = MakeWorldObject(moonstone, taken.x, taken.y, taken.x, taken.y);
  updateBlockSpan(woi);
  clearAroundWorldObject(0, woi, 2);
  return taken;
}

void HiveGenerator::placeGlowBulbs() {
  std::vector<sf::Vector2i> cells;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      if (isFree(x, y)) cells.emplace_back(x, y);
    }
  }
  mRandom->shuffle(cells);
  const int n = std::min(mRandom->uniformInt(12, 20), static_cast<int>(cells.size()));
  const std::vector<int>& bulbs = SpeciesPlants("glow_bulb");
  for (int k = 0; k < n; ++k) {
    const sf::Vector2i at = cells[static_cast<std::size_t>(k)];
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = at.x + dx;
      const int y = at.y - 1;
      if (!mBlocks.inBounds(x, y) || !isFree(x, y)) continue;
      mBlocks.at(x, y).writeForeground(Block(dx == 0 ? kSillMiddle : kSillSide));
      if (dx == 0 && mRandom->uniform() < 0.125) placeSpeciesPlant(bulbs, at);
    }
  }
}

void HiveGenerator::decorateWalls(const Caves<UserBlock>& caves) {
  const ResourceID decoration = GetResourceID("wo/hive_wall_decoration");
  // A package without the decoration still builds the hive, undecorated.
  const bool decorationKnown = FindWOInfo(decoration) != nullptr;
  for (int i = 0; i < caves.subChunks.width(); ++i) {
    for (int j = 0; j < caves.subChunks.height(); ++j) {
      if (!caves.subChunks.at(i, j).touched) continue;
      std::vector<sf::Vector2i> floors;
      std::vector<sf::Vector2i> ceilings;
      std::vector<sf::Vector2i> walls;
      for (int x = 16 * i; x < 16 * i + 16; ++x) {
        for (int y = 16 * j; y < 16 * j + 16; ++y) {
          if (!isFree(x, y)) continue;
          if (hasFloorBelow(x, y)) floors.emplace_back(x, y);
          if (hasCeilingAbove(x, y)) ceilings.emplace_back(x, y);
          if (mBlocks.at(x, y).background.type == kHiveBackWall) walls.emplace_back(x, y);
        }
      }
      mRandom->shuffle(ceilings);
      mRandom->shuffle(floors);
      placeFloorPatches(floors);
      placeHangers(ceilings);

      mRandom->shuffle(walls);
      for (const sf::Vector2i& at : walls) {
        bool chosen = false;
        if (static_cast<float>(mRandom->noise(0.12 * at.x, 0.12 * at.y, 0.0)) > 0.3f) {
          chosen = mRandom->uniform() > 0.75;
        }
        if (!chosen) chosen = mRandom->uniform() > 0.98;
        if (!chosen || !decorationKnown) continue;
        WorldObjectInfo woi = MakeWorldObject(decoration, at.x, at.y, at.x, at.y, 1);
        if (hasBackground(at.x, at.y) && canPlaceWorldObject(1, woi).ok) insertWorldObject(1, woi);
      }
    }
  }
}

void HiveGenerator::placeFloorPatches(const std::vector<sf::Vector2i>& cells) {
  const int n = static_cast<int>(std::floor(mRandom->normal(5.0, 2.0)));
  const int used = n < 0 ? 0 : std::min(n, static_cast<int>(cells.size()) - 1);
  const std::vector<int>& plants =
      SpeciesPlants(region().attributes.commonMobSet == MS_HIVE_GREEN ? "palus_creep" : "glow_bulb");

  std::vector<std::vector<sf::Vector2i>> patches;
  for (int k = 0; k < used; ++k) {
    const sf::Vector2i at = cells[static_cast<std::size_t>(k)];
    if (!IsSolidFullBlock(ResolveSlopedBlock(mBlocks.at(at.x, at.y - 1).foreground.type))) continue;
    if (!(mRandom->noise(0.01 * at.x, 0.01 * at.y, 0.0) > 0.0)) continue;
    const int w = mRandom->uniformInt(1, 3);
    std::vector<sf::Vector2i> patch;
    for (int c = at.x - w / 2; c <= at.x - w / 2 + w - 1; ++c) {
      for (int r = at.y - 1; r <= at.y + 1; ++r) {
        if (!mBlocks.inBounds(c, r) || !mBlocks.inBounds(c, r - 1)) continue;
        const BlockData& cell = mBlocks.at(c, r);
        if (cell.foreground.type != 0 || cell.fluid) continue;
        if (IsSolidFullBlock(mBlocks.at(c, r - 1).foreground.type)) patch.emplace_back(c, r);
        break;
      }
    }
    patches.push_back(std::move(patch));
  }
  for (const std::vector<sf::Vector2i>& patch : patches) {
    for (const sf::Vector2i& at : patch) placeSpeciesPlant(plants, at);
  }
}

void HiveGenerator::placeSpeciesPlant(const std::vector<int>& plants, sf::Vector2i at) {
  if (plants.empty()) return;
  const int id = plants[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(plants.size()) - 1))];
  const PlantInfo* info = GetPlantInfo(id);
  if (id == 0 || info == nullptr) return;
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::Plant;
  woi.plant = ResourceID(static_cast<unsigned>(info->id));
  woi.x = at.x;
  woi.y = at.y;
  woi.attachX = at.x;
  woi.attachY = at.y - 1;
  woi.layer = 2;
  woi.plantValue = static_cast<float>(mRandom->normal(0.5, 0.125));
  if (canAttach(at.x, at.y, 0, -1, 0) && canPlaceWorldObject(2, woi).ok) insertWorldObject(2, woi);
}

void HiveGenerator::placeHangers(const std::vector<sf::Vector2i>& cells) {
  const int n = static_cast<int>(std::floor(mRandom->normal(4.0, 2.0)));
  if (n < 0) return;
  const int used = std::min(n, static_cast<int>(cells.size()) - 1);
  const ResourceID hanger = GetResourceID("wo/hive_hanger");
  for (int k = 0; k < used; ++k) {
    const sf::Vector2i at = cells[static_cast<std::size_t>(k)];
    WorldObjectInfo woi = MakeWorldObject(hanger, at.x, at.y, at.x, at.y + 1, 0);
    if (canAttach(at.x, at.y, 0, 1, 0) && canPlaceWorldObject(0, woi).ok) insertWorldObject(0, woi);
  }
}

}  // namespace tq
