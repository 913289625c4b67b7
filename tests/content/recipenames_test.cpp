// What the stations' lists read: no two products of one station or merchant
// share the name their tooltip shows, and one product offered twice differs
// in the amount on its icon or in its aspects, so a player tells every slot
// apart.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/headlesscore.h"
#include "content/support/headless_suite.h"
#include "support/temp_folder.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/stringtools.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

class RecipeNames : public test::HeadlessPackageSuite {};

// The product's name as the recipe's tooltip titles it.
std::string ShownName(const Recipe& recipe) {
  if (recipe.targetIsBlock) return TitleCase(GetBlockInfo(recipe.targetBlock, recipe.targetIsFg).name);
  const ItemInfo* info = GetItemInfo(recipe.targetItem);
  return info != nullptr ? TitleCase(info->name) : std::string();
}

TEST_F(RecipeNames, NoTwoRecipesOfOneStationShareAName) {
  ASSERT_NE(gCore->itemManager, nullptr);
  struct Offer {
    std::string product;
    int count;
    std::set<int> aspects;
  };
  std::map<int, std::multimap<std::string, Offer>> lists;  // list -> shown name -> offers
  int checked = 0;
  for (const Recipe& recipe : gCore->itemManager->recipes()) {
    if (recipe.recipeList == RL_FREEPLAY_SET_1) continue;  // free play's grid of everything
    if (!recipe.targetIsBlock && recipe.targetItem == ResourceID()) continue;
    const std::string where = RecipeListTypeToString(recipe.recipeList);
    Offer offer{recipe.targetIsBlock ? (recipe.targetIsFg ? "block " : "wall ") + std::to_string(recipe.targetBlock)
                                     : GetResourceName(recipe.targetItem),
                recipe.targetCount,
                {}};
    for (const ItemAspect aspect : recipe.aspects) offer.aspects.insert(static_cast<int>(aspect));
    const std::string name = ShownName(recipe);
    EXPECT_FALSE(name.empty()) << where << " " << offer.product;
    auto& list = lists[recipe.recipeList];
    for (auto [at, end] = list.equal_range(name); at != end; ++at) {
      const Offer& other = at->second;
      EXPECT_EQ(other.product, offer.product) << where << " shows \"" << name << "\" for two products";
      EXPECT_TRUE(other.count != offer.count || other.aspects != offer.aspects)
          << where << " offers \"" << name << "\" twice alike";
    }
    list.emplace(name, offer);
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace tq
