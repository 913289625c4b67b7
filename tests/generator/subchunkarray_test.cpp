// The fluid and fire managers' chunk storage: sub-chunk addressing, the
// shared default cells, records from the pools, the chunk table's bounds and
// the managers' cell access and waking.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "renderer/support/fatal.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"

namespace tq {
namespace {

TEST(SubChunkArray, CellsAddressTheirSubChunkInRowOrder) {
  FluidChunk chunk;
  FluidSubChunkData* data = chunk.createSubChunk(1, 2);
  ASSERT_NE(data, nullptr);
  data->cells[17].amount = 5;  // row 1, column 1 of the sub-chunk
  EXPECT_EQ(chunk.getCell(17, 33).amount, 5);
  EXPECT_EQ(chunk.findCell(17, 33), &data->cells[17]);
  struct Case {
    unsigned x;
    int y;
    int index;
  };
  for (const Case& c : {Case{16, 32, 0}, Case{31, 32, 15}, Case{16, 47, 240}, Case{31, 47, 255}, Case{20, 41, 148}}) {
    EXPECT_EQ(chunk.findCell(c.x, c.y), &data->cells[c.index]) << c.x << "," << c.y;
  }
  // Neighbouring sub-chunks are absent.
  EXPECT_EQ(chunk.findCell(15, 33), nullptr);
  EXPECT_EQ(chunk.findCell(32, 33), nullptr);
  EXPECT_EQ(chunk.findCell(17, 48), nullptr);
  EXPECT_EQ(FluidChunk::index(3, 2), 35);
}

TEST(SubChunkArray, AbsentSubChunksReadTheSharedConstDefaultCell) {
  FluidChunk fluid;
  const FluidCell& first = fluid.getCell(0, 0);
  for (unsigned x : {0u, 100u, 255u}) {
    for (int y : {0, 77, 255}) EXPECT_EQ(&fluid.getCell(x, y), &first);
  }
  EXPECT_EQ(&first, &FluidChunk::defaultCell());
  EXPECT_EQ(first.drainCountdown, 4);
  EXPECT_EQ(first.amount, 0);
  EXPECT_FALSE(first.isSource);
  // Reading makes nothing.
  EXPECT_FALSE(fluid.hasSubChunk(0, 0));

  FireChunk fire;
  const FireCell& cell = fire.getCell(200, 3);
  EXPECT_EQ(&cell, &fire.getCell(9, 250));
  EXPECT_EQ(cell.fire, 0);
  EXPECT_EQ(cell.cause, InvalidID);
  EXPECT_EQ(cell.burnTime, 0.0f);
  // A new record's cells start as the default cell.
  const FireSubChunkData* data = fire.createSubChunk(0, 0);
  EXPECT_EQ(data->cells[5].cause, InvalidID);
  EXPECT_EQ(data->burningCells, 0);
}

TEST(SubChunkArray, NewRecordsAndTheirInitialState) {
  FluidChunk chunk;
  EXPECT_FALSE(chunk.hasSubChunk(15, 15));
  EXPECT_EQ(chunk.getSubChunk(15, 15), nullptr);
  FluidSubChunkData* data = chunk.createSubChunk(15, 15);
  EXPECT_TRUE(chunk.hasSubChunk(15, 15));
  EXPECT_EQ(chunk.getSubChunk(15, 15), data);
  EXPECT_FALSE(chunk.hasSubChunk(14, 15));
  EXPECT_EQ(data->cells[0].drainCountdown, 4);
  EXPECT_EQ(data->cells[255].drainCountdown, 4);
  EXPECT_FALSE(data->committed || data->swept || data->flowedAsNeighbour || data->prepared || data->asleep ||
               data->empty);
  EXPECT_TRUE(data->needsRedraw);
  EXPECT_EQ(data->flows.size(), 0u);
  EXPECT_EQ(data->sideFedCells + data->fallingCells + data->sourceCells + data->fluidCells + data->lavaCells, 0);
}

TEST(SubChunkArray, ReplacedRecordsGoBackToThePool) {
  FluidChunk chunk;
  FluidSubChunkData* first = chunk.createSubChunk(4, 4);
  first->cells[3].amount = 7;
  first->flows.push_back(FluidSubChunkData::WaterFlow{});
  FluidSubChunkData* second = chunk.createSubChunk(4, 4);
  EXPECT_NE(second, first);
  EXPECT_EQ(chunk.getSubChunk(4, 4), second);
  EXPECT_EQ(chunk.getCell(3 + 64, 64).amount, 0);
  // The pool hands the freed record out next, initialised afresh.
  FluidSubChunkData* third = chunk.createSubChunk(5, 4);
  EXPECT_EQ(third, first);
  EXPECT_EQ(third->cells[3].amount, 0);
  EXPECT_EQ(third->flows.size(), 0u);
}

TEST(ChunkArray, AccessOutsideTheTableThrows) {
  ChunkArray<FireChunk> table(2, 1);
  EXPECT_FALSE(table.hasChunk(1, 0));
  EXPECT_EQ(table.get(1, 0), nullptr);
  FireChunk& chunk = table.create(1, 0);
  EXPECT_EQ(chunk.x, 1);
  EXPECT_EQ(chunk.y, 0);
  EXPECT_TRUE(table.hasChunk(1, 0));
  EXPECT_EQ(table.get(1, 0), &chunk);
  for (auto [x, y] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
    EXPECT_FALSE(table.hasChunk(x, y));
    try {
      table.get(x, y);
      ADD_FAILURE() << "no throw at " << x << "," << y;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "ChunkArray::checkBounds failed!");
    }
  }
}

TEST(FluidAndFireCells, SetKeepsWhatTheSimulationRelies) {
  FluidCell fluid;
  fluid.sourceWoken = true;
  fluid.fed = true;
  fluid.drainCountdown = 1;
  fluid.nextType = 9;
  fluid.set(2, 7, true);
  EXPECT_EQ(fluid.type, 2);
  EXPECT_EQ(fluid.amount, 7);
  EXPECT_EQ(fluid.nextAmount, 7);
  EXPECT_EQ(fluid.lastAmount, 7);
  EXPECT_TRUE(fluid.isSource);
  EXPECT_FALSE(fluid.sourceWoken);
  EXPECT_FALSE(fluid.fed);
  EXPECT_EQ(fluid.drainCountdown, 4);
  EXPECT_EQ(fluid.nextType, 9);

  FireCell fire;
  fire.burnTime = 3.0f;
  fire.blockHealth = 2.0f;
  fire.caughtThisPass = true;
  fire.flammable = true;
  fire.set(5, EntityID{42u});
  EXPECT_EQ(fire.fire, 5);
  EXPECT_EQ(fire.nextFire, 5);
  EXPECT_EQ(fire.burnTime, 0.0f);
  EXPECT_EQ(fire.blockHealth, 2.0f) << "a re-lit block still burns for its whole health";
  EXPECT_FALSE(fire.caughtThisPass);
  EXPECT_EQ(fire.cause, EntityID{42u});
  EXPECT_TRUE(fire.flammable);
}

TEST(FluidManager, OneChunkWithEverySubChunkAndWorldCellAccess) {
  FluidManager manager;
  EXPECT_EQ(manager.mWorld, nullptr);
  EXPECT_FALSE(manager.mPaused);
  EXPECT_TRUE(manager.hasChunk(0, 0));
  EXPECT_FALSE(manager.hasChunk(1, 0));
  EXPECT_FALSE(manager.hasChunk(0, -1));
  FluidChunk& chunk = manager.getChunk(0, 0);
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) EXPECT_TRUE(chunk.hasSubChunk(sx, sy));
  }
  chunk.findCell(3, 250)->set(0, 6, false);
  EXPECT_EQ(manager.getCell(256 + 3, 256 + 250).amount, 6);
  // Below the inner chunk, beyond the table: the shared empty cell.
  for (auto [x, y] : {std::pair{3, 250}, std::pair{259, 255}, std::pair{512, 300}, std::pair{300, 512},
                      std::pair{-5, 300}}) {
    EXPECT_EQ(&manager.getCell(x, y), &FluidChunk::defaultCell()) << x << "," << y;
  }
  TQ_EXPECT_FATAL(manager.getChunk(1, 0),
                  "Check failed: (cdx >= 0 && cdx < (int) mFluidArray.width() && cdy >= 0 && cdy < (int) "
                  "mFluidArray.height()): ");
}

TEST(FireManager, OneChunkWithEverySubChunkAndWorldCellAccess) {
  FireManager manager;
  EXPECT_EQ(manager.mFrameCounter, 0);
  ASSERT_TRUE(manager.hasChunk(0, 0));
  FireChunk& chunk = manager.getChunk(0, 0);
  EXPECT_TRUE(chunk.hasSubChunk(15, 0));
  chunk.findCell(255, 0)->set(7, InvalidID);
  EXPECT_EQ(manager.getCell(511, 256).fire, 7);
  EXPECT_EQ(&manager.getCell(511, 255), &FireChunk::defaultCell());
  TQ_EXPECT_FATAL(manager.getChunk(0, 1),
                  "Check failed: (cdx >= 0 && cdx < (int) mFireArray.width() && cdy >= 0 && cdy < (int) "
                  "mFireArray.height()): ");
}

TEST(FluidAndFireManagers, WakingASubChunkClearsItsPreparedAndAsleepFlags) {
  FluidManager fluid;
  FireManager fire;
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) {
      FluidSubChunkData* f = fluid.getChunk(0, 0).getSubChunk(sx, sy);
      f->prepared = f->asleep = true;
      FireSubChunkData* g = fire.getChunk(0, 0).getSubChunk(sx, sy);
      g->prepared = g->asleep = true;
    }
  }
  // World cell (256 + 37, 256 + 200) lies in sub-chunk (2, 12).
  fluid.wakeSubChunkAt(256 + 37, 256 + 200);
  fire.wakeSubChunkAt(256 + 37, 256 + 200);
  for (int sy = 0; sy < 16; ++sy) {
    for (int sx = 0; sx < 16; ++sx) {
      const bool woken = sx == 2 && sy == 12;
      const FluidSubChunkData* f = fluid.getChunk(0, 0).getSubChunk(sx, sy);
      EXPECT_EQ(f->prepared || f->asleep, !woken) << sx << "," << sy;
      const FireSubChunkData* g = fire.getChunk(0, 0).getSubChunk(sx, sy);
      EXPECT_EQ(g->prepared || g->asleep, !woken) << sx << "," << sy;
    }
  }
  // Cells outside the table are ignored.
  fluid.wakeSubChunkAt(10, 300);
  fluid.wakeSubChunkAt(600, 300);
  fire.wakeSubChunkAt(300, 100);
  // An absent sub-chunk is ignored too.
  fluid.mFluidArray.create(0, 0);
  fluid.wakeSubChunkAt(300, 300);
  EXPECT_FALSE(fluid.getChunk(0, 0).hasSubChunk(2, 2));
}

}  // namespace
}  // namespace tq
