#pragma once
// tq::Recipe: up to four costs (items or blocks, each with a count) made into
// a target item or block, offered by one recipe list. Plain copyable records;
// the item manager keeps every recipe, and a recipe's id is its 1-based
// position there.

#include <cstdint>
#include <string>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

namespace tq {

struct RecipeCost {
  bool present = false;  // the slot is used
  int count = 0;
  bool isBlock = false;
  bool isFg = false;  // a foreground block, else a wall
  std::uint16_t block = 0;
  ResourceID item;  // invalid for a block cost and an empty slot
};

struct Recipe {
  int id = 0;
  RecipeListType recipeList = RL_UNKNOWN;
  std::string crafterVerb1;
  std::string crafterVerb2;
  bool targetIsBlock = false;
  bool targetIsFg = false;
  std::uint16_t targetBlock = 0;
  ResourceID targetItem;
  int targetCount = 0;
  vek::inlined_vector<ItemAspect, 8> aspects;
  RecipeCost costs[4];
};

}  // namespace tq
