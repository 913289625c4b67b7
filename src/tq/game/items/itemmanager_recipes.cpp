// The recipes: the recipe table, one recipe object, the built-in free-play
// list, lookups by id and the test for a basic recipe list.

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/itemnames.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq {

namespace {

// Raw materials cost more than a recipe names: counts of these items are
// scaled up when a recipe is read.
double BasicMaterialFactor(ResourceID item) {
  static const std::unordered_map<ResourceID, double> factors = [] {
    std::unordered_map<ResourceID, double> table;
    for (const char* name : {"item/bone", "item/feather", "item/frog_egg", "item/fur", "item/gold_raw",
                             "item/grayplate", "item/hair", "item/hide", "item/iron_raw", "item/leaf", "item/oil",
                             "item/pebbles", "item/sharpstone", "item/silver_raw", "item/stone_raw", "item/sugar",
                             "item/thread", "item/web", "item/weed"}) {
      table.emplace(GetResourceID(name), 1.4);
    }
    return table;
  }();
  const auto it = factors.find(item);
  return it != factors.end() ? it->second : 1.0;
}

// The block type of a recipe's block name (foreground or wall list); a name
// the lists lack gives air. Nothing without a block table to answer.
std::optional<std::uint16_t> FindRecipeBlock(const std::string& name, bool foreground) {
  if (gCore == nullptr || gCore->blockManager == nullptr) return std::nullopt;
  return foreground ? FindForegroundBlockId(name) : FindWallBlockId(name);
}

struct FreeplayEntry {
  enum Kind { Empty, Block, Item };
  Kind kind = Empty;
  int count = 1;
  const char* name = nullptr;  // block name or item resource
  bool wall = false;
};

constexpr FreeplayEntry FreeItem(const char* name, int count = 1) { return {FreeplayEntry::Item, count, name, false}; }
constexpr FreeplayEntry FreeBlock(const char* name) { return {FreeplayEntry::Block, 8, name, false}; }
constexpr FreeplayEntry FreeWall(const char* name) { return {FreeplayEntry::Block, 8, name, true}; }

// A grid of 5 columns by 13 rows in row order; the free-play list reads it
// column by column.
constexpr int kFreeplayColumns = 5;
constexpr int kFreeplayRows = 13;
constexpr FreeplayEntry kFreeplayTable[] = {
    FreeItem("item/torch", 8), FreeItem("item/hanging_lantern", 4), FreeItem("item/net"), FreeItem("item/shovel"),
    FreeItem("item/axe"), FreeItem("item/pickaxe"), FreeItem("item/iron_hammer"), FreeItem("item/sword"),
    FreeItem("item/crossbow"), FreeItem("item/arrow", 16),
    FreeBlock("WOOD_PLANKS_DECORATIVE"), FreeBlock("WOOD_RAILING"), FreeBlock("WOOD_BEAM_DARK"),
    FreeBlock("WOOD_LATTICE"), FreeBlock("WOOD_SLOT"), FreeBlock("GLASS_RAW"), FreeBlock("LADDER_CATHEDRAL"),
    FreeBlock("PLATFORM_SLOPE"), FreeBlock("WOOD_BEAM_DARK_SLOPE"), FreeBlock("WOOD_PLANKS"),
    FreeWall("WYRMROOT_WALL"), FreeWall("WOOD_HUT_ZIGZAG_WALL"), FreeWall("WOOD_HUT_WALL"),
    FreeBlock("STONE_BRICK_BIG"), FreeBlock("STONE_COLD_BRICK"), FreeBlock("LEAVES"),
    FreeBlock("STONE_ROOF_TILES_EAVES"), FreeBlock("STONE_ROOF_TILES_EAVES_SUPPORT"), FreeBlock("STONE_SLOPE"),
    FreeBlock("STONE_ROOF_TILES_SLOPE_UNDER"),
    FreeItem("item/chair_left"), FreeItem("item/chair_right"), FreeItem("item/table_1"), FreeItem("item/bed"),
    FreeItem("item/crates"),
    FreeBlock("GRAYSTONE_ARCH"), FreeBlock("GRAYSTONE_FLOOR_EDGE"), FreeBlock("GRAYSTONE_LEDGE"),
    FreeBlock("HANGING_GHOST_MOSS"), FreeBlock("GRAYSTONE_FLOOR"), FreeWall("STONE_WALL_OLD"), FreeWall("STONE_WALL"),
    FreeWall("STONE_COLD_WALL"), FreeWall("BLUESTONE_WIDE_WALL"), FreeWall("BONE_WALL"),
    FreeItem("item/toolbox"), FreeItem("item/toolbench"), FreeItem("item/workbench"), FreeItem("item/door_wooden"),
    FreeItem("item/door_iron"), FreeItem("item/bloomery"), FreeItem("item/cauldron"), FreeItem("item/chest_wooden"),
    FreeItem("item/forge_iron"), FreeItem("item/bridge"), FreeItem("item/armour_light_rags_white"),
    FreeItem("item/armour_light_thespian"), FreeItem("item/armour_iron"), FreeItem("item/blue_bazaar_hat"),
    FreeItem("item/cowboys_hat"), FreeItem("item/orb_water"), FreeItem("item/orb_fire"), FreeItem("item/egg_frog"),
    FreeItem("item/egg_horse"), FreeItem("item/egg_moth"),
};
static_assert(std::size(kFreeplayTable) == kFreeplayColumns * kFreeplayRows);

}  // namespace

void ItemManager::loadRecipes() {
  try {
    static const ResourceID tableId = GetResourceID("recipes-csv");
    const ResourceTable* resources = gCore != nullptr ? gCore->resources : nullptr;
    const Dictionary* table = resources != nullptr ? resources->get<Dictionary>(tableId) : nullptr;
    if (table == nullptr) {
      TQ_LOG(WARN) << "Can't load recipes-csv.json";
    } else if (!table->has("recipes")) {
      TQ_LOG(WARN) << "recipes.json doesn't contain a \"recipes\" array";
    } else {
      // An array, or an object whose members count in name order.
      const Json::Value& recipes = (*table->view())["recipes"];
      if (recipes.isArray() || recipes.isObject()) {
        for (const Json::Value& recipe : recipes) addRecipe(Dictionary(&recipe), ResourceID());
      }
    }
  } catch (const std::exception& e) {
    TQ_LOG(WARN) << "Couldn't load recipes!";
    TQ_LOG(WARN) << e.what();
    TQ_LOG(WARN) << "Continuing anyway...";
    return;
  }
  addFreeplayRecipes();
}

void ItemManager::addRecipe(const Dictionary& d, ResourceID target) {
  Recipe recipe;
  recipe.id = static_cast<int>(mRecipes.size()) + 1;
  recipe.targetCount = d.get<int>("target_count", 1);

  std::string targetBlockName;
  if (target != ResourceID()) {
    recipe.targetItem = target;
  } else if (d.has("target_item")) {
    recipe.targetItem = ReadResourceID(d, "target_item");
  } else if (d.has("target_block")) {
    recipe.targetIsFg = d.get<bool>("target_is_fg", false);
    targetBlockName = d.get<std::string>("target_block", "");
    const std::optional<std::uint16_t> block = FindRecipeBlock(targetBlockName, recipe.targetIsFg);
    if (!block) {
      TQ_LOG(WARN) << "No block: " << targetBlockName << " found when processing recipe for it. Skipping it..";
      return;
    }
    recipe.targetIsBlock = true;
    recipe.targetBlock = *block;
  }
  const std::string targetName = recipe.targetIsBlock ? targetBlockName : GetResourceName(recipe.targetItem);

  static const char* const kCostKeys[] = {"cost_1", "cost_2", "cost_3", "cost_4"};
  for (int i = 0; i < 4; ++i) {
    if (!d.has(kCostKeys[i])) continue;
    const Dictionary c = d.getDictionary(kCostKeys[i]);
    RecipeCost& cost = recipe.costs[i];
    cost.present = true;
    cost.count = c.get<int>("count", 1);
    if (c.has("item")) {
      cost.item = ReadResourceID(c, "item");
      cost.count = RecipeCostCount(cost.item, cost.count);
      continue;
    }
    cost.isBlock = true;
    cost.isFg = c.get<bool>("is_fg", false);
    const std::string name = c.get<std::string>("block", "");
    const std::optional<std::uint16_t> block = FindRecipeBlock(name, cost.isFg);
    if (block) {
      cost.block = *block;
    } else {
      TQ_LOG(WARN) << "No block named: " << name << " (used in recipe: " << targetName << ")";
      cost.present = false;
    }
  }

  recipe.recipeList = StringToRecipeListType(d.get<std::string>("crafter", "RL_UNKNOWN"));
  recipe.crafterVerb1 = d.get<std::string>("crafter_verb_1", "");
  recipe.crafterVerb2 = d.get<std::string>("crafter_verb_2", "");
  // A word that is not text (an object or array) throws: the table is broken.
  for (const Json::Value& word : d.getArray("ASPECTS")) {
    const ItemAspect aspect = StringToItemAspect(word.asString());
    if (aspect != ItemAspect::None) recipe.aspects.push_back(aspect);
  }
  mRecipes.push_back(recipe);
}

void ItemManager::addFreeplayRecipes() {
  constexpr int kEntries = static_cast<int>(std::size(kFreeplayTable));
  for (int column = 0; column < kFreeplayColumns; ++column) {
    for (int row = 0; row < kFreeplayRows; ++row) {
      const int index = column + kFreeplayColumns * row;
      const FreeplayEntry entry = index < kEntries ? kFreeplayTable[index] : FreeplayEntry{};
      Recipe recipe;
      recipe.id = static_cast<int>(mRecipes.size()) + 1;
      recipe.recipeList = RL_FREEPLAY_SET_1;
      if (entry.kind != FreeplayEntry::Empty) {
        recipe.crafterVerb1 = "Get";
        recipe.targetCount = entry.count;
        if (entry.kind == FreeplayEntry::Block) {
          recipe.targetIsBlock = true;
          recipe.targetIsFg = !entry.wall;
          recipe.targetBlock = FindRecipeBlock(entry.name, !entry.wall).value_or(0);
        } else {
          recipe.targetItem = GetResourceID(entry.name);
        }
      }
      mRecipes.push_back(recipe);
    }
  }
}

const Recipe* ItemManager::getRecipe(unsigned id) const {
  if (id == 0) {
    TQ_LOG(WARN) << "Invalid recipe id";
  } else if (id > mRecipes.size()) {
    TQ_LOG(WARN) << "No recipe with id: " << id;
  } else {
    return &mRecipes[id - 1];
  }
  // Nothing to fall back on when the table failed to load before the free-play list.
  return mRecipes.empty() ? nullptr : &mRecipes.front();
}

int RecipeCostCount(ResourceID item, int written) {
  return static_cast<int>(std::lround(written * BasicMaterialFactor(item)));
}

bool IsBasicRecipeList(int recipeList) {
  if (recipeList == RL_TRADER) return false;
  if (gCore == nullptr || gCore->itemManager == nullptr) return false;
  for (const Recipe& recipe : gCore->itemManager->recipes()) {
    if (recipe.recipeList != recipeList || recipe.targetIsBlock || recipe.targetItem == ResourceID()) continue;
    const ItemInfo* info = GetItemInfo(recipe.targetItem);
    if (info != nullptr && info->hint == 1) return true;
  }
  return false;
}

}  // namespace tq
