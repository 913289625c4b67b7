// The start region's frame: which template is stamped and where, its
// anchors and the plan they give, the start, the positions it answers, its
// spawn set, Solomon's spawn and death, and the plan file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/saved_bytes.h"
#include "generator/solomon/solomon_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/random/random.h"
#include "tq/component/mob.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq {
namespace {

using test::TemplateElement;
using V = sf::Vector2i;
using CRT = CustomRegionType;

class SolomonsHouseFrameTest : public test::SolomonsHouseTest {
 protected:
  static std::string Saved(SolomonsHouseGenerator& g) {
    std::ostringstream out;
    g.savePlan(out);
    return out.str();
  }

  EntityID spawnMob(int kind) {
    Entity& entity = gCore->entitySystem->createEntity();
    Mob mob;
    mob.npcKind = kind;
    entity.add(mob);
    return entity.id;
  }

  static void Kill(SolomonsHouseGenerator& g, EntityID entity) {
    EvKillEntity event{};
    event.entity = entity;
    g.onEvent(EV_KILL_ENTITY, &event);
  }
};

// ---- The stamp and the plan ----

TEST_F(SolomonsHouseFrameTest, WithoutATemplateTheAttemptFails) {
  addHouse(kHouse, HouseElements());
  RegionFeature unknown = HouseFeature("template/Solomon_abode/nowhere");
  RegionFeature trees = TreesFeature();
  const std::vector<std::vector<RegionFeature>> cases = {{}, {trees}, {unknown}, {trees, unknown}};
  for (const std::vector<RegionFeature>& features : cases) {
    Region r = HouseRegion(CRT::StartSolomonsHouse);
    r.features = features;
    SolomonsHouseGenerator& g = make(std::move(r));
    try {
      g.generate();
      ADD_FAILURE() << features.size();
    } catch (const WorldGeneratorError& error) {
      EXPECT_STREQ(error.what(), "SolomonsHouseGenerator: bad templateId");
    }
  }
}

TEST_F(SolomonsHouseFrameTest, PlansTheStampedHouseAndItsAnchors) {
  addHouse(kHouse, HouseElements());
  struct Case {
    CRT type;
    bool flipped;
    V door, door2, solomon;
  };
  const Case cases[] = {
      {CRT::StartSolomonsHouse, false, {123, 125}, {133, 125}, {127, 125}},
      {CRT::StartSolomonsHouse, true, {133, 125}, {123, 125}, {129, 125}},
      // Solomon stands only in his own house.
      {CRT::StartWerewolfDen, false, {123, 125}, {133, 125}, {0, 0}},
      {CRT::Unknown, true, {133, 125}, {123, 125}, {0, 0}},
  };
  for (const Case& c : cases) {
    Region r = HouseRegion(c.type);
    r.features[0] = HouseFeature(kHouse, true, c.flipped);
    r.attributes.fractionB = 0.25;
    SolomonsHouseGenerator& g = generated(std::move(r));
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.flipped);
    EXPECT_EQ(g.mPlan.houseRect, sf::IntRect(121, 132, 14, 8));
    EXPECT_EQ(g.mPlan.door, c.door);
    EXPECT_EQ(g.mPlan.door2, c.door2);
    EXPECT_EQ(g.mPlan.solomonSpawn, c.solomon);
    EXPECT_EQ(g.mHorizon, 0);
    EXPECT_EQ(g.mFogHeight, 126);  // 124 + 8 / 4
    EXPECT_EQ(g.mBounds, sf::IntRect(121 + 256, 132 + 256, 14, 8));
    EXPECT_EQ(g.mSolomon, EntityID());
    // The spawn is one of the two starts (they mirror onto each other).
    const std::set<double> starts = {125.0, 131.0};
    EXPECT_EQ(starts.count(g.mSpawnPosition.x), 1u) << g.mSpawnPosition.x;
    EXPECT_EQ(g.mSpawnPosition.y, 125.0);
    // The house sits in a box of indestructium three cells wider than the
    // template on every side, over clay walls.
    EXPECT_EQ(g.mBlocks.at(128 - 15 - 3, 128).foreground.type, 1);
    EXPECT_EQ(g.mBlocks.at(128 - 15 - 3, 128).background.type, Wall("CLAY_WALL"));
    EXPECT_EQ(g.mBlocks.at(128 - 15 - 4, 128).foreground.type, 0);
    EXPECT_EQ(g.mBlocks.at(128, 128 + 9 + 3).foreground.type, 1);
    EXPECT_EQ(g.mBlocks.at(128, 128 + 9 + 4).foreground.type, 0);
    // The feature's record.
    const SerialisedFeature& f = g.mFeatures[0];
    EXPECT_EQ(f.cell, V(128, 128));
    EXPECT_EQ(f.area, g.mPlan.houseRect);
    EXPECT_EQ(f.doorCell, c.door);
    EXPECT_EQ(f.flipped, c.flipped);
    EXPECT_EQ(f.origin, V(121, 124));
  }
}

TEST_F(SolomonsHouseFrameTest, OnlyTheFirstTemplateFeatureIsStamped) {
  addHouse(kHouse, HouseElements());
  std::vector<std::string> tall = DefaultHouse();
  tall[3] = "GGGGGGGGGGGGGGG";
  addHouse("template/Solomon_abode/second", HouseElements(), tall);
  Region r = HouseRegion(CRT::StartSolomonsHouse);
  r.features = {TreesFeature(), HouseFeature(kHouse), HouseFeature("template/Solomon_abode/second")};
  SolomonsHouseGenerator& g = generated(std::move(r));
  EXPECT_EQ(g.mBlocks.at(125, 129).foreground.type, 0);
  EXPECT_EQ(g.mFeatures[1].area, g.mPlan.houseRect);
  EXPECT_EQ(g.mFeatures[2].area, sf::IntRect());
  EXPECT_EQ(g.mFeatures[0].area, sf::IntRect());
}

TEST_F(SolomonsHouseFrameTest, MissingAnchorsWarnAndLeaveTheirFields) {
  addHouse(kHouse, {TemplateElement("start", 4, 1)});
  test::LogCapture log;
  SolomonsHouseGenerator& g = make(HouseRegion(CRT::StartSolomonsHouse));
  g.mPlan.door = V(1, 2);
  g.mPlan.door2 = V(3, 4);
  g.mPlan.solomonSpawn = V(5, 6);
  g.generate();
  EXPECT_EQ(g.mPlan.door, V(1, 2));
  EXPECT_EQ(g.mPlan.door2, V(3, 4));
  EXPECT_EQ(g.mPlan.solomonSpawn, V(5, 6));
  EXPECT_EQ(log.count("No door anchor found!"), 2);
  EXPECT_EQ(log.count("No spawn_solomon anchor found!"), 1);

  // Elsewhere Solomon's spawn is cleared without a word.
  log.clear();
  SolomonsHouseGenerator& den = make(HouseRegion(CRT::StartWerewolfDen));
  den.mPlan.solomonSpawn = V(5, 6);
  den.generate();
  EXPECT_EQ(den.mPlan.solomonSpawn, V(0, 0));
  EXPECT_FALSE(log.contains("spawn_solomon"));
}

TEST_F(SolomonsHouseFrameTest, WithoutAStartThePlayerStartsAtTheDoor) {
  std::vector<Template::Element> elements = HouseElements();
  std::erase_if(elements, [](const Template::Element& e) { return std::string(e.name.c_str()) == "start"; });
  addHouse(kHouse, elements);
  addHouse("template/Solomon_abode/one_start", {TemplateElement("door", 2, 1), TemplateElement("start", 9, 1)});
  test::LogCapture log;
  SolomonsHouseGenerator& g = generated(HouseRegion(CRT::StartContractHouse));
  EXPECT_EQ(g.mSpawnPosition, sf::Vector2<double>(123.0, 125.0));
  EXPECT_TRUE(log.contains("No start anchor found in template/Solomon_abode/test_house!"));

  // A single start takes no draw of its own: the sequences after both
  // houses end alike.
  const Random afterNoStart = *g.mRandom;
  Region one = HouseRegion(CRT::StartContractHouse);
  one.features = {HouseFeature("template/Solomon_abode/one_start")};
  SolomonsHouseGenerator& single = generated(std::move(one));
  EXPECT_EQ(single.mSpawnPosition, sf::Vector2<double>(130.0, 125.0));
  EXPECT_EQ(single.mRandom->state, afterNoStart.state);
}

TEST_F(SolomonsHouseFrameTest, ACheckpointJoinsTheHouseWhenTheRegionAsksForOne) {
  addHouse(kHouse, HouseElements());
  for (const int mode : {0, 1, 2}) {
    Region r = HouseRegion(CRT::Unknown);
    r.attributes.checkpointMode = static_cast<std::uint8_t>(mode);
    SolomonsHouseGenerator& g = generated(std::move(r));
    EXPECT_EQ(ObjectsOf(g, 3, "wo/checkpoint").size(), mode == 0 ? 0u : 1u) << mode;
  }
}

// ---- Positions, spawns and events ----

TEST_F(SolomonsHouseFrameTest, PositionsComeFromThePlan) {
  SolomonsHouseGenerator& g = make(HouseRegion(CRT::StartSolomonsHouse));
  g.mPlan = {sf::IntRect(100, 120, 3, 2), {1, 2}, {3, 4}, {5, 6}};
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), V(1, 2));
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 1), V(5, 6));
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 2), V(1, 2));
  EXPECT_EQ(g.getPosition(RegionPosition::SolomonSpawn, 0, 0, 0), V(3, 4));
  EXPECT_EQ(g.getPosition(RegionPosition::Moonstone, 0, 0, 0), V(0, 0));
  EXPECT_EQ(g.getPosition(RegionPosition::CastleKing, 0, 0, 0), V(0, 0));

  // Both draws are inclusive: the column right of the house and the row
  // under it come up too. The row is drawn first.
  std::set<int> xs;
  std::set<int> ys;
  for (int i = 0; i < 200; ++i) {
    Random expected = *g.mRandom;
    const int y = expected.uniformInt(118, 120);
    const int x = expected.uniformInt(100, 103);
    EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), V(x, y));
    xs.insert(x);
    ys.insert(y);
  }
  EXPECT_EQ(xs, (std::set<int>{100, 101, 102, 103}));
  EXPECT_EQ(ys, (std::set<int>{118, 119, 120}));
}

TEST_F(SolomonsHouseFrameTest, SolomonsSpawnOutsideHisHouseIsTheOrigin) {
  addHouse(kHouse, HouseElements());
  SolomonsHouseGenerator& g = generated(HouseRegion(CRT::StartTemple));
  EXPECT_EQ(g.getPosition(RegionPosition::SolomonSpawn, 0, 0, 0), V(0, 0));
}

TEST_F(SolomonsHouseFrameTest, MobsComeFromTheCommonSetWithoutADraw) {
  std::vector<MobSpawnSet> asked;
  SetSpawnMobSetForTests([&](Random&, int, MobSpawnSet set) {
    asked.push_back(set);
    return MobSpawnRequestList{};
  });
  Region r = HouseRegion(CRT::StartSolomonsHouse);
  r.attributes.primaryMobSet = 32;
  r.attributes.commonMobSet = 48;
  SolomonsHouseGenerator& g = make(std::move(r));
  const Random before = *g.mRandom;
  g.getMobSpawnRequests(1, 1, 2, 3);
  EXPECT_EQ(g.mRandom->state, before.state);
  EXPECT_EQ(asked, (std::vector<MobSpawnSet>{static_cast<MobSpawnSet>(48)}));
}

TEST_F(SolomonsHouseFrameTest, OnlySolomonIsRememberedAndHisDeathToldOnce) {
  addHouse(kHouse, HouseElements());
  SolomonsHouseGenerator& g = generated(HouseRegion(CRT::StartSolomonsHouse));
  SerialisedNPC npc;
  Random random(1);
  for (const int lookalike : {11, 12, 13, 0}) {
    g.onMobSpawned(gCore->entitySystem->getEntity(spawnMob(lookalike)), npc, random, nullptr);
  }
  EXPECT_EQ(g.mSolomon, EntityID());

  test::LogCapture log;
  Kill(g, EntityID());  // no one has spawned: no death to tell
  EXPECT_FALSE(log.contains("died!"));

  const EntityID solomon = spawnMob(SolomonsHouseGenerator::kSolomonKind);
  g.onMobSpawned(gCore->entitySystem->getEntity(solomon), npc, random, nullptr);
  EXPECT_EQ(g.mSolomon, solomon);
  const EntityID other = spawnMob(11);
  g.onMobSpawned(gCore->entitySystem->getEntity(other), npc, random, nullptr);
  EXPECT_EQ(g.mSolomon, solomon);

  // The base still marks the dead among the region's NPCs.
  SerialisedNPC listed;
  listed.entity = solomon;
  g.mNpcs = {listed};
  const SolomonsHouseGenerator::Plan plan = g.mPlan;
  const std::size_t objects = g.mObjects[3].size();
  Kill(g, other);
  EXPECT_FALSE(log.contains("died!"));
  EvRemovedEntity removed{};
  removed.entity = solomon;
  g.onEvent(EV_REMOVED_ENTITY, &removed);
  EXPECT_FALSE(log.contains("died!"));

  Kill(g, solomon);
  std::ostringstream line;
  line << "Solomon " << solomon << " died!";
  EXPECT_EQ(log.count(line.str()), 1);
  EXPECT_EQ(log.count("died!"), 1);
  EXPECT_EQ(g.mSolomon, solomon);
  EXPECT_TRUE(g.mNpcs[0].dead);
  EXPECT_EQ(g.mPlan, plan);
  EXPECT_EQ(g.mObjects[3].size(), objects);
}

// ---- The plan file ----

// The bytes of a plan file as the format lays them out: little-endian
// 32-bit values throughout, every terrain cell a sized record of two bytes
// and an int.
struct SolomonPlanBytes {
  std::string bytes;
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void cell(std::uint8_t kind, std::uint8_t mark, std::int32_t value) {
    u32(6);
    bytes.push_back(static_cast<char>(kind));
    bytes.push_back(static_cast<char>(mark));
    i32(value);
  }
};

TEST_F(SolomonsHouseFrameTest, ThePlanFileIsLaidOutByteForByte) {
  addHouse(kHouse, HouseElements());
  SolomonsHouseGenerator& g = generated(HouseRegion(CRT::StartSolomonsHouse));
  EXPECT_EQ(g.mTerrain.width(), 64);
  EXPECT_EQ(g.mTerrain.height(), 64);
  g.mTerrain.resize(2, 3, TerrainCell());
  g.mTerrain.at(1, 0) = TerrainCell{1, 0, 77};
  g.mTerrain.at(0, 2) = TerrainCell{0, 1, -5};
  g.mReservedPoint = V(-7, 8);
  g.mReservedRect = sf::IntRect(9, -10, 11, 12);
  g.mPlan = {sf::IntRect(-1, 2, 3, 4), {5, 6}, {7, 8}, {9, 10}};
  const SolomonsHouseGenerator::Plan plan = g.mPlan;
  const std::string bytes = Saved(g);

  SolomonPlanBytes expected;
  expected.u32(0xF00DF00Du);
  expected.i32(1);  // format
  expected.u32(1);  // version of the first part
  expected.u32(2);
  expected.u32(3);
  // x in the outer loop
  expected.cell(0, 0, 0);
  expected.cell(0, 0, 0);
  expected.cell(0, 1, -5);
  expected.cell(1, 0, 77);
  expected.cell(0, 0, 0);
  expected.cell(0, 0, 0);
  for (const std::int32_t v : {-7, 8, 9, -10, 11, 12}) expected.i32(v);
  expected.u32(2);   // the plan's version
  expected.u32(40);  // its size
  for (const std::int32_t v : {-1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) expected.i32(v);
  EXPECT_EQ(bytes, expected.bytes);

  // Read back into a new generator and written again: the same bytes.
  SolomonsHouseGenerator& loaded = make(HouseRegion(CRT::StartSolomonsHouse));
  std::istringstream in(bytes);
  loaded.loadPlan(in);
  EXPECT_EQ(loaded.mPlan, plan);
  EXPECT_EQ(loaded.mReservedPoint, V(-7, 8));
  EXPECT_EQ(loaded.mReservedRect, sf::IntRect(9, -10, 11, 12));
  EXPECT_EQ(loaded.mTerrain.at(1, 0).value, 77);
  EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(SolomonsHouseFrameTest, OtherFormatsOldRecordsAndDamagedPlansAreHandled) {
  SolomonsHouseGenerator& g = make(HouseRegion(CRT::StartSolomonsHouse));
  g.mTerrain.resize(2, 2, TerrainCell());
  g.mPlan = {sf::IntRect(10, 20, 30, 40), {1, 1}, {2, 2}, {3, 3}};
  const std::string bytes = Saved(g);
  const SolomonsHouseGenerator::Plan kept = {sf::IntRect(1, 1, 1, 1), {4, 4}, {4, 4}, {4, 4}};

  // A format other than 1 reads nothing more and keeps the plan.
  for (const char format : {0, 2, 7}) {
    std::string other = bytes;
    other[4] = format;
    SolomonsHouseGenerator& loaded = make(HouseRegion(CRT::StartSolomonsHouse));
    loaded.mPlan = kept;
    loaded.mReservedPoint = V(3, 3);
    std::istringstream in(other);
    loaded.loadPlan(in);
    EXPECT_EQ(loaded.mPlan, kept);
    EXPECT_EQ(loaded.mReservedPoint, V(3, 3));
  }

  // A version-1 plan record stops before the second door.
  {
    SolomonPlanBytes old;
    old.u32(0xF00DF00Du);
    old.i32(1);
    old.u32(1);
    old.u32(0);
    old.u32(0);
    for (int i = 0; i < 6; ++i) old.i32(0);
    old.u32(1);
    old.u32(32);
    for (const std::int32_t v : {10, 20, 30, 40, 1, 1, 2, 2}) old.i32(v);
    test::LogCapture log;
    SolomonsHouseGenerator& loaded = make(HouseRegion(CRT::StartSolomonsHouse));
    loaded.mPlan = kept;
    std::istringstream in(old.bytes);
    loaded.loadPlan(in);
    EXPECT_EQ(loaded.mPlan, (SolomonsHouseGenerator::Plan{sf::IntRect(10, 20, 30, 40), {1, 1}, {2, 2}, {0, 0}}));
    EXPECT_TRUE(log.contains("SolomonsHouseGenerator::Plan v1 is older than v2"));
  }

  // Positions outside the world are damage: an empty plan.
  for (const SolomonsHouseGenerator::Plan& plan :
       {SolomonsHouseGenerator::Plan{sf::IntRect(10, 20, std::numeric_limits<int>::max(), 40), {}, {}, {}},
        SolomonsHouseGenerator::Plan{sf::IntRect(10, 20, 30, 40), {}, {}, {1 << 20, 0}}}) {
    SolomonsHouseGenerator& source = make(HouseRegion(CRT::StartSolomonsHouse));
    source.mPlan = plan;
    const std::string written = Saved(source);
    test::LogCapture log;
    SolomonsHouseGenerator& loaded = make(HouseRegion(CRT::StartSolomonsHouse));
    loaded.mPlan = kept;
    std::istringstream in(written);
    loaded.loadPlan(in);
    EXPECT_EQ(loaded.mPlan, SolomonsHouseGenerator::Plan{});
    EXPECT_TRUE(log.contains("SolomonsHouseGenerator::Plan: the plan holds positions outside the world"));
  }

  // Cut short anywhere after the format, the plan is empty; flipped bits
  // never crash.
  test::LogCapture log;
  for (std::size_t length = 8; length < bytes.size(); ++length) {
    SolomonsHouseGenerator& cut = make(HouseRegion(CRT::StartSolomonsHouse));
    cut.mPlan = kept;
    std::istringstream in(bytes.substr(0, length));
    cut.loadPlan(in);
    EXPECT_EQ(cut.mPlan, SolomonsHouseGenerator::Plan{}) << length;
  }
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::string damaged = bytes;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    SolomonsHouseGenerator& loaded = make(HouseRegion(CRT::StartSolomonsHouse));
    std::istringstream in(damaged);
    loaded.loadPlan(in);
  }
}

}  // namespace
}  // namespace tq
