// The beach and empty regions: their fixed layouts, the spawn, the empty
// region's positions and its plan file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "generator/support/generator_fixture.h"
#include "generator/support/saved_bytes.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/generator/simple/beachgenerator.h"
#include "tq/generator/simple/emptygenerator.h"

namespace tq {
namespace {

using test::MakeRegion;
using V = sf::Vector2i;

constexpr std::uint16_t kSand = 183;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kGraystoneFloor = 89;
constexpr std::uint16_t kClayWall = 17;
constexpr std::uint16_t kBluestoneWall = 12;

class FlatRegionTest : public ::testing::Test {
 protected:
  template <class G>
  G& make(RegionType type, std::uint32_t seed = 5) {
    front.reset();
    region = MakeRegion(type, seed);
    auto* generator = &test::MakeFrontGenerator<G>(front, region);
    return *generator;
  }

  // After one attempt, its state reset first as the front resets it.
  template <class G>
  G& generated(RegionType type, std::uint32_t seed = 5) {
    G& g = make<G>(type, seed);
    g.resetForAttempt();
    g.generate();
    return g;
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
};

// Whether the cell holds exactly these plain blocks, no marks and no fluid.
bool Holds(const BlockData& cell, std::uint16_t fg, std::uint16_t bg) {
  return cell.foreground == Block(fg) && cell.background == Block(bg) && cell.foregroundExtra == 0 &&
         cell.backgroundExtra == 0 && !cell.fluid;
}

TEST_F(FlatRegionTest, TheBeachFillsTheLowerHalfWithSand) {
  test::LogCapture log;
  BeachGenerator& g = generated<BeachGenerator>(RegionType::Beach);
  EXPECT_TRUE(log.contains("Beach Generator: Generating World Plan"));
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      const std::uint16_t fg = y < 128 ? kSand : 0;
      const std::uint16_t bg = y < 64 ? kClayWall : 0;
      if (!Holds(g.mBlocks.at(x, y), fg, bg)) FAIL() << x << ", " << y;
    }
  }
  EXPECT_EQ(g.mHorizon, 128);
  EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128.0, 128.0));
  EXPECT_EQ(g.mTerrain.width(), 32);
  EXPECT_EQ(g.mTerrain.height(), 32);
  EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), V(0, 0));
  for (const auto& layer : g.mObjects) EXPECT_TRUE(layer.empty());
  EXPECT_EQ(g.mRandom->state, Random(5).state);  // nothing drawn
}

TEST_F(FlatRegionTest, TheEmptyRegionIsSoilWithAFloorInTheMiddle) {
  EmptyGenerator& g = generated<EmptyGenerator>(RegionType::FreebuildEmpty);
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      std::uint16_t fg = y < 64 ? kSoil : 0;
      std::uint16_t bg = y < 63 ? kClayWall : 0;
      if (y == 63 && x >= 120 && x <= 136) {
        fg = kGraystoneFloor;
        bg = kBluestoneWall;
      }
      if (!Holds(g.mBlocks.at(x, y), fg, bg)) FAIL() << x << ", " << y;
    }
  }
  EXPECT_EQ(g.mHorizon, 64);
  EXPECT_EQ(g.mPlan.surfaceY, 64);
  EXPECT_EQ(g.mPlan.variant, 0);
  EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(128.0, 64.0));
  EXPECT_EQ(g.mTerrain.width(), 64);
  EXPECT_EQ(g.mPlanCells.width(), 64);
  EXPECT_EQ(g.mUserBlocks.width(), 256);
}

TEST_F(FlatRegionTest, EmptyPositionsStandOnTheGroundNearTheMiddle) {
  EmptyGenerator& g = generated<EmptyGenerator>(RegionType::FreebuildEmpty, 31);
  Random& random = *g.mRandom;
  for (int k = 0; k < 300; ++k) {
    Random reference = random;
    const int d = reference.uniformInt(-30, 30);
    const V p = g.getPosition(RegionPosition::Standard, 0, 0, 0);
    EXPECT_EQ(p, V(128 + d, 64));
    EXPECT_EQ(random.state, reference.state);
  }
  const Random before = random;
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), V(0, 0));
  EXPECT_EQ(random.state, before.state);
}

TEST_F(FlatRegionTest, TheSameSeedGivesTheSameEmptyRegion) {
  const EmptyGenerator& first = generated<EmptyGenerator>(RegionType::FreebuildEmpty, 12);
  const Array2D<BlockData> blocks = first.mBlocks;
  std::ostringstream firstPlan;
  const_cast<EmptyGenerator&>(first).savePlan(firstPlan);
  EmptyGenerator& second = generated<EmptyGenerator>(RegionType::FreebuildEmpty, 12);
  std::ostringstream secondPlan;
  second.savePlan(secondPlan);
  EXPECT_TRUE(test::SameCells(blocks, second.mBlocks));
  EXPECT_EQ(firstPlan.str(), secondPlan.str());
}

using test::IntAt;

TEST_F(FlatRegionTest, TheEmptyPlanFileRoundTrips) {
  EmptyGenerator& g = generated<EmptyGenerator>(RegionType::FreebuildEmpty);
  g.mTerrain.resize(1, 1, TerrainCell());
  g.mPlanCells.resize(2, 1, EmptyGenerator::PlanCell());
  g.mPlanCells.at(1, 0).value = 9;
  g.mPlan = {64, 3, 0};
  std::ostringstream out;
  g.savePlan(out);
  const std::string bytes = out.str();

  // Marker, format, terrain (version 1, 1 x 1), plan cells (version 1, 2 x
  // 1, a sized record of one int each), the plan (version 2, 12 bytes).
  std::size_t at = 8;
  EXPECT_EQ(IntAt(bytes, 4), 1);
  EXPECT_EQ(IntAt(bytes, at), 1);
  at += 4 + 8 + (4 + 6);
  EXPECT_EQ(IntAt(bytes, at), 1);
  EXPECT_EQ(IntAt(bytes, at += 4), 2);
  EXPECT_EQ(IntAt(bytes, at += 4), 1);
  EXPECT_EQ(IntAt(bytes, at += 4), 4);
  EXPECT_EQ(IntAt(bytes, at += 4), 0);
  EXPECT_EQ(IntAt(bytes, at += 4), 4);
  EXPECT_EQ(IntAt(bytes, at += 4), 9);
  EXPECT_EQ(IntAt(bytes, at += 4), 2);
  EXPECT_EQ(IntAt(bytes, at += 4), 12);
  for (const std::int32_t field : {64, 3, 0}) EXPECT_EQ(IntAt(bytes, at += 4), field);
  EXPECT_EQ(bytes.size(), at + 4);

  // (Making the next generator ends this one.)
  const EmptyGenerator::Plan written = g.mPlan;
  EmptyGenerator& loaded = make<EmptyGenerator>(RegionType::FreebuildEmpty);
  std::istringstream in(bytes);
  loaded.loadPlan(in);
  EXPECT_EQ(loaded.mPlan, written);
  EXPECT_EQ(loaded.mPlanCells.at(1, 0).value, 9);
  std::ostringstream again;
  loaded.savePlan(again);
  EXPECT_EQ(again.str(), bytes);
}

TEST_F(FlatRegionTest, OldDamagedAndForeignEmptyPlans) {
  EmptyGenerator& g = generated<EmptyGenerator>(RegionType::FreebuildEmpty);
  g.mTerrain.resize(2, 2, TerrainCell());
  g.mPlanCells.resize(2, 2, EmptyGenerator::PlanCell());
  g.mPlan = {64, 2, 5};
  std::ostringstream out;
  g.savePlan(out);
  const std::string bytes = out.str();

  // A version-1 plan record leaves reserved at 0.
  {
    std::ostringstream old;
    {
      Archive archive(&old, "OutArchive");
      archive.serialiseMarker();
      archive.serialise(std::int32_t{1});
      archive.serialiseVersion(1);
      archive.serialise(g.mTerrain);
      archive.serialiseVersion(1);
      archive.serialise(g.mPlanCells);
      archive.serialiseVersion(1);
      archive.serialiseStruct(g.mPlan);
    }
    EmptyGenerator& loaded = make<EmptyGenerator>(RegionType::FreebuildEmpty);
    loaded.mPlan.reserved = 8;
    std::istringstream in(old.str());
    loaded.loadPlan(in);
    EXPECT_EQ(loaded.mPlan, (EmptyGenerator::Plan{64, 2, 0}));
  }

  const EmptyGenerator::Plan kept{1, 1, 1};
  std::string foreign = bytes;
  foreign[4] = 7;
  EmptyGenerator& other = make<EmptyGenerator>(RegionType::FreebuildEmpty);
  other.mPlan = kept;
  std::istringstream foreignIn(foreign);
  other.loadPlan(foreignIn);
  EXPECT_EQ(other.mPlan, kept);

  test::LogCapture log;
  // The surface row answers every position: one far below the world is
  // damage.
  std::string deep = bytes;
  const std::int32_t row = -(1 << 20);
  std::memcpy(deep.data() + deep.size() - 12, &row, 4);
  EmptyGenerator& sunk = make<EmptyGenerator>(RegionType::FreebuildEmpty);
  sunk.mPlan = kept;
  std::istringstream deepIn(deep);
  sunk.loadPlan(deepIn);
  EXPECT_EQ(sunk.mPlan, EmptyGenerator::Plan{});
  EXPECT_TRUE(log.contains("EmptyGenerator::Plan: the plan holds positions outside the world"));

  for (std::size_t length = 8; length < bytes.size(); ++length) {
    EmptyGenerator& cut = make<EmptyGenerator>(RegionType::FreebuildEmpty);
    cut.mPlan = kept;
    std::istringstream in(bytes.substr(0, length));
    cut.loadPlan(in);
    EXPECT_EQ(cut.mPlan, EmptyGenerator::Plan{}) << length;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      std::istringstream in(damaged);
      make<EmptyGenerator>(RegionType::FreebuildEmpty).loadPlan(in);
    }
  }
  EXPECT_TRUE(log.contains("EmptyGenerator::Plan"));
}

}  // namespace
}  // namespace tq
