// The game's world map: the best of its candidates (over a stand-in map
// maker: ten failures, five good candidates, ties), and the maps of a few
// planned games as recorded.

#include <gtest/gtest.h>

#include <json/json.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/planner/planner_package.h"
#include "regiongen/regiongen.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/random/random.h"
#include "tq/game/game.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"

namespace tq::test {
namespace {

class GameOverworld : public PlannerOverPackage {
 protected:
  void TearDown() override {
    SetOverworldMakerForTests(nullptr);
    PlannerOverPackage::TearDown();
  }

  // A two-region map whose one edge has 2 + extra points: its score is
  // extra / 48. Its seed tells the candidates apart.
  static std::unique_ptr<Overworld> ScoredMap(int seed, int extra) {
    auto cell = [](int x, int y) {
      Json::Value c;
      c["x"] = x;
      c["y"] = y;
      return c;
    };
    Json::Value v;
    v["version"] = 1;
    v["seed"] = seed;
    v["regionCount"] = 2;
    v["mapOffset"] = cell(0, 0);
    v["mapDimensions"] = cell(4, 3);
    v["mapLayout"].append(cell(0, 1));
    v["mapLayout"].append(cell(3, 1));
    Json::Value edge;
    edge["regionFrom"] = 0;
    edge["regionTo"] = 1;
    edge["from"] = cell(0, 1);
    edge["to"] = cell(3, 1);
    edge["points"].append(cell(0, 1));
    for (int k = 0; k < extra; ++k) edge["points"].append(cell(1 + k % 2, 0));
    edge["points"].append(cell(3, 1));
    v["edges"].append(edge);
    Dictionary d;
    d.populate(v);
    return std::make_unique<Overworld>(d);
  }

  static PlannedGame TwoRegions() {
    PlannedGame game;
    game.regions.resize(2);
    game.regions[1].i = 1;
    return game;
  }

  // The seeds the game's random hands the map maker, in order.
  static std::vector<int> SeedsOf(std::uint32_t number, int count) {
    Random random(number);
    std::vector<int> seeds;
    for (int k = 0; k < count; ++k) seeds.push_back(random.uniformInt(1, 2147483647));
    return seeds;
  }
};

TEST_F(GameOverworld, TenFailedCandidatesLeaveTheGameWithoutAMap) {
  std::vector<int> seeds;
  SetOverworldMakerForTests([&](const std::vector<Region>& regions, int seed) -> std::unique_ptr<Overworld> {
    EXPECT_EQ(regions.size(), 2u);
    seeds.push_back(seed);
    if (seeds.size() % 2 == 0) throw OverworldError("");
    throw OverworldError("Can't create splines!");
  });
  Game game;
  // The core still points at an earlier map: it is cleared.
  const std::unique_ptr<Overworld> earlier = ScoredMap(1, 0);
  gCore->overworld = earlier.get();
  LogCapture log;
  Random random(77);
  game.generateOverworld(TwoRegions(), random);
  EXPECT_EQ(seeds, SeedsOf(77, 10));
  EXPECT_EQ(log.count("OverworldError: Can't create splines!"), 5);
  EXPECT_EQ(log.count("OverworldError: Unknown exception"), 5);
  EXPECT_EQ(log.count("Couldn't generate overworld!"), 1);
  EXPECT_EQ(log.count("Will use old checkpoint menu."), 1);
  EXPECT_EQ(game.mOverworld, nullptr);
  EXPECT_EQ(gCore->overworld, nullptr);
}

TEST_F(GameOverworld, FiveCandidatesEndTheSearchAndTheFirstOfTheBestWins) {
  struct Case {
    const char* what;
    std::vector<int> extras;  // per attempt; -1 fails
    int calls;
    int chosen;  // the attempt whose map is kept
  };
  const Case cases[] = {
      {"five good", {4, 2, 3, 2, 5, 0, 0}, 5, 1},
      {"failures between", {-1, 3, -1, -1, 3, 1, 2, 1, 0}, 8, 5},
      {"all equal", {2, 2, 2, 2, 2}, 5, 0},
      {"one good in ten", {-1, -1, -1, -1, -1, -1, -1, -1, -1, 6}, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> seeds;
    SetOverworldMakerForTests([&](const std::vector<Region>&, int seed) -> std::unique_ptr<Overworld> {
      const int extra = c.extras[seeds.size()];
      seeds.push_back(seed);
      if (extra < 0) throw OverworldError("Couldn't find a valid map layout!");
      return ScoredMap(seed, extra);
    });
    Game game;
    Random random(5);
    game.generateOverworld(TwoRegions(), random);
    ASSERT_EQ(static_cast<int>(seeds.size()), c.calls);
    EXPECT_EQ(seeds, SeedsOf(5, c.calls));
    ASSERT_NE(game.mOverworld, nullptr);
    EXPECT_EQ(game.mOverworld->mSeed, seeds[static_cast<std::size_t>(c.chosen)]);
    EXPECT_EQ(gCore->overworld, game.mOverworld.get());
  }
}

TEST_F(GameOverworld, PlannedGamesGetTheirMapsAsRecorded) {
  struct Golden {
    std::uint32_t number;
    std::uint64_t digest;
  };
  const Golden goldens[] = {
      {11, 0x6f59032af38bf434ull},
      {12, 0xa07b8b0ff2875babull},
      {2024, 0x11933960f481dc00ull},
  };
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.number);
    Game game;
    game.mGameProperties.seed.number = g.number;
    game.mGameProperties.seed.mode = GameMode::Beta;
    game.mGameProperties.seed.character = 100;
    game.newGame();
    ASSERT_NE(game.mOverworld, nullptr);
    EXPECT_EQ(gCore->overworld, game.mOverworld.get());
    const Overworld& map = *game.mOverworld;
    EXPECT_EQ(map.mRegionCount, static_cast<int>(game.mRegions.size()));

    // The saved form, then every spline sample's bits.
    Dictionary saved;
    map.save(saved);
    const std::string text = Json::FastWriter().write(*saved.value());
    std::uint64_t digest = velmora::regiongen::Fnv1a(velmora::regiongen::kFnvOffset, text.data(), text.size());
    for (const Overworld::SplinePath& path : map.mSplinePaths) {
      for (const sf::Vector2f& p : path.points) {
        float xy[2] = {p.x, p.y};
        digest = velmora::regiongen::Fnv1a(digest, xy, sizeof xy);
      }
    }
    EXPECT_EQ(digest, g.digest) << g.number << ": 0x" << std::hex << digest;
  }
}

}  // namespace
}  // namespace tq::test
