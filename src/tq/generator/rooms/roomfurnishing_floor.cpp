// The later stages of room furnishing: a floor feature (a dais or an arch, a
// shelf, bumps and dips), then the objects of the room's kind.

#include <algorithm>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/rooms/roomcontext.h"
#include "tq/generator/framework/worldgeneratorimpl.h"

namespace tq {

namespace {

using Weighted = std::vector<std::pair<int, float>>;
using WeightedType = std::vector<std::pair<ResourceID, float>>;

struct StageObjects {
  ResourceID frozenJunk = GetResourceID("wo/frozen_junk");
  ResourceID lampStone = GetResourceID("wo/lamp_stone");
  ResourceID anvil = GetResourceID("wo/anvil");
  ResourceID candlestickRoyal = GetResourceID("wo/candlestick_royal");
  ResourceID goldenJar = GetResourceID("wo/golden_jar");
  std::vector<ResourceID> hanging = {GetResourceID("wo/hanging_cloth_4"), GetResourceID("wo/hanging_herbs"),
                                     GetResourceID("wo/hanging_garlic"), GetResourceID("wo/hanging_pouch")};
  ResourceID spikeBone = GetResourceID("wo/spike_bone");

  // Weighted choices: value, weight.
  Weighted portcullisStyles = {{7, 0.66f}, {1, 0.66f}, {2, 0.15f}, {6, 0.15f}};
  Weighted hallSets = {{0, 2.0f}, {1, 1.0f}, {2, 1.0f}, {5, 1.5f}, {6, 0.5f}, {7, 0.5f}};
  Weighted passageSets = {{0, 2.0f}, {2, 1.0f}, {6, 0.5f}, {7, 0.5f}};
  Weighted chapelSets = {{0, 2.0f}, {1, 1.0f}, {2, 1.0f}, {10, 1.0f}, {6, 0.5f}};
  Weighted cathedralSets = {{0, 2.0f}, {2, 1.0f}, {10, 1.0f}};
  WeightedType dungeonStanding = {
      {GetResourceID("wo/bones"), 2.0f}, {GetResourceID("wo/lamp_stone"), 1.0f}, {GetResourceID("wo/brazier"), 0.5f}};
  WeightedType standingBones = {{GetResourceID("wo/bones"), 1.0f}};
  WeightedType lyingBones = {{GetResourceID("wo/bones_pile_bg"), 1.0f}};
};

const StageObjects& Objects() {
  static const StageObjects objects;
  return objects;
}

// A block with its state as a dais writes it.
Block Shaped(std::uint16_t type, int variant = 0, bool flipH = false, int aux1 = 0) {
  Block block(type);
  block.variant = static_cast<std::uint8_t>(variant);
  block.flipH = flipH;
  block.aux1 = static_cast<std::uint8_t>(aux1);
  return block;
}

void Put(RoomContext& room, int x, int y, const Block& block) {
  Block& cell = room.writeForeground(x, y, block.type);
  cell = block;
  cell.packedValid = false;
}

// ---- Floor features ----

// The blocks of a raised floor: the ends A (left) and C (right), the middle
// blocks D and E.
struct DaisBlocks {
  Block a;
  Block c;
  Block d;
  Block e;
};

DaisBlocks DaisOfStyle(int style) {
  const RoomBlockIds& ids = RoomIds();
  switch (style) {
    case 1:
      return {Shaped(ids.stoneBrickSlope), Shaped(ids.stoneBrickSlope, 0, true), Shaped(ids.graystoneFloor),
              Shaped(ids.graystoneStep)};
    case 3:
      return {Block(), Block(), Shaped(ids.bluestoneBrick, 0, false, 2), Shaped(ids.bluestoneBrick, 0, false, 3)};
    case 4:
      return {Block(), Block(), Shaped(ids.woodPlanks), Shaped(ids.woodPlanks)};
    case 5:
      return {Shaped(ids.goldDecorative), Shaped(ids.goldDecorative, 1), Shaped(ids.goldRoof), Shaped(ids.goldRoof)};
    default:  // 8
      return {Shaped(ids.redstoneStairs), Shaped(ids.redstoneStairs, 0, true), Shaped(ids.pyreslab),
              Shaped(ids.pyreslab)};
  }
}

bool FloorHasGap(const RoomContext& room) {
  for (int x = room.X; x <= room.right; ++x) {
    if (room.isAir(x, room.bottom)) return true;
  }
  return false;
}

void BuildDais(RoomContext& room, int style) {
  if (FloorHasGap(room) || room.W < 7) return;
  Random& random = room.random;
  const DaisBlocks blocks = DaisOfStyle(style);
  int n = random.uniformInt(1, 2);
  bool hollow = random.uniform() < 0.5;
  bool ends = random.uniform() < 0.75;
  double gap = 0.025;
  const int kind = room.request.kind;
  if (kind == 8 || kind == 9 || kind == 10 || kind == 11 || kind == 18 || kind == 19) {
    n = 1;
    hollow = random.uniform() < 0.33;
    ends = true;
    gap = 0.0;
  }
  int w = room.W - 4;
  if (n == 1 && random.uniform() < 0.5) w = std::min(w, 5);
  if (style == 8) {
    n = 1;
    ends = true;
    hollow = false;
    gap = 0.0;
  }
  const bool endBlocks = ends && blocks.a.type != 0;
  for (int i = 0; i < n; ++i) {
    const int len = i == 0 ? w : w - 4;
    if (len < 2) break;
    const int half = len / 2;
    const int left = room.cx - half + (room.W % 2 == 0 ? 1 : 0);
    const int rightEnd = room.cx + half;
    const int top = room.bottom + 1 + i;
    for (int x = left; x <= rightEnd; ++x) {
      if (!room.isAir(x, top)) continue;
      if (endBlocks && (x == left || x == rightEnd)) {
        Put(room, x, top, x == rightEnd ? blocks.c : blocks.a);
        continue;
      }
      Put(room, x, top, random.uniform() < 0.4 ? blocks.d : blocks.e);
      if (random.uniform() <= gap) room.writeForeground(x, top, 0);
    }
    if (!hollow) continue;
    const int row = room.bottom + i;
    for (int x = left; x <= rightEnd; ++x) {
      if (endBlocks && (x == left || x == rightEnd)) {
        Block end = blocks.a;
        end.flipV = !end.flipV;
        if (x == left) end.flipH = !end.flipH;
        Put(room, x, row, end);
      } else {
        room.writeForeground(x, row, 0);
      }
    }
  }
  if (style == 5) {
    // A gold floor under the dais with decorated ends.
    const RoomBlockIds& ids = RoomIds();
    const int from = room.cx - w / 2;
    const int to = room.cx + w / 2;
    for (int x = from; x <= to; ++x) {
      if (!room.isMaterial(x, room.bottom)) continue;
      if (x == from || x == to) {
        RoomContext::setVariant(room.writeForeground(x, room.bottom, ids.goldDecorative), 2);
      } else {
        room.writeForeground(x, room.bottom, ids.goldFloor);
      }
    }
  }
}

void BuildShelf(RoomContext& room, int style) {
  if (room.H <= 8 || room.W < 8) return;
  Random& random = room.random;
  const int side = random.uniformInt(0, 1) == 0 ? -1 : 1;
  const int row = side < 0 ? room.bottom + 5 : room.Y - 5;
  const int half = random.uniformInt(2, room.W - 6) / 2;
  const std::uint16_t type = style == 6 ? RoomIds().woodBeamDark : RoomIds().graystoneStep;
  for (int x = room.cx - half + (room.W % 2 == 0 ? 1 : 0); x <= room.cx + half; ++x) {
    if (!room.isAir(x, row)) break;
    room.writeForeground(x, row, type);
  }
}

void BuildBumps(RoomContext& room) {
  std::uint16_t floorBlock = 0;
  bool found = false;
  for (int x = room.X + 1; x <= room.right - 1 && !found; ++x) {
    found = !room.isAir(x, room.bottom);
    floorBlock = room.blocks.at(x, room.bottom).foreground.type;
  }
  if (!found) return;
  Random& random = room.random;
  int x = room.X + 2;
  int cnt = random.uniformInt(1, 3);
  int end = x + cnt;
  while (end <= room.right - 2) {
    const int h = random.uniformInt(1, 2);
    if (random.uniform() < 0.5) {
      for (int column = x; column < x + cnt; ++column) {
        for (int j = 0; j < h; ++j) {
          const int y = room.bottom + j;
          if (!room.isAir(column, y) && room.isAir(column, y + 1)) room.writeForeground(column, y + 1, floorBlock);
        }
      }
    } else if (random.uniform() < 0.5) {
      if (room.isMaterial(x, room.bottom)) room.writeForeground(x, room.bottom, 0);
    }
    x = end + 1;
    cnt = random.uniformInt(1, 3);
    end = x + cnt;
  }
}

// ---- Objects ----

// Rolls a furnishing set from the table; value 0 is none, v is set v - 1.
void FurnishWeighted(RoomContext& room, const Weighted& table) {
  const int v = room.random.chooseWeighted(table);
  if (v >= 1) room.furnish(v - 1);
}

// Stands the object at (x, y) when it may rest on the cell below and layer 0
// is free there.
void StandIfFree(RoomContext& room, ResourceID type, int x, int y) {
  if (room.canStand(x, y, 0, -1)) room.addObject(MakeWorldObject(type, x, y, x, y - 1), 0);
}

// Bones and the like at a floor position, without a test: standing ones on
// layer 0, lying ones on the back wall.
void Litter(RoomContext& room, const std::vector<sf::Vector2<int>>& positions, const WeightedType& standingTypes) {
  if (positions.empty()) return;
  Random& random = room.random;
  const sf::Vector2<int> p = PickFrom(random, positions);
  const bool standing = random.uniform() < 0.8;
  const ResourceID type = random.chooseWeighted(standing ? standingTypes : Objects().lyingBones);
  if (standing) {
    room.addObject(MakeWorldObject(type, p.x, p.y, p.x, p.y - 1), 0);
  } else {
    room.addObject(MakeWorldObject(type, p.x, p.y, p.x, p.y), 1);
  }
}

void HangFromCeiling(RoomContext& room) {
  Random& random = room.random;
  std::vector<sf::Vector2<int>> candidates = FindPlacementPositions(
      room.blocks, sf::IntRect(room.X + 2, room.Y + 2, room.W - 4, 4), false, 1, false, false, 0, 1, 0, 0, 1, 2);
  random.shuffle(candidates);
  const int n = random.uniformInt(0, room.W / 4);
  const int count = std::min(n, static_cast<int>(candidates.size()));
  for (int i = 0; i < count; ++i) {
    const sf::Vector2<int> p = candidates[static_cast<std::size_t>(i)];
    const ResourceID type = PickFrom(random, Objects().hanging);
    if (room.canStand(p.x, p.y, 0, 1)) room.addObject(MakeWorldObject(type, p.x, p.y, p.x, p.y + 1), 0);
  }
}

void SpikesAndBones(RoomContext& room) {
  Random& random = room.random;
  const int count = CeilToInt(random.uniformReal(0.2, 0.6) * room.W);
  std::vector<sf::Vector2<int>> candidates =
      FindPlacementPositions(room.blocks, sf::IntRect(room.X + 1, room.Y - room.H / 4, room.W - 2, 3 * room.H / 4 + 2),
                             false, 1, false, false, 0, -1, 0, 0, 1, 1);
  random.shuffle(candidates);
  const int spikes = std::min(count, static_cast<int>(candidates.size()));
  for (int i = 0; i < spikes; ++i) {
    const sf::Vector2<int> p = candidates[static_cast<std::size_t>(i)];
    StandIfFree(room, Objects().spikeBone, p.x, p.y);
  }
  const int m = random.uniformInt(0, 2);
  for (int i = 0; i < m; ++i) {
    const std::vector<sf::Vector2<int>> positions =
        FindFloorPositions(room.blocks, sf::IntRect(room.X, room.Y - room.H / 2, room.W, room.H / 2 + 3), false);
    Litter(room, positions, Objects().standingBones);
  }
}

// Kinds 20 to 22: gargoyles where no corner support went, a set from the
// table, and often candles.
void Chapel(RoomContext& room, int style, const Weighted& table) {
  Random& random = room.random;
  if (random.uniform() < 0.5 && room.supports.empty()) room.furnish(8);
  bool weighted = true;
  if (room.request.kind == 21 && style == 8) {
    room.furnish(7);
    weighted = random.uniform() < 0.5;
  }
  if (weighted) FurnishWeighted(room, table);
  if (random.uniform() < 0.7) room.furnish(10);
}

}  // namespace

int ChooseFloorStyle(RoomContext& room) {
  Random& random = room.random;
  switch (room.request.kind) {
    case 1:
    case 2:
    case 3:
    case 5:
      if (random.uniform() >= 0.33) return 0;
      if (random.uniform() < 0.5) return 1;
      return random.uniformInt(0, 1) == 0 ? 2 : 6;
    case 6:
      if (random.uniform() >= 0.6) return 0;
      return random.chooseWeighted(Objects().portcullisStyles);
    case 8:
      return 4;
    case 9:
      return 3;
    case 10:
      return 5;
    case 11:
      return 1;
    case 18:
      if (random.uniform() >= 0.25) return 0;
      return random.uniformInt(0, 1) == 0 ? 1 : 2;
    case 19:
      return random.uniform() < 0.125 ? 1 : 0;
    case 21:
      return random.uniform() < 0.125 ? 8 : 0;
    default:
      return 0;
  }
}

void BuildFloorFeature(RoomContext& room, int style) {
  switch (style) {
    case 1:
    case 3:
    case 4:
    case 5:
    case 8:
      BuildDais(room, style);
      return;
    case 2:
    case 6:
      BuildShelf(room, style);
      return;
    case 7:
      BuildBumps(room);
      return;
    default:
      return;
  }
}

void PlaceKindObjects(RoomContext& room, int style) {
  const int kind = room.request.kind;
  if (kind != 4 && room.request.furnished != 1) return;
  const StageObjects& objects = Objects();
  Random& random = room.random;
  switch (kind) {
    case 1:
    case 2: {
      const int n = random.uniformInt(1, 3);
      for (int i = 0; i < n; ++i) room.placeOnFloor(objects.frozenJunk);
      return;
    }
    case 3:
    case 5:
      if (random.uniform() < 0.1) room.placeOnFloor(objects.lampStone);
      FurnishWeighted(room, objects.hallSets);
      return;
    case 4:
      if (random.uniform() < 0.5) room.placeOnFloor(objects.anvil);
      // A walkway under the room wherever the row below is open.
      for (int x = room.X; x <= room.right; ++x) {
        if (room.blocks.at(x, room.Y - room.H).foreground.type == 0) {
          room.writeForeground(x, room.Y - room.H, RoomIds().platform);
        }
      }
      return;
    case 6:
      room.furnish(random.pick({1, 2, 3, 6, 7}) - 1);
      return;
    case 8:
      room.furnish(1);
      return;
    case 9:
      for (const int s : {-1, 1}) {
        const int x = room.X + room.W / 2 + s * (room.W / 2 - 2);
        StandIfFree(room, objects.candlestickRoyal, x, room.bottom);
      }
      return;
    case 10:
    case 15:
      StandIfFree(room, objects.goldenJar, room.X + 2, room.bottom + 1);
      StandIfFree(room, objects.goldenJar, room.right - 2, room.bottom + 1);
      return;
    case 11:
      room.furnish(2);
      return;
    case 12: {
      const int a = random.uniformInt(0, 2);
      const int b = random.uniformInt(0, 2);
      if (a == 1 || b == 1) room.furnish(2);
      if (a == 2 || b == 2) room.furnish(0);
      HangFromCeiling(room);
      return;
    }
    case 13:
      SpikesAndBones(room);
      return;
    case 14: {
      const int n = random.uniformInt(1, 3);
      for (int i = 0; i < n; ++i) Litter(room, room.floorPositions, objects.dungeonStanding);
      return;
    }
    case 18:
      if (random.uniform() < 0.1) room.placeOnFloor(objects.lampStone);
      FurnishWeighted(room, objects.passageSets);
      return;
    case 20:
      Chapel(room, style, objects.chapelSets);
      return;
    case 21:
    case 22:
      Chapel(room, style, objects.cathedralSets);
      return;
    default:
      return;
  }
}

}  // namespace tq
