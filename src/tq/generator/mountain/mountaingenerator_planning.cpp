// The mountain's body: the heights from the tiers, the blocks from the
// dungeon, the order of the placement passes, the spawn, and the passes at
// the rock's open edges (cracks, ore clusters) and on the tiers' faces.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/generator/shapes/hilbertcells.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

bool IsSolidGround(const Block& block) {
  return block != Block() && !IsPassableCollision(GetBlockInfo(block.type, true).collision);
}

constexpr std::uint16_t kRubbleRock = 197;
constexpr std::uint16_t kStone = 214;

bool IsOpen(const BlockData& cell) { return cell.foreground.type == 0 && cell.background.type == 0; }

bool IsSolidType(std::uint16_t type) { return type != 0 && !IsPassableCollision(GetBlockInfo(type, true).collision); }

int CellTypeOf(const Dungeon& dungeon, int x, int y) {
  if (!dungeon.cells.inBounds(x, y)) return 0;
  return static_cast<int>(dungeon.cells.at(x, y));
}

int RoomKindAt(const Dungeon& dungeon, int x, int y) {
  if (!dungeon.roomIds.inBounds(x, y)) return -1;
  const int id = dungeon.roomIds.at(x, y);
  if (id < 0 || id >= static_cast<int>(dungeon.rooms.size())) return -1;
  return dungeon.rooms[static_cast<std::size_t>(id)].kind;
}

}  // namespace

void MountainGenerator::keepSignpostsDry() {
  // The columns either side of the sign kept dry: its drawn width, a body
  // standing beside it and the arrival's first search square.
  constexpr int kReach = 3;
  // Water deeper than this beside the sign is left to swim in.
  constexpr int kMostFill = 12;
  const std::vector<RegionDoor>& doors = region().doors;
  for (WorldObjectInfo& door : mObjects[3]) {
    if (!door.isDoor || door.doorIndex < 0 || door.doorIndex >= static_cast<int>(doors.size())) continue;
    const RegionPosition position = doors[static_cast<std::size_t>(door.doorIndex)].position;
    if (position != RegionPosition::SignLeft && position != RegionPosition::SignRight &&
        position != RegionPosition::MountainSignLeft && position != RegionPosition::MountainSignRight) {
      continue;
    }
    const int x = door.x;
    if (!mBlocks.inBounds(x, door.y) || !mBlocks.inBounds(x, door.y - 1) || !mBlocks.at(x, door.y).fluid) continue;
    int top = door.y;
    while (mBlocks.inBounds(x, top + 1) && mBlocks.at(x, top + 1).fluid) ++top;
    Block ground = mBlocks.at(x, door.y - 1).foreground;
    if (!IsSolidGround(ground)) continue;
    if (GetBlockInfo(ground.type, true).isSloped()) {
      const std::uint16_t flat = ResolveSlopedBlock(ground.type);
      if (flat != 0) ground = Block(flat);
    }
    for (int c = x - kReach; c <= x + kReach; ++c) {
      for (int y = top, filled = 0; mBlocks.inBounds(c, y) && filled < kMostFill; --y, ++filled) {
        BlockData& cell = mBlocks.at(c, y);
        if (!cell.fluid && IsSolidGround(cell.foreground)) break;
        cell.fluid = false;
        cell.fluidKind = 0;
        cell.foreground = ground;
        cell.foregroundExtra = 0;
      }
    }
    moveDoorTo(door, x, top + 1);
  }
}

void MountainGenerator::planHeights() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;

  int top = 0;
  int span = 0;
  int sum = 0;
  for (const Segment& s : mMountain.segments) {
    top = std::max(top, 4 * s.height);
    span = std::max(span, 2 * std::max(std::abs(width / 2 - 4 * s.x), std::abs(4 * (s.x + s.width) - width / 2)));
    sum += 4 * s.height;
  }
  mPeakHeight = top;
  mPlan.peakHeight = top;
  mPlan.width = span;

  // The split: the middle of the open passages, or three quarters of the
  // mean tier without any.
  const Dungeon& dungeon = mMountain.dungeon;
  int low = height, high = -1;
  for (int x = 0; x < dungeon.cells.width(); ++x) {
    for (int y = 0; y < dungeon.cells.height(); ++y) {
      if (CellTypeOf(dungeon, x, y) != 1 || dungeon.spec.mask.at(x, y) == DungeonMask::Blocked) continue;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  const int h = high < 0 ? 0 : high - low + 1;
  double base = 0.0;
  if (h != 0) {
    base = (high + 1) - h / 2;
  } else {
    const int tiers = static_cast<int>(mMountain.segments.size());
    base = tiers == 0 ? 0.0 : static_cast<double>(sum) / tiers * 0.75;
  }
  mSplitHeight = base + mRandom->normal(0.0, h / 16);
  mPlan.splitHeight = mSplitHeight;
}

void MountainGenerator::buildMountain() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  const RegionAttributes& attributes = region().attributes;
  const Dungeon& dungeon = mMountain.dungeon;
  planHeights();
  mHorizon = mMountain.groundLevel;
  mRoomStates.assign(dungeon.rooms.size(), RoomState());

  fillBlocks();
  loadFeatures();
  plantSideTrees();
  placeRocks();
  placeRooms();
  placeMineSupports();
  buildEntranceRamp();
  dressRooms();
  placeHallBeams();
  hangCeilingRocks();
  growIce(addRoomSnow());
  placeBalconies();
  dressOpenings();
  plantMesaFlowers();
  buildCastleEntrance();
  varyRockWalls();
  addWallMossAndCrystals();
  carveCracks();
  coatTierSides();
  addSnowAndIcicles();
  placeDoors();
  findSpawnPosition();
  mFogHeight = mMountain.groundLevel - static_cast<int>(4.0 - 44.0 * attributes.fractionB);

  const sf::IntRect whole(0, height, width, height);
  if (attributes.flooded) {
    floodColumns(1, whole, sf::IntRect(0, height / 2, 16, height / 2));
    keepSignpostsDry();
  }
  applyBlockProcesses(whole);
  applyProcessToBlockSet(whole);

  if (attributes.checkpointMode != 0) {
    const std::string name = getRegionNameWithoutArticle();
    const std::string& full = region().name;
    const sf::IntRect none(0, 0, 0, 0);
    addCheckpoint(RegionPosition::MountainSurfaceLeft, 0, "Western " + name, 0, 0, none);
    addCheckpoint(RegionPosition::MountainSurfaceRight, 0, "Eastern " + name, 0, 0, none);
    if (mRandom->uniform() >= 0.5) {
      addCheckpoint(RegionPosition::MountainUpper, 0, "Upper " + name, 0, 0, none);
    } else {
      addCheckpoint(RegionPosition::MountainLower, 0, "Lower " + name, 0, 0, none);
    }
    addCheckpoint(RegionPosition::MountainCastle, 0, full + " Peak", 0, 0, none);
  }
}

Block MountainGenerator::bandBlockAt(int x, int y) {
  const std::uint16_t band = region().attributes.mountainSeamBlock;
  if (band == 0) return Block();
  const double wave = std::fabs(y - static_cast<int>(mSplitHeight) + 4.0 * mRandom->noise(0.1 * x, 0.7, 0.0));
  if (std::floor(wave) > 5.0) return Block();
  if (!(mRandom->noise(0.2 * y + 0.17, 0.2 * x + 0.8, 0.7) > -0.4)) return Block();
  Block block(band);
  SetRandomVariant(*mRandom, block, true);
  return block;
}

Block MountainGenerator::oreOrStoneAt(int x, int y) {
  const std::vector<OreSpec>& specs = static_cast<int>(mSplitHeight) < y ? mUpperOres : mLowerOres;
  const Block ore = GetOreBlockAt(sf::Vector2<double>(2.0 * x, 2.0 * y), specs, *mRandom, 1.0f);
  return ore == Block() ? Block(kStone) : ore;
}

Block MountainGenerator::caveWallAt(int x, int y) {
  if (mRandom->noise(0.15 * x + 0.77, 0.15 * y + 0.93, 0.0) > 0.0) return Block();
  Block block = oreOrStoneAt(x, y);
  if (block.type == kStone) block = Block(147);
  return block;
}

Block MountainGenerator::backgroundAt(int x, int y) const {
  return Block(mRandom->noise(0.03 * x + 0.117, 0.03 * y + 0.0888, 0.5) >= 0.0 ? 17 : 43);
}

void MountainGenerator::fillBlocks() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  Dungeon& dungeon = mMountain.dungeon;
  const auto wallPattern = [width](int x, int y) {
    Block wall(52);
    const HilbertWalls walls = HilbertCellWalls(x / 2, y / 2, width / 4);
    wall.aux2 = static_cast<std::uint8_t>(8 * walls.above + 4 * walls.below + 2 * walls.right + walls.left);
    return wall;
  };
  const auto randomVariant = [this](std::uint16_t type) {
    Block block(type);
    SetRandomVariant(*mRandom, block, true);
    return block;
  };

  for (int x = 0; x < dungeon.cells.width(); ++x) {
    for (int y = 0; y < dungeon.cells.height(); ++y) {
      if (!mBlocks.inBounds(x, y)) continue;
      const Block band = bandBlockAt(x, y);
      BlockData& cell = mBlocks.at(x, y);
      cell.writeForeground(Block());
      cell.writeBackground(Block());
      UserBlock& user = mUserBlocks.at(x, y);
      user.upper = y >= splitHeightAt(x, y);
      if (dungeon.spec.mask.at(x, y) == DungeonMask::Blocked) continue;
      const int type = CellTypeOf(dungeon, x, y);
      user.body = type != 1;
      PlanCell& plan = mPlanCells.at(x / 4, y / 4);
      switch (type) {
        case 0:
          cell.writeForeground(Block(kRubbleRock));
          cell.writeBackground(wallPattern(x, y));
          plan.kind = 2;
          break;
        case 1: {
          int a = 0, b = 0, c = 0;
          static constexpr int kSides[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
          for (const auto& side : kSides) {
            const int nx = x + side[0];
            const int ny = y + side[1];
            const int kind = RoomKindAt(dungeon, nx, ny);
            if (kind == 2) ++a;
            if (kind == 1) ++b;
            const int t = CellTypeOf(dungeon, nx, ny);
            if (t == 7 || t == 8) ++c;
          }
          if (b > a && b >= c) {
            cell.writeBackground(Block(12));
            plan.kind = 4;
          } else if (c > a && c > b) {
            cell.writeForeground(caveWallAt(x, y));
            cell.writeBackground(backgroundAt(x, y));
            plan.kind = 2;
          } else {
            cell.writeBackground(wallPattern(x, y));
            plan.kind = 2;
          }
          break;
        }
        case 2: {
          const int kind = RoomKindAt(dungeon, x, y);
          if (kind < 0) {
            cell.writeBackground(Block(43));
            plan.kind = 2;
          } else if (kind == 1) {
            cell.writeBackground(Block(12));
            plan.kind = 4;
          } else if (kind == 2) {
            cell.writeBackground(wallPattern(x, y));
            plan.kind = 2;
          } else if (kind == 3) {
            cell.writeBackground(backgroundAt(x, y));
            plan.kind = 2;
          } else if (kind == 4) {
            cell.writeForeground(oreOrStoneAt(x, y));
            cell.writeBackground(backgroundAt(x, y));
            plan.kind = 2;
          }
          break;
        }
        case 3: {
          const double u = mRandom->uniform();
          if (u < 0.1) {
            cell.writeForeground(randomVariant(user.upper ? 13 : 88));
          } else if (user.upper) {
            cell.writeForeground(randomVariant(13));
          } else {
            cell.writeForeground(Block(81));
          }
          cell.writeBackground(Block(12));
          plan.kind = 4;
          break;
        }
        case 4:
        case 5:
          cell.writeBackground(Block(12));
          break;
        case 6:
          cell.writeForeground(Block(kStone));
          cell.writeBackground(Block(56));
          plan.kind = 2;
          break;
        case 7:
          cell.writeForeground(oreOrStoneAt(x, y));
          cell.writeBackground(backgroundAt(x, y));
          plan.kind = 3;
          break;
        case 8:
          cell.writeForeground(caveWallAt(x, y));
          cell.writeBackground(backgroundAt(x, y));
          plan.kind = 3;
          break;
        default:
          break;
      }
      if (!(band == Block()) && type != 0) {
        cell.writeForeground(band);
        if (type == 2) {
          const int id = dungeon.roomIds.at(x, y);
          if (id >= 0 && id < static_cast<int>(dungeon.rooms.size()))
            dungeon.rooms[static_cast<std::size_t>(id)].kind = 3;
        }
        plan.kind = 2;
      }
    }
  }

  const int ground = mMountain.groundLevel;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const bool outside = !dungeon.spec.mask.inBounds(x, y) || dungeon.spec.mask.at(x, y) == DungeonMask::Blocked;
      if (y < ground + 10 && outside) mPlanCells.at(x / 4, y / 4).kind = 1;
      const double g = ground + 4.0 * mRandom->noise(0.03 * x, 0.03 * y, 0.0);
      if (!(y < g)) continue;
      BlockData& cell = mBlocks.at(x, y);
      if (!cell.empty()) {
        cell.foregroundExtra = 1;
      } else if (outside) {
        std::uint16_t type = 203;
        if (y < g - 4.0 - 8.0 * std::fabs(mRandom->noise(0.07, 0.03 * x, 0.03 * y))) {
          type = kStone;
        } else if (mRandom->noise(0.03 * x, 0.03 * y, 0.7) > 0.4) {
          type = 205;
        }
        cell.writeForeground(Block(type));
        cell.foregroundExtra = 1;
        if (!(y > g - 2.0)) cell.writeBackground(backgroundAt(x, y));
      }
    }
  }

  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground.type != kRubbleRock) continue;
      const bool l = IsOpen(mBlocks.at(x - 1, y));
      const bool r = IsOpen(mBlocks.at(x + 1, y));
      const bool u = IsOpen(mBlocks.at(x, y + 1));
      const bool d = IsOpen(mBlocks.at(x, y - 1));
      if (l && u && !r && !d) {
        cell.writeForeground(Block(200));
        cell.writeBackground(Block());
      } else if (r && u && !l && !d) {
        Block slope(200);
        slope.flipH = true;
        cell.writeForeground(slope);
        cell.writeBackground(Block());
      } else if (l) {
        mLedges.push_back({x, y, true});
      } else if (r) {
        mLedges.push_back({x, y, false});
      }
    }
  }
}

void MountainGenerator::findSpawnPosition() {
  const int height = mHeight * 256;
  const int ground = mMountain.groundLevel;
  const int c = std::max(mMountain.dungeon.bounds.left / 4, 1);
  for (int y = std::max(ground - 20, 0); y < height; ++y) {
    if (mBlocks.at(c, y).empty()) {
      mSpawnPosition = sf::Vector2<double>(c + 8, y);
      return;
    }
  }
  mSpawnPosition = sf::Vector2<double>(c + 8, ground);
}

void MountainGenerator::carveCracks() {
  for (const Ledge& ledge : mLedges) {
    if (ledge.y <= 60) continue;
    if (!(mRandom->uniform() < 0.05)) continue;
    int n = mRandom->uniformInt(4, 8);
    int dx = ledge.openLeft ? 1 : -1;
    int dy = 0;
    int count = 0;
    int x = ledge.x;
    int y = ledge.y;
    for (int step = 0; step < 50; ++step) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.foreground.type == 0) break;
      if (mBlocks.inBounds(x, y)) cell.writeForeground(Block());
      x += dx;
      y += dy;
      ++count;
      if (count > n) {
        if (mRandom->uniform() < 0.5) {
          dy = -dy;
        } else {
          dx = -dx;
        }
        n = std::max(n - 2, 2);
        count = 0;
        std::swap(dx, dy);
      }
    }
  }
}

void MountainGenerator::coatTierSides() {
  if (mRandom->uniform() < 0.2) return;
  const int k = static_cast<int>(mMountain.segments.size());
  if (k == 0) return;
  const int first = std::min(k / 4, k - 1);
  const int last = std::min(k - k / 4, k - 1);
  for (int i = first; i <= last; ++i) {
    const Segment& tier = mMountain.segments[static_cast<std::size_t>(i)];
    const int x0 = 4 * tier.x;
    const int x1 = 4 * (tier.x + tier.width);
    const int top = 4 * tier.height;
    for (int face = 0; face < 2; ++face) {
      const int d = face == 0 ? 1 : -1;
      if (face == 0 && i == first) continue;
      if (face == 1 && i == last) continue;
      const int start = face == 0 ? x0 - 2 : x1 + 2;
      for (int r = top / 2; r < top; ++r) {
        for (int j = 0; j < 8; ++j) {
          const int c = start + j * d;
          if (!IsOpen(mBlocks.at(c, r)) || !IsSolidType(mBlocks.at(c + d, r).foreground.type)) continue;
          if (mRandom->noise(0.1 * c, 0.1 * r, 0.0) < 0.4 && mRandom->uniform() < 0.9 && mBlocks.inBounds(c, r)) {
            mBlocks.at(c, r).writeForeground(Block(130));
          }
          break;
        }
      }
    }
  }
}

std::array<int, 8> MountainGenerator::placeLedgeOres(const std::vector<std::pair<int, int>>& ores,
                                                     RegionPosition position) {
  TQ_CHECK(position == RegionPosition::MountainUpper);
  std::array<int, 8> placed{};
  mRandom->shuffle(mLedges);
  std::vector<Ledge> picks;
  std::vector<Ledge> rest = mLedges;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const Ledge ledge = rest[i];
    rest.erase(std::remove_if(rest.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest.end(),
                              [&](const Ledge& other) {
                                const int dx = other.x - ledge.x;
                                const int dy = other.y - ledge.y;
                                return dx * dx + dy * dy <= 64;
                              }),
               rest.end());
    picks.push_back(ledge);
  }
  mLedges = rest;

  std::vector<std::pair<int, int>> pieces;
  for (const auto& [type, count] : ores) {
    for (int left = count; left > 0; left -= 25) pieces.emplace_back(type, std::min(left, 25));
  }
  int remainders = 0;
  for (std::size_t i = 0; i < pieces.size() && !picks.empty(); ++i) {
    const Ledge ledge = picks.back();
    picks.pop_back();
    const auto [type, count] = pieces[i];
    const int left = placeOreCluster(ledge.x, ledge.y, type, count);
    if (type >= 0 && type < 8) placed[static_cast<std::size_t>(type)] += count - left;
    if (left > 0) {
      pieces.emplace_back(type, left);
      if (++remainders >= 21) break;
    }
  }
  return placed;
}

int MountainGenerator::placeOreCluster(int x, int y, int oreType, int count) {
  const std::uint16_t ore = GetOreBlock(oreType);
  int n = count;
  if (n <= 0) return 0;
  for (int r = 1; r <= 4; ++r) {
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        if (dx * dx + dy * dy > r * r) continue;
        if (!mBlocks.inBounds(x + dx, y + dy)) continue;
        BlockData& cell = mBlocks.at(x + dx, y + dy);
        if (cell.foreground.type == ore) continue;
        if (mRandom->uniform() < 0.75) {
          cell.writeForeground(Block(ore));
          if (--n == 0) return 0;
        }
      }
    }
  }
  return n;
}

}  // namespace tq
