// The surface connectors: an open stretch of ground between two regions,
// flat, one step or a pit, with its ladders, signposts, clods, bridge and
// pond, decorations, bones, trees and plants; the tunnel-surface kind adds a
// cave entrance below the ground and digs a tunnel from it up to the surface.

#include <algorithm>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/fluidflood.h"
#include "tq/generator/toolkit/plantplacement.h"
#include "tq/generator/toolkit/scatter.h"
#include "tq/generator/connector/surfacedesign.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::uint16_t kSnowGrass = 203;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kVulcanite = 245;
constexpr std::uint16_t kClayWall = 17;

constexpr int kFeatureTrees = 16;
constexpr int kFeatureBones = 32;
constexpr int kFeatureTunnelEntrance = 256;

// The ground block a signpost style asks for.
std::uint16_t SurfaceBlock(SignpostStyle style) {
  switch (style) {
    case SignpostStyle::Town:
      return kSoil;
    case SignpostStyle::Mesa:
      return kSnowGrass;
    case SignpostStyle::Pyre:
      return kVulcanite;
    default:
      return kSoil;
  }
}

std::uint16_t SlopedVariant(std::uint16_t block) {
  const BlockManager* blocks = gCore != nullptr ? gCore->blockManager : nullptr;
  return blocks != nullptr ? blocks->getSlopedVariant(block) : block;
}

// The highest solid row of column x, plus one; 0 for an empty column.
int RowAboveGround(const Array2D<BlockData>& blocks, int x) {
  for (int y = blocks.height() - 2; y >= 0; --y) {
    const std::uint16_t type = blocks.at(x, y).foreground.type;
    if (type != 0 && GetBlockInfo(type, true).collision != COLLISION_TYPE_NONE) return y + 1;
  }
  return 0;
}

}  // namespace

void ConnectorGenerator::generateSurface() {
  Random& random = *mRandom;
  const int width = mBlocks.width();
  const int height = mBlocks.height();
  const bool tunnelSurface = region().type == RegionType::ConnectorTunnelSurface;

  // A region that keeps failing gets the long stretch, for good.
  if (mAttempt > 3) {
    TQ_LOG(WARN) << "Overriding surface connector length";
    mWorldGenerator->setConnectorSize(2);
  }
  const Region& where = region();
  const RegionAttributes& attributes = where.attributes;
  const int size = attributes.styleD;

  // Signposts and the cave entrance door.
  const ResourceID signpost = GetResourceID("wo/signpost");
  SignpostChoice leftSign;
  SignpostChoice rightSign;
  const Template* centrePost = nullptr;
  bool hasLeftSignPost = false;
  bool hasRightSignPost = false;
  bool hasCenterSignPost = false;
  bool hasTunnelEntrance = false;
  for (const RegionDoor& door : where.doors) {
    const RegionPosition position = door.position;
    if (position == RegionPosition::SignLeft || position == RegionPosition::SignCenter ||
        position == RegionPosition::SignRight) {
      if (door.wo != signpost) continue;
      const SignpostChoice choice = ChooseSignpostTemplate(random, door);
      if (position == RegionPosition::SignLeft) {
        leftSign = choice;
        hasLeftSignPost = true;
      } else if (position == RegionPosition::SignRight) {
        rightSign = choice;
        hasRightSignPost = true;
      } else {
        centrePost = choice.postTemplate;
        hasCenterSignPost = true;
      }
    } else if (position == RegionPosition::TunnelCenter) {
      if (!tunnelSurface) {
        throw WorldGeneratorError("Door in center only supported in RegionType::ConnectorTunnelSurface mode");
      }
      hasTunnelEntrance = true;
    }
  }

  TQ_CHECK(!(hasCenterSignPost && region().type == RegionType::ConnectorTunnelSurface))
      << "TunnelPath can't have center sign post!";
  TQ_CHECK(!(hasTunnelEntrance && hasCenterSignPost)) << "Path can't have center sign post AND tunnel!";

  bool hasTrees = false;
  bool hasBones = false;
  const Template* tunnelTemplate = nullptr;
  for (const RegionFeature& feature : where.features) {
    if (feature.type == kFeatureTrees) {
      hasTrees = true;
      if (feature.position != RegionPosition::Standard) {
        TQ_LOG(WARN) << "Trees found in unsupported location in connector surface: "
                     << static_cast<int>(feature.position);
      }
    } else if (feature.type == kFeatureBones) {
      hasBones = true;
      if (feature.position != RegionPosition::Standard) {
        TQ_LOG(WARN) << "Bone chunks found in unsupported location in connector surface: "
                     << static_cast<int>(feature.position);
      }
    } else if (feature.type == kFeatureTunnelEntrance) {
      if (!tunnelSurface) {
        throw WorldGeneratorError("Found connector tunnel entrance in non-connector tunnel surface region!");
      }
      if (feature.position == RegionPosition::TunnelCenter) {
        tunnelTemplate = GetTemplate(feature.templateId);
      } else {
        TQ_LOG(WARN) << "Invalid position " << RegionPositionToString(feature.position)
                     << " for connector tunnel-surface";
      }
    }
  }
  if (hasTunnelEntrance && tunnelTemplate == nullptr) {
    TQ_LOG(WARN) << "No entrance template specified for connector tunnel-surface";
    tunnelTemplate = GetTemplate(GetResourceID("template/connectors/cave_tunnel_entrance"));
    TQ_CHECK(tunnelTemplate != nullptr);
  }

  SurfaceDesignInput input;
  input.gridWidth = width;
  input.connectorSize = size;
  input.insetLeft = hasLeftSignPost ? 7 : 0;
  input.insetRight = hasRightSignPost ? 10 : 0;
  input.hasTunnelEntrance = hasTunnelEntrance;
  input.hasTrees = hasTrees;
  input.hasBones = hasBones;
  input.hasHouse = hasHouseFeature();
  input.hasCenterSignPost = hasCenterSignPost;
  input.fluidSet = attributes.flooded;
  input.fluidKind = attributes.floodFluid;
  const SurfaceDesign design = DesignSurface(random, input);
  const SurfaceShape shape = design.shape;
  const std::vector<SurfaceSegment>& segments = design.segments;
  const bool risesRight = design.risesRight;
  const bool widePit = design.widePit;
  const int h = design.baseHeight;
  const SurfaceSegment& first = segments.front();
  const SurfaceSegment& last = segments.back();
  mPlan.left = {first.left, first.height};
  mPlan.right = {last.right, last.height};
  mPlan.middle = {(first.left + last.right) / 2, (first.height + last.height) / 2};
  mPlan.surfaceY = h;

  // Each half of the grid takes the ground of its signpost's style.
  const std::uint16_t leftBlock = SurfaceBlock(leftSign.style);
  const std::uint16_t rightBlock = SurfaceBlock(rightSign.style);
  const std::uint16_t leftSloped = SlopedVariant(leftBlock);
  const std::uint16_t rightSloped = SlopedVariant(rightBlock);
  const auto blockAt = [&](int x) { return x < width / 2 ? leftBlock : rightBlock; };
  const auto slopedAt = [&](int x) { return x < width / 2 ? leftSloped : rightSloped; };

  // The ground spans the whole grid: columns beside the stretch take the
  // height of its nearest segment.
  for (int x = 0; x < width; ++x) {
    const auto found = std::find_if(segments.begin(), segments.end(),
                                    [x](const SurfaceSegment& s) { return s.right >= x; });
    const SurfaceSegment& segment = found != segments.end() ? *found : last;
    const std::uint16_t block = blockAt(x);
    for (int y = 0; y < segment.height && y < height; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.writeForeground(Block(block));
      cell.foregroundExtra = 1;
      if (y < segment.height - 1) cell.writeBackground(Block(kClayWall));
    }
  }

  if (shape == SurfaceShape::Step) {
    const SurfaceSegment& second = segments[1];
    const int low = std::min(first.height, second.height);
    const int high = std::max(first.height, second.height);
    buildLadder(risesRight ? first.right + 1 : second.left - 1, low - 1, high, risesRight,
                risesRight ? rightBlock : leftBlock, risesRight ? rightSloped : leftSloped, true, 6);
  } else if (shape == SurfaceShape::Pit) {
    const SurfaceSegment& middle = segments[1];
    buildLadder(middle.left - 1, middle.height - 1, first.height - 3, false, leftBlock, leftSloped, widePit,
                widePit ? 4 : 2);
    buildLadder(middle.right + 1, middle.height - 1, last.height - 3, true, rightBlock, rightSloped, widePit,
                widePit ? 4 : 2);
  }

  if (leftSign.postTemplate != nullptr) {
    mPlan.left = placeSignpost(leftSign.postTemplate, mPlan.left + sf::Vector2i(0, -1));
  }
  if (rightSign.postTemplate != nullptr) {
    mPlan.right = placeSignpost(rightSign.postTemplate, mPlan.right + sf::Vector2i(0, -1));
  }
  if (centrePost != nullptr) mPlan.middle = placeSignpost(centrePost, mPlan.middle + sf::Vector2i(0, -1));

  const auto isPitMiddle = [&](std::size_t k) { return shape == SurfaceShape::Pit && k == 1; };
  if (design.clods) {
    for (std::size_t k = 0; k < segments.size(); ++k) {
      if (isPitMiddle(k)) continue;
      const SurfaceSegment& s = segments[k];
      int start = s.left + s.insetLeft;
      const int w = (s.right - s.insetRight - start) / 2;
      for (int half = 0; half < 2; ++half) {
        const int column = (2 * start + w) / 2;
        scatterClods(sf::IntRect(start, s.height + 1, w, 2), ClodKind::TintedDirt, 3, 1, blockAt(column),
                     slopedAt(column));
        start += w;
      }
    }
  }

  if (shape == SurfaceShape::Pit) {
    const SurfaceSegment& middle = segments[1];
    if (design.bridge) {
      buildBridge(middle.left - 1, middle.right + 1, last.height - 1, leftBlock, leftSloped, rightBlock, rightSloped,
                  design.woodenBridge, design.noBridgeObject, design.bridgeLadders);
    }
    const int floorLeft = middle.left + middle.insetLeft;
    const int floorRight = middle.right - middle.insetRight;
    if (floorRight > floorLeft) {
      scatterClods(sf::IntRect(floorLeft, middle.height + 1, floorRight - floorLeft, 2), ClodKind::Dirt, 2, 0, 0, 0);
    }
    if (design.floodPit) {
      Flood(mBlocks, design.fluid, sf::IntRect(0, height, width, height),
            static_cast<int>(middle.left + (middle.right - middle.left) * 0.5), design.pondLevel);
    }
  }

  // The cave entrance below the ground and where its tunnel starts and ends.
  sf::Vector2i digStart(0, 0);
  sf::Vector2i digTarget(0, 0);
  float digDx = 0.0f;
  float digDy = 0.0f;
  sf::Vector2i entranceDoor(0, 0);
  if (hasTunnelEntrance) {
    if (shape == SurfaceShape::Flat) {
      const int cx = static_cast<int>(static_cast<float>(first.left) +
                                      static_cast<float>(last.right - first.left) * 0.5f);
      const int cy = static_cast<int>(static_cast<float>(first.height) +
                                      static_cast<float>(last.height - first.height) * 0.5f);
      const int ex = cx + random.uniformInt(-8, 8);
      const int ey = cy - 16 - random.uniformInt(0, 16);
      const int dir = random.uniformInt(0, 1) == 0 ? -1 : 1;
      const int run = random.uniformInt(10, 30) * dir;
      entranceDoor = placeTunnelEntrance(tunnelTemplate, ex, ey);
      digDy = static_cast<float>(random.uniformReal(0.1, -0.2));
      digDx = static_cast<float>(dir);
      digStart = {ex + 5 * dir, ey + 4};
      const int tx = ex + 5 * dir + run;
      digTarget = {tx, RowAboveGround(mBlocks, tx)};
    } else {
      // The tunnel runs from below the higher ground to the face of the
      // step or the pit's wall.
      int sx = 0;
      int low = 0;
      int high = 0;
      bool fromRight = risesRight;
      if (shape == SurfaceShape::Step) {
        const SurfaceSegment& second = segments[1];
        low = std::min(first.height, second.height);
        high = std::max(first.height, second.height);
        sx = risesRight ? first.right + 1 : second.left - 1;
      } else {
        const SurfaceSegment& middle = segments[1];
        fromRight = random.uniform() < 0.5;
        low = middle.height;
        high = fromRight ? last.height : first.height;
        sx = fromRight ? middle.right + 1 : middle.left - 1;
      }
      const int ex = fromRight ? sx + 12 + random.uniformInt(0, 10) : sx - random.uniformInt(0, 10) - 12;
      const int ey = high - 16 - random.uniformInt(0, 16);
      entranceDoor = placeTunnelEntrance(tunnelTemplate, ex, ey);
      const int dir = fromRight ? -1 : 1;
      const double t = shape == SurfaceShape::Step ? random.uniformReal(0.3, 0.8) : random.uniformReal(0.1, 0.5);
      const int ty = low <= ey && ey <= high ? ey : static_cast<int>(low + (high - low) * t);
      digTarget = {sx + 10 * dir, ty};
      digStart = {ex + 5 * dir, ey + 4};
      digDx = static_cast<float>(dir);
      digDy = 0.0f;
    }
  }

  const int lx = mPlan.left.x;
  const int rx = mPlan.right.x;
  mPlan.surfaceTunnel = entranceDoor;
  mBounds = sf::IntRect(lx - 8 + kWorldFrame, height + kWorldFrame, rx - lx + 16, height);
  mSpawnPosition = sf::Vector2<double>(width / 2, h);
  mHorizon = h;
  mFogHeight = h - static_cast<int>(16.0 - 40.0 * attributes.fractionB);

  loadFeatures();
  generateBuildings();
  placeDoors();

  if (design.decoration != SurfaceDecoration::None) {
    for (std::size_t k = 0; k < segments.size(); ++k) {
      if (isPitMiddle(k)) continue;
      const SurfaceSegment& s = segments[k];
      const int left = s.left + s.insetLeft - 2;
      const sf::IntRect ground(left, s.height + 1, (s.right - s.insetRight + 2) - left, 3);
      scatterSurfaceStructures(ground, design.decoration);
    }
  }

  if (hasTunnelEntrance && digStart != sf::Vector2i(0, 0)) {
    digSurfaceTunnel(random, digStart.x, digStart.y, digTarget.x, digTarget.y, digDx, digDy);
  }

  decorateWalls(sf::IntRect(0, mHorizon + 1, width, mHorizon), kClayWall);

  if (attributes.flooded) {
    const sf::IntRect grid(0, height, width, height);
    floodColumns(1, grid, grid);
  }

  // Bones, trees and plants grow over the whole width of each segment.
  const auto growthRect = [](const SurfaceSegment& s, int margin, int rise, int rows) {
    const int left = s.left + s.insetLeft - margin;
    return sf::IntRect(left, s.height + rise, (s.right - s.insetRight + margin) - left, rows);
  };
  if (hasBones) {
    for (const SurfaceSegment& s : segments) growBones(growthRect(s, 4, 5, 10));
  }

  if (hasTrees) {
    int treeType = 0;
    double density = 1.0;
    for (const RegionFeature& feature : where.features) {
      if (feature.type != kFeatureTrees) continue;
      if (feature.position == RegionPosition::Standard) {
        treeType = feature.subType;
        density = feature.scale;
      } else {
        TQ_LOG(WARN) << "Unsupported position for trees: " << RegionPositionToString(feature.position);
      }
    }
    int trees = 0;
    for (const SurfaceSegment& s : segments) trees += plantTrees(growthRect(s, 4, 5, 10), treeType, density);
    if (trees < MinimumSurfaceTrees(mAttempt)) throw WorldGeneratorError("Couldn't generate enough trees!");
  }

  if (design.plants) {
    const ScatterCallback plant = [this](Array2D<BlockData>& blocks, Random& r, unsigned x, unsigned y) {
      return PlacePlantOfFamily(*this, PlantFamily::Default, blocks, r, x, y);
    };
    for (const SurfaceSegment& s : segments) {
      const ScatterObjects placed = ScatterInRect(mBlocks, random, growthRect(s, 2, 5, 10), 5.0, 5.0, plant);
      for (const WorldObjectInfo& woi : placed.objects) insertWorldObject(2, woi);
    }
  }
}

}  // namespace tq
