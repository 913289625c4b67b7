// The dressing passes of the tower's rooms: wall decorations, paintings and
// windows, ceiling supports, carpets, candles, candlesticks, torches and the
// obelisks on the roof corners.

#include <initializer_list>
#include <utility>

#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/rooms/castletower_builder.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq::castle_tower {

void TowerBuilder::decorate(const TowerRoom& room) {
  const int x = room.x;
  const int y = room.y;
  const int w = room.width;
  const int floorRow = y - room.height;

  int flags = U(0, 1) == 0 ? 0x01 : 0x02;
  if (u() < 0.5) flags |= 0x10;
  if (room.kind == TowerRoomKind::Hall || room.kind == TowerRoomKind::Storey ||
      room.kind == TowerRoomKind::TopStorey) {
    if (u() < 0.5) flags |= U(0, 1) == 0 ? 0x20 : 0x40;
    // Panelling and a window do not go together: such a room keeps only a
    // painting.
    if ((flags & 0x02) != 0 && (flags & 0x40) != 0) flags = 0x20;
  }
  if (u() < 0.5) flags |= 0x80;

  if ((flags & 0x01) != 0) {
    for (int c = x; c <= x + w; ++c) {
      if (wallIs(c, y - 1, mIds.wall)) setWall(c, y - 1, mIds.decorativeWall, U(0, 3));
      if (wallIs(c, y - 2, mIds.wall)) setWall(c, y - 2, mIds.friezeWall, U(0, 3));
    }
  }
  if ((flags & 0x02) != 0) {
    for (int c = x; c <= x + w; ++c) {
      for (int r = y; r >= y - 3; --r) {
        if (wallIs(c, r, mIds.wall)) setWall(c, r, mIds.woodWall);
      }
      if (wallIs(c, y - 4, mIds.wall)) setWall(c, y - 4, mIds.woodZigzagWall);
    }
  }
  if ((flags & 0x10) != 0) {
    for (int c = x; c <= x + w; ++c) {
      for (int r = floorRow + 3; r <= floorRow + 4; ++r) {
        if (wallIs(c, r, mIds.wall)) setWall(c, r, mIds.columnWall);
      }
      if (wallIs(c, floorRow + 5, mIds.wall)) {
        SetRandomVariant(mRandom, setWall(c, floorRow + 5, mIds.stripWall), false);
      }
    }
  }
  if ((flags & 0x20) != 0) {
    const int mid = (x + (x + w)) / 2;
    if (w <= 10) {
      mGen.insertWorldObject(1, MakeWorldObject(mObjects.painting, mid, y - 4, mid, y - 4, 1));
    } else {
      const int left = w % 2 != 0 ? mid - 3 : mid - 2;
      mGen.insertWorldObject(1, MakeWorldObject(mObjects.painting, left, y - 4, left, y - 4, 1));
      mGen.insertWorldObject(1, MakeWorldObject(mObjects.painting, mid + 2, y - 4, mid + 2, y - 4, 1));
    }
  }
  if ((flags & 0x40) != 0) {
    const int wx = x + w / 2;
    WorldObjectInfo window = MakeWorldObject(mObjects.window, wx, y - 4, wx, y - 4, 1);
    mGen.updateBlockSpan(window);
    if (mGen.hasBackground(wx, y - 4)) {
      for (int i = 0; i < window.spanWidth; ++i) {
        for (int k = 0; k < window.spanHeight; ++k) {
          setWall(wx + window.spanX + i, y - 4 + window.spanY - window.spanHeight + k, mIds.wall);
        }
      }
      mGen.clearAroundWorldObject(1, window, 0);
      mGen.insertWorldObject(1, window);
    }
  }
  if ((flags & 0x80) != 0) {
    auto solid = [&](int cx, int cy) { return !empty(cx, cy); };
    if (mGen.hasBackground(x, y - 1) && mGen.hasBackground(x + 1, y - 1) && mGen.hasBackground(x + 1, y) &&
        solid(x - 1, y - 1) && solid(x - 1, y) && solid(x, y + 1) && solid(x + 1, y + 1)) {
      clearForeground(x, y);
      mGen.insertWorldObject(1, MakeWorldObject(mObjects.supportLeft, x, y - 1, x, y - 1, 1));
    }
    const int r = x + w - 1;
    if (mGen.hasBackground(r - 1, y - 1) && mGen.hasBackground(r, y - 1) && mGen.hasBackground(r, y) &&
        solid(r + 1, y - 1) && solid(r + 1, y) && solid(r - 1, y + 1) && solid(r, y + 1)) {
      clearForeground(r, y);
      mGen.insertWorldObject(1, MakeWorldObject(mObjects.supportRight, r - 1, y - 1, r - 1, y - 1, 1));
    }
  }
}

void TowerBuilder::layCarpet(const TowerRoom& room) {
  const int floorRow = room.y - room.height;
  for (int c = room.x; c <= room.x + room.width; ++c) {
    if (!empty(c, floorRow + 1)) continue;
    const BlockInfo& floor = GetBlockInfo(mBlocks.at(c, floorRow).foreground.type, true);
    if (floor.collision == COLLISION_TYPE_FULL && !floor.isSloped()) setForeground(c, floorRow + 1, mIds.carpet);
  }
}

void TowerBuilder::placeLights(const TowerRoom& room) {
  const int x = room.x;
  const int w = room.width;
  const int f = room.y - room.height;

  const bool candles = u() < 0.8;
  if (candles) {
    // A gilded block in a graystone wall carrying a shelf with a candle.
    for (const auto& [wallColumn, shelfColumn] : {std::pair{x - 1, x}, std::pair{x + w, x + w - 1}}) {
      if (!BlocksMatch(mBlocks.at(wallColumn, f + 5).foreground.type, mIds.graystone, true)) continue;
      setForeground(wallColumn, f + 5, mIds.goldDecorative);
      if (!empty(shelfColumn, f + 5)) continue;
      setForeground(shelfColumn, f + 5, mIds.goldShelf);
      WorldObjectInfo candle = MakeWorldObject(mObjects.candle, shelfColumn, f + 6, shelfColumn, f + 6, 1);
      if (mGen.canPlaceWorldObject(1, candle).ok) mGen.insertWorldObject(1, candle);
    }
  }
  const bool sticks = w >= 7 && u() < 0.5;
  // The cap is looked at once per room, so a room may take the count from 3
  // to 5.
  if (sticks && mCandlesticks < 4) {
    for (int c : {x + 2, x + w - 2}) {
      WorldObjectInfo stick = MakeWorldObject(mObjects.candlestick, c, f + 1, c, f, 0);
      if (!mGen.canPlaceWorldObject(0, stick).ok) continue;
      mGen.insertWorldObject(0, stick);
      ++mCandlesticks;
    }
  }
  if (candles || sticks) PlaceTorches(mGen, Rect(room), true, true, u() < 0.6, ResourceID(), ResourceID());
}

void TowerBuilder::placeObelisks(const TowerRoom& room) {
  if (u() >= 0.8) return;
  for (int c : {room.x - 1, room.x + room.width}) {
    const int r = room.y + 2;
    if (mGen.canAttach(c, r, 0, -1, 0)) mGen.insertWorldObject(0, MakeWorldObject(mObjects.obelisk, c, r, c, r - 1, 0));
  }
}

}  // namespace tq::castle_tower
