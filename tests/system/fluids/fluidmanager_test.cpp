#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/fluid_fixture.h"
#include "tq/system/fluids/fluidview.h"

namespace tq::test {
namespace {

// ---- flowing ----

TEST_F(FluidTest, ASourceOnAFloorSpreadsOneAmountLowerPerCellAndSleeps) {
  floor(20, 70, 10);
  put(44, 11, Fluid::Water, 7, true);
  ASSERT_TRUE(settle());
  // The right half crosses into the next sub-chunk (x 48 on).
  for (int k = 0; k <= 7; ++k) {
    EXPECT_EQ(amount(44 - k, 11), 7 - k) << "left " << k;
    EXPECT_EQ(amount(44 + k, 11), 7 - k) << "right " << k;
  }
  EXPECT_EQ(amount(44, 12), 0);
  EXPECT_TRUE(at(45, 11).fedFromLeft);
  EXPECT_TRUE(at(43, 11).fedFromRight);
  EXPECT_TRUE(awake().empty());
  EXPECT_FALSE(sub(2, 0).empty);
  EXPECT_EQ(sub(2, 0).sourceCells, 1);
  EXPECT_EQ(sub(3, 0).fluidCells, 3);
}

TEST_F(FluidTest, WithoutItsSourceASpreadDrainsAwayUnlessAHigherNeighbourFeedsIt) {
  floor(20, 70, 10);
  put(40, 11, Fluid::Water, 7, true);
  ASSERT_TRUE(settle());
  put(40, 11, Fluid::Water, 0, false);  // SetWater with amount 0
  fluids.update();
  // 39 and 41 have no higher neighbour left (their feed is gone): they lose 2;
  // the rest keep their amount while a higher neighbour feeds them, and the
  // emptied source cell is fed from beside.
  EXPECT_EQ(amount(41, 11), 4);
  EXPECT_EQ(amount(39, 11), 4);
  EXPECT_EQ(amount(40, 11), 5);
  EXPECT_EQ(amount(42, 11), 5);
  EXPECT_EQ(amount(46, 11), 1);
  ASSERT_TRUE(settle());
  for (int x = 30; x <= 50; ++x) EXPECT_EQ(amount(x, 11), 0) << x;
}

TEST_F(FluidTest, FluidFallsOneCellPerFrameAndDrainsFasterWhereItCanFall) {
  place(70, 39, "rock");
  put(40, 30, Fluid::Water, 7, true);
  updates(5);
  for (int y = 25; y <= 29; ++y) EXPECT_EQ(amount(40, y), 7) << y;
  EXPECT_EQ(amount(40, 24), 0);
  EXPECT_TRUE(at(40, 26).fedFromAbove);
  EXPECT_GT(sub(2, 1).fallingCells, 0);
  // A loose drop over open air loses 4 a pass, on a floor 2.
  put(60, 40, Fluid::Water, 6, false);
  put(70, 40, Fluid::Water, 6, false);
  fluids.update();
  EXPECT_EQ(amount(60, 40), 2);
  EXPECT_EQ(amount(70, 40), 4);
}

TEST_F(FluidTest, LavaMeetingWaterPostsOneHardenedBlockAtTheNamedCell) {
  struct Case {
    const char* what;
    int floorTo;   // rock under x 30..floorTo
    int lavaX, lavaY;
    int waterX, waterY;
    int hardenX, hardenY;
  };
  const Case cases[] = {
      // poured onto the lava: the lava cell hardens
      {"water above lava", 50, 40, 11, 40, 12, 40, 11},
      // lava reaching a falling water cell from the side: the water cell hardens
      {"lava beside water", 40, 40, 11, 41, 11, 41, 11},
  };
  for (const Case& c : cases) {
    fluids.reset();
    installed.world->clearChunk(1, 1);
    floor(30, c.floorTo, 10);
    put(c.lavaX, c.lavaY, Fluid::Lava, 7, false);
    put(c.waterX, c.waterY, Fluid::Water, 7, false);
    postedSetBlocks();
    fluids.update();
    const std::vector<EvSetBlock> events = postedSetBlocks();
    ASSERT_EQ(events.size(), 1u) << c.what;
    EXPECT_EQ(events[0].type, 37) << c.what;
    EXPECT_EQ(events[0].data, 0u) << c.what;
    EXPECT_FALSE(events[0].wall) << c.what;
    EXPECT_EQ(events[0].x, static_cast<std::uint32_t>(256 + c.hardenX)) << c.what;
    EXPECT_EQ(events[0].y, static_cast<std::uint32_t>(256 + c.hardenY)) << c.what;
  }
}

TEST_F(FluidTest, SwampAndMudMixWithWater) {
  struct Case {
    Fluid upper;
    Fluid lower;
    Fluid result;
  };
  const Case cases[] = {
      {Fluid::Swamp, Fluid::Water, Fluid::Swamp},
      {Fluid::Water, Fluid::Swamp, Fluid::Swamp},
      {Fluid::Mud, Fluid::Water, Fluid::Mud},
      {Fluid::Water, Fluid::Mud, Fluid::Mud},
      {Fluid::Swamp, Fluid::Mud, Fluid::Swamp},  // no mix: the falling kind wins
  };
  for (const Case& c : cases) {
    fluids.reset();
    installed.world->clearChunk(1, 1);
    floor(30, 50, 10);
    put(40, 11, c.lower, 3, false);
    put(40, 12, c.upper, 4, false);
    fluids.update();
    EXPECT_EQ(at(40, 11).type, Kind(c.result)) << int(Kind(c.upper)) << " on " << int(Kind(c.lower));
    EXPECT_EQ(amount(40, 11), 7);
  }
  // Side by side, swamp water of the same level turns water into swamp water.
  FluidCell water;
  water.set(Kind(Fluid::Water), 4, false);
  water.nextAmount = 4;
  water.nextType = water.type;
  FluidCell swamp;
  swamp.set(Kind(Fluid::Swamp), 4, false);
  const FluidFlowResult side = FlowIntoCell(water, swamp, true, false, 1, 0);
  EXPECT_TRUE(side.moved);
  EXPECT_EQ(water.nextType, Kind(Fluid::Swamp));
  EXPECT_EQ(water.nextAmount, 4);
}

TEST_F(FluidTest, ASourceOverAnOpeningCountsDownThenStopsBeingASource) {
  place(79, 30, "rock");
  place(81, 30, "rock");
  put(40, 30, Fluid::Water, 7, true);
  for (int pass = 1; pass <= 4; ++pass) {
    fluids.update();
    EXPECT_TRUE(at(40, 30).isSource) << pass;
    EXPECT_EQ(at(40, 30).drainCountdown, 4 - pass) << pass;
  }
  fluids.update();
  EXPECT_FALSE(at(40, 30).isSource);

  // On the chunk's bottom row the rule never applies; nor beside full sources
  // or walls.
  put(60, 0, Fluid::Water, 7, true);
  put(80, 30, Fluid::Water, 7, true);
  updates(10);
  EXPECT_TRUE(at(60, 0).isSource);
  EXPECT_EQ(at(60, 0).drainCountdown, 4);
  EXPECT_TRUE(at(80, 30).isSource);
  EXPECT_EQ(at(80, 30).drainCountdown, 4);
}

// ---- preparation ----

TEST_F(FluidTest, SlopesLetFluidThroughTheSidesTheirFlipsOpen) {
  struct Case {
    const char* key;
    bool flipH, flipV;
    bool below, left, right, above;  // the ramp cell's canFlow
  };
  const Case cases[] = {
      {"ramp", false, false, false, true, false, true},
      {"ramp", true, false, false, false, true, true},
      {"ramp", false, true, true, true, false, false},
      {"ramp", true, true, true, false, true, false},
      // flips of a block that cannot be flipped do not count
      {"wedge", true, true, false, true, false, true},
  };
  for (const Case& c : cases) {
    installed.world->clearChunk(1, 1);
    place(40, 11, c.key, c.flipH, c.flipV);
    fluids.prepareSubChunk(0, 0, 2, 0);
    const FluidCell& ramp = at(40, 11);
    const std::string what = std::string(c.key) + " h" + std::to_string(c.flipH) + " v" + std::to_string(c.flipV);
    EXPECT_TRUE(ramp.open) << what;
    EXPECT_EQ(ramp.canFlow[0], c.below) << what;
    EXPECT_EQ(ramp.canFlow[1], c.left) << what;
    EXPECT_EQ(ramp.canFlow[2], c.right) << what;
    EXPECT_EQ(ramp.canFlow[3], c.above) << what;
    // The neighbours see the same sides from outside.
    EXPECT_EQ(at(41, 11).canFlow[1], c.right) << what;
    EXPECT_EQ(at(39, 11).canFlow[2], c.left) << what;
    EXPECT_EQ(at(40, 12).canFlow[0], c.above) << what;
    EXPECT_EQ(at(40, 10).canFlow[3], c.below) << what;
    // A ramp that is closed below carries fluid beside it; a v-flipped one
    // does not.
    EXPECT_EQ(at(39, 11).rightSupported, !c.flipV || std::string(c.key) == "wedge") << what;
  }
  // Rock is closed; a porous block is open all round.
  place(40, 11, "rock");
  place(41, 11, "sponge");
  fluids.prepareSubChunk(0, 0, 2, 0);
  EXPECT_FALSE(at(40, 11).open);
  EXPECT_TRUE(at(41, 11).open);
  EXPECT_TRUE(at(41, 11).canFlow[2]);
  EXPECT_FALSE(at(41, 11).canFlow[1]);
}

TEST_F(FluidTest, WorldObjectsThatBlockFluidKeepItOut) {
  floor(20, 70, 10);
  SetFluidBlockersForTests([](int x, int y) { return x == 256 + 44 && y == 256 + 11; });
  put(44, 11, Fluid::Water, 5, false);  // dried when its cell is prepared
  put(40, 11, Fluid::Water, 7, true);
  ASSERT_TRUE(settle());
  EXPECT_FALSE(at(44, 11).open);
  EXPECT_EQ(amount(44, 11), 0);
  EXPECT_FALSE(at(43, 11).canFlow[2]);
  EXPECT_EQ(amount(43, 11), 4);
  EXPECT_EQ(amount(45, 11), 0);
  // An object under a cell carries fluid like a floor.
  SetFluidBlockersForTests([](int x, int y) { return x == 256 + 100 && y == 256 + 50; });
  fluids.prepareSubChunk(0, 0, 6, 3);
  EXPECT_TRUE(at(99, 51).rightSupported);
  EXPECT_FALSE(at(99, 52).rightSupported);
}

// ---- reading ----

TEST_F(FluidTest, LookupsOutsideTheTableGiveTheEmptyCell) {
  put(0, 0, Fluid::Water, 7, true);
  put(255, 255, Fluid::Lava, 7, true);
  EXPECT_TRUE(fluids.hasFluidAt(256, 256));
  EXPECT_TRUE(fluids.hasFluidAt(511, 511));
  for (auto [x, y] : {std::pair{255, 256}, std::pair{256, 255}, std::pair{512, 511}, std::pair{511, 512},
                      std::pair{-1, 300}, std::pair{100000, 300}}) {
    EXPECT_EQ(&fluids.getCell(x, y), &FluidChunk::defaultCell()) << x << "," << y;
    EXPECT_FALSE(fluids.hasFluidAt(x, y));
    fluids.wakeSubChunkAt(x, y);  // ignored
  }
  EXPECT_EQ(FluidChunk::defaultCell().drainCountdown, 4);
}

TEST_F(FluidTest, TheRenderersViewReadsAFullCellAsFullWithItsFlowFlags) {
  floor(20, 70, 10);
  put(40, 11, Fluid::Lava, 7, true);
  ASSERT_TRUE(settle());
  const FluidManagerView view(fluids);
  const FluidCellView full = view.cell(1, 1, 40, 11);
  EXPECT_TRUE(full.full);
  EXPECT_EQ(full.amount, 8);
  EXPECT_EQ(full.kind, Kind(Fluid::Lava));
  EXPECT_TRUE(full.open);
  EXPECT_TRUE(full.leftSide);
  EXPECT_TRUE(full.rightSide);
  const FluidCellView thin = view.cell(1, 1, 46, 11);
  EXPECT_FALSE(thin.full);
  EXPECT_EQ(thin.amount, 2);
  EXPECT_EQ(view.counts(1, 1, 2, 0).lavaCells, 13);
  EXPECT_FALSE(view.cell(1, 1, 40, 10).open);
}

// ---- sleep and wake ----

TEST_F(FluidTest, SleepingSubChunksAreSkippedUntilWoken) {
  sleepEverything();
  // Fluid written without waking its sub-chunk stays where it is.
  fluids.getChunk(0, 0).findCell(100, 100)->set(Kind(Fluid::Water), 7, false);
  updates(3);
  EXPECT_EQ(amount(100, 100), 7);
  EXPECT_EQ(amount(100, 99), 0);
  EXPECT_TRUE(fluids.update());
  fluids.wakeSubChunkAt(256 + 100, 256 + 100);
  EXPECT_FALSE(sub(6, 6).prepared);
  EXPECT_FALSE(fluids.update());
  EXPECT_TRUE(sub(6, 6).prepared);
  EXPECT_EQ(amount(100, 99), 7);
}

TEST_F(FluidTest, WakeAroundWakesTheCellItsNeighboursAndTheTwoDiagonalsAbove) {
  struct Case {
    int x, y;
    std::set<std::pair<int, int>> woken;
  };
  const Case cases[] = {
      // the lower-left diagonal (15, 15) would be sub-chunk (0, 0)
      {16, 16, {{1, 1}, {0, 1}, {1, 0}}},
      // the upper-left diagonal (15, 16) alone reaches sub-chunk (0, 1)
      {16, 15, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
      // nothing beyond the table
      {0, 0, {{0, 0}}},
      {255, 255, {{15, 15}}},
  };
  for (const Case& c : cases) {
    sleepEverything();
    fluids.wakeAround(256 + c.x, 256 + c.y);
    EXPECT_EQ(awake(), c.woken) << c.x << "," << c.y;
    for (auto [sx, sy] : c.woken) EXPECT_FALSE(sub(sx, sy).prepared);
  }
}

TEST_F(FluidTest, AChangeOnAnEdgeQueuesTheSubChunkAcrossIt) {
  // A sub-chunk that has run before wakes for the next frame; one that never
  // ran runs at once, in the same frame.
  for (bool swept : {true, false}) {
    fluids.reset();
    floor(30, 60, 10);
    sleepEverything();
    if (!swept) {
      fluids.reset();
      for (int sx = 0; sx < 16; ++sx) {
        for (int sy = 0; sy < 16; ++sy) sub(sx, sy).asleep = true;
      }
    }
    put(47, 11, Fluid::Water, 7, true);
    fluids.update();
    EXPECT_FALSE(sub(3, 0).asleep) << swept;
    EXPECT_EQ(amount(48, 11), swept ? 0 : 6) << swept;
    fluids.update();
    EXPECT_EQ(amount(48, 11), 6) << swept;
  }
}

TEST_F(FluidTest, NothingIsQueuedPastTheTablesEdge) {
  // A new source marks its own sub-chunk's edges once: only edges inside the
  // table queue a neighbour.
  struct Case {
    int x, y;
    std::vector<std::pair<int, int>> queued;
  };
  const Case cases[] = {
      {255, 11, {}}, {0, 11, {}}, {40, 0, {}}, {40, 255, {}}, {255, 16, {{15, 0}}}, {0, 239, {{0, 15}}},
  };
  for (const Case& c : cases) {
    fluids.reset();
    installed.world->clearChunk(1, 1);
    floor(0, 255, 10);
    if (c.y >= 1) place(c.x, c.y - 1, "rock");
    put(c.x, c.y, Fluid::Water, 7, true);
    // One pass of the source's sub-chunk, and what it queued.
    fluids.mPendingSubChunks.clear();
    fluids.prepareSubChunk(0, 0, c.x / 16, c.y / 16);
    fluids.flowSubChunk(0, 0, c.x / 16, c.y / 16);
    std::vector<std::pair<int, int>> queued;
    for (const PendingSubChunk& p : fluids.mPendingSubChunks) {
      EXPECT_EQ(p.chunkX, 0);
      EXPECT_EQ(p.chunkY, 0);
      queued.push_back({p.subX, p.subY});
    }
    EXPECT_EQ(queued, c.queued) << c.x << "," << c.y;
  }
}

// ---- stabilise ----

TEST_F(FluidTest, StabiliseReturnsAtOnceOnADryRegionAndWarnsWhenNothingSettles) {
  LogCapture log;
  EXPECT_TRUE(fluids.update());  // a dry region sleeps after its first update
  fluids.stabilise();
  EXPECT_FALSE(log.contains("Couldn't find stable fluid state"));

  // Water held over a lava source hardens every pass: with nobody placing
  // the block, it never settles.
  floor(30, 50, 10);
  place(39, 12, "rock");
  place(41, 12, "rock");
  place(40, 13, "rock");
  fluids.wakeSubChunkAt(256 + 40, 256 + 11);  // the blocks changed
  put(40, 11, Fluid::Lava, 7, true);
  put(40, 12, Fluid::Water, 7, true);
  postedSetBlocks();
  fluids.stabilise();
  EXPECT_EQ(log.count("Couldn't find stable fluid state. Continuing anyway."), 1);
  EXPECT_EQ(postedSetBlocks().size(), 512u);
}

TEST_F(FluidTest, PausedUpdatesChangeNothing) {
  put(40, 30, Fluid::Water, 7, true);
  fluids.mPaused = true;
  EXPECT_TRUE(fluids.update());
  EXPECT_EQ(amount(40, 29), 0);
  fluids.attachToRegion();  // binding again resets and unpauses
  EXPECT_FALSE(fluids.mPaused);
  EXPECT_EQ(amount(40, 30), 0);
}

}  // namespace
}  // namespace tq::test
