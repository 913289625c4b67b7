// The dungeon's cells turned into blocks: rooms, walls, passages and tunnels
// with their back walls, a wall ring around the whole, and the plan cells the
// rooms cover; then, in ruins, rubble and holes in the walls and sloped wall
// corners.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::uint16_t kGranite = 79;
constexpr std::uint16_t kMoss = 147;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kMossWall = 43;

constexpr int kBackWallPasses = 10;

// The walls were tuned against a single-precision threshold.
const double kSlopeChance = static_cast<double>(0.66f);

bool EmptyBlock(const Block& block) { return block == Block(); }

bool Passage(DungeonCellType type) {
  return type == DungeonCellType::Open || type == DungeonCellType::SideDoor || type == DungeonCellType::Hatch;
}

std::uint16_t SlopedVariant(std::uint16_t block) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  return manager != nullptr ? manager->getSlopedVariant(block) : block;
}

}  // namespace

void DungeonGenerator::rasteriseDungeon() {
  const int w = mDungeon.cells.width();
  const int h = mDungeon.cells.height();
  const std::uint16_t rubble = mWallBlock == kStone ? kMoss : kGranite;
  const bool tomb = isTomb();
  const Array2D<DungeonMask>& mask = mDungeon.spec.mask;

  // The cells.
  for (int u = 0; u < w; ++u) {
    for (int o = 0; o < h; ++o) {
      const int wx = u + mDungeonX;
      const int wy = o + mDungeonY;
      if (!mBlocks.inBounds(wx, wy)) continue;
      BlockData& cell = mBlocks.at(wx, wy);
      // Plan cells beyond the plan are not marked (the plan's outside cell
      // must keep its value).
      PlanCell* plan = mPlan.inBounds(wx / 4, wy / 4) ? &mPlan.at(wx / 4, wy / 4) : nullptr;
      const auto markRoom = [plan](int room) {
        if (plan == nullptr) return;
        plan->inRoom = 1;
        plan->room = room;
      };
      cell.writeForeground(Block());
      cell.writeBackground(Block());
      if (mask.inBounds(u, o) && mask.at(u, o) == DungeonMask::Blocked) {
        cell.writeForeground(Block(mWallBlock));
        cell.writeBackground(Block(mBackWall));
        continue;
      }
      switch (static_cast<int>(mDungeon.cells.at(u, o))) {
        case static_cast<int>(DungeonCellType::Empty):
        case 6:
        case static_cast<int>(DungeonCellType::Rubble):
          cell.writeForeground(Block(mWallBlock));
          cell.writeBackground(Block(mBackWall));
          break;
        case static_cast<int>(DungeonCellType::Wall):
          cell.writeForeground(Block(mWallBlockAlt));
          cell.writeBackground(Block(mBackWallAlt));
          break;
        case static_cast<int>(DungeonCellType::Tunnel): {
          const double n = mRandom->noise(0.15 * u + 0.77, 0.15 * o + 0.93, 0.0);
          if (n <= 0.0) cell.writeForeground(Block(rubble));
          cell.writeBackground(Block(mBackWall));
          break;
        }
        case static_cast<int>(DungeonCellType::Room): {
          const int r = mDungeon.roomIds.inBounds(u, o) ? mDungeon.roomIds.at(u, o) : -1;
          if (r < 0 || static_cast<std::size_t>(r) >= mDungeon.rooms.size()) {
            cell.writeBackground(Block(mBackWall == kClayWall ? kMossWall : mBackWall));
            break;
          }
          cell.writeBackground(Block(mBackWallAlt));
          if (mDungeon.rooms[static_cast<std::size_t>(r)].kind == kRoomIntact) {
            markRoom(r);
          } else if (tomb) {
            // A tomb's broken rooms are filled in.
            cell.writeForeground(Block(mWallBlock));
            cell.writeBackground(Block(mBackWall));
          } else {
            markRoom(r);
            cell.writeBackground(Block(mBackWall));
          }
          break;
        }
        default:  // open cells: their back wall comes below
          break;
      }
    }
  }

  // The ring around the dungeon: the alternative wall beside the walls.
  for (int i = -1; i <= w; ++i) {
    for (int j = -1; j <= h; ++j) {
      if (i >= 0 && i < w && j >= 0 && j < h) continue;
      const int wx = i + mDungeonX;
      const int wy = j + mDungeonY;
      if (!mBlocks.inBounds(wx, wy)) continue;
      std::uint16_t wall = mBackWall;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          const int ni = i + dx;
          const int nj = j + dy;
          if (ni < 0 || ni >= w || nj < 0 || nj >= h) continue;
          if (mBlocks.at(ni + mDungeonX, nj + mDungeonY).background.type == mBackWallAlt) wall = mBackWallAlt;
        }
      }
      BlockData& cell = mBlocks.at(wx, wy);
      cell.writeBackground(Block(wall));
      cell.writeForeground(Block(cell.background == Block(mBackWallAlt) ? mWallBlockAlt : mWallBlock));
    }
  }

  // Back walls of the open cells, taken from the walls diagonally beside them.
  for (int pass = 0; pass < kBackWallPasses; ++pass) {
    bool changed = false;
    for (int u = 0; u < w; ++u) {
      for (int o = 0; o < h; ++o) {
        const int wx = u + mDungeonX;
        const int wy = o + mDungeonY;
        if (!mBlocks.inBounds(wx, wy)) continue;
        BlockData& cell = mBlocks.at(wx, wy);
        if (!EmptyBlock(cell.background) || !Passage(mDungeon.cells.at(u, o))) continue;
        std::uint16_t wall = mBackWall;
        for (const sf::Vector2i d : {sf::Vector2i(-1, -1), sf::Vector2i(-1, 1), sf::Vector2i(1, -1), sf::Vector2i(1, 1)}) {
          if (mBlocks.at(wx + d.x, wy + d.y).background.type == mBackWallAlt) wall = mBackWallAlt;
        }
        cell.writeBackground(Block(wall));
        changed = true;
      }
    }
    if (!changed) break;
  }
}

void DungeonGenerator::ruinWalls() {
  const int w = mDungeon.cells.width();
  const int h = mDungeon.cells.height();
  const Block wallBlock(mWallBlock);
  const Block rubble(mWallBlock == kStone ? kMoss : kGranite);

  // Plain wall cells with open space diagonally beside them.
  std::vector<sf::Vector2i> candidates;
  for (int i = -1; i <= w; ++i) {
    for (int c = -1; c <= h; ++c) {
      const int x = i + mDungeonX;
      const int y = c + mDungeonY;
      if (!mBlocks.inBounds(x, y) || mBlocks.at(x, y).foreground != wallBlock) continue;
      bool open = false;
      for (const sf::Vector2i d : {sf::Vector2i(-1, -1), sf::Vector2i(-1, 1), sf::Vector2i(1, -1), sf::Vector2i(1, 1)}) {
        open = open || EmptyBlock(mBlocks.at(x + d.x, y + d.y).foreground);
      }
      if (open) candidates.emplace_back(x, y);
    }
  }
  mRandom->shuffle(candidates);

  const auto onRing = [&](int x, int y) {
    return x == mDungeonX - 1 || x == mDungeonX + w || y == mDungeonY - 1 || y == mDungeonY + h;
  };
  for (const sf::Vector2i p : candidates) {
    if (onRing(p.x, p.y) || mRandom->uniform() >= 0.9) {
      const int a = mRandom->uniformInt(-1, 1);
      const int b = mRandom->uniformInt(-1, 1);
      for (int x = p.x + a - 1; x <= p.x + a + 1; ++x) {
        for (int y = p.y + b - 1; y <= p.y + b + 1; ++y) {
          if (!mBlocks.inBounds(x, y)) continue;
          Block& fg = mBlocks.at(x, y).foreground;
          if (EmptyBlock(fg) || fg == wallBlock) mBlocks.at(x, y).writeForeground(rubble);
        }
      }
      continue;
    }
    if (mRandom->uniform() >= 0.5) continue;
    const int r = mRandom->uniform() < 0.01 ? 3 : mRandom->uniformInt(1, 2);
    const int holes = mRandom->uniformInt(1, 2);
    for (int k = 0; k < holes; ++k) {
      const int cx = p.x + mRandom->uniformInt(1 - r, r - 1);
      const int cy = p.y + mRandom->uniformInt(1 - r, r - 1);
      for (int ox = -r; ox <= r; ++ox) {
        for (int oy = -r; oy <= r; ++oy) {
          if (ox * ox + oy * oy > r * r || !mBlocks.inBounds(cx + ox, cy + oy)) continue;
          BlockData& cell = mBlocks.at(cx + ox, cy + oy);
          if (cell.foreground == wallBlock) cell.writeForeground(Block());
        }
      }
    }
  }
}

void DungeonGenerator::slopeRuinedWalls() {
  const std::uint16_t sloped = SlopedVariant(mWallBlock);
  const sf::IntRect& b = mDungeonBounds;
  for (int x = b.left; x <= b.left + b.width; ++x) {
    for (int y = b.top - b.height; y <= b.top; ++y) {
      if (!mBlocks.inBounds(x, y) || mBlocks.at(x, y).foreground.type != mWallBlock) continue;
      if (mRandom->uniform() >= kSlopeChance) continue;
      const bool left = mBlocks.at(x - 1, y).foreground.type != 0;
      const bool right = mBlocks.at(x + 1, y).foreground.type != 0;
      const bool up = mBlocks.at(x, y + 1).foreground.type != 0;
      const bool down = mBlocks.at(x, y - 1).foreground.type != 0;
      // Only a corner with open space on one side and above or below.
      if (left == right || up == down) continue;
      Block slope(sloped);
      slope.flipH = left;
      slope.flipV = up;
      mBlocks.at(x, y).writeForeground(slope);
    }
  }
}

}  // namespace tq
