// The archive region (and what the castle shares with it): the plan and its
// anchors, the feature record, bounds and spawn, the positions it answers,
// its spawn set, its failures and its plan file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/saved_bytes.h"
#include "generator/support/template_region_fixture.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/generator/template/archivegenerator.h"
#include "tq/generator/template/castlegenerator.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::TemplateElement;
using V = sf::Vector2i;

constexpr const char* kArchive1 = "template/archive_test/archive_1";
constexpr std::uint32_t kSeed = 9001;

class ArchiveTest : public test::TemplateRegionTest {
 protected:
  void SetUp() override {
    TemplateRegionTest::SetUp();
    region = MakeRegion(RegionType::SubPyreArchive, kSeed, "The Archive");
    addHall(kArchive1, {TemplateElement("door", 1.0, 1.0), TemplateElement("spawn_king", 6.0, 2.7),
                        TemplateElement("moonstone", 4.5, 3.0), TemplateElement("door", 5.0, 1.0)});
    addHall("template/test/plain_hall", {});
    region.features = {TemplateFeature(kArchive1)};
  }

  static std::string Saved(TemplateRegionGenerator& g) {
    std::ostringstream out;
    g.savePlan(out);
    return out.str();
  }
};

// The hall (9 x 5, anchor column 4, row 2 from the top) stamped at (128,
// 128) has its origin at (124, 126) and covers x 124..132, y 126..130.
TEST_F(ArchiveTest, PlansTheStampedHallAndItsAnchors) {
  struct Case {
    bool forced;
    bool flipped;
    V door;
    V king;
  };
  // The moonstone's column (4 of 9) is its own mirror image.
  const Case cases[] = {{true, false, {125, 127}, {130, 127}}, {true, true, {131, 127}, {126, 127}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flipped);
    region.features = {TemplateFeature(kArchive1, c.forced, c.flipped)};
    ArchiveGenerator& g = generated<ArchiveGenerator>();
    const TemplateRegionGenerator::Plan& plan = g.mPlan;
    EXPECT_EQ(plan.rect, sf::IntRect(124, 130, 8, 4));
    EXPECT_EQ(plan.door, c.door);
    EXPECT_EQ(plan.king, c.king);
    EXPECT_EQ(plan.moonstone, V(128, 129));
    EXPECT_EQ(g.mHorizon, 16);
    EXPECT_EQ(g.mBounds, sf::IntRect(124 + 256, 130 + 256, 8, 4));
    EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(c.door.x, c.door.y));
    EXPECT_EQ(g.mTerrain.width(), 64);
    EXPECT_EQ(g.mTerrain.height(), 64);
    EXPECT_EQ(g.mUserBlocks.width(), 256);
    ASSERT_EQ(g.mFeatures.size(), 1u);
    const SerialisedFeature& f = g.mFeatures[0];
    EXPECT_EQ(f.cell, V(128, 128));
    EXPECT_EQ(f.area, plan.rect);
    EXPECT_EQ(f.doorCell, c.door);
    EXPECT_EQ(f.flipped, c.flipped);
    EXPECT_EQ(f.origin, V(124, 126));
    EXPECT_EQ(g.mBlocks.at(116, 120).foreground.type, Fg("INDESTRUCTIUM"));
    EXPECT_EQ(g.mBlocks.at(125, 127).foreground.type, 0);
    EXPECT_EQ(g.mObjects[1].size(), 1u);
  }
}

TEST_F(ArchiveTest, MissingAnchorsFallBackToTheOrigin) {
  region.features = {TemplateFeature("template/test/plain_hall", true, false)};
  ArchiveGenerator& g = generated<ArchiveGenerator>();
  EXPECT_EQ(g.mPlan.door, V(124, 126));
  EXPECT_EQ(g.mPlan.king, V(124, 125));  // a row below the origin
  EXPECT_EQ(g.mPlan.moonstone, V(124, 126));
}

TEST_F(ArchiveTest, AForcedFlipLeavesTheRandomSequenceAlone) {
  std::uint32_t states[3] = {};
  int i = 0;
  for (const RegionFeature& f : {TemplateFeature(kArchive1), TemplateFeature(kArchive1, true, false),
                                 TemplateFeature(kArchive1, true, true)}) {
    region.features = {f};
    states[i++] = generated<ArchiveGenerator>().mRandom->state;
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(states[0], states[2]);
}

TEST_F(ArchiveTest, TheSameSeedGivesTheSameRegion) {
  region.attributes.checkpointMode = 0;
  ArchiveGenerator& first = generated<ArchiveGenerator>();
  const Array2D<BlockData> blocks = first.mBlocks;
  const std::string plan = Saved(first);
  const std::vector<SerialisedFeature> features = first.mFeatures;
  const std::uint32_t state = first.mRandom->state;

  ArchiveGenerator& second = generated<ArchiveGenerator>();
  EXPECT_TRUE(test::SameCells(blocks, second.mBlocks));
  EXPECT_EQ(Saved(second), plan);
  ASSERT_EQ(second.mFeatures.size(), features.size());
  EXPECT_EQ(second.mFeatures[0].origin, features[0].origin);
  EXPECT_EQ(second.mFeatures[0].flipped, features[0].flipped);
  EXPECT_EQ(second.mRandom->state, state);
}

TEST_F(ArchiveTest, ACheckpointIsAskedForFromModeTwoOn) {
  std::uint32_t states[3] = {};
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    region.attributes.checkpointMode = static_cast<std::uint8_t>(mode);
    region.checkpoints.clear();
    ArchiveGenerator& g = generated<ArchiveGenerator>();
    states[mode] = g.mRandom->state;
    // Placed inside the hall, on the object layer of doors and checkpoints.
    ASSERT_EQ(region.checkpoints.size(), mode == 2 ? 1u : 0u);
    ASSERT_EQ(g.mObjects[3].size(), mode == 2 ? 1u : 0u);
    if (mode == 2) {
      const WorldObjectInfo& checkpoint = g.mObjects[3][0];
      const sf::IntRect& r = g.mPlan.rect;
      EXPECT_TRUE(checkpoint.x >= r.left && checkpoint.x < r.left + r.width) << checkpoint.x;
      EXPECT_TRUE(checkpoint.y > r.top - r.height && checkpoint.y <= r.top) << checkpoint.y;
    }
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_NE(states[0], states[2]);  // the checkpoint's search draws
}

TEST_F(ArchiveTest, FailuresAbandonTheAttemptOrStopGeneration) {
  region.features = {TemplateFeature("template/archive_test/missing")};
  try {
    generated<ArchiveGenerator>();
    ADD_FAILURE() << "no error";
  } catch (const WorldGeneratorError& e) {
    EXPECT_STREQ(e.what(), "ArchiveGenerator: bad templateId");
  }
  // The castle takes an empty feature list as a missing template ...
  region.type = RegionType::SubCastle;
  region.features.clear();
  EXPECT_THROW(generated<CastleGenerator>(), WorldGeneratorError);
  // ... the archive as a failed check.
  region.type = RegionType::SubPyreArchive;
  EXPECT_DEATH(test::DiesByFatal([&] { generated<ArchiveGenerator>(); }),
               "Check failed: \\(mFeatures.size\\(\\) > 0\\): ArchiveGenerator expected a template feature");
}

// ---- Positions and spawns ----

TEST_F(ArchiveTest, PositionsComeFromThePlan) {
  ArchiveGenerator& g = make<ArchiveGenerator>();
  Random& random = *g.mRandom;
  g.mPlan.rect = sf::IntRect(100, 150, 40, 30);  // x 100..139, y 121..150
  g.mPlan.door = {1, 2};
  g.mPlan.king = {3, 4};
  g.mPlan.moonstone = {5, 6};

  // A cell inside the margins, x drawn first.
  for (int k = 0; k < 200; ++k) {
    Random reference = random;
    const int x = reference.uniformInt(102, 136);
    const int y = reference.uniformInt(122, 146);
    EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), V(x, y));
    EXPECT_EQ(random.state, reference.state);
    EXPECT_TRUE(x >= 102 && x <= 136 && y >= 122 && y <= 146);
  }
  // Anchors and unknown types draw nothing.
  const Random before = random;
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), V(1, 2));
  EXPECT_EQ(g.getPosition(RegionPosition::CastleKing, 0, 0, 0), V(3, 4));
  EXPECT_EQ(g.getPosition(RegionPosition::Moonstone, 0, 0, 0), V(5, 6));
  EXPECT_EQ(g.getPosition(RegionPosition::Center, 0, 0, 0), V(0, 0));
  EXPECT_EQ(g.getPosition(RegionPosition::NearFeatureWo, 0, 0, 0), V(0, 0));
  EXPECT_EQ(random.state, before.state);
  // An area of 6 columns and 6 rows or fewer answers its low corner.
  g.mPlan.rect = sf::IntRect(50, 60, 6, 5);
  EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), V(52, 57));
  EXPECT_EQ(random.state, before.state);
}

TEST_F(ArchiveTest, MobsComeFromTheCommonSetInBothRegions) {
  std::vector<MobSpawnSet> asked;
  SetSpawnMobSetForTests([&](Random&, int, MobSpawnSet set) {
    asked.push_back(set);
    return MobSpawnRequestList{};
  });
  region.attributes.primaryMobSet = 32;
  region.attributes.commonMobSet = 48;
  for (const RegionType type : {RegionType::SubPyreArchive, RegionType::SubCastle}) {
    region.type = type;
    TemplateRegionGenerator& g = make<TemplateRegionGenerator>();
    const Random before = *g.mRandom;
    g.getMobSpawnRequests(1, 1, 2, 3);
    EXPECT_EQ(g.mRandom->state, before.state);
  }
  SetSpawnMobSetForTests(nullptr);
  EXPECT_EQ(asked, (std::vector<MobSpawnSet>{static_cast<MobSpawnSet>(48), static_cast<MobSpawnSet>(48)}));
}

// ---- Plan file ----

using test::IntAt;

TEST_F(ArchiveTest, ThePlanFileHoldsTheTerrainAndTheFourFields) {
  ArchiveGenerator& g = generated<ArchiveGenerator>();
  g.mPlan = {sf::IntRect(-1, 2, 3, 4), {5, 6}, {7, 8}, {9, 10}};
  g.mTerrain.resize(2, 1, TerrainCell());
  g.mTerrain.at(1, 0).value = 77;
  const std::string bytes = Saved(g);
  const TemplateRegionGenerator::Plan saved = g.mPlan;  // g goes with the next generator

  // Marker, format 1, terrain (version 1: sides, then a sized record per
  // cell), the plan (version 2: its size, 40 bytes, then the fields).
  std::size_t at = 0;
  EXPECT_EQ(static_cast<std::uint32_t>(IntAt(bytes, at)), 0xF00DF00Du);
  EXPECT_EQ(IntAt(bytes, at += 4), 1);
  EXPECT_EQ(IntAt(bytes, at += 4), 1);
  EXPECT_EQ(IntAt(bytes, at += 4), 2);
  EXPECT_EQ(IntAt(bytes, at += 4), 1);
  const std::size_t cell = 4 + 6;
  at += 4 + 2 * cell;
  EXPECT_EQ(IntAt(bytes, at), 2);
  EXPECT_EQ(IntAt(bytes, at += 4), 40);
  const std::int32_t fields[] = {-1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (const std::int32_t field : fields) EXPECT_EQ(IntAt(bytes, at += 4), field);
  EXPECT_EQ(bytes.size(), at + 4);

  // Read back into a new generator and written again: the same bytes.
  ArchiveGenerator& loaded = make<ArchiveGenerator>();
  std::istringstream in(bytes);
  loaded.loadPlan(in);
  EXPECT_EQ(loaded.mPlan, saved);
  EXPECT_EQ(loaded.mTerrain.at(1, 0).value, 77);
  EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(ArchiveTest, OtherFormatsOldRecordsAndDamagedPlansAreHandled) {
  ArchiveGenerator& g = generated<ArchiveGenerator>();
  g.mTerrain.resize(2, 2, TerrainCell());  // small, so that every byte can be damaged
  g.mPlan = {sf::IntRect(10, 20, 30, 40), {1, 1}, {2, 2}, {3, 3}};
  const std::string bytes = Saved(g);
  const Array2D<TerrainCell> terrain = g.mTerrain;  // g goes with the next generator
  const TemplateRegionGenerator::Plan saved = g.mPlan;
  const TemplateRegionGenerator::Plan kept = {sf::IntRect(1, 1, 1, 1), {4, 4}, {4, 4}, {4, 4}};

  // A format other than 1 changes nothing.
  std::string otherFormat = bytes;
  otherFormat[4] = 2;
  ArchiveGenerator& other = make<ArchiveGenerator>();
  other.mPlan = kept;
  std::istringstream otherIn(otherFormat);
  other.loadPlan(otherIn);
  EXPECT_EQ(other.mPlan, kept);

  // A version-1 plan record holds the rect only; the anchors read as zero.
  {
    std::ostringstream out;
    {
      Archive archive(&out, "OutArchive");
      archive.serialiseMarker();
      archive.serialise(std::int32_t{1});
      archive.serialiseVersion(1);
      Array2D<TerrainCell> oldTerrain = terrain;
      archive.serialise(oldTerrain);
      archive.serialiseVersion(1);
      TemplateRegionGenerator::Plan old = saved;
      archive.serialiseStruct(old);
    }
    ArchiveGenerator& loaded = make<ArchiveGenerator>();
    loaded.mPlan = kept;
    std::istringstream in(out.str());
    loaded.loadPlan(in);
    EXPECT_EQ(loaded.mPlan, (TemplateRegionGenerator::Plan{sf::IntRect(10, 20, 30, 40), {}, {}, {}}));
  }

  // Positions outside the world are damage: an empty plan and no terrain.
  const TemplateRegionGenerator::Plan outside[] = {
      {sf::IntRect(10, 20, std::numeric_limits<int>::max(), 40), {1, 1}, {2, 2}, {3, 3}},
      {sf::IntRect(10, 20, 30, -40), {1, 1}, {2, 2}, {3, 3}},
      {sf::IntRect(10, 20, 30, 40), {std::numeric_limits<int>::min(), 1}, {2, 2}, {3, 3}},
      {sf::IntRect(10, 20, 30, 40), {1, 1}, {2, 2}, {3, 1 << 20}},
  };
  for (const TemplateRegionGenerator::Plan& plan : outside) {
    ArchiveGenerator& source = make<ArchiveGenerator>();
    source.mTerrain = terrain;
    source.mPlan = plan;
    const std::string written = Saved(source);
    test::LogCapture log;
    ArchiveGenerator& loaded = make<ArchiveGenerator>();
    loaded.mPlan = kept;
    std::istringstream in(written);
    loaded.loadPlan(in);
    EXPECT_EQ(loaded.mPlan, TemplateRegionGenerator::Plan{});
    EXPECT_EQ(loaded.mTerrain.width(), 0);
    EXPECT_TRUE(log.contains("ArchiveGenerator::Plan: the plan holds positions outside the world"));
  }

  // Cut short anywhere after the format, the plan is empty; flipped bits
  // never crash.
  test::LogCapture log;
  for (std::size_t length = 8; length < bytes.size(); ++length) {
    ArchiveGenerator& cut = make<ArchiveGenerator>();
    cut.mPlan = kept;
    std::istringstream in(bytes.substr(0, length));
    cut.loadPlan(in);
    EXPECT_EQ(cut.mPlan, TemplateRegionGenerator::Plan{}) << length;
  }
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::string damaged = bytes;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    ArchiveGenerator& loaded = make<ArchiveGenerator>();
    std::istringstream in(damaged);
    loaded.loadPlan(in);
  }
  EXPECT_TRUE(log.contains("ArchiveGenerator::Plan"));
}

}  // namespace
}  // namespace tq
