#include "tq/gui/recipeingredients.h"

namespace tq::gui {

std::array<bool, 4> CheckRecipeIngredients(int /*recipeId*/, EntityID /*owner*/, bool /*doubled*/) {
  return {true, true, true, true};  // stub: not built yet
}

}  // namespace tq::gui
