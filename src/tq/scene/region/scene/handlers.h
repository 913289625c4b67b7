#pragma once
// The event pump's handlers, declared here so that every translation unit
// that pumps events sees them; each lives in its area's file.

#include "tq/scene/region/scene/events.h"
#include "tq/system/events/events.h"

namespace tq {

// Mining (mining.cpp).
template <>
void EventPump::handle<EvHitBlock>(EvHitBlock& record);
template <>
void EventPump::handle<EvMineBlock>(EvMineBlock& record);

// Using an item (itemuse.cpp).
template <>
void EventPump::handle<EvTryUseItem>(EvTryUseItem& record);

// Items, gibs and block particles (spawns.cpp).
template <>
void EventPump::handle<EvSpawnItemBlock>(EvSpawnItemBlock& record);
template <>
void EventPump::handle<EvSpawnItemOther>(EvSpawnItemOther& record);
template <>
void EventPump::handle<EvSpawnBlockParticles>(EvSpawnBlockParticles& record);
template <>
void EventPump::handle<EvSpawnGib>(EvSpawnGib& record);

// Blocks, fluids and fire (blocks.cpp).
template <>
void EventPump::handle<EvSetBlock>(EvSetBlock& record);
template <>
void EventPump::handle<EvClearBlock>(EvClearBlock& record);
template <>
void EventPump::handle<EvSetWater>(EvSetWater& record);
template <>
void EventPump::handle<EvSetFire>(EvSetFire& record);

// Placing blocks and attaching items (placing.cpp).
template <>
void EventPump::handle<EvTryPlaceBlock>(EvTryPlaceBlock& record);
template <>
void EventPump::handle<EvTryAttachItem>(EvTryAttachItem& record);

// Crafting (crafting.cpp).
template <>
void EventPump::handle<EvTryCraftItem>(EvTryCraftItem& record);

// Inventories (inventory.cpp).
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

// Deaths (kill.cpp; their drops and gibs in drops.cpp).
template <>
void EventPump::handle<EvKillEntity>(EvKillEntity& record);

// Damage, health and respawn (damage.cpp).
template <>
void EventPump::handle<EvDamageEntity>(EvDamageEntity& record);
template <>
void EventPump::handle<EvPlayerHealthUpdated>(EvPlayerHealthUpdated& record);
template <>
void EventPump::handle<EvRespawnPlayer>(EvRespawnPlayer& record);

// Using world objects (activation.cpp).
template <>
void EventPump::handle<EvActivateWorldObject>(EvActivateWorldObject& record);

// Attacks (attacks.cpp).
template <>
void EventPump::handle<EvEntityBeginMeleeAttack>(EvEntityBeginMeleeAttack& record);
template <>
void EventPump::handle<EvEntityMeleeAnimationEnded>(EvEntityMeleeAnimationEnded& record);
template <>
void EventPump::handle<EvFxTriggerMeleeFreeze>(EvFxTriggerMeleeFreeze& record);
template <>
void EventPump::handle<EvFxTriggerMeleeCameraShake>(EvFxTriggerMeleeCameraShake& record);
template <>
void EventPump::handle<EvRecoilEntity>(EvRecoilEntity& record);
template <>
void EventPump::handle<EvEntityCustomAttack>(EvEntityCustomAttack& record);
template <>
void EventPump::handle<EvEntityUseRangedItem>(EvEntityUseRangedItem& record);

// Explosions and bullets (explosions.cpp).
template <>
void EventPump::handle<EvSpawnExplosion>(EvSpawnExplosion& record);
template <>
void EventPump::handle<EvBulletWorldCollision>(EvBulletWorldCollision& record);
template <>
void EventPump::handle<EvBulletEntityCollision>(EvBulletEntityCollision& record);
template <>
void EventPump::handle<EvBulletFluidCollision>(EvBulletFluidCollision& record);
template <>
void EventPump::handle<EvBigEntityStepped>(EvBigEntityStepped& record);

// Landings and contacts (contacts.cpp).
template <>
void EventPump::handle<EvEntityLanded>(EvEntityLanded& record);
template <>
void EventPump::handle<EvEntityEntityCollision>(EvEntityEntityCollision& record);
template <>
void EventPump::handle<EvProjectileWorldCollision>(EvProjectileWorldCollision& record);
template <>
void EventPump::handle<EvProjectileAsleep>(EvProjectileAsleep& record);
template <>
void EventPump::handle<EvEntitySteppedOnFixedEntity>(EvEntitySteppedOnFixedEntity& record);
template <>
void EventPump::handle<EvEntityEntityOverlap>(EvEntityEntityOverlap& record);

// Sensors, submerging and status effects (sensors.cpp).
template <>
void EventPump::handle<EvSensorTriggered>(EvSensorTriggered& record);
template <>
void EventPump::handle<EvSubmergeEntity>(EvSubmergeEntity& record);
template <>
void EventPump::handle<EvApplyStatusEffect>(EvApplyStatusEffect& record);
template <>
void EventPump::handle<EvRemoveStatusEffect>(EvRemoveStatusEffect& record);

}  // namespace tq
