// The forest's planning: the order of every pass, the caves copied into the
// grid, the plan cells classified, the entrances of the sub-regions given
// cave cells, the surface doors, the floods, the tree check, the spawn and
// the named checkpoints.

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/shapes/clusteroutlines.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/framework/worldobjectlayers.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr int kTunnelFeature = 64;
constexpr int kCoveFeature = 65;
constexpr int kRuinsFeature = 66;
constexpr int kHiveFeature = 67;
constexpr int kFifthFeature = 68;
constexpr int kBonesFeature = 32;

bool IsEntranceFeature(int type) { return type >= kTunnelFeature && type <= kFifthFeature; }

// Inserts before the first entry of lesser size: descending, ties in order.
void InsertBySize(std::vector<ForestGenerator::CaveCandidate>& list, const ForestGenerator::CaveCandidate& entry) {
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.clusterSize < entry.clusterSize; });
  list.insert(at, entry);
}

}  // namespace

void ForestGenerator::generateForest() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  const sf::IntRect whole(0, height, width, height);

  TQ_LOG(INFO) << "ForestGenerator: Planning";
  planTerrain();

  std::vector<RasterisedShape> shapes;
  for (ClusterOutline& outline : ExtractClusterOutlines(mTerrain, 8, *mRandom, 0.05, 0.1)) {
    RasterisedPolygon raster = RasteriseSmooth(outline.loop);
    shapes.emplace_back(outline.flag != 0 ? 1 : 0, std::move(outline.loop), std::move(raster));
  }

  TQ_LOG(INFO) << "ForestGenerator: Caving";
  const std::vector<CaveRecord> shallowCaves = addShallowCaves(shapes);
  const std::vector<CaveRecord> deepCaves = addDeepCaves(shapes);

  mSurfaceBands.assign(static_cast<std::size_t>(width) + 2, SurfaceBand{});
  mCornerMemo.reset(height + 1);
  mCaves = GenerateCaves<UserBlock>(
      shapes, {width, height},
      [this](const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user) {
        caveCallback(sample, maxShapeY, cell, user);
      },
      *mRandom);
  mSurfaceBands.clear();
  mCornerMemo.release();
  // The cave result's grids have the world's size, as ours do: their cells
  // are taken over whole rather than copied one by one.
  const bool taken = mBlocks.swapCells(mCaves.blocks) && mUserBlocks.swapCells(mCaves.userBlocks);
  TQ_CHECK(taken) << "ForestGenerator: the caves came back in another size";
  // What they hold now is the storage ours had, kept for the next region.
  SpareGrids<BlockData>::give(mCaves.blocks);
  SpareGrids<UserBlock>::give(mCaves.userBlocks);

  digShallowPassages(shallowCaves);
  classifyPlanCells();
  applyBlockProcesses(whole);
  placeEntranceFeatures();

  placeHusks();
  placeHiveBoulders();
  buildRuinRooms();
  loadFeatures();
  writeEntranceAreas();

  chooseSurfaceDoors();
  placeDoors();
  markEntranceDoors();

  growCoveBuds();
  digTunnelShafts();
  softenCoveColumns();
  digCaveChimneys();
  placeTunnelSills();

  dressCaves();
  floodPools();

  placeSmallStoneHouses();
  placeBonesOrRocks();
  checkTreeCount(plantTrees());

  placeCaveFeatures();
  placeSprings();
  placeShaftBridges(deepCaves);
  placeShaftLedges(deepCaves);
  placeRockPatches();

  hangLamps();
  moveSurfaceDoors();
  applyProcessToBlockSet(whole);
  placeSpawnPosition();
  addNamedCheckpoints();
}

void ForestGenerator::digShallowPassages(const std::vector<CaveRecord>& shallowCaves) {
  for (const CaveRecord& cave : shallowCaves) {
    const double x = cave.centre.x;
    const double w = cave.size.x;
    const int g = mRandom->uniformInt(0, static_cast<int>(cave.size.y * 0.125));
    int row = static_cast<int>(cave.centre.y + 4 + g);
    int height = 4;
    for (int i = static_cast<int>(x - w); i <= x + w; ++i) {
      for (int y = row; y < row + height; ++y) {
        if (i < 0 || y < 0 || i >= mBlocks.width() || y >= mBlocks.height()) continue;
        BlockData& block = mBlocks.at(i, y);
        if (!(block.foreground == Block())) block.writeForeground(Block());
      }
      if (mRandom->uniform() < 0.1) row += mRandom->uniformInt(-1, 1);
      if (mRandom->uniform() < 0.1) height = std::max(0, height + mRandom->uniformInt(-1, 1));
    }
  }
}

void ForestGenerator::classifyPlanCells() {
  const int width = mPlanCells.width();
  const int height = mPlanCells.height();
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      int open = 0;
      int deep = 0;
      int hive = 0;
      for (int x = 8 * i; x < 8 * i + 8; ++x) {
        for (int y = 8 * j; y < 8 * j + 8; ++y) {
          const UserBlock& user = mUserBlocks.at(x, y);
          open += user.kind == 0;
          deep += user.kind == 4 || user.kind == 5;
          hive += user.nearHive || user.hiveBoulder;
        }
      }
      PlanCell& cell = mPlanCells.at(i, j);
      const int sx = 8 * i / 16;
      const int sy = 8 * j / 16;
      const auto& subChunks = mCaves.subChunks;
      cell.hasCave = sx < subChunks.width() && sy < subChunks.height() && subChunks.at(sx, sy).touched;
      cell.openCount = open;
      if (open >= 32 || cell.flatZone) {
        cell.caveKind = 0;
      } else {
        cell.caveKind = deep <= 32 ? 1 : 2;
      }
      if (hive > 32) cell.mobCave = true;
    }
  }

  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) mPlanCells.at(i, j).clusterSize = 0;
  }
  for (std::size_t k = 0; k < mCaves.caves.size(); ++k) {
    const BlockCluster& cluster = mCaves.caves[k];
    const int i = cluster.x / 8;
    const int j = cluster.y / 8;
    if (cluster.x < 0 || cluster.y < 0 || i >= width || j >= height) continue;
    PlanCell& cell = mPlanCells.at(i, j);
    cell.clusterSize = std::max(cell.clusterSize, cluster.count);
    cell.clusterIndex = static_cast<int>(k);
  }

  for (int i = 0; i < width; ++i) {
    for (int k = 0; k <= height - 2; ++k) {
      PlanCell& q = mPlanCells.at(i, k);
      const PlanCell& p = mPlanCells.at(i, k + 1);
      if ((q.hasCave && !p.hasCave) || (mTerrain.at(i, k).flag1 && !mTerrain.at(i, k + 1).flag1)) {
        q.caveKind = 0;
        if (k >= 1) mPlanCells.at(i, k - 1).caveKind = 0;
      }
    }
  }
}

void ForestGenerator::placeEntranceFeatures() {
  const int width = mPlanCells.width();
  const int height = mPlanCells.height();
  const int blockHeight = mBlocks.height();
  const std::vector<RegionFeature>& features = region().features;

  mShallowCaves.clear();
  mDeepCaves.clear();
  mPlacedEntrances.clear();
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      const PlanCell& cell = mPlanCells.at(i, j);
      if (!cell.hasCave || cell.mobCave || cell.clusterSize < 31) continue;
      if (cell.caveKind == 1) InsertBySize(mShallowCaves, {i, j, cell.clusterIndex, cell.clusterSize});
      if (cell.caveKind == 2) InsertBySize(mDeepCaves, {i, j, cell.clusterIndex, cell.clusterSize});
    }
  }

  std::vector<CaveCandidate> shallowCandidates = mShallowCaves;
  mRandom->shuffle(shallowCandidates.begin(), shallowCandidates.end());
  std::vector<CaveCandidate> deepCandidates = mDeepCaves;
  mRandom->shuffle(deepCandidates.begin(), deepCandidates.end());
  std::deque<HiveCentre> underHives(mUnderHiveCentres.begin(), mUnderHiveCentres.end());
  mRandom->shuffle(underHives.begin(), underHives.end());
  std::deque<HiveCentre> caveHives(mCaveHiveCentres.begin(), mCaveHiveCentres.end());
  mRandom->shuffle(caveHives.begin(), caveHives.end());

  TQ_LOG(DEBUG) << "Found " << mShallowCaves.size() << " shallow caves, " << mDeepCaves.size() << " deep caves, "
                << underHives.size() << " under hive centers, " << caveHives.size() << " cave hive centers.";

  // The shallow caves nearest to open sky first (tunnels want a short shaft).
  std::deque<std::pair<std::size_t, int>> skyQueue;
  for (std::size_t e = 0; e < mShallowCaves.size(); ++e) {
    const CaveCandidate& entry = mShallowCaves[e];
    if (mPlanCells.at(entry.i, entry.j).mobCave) continue;
    const int x = 8 * entry.i + 4;
    const int start = 8 * entry.j + 4;
    int distance = std::numeric_limits<int>::max();
    for (int y = start; y < blockHeight - 1; ++y) {
      const BlockData& block = mBlocks.at(x, y);
      if (block.foreground == Block() && block.background == Block()) {
        distance = y - start;
        break;
      }
    }
    auto at = std::find_if(skyQueue.begin(), skyQueue.end(), [&](const auto& q) { return q.second > distance; });
    skyQueue.insert(at, {e, distance});
  }

  for (const RegionFeature& feature : features) {
    if (feature.type < kCoveFeature || feature.type > kFifthFeature) continue;
    if (feature.position == RegionPosition::ForestUnderforest || feature.position == RegionPosition::ForestCave) {
      continue;
    }
    TQ_LOG(WARN) << "Unsupported position: " << feature.type << ", " << RegionPositionToString(feature.position);
  }

  std::vector<int> underforestList;
  std::vector<int> caveList;
  for (std::size_t f = 0; f < features.size(); ++f) {
    if (!IsEntranceFeature(features[f].type)) continue;
    if (features[f].position == RegionPosition::ForestUnderforest) underforestList.push_back(static_cast<int>(f));
    if (features[f].position == RegionPosition::ForestCave) caveList.push_back(static_cast<int>(f));
  }

  std::vector<sf::Vector2i> spareHives;
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      const PlanCell& cell = mPlanCells.at(i, j);
      if (cell.hasCave && cell.mobCave) spareHives.emplace_back(i, j);
    }
  }
  mRandom->shuffle(spareHives.begin(), spareHives.end());

  const auto place = [&](int f, bool underforest) {
    const int type = features[static_cast<std::size_t>(f)].type;
    const int wantedKind = underforest ? 1 : 2;
    std::vector<CaveCandidate>& candidates = underforest ? shallowCandidates : deepCandidates;
    std::deque<HiveCentre>& hives = underforest ? underHives : caveHives;

    sf::Vector2i chosen(-1, -1);
    sf::Vector2i centre(0, 0);
    int pointIndex = -1;
    int rejections = 0;
    while (true) {
      if (type == kHiveFeature) {
        bool found = false;
        while (!hives.empty()) {
          const HiveCentre hive = hives.front();
          hives.pop_front();
          const int i = hive.x / 8;
          const int j = hive.y / 8;
          if (hive.x < 0 || hive.y < 0 || i >= width || j >= height || mPlanCells.at(i, j).type != kPlain) continue;
          chosen = {i, j};
          centre = {hive.x, hive.y};
          pointIndex = hive.pointIndex;
          found = true;
          break;
        }
        if (!found) {
          TQ_LOG(WARN) << "Couldn't find hive center";
          for (const sf::Vector2i& spare : spareHives) {
            const PlanCell& cell = mPlanCells.at(spare.x, spare.y);
            if (cell.type == kPlain && cell.caveKind == wantedKind) {
              chosen = spare;
              centre = {0, 0};
              pointIndex = -1;
              found = true;
              break;
            }
          }
          if (!found) TQ_LOG(WARN) << "Couldn't find misc hive position";
        }
        if (found) break;
      }
      if (candidates.empty()) {
        chosen = findFreeCaveCell(wantedKind);
        break;
      }
      CaveCandidate taken;
      if (underforest && type == kTunnelFeature && !skyQueue.empty()) {
        taken = mShallowCaves[skyQueue.front().first];
        skyQueue.pop_front();
      } else {
        taken = candidates.back();
        candidates.pop_back();
      }
      if (mPlanCells.at(taken.i, taken.j).type == kPlain) {
        chosen = {taken.i, taken.j};
        break;
      }
      if (++rejections >= 100) {
        chosen = {-1, -1};
        break;
      }
    }
    if (chosen == sf::Vector2i(-1, -1)) throw WorldGeneratorError("Couldn't find good entrance position!");

    mPlacedEntrances.push_back({f, chosen.x, chosen.y});
    PlanCell& cell = mPlanCells.at(chosen.x, chosen.y);
    switch (type) {
      case kTunnelFeature:
        cell.type = kTunnelEntrance;
        cell.position = {8 * chosen.x + 4, 8 * chosen.y + 7};
        break;
      case kCoveFeature:
        cell.type = kCoveEntrance;
        break;
      case kRuinsFeature:
        cell.type = kRuinsEntrance;
        break;
      case kHiveFeature:
        cell.type = kHive;
        cell.position = centre;
        if (pointIndex >= 0) mHiveFeatureByPoint[pointIndex] = f;
        break;
      default:
        cell.type = kFifthEntrance;
        break;
    }
  };
  for (int f : underforestList) place(f, true);
  for (int f : caveList) place(f, false);
}

void ForestGenerator::writeEntranceAreas() {
  for (const PlacedEntrance& placed : mPlacedEntrances) {
    if (placed.feature < 0 || placed.feature >= static_cast<int>(mFeatures.size())) continue;
    SerialisedFeature& feature = mFeatures[static_cast<std::size_t>(placed.feature)];
    const PlanCell& cell = mPlanCells.at(placed.i, placed.j);
    feature.cell = {0, 0};
    feature.area = sf::IntRect(8 * placed.i, 8 * placed.j + 8, 8, 8);
    if (cell.position != sf::Vector2i(0, 0)) {
      feature.doorCell = cell.position;
    } else {
      const int y = mRandom->uniformInt(8 * placed.j, 8 * placed.j + 8);
      const int x = mRandom->uniformInt(8 * placed.i, 8 * placed.i + 8);
      feature.doorCell = {x, y};
    }
  }
}

void ForestGenerator::chooseSurfaceDoors() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  sf::Vector2i* doors[3] = {&mPlan.doorLeft, &mPlan.doorCenter, &mPlan.doorRight};
  for (int d = 0; d < 3; ++d) {
    for (int attempt = 0; attempt < 16; ++attempt) {
      int x = d == 0 ? mRandom->uniformInt(16, 32)
                     : d == 1 ? width / 2 + mRandom->uniformInt(-32, 32) : width + mRandom->uniformInt(-32, -16);
      x = std::clamp(x, 16, width - 16);
      int y = height - 2;
      while (y >= 1 && !isSolid(x, y)) --y;
      if (y < 1) continue;
      for (int offset = 0; offset <= 32; offset += 4) {
        const DoorFlags flags{true, false, offset < 16, offset >= 32};
        const sf::Vector2<int> found = findInternalDoorPosition(offset, flags, x, y);
        if (found != sf::Vector2<int>(0, 0)) {
          *doors[d] = found;
          break;
        }
      }
    }
  }
}

void ForestGenerator::markEntranceDoors() {
  const std::vector<RegionFeature>& features = region().features;
  for (const DoorInfo& info : collectDoorInfo()) {
    const int f = info.door.positionIndex;
    if (info.door.position != RegionPosition::NearFeatureDoor || f < 0 ||
        f >= static_cast<int>(features.size()) || !IsEntranceFeature(features[static_cast<std::size_t>(f)].type)) {
      continue;
    }
    const int x = info.record->x;
    const int y = info.record->y;
    if (f < static_cast<int>(mFeatures.size())) {
      SerialisedFeature& feature = mFeatures[static_cast<std::size_t>(f)];
      feature.doorCell = {x, y};
      feature.area = sf::IntRect(x - 8, y + 8, 16, 16);
    }
    const int i = x / 8;
    const int j = y / 8;
    if (x >= 0 && y >= 0 && i < mPlanCells.width() && j < mPlanCells.height()) {
      PlanCell& cell = mPlanCells.at(i, j);
      const int type = features[static_cast<std::size_t>(f)].type;
      if (type == kCoveFeature) cell.nextToCove = true;
      if (type == kHiveFeature) cell.nextToHive = true;
    }
    for (int bx = x - 3; bx <= x + 3; ++bx) {
      for (int by = y - 2; by <= y + 6; ++by) {
        if (bx < 0 || by < 0 || bx >= mBlocks.width() || by >= mBlocks.height()) continue;
        BlockData& block = mBlocks.at(bx, by);
        if (block.background == Block()) block.writeBackground(Block(18));
      }
    }
  }
}

void ForestGenerator::placeTunnelSills() {
  static constexpr std::uint16_t kSill[3] = {150, 147, 150};
  for (const SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kTunnelFeature) continue;
    for (int k = 0; k < 3; ++k) {
      const int x = feature.doorCell.x - 1 + k;
      const int y = feature.doorCell.y - 1;
      if (x < 0 || y < 0 || x >= mBlocks.width() || y >= mBlocks.height()) continue;
      mBlocks.at(x, y).writeForeground(Block(kSill[k]));
    }
  }
}

void ForestGenerator::floodPools() {
  const RegionAttributes& attributes = region().attributes;
  const sf::IntRect whole(0, mBlocks.height(), mBlocks.width(), mBlocks.height());
  const std::uint8_t fluid =
      attributes.flooded
          ? attributes.floodFluid
          : mRandom->chooseWeighted<std::uint8_t>({{0, 1.0f}, {2, 0.015f}, {4, 0.04f}, {1, 0.015f}});
  for (const sf::Vector2i& start : mPoolStarts) Flood(mBlocks, fluid, whole, start.x, start.y);
  if (attributes.flooded) floodColumns(-8, whole, whole);
}

void ForestGenerator::placeBonesOrRocks() {
  bool bones = false;
  for (const RegionFeature& feature : region().features) {
    if (feature.type != kBonesFeature) continue;
    if (feature.position == RegionPosition::ForestSurface) {
      placeBoneChunks();
      bones = true;
      break;
    }
    TQ_LOG(WARN) << "Unsupported position for bone chunks: " << RegionPositionToString(feature.position);
  }
  if (!bones && mRandom->uniform() < 0.8) placeMountainRocks();
  placeSurfaceStructures();
}

void ForestGenerator::checkTreeCount(int planted) const {
  if (planted < requiredTreeCount()) throw WorldGeneratorError("Couldn't generate enough trees!");
}

void ForestGenerator::hangLamps() {
  static const ResourceID kLamp = GetResourceID("wo/hanging_lamp");
  std::vector<sf::Vector2i> walled;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      const BlockData& block = mBlocks.at(x, y);
      if (block.foreground.type == 0 && block.background.type != 0) walled.emplace_back(x, y);
    }
  }
  mRandom->shuffle(walled.begin(), walled.end());
  const std::size_t spots = std::min<std::size_t>(mRandom->uniformInt(4, 8), walled.size());
  for (std::size_t s = 0; s < spots; ++s) {
    const sf::Vector2i at = walled[s];
    // Hanging from a block straight above, with room beside and below.
    std::vector<sf::Vector2<int>> positions = FindPlacementPositions(
        mBlocks, sf::IntRect(at.x - 16, at.y + 8, 32, 16), false, 1, false, false, 0, 1, -1, 0, 3, 2);
    mRandom->shuffle(positions.begin(), positions.end());
    const std::size_t lamps = std::min<std::size_t>(mRandom->uniformInt(2, 6), positions.size());
    for (std::size_t k = 0; k < lamps; ++k) {
      WorldObjectInfo lamp;
      lamp.kind = WorldObjectType::WorldObject;
      lamp.type = kLamp;
      lamp.x = positions[k].x;
      lamp.y = positions[k].y;
      lamp.attachX = positions[k].x;
      lamp.attachY = positions[k].y + 1;
      if (canPlaceWorldObject(0, lamp).ok) insertWorldObject(0, lamp);
    }
  }
}

void ForestGenerator::moveSurfaceDoors() {
  for (const DoorInfo& info : collectDoorInfo()) {
    const RegionPosition position = info.door.position;
    if (position != RegionPosition::SignLeft && position != RegionPosition::SignCenter &&
        position != RegionPosition::SignRight) {
      continue;
    }
    const sf::Vector2<int> own(info.record->x, info.record->y);
    for (int offset = 0; offset <= 32; offset += 4) {
      const DoorFlags flags{true, false, offset < 16, offset == 32};
      const sf::Vector2<int> found = findInternalDoorPosition(offset, flags, own.x, own.y);
      if (found == own) break;
      if (found != sf::Vector2<int>(0, 0)) {
        moveDoorTo(*info.record, found.x, found.y);
        break;
      }
    }
  }
}

void ForestGenerator::placeSpawnPosition() {
  const int x = mBlocks.width() / 2;
  for (int y = mBlocks.height() - 1; y >= 1; --y) {
    if (mBlocks.at(x, y).foreground == Block() && !(mBlocks.at(x, y - 1).foreground == Block())) {
      mSpawnPosition = {x + 0.5, static_cast<double>(y)};
      return;
    }
  }
}

void ForestGenerator::addNamedCheckpoints() {
  if (region().attributes.checkpointMode == 0) return;
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const std::string name = getRegionNameWithoutArticle();
  const std::string& fullName = region().name;
  const sf::IntRect none(0, 0, 0, 0);
  const sf::IntRect west = GrowRect(sf::IntRect(0, height, width / 4, height), -4, -4, 1);
  const sf::IntRect east = GrowRect(sf::IntRect(width - width / 4, height, width / 4, height), -4, -4, 1);

  addCheckpoint(RegionPosition::SignCenter, 0, fullName, 0, 0, none);
  if (mRandom->uniform() < 0.5) {
    const sf::Vector2i at = findSurfaceBelow(32, 64);
    addCheckpoint(RegionPosition::Absolute, 0, "West " + name, at.x, at.y, none);
  } else {
    const sf::Vector2i at = findSurfaceBelow(width - 64, width - 32);
    addCheckpoint(RegionPosition::Absolute, 0, "East " + name, at.x, at.y, none);
  }
  if (mRandom->uniform() < 0.5) {
    addCheckpoint(RegionPosition::ForestUnderforest, 0, "Under " + name, 0, 0, west);
    addCheckpoint(RegionPosition::ForestCave, 0, fullName + " Caves", 0, 0, east);
  } else {
    addCheckpoint(RegionPosition::ForestCave, 0, fullName + " Caves", 0, 0, west);
    addCheckpoint(RegionPosition::ForestUnderforest, 0, "Under " + name, 0, 0, east);
  }
}

}  // namespace tq
