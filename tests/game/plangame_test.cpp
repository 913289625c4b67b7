#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "game/planner_package.h"
#include "plan.h"
#include "tq/game/gameplanner.h"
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
  ASSERT_EQ(first.size(), 95u);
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

TEST_F(PlannedGames, TheTestGameIsAsRecorded) {
  struct Golden {
    std::uint32_t number;
    int character;
    std::uint64_t digest;
  };
  const Golden goldens[] = {
      {1234, 32, 0x3b239af1873748ecull},
      {7, 100, 0xd050d9a6327d9514ull},
  };
  for (const Golden& g : goldens) {
    PlannedGame game = PlanGame(testSeed(g.number, g.character));
    EXPECT_EQ(game.planName, "test");
    EXPECT_EQ(game.startRegionIndex, 0);
    EXPECT_EQ(velmora::plan::PlannedGameDigest(game), g.digest)
        << g.number << ": 0x" << std::hex << velmora::plan::PlannedGameDigest(game);
  }
}

}  // namespace
}  // namespace tq::test
