// The weapon and hat tables and the recipes are not built yet: these steps
// of the resource pass load nothing until the issue that brings the tables
// replaces this file; it is listed in core_systems.cpp with the other calls
// not built yet.

#include "tq/game/itemmanager.h"

namespace tq {

void ItemManager::loadItemTables() {}

void ItemManager::loadRecipes() {}

}  // namespace tq
