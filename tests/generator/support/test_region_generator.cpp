#include "generator/support/test_region_generator.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "regiongen.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace tq::test {

namespace {

constexpr std::uint16_t kStone = 214;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kClayWall = 17;

const char* const kLayerObjects[WorldGeneratorImpl::kObjectLayers] = {"wo/test_torch", "wo/test_sign",
                                                                      "wo/test_crate", "wo/test_chest"};

}  // namespace

TestRegionGenerator::TestRegionGenerator(WorldGenerator* front, Random* random, TestGeneratorOptions options,
                                         std::shared_ptr<TestGeneratorLog> log)
    : WorldGeneratorImpl(front, random), mOptions(std::move(options)), mLog(std::move(log)) {
  mInstance = ++mLog->made;
}

TestRegionGenerator::~TestRegionGenerator() { ++mLog->destroyed; }

void TestRegionGenerator::generate() {
  mLog->calls.push_back({mInstance, mAttempt, mWorldGenerator->seed()});
  if (mOptions.throwOther) throw std::logic_error("not a generation failure");
  if (mAttempt < mOptions.failingAttempts) throw WorldGeneratorError(mOptions.failureText);
  if (mOptions.drawCosmetic) (void)CRand();
  mInternalDoorsCreated = mOptions.internalDoors;
  if (!mOptions.build) return;

  Random& random = *mRandom;
  const int width = mBlocks.width();
  const int height = mBlocks.height();

  // Rolling ground with a clay wall behind it and a pond.
  std::vector<int> ground(static_cast<std::size_t>(width));
  int level = random.uniformInt(80, 120);
  for (int x = 0; x < width; ++x) {
    level = std::clamp(level + random.uniformInt(-1, 1), 40, 160);
    ground[static_cast<std::size_t>(x)] = level;
    for (int y = 0; y < level; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block(y < level - 6 ? kStone : kSoil);
      cell.background = Block(kClayWall);
    }
  }
  const int pond = random.uniformInt(20, width - 40);
  for (int x = pond; x < pond + 12; ++x) {
    for (int y = ground[static_cast<std::size_t>(x)] - 4; y < ground[static_cast<std::size_t>(x)]; ++y) {
      BlockData& cell = mBlocks.at(x, y);
      cell.foreground = Block();
      cell.fluid = true;
      cell.fluidKind = 0;
    }
  }

  // Three objects per layer, each on the ground.
  for (int layer = 0; layer < kObjectLayers; ++layer) {
    for (int k = 0; k < 3; ++k) {
      WorldObjectInfo woi;
      woi.kind = WorldObjectType::WorldObject;
      woi.type = GetResourceID(kLayerObjects[layer]);
      woi.x = random.uniformInt(8, width - 8);
      woi.y = ground[static_cast<std::size_t>(woi.x)];
      woi.attachX = woi.x;
      woi.attachY = woi.y - 1;
      woi.layer = layer;
      // One cell each, given here: the test objects have no table entry to
      // measure them by.
      woi.spanX = 0;
      woi.spanY = 1;
      woi.spanWidth = 1;
      woi.spanHeight = 1;
      woi.seed = random.uniformInt(0, 99);
      woi.text = "object " + std::to_string(layer) + "." + std::to_string(k);
      mObjectGrids[layer].at(woi.x, woi.y) = static_cast<int>(mObjects[layer].size());
      mObjects[layer].push_back(std::move(woi));
    }
  }

  // NPCs and features of the region.
  for (int k = 0; k < 3; ++k) {
    SerialisedNPC npc;
    npc.kind = k == 0 ? 8 : 16;
    npc.mob = GetResourceID("mob/test_villager");
    npc.seed = random.nextInt();
    npc.cell = sf::Vector2<int>(random.uniformInt(8, width - 8), 0);
    npc.cell.y = ground[static_cast<std::size_t>(npc.cell.x)];
    npc.number = k + 1;
    npc.hasName = true;
    const std::string name = "Villager " + std::to_string(npc.number);
    std::memcpy(npc.npcName, name.data(), name.size());
    mNpcs.push_back(npc);
  }
  mNpcCount = static_cast<int>(mNpcs.size());
  for (int k = 0; k < 2; ++k) {
    SerialisedFeature feature;
    feature.kind = 2;
    feature.templateId = GetResourceID("template/test_hut");
    feature.cell = sf::Vector2<int>(random.uniformInt(16, width - 16), 0);
    feature.cell.y = ground[static_cast<std::size_t>(feature.cell.x)];
    feature.area = sf::IntRect(feature.cell.x - 4, feature.cell.y + 6, 9, 7);
    feature.doorCell = feature.cell;
    feature.flipped = random.uniformInt(0, 1) == 1;
    feature.origin = feature.cell;
    feature.objectCell = feature.cell + sf::Vector2<int>(1, 0);
    feature.spawnCell = feature.cell + sf::Vector2<int>(-1, 0);
    feature.featureIndex = k;
    mFeatures.push_back(feature);
  }

  mTerrain.resize(8, 8, TerrainCell());
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      TerrainCell& cell = mTerrain.at(x, y);
      cell.flag1 = random.uniformInt(0, 1) == 1;
      cell.value = random.uniformInt(0, 1000);
    }
  }

  const int spawnX = random.uniformInt(32, width - 32);
  mSpawnPosition = sf::Vector2<double>(spawnX + 0.5, ground[static_cast<std::size_t>(spawnX)]);
  mHorizon = ground[static_cast<std::size_t>(width / 2)] - 10;
  addDebugLabel(spawnX, ground[static_cast<std::size_t>(spawnX)] + 2, "spawn", "#ff0000");
  (void)height;
}

void TestRegionGenerator::freePlan() { mLog->layerBytes = velmora::regiongen::GeneratedRegionBytes(*this); }

void TestRegionGenerator::savePlan(std::ostream& out) {
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(1);
  archive.serialise(mTerrain);
}

void TestRegionGenerator::loadPlan(std::istream& in) {
  Archive archive(&in, "TestRegionGenerator::Plan");
  archive.serialiseMarker();
  archive.serialiseVersion(1);
  archive.serialise(mTerrain);
}

ScopedTestGenerators::ScopedTestGenerators(TestGeneratorOptions options)
    : mLog(std::make_shared<TestGeneratorLog>()) {
  std::shared_ptr<TestGeneratorLog> log = mLog;
  SetWorldGeneratorFactoryForTests(
      [options, log](WorldGenerator& front, Random* random, RegionType) -> std::unique_ptr<WorldGeneratorImpl> {
        return std::make_unique<TestRegionGenerator>(&front, random, options, log);
      });
}

ScopedTestGenerators::~ScopedTestGenerators() { SetWorldGeneratorFactoryForTests(nullptr); }

}  // namespace tq::test
