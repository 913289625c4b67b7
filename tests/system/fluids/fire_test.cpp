// The fire manager over a small block table and an empty world: catching,
// burning out, melting, quenching by fluid and rain, walls on the surface,
// the one-in-five burning frame, and the fire section of a region save.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/game/gamestate.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventtype.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"
#include "world/support/block_fixture.h"
#include "world/support/bytes.h"
#include "world/support/installed_world.h"

namespace tq {
namespace {

// The events of one kind the stream holds since the last call.
template <class Record>
std::vector<Record> Posted(EventStreamer& streamer) {
  std::vector<Record> found;
  streamer.toggleWriteBuffer();
  EventInput& in = streamer.readInput();
  std::vector<std::uint64_t> buffer;
  while (in.peek() != EventInput::kEnd) {
    const int kind = in.get();
    in.get();  // delay
    buffer.assign(EventRecordSize(kind) / sizeof(std::uint64_t) + 2, 0);
    ReadEventBody(in, static_cast<EventType>(kind), buffer.data());
    if (kind == Record::kKind) found.push_back(*reinterpret_cast<const Record*>(buffer.data()));
  }
  in.clear();
  in.releaseConsumed();
  return found;
}

GameState gFireTestState;
GameState TheGame() { return gFireTestState; }

// A spot well inside one sub-chunk of the centre chunk.
constexpr int kX = 294;
constexpr int kY = 294;

class FireTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    CSrand(7);
    blocks.simple("stone");
    blocks.simple("wood", R"("flammable": true, "health": 3)");
    blocks.simple("oak", R"("flammable": true, "health": 100)");
    blocks.simple("everwood", R"("flammable": true, "health": 1, "can_burn_to_death": false)");
    blocks.simple("ice", R"("flammable": true, "is_meltable": true, "health": 4)");
    blocks.simple("plank_wall", R"("flammable": true, "health": 2)");
    blocks.simple("stone_wall");
    blocks.fg("stone").fg("wood").fg("oak").fg("everwood").fg("ice").wall("plank_wall").wall("stone_wall");
    gFireTestState = GameState();
    SetGameStateSource(&TheGame);
    SetSoundHookForTests([this](int sfx, double x, double y, float volume) {
      sounds.push_back({sfx, x, y, volume});
    });
    installed.install();
    fire().attachToRegion();
  }
  void TearDown() override {
    SetSoundHookForTests({});
    SetGameStateSource(nullptr);
    installed.uninstall();
    CoreSystem::shutdown();
  }

  // An empty world again, the fire manager bound to it afresh and the
  // events it posted so far dropped.
  void fresh() {
    world().clearChunk(1, 1);
    fire().attachToRegion();
    Posted<EvMineBlock>(fire());
  }
  FireManager& fire() { return *gCore->fireManager; }
  World& world() { return *installed.world; }
  std::uint16_t id(const std::string& key) { return blocks.id(key); }

  void setCell(int x, int y, const std::string& fg, const std::string& wall = "") {
    world().setBlock(x, y, Block(fg.empty() ? 0 : id(fg)));
    world().setBackgroundBlock(x, y, Block(wall.empty() ? 0 : blocks.wallId(wall)));
  }
  FireCell& cell(int x, int y) { return *fire().getChunk(0, 0).findCell(x - 256, y - 256); }
  // As the SetFire handler lights a cell.
  void light(int x, int y, std::uint8_t level = 7, EntityID cause = InvalidID) {
    cell(x, y).set(level, cause);
    fire().getChunk(0, 0).getSubChunk((x - 256) / 16, (y - 256) / 16)->asleep = false;
  }
  void setWeather(int weather) { gCore->particleSystem->mWeather = weather; }
  // Frames up to and including the next burning one.
  void burningPass() {
    do {
      fire().update();
    } while (fire().mFrameCounter != 0);
  }
  std::vector<EvMineBlock> mined() { return Posted<EvMineBlock>(fire()); }

  struct Sound {
    int sfx;
    double x, y;
    float volume;
  };
  std::vector<Sound> sounds;
  test::InstalledWorld installed;
  test::MiniBlocks& blocks = installed.blocks;
};

TEST_F(FireTest, FireCatchesFromBurningNeighboursSevenTimesInTen) {
  // Pairs of a burning and an unlit oak block, three cells apart.
  int pairs = 0;
  for (int y = 260; y < 500; y += 2) {
    for (int x = 260; x < 500; x += 3) {
      setCell(x, y, "oak");
      setCell(x + 1, y, "oak");
      ++pairs;
    }
  }
  fire().update();  // every sub-chunk is prepared
  for (int y = 260; y < 500; y += 2) {
    for (int x = 260; x < 500; x += 3) light(x, y, 7, EntityID{42});
  }
  burningPass();
  int caught = 0;
  for (int y = 260; y < 500; y += 2) {
    for (int x = 260; x < 500; x += 3) {
      EXPECT_EQ(fire().getCell(x, y).fire, 7);
      if (fire().getCell(x + 1, y).fire == 0) continue;
      ++caught;
      EXPECT_EQ(fire().getCell(x + 1, y).fire, 7);
      EXPECT_EQ(fire().getCell(x + 1, y).cause, EntityID{42});
      EXPECT_TRUE(fire().getCell(x + 1, y).caughtThisPass);
    }
  }
  EXPECT_NEAR(static_cast<double>(caught) / pairs, 0.7, 0.02) << caught << " of " << pairs;
}

TEST_F(FireTest, FireSpreadsOneCellPerPassAndNeverIntoStone) {
  for (int x = kX; x < kX + 3; ++x) setCell(x, kY, "oak");
  setCell(kX - 1, kY, "stone");
  fire().update();
  light(kX, kY);
  burningPass();
  EXPECT_EQ(fire().getCell(kX + 2, kY).fire, 0) << "a fire lit in this pass spreads only in the next";
  for (int i = 0; i < 30; ++i) burningPass();
  EXPECT_EQ(fire().getCell(kX + 2, kY).fire, 7);
  EXPECT_EQ(fire().getCell(kX - 1, kY).fire, 0);
  EXPECT_TRUE(mined().empty());
}

// A block set on fire burns for its health, also when the fire is lit again
// after rain put it out, and then breaks with fire 3 left that dies down.
TEST_F(FireTest, ABlockBurnsOutAfterItsHealthPlusOneBurningPasses) {
  for (const bool relitAfterRain : {false, true}) {
    SCOPED_TRACE(relitAfterRain ? "re-lit after rain" : "set on fire");
    fresh();
    setCell(kX, kY, "wood");
    fire().update();  // prepared before it is lit
    light(kX, kY, 7, EntityID{5});
    if (relitAfterRain) {
      burningPass();
      burningPass();
      setWeather(2);
      fire().update();
      ASSERT_EQ(fire().getCell(kX, kY).fire, 0);
      setWeather(0);
      light(kX, kY, 7, EntityID{5});
    }
    mined();
    for (int pass = 1; pass <= 3; ++pass) {
      burningPass();
      EXPECT_TRUE(mined().empty()) << "pass " << pass;
      EXPECT_EQ(fire().getCell(kX, kY).fire, 7);
    }
    burningPass();
    const std::vector<EvMineBlock> events = mined();
    ASSERT_EQ(events.size(), 1u);
    const EvMineBlock& e = events[0];
    EXPECT_EQ(e.entity, InvalidID);
    EXPECT_EQ(e.x, static_cast<std::uint32_t>(kX));
    EXPECT_EQ(e.y, static_cast<std::uint32_t>(kY));
    EXPECT_FALSE(e.wall);
    EXPECT_EQ(e.miningType, MiningType::Smash);
    EXPECT_EQ(e.miningLevel, 3);
    EXPECT_FALSE(e.crumble);
    EXPECT_EQ(e.indexInChain, 1);
    EXPECT_EQ(e.damage, 15.0);
    EXPECT_EQ(fire().getCell(kX, kY).fire, 3);

    // The MineBlock handler removes the block and wakes the fire around it.
    setCell(kX, kY, "");
    fire().wakeAround(kX, kY);
    burningPass();
    EXPECT_EQ(fire().getCell(kX, kY).fire, 0);
    EXPECT_EQ(fire().getCell(kX, kY).cause, InvalidID);
    EXPECT_TRUE(sounds.empty());
  }
}

TEST_F(FireTest, BurningIceMeltsIntoWaterWithASplash) {
  setCell(kX, kY, "ice");
  fire().update();
  light(kX, kY);
  burningPass();
  const std::vector<EvSetWater> water = Posted<EvSetWater>(fire());
  ASSERT_EQ(water.size(), 1u);
  EXPECT_EQ(water[0].x, static_cast<std::uint32_t>(kX));
  EXPECT_EQ(water[0].y, static_cast<std::uint32_t>(kY));
  EXPECT_EQ(water[0].amount, 7);
  EXPECT_FALSE(water[0].source);
  EXPECT_EQ(water[0].type, Fluid::Water);
  EXPECT_EQ(fire().getCell(kX, kY).fire, 0);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sfx, SFX_WATER_SPLASH);
  EXPECT_EQ(sounds[0].x, kX);
  EXPECT_EQ(sounds[0].y, kY);
  EXPECT_EQ(sounds[0].volume, 1.0f);
}

TEST_F(FireTest, AMinedEventAccompaniesTheMelt) {
  setCell(kX, kY, "ice");
  light(kX, kY);
  burningPass();
  const std::vector<EvMineBlock> events = mined();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].x, static_cast<std::uint32_t>(kX));
}

TEST_F(FireTest, LockedBlocksNeitherBurnNorMelt) {
  for (const char* key : {"wood", "ice"}) {
    Block block(id(key));
    block.locked = true;
    world().setBlock(kX, kY, block);
    fire().wakeAround(kX, kY);
    light(kX, kY);
    for (int i = 0; i < 8; ++i) burningPass();
    EXPECT_EQ(fire().getCell(kX, kY).fire, 0) << key;
    EXPECT_TRUE(mined().empty()) << key;
  }
  EXPECT_TRUE(sounds.empty());
}

TEST_F(FireTest, ABlockThatCannotBurnToDeathBurnsForever) {
  setCell(kX, kY, "everwood");
  light(kX, kY);
  for (int i = 0; i < 20; ++i) {
    burningPass();
    ASSERT_EQ(fire().getCell(kX, kY).fire, 7) << "pass " << i;
  }
  EXPECT_TRUE(mined().empty());
}

TEST_F(FireTest, FluidPutsAFireOutInTheNextFrameWhateverThePhase) {
  setCell(kX, kY, "oak");
  for (int phase = 0; phase < 5; ++phase) {
    while (fire().mFrameCounter != phase) fire().update();
    light(kX, kY, 7, EntityID{3});
    fire().update();
    ASSERT_EQ(fire().getCell(kX, kY).fire, 7);
    gCore->fluidManager->getChunk(0, 0).findCell(kX - 256, kY - 256)->set(0, 2, false);
    fire().update();
    EXPECT_EQ(fire().getCell(kX, kY).fire, 0) << "phase " << fire().mFrameCounter;
    EXPECT_EQ(fire().getCell(kX, kY).cause, InvalidID);
    gCore->fluidManager->getChunk(0, 0).findCell(kX - 256, kY - 256)->set(0, 0, false);
  }
}

TEST_F(FireTest, RainPutsOutFiresOpenToTheSky) {
  struct Case {
    const char* what;
    int walls;           // walls on the cells 1..walls above the fire
    int stoneAt;         // a stone block that many cells above, 0 for none
    int weather;
    bool keepsBurning;
  };
  const Case cases[] = {
      {"walls on all seven cells above", 7, 0, 2, true},
      {"the seventh cell open", 6, 0, 2, false},
      {"open sky right above", 0, 0, 2, false},
      {"a roof two cells up", 1, 2, 2, true},
      {"a roof above the open cell", 0, 2, 2, false},
      {"open sky without rain", 0, 0, 0, true},
      {"open sky in snow", 0, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    setCell(kX, kY, "everwood");
    for (int k = 1; k <= c.walls; ++k) setCell(kX, kY + k, "", "stone_wall");
    if (c.stoneAt > 0) world().setBlock(kX, kY + c.stoneAt, Block(id("stone")));
    light(kX, kY);
    setWeather(c.weather);
    for (int i = 0; i < 5; ++i) fire().update();
    EXPECT_EQ(fire().getCell(kX, kY).fire != 0, c.keepsBurning);
    setWeather(0);
  }
}

TEST_F(FireTest, WallsBurnOnlyInSurfaceRegionsOfARunningGame) {
  struct Case {
    bool running;
    RegionType type;
    bool burns;
  };
  const Case cases[] = {
      {true, RegionType::ForestNew, true},
      {true, RegionType::Town, true},
      {true, RegionType::SubRuins, false},
      {true, RegionType::GenericCave, false},
      {false, RegionType::ForestNew, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RegionTypeToString(c.type) + (c.running ? "" : " without a game"));
    gFireTestState.running = c.running;
    gFireTestState.regionType = static_cast<int>(c.type);
    fresh();
    setCell(kX, kY, "", "plank_wall");
    setCell(kX, kY - 1, "stone");
    fire().update();
    light(kX, kY);
    for (int pass = 0; pass < 3; ++pass) burningPass();
    const std::vector<EvMineBlock> events = mined();
    if (c.burns) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_TRUE(events[0].wall);
    } else {
      EXPECT_TRUE(events.empty());
      EXPECT_LT(fire().getCell(kX, kY).fire, 7);
    }
  }
}

// Fire in the open air with nothing below dies down by 3, 5 or 7 on the
// burning frames only, one in five, counted from the attach; the generator's
// level 8 burns like any level.
TEST_F(FireTest, TheBurningWorkRunsOnOneFrameInFive) {
  light(kX, kY, 8);
  std::vector<int> counters;
  std::uint8_t level = 8;
  for (int frame = 1; frame <= 10; ++frame) {
    fire().update();
    counters.push_back(fire().mFrameCounter);
    const std::uint8_t now = fire().getCell(kX, kY).fire;
    if (frame % 5 != 0) {
      EXPECT_EQ(now, level) << "frame " << frame;
    } else {
      const int drop = level - now;
      EXPECT_TRUE(drop == std::min<int>(level, 3) || drop == std::min<int>(level, 5) ||
                  drop == std::min<int>(level, 7))
          << "frame " << frame << " dropped " << drop;
    }
    level = now;
  }
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 0, 1, 2, 3, 4, 0}));
  fire().reset();
  EXPECT_EQ(fire().mFrameCounter, 0);
}

TEST_F(FireTest, EmptySubChunksFallAsleepOnTheFirstBurningFrame) {
  for (int frame = 1; frame <= 4; ++frame) EXPECT_FALSE(fire().update()) << frame;
  EXPECT_TRUE(fire().update());
  EXPECT_TRUE(fire().update());

  // A burning block keeps its sub-chunk and the one across the edge it
  // lies on awake.
  setCell(288, kY, "everwood");
  fire().wakeAround(288, kY);
  light(288, kY);
  burningPass();
  const FireChunk& chunk = fire().getChunk(0, 0);
  EXPECT_FALSE(chunk.getSubChunk(2, 2)->asleep);
  EXPECT_FALSE(chunk.getSubChunk(1, 2)->asleep);
  EXPECT_TRUE(chunk.getSubChunk(3, 2)->asleep);

  fire().mPaused = true;
  EXPECT_TRUE(fire().update());
}

TEST_F(FireTest, AttachingNeedsAWorld) {
  EXPECT_DEATH(test::DiesByThrow([] {
                 gCore->world = nullptr;
                 gCore->fireManager->attachToRegion();
               }),
               "Check failed: \\(gCore->world != nullptr\\)");
}

// ---------------------------------------------------------------------------
// The fire section of a region save.

// One 1 x 1 table with every slot present; cell (lx, ly) of slot (sx, sy)
// holds level.
std::string SectionBurningAt(int sx, int sy, int lx, int ly, std::uint32_t level) {
  test::Bytes b;
  b.marker().u32(1).u32(1).u32(1).u32(0).u32(0).u32(0).u8(1);
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      b.u8(1);
      for (int cx = 0; cx < 16; ++cx) {
        for (int cy = 0; cy < 16; ++cy) {
          b.u32(4).u32(x == sx && y == sy && cx == lx && cy == ly ? level : 0);
        }
      }
    }
  }
  return b.marker().str();
}

std::string SavedFires(const FireManager& manager) {
  std::ostringstream out;
  manager.save(out);
  return out.str();
}

bool IsReset(FireManager& manager) {
  if (manager.mFrameCounter != 0) return false;
  for (int sx = 0; sx < 16; ++sx) {
    for (int sy = 0; sy < 16; ++sy) {
      const FireSubChunkData* data = manager.getChunk(0, 0).getSubChunk(sx, sy);
      if (data == nullptr) return false;
      for (const FireCell& c : data->cells) {
        if (c.fire != 0 || c.nextFire != 0 || c.prepared) return false;
      }
    }
  }
  return true;
}

TEST(FireSection, HoldsEveryCellsLevelInItsPlace) {
  FireManager manager;
  manager.getChunk(0, 0).findCell(3 * 16 + 5, 7 * 16 + 9)->set(6, InvalidID);
  const std::string bytes = SavedFires(manager);
  EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 12 + 1 + 256u * (1 + 256 * 8) + 4);
  EXPECT_TRUE(bytes == SectionBurningAt(3, 7, 5, 9, 6));
}

TEST(FireSection, LoadingGivesBackTheLevelsUnpreparedAndSavesTheSameBytes) {
  const std::string bytes = SectionBurningAt(15, 0, 0, 15, 8);
  FireManager manager;
  manager.getChunk(0, 0).findCell(0, 0)->set(7, InvalidID);
  manager.mFrameCounter = 3;
  std::istringstream in(bytes);
  ASSERT_TRUE(manager.load(in));
  const FireCell& c = manager.getCell(256 + 15 * 16, 256 + 15);
  EXPECT_EQ(c.fire, 8);
  EXPECT_EQ(c.nextFire, 8);
  EXPECT_FALSE(c.prepared);
  EXPECT_EQ(manager.getCell(256, 256).fire, 0);
  EXPECT_EQ(manager.mFrameCounter, 0);
  EXPECT_TRUE(SavedFires(manager) == bytes);
}

TEST(FireSection, ALargerStoredRecordHasItsRestSkipped) {
  test::Bytes b;
  b.marker().u32(1).u32(1).u32(1).u32(0).u32(0).u32(0).u8(1);
  for (int slot = 0; slot < 256; ++slot) {
    b.u8(slot == 0 ? 1 : 0);
    if (slot != 0) continue;
    for (int i = 0; i < 256; ++i) b.u32(6).u32(i == 1 ? 4 : 0).u16(0xBEEF);
  }
  b.marker();
  FireManager manager;
  std::istringstream in(b.str());
  ASSERT_TRUE(manager.load(in));
  EXPECT_EQ(manager.getCell(256, 257).fire, 4);
}

// Levels above a generated fire's mean nothing (a uint32 level used to be
// cut to a byte): such a cell holds no fire, with a warning.
TEST(FireSection, LevelsAboveTheHighestAreNoFireWithAWarning) {
  for (const std::uint32_t level : {9u, 255u, 256u + 7u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(level);
    FireManager manager;
    std::istringstream in(SectionBurningAt(2, 3, 4, 5, level));
    test::LogCapture log;
    ASSERT_TRUE(manager.load(in));
    EXPECT_EQ(manager.getCell(256 + 2 * 16 + 4, 256 + 3 * 16 + 5).fire, 0);
    EXPECT_TRUE(log.contains("Fire section has 1 cells above level 8; they do not burn"));
  }
}

struct Corruption {
  const char* what;
  std::string bytes;
  const char* message;
};

std::vector<Corruption> Corruptions() {
  const std::string good = SectionBurningAt(0, 0, 0, 0, 7);
  std::string badEnd = good;
  badEnd[badEnd.size() - 1] = 0;
  std::string wide = good;
  wide[8] = 2;
  std::string flat = good;
  flat[12] = 0;
  std::string badStart = good;
  badStart[0] = 1;
  std::string shortRecord = good;
  shortRecord[4 + 4 + 8 + 12 + 1 + 1] = 2;  // the first cell's record size
  return {
      {"a bad start marker", badStart, "Couldn't verify moon marker"},
      {"two chunks wide", wide, "Check failed: \\(w == 1 && h == 1\\)"},
      {"no chunk high", flat, "Check failed: \\(w == 1 && h == 1\\)"},
      {"cut in the header", good.substr(0, 20), "Fire: Read fail! Reached end of file."},
      {"cut before a slot's flag", good.substr(0, 29 + 2049), "Fire: Read fail! Reached end of file."},
      {"cut inside a cell", good.substr(0, 29 + 1 + 1000 * 8 + 6), "Fire: Read fail! Reached end of file."},
      {"a record smaller than a cell", shortRecord, "read more bytes than we were supposed to"},
      {"a bad end marker", badEnd, "Couldn't verify moon marker"},
  };
}

TEST(FireSectionDeathTest, CorruptSectionsTakeTheFatalPath) {
  for (const Corruption& c : Corruptions()) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(test::DiesByThrow([&] {
                   FireManager manager;
                   std::istringstream in(c.bytes);
                   manager.load(in);
                 }),
                 c.message);
  }
}

// Whether the FATAL throws (the first one) or only writes (every later one),
// the load stops there and leaves the manager reset.
TEST(FireSectionDeathTest, ACorruptSectionLeavesTheManagerReset) {
  for (const Corruption& c : Corruptions()) {
    for (const bool firstFatal : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (firstFatal ? ", thrown" : ", written"));
      EXPECT_EXIT(
          {
            gFatalRaised = !firstFatal;
            FireManager manager;
            for (int x = 0; x < 256; x += 17) manager.getChunk(0, 0).findCell(x, x)->set(7, InvalidID);
            manager.mFrameCounter = 2;
            std::istringstream in(c.bytes);
            bool loaded = true;
            try {
              loaded = manager.load(in);
            } catch (const std::runtime_error&) {
              loaded = false;
            }
            std::exit(!loaded && IsReset(manager) ? 0 : 1);
          },
          ::testing::ExitedWithCode(0), "");
    }
  }
}

}  // namespace
}  // namespace tq
