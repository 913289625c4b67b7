// The connector generator: the features read before any layout, the rock
// and wall blocks, the dispatch to the kind's layout, checkpoint and ore
// chests after it, the hive passage, spawn sets, the stored plan and the
// debug print.

#include "tq/generator/connector/connectorgenerator.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/data/archive_geometry.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/oreblocks.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/template/regiontemplate.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kFeatureOre = 20;
constexpr int kFeatureObstruction = 24;

constexpr std::uint16_t kGraystone = 81;
constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kBluestoneWall = 12;
constexpr std::uint16_t kMossWall = 43;
constexpr std::uint16_t kClayWall = 17;

// The leading int of a stored plan; any other value is not ours to read.
constexpr std::int32_t kPlanFormat = 1;

bool IsConnector(int type) { return type >= 22 && type <= 26; }

}  // namespace

void ConnectorGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  // A reserved int, always written as 0 and dropped on reading.
  std::int32_t reserved = 0;
  archive.serialise(reserved);
  archive.serialise(rect);
  archive.serialise(centre);
  archive.serialise(left);
  archive.serialise(right);
  archive.serialise(surfaceY);
  if (version > 1) archive.serialise(middle);
  if (version > 2) archive.serialise(surfaceTunnel);
}

ConnectorGenerator::ConnectorGenerator(WorldGenerator* worldGenerator, Random* random)
    : WorldGeneratorImpl(worldGenerator, random) {}

ConnectorGenerator::~ConnectorGenerator() = default;

void ConnectorGenerator::generate() {
  mHasOre = false;
  mHasObstruction = false;

  const Region& where = region();
  const int type = static_cast<int>(where.type);

  // Features the layouts cannot honour are dropped here with a warning;
  // every ore feature of a tunnel still counts towards the ore chests.
  std::vector<OreSpec> ores;
  for (const RegionFeature& feature : where.features) {
    if (feature.type == kFeatureOre) {
      if (type != static_cast<int>(RegionType::ConnectorTunnel)) {
        TQ_LOG(WARN) << "Ore not supported in " << RegionTypeToString(type);
        continue;
      }
      ores.push_back(OreSpec{feature.oreType, feature.oreFrequency});
      if (mHasOre) {
        TQ_LOG(WARN) << "Only one ore feature is supported in connector!";
      } else if (feature.position != RegionPosition::Standard) {
        TQ_LOG(WARN) << "Unsupported ore position: " << RegionPositionToString(feature.position);
      } else {
        mHasOre = true;
        mOreType = feature.oreType;
        mOreAmount = feature.oreFrequency;
      }
    } else if (feature.type == kFeatureObstruction) {
      if (type == static_cast<int>(RegionType::ConnectorSurface) ||
          type == static_cast<int>(RegionType::ConnectorTunnelSurface) ||
          type == static_cast<int>(RegionType::ConnectorHive)) {
        TQ_LOG(WARN) << "Obstruction not supported in " << RegionTypeToString(type);
      } else if (mHasObstruction) {
        TQ_LOG(WARN) << "Only one FeatureType::ObstructionNatural is supported in connector!";
      } else if (feature.position == RegionPosition::Standard || feature.position == RegionPosition::Center ||
                 feature.position == RegionPosition::TunnelCenter) {
        mHasObstruction = true;
        mObstructionBlock = feature.block;
      } else {
        TQ_LOG(WARN) << "Unsupported FeatureType::ObstructionNatural position: "
                     << RegionPositionToString(feature.position);
      }
    }
  }

  const bool corridor = type == static_cast<int>(RegionType::ConnectorCorridor);
  const RegionAttributes& attributes = where.attributes;
  mRockBlock = attributes.blockE != 0 ? attributes.blockE : (corridor ? kGraystone : kStone);
  mWallBlock = attributes.blockF;
  if (mWallBlock == 0) {
    // The only draw before the layout, and only without a planned wall.
    mWallBlock = corridor ? kBluestoneWall : (mRandom->uniform() < 0.66 ? kMossWall : kClayWall);
  }

  if (!IsConnector(type)) throw WorldGeneratorError("Unsupported connector type!");
  switch (static_cast<RegionType>(type)) {
    case RegionType::ConnectorTunnel:
      generateTunnel();
      break;
    case RegionType::ConnectorSurface:
    case RegionType::ConnectorTunnelSurface:
      generateSurface();
      break;
    case RegionType::ConnectorCorridor:
      generateCorridor();
      break;
    default:
      generateHive();
      break;
  }

  if (attributes.checkpointMode >= 2 && !where.respawnOutside) {
    addCheckpoint(RegionPosition::Standard, 0, std::string(), 0, 0, sf::IntRect());
  }
  if (mHasOre) addContainersForMissingOres(ores, mPlan.rect, mPlan.left.x, mPlan.left.y, mPlan.rect);
}

void SlopeRockCorner(Array2D<BlockData>& blocks, int x, int y, std::uint16_t slopedBlock) {
  const auto air = [&blocks](int cx, int cy) { return blocks.at(cx, cy).foreground.type == 0; };
  const bool left = air(x - 1, y);
  const bool right = air(x + 1, y);
  const bool below = air(x, y - 1);
  const bool above = air(x, y + 1);
  if (left == right || below == above) return;
  Block slope(slopedBlock);
  slope.flipH = right;
  slope.flipV = below;
  blocks.at(x, y).writeForeground(slope);
}

MobSpawnRequestList ConnectorGenerator::getMobSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/,
                                                            int /*subY*/) {
  return MobSetSpawnRequests(*this, MobSetRule::PrimaryOrCommon);
}

void ConnectorGenerator::generateHive() {
  RegionTemplateOptions options;
  options.generatorName = "ConnectorGenerator";
  options.missingTemplateText = "ConnectorGenerator: bad templateId";
  options.setHorizon = false;
  // Room for the tunnels the neighbours dig towards the passage's doors.
  options.boxMarginX = 13;
  options.boxMarginY = 3;
  options.regionFlipOverride = false;
  const RegionTemplateStamp stamp = StampRegionTemplate(*this, options);

  mPlan.left = stamp.anchor("cave_tunnel_door_in");
  mPlan.right = stamp.anchor("cave_tunnel_door_out");
  mPlan.centre = {(mPlan.left.x + mPlan.right.x) / 2, (mPlan.left.y + mPlan.right.y) / 2};
  mPlan.rect = stamp.rect();
  stamp.recordFeature(*this, mPlan.rect, mPlan.left);

  // The playable bounds reach 8 cells beyond the passage on every side.
  mBounds = sf::IntRect(mPlan.rect.left + kWorldFrame - 8, mPlan.rect.top + kWorldFrame + 8, mPlan.rect.width + 16,
                        mPlan.rect.height + 16);
  mSpawnPosition = sf::Vector2<double>(mPlan.left.x, mPlan.left.y);
  placeDoors();
}

void ConnectorGenerator::printWorld() {
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  DrawGlyphFrame(picture, sf::IntRect(mBounds.left - kWorldFrame, mBounds.top - kWorldFrame, mBounds.width,
                                      mBounds.height));
  PrintGlyphs(picture);
}

void ConnectorGenerator::savePlan(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialise(kPlanFormat);
  archive.serialiseVersion(Plan::kVersion);
  archive.serialiseStruct(mPlan);
}

void ConnectorGenerator::loadPlan(std::istream& in) {
  // A damaged plan is a warning and an empty plan, never a stop.
  const ScopedArchiveErrorsAreFatal errorsAreWarnings(false);
  mPlan = Plan{};
  Archive archive(&in, "ConnectorGenerator::Plan");
  std::int32_t format = 0;
  archive.serialise(format);
  if (archive.fail() || format != kPlanFormat) return;
  archive.serialiseVersion(Plan::kVersion);
  Plan plan;
  archive.serialiseStruct(plan);
  if (archive.fail()) return;
  bool inWorld = PlanRectInWorld(plan.rect, mWidth, mHeight) && PlanRowInWorld(plan.surfaceY, mHeight);
  for (const sf::Vector2i& point : {plan.centre, plan.left, plan.right, plan.middle, plan.surfaceTunnel}) {
    inWorld = inWorld && PlanPointInWorld(point, mWidth, mHeight);
  }
  if (!inWorld) {
    WarnPlanOutsideWorld(archive.name());
    return;
  }
  mPlan = plan;
}

}  // namespace tq
