#include "tq/generator/rooms/castletower.h"

#include <algorithm>
#include <utility>

#include <SFML/System/Vector2.hpp>

#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/rooms/castletower_builder.h"
#include "tq/generator/rooms/roomshell.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace castle_tower {

const TowerBlocks& Blocks() {
  static const TowerBlocks blocks;
  return blocks;
}

const TowerObjects& Objects() {
  static const TowerObjects objects;
  return objects;
}

bool IsGround(const Block& block) { return GetBlockInfo(block.type, true).soilType != SoilType::NONE; }

const TowerRoom& TowerBuilder::firstHall() const {
  for (const TowerRoom& room : mRooms) {
    if (room.kind == TowerRoomKind::Hall) return room;
  }
  return mRooms.front();
}

// Moves the room by up to 15 rows to where its interior holds the fewest
// blocks and its floor row the most; downwards first, the first best wins.
void TowerBuilder::fitToTerrain(TowerRoom& room) const {
  auto score = [&](int o) {
    int s = 0;
    const int top = room.y + o;
    for (int c = room.x; c < room.x + room.width; ++c) {
      for (int r = top - room.height + 1; r <= top; ++r) s += empty(c, r) ? 0 : 1;
      s -= empty(c, top - room.height) ? 0 : 1;
    }
    return s;
  };
  int best = 0;
  int bestScore = score(0);
  for (int sign : {-1, 1}) {
    for (int step = 0; step <= 15; ++step) {
      const int o = sign * step;
      const int s = score(o);
      if (s < bestScore) {
        best = o;
        bestScore = s;
      }
    }
  }
  room.y += best;
}

void TowerBuilder::chooseBeam(TowerRoom& room) {
  room.hasBeam = room.height > 8;
  if (!room.hasBeam) return;
  const int m = room.width >= 8 ? 4 : 2;
  room.beamX = U(room.x + m, room.x + room.width - m);
  room.beamY = room.y - room.height / 2 + U(-2, 2);
  room.beamDirection = U(0, 1) == 0 ? -1 : 1;
}

std::vector<TowerRoom> TowerBuilder::build(int x, int y) {
  // Sizes.
  int a = U(8, 16);
  if (a % 2 == 0) a += 1;
  const int storeyHeight = 2 * U(3, 5);
  int storeys = U(1, 4);
  if (y + storeys * storeyHeight + 2 * storeyHeight >= mBlocks.height() - 10) storeys = 1;
  const int hallWidth = U(2, 4) + a;
  const int hallX = x - hallWidth / 2;
  const int leftWidth = U(6, 10);
  const int rightWidth = U(6, 10);
  const int leftHeight = U(8, 24);
  const int d = U(6, 12);
  int rightHeight = u() >= 0.5 ? leftHeight + d : leftHeight - d;
  rightHeight = std::max(rightHeight, 6);

  auto room = [](TowerRoomKind kind, int rx, int ry, int w, int h) {
    TowerRoom r;
    r.kind = kind;
    r.x = rx;
    r.y = ry;
    r.width = w;
    r.height = h;
    return r;
  };
  mRooms.push_back(room(TowerRoomKind::Hall, hallX, y + 2 * storeyHeight, hallWidth, 2 * storeyHeight));
  mRooms.push_back(room(TowerRoomKind::LeftWing, hallX - leftWidth - 1, y + leftHeight, leftWidth, leftHeight));
  mRooms.push_back(room(TowerRoomKind::RightWing, hallX + hallWidth + 1, y + rightHeight, rightWidth, rightHeight));

  for (TowerRoom& ground : mRooms) fitToTerrain(ground);

  // Storeys: each one's floor is the ceiling of the room below.
  int base = firstHall().y;
  for (int i = 0; i < storeys; ++i) {
    base += storeyHeight + 1;
    const bool top = i == storeys - 1;
    mRooms.push_back(room(top ? TowerRoomKind::TopStorey : TowerRoomKind::Storey, hallX, base, hallWidth,
                          top ? std::max(storeyHeight, 8) : storeyHeight));
  }

  for (TowerRoom& r : mRooms) {
    if (r.kind == TowerRoomKind::Hall) chooseBeam(r);
  }

  for (TowerRoom& r : mRooms) buildShell(r);
  for (TowerRoom& r : mRooms) buildOpenings(r);
  for (const TowerRoom& r : mRooms) {
    if (r.kind == TowerRoomKind::LeftWing || r.kind == TowerRoomKind::RightWing) buildSupports(r);
  }
  if (u() < 0.28) digRuinHoles(mRooms);
  for (const TowerRoom& r : mRooms) decorate(r);
  for (const TowerRoom& r : mRooms) layCarpet(r);
  for (const TowerRoom& r : mRooms) placeLights(r);
  for (const TowerRoom& r : mRooms) placeObelisks(r);
  return std::move(mRooms);
}

// ---- Shells ----

void TowerBuilder::buildShell(TowerRoom& room) {
  switch (room.kind) {
    case TowerRoomKind::Hall:
      BuildRoomShell(Rect(room), mBlocks, mRandom, 0);
      if (room.hasBeam) {
        int c = room.beamX;
        for (int i = 0; i < 100 && empty(c, room.beamY); ++i, c += room.beamDirection) {
          setForeground(c, room.beamY, mIds.decorative);
        }
      }
      return;
    case TowerRoomKind::LeftWing: {
      const TowerRoom& hall = firstHall();
      const int hallFloor = hall.y - hall.height + 1;
      const int wingFloor = room.y - room.height + 1;
      if (wingFloor < hallFloor) {
        // A flight up to the hall's door, and a top high enough for it.
        const int k = hallFloor - wingFloor;
        BuildStairs({room.x + room.width - k, hallFloor, k, k}, mBlocks, 1, mIds.graystone, mIds.step);
        if (room.y < hallFloor + 5) {
          room.height += hallFloor + 5 - room.y;
          room.y = hallFloor + 5;
        }
      }
      BuildRoomShell(Rect(room), mBlocks, mRandom, 0);
      return;
    }
    case TowerRoomKind::RightWing:
      buildRightWing(room);
      return;
    case TowerRoomKind::TopStorey:
      if (room.width >= 11 && room.height >= 6 && u() >= 0.2) {
        const int left = room.x - 1;
        const int right = room.x + room.width;
        buildArchGallery(left, room.y - 5, room.width - 10);
        for (int r = room.y - 6; r >= room.y - room.height; --r) {
          setForeground(left, r, mIds.graystone);
          setForeground(right, r, mIds.graystone);
          for (int c = left; c <= right; ++c) setWall(c, r, mIds.wall);
        }
      } else {
        BuildRoomShell(Rect(room), mBlocks, mRandom, 0);
      }
      return;
    case TowerRoomKind::Storey:
      BuildRoomShell(Rect(room), mBlocks, mRandom, 0);
      return;
  }
}

// No ceiling: a roof falling to the right over the room's upper rows, and a
// right wall that starts below it.
void TowerBuilder::buildRightWing(const TowerRoom& room) {
  const int x = room.x;
  const int y = room.y;
  const int w = room.width;
  const int h = room.height;
  const int slopeRows = std::min(h / 4 * 4, 12);
  const int eaves = w - slopeRows / 4;
  for (int c = x - 1; c <= x + eaves + 1; ++c) setForeground(c, y + 1, mIds.floor, U(0, 3));
  for (int k = 0; k < slopeRows; ++k) {
    const int r = y - k;
    for (int c = x - 1; c <= x + eaves + k / 4; ++c) setWall(c, r, mIds.wall);
    setForeground(x + eaves + (k + 2) / 4, r, mIds.roof, k % 4);
    setForeground(x - 1, r, mIds.graystone);
  }
  for (int r = y - slopeRows; r >= y - h; --r) {
    for (int c = x - 1; c <= x + w; ++c) setWall(c, r, mIds.wall);
    setForeground(x - 1, r, mIds.graystone);
    setForeground(x + w, r, mIds.graystone);
  }
  for (int c = x - 1; c <= x + w; ++c) setForeground(c, y - h, mIds.floor, U(0, 3));
}

void TowerBuilder::buildArchGallery(int a, int b, int n) {
  buildArchCorner(a, b, n, false);
  buildArchCorner(a, b, n, true);
  for (int i = 0; i < n; ++i) {
    setForeground(a + 6 + i, b + 5, mIds.decorative);
    for (int r = b; r <= b + 5; ++r) setWall(a + 6 + i, r, mIds.wall);
  }
}

// The pier and the curve of one arch, 6 by 6 cells from row b up; the right
// corner is the left one mirrored.
void TowerBuilder::buildArchCorner(int a, int b, int n, bool right) {
  static const char* const kPicture[6] = {
      "...678",  // row b + 5
      "..5^,,",  //
      ".4$,,,",  //
      "3#,,,,",  //
      "2,,,,,",  //
      "1,,,,,",  // row b
  };
  struct ArchBlock {
    bool arch;  // GRAYSTONE_ARCH, else its slope
    int variant;
    bool wall;
  };
  auto archBlock = [](char ch, ArchBlock& p) {
    switch (ch) {
      case '#': p = {true, 2, true}; return true;
      case '$': p = {true, 6, true}; return true;
      case '^': p = {true, 3, true}; return true;
      case '1': p = {true, 4, false}; return true;
      case '2': p = {true, 0, false}; return true;
      case '7': p = {true, 1, false}; return true;
      case '8': p = {true, 5, false}; return true;
      case '3': p = {false, 0, false}; return true;
      case '4': p = {false, 1, false}; return true;
      case '5': p = {false, 2, false}; return true;
      case '6': p = {false, 3, false}; return true;
      default: return false;
    }
  };
  for (int row = 0; row < 6; ++row) {
    const int r = b + 5 - row;
    for (int j = 0; j < 6; ++j) {
      const char ch = kPicture[row][j];
      const int c = right ? a + n + 11 - j : a + j;
      ArchBlock p{};
      if (ch == ',') {
        setWall(c, r, mIds.wall);
      } else if (archBlock(ch, p)) {
        Block& block = setForeground(c, r, p.arch ? mIds.arch : mIds.archSlope);
        block.variant = static_cast<std::uint8_t>(p.variant);
        if (right) block.flipH = true;
        block.packedValid = false;
        if (p.wall) setWall(c, r, mIds.wall);
      }
    }
  }
}

// ---- Openings ----

void TowerBuilder::buildOpenings(TowerRoom& room) {
  const int x = room.x;
  const int y = room.y;
  const int w = room.width;
  const int h = room.height;
  switch (room.kind) {
    case TowerRoomKind::Storey: {
      const int m = y - h / 2 - 1;
      for (int r = m; r <= m + 3; ++r) {
        if (!empty(x - 1, r)) setForeground(x - 1, r, mIds.glass);
        if (!empty(x + w, r)) setForeground(x + w, r, mIds.glass);
      }
      const int c = u() > 0.5 ? x + w - 3 : x + 2;
      setForeground(c, y + 1, mIds.ladder);
      runLadder(c, y, y - h);
      return;
    }
    case TowerRoomKind::Hall: {
      if (!room.hasBeam) return;
      // Up from the floor onto the beam: stairs where there is room, else a
      // ladder beside the beam's start.
      const int b = room.beamY - (y - h);
      if (room.beamDirection > 0) {
        if (room.beamX - x > b) {
          BuildStairs({room.beamX - b, room.beamY + 1, b, b + 1}, mBlocks, 1, mIds.graystone, mIds.step);
        } else {
          setForeground(room.beamX - 1, room.beamY, mIds.ladder);
          runLadder(room.beamX - 1, room.beamY - 1, y - h);
        }
      } else {
        if ((x + w - 1) - room.beamX > b) {
          BuildStairs({room.beamX, room.beamY + 1, b, b + 1}, mBlocks, -1, mIds.graystone, mIds.step);
        } else {
          setForeground(room.beamX + 1, room.beamY, mIds.ladder);
          runLadder(room.beamX + 1, room.beamY - 1, y - h);
        }
      }
      // From the beam up through the ceiling.
      const int c = room.beamDirection > 0 ? x + w - 3 : x + 2;
      setForeground(c, y + 1, mIds.ladder);
      runLadder(c, y, room.beamY);
      return;
    }
    case TowerRoomKind::LeftWing: {
      const TowerRoom& hall = firstHall();
      const int hallFloor = hall.y - hall.height + 1;
      const int wingFloor = y - h + 1;
      const int c = hall.x - 1;
      buildDoorway(c, hallFloor, c - 2, c + 2);
      foundationPatch(c, hallFloor - 2);
      if (u() < 0.9) {
        buildDoorway(x - 1, wingFloor, x - 3, x + 1);
        foundationPatch(x - 2, wingFloor - 2);
      } else {
        for (int r = wingFloor; r <= wingFloor + 3; ++r) setForeground(x - 1, r, mIds.decorative);
      }
      buildPorch(room);
      return;
    }
    case TowerRoomKind::RightWing:
    case TowerRoomKind::TopStorey:
      return;
  }
}

// A door four cells high in the wall column c over a lintel, with the cells
// around it cleared when the door can stand there.
void TowerBuilder::buildDoorway(int c, int floorRow, int clearLeft, int clearRight) {
  for (int r = floorRow; r <= floorRow + 3; ++r) clearForeground(c, r);
  Block& lintel = setForeground(c, floorRow + 4, mIds.decorative);
  lintel.aux1 = 1;
  lintel.packedValid = false;
  WorldObjectInfo door = MakeWorldObject(mObjects.door, c, floorRow, c, floorRow - 1, 0);
  if (!mGen.canAttach(c, floorRow, 0, -1, 0)) return;
  mGen.clearAroundWorldObject(0, door, 0);
  mGen.insertWorldObject(0, door);
  for (int cx = clearLeft; cx <= clearRight; ++cx) {
    for (int r = floorRow; r <= floorRow + 3; ++r) clearForeground(cx, r);
  }
}

void TowerBuilder::buildPorch(TowerRoom& room) {
  const int floorRow = room.y - room.height;
  const int length = U(2, 6);
  for (int c = room.x - 2; c >= room.x - length - 1; --c) {
    const Block& cell = mBlocks.at(c, floorRow).foreground;
    if (cell == Block() || IsGround(cell)) setForeground(c, floorRow, mIds.floor, U(0, 3));
  }
  room.hasPorch = true;
  room.porchLength = length;
  const int fx = room.x - length - 1;
  WorldObjectInfo flag = MakeWorldObject(mObjects.flagStones, fx, floorRow + 1, fx, floorRow, 0);
  if (mGen.canAttach(fx, floorRow + 1, 0, -1, 0)) {
    mGen.clearAroundWorldObject(0, flag, 0);
    mGen.insertWorldObject(0, flag);
  }
}

// Rungs from row `from` down to row `to` (32 at most) until a block; fewer
// rungs are left out when the first draw is small.
void TowerBuilder::runLadder(int c, int from, int to) {
  const double v = u();
  for (int i = 0, r = from; r >= to && i < 32; --r, ++i) {
    if (!empty(c, r)) return;
    if (u() > 0.3 * v) setForeground(c, r, mIds.ladder);
  }
}

void TowerBuilder::foundationPatch(int px, int py) {
  for (int c = px; c <= px + 1; ++c) {
    for (int r = py; r <= py + 1; ++r) {
      if (mGen.isLayerOccupied(0, c, r)) continue;
      setForeground(c, r, mIds.big);
      setWall(c, r, mIds.wall);
    }
  }
}

// ---- Supports and ruin holes ----

// Pillars down to the ground under a wing that stands mostly in the air, each
// braced sideways.
void TowerBuilder::buildSupports(const TowerRoom& room) {
  const bool left = room.kind == TowerRoomKind::LeftWing;
  const int rowA = room.y - room.height - 1;
  const int rowB = rowA - 1;
  const int first = left ? room.x - 1 - (room.hasPorch ? room.porchLength : 0) : room.x + room.width;
  const int last = left ? room.x + room.width + 7 : room.x - 9;
  const int step = left ? 1 : -1;

  std::vector<sf::Vector2<int>> points;
  int open = 0;
  int solid = 0;
  for (int c = first; c != last + step; c += step) {
    if (empty(c, rowA)) {
      ++open;
      points.emplace_back(c, rowA);
    } else if (empty(c, rowB)) {
      ++open;
      points.emplace_back(c, rowB);
    } else {
      ++solid;
    }
  }
  if (solid >= 2 * open) return;

  const Block plainGraystone(mIds.graystone);
  for (std::size_t i = 0; i < points.size(); i += 4) {
    sf::Vector2<int> foot = points[i];
    setForeground(foot.x, foot.y, mIds.graystone);
    for (std::size_t n = 1; n < i + 4 && empty(foot.x, foot.y - 1); ++n) {
      --foot.y;
      setForeground(foot.x, foot.y, mIds.graystone);
    }
    for (int s = 1; s <= 7; ++s) {
      const int c = foot.x + s * step;
      const Block& cell = mBlocks.at(c, foot.y).foreground;
      if (cell == Block()) {
        setForeground(c, foot.y, mIds.graystone);
      } else if (cell == plainGraystone) {
        setForeground(c, foot.y, mIds.decorative);
        break;
      } else if (IsGround(cell)) {
        break;
      }
    }
  }
}

void TowerBuilder::digRuinHoles(const std::vector<TowerRoom>& rooms) {
  std::vector<sf::Vector2<int>> points;
  for (const TowerRoom& room : rooms) {
    if (room.kind != TowerRoomKind::LeftWing && room.kind != TowerRoomKind::RightWing &&
        room.kind != TowerRoomKind::TopStorey) {
      continue;
    }
    const int repeats = U(1, 2);
    for (int i = 0; i < repeats; ++i) {
      const bool onSide = u() < 0.66;
      const double q = u();
      const bool right =
          room.kind == TowerRoomKind::RightWing || (room.kind != TowerRoomKind::LeftWing && q < 0.5);
      if (onSide) {
        const int r = U(room.y - room.height, room.y);
        points.emplace_back(right ? room.x + room.width : room.x, r);
      } else {
        points.emplace_back(U(room.x, room.x + room.width), room.y);
      }
    }
  }
  for (const sf::Vector2<int>& point : points) {
    const int holes = U(1, 3);
    for (int k = 0; k < holes; ++k) {
      const int dx = U(-2, 2);
      const int dy = U(-2, 2);
      const sf::Vector2<int> centre = k == 0 ? point : point + sf::Vector2<int>(dx, dy);
      const int radius = k == 0 ? 3 : 2;
      for (int ox = -radius; ox <= radius; ++ox) {
        for (int oy = -radius; oy <= radius; ++oy) {
          if (ox * ox + oy * oy > radius * radius) continue;
          clearForeground(centre.x + ox, centre.y + oy);
          setWall(centre.x + ox, centre.y + oy, 0);
        }
      }
    }
  }
}

}  // namespace castle_tower


std::vector<TowerRoom> BuildCastleEntranceTower(WorldGeneratorImpl& generator, Random& random,
                                                Array2D<BlockData>& blocks, int x, int y) {
  return castle_tower::TowerBuilder(generator, random, blocks).build(x, y);
}

}  // namespace tq
