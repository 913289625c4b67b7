#pragma once
// The event pump's handlers of block, fluid, fire, spawn, placing, item-use,
// crafting and inventory events, declared here so that every translation
// unit that pumps events sees them; each lives in its area's file.

#include "tq/scene/regionscene_events.h"
#include "tq/system/events.h"

namespace tq {

// Mining (regionscene_mining.cpp).
template <>
void EventPump::handle<EvHitBlock>(EvHitBlock& record);
template <>
void EventPump::handle<EvMineBlock>(EvMineBlock& record);

// Using an item (regionscene_itemuse.cpp).
template <>
void EventPump::handle<EvTryUseItem>(EvTryUseItem& record);

// Items, gibs and block particles (regionscene_spawns.cpp).
template <>
void EventPump::handle<EvSpawnItemBlock>(EvSpawnItemBlock& record);
template <>
void EventPump::handle<EvSpawnItemOther>(EvSpawnItemOther& record);
template <>
void EventPump::handle<EvSpawnBlockParticles>(EvSpawnBlockParticles& record);
template <>
void EventPump::handle<EvSpawnGib>(EvSpawnGib& record);

// Blocks, fluids and fire (regionscene_blocks.cpp).
template <>
void EventPump::handle<EvSetBlock>(EvSetBlock& record);
template <>
void EventPump::handle<EvClearBlock>(EvClearBlock& record);
template <>
void EventPump::handle<EvSetWater>(EvSetWater& record);
template <>
void EventPump::handle<EvSetFire>(EvSetFire& record);

// Placing blocks and attaching items (regionscene_placing.cpp).
template <>
void EventPump::handle<EvTryPlaceBlock>(EvTryPlaceBlock& record);
template <>
void EventPump::handle<EvTryAttachItem>(EvTryAttachItem& record);

// Crafting (regionscene_crafting.cpp).
template <>
void EventPump::handle<EvTryCraftItem>(EvTryCraftItem& record);

// Inventories (regionscene_inventory.cpp).
template <>
void EventPump::handle<EvItemPickedUp>(EvItemPickedUp& record);
template <>
void EventPump::handle<EvSwapItems>(EvSwapItems& record);
template <>
void EventPump::handle<EvInventoryChanged>(EvInventoryChanged& record);
template <>
void EventPump::handle<EvWieldItem>(EvWieldItem& record);
template <>
void EventPump::handle<EvWearItem>(EvWearItem& record);
template <>
void EventPump::handle<EvGiveItem>(EvGiveItem& record);

}  // namespace tq
