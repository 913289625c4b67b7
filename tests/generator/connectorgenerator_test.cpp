// The connector generator: the features it reads before any layout, its
// rock and wall blocks and the draw they may take, the layouts not built yet,
// its positions and spawn sets, the row of houses, the stored plan, and the
// hive passage stamped from an in-memory template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/archive.h"
#include "tq/common/random.h"
#include "tq/common/resourceid.h"
#include "tq/generator/connectorgenerator.h"
#include "tq/system/core.h"
#include "tq/system/resourcemanager.h"
#include "tq/system/spawnsets.h"
#include "tq/system/templatemanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::MakeRegion;

constexpr std::uint32_t kSeed = 5150;

RegionFeature Feature(int type, RegionPosition position) {
  RegionFeature feature;
  feature.type = type;
  feature.position = position;
  return feature;
}

RegionFeature Ore(int kind, int amount, RegionPosition position = RegionPosition::Standard) {
  RegionFeature feature = Feature(20, position);
  feature.oreType = kind;
  feature.oreFrequency = amount;
  return feature;
}

RegionFeature Obstruction(std::uint16_t block, RegionPosition position = RegionPosition::Standard) {
  RegionFeature feature = Feature(24, position);
  feature.block = block;
  return feature;
}

class ConnectorTest : public test::ToolkitTest {
 protected:
  // The front's generator for a region of the type, before generation; the
  // region record may be changed through mRegion until generate().
  ConnectorGenerator& make(RegionType type, std::vector<RegionFeature> features = {}) {
    mFront.reset();
    mRegion = MakeRegion(type, kSeed);
    mRegion.features = std::move(features);
    mFront = std::make_unique<WorldGenerator>(mRegion);
    auto* generator = dynamic_cast<ConnectorGenerator*>(mFront->impl());
    if (generator == nullptr) throw std::runtime_error("the front made no connector generator");
    // As the front resets a generator before an attempt.
    generator->mBlocks.resize(256, 256, BlockData());
    for (Array2D<int>& grid : generator->mObjectGrids) grid.resize(256, 256, -1);
    return *generator;
  }

  // Runs generate(); the text of the error it threw, or "" when it threw none.
  static std::string run(ConnectorGenerator& g) {
    try {
      g.generate();
    } catch (const WorldGeneratorError& error) {
      return error.what();
    }
    return "";
  }

  Random& random() { return mFront->random(); }

  // A template in the resource table and the template list under its name.
  void install(Template t) {
    auto* owned = new Template(std::move(t));
    LoadedResource record;
    record.id = owned->resourceId;
    record.classType = &typeid(Template);
    record.object = owned;
    record.name = owned->name.c_str();
    gCore->templateManager->templates[owned->name] = TemplateHolder(owned, [](Template* p) { delete p; });
    ASSERT_TRUE(gCore->resources->insert(record));
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// ---- Before the layout ----

TEST_F(ConnectorTest, FeaturesTheLayoutsCannotHonourAreDroppedWithAWarning) {
  const RegionType tunnel = RegionType::ConnectorTunnel;
  const RegionType corridor = RegionType::ConnectorCorridor;
  struct Case {
    const char* what;
    RegionType type;
    std::vector<RegionFeature> features;
    std::vector<std::string> warnings;
    bool hasOre;
    int oreType;
    int oreAmount;
    bool hasObstruction;
    std::uint16_t obstructionBlock;
  };
  const Case cases[] = {
      {"two ores in a tunnel: the first is kept",
       tunnel,
       {Ore(3, 4), Ore(5, 2)},
       {"Only one ore feature is supported in connector!"},
       true, 3, 4, false, 0},
      {"an ore at another position, then a good one",
       tunnel,
       {Ore(3, 4, RegionPosition::Center), Ore(5, 2)},
       {"Unsupported ore position: RP_CENTER"},
       true, 5, 2, false, 0},
      {"ore outside a tunnel",
       RegionType::ConnectorSurface,
       {Ore(3, 4)},
       {"Ore not supported in RT_CONNECTOR_SURFACE"},
       false, 0, 0, false, 0},
      {"an obstruction at the tunnel's left end",
       tunnel,
       {Obstruction(81, RegionPosition::TunnelLeft)},
       {"Unsupported FeatureType::ObstructionNatural position: RP_TUNNEL_LEFT"},
       false, 0, 0, false, 0},
      {"two obstructions in a corridor",
       corridor,
       {Obstruction(35, RegionPosition::TunnelCenter), Obstruction(81, RegionPosition::Center)},
       {"Only one FeatureType::ObstructionNatural is supported in connector!"},
       false, 0, 0, true, 35},
      {"an obstruction in a hive passage",
       RegionType::ConnectorHive,
       {Obstruction(81)},
       {"Obstruction not supported in RT_CONNECTOR_HIVE"},
       false, 0, 0, false, 0},
      {"an obstruction in a tunnel surface",
       RegionType::ConnectorTunnelSurface,
       {Obstruction(81, RegionPosition::Center)},
       {"Obstruction not supported in RT_CONNECTOR_TUNNEL_SURFACE"},
       false, 0, 0, false, 0},
      {"ore and obstruction in a tunnel, and features of other types",
       tunnel,
       {Feature(16, RegionPosition::TunnelLeft), Obstruction(35), Ore(2, 3)},
       {},
       true, 2, 3, true, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make(c.type, c.features);
    // Left over from an earlier attempt: cleared before the features.
    g.mHasOre = true;
    g.mHasObstruction = true;
    test::LogCapture log;
    run(g);
    for (const std::string& warning : c.warnings) EXPECT_EQ(log.count(warning), 1) << warning;
    const int warnings = log.count("supported") + log.count("Unsupported");
    EXPECT_EQ(warnings, static_cast<int>(c.warnings.size()));
    EXPECT_EQ(g.mHasOre, c.hasOre);
    if (c.hasOre) {
      EXPECT_EQ(g.mOreType, c.oreType);
      EXPECT_EQ(g.mOreAmount, c.oreAmount);
    }
    EXPECT_EQ(g.mHasObstruction, c.hasObstruction);
    if (c.hasObstruction) EXPECT_EQ(g.mObstructionBlock, c.obstructionBlock);
  }
}

TEST_F(ConnectorTest, RockAndWallComeFromTheRegionOrTheKindsDefaultsWithOneDrawAtMost) {
  constexpr std::uint16_t kGraystone = 81;
  constexpr std::uint16_t kStone = 214;
  constexpr std::uint16_t kBluestoneWall = 12;
  struct Case {
    RegionType type;
    std::uint16_t rockAttribute;
    std::uint16_t wallAttribute;
    std::uint16_t rock;
    std::uint16_t wall;  // 0: the drawn default
  };
  const Case cases[] = {
      {RegionType::ConnectorCorridor, 0, 0, kGraystone, kBluestoneWall},
      {RegionType::ConnectorCorridor, 222, 30, 222, 30},
      {RegionType::ConnectorTunnel, 0, 30, kStone, 30},
      {RegionType::ConnectorTunnel, 222, 0, 222, 0},
      {RegionType::ConnectorSurface, 0, 0, kStone, 0},
      {RegionType::ConnectorTunnelSurface, 0, 0, kStone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << RegionTypeToString(c.type) << " rock " << c.rockAttribute << " wall "
                                    << c.wallAttribute);
    for (std::uint32_t seed : {kSeed, 7u, 12u, 31u}) {
      ConnectorGenerator& g = make(c.type);
      mRegion.attributes.blockE = c.rockAttribute;
      mRegion.attributes.blockF = c.wallAttribute;
      mFront->random().seed(seed);
      Random reference = random();
      test::LogCapture quiet;
      // The layouts of these types come later: the attempt is abandoned.
      EXPECT_NE(run(g), "");
      EXPECT_EQ(g.mRockBlock, c.rock);
      if (c.wall != 0) {
        EXPECT_EQ(g.mWallBlock, c.wall);
        EXPECT_EQ(test::DrawsBetween(reference, random()), 0);
      } else {
        EXPECT_EQ(g.mWallBlock, reference.uniform() < 0.66 ? 43 : 17);
        EXPECT_EQ(test::DrawsBetween(Random(seed), random()), 1);
      }
    }
  }
}

TEST_F(ConnectorTest, AGeneratorAskedForAnotherTypeFailsAfterItsDraw) {
  ConnectorGenerator& g = make(RegionType::ConnectorTunnel);
  mRegion.type = RegionType::FreebuildEmpty;
  const Random before = random();
  EXPECT_EQ(run(g), "Unsupported connector type!");
  EXPECT_EQ(test::DrawsBetween(before, random()), 1);
}

// ---- Positions ----

ConnectorGenerator::Plan SamplePlan() {
  ConnectorGenerator::Plan plan;
  plan.rect = {40, 150, 100, 30};
  plan.centre = {90, 135};
  plan.left = {44, 130};
  plan.right = {136, 131};
  plan.surfaceY = 70;
  plan.middle = {91, 129};
  plan.surfaceTunnel = {120, 50};
  return plan;
}

TEST_F(ConnectorTest, PositionsByKindAfterTwoOffsetDraws) {
  const RegionType T = RegionType::ConnectorTunnel;
  const RegionType S = RegionType::ConnectorSurface;
  const RegionType C = RegionType::ConnectorCorridor;
  const RegionType TS = RegionType::ConnectorTunnelSurface;
  const RegionType H = RegionType::ConnectorHive;
  const ConnectorGenerator::Plan plan = SamplePlan();
  enum Offset { kFixed, kWithOffset, kSurfaceColumn, kCentreColumn };
  struct Case {
    RegionType type;
    RegionPosition position;
    sf::Vector2i expected;
    Offset offset;
    const char* warning;  // the end of the warning, or null
  };
  const Case cases[] = {
      {C, RegionPosition::Center, plan.centre, kFixed, nullptr},
      {T, RegionPosition::Center, plan.centre, kFixed, nullptr},
      {H, RegionPosition::Center, plan.centre, kWithOffset, nullptr},
      {S, RegionPosition::Center, {128, plan.surfaceY}, kCentreColumn, nullptr},
      {TS, RegionPosition::Center, {128, plan.surfaceY}, kCentreColumn, nullptr},
      {S, RegionPosition::Standard, {0, plan.surfaceY}, kSurfaceColumn, nullptr},
      {TS, RegionPosition::Standard, {0, plan.surfaceY}, kSurfaceColumn, nullptr},
      {T, RegionPosition::TunnelLeft, plan.left, kFixed, nullptr},
      {H, RegionPosition::TunnelRight, plan.right, kFixed, nullptr},
      {C, RegionPosition::TunnelCenter, plan.middle, kFixed, nullptr},
      {TS, RegionPosition::TunnelCenter, plan.surfaceTunnel, kFixed, nullptr},
      {S, RegionPosition::SignLeft, plan.left, kFixed, nullptr},
      {S, RegionPosition::SignCenter, plan.middle, kFixed, nullptr},
      {TS, RegionPosition::SignRight, plan.right, kFixed, nullptr},
      {T, RegionPosition::SignLeft, {0, 0}, kFixed, "RT_CONNECTOR_TUNNEL doesn't support RegionPosition::SignLeft"},
      {TS, RegionPosition::SignCenter, {0, 0}, kFixed,
       "RT_CONNECTOR_TUNNEL_SURFACE doesn't support RegionPosition::SignCenter"},
      {H, RegionPosition::SignRight, {0, 0}, kFixed, "RT_CONNECTOR_HIVE doesn't support RegionPosition::SignRight"},
      {S, RegionPosition::TunnelLeft, {0, 0}, kFixed,
       "RT_CONNECTOR_SURFACE doesn't support RegionPosition::TunnelLeft"},
      {TS, RegionPosition::TunnelRight, {0, 0}, kFixed,
       "RT_CONNECTOR_TUNNEL_SURFACE doesn't support RegionPosition::TunnelRight"},
      {H, RegionPosition::TunnelCenter, {0, 0}, kFixed,
       "RT_CONNECTOR_HIVE doesn't support RegionPosition::TunnelCenter"},
      {C, RegionPosition::House, {0, 0}, kFixed, nullptr},
      {T, RegionPosition::Entrance, {0, 0}, kFixed, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << RegionTypeToString(c.type) << " " << RegionPositionToString(c.position));
    ConnectorGenerator& g = make(c.type);
    g.mPlan = plan;
    Random reference = random();
    const int dy = reference.uniformInt(-4, 4);
    const int dx = reference.uniformInt(-6, 6);
    sf::Vector2i expected = c.expected;
    if (c.offset == kWithOffset || c.offset == kCentreColumn) expected += sf::Vector2i(dx, dy);
    if (c.offset == kSurfaceColumn) expected = {reference.uniformInt(plan.left.x, plan.right.x) + dx, plan.surfaceY + dy};

    test::LogCapture log;
    EXPECT_EQ(g.getPosition(c.position, 3, 4, 0), expected);
    EXPECT_EQ(random().state, reference.state);
    if (c.warning != nullptr) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(std::string("Region ") + c.warning), std::string::npos) << log.lines()[0];
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST_F(ConnectorTest, StandardPositionsCoverTheirRectWithBothEndsIncluded) {
  // The tunnel's rect shrinks by 4 on every side; the draws include the
  // column right of it and the row below it.
  struct Case {
    RegionType type;
    sf::IntRect area;  // covered, ends included: left .. left + width, top - height .. top
  };
  const ConnectorGenerator::Plan plan = SamplePlan();
  const Case cases[] = {
      {RegionType::ConnectorTunnel, {44, 146, 92, 22}},
      {RegionType::ConnectorCorridor, plan.rect},
      {RegionType::ConnectorHive, plan.rect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RegionTypeToString(c.type));
    ConnectorGenerator& g = make(c.type);
    g.mPlan = plan;
    sf::Vector2i low(1000, 1000);
    sf::Vector2i high(-1000, -1000);
    for (int i = 0; i < 4000; ++i) {
      const Random before = random();
      const sf::Vector2i at = g.getPosition(RegionPosition::Standard, 0, 0, 0);
      ASSERT_EQ(test::DrawsBetween(before, random()), 4);
      low = {std::min(low.x, at.x), std::min(low.y, at.y)};
      high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    EXPECT_EQ(low, sf::Vector2i(c.area.left, c.area.top - c.area.height));
    EXPECT_EQ(high, sf::Vector2i(c.area.left + c.area.width, c.area.top));
  }
  // A region of another type has no standard position.
  ConnectorGenerator& other = make(RegionType::ConnectorHive);
  mRegion.type = RegionType::FreebuildEmpty;
  test::LogCapture log;
  EXPECT_EQ(other.getPosition(RegionPosition::Standard, 0, 0, 0), sf::Vector2i(0, 0));
  EXPECT_TRUE(log.contains("Unsupported connector type:RT_FREEBUILD_EMPTY"));
}

TEST_F(ConnectorTest, OnlyTheSignpostsAreTheConnectorsOwnPositions) {
  ConnectorGenerator& g = make(RegionType::ConnectorSurface);
  for (RegionPosition yes : {RegionPosition::SignLeft, RegionPosition::SignCenter, RegionPosition::SignRight}) {
    EXPECT_TRUE(g.supportsPosition(yes));
  }
  for (RegionPosition no : {RegionPosition::Standard, RegionPosition::Center, RegionPosition::TunnelLeft,
                            RegionPosition::TunnelCenter, RegionPosition::House}) {
    EXPECT_FALSE(g.supportsPosition(no));
  }
}

// ---- Spawn sets ----

class SpawnSetsTest : public ConnectorTest {
 protected:
  // Every request list names the set it came from in its x.
  void SetUp() override {
    ConnectorTest::SetUp();
    SetSpawnMobSetForTests([](Random&, int, MobSpawnSet set) {
      MobSpawnRequestList requests;
      MobSpawnRequest request;
      request.x = static_cast<double>(set);
      requests.push_back(std::move(request));
      return requests;
    });
  }
  void TearDown() override {
    SetSpawnMobSetForTests(nullptr);
    ConnectorTest::TearDown();
  }
};

TEST_F(SpawnSetsTest, TheFirstSetHalfTheTimeWhenThereIsOne) {
  ConnectorGenerator& g = make(RegionType::ConnectorTunnel);
  mRegion.attributes.commonMobSet = 6;

  // Without a first set the second is used and nothing is drawn.
  mRegion.attributes.primaryMobSet = 1;
  for (int i = 0; i < 5; ++i) {
    const Random before = random();
    const MobSpawnRequestList requests = g.getMobSpawnRequests(1, 1, 2, 3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].x, 6.0);
    EXPECT_EQ(random().state, before.state);
  }

  mRegion.attributes.primaryMobSet = 9;
  int first = 0;
  for (int i = 0; i < 200; ++i) {
    Random reference = random();
    const double expected = reference.uniform() < 0.5 ? 9.0 : 6.0;
    const MobSpawnRequestList requests = g.getMobSpawnRequests(1, 1, 2, 3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].x, expected);
    EXPECT_EQ(random().state, reference.state);
    first += expected == 9.0;
  }
  EXPECT_GT(first, 60);
  EXPECT_LT(first, 140);

  // A chosen set 1 spawns nothing.
  mRegion.attributes.primaryMobSet = 1;
  mRegion.attributes.commonMobSet = 1;
  EXPECT_TRUE(g.getMobSpawnRequests(1, 1, 2, 3).empty());
}

// ---- The stored plan ----

std::string SavedPlan(ConnectorGenerator& g) {
  std::ostringstream out(std::ios::binary);
  g.savePlan(out);
  return out.str();
}

void LoadPlan(ConnectorGenerator& g, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  g.loadPlan(in);
}

std::int32_t IntAt(const std::string& bytes, std::size_t index) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + index * 4, 4);
  return value;
}

// A plan record of the version, written as the stored form lays it out.
std::string StoredPlan(std::int32_t format, std::uint32_t version, const ConnectorGenerator::Plan& plan) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialise(format);
  archive.serialiseVersion(version);
  ConnectorGenerator::Plan copy = plan;
  archive.serialiseStruct(copy);
  return out.str();
}

TEST_F(ConnectorTest, ThePlanIsStoredFieldByFieldAndReadBack) {
  ConnectorGenerator& g = make(RegionType::ConnectorHive);
  g.mPlan = SamplePlan();
  const std::string bytes = SavedPlan(g);
  // The format, the record's version and size, a reserved 0, then the rect,
  // centre, left, right, surface row, middle and tunnel entrance.
  const std::vector<std::int32_t> expected = {1,  3,   64,  0,   40,  150, 100, 30, 90, 135,
                                              44, 130, 136, 131, 70,  91,  129, 120, 50};
  ASSERT_EQ(bytes.size(), expected.size() * 4);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(IntAt(bytes, i), expected[i]) << "int " << i;

  test::LogCapture log;
  ConnectorGenerator& restored = make(RegionType::ConnectorHive);
  LoadPlan(restored, bytes);
  EXPECT_EQ(restored.mPlan, SamplePlan());
  EXPECT_EQ(SavedPlan(restored), bytes);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConnectorTest, OlderRecordsLackTheLaterPointsAndOtherFormatsAreNotRead) {
  const ConnectorGenerator::Plan full = SamplePlan();
  ConnectorGenerator::Plan versionOne = full;
  versionOne.middle = {};
  versionOne.surfaceTunnel = {};
  ConnectorGenerator::Plan versionTwo = full;
  versionTwo.surfaceTunnel = {};
  struct Case {
    const char* what;
    std::string bytes;
    ConnectorGenerator::Plan expected;
  };
  const Case cases[] = {
      {"version 1", StoredPlan(1, 1, full), versionOne},
      {"version 2", StoredPlan(1, 2, full), versionTwo},
      {"format 2", StoredPlan(2, 3, full), ConnectorGenerator::Plan{}},
      {"format 0", StoredPlan(0, 3, full), ConnectorGenerator::Plan{}},
  };
  EXPECT_EQ(StoredPlan(1, 1, full).size(), 12u + 48u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectorGenerator& g = make(RegionType::ConnectorTunnel);
    g.mPlan = SamplePlan();  // what an earlier read left
    test::LogCapture log;
    LoadPlan(g, c.bytes);
    EXPECT_EQ(g.mPlan, c.expected);
    EXPECT_EQ(log.count("Read fail") + log.count("more bytes"), 0);
  }
}

TEST_F(ConnectorTest, DamagedPlansLeaveAnEmptyPlanAndNeverStop) {
  ConnectorGenerator& source = make(RegionType::ConnectorSurface);
  source.mPlan = SamplePlan();
  const std::string bytes = SavedPlan(source);
  test::LogCapture quiet;

  // Every truncation: nothing of a partly read record stays.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    ConnectorGenerator& g = make(RegionType::ConnectorSurface);
    g.mPlan = SamplePlan();
    LoadPlan(g, bytes.substr(0, length));
    EXPECT_EQ(g.mPlan, ConnectorGenerator::Plan{}) << "length " << length;
  }

  // Every single flipped bit: reading ends, and the plan still answers
  // every position of every kind.
  const RegionType kinds[] = {RegionType::ConnectorTunnel, RegionType::ConnectorSurface,
                              RegionType::ConnectorCorridor, RegionType::ConnectorTunnelSurface,
                              RegionType::ConnectorHive};
  const RegionPosition positions[] = {RegionPosition::Standard, RegionPosition::Center,
                                      RegionPosition::TunnelLeft, RegionPosition::TunnelCenter,
                                      RegionPosition::SignCenter};
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::string damaged = bytes;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    ConnectorGenerator& g = make(kinds[bit % 5]);
    LoadPlan(g, damaged);
    for (RegionPosition position : positions) g.getPosition(position, 0, 0, 0);
    // A damaged format or record size leaves the plan empty; the reserved
    // int is dropped; a damaged field is read as it stands. (A damaged
    // version reads the record as that version would.)
    if (bit < 32 || (bit >= 64 && bit < 96)) {
      EXPECT_EQ(g.mPlan, ConnectorGenerator::Plan{}) << "bit " << bit;
    } else if (bit >= 96 && bit < 128) {
      EXPECT_EQ(g.mPlan, SamplePlan()) << "bit " << bit;
    } else if (bit >= 128) {
      EXPECT_EQ(SavedPlan(g), damaged) << "bit " << bit;
    }
  }
}

}  // namespace
}  // namespace tq
