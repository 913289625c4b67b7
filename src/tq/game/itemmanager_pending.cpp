// The weapon and hat tables are not built yet: these steps of the resource
// pass load nothing until the issue that brings the tables replaces this
// file; it is listed in core_systems.cpp with the other calls not built yet.

#include "tq/game/itemmanager.h"

namespace tq {

// ---- weapons ----

void ItemManager::loadItemTables() {}
void ItemManager::loadWeapons() {}
void ItemManager::loadWearables() {}
void ReadWeaponDamage(const Dictionary&, int&, double*, int&) {}

}  // namespace tq
