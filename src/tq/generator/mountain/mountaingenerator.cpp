// The mountain's frame: the ore and door checks, the order of generate, the
// ore balance at the end, the positions it answers, the spawn lists, the
// stored plan and the debug picture.

#include "tq/generator/mountain/mountaingenerator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr int kOreFeature = 20;
constexpr int kCastleRoomFeature = 128;
constexpr int kNoSpawns = 1;

void AppendRequests(MobSpawnRequestList& to, const MobSpawnRequestList& from) {
  for (const MobSpawnRequest& request : from) to.push_back(request);
}

bool IsSolidForeground(const Block& block) {
  if (block == Block()) return false;
  return !IsPassableCollision(GetBlockInfo(block.type, true).collision);
}

}  // namespace

const char* MountainRoomLabel(std::uint32_t type) {
  static const char* const kLabels[] = {"gold", "hall", "Hall", "room", "Room", "lost", "tomb", "bs", "cave"};
  if (type < 1 || type > 9) return "";
  return kLabels[type - 1];
}

void MountainGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(baseRow);
  if (version >= 2) {
    archive.serialise(peakHeight);
    archive.serialise(splitHeight);
    // A retired value, written as zero and dropped when read.
    double reserved = 0.0;
    archive.serialise(reserved);
    archive.serialise(width);
  }
}

void MountainGenerator::PlanCell::serialise(Archive& archive, std::uint32_t version) {
  // A retired word, written as zero and dropped when read.
  std::uint32_t reserved = 0;
  archive.serialise(reserved);
  archive.serialise(reservedFlag);
  archive.serialise(kind);
  if (version >= 2) archive.serialise(inOutline);
}

MountainGenerator::MountainGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

MountainGenerator::~MountainGenerator() = default;

void MountainGenerator::generate() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mTerrain.resize(width / 4, height / 4, TerrainCell());
  mPlanCells.resize(width / 4, height / 4, PlanCell());
  mUserBlocks.resize(width, height, UserBlock());
  mLowerOres.clear();
  mUpperOres.clear();

  readOreFeatures();
  checkDoors();

  mMountain = generateMountainLayout();
  if (!mMountain.ok) throw WorldGeneratorError("Mountain plan failed!");

  buildMountain();
  balanceOres();
}

void MountainGenerator::readOreFeatures() {
  for (const RegionFeature& feature : region().features) {
    if (feature.type != kOreFeature) continue;
    const OreSpec spec{feature.oreType, feature.oreFrequency};
    if (feature.position == RegionPosition::MountainLower) {
      mLowerOres.push_back(spec);
    } else if (feature.position == RegionPosition::MountainUpper) {
      mUpperOres.push_back(spec);
    } else {
      TQ_LOG(WARN) << "Ore found at unsupported location in mountain: " << static_cast<int>(feature.position);
    }
  }
  const auto byRarity = [](const OreSpec& a, const OreSpec& b) { return a.rarity < b.rarity; };
  std::stable_sort(mLowerOres.begin(), mLowerOres.end(), byRarity);
  std::stable_sort(mUpperOres.begin(), mUpperOres.end(), byRarity);
}

void MountainGenerator::checkDoors() {
  const Region& r = region();
  for (const RegionDoor& door : r.doors) {
    switch (door.position) {
      case RegionPosition::SignLeft:
      case RegionPosition::SignRight:
        break;
      case RegionPosition::NearFeatureDoor: {
        // A door may name a feature the list lacks: then its position is
        // what there is to say.
        if (door.positionIndex < 0 || door.positionIndex >= static_cast<int>(r.features.size())) {
          TQ_LOG(WARN) << "Mountain Door has bad position: " << RegionPositionToString(door.position);
          break;
        }
        const int type = r.features[static_cast<std::size_t>(door.positionIndex)].type;
        if (type != 140 && type != 141 && type != 143 && type != 144) {
          TQ_LOG(WARN) << "Mountain Door has bad position: " << type;
        }
        break;
      }
      default:
        TQ_LOG(WARN) << "Mountain Door has bad position: " << RegionPositionToString(door.position);
        break;
    }
  }
}

void MountainGenerator::balanceOres() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  int lowBottom = height, lowTop = -1, highBottom = height, highTop = -1;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (!mUserBlocks.at(x, y).body) continue;
      if (y < mSplitHeight) {
        lowBottom = std::min(lowBottom, y);
        lowTop = std::max(lowTop, y);
      } else {
        highBottom = std::min(highBottom, y);
        highTop = std::max(highTop, y);
      }
    }
  }
  const int a = static_cast<int>(std::floor(mPlan.width));
  const int left = width / 2 - a / 2;
  // The union of one-row rectangles: top one above the highest row.
  const sf::IntRect lower =
      lowTop < 0 ? sf::IntRect(left, 0, a, 0) : sf::IntRect(left, lowTop + 1, a, lowTop - lowBottom + 1);
  const sf::IntRect upper =
      highTop < 0 ? sf::IntRect(left, 0, a, 0) : sf::IntRect(left, highTop + 1, a, highTop - highBottom + 1);
  std::array<int, 8> missing = computeMissingOres(mLowerOres, lower);
  const std::array<int, 8> missingUpper = computeMissingOres(mUpperOres, upper);
  for (std::size_t i = 0; i < missing.size(); ++i) missing[i] += missingUpper[i];

  std::vector<std::pair<int, int>> list;
  for (int type = 1; type <= 7; ++type) list.emplace_back(type, missing[static_cast<std::size_t>(type)]);
  const std::array<int, 8> placed = placeLedgeOres(list, RegionPosition::MountainUpper);
  for (std::size_t i = 0; i < missing.size(); ++i) missing[i] -= placed[i];
  placeOreContainers({0, height, width, height}, missing, static_cast<int>(mSpawnPosition.x),
                     static_cast<int>(mSpawnPosition.y));
}

void MountainGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

sf::Vector2<int> MountainGenerator::columnScan(int x) {
  const int height = mHeight * 256;
  for (int y = height - 2; y >= 0; --y) {
    if (IsSolidForeground(mBlocks.at(x, y).foreground)) return {x, y + 1};
  }
  return {x, mPlan.baseRow};
}

sf::Vector2<int> MountainGenerator::getPosition(RegionPosition type, int x, int y, int nearIndex) {
  const int width = mWidth * 256;
  switch (type) {
    case RegionPosition::Standard: {
      static constexpr RegionPosition kChoices[4] = {RegionPosition::MountainLower, RegionPosition::MountainUpper,
                                                     RegionPosition::MountainSurfaceLeft,
                                                     RegionPosition::MountainSurfaceRight};
      return getPosition(kChoices[mRandom->uniformInt(0, 3)], x, y, nearIndex);
    }
    case RegionPosition::SignLeft:
    case RegionPosition::MountainSignLeft:
      return columnScan(16);
    case RegionPosition::SignRight:
    case RegionPosition::MountainSignRight:
      return columnScan(width - 16);
    case RegionPosition::MountainSurface:
      return getPosition(
          mRandom->uniformInt(0, 1) == 0 ? RegionPosition::MountainSurfaceLeft : RegionPosition::MountainSurfaceRight,
          x, y, nearIndex);
    case RegionPosition::MountainSurfaceLeft:
      return columnScan(32);
    case RegionPosition::MountainSurfaceRight:
      return columnScan(width - 32);
    case RegionPosition::MountainLower:
    case RegionPosition::MountainUpper: {
      const double px = width / 2 + mRandom->uniformReal(-mPlan.width / 2, mPlan.width / 2);
      const double py = type == RegionPosition::MountainLower
                            ? mRandom->uniformReal(0.0, mPlan.splitHeight)
                            : mRandom->uniformReal(mPlan.splitHeight, mPlan.peakHeight);
      return {static_cast<int>(px), static_cast<int>(py)};
    }
    case RegionPosition::MountainSky: {
      bool any = false;
      sf::IntRect box;
      for (const SerialisedFeature& feature : mFeatures) {
        if (feature.kind != kCastleRoomFeature) continue;
        if (!any) {
          box = feature.area;
          any = true;
          continue;
        }
        const int left = std::min(box.left, feature.area.left);
        const int right = std::max(box.left + box.width, feature.area.left + feature.area.width);
        const int top = std::max(box.top, feature.area.top);
        const int bottom = std::min(box.top - box.height, feature.area.top - feature.area.height);
        box = {left, top, right - left, top - bottom};
      }
      if (any) {
        const int d = static_cast<int>(mRandom->uniformReal(5.0, 10.0));
        const int s = mRandom->uniformInt(0, 1) == 0 ? -1 : 1;
        int px = s < 0 ? box.left - d : box.left + box.width + d;
        const int r = box.top - box.height;
        const int py = static_cast<int>(mRandom->uniformReal(r - 49, r + 1));
        for (int step = 0; step < 50 && !(mBlocks.at(px, py).background == Block()); ++step) px += s;
        return {px + 5 * s, py};
      }
      const int s = mRandom->uniformInt(0, 1) == 0 ? -1 : 1;
      const double px = width / 2 + s * mRandom->uniformReal(mPlan.width / 2, mPlan.width / 3);
      const double py = mRandom->uniformReal(mPlan.peakHeight, mPlan.peakHeight + 40);
      return {static_cast<int>(px), static_cast<int>(py)};
    }
    case RegionPosition::MountainCastle: {
      std::vector<sf::Vector2<int>> points;
      for (const SerialisedFeature& feature : mFeatures) {
        if (feature.kind != kCastleRoomFeature) continue;
        const sf::IntRect& r = feature.area;
        const int px = static_cast<int>(mRandom->uniformReal(r.left + 4, r.left + r.width - 5));
        const int py = static_cast<int>(mRandom->uniformReal(r.top - r.height + 1, r.top - 1));
        if (points.size() < 8) points.emplace_back(px, py);
      }
      if (points.empty()) return {0, 0};
      return points[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(points.size()) - 1))];
    }
    default:
      return {0, 0};
  }
}

MobSpawnRequestList MountainGenerator::requestsOfSet(int set) { return spawnRequestsFromSpawnSet(set); }

MobSpawnRequestList MountainGenerator::getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) {
  MobSpawnRequestList result;
  const double r = CRand() / 32766.0;
  const int cellX = 4 * (16 * chunkX + subX) - 64;
  const int cellY = 4 * (16 * chunkY + subY) - 64;
  const PlanCell cell = mPlanCells.inBounds(cellX, cellY) ? mPlanCells.at(cellX, cellY) : PlanCell();
  const RegionAttributes& attributes = region().attributes;
  const int* sets = attributes.mountainMobSets;
  const int setA = attributes.primaryMobSet;
  const int setB = attributes.secondaryMobSet;
  int chosen = kNoSpawns;
  switch (cell.kind) {
    case 0:
      chosen = cellY < mPlanCells.height() / 2 ? sets[5] : sets[4];
      break;
    case 1:
      chosen = sets[0];
      break;
    case 2:
    case 3: {
      const int centreRow = 16 * (16 * chunkY + subY) + 8 - 256;
      if (setA != kNoSpawns && r < 0.25) {
        chosen = setA;
      } else {
        chosen = mPlan.splitHeight > centreRow ? sets[1] : sets[2];
      }
      break;
    }
    case 4:
      if (setA != kNoSpawns && r < 0.75) {
        chosen = setA;
      } else {
        chosen = setB;
      }
      break;
    default:
      break;
  }
  if (chosen != kNoSpawns) AppendRequests(result, requestsOfSet(chosen));
  return result;
}

MobSpawnRequestList MountainGenerator::getFeatureSpawnRequests(const SerialisedFeature& feature,
                                                               const sf::IntRect& /*area*/) {
  if (feature.kind != kCastleRoomFeature) return {};
  return requestsOfSet(region().attributes.mountainMobSets[3]);
}

void MountainGenerator::savePlan(std::ostream& out) {
  WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan, {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void MountainGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(in, "MountainGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan,
               [](const Plan& plan) {
                 // Heights and widths far outside the world are damage; the
                 // positions drawn from them would leave int.
                 const auto sane = [](double v) { return std::isfinite(v) && std::fabs(v) < 1.0e6; };
                 return sane(plan.peakHeight) && sane(plan.splitHeight) && sane(plan.width) &&
                        PlanRowInWorld(plan.baseRow, 1);
               },
               {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void MountainGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  for (std::size_t i = 0; i < mMountain.dungeon.rooms.size() && i < mRoomStates.size(); ++i) {
    const DungeonRoom& room = mMountain.dungeon.rooms[i];
    const RoomState& state = mRoomStates[i];
    std::string label = MountainRoomLabel(state.type);
    if (label.empty()) continue;
    if (state.marked && state.raisedB) label = "^" + label;
    if (state.marked && state.raisedA) label += "^";
    DrawGlyphText(picture, label, room.rect.left + room.rect.width / 2, room.rect.top - room.rect.height / 2, false, 0);
  }
  PrintGlyphs(picture);
}

}  // namespace tq
