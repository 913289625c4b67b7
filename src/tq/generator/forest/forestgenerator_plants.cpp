// The small life of the forest's caves: columns under ceilings, floor
// plants, stalactites, and the objects that walks out from a cave's centre
// hang on its walls (glow wyrms, bluecaps, creepers and crystals).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr double kPi = std::numbers::pi;

using TypeSet = std::vector<std::uint16_t>;

bool InSet(const TypeSet& set, std::uint16_t t) { return std::find(set.begin(), set.end(), t) != set.end(); }

const BlockInfo& Info(std::uint16_t t) { return GetBlockInfo(t, true); }

bool IsSloped(std::uint16_t t) { return t != 0 && Info(t).geometry == GEOMETRY_TYPE_SLOPED; }

// A sloped block stands for its base block.
std::uint16_t Resolved(std::uint16_t t) {
  if (IsSloped(t) && Info(t).baseBlock != 0) return Info(t).baseBlock;
  return t;
}

// Column set 1 also takes blocks whose base block is a member, or members
// whose base block is t.
bool InColumnSet1(std::uint16_t t) {
  static const TypeSet set = {35, 137, 147, 153, 205, 214};
  for (const std::uint16_t m : set) {
    if (t == m) return true;
    if (t == 0 || m == 0) continue;
    const std::uint16_t hi = std::max(t, m);
    const std::uint16_t lo = std::min(t, m);
    if (Info(hi).baseBlock == lo) return true;
  }
  return false;
}


bool IsPlant(int id) {
  const PlantInfo* info = GetPlantInfo(id);
  return info != nullptr && info->id > 0;
}

int ClampCount(double n, std::size_t count) {
  return std::clamp(static_cast<int>(std::floor(n)), 0, std::max(0, static_cast<int>(count) - 1));
}

// A sloped block at (x, y) becomes a fresh block of `type`.
void FixSlope(Array2D<BlockData>& blocks, int x, int y, std::uint16_t type) {
  if (!blocks.inBounds(x, y) || !IsSloped(blocks.at(x, y).foreground.type)) return;
  blocks.at(x, y).writeForeground(Block(type));
}

struct Side {
  int dx;
  int dy;
};

}  // namespace

void ForestGenerator::growCeilingColumns(int px, int py) {
  static const TypeSet set2 = {77, 79, 119, 214, 245};
  static const TypeSet set3 = {35, 119, 147, 153, 205, 214};
  const PlanCell& cell = mPlanCells.at(px, py);
  const double p = mRandom->noise(2.0f * py, 2.0f * px, 0);
  const double q = mRandom->noise(0.5f * py, 0.5f * px, 0);
  const double s = (q > 0 ? 1 : q < 0 ? -1 : 0) * p;
  int n = ClampCount(mRandom->normal(2, 1), cell.ceilingSpots.size());
  if (s > 0) n = 0;
  for (int k = 0; k < n; ++k) {
    const sf::Vector2i c = cell.ceilingSpots[static_cast<std::size_t>(k)];
    if (c.y + 1 >= mBlocks.height()) continue;
    const std::uint16_t t = ResolveSlopedBlock(mBlocks.at(c.x, c.y + 1).foreground.type);
    int kind = 0;
    if (cell.caveKind == 0 || cell.caveKind == 1) {
      if (InColumnSet1(t)) kind = 1;
    } else if (cell.caveKind == 2) {
      if (!cell.mobCave && InSet(set2, t)) {
        kind = 2;
      } else if (InSet(set3, t)) {
        kind = 3;
      }
    }
    if (kind != 0) GrowBlockColumn(*this, mBlocks, *mRandom, c.x, c.y, kind);
  }
}

void ForestGenerator::placeShallowCavePlants(int px, int py) {
  static const TypeSet plantSet = {35, 147, 153, 205, 214};
  const PlanCell& cell = mPlanCells.at(px, py);
  if (cell.caveKind != 1) return;
  struct List {
    const SpotList* spots;
    Side side;
    double mean;
  };
  const List lists[] = {{&cell.rightWallSpots, {1, 0}, 1},
                        {&cell.leftWallSpots, {-1, 0}, 1},
                        {&cell.ceilingSpots, {0, 1}, 1},
                        {&cell.floorSpots, {0, -1}, 2}};
  for (const List& list : lists) {
    int n = static_cast<int>(std::floor(mRandom->normal(list.mean, list.mean * 0.5)));
    if (n < 0) continue;
    n = std::min(n, static_cast<int>(list.spots->size()) - 1);
    const bool floor = list.side.dy == -1;
    for (int k = 0; k < n; ++k) {
      const sf::Vector2i c = (*list.spots)[static_cast<std::size_t>(k)];
      const int nx = c.x + list.side.dx;
      const int ny = c.y + list.side.dy;
      if (!mBlocks.inBounds(nx, ny)) continue;
      const std::uint16_t t = mBlocks.at(nx, ny).foreground.type;
      const std::uint16_t r = Resolved(t);
      const double u = mRandom->uniform();
      if (!(u > 0.9 || (u > 0.5 && InSet(plantSet, r)))) continue;
      if (Info(t).collision != COLLISION_TYPE_FULL) continue;
      if (mBlocks.at(c.x, c.y).background == Block()) continue;
      if (!floor) continue;

      const auto unit = [&](double z) {
        return std::min(0.999, std::max(0.0, (mRandom->noise(0.06f * c.x, 0.08f * c.y, z) + 1) * 0.5));
      };
      const int v = static_cast<int>(std::floor(3 * unit(0)));
      int id = 0;
      if (v == 2) {
        const std::vector<int>& plants = SpeciesPlants("palus_mushroom_misc");
        if (plants.empty()) continue;
        const int count = static_cast<int>(plants.size());
        id = plants[static_cast<std::size_t>(std::min(count - 1, static_cast<int>(count * unit(0.7))))];
      } else {
        const bool yellow = (region().seed & 0x7fffffffu) == 0;
        const std::vector<int>& plants = SpeciesPlants(yellow ? "palus_yellowbrim" : "palus_chiron");
        if (plants.empty()) continue;
        id = plants[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(plants.size()) - 1))];
      }
      if (!IsPlant(id)) continue;
      WorldObjectInfo woi;
      woi.kind = WorldObjectType::Plant;
      woi.plant = ResourceID(static_cast<unsigned>(id));
      woi.layer = 2;
      woi.x = c.x;
      woi.y = c.y;
      woi.attachX = nx;
      woi.attachY = ny;
      if (!canAttach(c.x, c.y, 0, -1, 0)) continue;
      updateBlockSpan(woi);
      if (!canPlaceWorldObject(2, woi).ok) continue;
      insertWorldObject(2, woi);
      FixSlope(mBlocks, nx, ny, r);
    }
  }
}

void ForestGenerator::placeDeepCaveGrowth(int px, int py) {
  static const TypeSet growthSet = {35, 205, 214, 245};
  static const ResourceID stalactite = GetResourceID("wo/stalactite");
  const PlanCell& cell = mPlanCells.at(px, py);
  if (cell.caveKind != 2 && !cell.mobCave) return;
  const int nFloor = ClampCount(mRandom->normal(2, 1), cell.floorSpots.size());
  const int nCeiling = ClampCount(mRandom->normal(0, 2), cell.ceilingSpots.size());
  // The neighbour qualifies: any full block now and then, growth rock often.
  const auto takes = [&](int nx, int ny, std::uint16_t& r) {
    if (!mBlocks.inBounds(nx, ny)) return false;
    const std::uint16_t t = mBlocks.at(nx, ny).foreground.type;
    r = Resolved(t);
    const double u = mRandom->uniform();
    return (u > 0.9 && Info(t).collision == COLLISION_TYPE_FULL) || (u > 0.25 && InSet(growthSet, r));
  };
  const auto place = [&](WorldObjectInfo& woi, Side side, std::uint16_t r) {
    woi.attachX = woi.x + side.dx;
    woi.attachY = woi.y + side.dy;
    if (!canAttach(woi.x, woi.y, side.dx, side.dy, 0)) return;
    updateBlockSpan(woi);
    if (!canPlaceWorldObject(woi.layer, woi).ok) return;
    insertWorldObject(woi.layer, woi);
    FixSlope(mBlocks, woi.attachX, woi.attachY, r);
  };
  for (int k = 0; k < nCeiling; ++k) {
    const sf::Vector2i c = cell.ceilingSpots[static_cast<std::size_t>(k)];
    std::uint16_t r = 0;
    if (!takes(c.x, c.y + 1, r)) continue;
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::WorldObject;
    woi.type = stalactite;
    woi.layer = 1;
    woi.x = c.x;
    woi.y = c.y;
    place(woi, {0, 1}, r);
  }
  for (int k = 0; k < nFloor; ++k) {
    const sf::Vector2i c = cell.floorSpots[static_cast<std::size_t>(k)];
    std::uint16_t r = 0;
    if (!takes(c.x, c.y - 1, r)) continue;
    const std::vector<int>& plants = SpeciesPlants(mRandom->uniform() > 0.9 ? "palus_pomplemo" : "palus_creep");
    if (plants.empty()) continue;
    const int id = plants[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(plants.size()) - 1))];
    if (!IsPlant(id)) continue;
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::Plant;
    woi.plant = ResourceID(static_cast<unsigned>(id));
    woi.layer = 2;
    woi.x = c.x;
    woi.y = c.y;
    place(woi, {0, -1}, r);
  }
}

namespace {

enum class Walker { Wyrms, Bluecaps, Creep, Crystals };

}  // namespace

// The walk shared by the four cave objects.
static int WalkCave(ForestGenerator& g, Walker walker, int cx, int cy, int reach, int count) {
  static const TypeSet wyrmWalls = {35, 99, 147, 153, 205};
  static const TypeSet excluded = {77, 119, 238, 266};
  static const ResourceID wyrm = GetResourceID("wo/glow_wyrm");
  static const ResourceID bluecapSide = GetResourceID("wo/plant_bluecap_side");
  static const ResourceID caveSide = GetResourceID("wo/plant_cave_side");
  static const ResourceID crystalFloor = GetResourceID("wo/crystal_floor");
  static const ResourceID crystalRoof = GetResourceID("wo/crystal_roof");
  static const ResourceID crystalSide = GetResourceID("wo/crystal_side");
  Random& random = *g.mRandom;
  Array2D<BlockData>& blocks = g.mBlocks;
  const bool gated = walker != Walker::Wyrms;
  const bool allFour = walker == Walker::Wyrms || walker == Walker::Crystals;

  const auto qualifies = [&](std::uint16_t t) {
    if (t == 0) return false;
    if (walker == Walker::Wyrms) return InSet(wyrmWalls, Resolved(t));
    const std::uint16_t full = ResolveSlopedBlock(t);
    return Info(full).collision == COLLISION_TYPE_FULL && !InSet(excluded, full);
  };
  // Places the object for the neighbour in direction side; false when it
  // could not go there.
  const auto tryPlace = [&](int x, int y, Side side) {
    const int ax = x + side.dx;
    const int ay = y + side.dy;
    const std::uint16_t t = blocks.at(ax, ay).foreground.type;
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::WorldObject;
    woi.layer = 0;
    woi.x = x;
    woi.y = y;
    woi.attachX = ax;
    woi.attachY = ay;
    const bool below = side.dy == -1;
    switch (walker) {
      case Walker::Wyrms:
        woi.type = wyrm;
        break;
      case Walker::Bluecaps:
      case Walker::Creep: {
        const bool blue = walker == Walker::Bluecaps;
        if (!below) {
          woi.type = blue ? bluecapSide : caveSide;
          break;
        }
        woi.kind = WorldObjectType::Plant;
        woi.layer = 2;
        woi.plantValue = static_cast<float>(random.uniformReal(0.45, 0.55));
        const std::vector<int>& plants = SpeciesPlants(blue ? "palus_bluecap" : "palus_creep");
        const int id = plants.empty()
                           ? 0
                           : plants[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(plants.size()) - 1))];
        if (IsPlant(id)) {
          woi.plant = ResourceID(static_cast<unsigned>(id));
        } else {
          TQ_LOG(WARN) << (blue ? "Couldn't find bluecap." : "Couldn't find palus_creep.");
        }
        break;
      }
      case Walker::Crystals:
        woi.type = below ? crystalFloor : side.dy == 1 ? crystalRoof : crystalSide;
        FixSlope(blocks, ax, ay, ResolveSlopedBlock(t));
        break;
    }
    if (!g.canAttach(x, y, side.dx, side.dy, 0)) return false;
    g.updateBlockSpan(woi);
    // The span's top row is one below spanY (as the object layers mark it).
    const sf::IntRect span(woi.x + woi.spanX, woi.y + woi.spanY - 1, woi.spanWidth, woi.spanHeight);
    if (walker == Walker::Wyrms && g.isSpanOccupied(1, woi)) return false;
    if (!g.canPlaceWorldObject(woi.layer, woi).ok) return false;
    g.insertWorldObject(woi.layer, woi);
    if (walker == Walker::Wyrms) {
      g.removeObjectsInRect(2, span);
      FixSlope(blocks, ax, ay, Resolved(t));
    } else if (walker != Walker::Crystals) {
      FixSlope(blocks, ax, ay, ResolveSlopedBlock(t));
    }
    return true;
  };

  int placed = 0;
  for (int tryIndex = 0; tryIndex < 3 * count && placed < count; ++tryIndex) {
    sf::Vector2i start;
    for (int k = 0; k < 64; ++k) {
      start = {static_cast<int>(cx + random.uniformReal(-1, 1) * reach * 0.5),
               static_cast<int>(cy + random.uniformReal(-1, 1) * reach * 0.5)};
      if (blocks.inBounds(start.x, start.y) && blocks.at(start.x, start.y).foreground.type == 0) break;
    }
    if (start.x == 0 && start.y == 0) continue;
    const double angle = walker == Walker::Wyrms ? random.uniformReal(-kPi / 2, 5 * kPi / 4)
                                                 : random.uniformReal(-kPi / 4, 5 * kPi / 4) + kPi;
    const float c = std::cos(static_cast<float>(angle));
    const float s = std::sin(static_cast<float>(angle));
    bool ended = false;
    PerlinCell gateNoise;  // the steps of a ray share their lattice cubes
    for (int k = 0; k < reach && !ended; ++k) {
      const int qx = start.x + static_cast<int>(static_cast<float>(k) * c);
      const int qy = start.y + static_cast<int>(static_cast<float>(k) * s);
      if (!blocks.inBounds(qx, qy)) break;
      const std::uint16_t qt = blocks.at(qx, qy).foreground.type;
      if (qt != 0 && qt != 95 && qt != 241) break;
      if (gated && random.noise(0.1f * qx, 0.1f * qy, 0, gateNoise) < 0) continue;
      bool qualified = false;
      for (const Side side : {Side{-1, 0}, Side{1, 0}, Side{0, 1}, Side{0, -1}}) {
        if (!allFour && side.dy == 1) continue;
        if (!blocks.inBounds(qx + side.dx, qy + side.dy)) continue;
        if (!qualifies(blocks.at(qx + side.dx, qy + side.dy).foreground.type)) continue;
        qualified = true;
        if (tryPlace(qx, qy, side)) {
          ++placed;
          break;
        }
      }
      ended = qualified;
    }
  }
  return placed;
}

void ForestGenerator::placeGlowWyrms(int cx, int cy, int reach, int count) {
  WalkCave(*this, Walker::Wyrms, cx, cy, reach, count);
}
void ForestGenerator::placeBluecaps(int cx, int cy, int reach, int count) {
  WalkCave(*this, Walker::Bluecaps, cx, cy, reach, count);
}
void ForestGenerator::placeCaveCreep(int cx, int cy, int reach, int count) {
  WalkCave(*this, Walker::Creep, cx, cy, reach, count);
}
int ForestGenerator::placeCrystals(int cx, int cy, int reach, int count) {
  return WalkCave(*this, Walker::Crystals, cx, cy, reach, count);
}

}  // namespace tq
