// What a new player gathers feeds the first recipes: in the first regions of
// planned games, every ingredient of the player's own recipes and of the
// crafting stations those regions hold drops from a block there that the
// starting kit's tools, or tools made from such drops, can break for it; the
// few that come from elsewhere are named with their source. The first pick
// comes soon: digging the start region's ground with the kit gives the
// Minipick's stones within a few blocks on average, and the Minipick breaks
// the natural rock of the first regions a player walks into.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/headlesscore.h"
#include "content/support/headless_suite.h"
#include "plan.h"
#include "regiongen.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/game/gameseed.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/newgameplan.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/planner/gameplanner_lootnames.h"
#include "tq/generator/framework/oreblocks.h"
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

class GatheringSuite : public test::HeadlessPackageSuite {};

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

// ---- The first pick ----

// Two planned games that players played without developer settings (their
// seed texts): a human traveller and a character whose kit is a digging
// stick alone.
const char* const kFirstPickSeeds[] = {
    "/r3wM9wLoAPAaNItOwrX29YXMBtiDeDrO5rPfVbIDGCy9hoG+wQOAw==",
    "9KXspQcJEnAUH1XuFm+Le67OHuQ4g6qlLZrLiJKwonA9NQI3tq3+wX4=",
};
// At most this many dug blocks, on average, give the Minipick's stones.
constexpr double kMostDugBlocksForAPick = 6.0;
// The start region and the three regions a player comes to next through the
// doors (the last of them, a forest, is where players were first boxed in).
constexpr std::size_t kPickRegions = 4;
// A ground or rock block counts when it makes up this share of its kind's
// cells in a region (a few stray cells of a template's block do not).
constexpr double kCommonShare = 0.05;

// The level a tool has for a mining type (0 for none).
int ToolLevel(ResourceID tool, MiningType type) {
  const ItemInfo* info = FindItemInfo(tool);
  return type == MiningType::None || info == nullptr ? 0 : info->melee.miningLevel[static_cast<int>(type)];
}

// Whether one of the tools mines the block by the level rule (a block of
// level 0 falls to anything), and with which of its types.
std::optional<MiningType> MinesWith(const BlockInfo& block, const std::vector<ResourceID>& tools) {
  if (!block.canDestroy) return std::nullopt;
  for (ResourceID tool : tools) {
    for (MiningType type : {block.damageType, block.secondaryDamageType}) {
      if (type != MiningType::None && ToolLevel(tool, type) >= std::max(1, block.miningLevel)) return type;
    }
  }
  if (block.miningLevel <= 0) return MiningType::None;
  return std::nullopt;
}

// The raw stones a break of the block gives on average, mined with the type:
// its tries times their chance. With one try, the stones a recipe asks for
// take exactly their count over the chance dug blocks on average.
double StonesPerBreak(const BlockInfo& block, MiningType used) {
  static const ResourceID kStone = GetResourceID("item/stone_raw");
  if (!block.hasSpawnItem || block.spawnItemOnDestroy != kStone) return 0.0;
  if (block.spawnItemWhenProperDamage && used != block.damageType) return 0.0;
  return std::max(1, block.spawnItemCount) * std::clamp(block.spawnItemChance, 0.0, 1.0);
}

// A planned game as the game sets it up from a seed text, with the tools a
// new player holds and the regions in the order a player first comes to
// them through the doors from the start.
struct PlannedStart {
  GameSeed seed;
  PlannedGame game;
  velmora::plan::WrittenSpecs written;
  std::vector<ResourceID> tools;
  std::vector<std::size_t> walkOrder;
};

PlannedStart PlanStart(const char* seedText, const std::filesystem::path& specs) {
  PlannedStart start;
  EXPECT_TRUE(start.seed.fromString(true, seedText)) << seedText;
  start.game = PlanNewGame(start.seed).game;
  start.written = velmora::plan::WriteRegionSpecs(start.game, specs);
  EXPECT_TRUE(start.written.error.empty()) << start.written.error;
  Random random(start.seed.number);
  const StartingKit kit = BuildStartingKit(random, static_cast<std::int16_t>(start.seed.character), {});
  for (const std::vector<KitItem>* list : {&kit.hotbar, &kit.inventory}) {
    for (const KitItem& item : *list) {
      if (item.count > 0 && IsTool(item.item)) start.tools.push_back(item.item);
    }
  }
  for (const RegionWOItem& item : start.game.giveToPlayerItems) {
    if (item.kind == 2 && IsTool(item.item)) start.tools.push_back(item.item);
  }
  // Breadth first over the doors.
  std::vector<bool> seen(start.game.regions.size(), false);
  const std::size_t first = static_cast<std::size_t>(start.game.startRegionIndex);
  if (first < seen.size()) {
    start.walkOrder.push_back(first);
    seen[first] = true;
  }
  for (std::size_t k = 0; k < start.walkOrder.size(); ++k) {
    for (const RegionDoor& door : start.game.regions[start.walkOrder[k]].doors) {
      const std::size_t to = static_cast<std::size_t>(door.toRegion);
      if (door.toRegion < 0 || to >= seen.size() || seen[to]) continue;
      seen[to] = true;
      start.walkOrder.push_back(to);
    }
  }
  return start;
}

// How many cells of each foreground block a generated region holds.
std::map<std::uint16_t, long> RegionBlockCells(const PlannedStart& start, std::size_t i) {
  std::map<std::uint16_t, long> cells;
  velmora::regiongen::Request request;
  request.type = start.game.regions[i].type;
  request.seed = start.game.regions[i].seed;
  request.specPath = start.written.paths[i].string();
  request.inspect = [&cells](WorldGeneratorImpl& generator) {
    const auto& grid = generator.mBlocks;
    for (int y = 0; y < grid.height(); ++y) {
      for (int x = 0; x < grid.width(); ++x) ++cells[grid.at(x, y).foreground.type];
    }
  };
  const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
  EXPECT_TRUE(report.generated) << "region " << i << ": " << report.error;
  return cells;
}

// The natural solid blocks of a region (its ground and rock) that make up
// the common share of them, by the filter, with their counts.
std::vector<std::pair<std::uint16_t, long>> CommonNaturalBlocks(const std::map<std::uint16_t, long>& cells,
                                                               const std::function<bool(const BlockInfo&)>& kind) {
  long total = 0;
  for (const auto& [id, count] : cells) {
    const BlockInfo& block = GetBlockInfo(id, true);
    if (block.isSolid() && block.naturalFoundation != FoundationLevel::NONE && kind(block)) total += count;
  }
  std::vector<std::pair<std::uint16_t, long>> common;
  for (const auto& [id, count] : cells) {
    const BlockInfo& block = GetBlockInfo(id, true);
    if (!block.isSolid() || block.naturalFoundation == FoundationLevel::NONE || !kind(block)) continue;
    if (count >= kCommonShare * static_cast<double>(total)) common.emplace_back(id, count);
  }
  return common;
}

int MinipickStones() {
  static const ResourceID kMinipick = GetResourceID("item/minipick");
  static const ResourceID kStone = GetResourceID("item/stone_raw");
  for (const Recipe& recipe : gCore->itemManager->recipes()) {
    if (recipe.recipeList != RL_PLAYER_STANDARD || recipe.targetIsBlock || recipe.targetItem != kMinipick) continue;
    for (const RecipeCost& cost : recipe.costs) {
      if (cost.present && !cost.isBlock && cost.item == kStone) return cost.count;
    }
  }
  return 0;
}

TEST_F(GatheringSuite, TheStartsGroundGivesAFirstPickAndThePickBreaksTheFirstRock) {
  const int stones = MinipickStones();
  ASSERT_GT(stones, 0) << "the player's own Minipick recipe asks raw stone";
  const std::vector<ResourceID> minipick = {GetResourceID("item/minipick")};
  std::set<std::uint16_t> ores;
  for (int type = 1; type <= 7; ++type) ores.insert(GetOreBlock(type));

  for (std::size_t g = 0; g < std::size(kFirstPickSeeds); ++g) {
    SCOPED_TRACE(kFirstPickSeeds[g]);
    const PlannedStart start = PlanStart(kFirstPickSeeds[g], *folder / ("pick_specs_" + std::to_string(g)));
    ASSERT_FALSE(start.tools.empty()) << "the kit holds a tool";
    ASSERT_GE(start.walkOrder.size(), kPickRegions);

    for (std::size_t k = 0; k < kPickRegions; ++k) {
      const std::size_t i = start.walkOrder[k];
      const Region& region = start.game.regions[i];
      SCOPED_TRACE(testing::Message() << "region " << i << " " << RegionTypeToString(region.type) << " \""
                                      << region.name << "\"");
      const std::map<std::uint16_t, long> cells = RegionBlockCells(start, i);

      // The ground the kit digs: every common kind on its own, and the mix
      // as it lies, give the Minipick's stones within a few blocks.
      const auto ground =
          CommonNaturalBlocks(cells, [&](const BlockInfo& b) { return MinesWith(b, start.tools).has_value(); });
      if (k == 0) {
        EXPECT_FALSE(ground.empty()) << "the start region has ground the kit digs";
      }
      if (!ground.empty()) {
        double stonesTotal = 0.0;
        long groundCells = 0;
        for (const auto& [id, count] : ground) {
          const BlockInfo& block = GetBlockInfo(id, true);
          const double perBreak = StonesPerBreak(block, *MinesWith(block, start.tools));
          const double dug = perBreak > 0.0 ? stones / perBreak : INFINITY;
          std::cout << "[ ground   ] " << region.name << ": " << block.name << ": " << count << " cells, " << dug << " dug blocks for "
                    << stones << " stones\n";
          EXPECT_LE(dug, kMostDugBlocksForAPick) << block.name;
          stonesTotal += perBreak * static_cast<double>(count);
          groundCells += count;
        }
        EXPECT_LE(stones * static_cast<double>(groundCells) / stonesTotal, kMostDugBlocksForAPick) << "the mix";
      }

      // The natural rock: the Minipick breaks every common kind of it.
      const auto rock = CommonNaturalBlocks(cells, [&](const BlockInfo& b) {
        return b.soilType == SoilType::ROCK && !ores.count(b.id);
      });
      for (const auto& [id, count] : rock) {
        (void)count;
        const BlockInfo& block = GetBlockInfo(id, true);
        EXPECT_TRUE(MinesWith(block, minipick).has_value()) << block.name << " of level " << block.miningLevel;
      }
    }
  }
}

}  // namespace
}  // namespace tq
