// Solomon's house, the start of most games, grows the trees its template
// asks for: its plan gives it trees in every game (not only when the plan
// hands out the starting lumber), and generation stands a tree on each of
// the template's tree anchors, so that a new player cuts the first lumber
// at home.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "content/support/headless_suite.h"
#include "plan.h"
#include "regiongen.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/gameseed.h"
#include "tq/game/newgameplan.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/scene/region/actions/felling.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

constexpr int kTreesFeature = 16;
constexpr int kTemplateFeature = 2;

const Region& StartOf(const PlannedGame& game) {
  return game.regions.at(static_cast<std::size_t>(game.startRegionIndex));
}

bool IsSolomonsHouse(const Region& region) {
  return region.type == RegionType::SolomonsHouse &&
         region.attributes.customRegionType == CustomRegionType::StartSolomonsHouse;
}

int TreeAnchors(const Region& start) {
  for (const RegionFeature& feature : start.features) {
    if (feature.type != kTemplateFeature) continue;
    const Template* house = GetTemplate(feature.templateId);
    return house != nullptr ? static_cast<int>(house->getElements("tree", false).size()) : -1;
  }
  return -1;
}

// The trees of the generated start region: the pieces of tree wood joined
// side by side or corner to corner; and those of them that stand in the air,
// no block under any of their lowest cells.
struct Grown {
  int trees = 0;
  int floating = 0;
};
Grown TreesOf(PlannedGame& game, const std::filesystem::path& specs);
int TreesGrown(PlannedGame& game, const std::filesystem::path& specs) { return TreesOf(game, specs).trees; }

Grown TreesOf(PlannedGame& game, const std::filesystem::path& specs) {
  const velmora::plan::WrittenSpecs written = velmora::plan::WriteRegionSpecs(game, specs);
  EXPECT_TRUE(written.error.empty()) << written.error;
  if (!written.error.empty()) return {-1, -1};
  const std::size_t i = static_cast<std::size_t>(game.startRegionIndex);
  Grown grown;
  int& trees = grown.trees;
  velmora::regiongen::Request request;
  request.type = game.regions[i].type;
  request.seed = game.regions[i].seed;
  request.specPath = written.paths[i].string();
  request.inspect = [&grown, &trees](WorldGeneratorImpl& generator) {
    const auto& grid = generator.mBlocks;
    const auto wood = [&grid](int x, int y) {
      return grid.inBounds(x, y) && IsTreeWood(grid.at(x, y).foreground.type);
    };
    std::unordered_set<long long> seen;
    const auto key = [&grid](int x, int y) { return static_cast<long long>(y) * grid.width() + x; };
    for (int y = 0; y < grid.height(); ++y) {
      for (int x = 0; x < grid.width(); ++x) {
        if (!wood(x, y) || !seen.insert(key(x, y)).second) continue;
        ++trees;
        std::vector<std::pair<int, int>> piece{{x, y}};
        for (std::size_t k = 0; k < piece.size(); ++k) {
          for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
              const int nx = piece[k].first + dx;
              const int ny = piece[k].second + dy;
              if (wood(nx, ny) && seen.insert(key(nx, ny)).second) piece.emplace_back(nx, ny);
            }
          }
        }
        int lowest = piece.front().second;
        for (const auto& cell : piece) lowest = std::min(lowest, cell.second);
        bool stands = false;
        for (const auto& [cx, cy] : piece) {
          if (cy != lowest || !grid.inBounds(cx, cy - 1)) continue;
          const std::uint16_t under = grid.at(cx, cy - 1).foreground.type;
          stands = stands || (under != 0 && !IsPassableCollision(GetBlockInfo(under, true).collision));
        }
        if (!stands) ++grown.floating;
      }
    }
  };
  const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
  EXPECT_TRUE(report.generated) << report.error;
  return grown;
}

class StartTrees : public test::HeadlessPackageSuite {};

TEST_F(StartTrees, EverySolomonsHouseOfTheFirstGamesIsPlannedWithItsTrees) {
  int houses = 0;
  for (std::uint32_t number = 1; number <= 40; ++number) {
    for (const std::uint16_t character : {0, 1}) {
      GameSeed seed;
      seed.number = number;
      seed.mode = GameMode::Beta;
      seed.character = character;
      const PlannedGame game = PlanGame(seed);
      const Region& start = StartOf(game);
      if (!IsSolomonsHouse(start)) continue;
      ++houses;
      int trees = 0;
      for (const RegionFeature& feature : start.features) trees += feature.type == kTreesFeature ? 1 : 0;
      EXPECT_EQ(trees, 1) << "game " << number << ", character " << character;
      EXPECT_GT(TreeAnchors(start), 0) << "game " << number << ", character " << character;
    }
  }
  EXPECT_GT(houses, 40);
}

// The game that grew none (a plan that hands out no lumber), and the first
// game of the first character.
TEST_F(StartTrees, TheStartHouseGrowsATreeOnEachOfItsTemplatesTreeAnchors) {
  struct Case {
    const char* what;
    GameSeed seed;
  };
  std::vector<Case> cases(2);
  cases[0].what = "the game that grew no tree";
  ASSERT_TRUE(cases[0].seed.fromString(true, "+dUFTddhlZAwqC4jGQhOXr4dMtt7w/EZlAmMAUpmXZ8kH0+AEAZt"));
  cases[1].what = "game 1 of character 0";
  cases[1].seed.number = 1;
  cases[1].seed.mode = GameMode::Beta;
  cases[1].seed.character = 0;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlannedGame game = PlanNewGame(c.seed).game;
    ASSERT_TRUE(IsSolomonsHouse(StartOf(game)));
    const int anchors = TreeAnchors(StartOf(game));
    ASSERT_GT(anchors, 0);
    EXPECT_EQ(TreesGrown(game, *folder / ("specs_" + std::to_string(k++))), anchors);
  }
}

// Every tree of the start house stands on the ground, wherever its anchor
// fell in the terrain round the house: none hangs in the air from the start.
TEST_F(StartTrees, NoStartHouseTreeStandsInTheAir) {
  int k = 0;
  for (std::uint32_t number = 1; number <= 16; ++number) {
    for (const std::uint16_t character : {0, 1}) {
      GameSeed seed;
      seed.number = number;
      seed.mode = GameMode::Beta;
      seed.character = character;
      PlannedGame game = PlanNewGame(seed).game;
      if (!IsSolomonsHouse(StartOf(game))) continue;
      const Grown grown = TreesOf(game, *folder / ("air_" + std::to_string(k++)));
      EXPECT_GT(grown.trees, 0) << "game " << number << ", character " << character;
      EXPECT_EQ(grown.floating, 0) << "game " << number << ", character " << character;
    }
  }
}

}  // namespace
}  // namespace tq
