#pragma once
// The event kinds. TQ_EVENT_KINDS is the one list of the 71 kinds; the
// enumeration, the record size checks, the kind table and every per-kind
// dispatch are generated from it.
//
// Columns: value, constant (after EV_), record (after Ev), record size in
// bytes, delivery group:
//   NoHandler           no handler of its own: broadcast, all work is done by the receivers
//   HandlerOnly         handled by the region scene and never broadcast
//   HandlerAndBroadcast handled, then broadcast on the handler's normal path

#include <cstdint>

#define TQ_EVENT_KINDS(X)                                                                  \
  X(32, SPAWN_ITEM_BLOCK, SpawnItemBlock, 40, HandlerAndBroadcast)                         \
  X(33, SPAWN_ITEM_OTHER, SpawnItemOther, 48, HandlerAndBroadcast)                         \
  X(34, SPAWN_ITEM_BLOCK_IN_INVENTORY, SpawnItemBlockInInventory, 24, NoHandler)           \
  X(35, SPAWN_ITEM_OTHER_IN_INVENTORY, SpawnItemOtherInInventory, 24, NoHandler)           \
  X(36, SPAWN_BLOCK_PARTICLES, SpawnBlockParticles, 16, HandlerOnly)                       \
  X(37, REMOVED_ENTITY, RemovedEntity, 8, NoHandler)                                       \
  X(38, SET_BLOCK, SetBlock, 20, HandlerAndBroadcast)                                      \
  X(39, CLEAR_BLOCK, ClearBlock, 16, HandlerAndBroadcast)                                  \
  X(40, KILL_ENTITY, KillEntity, 20, HandlerAndBroadcast)                                  \
  X(41, RESPAWN_PLAYER, RespawnPlayer, 3, HandlerOnly)                                     \
  X(42, TRY_DAMAGE_ENTITY, TryDamageEntity, 64, NoHandler)                                 \
  X(43, DAMAGE_ENTITY, DamageEntity, 64, HandlerAndBroadcast)                              \
  X(44, SET_WATER, SetWater, 16, HandlerAndBroadcast)                                      \
  X(45, SET_FIRE, SetFire, 20, HandlerAndBroadcast)                                        \
  X(46, SPAWN_GIB, SpawnGib, 40, HandlerAndBroadcast)                                      \
  X(47, ENTITY_RECOVERED, EntityRecovered, 8, NoHandler)                                   \
  X(48, ENTITY_TRIGGER_SHIELD_STATE, EntityTriggerShieldState, 8, NoHandler)               \
  X(49, PLAYER_HEALTH_UPDATED, PlayerHealthUpdated, 12, HandlerAndBroadcast)               \
  X(50, TRY_PLACE_BLOCK, TryPlaceBlock, 24, HandlerAndBroadcast)                           \
  X(51, TRY_ATTACH_ITEM, TryAttachItem, 28, HandlerAndBroadcast)                           \
  X(52, TRY_USE_ITEM, TryUseItem, 20, HandlerAndBroadcast)                                 \
  X(53, HIT_BLOCK, HitBlock, 40, HandlerAndBroadcast)                                      \
  X(54, MINE_BLOCK, MineBlock, 48, HandlerAndBroadcast)                                    \
  X(55, ENTITY_BEGIN_MELEE_ATTACK, EntityBeginMeleeAttack, 8, HandlerAndBroadcast)         \
  X(56, ENTITY_END_MELEE_ATTACK, EntityEndMeleeAttack, 8, NoHandler)                       \
  X(57, ENTITY_BETWEEN_MELEE_ATTACK, EntityBetweenMeleeAttack, 8, NoHandler)               \
  X(58, ENTITY_SWIPE_MELEE_WEAPON, EntitySwipeMeleeWeapon, 80, NoHandler)                  \
  X(59, ENTITY_USE_RANGED_ITEM, EntityUseRangedItem, 48, HandlerOnly)                      \
  X(60, ENTITY_USE_MELEE_HAND, EntityUseMeleeHand, 40, NoHandler)                          \
  X(61, ENTITY_USE_MELEE_WEAPON, EntityUseMeleeWeapon, 48, NoHandler)                      \
  X(62, ENTITY_CUSTOM_ATTACK, EntityCustomAttack, 48, HandlerOnly)                         \
  X(63, ENTITY_DIRECT_ATTACK, EntityDirectAttack, 16, NoHandler)                           \
  X(64, RECOIL_ENTITY, RecoilEntity, 20, HandlerOnly)                                      \
  X(65, SPAWN_EXPLOSION, SpawnExplosion, 40, HandlerOnly)                                  \
  X(66, ENTITY_MELEE_ANIMATION_STARTED, EntityMeleeAnimationStarted, 8, NoHandler)         \
  X(67, ENTITY_MELEE_ANIMATION_ENDED, EntityMeleeAnimationEnded, 8, HandlerAndBroadcast)   \
  X(68, FX_TRIGGER_MELEE_FREEZE, FxTriggerMeleeFreeze, 8, HandlerOnly)                     \
  X(69, FX_TRIGGER_MELEE_CAMERA_SHAKE, FxTriggerMeleeCameraShake, 12, HandlerOnly)         \
  X(70, ENTERED_PICKUP_DISTANCE_OF_ITEM, EnteredPickupDistanceOfItem, 12, NoHandler)       \
  X(71, LEFT_PICKUP_DISTANCE_OF_ITEM, LeftPickupDistanceOfItem, 12, NoHandler)             \
  X(72, ENTITY_LANDED, EntityLanded, 20, HandlerAndBroadcast)                              \
  X(73, ENTITY_ENTITY_COLLISION, EntityEntityCollision, 56, HandlerAndBroadcast)           \
  X(74, PROJECTILE_WORLD_COLLISION, ProjectileWorldCollision, 40, HandlerOnly)             \
  X(75, PROJECTILE_ASLEEP, ProjectileAsleep, 8, HandlerOnly)                               \
  X(76, ENTITY_STEPPED_ON_FIXED_ENTITY, EntitySteppedOnFixedEntity, 24, HandlerAndBroadcast) \
  X(77, ENTITY_ENTITY_OVERLAP, EntityEntityOverlap, 12, HandlerAndBroadcast)               \
  X(78, SET_POSITION, SetPosition, 32, HandlerOnly)                                        \
  X(79, SET_VELOCITY, SetVelocity, 24, HandlerOnly)                                        \
  X(80, TRY_PICKUP_ITEM, TryPickupItem, 16, NoHandler)                                     \
  X(81, ITEM_PICKED_UP, ItemPickedUp, 20, HandlerAndBroadcast)                             \
  X(82, SWAP_ITEMS, SwapItems, 24, HandlerAndBroadcast)                                    \
  X(83, DROP_ITEMS, DropItems, 56, NoHandler)                                              \
  X(84, MERGE_ITEMS, MergeItems, 24, NoHandler)                                            \
  X(85, INVENTORY_CHANGED, InventoryChanged, 12, HandlerAndBroadcast)                      \
  X(86, WIELD_ITEM, WieldItem, 12, HandlerAndBroadcast)                                    \
  X(87, TRY_CRAFT_ITEM, TryCraftItem, 16, HandlerAndBroadcast)                             \
  X(88, DESTROY_ITEM_BLOCK, DestroyItemBlock, 12, NoHandler)                               \
  X(89, DESTROY_ITEM_OTHER, DestroyItemOther, 16, NoHandler)                               \
  X(90, WEAR_ITEM, WearItem, 16, HandlerAndBroadcast)                                      \
  X(91, SET_ITEM, SetItem, 16, NoHandler)                                                  \
  X(92, GIVE_ITEM, GiveItem, 20, HandlerAndBroadcast)                                      \
  X(93, ACTIVATE_WORLD_OBJECT, ActivateWorldObject, 16, HandlerAndBroadcast)               \
  X(94, SENSOR_TRIGGERED, SensorTriggered, 20, HandlerAndBroadcast)                        \
  X(95, SUBMERGE_ENTITY, SubmergeEntity, 12, HandlerAndBroadcast)                          \
  /* 24 bytes of ids and flags, then the whole 144-byte StatusEffect */                   \
  X(96, APPLY_STATUS_EFFECT, ApplyStatusEffect, 168, HandlerAndBroadcast)                  \
  X(97, REMOVE_STATUS_EFFECT, RemoveStatusEffect, 12, HandlerAndBroadcast)                 \
  X(98, SPAWN_LASER, SpawnLaser, 56, HandlerOnly)                                          \
  X(99, BULLET_WORLD_COLLISION, BulletWorldCollision, 44, HandlerOnly)                     \
  X(100, BULLET_ENTITY_COLLISION, BulletEntityCollision, 48, HandlerOnly)                  \
  X(101, BULLET_FLUID_COLLISION, BulletFluidCollision, 44, HandlerOnly)                    \
  X(102, BIG_ENTITY_STEPPED, BigEntityStepped, 8, HandlerOnly)

namespace tq {

// One byte in a stream; 0..31 and 103..255 name no kind.
enum EventType : std::uint8_t {
#define TQ_EVENT_ENUM(value, constant, record, size, group) EV_##constant = value,
  TQ_EVENT_KINDS(TQ_EVENT_ENUM)
#undef TQ_EVENT_ENUM
};

constexpr int kFirstEventType = 32;
constexpr int kEventTypeCount = 71;

enum class EventGroup : std::uint8_t {
  NoHandler,
  HandlerOnly,
  HandlerAndBroadcast,
};

// True for the 71 kind values 32..102.
constexpr bool IsEventType(int kind) {
  return kind >= kFirstEventType && kind < kFirstEventType + kEventTypeCount;
}

constexpr EventGroup EventKindGroup(EventType kind) {
  switch (kind) {
#define TQ_EVENT_GROUP(value, constant, record, size, group) \
  case EV_##constant: return EventGroup::group;
    TQ_EVENT_KINDS(TQ_EVENT_GROUP)
#undef TQ_EVENT_GROUP
  }
  return EventGroup::NoHandler;
}

// Whether receivers ever see a kind.
constexpr bool IsBroadcastKind(EventType kind) { return EventKindGroup(kind) != EventGroup::HandlerOnly; }

// The record size of a kind in bytes; 0 for a value that names no kind.
std::uint32_t EventRecordSize(int kind);
// The kind's record name without "Ev" ("MineBlock"); "" for no kind.
const char* EventKindName(int kind);
// The kind's constant ("EV_MINE_BLOCK"); "" for no kind.
const char* EventKindConstant(int kind);

}  // namespace tq
