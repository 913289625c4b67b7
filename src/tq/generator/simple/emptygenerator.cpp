#include "tq/generator/simple/emptygenerator.h"

#include <istream>
#include <ostream>

#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"

namespace tq {

namespace {

constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kGraystoneFloor = 89;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kBluestoneWall = 12;

// The ground's top row is 63; the floor reaches 8 columns either side of
// the middle.
constexpr int kSurfaceY = 64;
constexpr int kFloorReach = 8;
constexpr int kStandardReach = 30;

constexpr std::int32_t kPlanFormat = 1;

void Put(Block& block, std::uint8_t& mark, std::uint16_t type) {
  block = Block(type);
  mark = 0;
}

}  // namespace

void EmptyGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(surfaceY);
  archive.serialise(variant);
  if (version > 1) archive.serialise(reserved);
}

EmptyGenerator::EmptyGenerator(WorldGenerator* worldGenerator, Random* random, int variant)
    : WorldGeneratorImpl(worldGenerator, random) {
  mPlan.variant = variant;
}

EmptyGenerator::~EmptyGenerator() = default;

void EmptyGenerator::generate() {
  mTerrain.resize(mWidth * 64, mHeight * 64, TerrainCell());
  mPlanCells.resize(mWidth * 64, mHeight * 64, PlanCell());
  mUserBlocks.resize(mWidth * 256, mHeight * 256, UserBlock());
  mHorizon = kSurfaceY;
  mPlan.surfaceY = kSurfaceY;

  const int middle = mBlocks.width() / 2;
  for (int x = 0; x < mBlocks.width(); ++x) {
    for (int y = 0; y < kSurfaceY - 1; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      Put(cell.foreground, cell.foregroundExtra, kSoil);
      Put(cell.background, cell.backgroundExtra, kClayWall);
    }
    // The top row stands in the open, apart from the floor.
    BlockData& top = mBlocks.at(x, kSurfaceY - 1);
    if (x >= middle - kFloorReach && x <= middle + kFloorReach) {
      Put(top.foreground, top.foregroundExtra, kGraystoneFloor);
      Put(top.background, top.backgroundExtra, kBluestoneWall);
    } else {
      Put(top.foreground, top.foregroundExtra, kSoil);
    }
  }
  mSpawnPosition = sf::Vector2<double>(middle, kSurfaceY);
  placeDoors();
}

sf::Vector2<int> EmptyGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  if (type != RegionPosition::Standard) return sf::Vector2<int>(0, 0);
  const int d = mRandom->uniformInt(-kStandardReach, kStandardReach);
  return sf::Vector2<int>(mBlocks.width() / 2 + d, mPlan.surfaceY);
}

void EmptyGenerator::savePlan(std::ostream& out) { WriteGridPlan(out, kPlanFormat, mTerrain, mPlanCells, mPlan); }

void EmptyGenerator::loadPlan(std::istream& in) {
  ReadGridPlan(in, "EmptyGenerator::Plan", kPlanFormat, mTerrain, mPlanCells, mPlan,
               [this](const Plan& plan) { return PlanRowInWorld(plan.surfaceY, mHeight); });
}

}  // namespace tq
