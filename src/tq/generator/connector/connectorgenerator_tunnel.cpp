// The tunnel connector: a cave tunnel cut through a block of indestructible
// rock between two entrance templates, with an optional door in its middle,
// one of six themes, lights, plants, ore, an obstruction and water; and the
// digging of the tunnel and the stamping of its entrances.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/toolkit/blockpainting.h"
#include "tq/generator/toolkit/blockprocess.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr std::uint16_t kIndestructium = 1;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kMossWall = 43;

constexpr int kFeatureOre = 20;
constexpr int kFeatureEntrance = 256;

constexpr int kHangingMoss = 1;
constexpr int kStalactites = 2;

constexpr const char* kDefaultEntrance = "template/connectors/cave_tunnel_entrance";

// The corner slopes were tuned against a single-precision threshold.
const double kSlopeChance = static_cast<double>(0.66f);

bool Air(const BlockData& cell) { return cell.foreground.type == 0; }

std::uint16_t SlopedVariant(std::uint16_t block) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  return manager != nullptr ? manager->getSlopedVariant(block) : block;
}

// Length of the tunnel by the region's connector size class.
int TunnelLength(int connectorSize) {
  switch (connectorSize) {
    case 0:
      return 24;
    case 2:
      return 72;
    default:
      return 48;
  }
}

}  // namespace

void ConnectorGenerator::generateTunnel() {
  const Region& where = region();
  const RegionAttributes& attributes = where.attributes;
  Random& random = *mRandom;

  mHorizon = 16;
  mPlan = Plan{};
  const int W = mBlocks.width();
  const int H = mBlocks.height();
  const int cx = W / 2;
  const int cy = H / 2;
  const int L = TunnelLength(attributes.styleD);
  const int A = attributes.sizeA;
  const int M = std::max(2 * A, 6);
  const sf::IntRect fill(cx - (L + 80) / 2, cy + (M + 64) / 2, L + 80, M + 64);

  BlockData rock;
  rock.foreground = Block(kIndestructium);
  rock.foregroundExtra = 1;
  rock.background = Block(mWallBlock);
  FillRectBlockData(mBlocks, fill.left, fill.top, fill.width, fill.height, rock);

  const bool centreDoor = std::any_of(where.doors.begin(), where.doors.end(), [](const RegionDoor& door) {
    return door.position == RegionPosition::TunnelCenter;
  });
  const bool ore = std::any_of(where.features.begin(), where.features.end(),
                               [](const RegionFeature& feature) { return feature.type == kFeatureOre; });

  // Theme, course and amplitude, in this draw order.
  TunnelTheme theme = TunnelTheme::Plain;
  const double d = random.uniform();
  if (!ore) {
    if (d < 0.3) {
      theme = random.pick({TunnelTheme::Mine, TunnelTheme::Mossy, TunnelTheme::Sewer});
    } else if (d < 0.5) {
      theme = TunnelTheme::Domed;
    }
  }
  int courseKind = random.pick({0, 1});
  float amplitude = random.pick({0.0f, 8.0f, 16.0f});
  if (theme == TunnelTheme::Domed) {
    amplitude = random.pick({8.0f, 16.0f});
    courseKind = 2;
  } else if (theme == TunnelTheme::Mossy || theme == TunnelTheme::Sewer || theme == TunnelTheme::Mine) {
    courseKind = 0;
    amplitude = random.pick({0.0f, 3.0f, 6.0f});
  }
  if (attributes.flooded && attributes.floodLevel > 0.3) {
    courseKind = 3;
    amplitude = random.pick({0.0f, 8.0f});
    const double threshold = attributes.floodFluid == 1 || attributes.floodFluid == 2 ? 1.1 : 0.33;
    if (random.uniform() < threshold) theme = TunnelTheme::Flooded;
  }
  if (hasHouseFeature() || centreDoor) {
    // Houses and a middle door want a level floor.
    courseKind = random.pick({0, 1});
    amplitude = random.pick({0.0f, 4.0f, 8.0f});
    theme = TunnelTheme::Plain;
  }
  int yOff = 0;
  if (courseKind == 2) {
    const int s = random.pick({-1, 1});
    const double f = random.uniformReal(0.1, 0.4);
    yOff = static_cast<int>(f * (s * L));
  }

  const sf::Vector2i leftEnd(cx - L / 2 - 4, cy);
  const sf::Vector2i rightEnd(cx + L / 2 + 4, cy + yOff);
  const sf::Vector2i source(cx + A / 2 - L / 2 - 2, cy);
  const sf::Vector2i target(cx + L / 2 - A / 2 + 2, cy + yOff);
  const int midY = (cy + (cy + yOff)) / 2;

  // Entrances.
  const Template* leftEntrance = nullptr;
  const Template* rightEntrance = nullptr;
  for (const RegionFeature& feature : where.features) {
    if (feature.type != kFeatureEntrance) continue;
    if (feature.position == RegionPosition::TunnelLeft) {
      leftEntrance = GetTemplate(feature.templateId);
    } else if (feature.position == RegionPosition::TunnelRight) {
      rightEntrance = GetTemplate(feature.templateId);
    } else {
      TQ_LOG(WARN) << "Invalid position " << RegionPositionToString(feature.position) << " for connector tunnel";
    }
  }
  if (leftEntrance == nullptr) {
    TQ_LOG(WARN) << "No left entrance template specified!";
    leftEntrance = GetTemplate(GetResourceID(kDefaultEntrance));
  }
  if (rightEntrance == nullptr) {
    TQ_LOG(WARN) << "No right entrance template specified!";
    rightEntrance = GetTemplate(GetResourceID(kDefaultEntrance));
  }
  const sf::Vector2i leftDoor =
      leftEntrance != nullptr ? placeTunnelEntrance(leftEntrance, leftEnd.x, leftEnd.y) : leftEnd;
  const sf::Vector2i rightDoor =
      rightEntrance != nullptr ? placeTunnelEntrance(rightEntrance, rightEnd.x, rightEnd.y) : rightEnd;

  const TunnelDigResult dig = digTunnel(courseKind, source, target, amplitude, A);

  if (centreDoor) {
    const std::size_t n = dig.path.size();
    mPlan.middle = n > 1 ? dig.path[n / 2] : sf::Vector2i(cx, midY);
    for (const bool floor : {true, false}) {
      const sf::Vector2i found = findInternalDoorPosition(A, DoorFlags{floor, true, false, false}, cx, cy);
      if (found != sf::Vector2i(0, 0)) {
        mPlan.middle = found;
        break;
      }
    }
  }

  TunnelLights lights = TunnelLights::None;
  switch (theme) {
    case TunnelTheme::Plain: {
      const double l = random.uniform();
      lights = l < 0.3    ? TunnelLights::Torches
               : l < 0.6  ? TunnelLights::Lanterns
               : l < 0.65 ? TunnelLights::None
                          : TunnelLights::Bluecaps;
      break;
    }
    case TunnelTheme::Domed:
      lights = TunnelLights::Bluecaps;
      break;
    case TunnelTheme::Sewer:
      lights = TunnelLights::Lanterns;
      break;
    case TunnelTheme::Mine:
      lights = TunnelLights::Torches;
      break;
    default:
      break;
  }

  // Round off the rock corners of the fresh tunnel; the pass reaches one
  // column and one row past the fill.
  const std::uint16_t slope = SlopedVariant(mRockBlock);
  for (int x = fill.left; x <= fill.left + fill.width; ++x) {
    for (int y = fill.top - fill.height; y <= fill.top; ++y) {
      if (!mBlocks.inBounds(x, y) || mBlocks.at(x, y).foreground.type != mRockBlock) continue;
      if (random.uniform() < kSlopeChance) SlopeRockCorner(mBlocks, x, y, slope);
    }
  }

  TunnelLayout layout;
  layout.width = A;
  layout.fill = fill;
  layout.centre = {cx, cy};
  layout.midY = midY;
  layout.floorLeft = source.x + 2;
  layout.floorRight = target.x - 2;
  layout.courseKind = courseKind;
  layout.theme = theme;
  const int P = layout.floorLeft;
  const int Q = layout.floorRight;

  if (theme == TunnelTheme::Domed || theme == TunnelTheme::Mossy || theme == TunnelTheme::Sewer ||
      theme == TunnelTheme::Mine) {
    // The scattered themes refuse a course the fluid rule switched to the
    // sagging one.
    decorateTunnelTheme(layout, dig);
  }

  if (!attributes.rareFlag) {
    switch (lights) {
      case TunnelLights::Torches: {
        const ResourceID torch = GetResourceID("wo/torch_wall");
        for (const sf::Vector2i& m : dig.markers) insertWorldObject(1, MakeWorldObject(torch, m.x, m.y, m.x, m.y, 1));
        break;
      }
      case TunnelLights::Bluecaps:
        for (const sf::Vector2i& m : dig.markers) PlaceBluecaps(*this, mBlocks, random, A, 4, m.x, m.y);
        break;
      case TunnelLights::Lanterns: {
        const ResourceID lantern = GetResourceID("wo/hanging_lantern");
        for (const sf::Vector2i& m : dig.markers) {
          if (random.uniform() < 0.25) continue;
          const std::vector<sf::Vector2i> candidates = FindPlacementPositions(
              mBlocks, sf::IntRect(m.x - 4, m.y + A, 8, 2 * A), false, 1, false, false, 0, 1, 0, 0, 1, 1);
          if (candidates.empty()) continue;
          const sf::Vector2i c = random.pick(candidates);
          insertWorldObject(0, MakeWorldObject(lantern, c.x, c.y, c.x, c.y + 1, 0));
        }
        break;
      }
      default:
        break;
    }
  }

  // Plants on the floor.
  const auto scatterPlants = [&](const sf::IntRect& rect, PlantFamily family, double mean, double sigma) {
    const ScatterObjects placed =
        ScatterInRect(mBlocks, random, rect, mean, sigma,
                      [this, family](Array2D<BlockData>& blocks, Random& r, unsigned x, unsigned y) {
                        return PlacePlantOfFamily(*this, family, blocks, r, x, y);
                      });
    for (const WorldObjectInfo& woi : placed.objects) insertWorldObject(2, woi);
  };
  if ((courseKind == 0 || courseKind == 1) && theme == TunnelTheme::Plain) {
    const sf::IntRect rect(P - 4, midY + A / 4, Q - P + 8, 2 * A);
    const int p = random.uniformInt(0, 6);
    if (p <= 1) {
      scatterPlants(rect, PlantFamily::Creep, 3, 6);
    } else if (p == 2) {
      scatterPlants(rect, PlantFamily::Chiron, 3, 6);
    } else if (p == 3) {
      scatterPlants(rect, PlantFamily::Tubu, 6, 3);
    }
  } else if (theme == TunnelTheme::Mossy) {
    if (random.uniform() < 0.75) scatterPlants(sf::IntRect(P - 4, midY, Q - P + 8, A), PlantFamily::Bluecap, 10, 3);
  } else if (theme == TunnelTheme::Sewer) {
    if (random.uniform() < 0.75) scatterPlants(sf::IntRect(P - 4, midY, Q - P + 8, A), PlantFamily::GlowBulb, 8, 6);
  }
  if (theme == TunnelTheme::Plain) {
    const int kind = mWallBlock == kMossWall ? kHangingMoss : kStalactites;
    const std::vector<sf::Vector2i> ceiling = FindPlacementPositions(
        mBlocks, sf::IntRect(P - 4, midY + A, Q - P + 8, A), false, 1, false, false, 0, 1, 0, 0, 1, 1);
    for (const sf::Vector2i& c : ceiling) {
      if (random.uniform() <= 0.1) GrowBlockColumn(*this, mBlocks, random, c.x, c.y, kind);
    }
  }

  if (mHasOre) placeTunnelOre(layout, dig);
  if (mHasObstruction) placeObstruction(cx, midY, A, fill, mObstructionBlock);
  applyBlockProcesses(fill);

  if (attributes.flooded) {
    int yLo = H;
    int yHi = 0;
    for (int x = fill.left; x < fill.left + fill.width; ++x) {
      for (int y = fill.top - fill.height + 1; y < fill.top; ++y) {
        if (!mBlocks.inBounds(x, y) || !Air(mBlocks.at(x, y))) continue;
        yLo = std::min(yLo, y);
        yHi = std::max(yHi, y);
      }
    }
    if (yLo < yHi) {
      int level = yLo + static_cast<int>(std::ceil((yHi - yLo) * attributes.floodLevel));
      if (courseKind == 3 && (attributes.floodFluid == 1 || attributes.floodFluid == 2)) {
        int lowest = dig.path.front().y;
        for (const sf::Vector2i& p : dig.path) lowest = std::min(lowest, p.y);
        level = std::min(level, lowest + 1);
      }
      for (int y = yLo; y < level; ++y) {
        for (int x = fill.left; x < fill.left + fill.width; ++x) {
          if (mBlocks.inBounds(x, y) && Air(mBlocks.at(x, y))) Flood(mBlocks, attributes.floodFluid, fill, x, y);
        }
      }
    }
  }

  if (theme == TunnelTheme::Flooded && !dig.path.empty()) {
    placeFloodedPlatforms(layout, dig);
  }

  decorateWalls(fill, mWallBlock);
  const sf::IntRect whole(0, H, W, H);
  applyProcessToBlockSet(whole);
  BlockProcess erode;
  erode.kind = BlockProcess::Erode;
  erode.block = kStone;
  erode.foreground = true;
  erode.count = 2;
  erode.chance = 0.125;
  erode.spread = 2.1;
  PerformProcessOnBlocks(mBlocks, whole, erode, random);

  // The plan rect keeps 2A + 2 rows above and 2A + 1 below every path cell.
  sf::IntRect rect(cx - L / 2 - 16, std::max(cy, cy + yOff) + 16, L + 33, std::abs(yOff) + 32);
  for (const sf::Vector2i& p : dig.path) rect = UnionRect(rect, sf::IntRect(p.x - 2, p.y + 2 * A + 2, 4, 4 * A + 4));
  mPlan.rect = rect;
  mPlan.centre = {cx, midY};
  mBounds = sf::IntRect(rect.left + kWorldFrame, rect.top + kWorldFrame, rect.width, rect.height);
  mSpawnPosition = sf::Vector2<double>(cx, cy);
  mFogHeight = LerpInt(rect.top - rect.height, rect.top, attributes.fractionB);
  mPlan.left = leftDoor;
  mPlan.right = rightDoor;

  loadFeatures();
  placeDoors();
  generateBuildings();
}

TunnelDigResult ConnectorGenerator::digTunnel(int courseKind, sf::Vector2i source, sf::Vector2i target,
                                              float amplitude, int width) {
  if (source.x > target.x) throw WorldGeneratorError("digTunnel has source.x > target.x");
  Random& random = *mRandom;
  TunnelDigResult result;
  const int dx = std::abs(target.x - source.x);
  result.path.reserve(2 * static_cast<std::size_t>(dx));
  result.path.push_back(source);
  if (dx == 0) return result;

  const double slope = static_cast<double>(target.y - source.y) / dx;
  const double half = width * 0.5;
  const double outer = half + 12;
  sf::Vector2i c = source;
  int markerColumn = source.x - 7;
  for (int steps = 0; c.x < target.x && steps < 10000; ++steps) {
    const double t = static_cast<double>(c.x - source.x) / dx;
    double base = t * slope * dx + source.y;
    if (courseKind == 3) base -= std::pow(std::sin(kPi * t), 0.5) * (dx / 4);
    const double envelope = std::pow(std::sin(kPi * t), 0.125);
    const double n = random.noise(c.x * 0.2, 0.0, 0.0);
    const float r = static_cast<float>(envelope * (n * amplitude));
    const double wanted = base + r;
    const double d = wanted - c.y;
    const int s = (d > 0) - (d < 0);
    const double p = std::abs(d) < 1 ? 1.0 : 0.0;
    const double u = random.uniform();
    if (p > u || s == 0) {
      ++c.x;
    } else {
      c.y += s;
    }

    for (double a = -outer; a <= outer; a += 1.0) {
      for (double o = -outer; o <= outer; o += 1.0) {
        const int x = c.x + static_cast<int>(a);
        const int y = c.y + static_cast<int>(o);
        if (!mBlocks.inBounds(x, y)) continue;
        const double q = a * a + o * o;
        BlockData& cell = mBlocks.at(x, y);
        if (q <= half * half) {
          cell.writeForeground(Block());
        } else if (q <= outer * outer && cell.foreground.type == kIndestructium) {
          cell.writeForeground(Block(mRockBlock));
          cell.foregroundExtra = 1;
        }
      }
    }

    if (c.x >= markerColumn + 8 && c.x <= target.x) {
      result.markers.push_back(c);
      markerColumn = c.x;
    }
    result.path.push_back(c);
    if (!mBlocks.inBounds(c.x, c.y)) break;
  }
  return result;
}

sf::Vector2i ConnectorGenerator::placeTunnelEntrance(const Template* entrance, int x, int y) {
  if (entrance == nullptr) throw WorldGeneratorError("Bad template for place tunnel entrance");
  StampOptions options;
  options.flip = mRandom->uniform() < 0.5;
  options.markGround = true;
  const StampResult stamp = StampTemplate(mBlocks, *mRandom, entrance, x, y, StampMode::Normal, options);
  if (!stamp.success) return {0, 0};
  for (const WorldObjectInfo& object : stamp.objects) insertWorldObject(object.layer, object);
  const Template::Element door = entrance->getElement("door", options.flip);
  // A door off the grid answers as a failed stamp.
  return ElementCell(mBlocks, stamp.origin, door.x, door.y).value_or(sf::Vector2i(0, 0));
}

}  // namespace tq
