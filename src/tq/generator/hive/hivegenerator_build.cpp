// The hive's blocks: the plan square, the cave pass and its callback, the
// tunnels between the caves, the clean-up of loose slopes and crumbs, drips,
// comb, pools, the entrances, door sills and strands.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/hive/hivegenerator.h"
#include "tq/generator/shapes/clusteroutlines.h"
#include "tq/generator/shapes/rasterisedshape.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/shapes/smoothpolygon.h"
#include "tq/generator/toolkit/blockprocess.h"
#include "tq/generator/toolkit/gaincurve.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

constexpr std::uint16_t kFiller = 1;
constexpr std::uint16_t kStrand = 38;
constexpr std::uint16_t kSillMiddle = 147;
constexpr std::uint16_t kSillSide = 150;
constexpr std::uint16_t kHiveWall = 205;
constexpr std::uint16_t kLooseSlope = 207;
constexpr std::uint16_t kHiveMaterial = 214;
constexpr std::uint16_t kHiveMaterialSlope = 232;
constexpr std::uint16_t kDripBlock = 249;
constexpr std::uint16_t kCombLump = 250;
constexpr std::uint16_t kCombCorner = 251;

constexpr std::uint16_t kOuterWall = 17;
constexpr std::uint16_t kCombWall = 39;
constexpr std::uint16_t kDeepWall = 40;
constexpr std::uint16_t kHiveBackWall = 41;

constexpr std::uint8_t kPoolFluid = 4;

const BlockInfo& Info(std::uint16_t type) { return GetBlockInfo(type, true); }

sf::Vector2i Centre(const BlockCluster& cave) { return {cave.x, cave.y}; }

// Largest first; equal sizes keep their order.
std::vector<BlockCluster> BySizeLargestFirst(std::vector<BlockCluster> caves) {
  std::stable_sort(caves.begin(), caves.end(),
                   [](const BlockCluster& a, const BlockCluster& b) { return a.count > b.count; });
  return caves;
}

}  // namespace

void HiveGenerator::generateHive() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mStrandSeeds.clear();

  mSpawnPosition = {width / 2.0, height / 2.0};
  mHorizon = 16;

  const int R = static_cast<int>(std::ceil(60.0 * region().attributes.hiveScale));
  mRadius = R;
  mPlan.bounds = {width / 2 - R, height / 2 + R, 2 * R, 2 * R};

  // The plan square around the plan grid's centre.
  for (int i = 0; i < mTerrain.width(); ++i) {
    for (int j = 0; j < mTerrain.height(); ++j) mTerrain.at(i, j) = TerrainCell();
  }
  const int q = ((2 * R) / 4) / 2;
  const int ci = mTerrain.width() / 2;
  const int cj = mTerrain.height() / 2;
  for (int i = ci - q - 3; i <= ci + q + 3; ++i) {
    for (int j = cj - q - 3; j <= cj + q + 3; ++j) {
      if (mTerrain.inBounds(i, j)) mTerrain.at(i, j).flag1 = true;
    }
  }

  TQ_LOG(INFO) << "HiveGenerator: Caving";
  std::vector<RasterisedShape> shapes;
  sf::IntRect shapeUnion(width / 2, height / 2, 1, 1);
  for (ClusterOutline& outline : ExtractClusterOutlines(mTerrain, 4, *mRandom, 0.0, 0.0)) {
    RasterisedPolygon raster = RasteriseSmooth(outline.loop);
    // The raster's cells as a rectangle whose top lies one above its rows.
    shapeUnion = UnionRect(shapeUnion, sf::IntRect(raster.x, raster.y + raster.height, raster.width, raster.height));
    shapes.emplace_back(outline.flag != 0 ? 1 : 0, std::move(outline.loop), std::move(raster));
  }

  ScatterBlobCentres(mLargeGlooper, 0.4 * R, 0.5, 2.0 * R, 2.0 * R);
  ScatterBlobCentres(mSmallGlooper, 0.2 * R, 0.3, 2.0 * R, 2.0 * R);
  mRingField = MakeRadialField(sf::Vector2<double>(width / 2, height / 2), R - 2, 3.0);

  // The callback's answer depends on the corner alone, and the cave builder
  // asks for most corners several times: each is worked out once.
  struct CornerAnswer {
    bool known = false;
    CaveCell cell;
    UserBlock user;
  };
  Array2D<CornerAnswer> answers(width + 1, height + 1, CornerAnswer());
  Caves<UserBlock> caves = GenerateCaves<UserBlock>(
      shapes, {width, height},
      [this, &answers](const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user) {
        const int cx = static_cast<int>(sample.position.x);
        const int cy = static_cast<int>(sample.position.y);
        if (!answers.inBounds(cx, cy)) {
          caveCallback(sample, maxShapeY, cell, user);
          return;
        }
        CornerAnswer& answer = answers.at(cx, cy);
        if (!answer.known) {
          caveCallback(sample, maxShapeY, answer.cell, answer.user);
          answer.known = true;
        }
        cell = answer.cell;
        user = answer.user;
      },
      *mRandom);

  sf::IntRect caveRect(0, 0, 0, 0);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const UserBlock& user = caves.userBlocks.at(x, y);
      mUserBlocks.at(x, y) = user;
      if (user.kind == kOutside) continue;
      mBlocks.at(x, y) = caves.blocks.at(x, y);
      if (mBlocks.at(x, y).foreground.type == 0) caveRect = UnionRect(caveRect, sf::IntRect(x, y, 1, 1));
    }
  }

  // Fill the middle of the hive where no shape reached.
  const int h = ((2 * R) / 4 + 10) / 2;
  for (int i = ci - h; i <= ci + h; ++i) {
    for (int j = cj - h; j <= cj + h; ++j) {
      for (int x = 4 * i; x < 4 * i + 4; ++x) {
        for (int y = 4 * j; y < 4 * j + 4; ++y) {
          if (!mBlocks.inBounds(x, y) || mUserBlocks.at(x, y).kind != kOutside) continue;
          mBlocks.at(x, y).writeForeground(Block(kFiller));
          mBlocks.at(x, y).writeBackground(Block(kOuterWall));
          mUserBlocks.at(x, y).kind = kSolid;
        }
      }
    }
  }

  TQ_LOG(INFO) << "HiveGenerator: Tunnels";
  digTunnels(caves.caves);
  removeUnsupportedSlopes();
  removeCrumbs();
  dropDrips();
  shapeComb();
  paintCombWalls();
  if (region().attributes.commonMobSet == MS_HIVE_2) floodPools(caveRect);

  findEntrances(caves.caves);
  mPlan.moonstone = placeMoonstone(caves);

  loadFeatures();
  placeDoors();
  placeDoorSills();

  addExtraStrandSeeds();
  growStrands();

  TQ_LOG(INFO) << "HiveGenerator: Decorating";
  mPlan.radius = R;
  placeGlowBulbs();
  decorateWalls(caves);

  mBounds = {shapeUnion.left + kWorldFrame - 2, shapeUnion.top + kWorldFrame + 2, shapeUnion.width + 4,
             shapeUnion.height + 4};

  if (region().attributes.checkpointMode >= 2 && !region().respawnOutside) {
    addCheckpoint(RegionPosition::Standard, 0, "", 0, 0, shapeUnion);
  }
}

void HiveGenerator::caveCallback(const CaveSample& sample, const double& /*maxShapeY*/, CaveCell& cell,
                                 UserBlock& user) {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  const int R = mRadius;
  cell.isCave = true;
  const sf::Vector2<double> p = sample.position;
  const sf::Vector2<double> local(p.x - width / 2 + R, p.y - height / 2 + R);

  const GlooperCell large = mLargeGlooper.cellKindAt(local.x, local.y, 0.0);
  const double v = large.level;
  if (v > -1.0) {
    user.blobDepth = 0.0;
  } else if (v <= -2.2 && large.index % 2 != 0) {
    user.blobDepth = -v;
  } else {
    user.blobDepth = 0.5;
  }

  const GlooperCell small = mSmallGlooper.cellKindAt(local.x, local.y, 0.0);
  const bool smallBlob = small.level < -1.0 && small.index % 3 == 0;
  const double s = -small.level;

  // A ring squashed in y, its edge roughened by noise.
  const sf::Vector2<double> ringAt(
      p.x + 10.0 * mRandom->noise(0.05 * p.x, 0.05 * p.y, 0.0),
      (p.y - height / 2) * 1.5 + height / 2 + 10.0 * mRandom->noise(0.17, 0.05 * p.x, 0.05 * p.y));
  const double b = std::clamp(mRingField(ringAt), 0.0, 5.0);
  user.ringDistance = b;
  user.blobValue = v;
  cell.bgDensity = 1.0f;

  if (b >= 1.0) {
    cell.fgDensity = 1.0f;
    cell.fgBlock = Block(kHiveMaterial);
    if (b < 3.0) {
      cell.bgBlock = Block(kHiveBackWall);
      user.kind = kSolid;
    } else {
      cell.bgBlock = Block(kOuterWall);
      user.kind = kOutside;
    }
    return;
  }

  const bool deepWall = user.blobDepth >= 0.5 && static_cast<float>(user.blobDepth - 1.0) >= 3.0f;
  cell.bgBlock = Block(deepWall ? kDeepWall : kHiveBackWall);
  if (user.blobDepth >= 1.0) {
    // The comb: a warped noise pattern of cells and thin walls.
    const double t = 0.3 * p.x;
    const double a = (std::sin(0.7 * p.y + t) * 1.5 + p.x) * 0.12 * 1.5 / 3.0;
    const double c = (std::cos(0.13 * p.y + t) * 1.5 + p.y) * 0.15 * 1.5 / 3.0;
    const double wholeA = std::floor(a);
    const double wholeC = std::floor(c);
    const double gx = (Gain(a - wholeA, 0.2) + wholeA) * 3.0;
    const double gy = (Gain(c - wholeC, 0.2) + wholeC) * 3.0;
    const double n = std::clamp(mRandom->noise(gx, gy, 0.13) * 1.2 + 0.5, 0.0, 1.0);
    const double g = Gain(n, 0.2);
    if (g > 0.3f * static_cast<float>(b) + 0.1f) {
      cell.fgDensity = -1.0f;
      user.kind = mRandom->noise(0.07 * p.x, 0.07 * p.y, 0.0) > 0.55 ? kDrip : kOpen;
    } else {
      cell.fgDensity = 1.0f;
      cell.fgBlock = Block(kHiveWall);
      user.kind = kSolid;
    }
  } else if (user.blobDepth > 0.0) {
    if (!smallBlob) {
      cell.fgDensity = 1.0f;
      cell.fgBlock = Block(kHiveWall);
      user.kind = kSolid;
    } else if (s < 2.0) {
      cell.fgDensity = 1.0f;
      cell.fgBlock = Block(kDripBlock);
      user.kind = kSolid;
    } else {
      cell.fgDensity = -1.0f;
      user.kind = kOpen;
    }
  } else {
    cell.fgDensity = 1.0f;
    cell.fgBlock = Block(kHiveMaterial);
    user.kind = kSolid;
  }
}

void HiveGenerator::digTunnels(const std::vector<BlockCluster>& caves) {
  std::vector<const BlockCluster*> listed;
  for (const BlockCluster& cave : caves) {
    if (cave.count > 10) listed.push_back(&cave);
  }
  mRandom->shuffle(listed);
  if (listed.size() < 3) return;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    digTunnel(Centre(*listed[i]), Centre(*listed[(i + 1) % listed.size()]));
  }
}

void HiveGenerator::digTunnel(sf::Vector2i from, sf::Vector2i to) {
  int x = from.x;
  int y = from.y;
  while (x != to.x || y != to.y) {
    const int dx = to.x - x;
    const int dy = to.y - y;
    bool changedX = false;
    const double u1 = mRandom->uniform();
    if (u1 > 0.5 && dx == 0) {
      y += dy > 0 ? 1 : -1;
    } else if (u1 > 0.5 && dy == 0) {
      x += dx > 0 ? 1 : -1;
      changedX = true;
    } else if (mRandom->uniform() > 0.5) {
      x += dx > 0 ? 1 : -1;
      changedX = true;
    } else {
      y += dy > 0 ? 1 : -1;
    }

    const bool seeded = mRandom->noise(0.4 * x, 0.4 * y, 0.0) > 0.4f;
    for (int ox = -3; ox <= 3; ++ox) {
      for (int oy = -3; oy <= 2; ++oy) {
        const int cx = x + ox;
        const int cy = y + oy;
        if (!mBlocks.inBounds(cx, cy)) continue;
        Block& fg = mBlocks.at(cx, cy).foreground;
        if (ox * ox + oy * oy >= 2.25) {
          // The tunnel's shell: hive material turns to hive wall.
          if (ResolveSlopedBlock(fg.type) != kHiveMaterial) continue;
          if (fg.type == kHiveMaterialSlope) {
            fg.type = kLooseSlope;
          } else {
            mBlocks.at(cx, cy).writeForeground(Block(kHiveWall));
          }
          continue;
        }
        mBlocks.at(cx, cy).writeForeground(Block());
        UserBlock& user = mUserBlocks.at(cx, cy);
        user.kind = kOpen;
        if (seeded) {
          mStrandSeeds.push_back({cx, cy, changedX ? sf::Vector2i(0, 1) : sf::Vector2i(1, 0)});
          user.kind = kStrandSeed;
        }
      }
    }
  }
}

void HiveGenerator::removeUnsupportedSlopes() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  // A neighbour carries the slope when it is full, or a slope mirrored the
  // other way on that axis.
  const auto supports = [this](int x, int y, bool vertical, bool mirrored) {
    const Block& n = mBlocks.at(x, y).foreground;
    const BlockInfo& info = Info(n.type);
    if (info.id == 0) return false;
    if (info.geometry == GEOMETRY_TYPE_FULL) return true;
    return info.geometry == GEOMETRY_TYPE_SLOPED && (vertical ? n.flipV : n.flipH) != mirrored;
  };
  bool removed = true;
  for (int pass = 0; pass < 10 && removed; ++pass) {
    removed = false;
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        const Block& block = mBlocks.at(x, y).foreground;
        if (block.type != kLooseSlope) continue;
        const int hx = block.flipH ? x - 1 : x + 1;
        const int vy = block.flipV ? y + 1 : y - 1;
        if (supports(hx, y, false, block.flipH) && supports(x, vy, true, block.flipV)) continue;
        mBlocks.at(x, y).writeForeground(Block());
        removed = true;
      }
    }
  }
}

void HiveGenerator::removeCrumbs() {
  for (const BlockCluster& cluster : FindBlockClusters(mBlocks, kHiveWall, 1, *mRandom)) {
    if (cluster.count > 4) continue;
    for (const sf::Vector2i& c : cluster.cells) mBlocks.at(c.x, c.y).writeForeground(Block());
  }
}

void HiveGenerator::dropDrips() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const auto emptyAt = [this](int x, int y) {
    return mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground == Block();
  };
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (mUserBlocks.at(x, y).kind != kDrip) continue;
      mUserBlocks.at(x, y).kind = kOpen;
      int cx = x;
      int cy = y - 1;
      while (mBlocks.inBounds(cx, cy)) {
        if (emptyAt(cx, cy)) {
          --cy;
          continue;
        }
        // Another drip below: slide off it to a side, a few columns at most.
        if (mUserBlocks.at(cx, cy).kind != kDrip || std::abs(cx - x) > 3) break;
        const int d = mRandom->uniform() >= 0.5 ? 1 : -1;
        if (emptyAt(cx + d, cy)) {
          cx += d;
        } else if (emptyAt(cx - d, cy)) {
          cx -= d;
        } else {
          break;
        }
      }
      if (!mBlocks.inBounds(cx, cy + 1)) continue;
      mBlocks.at(cx, cy + 1).writeForeground(Block(kDripBlock));
      mUserBlocks.at(cx, cy + 1).kind = kDrip;
    }
  }
}

void HiveGenerator::shapeComb() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const double p = mRandom->uniform() < 0.1 ? 0.8 : 0.125;
  const auto open = [this](int x, int y) { return mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground.type == 0; };
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      if (mBlocks.at(x, y).foreground.type != kDripBlock) continue;
      const bool left = open(x - 1, y);
      const bool right = open(x + 1, y);
      const bool up = open(x, y + 1);
      const bool down = open(x, y - 1);
      if (left && up && !right) {
        mBlocks.at(x, y).writeForeground(Block(kCombCorner));
      } else if (right && up && !left) {
        mBlocks.at(x, y).writeForeground(Block(kCombCorner)).flipH = true;
      } else if (!left && !right && !up && !down && mRandom->uniform() < p) {
        mBlocks.at(x, y).writeForeground(Block(kCombLump)).variant = static_cast<std::uint8_t>((y % 2) * 2 + x % 2);
      }
    }
  }
}

void HiveGenerator::paintCombWalls() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const std::uint16_t type = mBlocks.at(x, y).foreground.type;
      if (type != kDripBlock && type != kCombLump && type != kCombCorner) continue;
      for (int dx = -4; dx <= 4; ++dx) {
        for (int dy = -4; dy <= 4; ++dy) {
          if (dx * dx + dy * dy > 6.25 || !mBlocks.inBounds(x + dx, y + dy)) continue;
          mBlocks.at(x + dx, y + dy).writeBackground(Block(kCombWall));
        }
      }
    }
  }
}

void HiveGenerator::floodPools(const sf::IntRect& caveRect) {
  std::vector<sf::Vector2i> starts;
  for (int x = caveRect.left; x <= caveRect.left + caveRect.width; x += 8) {
    const int y =
        static_cast<int>(mRandom->uniformReal(0.05, 0.15) * caveRect.height + (caveRect.top - caveRect.height));
    if (mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground.type == 0) starts.emplace_back(x, y);
  }
  const sf::IntRect whole(0, mBlocks.height(), mBlocks.width(), mBlocks.height());
  for (const sf::Vector2i& start : starts) Flood(mBlocks, kPoolFluid, whole, start.x, start.y);
}

void HiveGenerator::findEntrances(const std::vector<BlockCluster>& caves) {
  int wanted = 0;
  for (const RegionDoor& door : region().doors) wanted += door.position == RegionPosition::Entrance;
  mPlan.entrances.fill(sf::Vector2i(0, 0));
  int found = 0;
  for (const BlockCluster& cave : BySizeLargestFirst(caves)) {
    if (found == kEntranceSlots) break;
    const int range = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cave.count)) / std::numbers::pi)) + 1;
    sf::Vector2i at = findInternalDoorPosition(range, DoorFlags{true, true, false, false}, cave.x, cave.y);
    if (at == sf::Vector2i(0, 0)) {
      at = findInternalDoorPosition(range, DoorFlags{false, true, false, false}, cave.x, cave.y);
    }
    if (at != sf::Vector2i(0, 0)) mPlan.entrances[found++] = at;
  }
  if (found < wanted && mAttempt < 5) throw WorldGeneratorError("Not enough entrances found.");
}

void HiveGenerator::placeDoorSills() {
  for (const DoorInfo& info : collectDoorInfo()) {
    const int x = info.record->x;
    const int y = info.record->y;
    for (int dx = -1; dx <= 1; ++dx) {
      if (!mBlocks.inBounds(x + dx, y - 1)) continue;
      BlockData& cell = mBlocks.at(x + dx, y - 1);
      if (Info(cell.foreground.type).collision == COLLISION_TYPE_FULL) continue;
      cell.writeForeground(Block(dx == 0 ? kSillMiddle : kSillSide));
    }
  }
}

void HiveGenerator::addExtraStrandSeeds() {
  const int R = mRadius;
  const int q = ((2 * R) / 4) / 2;
  const int half = (2 * R) / 4;
  const int ci = mTerrain.width() / 2;
  const int cj = mTerrain.height() / 2;
  const int clusters = mRandom->uniformInt(2, 4);
  for (int k = 0; k < clusters; ++k) {
    // Plan-cell numbers, read as blocks by the strands.
    const int cx = mRandom->uniformInt(ci - q, ci - q + half);
    const int cy = mRandom->uniformInt(cj + q - half, cj + q);
    const int r = mRandom->uniformInt(1, 2);
    for (int i = -r; i <= r; ++i) {
      for (int j = -r; j <= r; ++j) {
        if (std::hypot(i, j) > r) continue;
        const sf::Vector2i direction = mRandom->uniform() >= 0.25 ? sf::Vector2i(1, 0) : sf::Vector2i(0, 1);
        mStrandSeeds.push_back({cx + i, cy + j, direction});
      }
    }
  }
}

void HiveGenerator::growStrands() {
  const double u1 = mRandom->uniform();
  const double u2 = mRandom->uniform();
  const double strandChance = u1 >= 0.9 ? (u2 >= 0.2 ? 1.0 : 0.7) : 0.0;
  const double cellChance = u2 < 0.2 ? 0.35 : 0.5;
  const auto blocked = [this](int x, int y) {
    return !mBlocks.inBounds(x, y) || mBlocks.at(x, y).foreground.type != 0;
  };
  const auto emptyAt = [this](int x, int y) {
    return mBlocks.inBounds(x, y) && mBlocks.at(x, y).foreground == Block();
  };
  for (const StrandSeed& seed : mStrandSeeds) {
    const int dx = seed.direction.x;
    const int dy = seed.direction.y;
    // Something to hang on within five cells on both sides.
    bool ahead = false;
    for (int s = 0; s <= 5 && !ahead; ++s) ahead = blocked(seed.x + s * dx, seed.y + s * dy);
    bool behind = false;
    for (int s = 1; s <= 5 && !behind; ++s) behind = blocked(seed.x - s * dx, seed.y - s * dy);
    if (!ahead || !behind) continue;
    if (!(mRandom->uniform() < strandChance)) continue;
    bool forward = true;
    bool backward = true;
    for (int s = 0; s <= 5; ++s) {
      if (forward) {
        const int x = seed.x + s * dx;
        const int y = seed.y + s * dy;
        if (!emptyAt(x, y)) {
          forward = false;
        } else if (mRandom->uniform() <= cellChance) {
          mBlocks.at(x, y).writeForeground(Block(kStrand));
        }
      }
      if (s >= 1 && backward) {
        const int x = seed.x - s * dx;
        const int y = seed.y - s * dy;
        if (!emptyAt(x, y)) {
          backward = false;
        } else if (mRandom->uniform() <= cellChance) {
          mBlocks.at(x, y).writeForeground(Block(kStrand));
        }
      }
    }
  }
}

}  // namespace tq
