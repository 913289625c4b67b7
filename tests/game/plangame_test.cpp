#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <json/json.h>

#include "plan.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/game/gameplanner.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

// Games planned over the built default package.
class PlannedGames : public CoreTest {
 protected:
  void SetUp() override {
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = VELMORA_DEFAULT_PACKAGE;
    start(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
    ASSERT_TRUE(gCore->resourcesLoaded.load()) << "build the package first (ninja)";
  }

  static GameSeed testSeed(std::uint32_t number, int character) {
    GameSeed seed;
    seed.number = number;
    seed.mode = GameMode::Test;
    seed.character = static_cast<std::uint16_t>(character);
    return seed;
  }

  // Plans as a new game does: the C library's generator, which the mob
  // spawner's enemy sets draw their make-up from, is seeded with the seed
  // number first.
  static PlannedGame plan(std::uint32_t number, int character) {
    CSrand(number);
    return PlanGame(testSeed(number, character));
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
  const std::vector<std::string> first = regionTexts(plan(1234, 32));
  ASSERT_EQ(first.size(), 51u);
  EXPECT_EQ(regionTexts(plan(1234, 32)), first);
  EXPECT_NE(regionTexts(plan(1235, 32)), first);  // the region seeds differ

  std::vector<std::string> a;
  std::vector<std::string> b;
  std::thread one([&a] { a = regionTexts(plan(1234, 32)); });
  std::thread two([&b] { b = regionTexts(plan(1234, 32)); });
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
      {1234, 32, 0x7946d24d2a91a06eull},
      {7, 100, 0x9d62e71d5e065d03ull},
  };
  for (const Golden& g : goldens) {
    PlannedGame game = plan(g.number, g.character);
    EXPECT_EQ(game.planName, "test");
    EXPECT_EQ(game.startRegionIndex, 0);
    EXPECT_EQ(velmora::plan::PlannedGameDigest(game), g.digest)
        << g.number << ": 0x" << std::hex << velmora::plan::PlannedGameDigest(game);
  }
}

}  // namespace
}  // namespace tq::test
