#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/capture_logger.h"
#include "system/support/fluid_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "world/support/bytes.h"

namespace tq::test {
namespace {

std::string Saved(const FluidManager& manager) {
  std::ostringstream out;
  manager.save(out);
  return out.str();
}

bool Load(FluidManager& manager, const std::string& bytes) {
  std::istringstream in(bytes);
  return manager.load(in);
}

// A section written by hand: every sub-chunk present, each cell's record of
// recordSize bytes from cell(sx, sy, x, y) -> {isSource, type}.
std::string Section(const std::function<std::pair<int, int>(int, int, int, int)>& cell, std::uint32_t recordSize = 2,
                    std::uint32_t width = 1, std::uint32_t height = 1) {
  Bytes bytes;
  bytes.marker().u32(1).u32(width).u32(height).zeros(12).u8(1);
  for (int sx = 0; sx < 16; ++sx) {
    for (int sy = 0; sy < 16; ++sy) {
      bytes.u8(1);
      for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
          const auto [source, type] = cell(sx, sy, x, y);
          bytes.u32(recordSize).u8(static_cast<std::uint8_t>(source)).u8(static_cast<std::uint8_t>(type));
          if (recordSize > 2) bytes.zeros(recordSize - 2);
        }
      }
    }
  }
  return bytes.marker().str();
}

// Sources at chunk cells (40, 11) water and (255, 255) lava; flowing lava
// (not a source) at (10, 20).
std::pair<int, int> TwoSources(int sx, int sy, int x, int y) {
  const int cx = sx * 16 + x;
  const int cy = sy * 16 + y;
  if (cx == 40 && cy == 11) return {1, Kind(Fluid::Water)};
  if (cx == 255 && cy == 255) return {1, Kind(Fluid::Lava)};
  if (cx == 10 && cy == 20) return {0, Kind(Fluid::Lava)};
  return {0, 0};
}

// The same with only the sources: what a load keeps.
std::pair<int, int> SourcesOnly(int sx, int sy, int x, int y) {
  const auto record = TwoSources(sx, sy, x, y);
  return record.first != 0 ? record : std::pair{0, 0};
}

class FluidSaveTest : public FluidTest {
 protected:
  void putTwoSources() {
    put(40, 11, Fluid::Water, 7, true);
    put(255, 255, Fluid::Lava, 7, true);
    put(10, 20, Fluid::Lava, 3, false);
  }
};

TEST_F(FluidSaveTest, TheSectionHoldsEveryCellsSourceFlagAndKindInOrder) {
  putTwoSources();
  const std::string bytes = Saved(fluids);
  EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 12 + 1 + 256 * (1 + 256 * 6) + 4);
  EXPECT_EQ(bytes, Section(TwoSources));
}

TEST_F(FluidSaveTest, LoadingKeepsTheSourcesFullAndSavesTheSameBytesAgain) {
  putTwoSources();
  fluids.update();  // flowing fluid and prepared, sleeping sub-chunks
  const std::string first = Saved(fluids);

  FluidManager loaded;
  ASSERT_TRUE(Load(loaded, first));
  const std::string second = Saved(loaded);
  EXPECT_EQ(second, Section(SourcesOnly));
  FluidManager again;
  ASSERT_TRUE(Load(again, second));
  EXPECT_EQ(Saved(again), second);
  const FluidCell& water = loaded.getCell(256 + 40, 256 + 11);
  EXPECT_TRUE(water.isSource);
  EXPECT_EQ(water.type, Kind(Fluid::Water));
  EXPECT_EQ(water.amount, 7);
  EXPECT_EQ(water.nextAmount, 7);
  EXPECT_EQ(water.lastAmount, 7);
  EXPECT_EQ(loaded.getCell(511, 511).type, Kind(Fluid::Lava));
  // Flowing fluid comes back only from the sources.
  EXPECT_EQ(loaded.getCell(256 + 10, 256 + 20).amount, 0);
  EXPECT_EQ(loaded.getCell(256 + 41, 256 + 11).amount, 0);
  const FluidSubChunkData& data = *loaded.getChunk(0, 0).getSubChunk(2, 0);
  EXPECT_FALSE(data.prepared);
  EXPECT_FALSE(data.asleep);

  // Loading over a manager in use replaces everything it held.
  ASSERT_TRUE(Load(fluids, Section([](int, int, int, int) { return std::pair{0, 0}; })));
  EXPECT_FALSE(fluids.hasFluidAt(256 + 40, 256 + 11));
  EXPECT_FALSE(fluids.hasFluidAt(256 + 40, 256 + 10));
}

TEST_F(FluidSaveTest, LongerRecordsOfANewerWriterLoadWithTheirRestSkipped) {
  ASSERT_TRUE(Load(fluids, Section(TwoSources, 5)));
  EXPECT_TRUE(fluids.getCell(256 + 40, 256 + 11).isSource);
  EXPECT_TRUE(fluids.getCell(511, 511).isSource);
  EXPECT_EQ(Saved(fluids), Section(SourcesOnly));
}

// Kinds other than water, swamp, lava and mud mean nothing to the
// simulation: such a source is water, with one warning for the section.
TEST_F(FluidSaveTest, SourcesOfUnknownKindsAreWaterWithAWarning) {
  LogCapture log;
  ASSERT_TRUE(Load(fluids, Section([](int sx, int sy, int x, int y) {
    const int cell = (sx * 16 + x) * 256 + sy * 16 + y;
    if (cell == 1) return std::pair{1, 3};
    if (cell == 2) return std::pair{1, 200};
    if (cell == 3) return std::pair{1, int{Kind(Fluid::Mud)}};
    if (cell == 4) return std::pair{0, 9};  // not a source: not kept
    return std::pair{0, 0};
  })));
  EXPECT_EQ(log.count("Fluid section has 2 sources of unknown kinds; they are water"), 1);
  EXPECT_EQ(fluids.getCell(256, 257).type, Kind(Fluid::Water));
  EXPECT_TRUE(fluids.getCell(256, 257).isSource);
  EXPECT_EQ(fluids.getCell(256, 258).type, Kind(Fluid::Water));
  EXPECT_EQ(fluids.getCell(256, 259).type, Kind(Fluid::Mud));
  EXPECT_FALSE(fluids.hasFluidAt(256, 260));
}

// The corrupt sections: what each is and the error it reports.
struct Corrupt {
  const char* what;
  std::string (*bytes)();
  const char* message;
  bool archiveError;  // reported through the archive's error rule
};

std::string Good() { return Section(TwoSources); }

const Corrupt kCorrupt[] = {
    {"width 2", [] { return Section(TwoSources, 2, 2, 1); }, "Check failed: \\(w == 1 && h == 1\\): ", false},
    {"height 0", [] { return Section(TwoSources, 2, 1, 0); }, "Check failed: \\(w == 1 && h == 1\\): ", false},
    {"bad first marker",
     [] {
       std::string s = Good();
       s[0] = 0;
       return s;
     },
     "Couldn't verify moon marker", true},
    {"bad end marker",
     [] {
       std::string s = Good();
       s[s.size() - 1] = 0;
       return s;
     },
     "Couldn't verify moon marker", true},
    {"short header", [] { return Good().substr(0, 10); }, "Fluid: Read fail! Reached end of file\\.", true},
    {"cut inside a record", [] { return Good().substr(0, Good().size() / 2 + 3); }, "Read fail! Reached end of file\\.",
     true},
    {"cut before a sub-chunk flag", [] { return Good().substr(0, 29 + 1537 * 200); },
     "Fluid: Read fail! Reached end of file\\.", true},
    {"end marker missing", [] { return Good().substr(0, Good().size() - 4); }, "Couldn't verify moon marker", true},
    {"records too short", [] { return Section(TwoSources, 1); }, "We've read more bytes than we were supposed to!",
     true},
};

TEST(FluidSaveDeathTest, CorruptSectionsAreFatal) {
  for (const Corrupt& c : kCorrupt) {
    EXPECT_DEATH(
        {
          FluidManager manager;
          const std::string bytes = c.bytes();
          std::istringstream in(bytes);
          try {
            manager.load(in);
          } catch (const std::runtime_error&) {
            std::abort();  // the first FATAL throws
          }
        },
        c.message)
        << c.what;
  }
}

// After the first FATAL nothing throws: every corrupt section must stop the
// load by itself and leave the manager reset, with nothing of what was read
// before the fault.
int CorruptLoadsLeaveTheManagerReset() {
  try {
    TQ_LOG(FATAL) << "first";
  } catch (const std::runtime_error&) {
  }
  bool ok = true;
  for (const Corrupt& c : kCorrupt) {
    FluidManager manager;
    FluidSubChunkData& data = *manager.getChunk(0, 0).getSubChunk(3, 3);
    data.cells[0].set(Kind(Fluid::Mud), 7, true);
    data.asleep = true;
    data.prepared = true;
    const bool loaded = Load(manager, c.bytes());
    const bool reset = !manager.hasFluidAt(256 + 48, 256 + 48) && !manager.hasFluidAt(256 + 40, 256 + 11) &&
                       !data.asleep && !data.prepared && manager.mPendingSubChunks.empty();
    if (loaded || !reset) {
      std::fprintf(stderr, "%s: loaded %d reset %d\n", c.what, loaded, reset);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

TEST(FluidSaveDeathTest, AfterTheFirstFatalCorruptSectionsStillStop) {
  EXPECT_EXIT(std::exit(CorruptLoadsLeaveTheManagerReset()), testing::ExitedWithCode(0), "");
}

TEST(FluidSave, ArchiveErrorsThatAreNotFatalStopTheLoadWithAWarning) {
  const ScopedArchiveErrorsAreFatal tolerant(false);
  for (const Corrupt& c : kCorrupt) {
    if (!c.archiveError) continue;
    LogCapture log;
    FluidManager manager;
    EXPECT_FALSE(Load(manager, c.bytes())) << c.what;
    EXPECT_FALSE(manager.hasFluidAt(256 + 40, 256 + 11)) << c.what;
    EXPECT_EQ(log.count("!FATAL"), 0) << c.what;
    EXPECT_GT(log.count("!WARN"), 0) << c.what;
  }
}

}  // namespace
}  // namespace tq::test
