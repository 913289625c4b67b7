// The dungeon's passages dressed by hand-made layouts over solid stone: the
// side doors by dungeon kind and what keeps a doorway without one, ladders
// or cleared holes under floor openings with their platforms, and the trap
// doors of ruins.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "generator/support/dungeon_fixture.h"
#include "generator/support/generator_fixture.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using Kind = test::DungeonKind;

const char* const kIronDoors[] = {"wo/door_iron", "wo/door_iron_fancy", "wo/door_gold"};
const char* const kWoodenDoors[] = {"wo/door_wooden", "wo/door_wooden_barricade", "wo/door_wooden_old"};

// Dungeon cell (0, 0) lies at block (100, 100).
constexpr int kOrigin = 100;

class DungeonDoors : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    for (const char* name : kIronDoors) p.add("wo", name, R"({"name": "Door", "sprite": "sprite/t/door"})");
    for (const char* name : kWoodenDoors) p.add("wo", name, R"({"name": "Door", "sprite": "sprite/t/door"})");
    p.add("wo", "wo/trap_door", R"({"name": "Trap door", "sprite": "sprite/t/hatch"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/t/door", 8, 32));
    sprites.maps.push_back(test::StandingSprite("sprite/t/hatch", 8, 8));
    p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  }

  void SetUp() override {
    test::ToolkitTest::SetUp();
    if (HasFatalFailure()) return;
    stone = Fg("STONE");
    graystone = Fg("GRAYSTONE");
  }

  // A generator of the kind seeded with seed, over solid stone with a
  // 16 x 16 dungeon grid of no rooms. False while the generator cannot tell
  // the kinds apart yet.
  bool make(Kind kind, std::uint32_t seed) {
    mGenerator.reset();
    mFront.reset();
    mRegion = test::DungeonKindRegion(kind, seed);
    mFront = std::make_unique<WorldGenerator>(mRegion);
    mGenerator = std::make_unique<DungeonGenerator>(mFront.get(), &mFront->random());
    DungeonGenerator& g = *mGenerator;
    g.resetForAttempt();
    for (int x = 0; x < g.mBlocks.width(); ++x) {
      for (int y = 0; y < g.mBlocks.height(); ++y) g.mBlocks.at(x, y).writeForeground(Block(stone));
    }
    g.mDungeonX = kOrigin;
    g.mDungeonY = kOrigin;
    g.mDungeon.roomIds.resize(16, 16, -1);
    g.mDungeon.rooms.clear();
    g.mDungeon.doors.clear();
    return test::IsDungeonKind(g, kind);
  }
  DungeonGenerator& g() { return *mGenerator; }

  // A room of the kind over dungeon cells (x0..x1, y0..y1).
  void room(int x0, int x1, int y0, int y1, int kind) {
    DungeonRoom r;
    r.kind = kind;
    r.rect = sf::IntRect(x0, y1, x1 - x0 + 1, y1 - y0 + 1);
    const int id = static_cast<int>(g().mDungeon.rooms.size());
    g().mDungeon.rooms.push_back(r);
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) g().mDungeon.roomIds.at(x, y) = id;
    }
  }
  void door(int x, int y, bool inWall) { g().mDungeon.doors.push_back({static_cast<std::uint8_t>(inWall), x, y}); }
  void fill(int x0, int x1, int y0, int y1, std::uint16_t block, std::uint16_t wall = 0) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        g().mBlocks.at(x, y).writeForeground(Block(block));
        g().mBlocks.at(x, y).writeBackground(Block(wall));
      }
    }
  }
  Random& random() { return mFront->random(); }
  const WorldObjectInfo* onlyObject() const {
    const auto& layer = mGenerator->mObjects[0];
    return layer.size() == 1 ? &layer[0] : nullptr;
  }

  // A side door at dungeon cell (5, 5) between rooms left and right of it.
  void sideDoor(int leftKind, int rightKind) {
    if (leftKind >= 0) room(2, 4, 5, 8, leftKind);
    if (rightKind >= 0) room(6, 8, 5, 8, rightKind);
    door(5, 5, true);
  }

  // A floor opening at dungeon cell (5, 8): graystone on both sides of it,
  // air above, and below a shaft of `run` air cells over bluestone wall
  // belonging to a room of roomKind (-1: no room).
  void floorOpening(int run, int roomKind) {
    const int wx = kOrigin + 5;
    const int wy = kOrigin + 8;
    fill(wx - 3, wx + 3, wy + 1, wy + 4, 0);
    fill(wx - 1, wx + 1, wy, wy, graystone);
    fill(wx, wx, wy, wy, 0);
    if (run > 0) fill(wx - 3, wx + 3, wy - run, wy - 1, 0, 12);
    if (roomKind >= 0) room(2, 8, 2, 7, roomKind);
    door(5, 8, false);
  }

  std::uint16_t stone = 0;
  std::uint16_t graystone = 0;
  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
  std::unique_ptr<DungeonGenerator> mGenerator;
};

#define MAKE_OR_SKIP(kind, seed) \
  if (!make(kind, seed)) GTEST_SKIP() << "the dungeon kinds are not told apart in this build"

TEST_F(DungeonDoors, SideDoorsComeFromTheKindsTable) {
  struct Case {
    Kind kind;
    const char* const* table;
  };
  for (const Case c : {Case{Kind::Tomb, kIronDoors}, Case{Kind::Castle, kIronDoors}, Case{Kind::Ruins, kWoodenDoors},
                       Case{Kind::Cathedral, kWoodenDoors}}) {
    std::set<std::string> seen;
    std::set<std::pair<bool, int>> states;
    int doors = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
      MAKE_OR_SKIP(c.kind, seed);
      sideDoor(kRoomIntact, kRoomIntact);
      g().placeRoomDoors();
      const int wx = kOrigin + 5;
      const int wy = kOrigin + 5;
      // The 3 x 4 doorway is open whether a door stands in it or not.
      for (int x = wx - 1; x <= wx + 1; ++x) {
        for (int y = wy; y <= wy + 3; ++y) ASSERT_TRUE(g().mBlocks.at(x, y).empty()) << x << "," << y;
      }
      EXPECT_EQ(g().mBlocks.at(wx, wy - 1).foreground, Block(stone));
      const WorldObjectInfo* d = onlyObject();
      if (d == nullptr) continue;
      ++doors;
      seen.insert(GetResourceName(d->type));
      states.insert({d->openAtStart, d->openLeft});
      EXPECT_EQ(d->kind, WorldObjectType::WorldObject);
      EXPECT_EQ(sf::Vector2i(d->x, d->y), sf::Vector2i(wx, wy));
      EXPECT_EQ(sf::Vector2i(d->attachX, d->attachY), sf::Vector2i(wx, wy - 1));
    }
    // Three in four doorways get a door; every door of the table turns up,
    // and doors start open or shut, either way.
    EXPECT_GT(doors, 120);
    EXPECT_LT(doors, 180);
    EXPECT_EQ(seen, std::set<std::string>(c.table, c.table + 3));
    EXPECT_EQ(states.size(), 4u);
  }
}

TEST_F(DungeonDoors, DoorwayWithoutDoorStillDrawsItsChance) {
  // Each case leaves an open doorway and no door. The call draws the
  // dungeon's door (one draw; a tomb has no ladder draw) and the doorway's
  // chance, nothing more.
  struct Case {
    const char* what;
    int left;
    int right;
    bool noFloor;
    bool noLintel;
  };
  const Case cases[] = {
      {"no room on the right", kRoomIntact, -1, false, false},
      {"a ruined room on the left", kRoomRuined, kRoomIntact, false, false},
      {"no floor under the doorway", kRoomIntact, kRoomIntact, true, false},
      {"no lintel over the doorway", kRoomIntact, kRoomIntact, false, true},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      MAKE_OR_SKIP(Kind::Tomb, seed);
      sideDoor(c.left, c.right);
      if (c.noFloor) fill(kOrigin + 5, kOrigin + 5, kOrigin + 4, kOrigin + 4, 0);
      if (c.noLintel) fill(kOrigin + 5, kOrigin + 5, kOrigin + 9, kOrigin + 9, 0);
      const Random before = random();
      g().placeRoomDoors();
      EXPECT_EQ(test::DrawsBetween(before, random()), 2) << c.what;
      EXPECT_TRUE(g().mObjects[0].empty()) << c.what;
      EXPECT_TRUE(g().mBlocks.at(kOrigin + 4, kOrigin + 8).empty()) << c.what;
    }
  }
}

TEST_F(DungeonDoors, DoorDrawIsMadeWithoutDoors) {
  MAKE_OR_SKIP(Kind::Castle, 7);
  const Random before = random();
  g().placeRoomDoors();
  EXPECT_EQ(test::DrawsBetween(before, random()), 1);
}

TEST_F(DungeonDoors, FloorOpeningsGetLaddersOrHoles) {
  // A shaft of 10 free cells: n = 11, m = 9, ladders of 2 to 9 cells.
  struct Case {
    Kind kind;
    const char* ladder;
  };
  for (const Case c : {Case{Kind::Tomb, "LADDER_IRON"}, Case{Kind::Castle, "LADDER_IRON"},
                       Case{Kind::Cathedral, "LADDER_CATHEDRAL"}, Case{Kind::Ruins, nullptr}}) {
    int ladders = 0;
    std::set<int> lengths;
    std::set<std::uint16_t> ladderBlocks;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      MAKE_OR_SKIP(c.kind, seed);
      floorOpening(10, kRoomIntact);
      g().placeRoomDoors();
      const int wx = kOrigin + 5;
      const int wy = kOrigin + 8;
      const Block top = g().mBlocks.at(wx, wy).foreground;
      if (top.type != 0) {
        ++ladders;
        ladderBlocks.insert(top.type);
        int length = 0;
        while (g().mBlocks.at(wx, wy - length).foreground == top) ++length;
        lengths.insert(length);
        EXPECT_TRUE(g().mBlocks.at(wx, wy - length).empty());
        // The graystone beside the top became a landing.
        EXPECT_EQ(g().mBlocks.at(wx - 1, wy).foreground, FgBlock("STONE_PLATFORM"));
        EXPECT_EQ(g().mBlocks.at(wx + 1, wy).foreground, FgBlock("STONE_PLATFORM"));
        continue;
      }
      // A hole: the graystone is cleared, a platform hangs 3 to 5 rows
      // below and 1 to 5 columns wide.
      EXPECT_TRUE(g().mBlocks.at(wx - 1, wy).empty());
      EXPECT_TRUE(g().mBlocks.at(wx + 1, wy).empty());
      int platformRows = 0;
      for (int y = wy - 10; y < wy; ++y) {
        int count = 0;
        for (int x = wx - 3; x <= wx + 3; ++x) {
          if (g().mBlocks.at(x, y).foreground == FgBlock("STONE_PLATFORM")) {
            EXPECT_LE(wx - 2, x);
            EXPECT_LE(x, wx + 2);
            ++count;
          }
        }
        if (count == 0) continue;
        ++platformRows;
        EXPECT_GE(y, wy - 5);
        EXPECT_LE(y, wy - 3);
        EXPECT_TRUE(g().mBlocks.at(wx, y).foreground == FgBlock("STONE_PLATFORM"));
      }
      EXPECT_EQ(platformRows, 1);
    }
    EXPECT_GT(ladders, 30);
    EXPECT_LT(ladders, 90);
    EXPECT_EQ(*lengths.begin(), 2);
    EXPECT_EQ(*lengths.rbegin(), 9);
    if (c.ladder != nullptr) {
      EXPECT_EQ(ladderBlocks, std::set<std::uint16_t>{Fg(c.ladder)});
    } else {
      EXPECT_EQ(ladderBlocks, (std::set<std::uint16_t>{Fg("LADDER"), Fg("LADDER_STONE")}));
    }
  }
}

TEST_F(DungeonDoors, NoLadderIntoARoomThatIsNotIntact) {
  for (const int below : {-1, static_cast<int>(kRoomRuined)}) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      MAKE_OR_SKIP(Kind::Tomb, seed);
      floorOpening(10, below);
      const Random before = random();
      g().placeRoomDoors();
      EXPECT_TRUE(g().mBlocks.at(kOrigin + 5, kOrigin + 8).empty());
      // The door draw and the three platform draws, no ladder chance.
      EXPECT_EQ(test::DrawsBetween(before, random()), 4) << below;
    }
  }
}

TEST_F(DungeonDoors, ShortRunsGetTwoCellLaddersWithoutALengthDraw) {
  // Free runs of 0 to 2 cells: the length is 2 without a draw, and only
  // empty cells take the ladder.
  for (const int run : {0, 1, 2}) {
    int seen = 0;
    for (std::uint32_t seed = 1; seed <= 100 && seen < 3; ++seed) {
      MAKE_OR_SKIP(Kind::Tomb, seed);
      floorOpening(run, kRoomIntact);
      const Random before = random();
      g().placeRoomDoors();
      const int wx = kOrigin + 5;
      const int wy = kOrigin + 8;
      if (g().mBlocks.at(wx, wy).empty()) continue;
      ++seen;
      EXPECT_EQ(test::DrawsBetween(before, random()), 2) << run;
      EXPECT_EQ(g().mBlocks.at(wx, wy).foreground, FgBlock("LADDER_IRON"));
      EXPECT_EQ(g().mBlocks.at(wx, wy - 1).foreground, FgBlock(run == 0 ? "STONE" : "LADDER_IRON")) << run;
      // Two cells and no more, even over a longer run.
      if (run == 2) {
        EXPECT_TRUE(g().mBlocks.at(wx, wy - 2).empty());
      } else {
        EXPECT_EQ(g().mBlocks.at(wx, wy - 2).foreground, FgBlock("STONE")) << run;
      }
    }
    EXPECT_EQ(seen, 3) << run;
  }
}

TEST_F(DungeonDoors, TrapDoorsOnlyInRuins) {
  for (const Kind kind : {Kind::Ruins, Kind::Tomb, Kind::Castle, Kind::Cathedral}) {
    int trapDoors = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
      MAKE_OR_SKIP(kind, seed);
      floorOpening(10, -1);
      g().placeRoomDoors();
      if (const WorldObjectInfo* t = onlyObject()) {
        ++trapDoors;
        EXPECT_EQ(GetResourceName(t->type), "wo/trap_door");
        EXPECT_EQ(sf::Vector2i(t->x, t->y), sf::Vector2i(kOrigin + 4, kOrigin + 8));
        EXPECT_EQ(sf::Vector2i(t->attachX, t->attachY), sf::Vector2i(kOrigin + 3, kOrigin + 8));
      } else {
        EXPECT_TRUE(g().mObjects[0].empty());
      }
    }
    if (kind == Kind::Ruins) {
      EXPECT_GT(trapDoors, 30);
      EXPECT_LT(trapDoors, 70);
    } else {
      EXPECT_EQ(trapDoors, 0);
    }
  }
}

TEST_F(DungeonDoors, OpeningClosedByOtherStoneStaysShutButGetsItsPlatform) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    MAKE_OR_SKIP(Kind::Ruins, seed);
    floorOpening(10, -1);
    const int wx = kOrigin + 5;
    const int wy = kOrigin + 8;
    fill(wx - 1, wx + 1, wy, wy, stone);
    g().placeRoomDoors();
    EXPECT_TRUE(g().mObjects[0].empty());
    for (int x = wx - 1; x <= wx + 1; ++x) EXPECT_EQ(g().mBlocks.at(x, wy).foreground, Block(stone));
    int platforms = 0;
    for (int y = wy - 5; y <= wy - 3; ++y) platforms += g().mBlocks.at(wx, y).foreground == FgBlock("STONE_PLATFORM");
    EXPECT_EQ(platforms, 1);
  }
}

TEST_F(DungeonDoors, GraystoneWithSolidNeighboursKeepsTheHoleShut) {
  // Wall stone with something above or below it is not cleared, and the
  // opening gets no trap door.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    MAKE_OR_SKIP(Kind::Ruins, seed);
    floorOpening(10, -1);
    const int wx = kOrigin + 5;
    const int wy = kOrigin + 8;
    fill(wx + 1, wx + 1, wy + 1, wy + 1, stone);
    g().placeRoomDoors();
    EXPECT_TRUE(g().mObjects[0].empty());
    EXPECT_TRUE(g().mBlocks.at(wx - 1, wy).empty());
    EXPECT_EQ(g().mBlocks.at(wx + 1, wy).foreground, Block(graystone));
  }
}

}  // namespace
}  // namespace tq
