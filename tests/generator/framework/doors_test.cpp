// Internal doors and checkpoints: the window a door candidate is judged by,
// the growing search round the planned cell, the fallback cells, the door
// and checkpoint records and what placing a door clears. A headless core over
// the game's block table, with a few world-object types and sprites of the
// test's own whose spans are known.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/gameseed.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;
using test::TestPackage;

constexpr int kGrid = 32;
const sf::Vector2<int> kNone(0, 0);

// A sprite whose collision rectangle, in pixels relative to its origin, is
// {left, top, width, height}.
SpriteDbFile::Map Sprite(const char* name, std::int16_t left, std::int16_t top, std::int16_t width,
                         std::int16_t height) {
  SpriteDbFile::Map map = test::Map(name, {test::Mode("wrld", {test::Frame(0, 0, 16, 32)})});
  map.header.colRect = {left, top, width, height};
  return map;
}

class Doors : public test::ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    p.add("wo", "wo/egg", R"({"name": "Egg", "sprite": "sprite/t/small"})");
    // The door search's probe: one column, the anchor row and three above.
    p.add("wo", "wo/door_internal",
          R"({"name": "Door", "type": "idoor", "grounded": true, "requires_wall": true,
              "sprite": "sprite/wo/door_internal_cathedral"})");
    p.add("wo", "wo/door_open", R"({"name": "Arch", "type": "idoor", "sprite": "sprite/wo/door_internal_cathedral"})");
    p.add("wo", "wo/checkpoint",
          R"({"name": "Checkpoint", "type": "checkpoint", "att": "normal", "sprite": "sprite/t/small"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(Sprite("sprite/wo/door_internal_cathedral", -4, -35, 8, 32));
    sprites.maps.push_back(Sprite("sprite/wo/door_internal_locked", -4, -35, 8, 32));
    // Standing: the anchor cell and the one above.
    sprites.maps.push_back(Sprite("sprite/t/small", -4, -15, 8, 16));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }

  void SetUp() override {
    ToolkitTest::SetUp();
    front = std::make_unique<WorldGenerator>(region);
    gen = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    gen->mBlocks.resize(kGrid, kGrid, BlockData());
    for (Array2D<int>& grid : gen->mObjectGrids) grid.resize(kGrid, kGrid, -1);
    gen->mBounds = sf::IntRect(kWorldFrame, kWorldFrame + kGrid, kGrid, kGrid);
  }

  void fill(int left, int bottom, int right, int top, const char* name) {
    for (int x = left; x <= right; ++x)
      for (int y = bottom; y <= top; ++y) gen->mBlocks.at(x, y).foreground = FgBlock(name);
  }
  void floorRow(int y, const char* name = "STONE") { fill(0, y, kGrid - 1, y, name); }

  // By default a house door: that position never resolves, so the search
  // starts from the middle of the grid.
  static RegionDoor Door(const char* wo, RegionPosition position = RegionPosition::House, int index = 0) {
    RegionDoor door;
    door.wo = GetResourceID(wo);
    door.position = position;
    door.positionIndex = index;
    return door;
  }

  // Every layer-3 door record, by door index.
  std::vector<sf::Vector2<int>> doorCells() {
    std::vector<sf::Vector2<int>> cells;
    for (const DoorInfo& info : gen->collectDoorInfo()) cells.push_back({info.record->x, info.record->y});
    return cells;
  }

  Region region = MakeRegion(RegionType::Town, 5);
  Random random{11};
  std::unique_ptr<WorldGenerator> front;
  std::unique_ptr<ScriptedGenerator> gen;
};

// An object of layer `layer` covering its own cell.
WorldObjectInfo Egg(int x, int y, int layer) {
  WorldObjectInfo woi;
  woi.kind = WorldObjectType::WorldObject;
  woi.type = GetResourceID("wo/egg");
  woi.x = x, woi.y = y, woi.layer = layer;
  woi.spanX = 0, woi.spanY = 1, woi.spanWidth = 1, woi.spanHeight = 1;
  return woi;
}

DoorFlags Flags(bool floor, bool background, bool open) { return {floor, background, open, false}; }

TEST_F(Doors, TheWindowRoundACandidateDecidesWhetherADoorFits) {
  // The candidate is (16, 16): its window is columns 14 to 18, rows 15 to 19,
  // with row 15 below the door.
  struct Case {
    const char* what;
    const char* below;  // row 15, columns 14 to 18: # stone, = platform, H ladder, . air
    int blocks;         // cells of columns 14 and 18, rows 16 up, that get `block`
    const char* block;
    int walls;  // the first cells of the window, column by column, that get a back wall
    DoorFlags flags;
    bool fits;
  };
  const Case cases[] = {
      {"17 of 25 cells free", "#####", 3, "STONE", 0, {}, true},
      {"16 free cells are too few", "#####", 4, "STONE", 0, {}, false},
      {"blocks without collision leave room", "#####", 8, "ICE_STALACTITE", 0, {}, true},
      {"back wall: 6 bare cells pass", ".....", 0, "", 19, Flags(false, true, false), true},
      {"back wall: 7 bare cells fail", ".....", 0, "", 18, Flags(false, true, false), false},
      {"open space: 20 bare cells pass", ".....", 0, "", 5, Flags(false, false, true), true},
      {"open space: 19 bare cells fail", ".....", 0, "", 6, Flags(false, false, true), false},
      {"floor: two solid cells", "#...#", 0, "", 0, Flags(true, false, false), true},
      {"floor: one is too few", "..#..", 0, "", 0, Flags(true, false, false), false},
      {"floor: platforms carry", ".=.=.", 0, "", 0, Flags(true, false, false), true},
      {"floor: ladders do not", "H.#.H", 0, "", 0, Flags(true, false, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gen->mBlocks.resize(kGrid, kGrid, BlockData());
    for (int i = 0; i < 5; ++i) {
      const char glyph = c.below[i];
      if (glyph != '.') fill(14 + i, 15, 14 + i, 15, glyph == '#' ? "STONE" : glyph == '=' ? "GRAYSTONE_LEDGE" : "LADDER");
    }
    for (int i = 0; i < c.blocks; ++i) fill(i < 4 ? 14 : 18, 16 + i % 4, i < 4 ? 14 : 18, 16 + i % 4, c.block);
    for (int i = 0; i < c.walls; ++i) gen->mBlocks.at(14 + i / 5, 15 + i % 5).background = Block(Wall("BASALT_WALL"));

    EXPECT_EQ(gen->findInternalDoorPosition(1, c.flags, 16, 16), c.fits ? sf::Vector2<int>(16, 16) : kNone);
  }
}

TEST_F(Doors, WindowCellsOffTheGridAreFreeAndBare) {
  // At column 0 the columns -2 and -1 lie off the grid: 10 cells. Of the 15
  // on it, 8 hold stone, so only with the 10 is the window free enough (17),
  // and only with them is it open (25 bare cells, 15 on the grid).
  fill(0, 15, 2, 15, "STONE");
  fill(2, 16, 2, 19, "STONE");
  fill(1, 16, 1, 16, "STONE");
  EXPECT_EQ(gen->findInternalDoorPosition(1, Flags(false, false, true), 0, 16), sf::Vector2<int>(0, 16));
  EXPECT_EQ(gen->findInternalDoorPosition(1, Flags(false, true, false), 0, 16), kNone);
}

TEST_F(Doors, TheSearchGrowsFromThePlannedCell) {
  // A floor under row 16, nothing else; objects of layer 0 keep doors off the
  // cells they stand on.
  floorRow(15);
  gen->insertWorldObject(0, Egg(16, 16, 0));
  // Radius 1 tries the planned cell alone.
  EXPECT_EQ(gen->findInternalDoorPosition(1, {}, 16, 16), kNone);
  // Radius 2 adds the supported cells of columns 15 and 16, rows 16 and 17.
  EXPECT_EQ(gen->findInternalDoorPosition(2, {}, 16, 16), sf::Vector2<int>(15, 16));

  // With (15, 16) taken as well, column 17 is not searched until radius 3.
  gen->insertWorldObject(0, Egg(15, 16, 0));
  EXPECT_EQ(gen->findInternalDoorPosition(2, {}, 16, 16), kNone);
  const sf::Vector2<int> found = gen->findInternalDoorPosition(3, {}, 16, 16);
  EXPECT_TRUE(found == sf::Vector2<int>(14, 16) || found == sf::Vector2<int>(17, 16)) << found.x << "," << found.y;

  // A door of layer 3 blocks the cells its record covers (placing it cleared
  // the two objects).
  gen->addDoor(Door("wo/door_open"), 0, 16, 16);
  EXPECT_EQ(gen->findInternalDoorPosition(1, {}, 16, 16), kNone);
  EXPECT_EQ(gen->findInternalDoorPosition(1, {}, 15, 16), sf::Vector2<int>(15, 16));
}

TEST_F(Doors, DoorsAreSearchedFromTheMiddleAsTheirTypesAsk) {
  // A floor and no back wall anywhere: the door that needs a wall finds no
  // cell and falls back to the middle; the others settle beside it. A door
  // whose type is unknown asks for nothing.
  floorRow(15);
  region.doors = {Door("wo/door_internal"), Door("wo/door_open"), Door("wo/no_such_door")};
  test::LogCapture log;
  gen->placeDoors();

  const std::vector<sf::Vector2<int>> cells = doorCells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], sf::Vector2<int>(16, 16));
  EXPECT_EQ(cells[1], sf::Vector2<int>(15, 16));
  EXPECT_TRUE(cells[2] == sf::Vector2<int>(14, 16) || cells[2] == sf::Vector2<int>(17, 16));
  EXPECT_EQ(log.count("Couldn't find good position for door 0"), 1);
  EXPECT_FALSE(log.contains("Couldn't find good position for door 1"));
  EXPECT_FALSE(log.contains("Couldn't find good position for door 2"));
  // The reasons are told once, by the eleventh attempt.
  EXPECT_EQ(log.count("Door requires background!"), 1);
  EXPECT_FALSE(log.contains("Door requires floor!"));
  EXPECT_TRUE(gen->mInternalDoorsCreated);
}

// The four numbers every position resolution starts with.
struct Offsets {
  int dy, dx;
};
Offsets DrawOffsets(Random& r) {
  Offsets o{};
  o.dy = r.uniformInt(-1, 3);
  o.dx = r.uniformInt(-4, 4);
  r.uniformInt(-1, 1);
  r.uniformInt(-1, 1);
  return o;
}

TEST_F(Doors, DoorsStandAtTheirResolvedPlannedCells) {
  // Open air with no back wall: the first try, the planned cell alone, fits
  // every door, so each resolution's four numbers are all that is drawn.
  SerialisedFeature decoy;  // index 0: a door near feature 1 must not use it
  decoy.cell = {2, 2};
  SerialisedFeature own;
  own.cell = {20, 12};
  SerialisedFeature marked;
  marked.kind = 2;
  marked.doorCell = {26, 22};
  gen->mFeatures = {decoy, own, marked};

  const struct {
    const char* what;
    RegionPosition position;
    sf::Vector2i offset;
    int index;
    std::function<sf::Vector2<int>(const Offsets&)> expected;
  } cases[] = {
      {"absolute", RegionPosition::Absolute, {5, 9}, 0, [](const Offsets&) { return sf::Vector2<int>(5, 9); }},
      {"near a feature", RegionPosition::NearFeature, {0, 0}, 1,
       [](const Offsets& o) { return sf::Vector2<int>(20 + o.dx, 12 + o.dy); }},
      {"a feature's door", RegionPosition::NearFeatureDoor, {0, 0}, 2,
       [](const Offsets&) { return sf::Vector2<int>(26, 22); }},
  };
  Random reference{11};
  std::vector<sf::Vector2<int>> expected;
  for (const auto& c : cases) {
    RegionDoor door = Door("wo/door_open", c.position, c.index);
    door.positionOffset = c.offset;
    region.doors.push_back(door);
    expected.push_back(c.expected(DrawOffsets(reference)));
  }
  test::LogCapture log;
  gen->placeDoors();

  const std::vector<sf::Vector2<int>> cells = doorCells();
  ASSERT_EQ(cells.size(), std::size(cases));
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i], expected[i]) << cases[i].what;
  EXPECT_EQ(random.state, reference.state);
  EXPECT_FALSE(log.contains("Couldn't find good position for door"));
}

TEST_F(Doors, OpenSpaceIsAskedForLongerWhereTheGeneratorDoesNotKnowThePosition) {
  // Back walls everywhere but columns 21 to 25. A door planned at (16, 16)
  // that must have open space first finds it at (22, 16), whose window has
  // 20 bare cells; one that need not takes its planned cell on the second try.
  struct Supporting : ScriptedGenerator {
    using ScriptedGenerator::ScriptedGenerator;
    bool supportsPosition(RegionPosition) override { return true; }
  };
  for (const bool supports : {false, true}) {
    SCOPED_TRACE(supports ? "known position" : "unknown position");
    Supporting supporting(front.get(), &random, nullptr);
    std::unique_ptr<ScriptedGenerator> plain;
    ScriptedGenerator* g = &supporting;
    if (!supports) g = (plain = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr)).get();
    g->mBlocks.resize(kGrid, kGrid, BlockData());
    for (Array2D<int>& grid : g->mObjectGrids) grid.resize(kGrid, kGrid, -1);
    for (int x = 0; x < kGrid; ++x) {
      for (int y = 0; y < kGrid; ++y) {
        if (x < 21 || x > 25) g->mBlocks.at(x, y).background = Block(Wall("BASALT_WALL"));
      }
      g->mBlocks.at(x, 15).foreground = FgBlock("STONE");
    }
    RegionDoor door = Door("wo/door_open", RegionPosition::Absolute);
    door.positionOffset = {16, 16};
    region.doors = {door};
    g->placeDoors();

    const std::vector<DoorInfo> placed = g->collectDoorInfo();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(sf::Vector2<int>(placed[0].record->x, placed[0].record->y),
              supports ? sf::Vector2<int>(16, 16) : sf::Vector2<int>(22, 16));
  }
}

TEST_F(Doors, DoorsWithNowhereToGoStandFourCellsApartRightOfTheMiddle) {
  // Solid rock. The rooms the first two clear would hold a door that needs
  // no back wall, so the third needs one.
  fill(0, 0, kGrid - 1, kGrid - 1, "STONE");
  region.doors = {Door("wo/door_open"), Door("wo/door_open"), Door("wo/door_internal")};
  test::LogCapture log;
  gen->placeDoors();

  const std::vector<sf::Vector2<int>> expected = {{16, 16}, {20, 16}, {24, 16}};
  EXPECT_EQ(doorCells(), expected);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(log.count("Couldn't find good position for door " + std::to_string(i)), 1);
  // Each cleared its room: columns x - 2 to x + 2, rows y to y + 4.
  for (int x = 14; x <= 26; ++x) {
    for (int y = 16; y <= 20; ++y) EXPECT_TRUE(gen->mBlocks.at(x, y).empty()) << x << "," << y;
    EXPECT_FALSE(gen->mBlocks.at(x, 15).empty()) << x;
    EXPECT_FALSE(gen->mBlocks.at(x, 21).empty()) << x;
  }
  EXPECT_FALSE(gen->mBlocks.at(13, 16).empty());
  EXPECT_FALSE(gen->mBlocks.at(27, 16).empty());
}

TEST_F(Doors, DoorRecordsCarryTheirDoorAndLockedOnesTheirKey) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "open");
    gen->mObjects[3].clear();
    RegionDoor door = Door("wo/door_open");
    door.name = "To the Crypt";
    door.woSprite = GetResourceID("sprite/wo/door_internal_cathedral");
    door.toRegion = 7;
    door.toRegionDoor = 2;
    door.locked = locked;
    door.key = GetResourceID("item/crypt_key");
    gen->addDoor(door, 3, 10, 10);

    ASSERT_EQ(gen->mObjects[3].size(), 1u);
    const WorldObjectInfo& record = gen->mObjects[3][0];
    EXPECT_EQ(record.kind, WorldObjectType::WorldObject);
    EXPECT_EQ(record.type, door.wo);
    EXPECT_EQ(record.sprite, door.woSprite);
    EXPECT_EQ(sf::Vector2<int>(record.x, record.y), sf::Vector2<int>(10, 10));
    EXPECT_EQ(record.text, "To the Crypt");
    EXPECT_EQ(record.layer, 3);
    EXPECT_TRUE(record.isDoor);
    EXPECT_EQ(record.doorIndex, 3);
    EXPECT_EQ(record.toRegion, 7);
    EXPECT_EQ(record.toRegionDoor, 2);
    EXPECT_EQ(record.locked, locked);
    EXPECT_EQ(record.keyItem, locked ? door.key : ResourceID());
    EXPECT_EQ(record.lockedSprite, locked ? GetResourceID("sprite/wo/door_internal_locked") : ResourceID());
  }
}

TEST_F(Doors, PlacingADoorClearsItsRoomOfBlocksAndLowerLayerObjects) {
  fill(0, 0, kGrid - 1, kGrid - 1, "STONE");
  fill(12, 14, 12, 14, "MOSS_COVER");  // covers stay
  for (int layer = 0; layer < 4; ++layer) gen->insertWorldObject(layer, Egg(9, 13, layer));
  gen->insertWorldObject(0, Egg(13, 10, 0));  // just outside

  gen->addDoor(Door("wo/door_open"), 0, 10, 10);

  for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(gen->mObjects[layer][0].kind, WorldObjectType::Removed) << layer;
  EXPECT_EQ(gen->mObjects[0][1].kind, WorldObjectType::WorldObject);
  EXPECT_EQ(gen->mObjects[3][0].kind, WorldObjectType::WorldObject);
  for (int x = 8; x <= 12; ++x) {
    for (int y = 10; y <= 14; ++y) {
      if (x == 12 && y == 14) continue;
      EXPECT_TRUE(gen->mBlocks.at(x, y).empty()) << x << "," << y;
    }
  }
  EXPECT_EQ(gen->mBlocks.at(12, 14).foreground, FgBlock("MOSS_COVER"));
  EXPECT_FALSE(gen->mBlocks.at(10, 9).empty());
  EXPECT_FALSE(gen->mBlocks.at(10, 15).empty());
  EXPECT_FALSE(gen->mBlocks.at(7, 10).empty());
  EXPECT_FALSE(gen->mBlocks.at(13, 10).empty());
}

TEST_F(Doors, DoorsPlacedForAFeatureGiveItTheirCell) {
  floorRow(15);
  gen->mFeatures.resize(2);
  gen->mFeatures[0].doorCell = {-7, -7};
  region.doors = {Door("wo/door_open", RegionPosition::NearFeatureDoor, 1),
                  Door("wo/door_open", RegionPosition::NearFeatureDoor, 5),  // no such feature
                  Door("wo/door_open", RegionPosition::House, 0)};           // not for a feature
  gen->placeDoors();

  const std::vector<DoorInfo> doors = gen->collectDoorInfo();
  ASSERT_EQ(doors.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(doors[i].record->doorIndex, i);
    EXPECT_EQ(doors[i].door.positionIndex, region.doors[i].positionIndex);
  }
  EXPECT_EQ(gen->mFeatures[1].doorCell, sf::Vector2<int>(doors[0].record->x, doors[0].record->y));
  EXPECT_EQ(gen->mFeatures[0].doorCell, sf::Vector2<int>(-7, -7));
}

TEST_F(Doors, CheckpointsAreNumberedAndNamed) {
  floorRow(15);
  const std::string longName(200, 'n');
  struct Case {
    std::string name;
    int x;
    std::string recorded;  // the record's name
    std::string listed;    // the region's entry
  };
  const Case cases[] = {
      {"", 8, "The Test Meadow", "The Test Meadow"},
      {"Old Well", 16, "Old Well", "Old Well"},
      {longName, 24, longName, longName.substr(0, 127)},
  };
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(gen->tryPlaceCheckpoint(c.name, c.x, 16, sf::IntRect())) << i;
    const WorldObjectInfo& record = gen->mObjects[3].back();
    EXPECT_EQ(record.type, GetResourceID("wo/checkpoint"));
    EXPECT_EQ(record.layer, 3);
    EXPECT_EQ(record.checkpointIndex, i);
    EXPECT_FALSE(record.checkpointFlag);
    EXPECT_FALSE(record.locked);
    EXPECT_EQ(record.name, c.recorded);
    EXPECT_EQ(gen->mCheckpointCount, i + 1);
    ASSERT_EQ(region.checkpoints.size(), static_cast<std::size_t>(i + 1));
    const RegionCheckPoint& entry = region.checkpoints.back();
    EXPECT_EQ(entry.checkpointValue, i);
    EXPECT_FALSE(entry.hasName);
    EXPECT_EQ(std::string(entry.checkpointName), c.listed);
  }
}

TEST_F(Doors, AGameSeedModifierLocksNewCheckpoints) {
  floorRow(15);
  SetGameSeedSourceForTests([] {
    GameSeed seed;
    seed.addModifier(4);
    return seed;
  });
  const bool placed = gen->tryPlaceCheckpoint("Gate", 8, 16, sf::IntRect());
  SetGameSeedSourceForTests(nullptr);
  ASSERT_TRUE(placed);
  EXPECT_TRUE(gen->mObjects[3].back().locked);
}

TEST_F(Doors, CheckpointsArePlacedNearTheirResolvedPositions) {
  floorRow(15);
  gen->mDoorPositions = {{24, 16}, {0, 0}};
  Random reference{11};

  // A position that does not resolve is never tried: ten resolutions of four
  // numbers each and nothing more, and no number is used up.
  test::LogCapture log;
  EXPECT_FALSE(gen->addCheckpoint(RegionPosition::NearDoor, 1, "Gate", 0, 0, sf::IntRect()));
  for (int i = 0; i < 10; ++i) DrawOffsets(reference);
  EXPECT_EQ(random.state, reference.state);
  EXPECT_EQ(log.count("Couldn't add checkpoint!"), 1);
  EXPECT_EQ(gen->mCheckpointCount, 0);

  const struct {
    const char* what;
    RegionPosition type;
    int nearIndex;
    std::string name;
    int x;
    sf::IntRect area;
    std::string named;
    int left, right;  // the columns it may land in, on the floor
  } cases[] = {
      // Default area: columns 4 to 27.
      {"near a door", RegionPosition::NearDoor, 0, "", 0, sf::IntRect(), "The Test Meadow", 11, 27},
      {"absolute", RegionPosition::Absolute, 0, "Old Well", 8, sf::IntRect(), "Old Well", 8, 8},
      {"absolute, held inside its area", RegionPosition::Absolute, 0, "Far Well", 8, sf::IntRect(20, 31, 6, 32),
       "Far Well", 20, 25},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(gen->addCheckpoint(c.type, c.nearIndex, c.name, c.x, 16, c.area));
    const WorldObjectInfo& record = gen->mObjects[3].back();
    EXPECT_EQ(record.type, GetResourceID("wo/checkpoint"));
    EXPECT_EQ(record.layer, 3);
    EXPECT_EQ(record.y, 16);
    EXPECT_GE(record.x, c.left);
    EXPECT_LE(record.x, c.right);
    EXPECT_EQ(record.checkpointIndex, i);
    EXPECT_EQ(record.name, c.named);
    EXPECT_EQ(gen->mCheckpointCount, i + 1);
    ASSERT_EQ(region.checkpoints.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(region.checkpoints.back().checkpointValue, i);
    EXPECT_EQ(std::string(region.checkpoints.back().checkpointName), c.named);
  }
}

TEST_F(Doors, ACheckpointStaysFourCellsInsideTheBoundsUnlessGivenAnArea) {
  // Ground only in columns 0 to 3: outside the bounds less 4 on each side.
  fill(0, 15, 3, 15, "STONE");
  test::LogCapture log;
  EXPECT_FALSE(gen->tryPlaceCheckpoint("Ledge", 2, 16, sf::IntRect()));
  EXPECT_TRUE(region.checkpoints.empty());
  EXPECT_EQ(gen->mCheckpointCount, 0);
  EXPECT_TRUE(gen->mObjects[3].empty());
  EXPECT_TRUE(log.lines().empty());  // a failed try says nothing

  EXPECT_TRUE(gen->tryPlaceCheckpoint("Ledge", 2, 16, sf::IntRect(0, kGrid - 1, kGrid, kGrid)));
  EXPECT_EQ(region.checkpoints.size(), 1u);
}

TEST_F(Doors, ACheckpointThatFindsNoPlaceIsDroppedWithAWarning) {
  // Nothing to stand on anywhere.
  test::LogCapture log;
  EXPECT_FALSE(gen->addCheckpoint(RegionPosition::Absolute, 0, "Void", 16, 16, sf::IntRect()));
  EXPECT_EQ(log.count("Couldn't add checkpoint!"), 1);
  EXPECT_TRUE(region.checkpoints.empty());
  EXPECT_EQ(gen->mCheckpointCount, 0);
}

}  // namespace
}  // namespace tq
