// The town's frame: the grids, the positions it answers, the coven's
// spawns, the stored plan and the debug pictures.

#include "tq/generator/town/towngenerator.h"

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <vector>

#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/planfile.h"
#include "tq/generator/framework/planprint.h"
#include "tq/generator/framework/worldprint.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr int kFeatureHouse = 1;

}  // namespace

void TownGenerator::Plan::serialise(Archive& archive, std::uint32_t version) {
  archive.serialise(groundLevel);
  if (version >= 2) archive.serialise(style);
  if (version >= 3) archive.serialise(tunnelEntrance);
}

void TownGenerator::PlanCell::serialise(Archive& archive, std::uint32_t /*version*/) { archive.serialise(house); }

TownGenerator::TownGenerator(WorldGenerator* worldGenerator, Random* random)
    : MobSetGenerator(worldGenerator, random, MobSetRule::Common) {
  mPlanCells.resize(1, 1, PlanCell());
  mUserBlocks.resize(1, 1, UserBlock());
}

TownGenerator::~TownGenerator() = default;

void TownGenerator::generate() {
  const int width = mWidth * 256;
  const int height = mHeight * 256;
  mPlanCells.resize(width / 8, height / 8, PlanCell());
  mUserBlocks.resize(width, height, UserBlock());
  buildTown();
}

sf::Vector2i TownGenerator::scanColumn(int x) const {
  for (int y = mBlocks.height() - 2; y >= 0; --y) {
    const Block& block = mBlocks.at(x, y).foreground;
    if (block == Block()) continue;
    if (IsPassableCollision(GetBlockInfo(block.type, true).collision)) continue;
    return {x, y + 1};
  }
  return {x, mPlan.groundLevel};
}

sf::Vector2<int> TownGenerator::getPosition(RegionPosition type, int /*x*/, int /*y*/, int /*nearIndex*/) {
  const int width = mBlocks.width();
  switch (type) {
    case RegionPosition::Standard:
      return {mRandom->uniformInt(0, width), mPlan.groundLevel};
    case RegionPosition::SignLeft:
    case RegionPosition::TownSignLeft:
      return scanColumn(8);
    case RegionPosition::SignRight:
    case RegionPosition::TownSignRight:
      return scanColumn(width - 8);
    case RegionPosition::SignCenter:
      TQ_LOG(WARN) << "SIGN_CENTER unsupported in town!";
      return {width / 2 - 20, mPlan.groundLevel};
    case RegionPosition::TunnelCenter:
    case RegionPosition::TownDoorUnderground:
      return mPlan.tunnelEntrance;
    case RegionPosition::TownCenter:
      return {width / 2 - 10, mPlan.groundLevel};
    default:
      // Houses get their cells from the house row, not from here.
      return {0, 0};
  }
}

MobSpawnRequestList TownGenerator::getFeatureSpawnRequests(const SerialisedFeature& feature,
                                                           const sf::IntRect& /*area*/) {
  MobSpawnRequestList requests;
  if (feature.kind != kFeatureHouse || feature.templateId != GetResourceID("template/town/house_coven")) {
    return requests;
  }
  static const char* const kBugs[] = {"mob/bug_1", "mob/bug_2", "mob/bug_3", "mob/bug_4"};
  static const char* const kButterflies[] = {"mob/butterfly_pink", "mob/butterfly_green", "mob/butterfly_purple",
                                             "mob/butterfly_yellow"};
  const auto request = [](const char* mob) {
    MobSpawnRequest r;
    r.mob = GetResourceID(mob);
    r.freeUnlessFirst = true;
    return r;
  };
  for (int i = 0; i < 2; ++i) requests.push_back(request(kBugs[mRandom->uniformInt(0, 3)]));
  // Asked for during play: the butterflies' colour is the C library's.
  const char* butterfly = kButterflies[std::rand() % 4];
  for (int i = 0; i < 4; ++i) requests.push_back(request(butterfly));
  return requests;
}

void TownGenerator::savePlan(std::ostream& out) {
  WriteCellPlan(out, kPlanFormat, mPlanCells, mPlan, kPlanCellVersion, kPlanVersion);
}

void TownGenerator::loadPlan(std::istream& in) {
  ReadCellPlan(
      in, "TownGenerator::Plan", kPlanFormat, mPlanCells, mPlan,
      [this](const Plan& plan) {
        return PlanRowInWorld(plan.groundLevel, mHeight) && PlanPointInWorld(plan.tunnelEntrance, mWidth, mHeight);
      },
      kPlanCellVersion, kPlanVersion);
}

void TownGenerator::printWorld() {
  PrintPlan(mPlanCells, [](const sf::Vector2<int>&, const PlanCell& cell, Glyph& glyph) {
    if (!cell.house) return false;
    glyph = MakeGlyph('t', 29);
    return true;
  });
  std::vector<WorldObjectInfo> objects;
  for (const std::vector<WorldObjectInfo>& layer : mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
  const Array2D<Glyph> picture = PrintWorldGlyphsWith(mBlocks, objects, [](int, int, Glyph&) { return false; });
  PrintGlyphs(picture);
}

}  // namespace tq
