// What the forest's underground is made of, the boulders around its hives
// and the dressing of its caves: spot lists, wall mushrooms and crystals,
// pool starts, hanging growths and torches.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/generator/forest/forestgenerator.h"
#include "tq/generator/framework/blockdecoration.h"
#include "tq/generator/shapes/maskpaths.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

bool IsFullBlock(const Block& block) {
  if (block.type == 0) return false;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return info.id != 0 && info.collision == COLLISION_TYPE_FULL && info.geometry == GEOMETRY_TYPE_FULL;
}

const BlockInfo* SlopeInfo(const Block& block) {
  if (block.type == 0) return nullptr;
  const BlockInfo& info = GetBlockInfo(block.type, true);
  return info.isSloped() ? &info : nullptr;
}

// The callback's values of a corner that depend on its position alone, each
// a slot of the corner memo.
enum CornerSlot : int {
  kSpanBlend,       // the blend towards the edges of the surface span over the corner
  kSpanKind,        // that span's kind, as a whole number (set with the blend)
  kSoilNoise,       // the soil density's noise (its kind follows the span)
  kRockMix,         // the mix of the rock's two octave pairs
  kRockFineMiddle,  // the rock's fine pair: the middle octave, the octave above and below
  kRockFineNear,
  kRockFineFar,
  kRockCoarseMiddle,  // the rock's coarse pair, likewise
  kRockCoarseNear,
  kRockCoarseFar,
  kHiveDistance,    // to the nearest hive point, wobbled
  kTenth,           // N(x / 10, y / 10, 0): the walls' pattern
  kFifth,           // N(x / 5, y / 5, 0)
  kHalf,            // N(x / 2, y / 2, 0): the hive boulders
  kSoilKind,        // light or dark soil inside the topsoil
  kSoilPatch,
  kSeamMix,         // the seam soil under the second span kind
  kWallZone,        // N(x / 100, y / 100, 0.7)
  kSubsoilGap,      // N(x / 10, 0, 0)
  kVeinWide,        // the rock veins
  kVeinNarrow,
  kDeepSeam,        // the deep rock's seam rock
  kUnderforestOre,  // the passing ore specifications, as a whole number
  kCaveOre,
  kShallowZone,     // 1 in the shallow zone, else 0
  kCornerSlotCount
};
static_assert(kCornerSlotCount <= ForestGenerator::kCornerSlots);

// Beyond this distance from every hive point a corner's hive distance needs
// no wobble (see the callback).
constexpr double kHiveWobbleFree = 26.0;
// A corner whose squared distance to every hive point exceeds this is more
// than 26 away from all of them by any rounding: its distance is past the
// 17 the callback reads and past the wobble's reach.
constexpr double kHiveFarSquare = 30.0 * 30.0;

}  // namespace

void ForestGenerator::caveCallback(const CaveSample& sample, const double& maxShapeY, CaveCell& cell, UserBlock& user) {
  const double x = sample.position.x;
  const double y = sample.position.y;
  const double W = mBlocks.width();
  const double H = mBlocks.height();
  const auto N = [this](double a, double b, double c) { return mRandom->noise(a, b, c); };
  // The noise of a slot at this corner, through the slot's lattice cell.
  const auto slotNoise = [this](CornerSlot slot, double a, double b, double c) {
    return mRandom->noise(a, b, c, mCornerNoiseCells[slot]);
  };
  // The noise at this corner in a slot of the memo.
  CornerMemo<kCornerSlots>::Corner corner = mCornerMemo.at(x, y);
  const auto M = [&](CornerSlot slot, double a, double b, double c) {
    return corner.get(slot, [&] { return slotNoise(slot, a, b, c); });
  };

  cell.isCave = true;
  user.kind = 0;

  const double edge = std::min({sample.distPosY, sample.distNegY, sample.distPosX, sample.distNegX});
  const double border = std::min({x, W - x, y, H - y});
  const double J = x * 20 / 256;
  const double K = y * 35 / 256;
  const int ux = static_cast<int>(x);
  const int uy = static_cast<int>(y);
  const bool shallow = corner.get(kShallowZone, [&] {
    const bool inside = ux >= 0 && uy >= 0 && ux < mUserBlocks.width() && uy < mUserBlocks.height();
    return inside && mUserBlocks.at(ux, uy).inShallowZone ? 1.0 : 0.0;
  }) != 0.0;
  // The cave result's user blocks replace the forest's own, so the shallow
  // zone has to travel with them.
  user.inShallowZone = shallow;
  const double surface = Clamp01(1 - sample.distPosY / 30);
  const double depth = Clamp01((std::max(maxShapeY - y, 0.0) - 32) / 64);

  double P = 0.0;
  double Q = 0.0;
  SurfaceBand* band = ux >= 0 && static_cast<std::size_t>(ux) < mSurfaceBands.size() && ux == x
                          ? &mSurfaceBands[static_cast<std::size_t>(ux)]
                          : nullptr;
  if (band != nullptr && band->known) {
    P = band->top;
    Q = band->bottom;
  } else {
    P = 32 * N(x / 64, 0, 0) + 52;
    Q = 8 * (N(x / 64, 0.5, 0) + 1) + P + 8;
    if (band != nullptr) *band = {true, P, Q};
  }
  double top;
  if (sample.distPosY < P) {
    top = 1;
  } else if (sample.distPosY > Q) {
    top = 0;
  } else {
    top = 1 - (sample.distPosY - P) / (Q - P);
  }

  // The surface span over the corner, shifted by the noise, and the blend
  // towards its edges.
  int spanKind = 0;
  const double b = corner.get(kSpanBlend, [&] {
    const double S = x + 20 * slotNoise(kSpanBlend, 0.3 * J, 0.3 * K, 0.7);
    double spanDistance = std::numeric_limits<double>::infinity();
    for (const SurfaceSpan& span : mSurfaceSpans) {
      if (span.start <= S && S <= span.end) {
        spanKind = span.kind;
        spanDistance = std::min(S - span.start, span.end - S);
        break;
      }
    }
    const double s = 1 - std::clamp(spanDistance, 0.0, 8.0) / 8;
    if (s < 0.5) return 0.5 * 0.1 * (2 * s) / (1.1 - 2 * s);
    const double t = 2 * (s - 0.5);
    return 0.5 + 0.55 * t / (t + 0.1);
  });
  spanKind = static_cast<int>(corner.get(kSpanKind, [&] { return static_cast<double>(spanKind); }));
  user.spanBlend = b;

  // The soil and rock densities are noise alone (no draws), so each is
  // worked out only on the branch that reads it: most corners need neither
  // the other branch's noise nor both.
  const auto soilDensity = [&] {
    double h;
    if (spanKind == 1) {
      h = 2 * M(kSoilNoise, 0.8 * J, 0.8 * K, 0);
    } else if (spanKind == 2) {
      h = 2 * M(kSoilNoise, 0.48 * J, 1.2 * K, 0) + 0.4;
    } else {
      h = 2 * M(kSoilNoise, 0.8 * J, 1.6 * K, 0) + 0.2;
    }
    return h - 0.1 + b;
  };
  const auto rockDensity = [&] {
    const double mix = Clamp01(std::abs(2 * M(kRockMix, 0, 0.2 * J, 0.2 * K)));
    const auto densityAt = [&](double o, double add, CornerSlot middleSlot, CornerSlot nearSlot, CornerSlot farSlot) {
      const double middle = M(middleSlot, o * J, o * K, 0);  // in both octave pairs
      const double near = 2 * (middle + M(nearSlot, 2 * o * J, 2 * o * K, 0));
      const double far = 2 * (M(farSlot, o * J / 2, o * K / 2, 0) + middle);
      return near + (far - near) * depth + surface + add;
    };
    const double d = densityAt(1.6, 0, kRockFineMiddle, kRockFineNear, kRockFineFar);
    const double c = densityAt(0.6, 0.1, kRockCoarseMiddle, kRockCoarseNear, kRockCoarseFar);
    return d + (c - d) * mix;
  };

  const bool hasHives = !mHivePoints.empty();
  double e = std::numeric_limits<double>::infinity();
  if (hasHives) {
    e = corner.get(kHiveDistance, [&] {
      // The callback reads nothing of a distance past 17 (see below), so a
      // corner plainly further than that from every point needs no exact
      // distance: the squares tell it apart from any point within reach.
      double nearestSquare = std::numeric_limits<double>::infinity();
      for (const sf::Vector2<double>& point : mHivePoints) {
        const double dx = x - point.x;
        const double dy = y - point.y;
        nearestSquare = std::min(nearestSquare, dx * dx + dy * dy);
      }
      if (nearestSquare > kHiveFarSquare) return std::sqrt(nearestSquare);
      // The wobble is the same for every hive point, so the nearest point
      // with it is the nearest without it, wobbled.
      double nearest = std::numeric_limits<double>::infinity();
      for (const sf::Vector2<double>& point : mHivePoints) {
        nearest = std::min(nearest, std::hypot(x - point.x, y - point.y));
      }
      // The noise stays within 2 either way, the wobble within 8: a corner
      // this far out ends more than 17 from every hive however it wobbles,
      // and the callback reads nothing of a distance past 17.
      if (nearest > kHiveWobbleFree) return nearest;
      return nearest + 4 * slotNoise(kHiveDistance, 0.13, x / 32, y / 32);
    });
  }

  const auto minstdBackground = [&](std::uint16_t positive, std::uint16_t negative) {
    const double u = mRandom->uniform();
    double n = M(kTenth, x / 10, y / 10, 0);
    if (u < 0.2) n = -n;
    return n >= 0 ? positive : negative;
  };
  const RegionAttributes& attributes = region().attributes;
  const std::uint16_t soilA = attributes.forestSeamBlock == 0 ? 205 : attributes.forestSeamBlock;
  const std::uint16_t soilB = attributes.blockA;

  if (hasHives && e <= 9) {
    const double soil = sample.distPosY < 16 ? soilDensity() : 0.0;
    user.kind = top > 0 ? 3 : 5;
    cell.fgDensity = -1;
    if (e <= 6) {
      cell.bgDensity = static_cast<float>(sample.distPosY < 16 ? soil + 0.75 : 1.0);
      cell.bgBlock = Block(72);
      user.nearHive = true;
    } else {
      cell.bgDensity = 1;
      cell.bgBlock = Block(72);
      if (M(kHalf, x / 2, y / 2, 0) > 0) {
        user.hiveBoulder = true;
      } else {
        user.nearHive = true;
      }
    }
    return;
  }

  if (top >= 1) {
    const double soil = soilDensity();
    if (edge < 8) {
      double fg;
      if (shallow) {
        fg = soil + (4 - edge) / 4;
      } else if (edge < 4) {
        fg = soil + (4 - edge);
      } else {
        fg = soil;
      }
      cell.fgDensity = static_cast<float>(fg);
      const bool alternative = attributes.variant == 64;
      const std::uint16_t light = alternative ? 147 : 205;
      const std::uint16_t dark = alternative ? 205 : 153;
      if (soil < 0) {
        cell.fgBlock = Block(dark);
        user.kind = 2;
      } else {
        cell.fgBlock = Block(light);
        user.kind = 1;
      }
      if (!shallow && edge < 2 && border > 3) {
        cell.bgDensity = -1;
      } else {
        cell.bgDensity = 1;
        const std::uint16_t type = minstdBackground(16, 43);
        cell.bgBlock = Block(type);
        if (type == 43) SetRandomDecoration(*mRandom, cell.bgBlock, false);
      }
    } else {
      user.kind = 3;
      cell.fgDensity = static_cast<float>(soil);
      cell.fgBlock =
          Block(M(kSoilKind, (x + 30) / 20, (y + 15) / 20, 0) - (0.5 - std::clamp(soil, 0.0, 0.5)) > 0 ? 205 : 147);
      const bool patch = M(kSoilPatch, 0.022 * x + 0.2658, 0.022 * y + 0.1658, 0.13544) > 0.35;
      if (patch) cell.fgBlock = Block(soilB);
      const Block ore = oreBlockAt(corner, x, y, mUnderforestOres, kUnderforestOre);
      const bool hasOre = !(ore.type == 0 && ore.dataEquals(Block()));
      if (hasOre) cell.fgBlock = ore;
      if (!patch && !hasOre && spanKind == 2) {
        const double m = M(kSeamMix, 0.09 * (y + 30), 0.09 * (x + 15), 0);
        if (m > 0.3) {
          cell.fgBlock = Block(soilB);
        } else if (m > -0.3) {
          cell.fgBlock = Block(153);
        }
      }
      cell.bgDensity = 1;
      bool decorate = false;
      if (M(kWallZone, x / 100, y / 100, 0.7) > 0.15) {
        if (patch || hasOre || M(kTenth, x / 10, y / 10, 0) > 0) {
          cell.bgBlock = Block(M(kFifth, x / 5, y / 5, 0) >= 0 ? 15 : 16);
        } else {
          decorate = true;
        }
      } else if (cell.fgDensity <= -0.3) {
        cell.bgBlock = Block(cell.fgDensity > -0.5 ? 16 : 15);
      } else {
        decorate = true;
      }
      if (decorate) {
        cell.bgBlock = Block(43);
        SetRandomDecoration(*mRandom, cell.bgBlock, false);
      }
    }
    return;
  }

  if (top > 0) {
    user.kind = 4;
    cell.fgDensity = 1;
    cell.bgDensity = 1;
    if (top > 0.8) {
      cell.fgBlock = Block(205);
    } else if (top > 0.4) {
      if (M(kSubsoilGap, x / 10, 0, 0) > 0) {
        cell.fgDensity = 0;
      } else {
        cell.fgBlock = Block(top > 0.6 ? 205 : soilA);
      }
    } else {
      cell.fgBlock = Block(top > 0.1 ? soilA : attributes.blockB);
    }
    cell.bgBlock = Block(minstdBackground(15, 16));
    return;
  }

  user.kind = 5;
  const double density = rockDensity();
  const double g = hasHives ? Clamp01((e - 9) / 8) : 1.0;
  double fg = density - 2 * (1 - g);
  cell.bgDensity = static_cast<float>(sample.distPosY < 3 ? density + 0.95 : 1.0);
  cell.fgBlock = Block(attributes.blockB);
  if (M(kDeepSeam, 0.062 * x + 0.7658, 0.062 * y + 0.3658, 0.1244) > 0.1) cell.fgBlock = Block(79);
  const Block deepOre = oreBlockAt(corner, x, y, mCaveOres, kCaveOre);
  if (!(deepOre.type == 0 && deepOre.dataEquals(Block()))) cell.fgBlock = deepOre;
  if (hasHives && M(kFifth, x / 5, y / 5, 0) < 0 && M(kHalf, x / 2, y / 2, 0) < -0.3 - 0.45 * g) {
    user.hiveBoulder = true;
    fg = -1;
  }
  cell.fgDensity = static_cast<float>(fg);
  if (!user.hiveBoulder && cell.fgDensity <= 0) {
    const double j2 = x * 20 / 256;
    const double k2 = y * 20 / 256;
    if (M(kVeinWide, j2 / 2, k2 / 2, 0.3) > 0.2 && M(kVeinNarrow, 0.7, 4 * j2 + 0.7, 4 * k2 + 0.7) > 0.2) {
      cell.fgBlock = Block(attributes.blockB);
      cell.bgBlock = Block(17);
      cell.fgDensity = 1;
      cell.bgDensity = 1;
    }
  }
  if (cell.fgDensity >= -0.3f) {
    cell.bgBlock = Block(17);
  } else if (cell.fgDensity >= -0.5f) {
    cell.bgBlock = Block(18);
  } else {
    cell.bgBlock = Block(19);
  }
}

Block ForestGenerator::oreBlockAt(CornerMemo<kCornerSlots>::Corner& corner, double x, double y,
                                  const std::vector<OreSpec>& specs, int slot) {
  if (specs.size() > kMaxOreTestSpecs) return GetOreBlockAt({x, y}, specs, *mRandom, 1.0f);
  // The passing specifications fit a double exactly.
  PerlinCell* const cells = mCornerOreCells[slot == kUnderforestOre ? 0 : 1];
  const double passing = corner.get(
      slot, [&] { return static_cast<double>(PassingOreSpecs({x, y}, specs, *mRandom, 1.0f, cells)); });
  return OreBlockOfPassingSpecs(static_cast<std::uint32_t>(passing), specs, *mRandom);
}

std::pair<int, double> ForestGenerator::nearestHivePoint(double x, double y) const {
  int best = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < mHivePoints.size(); ++i) {
    const double d = std::hypot(x - mHivePoints[i].x, y - mHivePoints[i].y);
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return {best, bestDistance};
}

void ForestGenerator::placeHiveBoulders() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  Array2D<WyrmRoot> mask;
  mask.resize(width, height, WyrmRoot{});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (mUserBlocks.at(x, y).hiveBoulder) mask.at(x, y).marked = 1;
    }
  }
  PlaceBoulders(*mRandom, mBlocks, mask, true);

  mBoulderBases.clear();
  const std::vector<RegionFeature>& features = region().features;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const WyrmRoot& cell = mask.at(x, y);
      if (!cell.filled || isOccupied(x, y)) continue;
      const auto [point, distance] = nearestHivePoint(x, y);
      if (point < 0 || distance < 4.8) continue;
      const auto found = mHiveFeatureByPoint.find(point);
      const int f = found == mHiveFeatureByPoint.end() ? 0 : found->second;
      if (f < 0 || f >= static_cast<int>(features.size())) continue;
      const std::uint16_t type = features[f].hiveBlock;
      if (type == 0) continue;
      MakeBoulderBlock(type, mBlocks.at(x, y).foreground, cell, x, y);
      UserBlock& user = mUserBlocks.at(x, y);
      user.hiveBoulder = true;
      user.boulderColour[0] = cell.linkUp;
      user.boulderColour[1] = cell.linkDown;
      user.boulderColour[2] = cell.linkRight;
      user.boulderColour[3] = cell.linkLeft;
      mBoulderBases.push_back({x, y - 1});
    }
  }
}

void ForestGenerator::growHangingColumn(int x, int y) {
  const int n = mRandom->uniformInt(2, 4);
  const auto hangsFrom = [](std::uint16_t type) {
    if (type == 17 || type == 43) return true;
    if (type == 0) return false;
    const BlockInfo& info = GetBlockInfo(type, false);
    return std::any_of(info.variants.begin(), info.variants.end(), [](std::uint16_t v) { return v == 17 || v == 43; });
  };
  for (int k = 0; k < n && y - k >= 0; ++k) {
    BlockData& data = mBlocks.at(x, y - k);
    if (!(data.foreground.type == 0 && data.foreground.dataEquals(Block()))) return;
    if (!hangsFrom(data.background.type)) return;
    if (isOccupied(x, y - k)) return;
    data.writeForeground(Block(k == 0 ? 132 : 131));
  }
}

void ForestGenerator::dressCaves() {
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  static const ResourceID kMushrooms = GetResourceID("wo/moss_wall_mushrooms");
  static const ResourceID kCrystals = GetResourceID("wo/rock_wall_crystals");
  static const ResourceID kTorch = GetResourceID("wo/torch");
  const Block empty;

  for (const sf::Vector2i& base : mBoulderBases) GrowBlockColumn(*this, mBlocks, *mRandom, base.x, base.y, 1);

  const auto wallObject = [&](const ResourceID& type, int x, int y) {
    WorldObjectInfo object;
    object.kind = WorldObjectType::WorldObject;
    object.type = type;
    object.x = x;
    object.y = y;
    if (hasBackground(x, y) && canPlaceWorldObject(1, object).ok) insertWorldObject(1, object);
  };

  for (int i = 0; i < mPlanCells.width(); ++i) {
    for (int j = 0; j < mPlanCells.height(); ++j) {
      PlanCell& planCell = mPlanCells.at(i, j);
      if (!planCell.hasCave) continue;
      std::vector<sf::Vector2i> mushrooms, crystals, ceilings, floors, rightWalls, leftWalls;
      for (int x = 8 * i; x < 8 * i + 8 && x < width; ++x) {
        for (int y = 8 * j; y < 8 * j + 8 && y < height; ++y) {
          const BlockData& data = mBlocks.at(x, y);
          const std::uint16_t bg = data.background.type;
          if (planCell.caveKind == 1 && (bg == 16 || bg == 17 || bg == 19 || bg == 43)) mushrooms.push_back({x, y});
          if (data.foreground.type != 0) continue;
          if (planCell.caveKind == 2 && (bg == 17 || bg == 18 || bg == 19)) crystals.push_back({x, y});
          const Block& below = y == 0 ? empty : mBlocks.at(x, y - 1).foreground;
          const Block& above = y >= height - 2 ? empty : mBlocks.at(x, y + 1).foreground;
          const Block& left = x == 0 ? empty : mBlocks.at(x - 1, y).foreground;
          const Block& right = x >= width - 2 ? empty : mBlocks.at(x + 1, y).foreground;
          const BlockInfo* slope = nullptr;
          if (IsFullBlock(below) || ((slope = SlopeInfo(below)) && slope->isFlippableVertically && below.flipV)) {
            floors.push_back({x, y});
          }
          if (IsFullBlock(above) || ((slope = SlopeInfo(above)) && slope->isFlippableVertically && !above.flipV)) {
            ceilings.push_back({x, y});
          }
          if (IsFullBlock(left) || ((slope = SlopeInfo(left)) && (!slope->isFlippableHorizontally || !left.flipH))) {
            leftWalls.push_back({x, y});
          }
          if (IsFullBlock(right) || ((slope = SlopeInfo(right)) && slope->isFlippableHorizontally && right.flipH)) {
            rightWalls.push_back({x, y});
          }
        }
      }
      const auto keep = [&](std::vector<sf::Vector2i>& list, SpotList& spots) {
        mRandom->shuffle(list);
        spots.clear();
        for (std::size_t k = 0; k < list.size() && k < 16; ++k) spots.push_back(list[k]);
      };
      keep(ceilings, planCell.ceilingSpots);
      keep(floors, planCell.floorSpots);
      keep(rightWalls, planCell.rightWallSpots);
      keep(leftWalls, planCell.leftWallSpots);

      // The cave plants of the cell grow from these spots.
      growCeilingColumns(i, j);
      placeShallowCavePlants(i, j);
      placeDeepCaveGrowth(i, j);

      mRandom->shuffle(mushrooms);
      for (const sf::Vector2i& p : mushrooms) {
        const bool noisy = mRandom->noise(0.12 * p.x, 0.12 * p.y, 0) > 0.3 && mRandom->uniform() > 0.66;
        if (noisy || mRandom->uniform() > 0.98) wallObject(kMushrooms, p.x, p.y);
      }
      mRandom->shuffle(crystals);
      for (std::size_t k = 0; k < crystals.size() && k < 64; ++k) {
        const sf::Vector2i& p = crystals[k];
        if (mBlocks.at(p.x, p.y).background.type != 17) continue;
        if (mRandom->noise(0.1 * p.x, 0.1 * p.y, 0) > -0.8 && mRandom->uniform() > 0.9) {
          wallObject(kCrystals, p.x, p.y);
        }
      }
    }
  }

  std::vector<BlockCluster> clusters = mCaves.caves;
  mRandom->shuffle(clusters);
  int crystalTotal = 0;
  for (const BlockCluster& cluster : clusters) {
    const int cx = cluster.x;
    const int cy = cluster.y;
    if (cx < 0 || cy < 0 || cx >= mUserBlocks.width() || cy >= mUserBlocks.height()) continue;
    const int z = cluster.count;
    const UserBlock& u = mUserBlocks.at(cx, cy);
    if (crystalTotal < 16 && u.kind == 5) {
      const int r = static_cast<int>(std::ceil(std::sqrt(z)));
      int n = static_cast<int>(std::floor(mRandom->uniformInt(0, 3) + r));
      if (n < 2) n = 1;
      crystalTotal += placeCrystals(cx, cy, r, n);
      if (r < 16) continue;
    }
    if ((u.kind >= 2 && u.kind <= 6) || u.nearHive) {
      const double density = u.kind == 2 || u.kind == 3 ? 0.4 : 0.75;
      const int r = static_cast<int>(std::ceil(std::sqrt(z)));
      const double v = mRandom->uniform();
      int c;
      if (v < 0.2) {
        c = mRandom->uniformInt(0, 3) + r;
      } else if (v < 0.5) {
        c = mRandom->uniformInt(0, 3) + (r + 1) / 2;
      } else {
        c = mRandom->uniformInt(0, 3) + (r + 3) / 4;
      }
      int n = static_cast<int>(c * density);
      if (n < 2) n = 1;
      placeBluecaps(cx, cy, r, mRandom->uniform() >= 0.05 ? n : 5 * n);
    }
    if (u.kind == 5 || u.nearHive) {
      const int r = static_cast<int>(std::sqrt(z));
      const double v = mRandom->uniform();
      int c;
      if (v > 0.8) {
        c = mRandom->uniformInt(0, 3) + r;
      } else if (v > 0.5) {
        c = mRandom->uniformInt(0, 3) + (r + 1) / 2;
      } else {
        c = mRandom->uniformInt(0, 3) + (r + 3) / 4;
      }
      placeCaveCreep(cx, cy, r, mRandom->uniform() > 0.95 ? 20 * c : 2 * c);
    }
    if (u.kind == 3 && (z > 20 || mRandom->uniform() > 0.9) && mRandom->uniform() > 0.5) {
      const int r = static_cast<int>(std::sqrt(z));
      const double v = mRandom->uniform();
      int c;
      if (v > 0.98) {
        c = mRandom->uniformInt(0, 3) + r;
      } else if (v > 0.75) {
        c = mRandom->uniformInt(0, 3) + r / 2;
      } else {
        c = mRandom->uniformInt(0, 3) + r / 4;
      }
      placeGlowWyrms(cx, cy, r, c / 2);
      if (mRandom->uniform() < 0.75) {
        for (int k = 0; k < 5; ++k) {
          const sf::Vector2i start{cx - 2 + k, cy - 4 - k};
          if (start.x < 0 || start.y < 0 || start.x >= width || start.y >= height) break;
          mPoolStarts.push_back(start);
        }
      }
    }
  }

  PerlinCell hangingNoise;  // the cells up a column share their lattice cubes
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int kind = mUserBlocks.at(x, y).kind;
      if (kind != 4 && kind != 5) continue;
      const BlockData& data = mBlocks.at(x, y);
      if (data.foreground.type != 0 || data.background.type == 0) continue;
      if (mRandom->noise(0.1 * x, 0.1 * y, 0, hangingNoise) < -0.1 && mRandom->uniform() < 0.1) {
        growHangingColumn(x, y);
      }
    }
  }

  static constexpr int kTorchDx[3] = {0, -1, 1};
  static constexpr int kTorchDy[3] = {-1, 0, 0};
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int kind = mUserBlocks.at(x, y).kind;
      if (kind != 4 && kind != 5) continue;
      if (mRandom->uniform() >= 0.00033) continue;
      const int direction = mRandom->uniformInt(0, 2);
      const int dx = kTorchDx[direction];
      const int dy = kTorchDy[direction];
      std::vector<sf::Vector2i> cells =
          FindPlacementPositions(mBlocks, {x - 8, y + 8, 16, 16}, false, 1, false, false, dx, dy, 0, 0, 1, 1);
      mRandom->shuffle(cells);
      for (const sf::Vector2i& p : cells) {
        if (!canAttach(p.x, p.y, dx, dy, 1) || isOccupied(p.x, p.y)) continue;
        WorldObjectInfo torch;
        torch.kind = WorldObjectType::WorldObject;
        torch.type = kTorch;
        torch.x = p.x;
        torch.y = p.y;
        torch.attachX = p.x + dx;
        torch.attachY = p.y + dy;
        insertWorldObject(0, torch);
        break;
      }
    }
  }
}

}  // namespace tq
