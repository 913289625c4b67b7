// Fog of war over a small world: stone (opaque), snow and glass blocks in the
// centre chunk, sight blockers from a set of door cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "renderer/support/small_world.h"
#include "tq/common/data/archive.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/system/core/core.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using test::DiesByThrow;

std::set<std::pair<unsigned, unsigned>> gDoors;
bool DoorAt(unsigned x, unsigned y) { return gDoors.count({x, y}) != 0; }

// Global sub-chunks of the centre chunk.
constexpr int kFirstSub = 16;
constexpr int kLastSub = 31;

class FogTest : public test::SmallWorldTest {
 protected:
  FogTest() {
    blocks.simple("stone");
    blocks.simple("snow", R"("lighting_type": "LIGHTING_TYPE_SNOW")");
    blocks.simple("glass", R"("lighting_type": "LIGHTING_TYPE_TRANSPARENT")");
    blocks.fg("stone").fg("snow").fg("glass");
    installWorld();
    gDoors.clear();
    FowManager::createChunks();
    fog.init();
    fog.reset();
    fog.setSightQuery(&DoorAt);
  }
  ~FogTest() override { FowManager::destroyChunks(); }

  void fill(unsigned x0, unsigned y0, unsigned x1, unsigned y1, const char* key) {
    const std::uint16_t id = key ? blocks.id(key) : 0;
    for (unsigned x = x0; x <= x1; ++x) {
      for (unsigned y = y0; y <= y1; ++y) world->setBlock(x, y, Block(id));
    }
  }
  void stoneChunk() { fill(256, 256, 511, 511, "stone"); }

  int state(unsigned x, unsigned y) { return fog.getCell(x, y)->state; }
  FowChunk& chunk() { return *fog.getChunk(0, 0); }
  void updateAll(int frames = 1) {
    for (int i = 0; i < frames; ++i) fog.update(kFirstSub, kFirstSub, kLastSub, kLastSub);
  }

  FowManager fog;
};

// A cave crossing sub-chunk borders, and a sealed pocket four blocks away.
TEST_F(FogTest, ACaveIsUncoveredWholeWithOneSeenAndOneDimLayerOfRock) {
  stoneChunk();
  const unsigned x0 = 260, x1 = 290, y0 = 262, y1 = 275;
  fill(x0, y0, x1, y1, nullptr);
  fill(295, 262, 297, 264, nullptr);
  fog.reveal(262, 264);
  updateAll(40);

  for (unsigned x = 256; x < 310; ++x) {
    for (unsigned y = 256; y < 285; ++y) {
      const unsigned ox = x < x0 ? x0 - x : (x > x1 ? x - x1 : 0);
      const unsigned oy = y < y0 ? y0 - y : (y > y1 ? y - y1 : 0);
      const unsigned distance = std::max(ox, oy);
      const int expected = distance == 0 ? 2 : distance == 1 ? 2 : distance == 2 ? 1 : 0;
      ASSERT_EQ(state(x, y), expected) << x << ", " << y;
    }
  }
  // A cell points back at the cell that made it seen.
  EXPECT_EQ(fog.getCell(263, 264)->dx, -1);
  EXPECT_EQ(fog.getCell(263, 264)->dy, 0);
  EXPECT_EQ(fog.getCell(262, 264)->previousState, 2);
}

TEST_F(FogTest, SeenRockPassesDimToRockAndNothingToOpenCells) {
  stoneChunk();
  fill(301, 300, 301, 300, nullptr);
  fog.reveal(300, 300);
  updateAll(3);
  EXPECT_EQ(state(300, 300), 2);
  EXPECT_EQ(state(299, 300), 1);
  EXPECT_EQ(state(299, 301), 1);
  EXPECT_EQ(state(301, 300), 0);
  EXPECT_EQ(state(298, 300), 0);
}

TEST_F(FogTest, AClosedDoorDimsWhatLiesBehindItAndStopsTheSpread) {
  stoneChunk();
  fill(260, 300, 300, 300, nullptr);
  gDoors.insert({265, 300});
  fog.reveal(261, 300);
  updateAll(10);
  EXPECT_EQ(state(264, 300), 2);
  EXPECT_EQ(state(265, 300), 2);
  EXPECT_EQ(state(266, 300), 1);
  EXPECT_EQ(state(267, 300), 0);
  EXPECT_EQ(state(290, 300), 0);
}

TEST_F(FogTest, SeenSnowPassesSeenToSnowAndDimToAnythingElse) {
  stoneChunk();
  fill(338, 338, 344, 344, "snow");
  fill(345, 341, 345, 341, "glass");
  fill(337, 341, 337, 341, nullptr);
  fog.reveal(341, 341);
  updateAll(3);
  EXPECT_EQ(state(338, 338), 2);
  EXPECT_EQ(state(344, 344), 2);
  EXPECT_EQ(state(345, 341), 1) << "glass";
  EXPECT_EQ(state(337, 341), 1) << "air";
  EXPECT_EQ(state(337, 344), 1) << "stone";
  EXPECT_EQ(state(346, 341), 0);
  EXPECT_EQ(state(336, 341), 0);
}

TEST_F(FogTest, RevealCellRaisesWithoutSpreading) {
  updateAll();  // the dirty sub-chunks of the reset spread nothing
  const int sub = (300 & 0xF0) | ((300 >> 4) & 0xF);
  chunk().needsRendering[sub] = 0;

  fog.revealCell(300, 300, false);
  EXPECT_EQ(state(300, 300), 1);
  EXPECT_EQ(chunk().needsRendering[sub], 1);
  EXPECT_EQ(chunk().dirty[sub], 0);

  fog.revealCell(302, 302, true);
  fog.revealCell(302, 302, false);  // never lowers
  updateAll(3);
  EXPECT_EQ(state(302, 302), 2);
  EXPECT_EQ(state(303, 302), 0);
  EXPECT_EQ(state(301, 300), 0);

  // Another reason to recompute the sub-chunk spreads the seen cell.
  fog.invalidateAt(290, 290);
  updateAll();
  EXPECT_EQ(state(303, 302), 2);
  EXPECT_EQ(state(300, 300), 2);
}

TEST_F(FogTest, RevealOnlyTouchesTheInnerChunk) {
  updateAll();
  const struct {
    unsigned x, y;
    bool inside;
  } cases[] = {{255, 300, false}, {512, 300, false}, {300, 255, false}, {300, 512, false},
               {256, 256, true},  {511, 511, true},  {1000, 300, false}};
  for (const auto& c : cases) {
    fog.reset();
    updateAll();
    fog.reveal(c.x, c.y);
    EXPECT_EQ(fog.mLastX, c.x);
    EXPECT_EQ(fog.mLastY, c.y);
    int seen = 0, dirty = 0;
    for (int lx = 0; lx < 256; ++lx) {
      for (int ly = 0; ly < 256; ++ly) seen += chunk().cell(lx, ly).state;
    }
    for (std::uint8_t flag : chunk().dirty) dirty += flag;
    EXPECT_EQ(seen, c.inside ? 2 : 0) << c.x << ", " << c.y;
    EXPECT_EQ(dirty, c.inside ? 1 : 0) << c.x << ", " << c.y;
  }
}

TEST_F(FogTest, ASubChunkOffScreenCatchesUpOnItsFirstVisibleUpdate) {
  stoneChunk();
  fill(258, 300, 320, 300, nullptr);  // a tunnel through sub-chunks 0..4 of row 2
  updateAll();                        // nothing left dirty: only the side flags carry it
  fog.reveal(260, 300);
  for (int i = 0; i < 10; ++i) fog.update(16, 16, 17, 19);
  EXPECT_EQ(state(287, 300), 2);
  EXPECT_EQ(state(288, 300), 0) << "sub-chunk 2 is off screen";

  fog.update(16, 16, 18, 19);
  EXPECT_EQ(state(288, 300), 2) << "its edge takes the border at once";
  EXPECT_EQ(state(295, 300), 0);
  fog.update(16, 16, 18, 19);
  EXPECT_EQ(state(295, 300), 2);
  EXPECT_EQ(state(304, 300), 0) << "sub-chunk 3 is still off screen";
}

// ---- the saved stream ----

std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}
void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

constexpr std::size_t kRecord = 21;  // header, present byte and record size
constexpr std::size_t kFlags = kRecord + 65536u * 48u;
constexpr std::size_t kStreamSize = 3148313;
std::size_t CellOffset(int lx, int ly) { return kRecord + static_cast<std::size_t>(lx * 256 + ly) * 48; }

class FogStreamTest : public FogTest {
 protected:
  FogStreamTest() {
    FowCell& cell = chunk().cell(3, 5);
    cell.dx = -1;
    cell.dy = 1;
    cell.state = 2;
    cell.previousState = 1;
    cell.frontier = true;
    chunk().cell(255, 255).state = 1;
    std::fill(std::begin(chunk().outgoing), std::end(chunk().outgoing), 0);
    chunk().outgoing[7] = 1;
    chunk().incoming[1023] = 1;
    chunk().dirty[0] = 0;
    chunk().borderPending[255] = 0;
  }
  std::string saved() {
    std::ostringstream out;
    EXPECT_TRUE(fog.save(out));
    return out.str();
  }
  bool load(const std::string& bytes) {
    std::istringstream in(bytes);
    return fog.load(in);
  }
};

TEST_F(FogStreamTest, LayoutIsByteForByte) {
  const std::string bytes = saved();
  ASSERT_EQ(bytes.size(), kStreamSize);
  EXPECT_EQ(U32At(bytes, 0), 0xF00DF00Du);
  EXPECT_EQ(U32At(bytes, 4), 1u);
  EXPECT_EQ(U32At(bytes, 8), 1u);
  EXPECT_EQ(U32At(bytes, 12), 1u);
  EXPECT_EQ(bytes[16], 1);
  EXPECT_EQ(U32At(bytes, 17), 3148288u);

  const std::size_t cell = CellOffset(3, 5);
  EXPECT_EQ(U32At(bytes, cell), 0xFFFFFFFFu);
  EXPECT_EQ(U32At(bytes, cell + 4), 1u);
  EXPECT_EQ(U32At(bytes, cell + 8), 2u);
  EXPECT_EQ(U32At(bytes, cell + 12), 1u);
  EXPECT_EQ(bytes[cell + 28], 1);
  for (std::size_t i : {16u, 20u, 24u, 29u, 30u, 31u, 32u, 36u, 44u, 47u}) EXPECT_EQ(bytes[cell + i], 0) << i;
  EXPECT_EQ(U32At(bytes, CellOffset(255, 255) + 8), 1u) << "the last cell, last of its column";
  EXPECT_EQ(U32At(bytes, CellOffset(0, 1) + 8), 0u);

  EXPECT_EQ(bytes[kFlags + 7], 1) << "outgoing";
  EXPECT_EQ(bytes[kFlags + 1024 + 1023], 1) << "incoming";
  EXPECT_EQ(bytes[kFlags + 1024], 1) << "incoming after a reset";
  EXPECT_EQ(bytes[kFlags + 2048], 0) << "dirty";
  EXPECT_EQ(bytes[kFlags + 2049], 1) << "dirty";
  EXPECT_EQ(bytes[kFlags + 2304 + 255], 0) << "borderPending";
  EXPECT_EQ(U32At(bytes, kStreamSize - 4), 0xF00DF00Du);
}

TEST_F(FogStreamTest, RoundTripRestoresCellsAndFlagsButNotTheRenderingFlags) {
  const std::string bytes = saved();
  fog.reset();
  chunk().needsRendering[9] = 0;
  ASSERT_TRUE(load(bytes));
  const FowCell& cell = chunk().cell(3, 5);
  EXPECT_EQ(cell.dx, -1);
  EXPECT_EQ(cell.dy, 1);
  EXPECT_EQ(cell.state, 2);
  EXPECT_EQ(cell.previousState, 1);
  EXPECT_TRUE(cell.frontier);
  EXPECT_EQ(chunk().cell(255, 255).state, 1);
  EXPECT_EQ(chunk().outgoing[7], 1);
  EXPECT_EQ(chunk().outgoing[8], 0);
  EXPECT_EQ(chunk().dirty[0], 0);
  EXPECT_EQ(chunk().borderPending[255], 0);
  EXPECT_EQ(chunk().needsRendering[9], 0);
  EXPECT_EQ(saved(), bytes);
}

TEST_F(FogStreamTest, RawCellBytesAreNormalisedOnLoad) {
  std::string bytes = saved();
  const std::size_t cell = CellOffset(7, 9);
  bytes[cell + 28] = 7;  // frontier
  bytes[cell + 17] = 0x55;
  bytes[cell + 40] = 0x55;
  ASSERT_TRUE(load(bytes));
  EXPECT_TRUE(chunk().cell(7, 9).frontier);
  const std::string again = saved();
  EXPECT_EQ(again[cell + 28], 1);
  EXPECT_EQ(again[cell + 17], 0);
  EXPECT_EQ(again[cell + 40], 0);
}

TEST_F(FogStreamTest, AnAbsentChunkLeavesTheFogUnchanged) {
  std::string bytes = saved();
  std::string absent = bytes.substr(0, 16) + std::string(1, '\0') + bytes.substr(kStreamSize - 4);
  fog.reset();
  fog.revealCell(300, 300, true);
  ASSERT_TRUE(load(absent));
  EXPECT_EQ(state(300, 300), 2);
  EXPECT_EQ(chunk().cell(3, 5).state, 0);
}

TEST_F(FogStreamTest, ShortOrCorruptStreamsFailThroughTheArchive) {
  const std::string good = saved();
  std::string badOpening = good;
  badOpening[0] = 0;
  std::string badClosing = good;
  badClosing[kStreamSize - 1] = 0;
  std::string sizeTooSmall = good;
  PutU32(sizeTooSmall, 17, 100);
  std::string sizeTooLarge = good;
  PutU32(sizeTooLarge, 17, 0xFFFFFFF0u);
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty", "", "Couldn't verify moon marker"},
      {"inside the version", good.substr(0, 6), "Fog Of War: Read fail! Reached end of file."},
      {"inside the sizes", good.substr(0, 14), "Fog Of War: Read fail! Reached end of file."},
      {"before the present byte", good.substr(0, 16), "Fog Of War: Read fail! Reached end of file."},
      {"inside the record size", good.substr(0, 19), "Fog Of War: Read fail! Reached end of file."},
      {"inside a cell", good.substr(0, CellOffset(3, 5) + 20), "Fog Of War: Read fail! Reached end of file."},
      {"inside the flags", good.substr(0, kFlags + 1500), "Fog Of War: Read fail! Reached end of file."},
      {"without the closing marker", good.substr(0, kStreamSize - 4), "Couldn't verify moon marker"},
      {"bad opening marker", badOpening, "Couldn't verify moon marker"},
      {"bad closing marker", badClosing, "Couldn't verify moon marker"},
      {"record size too small", sizeTooSmall, "Fog Of War: We've read more bytes than we were supposed to!"},
      {"record size too large", sizeTooLarge, "Fog Of War: Read fail! Reached end of file."},
  };
  for (const auto& c : cases) {
    fog.reset();
    test::LogCapture log;
    ScopedArchiveErrorsAreFatal warnOnly(false);
    EXPECT_FALSE(load(c.bytes)) << c.what;
    EXPECT_TRUE(log.contains(c.message)) << c.what;
  }

  // Cut inside a cell: the cells before it are read in place, the rest keep
  // what they held.
  fog.reset();
  chunk().cell(3, 6).state = 1;
  ScopedArchiveErrorsAreFatal warnOnly(false);
  EXPECT_FALSE(load(good.substr(0, CellOffset(3, 6) + 47)));
  EXPECT_EQ(chunk().cell(3, 5).state, 2);
  EXPECT_EQ(chunk().cell(3, 6).state, 1);
}

TEST_F(FogStreamTest, ArchiveErrorsAreFatalByDefault) {
  const std::string cut = saved().substr(0, kFlags);
  TQ_EXPECT_FATAL(load(cut), "Fog Of War: Read fail! Reached end of file.");
}

using FogDeathTest = FogStreamTest;

TEST_F(FogDeathTest, OtherChunkCountsAreFatal) {
  for (const std::uint32_t wide : {0u, 2u}) {
    std::string bytes = saved();
    PutU32(bytes, 8, wide);
    EXPECT_DEATH(DiesByThrow([&] { load(bytes); }),
                 "Check failed: \\(wl == mFowChunksWide && hl == mFowChunksHigh\\): Fog of war serialisation error "
                 "\\(wrong chunk sizes\\)")
        << wide;
  }
}

// ---- checks ----

TEST_F(FogTest, OutOfRangeChecks) {
  TQ_EXPECT_FATAL(FowManager::createChunks(), "Check failed: (sFowChunks == nullptr): ");
  const char* sideCheck =
      "Check failed: (0 <= scx && scx < NumberOfSubChunksWide && 0 <= scy && scy < NumberOfSubChunksWide && 0 <= "
      "border && border < 4): ";
  for (const auto& [sx, sy, side] : {std::tuple{16, 0, 0}, std::tuple{0, -1, 0}, std::tuple{0, 0, 4}}) {
    TQ_EXPECT_FATAL(chunk().outgoingAt(sx, sy, side), sideCheck);
    TQ_EXPECT_FATAL(chunk().incomingAt(sx, sy, side), sideCheck);
  }
  EXPECT_EQ(fog.getChunk(1, 0), nullptr);
  EXPECT_EQ(fog.getChunk(0, -1), nullptr);
}

}  // namespace
}  // namespace tq
