// Furnishing dungeon rooms: the furnisher's style and flags by kind of
// dungeon and use of room with their draws, the treasure room's chest, the
// bunks and spike ledges of ruins, and the tomb's gold antechamber.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/dungeon_fixture.h"
#include "generator/support/room_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/toolkit/placementsearch.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::DrawsBetween;
using test::OfType;
using test::SameCells;

// The shell of the room most cases use: columns 4..15, rows 11..20.
constexpr int kX = 4;
constexpr int kY = 20;
constexpr int kDecorW = 12;
constexpr int kDecorH = 10;
constexpr int kShellRight = kX + kDecorW - 1;
constexpr int kBottom = kY - kDecorH + 1;

using Kind = test::DungeonKind;

class DungeonDecor : public test::RoomTest {
 protected:
  void SetUp() override {
    test::RoomTest::SetUp();
    registerRoomTemplates();
    dungeon = std::make_unique<DungeonGenerator>(front.get(), &dungeonRandom);
  }

  // Makes the region one of the kinds; false while the kinds are not told
  // apart yet.
  bool setKind(Kind kind) {
    region.attributes.styleA = kind == Kind::Castle ? 8 : 0;
    region.type = kind == Kind::Tomb        ? RegionType::SubTomb
                  : kind == Kind::Cathedral ? RegionType::SubPyreCathedral
                                            : RegionType::SubRuins;
    return test::IsDungeonKind(*dungeon, kind);
  }
  bool kindsBuilt() {
    const bool built = setKind(Kind::Ruins) && setKind(Kind::Castle) && setKind(Kind::Tomb) &&
                       setKind(Kind::Cathedral);
    region.attributes.styleA = 0;
    return built;
  }

  // The dungeon takes the fixture's grid as it stands, empty object layers
  // and a fresh random source of the seed.
  void syncDungeon(std::uint32_t seed) {
    dungeon->mBlocks = grid();
    for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
      dungeon->mObjectGrids[layer] = generator->mObjectGrids[layer];
      dungeon->mObjects[layer] = generator->mObjects[layer];
    }
    dungeonRandom = Random(seed);
  }

  // A room info for the last shell room (the info's rect is the inside).
  DungeonGenerator::RoomInfo info(RoomType type, bool raised = false) const {
    DungeonGenerator::RoomInfo i;
    i.type = type;
    i.room = 0;
    i.raisedExit = raised ? 1 : 0;
    i.rect = GrowRect(rect, -1);
    return i;
  }

  // The furnisher run straight on the fixture's grid, its objects inserted
  // on their layers.
  void furnishReference(int style, bool furnished, bool raised, int material) {
    const FurnishRequest r = request(style, material, furnished ? 1 : 0, true, raised ? 1 : 0);
    for (const WorldObjectInfo& woi : furnish(r)) generator->insertWorldObject(woi.layer, woi);
  }

  void expectSameAsReference(const std::string& what) {
    EXPECT_TRUE(SameCells(grid(), dungeon->mBlocks)) << what;
    for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
      const auto& want = generator->mObjects[layer];
      const auto& got = dungeon->mObjects[layer];
      ASSERT_EQ(got.size(), want.size()) << what << " layer " << layer;
      for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << what << " layer " << layer << " #" << i;
        EXPECT_EQ(got[i].x, want[i].x) << what;
        EXPECT_EQ(got[i].y, want[i].y) << what;
      }
    }
    EXPECT_EQ(DrawsBetween(random, dungeonRandom), 0) << what;
    EXPECT_EQ(DrawsBetween(dungeonRandom, random), 0) << what;
  }

  Random dungeonRandom;
  std::unique_ptr<DungeonGenerator> dungeon;
};

// The draws made before the furnisher and the flag they give.
using FurnishReplay = std::function<bool(Random&)>;
const FurnishReplay kUnfurnished = [](Random&) { return false; };
const FurnishReplay kFurnished = [](Random&) { return true; };

TEST_F(DungeonDecor, StyleAndFlagsByKindAndRoomType) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  const struct {
    const char* what;
    Kind kind;
    RoomType type;
    std::uint16_t wallAlt;
    bool raised;
    int style;
    FurnishReplay replay;
    int drawsAfter;  // the bunks' and ledges' first draw in a low room
  } cases[] = {
      {"ruins entrance", Kind::Ruins, RoomType::Entrance, 81, false, 6, kUnfurnished, 0},
      {"ruins table", Kind::Ruins, RoomType::Table, 81, false, 7, kFurnished, 0},
      {"ruins merchant, raised exit", Kind::Ruins, RoomType::Merchant, 81, true, 12, kFurnished, 0},
      {"low living room", Kind::Ruins, RoomType::Living, 81, false, 12, kFurnished, 1},
      {"low spike room", Kind::Castle, RoomType::Spikes, 81, false, 13, kFurnished, 1},
      {"castle table", Kind::Castle, RoomType::Table, 81, false, 7, kFurnished, 0},
      {"tomb entrance", Kind::Tomb, RoomType::Entrance, 81, false, 14, kUnfurnished, 0},
      {"tomb chamber", Kind::Tomb, RoomType::TombsChamber, 81, false, 15, kFurnished, 0},
      {"graves", Kind::Tomb, RoomType::Graves, 81, false, 16, kFurnished, 0},
      {"library", Kind::Tomb, RoomType::Library, 81, false, 17, kFurnished, 0},
      {"tomb hidden room", Kind::Tomb, RoomType::Hidden, 81, false, 14,
       [](Random& r) { return r.uniform() >= 0.35; }, 0},
      {"tomb room", Kind::Tomb, RoomType::Room, 81, true, 14, [](Random& r) { return r.uniform() >= 0.35; }, 0},
      {"cathedral hall", Kind::Cathedral, RoomType::Hall, 162, false, 22,
       [](Random& r) { return r.uniform() >= 0.7; }, 0},
  };
  for (const auto& c : cases) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      const std::string what = std::string(c.what) + " seed " + std::to_string(seed);
      reset(seed);
      const int material = c.wallAlt == 162 ? 1 : 0;
      // The low rooms are 4 high inside, too low for bunks or ledges.
      shell(kX, kY, kDecorW, c.drawsAfter > 0 ? 6 : kDecorH, material);
      ASSERT_TRUE(setKind(c.kind));
      dungeon->mWallBlockAlt = c.wallAlt;
      syncDungeon(seed);
      DungeonGenerator::RoomInfo i = info(c.type, c.raised);
      dungeon->DecorateRoom(i);

      const bool furnished = c.replay(random);
      furnishReference(c.style, furnished, c.raised, material);
      for (int k = 0; k < c.drawsAfter; ++k) random.uniform();
      EXPECT_EQ(i.furnishStyle, c.style) << what;
      expectSameAsReference(what);
    }
  }
}

TEST_F(DungeonDecor, CathedralRoomsDrawTheirStyleThenTheFlag) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  bool saw20 = false;
  bool saw21 = false;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    reset(seed);
    shell(kX, kY, kDecorW, kDecorH, 1);
    ASSERT_TRUE(setKind(Kind::Cathedral));
    dungeon->mWallBlockAlt = 162;
    syncDungeon(seed);
    DungeonGenerator::RoomInfo i = info(RoomType::Room);
    dungeon->DecorateRoom(i);

    const int style = random.uniformInt(0, 1) == 0 ? 20 : 21;
    const bool furnished = random.uniform() >= 0.2;
    saw20 |= style == 20;
    saw21 |= style == 21;
    furnishReference(style, furnished, false, 1);
    EXPECT_EQ(i.furnishStyle, style) << seed;
    expectSameAsReference("seed " + std::to_string(seed));
  }
  EXPECT_TRUE(saw20 && saw21);
}

TEST_F(DungeonDecor, OrdinaryRuinRoomsDrawTheFlagOnlyWhereTheNoiseIsAboveZero) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  int drawn = 0;
  int undrawn = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    reset(seed);
    shell(kX, kY, kDecorW, kDecorH);
    ASSERT_TRUE(setKind(Kind::Ruins));
    syncDungeon(seed);
    DungeonGenerator::RoomInfo i = info(seed % 2 == 0 ? RoomType::Hall : RoomType::Room);
    dungeon->DecorateRoom(i);

    // The noise is read at the centre of the inside of the room.
    const double n = random.noise(0.01 * (kX + 1 + (kDecorW - 2) / 2), 0.01 * ((kY - 1) - (kDecorH - 2) / 2), 0.0);
    bool furnished = false;
    if (n > 0.0) {
      furnished = random.uniform() < 0.3;
      ++drawn;
    } else {
      ++undrawn;
    }
    furnishReference(6, furnished, false, 0);
    EXPECT_EQ(i.furnishStyle, 6);
    expectSameAsReference("seed " + std::to_string(seed));
  }
  EXPECT_GT(drawn, 0);
  EXPECT_GT(undrawn, 0);
}

TEST_F(DungeonDecor, AnUnknownWallBlockWarnsAndUsesTheGraystonePalette) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  reset(3);
  shell(kX, kY, kDecorW, kDecorH);
  ASSERT_TRUE(setKind(Kind::Tomb));
  dungeon->mWallBlockAlt = 214;
  syncDungeon(3);
  DungeonGenerator::RoomInfo i = info(RoomType::Library);
  test::LogCapture log;
  dungeon->DecorateRoom(i);
  EXPECT_TRUE(log.contains("DecorateRoom not implemented for block type: 214"));
  furnishReference(17, true, false, 0);
  expectSameAsReference("stone");
}

TEST_F(DungeonDecor, TreasureRoomStyleFollowsTheLastChestBesideItsFeature) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  const auto chest = [](const char* name, int index, RegionPosition position = RegionPosition::NearFeatureWo) {
    RegionWO wo;
    wo.wo = GetResourceID(name);
    wo.position = position;
    wo.positionIndex = index;
    return wo;
  };
  const struct {
    const char* what;
    std::vector<RegionWO> wos;
    int style;
  } cases[] = {
      {"no chest", {}, 11},
      {"wooden", {chest("wo/chest_wooden", 2)}, 8},
      {"iron", {chest("wo/chest_iron", 2)}, 11},
      {"golden", {chest("wo/chest_golden", 2)}, 10},
      {"iron then royal", {chest("wo/chest_iron", 2), chest("wo/chest_royal", 2)}, 9},
      {"royal then another object", {chest("wo/chest_royal", 2), chest("wo/bed", 2)}, 9},
      {"beside another feature", {chest("wo/chest_wooden", 1)}, 11},
      {"placed otherwise", {chest("wo/chest_wooden", 2, RegionPosition::Standard)}, 11},
  };
  for (const auto& c : cases) {
    reset(4);
    shell(kX, kY, kDecorW, kDecorH);
    ASSERT_TRUE(setKind(Kind::Castle));
    region.wos = c.wos;
    syncDungeon(4);
    DungeonGenerator::RoomInfo i = info(RoomType::Treasure);
    i.feature = 2;
    dungeon->DecorateRoom(i);
    EXPECT_EQ(i.furnishStyle, c.style) << c.what;
    furnishReference(c.style, true, false, 0);
    expectSameAsReference(c.what);
  }
}

// The left wall has a doorway over the four rows above the floor.
void OpenLeftDoorway(Array2D<BlockData>& blocks) {
  for (int y = kBottom + 1; y <= kBottom + 4; ++y) blocks.at(kX, y).foreground = Block();
}

TEST_F(DungeonDecor, LivingRoomBunksStandOnTheLowestWallCellAboveTheDoorway) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  const std::uint16_t beam = Fg("WOOD_BEAM");
  ASSERT_EQ(beam, 252);
  // Left: the doorway lifts the bunk to the first wall cell above it. Right:
  // three rows above the floor.
  const int rows[2] = {kBottom + 5, kBottom + 3};
  const int bedX[2] = {kX + 2, kShellRight - 2};
  const int beamX[2] = {kX, kShellRight - 3};
  int bunks = 0;
  int bare = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    reset(seed);
    shell(kX, kY, kDecorW, kDecorH);
    OpenLeftDoorway(grid());
    ASSERT_TRUE(setKind(Kind::Ruins));
    syncDungeon(seed);
    DungeonGenerator::RoomInfo i = info(RoomType::Living);
    dungeon->DecorateRoom(i);
    EXPECT_EQ(i.furnishStyle, 12);

    furnishReference(12, true, false, 0);
    const std::string what = "seed " + std::to_string(seed);
    const bool any = random.uniform() < 0.4;
    bare += !any;
    for (int side = 0; any && side < 2; ++side) {
      if (random.uniform() < 0.5) continue;
      ++bunks;
      // The bed's draw is made even though a beam, having no collision,
      // never carries one.
      for (int x = beamX[side]; x < beamX[side] + 4; ++x) {
        grid().at(x, rows[side]).writeForeground(Block(beam));
      }
      if (random.uniform() < 0.5 && generator->canAttach(bedX[side], rows[side] + 1, 0, -1, 0) &&
          !generator->isLayerOccupied(0, bedX[side], rows[side] + 1)) {
        generator->insertWorldObject(0, MakeWorldObject(GetResourceID("wo/bed"), bedX[side], rows[side] + 1,
                                                        bedX[side], rows[side]));
      }
    }
    expectSameAsReference(what);
  }
  EXPECT_GT(bunks, 1);
  EXPECT_GT(bare, 0);
}

TEST_F(DungeonDecor, SpikeLedgesClimbOverAnOpeningAndCarryBoneSpikes) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  const std::uint16_t planks = Fg("WOOD_PLANKS");
  ASSERT_EQ(planks, 257);
  int ledges = 0;
  int lifted = 0;
  int spikes = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    reset(seed);
    shell(kX, kY, kDecorW, kDecorH);
    OpenLeftDoorway(grid());
    ASSERT_TRUE(setKind(Kind::Ruins));
    syncDungeon(seed);
    DungeonGenerator::RoomInfo i = info(RoomType::Spikes);
    dungeon->DecorateRoom(i);

    furnishReference(13, true, false, 0);
    if (!(random.uniform() < 0.4)) {
      expectSameAsReference("seed " + std::to_string(seed));
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      if (random.uniform() < 0.33) continue;
      int row = random.uniformInt(3, kDecorH - 3) + kY - kDecorH;
      if (row >= kY - 2) continue;
      if (side == 0 && row <= kBottom + 4) {
        row = kBottom + 5;
        ++lifted;
      }
      const int length = random.uniformInt(2, 5);
      const int x0 = side == 0 ? kX : kShellRight - length + 1;
      ++ledges;
      for (int x = x0; x < x0 + length; ++x) grid().at(x, row).writeForeground(Block(planks));
      for (int x = x0; x < x0 + length; ++x) {
        if (!generator->canAttach(x, row + 1, 0, -1, 0) || generator->isLayerOccupied(0, x, row + 1)) continue;
        generator->insertWorldObject(0, MakeWorldObject(GetResourceID("wo/spike_bone"), x, row + 1, x, row));
        ++spikes;
      }
    }
    expectSameAsReference("seed " + std::to_string(seed));
  }
  EXPECT_GT(ledges, 1);
  EXPECT_GT(lifted, 0);
  EXPECT_GT(spikes, 0);
}

// ---- The antechamber ----

class DungeonAntechamber : public DungeonDecor {
 protected:
  // One dungeon room, inside (2, 9) 8 wide and 6 high in dungeon cells,
  // placed at (6, 4): world columns 8..15, rows 8..13, ringed by a graystone
  // shell over stone, with a block standing inside and a doorway in the
  // left wall.
  void SetUp() override {
    DungeonDecor::SetUp();
    shell(kLeft - 1, kTop + 1, kWidth + 2, kHeight + 2);
    grid().at(kLeft + 3, kTop - 2).foreground = FgBlock("GRAYSTONE");
    grid().at(kLeft - 1, kTop - kHeight + 1).foreground = Block();
    grid().at(kLeft - 1, kTop - kHeight + 2).foreground = Block();
    syncDungeon(11);
    dungeon->mDungeonX = 6;
    dungeon->mDungeonY = 4;
    DungeonRoom room;
    room.rect = {kLeft - 6, kTop - 4, kWidth, kHeight};
    room.index = 0;
    dungeon->mDungeon.rooms = {room};
    DungeonGenerator::RoomInfo i;
    i.type = RoomType::TombsAntechamber;
    i.room = 0;
    i.rect = {kLeft, kTop, kWidth, kHeight};
    i.furnishStyle = -7;
    dungeon->mRoomInfos = {i};
  }

  static constexpr int kLeft = 8;
  static constexpr int kTop = 13;
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 6;
};

TEST_F(DungeonAntechamber, GoldWallsEmptyInsideAndTwoJarsOnTheFloor) {
  const Array2D<BlockData> before = dungeon->mBlocks;
  dungeon->decorateAntechamber(dungeon->mDungeon.rooms[0]);
  const Array2D<BlockData>& after = dungeon->mBlocks;
  const std::uint16_t gold = Fg("GOLD_BLOCK");
  const std::uint16_t goldWall = Wall("GOLD_WALL");
  ASSERT_EQ(gold, 73);
  ASSERT_EQ(goldWall, 32);
  const int bottom = kTop - kHeight;  // the floor row of the ring
  for (int x = 0; x < kGridWidth; ++x) {
    for (int y = 0; y < kGridHeight; ++y) {
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      const bool ring = x >= kLeft - 1 && x <= kLeft + kWidth && y >= bottom && y <= kTop + 1;
      if (!ring) {
        EXPECT_EQ(after.at(x, y).background, before.at(x, y).background) << at;
        EXPECT_EQ(after.at(x, y).foreground, before.at(x, y).foreground) << at;
        continue;
      }
      EXPECT_EQ(after.at(x, y).background, Block(goldWall)) << at;
      const bool side = x == kLeft - 1 || x == kLeft + kWidth;
      if (y == bottom || y == kTop + 1) {
        EXPECT_EQ(after.at(x, y).foreground, before.at(x, y).foreground) << at;
      } else if (side) {
        const Block want = before.at(x, y).foreground == Block() ? Block() : Block(gold);
        EXPECT_EQ(after.at(x, y).foreground, want) << at;
      } else {
        EXPECT_EQ(after.at(x, y).foreground, Block()) << at;
      }
    }
  }
  // Each jar shuffles the floor of the lower half anew and takes the first
  // cell; a second jar on the first one's cell is not placed.
  const std::vector<sf::Vector2<int>> floor =
      FindFloorPositions(after, {kLeft + 1, kTop - kHeight / 2, kWidth - 1, kHeight / 2 + 2}, false);
  ASSERT_EQ(floor.size(), static_cast<std::size_t>(kWidth - 1));
  Random replay(11);
  std::vector<sf::Vector2<int>> want;
  for (int jar = 0; jar < 2; ++jar) {
    std::vector<sf::Vector2<int>> shuffled = floor;
    replay.shuffle(shuffled);
    if (want.empty() || want.front() != shuffled.front()) want.push_back(shuffled.front());
  }
  const std::vector<WorldObjectInfo> jars = OfType(dungeon->mObjects[0], "wo/golden_jar");
  ASSERT_EQ(jars.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(jars[i].x, want[i].x);
    EXPECT_EQ(jars[i].y, bottom + 1);
    EXPECT_EQ(jars[i].y, want[i].y);
  }
  EXPECT_EQ(DrawsBetween(replay, dungeonRandom), 0);
}

TEST_F(DungeonAntechamber, NoFloorMeansNoJarAndNoDraw) {
  for (int x = 0; x < kGridWidth; ++x) {
    for (int y = 0; y <= kTop - kHeight; ++y) dungeon->mBlocks.at(x, y).foreground = Block();
  }
  const Random drawn = dungeonRandom;
  dungeon->decorateAntechamber(dungeon->mDungeon.rooms[0]);
  EXPECT_EQ(DrawsBetween(drawn, dungeonRandom), 0);
  EXPECT_TRUE(dungeon->mObjects[0].empty());
}

TEST_F(DungeonAntechamber, ATombDecoratesItWithoutAFurnishingStyle) {
  if (!kindsBuilt()) GTEST_SKIP() << "the dungeon kinds are not told apart in this tree";
  ASSERT_TRUE(setKind(Kind::Tomb));
  DungeonGenerator::RoomInfo& i = dungeon->mRoomInfos[0];
  dungeon->DecorateRoom(i);
  EXPECT_EQ(i.furnishStyle, -7);
  EXPECT_EQ(dungeon->mBlocks.at(kLeft, kTop).background.type, Wall("GOLD_WALL"));
  EXPECT_FALSE(OfType(dungeon->mObjects[0], "wo/golden_jar").empty());
}

using DungeonAntechamberDeathTest = DungeonAntechamber;

TEST_F(DungeonAntechamberDeathTest, OnlyAnAntechamberIsDressedSo) {
  dungeon->mRoomInfos[0].type = RoomType::TombsChamber;
  EXPECT_DEATH(test::DiesByFatal([&] { dungeon->decorateAntechamber(dungeon->mDungeon.rooms[0]); }),
               "Check failed: \\(uRoom.type == RoomType::TombsAntechamber\\): ");
}

}  // namespace
}  // namespace tq
