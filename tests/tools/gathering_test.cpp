// The kit planner of the whole-game play: what a player gathers, crafts and
// puts down to have the tools the way needs, over the first recipe chains of
// the game (their costs as the game counts them, raw stone 1.4 times the
// written count) and a few made up to show a fault.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gathering.h"

namespace {

using velmora::plan::CraftRecipe;
using velmora::plan::DescribeKitStep;
using velmora::plan::KitNeeds;
using velmora::plan::KitPlan;
using velmora::plan::PlanKit;

constexpr int kToolkit = 1;
constexpr int kToolboxMiner = 9;
constexpr int kToolbench = 17;
constexpr int kWorkbench = 18;

const std::vector<CraftRecipe>& FirstRecipes() {
  static const std::vector<CraftRecipe> recipes = {
      {kToolkit, "item/workbench", 1, {{"item/lumber", 5}}},
      {kToolkit, "item/minipick", 1, {{"item/stone_raw", 3}, {"item/lumber", 1}}},
      {kToolkit, "item/sharpstone", 1, {{"item/stone_raw", 3}}},
      {kToolkit, "item/thread", 1, {{"item/web", 3}}},
      {kToolboxMiner, "item/minipick", 1, {{"item/stone_raw", 3}, {"item/lumber", 1}}},
      {kToolboxMiner, "item/pickaxe", 1, {{"item/stone_raw", 4}, {"item/lumber", 2}}},
      {kWorkbench, "item/toolbench", 1, {{"item/lumber", 6}, {"item/stone_raw", 3}}},
      {kToolbench, "item/pickaxe", 1, {{"item/stone_raw", 3}, {"item/lumber", 2}}},
      {kToolbench, "item/hammer", 1, {{"item/stone_raw", 3}, {"item/lumber", 1}}},
      {kToolbench, "item/axe", 1, {{"item/sharpstone", 3}, {"item/lumber", 2}}},
      {kToolbench, "item/net", 1, {{"item/thread", 4}, {"item/lumber", 1}}},
  };
  return recipes;
}

KitNeeds Needs(std::vector<std::string> wanted, std::map<std::string, int> bag = {},
               std::vector<velmora::plan::StandingStation> stations = {}) {
  KitNeeds needs;
  needs.wanted = std::move(wanted);
  needs.bag = std::move(bag);
  needs.recipes = FirstRecipes();
  needs.stations = std::move(stations);
  needs.stationItems = {{"item/workbench", kWorkbench}, {"item/toolbench", kToolbench}};
  return needs;
}

std::vector<std::string> Steps(const KitPlan& plan) {
  std::vector<std::string> lines;
  for (const auto& step : plan.steps) lines.push_back(DescribeKitStep(step));
  return lines;
}

struct Case {
  const char* name;
  KitNeeds needs;
  std::vector<std::string> steps;
  int gathered;
};

TEST(KitPlan, GathersThenCraftsWhereTheRecipesAre) {
  const Case cases[] = {
      {"a Minipick from nothing, at the toolkit",
       Needs({"item/minipick"}),
       {"gather item/lumber to 1", "gather item/stone_raw to 3", "craft item/minipick at the toolkit"},
       4},
      {"the bag holds the materials already, some of them over",
       Needs({"item/minipick"}, {{"item/lumber", 4}, {"item/stone_raw", 2}}),
       {"gather item/stone_raw to 3", "craft item/minipick at the toolkit"},
       1},
      {"the tool is in the bag: nothing to do", Needs({"item/minipick"}, {{"item/minipick", 1}}), {}, 0},
      {"a toolbox standing makes the Minipick as cheaply: the toolkit is to hand",
       Needs({"item/minipick"}, {}, {{kToolboxMiner, "wo/toolbox_upgraded"}}),
       {"gather item/lumber to 1", "gather item/stone_raw to 3", "craft item/minipick at the toolkit"},
       4},
      {"a toolbox standing makes the Pickaxe without a bench to build",
       Needs({"item/pickaxe"}, {}, {{kToolboxMiner, "wo/toolbox_upgraded"}}),
       {"gather item/lumber to 2", "gather item/stone_raw to 4", "craft item/pickaxe at wo/toolbox_upgraded"},
       6},
      {"a Pickaxe from nothing: a workbench and a toolbench made and put down",
       Needs({"item/pickaxe"}),
       {"gather item/lumber to 13", "gather item/stone_raw to 6", "craft item/workbench at the toolkit",
        "place item/workbench", "craft item/toolbench at item/workbench", "place item/toolbench",
        "craft item/pickaxe at item/toolbench"},
       19},
      {"a workbench standing: the toolbench made there",
       Needs({"item/hammer"}, {{"item/lumber", 2}}, {{kWorkbench, "wo/workbench"}}),
       {"gather item/lumber to 7", "gather item/stone_raw to 6", "craft item/toolbench at wo/workbench",
        "place item/toolbench", "craft item/hammer at item/toolbench"},
       11},
      {"a toolbench in the bag is put down",
       Needs({"item/pickaxe"}, {{"item/toolbench", 1}}),
       {"gather item/lumber to 2", "gather item/stone_raw to 3", "place item/toolbench",
        "craft item/pickaxe at item/toolbench"},
       5},
      {"a part crafted three times over, between the bench's crafts",
       Needs({"item/axe"}, {}, {{kToolbench, "wo/toolbench"}}),
       {"gather item/lumber to 2", "gather item/stone_raw to 9",
        "craft item/sharpstone, item/sharpstone, item/sharpstone at the toolkit", "craft item/axe at wo/toolbench"},
       11},
      {"two tools: the benches made once, the materials summed",
       Needs({"item/pickaxe", "item/hammer"}),
       {"gather item/lumber to 14", "gather item/stone_raw to 9", "craft item/workbench at the toolkit",
        "place item/workbench", "craft item/toolbench at item/workbench", "place item/toolbench",
        "craft item/pickaxe, item/hammer at item/toolbench"},
       23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KitPlan plan = PlanKit(c.needs);
    EXPECT_TRUE(plan.ok()) << plan.missing;
    EXPECT_EQ(Steps(plan), c.steps);
    EXPECT_EQ(plan.gathered, c.gathered);
  }
}

// A part made of a material the recipe asks for besides: making the part
// uses up what the bag held, so the material is gathered again.
TEST(KitPlan, APartThatUsesUpAnotherCostIsMadeUpFor) {
  KitNeeds needs = Needs({"item/sling"}, {{"item/stone_raw", 3}});
  needs.recipes.push_back({kToolkit, "item/sling", 1, {{"item/stone_raw", 3}, {"item/sharpstone", 1}}});
  const KitPlan plan = PlanKit(needs);
  ASSERT_TRUE(plan.ok()) << plan.missing;
  EXPECT_EQ(Steps(plan),
            (std::vector<std::string>{"gather item/stone_raw to 6", "craft item/sharpstone, item/sling at the toolkit"}));
}

TEST(KitPlan, SaysWhatCannotBeHad) {
  struct Missing {
    const char* name;
    KitNeeds needs;
    std::string missing;
  };
  KitNeeds circle = Needs({"item/gear"});
  circle.recipes.push_back({kToolkit, "item/gear", 1, {{"item/spring", 1}}});
  circle.recipes.push_back({kToolkit, "item/spring", 1, {{"item/gear", 1}}});
  KitNeeds noBench = Needs({"item/pickaxe"});
  noBench.stationItems.clear();
  const Missing cases[] = {
      {"a material neither gathered nor made", Needs({"item/net"}),
       "no recipe makes item/web and it is not gathered"},
      {"no recipe at all", Needs({"item/crossbow"}), "no recipe makes item/crossbow and it is not gathered"},
      {"a station that is neither standing nor made", noBench,
       "no station in reach offers item/pickaxe (recipe list 9)"},
      {"recipes that go round", circle, "item/gear is made of itself"},
  };
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.name);
    const KitPlan plan = PlanKit(c.needs);
    EXPECT_FALSE(plan.ok());
    EXPECT_EQ(plan.missing, c.missing);
    EXPECT_TRUE(plan.steps.empty());
  }
}

}  // namespace
