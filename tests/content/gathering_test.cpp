// What a new player gathers feeds the first recipes: in the first regions of
// planned games, every ingredient of the player's own recipes and of the
// crafting stations those regions hold drops from a block there that the
// starting kit's tools, or tools made from such drops, can break for it; the
// few that come from elsewhere are named with their source.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/headlesscore.h"
#include "plan.h"
#include "regiongen.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/game/gameseed.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/planner/gameplanner_lootnames.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

// Ingredients that no block of the first regions gives, and where a player
// finds them instead: "loot" (the planner's chests), "smelting" (a recipe
// that smelts it from ore).
const std::map<std::string, std::string> kGatheredElsewhere = {
    {"item/fur", "loot"},   {"item/hide", "loot"},  {"item/leaf", "loot"},
    {"item/sugar", "loot"}, {"item/weed", "loot"},  {"item/iron_ingot", "smelting"},
};

struct GatheringGame {
  std::uint32_t number;
  std::int16_t character;
};
// Two starter games of a human traveller (the digging stick and torches).
const GatheringGame kGatheringGames[] = {{1234, 32}, {16765, 33}};
constexpr int kFirstRegions = 3;

// What the first regions of a game hold: the foreground blocks and the
// recipe lists of their crafting stations.
struct FirstRegions {
  std::set<std::uint16_t> blocks;
  std::set<RecipeListType> stations;
  std::vector<ResourceID> startingTools;
};

bool IsTool(ResourceID item) {
  const ItemInfo* info = FindItemInfo(item);
  return info != nullptr && info->type == ItemType::Melee;
}

FirstRegions GenerateFirstRegions(const GatheringGame& g, const std::filesystem::path& specs) {
  FirstRegions first;
  GameSeed seed;
  seed.number = g.number;
  seed.mode = GameMode::Beta;
  seed.character = static_cast<std::uint16_t>(g.character);
  PlannedGame game = PlanGame(seed);
  const velmora::plan::WrittenSpecs written = velmora::plan::WriteRegionSpecs(game, specs);
  EXPECT_TRUE(written.error.empty()) << written.error;
  if (!written.error.empty()) return first;

  Random random(g.number);
  const StartingKit kit = BuildStartingKit(random, g.character, {});
  for (const std::vector<KitItem>* list : {&kit.hotbar, &kit.inventory}) {
    for (const KitItem& item : *list) {
      if (item.count > 0 && IsTool(item.item)) first.startingTools.push_back(item.item);
    }
  }
  for (const RegionWOItem& item : game.giveToPlayerItems) {
    if (item.kind == 2 && IsTool(item.item)) first.startingTools.push_back(item.item);
  }

  // The start region and the regions in index order after it.
  for (int k = 0; k < kFirstRegions; ++k) {
    const std::size_t i = static_cast<std::size_t>(game.startRegionIndex + k);
    if (i >= game.regions.size()) break;
    velmora::regiongen::Request request;
    request.type = game.regions[i].type;
    request.seed = game.regions[i].seed;
    request.specPath = written.paths[i].string();
    request.inspect = [&first](WorldGeneratorImpl& generator) {
      const auto& cells = generator.mBlocks;
      for (int y = 0; y < cells.height(); ++y) {
        for (int x = 0; x < cells.width(); ++x) first.blocks.insert(cells.at(x, y).foreground.type);
      }
    };
    const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
    EXPECT_TRUE(report.generated) << g.number << " region " << i << ": " << report.error;
    for (const velmora::regiongen::EntityRecord& entity : report.entities) {
      const WOInfo* wo = gCore->woManager->getInfo(ResourceID(entity.type), false);
      if (wo != nullptr && wo->type == WOType::Crafter && wo->recipeList != RL_UNKNOWN) {
        first.stations.insert(wo->recipeList);
      }
    }
  }
  return first;
}

// Whether a tool of the set (or bare hands) breaks the block, and whether
// the break gives the block's item.
bool BreaksForItsItem(const BlockInfo& block, const std::vector<ResourceID>& tools) {
  if (!block.canDestroy || !block.hasSpawnItem || !(block.spawnItemChance > 0.0)) return false;
  const auto level = [](ResourceID tool, MiningType type) {
    const ItemInfo* info = FindItemInfo(tool);
    return type == MiningType::None || info == nullptr ? 0 : info->melee.miningLevel[static_cast<int>(type)];
  };
  if (block.miningLevel <= 0 && !block.spawnItemWhenProperDamage) return true;
  for (ResourceID tool : tools) {
    for (MiningType type : {block.damageType, block.secondaryDamageType}) {
      const int l = level(tool, type);
      // A tool of level 0 for the type scrapes at best: never a proper hit.
      if (l >= std::max(1, block.miningLevel)) return true;
    }
  }
  return false;
}

// The recipe list of the crafting station an item places, if it does.
RecipeListType CraftedStationList(ResourceID item) {
  const ItemInfo* info = FindItemInfo(item);
  if (info == nullptr || info->wo == ResourceID()) return RL_UNKNOWN;
  const WOInfo* wo = gCore->woManager->getInfo(info->wo, false);
  return wo != nullptr && wo->type == WOType::Crafter ? wo->recipeList : RL_UNKNOWN;
}

std::string ItemName(ResourceID id) { return GetResourceName(id); }

class GatheringSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new test::TempFolder();
    ASSERT_TRUE(tools::StartHeadlessCore(*folder / "core", VELMORA_DEFAULT_PACKAGE));
  }
  static void TearDownTestSuite() {
    tools::StopHeadlessCore();
    delete folder;
    folder = nullptr;
  }
  static inline test::TempFolder* folder = nullptr;
};

TEST_F(GatheringSuite, WhatComesFromElsewhereComesFromTheSourceNamed) {
  std::set<std::string> loot;
  for (const LootItemName& name : LootItemNames()) loot.insert(name.item);
  std::set<std::string> smelted;
  for (const Recipe& recipe : gCore->itemManager->recipes()) {
    if (!recipe.targetIsBlock && recipe.crafterVerb1 == "Smelt") smelted.insert(ItemName(recipe.targetItem));
  }
  for (const auto& [item, source] : kGatheredElsewhere) {
    EXPECT_TRUE(source == "loot" ? loot.count(item) > 0 : source == "smelting" && smelted.count(item) > 0)
        << item << " from " << source;
  }
}

TEST_F(GatheringSuite, TheFirstRegionsGiveEveryIngredientOfTheFirstRecipes) {
  for (const GatheringGame& g : kGatheringGames) {
    SCOPED_TRACE(testing::Message() << "seed " << g.number << " character " << g.character);
    const FirstRegions first = GenerateFirstRegions(g, *folder / ("specs_" + std::to_string(g.number)));
    ASSERT_FALSE(first.blocks.empty());
    ASSERT_FALSE(first.startingTools.empty()) << "the kit holds a tool";

    std::set<RecipeListType> lists = first.stations;
    lists.insert(RL_PLAYER_STANDARD);
    const std::vector<Recipe>& recipes = gCore->itemManager->recipes();

    // Grow what a player can hold: block drops broken with the tools held,
    // the things the lists craft from what is held, the tools among them.
    std::set<ResourceID> held;
    std::vector<ResourceID> tools = first.startingTools;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::uint16_t id : first.blocks) {
        const BlockInfo& block = GetBlockInfo(id, true);
        if (!BreaksForItsItem(block, tools) || held.count(block.spawnItemOnDestroy)) continue;
        held.insert(block.spawnItemOnDestroy);
        grew = true;
      }
      for (const Recipe& recipe : recipes) {
        if (!lists.count(recipe.recipeList) || recipe.targetIsBlock || held.count(recipe.targetItem)) continue;
        const bool affordable = std::all_of(std::begin(recipe.costs), std::end(recipe.costs), [&](const RecipeCost& c) {
          return !c.present || c.isBlock || held.count(c.item) || kGatheredElsewhere.count(ItemName(c.item));
        });
        if (!affordable) continue;
        held.insert(recipe.targetItem);
        if (IsTool(recipe.targetItem)) tools.push_back(recipe.targetItem);
        // A crafted station, once placed, offers its own list.
        const RecipeListType placed = CraftedStationList(recipe.targetItem);
        if (placed != RL_UNKNOWN) lists.insert(placed);
        grew = true;
      }
    }

    std::ostringstream report;
    for (const Recipe& recipe : recipes) {
      if (!lists.count(recipe.recipeList)) continue;
      for (const RecipeCost& cost : recipe.costs) {
        if (!cost.present || cost.isBlock) continue;
        const std::string name = ItemName(cost.item);
        if (held.count(cost.item) || kGatheredElsewhere.count(name)) continue;
        report << "  " << RecipeListTypeToString(recipe.recipeList) << ": " << name << "\n";
      }
    }
    EXPECT_TRUE(report.str().empty()) << "ingredients nothing gives:\n" << report.str();
    // The first recipes in particular come from the land itself.
    for (const char* item : {"item/lumber", "item/stone_raw", "item/web", "item/coal"}) {
      EXPECT_TRUE(held.count(GetResourceID(item))) << item;
    }
  }
}

}  // namespace
}  // namespace tq
