// Beside and atop the mountain: trees on its flanks, the castle entrance on
// its summit with a stair tunnel down into the nearest room, mesa flowers in
// its rooms, and moss, mushrooms and crystals on its rock walls.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tq/common/angles.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/mountain/mountaingenerator.h"
#include "tq/generator/rooms/castletower.h"
#include "tq/generator/toolkit/gridqueries.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/generator/toolkit/treeplanting.h"
#include "tq/generator/toolkit/treetemplates.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kTreeFeature = 16;
constexpr int kIronoak = 8;
constexpr int kCastleEntrance = 140;
constexpr int kCastleRoom = 128;

const TemplateSet& FlankOaks() {
  static const TemplateSet set{"template/tree/ironoak_s1", "template/tree/ironoak_s2", "template/tree/ironoak_s3",
                               "template/tree/ironoak_s4", "template/tree/ironoak_s5"};
  return set;
}

bool IsFullSolid(std::uint16_t type) {
  if (type == 0) return false;
  const BlockInfo& info = GetBlockInfo(type, true);
  return info.id != 0 && info.geometry == GEOMETRY_TYPE_FULL && info.collision == COLLISION_TYPE_FULL;
}

bool HasWallVariant(std::uint16_t wall, std::uint16_t family) {
  if (wall == family) return true;
  const std::vector<std::uint16_t>& variants = GetBlockInfo(wall, false).variants;
  return std::find(variants.begin(), variants.end(), family) != variants.end();
}

std::uint16_t SlopedVariantOf(std::uint16_t type) {
  const BlockManager* blocks = gCore != nullptr ? gCore->blockManager : nullptr;
  return blocks != nullptr ? blocks->getSlopedVariant(type) : type;
}

}  // namespace

void MountainGenerator::plantSideTrees() {
  struct Side {
    bool set = false;
    int kind = 0;
    double density = 0.0;
  };
  Side sides[2];
  for (const RegionFeature& feature : region().features) {
    if (feature.type != kTreeFeature) continue;
    int which = -1;
    if (feature.position == RegionPosition::MountainSurfaceLeft) which = 0;
    if (feature.position == RegionPosition::MountainSurfaceRight) which = 1;
    if (which < 0) {
      TQ_LOG(WARN) << "Unsupported tree position: " << RegionPositionToString(feature.position);
      continue;
    }
    Side& side = sides[which];
    if (side.set) TQ_LOG(WARN) << "Multiple tree specs found at " << RegionPositionToString(feature.position);
    side.set = true;
    side.kind = feature.subType;
    side.density = feature.scale * 2.0;
    if (side.kind == kIronoak) side.density *= 2.0;
  }

  const int width = mWidth * 256;
  const int L = mMountain.dungeon.bounds.left;
  const int M = mMountain.dungeon.bounds.width;
  const int G = mMountain.groundLevel;
  const int spans[2][2] = {{0, L + 8}, {L + M - 9, width}};
  for (int which = 0; which < 2; ++which) {
    const Side& side = sides[which];
    if (!side.set) continue;
    const int first = spans[which][0];
    const int last = spans[which][1];
    const std::vector<const Template*> trees = GetTreeTemplates(*mRandom, side.kind);
    if (!trees.empty()) {
      const PlantingResult planted = PlantTreesAndBushesInRegion(
          mBlocks, *mRandom, static_cast<unsigned>(std::max(first, 0)), static_cast<unsigned>(std::max(last, 0)),
          static_cast<unsigned>(std::max(G - 10, 0)), static_cast<unsigned>(G + 16), side.density, side.density * 0.125,
          trees, {}, side.kind);
      for (const WorldObjectInfo& object : planted.objects) insertWorldObject(object.layer, object);
    }
    if (side.kind != kIronoak) continue;

    const int d = which == 0 ? 1 : -1;
    const int base = mRandom->uniformInt(8, 16);
    const int mid = (first + last) / 2;
    for (int j = 0; j < 5; ++j) {
      const int step = mRandom->uniformInt(8, 14);
      const int r = G + base + j * step;
      int c = mid;
      bool found = false;
      for (int walk = 0; walk < 100; ++walk) {
        const std::uint16_t here = mBlocks.at(c, r).foreground.type;
        if (here != 0 && GetBlockInfo(here, true).collision == COLLISION_TYPE_FULL) break;
        if (IsFullSolid(mBlocks.at(c + d, r).foreground.type)) {
          found = true;
          break;
        }
        c += d;
      }
      if (!found) continue;
      const Template* oak = FlankOaks().at(static_cast<std::size_t>(mRandom->uniformInt(0, 4)));
      StampOptions options;
      options.flip = which == 1;
      StampTemplate(mBlocks, *mRandom, oak, c, r, StampMode::Tree, options);
    }
  }
}

std::pair<bool, WorldObjectInfo> MountainGenerator::mesaFlowerAt(Array2D<BlockData>& grid, Random& random, int x,
                                                                 int y) {
  if (!grid.at(x, y).empty()) return {false, {}};
  BlockData& groundCell = grid.at(x, y - 1);
  std::uint16_t g = groundCell.foreground.type;
  const BlockInfo& info = GetBlockInfo(g, true);
  bool sloped = false;
  if (info.id != 0 && info.geometry == GEOMETRY_TYPE_SLOPED) {
    g = SlopedVariantOf(g);
    sloped = true;
  }
  if (g != 203 && g != 205 && g != 35 && g != 153 && g != 147) return {false, {}};
  if (sloped && groundCell.foreground.flipV && grid.inBounds(x, y - 1)) groundCell.writeForeground(Block(g));

  WorldObjectInfo plant;
  plant.kind = WorldObjectType::Plant;
  plant.x = x;
  plant.y = y;
  plant.layer = 2;
  plant.plantValue = static_cast<float>(random.uniformReal(0.45, 0.55));
  const double v = std::clamp((random.noise(0.1 * x, 0.4 * y, 0.0) + 1.0) * 0.5, 0.0, 0.999);
  const char* species = y >= 32 ? "mesa_lunarbuds" : v < 0.5 ? "mesa_lilac" : "mesa_leurum";
  const std::vector<int>& ids = SpeciesPlants(species);
  if (ids.empty()) return {false, {}};
  const int id = ids[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(ids.size()) - 1))];
  if (GetPlantInfo(id) == nullptr) return {false, {}};
  plant.plant = ResourceID(static_cast<unsigned>(id));
  return {true, plant};
}

void MountainGenerator::plantMesaFlowers() {
  ScatterCallback flower = [this](Array2D<BlockData>& grid, Random& random, unsigned cx, unsigned cy) {
    return mesaFlowerAt(grid, random, static_cast<int>(cx), static_cast<int>(cy));
  };
  for (const DungeonRoom& room : mMountain.dungeon.rooms) {
    if (room.kind != 3 && room.kind != 4) continue;
    const int x = room.rect.left, y = room.rect.top, w = room.rect.width, h = room.rect.height;
    for (int i = y + 1;;) {
      const int e = i - 4;
      const ScatterObjects found = Scatter(
          mBlocks, *mRandom, static_cast<unsigned>(std::max(x - 1, 0)), static_cast<unsigned>(std::max(x + w, 0)),
          static_cast<unsigned>(std::max(e, 0)), static_cast<unsigned>(std::max(i, 0)), 3.0, 0.5, flower);
      for (WorldObjectInfo object : found.objects) {
        object.layer = 2;
        insertWorldObject(2, object);
      }
      if (e < y + 1 - h - 4) break;
      i = e;
    }
  }
}

void MountainGenerator::buildCastleEntrance() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  int px = 0, py = 0;
  bool any = false;
  for (int x = 0; x < width; ++x) {
    for (int y = height - 2; y >= 1; --y) {
      if (mBlocks.at(x, y).foreground.type != 197 || !mBlocks.at(x, y + 1).empty()) continue;
      if (!any || y >= py) {
        px = x;
        py = y;
        any = true;
      }
    }
  }
  const auto summitCell = [&](int x) {
    return mBlocks.at(x, py).foreground.type == 197 && mBlocks.at(x, py + 1).empty();
  };
  int L = px;
  for (int step = 0; step < 9999 && summitCell(L - 1); ++step) --L;
  int R = px;
  for (int step = 0; step < 9999 && summitCell(R + 1); ++step) ++R;
  const int cx = (L + R) / 2;

  const std::vector<TowerRoom> structure = BuildCastleEntranceTower(*this, *mRandom, mBlocks, cx, py);
  for (const TowerRoom& room : structure) {
    if (!(mRandom->uniform() < 0.5)) continue;
    const int n = mRandom->uniformInt(0, 4);
    for (int k = 0; k < n; ++k) {
      const int qx = mRandom->uniformInt(room.x, room.x + room.width);
      const int qy = mRandom->uniformInt(room.y - room.height, room.y);
      if (mBlocks.inBounds(qx, qy) && mBlocks.at(qx, qy).foreground.type == 0) {
        mBlocks.at(qx, qy).writeForeground(Block(93));
      }
    }
  }

  SerialisedFeature* entrance = nullptr;
  for (SerialisedFeature& feature : mFeatures) {
    if (feature.kind != kCastleEntrance) continue;
    if (entrance != nullptr) {
      TQ_LOG(WARN) << "Multiple FeatureType::MountainCastleEntrance found! Ignoring rest.";
      break;
    }
    entrance = &feature;
  }
  if (entrance != nullptr) {
    const TowerRoom* tower = nullptr;
    for (const TowerRoom& room : structure) {
      if (room.kind == TowerRoomKind::TopStorey) {
        tower = &room;
        break;
      }
    }
    const auto centrePoint = [&]() {
      const sf::IntRect& r = entrance->area;
      const sf::Vector2i point(r.left + r.width / 2, r.top - r.height / 2);
      if (!mBlocks.inBounds(point.x, point.y)) throw WorldGeneratorError("Castle door position out of bounds!");
      return point;
    };
    if (tower != nullptr) {
      entrance->cell = {0, 0};
      entrance->area = {tower->x, tower->y, tower->width, tower->height};
      sf::IntRect search = entrance->area;
      if (tower->width > 6) {
        search.left = tower->x + tower->width / 2 - 3;
        search.width = 6;
      }
      const std::vector<sf::Vector2<int>> floors = FindFloorPositions(mBlocks, search, false);
      if (!floors.empty()) {
        entrance->doorCell =
            floors[static_cast<std::size_t>(mRandom->uniformInt(0, static_cast<int>(floors.size()) - 1))];
      } else {
        entrance->doorCell = centrePoint();
      }
    } else {
      if (structure.empty()) throw WorldGeneratorError("Couldn't find tower for castle entrance.");
      const TowerRoom& first = structure.front();
      entrance->cell = {0, 0};
      entrance->area = {first.x, first.y, first.width, first.height};
      entrance->doorCell = centrePoint();
    }
  }
  for (const TowerRoom& room : structure) {
    SerialisedFeature feature;
    feature.kind = kCastleRoom;
    feature.area = {room.x, room.y, room.width, room.height};
    mFeatures.push_back(feature);
  }

  int sy = py;
  for (int row = py, k = 0; k <= 100; ++row, ++k) {
    if (mBlocks.at(cx, row).empty()) {
      sy = row - 1;
      break;
    }
  }

  const std::vector<DungeonRoom>& rooms = mMountain.dungeon.rooms;
  const std::vector<int> order = mRandom->shuffledRange(0, static_cast<int>(rooms.size()) - 1);
  if (order.empty()) return;
  int best = -1;
  int bestDistance = 0;
  for (const int index : order) {
    const sf::IntRect& r = rooms[static_cast<std::size_t>(index)].rect;
    const int distance =
        static_cast<int>(VectorLengthI(sf::Vector2<int>(r.left + r.width / 2 - cx, r.top - r.height / 2 - sy)));
    if (best < 0 || distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  const sf::IntRect& target = rooms[static_cast<std::size_t>(best)].rect;
  const int tx = target.left + target.width / 2;
  int ty = target.top;
  for (int row = target.top, k = 0; k <= 100; --row, ++k) {
    if (mBlocks.at(tx, row).empty()) {
      ty = row;
      break;
    }
  }

  struct Step {
    int x, y, dx, dy, run;
  };
  std::vector<Step> path;
  int x = cx, y = sy, dx = 0, dy = -1, run = 0;
  bool arrived = false;
  for (;;) {
    path.push_back({x, y, dx, dy, run});
    if (path.size() >= 1000) break;
    if (y <= ty) {
      if (x == tx) {
        arrived = true;
        break;
      }
      dx = tx > x ? 1 : -1;
      dy = 0;
      x += dx;
    } else if (run <= 8) {
      y += dy;
      x += dx;
      run += 1;
    } else {
      run = 0;
      if (dx != 0) {
        dx = 0;
        dy = -1;
      } else if (ty - y > -8) {
        // keep going down
      } else {
        if (tx - x > 8) {
          dx = 1;
        } else if (tx - x < -8) {
          dx = -1;
        } else {
          dx = mRandom->uniformInt(0, 1) == 0 ? -1 : 1;
        }
        dy = 0;
      }
    }
  }
  if (!arrived) return;

  static const ResourceID kTorch = GetResourceID("wo/torch_wall");
  const auto torchAt = [&](int tx0, int ty0) {
    if (!hasBackground(tx0, ty0)) return;
    insertWorldObject(1, MakeWorldObject(kTorch, tx0, ty0, tx0, ty0, 1));
  };
  const auto writeTunnel = [&](int cxx, int cyy, const Block* block) {
    if (!mBlocks.inBounds(cxx, cyy)) return;
    BlockData& cell = mBlocks.at(cxx, cyy);
    if (block != nullptr) cell.writeForeground(*block);
    cell.writeBackground(Block(12));
  };
  for (const Step& step : path) {
    if (step.dx != 0) {
      for (int a = -2; a <= 2; ++a) {
        for (int b = -2; b <= 3; ++b) {
          const int qx = step.x + a, qy = step.y + b;
          if (mBlocks.at(qx, qy).empty()) {
            if (a == 0 && b == 1 && step.x % 8 == 0) torchAt(step.x, step.y + 1);
            continue;
          }
          if (b == -2) {
            const Block floor(89);
            writeTunnel(qx, qy, &floor);
          } else if (b == 3) {
            const Block roof(88);
            writeTunnel(qx, qy, &roof);
          } else if (a >= -1 && a <= 1) {
            const Block air;
            writeTunnel(qx, qy, &air);
          } else {
            writeTunnel(qx, qy, nullptr);
          }
          if (a == 0 && b == 1 && step.x % 8 == 0) torchAt(step.x, step.y + 1);
        }
      }
    } else {
      for (int b = -1; b <= 2; ++b) {
        for (int a = -2; a <= 2; ++a) {
          const int qx = step.x + a, qy = step.y + b;
          if (mBlocks.at(qx, qy).empty()) {
            if (a == 0 && b == 1 && (step.y + 1) % 8 == 0) torchAt(step.x, step.y + 1);
            continue;
          }
          const Block block = (a >= -1 && a <= 1) ? Block() : Block(81);
          writeTunnel(qx, qy, &block);
          if (a == 0 && b == 1 && (step.y + 1) % 8 == 0) torchAt(step.x, step.y + 1);
        }
      }
    }
  }
  int side = 1;
  for (const Step& step : path) {
    if (step.dx != 0 || step.run % 4 != 0) continue;
    if (mBlocks.at(step.x + 2 * side, step.y).empty()) continue;
    const Block wall(88);
    if (mBlocks.inBounds(step.x + 2 * side, step.y)) mBlocks.at(step.x + 2 * side, step.y).writeForeground(wall);
    Block ledge(90);
    if (side < 0) ledge.variant = 1;
    if (mBlocks.inBounds(step.x + side, step.y)) mBlocks.at(step.x + side, step.y).writeForeground(ledge);
    side = -side;
  }
}

void MountainGenerator::varyRockWalls() {
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < mBlocks.height(); ++y) {
      BlockData& cell = mBlocks.at(x, y);
      if (cell.background.type != 12) continue;
      if (mRandom->noise(0.4 * (x / 2), 0.4 * (y / 2), 0.0) > 0.3) {
        cell.writeBackground(Block(10));
      } else if (mRandom->noise(0.2 * x, 0.2 * y, 0.0) > 0.3) {
        cell.writeBackground(Block(13));
      } else {
        SetRandomDecoration(*mRandom, cell.background, false);
      }
    }
  }
}

void MountainGenerator::addWallMossAndCrystals() {
  static const ResourceID kMushrooms = GetResourceID("wo/moss_wall_mushrooms");
  static const ResourceID kCrystals = GetResourceID("wo/rock_wall_crystals");
  const int height = mBlocks.height();
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = height - 2; y >= 0; --y) {
      BlockData& cell = mBlocks.at(x, y);
      const std::uint16_t wall = cell.background.type;
      const bool crystal = HasWallVariant(wall, 17);
      const bool moss = !crystal && HasWallVariant(wall, 43);
      if (!crystal && !moss) continue;
      double d = DistanceToSolid(mBlocks, x, y);
      if (d == -1.0) d = 6.0;
      const double u = 6.0 * mRandom->noise(0.1 * x, 0.1 * y, 0.0) + d;
      const auto setWall = [&cell](std::uint16_t type) { cell.writeBackground(Block(type)); };
      const std::uint16_t family = crystal ? 17 : 43;
      setWall(u <= 3.0 ? family : (crystal ? 19 : 15));
      if (static_cast<float>(mRandom->noise(0.13, 0.2 * x, 0.2 * y)) >= 0.3f) setWall(family);
      if (cell.background == Block(family)) {
        const bool third = static_cast<float>(mRandom->noise(0.7, 0.3 * x, 0.3 * y)) >= 0.3f;
        if (crystal) {
          if (third) setWall(18);
        } else if (third) {
          setWall(16);
        } else {
          SetRandomDecoration(*mRandom, cell.background, false);
        }
      }
      const std::uint16_t fg = cell.foreground.type;
      if (fg == 1 || fg == 214 || IsSolidSquare(mBlocks, x, y)) continue;
      const double noise = mRandom->noise(0.12 * x, 0.12 * y, 0.0);
      bool place = false;
      if (crystal) {
        if (!HasWallVariant(cell.background.type, 17)) continue;
        const double n = u < 3.0 ? noise + 0.5 : noise;
        place = n > 0.25 && mRandom->uniform() < 0.2;
      } else {
        place = static_cast<float>(noise) > 0.25f && mRandom->uniform() < 0.3;
      }
      if (!place) continue;
      WorldObjectInfo object;
      object.kind = WorldObjectType::WorldObject;
      object.type = crystal ? kCrystals : kMushrooms;
      object.x = x;
      object.y = y;
      object.layer = 1;
      if (hasBackground(x, y) && canPlaceWorldObject(1, object).ok) insertWorldObject(1, object);
    }
  }
}

}  // namespace tq
