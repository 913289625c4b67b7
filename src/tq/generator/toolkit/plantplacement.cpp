#include "tq/generator/toolkit/plantplacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kArrowRadius = 60;
constexpr int kStartTries = 64;

struct Side {
  int dx;
  int dy;
};

constexpr Side kLeft{-1, 0};
constexpr Side kRight{1, 0};
constexpr Side kAbove{0, 1};
constexpr Side kBelow{0, -1};


const BlockInfo& ForegroundInfo(std::uint16_t type) { return GetBlockInfo(type, true); }

bool IsSolid(std::uint16_t type) { return !IsPassableCollision(ForegroundInfo(type).collision); }

// Free for a plant or a ray: air or a block without collision.
bool IsOpen(const BlockData& cell) {
  return cell.foreground.type == 0 || ForegroundInfo(cell.foreground.type).collision == COLLISION_TYPE_NONE;
}

// Something standing on a slope gets a flat block under it.
void SquareOff(Array2D<BlockData>& blocks, int x, int y) {
  if (!blocks.inBounds(x, y)) return;
  BlockData& cell = blocks.at(x, y);
  if (ForegroundInfo(cell.foreground.type).geometry != GEOMETRY_TYPE_SLOPED) return;
  cell.foreground = Block(ResolveSlopedBlock(cell.foreground.type));
  cell.foregroundExtra = 0;
}

float PlantOffset(Random& random) { return static_cast<float>(random.uniformReal(0.45, 0.55)); }

// One of the ids; 0, without a draw, from an empty list.
int PickPlant(Random& random, const std::vector<int>& plants) {
  if (plants.empty()) return 0;
  return plants[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(plants.size()) - 1))];
}

// The first of up to 64 cells around the centre that holds air, else the
// last one tried.
sf::Vector2<int> StartCell(const Array2D<BlockData>& blocks, Random& random, int radius, int cx, int cy) {
  sf::Vector2<int> cell;
  for (int t = 0; t < kStartTries; ++t) {
    const double dx = random.uniformReal(-1.0, 1.0) * radius * 0.5;
    const double dy = random.uniformReal(-1.0, 1.0) * radius * 0.5;
    cell = {static_cast<int>(cx + dx), static_cast<int>(cy + dy)};
    if (blocks.inBounds(cell.x, cell.y) && blocks.at(cell.x, cell.y).foreground.type == 0) break;
  }
  return cell;
}

enum class Attempt { NoTarget, Failed, Placed };

// Registers the record when the object can hang on its neighbour and fits
// on its layer.
bool TryAttach(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, WorldObjectInfo& woi, Side side) {
  if (!generator.canAttach(woi.x, woi.y, side.dx, side.dy, 0)) return false;
  generator.updateBlockSpan(woi);
  if (!generator.canPlaceWorldObject(woi.layer, woi).ok) return false;
  generator.insertWorldObject(woi.layer, woi);
  SquareOff(blocks, woi.attachX, woi.attachY);
  return true;
}

// Walks a ray of `radius` cells from the start; at each open cell the
// neighbours are offered to tryCell. The ray stops at the first closed cell
// and at the first cell with a usable neighbour, placed or not.
template <typename IsRayCell, typename TryCell>
bool CastRay(const Array2D<BlockData>& blocks, const Random& random, sf::Vector2<int> start, float angle,
             int radius, IsRayCell isRayCell, TryCell tryCell) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (int i = 0; i < radius; ++i) {
    const int x = start.x + static_cast<int>(static_cast<float>(i) * c);
    const int y = start.y + static_cast<int>(static_cast<float>(i) * s);
    if (random.noise(0.1 * x, 0.1 * y, 0.0) < 0.0) continue;
    if (!blocks.inBounds(x, y) || !isRayCell(blocks.at(x, y))) return false;
    const Attempt attempt = tryCell(x, y, c, s);
    if (attempt != Attempt::NoTarget) return attempt == Attempt::Placed;
  }
  return false;
}

// Bluecaps grow on plain rock and soil, not on ore or roots.
bool TakesBluecap(const BlockData& neighbour) {
  static const std::uint16_t excluded[] = {
      FindForegroundBlockId("WYRMROOT"), FindForegroundBlockId("TANGLEDROOT"), FindForegroundBlockId("IRON_ORE"),
      FindForegroundBlockId("GOLD_ORE"), FindForegroundBlockId("SILVER_ORE")};
  if (neighbour.foreground.type == 0) return false;
  const std::uint16_t full = ResolveSlopedBlock(neighbour.foreground.type);
  if (ForegroundInfo(full).collision != COLLISION_TYPE_FULL) return false;
  return std::find(std::begin(excluded), std::end(excluded), full) == std::end(excluded);
}

// Arrows stick in solid, square, hard blocks.
bool TakesArrow(const BlockData& neighbour) {
  if (neighbour.foreground.type == 0) return false;
  const std::uint16_t full = ResolveSlopedBlock(neighbour.foreground.type);
  const BlockInfo& info = ForegroundInfo(full);
  return IsSolid(full) && info.geometry == GEOMETRY_TYPE_FULL && !info.isPorous;
}

WorldObjectInfo BluecapRecord(Random& random, int x, int y, Side side) {
  static const ResourceID sideBluecap = GetResourceID("wo/plant_bluecap_side");
  WorldObjectInfo woi;
  woi.x = x;
  woi.y = y;
  woi.attachX = x + side.dx;
  woi.attachY = y + side.dy;
  if (side.dy != -1) {
    woi.kind = WorldObjectType::WorldObject;
    woi.type = sideBluecap;
    woi.layer = 0;
    return woi;
  }
  woi.kind = WorldObjectType::Plant;
  woi.layer = 2;
  woi.plantValue = PlantOffset(random);
  const int id = PickPlant(random, SpeciesPlants("palus_bluecap"));
  const PlantInfo* info = GetPlantInfo(id);
  if (info == nullptr || info->id <= 0) {
    TQ_LOG(WARN) << "Couldn't find bluecap.";
  } else {
    woi.plant = ResourceID(static_cast<unsigned>(id));
  }
  return woi;
}

WorldObjectInfo ArrowRecord(int x, int y, Side side, float c, float s) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::Directed;
  woi.layer = 0;
  woi.x = x;
  woi.y = y;
  woi.attachX = x + side.dx;
  woi.attachY = y + side.dy;
  woi.dirX = c;
  woi.dirY = s;
  // Where in the cell the arrow sits: against the wall it is stuck in.
  if (side.dx == -1) {
    woi.linkA = 1.0f, woi.linkB = 0.5f;
  } else if (side.dx == 1) {
    woi.linkA = 0.0f, woi.linkB = 0.5f;
  } else if (side.dy == 1) {
    woi.linkA = 0.5f, woi.linkB = 0.0f;
  } else {
    woi.linkA = 0.5f, woi.linkB = 1.0f;
  }
  return woi;
}

// Offers the cell's neighbours in order; each qualifying one gets a record
// until one is placed.
template <typename Qualifies, typename MakeRecord>
Attempt TryNeighbours(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, int x, int y,
                      std::initializer_list<Side> sides, Qualifies qualifies, MakeRecord makeRecord) {
  bool found = false;
  for (const Side side : sides) {
    if (!qualifies(blocks.at(x + side.dx, y + side.dy))) continue;
    found = true;
    WorldObjectInfo woi = makeRecord(side);
    if (TryAttach(generator, blocks, woi, side)) return Attempt::Placed;
  }
  return found ? Attempt::Failed : Attempt::NoTarget;
}

}  // namespace

const std::vector<int>& GetFamilyGrassPlants(PlantFamily family) {
  return SpeciesPlants(family == PlantFamily::Feather ? "palus_feather" : "palus_grass");
}

const std::vector<std::string>& GetFamilyPlantNames(PlantFamily family) {
  static const std::vector<std::string> defaults = {"palus_fern", "palus_lfern", "palus_tubu", "palus_bush",
                                                    "palus_flower"};
  static const std::vector<std::string> feather = {"palus_feather", "palus_ice", "palus_tubu"};
  static const std::vector<std::string> bluecap = {"palus_bluecap"};
  static const std::vector<std::string> creep = {"palus_creep"};
  static const std::vector<std::string> glowBulb = {"glow_bulb"};
  static const std::vector<std::string> chiron = {"palus_chiron"};
  static const std::vector<std::string> tubu = {"palus_tubu"};
  switch (family) {
    case PlantFamily::Feather:
      return feather;
    case PlantFamily::Bluecap:
      return bluecap;
    case PlantFamily::Creep:
      return creep;
    case PlantFamily::GlowBulb:
      return glowBulb;
    case PlantFamily::Chiron:
      return chiron;
    case PlantFamily::Tubu:
      return tubu;
    default:
      return defaults;
  }
}

std::pair<bool, WorldObjectInfo> PlacePlantOfFamily(WorldGeneratorImpl& /*generator*/, PlantFamily family,
                                                    Array2D<BlockData>& blocks, Random& random, unsigned x,
                                                    unsigned y) {
  static const std::uint16_t soil = FindForegroundBlockId("SOIL");
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  WorldObjectInfo woi;
  if (!IsOpen(blocks.at(ix, iy))) return {false, woi};

  const std::uint16_t ground = blocks.at(ix, iy - 1).foreground.type;
  if (ground == 0 || !IsSolid(ground)) return {false, woi};
  const SoilType soilType = ForegroundInfo(ground).soilType;
  const bool anyGround =
      family == PlantFamily::Creep || family == PlantFamily::GlowBulb || family == PlantFamily::Chiron;
  if (soilType != SoilType::NATURAL && soilType != SoilType::ROCK && !anyGround) return {false, woi};
  SquareOff(blocks, ix, iy - 1);

  woi.kind = WorldObjectType::Plant;
  woi.layer = 2;
  woi.x = ix;
  woi.y = iy;
  woi.attachX = ix;
  woi.attachY = iy - 1;
  woi.plantValue = PlantOffset(random);

  int id = 0;
  const bool grassFamily = family == PlantFamily::Default || family == PlantFamily::Feather;
  if (random.uniform() < 0.66 && grassFamily && blocks.at(ix, iy - 1).foreground.type != soil) {
    const std::vector<int>& grass = GetFamilyGrassPlants(family);
    if (grass.empty()) {
      TQ_LOG(DEBUG) << "No plants of family " << static_cast<int>(family);
      return {false, woi};
    }
    id = PickPlant(random, grass);
  } else {
    // The name follows slow noise, so neighbouring plants tend to match.
    const std::vector<std::string>& names = GetFamilyPlantNames(family);
    const int count = static_cast<int>(names.size());
    const double v = std::clamp((random.noise(0.01 * ix, 0.04 * iy, 0.0) + 1.0) * 0.5, 0.0, 0.999);
    const int index = std::clamp(static_cast<int>(std::floor(count * v)), 0, count - 1);
    const std::vector<int>& plants = SpeciesPlants(names[static_cast<std::size_t>(index)]);
    if (plants.empty()) {
      TQ_LOG(DEBUG) << "No plants of family " << static_cast<int>(family);
      return {false, woi};
    }
    id = PickPlant(random, plants);
  }

  const PlantInfo* info = GetPlantInfo(id);
  if (info == nullptr) return {false, woi};
  if (info->id <= 0) {
    TQ_LOG(DEBUG) << "BAD PLANT: " << info->desc;
    return {false, woi};
  }
  woi.plant = ResourceID(static_cast<unsigned>(id));
  return {true, woi};
}

void PlaceBluecaps(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int radius, int count,
                   int cx, int cy) {
  int placed = 0;
  for (int round = 0; round < 3 * count && placed < count; ++round) {
    const sf::Vector2<int> start = StartCell(blocks, random, radius, cx, cy);
    if (start.x == 0 && start.y == 0) continue;
    const auto angle = static_cast<float>(random.uniformReal(-kPi / 4, 5 * kPi / 4) + kPi);
    const bool hit = CastRay(blocks, random, start, angle, radius, IsOpen, [&](int x, int y, float, float) {
      return TryNeighbours(generator, blocks, x, y, {kLeft, kRight, kBelow}, TakesBluecap,
                           [&](Side side) { return BluecapRecord(random, x, y, side); });
    });
    if (hit) ++placed;
  }
}

int PlaceStuckArrows(WorldGeneratorImpl& generator, Array2D<BlockData>& blocks, Random& random, int cx, int cy,
                     int count) {
  int placed = 0;
  for (int round = 0; round < 3 * count && placed < count; ++round) {
    const sf::Vector2<int> start = StartCell(blocks, random, kArrowRadius, cx, cy);
    if (start.x == 0 && start.y == 0) continue;
    // Two rays in three never climb steeply; the rest may go any way.
    const double angle = random.uniform() < 0.66 ? random.uniformReal(-kPi / 4, 5 * kPi / 4) + kPi
                                                  : random.uniformReal(-3 * kPi / 4, 7 * kPi / 4) + kPi;
    const auto isRayCell = [](const BlockData& cell) {
      return ForegroundInfo(cell.foreground.type).collision == COLLISION_TYPE_NONE;
    };
    const auto tryCell = [&](int x, int y, float c, float s) {
      return TryNeighbours(generator, blocks, x, y, {kLeft, kRight, kAbove, kBelow}, TakesArrow,
                           [&](Side side) { return ArrowRecord(x, y, side, c, s); });
    };
    const bool hit = CastRay(blocks, random, start, static_cast<float>(angle), kArrowRadius, isRayCell, tryCell);
    if (hit) ++placed;
  }
  return placed;
}

const std::vector<int>& SpeciesPlants(const std::string& species) {
  static const std::vector<int> none;
  if (gCore == nullptr || gCore->plantManager == nullptr) return none;
  return gCore->plantManager->findPlantsOfSpecies(species);
}

}  // namespace tq
