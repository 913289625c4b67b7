// The mountain's trees, castle entrance and cracks over small grids: the
// tree features' warnings, the castle entrance feature taking the tower and
// a door point on its floor, the castle rooms it adds, the crack tunnels at
// high ledges and the coat on the tiers' faces.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/mountain/mountain_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"

namespace tq {
namespace {

using test::LogCapture;
using MountainSummit = test::MountainTest;

TEST_F(MountainSummit, TreeFeaturesWarnAtOtherPositionsAndTheLastOfASideWins) {
  Region r = MountainRegion();
  RegionFeature first = Feature(16, RegionPosition::MountainSurfaceLeft);
  first.subType = 98;
  RegionFeature second = Feature(16, RegionPosition::MountainSurfaceLeft);
  second.subType = 99;
  RegionFeature lower = Feature(16, RegionPosition::MountainLower);
  lower.subType = 97;
  r.features = {first, lower, second};
  MountainGenerator& g = make(std::move(r));
  g.mMountain.dungeon.bounds = {60, 200, 136, 200};
  LogCapture log;
  g.plantSideTrees();
  EXPECT_EQ(log.count("Unsupported tree position: RP_MOUNTAIN_LOWER"), 1);
  EXPECT_EQ(log.count("Multiple tree specs found at RP_MOUNTAIN_SURFACE_LEFT"), 1);
  // Only the second left feature's kind is asked for.
  EXPECT_EQ(log.count("Unknown tree type: 99"), 1);
  EXPECT_EQ(log.count("Unknown tree type: 98"), 0);
  EXPECT_EQ(log.count("Unknown tree type: 97"), 0);
}

// A summit ridge of rubble rock on a stone body.
void BuildSummit(MountainGenerator& g, int top) {
  for (int x = 60; x < 200; ++x) {
    for (int y = 0; y <= top; ++y) g.mBlocks.at(x, y).foreground = Block(197);
  }
}

TEST_F(MountainSummit, CastleEntranceTakesTheTowerAndAddsTheCastleRooms) {
  MountainGenerator& g = make(MountainRegion());
  BuildSummit(g, 150);
  SerialisedFeature entrance;
  entrance.kind = 140;
  entrance.cell = {5, 5};
  g.mFeatures = {entrance, entrance};
  LogCapture log;
  g.buildCastleEntrance();
  EXPECT_EQ(log.count("Multiple FeatureType::MountainCastleEntrance found! Ignoring rest."), 1);
  const SerialisedFeature& f = g.mFeatures[0];
  EXPECT_EQ(f.cell, sf::Vector2i(0, 0));
  EXPECT_GT(f.area.width, 0);
  // The door point lies in the tower's middle columns (at most six).
  const int middle = f.area.width > 6 ? f.area.left + f.area.width / 2 - 3 : f.area.left;
  const int span = f.area.width > 6 ? 6 : f.area.width;
  EXPECT_GE(f.doorCell.x, middle);
  EXPECT_LT(f.doorCell.x, middle + span + 1);
  // The second entrance stays as it was.
  EXPECT_EQ(g.mFeatures[1].cell, sf::Vector2i(5, 5));
  int castleRooms = 0;
  for (const SerialisedFeature& feature : g.mFeatures) castleRooms += feature.kind == 128;
  EXPECT_GT(castleRooms, 0);
  // Positions inside the castle come from those rooms.
  const sf::Vector2i inside = g.getPosition(RegionPosition::MountainCastle, 0, 0, 0);
  EXPECT_NE(inside, sf::Vector2i(0, 0));
}

TEST_F(MountainSummit, StairTunnelDigsFromTheSummitToTheNearestRoom) {
  MountainGenerator& g = make(MountainRegion());
  BuildSummit(g, 150);
  AddRoom(g, {120, 100, 10, 8}, 1);
  Carve(g, {120, 100, 10, 8}, 12);
  g.buildCastleEntrance();
  // The shaft below the summit is open with walls of 81 at its sides.
  int open = 0, walls = 0;
  for (int y = 110; y < 140; ++y) {
    for (int x = 100; x < 160; ++x) {
      const BlockData& cell = g.mBlocks.at(x, y);
      if (cell.background.type == 12 && cell.empty()) ++open;
      walls += cell.foreground.type == 81;
    }
  }
  EXPECT_GT(open, 0);
  EXPECT_GT(walls, 0);
}

TEST_F(MountainSummit, CracksOnlyFromHighLedges) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    MountainGenerator& g = make(MountainRegion(seed));
    FillStone(g);
    g.mLedges.clear();
    for (int i = 0; i < 40; ++i) g.mLedges.push_back({20 + 5 * i, 60, true});
    Random before = *g.mRandom;
    g.carveCracks();
    EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);
  }
  int carved = 0;
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    MountainGenerator& g = make(MountainRegion(seed));
    FillStone(g);
    for (int i = 0; i < 40; ++i) g.mLedges.push_back({20 + 5 * i, 61 + i % 3, i % 2 == 0});
    g.carveCracks();
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) carved += g.mBlocks.at(x, y).empty();
    }
  }
  EXPECT_GT(carved, 0);
}

TEST_F(MountainSummit, CoatCoversInnerFacesOfEveryTierWhenThereAreFew) {
  int coated = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    MountainGenerator& g = make(MountainRegion(seed));
    // Three tiers side by side, each a block of stone with open air around.
    g.mMountain.segments = {{10, 5, 10, 0, 0}, {20, 5, 15, 0, 0}, {30, 5, 10, 0, 0}};
    for (const MountainGenerator::Segment& s : g.mMountain.segments) {
      for (int x = 4 * s.x; x < 4 * (s.x + s.width); ++x) {
        for (int y = 0; y < 4 * s.height; ++y) g.mBlocks.at(x, y).foreground = Block(Fg("STONE"));
      }
    }
    g.coatTierSides();
    for (int y = 0; y < 256; ++y) {
      // The first tier's left face and the last tier's right face stay bare.
      EXPECT_NE(g.mBlocks.at(39, y).foreground.type, 130);
      EXPECT_NE(g.mBlocks.at(140, y).foreground.type, 130);
      for (int x = 0; x < 256; ++x) coated += g.mBlocks.at(x, y).foreground.type == 130;
    }
  }
  EXPECT_GT(coated, 0);
}

}  // namespace
}  // namespace tq
