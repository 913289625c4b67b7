// The mountain's rooms and the rock beside it: room purposes and the rooms
// of the region's room features, rocks, snowmen and stones on the ground,
// mine supports, hall beams, the ramp under the entrance room and the stone
// balconies at the rooms that open outward.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

bool IsSolidType(std::uint16_t type) { return type != 0 && !IsPassableCollision(GetBlockInfo(type, true).collision); }

const TemplateSet& SmallRocks() {
  static const TemplateSet set{"template/mountain_extra/rock_1", "template/mountain_extra/rock_2",
                               "template/mountain_extra/rock_3"};
  return set;
}

const TemplateSet& AllRocks() {
  static const TemplateSet set{"template/mountain_extra/rock_4", "template/mountain_extra/rock_5",
                               "template/mountain_extra/rock_6", "template/mountain_extra/rock_7",
                               "template/mountain_extra/rock_1", "template/mountain_extra/rock_2",
                               "template/mountain_extra/rock_3"};
  return set;
}

const TemplateSet& Balconies() {
  static const TemplateSet set{"template/mountain_extra/stone_balcony_1", "template/mountain_extra/stone_balcony_2",
                               "template/mountain_extra/stone_balcony_3", "template/mountain_extra/stone_balcony_4"};
  return set;
}

const TemplateSet& Ceilings() {
  static const TemplateSet set{"template/mountain_extra/stone_ceil_1", "template/mountain_extra/stone_ceil_2",
                               "template/mountain_extra/stone_ceil_3", "template/mountain_extra/stone_ceil_4"};
  return set;
}

bool IsRoomFeature(int kind) { return kind >= 141 && kind <= 144; }

int RoomTypeOfFeature(int kind) {
  if (kind == 142) return 8;
  if (kind == 143) return 9;
  return 7;
}

bool IsOrdinaryType(std::uint32_t type) { return type >= 2 && type <= 6; }

sf::Vector2i CentreOf(const sf::IntRect& r) { return {r.left + r.width / 2, r.top - r.height / 2}; }

struct PendingFeature {
  int kind = 0;
  int index = 0;
  bool placed = false;
  int room = -1;
};

}  // namespace

bool MountainGenerator::isRoomPositionValid(int x, int y, int featureIndex) {
  const std::vector<RegionFeature>& features = region().features;
  int regionIndex = -1;
  if (featureIndex >= 0 && featureIndex < static_cast<int>(mFeatures.size())) {
    regionIndex = mFeatures[static_cast<std::size_t>(featureIndex)].featureIndex;
  }
  if (regionIndex < 0 || regionIndex >= static_cast<int>(features.size())) {
    TQ_LOG(WARN) << "isRoomPositionValid:: Region feature invalid!";
    return true;
  }
  const RegionPosition position = features[static_cast<std::size_t>(regionIndex)].position;
  const double h = splitHeightAt(x, y);
  switch (position) {
    case RegionPosition::MountainUpper:
      return y >= h + 8;
    case RegionPosition::MountainLower:
      return y <= h - 8;
    case RegionPosition::Standard:
      return true;
    default:
      TQ_LOG(WARN) << "isRoomPositionValid:: Unsupported room position: " << RegionPositionToString(position);
      return false;
  }
}

void MountainGenerator::placeRooms() {
  std::vector<DungeonRoom>& rooms = mMountain.dungeon.rooms;
  std::vector<PendingFeature> pending;
  for (std::size_t i = 0; i < mFeatures.size(); ++i) {
    if (IsRoomFeature(mFeatures[i].kind)) pending.push_back({mFeatures[i].kind, static_cast<int>(i), false, -1});
  }
  mRandom->shuffle(pending);
  const std::vector<int> order = mRandom->shuffledRange(0, static_cast<int>(rooms.size()) - 1);

  for (const int index : order) {
    const DungeonRoom& room = rooms[static_cast<std::size_t>(index)];
    RoomState& state = mRoomStates[static_cast<std::size_t>(index)];
    state.roomIndex = index;
    const sf::IntRect& r = room.rect;
    const sf::Vector2i centre = CentreOf(r);
    int upper = 0, lower = 0;
    for (int x = r.left; x < r.left + r.width; ++x) {
      for (int y = r.top - r.height + 1; y <= r.top; ++y) {
        if (mUserBlocks.at(x, y).upper) {
          ++upper;
        } else {
          ++lower;
        }
      }
    }
    if (lower < 2 * upper) {
      state.upperRoom = true;
      state.heightFraction = (centre.y - mSplitHeight) / (mPeakHeight - mSplitHeight);
    } else {
      state.upperRoom = false;
      state.heightFraction = 0.0;
    }
    int c = 0;
    for (const DungeonRoomLink& link : room.links) c += link.open ? 1 : 0;

    const auto offer = [&](auto accepts) {
      for (PendingFeature& feature : pending) {
        if (feature.placed || !accepts(feature.kind)) continue;
        if (!isRoomPositionValid(centre.x, centre.y, feature.index)) continue;
        feature.placed = true;
        feature.room = index;
        return true;
      }
      return false;
    };

    switch (room.kind) {
      case 1: {
        state.type = c < 2 ? 4 : 2;
        bool hasA = false, hasB = false;
        int a = 0, b = 0;
        for (const DungeonRoomLink& link : room.links) {
          if (!link.open) continue;
          const int bottom = link.opening.top - link.opening.height + 1;
          if (link.side == 2) {
            a = hasA ? std::min(a, bottom) : bottom;
            hasA = true;
          } else if (link.side == 3) {
            b = hasB ? std::min(b, bottom) : bottom;
            hasB = true;
          }
        }
        state.marked = false;
        const int floorRow = r.top - r.height + 1;
        if (hasA && a > floorRow) {
          state.marked = state.raisedA = true;
          state.raisedRowA = a;
        }
        if (hasB && b > floorRow) {
          state.marked = state.raisedB = true;
          state.raisedRowB = b;
        }
        if (state.marked) break;
        if (r.width >= 8 && r.height >= 6 && c > 0 &&
            offer([](int kind) { return kind == 141 || kind == 142 || kind == 144; })) {
          break;
        }
        if (c == 1) {
          if (mRandom->uniform() < 0.2) state.type = 5;
        } else if (c == 0) {
          if (mRandom->uniform() < 0.66) {
            state.type = 6;
          } else if (mRandom->uniform() < 0.2) {
            state.type = 3;
          }
        } else if (mRandom->uniform() < 0.2) {
          state.type = 3;
        }
        break;
      }
      case 2:
      case 3:
        if (r.width >= 6 && r.height >= 6 && c > 0) offer([](int kind) { return kind == 143; });
        break;
      default:
        state.marked = true;
        break;
    }
  }

  for (PendingFeature& feature : pending) {
    if (feature.placed) continue;
    const int t = RoomTypeOfFeature(feature.kind);
    const auto walk = [&](bool testPosition) {
      for (const int index : order) {
        const DungeonRoom& room = rooms[static_cast<std::size_t>(index)];
        if (room.kind != 1 || !IsOrdinaryType(mRoomStates[static_cast<std::size_t>(index)].type)) continue;
        const sf::Vector2i centre = CentreOf(room.rect);
        if (testPosition && !isRoomPositionValid(centre.x, centre.y, feature.index)) continue;
        feature.placed = true;
        feature.room = index;
        return true;
      }
      return false;
    };
    if (walk(true)) continue;
    if (mAttempt <= 5) throw WorldGeneratorError("Couldn't place room!");
    if (walk(false)) {
      const sf::Vector2i centre = CentreOf(rooms[static_cast<std::size_t>(feature.room)].rect);
      TQ_LOG(WARN) << "Warning: Placing room " << t << " in fallback position: vec2i(" << centre.x << ", " << centre.y
                   << ")";
    }
  }

  for (const PendingFeature& feature : pending) {
    if (!feature.placed) continue;
    const DungeonRoom& room = rooms[static_cast<std::size_t>(feature.room)];
    RoomState& state = mRoomStates[static_cast<std::size_t>(feature.room)];
    state.type = static_cast<std::uint32_t>(RoomTypeOfFeature(feature.kind));
    state.featureIndex = feature.index;
    SerialisedFeature& record = mFeatures[static_cast<std::size_t>(feature.index)];
    record.area = room.rect;
    bool found = false;
    for (int grow = -1; grow <= 1 && !found; ++grow) {
      const std::vector<sf::Vector2<int>> floors = FindFloorPositions(mBlocks, GrowRect(room.rect, grow), false);
      if (floors.empty()) continue;
      record.doorCell = floors[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(floors.size()) - 1))];
      found = true;
    }
    if (!found) record.doorCell = CentreOf(room.rect);
  }
}

std::pair<bool, WorldObjectInfo> MountainGenerator::placeSnowmanOrStonePile(Array2D<BlockData>& grid, Random& random,
                                                                            int x, int y) {
  const BlockData& cell = grid.at(x, y);
  const BlockData& below = grid.at(x, y - 1);
  if (!cell.empty() && IsSolidType(cell.foreground.type)) return {false, {}};
  if (!IsSolidType(below.foreground.type) || GetBlockInfo(below.foreground.type, true).geometry != GEOMETRY_TYPE_FULL) {
    return {false, {}};
  }
  static const ResourceID kSnowman = GetResourceID("wo/snowman");
  static const ResourceID kPile = GetResourceID("wo/stone_pile");
  const ResourceID type = random.uniform() > 0.75 ? kSnowman : kPile;
  return {true, MakeWorldObject(type, x, y, x, y - 1)};
}

std::pair<bool, WorldObjectInfo> MountainGenerator::placeBigStone(Array2D<BlockData>& grid, Random& /*random*/, int x,
                                                                  int y) {
  const BlockData& cell = grid.at(x, y);
  const BlockData& below = grid.at(x, y - 1);
  if (!cell.empty() && IsSolidType(cell.foreground.type)) return {false, {}};
  if (!IsSolidType(below.foreground.type) || GetBlockInfo(below.foreground.type, true).geometry != GEOMETRY_TYPE_FULL) {
    return {false, {}};
  }
  static const ResourceID kStone = GetResourceID("wo/stone_big");
  return {true, MakeWorldObject(kStone, x, y, x, y - 1)};
}

void MountainGenerator::placeRocks() {
  const std::vector<const Template*> rockTemplatesSmall = SmallRocks().templates();
  const std::vector<const Template*> rockTemplatesAll = AllRocks().templates();
  TQ_CHECK(std::find(rockTemplatesSmall.begin(), rockTemplatesSmall.end(), nullptr) == rockTemplatesSmall.end());
  TQ_CHECK(std::find(rockTemplatesAll.begin(), rockTemplatesAll.end(), nullptr) == rockTemplatesAll.end());
  const std::vector<const Template*>& small = rockTemplatesSmall;
  const std::vector<const Template*>& all = rockTemplatesAll;

  const int width = mWidth * 256;
  const sf::IntRect& bounds = mMountain.dungeon.bounds;
  const int L = bounds.left + 4;
  const int R = bounds.left + bounds.width - 9;
  const int G = mMountain.groundLevel;
  struct Zone {
    int from;
    int to;
    double mean;
    double sigma;
    int depth;
    bool allRocks;
    bool flag;
  };
  const int third = (width - R) / 3;
  const Zone zones[8] = {
      {0, L, 8, 4, 6, false, false},
      {0, L / 3, 16, 3, 2, false, true},
      {L / 3, 2 * L / 3, 12, 4, 1, true, true},
      {2 * L / 3, L, 8, 5, 1, true, true},
      {R, width, 8, 4, 6, false, false},
      {R, R + third, 8, 5, 1, true, true},
      {R + third, R + 2 * (width - R) / 3, 12, 4, 1, true, true},
      {R + 2 * (width - R) / 3, width, 16, 3, 2, false, true},
  };
  for (const Zone& zone : zones) {
    ScatterOptions options;
    options.offset = zone.depth;
    options.randomOffset = true;
    options.randomMirror = zone.flag;
    const ScatterResult result = ScatterOnSurface(mBlocks, *mRandom, {zone.from, G + 16, zone.to - zone.from, 26},
                                                  zone.mean, zone.sigma, zone.allRocks ? all : small, options);
    for (const WorldObjectInfo& object : result.objects) insertWorldObject(object.layer, object);
  }

  const auto stones = [&](int start, int end) {
    int x = start + mRandom->uniformInt(0, 10);
    int n = mRandom->uniformInt(2, 6);
    while (x < end) {
      if (mRandom->uniform() > 0.75) {
        const bool snowman = mRandom->uniform() > 0.85;
        ScatterCallback callback = [this, snowman](Array2D<BlockData>& grid, Random& random, unsigned cx, unsigned cy) {
          return snowman ? placeSnowmanOrStonePile(grid, random, static_cast<int>(cx), static_cast<int>(cy))
                         : placeBigStone(grid, random, static_cast<int>(cx), static_cast<int>(cy));
        };
        const ScatterObjects found =
            Scatter(mBlocks, *mRandom, static_cast<unsigned>(std::max(x, 0)), static_cast<unsigned>(std::max(x + n, 0)),
                    static_cast<unsigned>(std::max(G - 10, 0)), static_cast<unsigned>(G + 16), 1.5, 0.5, callback);
        for (WorldObjectInfo object : found.objects) {
          updateBlockSpan(object);
          removeObjectsInRect(0, sf::IntRect(object.x + object.spanX, object.y + object.spanY - 1, object.spanWidth,
                                             object.spanHeight));
          object.layer = 0;
          insertWorldObject(0, object);
        }
      }
      x += n + mRandom->uniformInt(0, 10);
      n = mRandom->uniformInt(2, 6);
    }
  };
  stones(0, L + 4);
  stones(R, width);

  ScatterCallback flower = [this](Array2D<BlockData>& grid, Random& random, unsigned cx, unsigned cy) {
    return mesaFlowerAt(grid, random, static_cast<int>(cx), static_cast<int>(cy));
  };
  for (const auto& [from, to] : {std::pair<int, int>(0, L + 4), std::pair<int, int>(R, width)}) {
    const ScatterObjects found =
        Scatter(mBlocks, *mRandom, static_cast<unsigned>(std::max(from, 0)), static_cast<unsigned>(std::max(to, 0)),
                static_cast<unsigned>(std::max(G - 10, 0)), static_cast<unsigned>(G + 16), 1.5, 0.5, flower);
    for (WorldObjectInfo object : found.objects) {
      object.layer = 2;
      insertWorldObject(2, object);
    }
  }
}

void MountainGenerator::placeMineSupports() {
  static const ResourceID kDecoration = GetResourceID("wo/wall_decoration");
  static const ResourceID kSupport = GetResourceID("sprite/wo/mine_support_1x4");
  for (const DungeonRoom& room : mMountain.dungeon.rooms) {
    const double u = mRandom->uniform();
    if (!(u < 0.25) || (room.kind != 3 && room.kind != 4)) continue;
    const sf::IntRect& r = room.rect;
    int floorRow = 0;
    int x = 0;
    bool hit = false;
    for (int attempt = 0; attempt < 8 && !hit; ++attempt) {
      x = mRandom->uniformInt(r.left, r.left + r.width - 1);
      const int y0 = mRandom->uniformInt(r.top - r.height + 1, r.top);
      for (int k = 0; k < 4; ++k) {
        const std::uint16_t type = mBlocks.at(x, y0 - k).foreground.type;
        if (type == 197 || type == 81 || type == 88) {
          floorRow = y0 - k;
          hit = true;
          break;
        }
      }
    }
    if (!hit) continue;
    const int n = mRandom->uniformInt(1, 3);
    int c = x;
    for (int i = 0; i < n; ++i) {
      const int current = c;
      c = current + mRandom->uniformInt(2, 4);
      bool cancelled = false;
      for (int dx = -2; dx <= 2 && !cancelled; ++dx) {
        for (int dy = 1; dy <= 4; ++dy) {
          const int px = current + dx;
          const int py = floorRow + dy;
          const BlockData& cell = mBlocks.at(px, py);
          const std::uint16_t type = cell.foreground.type;
          if (cell.empty() || type == 214 || type == 232 || type == 147) {
            if (mBlocks.inBounds(px, py)) mBlocks.at(px, py).writeForeground(Block());
          } else if (dx == 0) {
            cancelled = true;
            break;
          }
        }
      }
      if (cancelled) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        if (mBlocks.inBounds(current + dx, floorRow + 5) && mBlocks.at(current + dx, floorRow + 5).empty()) {
          mBlocks.at(current + dx, floorRow + 5).writeForeground(Block(214));
        }
      }
      WorldObjectInfo support = MakeWorldObject(kDecoration, current, floorRow + 1, current, floorRow + 1, 1);
      support.sprite = kSupport;
      insertWorldObject(1, support);
    }
  }
}

bool MountainGenerator::placeBeamCell(int x, int y) {
  if (!mBlocks.inBounds(x, y)) return false;
  const BlockData& cell = mBlocks.at(x, y);
  if (!cell.empty() || cell.background.type != 52) return false;
  int beams = 0;
  beams += mBlocks.at(x - 1, y).foreground.type == 199;
  beams += mBlocks.at(x + 1, y).foreground.type == 199;
  beams += mBlocks.at(x, y - 1).foreground.type == 199;
  beams += mBlocks.at(x, y + 1).foreground.type == 199;
  if (beams >= 3) return false;
  mBlocks.at(x, y).writeForeground(Block(199));
  return true;
}

void MountainGenerator::placeHallBeams() {
  for (const DungeonRoom& room : mMountain.dungeon.rooms) {
    if (room.kind != 2) continue;
    const sf::IntRect& r = room.rect;
    for (const DungeonRoomLink& link : room.links) {
      if (!link.open || link.side != 0) continue;
      if (!(mRandom->uniform() < 0.3)) continue;
      const int times = std::max(r.width, r.height) / 8;
      for (int t = 0; t < times; ++t) {
        const int count = mRandom->uniformInt(2, 6);
        int x = FloorToInt(mRandom->normal(r.left + r.width / 2, r.width / 8));
        int y = FloorToInt(mRandom->normal(r.top - r.height / 8, r.height / 4));
        int s = 1;
        bool raised = false;
        for (int step = 0; step < count; ++step) {
          if (!placeBeamCell(x, y)) break;
          if (s != 0) {
            if (mRandom->uniform() > 0.5) s = 0;
          } else {
            s = mRandom->uniformInt(-1, 1);
          }
          if (s == 0) {
            if (!raised) {
              y += 1;
              raised = true;
            } else {
              s = 1;
              x += 1;
            }
          } else {
            x += s;
          }
        }
      }
    }
  }
}

void MountainGenerator::buildEntranceRamp() {
  const Dungeon& dungeon = mMountain.dungeon;
  const sf::IntRect& bounds = dungeon.bounds;
  const DungeonRoom* best = nullptr;
  long bestScore = 0;
  for (const DungeonRoom& room : dungeon.rooms) {
    if (!room.extended || room.edgeRight) continue;
    const sf::IntRect& r = room.rect;
    const long score =
        static_cast<long>(r.top - r.height + bounds.height - bounds.top - 1) * 2 + (r.left - bounds.left);
    if (best == nullptr || score < bestScore) {
      best = &room;
      bestScore = score;
    }
  }
  if (best == nullptr) return;
  const int c = best->rect.top - best->rect.height;
  if (c < 13) return;
  const int x0 = best->rect.left;
  const int n = std::min(x0 / 2, c - 8);
  int i = 0;
  int s = 0;
  while (i < n) {
    if (mRandom->uniform() >= 0.25) mRandom->uniform();
    for (int k = i; k <= s; ++k) {
      const int column = x0 + k - n;
      for (int row = 8; row <= 7 + s; ++row) {
        if (mBlocks.inBounds(column, row) && mBlocks.at(column, row).empty()) {
          mBlocks.at(column, row).writeForeground(Block(203));
        }
      }
    }
    i = s;
    s += mRandom->uniformInt(2, 4);
  }
}

void MountainGenerator::placeBalconies() {
  for (const DungeonRoom& room : mMountain.dungeon.rooms) {
    if (!room.edge || !room.extended) continue;
    const int d = room.edgeRight ? 1 : -1;
    const sf::Vector2i centre = CentreOf(room.rect);
    bool found = false;
    bool gaveUp = false;
    int lastColumn = 0, lowest = 0, highest = 0;
    int prevLow = 0, prevHigh = 0, prevColumn = 0;
    bool havePrev = false;
    for (int j = 0; j < 48 && !found && !gaveUp; ++j) {
      const int column = centre.x + j * d;
      bool outside = false;
      int up = centre.y;
      int steps = 0;
      while (!outside) {
        const BlockData& cell = mBlocks.at(column, up);
        if (!cell.empty()) break;
        if (cell.background == Block()) {
          outside = true;
          break;
        }
        if (++steps > 48) {
          gaveUp = true;
          break;
        }
        ++up;
      }
      if (gaveUp) break;
      int down = centre.y;
      steps = 0;
      while (!outside) {
        const BlockData& cell = mBlocks.at(column, down);
        if (!cell.empty()) break;
        if (cell.background == Block()) {
          outside = true;
          break;
        }
        if (++steps > 48) {
          gaveUp = true;
          break;
        }
        --down;
      }
      if (gaveUp) break;
      if (outside) {
        if (havePrev) {
          found = true;
          lastColumn = prevColumn;
          lowest = prevLow;
          highest = prevHigh;
        } else {
          break;
        }
      } else {
        prevColumn = column;
        prevLow = down + 1;
        prevHigh = up - 1;
        havePrev = true;
      }
    }
    if (!found) continue;
    StampOptions options;
    options.flip = room.edgeRight;
    const Template* balcony = Balconies().at(static_cast<std::size_t>(mRandom->uniformInt(0, 3)));
    const StampResult low =
        StampTemplate(mBlocks, *mRandom, balcony, lastColumn, lowest - 1, StampMode::Normal, options);
    for (const WorldObjectInfo& object : low.objects) insertWorldObject(object.layer, object);
    const Template* ceiling = Ceilings().at(static_cast<std::size_t>(mRandom->uniformInt(0, 3)));
    const StampResult high =
        StampTemplate(mBlocks, *mRandom, ceiling, lastColumn, highest + 1, StampMode::Normal, options);
    for (const WorldObjectInfo& object : high.objects) insertWorldObject(object.layer, object);
  }
}

}  // namespace tq
