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
#include <tuple>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/region_requests.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/rooms/buildingparts.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::LoadPlan;
using test::SavedPlan;

using test::MakeRegion;
using test::Feature;

constexpr std::uint32_t kSeed = 5150;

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
  // The wall decorations that a surface layout hangs.
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/rock_wall_crystals", R"({"name": "Crystals", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/moss_wall_mushrooms", R"({"name": "Mushrooms", "sprite": "sprite/t/small"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/small", 8, 8));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }

  // The front's generator for a region of the type, before generation; the
  // region record may be changed through mRegion until generate().
  ConnectorGenerator& make(RegionType type, std::vector<RegionFeature> features = {}) {
    mFront.reset();
    mRegion = MakeRegion(type, kSeed);
    mRegion.features = std::move(features);
    auto* generator = &test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    // As the front resets a generator before an attempt.
    generator->resetForAttempt();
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

  // A tunnel wider than its length fails its dig, after the features and
  // the blocks were read and before its passes (those need the whole
  // package: tunnelconnector_test.cpp).
  void stopTunnelAtTheDig() {
    if (mRegion.type != RegionType::ConnectorTunnel) return;
    mRegion.attributes.styleD = 0;
    mRegion.attributes.sizeA = 30;
  }

  // A template in the resource table and the template list under its name.
  static void install(Template t) { test::InstallTemplate(std::move(t)); }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

// ---- Before the layout ----

TEST_F(ConnectorTest, FeaturesTheLayoutsCannotHonourAreDroppedWithAWarning) {
  const RegionType tunnel = RegionType::ConnectorTunnel;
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
      {"two obstructions in a tunnel",
       tunnel,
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
    stopTunnelAtTheDig();
    // Left over from an earlier attempt: cleared before the features.
    g.mHasOre = true;
    g.mHasObstruction = true;
    test::LogCapture log;
    run(g);
    for (const std::string& warning : c.warnings) EXPECT_EQ(log.count(warning), 1) << warning;
    EXPECT_EQ(log.count("supported"), static_cast<int>(c.warnings.size()));
    EXPECT_EQ(g.mHasOre, c.hasOre);
    if (c.hasOre) {
      EXPECT_EQ(g.mOreType, c.oreType);
      EXPECT_EQ(g.mOreAmount, c.oreAmount);
    }
    EXPECT_EQ(g.mHasObstruction, c.hasObstruction);
    if (c.hasObstruction) {
      EXPECT_EQ(g.mObstructionBlock, c.obstructionBlock);
    }
  }
}

// (The corridor's rock and wall, and its obstruction feature, are shown with
// its layout in corridorconnector_test.cpp: that layout needs the package.)
TEST_F(ConnectorTest, RockAndWallComeFromTheRegionOrTheKindsDefaultsWithOneDrawAtMost) {
  constexpr std::uint16_t kStone = 214;
  struct Case {
    RegionType type;
    std::uint16_t rockAttribute;
    std::uint16_t wallAttribute;
    std::uint16_t rock;
    std::uint16_t wall;  // 0: the drawn default
  };
  const Case cases[] = {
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
      // A cave door on a plain surface abandons its layout before any draw.
      if (c.type == RegionType::ConnectorSurface) {
        RegionDoor door;
        door.position = RegionPosition::TunnelCenter;
        mRegion.doors.push_back(door);
      }
      mFront->random().seed(seed);
      Random reference = random();
      test::LogCapture quiet;
      // The tunnel stops at its dig, after draws of its own (shown with its
      // layout); only another abandoned layout leaves the draws before it to
      // be counted.
      const bool tunnel = c.type == RegionType::ConnectorTunnel;
      stopTunnelAtTheDig();
      const bool counted = !run(g).empty() && !tunnel;
      EXPECT_EQ(g.mRockBlock, c.rock);
      if (c.wall != 0) {
        EXPECT_EQ(g.mWallBlock, c.wall);
        if (counted) {
          EXPECT_EQ(test::DrawsBetween(reference, random()), 0);
        }
      } else {
        EXPECT_EQ(g.mWallBlock, reference.uniform() < 0.66 ? 43 : 17);
        if (counted) {
          EXPECT_EQ(test::DrawsBetween(Random(seed), random()), 1);
        }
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
    if (c.offset == kSurfaceColumn) {
      expected = {reference.uniformInt(plan.left.x, plan.right.x) + dx, plan.surfaceY + dy};
    }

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

std::int32_t IntWordAt(const std::string& bytes, std::size_t index) {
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
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(IntWordAt(bytes, i), expected[i]) << "int " << i;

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
    // int is dropped; a damaged field is read as it stands while it stays
    // in the world (its low bits: the values lie below 256), and leaves the
    // plan empty beyond it (from 1024 on, or negative). (A damaged version
    // reads the record as that version would.)
    if (bit < 32 || (bit >= 64 && bit < 96)) {
      EXPECT_EQ(g.mPlan, ConnectorGenerator::Plan{}) << "bit " << bit;
    } else if (bit >= 96 && bit < 128) {
      EXPECT_EQ(g.mPlan, SamplePlan()) << "bit " << bit;
    } else if (bit >= 128 && bit % 32 < 8) {
      EXPECT_EQ(SavedPlan(g), damaged) << "bit " << bit;
    } else if (bit >= 128 && bit % 32 >= 10) {
      EXPECT_EQ(g.mPlan, ConnectorGenerator::Plan{}) << "bit " << bit;
    }
  }
}

// ---- Houses ----

constexpr int kHouseWidth = 10;

class HousesTest : public ConnectorTest {
 protected:
  // The seven plain houses of the town style: ten wide, three high, the
  // anchor in column 4 of the bottom row, the door in column 5.
  void SetUp() override {
    ConnectorTest::SetUp();
    for (int i = 1; i <= 7; ++i) {
      test::TemplatePicture picture;
      picture.name = "template/town/house_plain_0" + std::to_string(i);
      picture.foreground = std::vector<std::string>(3, std::string(kHouseWidth, 'W'));
      picture.blocks = {{'W', "WOOD_PLANKS"}};
      picture.anchorX = 4;
      picture.anchorY = 2;
      picture.baseW = kHouseWidth;
      Template t = test::BuildTemplate(picture);
      Template::Element door;
      door.kind = 1;
      door.name = "door";
      door.x = 5.0;
      t.elements.push_back(door);
      install(std::move(t));
    }
  }

  static RegionFeature House(bool forcedFlip = true) {
    RegionFeature feature = Feature(1, RegionPosition::House);
    feature.isCustom = forcedFlip;
    feature.flipped = false;
    return feature;
  }

  // Stone from row 0 up to row top across the grid.
  static void ground(ConnectorGenerator& g, int top) {
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y <= top; ++y) g.mBlocks.at(x, y).foreground = FgBlock("STONE");
    }
  }
};

TEST_F(HousesTest, ThreeHousesMakeARowCentredOnTheirRegionInShuffledOrder) {
  // Width 10: spacing 8, a row of 46 cells; it starts 23 cells left of the
  // row's centre, which is the grid's middle or, in a tunnel, the plan's.
  struct Case {
    RegionType type;
    ConnectorGenerator::Plan plan;
    int groundTop;
    int start;
    int row;  // the target row of the houses
  };
  ConnectorGenerator::Plan surface;
  surface.surfaceY = 60;
  ConnectorGenerator::Plan tunnel;
  tunnel.rect = {60, 100, 80, 40};
  const Case cases[] = {
      {RegionType::ConnectorSurface, surface, 59, 105, 68},
      {RegionType::ConnectorTunnel, tunnel, 75, 77, 80},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << RegionTypeToString(c.type) << " seed " << seed);
      ConnectorGenerator& g = make(c.type, {House(), House(), House()});
      mFront->random().seed(seed);
      g.mPlan = c.plan;
      ground(g, c.groundTop);
      g.loadFeatures();

      Random reference = random();
      (void)GetHouseTemplates(reference, 1, 1);
      std::vector<int> order = reference.shuffledRange(0, 2);
      test::LogCapture log;
      g.generateBuildings();
      EXPECT_EQ(log.count("generateBuildings"), c.type == RegionType::ConnectorSurface ? 0 : 1);

      // Slot by slot, from the back of the shuffled list in feature order.
      std::vector<const SerialisedFeature*> bySlot(3);
      for (std::size_t k = 0; k < 3; ++k) bySlot[static_cast<std::size_t>(order[2 - k])] = &g.mFeatures[k];
      int expectedLeft = c.start;
      for (int slot = 0; slot < 3; ++slot) {
        const SerialisedFeature& house = *bySlot[static_cast<std::size_t>(slot)];
        ASSERT_EQ(house.kind, 1) << "slot " << slot;
        EXPECT_NE(house.templateId.value, 0u);
        if (slot == 0) {
          EXPECT_EQ(house.origin.x, expectedLeft);
        }
        // After a gap of at least two cells.
        EXPECT_GE(house.origin.x, expectedLeft) << "slot " << slot;
        EXPECT_LE(house.origin.y, c.row);
        EXPECT_EQ(house.doorCell, house.origin + sf::Vector2i(5, 0));
        EXPECT_FALSE(house.flipped);
        EXPECT_EQ(g.mBlocks.at(house.origin).foreground.type, Fg("WOOD_PLANKS"));
        expectedLeft = house.area.left + house.area.width + 2;
      }
      // Villagers of a house: up to two, as the records expect them.
      EXPECT_LE(g.mNpcs.size(), 6u);
      for (const SerialisedNPC& npc : g.mNpcs) {
        EXPECT_EQ(npc.kind, 16);
        EXPECT_EQ(npc.npcId, 16);
        EXPECT_EQ(npc.npcValue2, 2);
      }
    }
  }
}

TEST_F(HousesTest, AHouseThatFindsNoGroundIsSwitchedOffAndTheRowGoesOn) {
  // No ground anywhere: both houses fail. Spacing 8 of a row of 28 from
  // column 114; the second house starts past the first one's width and gap.
  RegionFeature offPlan = House(false);
  offPlan.position = RegionPosition::Center;
  ConnectorGenerator& g = make(RegionType::ConnectorCorridor, {House(), offPlan});
  g.mPlan.surfaceY = 60;
  g.loadFeatures();

  Random reference = random();
  (void)GetHouseTemplates(reference, 1, 1);
  std::vector<int> order = reference.shuffledRange(0, 1);
  std::vector<sf::Vector2i> targets;
  int cursor = 114;
  for (int slot = 0; slot < 2; ++slot) {
    (void)reference.uniform();  // villagers
    (void)GetHouseTemplates(reference, 1, 1);
    const bool flipDrawn = order[0] == slot;  // the second feature asks for no flip: one is drawn
    if (flipDrawn) (void)reference.uniform();
    targets.emplace_back(cursor + 4, 68);
    const int gap = static_cast<int>(reference.normal(8, 2));
    cursor += kHouseWidth + (gap > 2 ? gap : 2);
  }

  test::LogCapture log;
  g.generateBuildings();
  EXPECT_EQ(random().state, reference.state);
  EXPECT_EQ(log.count("FT_HOUSE currently only supports RegionPosition::House positioning"), 1);
  EXPECT_EQ(log.count("doesn't support generateBuildings"), 1);
  for (int k = 0; k < 2; ++k) {
    const SerialisedFeature& house = g.mFeatures[static_cast<std::size_t>(k)];
    const sf::Vector2i target = targets[static_cast<std::size_t>(order[static_cast<std::size_t>(1 - k)])];
    EXPECT_EQ(house.kind, 0);
    EXPECT_EQ(house.cell, target);
    EXPECT_EQ(house.doorCell, target);
    EXPECT_TRUE(log.contains("Couldn't place house at vec2i(" + std::to_string(target.x) + ", " +
                             std::to_string(target.y) + ")"));
  }
  EXPECT_TRUE(g.mNpcs.empty());
}

TEST_F(HousesTest, OnlyHousesAtTheHousePositionCount) {
  EXPECT_TRUE(make(RegionType::ConnectorTunnel, {Ore(1, 2), House()}).hasHouseFeature());
  RegionFeature elsewhere = House();
  elsewhere.position = RegionPosition::Standard;
  RegionFeature notAHouse = Feature(2, RegionPosition::House);
  EXPECT_FALSE(make(RegionType::ConnectorTunnel, {elsewhere, notAHouse}).hasHouseFeature());
  // Without houses nothing is drawn or said.
  ConnectorGenerator& g = make(RegionType::ConnectorTunnel, {elsewhere});
  g.mFeatures.clear();
  const Random before = random();
  test::LogCapture log;
  g.generateBuildings();
  EXPECT_EQ(random().state, before.state);
  EXPECT_TRUE(log.lines().empty());
}

// ---- The hive passage ----

constexpr const char* kHiveName = "template/hiveconnectors/hive_big_1";
constexpr int kHiveW = 20;
constexpr int kHiveH = 6;

class HiveTest : public ConnectorTest {
 protected:
  // A frame of stone, 20 by 6, entered at (2, 1) and left at (17, 2) from
  // its bottom-left cell.
  void SetUp() override {
    ConnectorTest::SetUp();
    test::TemplatePicture picture;
    picture.name = kHiveName;
    const std::string wall(kHiveW, 'S');
    const std::string open = "S" + std::string(kHiveW - 2, '.') + "S";
    picture.foreground = {wall, open, open, open, open, wall};
    picture.blocks = {{'S', "STONE"}};
    picture.anchorX = 10;
    picture.anchorY = 3;
    picture.baseW = kHiveW;
    Template t = test::BuildTemplate(picture);
    for (auto [name, x, y] :
         {std::tuple{"cave_tunnel_door_in", 2.0, 1.0}, std::tuple{"cave_tunnel_door_out", 17.0, 2.0}}) {
      Template::Element e;
      e.kind = 1;
      e.name = name;
      e.x = x;
      e.y = y;
      t.elements.push_back(e);
    }
    install(std::move(t));
  }

  static RegionFeature HiveFeature(bool forcedFlip = false) {
    RegionFeature feature = Feature(2, RegionPosition::Standard);
    feature.templateId = GetResourceID(kHiveName);
    feature.isCustom = forcedFlip;
    feature.flipped = true;
    return feature;
  }

  ConnectorGenerator& generatedHive(std::uint32_t seed, bool forcedFlip = false) {
    ConnectorGenerator& g =
        make(RegionType::ConnectorHive, {Feature(16, RegionPosition::Standard), HiveFeature(forcedFlip)});
    mFront->random().seed(seed);
    g.mHorizon = 64;
    g.mFogHeight = -1;
    EXPECT_EQ(run(g), "");
    return g;
  }
};

TEST_F(HiveTest, ThePassageIsStampedInItsBoxAndItsDoorsBecomeThePlan) {
  bool sawFlip[2] = {false, false};
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    test::LogCapture quiet;
    ConnectorGenerator& g = generatedHive(seed);

    // The stamped frame's lowest, leftmost stone is its bottom-left cell.
    sf::Vector2i origin(1000, 1000);
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        if (g.mBlocks.at(x, y).foreground.type != Fg("STONE")) continue;
        origin = {std::min(origin.x, x), std::min(origin.y, y)};
      }
    }
    const bool flip = g.mPlan.left.x > g.mPlan.right.x;
    sawFlip[flip] = true;
    const sf::Vector2i in = origin + (flip ? sf::Vector2i(kHiveW - 1 - 2, 1) : sf::Vector2i(2, 1));
    const sf::Vector2i out = origin + (flip ? sf::Vector2i(kHiveW - 1 - 17, 2) : sf::Vector2i(17, 2));
    EXPECT_EQ(g.mPlan.left, in);
    EXPECT_EQ(g.mPlan.right, out);
    EXPECT_EQ(g.mPlan.centre, sf::Vector2i((in.x + out.x) / 2, (in.y + out.y) / 2));
    // Bounds read upward, sizes as differences.
    const sf::IntRect rect(origin.x, origin.y + kHiveH - 1, kHiveW - 1, kHiveH - 1);
    EXPECT_EQ(g.mPlan.rect, rect);
    EXPECT_EQ(g.mPlan.surfaceY, 0);
    EXPECT_EQ(g.mBounds, sf::IntRect(rect.left + 248, rect.top + 264, rect.width + 16, rect.height + 16));
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(in.x, in.y));
    EXPECT_EQ(g.mHorizon, 64);
    EXPECT_EQ(g.mFogHeight, -1);

    // The template feature keeps where and how it was stamped.
    const SerialisedFeature& feature = g.mFeatures[1];
    EXPECT_EQ(feature.cell, sf::Vector2i(128, 128));
    EXPECT_EQ(feature.area, rect);
    EXPECT_EQ(feature.origin, origin);
    EXPECT_EQ(feature.flipped, flip);

    // The solid box reaches w + 13 columns and h + 3 rows from the centre.
    const std::uint16_t rock = Fg("INDESTRUCTIUM");
    const int dx = kHiveW + 13;
    const int dy = kHiveH + 3;
    for (sf::Vector2i corner : {sf::Vector2i(128 - dx, 128 - dy), sf::Vector2i(128 + dx, 128 + dy)}) {
      EXPECT_EQ(g.mBlocks.at(corner).foreground.type, rock);
      EXPECT_EQ(g.mBlocks.at(corner).background.type, Wall("CLAY_WALL"));
    }
    for (sf::Vector2i outside : {sf::Vector2i(128 - dx - 1, 128), sf::Vector2i(128 + dx + 1, 128),
                                 sf::Vector2i(128, 128 - dy - 1), sf::Vector2i(128, 128 + dy + 1)}) {
      EXPECT_EQ(g.mBlocks.at(outside).foreground, Block());
    }
  }
  EXPECT_TRUE(sawFlip[0] && sawFlip[1]);
}

TEST_F(HiveTest, TheSameSeedGivesTheSamePassageAndTheForcedFlipIsIgnored) {
  for (std::uint32_t seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    test::LogCapture quiet;
    ConnectorGenerator& first = generatedHive(seed);
    const Array2D<BlockData> grid = first.mBlocks;
    const std::string plan = SavedPlan(first);
    const std::vector<SerialisedFeature> features = first.mFeatures;
    const std::uint32_t state = random().state;

    ConnectorGenerator& second = generatedHive(seed, true);
    EXPECT_TRUE(test::SameCells(second.mBlocks, grid));
    EXPECT_EQ(SavedPlan(second), plan);
    ASSERT_EQ(second.mFeatures.size(), features.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
      EXPECT_EQ(second.mFeatures[i].cell, features[i].cell);
      EXPECT_EQ(second.mFeatures[i].area, features[i].area);
      EXPECT_EQ(second.mFeatures[i].origin, features[i].origin);
      EXPECT_EQ(second.mFeatures[i].flipped, features[i].flipped);
    }
    EXPECT_EQ(random().state, state);
  }
}

TEST_F(HiveTest, AMissingTemplateAbandonsTheAttempt) {
  RegionFeature unknown = HiveFeature();
  unknown.templateId = GetResourceID("template/hiveconnectors/missing");
  for (const std::vector<RegionFeature>& features :
       {std::vector<RegionFeature>{}, std::vector<RegionFeature>{Feature(16, RegionPosition::Standard)},
        std::vector<RegionFeature>{unknown}}) {
    test::LogCapture log;
    ConnectorGenerator& g = make(RegionType::ConnectorHive, features);
    EXPECT_EQ(run(g), "ConnectorGenerator: bad templateId");
    EXPECT_TRUE(log.contains("No template with resource id"));
  }
}

TEST_F(HiveTest, ACheckpointIsTriedOnlyWhenAskedForAndNotRespawningOutside) {
  struct Case {
    std::uint8_t mode;
    bool respawnOutside;
    bool tried;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, true}, Case{3, false, true},
                        Case{2, true, false}}) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << (c.respawnOutside ? " outside" : ""));
    ConnectorGenerator& g = make(RegionType::ConnectorHive, {HiveFeature()});
    mRegion.attributes.checkpointMode = c.mode;
    mRegion.respawnOutside = c.respawnOutside;
    test::LogCapture log;
    EXPECT_EQ(run(g), "");
    const bool tried = !mRegion.checkpoints.empty() || log.contains("Couldn't add checkpoint!");
    EXPECT_EQ(tried, c.tried);
  }
}

TEST_F(HiveTest, ThePrintFramesThePlayableBounds) {
  test::LogCapture log;
  ConnectorGenerator& g = generatedHive(4);
  log.clear();
  g.printWorld();
  const sf::IntRect frame(g.mBounds.left - kWorldFrame, g.mBounds.top - kWorldFrame, g.mBounds.width,
                          g.mBounds.height);
  const std::string edge = "+" + std::string(static_cast<std::size_t>(frame.width - 2), '-') + "+";
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < log.lines().size(); ++i) {
    const std::size_t at = log.lines()[i].find(edge);
    if (at == std::string::npos) continue;
    EXPECT_EQ(at, static_cast<std::size_t>(frame.left));
    rows.push_back(i);
  }
  // The top and bottom edges, the picture's rows printed top first.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1] - rows[0], static_cast<std::size_t>(frame.height - 1));
}

}  // namespace
}  // namespace tq
