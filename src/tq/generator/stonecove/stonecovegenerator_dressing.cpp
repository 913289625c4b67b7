// The cove's dressing, one plan cell at a time: where its open cells meet
// floors, ceilings and walls, then floor plants, hanging columns, a bluecap
// and now and then moss mushrooms on a wall.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/generator/stonecove/stonecovegenerator.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

using Cells = std::vector<sf::Vector2<unsigned int>>;

const BlockInfo& Info(std::uint16_t type) { return GetBlockInfo(type, true); }

bool IsFull(const Block& block) { return block.type != 0 && Info(block.type).geometry == GEOMETRY_TYPE_FULL; }

const BlockInfo* Slope(const Block& block) {
  if (block.type == 0) return nullptr;
  const BlockInfo& info = Info(block.type);
  return info.isSloped() ? &info : nullptr;
}

bool IsSolidType(std::uint16_t type) { return Info(type).isSolid(); }

bool IsMossWall(std::uint16_t type) { return type == 16 || type == 17 || type == 19 || type == 43; }

// A sloped block at (x, y) becomes its parent, squared off.
void SquareOff(Array2D<BlockData>& blocks, int x, int y) {
  BlockData& cell = blocks.at(x, y);
  if (Slope(cell.foreground) == nullptr) return;
  cell.writeForeground(Block(ResolveSlopedBlock(cell.foreground.type)));
}

// One plant of a species at (x, y): a drawn variant, then a drawn scale.
// Nothing (and no draw) for a species without plants; nothing after the
// variant draw for an entry that is no plant.
void PlaceSpeciesPlant(WorldGeneratorImpl& generator, Random& random, const std::string& species, int x, int y) {
  const std::vector<int>& plants = SpeciesPlants(species);
  if (plants.empty()) return;
  const int id = plants[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(plants.size()) - 1))];
  if (GetPlantInfo(id) == nullptr) return;
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::Plant;
  woi.plant = ResourceID(static_cast<unsigned>(id));
  woi.x = x;
  woi.y = y;
  woi.layer = 2;
  woi.plantValue = static_cast<float>(random.normal(0.5, 0.125));
  generator.insertWorldObject(2, woi);
}

}  // namespace

void StoneCoveGenerator::dressCove() {
  static const ResourceID kMushrooms = GetResourceID("wo/moss_wall_mushrooms");
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const Block empty;

  // Kept across cells: most cells are rock and leave them empty.
  Cells moss, ceilings, floors, rightWalls, leftWalls;
  for (int i = 0; i < mPlanCells.width(); ++i) {
    for (int j = 0; j < mPlanCells.height(); ++j) {
      for (Cells* list : {&moss, &ceilings, &floors, &rightWalls, &leftWalls}) list->clear();
      for (int x = 4 * i; x < 4 * i + 4 && x < width; ++x) {
        for (int y = 4 * j; y < 4 * j + 4 && y < height; ++y) {
          const BlockData& data = mBlocks.at(x, y);
          if (!(data.foreground == empty)) continue;
          const sf::Vector2<unsigned int> at(static_cast<unsigned>(x), static_cast<unsigned>(y));
          if (IsMossWall(data.background.type)) moss.push_back(at);
          const Block& below = y > 0 ? mBlocks.at(x, y - 1).foreground : empty;
          const Block& above = y < height - 2 ? mBlocks.at(x, y + 1).foreground : empty;
          const Block& left = x > 0 ? mBlocks.at(x - 1, y).foreground : empty;
          const Block& right = x < width - 2 ? mBlocks.at(x + 1, y).foreground : empty;
          const BlockInfo* slope = nullptr;
          if (IsFull(below) || ((slope = Slope(below)) && slope->isFlippableVertically && below.flipV)) {
            floors.push_back(at);
          }
          if (IsFull(above) || ((slope = Slope(above)) && slope->isFlippableVertically && !above.flipV)) {
            ceilings.push_back(at);
          }
          if (IsFull(left) || ((slope = Slope(left)) && slope->isFlippableHorizontally && !left.flipH)) {
            leftWalls.push_back(at);
          }
          if (IsFull(right) || ((slope = Slope(right)) && slope->isFlippableHorizontally && right.flipH)) {
            rightWalls.push_back(at);
          }
        }
      }

      PlanCell& cell = mPlanCells.at(i, j);
      const auto keep = [this](Cells& list, SpotList& spots) {
        mRandom->shuffle(list);
        spots.clear();
        for (std::size_t k = 0; k < list.size() && k < 16; ++k) spots.push_back(list[k]);
      };
      keep(ceilings, cell.ceilingSpots);
      keep(floors, cell.floorSpots);
      keep(rightWalls, cell.rightWallSpots);
      keep(leftWalls, cell.leftWallSpots);

      placeFloorPlants(i, j);
      growCeilingBlocks(i, j);
      placeBluecap(4 * i + 2, 4 * j + 2);

      mRandom->shuffle(moss);
      if (moss.empty() || !(mRandom->uniform() > 0.75)) continue;
      const int x = static_cast<int>(moss.front().x);
      const int y = static_cast<int>(moss.front().y);
      if (isLayerOccupied(1, x, y)) continue;
      WorldObjectInfo woi;
      woi.kind = WorldObjectType::WorldObject;
      woi.type = kMushrooms;
      woi.x = x;
      woi.y = y;
      woi.layer = 1;
      insertWorldObject(1, woi);
    }
  }
}

void StoneCoveGenerator::placeFloorPlants(int i, int j) {
  const SpotList& spots = mPlanCells.at(i, j).floorSpots;
  if (spots.empty()) return;
  const int k = std::min(static_cast<int>(spots.size()) - 1, std::max(0, FloorToInt(mRandom->normal(1, 2))));

  static const char* const kGroups[2] = {"glow_bulb", "mesa_lunarbuds"};
  std::vector<sf::Vector2i> groups[2];
  for (int s = 0; s < k; ++s) {
    const int x0 = static_cast<int>(spots[static_cast<std::size_t>(s)].x);
    const int y0 = static_cast<int>(spots[static_cast<std::size_t>(s)].y);
    const std::uint16_t support =
        y0 > 0 ? ResolveSlopedBlock(mBlocks.at(x0, y0 - 1).foreground.type) : std::uint16_t{0};
    const double n = mRandom->noise(0.01 * x0, 0.01 * y0, 0);
    if (support != 205 && support != 147) continue;
    std::vector<sf::Vector2i>& group = groups[n > 0.4 ? 0 : 1];
    const int w = mRandom->uniformInt(1, 3);
    for (int x = x0 - w / 2; x < x0 - w / 2 + w; ++x) {
      for (int y = y0 - 1; y <= y0 + 1; ++y) {
        if (!mBlocks.inBounds(x, y) || !mBlocks.inBounds(x, y - 1)) continue;
        const BlockData& cell = mBlocks.at(x, y);
        if (!(cell.foreground == Block()) || cell.fluid) continue;
        if (IsSolidType(ResolveSlopedBlock(mBlocks.at(x, y - 1).foreground.type))) group.push_back({x, y});
        break;
      }
    }
  }

  for (int g = 0; g < 2; ++g) {
    for (const sf::Vector2i& at : groups[g]) {
      const Block& below = mBlocks.at(at.x, at.y - 1).foreground;
      if (Slope(below) != nullptr && below.flipV) SquareOff(mBlocks, at.x, at.y - 1);
      PlaceSpeciesPlant(*this, *mRandom, kGroups[g], at.x, at.y);
    }
  }
}

void StoneCoveGenerator::growCeilingBlocks(int i, int j) {
  const SpotList& spots = mPlanCells.at(i, j).ceilingSpots;
  const int height = mBlocks.height();
  const int k = std::min(static_cast<int>(spots.size()) - 1, std::max(0, FloorToInt(mRandom->normal(1, 1))));
  for (int s = 0; s < k; ++s) {
    const int x = static_cast<int>(spots[static_cast<std::size_t>(s)].x);
    const int y = static_cast<int>(spots[static_cast<std::size_t>(s)].y);
    if (y == height - 1) continue;
    const std::uint16_t above = mBlocks.at(x, y + 1).foreground.type;
    const std::uint16_t parent = ResolveSlopedBlock(above);
    const double u = mRandom->uniform();
    std::uint16_t column = 0;
    int length = 0;
    if (!IsSolidType(above) || u <= 0.1 || above == 1) {
      if (parent != 214 && parent != 245 && parent != 79) continue;
      column = 213;
      length = mRandom->uniformInt(1, 3);
    } else {
      column = mRandom->noise(0.1 * x, 0, 0) <= 0 ? 95 : 241;
      length = mRandom->uniformInt(1, 4);
    }
    SquareOff(mBlocks, x, y + 1);
    for (int n = 0; n < length && y - n >= 0; ++n) {
      BlockData& cell = mBlocks.at(x, y - n);
      if (!(cell.foreground == Block())) break;
      cell.writeForeground(Block(column));
    }
  }
}

void StoneCoveGenerator::placeBluecap(int cx, int cy) {
  static const ResourceID kSideBluecap = GetResourceID("wo/plant_bluecap_side");
  constexpr double kPi = std::numbers::pi;
  struct Side {
    int dx;
    int dy;
  };
  static constexpr Side kSides[3] = {{-1, 0}, {1, 0}, {0, -1}};

  // Whether the neighbour can hold a bluecap: solid ground that is not
  // bedrock, roots or glass.
  const auto holds = [this](int x, int y) {
    if (!mBlocks.inBounds(x, y)) return false;
    const Block& block = mBlocks.at(x, y).foreground;
    if (block == Block()) return false;
    const std::uint16_t parent = ResolveSlopedBlock(block.type);
    return IsSolidType(parent) && parent != 1 && parent != 266 && parent != 238;
  };

  for (int attempt = 0; attempt < 3; ++attempt) {
    sf::Vector2i start(0, 0);
    for (int t = 0; t < 64; ++t) {
      const double dx = 2 * mRandom->uniformReal(-1, 1);
      const double dy = 2 * mRandom->uniformReal(-1, 1);
      start = sf::Vector2i(static_cast<int>(cx + dx), static_cast<int>(cy + dy));
      if (mBlocks.inBounds(start.x, start.y) && mBlocks.at(start.x, start.y).foreground == Block()) break;
    }
    if (start == sf::Vector2i(0, 0)) continue;

    const float a = static_cast<float>(mRandom->uniformReal(-kPi / 4, 5 * kPi / 4) + kPi);
    bool attemptOver = false;
    for (int s = 0; s < 4 && !attemptOver; ++s) {
      const sf::Vector2i p(start.x + static_cast<int>(s * std::cos(a)), start.y + static_cast<int>(s * std::sin(a)));
      if (mRandom->noise(0.1 * p.x, 0.1 * p.y, 0) < 0.34 || !mBlocks.inBounds(p.x, p.y)) continue;
      const std::uint16_t here = mBlocks.at(p.x, p.y).foreground.type;
      if (here != 0 && here != 241 && here != 95) continue;
      for (const Side& side : kSides) {
        const int nx = p.x + side.dx;
        const int ny = p.y + side.dy;
        if (!holds(nx, ny)) continue;
        attemptOver = true;
        WorldObjectInfo woi;
        const bool floor = side.dy == -1;
        if (floor) {
          const std::vector<int>& plants = SpeciesPlants("palus_bluecap");
          if (plants.empty()) continue;
          woi.kind = WorldObjectType::Plant;
          woi.plantValue = static_cast<float>(mRandom->uniformReal(0.45, 0.55));
          const int id = plants[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(plants.size()) - 1))];
          if (GetPlantInfo(id) == nullptr) continue;
          woi.plant = ResourceID(static_cast<unsigned>(id));
          woi.layer = 2;
        } else {
          woi.kind = WorldObjectType::WorldObject;
          woi.type = kSideBluecap;
          woi.layer = 0;
        }
        woi.x = p.x;
        woi.y = p.y;
        woi.attachX = nx;
        woi.attachY = ny;
        if (!canAttach(p.x, p.y, side.dx, side.dy, 0)) continue;
        updateBlockSpan(woi);
        if (!canPlaceWorldObject(woi.layer, woi).ok) continue;
        insertWorldObject(woi.layer, woi);
        SquareOff(mBlocks, nx, ny);
        return;
      }
    }
  }
}

}  // namespace tq
