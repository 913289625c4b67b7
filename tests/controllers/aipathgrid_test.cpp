// The AI's path grid over hand-drawn worlds: which cells a creature can stand
// in, their headroom, slopes, ladder and crate columns, doors, drop-off
// edges, the link lists, and the local and whole refreshes after changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "controllers/support/ai_world.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/component/interactive.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/aicontroller_internal.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/block.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

// The grid cell of a world cell (link lists hold grid cells).
sf::Vector2i G(int x, int y) { return sf::Vector2i(x, y) + gPathGridOrigin; }

std::vector<sf::Vector2i> Links(const PathCell::LinkList& list) { return {list.begin(), list.end()}; }

class AIPathGrid : public AIWorldTest {
 protected:
  // A world object occupying (x, y): a door of the given height (an
  // Interactive door whose kind says how tall it is), or a solid object one
  // can stand on, registered with the world-object system as the system's
  // update registers it.
  EntityID addObject(int x, int y, bool door, int doorHeight = 1) {
    Entity& e = makeEntity(door ? "door" : "platform object", {x + 0.5, y + 0.0});
    const EntityID id = e.id;
    if (door) {
      Interactive interactive;
      interactive.kind = static_cast<int>(WOType::Door);
      GetEntity(id).add(interactive);
    }
    WOInfo& info = doorInfos.emplace_back();
    info.doorSize = doorHeight;
    WorldObject object;
    object.x = static_cast<std::uint32_t>(x);
    object.y = static_cast<std::uint32_t>(y);
    object.occupiesCell = true;
    object.isDoor = door;
    object.solid = !door;
    object.info = door ? &info : nullptr;
    GetEntity(id).add(object);
    Entity& added = GetEntity(id);
    gCore->worldObjectSystem->registerObject(added, added.get<WorldObject>());
    return id;
  }

  void setBlock(int x, int y, const Block& block) {
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
  }

  std::list<WOInfo> doorInfos;  // stable addresses
};

// What a case expects of one cell; -1 leaves a value unchecked.
struct CellExpect {
  const char* what;
  int x, y;
  bool standable;
  int headroom = -1;
  int passThrough = -1;
  int platformBelow = -1;
};

void ExpectCell(const PathCell& c, const CellExpect& e) {
  SCOPED_TRACE(e.what);
  EXPECT_EQ(c.standable, e.standable);
  if (e.headroom >= 0) {
    EXPECT_EQ(c.headroom, e.headroom);
  }
  if (e.passThrough >= 0) {
    EXPECT_EQ(c.passThroughFloor, e.passThrough != 0);
  }
  if (e.platformBelow >= 0) {
    EXPECT_EQ(c.platformBelow, e.platformBelow != 0);
  }
}

TEST_F(AIPathGrid, SupportDecidesWhereACreatureCanStand) {
  draw(300, 305, {"="});   // a plank in the air
  draw(310, 300, {"/"});   // a ramp on the floor
  setBlock(320, 511, Block(stone));  // the grid's top row, on stone
  setBlock(320, 510, Block(stone));
  setBlock(320, 509, Block(stone));
  addObject(330, 305, false);  // a solid world object in the air
  rebuildGrid();

  const CellExpect cases[] = {
      {"on the stone floor", 300, 300, true, 3, 0, 0},
      {"air over air", 300, 302, false},
      {"on a plank", 300, 306, true, 3, 1, 0},
      {"the plank itself, air below", 300, 305, false},
      {"the grid's bottom row", 300, 256, true, 3},
      {"over a slope", 310, 301, false},
      {"on a world object", 330, 306, true, 3, 0, 1},
      {"the top row, solid itself", 320, 511, true, 3},
      {"below the top row, solid itself", 320, 510, false},
  };
  for (const CellExpect& c : cases) ExpectCell(cellAt(c.x, c.y), c);

  // Air that nobody stands in keeps no record; a block always does.
  EXPECT_FALSE(ai().hasPathCell(G(300, 302)));
  EXPECT_TRUE(ai().hasPathCell(G(300, 305)));
  EXPECT_EQ(cellAt(300, 305).collision, COLLISION_TYPE_PLATFORM);
  EXPECT_EQ(cellAt(300, 299).collision, COLLISION_TYPE_FULL);
}

TEST_F(AIPathGrid, HeadroomCountsFreeCellsUpToThreeAndOnlyFullBlocksStopIt) {
  // Floor at 299; a ceiling block k rows above the standing row 300.
  draw(300, 303, {"....#", "...#.", "..#..", ".#..."});  // ceilings at 303..300 over x 304..301
  draw(306, 301, {"="});  // a plank overhead does not count
  rebuildGrid();
  const CellExpect cases[] = {
      {"own block solid", 301, 300, false},
      {"ceiling one above", 302, 300, true, 1},
      {"ceiling two above", 303, 300, true, 2},
      {"ceiling three above is not looked at", 304, 300, true, 3},
      {"plank overhead", 306, 300, true, 3},
  };
  for (const CellExpect& c : cases) ExpectCell(cellAt(c.x, c.y), c);
}

TEST_F(AIPathGrid, SlopesMeasureFromTheRowAboveAndTellWhichWayTheyRise) {
  draw(300, 302, {"###", "...", "/.\\"});  // ramps at 300 and 302 under stone two rows up
  draw(310, 300, {"/"});
  Block upsideDown(ramp);
  upsideDown.flipV = true;
  setBlock(320, 300, upsideDown);
  draw(330, 301, {"#", "/"});  // a slope with a block right above
  rebuildGrid();

  struct Case {
    const char* what;
    int x, y;
    bool standable, sloped;
    int headroom;
    bool risesLeft;
  };
  const Case cases[] = {
      {"'/' under a block two rows up", 300, 300, true, true, 1, false},
      {"'\\' under a block two rows up", 302, 300, true, true, 1, true},
      {"'/' in the open", 310, 300, true, true, 3, false},
      {"upside down: a solid block", 320, 300, false, false, -1, false},
      {"a slope with a block right above", 330, 300, false, true, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PathCell& cell = cellAt(c.x, c.y);
    EXPECT_EQ(cell.standable, c.standable);
    EXPECT_EQ(cell.sloped, c.sloped);
    if (c.headroom >= 0) {
      EXPECT_EQ(cell.headroom, c.headroom);
    }
    if (!c.sloped) continue;
    EXPECT_EQ(cell.slopeState != 0, c.risesLeft);
    EXPECT_EQ(cell.risesRight, !c.risesLeft);
  }
  // The cell beside the first ramp, same rows, is level: a block two up
  // leaves it two cells.
  EXPECT_EQ(cellAt(301, 300).headroom, 2);
}

TEST_F(AIPathGrid, InsideALadderOrStackNobodyStandsAndItsTopIsAPassThroughFloor) {
  draw(300, 303, {"H", "H", "H", "H"});  // a ladder 300..303 on the floor
  draw(310, 303, {"S", "S", "S", "S"});  // a stack of crates
  draw(320, 301, {"H", "S"});            // a ladder standing on a crate
  rebuildGrid();
  for (const int x : {300, 310}) {
    SCOPED_TRACE(x == 300 ? "ladder" : "crates");
    const CellExpect cases[] = {
        {"the foot, on stone", x, 300, true, 3, 0},
        {"inside the column", x, 301, false},
        {"inside, higher", x, 303, false},
        {"on top of the column", x, 304, true, 3, 1},
    };
    for (const CellExpect& c : cases) ExpectCell(cellAt(c.x, c.y), c);
    EXPECT_TRUE(ai().hasPathCell(G(x, 302))) << "a block keeps its record";
  }
  ExpectCell(cellAt(320, 301), {"a ladder on a crate: another column", 320, 301, true, 3, 1});
}

TEST_F(AIPathGrid, ADoorMarksItsStandingCellAndTheCellsAboveItWithItsEntity) {
  const EntityID door = addObject(300, 300, true, 3);
  const EntityID low = addObject(310, 300, true, 1);
  draw(320, 300, {"/"});  // a door standing on a slope is found in the row above it
  const EntityID onSlope = addObject(320, 301, true, 2);
  rebuildGrid();
  for (int y = 300; y <= 303; ++y) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(cellAt(300, y).hasDoor);
    EXPECT_EQ(cellAt(300, y).door, door);
  }
  EXPECT_TRUE(cellAt(300, 300).standable);
  EXPECT_FALSE(cellAt(300, 301).standable);
  EXPECT_FALSE(cellAt(300, 304).hasDoor);
  EXPECT_FALSE(ai().hasPathCell(G(300, 304)));
  EXPECT_EQ(cellAt(310, 301).door, low);
  EXPECT_FALSE(cellAt(310, 302).hasDoor);
  EXPECT_EQ(cellAt(320, 300).door, onSlope);
  EXPECT_EQ(cellAt(320, 302).door, onSlope);
  // A world object that is no door marks nothing.
  addObject(330, 300, false);
  rebuildGrid();
  EXPECT_FALSE(cellAt(330, 300).hasDoor);
  EXPECT_EQ(cellAt(330, 300).door, InvalidID);
}

TEST_F(AIPathGrid, EdgesOpenWhereTheGroundDropsAwayBesideTheCell) {
  // Raised blocks (and slopes) on the floor; standing rows above them.
  draw(300, 301, {"....#", ".###."});      // a ledge 301..303 with a wall over its right end's neighbour
  draw(310, 300, {"\\#/"});                // slopes falling away on both sides of a block
  draw(320, 300, {"/#\\"});                // slopes rising towards a block
  draw(330, 300, {"\\"});                  // lone slopes: the high side drops off
  draw(340, 300, {"/"});
  draw(350, 303, {"H.", "H=", "H.", "H."});  // a plank beside a ladder column
  addObject(359, 300, false);                 // a solid object beside a block
  draw(360, 300, {"#"});
  rebuildGrid();

  struct Case {
    const char* what;
    int x, y;
    bool left, right;
  };
  const Case cases[] = {
      {"ledge's left end", 301, 301, true, false},
      {"ledge's middle", 302, 301, false, false},
      {"ledge's right end: a wall beside it", 303, 301, false, false},
      {"block between slopes dipping beside it", 311, 301, true, true},
      {"block between rising slopes", 321, 301, false, false},
      {"'\\' alone: open on its high left side", 330, 300, true, false},
      {"'/' alone: open on its high right side", 340, 300, false, true},
      {"plank beside a ladder column", 351, 303, true, true},
      {"block beside a world-object platform", 360, 301, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PathCell& cell = cellAt(c.x, c.y);
    ASSERT_TRUE(cell.standable);
    EXPECT_EQ(cell.openLeft, c.left);
    EXPECT_EQ(cell.openRight, c.right);
  }
}

TEST_F(AIPathGrid, FallsAndDropsListTheStandableCellsBelowInOrder) {
  draw(300, 307, {"#"});  // a pillar top, eight rows above the floor's standing row
  draw(320, 305, {"="});  // a plank six rows up
  rebuildGrid();

  const PathCell& ledge = cellAt(300, 308);
  ASSERT_TRUE(ledge.openLeft && ledge.openRight);
  // Row 300 is eight below: two columns wide on each side, left first.
  EXPECT_EQ(Links(ledge.fallLinks),
            (std::vector<sf::Vector2i>{G(299, 300), G(298, 300), G(301, 300), G(302, 300)}));
  EXPECT_TRUE(ledge.dropLinks.empty());

  const PathCell& plank = cellAt(320, 306);
  ASSERT_TRUE(plank.passThroughFloor);
  EXPECT_EQ(Links(plank.dropLinks), (std::vector<sf::Vector2i>{G(319, 300), G(320, 300), G(321, 300)}));
}

TEST_F(AIPathGrid, JumpLinksGoIntoTheTargetsOnceEachAndStopAtSixtyFour) {
  draw(300, 307, {"#"});  // the ledge (300, 308), open on both sides
  draw(295, 305, {"#"});  // a landing (295, 306) five left and two down
  draw(290, 305, {"#"});  // nine left: out of range
  draw(310, 301, {"="});  // a plank cell (310, 302): passes through and is open both ways
  rebuildGrid();

  const auto holds = [](const PathCell& cell, sf::Vector2i link) {
    return std::count(cell.jumpLinks.begin(), cell.jumpLinks.end(), link);
  };
  EXPECT_EQ(holds(cellAt(295, 306), G(300, 308)), 1);
  EXPECT_EQ(holds(cellAt(290, 306), G(300, 308)), 0);
  EXPECT_EQ(holds(cellAt(300, 308), G(295, 306)), 1) << "the landing's open right edge reaches back";
  // Two rules offer the floor beside the plank; it is listed once.
  EXPECT_EQ(holds(cellAt(309, 300), G(310, 302)), 1);
  EXPECT_EQ(holds(cellAt(311, 300), G(310, 302)), 1);

  // A block of planks: every plank cell is a pass-through floor, far more
  // than 64 of them within reach of the middle one.
  std::vector<std::string> rows(31, std::string(21, '='));
  draw(400, 330, rows);
  {
    const LogCapture log;
    rebuildGrid();
    EXPECT_FALSE(log.contains("exceeded capacity")) << "links beyond 64 are dropped silently";
  }
  const PathCell& middle = cellAt(410, 315);
  ASSERT_TRUE(middle.standable);
  EXPECT_EQ(middle.jumpLinks.size(), 64u);
  std::vector<sf::Vector2i> links = Links(middle.jumpLinks);
  std::sort(links.begin(), links.end(), [](sf::Vector2i a, sf::Vector2i b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  EXPECT_EQ(std::adjacent_find(links.begin(), links.end()), links.end()) << "no link twice";
  EXPECT_EQ(middle.dropLinks.size(), 36u);
}

TEST_F(AIPathGrid, AChangedCellRefreshesOnlyItsWindow) {
  rebuildGrid();
  const int before = ai().mGridVersion;
  // Blocks appear; only the one at (300, 300) is reported.
  draw(300, 300, {"#"});
  const struct {
    int x, y;
    bool inside;
  } others[] = {{308, 300, true}, {309, 300, false}, {292, 300, true}, {291, 300, false}};
  for (const auto& o : others) draw(o.x, o.y, {"#"});
  draw(301, 311, {"="});  // its standing cell (301, 312) is the window's top row
  draw(302, 312, {"="});  // (302, 313) is above it
  ai().onBlockChanged(300, 300, false);
  EXPECT_TRUE(ai().mWorldChanged);
  ai().refreshPathGrid();

  EXPECT_EQ(ai().mGridVersion, before + 1);
  EXPECT_FALSE(ai().mWorldChanged);
  EXPECT_TRUE(ai().mChangedCells.empty());
  EXPECT_FALSE(cellAt(300, 300).standable);
  EXPECT_TRUE(cellAt(300, 301).standable);
  EXPECT_EQ(cellAt(300, 301).version, before + 1);
  for (const auto& o : others) {
    SCOPED_TRACE(o.x);
    EXPECT_EQ(cellAt(o.x, 301).standable, o.inside);
  }
  EXPECT_TRUE(cellAt(301, 312).standable);
  EXPECT_FALSE(cellAt(302, 313).standable);
  EXPECT_EQ(cellAt(320, 300).version, before) << "outside the window nothing is touched";

  // The refreshed cells are linked again: the new block's top falls both ways.
  EXPECT_EQ(Links(cellAt(300, 301).fallLinks), (std::vector<sf::Vector2i>{G(299, 300), G(301, 300)}));
}

TEST_F(AIPathGrid, AirStayingAirIsSkippedUnlessTheWorldObjectSystemReportsIt) {
  rebuildGrid();
  draw(300, 300, {"#"});  // unreported
  ai().onBlockChanged(301, 305, false);  // air before and after
  ai().refreshPathGrid();
  EXPECT_FALSE(cellAt(300, 301).standable);

  ai().onBlockChanged(301, 305, true);
  ai().refreshPathGrid();
  EXPECT_TRUE(cellAt(300, 301).standable);

  // Stone turning into air is refreshed.
  draw(300, 300, {"."});
  draw(305, 300, {"#"});
  ai().onBlockChanged(300, 300, false);
  ai().refreshPathGrid();
  EXPECT_TRUE(cellAt(300, 300).standable);
  EXPECT_FALSE(ai().hasPathCell(G(300, 301)));
  EXPECT_TRUE(cellAt(305, 301).standable);
}

TEST_F(AIPathGrid, MoreThan256ChangesInOnePeriodBecomeOneFullRebuild) {
  rebuildGrid();
  for (int k = 0; k < 256; ++k) ai().onBlockChanged(300, 300, false);
  EXPECT_EQ(ai().mChangedCells.size(), 256u);
  EXPECT_FALSE(ai().mWholeWorldChanged);
  ai().onBlockChanged(300, 300, false);
  EXPECT_TRUE(ai().mChangedCells.empty());
  EXPECT_TRUE(ai().mWholeWorldChanged);

  draw(450, 300, {"#"});  // far from every reported cell
  ai().refreshPathGrid();
  EXPECT_TRUE(cellAt(450, 301).standable);
  EXPECT_FALSE(ai().mWholeWorldChanged);
  EXPECT_FALSE(ai().mWorldChanged);
}

TEST_F(AIPathGrid, ResetAsksForAFullRebuildAndNeedsAWorld) {
  ai().mWorldChanged = false;
  ai().mWholeWorldChanged = false;
  ai().resetPathGrid();
  EXPECT_TRUE(ai().mWorldChanged);
  EXPECT_TRUE(ai().mWholeWorldChanged);
  EXPECT_FLOAT_EQ(ai().mRefreshTimer, 999.0f);
  ai().refreshPathGrid();
  EXPECT_FLOAT_EQ(ai().mRefreshTimer, 0.0f);

  World* kept = gCore->world;
  gCore->world = nullptr;
  TQ_EXPECT_FATAL(ai().resetPathGrid(), "Check failed: (gCore->world != nullptr): ");
  gCore->world = kept;
}

TEST_F(AIPathGrid, RecordsAreReusedAndCellsOutsideTheGridReadAsDefault) {
  rebuildGrid();
  const std::size_t records = ai().mPathCellPool->records.size();
  const std::size_t inUse = ai().mPathCellPool->inUse();
  EXPECT_GT(inUse, 0u);
  rebuildGrid();
  EXPECT_EQ(ai().mPathCellPool->records.size(), records);
  // A block put down and taken away again: the record its top needed goes
  // back to the pool and is the one taken the next time.
  const auto putAndTake = [this] {
    for (const char* cell : {"#", "."}) {
      draw(300, 300, {cell});
      ai().onBlockChanged(300, 300, false);
      ai().refreshPathGrid();
    }
  };
  putAndTake();
  EXPECT_EQ(ai().mPathCellPool->inUse(), inUse);
  const std::size_t grown = ai().mPathCellPool->records.size();
  putAndTake();
  EXPECT_EQ(ai().mPathCellPool->records.size(), grown);
  EXPECT_EQ(ai().mPathCellPool->inUse(), inUse);

  for (const sf::Vector2i g : {sf::Vector2i(-1, 0), sf::Vector2i(0, 256), sf::Vector2i(256, 10)}) {
    EXPECT_FALSE(ai().hasPathCell(g));
    EXPECT_EQ(&ai().getPathCell(g), &kDefaultPathCell);
  }
  ai().addPathCell({-1, 0}).standable = true;
  EXPECT_FALSE(ai().getPathCell({-1, 0}).standable);
}

// The game's end gives the records back; the next world's update builds the
// whole grid anew, the same cells as before the release.
TEST_F(AIPathGrid, ReleaseFreesTheRecordsAndTheNextUpdateRebuildsTheGrid) {
  rebuildGrid();
  const std::size_t inUse = ai().mPathCellPool->inUse();
  ASSERT_GT(inUse, 0u);
  ASSERT_TRUE(cellAt(300, 300).standable);

  ai().releasePathGrid();
  EXPECT_EQ(ai().mPathCellPool->records.size(), 0u);
  EXPECT_EQ(ai().mPathCellPool->inUse(), 0u);
  EXPECT_FALSE(ai().hasPathCell(G(300, 300)));
  EXPECT_TRUE(ai().mWholeWorldChanged);

  ai().refreshPathGrid();
  EXPECT_EQ(ai().mPathCellPool->inUse(), inUse);
  EXPECT_TRUE(cellAt(300, 300).standable);
}

}  // namespace
}  // namespace tq::test
