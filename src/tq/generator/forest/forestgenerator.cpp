// The forest generator's frame: the feature walk before planning, the ore
// rectangles after it, the stored plan, the positions it answers and the
// spawn requests of each area.

#include "tq/generator/forest/forestgenerator.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/gamestate.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/planprint.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr int kTreesFeature = 16;
constexpr int kOreFeature = 20;
constexpr int kBonesFeature = 32;

// A chance of the spawn lists: one draw of the C library's generator.
bool Chance(double p) { return CRand() / 32766.0 < p; }

// Characters whose cave creatures come in their variant set.
bool UsesCaveVariants(int character) {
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

int CaveVariantSet(int set) {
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

void Append(MobSpawnRequestList& to, const MobSpawnRequestList& from) {
  for (const MobSpawnRequest& request : from) to.push_back(request);
}

}  // namespace

void ForestGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(surfaceLevel);
  if (version >= 2) {
    archive.serialise(doorLeft);
    archive.serialise(doorCenter);
    archive.serialise(doorRight);
  }
}

void ForestGenerator::PlanCell::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(type);
  archive.serialise(flatZone);
  archive.serialise(aboveSurface);
  archive.serialise(reservedFlag);
  archive.serialise(hasCave);
  archive.serialise(caveKind);
  if (version >= 2) archive.serialise(position);
  if (version >= 3) archive.serialise(mobCave);
}

ForestGenerator::ForestGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

ForestGenerator::~ForestGenerator() = default;

void ForestGenerator::generate() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mTerrain.resize(width / 8, height / 8, TerrainCell());
  mPlanCells.resize(width / 8, height / 8, PlanCell());
  SpareGrids<UserBlock>::take(mUserBlocks, width, height, UserBlock());
  mUnderforestOres.clear();
  mCaveOres.clear();
  mTreeDensity = 0.0;

  for (const RegionFeature& feature : region().features) {
    const int position = static_cast<int>(feature.position);
    if (feature.type == kTreesFeature) {
      if (feature.position != RegionPosition::ForestSurface) {
        TQ_LOG(WARN) << "Trees found in unsupported location in forest: " << position;
      }
      if (feature.position == RegionPosition::ForestSurface || feature.position == RegionPosition::Standard) {
        mTreeDensity = std::max(mTreeDensity, feature.scale);
      }
    } else if (feature.type == kBonesFeature) {
      if (feature.position != RegionPosition::ForestSurface) {
        TQ_LOG(WARN) << "Bone chunks found in unsupported location in forest: " << position;
      }
    } else if (feature.type == kOreFeature) {
      const OreSpec spec{feature.oreType, feature.oreFrequency};
      if (feature.position == RegionPosition::ForestUnderforest) {
        mUnderforestOres.push_back(spec);
      } else if (feature.position == RegionPosition::ForestCave) {
        mCaveOres.push_back(spec);
      } else {
        TQ_LOG(WARN) << "Ore found at unsupported location in forest: " << position;
      }
    }
  }
  // The ore test keeps the last spec that passes: richest last, equals in
  // feature order.
  const auto byRichness = [](const OreSpec& a, const OreSpec& b) { return a.rarity < b.rarity; };
  std::stable_sort(mUnderforestOres.begin(), mUnderforestOres.end(), byRichness);
  std::stable_sort(mCaveOres.begin(), mCaveOres.end(), byRichness);

  generateForest();

  sf::IntRect underforest(0, 0, 0, 0);
  sf::IntRect deep(0, 0, 0, 0);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int kind = mUserBlocks.at(x, y).kind;
      if (kind == 3 || kind == 4) underforest = UnionRect(underforest, sf::IntRect(x, y, 1, 1));
      if (kind == 5) deep = UnionRect(deep, sf::IntRect(x, y, 1, 1));
    }
  }
  const sf::IntRect region(0, height, width, height);
  const int spawnX = static_cast<int>(mSpawnPosition.x);
  const int spawnY = static_cast<int>(mSpawnPosition.y);
  addContainersForMissingOres(mCaveOres, deep, spawnX, spawnY, region);
  addContainersForMissingOres(mUnderforestOres, underforest, spawnX, spawnY, region);
}

void ForestGenerator::freePlan() {
  SpareGrids<UserBlock>::give(mUserBlocks);
  mUserBlocks.resize(1, 1, UserBlock());
}

const ForestGenerator::PlanCell& ForestGenerator::planCellAt(int i, int j) const {
  static const PlanCell kOutside{};
  if (i < 0 || j < 0 || i >= mPlanCells.width() || j >= mPlanCells.height()) return kOutside;
  return mPlanCells.at(i, j);
}

bool ForestGenerator::isSolid(int x, int y) const {
  if (x < 0 || y < 0 || x >= mBlocks.width() || y >= mBlocks.height()) return false;
  const Block& block = mBlocks.at(x, y).foreground;
  return !(block == Block()) && GetBlockInfo(block.type, true).collision == COLLISION_TYPE_FULL;
}

sf::Vector2<int> ForestGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  switch (type) {
    case RegionPosition::Standard: {
      const int x = mRandom->uniformInt(16, width - 16);
      const int y = mRandom->uniformInt(16, mPlan.surfaceLevel + 16);
      return {x, y};
    }
    case RegionPosition::SignLeft:
    case RegionPosition::ForestSurfaceSignLeft:
      return mPlan.doorLeft;
    case RegionPosition::SignCenter:
      return mPlan.doorCenter;
    case RegionPosition::SignRight:
    case RegionPosition::ForestSurfaceSignRight:
      return mPlan.doorRight;
    case RegionPosition::ForestSurface: {
      const int x = mRandom->uniformInt(16, width - 16);
      for (int y = std::min(height, mBlocks.height()) - 1; y >= 1; --y) {
        if (isSolid(x, y - 1)) return {x, y};
      }
      return {x, mPlan.doorCenter.y};
    }
    case RegionPosition::ForestUnderforest: {
      sf::Vector2<int> tried(0, 0);
      for (int attempt = 0; attempt < 64; ++attempt) {
        tried.y = static_cast<int>(mPlan.surfaceLevel - 48 + 32 * mRandom->uniform());
        tried.x = static_cast<int>(16 + (width - 32) * mRandom->uniform());
        if (tried.x >= 0 && tried.y >= 0 && tried.x < mBlocks.width() && tried.y < mBlocks.height() &&
            !(mBlocks.at(tried.x, tried.y).background == Block())) {
          break;
        }
      }
      return tried;
    }
    case RegionPosition::ForestCave: {
      const int y = static_cast<int>(8 + 40 * mRandom->uniform());
      const int x = static_cast<int>(32 + (width - 64) * mRandom->uniform());
      return {x, y};
    }
    default:
      return {0, 0};
  }
}

FluidCellsByKind ForestGenerator::surveyArea(int chunkX, int chunkY, int subX, int subY) {
  return CountFluidCellsByKind(chunkX, chunkY, subX, subY);
}

MobSpawnRequestList ForestGenerator::requestsOfSet(int set) { return spawnRequestsFromSpawnSet(set); }

MobSpawnRequestList ForestGenerator::getMobSpawnRequests(int chunkX, int chunkY, int subX, int subY) {
  MobSpawnRequestList result;
  const FluidCellsByKind survey = surveyArea(chunkX, chunkY, subX, subY);
  const PlanCell& cell = planCellAt((16 * chunkX + subX) * 2 - 32, (16 * chunkY + subY) * 2 - 32);

  const RegionAttributes& attributes = region().attributes;
  const int caveSetA = attributes.primaryMobSet;
  const int caveSetB = attributes.secondaryMobSet;
  const int surfaceSet = attributes.forestMobSets[0];
  const int underforestSet = attributes.forestMobSets[1];
  const int crowdSet = attributes.forestMobSets[2];
  const int deepSet = attributes.forestMobSets[3];
  const int hiveSet = attributes.forestMobSets[4];
  constexpr int kNone = 1;
  const int shallowSetA = UsesCaveVariants(CurrentGameState().playerCharacterId) ? CaveVariantSet(caveSetA) : caveSetA;

  if (cell.mobCave && hiveSet != kNone) Append(result, requestsOfSet(hiveSet));

  switch (cell.caveKind) {
    case 0:
      if (Chance(0.9)) {
        Append(result, requestsOfSet(surfaceSet));
      } else {
        MobSpawnRequest request;
        request.type = MobType::Human;
        Random regionRandom(region().seed);
        static constexpr int kGroups[3] = {32, 64, 257};
        request.culture = kGroups[regionRandom.uniformInt(0, 2)];
        request.humanType = static_cast<HumanType>(0);
        request.male = CRand() / 32766.0 > 0.5;
        request.look = RandomElement({6, 5, 4});
        result.push_back(request);
      }
      break;
    case 1:
      if (survey.counts[0] <= 6) {
        if (shallowSetA != kNone && Chance(0.5)) {
          Append(result, requestsOfSet(shallowSetA));
        } else if (underforestSet != kNone) {
          Append(result, requestsOfSet(underforestSet));
        }
      } else if (crowdSet != kNone) {
        MobSpawnRequestList crowd = requestsOfSet(crowdSet);
        const auto& cells = survey.cells[0];
        for (MobSpawnRequest& request : crowd) {
          if (cells.empty()) {
            result.push_back(request);
            continue;
          }
          // Only the first cells are listed: the pick stays among them.
          const sf::Vector2<int> at = RandomElement(cells.begin(), cells.end());
          request.autoPosition = false;
          request.x = at.x + 0.5;
          request.y = at.y + 0.5;
          result.push_back(request);
        }
      }
      break;
    case 2:
      if (Chance(0.5)) {
        if (caveSetA != kNone && Chance(0.75)) {
          Append(result, requestsOfSet(caveSetA));
        } else if (caveSetB != kNone) {
          Append(result, requestsOfSet(caveSetB));
        }
      } else if (deepSet != kNone) {
        Append(result, requestsOfSet(deepSet));
      }
      break;
    default:
      break;
  }
  return result;
}

void ForestGenerator::savePlan(std::ostream& out) {
  WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan, {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void ForestGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(
      in, "ForestGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan,
      [this](const Plan& plan) {
        return PlanRowInWorld(plan.surfaceLevel, mHeight) && PlanPointInWorld(plan.doorLeft, mWidth, mHeight) &&
               PlanPointInWorld(plan.doorCenter, mWidth, mHeight) && PlanPointInWorld(plan.doorRight, mWidth, mHeight);
      },
      {kTerrainVersion, kPlanCellVersion, kPlanVersion});
}

void ForestGenerator::printWorld() {
  PrintPlan(mTerrain, mPlanCells, [](const TerrainCell& terrain, const PlanCell& cell, std::ostream& out) {
    switch (cell.type) {
      case kPlain:
        if (cell.flatZone) {
          out << "f";
        } else if (cell.caveKind == 1) {
          out << (terrain.flag1 ? "u" : ".");
        } else if (cell.caveKind == 2) {
          out << (terrain.flag1 ? "c" : ".");
        } else {
          return false;
        }
        return true;
      case kRuinsEntrance:
        out << "R";
        return true;
      case kSideRuin:
        out << "r";
        return true;
      case kCoveEntrance:
        out << "S";
        return true;
      case kHive:
        out << "H";
        return true;
      default:
        return true;
    }
  });

  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  // The user blocks may be gone (freePlan): the picture needs none.
  Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  for (int i = 0; i < mPlanCells.width(); ++i) {
    for (int j = 0; j < mPlanCells.height(); ++j) {
      const PlanCell& cell = mPlanCells.at(i, j);
      int row = 8 * j + 4;
      if (cell.clusterSize > 0) {
        DrawGlyphText(picture, std::to_string(cell.clusterSize), 8 * i + 4, row, false, 0);
        --row;
      }
      const char* label = nullptr;
      switch (cell.type) {
        case kRuinsEntrance: label = "Ruins"; break;
        case kSideRuin: label = "ruins"; break;
        case kCoveEntrance: label = "cove"; break;
        case kHive: label = "Hive"; break;
        case kHouseSite: label = "house"; break;
        case kTunnelEntrance: label = "tunnel"; break;
        default: break;
      }
      if (label != nullptr) DrawGlyphText(picture, label, 8 * i + 4, row, false, 0);
    }
  }
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.cell == sf::Vector2<int>(0, 0)) continue;
    const char* mark = nullptr;
    switch (feature.kind) {
      case 64: mark = ">t<"; break;
      case 65: mark = ">s<"; break;
      case 66: mark = ">r<"; break;
      case 67: mark = ">h<"; break;
      default: break;
    }
    if (mark != nullptr) DrawGlyphText(picture, mark, feature.cell.x, feature.cell.y, false, 0);
  }
  PrintGlyphs(picture);
}

int ForestGenerator::requiredTreeCount() const {
  if (mAttempt >= 6) return 4;
  if (mTreeDensity > 0.6) return 12;
  if (mTreeDensity > 0.3) return 7;
  if (mTreeDensity > 0.0) return 4;
  return 0;
}

sf::Vector2i ForestGenerator::findFreeCaveCell(int caveKind) {
  const int width = mPlanCells.width();
  const int height = mPlanCells.height();
  const int a = mRandom->uniformInt(0, width);
  const int b = mRandom->uniformInt(0, height);
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      const int ci = (a + i) % width;
      const int cj = (b + j) % height;
      const PlanCell& cell = mPlanCells.at(ci, cj);
      if (cell.hasCave && cell.type == kPlain && cell.caveKind == caveKind && !cell.mobCave) return {ci, cj};
    }
  }
  return {-1, -1};
}

sf::Vector2i ForestGenerator::findSurfaceBelow(int lo, int hi) {
  const int x = mRandom->uniformInt(lo, hi);
  for (int y = mBlocks.height() - 2; y >= 0; --y) {
    if (isSolid(x, y)) return {x, y + 1};
  }
  return {x, mPlan.doorCenter.y};
}

}  // namespace tq
