// The inside of the mountain: furniture, torches, portcullises, lamps and
// rubble in the rooms; rock and roots hanging from ceilings; snow and ice in
// the upper rooms and in the rock around them; doorways, doors, shaft blocks
// and vines between rooms; snow drifts and icicles in the high rooms.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/game/gamestate.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/rooms/roomfurnishing.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/snowmoss.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/vectorhash.h"

namespace tq {

namespace {

constexpr std::uint16_t kIce = 105;
constexpr std::uint16_t kSnow = 201;
constexpr std::uint16_t kCover = 202;

bool IsRockWall(std::uint16_t type) { return type >= 12 && type <= 17; }

Block WithVariant(std::uint16_t type, int variant) {
  Block block(type);
  block.variant = static_cast<std::uint8_t>(variant);
  return block;
}

void SetForeground(Array2D<BlockData>& grid, int x, int y, const Block& block) {
  if (grid.inBounds(x, y)) grid.at(x, y).writeForeground(block);
}

bool IsSolidFull(std::uint16_t type) {
  if (type == 0) return false;
  const BlockInfo& info = GetBlockInfo(type, true);
  return info.id != 0 && info.geometry == GEOMETRY_TYPE_FULL && !IsPassableCollision(info.collision);
}

std::vector<WorldObjectInfo> Furnish(MountainGenerator& generator, const sf::IntRect& room, int kind, int furnished) {
  const sf::IntRect shell = GrowRect(room, 1);
  FurnishRequest request;
  request.random = generator.mRandom;
  request.blocks = &generator.mBlocks;
  request.rect = &shell;
  request.kind = kind;
  request.furnished = furnished;
  request.plainWalls = 0;
  request.floorFeatures = true;
  request.material = 0;
  return FurnishRoom(request, generator);
}

}  // namespace

bool MountainGenerator::isOpenCell(int x, int y) const {
  const std::uint16_t type = mBlocks.at(x, y).foreground.type;
  const BlockInfo& info = GetBlockInfo(type, true);
  return info.id == 0 || IsPassableCollision(info.collision);
}

bool MountainGenerator::isSolidCell(int x, int y) const {
  if (!mBlocks.inBounds(x, y)) return true;
  return IsSolidFull(mBlocks.at(x, y).foreground.type);
}

int MountainGenerator::snowKindAt(int x, int y) {
  if (!(mRandom->noise(0.2 * x, 0.2 * y, 0.0) > -0.1)) return 0;
  return mRandom->uniform() < 0.4 ? 3 : 1;
}

void MountainGenerator::buildRampRight(int from, int to, int startRow, int limitRow) {
  for (int i = 0; i <= to - from; ++i) {
    const int d = mRandom->uniformInt(0, 1);
    for (int row = startRow; row < startRow + i - d + 1 && row < limitRow; ++row) {
      const int variant = mRandom->uniformInt(0, 7);
      SetForeground(mBlocks, from + i, row, WithVariant(88, variant));
    }
  }
}

void MountainGenerator::buildRampLeft(int from, int to, int startRow, int limitRow) {
  for (int i = 0; i <= to - from; ++i) {
    const int d = mRandom->uniformInt(0, 1);
    for (int row = startRow; row < startRow + (to - from - i) + 1 - d && row < limitRow; ++row) {
      const int variant = mRandom->uniformInt(0, 7);
      SetForeground(mBlocks, from + i, row, WithVariant(88, variant));
    }
  }
}

void MountainGenerator::placeCornerBraces(const DungeonRoom& room, bool upper) {
  const sf::IntRect& r = room.rect;
  const int corners[4][4] = {{r.left - 1, r.top + 1, 1, -1},
                             {r.left - 1, r.top - r.height, 1, -1},
                             {r.left + r.width, r.top + 1, -1, -1},
                             {r.left + r.width, r.top - r.height, -1, -1}};
  const auto write = [this](int x, int y, const Block& block) {
    if (!mBlocks.inBounds(x, y)) return;
    BlockData& cell = mBlocks.at(x, y);
    cell.writeForeground(block);
    cell.writeBackground(Block(12));
  };
  for (const auto& corner : corners) {
    const int cx = corner[0];
    const int cy = corner[1];
    const std::uint32_t g = VectorHash(cx, cy);
    const std::uint16_t t = upper ? 12 : static_cast<std::uint16_t>(84 + ((g >> 2) & 3));
    if (!isOccupied(cx, cy)) {
      if ((g & (1u << 4)) != 0 || (g & (1u << 5)) != 0) {
        write(cx, cy, Block(t));
      } else {
        Block special(upper ? 16 : 88);
        special.aux1 = static_cast<std::uint8_t>((g >> 8) & 7);
        write(cx, cy, special);
      }
    }
    const int dx = corner[2];
    const int dy = corner[3];
    const int around[3][2] = {{cx + dx, cy}, {cx, cy + dy}, {cx + dx, cy + dy}};
    for (const auto& cell : around) {
      if (!isOccupied(cell[0], cell[1])) write(cell[0], cell[1], Block(t));
    }
  }
}

void MountainGenerator::placeRoomTorches(const DungeonRoom& room, bool right, bool left) {
  const bool middle = mRandom->uniform() < 0.6;
  PlaceTorches(*this, room.rect, right, left, middle, ResourceID(), ResourceID());
}

void MountainGenerator::furnishShop(const DungeonRoom& room) {
  for (const WorldObjectInfo& object : Furnish(*this, room.rect, 4, 1)) insertWorldObject(object.layer, object);
  const sf::IntRect& r = room.rect;
  const int dir = mRandom->uniformInt(0, 1) == 0 ? -1 : 1;
  const std::vector<sf::Vector2<int>> spots =
      FindPlacementPositions(mBlocks, sf::IntRect(r.left - 4, r.top + 1, r.width + 8, r.height / 2), false, 1, false,
                             false, dir, 0, 0, 0, 1, 1);
  if (spots.empty()) return;
  const sf::Vector2<int> spot =
      spots[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(spots.size()) - 1))];
  // With a game the sign is named from the game's seed; without one the
  // seed is drawn, so the region still comes out the same.
  const GameState game = CurrentGameState();
  const int seed = game.running ? game.gameSeed : mRandom->uniformInt(0, 999);
  static const ResourceID kSign = GetResourceID("wo/sign_iron");
  WorldObjectInfo sign = MakeWorldObject(kSign, spot.x, spot.y, spot.x + dir, spot.y, 0);
  sign.fixedText = PickTownName(seed, static_cast<unsigned>(mRandom->uniformInt(0, 999)), 1);
  clearAroundWorldObject(0, sign, 0);
  insertWorldObject(0, sign);
}

void MountainGenerator::dressRooms() {
  std::vector<DungeonRoom>& rooms = mMountain.dungeon.rooms;
  const std::vector<int> order = mRandom->shuffledRange(0, static_cast<int>(rooms.size()) - 1);
  static const ResourceID kSmallPortcullis = GetResourceID("wo/portcullis_small");
  static const ResourceID kRoundFire = GetResourceID("wo/portcullis_round_fire");
  static const ResourceID kRoundTorch = GetResourceID("wo/portcullis_round_torch");
  const auto place = [this](ResourceID type, int x, int y) {
    WorldObjectInfo object = MakeWorldObject(type, x, y, 0, 0, 1);
    object.attachX = 0;
    object.attachY = 0;
    if (canPlaceWorldObject(1, object).ok) insertWorldObject(1, object);
  };
  const auto insertAll = [this](const std::vector<WorldObjectInfo>& objects) {
    for (const WorldObjectInfo& object : objects) insertWorldObject(object.layer, object);
  };

  for (const int index : order) {
    const DungeonRoom& room = rooms[static_cast<std::size_t>(index)];
    const RoomState& s = mRoomStates[static_cast<std::size_t>(index)];
    const sf::IntRect& r = room.rect;
    const int x = r.left, y = r.top, w = r.width, h = r.height;

    if (s.marked) {
      if (s.raisedA) buildRampRight(x + w - 4, x + w - 1, y - h + 1, s.raisedRowA);
      if (s.raisedB && (!s.raisedA || w < 7)) buildRampLeft(x, x + 3, y - h + 1, s.raisedRowB);
    }

    int deco = 0;
    switch (s.type) {
      case 1:
        insertAll(Furnish(*this, r, 15, 1));
        if (mRandom->uniform() < 0.5) deco = 1;
        break;
      case 2:
      case 3: {
        if (s.marked) break;
        placeCornerBraces(room, s.upperRoom);
        bool side = false;
        for (const DungeonRoomLink& link : room.links) side = side || (link.open && (link.side == 2 || link.side == 3));
        if (side) {
          insertAll(Furnish(*this, r, s.upperRoom ? 2 : 5, 1));
        } else {
          insertAll(Furnish(*this, r, s.upperRoom ? 1 : 3, 1));
        }
        break;
      }
      case 4: {
        placeCornerBraces(room, s.upperRoom);
        const int option = mRandom->uniform() < 0.66 ? 1 : 0;
        insertAll(Furnish(*this, r, s.upperRoom ? 1 : 3, option));
        deco = mRandom->uniform() < 0.5 ? 1 : 3;
        break;
      }
      case 8:
        placeCornerBraces(room, s.upperRoom);
        furnishShop(room);
        if (mRandom->uniform() < 0.75) deco = 1;
        break;
      case 0:
      case 5:
      case 6:
      case 7:
      case 9:
        if (mRandom->uniform() < 0.66) deco = 2;
        break;
      default:
        break;
    }

    if (mRandom->uniform() < 0.2) {
      const bool big = mRandom->uniform() >= 0.8;
      const int n = big ? mRandom->uniformInt(16, 24) : mRandom->uniformInt(1, 5);
      const sf::IntRect inner = GrowRect(r, -1);
      for (int i = 0; i < n; ++i) {
        const int px = mRandom->uniformInt(inner.left, inner.left + inner.width - 1);
        const int py = mRandom->uniformInt(inner.top - inner.height, inner.top);
        const int direction = mRandom->uniformInt(0, 3);
        const int cells[4][2] = {{px, y}, {px, y - h}, {x + w, py}, {x, py}};
        const int cx = cells[direction][0];
        const int cy = cells[direction][1];
        if (mBlocks.at(cx, cy).foreground.type != 0) SetForeground(mBlocks, cx, cy, Block(20));
      }
    }

    const int cx = (2 * x + w - 1) / 2;
    const int f = y - h + 1;
    const int cy = (y - h + 1 + y) / 2;
    if (deco == 1) {
      const bool a = mRandom->uniform() < 0.75;
      const bool b = mRandom->uniform() < 0.75;
      placeRoomTorches(room, b, a);
      if (w > 6 && mRandom->uniform() < 0.5) place(kSmallPortcullis, cx, f);
    } else if (deco == 3) {
      if (w > 6 && mRandom->uniform() < 0.33) place(kSmallPortcullis, cx, f);
      if (w % 2 == 1) {
        place(mRandom->uniformInt(0, 1) == 0 ? kRoundFire : kRoundTorch, cx, cy);
      } else if (w > 5) {
        const ResourceID kind = mRandom->uniformInt(0, 1) == 0 ? kRoundFire : kRoundTorch;
        place(kind, cx - 1, cy);
        place(kind, cx + 2, cy);
      }
    } else if (deco == 2) {
      const int count = mRandom->uniformInt(1, 6);
      PlaceBluecaps(*this, mBlocks, *mRandom, std::max(w, h), count, x + w / 2, y - h / 2);
    }
  }

  // Hanging lamps anywhere a back wall shows.
  std::vector<sf::Vector2<int>> cells;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      const BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground.type == 0 && cell.background.type != 0) cells.emplace_back(x, y);
    }
  }
  mRandom->shuffle(cells);
  static const ResourceID kLamp = GetResourceID("wo/hanging_lamp");
  const int k = std::min(mRandom->uniformInt(4, 8), static_cast<int>(cells.size()));
  for (int i = 0; i < k; ++i) {
    const sf::Vector2<int> c = cells[static_cast<std::size_t>(i)];
    std::vector<sf::Vector2<int>> spots = FindPlacementPositions(mBlocks, sf::IntRect(c.x - 16, c.y + 8, 32, 16), false,
                                                                 1, false, false, 0, 1, -1, 0, 3, 2);
    mRandom->shuffle(spots);
    const int m = std::min(mRandom->uniformInt(2, 6), static_cast<int>(spots.size()));
    for (int j = 0; j < m; ++j) {
      const sf::Vector2<int> p = spots[static_cast<std::size_t>(j)];
      WorldObjectInfo lamp = MakeWorldObject(kLamp, p.x, p.y, p.x, p.y + 1, 0);
      if (canPlaceWorldObject(0, lamp).ok) insertWorldObject(0, lamp);
    }
  }
}

std::pair<bool, WorldObjectInfo> MountainGenerator::placeStone(Array2D<BlockData>& grid, Random& random, int x, int y) {
  if (random.noise(0.05 * x, 0.05 * y, 0.0) > 0.0) return {false, {}};
  if (!grid.at(x, y).empty()) return {false, {}};
  if (!IsSolidFull(grid.at(x, y - 1).foreground.type)) return {false, {}};
  static const ResourceID kStone = GetResourceID("wo/stone");
  const WOInfo* info = GetWOInfo(kStone);
  TQ_CHECK(info != nullptr);
  if (info == nullptr) return {false, {}};
  WorldObjectInfo stone = MakeWorldObject(kStone, x, y, x, y - 1, 2);
  const int count = static_cast<int>(info->sprites.size());
  int index = 0;
  if (random.uniform() > 0.25) {
    index = random.uniformInt(0, 1);
  } else {
    index = random.uniformInt(0, count - 1);
  }
  // A list shorter than two would put the first pick outside it.
  if (count > 0) stone.sprite = info->sprites[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
  return {true, stone};
}

void MountainGenerator::hangCeilingRocks() {
  for (const DungeonRoom& room : mMountain.dungeon.rooms) {
    if (room.kind != 2 && room.kind != 4) continue;
    const int x = room.rect.left, y = room.rect.top, w = room.rect.width, h = room.rect.height;
    std::vector<sf::Vector2<int>> spots;
    for (int c = x - 1; c <= x + w; ++c) {
      for (int u = y - h; u <= y; u += 3) {
        if (!isOpenCell(c, u)) continue;
        for (int j = u; j <= y + 2; ++j) {
          if (!isOpenCell(c, j)) break;
          if (!isOpenCell(c, j + 1)) {
            const sf::Vector2<int> spot(c, j);
            if (std::find(spots.begin(), spots.end(), spot) == spots.end()) spots.push_back(spot);
            break;
          }
        }
      }
    }
    std::vector<sf::Vector2<int>> below;
    for (const sf::Vector2<int>& spot : spots) {
      if (mBlocks.at(spot.x, spot.y).foreground.type == 197) continue;
      const int k = mRandom->uniformInt(1, 3);
      const int m = k == 1 ? 1 : mRandom->uniformInt(2, 4);
      for (int column = spot.x - k / 2; column < spot.x - k / 2 + k; ++column) {
        for (int row = spot.y - m + 1; row <= spot.y; ++row) SetForeground(mBlocks, column, row, Block(197));
        below.emplace_back(column, spot.y - m);
      }
    }
    for (const sf::Vector2<int>& b : below) {
      if (!(mRandom->noise(0.1 * b.x, 0.1 * b.y, 0.11) > 0.3)) continue;
      const int n = mRandom->uniformInt(1, 5);
      for (int row = b.y; row > b.y - n && mBlocks.at(b.x, row).empty(); --row) {
        SetForeground(mBlocks, b.x, row, Block(row == b.y - n + 1 ? 173 : 172));
      }
    }
    ScatterCallback stone = [this](Array2D<BlockData>& grid, Random& random, unsigned sx, unsigned sy) {
      return placeStone(grid, random, static_cast<int>(sx), static_cast<int>(sy));
    };
    const ScatterObjects found =
        Scatter(mBlocks, *mRandom, static_cast<unsigned>(std::max(x, 0)), static_cast<unsigned>(std::max(x + w, 0)),
                static_cast<unsigned>(std::max(y - h, 0)), static_cast<unsigned>(std::max(y, 0)), 1.5, 0.5, stone);
    for (WorldObjectInfo object : found.objects) {
      object.layer = 2;
      insertWorldObject(2, object);
    }
  }
}

std::vector<sf::Vector2<int>> MountainGenerator::addRoomSnow() {
  std::vector<sf::Vector2<int>> rim;
  for (std::size_t i = 0; i < mMountain.dungeon.rooms.size(); ++i) {
    const RoomState& state = mRoomStates[i];
    if (!state.upperRoom) continue;
    const DungeonRoom& room = mMountain.dungeon.rooms[i];
    const int x = room.rect.left, y = room.rect.top, w = room.rect.width, h = room.rect.height;
    const double chance = state.heightFraction;
    std::vector<sf::Vector2<int>> patches;
    for (int c = x - 2; c <= x + w + 1; ++c) {
      for (int r = y - h + 1; r <= y + 1; r += 4) {
        if (mRandom->noise(0.2 * c, 0.17 * r, 0.3) > 0.2) break;
        if (isSolidCell(c, r - 1) && mBlocks.at(c, r).empty()) {
          if (mRandom->uniform() <= chance) {
            patches.emplace_back(c, r);
            break;
          }
        }
      }
    }
    for (int c = x - 2; c <= x + w + 1; ++c) {
      for (int r = y - h - 2; r <= y + 1; ++r) {
        if (!(mRandom->noise(0.5, 0.1 * c, 0.1 * r) > 0.5 - 0.6 * chance)) continue;
        if (!mBlocks.inBounds(c, r) || IsRockWall(mBlocks.at(c, r).foreground.type)) rim.emplace_back(c, r);
      }
    }
    for (const sf::Vector2<int>& spot : patches) {
      int row = -1;
      for (int r = spot.y; r > 0; --r) {
        if (isSolidCell(spot.x, r - 1) && mBlocks.at(spot.x, r).empty()) {
          row = r;
          break;
        }
      }
      if (row < 0) continue;
      if (isLayerOccupied(0, spot.x, spot.y) || isLayerOccupied(1, spot.x, spot.y)) continue;
      if (mRandom->noise(0.3 * spot.y, 0.3 * spot.x, 2.3) > 0.2) {
        SetForeground(mBlocks, spot.x, row, Block(kSnow));
      } else {
        SetForeground(mBlocks, spot.x, row, WithVariant(kIce, mRandom->uniformInt(0, 3)));
      }
      if (mBlocks.at(spot.x, row + 1).empty()) PlaceSnowCover(mBlocks, *mRandom, spot.x, row + 1);
    }
  }
  return rim;
}

void MountainGenerator::growIce(const std::vector<sf::Vector2<int>>& cells) {
  struct Icicle {
    int x;
    int y;
    int n;
    bool upward;
  };
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  std::vector<sf::Vector2<int>> list = cells;
  mRandom->shuffle(list);
  std::vector<Icicle> icicles;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const sf::Vector2<int> start = *it;
    if (!mBlocks.inBounds(start.x, start.y)) {
      TQ_LOG(WARN) << "Bad cave position: " << start.x << "," << start.y;
      continue;
    }
    if (!IsRockWall(mBlocks.at(start.x, start.y).foreground.type)) continue;
    std::deque<sf::Vector2<int>> queue{start};
    while (!queue.empty()) {
      const sf::Vector2<int> p = queue.front();
      queue.pop_front();
      const bool free = mBlocks.at(p.x, p.y).empty() && !isLayerOccupied(0, p.x, p.y);
      bool go = mRandom->uniform() > 0.9;
      if (go && !IsRockWall(mBlocks.at(p.x, p.y).foreground.type)) go = free && mRandom->uniform() > 0.5;
      if (go) {
        if (mBlocks.at(p.x, p.y + 1).empty() && mRandom->uniform() < 0.7) {
          icicles.push_back({p.x, p.y + 1, mRandom->uniformInt(1, 4), true});
        }
        if (mBlocks.at(p.x, p.y - 1).empty() && mRandom->uniform() < 0.7) {
          icicles.push_back({p.x, p.y - 1, mRandom->uniformInt(1, 4), false});
        }
        SetForeground(mBlocks, p.x, p.y, WithVariant(kIce, mRandom->uniformInt(0, 3)));
        if (mBlocks.at(p.x, p.y + 1).empty()) PlaceSnowCover(mBlocks, *mRandom, p.x, p.y + 1);
        if (mRandom->uniform() > 0.75) {
          queue.clear();
        } else {
          if (p.x > 0) queue.emplace_back(p.x - 1, p.y);
          if (p.x < width - 1) queue.emplace_back(p.x + 1, p.y);
          if (p.y > 0) queue.emplace_back(p.x, p.y - 1);
          if (p.y < height - 1) queue.emplace_back(p.x, p.y + 1);
        }
      }
      mRandom->shuffle(queue);
    }
  }
  mRandom->shuffle(icicles);
  for (const Icicle& icicle : icicles) {
    for (int i = 0; i < icicle.n; ++i) {
      const int py = icicle.upward ? icicle.y + i : icicle.y - i;
      const std::uint16_t type = mBlocks.at(icicle.x, py).foreground.type;
      if (GetBlockInfo(type, true).collision != COLLISION_TYPE_NONE) break;
      const int t = std::max(0, i - icicle.n + 4);
      SetForeground(mBlocks, icicle.x, py, icicle.upward ? WithVariant(108, 3 - t) : WithVariant(107, t));
    }
  }
}

bool MountainGenerator::placeShaftBlock(int x, int y) {
  if (!mBlocks.inBounds(x, y) || !mBlocks.at(x, y).empty()) return false;
  mBlocks.at(x, y).writeForeground(Block(134));
  return true;
}

bool MountainGenerator::placeVineSegment(int x, int y, bool tip, bool force) {
  if (!mBlocks.inBounds(x, y)) return false;
  if (!mBlocks.at(x, y).empty() && !force) return false;
  const Block block = tip ? WithVariant(173, mRandom->uniformInt(0, 1)) : WithVariant(172, mRandom->uniformInt(0, 3));
  mBlocks.at(x, y).writeForeground(block);
  return true;
}

void MountainGenerator::dressOpenings() {
  const Dungeon& dungeon = mMountain.dungeon;
  const auto roomAt = [&](int x, int y) -> const DungeonRoom* {
    if (!dungeon.roomIds.inBounds(x, y)) return nullptr;
    const int id = dungeon.roomIds.at(x, y);
    if (id < 0 || id >= static_cast<int>(dungeon.rooms.size())) return nullptr;
    return &dungeon.rooms[static_cast<std::size_t>(id)];
  };
  static const ResourceID kDoor = GetResourceID("wo/door_wooden");
  for (const DungeonDoor& opening : dungeon.doors) {
    const int x = opening.x;
    const int y = opening.y;
    if (opening.inWall != 0) {
      for (int row = y; row <= y + 3; ++row) {
        for (const int column : {x, x - 1, x + 1}) {
          if (dungeon.cells.inBounds(column, row) && mBlocks.inBounds(column, row)) {
            mBlocks.at(column, row).writeForeground(Block());
          }
        }
      }
      const DungeonRoom* left = roomAt(x - 1, y);
      const DungeonRoom* right = roomAt(x + 1, y);
      const double u = mRandom->uniform();
      if (u > 0.25 && left != nullptr && right != nullptr && left->kind == 1 && right->kind == 1) {
        const bool below = canAttach(x, y, 0, -1, 0);
        const bool above = canAttach(x, y + 3, 0, 1, 0);
        if (below && above) {
          WorldObjectInfo door = MakeWorldObject(kDoor, x, y, x, y - 1, 0);
          clearAroundWorldObject(0, door, 0);
          insertWorldObject(0, door);
        }
      }
      continue;
    }
    const DungeonRoom* room = roomAt(x, y - 1);
    if (room == nullptr) continue;
    if (room->kind == 1) {
      if (mRandom->uniform() >= 0.1) {
        int n = 1;
        for (int row = y - 1; n < 32; --row) {
          const BlockData& cell = mBlocks.at(x, row);
          if (!cell.empty() || (cell.background.type != 0 && cell.background.type != 12)) break;
          ++n;
        }
        const int o = n < 5 ? 2 : n - 2;
        const int lo = o / 4 >= 3 ? o / 4 : 2;
        const int k = mRandom->uniformInt(lo, o);
        for (int t = 0; t < k; ++t) {
          if (!placeShaftBlock(x, y - t)) break;
        }
      }
    } else if (room->kind == 2) {
      if (mRandom->uniform() >= 0.1) {
        int l = 1;
        for (int row = y - 1; l < 32 && mBlocks.at(x, row).empty(); --row) ++l;
        const int hi = l < 9 ? 4 : l - 4;
        const int lo = std::max(hi / 4, 4);
        for (const int c : {x + 2, x + 1, x - 1, x - 2}) {
          if (!(mRandom->uniform() >= 0.16)) continue;
          const int len = mRandom->uniformInt(lo, hi);
          if (!mBlocks.at(c, y - 1).empty() || mBlocks.at(c, y).empty()) continue;
          for (int d = 0; d < len; ++d) {
            if (!placeVineSegment(c, y - 1 - d, d == len - 1, false)) {
              placeVineSegment(c, y - 1 - d, true, true);
              break;
            }
          }
        }
      }
    }
  }
}

void MountainGenerator::laySnowKind(Array2D<BlockData>& grid, int x, int y, Random& random) {
  switch (snowKindAt(x, y)) {
    case 1:
      SetForeground(grid, x, y, WithVariant(kIce, random.uniformInt(0, 3)));
      break;
    case 3:
      for (int c = x - 1; c <= x + 1; ++c) {
        if (grid.at(c, y).foreground.type == 0) SetForeground(grid, c, y, WithVariant(kIce, random.uniformInt(0, 3)));
      }
      break;
    default:
      SetForeground(grid, x, y, Block(kSnow));
      break;
  }
}

void MountainGenerator::driftSnowFromOpening(Array2D<BlockData>& grid, int cx, int cy, bool opensRight,
                                             Random& random) {
  const int d = opensRight ? 1 : -1;
  int b = 0, t = 0;
  int i = 0;
  bool met = false;
  for (i = 0; i < 48; ++i) {
    const int e = cx + d * i;
    bool outside = false;
    int k = 0;
    for (int row = cy; k < 32; ++row) {
      const BlockData& cell = grid.at(e, row);
      if (!cell.empty()) break;
      if (cell.background == Block()) {
        outside = true;
        break;
      }
      ++k;
    }
    int m = 0;
    if (!outside) {
      for (int row = cy; m < 32; --row) {
        const BlockData& cell = grid.at(e, row);
        if (!cell.empty()) break;
        if (cell.background == Block()) {
          outside = true;
          break;
        }
        ++m;
      }
    }
    if (k >= 32 || m >= 32) return;
    if (outside) {
      met = true;
      break;
    }
    b = cy - m + 1;
    t = cy + k - 1;
  }
  if (!met) return;

  int f = opensRight ? cx + i - 1 : cx - i + 1;
  const int limit = opensRight ? std::max(cx + i - 9, cx) : std::min(cx - i + 9, cx);
  int lowering = 0;
  while (opensRight ? f > limit : f < limit) {
    const int j = (b + t) / 2;
    int count = 0;
    for (int row = j; row <= t - lowering && grid.inBounds(f, row) && count < 32; ++row, ++count) {
      const BlockData& cell = grid.at(f, row);
      if (random.noise(0.3 * f, 0.3 * row, 0.3) > -0.5 && (cell.empty() || cell.foreground.type == kCover)) {
        laySnowKind(grid, f, row, random);
        PlaceSnowCover(grid, random, f, row + 1);
      }
    }
    count = 0;
    for (int row = j - 1; grid.inBounds(f, row) && count < 31; --row, ++count) {
      const BlockData& cell = grid.at(f, row);
      if (random.noise(0.3 * f, 0.3 * row, 0.3) <= -0.5) break;
      if (!cell.empty() && cell.foreground.type != kCover) break;
      random.uniform();
      if (random.noise(0.2 * f, 0.2 * row, 0.0) > -0.1) {
        SetForeground(grid, f, row, WithVariant(kIce, random.uniformInt(0, 3)));
      } else {
        SetForeground(grid, f, row, Block(kSnow));
      }
      PlaceSnowCover(grid, random, f, row + 1);
    }
    lowering += random.uniformInt(1, 2);
    f += opensRight ? -1 : 1;
  }
}

void MountainGenerator::addSnowAndIcicles() {
  static const ResourceID kStalactite = GetResourceID("wo/icicle_stalactite");
  static const ResourceID kStalagmite = GetResourceID("wo/icicle_stalagmite");
  const auto spotAgainst = [this](int x, int y) {
    const std::uint16_t type = mBlocks.at(x, y).foreground.type;
    return type != 0 && GetBlockInfo(type, true).collision == COLLISION_TYPE_FULL && type != 107 && type != 108;
  };
  for (const DungeonRoom& room : mMountain.dungeon.rooms) {
    const int x = room.rect.left, y = room.rect.top, w = room.rect.width, h = room.rect.height;
    if (y - h <= 64) continue;
    const double f = std::clamp(y / 96.0, 0.0, 1.0);
    double snowChance = 0.05 * f;
    double icicleBase = 0.75;
    if (room.edge && room.extended && mRandom->uniform() < 0.66) {
      driftSnowFromOpening(mBlocks, x + w / 2, y - h / 2, room.edgeRight, *mRandom);
      snowChance = 0.5;
      icicleBase = 0.95;
    }
    const double icicleChance = 0.6 * icicleBase;

    if (mRandom->uniform() <= snowChance) {
      for (int c = x; c <= x + w - 1; ++c) {
        const int l = mRandom->uniformInt(1, 2);
        for (int r = y - h + 1; r <= y - h + l; ++r) {
          if (mBlocks.at(c, r).foreground.type == 0) laySnowKind(mBlocks, c, r, *mRandom);
        }
        const int top = y - h + 1 + l;
        if (mBlocks.inBounds(c, top) && mBlocks.at(c, top).foreground.type == 0) {
          PlaceSnowCover(mBlocks, *mRandom, c, top);
        }
      }
    }

    if (mRandom->uniform() <= icicleChance) {
      const int n = FloorToInt(w * f);
      std::vector<sf::Vector2<int>> hanging;
      for (int i = 0; i < n; ++i) {
        const int px = mRandom->uniformInt(x, x + w - 1);
        const int py = mRandom->uniformInt(y - h + 1, y);
        for (int k = 0; k <= 3; ++k) {
          if (mBlocks.at(px, py + k - 1).foreground.type == 0 && spotAgainst(px, py + k)) {
            const sf::Vector2<int> spot(px, py + k - 1);
            if (std::find(hanging.begin(), hanging.end(), spot) == hanging.end()) hanging.push_back(spot);
            break;
          }
        }
      }
      for (const sf::Vector2<int>& spot : hanging) {
        WorldObjectInfo icicle = MakeWorldObject(kStalactite, spot.x, spot.y, 0, 0, 0);
        insertWorldObject(0, icicle);
      }
      std::vector<sf::Vector2<int>> standing;
      for (int i = 0; i < n; ++i) {
        const int px = mRandom->uniformInt(x, x + w - 1);
        const int py = mRandom->uniformInt(y - h + 1, y);
        for (int k = 0; k <= 3; ++k) {
          if (mBlocks.at(px, py - k + 1).foreground.type == 0 && spotAgainst(px, py - k)) {
            const sf::Vector2<int> spot(px, py - k + 1);
            if (std::find(standing.begin(), standing.end(), spot) == standing.end()) standing.push_back(spot);
            break;
          }
        }
      }
      for (const sf::Vector2<int>& spot : standing) {
        WorldObjectInfo icicle = MakeWorldObject(kStalagmite, spot.x, spot.y, 0, 0, 0);
        insertWorldObject(0, icicle);
      }
    }
  }
}

}  // namespace tq
