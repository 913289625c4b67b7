// The dungeon's layout: the room graph drawn for the kind and size, centred
// in the grid and framed, then every pass from room uses to wall texture in
// its fixed order; and the layout's own passes (floors and stairs, the moss
// and bluecaps of ruins, room decoration, feature objects).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;
constexpr std::uint16_t kRedstone = 162;
constexpr std::uint16_t kRedstoneStep = 170;
constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kGraystoneStep = 93;
constexpr std::uint16_t kGraystoneFloor = 89;

// Past this many attempts a layout is taken on its room counts alone; past
// the last one the region is given up.
constexpr int kCountsOnlyAttempt = 512;
constexpr int kLastAttempt = 1024;

// The feature kinds that need a room of their own.
bool NeedsRoom(int featureType) { return featureType == 320 || featureType == 321 || featureType == 322; }

bool HasFeatureObject(RoomType type) {
  return type == RoomType::Entrance || type == RoomType::Treasure || type == RoomType::Merchant ||
         type == RoomType::TombsChamber || type == RoomType::Hidden;
}

bool Contains(const sf::IntRect& rect, int x, int y) {
  return x >= rect.left && x < rect.left + rect.width && y <= rect.top && y > rect.top - rect.height;
}

// A rectangle of the given size centred in a width by height grid.
sf::IntRect Centred(int width, int height, sf::Vector2i size) {
  const int left = width / 2 - size.x / 2;
  const int bottom = height / 2 - size.y / 2;
  return {left, bottom + size.y - 1, size.x, size.y};
}

// The spec of the dungeon and the bounds on its room count.
struct LayoutChoice {
  DungeonSpec spec;
  sf::Vector2i outer;
  int minRooms = 0;
  int maxRooms = 0;
};

enum class Size { Small, Medium, Large };

Size SizeOf(int sizeClass) {
  if (sizeClass == 0) return Size::Small;
  if (sizeClass == 2) return Size::Large;
  return Size::Medium;
}

DungeonSpec BaseSpec() {
  DungeonSpec spec;
  spec.minRoomWidth = 6;
  spec.minRoomHeight = 4;
  spec.maxRoomWidth = 24;
  spec.maxRoomHeight = 12;
  spec.stopChance = 0.1;
  spec.connectPasses = 2;
  spec.archChance = 0.1;
  spec.orphanChance = 0.5;
  spec.ruinThreshold = -1.1;  // below any noise value: every room intact
  spec.wallsIntoMask = false;
  spec.snapToFour = true;
  spec.fillChance = 0.0;
  spec.corridorWidth = 3;
  spec.dropOrphans = true;
  return spec;
}

// One draw whatever the kind and size: the small shape, or the ruined
// thresholds of the bigger ones (unused by tombs).
LayoutChoice ChooseLayout(bool tomb, bool castle, bool cathedral, Size size, int features, Random& random) {
  LayoutChoice c;
  DungeonSpec& s = c.spec;
  s = BaseSpec();
  const double draw = random.uniform();
  const int roomsFloor = tomb ? features : features + 3;

  switch (size) {
    case Size::Small:
      s.dimensions = draw < 0.75 ? sf::Vector2i(32, 20) : sf::Vector2i(20, 32);
      c.outer = s.dimensions + sf::Vector2i(6, 6);
      c.minRooms = tomb ? std::max(3, features) : roomsFloor;
      c.maxRooms = std::max(8, c.minRooms);
      s.stopChance = 0.2;
      s.archChance = 0.0;
      break;
    case Size::Medium:
      s.dimensions = tomb ? sf::Vector2i(48, 36) : sf::Vector2i(48, 24);
      c.outer = tomb ? sf::Vector2i(54, 42) : sf::Vector2i(56, 32);
      c.minRooms = std::max(tomb ? 6 : 4, roomsFloor);
      c.maxRooms = std::max(50, c.minRooms);
      s.stopChance = tomb ? 0.3 : 0.1;
      s.archChance = 0.1;
      break;
    case Size::Large:
      s.dimensions = {96, 48};
      c.outer = tomb ? sf::Vector2i(102, 54) : sf::Vector2i(104, 56);
      c.minRooms = std::max(6, roomsFloor);
      c.maxRooms = std::max(200, c.minRooms);
      s.stopChance = tomb ? 0.5 : 0.1;
      s.archChance = 0.1;
      break;
  }

  if (tomb) {
    s.bandMean = size == Size::Small ? 10.0 : 16.0;
    s.bandSigma = size == Size::Small ? 0.0 : 4.0;
  } else {
    s.bandMean = size == Size::Large ? 16.0 : 8.0;
    s.bandSigma = 4.0;
    // The bigger ones may come out more ruined, the small ones never.
    const bool moreRuined = size != Size::Small && draw < 0.4;
    if (cathedral) {
      s.ruinThreshold = moreRuined ? -0.5 : -1.0;
      s.fillChance = moreRuined ? 0.2 : 0.0;
    } else {
      s.ruinThreshold = moreRuined ? -0.1 : -0.5;
      s.fillChance = moreRuined ? 0.5 : 0.2;
    }
  }
  if (castle) {
    // Castles stand whole.
    s.ruinThreshold = -1.1;
    s.fillChance = 0.0;
  }
  return c;
}

}  // namespace

void FillMaskRect(Array2D<DungeonMask>& mask, const sf::IntRect& rect, DungeonMask value) {
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - 1; y >= rect.top - rect.height; --y) {
      if (mask.inBounds(x, y)) mask.at(x, y) = value;
    }
  }
}

bool KeepDungeonLayout(const Dungeon& dungeon, int minRooms, int maxRooms, int attempt) {
  const int n = static_cast<int>(dungeon.rooms.size());
  const auto intact = std::count_if(dungeon.rooms.begin(), dungeon.rooms.end(),
                                    [](const DungeonRoom& room) { return room.kind == kRoomIntact; });
  if (n < minRooms || n > maxRooms || intact < minRooms) return false;
  const int used = dungeon.usedRoomCount;
  return attempt >= kCountsOnlyAttempt || (0.1 * n <= used && used <= n);
}

void DungeonGenerator::layout() {
  Region& where = region();
  Random& random = *mRandom;
  mHorizon = 16;

  int features = 0;
  for (const RegionFeature& feature : where.features) features += NeedsRoom(feature.type) ? 1 : 0;

  const bool tomb = isTomb();
  const bool castle = isCastle();
  const bool banded = isRuins() || isCathedral();
  LayoutChoice choice =
      ChooseLayout(tomb, castle, isCathedral(), SizeOf(where.attributes.styleB), features, random);
  DungeonSpec& spec = choice.spec;
  const sf::Vector2i dims = spec.dimensions;
  spec.mask.resize(dims.x, dims.y, DungeonMask::Free);

  const int gridWidth = mBlocks.width();
  const int gridHeight = mBlocks.height();
  mDungeonBounds = Centred(gridWidth, gridHeight, dims);
  mDungeonX = mDungeonBounds.left;
  mDungeonY = mDungeonBounds.top - dims.y + 1;
  const sf::IntRect outer = Centred(gridWidth, gridHeight, choice.outer);

  for (int attempt = 1;; ++attempt) {
    FillMaskRect(spec.mask, {0, dims.y, dims.x, dims.y}, DungeonMask::Free);
    if (banded) {
      const double u = random.uniform();
      if (u < 0.25) {
        FillMaskRect(spec.mask, {dims.x / 2 - (dims.x / 4) / 2, dims.y, dims.x / 4, dims.y}, DungeonMask::Blocked);
      } else if (u < 0.4) {
        const int bandTop = dims.y / 2 + (dims.y / 4) / 2 - 1;
        FillMaskRect(spec.mask, {0, bandTop + 1, dims.x, dims.y / 4}, DungeonMask::Blocked);
      }
    }
    mDungeon = GenerateDungeon(spec, random);

    if (KeepDungeonLayout(mDungeon, choice.minRooms, choice.maxRooms, attempt)) break;
    if (attempt >= kLastAttempt) throw WorldGeneratorError("Couldn't create dungeon!");
  }

  loadFeatures();
  assignFeatureRooms();
  rasteriseDungeon();
  connectPaths();

  // Indestructible rock beyond the outer area (three cells left and above,
  // four right and below); the outer area's own empty cells around the
  // dungeon become wall.
  for (int x = outer.left - 3; x <= outer.left + outer.width + 3; ++x) {
    for (int y = outer.top - outer.height - 3; y <= outer.top + 3; ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      if (!Contains(outer, x, y)) {
        cell.writeForeground(Block(kIndestructium));
      } else if (!Contains(mDungeonBounds, x, y) && cell.empty()) {
        cell.writeForeground(Block(mWallBlock));
      } else {
        continue;
      }
      cell.foregroundExtra = 1;
      cell.writeBackground(Block(mBackWall));
    }
  }

  if (isRuins()) {
    ruinWalls();
    slopeRuinedWalls();
  }
  buildFloorsAndStairs();
  placeRoomDoors();
  growRuinPlants();
  decorateRooms();
  placeFeatureObjects();
  placeLights();
  scatterBoneDust();
  placeDoors();
  varyBluestoneWalls();
  decorateWalls();

  mBounds = sf::IntRect(outer.left + kWorldFrame, outer.top + kWorldFrame, outer.width, outer.height);
  // mEntrance stays (0, 0) when no entrance was placed: that cell lies in the
  // grid's empty corner, so the player starts in the middle instead.
  const bool entranceFound = mEntrance.x != -1 && mEntrance != sf::Vector2i(0, 0);
  mSpawnPosition = entranceFound ? sf::Vector2<double>(mEntrance.x, mEntrance.y)
                                 : sf::Vector2<double>(gridWidth / 2, gridHeight / 2);
  const int below = outer.top - outer.height;
  mFogHeight = static_cast<int>(below + outer.height * where.attributes.fractionB);

  if (where.attributes.checkpointMode >= 2) {
    addCheckpoint(RegionPosition::Standard, 0, std::string(), 0, 0, mDungeonBounds);
  }
}

void DungeonGenerator::buildFloorsAndStairs() {
  Random& random = *mRandom;
  const bool cathedral = mWallBlockAlt == kRedstone;
  const std::uint16_t floor = cathedral ? kRedstoneStep : kGraystoneFloor;
  const std::uint16_t stairBody = cathedral ? kRedstone : kGraystone;
  const std::uint16_t stairStep = cathedral ? kRedstoneStep : kGraystoneStep;

  const std::vector<int> order = random.shuffledRange(0, static_cast<int>(mDungeon.rooms.size()) - 1);
  for (const int i : order) {
    if (static_cast<std::size_t>(i) >= mRoomInfos.size()) continue;
    const RoomInfo& info = mRoomInfos[static_cast<std::size_t>(i)];
    const sf::IntRect& r = info.rect;

    if (mDungeon.rooms[static_cast<std::size_t>(i)].kind == kRoomIntact && info.type != RoomType::None) {
      const int y = r.top - r.height;
      for (int x = r.left; x <= r.left + r.width; ++x) {
        if (!mBlocks.inBounds(x, y)) continue;
        BlockData& cell = mBlocks.at(x, y);
        if (cell.empty()) continue;
        const SoilType soil = GetBlockInfo(cell.foreground.type, true).soilType;
        if (soil != SoilType::NATURAL && soil != SoilType::ROCK) continue;
        SetRandomVariant(random, cell.writeForeground(Block(floor)), true);
      }
    }

    if (info.raisedExit == 0) continue;
    const bool right = info.raisedRight != 0;
    if (right) {
      BuildStairs(sf::IntRect(r.left + r.width - 4, info.rightExitY, 3, r.height - 1 + info.rightExitY - r.top),
                  mBlocks, 1, stairBody, stairStep);
    }
    // A narrow room keeps both flights; a wider one climbs only on the right.
    if (info.raisedLeft != 0 && !(right && r.width >= 7)) {
      BuildStairs(sf::IntRect(r.left, info.leftExitY, 3, r.height - 1 + info.leftExitY - r.top), mBlocks, -1,
                  stairBody, stairStep);
    }
  }
}

void DungeonGenerator::growRuinPlants() {
  if (!isRuins()) return;
  Random& random = *mRandom;
  const sf::IntRect area(mDungeonBounds.left, mDungeonBounds.top - 1, mDungeonBounds.width, mDungeonBounds.height);

  std::vector<sf::Vector2i> open;
  for (int x = area.left; x < area.left + area.width; ++x) {
    for (int y = area.top - area.height + 1; y <= area.top; ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      const BlockData& cell = mBlocks.at(x, y);
      const std::uint16_t wall = cell.background.type;
      if (cell.empty() && (wall == kClayWall || wall == kMossWall)) open.emplace_back(x, y);
    }
  }
  const int n = static_cast<int>(open.size());

  random.shuffle(open);
  const int mossSeeds = std::min(n, n / 16 + 1);
  for (int i = 0; i < mossSeeds; ++i) {
    const sf::Vector2i c = open[static_cast<std::size_t>(i)];
    const std::vector<sf::Vector2i> spots =
        FindPlacementPositions(mBlocks, sf::IntRect(c.x - 4, c.y + 4, 8, 8), false, 1, false, false, 0, 1, 0, 0, 1, 1);
    for (const sf::Vector2i& p : spots) {
      // Moss never hangs from the dungeon's second stone.
      if (mBlocks.inBounds(p.x, p.y + 1) && mBlocks.at(p.x, p.y + 1).foreground.type == mWallBlockAlt) continue;
      if (random.uniform() < 0.1) GrowBlockColumn(*this, mBlocks, random, p.x, p.y, 1);
    }
  }

  random.shuffle(open);
  const int bluecapSeeds = std::min(n, (n / 32 + 1) / 3);
  for (int i = 0; i < bluecapSeeds; ++i) {
    const sf::Vector2i c = open[static_cast<std::size_t>(i)];
    PlaceBluecaps(*this, mBlocks, random, 8, 3, c.x, c.y);
  }
}

void DungeonGenerator::decorateRooms() {
  for (RoomInfo& info : mRoomInfos) {
    if (info.type != RoomType::None) DecorateRoom(info);
  }
}

void DungeonGenerator::placeFeatureObjects() {
  for (const RoomInfo& info : mRoomInfos) {
    if (!HasFeatureObject(info.type) || info.feature < 0 ||
        static_cast<std::size_t>(info.feature) >= mFeatures.size()) {
      continue;
    }
    const sf::IntRect& r = info.rect;
    const sf::IntRect lowerHalf(r.left, r.top - r.height / 2, r.width, r.height / 2 + 1);
    // Standing on a block, with a free 3 x 3 area over the cell.
    const std::vector<sf::Vector2i> spots =
        FindPlacementPositions(mBlocks, lowerHalf, false, 1, false, false, 0, -1, -1, 2, 3, 3);
    if (spots.empty()) continue;

    const int middle = r.left + r.width / 2;
    const sf::Vector2i* best = &spots.front();
    for (const sf::Vector2i& p : spots) {
      if (std::abs(p.x - middle) <= std::abs(best->x - middle)) best = &p;
    }
    SerialisedFeature& feature = mFeatures[static_cast<std::size_t>(info.feature)];
    feature.doorCell = *best;
    feature.objectCell = *best;
    if (info.type == RoomType::Entrance) mEntrance = *best;
  }
}

}  // namespace tq
