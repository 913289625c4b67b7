#include "tq/generator/test/testgenerator.h"

#include <istream>
#include <ostream>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/planfile.h"

namespace tq {

namespace {

constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kPillar = 183;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kPoolWall = 43;

// Both layouts stand on 16 rows of ground; the pools layout adds four rows
// of pools and pillars on top.
constexpr int kGroundRows = 16;
constexpr int kPoolRows = 4;

constexpr std::int32_t kPlanFormat = 1;
constexpr int kFeatureHouse = 1;

}  // namespace

void TestGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(groundLevel);
  archive.serialise(layout);
  if (version >= 2) archive.serialise(subLayout);
}

TestGenerator::TestGenerator(WorldGenerator* worldGenerator, Random* random, int layout)
    : WorldGeneratorImpl(worldGenerator, random) {
  mPlan.layout = layout;
}

TestGenerator::~TestGenerator() = default;

void TestGenerator::generate() {
  mTerrain.resize(mWidth * 64, mHeight * 64, TerrainCell());
  mPlanCells.resize(mWidth * 64, mHeight * 64, PlanCell());
  mUserBlocks.resize(mWidth * 256, mHeight * 256, UserBlock());

  switch (mPlan.layout) {
    case kFlatLayout:
      buildFlat();
      break;
    case kPoolsLayout:
      buildPools();
      break;
    default:
      break;
  }
  placeDoors();
}

void TestGenerator::buildFlat() {
  mHorizon = kGroundRows;
  mPlan.groundLevel = kGroundRows;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < kGroundRows; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(kSoil);
      cell.foregroundExtra = 0;
      // The top row of soil stands in the open.
      if (y < kGroundRows - 1) {
        cell.background = Block(kClayWall);
        cell.backgroundExtra = 0;
      }
    }
  }
  mSpawnPosition = sf::Vector2<double>(mBlocks.width() / 2, kGroundRows);
}

void TestGenerator::buildPools() {
  mPlan.subLayout = 4;
  mHorizon = kGroundRows;
  mPlan.groundLevel = kGroundRows;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < kGroundRows; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(kSoil);
      cell.foregroundExtra = 0;
      cell.background = Block(kPoolWall);
      cell.backgroundExtra = 0;
    }
    // Eight columns of water between eight of pillar, the first pool
    // starting at column 5.
    const bool pool = ((x + 3) / 8) % 2 == 1;
    for (int y = kGroundRows; y < kGroundRows + kPoolRows; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      if (pool) {
        cell.fluid = true;
        cell.fluidKind = 0;
      } else {
        cell.foreground = Block(kPillar);
        cell.foregroundExtra = 0;
      }
    }
  }
  mSpawnPosition = sf::Vector2<double>(mBlocks.width() / 2, kGroundRows + kPoolRows);
}

sf::Vector2<int> TestGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  const int w = mBlocks.width();
  Random& random = *mRandom;
  int x = 0;
  switch (type) {
    case RegionPosition::Standard:
      x = random.uniformInt(10, w - 10);
      break;
    case RegionPosition::Center:
      x = w / 2 + random.uniformInt(-10, 10);
      break;
    case RegionPosition::TestLeft:
      x = w / 2 + random.uniformInt(-30, -25);
      break;
    case RegionPosition::TestRight:
      x = w / 2 + random.uniformInt(25, 30);
      break;
    case RegionPosition::TestOuterLeft:
      x = random.uniformInt(0, 30);
      break;
    case RegionPosition::TestOuterRight:
      x = w + random.uniformInt(-30, 0);
      break;
    default:
      return sf::Vector2<int>(0, 0);
  }
  return sf::Vector2<int>(x, mPlan.groundLevel);
}

MobSpawnRequestList TestGenerator::getMobSpawnRequests(int /*chunkX*/, int /*chunkY*/, int /*subX*/, int /*subY*/) {
  return {};
}

MobSpawnRequestList TestGenerator::getFeatureSpawnRequests(const SerialisedFeature& feature,
                                                           const sf::IntRect& /*area*/) {
  MobSpawnRequestList requests;
  if (mPlan.layout != kPoolsLayout || feature.kind != kFeatureHouse) return requests;
  for (int i = 0; i < 4; ++i) {
    MobSpawnRequest request;
    request.mob = GetResourceID("mob/bug_1");
    request.freeUnlessFirst = true;
    requests.push_back(std::move(request));
  }
  return requests;
}

void TestGenerator::onMobSpawned(Entity& /*entity*/, SerialisedNPC& npc, Random& random,
                                 EventStreamer* /*streamer*/) {
  // Some humans cost the caller's source one step, whose value goes unused;
  // kept so that the spawns after them draw the same numbers.
  const bool marked = npc.npcId == 1 || npc.npcValue2 == 1;
  if (npc.kind == static_cast<int>(MobType::Human) && marked && npc.npcValue1 != 32) (void)random.uniform();
}

void TestGenerator::savePlan(std::ostream& out) { WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan); }

void TestGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(in, "TestGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan,
               [this](const Plan& plan) { return PlanRowInWorld(plan.groundLevel, mHeight); });
}

}  // namespace tq
