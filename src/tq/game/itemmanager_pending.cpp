// The recipes are not built yet: this step of the resource pass loads
// nothing until the issue that brings the recipe table replaces this file;
// it is listed in core_systems.cpp with the other calls not built yet.

#include "tq/game/itemmanager.h"

namespace tq {

// ---- recipes ----

void ItemManager::loadRecipes() {}
void ItemManager::addRecipe(const Dictionary&, ResourceID) {}
void ItemManager::addFreeplayRecipes() {}
const Recipe* ItemManager::getRecipe(unsigned) const { return mRecipes.empty() ? nullptr : &mRecipes.front(); }
bool IsBasicRecipeList(int) { return false; }

}  // namespace tq
