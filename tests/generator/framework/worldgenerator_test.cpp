// The generator front and the generator base: construction and the factory,
// generation with retries and its checks, the copy into the world, the item
// switches, the forwarders and the base's answers.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/test_region_generator.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/game/items/itemglobals.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using test::CoreTest;
using test::LogCapture;
using test::MakeRegion;
using test::ScopedScriptedGenerators;
using test::ScopedTestGenerators;
using test::ScriptedGenerator;
using test::StandInManagers;
using test::TestGeneratorOptions;

// Lines of the level ("DEBUG", "!WARN"; INFO lines carry no level) that
// contain the text.
int CountAtLevel(const LogCapture& log, const std::string& level, const std::string& text) {
  int n = 0;
  for (const std::string& line : log.lines()) {
    const bool atLevel = level == "INFO" ? line.rfind(text, 0) == 0 : line.rfind(level + " ", 0) == 0;
    if (atLevel && line.find(text) != std::string::npos) ++n;
  }
  return n;
}

// ---------------------------------------------------------------------------
// Construction and the factory

TEST(WorldGeneratorFront, TakesItsSizeAndSeedFromTheRegion) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 4242);
  WorldGenerator front(region);
  EXPECT_EQ(front.width(), 3);
  EXPECT_EQ(front.height(), 3);
  EXPECT_EQ(front.seed(), 4242u);
  EXPECT_EQ(&front.region(), &region);
  EXPECT_EQ(front.ambientSounds().width(), 48);
  EXPECT_EQ(front.ambientSounds().height(), 48);
  ASSERT_NE(front.impl(), nullptr);
  // The random source starts from the region's seed.
  Random expected(4242);
  EXPECT_EQ(front.random().state, expected.state);
  EXPECT_EQ(generators.log().made, 1);
}

TEST(WorldGeneratorFront, TheRegionOwnsItsFront) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 1);
  region.generator = CreateWorldGenerator(region);
  ASSERT_NE(region.generator, nullptr);
  EXPECT_EQ(&region.generator->region(), &region);
  region.generator.reset();
  EXPECT_EQ(generators.log().destroyed, 1);
}

TEST(WorldGeneratorFront, RegionTypesWithoutAGeneratorAreFatal) {
  for (RegionType type : {RegionType::Invalid, RegionType::GenericStart, RegionType::GenericCave,
                          RegionType::SubRoom}) {
    SCOPED_TRACE(static_cast<int>(type));
    Region region = MakeRegion(type, 1, "Nowhere Room");
    TQ_EXPECT_FATAL(WorldGenerator front(region), "No generator for region Nowhere Room");
  }
}

TEST(WorldGeneratorFront, OtherTypesWithoutAGeneratorGiveNoneSilently) {
  // These lie beyond the table.
  for (int type : {30, 31, 32}) {
    SCOPED_TRACE(type);
    LogCapture log;
    Region region = MakeRegion(static_cast<RegionType>(type), 1);
    WorldGenerator front(region);
    EXPECT_EQ(front.impl(), nullptr);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(WorldGeneratorFront, ANullGeneratorFailsEveryUse) {
  Region region = MakeRegion(static_cast<RegionType>(30), 1);
  WorldGenerator front(region);
  std::ostringstream out;
  std::istringstream in;
  EvKillEntity kill;
  TQ_EXPECT_FATAL(front.generate(nullptr, nullptr, nullptr, true),
                  "Check failed: (mWorldGeneratorImpl): Internal world generator is null!");
  TQ_EXPECT_FATAL(front.savePlan(out), "Check failed: (mWorldGeneratorImpl): Error with world generator");
  TQ_EXPECT_FATAL(front.loadPlan(in), "Check failed: (mWorldGeneratorImpl): ");
  TQ_EXPECT_FATAL(front.getNPCSpawnRequests(), "Check failed: (mWorldGeneratorImpl): ");
  TQ_EXPECT_FATAL(front.getSpawnRequests(1, 1, 0, 0), "Check failed: (mWorldGeneratorImpl): ");
  TQ_EXPECT_FATAL(front.onEvent(EV_KILL_ENTITY, &kill), "Check failed: (mWorldGeneratorImpl): ");
}

TEST(WorldGeneratorBase, RefusesRegionsLargerThanOneChunk) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 1);
  region.w = 2;
  TQ_EXPECT_FATAL(WorldGenerator front(region), "Check failed: (mWidth == 1 && mHeight == 1): ");
}

// ---------------------------------------------------------------------------
// Generation

TEST(WorldGeneratorFront, RetriesWithTheNextSeedAndAFreshGenerator) {
  TestGeneratorOptions options;
  options.failingAttempts = 2;
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 500);
  WorldGenerator front(region);
  EXPECT_TRUE(front.generate(nullptr, nullptr, nullptr, true));

  const std::vector<test::TestGeneratorCall>& calls = generators.log().calls;
  ASSERT_EQ(calls.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(calls[k].instance, k + 1);
    EXPECT_EQ(calls[k].attempt, k);
    EXPECT_EQ(calls[k].seed, 500u + k);
  }
  EXPECT_EQ(generators.log().destroyed, 2);
  EXPECT_EQ(front.seed(), 502u);
  EXPECT_EQ(region.seed, 500u);

  // The third attempt drew from a source seeded with 502: it built what a
  // first attempt from 502 builds.
  const std::string layers = generators.log().layerBytes;
  ScopedTestGenerators direct;
  Region again = MakeRegion(RegionType::Town, 502);
  WorldGenerator other(again);
  EXPECT_TRUE(other.generate(nullptr, nullptr, nullptr, true));
  EXPECT_EQ(direct.log().layerBytes, layers);
}

TEST(WorldGeneratorFront, TenFailuresAreLoggedByAttemptAndGiveFalse) {
  TestGeneratorOptions options;
  options.failingAttempts = 100;
  options.failureText = "no room for the well";
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 7, "Little Hollow");
  WorldGenerator front(region);
  LogCapture log;
  EXPECT_FALSE(front.generate(nullptr, nullptr, nullptr, true));

  EXPECT_EQ(generators.log().calls.size(), 10u);
  const std::string failure = "RT_TOWN: no room for the well (trying again)";
  EXPECT_EQ(CountAtLevel(log, "DEBUG", failure), 6);
  EXPECT_EQ(CountAtLevel(log, "!WARN", failure), 4);
  // The order: six at DEBUG, then four at WARN, then the verdict.
  std::vector<std::string> levels;
  for (const std::string& line : log.lines()) {
    if (line.find(failure) != std::string::npos) levels.push_back(line.substr(0, line.find(' ')));
  }
  EXPECT_EQ(levels, std::vector<std::string>({"DEBUG", "DEBUG", "DEBUG", "DEBUG", "DEBUG", "DEBUG", "!WARN",
                                              "!WARN", "!WARN", "!WARN"}));
  EXPECT_EQ(CountAtLevel(log, "!WARN", "Couldn't generate Little Hollow (RT_TOWN)"), 1);
  EXPECT_EQ(front.seed(), 16u);
}

TEST(WorldGeneratorFront, LogsTheRunAndWarnsAboutMissingInternalDoors) {
  TestGeneratorOptions options;
  options.internalDoors = false;
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 77, "Oak Rest");
  WorldGenerator front(region);
  LogCapture log;
  EXPECT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
  EXPECT_EQ(CountAtLevel(log, "INFO", "WorldGenerator: Creating Oak Rest [Debug Mode]"), 1);
  EXPECT_EQ(CountAtLevel(log, "INFO", "WorldGenerator: Using seed: 77"), 1);
  EXPECT_EQ(CountAtLevel(log, "INFO", "World Generator: Creating World"), 1);
  EXPECT_EQ(CountAtLevel(log, "!WARN", "Internal Doors weren't created!"), 1);
}

TEST(WorldGeneratorFront, UsingTheCosmeticSourceGivesACompleteWorldAndFalse) {
  tq::AllocateWorldChunks();
  TestGeneratorOptions options;
  options.drawCosmetic = true;
  ScopedTestGenerators generators(options);
  Region region = MakeRegion(RegionType::Town, 9, "Rand Town");
  WorldGenerator front(region);
  World world(3, 3);
  StandInManagers managers;
  LogCapture log;
  EXPECT_FALSE(front.generate(&world, managers.fluid(), managers.fire(), false));
  EXPECT_EQ(generators.log().calls.size(), 1u);
  EXPECT_EQ(world.region, &region);
  EXPECT_GT(world.horizon, 256.0);
  EXPECT_EQ(CountAtLevel(log, "!WARN", "Randomness not reproducible! (rand() was used in the world generator.)"), 1);
  EXPECT_EQ(CountAtLevel(log, "!WARN", "Couldn't generate Rand Town (RT_TOWN)"), 1);
  tq::FreeWorldChunks();
}

TEST(WorldGeneratorFront, CosmeticDrawsBeforeGeneratingDoNotCount) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 9);
  WorldGenerator front(region);
  // (Draws of other threads: the determinism tests.)
  (void)CRand();
  EXPECT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
}

TEST(WorldGeneratorFront, ItemSwitchesHoldDuringGenerationAndAreRestoredOnEveryExit) {
  struct Case {
    const char* name;
    int failingAttempts;
    bool drawCosmetic;
    bool throwOther;
  };
  for (const Case& c : {Case{"success", 0, false, false}, Case{"ten failures", 100, false, false},
                        Case{"cosmetic draw", 0, true, false}, Case{"other exception", 0, false, true}}) {
    SCOPED_TRACE(c.name);
    bool sawSwitches = false;
    Random* source = nullptr;
    ScopedScriptedGenerators generators([&](ScriptedGenerator& g) {
      sawSwitches = gWorldGenRandom == g.mRandom && !gLogItemWarnings;
      source = g.mRandom;
      if (c.throwOther) throw std::logic_error("broken generator");
      if (g.mAttempt < c.failingAttempts) throw WorldGeneratorError("again");
      if (c.drawCosmetic) (void)CRand();
    });
    Region region = MakeRegion(RegionType::Town, 11);
    WorldGenerator front(region);
    LogCapture quiet;
    if (c.throwOther) {
      EXPECT_THROW(front.generate(nullptr, nullptr, nullptr, true), std::logic_error);
    } else {
      front.generate(nullptr, nullptr, nullptr, true);
    }
    EXPECT_TRUE(sawSwitches);
    EXPECT_EQ(source, &front.random());
    EXPECT_EQ(gWorldGenRandom, nullptr);
    EXPECT_TRUE(gLogItemWarnings);
  }
}

TEST(WorldGeneratorFront, EachAttemptStartsFromAResetGenerator) {
  std::vector<std::string> problems;
  Region region = MakeRegion(RegionType::Town, 21);
  region.checkpoints.resize(2);
  ScopedScriptedGenerators generators([&](ScriptedGenerator& g) {
    auto expect = [&](bool ok, const std::string& what) {
      if (!ok) problems.push_back("attempt " + std::to_string(g.mAttempt) + ": " + what);
    };
    expect(g.mBlocks.width() == 256 && g.mBlocks.height() == 256, "block grid size");
    expect(g.mBlocks.at(10, 10).empty() && !g.mBlocks.at(10, 10).fluid, "default cells");
    for (int layer = 0; layer < 4; ++layer) {
      expect(g.mObjectGrids[layer].width() == 256 && g.mObjectGrids[layer].height() == 256, "occupancy size");
      expect(g.mObjectGrids[layer].at(200, 3) == -1, "occupancy -1");
      expect(g.mObjects[layer].empty(), "object lists empty");
    }
    expect(g.mSpawnPosition == sf::Vector2<double>(128.0, 16.0), "spawn position");
    expect(g.mHorizon == 64 && g.mFogHeight == -1, "horizon and fog rows");
    expect(g.region().checkpoints.empty(), "checkpoint list");
    // Leave traces that the next attempt must not see.
    g.mBlocks.at(10, 10).foreground = Block(5);
    g.mObjects[2].push_back(WorldObjectInfo());
    g.mObjectGrids[1].at(200, 3) = 0;
    g.region().checkpoints.resize(1);
    if (g.mAttempt < 2) throw WorldGeneratorError("again");
  });
  WorldGenerator front(region);
  LogCapture quiet;
  EXPECT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(WorldGeneratorFront, ShrinksTheGeneratorAfterASuccessfulRun) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 31);
  WorldGenerator front(region);
  ASSERT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
  const WorldGeneratorImpl& impl = *front.impl();
  EXPECT_EQ(impl.mBlocks.width(), 1);
  EXPECT_EQ(impl.mBlocks.height(), 1);
  for (int layer = 0; layer < 4; ++layer) {
    EXPECT_EQ(impl.mObjectGrids[layer].width(), 1);
    EXPECT_EQ(impl.mObjectGrids[layer].height(), 1);
    EXPECT_EQ(impl.mObjectGrids[layer].at(0, 0), 0);
    EXPECT_TRUE(impl.mObjects[layer].empty());
    EXPECT_EQ(impl.mObjects[layer].capacity(), 0u);
  }
  // What the save and the spawn requests need stays.
  EXPECT_EQ(impl.mNpcs.size(), 3u);
  EXPECT_EQ(impl.mFeatures.size(), 2u);
  // The layers did hold objects while planned.
  EXPECT_GT(generators.log().layerBytes.size(), 256u * 256u);
}

TEST(WorldGeneratorFront, DebugModeRefusesManagersAndTheWorldModeNeedsThem) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  tq::AllocateWorldChunks();
  World world(3, 3);
  StandInManagers managers;
  TQ_EXPECT_FATAL(front.generate(&world, nullptr, nullptr, true), "Check failed: (world == nullptr): ");
  TQ_EXPECT_FATAL(front.generate(nullptr, managers.fluid(), nullptr, true),
                  "Check failed: (fluidManager == nullptr): ");
  TQ_EXPECT_FATAL(front.generate(nullptr, nullptr, managers.fire(), true), "Check failed: (fireManager == nullptr): ");
  TQ_EXPECT_FATAL(front.generate(nullptr, managers.fluid(), managers.fire(), false),
                  "Check failed: (world != nullptr): ");
  TQ_EXPECT_FATAL(front.generate(&world, nullptr, managers.fire(), false), "Check failed: (fluidManager != nullptr): ");
  TQ_EXPECT_FATAL(front.generate(&world, managers.fluid(), nullptr, false), "Check failed: (fireManager != nullptr): ");
  tq::FreeWorldChunks();
}

// A debug-mode run writes the HTML page into the debug folder of the user
// folder (a temporary one here) and succeeds.
TEST_F(CoreTest, ADebugModeGenerationSucceeds) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 41);
  WorldGenerator front(region);
  LogCapture quiet;
  EXPECT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
}

TEST(WorldGeneratorFront, FillsTheWorldFromTheGenerator) {
  struct Case {
    const char* name;
    double spawnX, spawnY;
    int fogRow;        // the generator's, -1 to leave it to the front
    double fractionB;  // field 23 of the region attributes
    double fogHeight;  // the world's
  };
  for (const Case& c : {Case{"default attribute", 40.7, 100.0, -1, 0.5, 360.0},
                        Case{"no offset", 40.7, 100.9, -1, 0.4, 356.0},
                        Case{"fog row set by the generator", 3.2, 50.0, 12, 0.5, 268.0}}) {
    SCOPED_TRACE(c.name);
    tq::AllocateWorldChunks();
    World world(3, 3);
    world.setBlock(300, 300, Block(7));
    world.setBackgroundBlock(301, 300, Block(3));
    ScopedScriptedGenerators generators([&](ScriptedGenerator& g) {
      g.mSpawnPosition = sf::Vector2<double>(c.spawnX, c.spawnY);
      g.mHorizon = 70;
      g.mFogHeight = c.fogRow;
      g.mBounds = sf::IntRect(260, 500, 240, 230);
      g.mInternalDoorsCreated = true;
    });
    Region region = MakeRegion(RegionType::Town, 5);
    region.attributes.fractionB = c.fractionB;
    WorldGenerator front(region);
    StandInManagers managers;
    LogCapture quiet;
    EXPECT_TRUE(front.generate(&world, managers.fluid(), managers.fire(), false));
    EXPECT_EQ(world.getBlock(300, 300), Block());
    EXPECT_EQ(world.getBackgroundBlock(301, 300), Block());
    EXPECT_EQ(world.region, &region);
    EXPECT_EQ(world.horizon, 326.0);
    EXPECT_EQ(world.fogHeight, c.fogHeight);
    EXPECT_EQ(world.spawnX, static_cast<std::uint32_t>(c.spawnX) + 256u);
    EXPECT_EQ(world.spawnY, static_cast<std::uint32_t>(c.spawnY) + 256u);
    EXPECT_EQ(world.bounds, sf::IntRect(260, 500, 240, 230));
    tq::FreeWorldChunks();
  }
}

// ---------------------------------------------------------------------------
// Forwarders, events and the base's answers

TEST(WorldGeneratorFront, AmbientSoundCellsBySubChunk) {
  ScopedTestGenerators generators;
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  front.getAmbientSound(1, 2, 3, 4).treeShare = 0.5;
  EXPECT_EQ(&front.getAmbientSound(1, 2, 3, 4), &front.getAmbientSound(0, 0, 19, 36));
  EXPECT_EQ(front.ambientSounds().at(19, 36).treeShare, 0.5);
  // Outside the grid: the one out-of-range cell.
  AmbientSoundSubChunk& outside = front.getAmbientSound(-1, 0, 0, 0);
  EXPECT_EQ(&front.getAmbientSound(3, 0, 0, 0), &outside);
  EXPECT_EQ(&front.getAmbientSound(0, 0, 0, 48), &outside);
  EXPECT_EQ(&front.getAmbientSound(2147483647, 0, 15, 0), &outside);
}

TEST(WorldGeneratorBase, DefaultsAndDefaultAnswers) {
  ScopedScriptedGenerators generators(nullptr);
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  WorldGeneratorImpl& g = *front.impl();
  EXPECT_EQ(g.mWorldGenerator, &front);
  EXPECT_EQ(g.mRandom, &front.random());
  EXPECT_EQ(g.mWidth, 1);
  EXPECT_EQ(g.mHeight, 1);
  EXPECT_EQ(g.mBlocks.width(), 0);
  EXPECT_EQ(g.mFogHeight, -1);
  EXPECT_EQ(g.mHorizon, 0);
  EXPECT_EQ(g.mBounds, sf::IntRect(256, 512, 256, 256));

  g.mSpawnPosition = sf::Vector2<double>(12.5, 40.0);
  EXPECT_EQ(g.getSpawnPosition(), sf::Vector2<double>(12.5, 40.0));
  EXPECT_EQ(g.getPosition(RegionPosition::TownCenter, 5, 6, 1), sf::Vector2<int>(0, 0));
  EXPECT_FALSE(g.supportsPosition(RegionPosition::TownCenter));
  EXPECT_TRUE(g.getMobSpawnRequests(1, 1, 2, 3).empty());
  EXPECT_TRUE(g.getFeatureSpawnRequests(SerialisedFeature(), sf::IntRect(0, 10, 10, 10)).empty());

  g.addDebugLabel(3, 4, "well", "#00ff00");
  ASSERT_EQ(g.mDebugLabels.size(), 1u);
  EXPECT_EQ(g.mDebugLabels[0].x, 3);
  EXPECT_EQ(g.mDebugLabels[0].y, 4);
  EXPECT_EQ(g.mDebugLabels[0].colour, "#00ff00");
  EXPECT_EQ(g.mDebugLabels[0].text, "well");
}

TEST(WorldGeneratorBase, RegionNameWithoutArticle) {
  ScopedScriptedGenerators generators(nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"The Deep Woods", "Deep Woods"}, {"A Quiet Cave", "Quiet Cave"}, {"Theodore's Hut", "Theodore's Hut"},
      {"An Old Mine", "An Old Mine"},   {"The", "The"},                 {"A ", ""},
      {"the Marsh", "the Marsh"},       {"", ""},
  };
  for (const auto& [name, expected] : cases) {
    Region region = MakeRegion(RegionType::Town, 1, name);
    WorldGenerator front(region);
    EXPECT_EQ(front.impl()->getRegionNameWithoutArticle(), expected) << name;
  }
}

class KillEventTest : public CoreTest {
 protected:
  void SetUp() override {
    start();
    generators = std::make_unique<ScopedScriptedGenerators>(nullptr);
  }
  void TearDown() override { generators.reset(); }

  bool unlocked() const {
    for (const Achievement& a : gCore->achievements) {
      if (a.id == 25) return a.unlocked;
    }
    return false;
  }

  static void kill(EventReceiver& receiver, unsigned entity) {
    EvKillEntity event;
    event.entity = EntityID(entity);
    receiver.onEvent(EV_KILL_ENTITY, &event);
  }

  std::unique_ptr<ScopedScriptedGenerators> generators;
};

TEST_F(KillEventTest, MarksKilledNpcsDeadAndUnlocksTheTownAchievement) {
  Region region = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(region);
  std::vector<SerialisedNPC>& npcs = front.impl()->mNpcs;
  npcs.resize(2);
  npcs[0].entity = EntityID(5);
  npcs[1].entity = EntityID(6);

  kill(front, 7);  // no NPC of the region
  EXPECT_FALSE(npcs[0].dead || npcs[1].dead);
  EvSetBlock other;
  front.onEvent(EV_SET_BLOCK, &other);
  kill(front, 5);
  EXPECT_TRUE(npcs[0].dead);
  EXPECT_FALSE(npcs[1].dead);
  EXPECT_FALSE(unlocked());

  // Delivered by the event pump, as in a region.
  EventStreamer scene;
  EventPump pump(scene);
  pump.setWorldGenerator(&front);
  EvKillEntity last;
  last.entity = EntityID(6);
  pump.broadcastEvent(last);
  EXPECT_TRUE(npcs[1].dead);
  EXPECT_TRUE(unlocked());
  EXPECT_EQ(gCore->appState.achieved[25], 1);

  // Every later kill asks again; the core says it is unlocked already.
  LogCapture log;
  kill(front, 99);
  EXPECT_TRUE(log.contains("already unlocked"));
}

TEST_F(KillEventTest, AnEmptyTownUnlocksOnAnyKillAndOtherRegionsNever) {
  {
    Region region = MakeRegion(RegionType::ForestNew, 1);
    WorldGenerator front(region);
    front.impl()->mNpcs.resize(1);
    front.impl()->mNpcs[0].entity = EntityID(5);
    kill(front, 5);
    EXPECT_TRUE(front.impl()->mNpcs[0].dead);
    EXPECT_FALSE(unlocked());
  }
  Region town = MakeRegion(RegionType::Town, 1);
  WorldGenerator front(town);
  kill(front, 1234);
  EXPECT_TRUE(unlocked());
}

}  // namespace
}  // namespace tq
