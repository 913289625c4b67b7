// The dungeon generator's own operations: the front makes it for its four
// region types, the kind of dungeon and the refused type, the palette and
// its draw, the grids, the tomb positions, the tomb guards and the stored
// plan. A headless core over the default package.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/golden_regions.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/dungeon/dungeongenerator.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/world/region.h"
#include "world/support/bytes.h"

namespace tq {
namespace {

using test::LoadPlan;
using test::MakeRegion;
using test::SavedPlan;
using PlanCell = DungeonGenerator::PlanCell;

Region DungeonRegion(RegionType type, std::uint32_t seed = 11, int style = 0) {
  Region region = MakeRegion(type, seed, "The Test Crypt");
  region.attributes.styleA = style;
  return region;
}

// Lines at the level ("DEBUG", "!WARN") that contain the text.
int CountAtLevel(const test::LogCapture& log, const std::string& level, const std::string& text) {
  int n = 0;
  for (const std::string& line : log.lines()) {
    n += line.rfind(level + " ", 0) == 0 && line.find(text) != std::string::npos;
  }
  return n;
}

class DungeonGeneratorTest : public test::DefaultPackageRegions {
 protected:
  void TearDown() override {
    SetSpawnMobSetForTests(nullptr);
    front.reset();
    test::DefaultPackageRegions::TearDown();
  }

  DungeonGenerator& make(Region r) {
    front.reset();
    region = std::move(r);
    return test::MakeFrontGenerator<DungeonGenerator>(front, region);
  }

  // One attempt on state reset as the front resets it.
  DungeonGenerator& generated(Region r) {
    DungeonGenerator& g = make(std::move(r));
    g.resetForAttempt();
    g.generate();
    return g;
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
};

// ---- Kinds, refusal and palette ----------------------------------------------------

TEST_F(DungeonGeneratorTest, TheKindComesFromTheRegion) {
  struct Case {
    RegionType type;
    int style;
    bool tomb, ruins, castle, cathedral;
    const char* line;
  };
  const Case cases[] = {
      {RegionType::SubTomb, 8, true, false, false, false, "Generating tomb"},
      {RegionType::SubRuins, 0, false, true, false, false, "Generating ruins"},
      {RegionType::SubRuins, 7, false, true, false, false, "Generating ruins"},
      {RegionType::SubRuins, 8, false, false, true, false, "Generating castle"},
      {RegionType::SubPyreCathedral, 8, false, false, false, true, "Generating cathedral"},
  };
  // A seed whose first draw is below one half and one whose is not.
  std::vector<std::uint32_t> seeds;
  for (bool low : {true, false}) {
    std::uint32_t seed = 1;
    while ((Random(seed).uniform() < 0.5) != low) ++seed;
    seeds.push_back(seed);
  }
  for (const Case& c : cases) {
    for (const std::uint32_t seed : seeds) {
      SCOPED_TRACE(std::string(c.line) + " style " + std::to_string(c.style) + " seed " + std::to_string(seed));
      test::LogCapture log;
      DungeonGenerator& g = generated(DungeonRegion(c.type, seed, c.style));
      EXPECT_EQ(g.isTomb(), c.tomb);
      EXPECT_EQ(g.isRuins(), c.ruins);
      EXPECT_EQ(g.isCastle(), c.castle);
      EXPECT_EQ(g.isCathedral(), c.cathedral);
      EXPECT_EQ(CountAtLevel(log, "DEBUG", c.line), 1);
      EXPECT_EQ(log.count("Generating "), 1);

      // The palette: the region's first draw picks the back wall, a
      // cathedral has its own.
      const bool moss = Random(seed).uniform() < 0.5;
      const std::uint16_t expected[4] = {
          static_cast<std::uint16_t>(c.cathedral ? 64 : moss ? 43 : 17),
          static_cast<std::uint16_t>(c.cathedral ? 46 : 12),
          static_cast<std::uint16_t>(c.cathedral ? 245 : 214),
          static_cast<std::uint16_t>(c.cathedral ? 162 : 81),
      };
      EXPECT_EQ(g.mBackWall, expected[0]);
      EXPECT_EQ(g.mBackWallAlt, expected[1]);
      EXPECT_EQ(g.mWallBlock, expected[2]);
      EXPECT_EQ(g.mWallBlockAlt, expected[3]);

      // One plan cell per 4 x 4 blocks, one scratch byte per block; freePlan
      // releases only the scratch grid.
      EXPECT_EQ(g.mPlan.width(), 64);
      EXPECT_EQ(g.mPlan.height(), 64);
      EXPECT_EQ(g.mUserBlocks.width(), 256);
      EXPECT_EQ(g.mUserBlocks.height(), 256);
      g.freePlan();
      EXPECT_EQ(g.mUserBlocks.width(), 1);
      EXPECT_EQ(g.mUserBlocks.height(), 1);
      EXPECT_EQ(g.mPlan.width(), 64);
    }
  }
}

TEST_F(DungeonGeneratorTest, TheOldCathedralTypeIsRefused) {
  test::LogCapture log;
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubCathedral));
  EXPECT_FALSE(g.isTomb() || g.isRuins() || g.isCastle() || g.isCathedral());
  g.resetForAttempt();
  const Random before = front->random();
  try {
    g.generate();
    ADD_FAILURE() << "generated";
  } catch (const WorldGeneratorError& e) {
    EXPECT_STREQ(e.what(), "DungeonGenerator doesn't support region type");
  }
  EXPECT_EQ(CountAtLevel(log, "!WARN", "DungeonGenerator doesn't support region type: RT_SUB_CATHEDRAL"), 1);
  // Refused before anything is drawn or sized.
  EXPECT_EQ(front->random().state, before.state);
  EXPECT_EQ(g.mPlan.width(), 0);
}

// ---- Positions ---------------------------------------------------------------------

TEST_F(DungeonGeneratorTest, TombPositionsTakeARoomInShuffledOrder) {
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
  g.mDungeonX = 100;
  g.mDungeonY = 90;
  g.mEntrance = sf::Vector2i(7, 8);
  // Odd sizes: the halves round toward zero.
  const sf::IntRect rects[] = {{2, 20, 7, 5}, {12, 30, 9, 3}, {25, 14, 6, 4}, {3, 9, 5, 7}};
  const RoomType types[] = {RoomType::TombsChamber, RoomType::Room, RoomType::TombsAntechamber,
                            RoomType::TombsAntechamber};
  for (int i = 0; i < 4; ++i) {
    DungeonRoom room;
    room.rect = rects[i];
    g.mDungeon.rooms.push_back(room);
    DungeonGenerator::RoomInfo info;
    info.type = types[i];
    info.room = i;
    g.mRoomInfos.push_back(info);
  }
  const auto centre = [&](int i) {
    return sf::Vector2i(rects[i].left + 100 + rects[i].width / 2, rects[i].top + 90 - rects[i].height / 2);
  };
  Random& random = front->random();

  // The chamber is the one room of its use.
  for (int call = 0; call < 3; ++call) {
    Random reference = random;
    (void)reference.shuffledRange(0, 3);
    EXPECT_EQ(g.getPosition(RegionPosition::TombChamber, 1, 2, 0), sf::Vector2i(105, 108));
    EXPECT_EQ(random.state, reference.state);
  }
  // Two antechambers: the first of the drawn order; both come up.
  bool seen[2] = {false, false};
  for (int call = 0; call < 40; ++call) {
    Random reference = random;
    int first = -1;
    for (int i : reference.shuffledRange(0, 3)) {
      if (first < 0 && types[i] == RoomType::TombsAntechamber) first = i;
    }
    const sf::Vector2i p = g.getPosition(RegionPosition::TombAntechamber, 0, 0, 0);
    ASSERT_EQ(p, centre(first));
    ASSERT_EQ(random.state, reference.state);
    seen[first - 2] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);

  // The entrance and other positions draw nothing.
  const std::uint32_t state = random.state;
  EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), sf::Vector2i(7, 8));
  EXPECT_EQ(g.getPosition(RegionPosition::Standard, 0, 0, 0), sf::Vector2i(0, 0));
  EXPECT_EQ(random.state, state);
}

TEST_F(DungeonGeneratorTest, NoTombRoomStillDrawsTheShuffle) {
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubRuins));
  for (int i = 0; i < 5; ++i) {
    DungeonRoom room;
    room.rect = sf::IntRect(i * 8, 10, 6, 4);
    g.mDungeon.rooms.push_back(room);
    DungeonGenerator::RoomInfo info;
    info.type = i == 0 ? RoomType::Entrance : RoomType::Hall;
    info.room = i;
    g.mRoomInfos.push_back(info);
  }
  Random& random = front->random();
  for (RegionPosition p : {RegionPosition::TombChamber, RegionPosition::TombAntechamber}) {
    Random reference = random;
    (void)reference.shuffledRange(0, 4);
    ASSERT_NE(reference.state, random.state);
    EXPECT_EQ(g.getPosition(p, 0, 0, 0), sf::Vector2i(0, 0));
    EXPECT_EQ(random.state, reference.state);
  }
}

// ---- Tomb guards -------------------------------------------------------------------

class TombGuardTest : public DungeonGeneratorTest {
 protected:
  void SetUp() override {
    DungeonGeneratorTest::SetUp();
    SetSpawnMobSetForTests([this](Random&, int, MobSpawnSet set) {
      asked.push_back(static_cast<int>(set));
      MobSpawnRequest fromSet;
      fromSet.type = MobType::Mob;
      return MobSpawnRequestList{fromSet};
    });
  }

  std::vector<int> asked;
};

TEST_F(TombGuardTest, TheGuardRequest) {
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
  const MobSpawnRequestList list = g.getMobSpawnRequests(1, 1, 0, 0);
  ASSERT_EQ(list.size(), 1u);
  const MobSpawnRequest& r = list[0];
  const MobSpawnRequest plain{};
  EXPECT_EQ(r.type, MobType::Humanoid);
  EXPECT_EQ(r.areaWeight, 0.0f);
  EXPECT_TRUE(r.giveWeapon && r.giveClothes);
  EXPECT_EQ(r.humanType, static_cast<HumanType>(256));
  // The rest as a default request has it.
  EXPECT_EQ(r.seed, plain.seed);
  EXPECT_EQ(r.mob, plain.mob);
  EXPECT_EQ(r.autoPosition, plain.autoPosition);
  EXPECT_EQ(r.untracked, plain.untracked);
  EXPECT_EQ(r.areaKind, plain.areaKind);
  EXPECT_TRUE(r.items.empty());
  EXPECT_EQ(r.look, plain.look);
  EXPECT_EQ(r.role, plain.role);
  EXPECT_TRUE(asked.empty());
}

TEST_F(TombGuardTest, GuardsAreAskedForUntilMoreThanFourLive) {
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb, 11, 3));
  const Random before = front->random();
  for (unsigned id = 1; id <= 5; ++id) {
    MobSpawnRequestList list = g.getMobSpawnRequests(0, 0, 0, 0);
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].type, MobType::Humanoid) << "with " << (id - 1) << " guards";
    Entity body;
    body.id = EntityID(id);
    list[0].onSpawned(body, nullptr);
  }
  EXPECT_EQ(g.mTombGuards.size(), 5u);
  region.attributes.commonMobSet = MS_CAVE_SPIDERS;
  EXPECT_EQ(g.getMobSpawnRequests(0, 0, 0, 0)[0].type, MobType::Mob);
  EXPECT_EQ(asked, std::vector<int>({MS_CAVE_SPIDERS}));

  // A killed guard and a removed one leave the set; other entities and
  // events change nothing.
  EvKillEntity kill;
  kill.entity = EntityID(3u);
  g.onEvent(EV_KILL_ENTITY, &kill);
  EXPECT_EQ(g.getMobSpawnRequests(0, 0, 0, 0)[0].type, MobType::Humanoid);
  EvRemovedEntity removed;
  removed.entity = EntityID(99u);
  g.onEvent(EV_REMOVED_ENTITY, &removed);
  EXPECT_EQ(g.mTombGuards.size(), 4u);
  removed.entity = EntityID(4u);
  g.onEvent(EV_REMOVED_ENTITY, &removed);
  EXPECT_EQ(g.mTombGuards, (std::set<EntityID>{EntityID(1u), EntityID(2u), EntityID(5u)}));
  EXPECT_EQ(front->random().state, before.state);
}

TEST_F(TombGuardTest, KillsStillReachTheBase) {
  // The base marks the region's killed NPC dead.
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
  SerialisedNPC npc;
  npc.entity = EntityID(7u);
  g.mNpcs.push_back(npc);
  g.mTombGuards.insert(EntityID(7u));
  EvKillEntity kill;
  kill.entity = EntityID(7u);
  g.onEvent(EV_KILL_ENTITY, &kill);
  EXPECT_TRUE(g.mNpcs[0].dead);
  EXPECT_TRUE(g.mTombGuards.empty());
}

TEST_F(TombGuardTest, OutsideATombTheCommonSetAnswers) {
  for (RegionType type : {RegionType::SubRuins, RegionType::SubPyreCathedral}) {
    asked.clear();
    Region r = DungeonRegion(type);
    r.attributes.commonMobSet = MS_CAVE_SPIDERS;
    DungeonGenerator& g = make(std::move(r));
    const MobSpawnRequestList list = g.getMobSpawnRequests(0, 0, 0, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, MobType::Mob);
    EXPECT_EQ(asked, std::vector<int>({MS_CAVE_SPIDERS}));
  }
}

TEST_F(TombGuardTest, ACallbackAfterItsGeneratorIsGoneDoesNothing) {
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
  MobSpawnRequestList list = g.getMobSpawnRequests(0, 0, 0, 0);
  ASSERT_EQ(list.size(), 1u);
  const auto callback = list[0].onSpawned;
  front.reset();  // the generator with it
  Entity body;
  body.id = EntityID(5u);
  callback(body, nullptr);  // a use after free here shows under the sanitizers
  // A new generator in the same place starts with no guards.
  DungeonGenerator& next = make(DungeonRegion(RegionType::SubTomb));
  callback(body, nullptr);
  EXPECT_TRUE(next.mTombGuards.empty());
}

// ---- The stored plan -------------------------------------------------------------

// A 3 x 2 plan grid with a value of its own in every field.
Array2D<PlanCell> SmallPlan() {
  Array2D<PlanCell> plan(3, 2, PlanCell());
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 2; ++y) {
      plan.at(x, y) = PlanCell{x * 10 + y, -(x * 10 + y) - 2, static_cast<std::uint8_t>(x + 1),
                               static_cast<std::uint8_t>(200 + y)};
    }
  }
  return plan;
}

// The plan file of a grid, field by field; the format number is a parameter.
std::string PlanBytes(const Array2D<PlanCell>& plan, std::int32_t format = 1) {
  test::Bytes b;
  b.marker().i32(format).u32(1).u32(static_cast<std::uint32_t>(plan.width()))
      .u32(static_cast<std::uint32_t>(plan.height()));
  for (int x = 0; x < plan.width(); ++x) {
    for (int y = 0; y < plan.height(); ++y) {
      const PlanCell& c = plan.at(x, y);
      b.u32(10).i32(c.room).i32(c.component).u8(c.inRoom).u8(c.tunnel);
    }
  }
  b.u32(1).u32(4).i32(0);
  return b.str();
}

bool SamePlan(const Array2D<PlanCell>& a, const Array2D<PlanCell>& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int x = 0; x < a.width(); ++x) {
    for (int y = 0; y < a.height(); ++y) {
      if (!(a.at(x, y) == b.at(x, y))) return false;
    }
  }
  return true;
}

TEST_F(DungeonGeneratorTest, ThePlanFileByteForByteAndBack) {
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
  g.mPlan = SmallPlan();
  const std::string bytes = SavedPlan(g);
  EXPECT_EQ(bytes, PlanBytes(SmallPlan()));
  EXPECT_EQ(bytes.size(), 20u + 6 * 14 + 12);

  test::LogCapture log;
  DungeonGenerator& restored = make(DungeonRegion(RegionType::SubTomb));
  LoadPlan(restored, bytes);
  EXPECT_TRUE(SamePlan(restored.mPlan, SmallPlan()));
  EXPECT_EQ(SavedPlan(restored), bytes);
  EXPECT_EQ(log.count("!WARN"), 0);
}

TEST_F(DungeonGeneratorTest, OtherPlanVersionsAreIgnored) {
  for (std::int32_t format : {0, 2, -1}) {
    SCOPED_TRACE(format);
    test::LogCapture log;
    DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
    g.mPlan = Array2D<PlanCell>(2, 2, PlanCell{5, 6, 1, 0});
    LoadPlan(g, PlanBytes(SmallPlan(), format));
    EXPECT_TRUE(SamePlan(g.mPlan, Array2D<PlanCell>(2, 2, PlanCell{5, 6, 1, 0})));
    EXPECT_EQ(log.count("!WARN"), 0);
  }
}

TEST_F(DungeonGeneratorTest, BrokenPlanStringsNeverCrash) {
  // Read as a save is read, with archive errors fatal elsewhere: the plan
  // reports warnings only.
  const std::string bytes = PlanBytes(SmallPlan());
  test::LogCapture quiet;
  const Array2D<PlanCell> before(2, 2, PlanCell{5, 6, 1, 0});
  DungeonGenerator& g = make(DungeonRegion(RegionType::SubTomb));
  // Every shorter string fails somewhere and leaves an empty grid.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    g.mPlan = before;
    LoadPlan(g, bytes.substr(0, length));
    ASSERT_EQ(g.mPlan.width(), 0) << "length " << length;
    ASSERT_EQ(g.mPlan.height(), 0) << "length " << length;
  }
  EXPECT_GT(quiet.count("!WARN"), 0);
  EXPECT_EQ(quiet.count("FATAL"), 0);
  // Any single flipped bit: whatever grid is read (a narrower one when the
  // width shrinks, none when a record breaks) is whole: it saves and loads
  // back as it is.
  auto copyHolder = std::make_unique<WorldGenerator>(region);
  auto* copy = dynamic_cast<DungeonGenerator*>(copyHolder->impl());
  ASSERT_NE(copy, nullptr);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string broken = bytes;
      broken[i] = static_cast<char>(broken[i] ^ (1 << bit));
      g.mPlan = before;
      LoadPlan(g, broken);
      copy->mPlan = before;
      LoadPlan(*copy, SavedPlan(g));
      ASSERT_TRUE(SamePlan(copy->mPlan, g.mPlan)) << "byte " << i << " bit " << bit;
    }
  }
  EXPECT_EQ(quiet.count("FATAL"), 0);
}

}  // namespace
}  // namespace tq
