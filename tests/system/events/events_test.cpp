#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventstreamer.h"

namespace {

using tq::EntityID;
using tq::EventType;

// The text of a record of the kind, built with its defaults.
std::string DefaultText(EventType kind) {
  switch (kind) {
#define TQ_TEST_DEFAULT(value, constant, record, size, group) \
  case tq::EV_##constant:                                    \
    return tq::EventToString(tq::Ev##record());
    TQ_EVENT_KINDS(TQ_TEST_DEFAULT)
#undef TQ_TEST_DEFAULT
  }
  return "<no kind>";
}

// The bytes of a record of the kind built over memory filled with fill.
std::vector<unsigned char> DefaultBytes(EventType kind, unsigned char fill) {
  alignas(16) unsigned char storage[256];
  std::memset(storage, fill, sizeof(storage));
  switch (kind) {
#define TQ_TEST_BYTES(value, constant, record, size, group) \
  case tq::EV_##constant:                                  \
    new (storage) tq::Ev##record();                        \
    break;
    TQ_EVENT_KINDS(TQ_TEST_BYTES)
#undef TQ_TEST_BYTES
  }
  return std::vector<unsigned char>(storage, storage + tq::EventRecordSize(kind));
}

struct KindRow {
  int value;
  const char* constant;
  std::uint32_t size;
  const char* defaults;
};

// Every kind: value, constant, record size and the record's defaults as printed.
const KindRow kKinds[] = {
    {32, "EV_SPAWN_ITEM_BLOCK", 40, "SpawnItemBlock {type=0, wall=0, count=0, x=0, y=0, vx=0, vy=0}"},
    {33, "EV_SPAWN_ITEM_OTHER", 48,
     "SpawnItemOther {itemInfoID=RES(0), count=1, x=0, y=0, vx=0, vy=0, aspect=ItemAspect(0)}"},
    {34, "EV_SPAWN_ITEM_BLOCK_IN_INVENTORY", 24,
     "SpawnItemBlockInInventory {type=0, wall=0, count=0, entity=ID(0) (), inventoryId=ID(0) (), spare=0}"},
    {35, "EV_SPAWN_ITEM_OTHER_IN_INVENTORY", 24,
     "SpawnItemOtherInInventory {itemInfoID=RES(0), count=0, entity=ID(0) (), inventoryId=ID(0) (), spare=0}"},
    {36, "EV_SPAWN_BLOCK_PARTICLES", 16, "SpawnBlockParticles {count=0, x=0, y=0, r=0, g=0, b=0, a=255}"},
    {37, "EV_REMOVED_ENTITY", 8, "RemovedEntity {entity=ID(0) ()}"},
    {38, "EV_SET_BLOCK", 20, "SetBlock {type=0, data=0, x=0, y=0, wall=0}"},
    {39, "EV_CLEAR_BLOCK", 16, "ClearBlock {x=0, y=0, wall=0}"},
    {40, "EV_KILL_ENTITY", 20,
     "KillEntity {entity=ID(0) (), killer=ID(0) (), item=ID(0) (), killAttachedItem=0, removeInstantly=0}"},
    {41, "EV_RESPAWN_PLAYER", 3, "RespawnPlayer {respawnAtStart=0}"},
    {42, "EV_TRY_DAMAGE_ENTITY", 64,
     "TryDamageEntity {entity=ID(0) (), damager=ID(0) (), item=ID(0) (), type=NRM, mType=ORE, amount=0, "
     "lethal=1, dx=0, dy=0, pointOfImpact=vec2d(0, 0), damageCause=DamageCause_0, triggerEffectOnSuccess=0}"},
    {43, "EV_DAMAGE_ENTITY", 64,
     "DamageEntity {entity=ID(0) (), damager=ID(0) (), item=ID(0) (), type=NRM, mType=ORE, amount=0, "
     "lethal=1, dx=0, dy=0, pointOfImpact=vec2d(0, 0), damageCause=DamageCause_0, makeSound=1}"},
    {44, "EV_SET_WATER", 16, "SetWater {x=0, y=0, amount=0, source=0, type=Fluid_0}"},
    {45, "EV_SET_FIRE", 20, "SetFire {what=ID(0) (), x=0, y=0, fire=1}"},
    {46, "EV_SPAWN_GIB", 40, "SpawnGib {x=0, y=0, vx=0, vy=0, bloodColour=0, type=0, bones=1}"},
    {47, "EV_ENTITY_RECOVERED", 8, "EntityRecovered {entity=ID(0) ()}"},
    {48, "EV_ENTITY_TRIGGER_SHIELD_STATE", 8, "EntityTriggerShieldState {entity=ID(0) ()}"},
    {49, "EV_PLAYER_HEALTH_UPDATED", 12, "PlayerHealthUpdated {oldHealth=0, newHealth=0}"},
    {50, "EV_TRY_PLACE_BLOCK", 24, "TryPlaceBlock {entity=ID(0) (), index=0, x=0, y=0, wall=0}"},
    {51, "EV_TRY_ATTACH_ITEM", 28, "TryAttachItem {entity=ID(0) (), index=0, x=0, y=0, dx=0, dy=0}"},
    {52, "EV_TRY_USE_ITEM", 20, "TryUseItem {entity=ID(0) (), index=0, x=0, y=0}"},
    {53, "EV_HIT_BLOCK", 40,
     "HitBlock {entity=ID(0) (), itemIndex=0, x=0, y=0, wall=0, damaged=0, damage=0, health=0}"},
    {54, "EV_MINE_BLOCK", 48,
     "MineBlock {entity=ID(0) (), x=0, y=0, wall=0, miningType=NON, miningLevel=0, crumble=0, "
     "indexInChain=0, damage=0}"},
    {55, "EV_ENTITY_BEGIN_MELEE_ATTACK", 8, "EntityBeginMeleeAttack {entity=ID(0) ()}"},
    {56, "EV_ENTITY_END_MELEE_ATTACK", 8, "EntityEndMeleeAttack {entity=ID(0) ()}"},
    {57, "EV_ENTITY_BETWEEN_MELEE_ATTACK", 8, "EntityBetweenMeleeAttack {entity=ID(0) ()}"},
    {58, "EV_ENTITY_SWIPE_MELEE_WEAPON", 80,
     "EntitySwipeMeleeWeapon {entity=ID(0) (), itemIndex=0, itemId=ID(0) (), tick=0, p1=vec2d(0, 0), a1=0, "
     "p2=vec2d(0, 0), a2=0, numSamples=0, lengthScale=1}"},
    {59, "EV_ENTITY_USE_RANGED_ITEM", 48,
     "EntityUseRangedItem {entity=ID(0) (), itemIndex=0, facingRight=0, tx=0, ty=0, x=0, y=0}"},
    {60, "EV_ENTITY_USE_MELEE_HAND", 40, "EntityUseMeleeHand {entity=ID(0) (), tick=0, x=0, y=0, angle=0}"},
    {61, "EV_ENTITY_USE_MELEE_WEAPON", 48,
     "EntityUseMeleeWeapon {entity=ID(0) (), itemIndex=0, itemId=ID(0) (), tick=0, x=0, y=0, angle=0}"},
    {62, "EV_ENTITY_CUSTOM_ATTACK", 48,
     "EntityCustomAttack {entity=ID(0) (), damageType=NRM, damageStrength=0, s1x=0, s1y=0, s1w=0, s1h=0, "
     "s2x=0, s2y=0, s2w=0, s2h=0}"},
    {63, "EV_ENTITY_DIRECT_ATTACK", 16, "EntityDirectAttack {entity=ID(0) (), tick=0, target=ID(0) ()}"},
    {64, "EV_RECOIL_ENTITY", 20, "RecoilEntity {entity=ID(0) (), dx=0, dy=0, strength=0}"},
    {65, "EV_SPAWN_EXPLOSION", 40, "SpawnExplosion {entity=ID(0) (), damageType=FIRE, x=0, y=0, radius=3}"},
    {66, "EV_ENTITY_MELEE_ANIMATION_STARTED", 8, "EntityMeleeAnimationStarted {entity=ID(0) ()}"},
    {67, "EV_ENTITY_MELEE_ANIMATION_ENDED", 8, "EntityMeleeAnimationEnded {entity=ID(0) ()}"},
    {68, "EV_FX_TRIGGER_MELEE_FREEZE", 8, "FxTriggerMeleeFreeze {strength=0}"},
    {69, "EV_FX_TRIGGER_MELEE_CAMERA_SHAKE", 12, "FxTriggerMeleeCameraShake {strength=1, falloff=1}"},
    {70, "EV_ENTERED_PICKUP_DISTANCE_OF_ITEM", 12,
     "EnteredPickupDistanceOfItem {entity=ID(0) (), item=ID(0) ()}"},
    {71, "EV_LEFT_PICKUP_DISTANCE_OF_ITEM", 12, "LeftPickupDistanceOfItem {entity=ID(0) (), item=ID(0) ()}"},
    {72, "EV_ENTITY_LANDED", 20, "EntityLanded {entity=ID(0) (), vy=0, maxY=0, submerged=0}"},
    {73, "EV_ENTITY_ENTITY_COLLISION", 56,
     "EntityEntityCollision {e1=ID(0) (), e2=ID(0) (), vx=0, vy=0, p=vec2d(0, 0), n=vec2d(0, 0)}"},
    {74, "EV_PROJECTILE_WORLD_COLLISION", 40,
     "ProjectileWorldCollision {entity=ID(0) (), x=0, y=0, dx=0, dy=0, vx=0, vy=0, normal=vec2f(0, 0)}"},
    {75, "EV_PROJECTILE_ASLEEP", 8, "ProjectileAsleep {entity=ID(0) ()}"},
    {76, "EV_ENTITY_STEPPED_ON_FIXED_ENTITY", 24,
     "EntitySteppedOnFixedEntity {entity=ID(0) (), fixedEntity=ID(0) (), vy=0, maxY=0, submerged=0}"},
    {77, "EV_ENTITY_ENTITY_OVERLAP", 12, "EntityEntityOverlap {entity1=ID(0) (), entity2=ID(0) ()}"},
    {78, "EV_SET_POSITION", 32, "SetPosition {entity=ID(0) (), x=0, y=0, instant=1}"},
    {79, "EV_SET_VELOCITY", 24, "SetVelocity {entity=ID(0) (), vx=0, vy=0}"},
    {80, "EV_TRY_PICKUP_ITEM", 16,
     "TryPickupItem {entity=ID(0) (), item=ID(0) (), spare=0, preferSkipHotbar=0}"},
    {81, "EV_ITEM_PICKED_UP", 20, "ItemPickedUp {entity=ID(0) (), index=0, addedToExisting=0, count=0}"},
    {82, "EV_SWAP_ITEMS", 24,
     "SwapItems {fromEntity=ID(0) (), toEntity=ID(0) (), fromIndex=0, toIndex=0, count=0}"},
    {83, "EV_DROP_ITEMS", 56,
     "DropItems {entity=ID(0) (), index=0, count=1, order=0, x=0, y=0, vx=0, vy=0, destroy=0}"},
    {84, "EV_MERGE_ITEMS", 24,
     "MergeItems {fromEntity=ID(0) (), toEntity=ID(0) (), fromIndex=0, toIndex=0, count=0}"},
    {85, "EV_INVENTORY_CHANGED", 12, "InventoryChanged {entity=ID(0) (), itemIndex=-2}"},
    {86, "EV_WIELD_ITEM", 12, "WieldItem {entity=ID(0) (), itemIndex=0}"},
    {87, "EV_TRY_CRAFT_ITEM", 16, "TryCraftItem {entity=ID(0) (), recipeId=ID(0) (), spare=0}"},
    {88, "EV_DESTROY_ITEM_BLOCK", 12, "DestroyItemBlock {entity=ID(0) (), type=0, wall=0, count=0}"},
    {89, "EV_DESTROY_ITEM_OTHER", 16, "DestroyItemOther {entity=ID(0) (), itemInfoId=RES(0), count=0}"},
    {90, "EV_WEAR_ITEM", 16, "WearItem {entity=ID(0) (), itemId=ID(0) (), part=Wearable_0}"},
    {91, "EV_SET_ITEM", 16, "SetItem {entity=ID(0) (), itemId=ID(0) (), index=0}"},
    {92, "EV_GIVE_ITEM", 20,
     "GiveItem {entity=ID(0) (), itemId=ID(0) (), wield=0, wear=0, part=Wearable_0}"},
    {93, "EV_ACTIVATE_WORLD_OBJECT", 16,
     "ActivateWorldObject {who=ID(0) (), what=ID(0) (), forceOpen=0, quietly=0, openLeft=0}"},
    {94, "EV_SENSOR_TRIGGERED", 20,
     "SensorTriggered {sensor=ID(0) (), trigger=ID(0) (), entered=0, numTriggers=0}"},
    {95, "EV_SUBMERGE_ENTITY", 12,
     "SubmergeEntity {entity=ID(0) (), full=0, head=0, firstEntry=0, fluidType=Fluid_0}"},
    // 24 bytes of ids and flags, then the whole 144-byte status effect.
    {96, "EV_APPLY_STATUS_EFFECT", 168,
     "ApplyStatusEffect {notify=1, target=ID(0) (), owner=ID(0) (), tag=ID(0) (), innate=0, "
     "effect={Status Effect: heal}}"},
    {97, "EV_REMOVE_STATUS_EFFECT", 12, "RemoveStatusEffect {target=ID(0) (), statusId=0}"},
    {98, "EV_SPAWN_LASER", 56,
     "SpawnLaser {entity=ID(0) (), type=BulletType_2, sourceItem=ID(0) (), wavyness=0, level=0, x=0, y=0, "
     "vx=0, vy=0}"},
    {99, "EV_BULLET_WORLD_COLLISION", 44,
     "BulletWorldCollision {type=BulletType_2, owner=ID(0) (), sourceItem=ID(0) (), level=0, x=0, y=0, dx=0, "
     "dy=0, vx=0, vy=0}"},
    {100, "EV_BULLET_ENTITY_COLLISION", 48,
     "BulletEntityCollision {type=BulletType_2, entity=ID(0) (), owner=ID(0) (), sourceItem=ID(0) (), "
     "level=0, x=0, y=0, vx=0, vy=0}"},
    {101, "EV_BULLET_FLUID_COLLISION", 44,
     "BulletFluidCollision {type=BulletType_2, owner=ID(0) (), sourceItem=ID(0) (), level=0, x=0, y=0, dx=0, "
     "dy=0, vx=0, vy=0}"},
    {102, "EV_BIG_ENTITY_STEPPED", 8, "BigEntityStepped {entity=ID(0) ()}"},
};

TEST(EventKinds, TableOfAllKindsWithSizesAndDefaults) {
  ASSERT_EQ(std::size(kKinds), 71u);
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    const KindRow& row = kKinds[i];
    SCOPED_TRACE(row.constant);
    EXPECT_EQ(row.value, 32 + static_cast<int>(i));
    EXPECT_TRUE(tq::IsEventType(row.value));
    EXPECT_STREQ(tq::EventKindConstant(row.value), row.constant);
    EXPECT_EQ(tq::EventRecordSize(row.value), row.size);
    EXPECT_EQ(DefaultText(static_cast<EventType>(row.value)), row.defaults);
  }
  for (int outside : {0, 31, 103, 255}) {
    EXPECT_FALSE(tq::IsEventType(outside));
    EXPECT_EQ(tq::EventRecordSize(outside), 0u);
    EXPECT_STREQ(tq::EventKindName(outside), "");
  }
}

TEST(EventKinds, DeliveryGroupsAndHandlerList) {
  const std::set<int> neverBroadcast = {36, 41, 59, 62, 64, 65, 68, 69, 74, 75, 78, 79, 98, 99, 100, 101, 102};
  const std::set<int> noHandler = {34, 35, 37, 42, 47, 48, 56, 57, 58, 60, 61,
                                   63, 66, 70, 71, 80, 83, 84, 88, 89, 91};
  ASSERT_EQ(neverBroadcast.size(), 17u);
  ASSERT_EQ(noHandler.size(), 21u);
  int handledAndBroadcast = 0;
  for (int kind = 32; kind <= 102; ++kind) {
    SCOPED_TRACE(tq::EventKindName(kind));
    const auto type = static_cast<EventType>(kind);
    const tq::EventGroup group = tq::EventKindGroup(type);
    if (neverBroadcast.count(kind)) {
      EXPECT_EQ(group, tq::EventGroup::HandlerOnly);
    } else if (noHandler.count(kind)) {
      EXPECT_EQ(group, tq::EventGroup::NoHandler);
    } else {
      EXPECT_EQ(group, tq::EventGroup::HandlerAndBroadcast);
      ++handledAndBroadcast;
    }
    EXPECT_EQ(tq::IsBroadcastKind(type), !neverBroadcast.count(kind));
  }
  EXPECT_EQ(handledAndBroadcast, 33);
}

TEST(EventRecords, ConstructionGivesTheSameBytesWhateverTheMemoryHeld) {
  for (int kind = 32; kind <= 102; ++kind) {
    SCOPED_TRACE(tq::EventKindName(kind));
    const auto type = static_cast<EventType>(kind);
    EXPECT_EQ(DefaultBytes(type, 0xAB), DefaultBytes(type, 0x5C));
  }
}

TEST(EventRecords, FieldsSitWhereTheStreamFormatPutsThem) {
  EXPECT_EQ(offsetof(tq::EvSpawnItemBlock, type), 2u);
  EXPECT_EQ(offsetof(tq::EvSpawnItemBlock, x), 16u);
  EXPECT_EQ(offsetof(tq::EvSpawnBlockParticles, a), 15u);
  EXPECT_EQ(offsetof(tq::EvRespawnPlayer, respawnAtStart), 2u);
  EXPECT_EQ(offsetof(tq::EvTryDamageEntity, pointOfImpact), 40u);
  EXPECT_EQ(offsetof(tq::EvDamageEntity, makeSound), 60u);
  EXPECT_EQ(offsetof(tq::EvSpawnGib, bones), 37u);
  EXPECT_EQ(offsetof(tq::EvHitBlock, damage), 24u);
  EXPECT_EQ(offsetof(tq::EvMineBlock, damage), 40u);
  EXPECT_EQ(offsetof(tq::EvEntitySwipeMeleeWeapon, lengthScale), 76u);
  EXPECT_EQ(offsetof(tq::EvProjectileWorldCollision, normal), 32u);
  EXPECT_EQ(offsetof(tq::EvSubmergeEntity, fluidType), 11u);
  EXPECT_EQ(offsetof(tq::EvDropItems, destroy), 48u);
  EXPECT_EQ(offsetof(tq::EvDestroyItemBlock, count), 11u);
  EXPECT_EQ(offsetof(tq::EvGiveItem, part), 16u);
  EXPECT_EQ(offsetof(tq::EvApplyStatusEffect, notify), 2u);
  EXPECT_EQ(offsetof(tq::EvApplyStatusEffect, innate), 16u);
  EXPECT_EQ(offsetof(tq::EvApplyStatusEffect, effect), 24u);
  EXPECT_EQ(offsetof(tq::EvBulletEntityCollision, vy), 44u);
}

// --- Byte form ---------------------------------------------------------------

std::vector<unsigned char> BytesOf(const void* record, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(record);
  return std::vector<unsigned char>(p, p + size);
}

TEST(EventStream, EveryKindWrittenAndReadBackInOneBuffer) {
  tq::EventStreamer streamer;
  std::vector<std::vector<unsigned char>> written;
  std::size_t total = 0;

  // Every kind in turn, with a header that marks it and a delay of its own.
  for (int kind = 32; kind <= 102; ++kind) {
    const auto type = static_cast<EventType>(kind);
    alignas(16) unsigned char record[256];
    std::vector<unsigned char> bytes = DefaultBytes(type, 0);
    bytes[1] = static_cast<unsigned char>(kind);  // tries
    std::memcpy(record, bytes.data(), bytes.size());
    streamer.stream(type, record, static_cast<std::uint8_t>(kind % 3));
    written.push_back(bytes);
    total += 2 + bytes.size();
  }
  // A few records with values of their own.
  tq::EvSetBlock setBlock;
  setBlock.type = 5;
  setBlock.x = 300;
  setBlock.y = 412;
  streamer.stream(setBlock, 1);
  written.push_back(BytesOf(&setBlock, sizeof(setBlock)));
  tq::EvApplyStatusEffect apply;
  apply.target = EntityID(7);
  apply.effect.type = tq::StatusEffectType::Poison;
  apply.effect.altName = "venom";
  apply.effect.duration = 12.5;
  streamer.stream(apply);
  written.push_back(BytesOf(&apply, sizeof(apply)));
  tq::EvRespawnPlayer respawn;
  respawn.respawnAtStart = true;
  streamer.stream(respawn);
  written.push_back(BytesOf(&respawn, sizeof(respawn)));
  total += 2 + 20 + 2 + 168 + 2 + 3;

  streamer.toggleWriteBuffer();
  tq::EventInput& in = streamer.readInput();
  EXPECT_EQ(in.buffer().unread(), total);

  std::vector<int> kinds;
  std::vector<int> delays;
  std::size_t index = 0;
  while (in.peek() != tq::EventInput::kEnd) {
    const int kind = in.get();
    delays.push_back(in.get());
    kinds.push_back(kind);
    ASSERT_TRUE(tq::IsEventType(kind));
    ASSERT_LT(index, written.size());
    alignas(16) unsigned char record[256];
    const std::vector<unsigned char> defaults = DefaultBytes(static_cast<EventType>(kind), 0);
    std::memcpy(record, defaults.data(), defaults.size());
    tq::ReadEventBody(in, static_cast<EventType>(kind), record);
    EXPECT_EQ(BytesOf(record, defaults.size()), written[index]) << tq::EventKindName(kind);
    ++index;
  }
  EXPECT_EQ(index, written.size());
  EXPECT_TRUE(in.eof());
  EXPECT_FALSE(in.fail());
  ASSERT_EQ(kinds.size(), 74u);
  for (int i = 0; i < 71; ++i) {
    EXPECT_EQ(kinds[i], 32 + i);
    EXPECT_EQ(delays[i], (32 + i) % 3);
  }
  EXPECT_EQ(kinds[71], tq::EV_SET_BLOCK);
  EXPECT_EQ(delays[71], 1);
  EXPECT_EQ(kinds[73], tq::EV_RESPAWN_PLAYER);
}

TEST(EventStream, WhatIsPostedAfterAToggleIsReadInTheNextPass) {
  tq::EventStreamer streamer;
  EXPECT_TRUE(streamer.writeFirst());
  tq::EvRemovedEntity first;
  first.entity = EntityID(1);
  streamer.stream(first);

  auto readAll = [&](tq::EventInput& in) {
    std::vector<unsigned> ids;
    while (in.peek() != tq::EventInput::kEnd) {
      const int kind = in.get();
      in.get();
      tq::EvRemovedEntity ev;
      EXPECT_EQ(kind, tq::EV_REMOVED_ENTITY);
      tq::ReadEventBody(in, tq::EV_REMOVED_ENTITY, &ev);
      ids.push_back(ev.entity.value);
    }
    in.clear();
    return ids;
  };

  streamer.toggleWriteBuffer();  // pass 1 reads buffer 0
  EXPECT_EQ(&streamer.readInput(), &streamer.input(0));
  tq::EvRemovedEntity second;
  second.entity = EntityID(2);
  streamer.stream(second);  // into buffer 1, while buffer 0 is read
  EXPECT_EQ(readAll(streamer.readInput()), std::vector<unsigned>{1});

  streamer.toggleWriteBuffer();  // pass 2 reads buffer 1
  tq::EvRemovedEntity third;
  third.entity = EntityID(3);
  streamer.stream(third);  // into buffer 0, behind what pass 1 read
  EXPECT_EQ(readAll(streamer.readInput()), std::vector<unsigned>{2});

  streamer.toggleWriteBuffer();  // pass 3 reads buffer 0 again, from where pass 1 stopped
  EXPECT_EQ(readAll(streamer.readInput()), std::vector<unsigned>{3});

  streamer.toggleWriteBuffer();
  EXPECT_TRUE(readAll(streamer.readInput()).empty());  // nothing posted: an empty pass
}

TEST(EventStream, StateOfABufferIsSharedAndClearedByClearStreamState) {
  tq::EventStreamer streamer;
  tq::EventInput& in = streamer.input(0);
  int byte = in.get();  // nothing to read: end of input, failed
  EXPECT_EQ(byte, tq::EventInput::kEnd);
  EXPECT_TRUE(in.eof());
  EXPECT_TRUE(in.fail());
  EXPECT_FALSE(streamer.output(0).good());

  tq::EvRemovedEntity ev;
  streamer.stream(ev);  // buffer 0 is written but not good: the event is dropped
  EXPECT_EQ(in.buffer().held(), 0u);

  streamer.clearStreamState();
  EXPECT_TRUE(in.good());
  streamer.stream(ev);
  EXPECT_EQ(in.buffer().unread(), 2u + 8u);
}

TEST(EventStream, UnknownKindsWriteNothingReadNothingAndPrintNothing) {
  tq::test::LogCapture log;
  tq::EventStreamer streamer;
  tq::EvSetBlock block;
  streamer.stream(static_cast<EventType>(120), &block, 0);
  EXPECT_EQ(streamer.input(0).buffer().unread(), 2u);  // the header alone

  tq::EvSetBlock target;
  target.x = 77;
  tq::EventInput& in = streamer.input(0);
  in.get();
  in.get();
  tq::ReadEventBody(in, static_cast<EventType>(120), &target);  // 120 is 'x'
  EXPECT_EQ(target.x, 77u);
  EXPECT_EQ(log.count("Unknown Event: x"), 1);
  EXPECT_EQ(tq::EventToString(static_cast<EventType>(31), &block), "");
  EXPECT_EQ(tq::EventToString(static_cast<EventType>(103), &block), "");
}

// --- Text form -----------------------------------------------------------------

std::string NameOf(EntityID id) {
  static const std::map<unsigned, std::string> kLive = {{7, "player"}, {12, "chest"}};
  const auto it = kLive.find(id.value);
  return it == kLive.end() ? std::string() : it->second;
}

class EventText : public ::testing::Test {
 protected:
  void SetUp() override { tq::SetEventEntityNamer(&NameOf); }
  void TearDown() override { tq::SetEventEntityNamer(nullptr); }
};

TEST_F(EventText, RecordsPrintAsTheirFieldsInOrder) {
  tq::EvSetBlock setBlock;
  setBlock.type = 5;
  setBlock.x = 300;
  setBlock.y = 412;
  setBlock.failed = true;  // the header is never printed
  setBlock.tries = 3;
  EXPECT_EQ(tq::EventToString(setBlock), "SetBlock {type=5, data=0, x=300, y=412, wall=0}");

  tq::EvKillEntity kill;
  kill.entity = EntityID(7);
  kill.killer = EntityID(9);  // not live: empty name
  kill.removeInstantly = true;
  EXPECT_EQ(tq::EventToString(kill),
            "KillEntity {entity=ID(7) (player), killer=ID(9) (), item=ID(0) (), killAttachedItem=0, "
            "removeInstantly=1}");

  tq::EvTryCraftItem craft;
  craft.entity = EntityID(7);
  craft.recipeId = 12;  // printed like an entity id
  EXPECT_EQ(tq::EventToString(craft), "TryCraftItem {entity=ID(7) (player), recipeId=ID(12) (chest), spare=0}");

  tq::EvSpawnBlockParticles particles;
  particles.count = 65;  // a number, never the character 'A'
  particles.r = 200;
  EXPECT_EQ(tq::EventToString(particles), "SpawnBlockParticles {count=65, x=0, y=0, r=200, g=0, b=0, a=255}");
}

TEST_F(EventText, NumbersVectorsAndEnumerations) {
  tq::EvDamageEntity damage;
  damage.type = static_cast<tq::DamageType>(6);
  damage.mType = static_cast<tq::MiningType>(9);  // outside the table
  damage.amount = 1234567.0f;
  damage.dx = 0.1f;
  damage.dy = -2.5f;
  damage.pointOfImpact = {1.5, -2.0};
  damage.damageCause = static_cast<tq::DamageCause>(3);
  EXPECT_EQ(tq::EventToString(damage),
            "DamageEntity {entity=ID(0) (), damager=ID(0) (), item=ID(0) (), type=POIS, mType=SMS, "
            "amount=1.23457e+06, lethal=1, dx=0.1, dy=-2.5, pointOfImpact=vec2d(1.5, -2), "
            "damageCause=DamageCause_3, makeSound=1}");

  tq::EvEntityCustomAttack custom;
  custom.damageType = static_cast<tq::DamageType>(12);
  EXPECT_NE(tq::EventToString(custom).find("damageType=?,"), std::string::npos);

  tq::EvProjectileWorldCollision hit;
  hit.normal = {0.0f, 1.0f};
  hit.dx = 0.000001f;
  EXPECT_EQ(tq::EventToString(hit),
            "ProjectileWorldCollision {entity=ID(0) (), x=0, y=0, dx=1e-06, dy=0, vx=0, vy=0, normal=vec2f(0, 1)}");

  tq::EvSetWater water;
  water.type = static_cast<tq::Fluid>(2);
  water.amount = 8;
  EXPECT_EQ(tq::EventToString(water), "SetWater {x=0, y=0, amount=8, source=0, type=Fluid_2}");

  tq::EvSpawnItemOther other;
  other.itemInfoID = tq::ResourceID(3000000000u);
  other.aspect = static_cast<tq::ItemAspect>(20);
  EXPECT_EQ(tq::EventToString(other),
            "SpawnItemOther {itemInfoID=RES(3000000000), count=1, x=0, y=0, vx=0, vy=0, aspect=ItemAspect(20)}");

  tq::EvApplyStatusEffect apply;
  apply.target = EntityID(12);
  apply.effect.type = tq::StatusEffectType::MoveSpeed;
  apply.effect.value = -1.0;
  EXPECT_EQ(tq::EventToString(apply),
            "ApplyStatusEffect {notify=1, target=ID(12) (chest), owner=ID(0) (), tag=ID(0) (), innate=0, "
            "effect={Status Effect: slow down}}");
}

}  // namespace
