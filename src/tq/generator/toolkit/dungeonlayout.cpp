#include "tq/generator/toolkit/dungeonlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/rectangles.h"

namespace tq {
namespace {

// A double brought into [lo, hi] (truncated toward zero) before it is made an
// int, so that a wild draw cannot overflow the conversion. No std::clamp: a
// degenerate spec may give hi < lo.
int ClampToInt(double v, int lo, int hi) {
  if (!(v >= lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return static_cast<int>(v);
}

// Rounded up to 4k, at least 4, less one: the sizes that line up with the
// block grid's four-cell rhythm.
int SnapToFour(int v) { return std::max(4, (v + 3) / 4 * 4) - 1; }

bool HasMask(const Dungeon& d) { return d.spec.mask.width() > 0; }

bool Blocked(const Dungeon& d, int x, int y) {
  return HasMask(d) && d.spec.mask.inBounds(x, y) && d.spec.mask.at(x, y) == DungeonMask::Blocked;
}

void SetCell(Dungeon& d, int x, int y, DungeonCellType value) {
  if (d.cells.inBounds(x, y)) d.cells.at(x, y) = value;
}

int RoomAt(const Dungeon& d, int x, int y) { return d.roomIds.inBounds(x, y) ? d.roomIds.at(x, y) : -1; }

int Bottom(const sf::IntRect& r) { return r.top - r.height + 1; }
int CentreX(const sf::IntRect& r) { return r.left + r.width / 2; }
int CentreY(const sf::IntRect& r) { return r.top - r.height / 2; }

void GrowBounds(Dungeon& d, const sf::IntRect& r) { d.bounds = d.bounds.width == -1 ? r : UnionRect(d.bounds, r); }

DungeonRoomLink* LinkTo(DungeonRoom& room, int other) {
  for (DungeonRoomLink& link : room.links) {
    if (link.room == other) return &link;
  }
  return nullptr;
}

void OpenBothWays(Dungeon& d, int a, int b) {
  if (DungeonRoomLink* link = LinkTo(d.rooms[static_cast<std::size_t>(a)], b)) link->open = true;
  if (DungeonRoomLink* link = LinkTo(d.rooms[static_cast<std::size_t>(b)], a)) link->open = true;
}

int OpenLinkCount(const DungeonRoom& room) {
  return static_cast<int>(std::count_if(room.links.begin(), room.links.end(), [](const auto& l) { return l.open; }));
}

// ---- Rooms ------------------------------------------------------------------

bool RectAllFree(const Dungeon& d, const sf::IntRect& r) {
  for (int x = r.left; x < r.left + r.width; ++x) {
    for (int y = r.top; y > r.top - r.height; --y) {
      if (!d.spec.mask.inBounds(x, y) || d.spec.mask.at(x, y) != DungeonMask::Free) return false;
    }
  }
  return true;
}

bool RectHitsBlocked(const Dungeon& d, const sf::IntRect& r) {
  for (int x = r.left; x < r.left + r.width; ++x) {
    for (int y = r.top; y > r.top - r.height; --y) {
      if (!d.spec.mask.inBounds(x, y) || d.spec.mask.at(x, y) == DungeonMask::Blocked) return true;
    }
  }
  return false;
}

bool Inside(const sf::IntRect& inner, const sf::IntRect& outer) {
  return inner.left >= outer.left && inner.left + inner.width <= outer.left + outer.width &&
         inner.top <= outer.top && Bottom(inner) >= Bottom(outer);
}

// The rectangle grown from the first usable cell of r (columns from the left,
// each from the top) by single columns and rows while they stay in r and hit
// no blocked or outside cell; width 0 when r has no usable cell.
sf::IntRect FindFreeSubRect(const Dungeon& d, const sf::IntRect& r) {
  sf::IntRect grown{0, 0, 0, 0};
  bool found = false;
  for (int x = r.left; x < r.left + r.width && !found; ++x) {
    for (int y = r.top; y > r.top - r.height; --y) {
      if (d.spec.mask.inBounds(x, y) && d.spec.mask.at(x, y) != DungeonMask::Blocked) {
        grown = {x, y, 1, 1};
        found = true;
        break;
      }
    }
  }
  if (!found) return grown;
  for (bool kept = true; kept;) {
    kept = false;
    // One more column on the right, on the left, one more row below, above;
    // only the new strip needs checking.
    for (int i = 0; i < 4; ++i) {
      sf::IntRect next = grown;
      sf::IntRect strip;
      switch (i) {
        case 0:
          next.width += 1;
          strip = {next.left + next.width - 1, next.top, 1, next.height};
          break;
        case 1:
          next.left -= 1;
          next.width += 1;
          strip = {next.left, next.top, 1, next.height};
          break;
        case 2:
          next.height += 1;
          strip = {next.left, Bottom(next), next.width, 1};
          break;
        default:
          next.top += 1;
          next.height += 1;
          strip = {next.left, next.top, next.width, 1};
          break;
      }
      if (Inside(next, r) && !RectHitsBlocked(d, strip)) {
        grown = next;
        kept = true;
      }
    }
  }
  return grown;
}

void MakeRoom(Dungeon& d, const sf::IntRect& r) {
  sf::IntRect rect = r;
  if (HasMask(d) && !RectAllFree(d, r)) {
    rect = FindFreeSubRect(d, r);
    if (rect.width < 3 || rect.height < 3) return;
  }
  DungeonRoom room;
  room.rect = rect;
  room.index = static_cast<int>(d.rooms.size());
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top; y > rect.top - rect.height; --y) {
      if (!d.cells.inBounds(x, y)) continue;
      d.cells.at(x, y) = DungeonCellType::Room;
      d.roomIds.at(x, y) = room.index;
    }
  }
  GrowBounds(d, {rect.left - 1, rect.top + 1, rect.width + 2, rect.height + 2});
  d.rooms.push_back(std::move(room));
}

// One cut size: about half of extent, at least minSize.
int DrawCut(const Dungeon& d, Random& random, int extent, int minSize) {
  const double v = std::round(random.normal(extent * 0.5, extent * 0.125));
  const int c = std::max(ClampToInt(v, 1, extent - 2), minSize);
  return d.spec.snapToFour ? SnapToFour(c) : c;
}

// A randomised two-way split of r into rooms; acrossY cuts the height.
void PartitionRect(Dungeon& d, Random& random, sf::IntRect r, int depth, bool acrossY) {
  const DungeonSpec& s = d.spec;
  const bool fits = s.maxRoomWidth == -1 || (r.width <= s.maxRoomWidth && r.height <= s.maxRoomHeight);
  bool stop = false;
  if (d.rooms.size() >= 2) stop = random.uniform() < s.stopChance * 0.5 && fits;
  if (depth > 0 && r.width > 1 && r.height > 1 && !stop) {
    if (acrossY && r.height > 2 * s.minRoomHeight) {
      const int c = DrawCut(d, random, r.height, s.minRoomHeight);
      PartitionRect(d, random, {r.left, r.top, r.width, c}, depth - 1, c > r.width);
      const int rest = r.height - c - 1;
      PartitionRect(d, random, {r.left, r.top - c - 1, r.width, rest}, depth - 1, rest > r.width);
      return;
    }
    if (!acrossY && r.width > 2 * s.minRoomWidth) {
      const int c = DrawCut(d, random, r.width, s.minRoomWidth);
      PartitionRect(d, random, {r.left, r.top, c, r.height}, depth - 1, c <= r.height);
      const int rest = r.width - c - 1;
      PartitionRect(d, random, {r.left + c + 1, r.top, rest, r.height}, depth - 1, rest <= r.height);
      return;
    }
  }
  if (r.width >= s.minRoomWidth && r.height >= s.minRoomHeight) MakeRoom(d, r);
}

int DrawBandHeight(const Dungeon& d, Random& random) {
  const DungeonSpec& s = d.spec;
  const double v = random.normal(s.bandMean, s.bandSigma);
  const int most = ClampToInt(std::ceil(2.0 * s.bandMean), 1, 1 << 20);
  int h = ClampToInt(std::floor(v), 1, most);
  h = std::max(h, s.maxRoomHeight);
  return s.snapToFour ? SnapToFour(h) : h;
}

// Horizontal bands with one solid row between them, each partitioned.
void PartitionBands(Dungeon& d, Random& random) {
  const double root = std::ceil(std::sqrt(static_cast<double>(std::min(d.width, d.height))) + 2.0);
  const int depth = std::max(1, static_cast<int>(root));
  int r = 0;
  int h = DrawBandHeight(d, random);
  while (r + h < d.height) {
    PartitionRect(d, random, {0, r + h - 1, d.width, h}, depth, false);
    r = r + h + 1;
    h = DrawBandHeight(d, random);
  }
  // The last band may reach past the top row; its cells there are never written.
  if (r < d.height - 1) PartitionRect(d, random, {0, r + h - 1, d.width, h}, depth, false);
}

// ---- Neighbours -------------------------------------------------------------

void FindRoomNeighbours(Dungeon& d) {
  for (DungeonRoom& room : d.rooms) {
    const sf::IntRect& r = room.rect;
    std::vector<int> found[4];
    auto keep = [&](int side, int x, int y) {
      const int id = RoomAt(d, x, y);
      if (id == -1) return;
      std::vector<int>& list = found[side];
      if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
    };
    for (int x = r.left; x < r.left + r.width; ++x) keep(kLinkAbove, x, r.top + 2);
    for (int x = r.left; x < r.left + r.width; ++x) keep(kLinkBelow, x, r.top - r.height - 1);
    for (int y = r.top; y > r.top - r.height; --y) keep(kLinkLeft, r.left - 2, y);
    for (int y = r.top; y > r.top - r.height; --y) keep(kLinkRight, r.left + r.width + 1, y);
    for (int side : {kLinkAbove, kLinkBelow, kLinkRight, kLinkLeft}) {
      for (int id : found[side]) {
        DungeonRoomLink link;
        link.side = side;
        link.room = id;
        room.links.push_back(link);
      }
    }
  }
}

// ---- Connections ------------------------------------------------------------

// Step length between rooms: steep steps cost far more than level ones.
double RoomDistance(const DungeonRoom& p, const DungeonRoom& q) {
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(CentreX(p.rect)) - CentreX(q.rect));
  const std::int64_t dy = std::abs(static_cast<std::int64_t>(CentreY(p.rect)) - CentreY(q.rect));
  return static_cast<double>(dx + dy * dy * dy);
}

// A* over the room graph from a to b; marks the path used and opens its links.
void ConnectRooms(Dungeon& d, int a, int b, double weight) {
  const int n = static_cast<int>(d.rooms.size());
  if (n < 2 || a == b) return;
  std::vector<double> g(static_cast<std::size_t>(n), 0.0);
  std::vector<double> f(static_cast<std::size_t>(n), 0.0);
  std::vector<int> cameFrom(static_cast<std::size_t>(n), -1);
  std::vector<char> closed(static_cast<std::size_t>(n), 0);
  std::vector<char> inOpen(static_cast<std::size_t>(n), 0);
  std::vector<int> open{a};
  inOpen[static_cast<std::size_t>(a)] = 1;
  const DungeonRoom& goal = d.rooms[static_cast<std::size_t>(b)];
  f[static_cast<std::size_t>(a)] = RoomDistance(d.rooms[static_cast<std::size_t>(a)], goal);
  const double ring = std::max(d.width, d.height) * 0.5;
  const int halfW = d.width / 2;
  const int halfH = d.height / 2;
  while (!open.empty()) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < open.size(); ++i) {
      if (f[static_cast<std::size_t>(open[i])] < f[static_cast<std::size_t>(open[best])]) best = i;
    }
    const int current = open[best];
    if (current == b) {
      d.rooms[static_cast<std::size_t>(b)].used = true;
      for (int at = b; at != a;) {
        const int from = cameFrom[static_cast<std::size_t>(at)];
        d.rooms[static_cast<std::size_t>(from)].used = true;
        OpenBothWays(d, at, from);
        at = from;
      }
      return;
    }
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    inOpen[static_cast<std::size_t>(current)] = 0;
    closed[static_cast<std::size_t>(current)] = 1;
    const DungeonRoom& c = d.rooms[static_cast<std::size_t>(current)];
    for (const DungeonRoomLink& link : c.links) {
      const auto qi = static_cast<std::size_t>(link.room);
      if (closed[qi]) continue;
      const DungeonRoom& q = d.rooms[qi];
      const double length = RoomDistance(c, q);
      // Rooms near the ring at half the grid's size round its centre are cheap.
      const double offRing = std::abs(std::hypot(q.rect.left + q.rect.width * 0.5 - halfW,
                                                 q.rect.top - q.rect.height * 0.5 - halfH) -
                                      ring);
      const double tentative = g[static_cast<std::size_t>(current)] + length + 0.5 * offRing +
                               (q.used ? weight * length : 0.0);
      if (inOpen[qi] && g[qi] <= tentative) continue;
      cameFrom[qi] = current;
      g[qi] = tentative;
      f[qi] = tentative + RoomDistance(q, goal);
      if (!inOpen[qi]) {
        open.push_back(link.room);
        inOpen[qi] = 1;
      }
    }
  }
}

// Centre row used to order edge rooms.
int EdgeOrderRow(const DungeonRoom& room) { return CentreY(room.rect); }

bool IsEdgeCell(const Dungeon& d, int x, int y) {
  if (!d.cells.inBounds(x, y) || !HasMask(d)) return true;
  return d.spec.mask.at(x, y) != DungeonMask::Free;
}

void InsertByRow(const Dungeon& d, std::vector<int>& list, int index) {
  const int row = EdgeOrderRow(d.rooms[static_cast<std::size_t>(index)]);
  auto at = std::find_if(list.begin(), list.end(),
                         [&](int other) { return EdgeOrderRow(d.rooms[static_cast<std::size_t>(other)]) >= row; });
  list.insert(at, index);
}

// Edge rooms at both sides, joined by a path that climbs from side to side.
void ConnectEdges(Dungeon& d, Random& random) {
  std::vector<int> lefts;
  std::vector<int> rights;
  for (DungeonRoom& room : d.rooms) {
    const sf::IntRect& r = room.rect;
    auto sideHit = [&](int firstColumn, int step) {
      for (int y = r.top; y > r.top - r.height; --y) {
        for (int k = 1; k <= 4; ++k) {
          if (IsEdgeCell(d, firstColumn + step * k, y)) return true;
        }
      }
      return false;
    };
    if (sideHit(r.left, -1)) {
      room.edge = true;
      room.edgeRight = false;
      InsertByRow(d, lefts, room.index);
    } else if (sideHit(r.left + r.width - 1, 1)) {
      room.edge = true;
      room.edgeRight = true;
      InsertByRow(d, rights, room.index);
    }
  }
  if (lefts.empty() || rights.empty()) return;
  const double s = 2.0 * d.spec.minRoomHeight;
  int l = -1;
  int rt = -1;
  bool goingRight = true;
  for (;;) {
    const double e = std::floor(random.normal(s, s * 0.25));
    const std::vector<int>& from = goingRight ? lefts : rights;
    const std::vector<int>& to = goingRight ? rights : lefts;
    const int fromIndex = from[static_cast<std::size_t>(std::max(goingRight ? l : rt, 0))];
    const double above = EdgeOrderRow(d.rooms[static_cast<std::size_t>(fromIndex)]) + e;
    int found = -1;
    for (std::size_t i = static_cast<std::size_t>(std::max(goingRight ? rt : l, 0)); i < to.size(); ++i) {
      if (EdgeOrderRow(d.rooms[static_cast<std::size_t>(to[i])]) > above) {
        found = static_cast<int>(i);
        break;
      }
    }
    if (found == -1) return;
    ConnectRooms(d, fromIndex, to[static_cast<std::size_t>(found)], 2.0);
    DungeonRoom& start = d.rooms[static_cast<std::size_t>(fromIndex)];
    start.extend = true;
    start.edgeRight = !goingRight;
    if (goingRight) {
      rt = found;
    } else {
      l = found;
    }
    goingRight = !goingRight;
  }
}

// A room at the left side joined to one near the same height at the right.
void ConnectAcross(Dungeon& d, Random& random) {
  if (d.rooms.size() < 2) return;
  int from = -1;
  int y = 0;
  for (int i = 0; i < 32 && from == -1; ++i) {
    y = random.uniformInt(1, d.height - 1);
    from = RoomAt(d, 0, y);
  }
  if (from == -1) return;
  int to = -1;
  for (int i = 0; i < 32 && to == -1; ++i) {
    const int y2 = ClampToInt(random.normal(y, 3.0), 1, std::max(1, d.height - 1));
    to = RoomAt(d, d.width - 1, y2);
  }
  if (to == -1 || to == from) return;
  ConnectRooms(d, from, to, 0.25);
}

void AttachStrays(Dungeon& d, Random& random) {
  const int passes = d.spec.connectPasses;
  for (int pass = 0; pass < passes; ++pass) {
    for (DungeonRoom& room : d.rooms) {
      if (room.used) continue;
      std::vector<int> usedNeighbours;
      for (const DungeonRoomLink& link : room.links) {
        if (d.rooms[static_cast<std::size_t>(link.room)].used) usedNeighbours.push_back(link.room);
      }
      if (!usedNeighbours.empty()) {
        const int k = random.uniformInt(0, static_cast<int>(usedNeighbours.size()) - 1);
        OpenBothWays(d, room.index, usedNeighbours[static_cast<std::size_t>(k)]);
        room.used = true;
      } else if (!room.links.empty()) {
        // Both counts are ints: the share is 0 on every pass, so the draw
        // below is made but never opens a link.
        if (random.uniform() < static_cast<double>(pass / passes)) {
          const int k = random.uniformInt(0, static_cast<int>(room.links.size()) - 1);
          OpenBothWays(d, room.index, room.links[static_cast<std::size_t>(k)].room);
        }
      }
    }
  }
}

// ---- Carving ----------------------------------------------------------------

void DecideKinds(Dungeon& d, Random& random) {
  const DungeonSpec& s = d.spec;
  const int n = static_cast<int>(d.rooms.size());
  if (n == 0) return;
  const int strays = static_cast<int>(
      std::count_if(d.rooms.begin(), d.rooms.end(), [](const DungeonRoom& r) { return OpenLinkCount(r) == 0; }));
  const double t = std::max(static_cast<double>(strays / n), 0.001);
  for (DungeonRoom& room : d.rooms) {
    if (room.kind != kRoomUndecided) continue;
    room.deadEnd = false;
    const int cx = CentreX(room.rect);
    const int cy = CentreY(room.rect);
    int candidate = kRoomIntact;
    if (random.noise(cx * 0.03, cy * 0.03, 0.0) <= s.ruinThreshold) {
      const double b = random.noise(cx * 0.021 + 0.333, cy * 0.022 + 0.177, 0.0);
      const double least = s.corridorWidth * 1.5;
      const bool fillable = !room.extend && b <= 2.0 * s.fillChance - 1.0 && room.rect.width > least &&
                            room.rect.height > least;
      candidate = fillable ? kRoomFilled : kRoomRuined;
    }
    const int open = OpenLinkCount(room);
    if (open > 0) {
      room.kind = candidate;
      room.deadEnd = open <= 1;
    } else {
      room.deadEnd = true;
      if (s.dropOrphans) {
        room.kind = kRoomStray;
      } else {
        room.kind = s.orphanChance / t > random.uniform() ? kRoomStray : candidate;
      }
    }
  }
}

bool IsRuin(int kind) { return kind == kRoomRuined || kind == kRoomFilled; }

void MergeRuins(Dungeon& d) {
  for (DungeonRoom& room : d.rooms) {
    if (!IsRuin(room.kind)) continue;
    for (DungeonRoomLink& link : room.links) {
      if (IsRuin(d.rooms[static_cast<std::size_t>(link.room)].kind)) link.open = true;
    }
    room.deadEnd = OpenLinkCount(room) < 2;
  }
}

// The cells of the one-cell wall between room and link.room, in scan order.
std::vector<sf::Vector2i> WallCells(const Dungeon& d, const DungeonRoom& room, const DungeonRoomLink& link) {
  std::vector<sf::Vector2i> cells;
  const sf::IntRect& r = room.rect;
  switch (link.side) {
    case kLinkAbove:
    case kLinkBelow: {
      const int beyond = link.side == kLinkAbove ? r.top + 2 : r.top - r.height - 1;
      const int wall = link.side == kLinkAbove ? r.top + 1 : r.top - r.height;
      for (int x = r.left; x < r.left + r.width; ++x) {
        if (RoomAt(d, x, beyond) == link.room) cells.push_back({x, wall});
      }
      break;
    }
    default: {
      const int beyond = link.side == kLinkRight ? r.left + r.width + 1 : r.left - 2;
      const int wall = link.side == kLinkRight ? r.left + r.width : r.left - 1;
      for (int y = Bottom(r); y <= r.top; ++y) {
        if (RoomAt(d, beyond, y) == link.room) cells.push_back({wall, y});
      }
      break;
    }
  }
  return cells;
}

void PlaceDoorCells(Dungeon& d, Random& random) {
  for (DungeonRoom& room : d.rooms) {
    for (DungeonRoomLink& link : room.links) {
      if (link.room <= room.index) continue;
      DungeonRoom& other = d.rooms[static_cast<std::size_t>(link.room)];
      const std::vector<sf::Vector2i> cells = WallCells(d, room, link);
      sf::Vector2i door{-1, -1};
      if (!cells.empty()) {
        const bool sideWall = link.side == kLinkRight || link.side == kLinkLeft;
        if (sideWall && (room.kind == kRoomIntact || other.kind == kRoomIntact)) {
          door = cells.front();  // the lowest row: a floor-level door
        } else {
          door = cells[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(cells.size()) - 1))];
        }
      }
      link.doorX = door.x;
      link.doorY = door.y;
      if (DungeonRoomLink* back = LinkTo(other, room.index)) {
        back->doorX = door.x;
        back->doorY = door.y;
      }
    }
  }
}

// Opens the whole wall shared with link.room with value; returns the opening.
sf::IntRect OpenSharedWall(Dungeon& d, const DungeonRoom& room, const DungeonRoomLink& link, DungeonCellType value) {
  const std::vector<sf::Vector2i> cells = WallCells(d, room, link);
  if (cells.empty()) return link.opening;
  for (const sf::Vector2i& c : cells) {
    if (!d.cells.inBounds(c.x, c.y)) continue;
    d.cells.at(c.x, c.y) = value;
    d.roomIds.at(c.x, c.y) = room.index;
  }
  const sf::Vector2i& first = cells.front();
  const sf::Vector2i& last = cells.back();
  if (link.side == kLinkAbove || link.side == kLinkBelow) return {first.x, first.y, last.x - first.x + 1, 1};
  // Side walls were scanned from the bottom up: the opening's top is the last cell.
  return {first.x, last.y, 1, last.y - first.y + 1};
}

void CarveRooms(Dungeon& d, Random& random) {
  for (DungeonRoom& room : d.rooms) {
    const sf::IntRect& r = room.rect;
    if (room.kind == kRoomFilled) {
      for (int x = r.left; x < r.left + r.width; ++x) {
        for (int y = r.top; y > r.top - r.height; --y) SetCell(d, x, y, DungeonCellType::Rubble);
      }
    }
    for (DungeonRoomLink& link : room.links) {
      if (link.visited) continue;
      link.visited = true;
      DungeonRoom& other = d.rooms[static_cast<std::size_t>(link.room)];
      DungeonRoomLink* back = LinkTo(other, room.index);
      // Links to filled rooms and strays are handled again from their side.
      if ((other.kind == kRoomIntact || other.kind == kRoomRuined) && back != nullptr) back->visited = true;
      const bool hasDoorCell = link.doorX != -1 || link.doorY != -1;
      if (link.open && room.kind == kRoomFilled && hasDoorCell) {
        SetCell(d, link.doorX, link.doorY, DungeonCellType::Open);
        link.opening = {link.doorX, link.doorY, 1, 1};
        sf::Vector2i inside{link.doorX, link.doorY};
        switch (link.side) {
          case kLinkAbove: inside.y -= 1; break;
          case kLinkBelow: inside.y += 1; break;
          case kLinkRight: inside.x -= 1; break;
          default: inside.x += 1; break;
        }
        DigTunnel(d, random, CentreX(r), CentreY(r), inside.x, inside.y);
      }
      const bool strayPair = !link.open && room.kind == kRoomStray && other.kind == kRoomStray;
      const int intact = (room.kind == kRoomIntact ? 1 : 0) + (other.kind == kRoomIntact ? 1 : 0);
      bool door = intact == 1;
      if (intact == 2) door = random.uniform() >= d.spec.archChance;
      if (link.open && door) {
        if (hasDoorCell && d.cells.inBounds(link.doorX, link.doorY)) {
          const bool hatch = link.side == kLinkAbove || link.side == kLinkBelow;
          d.cells.at(link.doorX, link.doorY) = hatch ? DungeonCellType::Hatch : DungeonCellType::SideDoor;
          d.doors.push_back({static_cast<std::uint8_t>(hatch ? 0 : 1), link.doorX, link.doorY});
          link.opening = {link.doorX, link.doorY, 1, 1};
        }
      } else if (strayPair || link.open) {
        DungeonCellType value = strayPair ? DungeonCellType::Room : DungeonCellType::Open;
        if (room.kind == kRoomFilled) value = DungeonCellType::Tunnel;
        link.opening = OpenSharedWall(d, room, link, value);
      }
      if (back != nullptr) back->opening = link.opening;
    }
  }
}

bool CountsForJunction(const Dungeon& d, int x, int y) {
  const DungeonCellType c = d.cells.at(x, y);
  if (c == DungeonCellType::Rubble) return true;
  if (c != DungeonCellType::Room) return false;
  const int id = d.roomIds.at(x, y);
  if (id < 0) return false;
  const int kind = d.rooms[static_cast<std::size_t>(id)].kind;
  return kind == kRoomRuined || kind == kRoomFilled || kind == kRoomStray;
}

// Solid cells where three or more broken rooms meet are knocked through.
void OpenJunctions(Dungeon& d) {
  const int w = d.width;
  const int h = d.height;
  std::vector<sf::Vector2i> breaches;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      if (d.cells.at(x, y) != DungeonCellType::Empty) continue;
      const sf::Vector2i around[4] = {{(x + 1) % w, y}, {(x - 1 + w) % w, y}, {x, (y + 1) % h}, {x, (y - 1 + h) % h}};
      int ids[4];
      int distinct = 0;
      for (const sf::Vector2i& p : around) {
        if (!CountsForJunction(d, p.x, p.y)) continue;
        const int id = d.roomIds.at(p.x, p.y);
        if (id >= 0 && std::find(ids, ids + distinct, id) == ids + distinct) ids[distinct++] = id;
      }
      if (distinct >= 3) breaches.push_back({x, y});
    }
  }
  for (const sf::Vector2i& p : breaches) d.cells.at(p.x, p.y) = DungeonCellType::Open;
}

void DrawWalls(Dungeon& d) {
  for (const DungeonRoom& room : d.rooms) {
    if (room.kind != kRoomIntact) continue;
    const sf::IntRect& r = room.rect;
    for (int x = r.left - 1; x <= r.left + r.width; ++x) {
      for (int y = r.top + 1; y >= r.top - r.height; --y) {
        const bool inRoom = x >= r.left && x < r.left + r.width && y <= r.top && y > r.top - r.height;
        if (inRoom || !d.cells.inBounds(x, y) || d.cells.at(x, y) != DungeonCellType::Empty) continue;
        if (d.spec.mask.inBounds(x, y) && d.spec.mask.at(x, y) == DungeonMask::Blocked) {
          if (!d.spec.wallsIntoMask) continue;
          d.spec.mask.at(x, y) = DungeonMask::Free;
        }
        d.cells.at(x, y) = DungeonCellType::Wall;
      }
    }
  }
}

// Intact rooms get a wall of their own cells where the mask is blocked next
// to them (the grid wraps round at its sides).
void DrawMaskWalls(Dungeon& d) {
  if (!HasMask(d)) return;
  const int w = d.width;
  const int h = d.height;
  auto wallIfBlocked = [&](int x, int y, int nx, int ny) {
    if (!d.cells.inBounds(x, y) || d.cells.at(x, y) != DungeonCellType::Room) return;
    const int wx = ((nx % w) + w) % w;
    const int wy = ((ny % h) + h) % h;
    if (d.spec.mask.at(wx, wy) == DungeonMask::Blocked) d.cells.at(x, y) = DungeonCellType::Wall;
  };
  for (const DungeonRoom& room : d.rooms) {
    if (room.kind != kRoomIntact) continue;
    const sf::IntRect& r = room.rect;
    const int bottom = Bottom(r);
    const int right = r.left + r.width - 1;
    for (int x = r.left; x <= right; ++x) wallIfBlocked(x, r.top, x, r.top + 1);
    for (int x = r.left; x <= right; ++x) wallIfBlocked(x, bottom, x, bottom - 1);
    for (int y = r.top; y >= bottom; --y) wallIfBlocked(r.left, y, r.left - 1, y);
    for (int y = r.top; y >= bottom; --y) wallIfBlocked(right, y, right + 1, y);
  }
}

void CarveDungeon(Dungeon& d, Random& random) {
  DecideKinds(d, random);
  MergeRuins(d);
  PlaceDoorCells(d, random);
  CarveRooms(d, random);
  OpenJunctions(d);
  DrawWalls(d);
  DrawMaskWalls(d);
}

}  // namespace

void DigTunnel(Dungeon& d, Random& random, int x, int y, int tx, int ty) {
  const double f = d.spec.corridorWidth * 0.5;
  while (x != tx || y != ty) {
    const auto toward = [](int from, int target) { return from + (target > from ? 1 : -1); };
    if (x == tx) {
      y = toward(y, ty);
    } else if (y == ty) {
      x = toward(x, tx);
    } else if (random.uniform() > 0.5) {
      x = toward(x, tx);
    } else {
      y = toward(y, ty);
    }
    if (!d.cells.inBounds(x, y)) return;
    for (double a = -f; a <= f; a += 1.0) {
      for (double b = -f; b < f; b += 1.0) {
        const int px = x + static_cast<int>(a);
        const int py = y + static_cast<int>(b);
        if (d.cells.inBounds(px, py) && d.cells.at(px, py) != DungeonCellType::Wall) {
          d.cells.at(px, py) = DungeonCellType::Tunnel;
        }
      }
    }
  }
}

void RemoveSlivers(Dungeon& d) {
  auto at = [&](int x, int y) { return d.cells.inBounds(x, y) ? d.cells.at(x, y) : DungeonCellType::Empty; };
  std::vector<sf::Vector2i> slivers;
  for (int x = 0; x < d.width; ++x) {
    for (int y = 0; y < d.height; ++y) {
      const DungeonCellType c = d.cells.at(x, y);
      if (c != DungeonCellType::Empty && c != DungeonCellType::Rubble) continue;
      const bool sameV = c == at(x, y + 1) || c == at(x, y - 1);
      const bool sameH = c == at(x - 1, y) || c == at(x + 1, y);
      const bool bothVDiffer = c != at(x, y + 1) && c != at(x, y - 1);
      const bool bothHDiffer = c != at(x - 1, y) && c != at(x + 1, y);
      if ((sameV && bothHDiffer) || (bothVDiffer && sameH)) slivers.push_back({x, y});
    }
  }
  for (const sf::Vector2i& p : slivers) d.cells.at(p.x, p.y) = DungeonCellType::Open;
}

void StretchEdgeRooms(Dungeon& d, Random& random) {
  for (DungeonRoom& room : d.rooms) {
    bool stretch = room.extend;
    if (!stretch && room.edge) stretch = random.uniform() > 0.75;
    if (!stretch) continue;
    room.extended = true;
    const sf::IntRect& r = room.rect;
    const int step = room.edgeRight ? 1 : -1;
    const int first = room.edgeRight ? r.left + r.width : r.left - 1;
    int last = first;  // the last column examined
    for (int n = 0; n < 32; ++n) {
      const int x = first + step * n;
      last = x;
      bool wrote = false;
      for (int y = r.top; y > r.top - r.height; --y) {
        if (!d.cells.inBounds(x, y) || Blocked(d, x, y)) continue;
        if (room.kind == kRoomIntact) {
          d.cells.at(x, y) = DungeonCellType::Room;
          d.roomIds.at(x, y) = room.index;
        } else {
          d.cells.at(x, y) = DungeonCellType::Open;
        }
        wrote = true;
      }
      if (!wrote) break;
    }
    const int lo = std::min(first, last);
    const int hi = std::max(first, last);
    GrowBounds(d, {lo, r.top, hi - lo + 1, r.height});
  }
}

Dungeon GenerateDungeon(const DungeonSpec& spec, Random& random) {
  Dungeon d;
  d.spec = spec;
  d.width = spec.dimensions.x;
  d.height = spec.dimensions.y;
  d.bounds = {-1, -1, -1, -1};
  d.cells.resize(d.width, d.height, DungeonCellType::Empty);
  d.roomIds.resize(d.width, d.height, -1);
  if (d.spec.mask.width() > 0 &&
      (d.spec.mask.width() != d.width || d.spec.mask.height() != d.height)) {
    TQ_LOG(FATAL) << "Check failed: (dungeon.spec.mask.w == dungeon.spec.dimensions.x && "
                     "dungeon.spec.mask.h == dungeon.spec.dimensions.y): "
                  << "GenerateDungeon:: Dungeon mask has different dimensions to dungeon!";
    return d;  // reached once FATAL no longer throws
  }
  PartitionBands(d, random);
  FindRoomNeighbours(d);
  ConnectEdges(d, random);
  const int rootCeil = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(d.rooms.size()))));
  for (int i = rootCeil / 8 + 1; i > 0; --i) ConnectAcross(d, random);
  AttachStrays(d, random);
  d.usedRoomCount =
      static_cast<int>(std::count_if(d.rooms.begin(), d.rooms.end(), [](const DungeonRoom& r) { return r.used; }));
  CarveDungeon(d, random);
  RemoveSlivers(d);
  StretchEdgeRooms(d, random);
  return d;
}

bool DungeonRectNotAllTwo(const Dungeon& dungeon, sf::IntRect rect) {
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top; y > rect.top - rect.height; --y) {
      if (!dungeon.spec.mask.inBounds(x, y) || dungeon.spec.mask.at(x, y) != DungeonMask::Blocked) return true;
    }
  }
  return false;
}

std::pair<sf::Vector2i, sf::Vector2i> NearestClimbPair(std::vector<sf::Vector2i>& a, std::vector<sf::Vector2i>& b,
                                                       Random& random) {
  random.shuffle(a);
  random.shuffle(b);
  sf::Vector2i from = a.front();
  sf::Vector2i to = b.front();
  int best = -1;
  for (const sf::Vector2i p : a) {
    for (const sf::Vector2i q : b) {
      const int cost = 3 * std::abs(p.y - q.y) + std::abs(p.x - q.x);
      if (best < 0 || cost < best) {
        best = cost;
        from = p;
        to = q;
      }
    }
  }
  return {from, to};
}

RoomSideExits SideExitsOf(const DungeonRoom& room) {
  const auto bottomRow = [](const sf::IntRect& rect) { return rect.top - rect.height + 1; };
  RoomSideExits exits;
  for (const DungeonRoomLink& link : room.links) {
    if (!link.open) continue;
    ++exits.open;
    const int low = bottomRow(link.opening);
    if (link.side == kLinkRight) {
      exits.rightLow = exits.right ? std::min(exits.rightLow, low) : low;
      exits.right = true;
    } else if (link.side == kLinkLeft) {
      exits.leftLow = exits.left ? std::min(exits.leftLow, low) : low;
      exits.left = true;
    }
  }
  const int floor = bottomRow(room.rect);
  exits.raisedRight = exits.right && exits.rightLow > floor;
  exits.raisedLeft = exits.left && exits.leftLow > floor;
  return exits;
}

bool DungeonRectNotAllZero(const Dungeon& dungeon, sf::IntRect rect) {
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top; y > rect.top - rect.height; --y) {
      if (!dungeon.spec.mask.inBounds(x, y) || dungeon.spec.mask.at(x, y) != DungeonMask::Free) return true;
    }
  }
  return false;
}

}  // namespace tq
