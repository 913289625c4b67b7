// Merchants: the sellers of building material, clothing and goods every game
// needs, and now and then a seller of salt, wood, bone, crystal, coal or
// sugar, each with a home in a town, on the mountain or in a free surface
// connector. The plans do not place them.

#include <algorithm>
#include <vector>

#include "tq/common/log.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

// How likely a merchant lives in the preferred region type (else on the
// mountain); the trader always does.
double PreferredTypeChance(int recipeList) {
  switch (recipeList) {
    case RL_CARPENTER:
    case RL_CLOAK_MAKER:
    case RL_FRUIT_SELLER: return 0.75;
    case RL_STONEMASON: return 0.3;
    case RL_MASK_MAKER:
    case RL_HAT_MAKER: return 0.8;
    default: return 0.5;
  }
}

}  // namespace

void GamePlanner::addMerchants() {
  const int connector = freeConnectorSurface();
  int budget = mRandom.uniform() < 0.5 ? 0 : 99;
  const RegionType preferred = firstRegionOfType(RegionType::Town) != -1 ? RegionType::Town : RegionType::Mountain;

  std::vector<int> candidates = {RL_CARPENTER, RL_STONEMASON, RL_CLOAK_MAKER, RL_TRADER,
                                 RL_MASK_MAKER, RL_HAT_MAKER, RL_FRUIT_SELLER};
  // The salt characters always find salt for sale.
  if (mSeed.character == 260 || mSeed.character == 261) candidates.push_back(RL_SALT_SELLER);
  if (ordinaryTreeRegions() <= 1) candidates.push_back(RL_WOOD_SELLER);
  for (const int rare : {RL_BONE_SELLER, RL_CRYSTAL_SELLER, RL_COAL_SELLER, RL_SALT_SELLER, RL_SUGAR_SELLER,
                         RL_WOOD_SELLER}) {
    if (mRandom.uniform() < 0.1) candidates.push_back(rare);
  }
  std::erase_if(candidates, [this](int list) { return findMerchantRegion(list) != -1; });

  // Every region is chosen (and drawn for) before any merchant is placed.
  std::vector<std::pair<int, RegionType>> choices;
  for (const int list : candidates) {
    const RegionType type =
        list == RL_TRADER || mRandom.uniform() <= PreferredTypeChance(list) ? preferred : RegionType::Mountain;
    if (connector != -1 && budget < 2) {
      ++budget;
      choices.emplace_back(connector, type);
    } else {
      choices.emplace_back(firstRegionOfType(type), type);
    }
  }

  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const auto list = static_cast<RecipeListType>(candidates[k]);
    PlanFeature npc(PlanFeatureType::Npc);
    npc.mobType = 32;
    npc.recipeList = list;
    addWorkshop(choices[k].first, choices[k].second, npc, "merchant " + RecipeListTypeToString(list));
  }
}

}  // namespace tq
