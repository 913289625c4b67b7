// The surface connectors: the profile, decoration and pond drawn from the
// seed by feature mix and stretch length, then whole regions over the built
// default package (the plan, ground and bounds that follow the design, the
// level line, the long stretch of late attempts, the door and feature errors,
// too few trees, a seed twice) and the failed checks in child processes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/grid_paths.h"
#include "generator/support/golden_regions.h"
#include "generator/support/package_blocks.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "system/support/package_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/generator/connector/surfacedesign.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::kIndestructium;
using test::kSoil;

constexpr int kW = 256;

int Lowest(const SurfaceDesign& d) {
  int low = d.segments.front().height;
  for (const SurfaceSegment& s : d.segments) low = std::min(low, s.height);
  return low;
}

// ---- The design ----

TEST(SurfaceDesign, TheFeatureMixPicksShapeHeightDecorationAndClods) {
  struct Case {
    const char* what;
    SurfaceDesignInput input;
    std::set<SurfaceShape> shapes;  // every one of them is seen, no other
    int lowestMin, lowestMax;       // the lowest segment's height
    bool decorated;                 // decorations may be drawn
    std::set<bool> clods;           // every value is seen, no other
  };
  const auto with = [](auto change) {
    SurfaceDesignInput input;
    change(input);
    return input;
  };
  using S = SurfaceShape;
  const Case cases[] = {
      {"nothing planned", {}, {S::Flat, S::Step, S::Pit}, 8, 20, true, {true}},
      {"signposts at both ends", with([](auto& i) { i.insetLeft = 7, i.insetRight = 10; }),
       {S::Flat, S::Step, S::Pit}, 8, 20, true, {true}},
      {"a house: flat and 16 rows higher", with([](auto& i) { i.hasHouse = true; }), {S::Flat}, 28, 36, false,
       {false}},
      {"a tunnel entrance: 32 rows higher", with([](auto& i) { i.hasTunnelEntrance = true; }),
       {S::Flat, S::Step, S::Pit}, 40, 52, true, {true}},
      {"a tunnel entrance and a house", with([](auto& i) { i.hasTunnelEntrance = i.hasHouse = true; }), {S::Flat},
       44, 52, false, {false}},
      {"a centre signpost", with([](auto& i) { i.hasCenterSignPost = true; }), {S::Flat}, 12, 20, false,
       {false, true}},
      {"trees", with([](auto& i) { i.hasTrees = true; }), {S::Flat, S::Step}, 8, 20, false, {true}},
      {"bones", with([](auto& i) { i.hasBones = true; }), {S::Flat, S::Step}, 8, 20, false, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<SurfaceShape> shapes;
    std::set<bool> clods;
    bool anyDecoration = false;
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
      SCOPED_TRACE(seed);
      Random random(seed);
      const SurfaceDesign d = DesignSurface(random, c.input);
      shapes.insert(d.shape);
      clods.insert(d.clods);
      anyDecoration = anyDecoration || d.decoration != SurfaceDecoration::None;
      EXPECT_GE(Lowest(d), c.lowestMin);
      EXPECT_LE(Lowest(d), c.lowestMax);

      // The segments cover the 70-column stretch left to right, insets at
      // the outer ends from the signposts.
      const std::vector<SurfaceSegment>& s = d.segments;
      ASSERT_EQ(s.size(), d.shape == S::Flat ? 1u : (d.shape == S::Step ? 2u : 3u));
      EXPECT_EQ(s.front().left, 93);
      EXPECT_EQ(s.back().right, 163);
      for (std::size_t k = 1; k < s.size(); ++k) EXPECT_EQ(s[k].left, s[k - 1].right + 1);
      EXPECT_EQ(s.front().insetLeft, c.input.insetLeft);
      EXPECT_EQ(s.back().insetRight, c.input.insetRight);
      if (d.shape == S::Flat) {
        EXPECT_EQ(d.baseHeight, s[0].height);
      }
      if (d.shape == S::Step) {
        EXPECT_NE(s[0].height, s[1].height);
        EXPECT_EQ(d.baseHeight, (s[0].height + s[1].height) / 2);
        EXPECT_EQ(s[0].height < s[1].height, d.risesRight);
      }
      if (d.shape == S::Pit) {
        EXPECT_EQ(s[0].height, d.baseHeight);
        EXPECT_EQ(s[2].height, d.baseHeight);
        EXPECT_GE(d.baseHeight - s[1].height, 14);
        EXPECT_LT(d.pondLevel, d.baseHeight);
        EXPECT_GT(d.pondLevel, s[1].height);
        // A pit under a tunnel entrance keeps a dry floor for the tunnel,
        // unless it is narrow and has no hanging ladders.
        if (c.input.hasTunnelEntrance) {
          EXPECT_EQ(d.floodPit, !d.widePit && !d.bridgeLadders);
        }
      }
    }
    EXPECT_EQ(shapes, c.shapes);
    EXPECT_EQ(clods, c.clods);
    EXPECT_EQ(anyDecoration, c.decorated);
  }
}

TEST(SurfaceDesign, StretchLengthByConnectorSizeAndNoPitOrLongRiseInAShortOne) {
  struct Case {
    int size;
    int left, right;
    bool pits;      // a pit is ever drawn
    int stepMin, stepMax;  // the column of a step's left segment's end
    bool longRise;  // a step of 40 rows or more is ever drawn
  };
  const Case cases[] = {
      {0, 108, 148, false, 126, 130, false},
      {1, 93, 163, true, 120, 136, true},
      {2, 78, 178, true, 120, 136, true},
      {7, 93, 163, true, 120, 136, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    bool pit = false;
    bool longRise = false;
    int stepMin = kW;
    int stepMax = 0;
    SurfaceDesignInput input;
    input.connectorSize = c.size;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
      Random random(seed);
      const SurfaceDesign d = DesignSurface(random, input);
      EXPECT_EQ(d.segments.front().left, c.left);
      EXPECT_EQ(d.segments.back().right, c.right);
      pit = pit || d.shape == SurfaceShape::Pit;
      if (d.shape != SurfaceShape::Step) continue;
      stepMin = std::min(stepMin, d.segments[0].right);
      stepMax = std::max(stepMax, d.segments[0].right);
      const int rise = std::abs(d.segments[1].height - d.segments[0].height);
      longRise = longRise || rise >= 40;
      EXPECT_TRUE((rise >= 14 && rise <= 24) || (rise >= 40 && rise <= 64)) << rise;
    }
    EXPECT_EQ(pit, c.pits);
    EXPECT_EQ(stepMin, c.stepMin);
    EXPECT_EQ(stepMax, c.stepMax);
    EXPECT_EQ(longRise, c.longRise);
  }
}

TEST(SurfaceDesign, APlannedFluidIsTakenWithoutADrawAndOtherwiseWaterSwampOrMud) {
  std::set<int> dryFluids;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    SurfaceDesignInput input;
    Random dry(seed);
    const SurfaceDesign d = DesignSurface(dry, input);
    dryFluids.insert(d.fluid);
    input.fluidSet = true;
    input.fluidKind = 3;
    Random wet(seed);
    const SurfaceDesign w = DesignSurface(wet, input);
    EXPECT_EQ(w.fluid, 3);
    EXPECT_EQ(w.shape, d.shape);
    // The draws after the fluid shift by the ones it saved; a step's long
    // rise is drawn on a value that then differs.
    if (d.shape != SurfaceShape::Step) {
      EXPECT_EQ(test::DrawsBetween(wet, dry), d.fluid == 0 ? 1 : 2);
    }
  }
  EXPECT_EQ(dryFluids, (std::set<int>{0, 1, 4}));
}

TEST(SurfaceDesign, EightTreesAreNeededUntilTheSixthAttemptAndFourAfter) {
  EXPECT_EQ(MinimumSurfaceTrees(0), 8);
  EXPECT_EQ(MinimumSurfaceTrees(5), 8);
  EXPECT_EQ(MinimumSurfaceTrees(6), 4);
  EXPECT_EQ(MinimumSurfaceTrees(40), 4);
}

// ---- Whole regions over the default package ----

const char* const kEntrance = "template/test/surface_entrance";

RegionDoor SurfaceDoor(RegionPosition position, const char* wo = "wo/door_internal_cave") {
  RegionDoor door;
  door.wo = GetResourceID(wo);
  door.position = position;
  return door;
}

RegionDoor Signpost(RegionPosition position, const char* sprite = "sprite/wo/signpost") {
  RegionDoor door = SurfaceDoor(position, "wo/signpost");
  door.woSprite = GetResourceID(sprite);
  return door;
}

RegionFeature SurfaceFeature(int type, RegionPosition position, double scale = 1.0) {
  RegionFeature feature;
  feature.type = type;
  feature.position = position;
  feature.scale = scale;
  return feature;
}

RegionFeature Entrance(RegionPosition position = RegionPosition::TunnelCenter) {
  RegionFeature feature = SurfaceFeature(256, position);
  feature.templateId = GetResourceID(kEntrance);
  return feature;
}

// A cave mouth of the test's own: an open room of 12 x 8 cells with its door
// on the floor in the middle.
Template EntranceTemplate() {
  test::TemplatePicture picture;
  picture.name = kEntrance;
  picture.foreground = std::vector<std::string>(8, std::string(12, 'A'));
  picture.blocks = {{'A', "FORCE_AIR"}};
  picture.anchorX = 6;
  picture.anchorY = 7;
  picture.baseW = 12;
  Template t = test::BuildTemplate(picture);
  Template::Element door;
  door.kind = 1;
  door.name = "door";
  door.x = 6.0;
  t.elements.push_back(door);
  return t;
}

class SurfaceRegion : public test::DefaultPackageRegions {
 protected:
  void SetUp() override {
    test::DefaultPackageRegions::SetUp();
    test::InstallTemplate(EntranceTemplate());
  }

  // The front's generator of a surface region after the front's reset; the
  // planned wall keeps the wall draw out of the way of the design's.
  ConnectorGenerator& make(RegionType type, std::uint32_t seed, const std::vector<RegionDoor>& doors = {},
                           const std::vector<RegionFeature>& features = {}) {
    mFront.reset();
    mRegion = test::MakeRegion(type, seed);
    mRegion.doors = doors;
    mRegion.features = features;
    mRegion.attributes.blockF = 17;
    ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(mFront, mRegion);
    g.resetForAttempt();
    mFront->random().seed(seed);
    return g;
  }

  // generate(); the text of the error it threw, or "".
  static std::string run(ConnectorGenerator& g) {
    try {
      g.generate();
    } catch (const WorldGeneratorError& error) {
      return error.what();
    }
    return "";
  }

  static bool Solid(const BlockData& cell) {
    return !cell.empty() && !IsPassableCollision(GetBlockInfo(cell.foreground.type, true).collision);
  }

  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
};

TEST_F(SurfaceRegion, PlanGroundBoundsSpawnAndLevelLineFollowTheDesign) {
  std::set<SurfaceShape> shapes;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    Random replay(seed);
    const SurfaceDesign d = DesignSurface(replay, SurfaceDesignInput{});
    shapes.insert(d.shape);
    ConnectorGenerator& g = make(RegionType::ConnectorSurface, seed);
    ASSERT_EQ(run(g), "");
    const SurfaceSegment& first = d.segments.front();
    const SurfaceSegment& last = d.segments.back();
    const int h = d.baseHeight;
    EXPECT_EQ(g.mPlan.left, sf::Vector2i(93, first.height));
    EXPECT_EQ(g.mPlan.right, sf::Vector2i(163, last.height));
    EXPECT_EQ(g.mPlan.middle, sf::Vector2i(128, (first.height + last.height) / 2));
    EXPECT_EQ(g.mPlan.surfaceY, h);
    EXPECT_EQ(g.mPlan.surfaceTunnel, sf::Vector2i(0, 0));
    EXPECT_EQ(g.mHorizon, h);
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128, h));
    EXPECT_EQ(g.mBounds, sf::IntRect(93 - 8 + 256, 512, 70 + 16, 256));
    EXPECT_EQ(g.mFogHeight, h + 4);

    // Beside the stretch the ground is plain marked soil up to the height
    // of the nearest segment, on both halves.
    for (const int x : {0, 40, 215, 255}) {
      const int top = x < 128 ? first.height : last.height;
      for (int y = 0; y < top; ++y) {
        const BlockData& cell = g.mBlocks.at(x, y);
        ASSERT_EQ(cell.foreground.type, kSoil) << x << "," << y;
        ASSERT_EQ(cell.foregroundExtra, 1) << x << "," << y;
      }
      EXPECT_FALSE(Solid(g.mBlocks.at(x, top))) << x;
    }
    // A pit leaves the middle open below the level of its sides.
    if (d.shape != SurfaceShape::Step) {
      EXPECT_EQ(Solid(g.mBlocks.at(128, h - 1)), d.shape == SurfaceShape::Flat);
    }
  }
  EXPECT_EQ(shapes.size(), 3u);
}

TEST_F(SurfaceRegion, TheLevelLineFollowsTheLevelFraction) {
  struct Case {
    double fraction;
    int offset;
  };
  for (const Case& c : {Case{0.0, -16}, Case{0.3, -4}, Case{0.5, 4}, Case{1.0, 24}}) {
    ConnectorGenerator& g = make(RegionType::ConnectorSurface, 9);
    mRegion.attributes.fractionB = c.fraction;
    ASSERT_EQ(run(g), "");
    EXPECT_EQ(g.mFogHeight, g.mHorizon + c.offset) << c.fraction;
  }
}

TEST_F(SurfaceRegion, FromTheFifthAttemptTheStretchIsLongForGood) {
  struct Case {
    int attempt;
    int size;
    int expectedSize;
    bool warned;
  };
  for (const Case& c : {Case{3, 0, 0, false}, Case{4, 0, 2, true}, Case{9, 1, 2, true}}) {
    SCOPED_TRACE(c.attempt);
    test::LogCapture log;
    ConnectorGenerator& g = make(RegionType::ConnectorSurface, 5);
    mRegion.attributes.styleD = c.size;
    g.mAttempt = c.attempt;
    run(g);
    EXPECT_EQ(log.contains("Overriding surface connector length"), c.warned);
    EXPECT_EQ(mRegion.attributes.styleD, c.expectedSize);
    EXPECT_EQ(g.mPlan.right.x - g.mPlan.left.x, c.expectedSize == 0 ? 40 : 100);
  }
  // The record keeps the long stretch for the next attempt and the save.
  test::LogCapture log;
  ConnectorGenerator& g = make(RegionType::ConnectorSurface, 6);
  mRegion.attributes.styleD = 2;
  ASSERT_EQ(run(g), "");
  EXPECT_EQ(g.mPlan.right.x - g.mPlan.left.x, 100);
  EXPECT_FALSE(log.contains("Overriding"));
}

TEST_F(SurfaceRegion, DoorsAndFeaturesTheKindCannotServe) {
  const RegionType S = RegionType::ConnectorSurface;
  const RegionType TS = RegionType::ConnectorTunnelSurface;
  struct Case {
    const char* what;
    RegionType type;
    std::vector<RegionDoor> doors;
    std::vector<RegionFeature> features;
    const char* error;  // null: no matter
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a cave door outside the tunnel surface", S, {SurfaceDoor(RegionPosition::TunnelCenter)}, {},
       "Door in center only supported in RegionType::ConnectorTunnelSurface mode", {}},
      {"an entrance feature outside the tunnel surface", S, {}, {Entrance()},
       "Found connector tunnel entrance in non-connector tunnel surface region!", {}},
      {"bones away from the standard position", S, {}, {SurfaceFeature(32, RegionPosition::Center)}, "",
       {"Bone chunks found in unsupported location in connector surface: 48"}},
      {"trees away from the standard position", S, {}, {SurfaceFeature(16, RegionPosition::SignLeft)}, nullptr,
       {"Trees found in unsupported location in connector surface: 8", "Unsupported position for trees: RP_SIGN_LEFT"}},
      {"an entrance feature at another position is ignored", TS,
       {SurfaceDoor(RegionPosition::TunnelCenter)},
       {Entrance(RegionPosition::Center), Entrance()}, "",
       {"Invalid position RP_CENTER for connector tunnel-surface"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    ConnectorGenerator& g = make(c.type, 3, c.doors, c.features);
    const std::string error = run(g);
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error);
    }
    for (const std::string& warning : c.warnings) EXPECT_EQ(log.count(warning), 1) << warning;
    EXPECT_FALSE(log.contains("No entrance template specified"));
  }
}

TEST_F(SurfaceRegion, ASignpostDoorOfAnotherObjectIsNotASignpost) {
  // No post and no inset: the plan's ends are the stretch's own.
  ConnectorGenerator& g =
      make(RegionType::ConnectorSurface, 4, {SurfaceDoor(RegionPosition::SignLeft)});
  ASSERT_EQ(run(g), "");
  Random replay(4);
  const SurfaceDesign d = DesignSurface(replay, SurfaceDesignInput{});
  EXPECT_EQ(g.mPlan.left, sf::Vector2i(93, d.segments.front().height));
}

TEST_F(SurfaceRegion, TooFewTreesFailTheAttempt) {
  for (const int attempt : {0, 6}) {
    SCOPED_TRACE(attempt);
    // Under a lid of rock over the whole grid no tree finds room.
    ConnectorGenerator& g = make(RegionType::ConnectorSurface, 2, {}, {SurfaceFeature(16, RegionPosition::Standard)});
    for (int x = 0; x < kW; ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) g.mBlocks.at(x, y).writeForeground(Block(kIndestructium));
    }
    g.mAttempt = attempt;
    EXPECT_EQ(run(g), "Couldn't generate enough trees!");
  }
}

TEST_F(SurfaceRegion, ATunnelEntranceRaisesTheGroundBy32Rows) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    SurfaceDesignInput input;
    input.hasTunnelEntrance = true;
    Random replay(seed);
    const SurfaceDesign d = DesignSurface(replay, input);
    ConnectorGenerator& g = make(RegionType::ConnectorTunnelSurface, seed,
                                 {SurfaceDoor(RegionPosition::TunnelCenter)}, {Entrance()});
    ASSERT_EQ(run(g), "");
    EXPECT_EQ(g.mHorizon, d.baseHeight);
    EXPECT_GE(Lowest(d), 40);
  }
}

TEST_F(SurfaceRegion, ASeedGivesTheSameRegionTwice) {
  const std::vector<std::vector<RegionFeature>> mixes = {{}, {SurfaceFeature(32, RegionPosition::Standard)}};
  for (const RegionType type : {RegionType::ConnectorSurface, RegionType::ConnectorTunnelSurface}) {
    for (const std::vector<RegionFeature>& features : mixes) {
      std::vector<RegionDoor> doors = {Signpost(RegionPosition::SignLeft), Signpost(RegionPosition::SignRight)};
      std::vector<RegionFeature> planned = features;
      if (type == RegionType::ConnectorTunnelSurface) {
        doors.push_back(SurfaceDoor(RegionPosition::TunnelCenter));
        planned.push_back(Entrance());
      }
      ConnectorGenerator& first = make(type, 31, doors, planned);
      const std::string firstError = run(first);
      const Array2D<BlockData> blocks = first.mBlocks;
      const std::string plan = test::SavedPlan(first);
      std::vector<WorldObjectInfo> objects[4];
      for (int k = 0; k < 4; ++k) objects[k] = first.mObjects[k];
      ConnectorGenerator& second = make(type, 31, doors, planned);
      EXPECT_EQ(run(second), firstError);
      EXPECT_TRUE(test::SameCells(blocks, second.mBlocks));
      EXPECT_EQ(test::SavedPlan(second), plan);
      for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(second.mObjects[k].size(), objects[k].size()) << k;
        for (std::size_t i = 0; i < objects[k].size(); ++i) {
          EXPECT_EQ(second.mObjects[k][i].x, objects[k][i].x);
          EXPECT_EQ(second.mObjects[k][i].y, objects[k][i].y);
          EXPECT_EQ(second.mObjects[k][i].type, objects[k][i].type);
        }
      }
    }
  }
}

TEST_F(SurfaceRegion, EachHalfTakesTheGroundOfItsSignpostsStyle) {
  struct Case {
    const char* left;
    const char* right;
    std::uint16_t leftGround, rightGround;
  };
  const Case cases[] = {
      {"sprite/wo/signpost_mesa", "sprite/wo/signpost_pyre", 203, 245},
      {"sprite/wo/signpost", "sprite/wo/signpost_veil", kSoil, kSoil},
      {"sprite/wo/signpost_pale", "sprite/wo/signpost_mesa", kSoil, 203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    ConnectorGenerator& g = make(RegionType::ConnectorSurface, 12,
                                 {Signpost(RegionPosition::SignLeft, c.left), Signpost(RegionPosition::SignRight, c.right)});
    ASSERT_EQ(run(g), "");
    EXPECT_EQ(g.mBlocks.at(0, 0).foreground.type, c.leftGround);
    EXPECT_EQ(g.mBlocks.at(127, 0).foreground.type, c.leftGround);
    EXPECT_EQ(g.mBlocks.at(128, 0).foreground.type, c.rightGround);
    EXPECT_EQ(g.mBlocks.at(255, 0).foreground.type, c.rightGround);
    // The posts stand where the sign goes, near the stretch's ends.
    EXPECT_NEAR(g.mPlan.left.x, 93, 4);
    EXPECT_NEAR(g.mPlan.right.x, 163, 4);
  }
}

TEST_F(SurfaceRegion, OverManySeedsTheCaveEntranceIsReachedFromTheSkyAndEverythingLiesInTheBounds) {
  const std::vector<RegionDoor> doors = {Signpost(RegionPosition::SignLeft), Signpost(RegionPosition::SignRight),
                                         SurfaceDoor(RegionPosition::TunnelCenter)};
  RegionFeature entrance = SurfaceFeature(256, RegionPosition::TunnelCenter);
  entrance.templateId = GetResourceID("template/connectors/cave_tunnel_entrance");
  int failed = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    quiet.clear();
    ConnectorGenerator& g = make(RegionType::ConnectorTunnelSurface, seed, doors, {entrance});
    const std::string error = run(g);
    // An attempt may fail (the front then retries); it never stops.
    if (!error.empty()) {
      ++failed;
      continue;
    }
    EXPECT_FALSE(quiet.contains("Couldn't find good position for door"));
    EXPECT_FALSE(quiet.contains("Couldn't dig tunnel!"));
    ASSERT_NE(g.mPlan.surfaceTunnel, sf::Vector2i(0, 0));
    EXPECT_TRUE(test::Connected(g.mBlocks, g.mPlan.surfaceTunnel, {128, 250}, &SurfaceRegion::Solid));
    for (const DoorInfo& info : g.collectDoorInfo()) {
      EXPECT_TRUE(InsideRect(g.mBounds, {info.record->x + kWorldFrame, info.record->y + kWorldFrame}, 0));
    }
    const sf::Vector2i spawn(static_cast<int>(g.mSpawnPosition.x), static_cast<int>(g.mSpawnPosition.y));
    EXPECT_TRUE(InsideRect(g.mBounds, spawn + sf::Vector2i(kWorldFrame, kWorldFrame), 0));
  }
  EXPECT_LE(failed, 3);
}

// ---- Failed checks, in child processes ----

using SurfaceRegionDeathTest = SurfaceRegion;

TEST_F(SurfaceRegionDeathTest, ACentreSignpostOnATunnelSurfaceIsAFailedCheck) {
  ConnectorGenerator& g = make(RegionType::ConnectorTunnelSurface, 1, {Signpost(RegionPosition::SignCenter)});
  // The fixture keeps the log: the child hands it to its error stream.
  EXPECT_DEATH(test::DiesByFatal([&] {
                 try {
                   g.generate();
                 } catch (const std::runtime_error&) {
                   for (const std::string& line : quiet.lines()) std::fprintf(stderr, "%s\n", line.c_str());
                   throw;
                 }
               }),
               "Check failed: \\(!\\(hasCenterSignPost && region\\(\\).type == "
               "RegionType::ConnectorTunnelSurface\\)\\): TunnelPath can't have center sign post!");
}

// A package of the game's blocks with a few objects and a veil post that
// cannot stamp (it holds nothing), and without the default cave entrance.
class SurfaceWithoutEntrances : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/rock_wall_crystals", R"({"name": "Crystals", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/moss_wall_mushrooms", R"({"name": "Mushrooms", "sprite": "sprite/t/small"})");
    // The door search's probe and the signpost itself.
    p.add("wo", "wo/door_internal", R"({"name": "Probe", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/signpost", R"({"name": "Signpost", "type": "sign", "sprite": "sprite/t/door"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(test::StandingSprite("sprite/t/door", 8, 24));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }
};
using SurfaceWithoutEntrancesDeathTest = SurfaceWithoutEntrances;

TEST_F(SurfaceWithoutEntrances, AFailedSignpostStampLeavesItsPlanPointAtTheOriginAndTheBoundsFollow) {
  test::TemplatePicture picture;
  picture.name = "template/connectors/veil_post";
  picture.foreground = {"..."};
  test::InstallTemplate(test::BuildTemplate(picture));
  Region region = test::MakeRegion(RegionType::ConnectorSurface, 3);
  region.doors = {Signpost(RegionPosition::SignLeft, "sprite/wo/signpost_veil")};
  region.attributes.blockF = 17;
  std::unique_ptr<WorldGenerator> front;
  ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(front, region);
  g.resetForAttempt();
  test::LogCapture quiet;
  g.generate();
  EXPECT_EQ(g.mPlan.left, sf::Vector2i(0, 0));
  EXPECT_EQ(g.mPlan.right.x, 163);
  EXPECT_EQ(g.mBounds, sf::IntRect(-8 + kWorldFrame, 256 + kWorldFrame, 163 + 16, 256));
}

TEST_F(SurfaceWithoutEntrancesDeathTest, AnEntranceWithoutAnyTemplateIsAFailedCheck) {
  Region region = test::MakeRegion(RegionType::ConnectorTunnelSurface, 1);
  region.doors = {SurfaceDoor(RegionPosition::TunnelCenter)};
  std::unique_ptr<WorldGenerator> front;
  ConnectorGenerator& g = test::MakeFrontGenerator<ConnectorGenerator>(front, region);
  g.resetForAttempt();
  EXPECT_DEATH(test::DiesByFatal([&] { g.generate(); }), "Check failed: \\(tunnelTemplate != nullptr\\): ");
}

}  // namespace
}  // namespace tq
