// The volcano generator's frame: what generate does around planning, the
// positions it answers, the spawn requests of each area and the stored plan.

#include "tq/generator/volcano/volcanogenerator.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/gamestate.h"
#include "tq/generator/framework/planfile.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr int kOreFeature = 20;
constexpr int kNoSet = 1;  // MS_NONE

// Characters who meet the variant creatures of the surface set.
bool UsesVariantSets(int character) {
  switch (character) {
    case 32:
    case 33:
    case 34:
    case 40:
    case 41:
    case 42:
      return true;
    default:
      return false;
  }
}

int VariantSet(int set) {
  switch (set) {
    case 16:
    case 32:
    case 48:
    case 64:
      return set + 1;
    default:
      return set;
  }
}

// One draw of the C library's generator in [0, 1] (spawns run during play).
double SpawnDraw() { return CRand() / 32766.0; }

// A block that the surface scan stands on: anything with full collision.
bool IsFullBlock(const Block& block) {
  if (block == Block()) return false;
  switch (GetBlockInfo(block.type, true).collision) {
    case COLLISION_TYPE_NONE:
    case COLLISION_TYPE_PLATFORM:
    case COLLISION_TYPE_STACKABLE:
    case COLLISION_TYPE_LADDER:
      return false;
    default:
      return true;
  }
}

}  // namespace

void VolcanoGenerator::PlanCell::serialise(Archive& archive, std::uint32_t /*version*/) {
  archive.serialise(zone);
  archive.serialise(nearEdge);
  archive.serialise(surface);
}

void VolcanoGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(groundLevel);
  archive.serialise(lavaBase);
  for (std::int32_t* pair : {reserved0, reserved1, reserved2}) {
    archive.serialise(pair[0]);
    archive.serialise(pair[1]);
  }
  if (version >= 2) archive.serialise(basinLevel);
}

VolcanoGenerator::VolcanoGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

VolcanoGenerator::~VolcanoGenerator() = default;

void VolcanoGenerator::generate() {
  mTerrain.resize(mWidth * 64, mHeight * 64, TerrainCell());
  mPlanGrid.resize(mWidth * 64, mHeight * 64, PlanCell());
  mUserBlocks.resize(mWidth * 256, mHeight * 256, UserBlock());
  collectOreSpecs();
  checkDoors();
  plan();
  const sf::Vector2i spawn = getPosition(RegionPosition::SignLeft, 0, 0, 0);
  mSpawnPosition = sf::Vector2<double>(spawn.x, spawn.y);
}

void VolcanoGenerator::collectOreSpecs() {
  mOreSpecs.clear();
  for (const RegionFeature& feature : region().features) {
    if (feature.type == kOreFeature) mOreSpecs.push_back(OreSpec{feature.oreType, feature.oreFrequency});
  }
  std::stable_sort(mOreSpecs.begin(), mOreSpecs.end(),
                   [](const OreSpec& a, const OreSpec& b) { return a.rarity < b.rarity; });
}

void VolcanoGenerator::checkDoors() {
  const Region& r = region();
  for (const RegionDoor& door : r.doors) {
    switch (door.position) {
      case RegionPosition::SignLeft:
      case RegionPosition::SignCenter:
      case RegionPosition::SignRight:
        break;
      case RegionPosition::NearFeatureDoor:
        // A door may name a feature the list lacks: then its position is
        // what there is to say.
        if (door.positionIndex >= 0 && door.positionIndex < static_cast<int>(r.features.size())) {
          TQ_LOG(WARN) << "Volcano Door has bad position: "
                       << r.features[static_cast<std::size_t>(door.positionIndex)].type;
        } else {
          TQ_LOG(WARN) << "Volcano Door has bad position: " << RegionPositionToString(door.position);
        }
        break;
      default:
        TQ_LOG(WARN) << "Volcano Door has bad position: " << RegionPositionToString(door.position);
        break;
    }
  }
}

void VolcanoGenerator::freePlan() { mUserBlocks.resize(1, 1, UserBlock()); }

const VolcanoGenerator::PlanCell& VolcanoGenerator::planCellAt(int i, int j) const {
  static const PlanCell kOutside{};
  if (!mPlanGrid.inBounds(i, j)) return kOutside;
  return mPlanGrid.at(i, j);
}

sf::Vector2i VolcanoGenerator::surfaceAt(int x, int fallback) const {
  const int height = mHeight * 256;
  for (int y = height - 2; y >= 0; --y) {
    if (mBlocks.inBounds(x, y) && IsFullBlock(mBlocks.at(x, y).foreground)) return {x, y + 1};
  }
  return {x, fallback};
}

sf::Vector2<int> VolcanoGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  const int width = mWidth * 256;
  switch (type) {
    case RegionPosition::Standard:
    case RegionPosition::VolcanoSurface:
      return getPosition(mRandom->uniformInt(0, 1) == 0 ? RegionPosition::VolcanoSurfaceLeft
                                                        : RegionPosition::VolcanoSurfaceRight,
                         0, 0, 0);
    case RegionPosition::SignLeft:
      return surfaceAt(16, mPlan.groundLevel);
    case RegionPosition::SignCenter:
    case RegionPosition::VolcanoIsland:
      return surfaceAt(width / 2, mPlan.basinLevel);
    case RegionPosition::SignRight:
      return surfaceAt(width - 16, mPlan.groundLevel);
    case RegionPosition::VolcanoSurfaceLeft:
      return surfaceAt(32, mPlan.groundLevel);
    case RegionPosition::VolcanoSurfaceRight:
      return surfaceAt(width - 32, mPlan.groundLevel);
    case RegionPosition::VolcanoLava:
      return {width / 2 + mRandom->uniformInt(-(width / 4), width / 4), mPlan.basinLevel + 4};
    default:
      return {0, 0};
  }
}

FluidCellsByKind VolcanoGenerator::surveyArea(int chunkX, int chunkY, int subX, int subY) {
  return CountFluidCellsByKind(chunkX, chunkY, subX, subY);
}

MobSpawnRequestList VolcanoGenerator::requestsOfSet(int set) { return spawnRequestsFromSpawnSet(set); }

MobSpawnRequestList VolcanoGenerator::getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) {
  const RegionAttributes& attributes = region().attributes;
  const int setA = attributes.primaryMobSet;
  const int setB = attributes.secondaryMobSet;
  const int setC = attributes.commonMobSet;
  const GameState game = CurrentGameState();
  const int variantA = game.running && UsesVariantSets(game.playerCharacterId) ? VariantSet(setA) : setA;

  const PlanCell& cell = planCellAt((chunkX * 16 + subX) * 4 - 64, (chunkY * 16 + subY) * 4 - 64);
  const FluidCellsByKind survey = surveyArea(chunkX, chunkY, subX, subY);
  if (survey.counts[2] > 192) return {};

  switch (cell.zone) {
    case kSurfaceZone:
      if (setA != kNoSet) return requestsOfSet(variantA);
      return {};
    case kDeepZone:
      if (SpawnDraw() < 0.25) {
        if (setA != kNoSet && SpawnDraw() < 0.75) return requestsOfSet(setA);
        if (setB != kNoSet) return requestsOfSet(setB);
        return {};
      }
      if (setC != kNoSet) return requestsOfSet(setC);
      return {};
    default:
      return {};
  }
}

void VolcanoGenerator::savePlan(std::ostream& out) {
  WriteGridPlan(out, kPlanFormat, mTerrain, mPlanGrid, mPlan, {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void VolcanoGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(
      in, "VolcanoGenerator::Plan", kPlanFormat, mTerrain, mPlanGrid, mPlan,
      [this](const Plan& plan) {
        return PlanRowInWorld(plan.groundLevel, mHeight) && PlanRowInWorld(plan.basinLevel, mHeight);
      },
      {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

}  // namespace tq
