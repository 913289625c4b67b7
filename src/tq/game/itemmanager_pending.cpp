// The weapon and hat tables and the recipes are not built yet: these steps
// of the resource pass load nothing until the issue that brings the tables
// replaces this file; it is listed in core_systems.cpp with the other calls
// not built yet.

#include "tq/game/itemmanager.h"

namespace tq {

// ---- weapons ----

void ItemManager::loadItemTables() {}
void ItemManager::loadWeapons() {}
void ItemManager::loadWearables() {}
void ReadWeaponDamage(const Dictionary&, int&, double*, int&) {}

// ---- recipes ----

void ItemManager::loadRecipes() {}
void ItemManager::addRecipe(const Dictionary&, ResourceID) {}
void ItemManager::addFreeplayRecipes() {}
const Recipe* ItemManager::getRecipe(unsigned) const { return mRecipes.empty() ? nullptr : &mRecipes.front(); }
bool IsBasicRecipeList(int) { return false; }

}  // namespace tq
