// The veil dungeon's layout: the pipeline, the layout attempts, the room
// kinds, the cells turned into blocks, the stone box with its rim, and the
// corridors that join the walkable parts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/veil/veildungeongenerator.h"

namespace tq {

namespace {

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kMoss = 147;
constexpr std::uint16_t kSandstone = 184;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;
constexpr std::uint16_t kSandstoneWall = 50;

int Sign(int v) { return (v > 0) - (v < 0); }


DungeonSpec VeilSpec() {
  DungeonSpec spec;
  spec.dimensions = {VeilDungeonGenerator::kDungeonWidth, VeilDungeonGenerator::kDungeonHeight};
  spec.minRoomWidth = 8;
  spec.minRoomHeight = 6;
  spec.maxRoomWidth = 24;
  spec.maxRoomHeight = 12;
  spec.stopChance = 0.25;
  spec.connectPasses = 2;
  spec.archChance = 0.3;
  spec.orphanChance = 0.3;
  spec.ruinThreshold = -1.1;  // below any noise value: every room intact
  spec.wallsIntoMask = false;
  spec.snapToFour = false;
  spec.bandMean = 12.0;
  spec.bandSigma = 3.0;
  spec.fillChance = 0.0;
  spec.corridorWidth = 3;
  spec.dropOrphans = false;
  spec.mask.resize(spec.dimensions.x, spec.dimensions.y, DungeonMask::Free);
  return spec;
}

}  // namespace

bool AcceptVeilLayout(const Dungeon& dungeon, int attempt) {
  const int n = static_cast<int>(dungeon.rooms.size());
  const auto intact = std::count_if(dungeon.rooms.begin(), dungeon.rooms.end(),
                                    [](const DungeonRoom& room) { return room.kind == kRoomIntact; });
  if (n < 20 || n > 200 || intact < 16) return false;
  const int used = dungeon.usedRoomCount;
  return attempt >= VeilDungeonGenerator::kCountsOnlyAttempt || (0.4 * n <= used && used <= n);
}

void VeilDungeonGenerator::buildDungeon() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  mHorizon = 16;
  mDungeonOrigin = {width / 2 - 88, height / 2 - 56};

  mLayoutAttempts = layOutDungeon();
  classifyRooms();
  rasteriseDungeon();
  surroundDungeon();
  connectRegions();

  furnishRooms();
  openPassages();
  chooseEntrance();
  loadFeatures();
  placeDoors();
  decorateRooms();
  addSkeletons();

  mSpawnPosition = {static_cast<double>(width / 2), static_cast<double>(height / 2)};
  // The dungeon grown by three cells on every side, in world cells.
  const int ox = mDungeonOrigin.x;
  const int oy = mDungeonOrigin.y;
  mBounds = sf::IntRect(ox - 3 + kWorldFrame, oy + kDungeonHeight - 1 + 3 + kWorldFrame, kDungeonWidth + 6,
                        kDungeonHeight + 6);
}

int VeilDungeonGenerator::layOutDungeon() {
  DungeonSpec spec = VeilSpec();
  for (int attempt = 1;; ++attempt) {
    for (int i = 0; i < spec.mask.width(); ++i) {
      for (int j = 0; j < spec.mask.height(); ++j) spec.mask.at(i, j) = DungeonMask::Free;
    }
    mDungeon = GenerateDungeon(spec, *mRandom);
    if (AcceptVeilLayout(mDungeon, attempt) || attempt >= kMaxAttempts) return attempt;
  }
}

void VeilDungeonGenerator::classifyRooms() {
  mRoomInfos.assign(mDungeon.rooms.size(), RoomInfo());
  for (std::size_t r = 0; r < mDungeon.rooms.size(); ++r) {
    const DungeonRoom& room = mDungeon.rooms[r];
    RoomInfo& info = mRoomInfos[r];
    info.roomIndex = room.index;
    if (room.kind != kRoomIntact) continue;

    const RoomSideExits exits = SideExitsOf(room);
    info.kind = exits.open > 1 ? kHall : kRoom;
    info.raisedRight = exits.raisedRight;
    info.raisedLeft = exits.raisedLeft;
    info.rightExitFloor = exits.rightLow + mDungeonOrigin.y;
    info.leftExitFloor = exits.leftLow + mDungeonOrigin.y;
    info.raised = info.raisedRight || info.raisedLeft;
  }
}

Block VeilDungeonGenerator::mossOrEmpty(int i, int j) const {
  const double n = mRandom->fractalNoise(0.15 * i + 0.77, 0.15 * j + 0.93, 0.0, 2, 1.0);
  return n > 0.0 ? Block() : Block(kMoss);
}

void VeilDungeonGenerator::rasteriseDungeon() {
  const Array2D<DungeonMask>& mask = mDungeon.spec.mask;
  const int w = mDungeon.cells.width();
  const int h = mDungeon.cells.height();
  for (int i = 0; i < w; ++i) {
    for (int j = 0; j < h; ++j) {
      const int x = mDungeonOrigin.x + i;
      const int y = mDungeonOrigin.y + j;
      if (!mBlocks.inBounds(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      cell.writeForeground(Block());
      cell.writeBackground(Block());
      const auto rock = [&cell] {
        cell.writeForeground(Block(kStone));
        cell.writeBackground(Block(kClayWall));
      };
      if (mask.inBounds(i, j) && mask.at(i, j) == DungeonMask::Blocked) {
        rock();
        continue;
      }
      switch (static_cast<int>(mDungeon.cells.at(i, j))) {
        case 0:
        case 6:
        case 7:
          rock();
          break;
        case 1:
        case 4:
        case 5:
          cell.writeBackground(Block(kSandstoneWall));
          break;
        case 3: {
          Block sandstone(kSandstone);
          sandstone.variant = static_cast<std::uint8_t>(mRandom->uniformInt(0, 3));
          cell.writeForeground(sandstone);
          cell.writeBackground(Block(kSandstoneWall));
          break;
        }
        case 8:
          cell.writeForeground(mossOrEmpty(i, j));
          cell.writeBackground(Block(kClayWall));
          break;
        case 2: {
          const int r = roomAt(i, j);
          if (r == -1) {
            cell.writeBackground(Block(kMossWall));
          } else if (mDungeon.rooms[static_cast<std::size_t>(r)].kind != kRoomIntact) {
            rock();
          } else {
            cell.writeBackground(Block(kSandstoneWall));
            if (mPlanGrid.inBounds(x / 4, y / 4)) {
              PlanCell& plan = mPlanGrid.at(x / 4, y / 4);
              plan.room = true;
              plan.roomIndex = r;
            }
          }
          break;
        }
        default:
          break;
      }
    }
  }
}

void VeilDungeonGenerator::surroundDungeon() {
  const int cx = mBlocks.width() / 2;
  const int cy = mBlocks.height() / 2;
  const int ox = mDungeonOrigin.x;
  const int oy = mDungeonOrigin.y;
  for (int x = cx - 100; x <= cx + 99; ++x) {
    for (int y = cy - 68; y <= cy + 67; ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      BlockData& cell = mBlocks.at(x, y);
      if (!cell.empty()) continue;
      const bool inBox = x >= cx - 96 && x <= cx + 95 && y >= cy - 64 && y <= cy + 63;
      if (inBox) {
        const bool inDungeon = x >= ox && x <= ox + kDungeonWidth - 1 && y >= oy && y <= oy + kDungeonHeight - 1;
        if (inDungeon) continue;
        cell.writeForeground(Block(kStone));
      } else {
        cell.writeForeground(Block(kIndestructium));
      }
      cell.writeBackground(Block(kClayWall));
    }
  }
}

void VeilDungeonGenerator::clearPlanCell(int px, int py) {
  for (int x = 4 * px; x < 4 * px + 4; ++x) {
    for (int y = 4 * py; y < 4 * py + 4; ++y) {
      if (mBlocks.inBounds(x, y)) mBlocks.at(x, y).writeForeground(Block());
    }
  }
}

void VeilDungeonGenerator::connectRegions() {
  const int w = mPlanGrid.width();
  const int h = mPlanGrid.height();
  const auto walkable = [this](int x, int y) {
    const PlanCell& cell = mPlanGrid.at(x, y);
    return cell.room || cell.corridor;
  };
  std::vector<std::vector<sf::Vector2i>> components;
  for (;;) {
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) mPlanGrid.at(x, y).component = -1;
    }

    components.clear();
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        if (!walkable(x, y) || mPlanGrid.at(x, y).component != -1) continue;
        const int k = static_cast<int>(components.size());
        std::vector<sf::Vector2i>& members = components.emplace_back();
        std::deque<sf::Vector2i> queue{{x, y}};
        while (!queue.empty()) {
          const sf::Vector2i p = queue.front();
          queue.pop_front();
          PlanCell& cell = mPlanGrid.at(p);
          if (!(cell.room || cell.corridor) || cell.component != -1) continue;
          cell.component = k;
          members.push_back(p);
          for (const sf::Vector2i d : {sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, -1), sf::Vector2i(0, 1)}) {
            const sf::Vector2i q = p + d;
            if (mPlanGrid.inBounds(q.x, q.y)) queue.push_back(q);
          }
        }
      }
    }
    if (components.size() < 2) return;

    const auto [from, to] = NearestClimbPair(components[0], components[1], *mRandom);

    const sf::Vector2i start = from.x <= to.x ? from : to;
    const sf::Vector2i end = from.x <= to.x ? to : from;
    const int dy = Sign(end.y - start.y);
    sf::Vector2i step = start.x < end.x ? sf::Vector2i(1, 0) : sf::Vector2i(0, dy);
    sf::Vector2i at = start;
    const auto carve = [this](sf::Vector2i p) {
      mPlanGrid.at(p).corridor = true;
      clearPlanCell(p.x, p.y);
    };
    carve(at);
    while (at != end) {
      at += step;
      carve(at);
      if (at.x < end.x && at.y == end.y) {
        step = {1, 0};
      } else if (at.x < end.x) {
        step = mRandom->uniform() > 0.5 ? sf::Vector2i(1, 0) : sf::Vector2i(0, dy);
      } else {
        step = {0, dy};
      }
    }
  }
}

}  // namespace tq
