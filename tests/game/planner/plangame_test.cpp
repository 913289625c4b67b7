#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/planner/planner_package.h"
#include "plan.h"
#include "support/capture_logger.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/planfiles.h"
#include "tq/game/plans/plantable.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

// Games planned over the built default package.
class PlannedGames : public PlannerOverPackage {
 protected:
  static GameSeed testSeed(std::uint32_t number, int character) {
    GameSeed seed;
    seed.number = number;
    seed.mode = GameMode::Test;
    seed.character = static_cast<std::uint16_t>(character);
    return seed;
  }

  // Every region's spec, then its notes.
  static std::vector<std::string> regionTexts(PlannedGame game) {
    std::vector<std::string> texts = velmora::plan::RegionSpecTexts(game);
    for (const Region& region : game.regions) {
      for (const std::string& note : region.stringList) texts.push_back(std::to_string(region.i) + ": " + note);
    }
    return texts;
  }
};

TEST_F(PlannedGames, TheSameSeedPlansTheSameRegionsOnAnyThread) {
  const std::vector<std::string> first = regionTexts(PlanGame(testSeed(1234, 32)));
  ASSERT_EQ(first.size(), 103u);
  EXPECT_EQ(regionTexts(PlanGame(testSeed(1234, 32))), first);
  EXPECT_NE(regionTexts(PlanGame(testSeed(1235, 32))), first);  // the region seeds differ

  std::vector<std::string> a;
  std::vector<std::string> b;
  std::thread one([&a] { a = regionTexts(PlanGame(testSeed(1234, 32))); });
  std::thread two([&b] { b = regionTexts(PlanGame(testSeed(1234, 32))); });
  one.join();
  two.join();
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, first);
}

// Test seeds plan the test plan; Beta seeds at plan level 0 draw a starter
// plan by character (later plan libraries must leave those games as they
// are).
TEST_F(PlannedGames, TestAndStarterGamesAreAsRecorded) {
  struct Golden {
    GameMode mode;
    std::uint32_t number;
    int character;
    const char* plan;
    std::uint64_t digest;
  };
  const Golden goldens[] = {
      {GameMode::Test, 1234, 32, "test", 0xf15994bc1de4d099ull},
      {GameMode::Test, 7, 100, "test", 0x8024c7770e28df05ull},
      {GameMode::Test, 99, 0, "test", 0x7c40ddaeeb1f6ba0ull},
      {GameMode::Test, 5, 260, "test", 0xafddacfd6f978e92ull},
      {GameMode::Beta, 11, 41, "b0_4_iron_silver_3", 0xffc5b08071ce4935ull},
      {GameMode::Beta, 12, 33, "b0_1_gold_iron_0", 0x81206833bfdeeddfull},
      {GameMode::Beta, 13, 100, "b0_4_iron_silver_5", 0x16c7d0ba422bcc54ull},
  };
  for (const Golden& g : goldens) {
    GameSeed seed = testSeed(g.number, g.character);
    seed.mode = g.mode;
    PlannedGame game = PlanGame(seed);
    EXPECT_EQ(game.planName, g.plan) << g.number;
    EXPECT_EQ(velmora::plan::PlannedGameDigest(game), g.digest)
        << g.number << ": 0x" << std::hex << velmora::plan::PlannedGameDigest(game);
  }
}

// The names come from the package's name groups and the built-in words, in
// region order; a changed draw order or name table shows here first.
TEST_F(PlannedGames, RegionNamesAreAsRecorded) {
  struct Golden {
    GameMode mode;
    std::uint32_t number;
    int character;
    const char* names;
  };
  const Golden goldens[] = {
      {GameMode::Beta, 13, 100,
       "The Hideaway|Open Heath|Batwing Grotto|Blackwater Cavern|Long Hallway|Droning Deep|Droning Deep|Copperton|"
       "Mount Harrow|Crumbled Sanctum|Fort Dunmere|Moonlit Grotto|Stony Flats|Old Kingsreach|Paper Store|Simple Place|"
       "Wayfarer's Trail|Lava Tor|Windswept Fields|Demonic Cathedral|Demonic Cathedral|Library|Tower|Stony Flats|"
       "Milestone Path|The Echoing Deep|Side Chamber|Lantern Walk"},
      {GameMode::Test, 7, 100,
       "Candlelit Cellar|Fernvale|The Hollow Dark|Fallen Columns|Long Hallway|Grub Warren|Waxy Tunnel|A Folly|"
       "Long Hallway|Hall Of Pillars|Crumbled Sanctum|Hall Of Pillars|Narrow Way|Harrowgate|Scree Slopes|"
       "The Quiet Hollow|Old Shaft|Brom's Old Home|Long Hallway|Tomb Of The Nameless|Ravenkeep|Dale's Old Home|"
       "Fallen Columns|Fallen Columns|Abbey|Barley's Octagon|Lava Tor|The Old Road|Forbidden Temple|Sanctuary|"
       "Archive|Archive|Ancient Pyramid|Narrow Way|Servants' Passage|Servants' Passage|Portrait Room"},
  };
  for (const Golden& g : goldens) {
    GameSeed seed = testSeed(g.number, g.character);
    seed.mode = g.mode;
    std::string names;
    for (const Region& region : PlanGame(seed).regions) names += (names.empty() ? "" : "|") + region.name;
    EXPECT_EQ(names, g.names) << g.number;
  }
}

// Every door of every planned region is of a world-object type (one
// without is never made) and leads to a door that leads back.
void ExpectDoorsPaired(const PlannedGame& game) {
  for (const Region& region : game.regions) {
    for (std::size_t d = 0; d < region.doors.size(); ++d) {
      const RegionDoor& door = region.doors[d];
      EXPECT_NE(door.wo, ResourceID()) << game.planName << " region " << region.i << " door " << d << " has no type";
      ASSERT_GE(door.toRegion, 0) << game.planName << " region " << region.i << " door " << d;
      ASSERT_LT(door.toRegion, static_cast<int>(game.regions.size())) << game.planName;
      const Region& target = game.regions[static_cast<std::size_t>(door.toRegion)];
      ASSERT_GE(door.toRegionDoor, 0) << game.planName << " region " << region.i << " door " << d;
      ASSERT_LT(door.toRegionDoor, static_cast<int>(target.doors.size()))
          << game.planName << " region " << region.i << " door " << d;
      const RegionDoor& back = target.doors[static_cast<std::size_t>(door.toRegionDoor)];
      EXPECT_EQ(back.toRegion, region.i) << game.planName << " region " << region.i << " door " << d;
      EXPECT_EQ(back.toRegionDoor, static_cast<int>(d)) << game.planName << " region " << region.i;
    }
  }
}

TEST_F(PlannedGames, EveryPlanOfTheLibraryIsPlannedWholeWithItsDoorsPaired) {
  // A seed for each plan, found by the chooser alone (it is the planner's
  // first draw), then the whole game planned from it.
  std::map<std::string, GameSeed> seeds;
  for (std::size_t f = 0; f < gPlanFilesCount; ++f) {
    const std::string name(gPlanFiles[f].name, std::strlen(gPlanFiles[f].name) - std::strlen(".json"));
    seeds.emplace(name, GameSeed{});
  }
  std::size_t found = 0;
  struct Searched {
    int character;
    int level;
    int boost;
  };
  for (const Searched s : {Searched{100, 0, 0}, Searched{33, 0, 0}, Searched{100, 20, 1}, Searched{41, 20, 1}}) {
    for (std::uint32_t number = 1; number <= 3000 && found < seeds.size(); ++number) {
      GameSeed seed;
      seed.number = number;
      seed.mode = GameMode::Beta;
      seed.character = static_cast<std::uint16_t>(s.character);
      seed.planLevel = static_cast<std::uint8_t>(s.level);
      seed.planBoost = static_cast<std::uint8_t>(s.boost);
      Random random(number);
      const std::string name = ChoosePlanEntry(seed, random).name;
      auto it = seeds.find(name);
      ASSERT_NE(it, seeds.end()) << name << " has no plan file";
      if (it->second.number == 0) {
        it->second = seed;
        ++found;
      }
    }
  }
  LogCapture log;
  for (const auto& [name, seed] : seeds) {
    ASSERT_NE(seed.number, 0u) << "no seed found for " << name;
    PlannedGame game;
    ASSERT_NO_THROW(game = PlanGame(seed)) << name;
    EXPECT_EQ(game.planName, name);
    ASSERT_FALSE(game.regions.empty()) << name;
    for (std::size_t i = 0; i < game.regions.size(); ++i) EXPECT_EQ(game.regions[i].i, static_cast<int>(i));
    ExpectDoorsPaired(game);
    for (const Region& region : game.regions) {
      EXPECT_FALSE(region.name.empty()) << name << " region " << region.i;
      EXPECT_EQ(region.name.find("<NPC>"), std::string::npos) << name << " region " << region.i << ": " << region.name;
    }
  }
  // Every list of the package's groups holds names that suit any region.
  EXPECT_EQ(log.count("Choosing a non-suitable name."), 0);
}

}  // namespace
}  // namespace tq::test
