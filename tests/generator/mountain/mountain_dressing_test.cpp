// The mountain's passes over a hand-built dungeon: room purposes and the
// rooms of room features (the retry and the fallback), ramps, braces, ledge
// ores in pieces of 25, the band, snow and ice, shaft blocks and vines, the
// stone's sprite, the shop sign's name with and without a game, and the
// moss and crystal walls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "generator/mountain/mountain_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/game/gamestate.h"
#include "tq/world/vectorhash.h"

namespace tq {
namespace {

using test::LogCapture;
using MountainPasses = test::MountainTest;

int CountForeground(const MountainGenerator& g, sf::IntRect rect, std::uint16_t type) {
  int n = 0;
  for (int x = rect.left; x < rect.left + rect.width; ++x) {
    for (int y = rect.top - rect.height + 1; y <= rect.top; ++y) n += g.mBlocks.at(x, y).foreground.type == type;
  }
  return n;
}

// ---- Room purposes and room features ----

TEST_F(MountainPasses, RoomsWithoutFeaturesOnlyGetPurposes) {
  MountainGenerator& g = make(MountainRegion());
  g.mSplitHeight = 100.0;
  g.mPeakHeight = 200.0;
  AddRoom(g, {20, 60, 10, 8}, 1);
  AddRoom(g, {40, 160, 10, 8}, 2);
  AddRoom(g, {60, 60, 10, 8}, 4);
  for (int x = 40; x < 50; ++x) {
    for (int y = 153; y <= 160; ++y) g.mUserBlocks.at(x, y).upper = true;
  }
  SerialisedFeature house;
  house.kind = 1;
  g.mFeatures.push_back(house);
  g.placeRooms();
  // A connectionless intact room is lost, a hall or a small room.
  EXPECT_TRUE(g.mRoomStates[0].type == 3 || g.mRoomStates[0].type == 4 || g.mRoomStates[0].type == 6);
  EXPECT_FALSE(g.mRoomStates[0].marked);
  EXPECT_TRUE(g.mRoomStates[1].upperRoom);
  EXPECT_DOUBLE_EQ(g.mRoomStates[1].heightFraction, (156 - 100.0) / 100.0);
  EXPECT_TRUE(g.mRoomStates[2].marked);
  EXPECT_EQ(g.mFeatures[0].area, sf::IntRect(0, 0, 0, 0));
}

TEST_F(MountainPasses, RoomFeatureWithoutAValidRoomRetriesThenFallsBack) {
  for (int attempt : {5, 6}) {
    Region r = MountainRegion();
    r.features = {Feature(141, RegionPosition::MountainUpper)};
    MountainGenerator& g = make(std::move(r));
    g.mAttempt = attempt;
    g.mSplitHeight = 150.0;
    g.mPeakHeight = 220.0;
    AddRoom(g, {20, 60, 10, 8}, 1);
    SerialisedFeature room;
    room.kind = 141;
    room.featureIndex = 0;
    g.mFeatures.push_back(room);
    LogCapture log;
    if (attempt == 5) {
      EXPECT_THROW(
          {
            try {
              g.placeRooms();
            } catch (const WorldGeneratorError& error) {
              EXPECT_STREQ(error.what(), "Couldn't place room!");
              throw;
            }
          },
          WorldGeneratorError);
      continue;
    }
    g.placeRooms();
    EXPECT_EQ(log.count("Warning: Placing room 7 in fallback position: vec2i(25, 56)"), 1);
    EXPECT_EQ(g.mRoomStates[0].type, 7u);
    EXPECT_EQ(g.mFeatures[0].area, sf::IntRect(20, 60, 10, 8));
    // Nothing to stand on in the room: the point is its centre.
    EXPECT_EQ(g.mFeatures[0].doorCell, sf::Vector2i(25, 56));
  }
}

TEST_F(MountainPasses, RoomPositionTestByZone) {
  Region r = MountainRegion();
  r.features = {Feature(141, RegionPosition::MountainUpper), Feature(141, RegionPosition::MountainLower),
                Feature(141, RegionPosition::Standard), Feature(141, RegionPosition::MountainCastle)};
  MountainGenerator& g = make(std::move(r));
  g.mSplitHeight = 100.0;
  for (int i = 0; i < 5; ++i) {
    SerialisedFeature f;
    f.kind = 141;
    f.featureIndex = i;
    g.mFeatures.push_back(f);
  }
  LogCapture log;
  EXPECT_TRUE(g.isRoomPositionValid(10, 200, 0));
  EXPECT_FALSE(g.isRoomPositionValid(10, 20, 0));
  EXPECT_TRUE(g.isRoomPositionValid(10, 20, 1));
  EXPECT_FALSE(g.isRoomPositionValid(10, 200, 1));
  EXPECT_TRUE(g.isRoomPositionValid(10, 100, 2));
  EXPECT_FALSE(g.isRoomPositionValid(10, 100, 3));
  EXPECT_TRUE(g.isRoomPositionValid(10, 100, 4));
  EXPECT_EQ(log.count("isRoomPositionValid:: Unsupported room position: RP_MOUNTAIN_CASTLE"), 1);
  EXPECT_EQ(log.count("isRoomPositionValid:: Region feature invalid!"), 1);
}

// ---- Ramps and braces ----

TEST_F(MountainPasses, RoomSevenWideWithBothRaisedSidesGetsOnlyTheRightRamp) {
  for (int w : {7, 6}) {
    MountainGenerator& g = make(MountainRegion());
    AddRoom(g, {100, 120, w, 10}, 2);
    MountainGenerator::RoomState& s = g.mRoomStates[0];
    s.type = 2;
    s.marked = s.raisedA = s.raisedB = true;
    s.raisedRowA = s.raisedRowB = 115;
    g.dressRooms();
    EXPECT_EQ(g.mBlocks.at(100 + w - 1, 111).foreground.type, 88) << w;
    EXPECT_EQ(g.mBlocks.at(100, 111).foreground.type == 88, w == 6) << w;
    // Nothing reaches the raised opening's row.
    EXPECT_EQ(CountForeground(g, {100, 120, w, 6}, 88), 0) << w;
  }
}

TEST_F(MountainPasses, CornerBracesFollowTheCellHash) {
  MountainGenerator& g = make(MountainRegion());
  AddRoom(g, {50, 80, 10, 8}, 2);
  g.placeCornerBraces(g.mMountain.dungeon.rooms[0], false);
  const int cx = 49, cy = 81;
  const std::uint32_t hash = VectorHash(cx, cy);
  const std::uint16_t brace = static_cast<std::uint16_t>(84 + ((hash >> 2) & 3));
  const bool plain = (hash & 0x30u) != 0;
  EXPECT_EQ(g.mBlocks.at(cx, cy).foreground.type, plain ? brace : 88);
  if (!plain) {
    EXPECT_EQ(g.mBlocks.at(cx, cy).foreground.aux1, (hash >> 8) & 7);
  }
  EXPECT_EQ(g.mBlocks.at(cx + 1, cy).foreground.type, brace);
  EXPECT_EQ(g.mBlocks.at(cx, cy - 1).foreground.type, brace);
  EXPECT_EQ(g.mBlocks.at(cx + 1, cy - 1).background.type, 12);
  MountainGenerator& upper = make(MountainRegion());
  AddRoom(upper, {50, 80, 10, 8}, 2);
  upper.placeCornerBraces(upper.mMountain.dungeon.rooms[0], true);
  EXPECT_EQ(upper.mBlocks.at(cx, cy).foreground.type, plain ? 12 : 16);
}

TEST_F(MountainPasses, RoundPortcullisesComeSingleInOddRoomsAndPairedInEvenOnes) {
  const ResourceID fire = GetResourceID("wo/portcullis_round_fire");
  const ResourceID torch = GetResourceID("wo/portcullis_round_torch");
  int pairs = 0;
  for (int w : {4, 6, 7}) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
      MountainGenerator& g = make(MountainRegion(seed));
      FillStone(g);
      Carve(g, {40, 60, w, 8}, 12);
      AddRoom(g, {40, 60, w, 8}, 1);
      g.mRoomStates[0].type = 4;
      g.dressRooms();
      std::vector<int> columns;
      for (const WorldObjectInfo& o : g.mObjects[1]) {
        if (o.type == fire || o.type == torch) columns.push_back(o.x);
      }
      const int cx = (2 * 40 + w - 1) / 2;
      if (w == 4) {
        EXPECT_TRUE(columns.empty()) << seed;
      } else if (w == 6) {
        for (int x : columns) EXPECT_TRUE(x == cx - 1 || x == cx + 2) << seed << " " << x;
        pairs += columns.size() == 2;
      } else {
        EXPECT_LE(columns.size(), 1u) << seed;
        for (int x : columns) EXPECT_EQ(x, cx) << seed;
      }
    }
  }
  EXPECT_GT(pairs, 0);
}

// ---- Band and ledge ores ----

TEST_F(MountainPasses, BandOnlyNearTheSplitAndNoneWithoutABandBlock) {
  Region r = MountainRegion();
  r.attributes.mountainSeamBlock = 0;
  MountainGenerator& none = make(std::move(r));
  none.mSplitHeight = 100.0;
  for (int x = 0; x < 256; x += 3) EXPECT_EQ(none.bandBlockAt(x, 100), Block());
  Region banded = MountainRegion();
  banded.attributes.mountainSeamBlock = 214;
  MountainGenerator& g = make(std::move(banded));
  g.mSplitHeight = 100.0;
  int laid = 0;
  for (int x = 0; x < 256; ++x) {
    laid += g.bandBlockAt(x, 100).type == 214;
    EXPECT_EQ(g.bandBlockAt(x, 120), Block());
    EXPECT_EQ(g.bandBlockAt(x, 80), Block());
  }
  EXPECT_GT(laid, 0);
}

TEST_F(MountainPasses, LedgeOresGoInPiecesOfTwentyFive) {
  MountainGenerator& g = make(MountainRegion());
  FillStone(g);
  g.mLedges = {{40, 40, true}, {120, 40, true}, {200, 40, true}, {40, 200, true}};
  const std::array<int, 8> placed = g.placeLedgeOres({{1, 60}, {2, 0}}, RegionPosition::MountainUpper);
  EXPECT_EQ(placed[1], 60);
  EXPECT_EQ(placed[2], 0);
  EXPECT_EQ(CountForeground(g, {0, 255, 256, 256}, GetOreBlock(1)), 60);
  // One piece at each of three ledges; the fourth is left.
  int ledgesUsed = 0;
  for (const auto& spot : {sf::Vector2i(40, 40), sf::Vector2i(120, 40), sf::Vector2i(200, 40), sf::Vector2i(40, 200)}) {
    ledgesUsed += CountForeground(g, {spot.x - 4, spot.y + 4, 9, 9}, GetOreBlock(1)) > 0;
  }
  EXPECT_EQ(ledgesUsed, 3);
}

TEST_F(MountainPasses, OreClusterShortOfRoomQueuesTheRestAtTheNextLedge) {
  MountainGenerator& g = make(MountainRegion());
  FillStone(g);
  // A corner ledge reaches a quarter disc of cells; thinning keeps ledges
  // more than 8 apart.
  g.mLedges = {{0, 0, true}, {255, 255, true}};
  const std::array<int, 8> placed = g.placeLedgeOres({{3, 25}}, RegionPosition::MountainUpper);
  EXPECT_EQ(placed[3], 25);
  EXPECT_GT(CountForeground(g, {0, 4, 5, 5}, GetOreBlock(3)), 0);
  EXPECT_GT(CountForeground(g, {251, 255, 5, 5}, GetOreBlock(3)), 0);
  // Without ledges nothing is placed, but the list is still shuffled.
  MountainGenerator& bare = make(MountainRegion());
  EXPECT_EQ(bare.placeLedgeOres({{3, 25}}, RegionPosition::MountainUpper)[3], 0);
}

// ---- Snow and ice ----

TEST_F(MountainPasses, IceFloodEndsAtOnceNineTimesInTen) {
  int grown = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    MountainGenerator& g = make(MountainRegion(seed));
    g.mBlocks.at(60, 60).foreground = Block(13);
    Random copy = *g.mRandom;
    g.growIce({{60, 60}});
    const bool expectIce = copy.uniform() > 0.9;
    EXPECT_EQ(g.mBlocks.at(60, 60).foreground.type == 105, expectIce) << seed;
    grown += expectIce;
  }
  EXPECT_LT(grown, 20);
  MountainGenerator& g = make(MountainRegion());
  LogCapture log;
  g.growIce({{-1, 5}});
  EXPECT_EQ(log.count("Bad cave position: -1,5"), 1);
}

TEST_F(MountainPasses, LowRoomsGetNoSnowOrIciclesAndDrawNothing) {
  MountainGenerator& g = make(MountainRegion());
  AddRoom(g, {30, 72, 10, 8}, 1);  // floor row 64
  Random before = *g.mRandom;
  g.addSnowAndIcicles();
  EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), 0);
  AddRoom(g, {60, 73, 10, 8}, 1);
  before = *g.mRandom;
  g.addSnowAndIcicles();
  EXPECT_GT(test::DrawsBetween(before, *g.mRandom), 0);
}

// ---- Openings ----

TEST_F(MountainPasses, ShaftBlocksAndVineSegments) {
  MountainGenerator& g = make(MountainRegion());
  g.mBlocks.at(10, 10).foreground = Block(Fg("STONE"));
  EXPECT_FALSE(g.placeShaftBlock(10, 10));
  EXPECT_FALSE(g.placeShaftBlock(-1, 10));
  EXPECT_TRUE(g.placeShaftBlock(10, 11));
  EXPECT_EQ(g.mBlocks.at(10, 11).foreground.type, 134);
  EXPECT_FALSE(g.placeVineSegment(10, 10, false, false));
  // A vine meeting a block makes it its tip.
  EXPECT_TRUE(g.placeVineSegment(10, 10, true, true));
  EXPECT_EQ(g.mBlocks.at(10, 10).foreground.type, 173);
  EXPECT_LE(g.mBlocks.at(10, 10).foreground.variant, 1);
  EXPECT_TRUE(g.placeVineSegment(10, 20, false, false));
  EXPECT_EQ(g.mBlocks.at(10, 20).foreground.type, 172);
}

// ---- Objects ----

TEST_F(MountainPasses, StoneKeepsToItsSpriteList) {
  MountainGenerator& g = make(MountainRegion());
  int placed = 0;
  for (int x = 0; x < 256; ++x) {
    g.mBlocks.at(x, 20).foreground = Block(Fg("STONE"));
    const auto [ok, stone] = g.placeStone(g.mBlocks, *g.mRandom, x, 21);
    if (!ok) continue;
    ++placed;
    EXPECT_EQ(stone.sprite, GetResourceID("sprite/t/small"));
    EXPECT_EQ(stone.attachY, 20);
  }
  EXPECT_GT(placed, 0);
}

GameState RunningGame() {
  GameState state;
  state.running = true;
  state.gameSeed = 4242;
  return state;
}

TEST_F(MountainPasses, ShopSignIsNamedFromTheGameSeedWithAGame) {
  int draws[2] = {0, 0};
  std::string names[2];
  for (bool game : {false, true}) {
    MountainGenerator& g = make(MountainRegion());
    FillStone(g);
    Carve(g, {40, 60, 12, 8}, 12);
    AddRoom(g, {40, 60, 12, 8}, 1);
    if (game) SetGameStateSource(&RunningGame);
    const Random before = *g.mRandom;
    g.furnishShop(g.mMountain.dungeon.rooms[0]);
    SetGameStateSource(nullptr);
    draws[game] = test::DrawsBetween(before, *g.mRandom);
    for (const WorldObjectInfo& o : g.mObjects[0]) {
      if (o.type == GetResourceID("wo/sign_iron")) names[game] = o.fixedText.c_str();
    }
  }
  ASSERT_FALSE(names[0].empty());
  ASSERT_FALSE(names[1].empty());
  // Without a game the seed is one more draw.
  EXPECT_EQ(draws[0], draws[1] + 1);
  bool fromGameSeed = false;
  for (unsigned index = 0; index < 1000 && !fromGameSeed; ++index) {
    fromGameSeed = names[1] == PickTownName(4242, index, 1);
  }
  EXPECT_TRUE(fromGameSeed) << names[1];
}

// ---- Rock walls ----

TEST_F(MountainPasses, MossAndCrystalWallsStayInTheirFamilies) {
  MountainGenerator& g = make(MountainRegion());
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) g.mBlocks.at(x, y).background = Block(x < 128 ? 43 : 17);
  }
  g.addWallMossAndCrystals();
  for (int x = 0; x < 256; x += 5) {
    for (int y = 0; y < 255; y += 5) {
      const std::uint16_t wall = g.mBlocks.at(x, y).background.type;
      if (x < 128) {
        EXPECT_TRUE(wall == 43 || wall == 15 || wall == 16) << wall;
      } else {
        EXPECT_TRUE(wall == 17 || wall == 18 || wall == 19) << wall;
      }
    }
  }
  int mushrooms = 0, crystals = 0;
  for (const WorldObjectInfo& o : g.mObjects[1]) {
    mushrooms += o.type == GetResourceID("wo/moss_wall_mushrooms");
    crystals += o.type == GetResourceID("wo/rock_wall_crystals");
  }
  EXPECT_GT(mushrooms, 0);
  EXPECT_GT(crystals, 0);
}

}  // namespace
}  // namespace tq
