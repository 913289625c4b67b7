// Recipes read through a resource pass over small packages (and one by one
// without a core): cost scaling, targets, ids, the free-play list, lookups by
// id, basic lists and the crafting icons.

#include <gtest/gtest.h>

#include <SFML/Graphics/Sprite.hpp>

#include <string>
#include <vector>

#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/world/blockdatabase.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TestPackage;

constexpr int kFreeplayCount = 65;

// A package whose recipe table holds the given recipe objects (JSON text).
TestPackage RecipePackage(const std::vector<std::string>& recipes) {
  std::string table = R"({"recipes": [)";
  for (std::size_t i = 0; i < recipes.size(); ++i) table += (i ? ", " : "") + recipes[i];
  TestPackage p;
  p.add("json", "recipes-csv", table + "]}");
  return p;
}

class RecipesTest : public test::ResourceCoreTest {
 protected:
  static const std::vector<Recipe>& Recipes() { return gCore->itemManager->recipes(); }
};

TEST_F(RecipesTest, CostCountsOfBasicMaterialsAreScaled) {
  struct Case {
    const char* cost;
    int count;
  };
  const std::vector<Case> cases = {
      {R"({"item": "item/bone", "count": 2})", 3},
      {R"({"item": "item/bone", "count": 1})", 1},
      {R"({"item": "item/iron_raw", "count": 3})", 4},
      {R"({"item": "item/leaf", "count": 5})", 7},
      {R"({"item": "item/weed", "count": 10})", 14},
      {R"({"item": "item/bone"})", 1},
      {R"({"item": "item/plank", "count": 2})", 2},
      {R"({"block": "STONE_BRICK_BIG", "is_fg": true, "count": 2})", 2},
  };
  std::vector<std::string> recipes;
  for (const Case& c : cases) {
    recipes.push_back(std::string(R"({"target_item": "item/bone", "target_count": 2, "cost_1": )") + c.cost + "}");
  }
  pass(RecipePackage(recipes));
  ASSERT_EQ(Recipes().size(), cases.size() + kFreeplayCount);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Recipe& r = Recipes()[i];
    EXPECT_EQ(r.costs[0].count, cases[i].count) << cases[i].cost;
    EXPECT_EQ(r.targetCount, 2) << "the target count is never scaled";
  }
  const RecipeCost& stone = Recipes()[cases.size() - 1].costs[0];
  EXPECT_TRUE(stone.present);
  EXPECT_TRUE(stone.isBlock);
  EXPECT_TRUE(stone.isFg);
  EXPECT_EQ(stone.block, FindForegroundBlockId("STONE_BRICK_BIG"));
  EXPECT_EQ(stone.item, ResourceID());
}

TEST_F(RecipesTest, TargetsCostSlotsListsVerbsAndAspects) {
  pass(RecipePackage({
      R"({"crafter": "RL_LOOM", "crafter_verb_1": "Weave", "crafter_verb_2": "Sew", "target_item": "item/cloak",
          "ASPECTS": ["fire", "bogus", "sharp"],
          "cost_3": {"block": "BONE_WALL", "count": 4}, "cost_4": {"item": "item/thread", "count": 2}})",
      R"({"crafter": "RL_CARPENTER", "target_block": "LEAVES", "target_is_fg": true, "target_count": 8})",
      R"({"crafter": "RL_CARPENTER", "target_block": "BONE_WALL"})",
      R"({"crafter": "RL_CARPENTER", "target_block": "NOT_A_BLOCK", "target_is_fg": true})",
      R"({"crafter": "RL_NOWHERE", "crafter_verb_1": "Find"})",
  }));
  ASSERT_EQ(Recipes().size(), 5u + kFreeplayCount);

  const Recipe& cloak = Recipes()[0];
  EXPECT_EQ(cloak.recipeList, RL_LOOM);
  EXPECT_EQ(cloak.crafterVerb1, "Weave");
  EXPECT_EQ(cloak.crafterVerb2, "Sew");
  EXPECT_FALSE(cloak.targetIsBlock);
  EXPECT_EQ(cloak.targetItem, GetResourceID("item/cloak"));
  EXPECT_EQ(cloak.targetCount, 1);
  EXPECT_EQ(std::vector<ItemAspect>(cloak.aspects.begin(), cloak.aspects.end()),
            (std::vector<ItemAspect>{ItemAspect::Fire, ItemAspect::Sharp}));
  EXPECT_EQ(logged("Unknown ItemAspect bogus"), 1);
  // Each cost fills the slot of its own number.
  EXPECT_FALSE(cloak.costs[0].present);
  EXPECT_FALSE(cloak.costs[1].present);
  EXPECT_TRUE(cloak.costs[2].present && cloak.costs[2].isBlock);
  EXPECT_FALSE(cloak.costs[2].isFg);
  EXPECT_EQ(cloak.costs[2].block, FindWallBlockId("BONE_WALL"));
  EXPECT_EQ(cloak.costs[2].count, 4);
  EXPECT_EQ(cloak.costs[3].item, GetResourceID("item/thread"));
  EXPECT_EQ(cloak.costs[3].count, 3);

  const Recipe& leaves = Recipes()[1];
  EXPECT_TRUE(leaves.targetIsBlock);
  EXPECT_TRUE(leaves.targetIsFg);
  EXPECT_NE(leaves.targetBlock, 0);
  EXPECT_EQ(leaves.targetBlock, FindForegroundBlockId("LEAVES"));
  EXPECT_EQ(leaves.targetCount, 8);
  EXPECT_EQ(leaves.targetItem, ResourceID());

  // Walls are looked up among the walls; an unknown name is air.
  EXPECT_TRUE(Recipes()[2].targetIsBlock);
  EXPECT_FALSE(Recipes()[2].targetIsFg);
  EXPECT_EQ(Recipes()[2].targetBlock, FindWallBlockId("BONE_WALL"));
  EXPECT_TRUE(Recipes()[3].targetIsBlock);
  EXPECT_EQ(Recipes()[3].targetBlock, 0);

  // No target key at all: still added, making nothing.
  const Recipe& none = Recipes()[4];
  EXPECT_EQ(none.id, 5);
  EXPECT_FALSE(none.targetIsBlock);
  EXPECT_EQ(none.targetItem, ResourceID());
  EXPECT_EQ(none.recipeList, RL_UNKNOWN);
  EXPECT_EQ(logged("Unknown recipe list type: RL_NOWHERE"), 1);
  EXPECT_EQ(logged("No block"), 0);
}

TEST_F(RecipesTest, IdsFollowLoadOrderAndTheFreeplayListGoesByColumn) {
  pass(RecipePackage({R"({"target_item": "item/a"})", R"({"target_item": "item/b"})"}));
  const std::vector<Recipe>& all = Recipes();
  ASSERT_EQ(all.size(), 2u + kFreeplayCount);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].id, static_cast<int>(i) + 1);
  EXPECT_EQ(all[1].targetItem, GetResourceID("item/b"));

  struct Made {
    const char* name;  // item resource, else block name
    int count;
    bool block;
    bool wall;
  };
  // Column 0 of the grid, then the first of column 1 and the last entry.
  const std::vector<std::pair<int, Made>> expected = {
      {1, {"item/torch", 8, false, false}},
      {2, {"item/pickaxe", 1, false, false}},
      {3, {"WOOD_PLANKS_DECORATIVE", 8, true, false}},
      {4, {"GLASS_RAW", 8, true, false}},
      {5, {"WYRMROOT_WALL", 8, true, true}},
      {6, {"LEAVES", 8, true, false}},
      {7, {"item/chair_left", 1, false, false}},
      {8, {"GRAYSTONE_ARCH", 8, true, false}},
      {9, {"STONE_WALL_OLD", 8, true, true}},
      {10, {"item/toolbox", 1, false, false}},
      {11, {"item/bloomery", 1, false, false}},
      {12, {"item/armour_light_rags_white", 1, false, false}},
      {13, {"item/orb_water", 1, false, false}},
      {14, {"item/hanging_lantern", 4, false, false}},
      {65, {"item/egg_moth", 1, false, false}},
  };
  for (const auto& [position, made] : expected) {
    const Recipe& r = all[1 + static_cast<std::size_t>(position)];
    EXPECT_EQ(r.targetCount, made.count) << made.name;
    EXPECT_EQ(r.targetIsBlock, made.block) << made.name;
    if (made.block) {
      EXPECT_EQ(r.targetIsFg, !made.wall) << made.name;
      const std::uint16_t id = made.wall ? FindWallBlockId(made.name) : FindForegroundBlockId(made.name);
      EXPECT_NE(id, 0) << made.name;
      EXPECT_EQ(r.targetBlock, id) << made.name;
    } else {
      EXPECT_EQ(r.targetItem, GetResourceID(made.name)) << made.name;
    }
  }
  for (std::size_t i = 2; i < all.size(); ++i) {
    EXPECT_EQ(all[i].recipeList, RL_FREEPLAY_SET_1);
    EXPECT_EQ(all[i].crafterVerb1, "Get");
    for (const RecipeCost& cost : all[i].costs) EXPECT_FALSE(cost.present);
  }
}

TEST_F(RecipesTest, RecipesGivenAsAnObjectCountInNameOrder) {
  TestPackage p;
  p.add("json", "recipes-csv",
        R"({"recipes": {"b": {"target_item": "item/b"}, "a": {"target_item": "item/a"}}})");
  pass(p);
  ASSERT_EQ(Recipes().size(), 2u + kFreeplayCount);
  EXPECT_EQ(Recipes()[0].targetItem, GetResourceID("item/a"));
  EXPECT_EQ(Recipes()[1].targetItem, GetResourceID("item/b"));
}

TEST_F(RecipesTest, MissingTableStillGivesTheFreeplayList) {
  pass(TestPackage());
  EXPECT_EQ(logged("Can't load recipes-csv.json"), 1);
  EXPECT_EQ(Recipes().size(), static_cast<std::size_t>(kFreeplayCount));
}

TEST_F(RecipesTest, TableWithoutRecipesStillGivesTheFreeplayList) {
  TestPackage p;
  p.add("json", "recipes-csv", R"({"data": [{"target_item": "item/a"}]})");
  pass(p);
  EXPECT_EQ(logged("recipes.json doesn't contain a \"recipes\" array"), 1);
  EXPECT_EQ(Recipes().size(), static_cast<std::size_t>(kFreeplayCount));
}

TEST_F(RecipesTest, BrokenTableIsReportedAndSkipsTheFreeplayList) {
  pass(RecipePackage({R"({"target_item": "item/a"})", R"({"target_item": "item/b", "ASPECTS": [{"x": 1}]})",
                      R"({"target_item": "item/c"})"}));
  // What was read before the fault stays.
  ASSERT_EQ(Recipes().size(), 1u);
  EXPECT_EQ(Recipes()[0].targetItem, GetResourceID("item/a"));
  std::size_t at = 0;
  while (at < passLog.size() && passLog[at].find("Couldn't load recipes!") == std::string::npos) ++at;
  ASSERT_LT(at + 2, passLog.size());
  EXPECT_NE(passLog[at + 1].find("not convertible to string"), std::string::npos) << passLog[at + 1];
  EXPECT_NE(passLog[at + 2].find("Continuing anyway..."), std::string::npos);
}

TEST_F(RecipesTest, RecipeByIdWarnsAndFallsBackToTheFirst) {
  pass(RecipePackage({R"({"target_item": "item/a"})"}));
  const ItemManager& items = *gCore->itemManager;
  const unsigned n = static_cast<unsigned>(Recipes().size());
  LogCapture log;
  EXPECT_EQ(items.getRecipe(1), &Recipes().front());
  EXPECT_EQ(items.getRecipe(n), &Recipes().back());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(items.getRecipe(0), &Recipes().front());
  EXPECT_EQ(log.count("Invalid recipe id"), 1);
  EXPECT_EQ(items.getRecipe(n + 1), &Recipes().front());
  EXPECT_EQ(log.count("No recipe with id: " + std::to_string(n + 1)), 1);
}

TEST(Recipes, NoRecipeToFallBackOnGivesNull) {
  const ItemManager items;
  LogCapture log;
  EXPECT_EQ(items.getRecipe(1), nullptr);
  EXPECT_EQ(log.count("No recipe with id: 1"), 1);
}

Dictionary Parse(const std::string& json) {
  Dictionary d;
  EXPECT_TRUE(JsonTools::LoadString(&d, json)) << json;
  return d;
}

TEST(Recipes, RowTargetStandsInForTheRecipesOwn) {
  ItemManager items;
  const ResourceID sword = GetResourceID("item/sword");
  items.addRecipe(Parse(R"({"target_item": "item/dagger", "target_count": 2})"), sword);
  items.addRecipe(Parse(R"({"target_block": "LEAVES", "target_is_fg": true})"), sword);
  ASSERT_EQ(items.recipes().size(), 2u);
  for (const Recipe& r : items.recipes()) {
    EXPECT_FALSE(r.targetIsBlock);
    EXPECT_EQ(r.targetItem, sword);
  }
  EXPECT_EQ(items.recipes()[0].targetCount, 2);
}

TEST(Recipes, BlocksWithoutABlockTable) {
  ASSERT_EQ(gCore, nullptr);
  ItemManager items;
  LogCapture log;
  items.addRecipe(Parse(R"({"target_item": "item/a"})"), ResourceID());
  items.addRecipe(Parse(R"({"target_block": "LEAVES", "target_is_fg": true})"), ResourceID());
  EXPECT_EQ(log.count("No block: LEAVES found when processing recipe for it. Skipping it.."), 1);
  items.addRecipe(Parse(R"({"target_item": "item/door", "cost_1": {"block": "STONE_WALL", "count": 3},
                            "cost_2": {"item": "item/bone", "count": 2}})"),
                  ResourceID());
  ASSERT_EQ(items.recipes().size(), 2u);
  const Recipe& door = items.recipes()[1];
  EXPECT_EQ(door.id, 2);
  EXPECT_EQ(log.count("No block named: STONE_WALL (used in recipe: item/door)"), 1);
  EXPECT_FALSE(door.costs[0].present);
  EXPECT_EQ(door.costs[0].count, 3);
  EXPECT_TRUE(door.costs[1].present);
  EXPECT_EQ(door.costs[1].count, 3);
}

TEST_F(RecipesTest, BasicListsMakeABasicItemButNeverForTheTrader) {
  TestPackage p = RecipePackage({
      R"({"crafter": "RL_TRADER", "target_item": "item/basic"})",
      R"({"crafter": "RL_WORKBENCH", "target_item": "item/plain"})",
      R"({"crafter": "RL_WORKBENCH", "target_block": "LEAVES", "target_is_fg": true})",
      R"({"crafter": "RL_LOOM", "target_item": "item/plain"})",
      R"({"crafter": "RL_LOOM", "target_item": "item/basic"})",
      R"({"crafter": "RL_CAULDRON", "target_item": "item/ghost"})",
      R"({"crafter": "RL_MINT"})",
  });
  p.add("item", "item/basic", R"({"type": "misc", "HINT": "BASIC"})");
  p.add("item", "item/plain", R"({"type": "misc"})");
  pass(p);
  LogCapture log;
  const std::vector<std::pair<int, bool>> cases = {
      {RL_TRADER, false}, {RL_WORKBENCH, false}, {RL_LOOM, true}, {RL_CAULDRON, false},
      {RL_MINT, false},   {RL_CARPENTER, false},
  };
  for (const auto& [list, basic] : cases) EXPECT_EQ(IsBasicRecipeList(list), basic) << list;
  EXPECT_EQ(log.count("No item info for item/ghost"), 1);
}

// ---- crafting icons ----

const char* const kIcons[] = {"sprite/gui/i_craft_special", "sprite/gui/i_craft_basic", "sprite/gui/i_craft_build",
                              "sprite/gui/i_craft",         "sprite/gui/i_craft_sword", "sprite/gui/i_craft_food",
                              "sprite/gui/i_craft_armour",  "sprite/gui/i_craft_misc"};

// Icon i sits at (16 i, 8) with its origin at (i, 2 i), so that a sprite
// tells which icon it shows.
TestPackage IconPackage(TestPackage p) {
  SpriteDbFile sprites;
  for (int i = 0; i < 8; ++i) {
    const auto x = static_cast<std::int16_t>(16 * i);
    sprites.maps.push_back(test::Map(kIcons[i], {test::Mode("icon", {test::Frame(x, 8, 12, 10, i, 2 * i)})}));
  }
  p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  return p;
}

class CraftListIconTest : public RecipesTest {
 protected:
  CraftListIconTest() {
    SetCraftIconTextureSource([this](ResourceID image) -> const sf::Texture* {
      images.push_back(image);
      return nullptr;  // no texture can be made without a display
    });
  }
  ~CraftListIconTest() override { SetCraftIconTextureSource(nullptr); }

  std::vector<ResourceID> images;
};

TEST_F(CraftListIconTest, EachListShowsTheIconOfItsGroup) {
  TestPackage p = IconPackage(RecipePackage({
      R"({"crafter": "RL_TOOLBOX_MINER", "target_item": "item/basic"})",
      R"({"crafter": "RL_STONEMASON", "target_item": "item/basic"})",
      R"({"crafter": "RL_TRADER", "target_item": "item/basic"})",
      R"({"crafter": "RL_TOOLBOX", "target_item": "item/basic"})",
  }));
  p.add("item", "item/basic", R"({"type": "misc", "HINT": "BASIC"})");
  pass(p);
  const std::vector<std::pair<int, int>> cases = {
      {RL_TOOLBOX_MINER, 0},  // special even though its recipes are basic
      {RL_BONE_CARVER_MINER, 0},
      {RL_STONEMASON, 1},  // basic before its own row
      {RL_TOOLBOX, 1},
      {RL_WORKBENCH, 2},
      {RL_CARPENTER, 2},
      {RL_BLOOMERY, 3},
      {RL_MERCHANT_RANGER, 3},
      {RL_IRON_FORGE, 4},
      {RL_SINISTER_MERCHANT, 4},
      {RL_CAULDRON, 5},
      {RL_FRUIT_SELLER, 5},
      {RL_LOOM, 6},
      {RL_SHIELDSMITH, 6},
      {RL_TRADER, 7},  // basic recipes, but never a basic list
      {RL_UNKNOWN, 7},
      {RL_FREEPLAY_SET_1, 7},
      {RL_LOCKSMITH, 7},
  };
  for (const auto& [list, icon] : cases) {
    const sf::Sprite sprite = GetCraftListIcon(list);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(16 * icon, 8, 12, 10)) << list << " wants " << kIcons[icon];
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(static_cast<float>(icon), static_cast<float>(2 * icon))) << list;
    EXPECT_EQ(sprite.getTexture(), nullptr);
  }
  ASSERT_EQ(images.size(), cases.size());
  for (ResourceID image : images) EXPECT_EQ(image, GetResourceID(spriteSheetResourceName));
}

// The region tool populates regions in a core that loads no pictures.
TEST_F(RecipesTest, AHeadlessCoreBuildsIconsWithoutLookingForTheirPicture) {
  pass(IconPackage(RecipePackage({})));
  ASSERT_TRUE(gCore->headless);
  test::LogCapture log;
  const sf::Sprite sprite = GetCraftListIcon(RL_LOOM);
  EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(16 * 6, 8, 12, 10));
  EXPECT_EQ(sprite.getTexture(), nullptr);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(CraftListIconTest, MissingIconMapOrSpriteIsFatal) {
  SpriteDbFile sprites;
  sprites.maps.push_back(test::Map("sprite/gui/i_craft_food"));  // no modes: no sprite
  TestPackage p;
  p.file("all_sprites.bin", test::SpriteDbBytes(sprites));
  pass(p);
  EXPECT_DEATH(test::DiesByFatal([] { GetCraftListIcon(RL_LOOM); }), "Check failed: \\(smap != nullptr\\): ");
  EXPECT_DEATH(test::DiesByFatal([] { GetCraftListIcon(RL_CAULDRON); }), "Check failed: \\(sprite.valid\\(\\)\\): ");
}

}  // namespace
}  // namespace tq
