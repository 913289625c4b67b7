// Furnishing the dungeon's rooms: the shared room furnisher by kind of
// dungeon and use of room, the bunks and bone-spike ledges of a ruin's
// living and spike rooms, and the gold antechamber of a tomb.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kRedstone = 162;
constexpr std::uint16_t kGoldBlock = 73;
constexpr std::uint16_t kWoodBeam = 252;
constexpr std::uint16_t kWoodPlanks = 257;
constexpr std::uint16_t kGoldWall = 32;

// What is added to a room after the furnisher.
enum class Extra { None, Bunks, Ledges };

struct DecorObjects {
  ResourceID bed = GetResourceID("wo/bed");
  ResourceID spikeBone = GetResourceID("wo/spike_bone");
  ResourceID goldenJar = GetResourceID("wo/golden_jar");
  ResourceID chestWooden = GetResourceID("wo/chest_wooden");
  ResourceID chestIron = GetResourceID("wo/chest_iron");
  ResourceID chestGolden = GetResourceID("wo/chest_golden");
  ResourceID chestRoyal = GetResourceID("wo/chest_royal");
};

const DecorObjects& Objects() {
  static const DecorObjects objects;
  return objects;
}

bool IsEmptyCell(const Array2D<BlockData>& blocks, int x, int y) { return blocks.at(x, y).foreground == Block(); }

// The treasure room's style follows the chest the region puts beside its
// feature; the last such chest decides.
int TreasureStyle(const Region& region, int feature) {
  const DecorObjects& objects = Objects();
  int style = 11;
  for (const RegionWO& wo : region.wos) {
    if (wo.position != RegionPosition::NearFeatureWo || wo.positionIndex != feature) continue;
    if (wo.wo == objects.chestWooden) {
      style = 8;
    } else if (wo.wo == objects.chestIron) {
      style = 11;
    } else if (wo.wo == objects.chestGolden) {
      style = 10;
    } else if (wo.wo == objects.chestRoyal) {
      style = 9;
    }
  }
  return style;
}

// A standing object at (x, y) on the block below, on layer 0 when it can
// hang there and the cell is free.
void PlaceStanding(WorldGeneratorImpl& generator, ResourceID type, int x, int y) {
  if (!generator.canAttach(x, y, 0, -1, 0) || generator.isLayerOccupied(0, x, y)) return;
  generator.insertWorldObject(0, MakeWorldObject(type, x, y, x, y - 1));
}

// Wooden bunks built out of the side walls, some with a bed on them. The
// bunk starts at the lowest wall cell three rows above the floor or higher,
// so a doorway in the wall lifts it above the opening.
void BuildBunks(WorldGeneratorImpl& generator, Random& random, const sf::IntRect& g) {
  if (!(random.uniform() < 0.4) || g.height <= 6) return;
  for (const bool left : {true, false}) {
    if (random.uniform() < 0.5) continue;
    const int column = left ? g.left : g.left + g.width - 1;
    int row = g.top - g.height + 4;
    while (row < g.top - 2 && IsEmptyCell(generator.mBlocks, column, row)) ++row;
    if (row >= g.top - 2) continue;
    FillRect(generator.mBlocks, true, left ? g.left : g.left + g.width - 4, row, 4, 1, Block(kWoodBeam));
    if (random.uniform() < 0.5) {
      const int x = left ? g.left + 2 : g.left + g.width - 3;
      PlaceStanding(generator, Objects().bed, x, row + 1);
    }
  }
}

// Plank ledges out of the side walls at a random height, lined with bone
// spikes.
void BuildSpikeLedges(WorldGeneratorImpl& generator, Random& random, const sf::IntRect& g) {
  if (!(random.uniform() < 0.4) || g.height <= 6) return;
  for (const bool left : {true, false}) {
    if (random.uniform() < 0.33) continue;
    int row = random.uniformInt(3, g.height - 3) + g.top - g.height;
    if (row >= g.top - 2) continue;
    const int column = left ? g.left : g.left + g.width - 1;
    while (row < g.top - 2 && IsEmptyCell(generator.mBlocks, column, row)) ++row;
    if (row >= g.top - 2) continue;
    const int length = random.uniformInt(2, 5);
    const int x0 = left ? g.left : g.left + g.width - length;
    FillRect(generator.mBlocks, true, x0, row, length, 1, Block(kWoodPlanks));
    for (int x = x0; x < x0 + length; ++x) PlaceStanding(generator, Objects().spikeBone, x, row + 1);
  }
}

}  // namespace

void DungeonGenerator::DecorateRoom(RoomInfo& info) {
  const sf::IntRect rect = GrowRect(info.rect, 1);
  int palette = 0;
  if (mWallBlockAlt == kRedstone) {
    palette = 1;
  } else if (mWallBlockAlt != kGraystone) {
    TQ_LOG(WARN) << "DecorateRoom not implemented for block type: " << static_cast<int>(mWallBlockAlt);
  }

  Random& random = *mRandom;
  int style = 0;
  bool furnished = false;
  Extra extra = Extra::None;
  if (isRuins() || isCastle()) {
    switch (info.type) {
      case RoomType::Entrance:
        style = 6;
        break;
      case RoomType::Table:
        style = 7;
        furnished = true;
        break;
      case RoomType::Treasure:
        style = TreasureStyle(region(), info.feature);
        furnished = true;
        break;
      case RoomType::Living:
        style = 12;
        furnished = true;
        extra = Extra::Bunks;
        break;
      case RoomType::Spikes:
        style = 13;
        furnished = true;
        extra = Extra::Ledges;
        break;
      case RoomType::Merchant:
        style = 12;
        furnished = true;
        break;
      default: {
        style = 6;
        const sf::IntRect& r = info.rect;
        const double nx = 0.01 * static_cast<double>(r.left + r.width / 2);
        const double ny = 0.01 * static_cast<double>(r.top - r.height / 2);
        if (random.noise(nx, ny, 0.0) > 0.0) furnished = random.uniform() < 0.3;
        break;
      }
    }
  } else if (isTomb()) {
    switch (info.type) {
      case RoomType::Entrance:
        style = 14;
        break;
      case RoomType::TombsAntechamber:
        decorateAntechamber(mDungeon.rooms.at(static_cast<std::size_t>(info.room)));
        return;
      case RoomType::TombsChamber:
        style = 15;
        furnished = true;
        break;
      case RoomType::Graves:
        style = 16;
        furnished = true;
        break;
      case RoomType::Library:
        style = 17;
        furnished = true;
        break;
      default:
        style = 14;
        furnished = random.uniform() >= 0.35;
        break;
    }
  } else if (isCathedral()) {
    if (info.type == RoomType::Hall) {
      style = 22;
      furnished = random.uniform() >= 0.7;
    } else {
      style = random.uniformInt(0, 1) == 0 ? 20 : 21;
      furnished = random.uniform() >= 0.2;
    }
  } else {
    return;
  }

  const FurnishRequest request{&random, &mBlocks, &rect, style, furnished ? 1 : 0, info.raisedExit != 0 ? 1 : 0,
                               true, palette};
  for (const WorldObjectInfo& woi : FurnishRoom(request, *this)) insertWorldObject(woi.layer, woi);
  if (extra == Extra::Bunks) BuildBunks(*this, random, rect);
  if (extra == Extra::Ledges) BuildSpikeLedges(*this, random, rect);
  info.furnishStyle = style;
}

void DungeonGenerator::decorateAntechamber(const DungeonRoom& room) {
  const bool known = room.index >= 0 && static_cast<std::size_t>(room.index) < mRoomInfos.size();
  TQ_CHECK(known);
  if (!known) return;  // reached only once FATAL no longer throws
  const RoomInfo& uRoom = mRoomInfos[static_cast<std::size_t>(room.index)];
  TQ_CHECK(uRoom.type == RoomType::TombsAntechamber);

  const int x0 = room.rect.left + mDungeonX;
  const int y0 = room.rect.top + mDungeonY;
  const int w = room.rect.width;
  const int h = room.rect.height;
  // The room and its ring get the gold back wall; the side walls turn to
  // gold, the inside is cleared, floor and ceiling stay.
  for (int x = x0 - 1; x <= x0 + w; ++x) {
    for (int y = y0 + 1; y >= y0 - h; --y) {
      if (!mBlocks.inBounds(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      cell.writeBackground(Block(kGoldWall));
      if (y == y0 + 1 || y == y0 - h || cell.foreground == Block()) continue;
      const bool side = x == x0 - 1 || x == x0 + w;
      cell.writeForeground(side ? Block(kGoldBlock) : Block());
    }
  }

  // Two golden jars on the floor of the lower half.
  for (int jar = 0; jar < 2; ++jar) {
    std::vector<sf::Vector2<int>> floors = FindFloorPositions(mBlocks, {x0 + 1, y0 - h / 2, w - 1, h / 2 + 2}, false);
    if (floors.empty()) continue;
    mRandom->shuffle(floors);
    const sf::Vector2<int> p = floors.front();
    WorldObjectInfo woi = MakeWorldObject(Objects().goldenJar, p.x, p.y, p.x, p.y - 1);
    if (canPlaceWorldObject(0, woi).ok) insertWorldObject(0, woi);
  }
}

}  // namespace tq
