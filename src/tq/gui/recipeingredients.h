#pragma once
// Which of a recipe's ingredients an inventory holds in the needed amount:
// shared by the crafting panel's recipe tooltip and the crafting event.

#include <array>

#include "tq/common/strongalias.h"

namespace tq::gui {

// One answer per ingredient entry of the recipe, in its order; an entry the
// recipe does not have answers true. With doubled set every held amount
// counts twice (a haggling crafter pays half).
std::array<bool, 4> CheckRecipeIngredients(int recipeId, EntityID owner, bool doubled);

}  // namespace tq::gui
