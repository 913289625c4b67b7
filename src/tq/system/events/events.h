#pragma once
// Event records: one plain, fixed-size record per event kind (see eventtype.h).
// A record's bytes are its memory image in a stream, so every record is
// trivially copyable, holds ids instead of pointers and starts life with every
// byte zero (padding included) before its defaults are set: the same record
// always streams as the same bytes. Every record begins with the header
// { failed, tries } that the event pump keeps.
//
// Fields print in declaration order (visitFields); EntityID fields print with
// the entity's name, and recipe ids print like entity ids.

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"
#include "tq/system/events/eventtype.h"

namespace tq {

class EventInput;
class EventOutput;

// Zeroes every byte of a record; records' constructors start with it.
template <class Record>
inline void ClearEventRecord(Record* record) {
  std::memset(static_cast<void*>(record), 0, sizeof(Record));
}

// A block item entity to spawn in the world (clamped into the world).
struct EvSpawnItemBlock {
  static constexpr EventType kKind = EV_SPAWN_ITEM_BLOCK;
  bool failed;
  std::uint8_t tries;
  std::uint16_t type;
  bool wall;
  std::uint32_t count;
  double x;
  double y;
  float vx;
  float vy;

  EvSpawnItemBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("type", type);
    v("wall", wall);
    v("count", count);
    v("x", x);
    v("y", y);
    v("vx", vx);
    v("vy", vy);
  }
};

// Item entities of one type to spawn: count of them, one item each.
struct EvSpawnItemOther {
  static constexpr EventType kKind = EV_SPAWN_ITEM_OTHER;
  bool failed;
  std::uint8_t tries;
  ResourceID itemInfoID;
  std::uint32_t count;
  double x;
  double y;
  float vx;
  float vy;
  ItemAspect aspect;

  EvSpawnItemOther() noexcept { ClearEventRecord(this); count = 1; }
  template <class V>
  void visitFields(V& v) const {
    v("itemInfoID", itemInfoID);
    v("count", count);
    v("x", x);
    v("y", y);
    v("vx", vx);
    v("vy", vy);
    v("aspect", aspect);
  }
};

// A block item created straight into an inventory (spare: the spare slot).
struct EvSpawnItemBlockInInventory {
  static constexpr EventType kKind = EV_SPAWN_ITEM_BLOCK_IN_INVENTORY;
  bool failed;
  std::uint8_t tries;
  std::uint16_t type;
  bool wall;
  std::uint32_t count;
  EntityID entity;
  EntityID inventoryId;
  bool spare;

  EvSpawnItemBlockInInventory() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("type", type);
    v("wall", wall);
    v("count", count);
    v("entity", entity);
    v("inventoryId", inventoryId);
    v("spare", spare);
  }
};

// An item created straight into an inventory (spare: the spare slot).
struct EvSpawnItemOtherInInventory {
  static constexpr EventType kKind = EV_SPAWN_ITEM_OTHER_IN_INVENTORY;
  bool failed;
  std::uint8_t tries;
  ResourceID itemInfoID;
  std::uint32_t count;
  EntityID entity;
  EntityID inventoryId;
  bool spare;

  EvSpawnItemOtherInInventory() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("itemInfoID", itemInfoID);
    v("count", count);
    v("entity", entity);
    v("inventoryId", inventoryId);
    v("spare", spare);
  }
};

// Block pieces over a cell, in one colour; alpha 0 spawns none.
struct EvSpawnBlockParticles {
  static constexpr EventType kKind = EV_SPAWN_BLOCK_PARTICLES;
  bool failed;
  std::uint8_t tries;
  std::uint8_t count;
  std::uint32_t x;
  std::uint32_t y;
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  std::uint8_t a;

  EvSpawnBlockParticles() noexcept { ClearEventRecord(this); a = 255; }
  template <class V>
  void visitFields(V& v) const {
    v("count", count);
    v("x", x);
    v("y", y);
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

// The entity system has just removed the entity.
struct EvRemovedEntity {
  static constexpr EventType kKind = EV_REMOVED_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvRemovedEntity() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

// Writes a cell: block id and packed state word; wall: the background layer.
struct EvSetBlock {
  static constexpr EventType kKind = EV_SET_BLOCK;
  bool failed;
  std::uint8_t tries;
  std::uint16_t type;
  std::uint32_t data;
  std::uint32_t x;
  std::uint32_t y;
  bool wall;

  EvSetBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("type", type);
    v("data", data);
    v("x", x);
    v("y", y);
    v("wall", wall);
  }
};

// Empties a cell; wall: the background layer.
struct EvClearBlock {
  static constexpr EventType kKind = EV_CLEAR_BLOCK;
  bool failed;
  std::uint8_t tries;
  std::uint32_t x;
  std::uint32_t y;
  bool wall;

  EvClearBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("x", x);
    v("y", y);
    v("wall", wall);
  }
};

// Kills an entity; removeInstantly skips death effects, sounds, drops and gibs.
struct EvKillEntity {
  static constexpr EventType kKind = EV_KILL_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID killer;
  EntityID item;
  bool killAttachedItem;
  bool removeInstantly;

  EvKillEntity() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("killer", killer);
    v("item", item);
    v("killAttachedItem", killAttachedItem);
    v("removeInstantly", removeInstantly);
  }
};

// Respawns the player at the checkpoint, or at the region start.
struct EvRespawnPlayer {
  static constexpr EventType kKind = EV_RESPAWN_PLAYER;
  bool failed;
  std::uint8_t tries;
  bool respawnAtStart;

  EvRespawnPlayer() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("respawnAtStart", respawnAtStart);
  }
};

// Asks for damage; triggerEffectOnSuccess applies the item's hit effects when it lands.
struct EvTryDamageEntity {
  static constexpr EventType kKind = EV_TRY_DAMAGE_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID damager;
  EntityID item;
  DamageType type;
  MiningType mType;
  float amount;
  bool lethal;
  float dx;
  float dy;
  sf::Vector2<double> pointOfImpact;
  DamageCause damageCause;
  bool triggerEffectOnSuccess;

  EvTryDamageEntity() noexcept { ClearEventRecord(this); mType = MiningType::Ore; lethal = true; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("damager", damager);
    v("item", item);
    v("type", type);
    v("mType", mType);
    v("amount", amount);
    v("lethal", lethal);
    v("dx", dx);
    v("dy", dy);
    v("pointOfImpact", pointOfImpact);
    v("damageCause", damageCause);
    v("triggerEffectOnSuccess", triggerEffectOnSuccess);
  }
};

// Damage dealt; dx, dy is the blow's direction (not normalised).
struct EvDamageEntity {
  static constexpr EventType kKind = EV_DAMAGE_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID damager;
  EntityID item;
  DamageType type;
  MiningType mType;
  float amount;
  bool lethal;
  float dx;
  float dy;
  sf::Vector2<double> pointOfImpact;
  DamageCause damageCause;
  bool makeSound;

  EvDamageEntity() noexcept { ClearEventRecord(this); mType = MiningType::Ore; lethal = true; makeSound = true; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("damager", damager);
    v("item", item);
    v("type", type);
    v("mType", mType);
    v("amount", amount);
    v("lethal", lethal);
    v("dx", dx);
    v("dy", dy);
    v("pointOfImpact", pointOfImpact);
    v("damageCause", damageCause);
    v("makeSound", makeSound);
  }
};

// Sets a cell's fluid amount, source flag and kind.
struct EvSetWater {
  static constexpr EventType kKind = EV_SET_WATER;
  bool failed;
  std::uint8_t tries;
  std::uint32_t x;
  std::uint32_t y;
  std::uint8_t amount;
  bool source;
  Fluid type;

  EvSetWater() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("x", x);
    v("y", y);
    v("amount", amount);
    v("source", source);
    v("type", type);
  }
};

// Sets a cell burning (fire) or puts it out; what is kept in the fire cell.
struct EvSetFire {
  static constexpr EventType kKind = EV_SET_FIRE;
  bool failed;
  std::uint8_t tries;
  EntityID what;
  std::uint32_t x;
  std::uint32_t y;
  bool fire;

  EvSetFire() noexcept { ClearEventRecord(this); fire = true; }
  template <class V>
  void visitFields(V& v) const {
    v("what", what);
    v("x", x);
    v("y", y);
    v("fire", fire);
  }
};

// A gib; bloodColour is packed RGBA from the high byte down, type 1..3 a special set.
struct EvSpawnGib {
  static constexpr EventType kKind = EV_SPAWN_GIB;
  bool failed;
  std::uint8_t tries;
  double x;
  double y;
  float vx;
  float vy;
  std::uint32_t bloodColour;
  std::uint8_t type;
  bool bones;

  EvSpawnGib() noexcept { ClearEventRecord(this); bones = true; }
  template <class V>
  void visitFields(V& v) const {
    v("x", x);
    v("y", y);
    v("vx", vx);
    v("vy", vy);
    v("bloodColour", bloodColour);
    v("type", type);
    v("bones", bones);
  }
};

struct EvEntityRecovered {
  static constexpr EventType kKind = EV_ENTITY_RECOVERED;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityRecovered() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

struct EvEntityTriggerShieldState {
  static constexpr EventType kKind = EV_ENTITY_TRIGGER_SHIELD_STATE;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityTriggerShieldState() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

struct EvPlayerHealthUpdated {
  static constexpr EventType kKind = EV_PLAYER_HEALTH_UPDATED;
  bool failed;
  std::uint8_t tries;
  float oldHealth;
  float newHealth;

  EvPlayerHealthUpdated() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("oldHealth", oldHealth);
    v("newHealth", newHealth);
  }
};

// Places the block item of an inventory slot (the layer comes from the item).
struct EvTryPlaceBlock {
  static constexpr EventType kKind = EV_TRY_PLACE_BLOCK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t index;
  std::uint32_t x;
  std::uint32_t y;
  bool wall;

  EvTryPlaceBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("index", index);
    v("x", x);
    v("y", y);
    v("wall", wall);
  }
};

// Attaches the item of a slot; dx, dy is the anchor offset of attachment kinds 2 and 3.
struct EvTryAttachItem {
  static constexpr EventType kKind = EV_TRY_ATTACH_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t index;
  std::uint32_t x;
  std::uint32_t y;
  std::int32_t dx;
  std::int32_t dy;

  EvTryAttachItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("index", index);
    v("x", x);
    v("y", y);
    v("dx", dx);
    v("dy", dy);
  }
};

// Uses the item of a slot on a cell.
struct EvTryUseItem {
  static constexpr EventType kKind = EV_TRY_USE_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t index;
  std::uint32_t x;
  std::uint32_t y;

  EvTryUseItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("index", index);
    v("x", x);
    v("y", y);
  }
};

// A hit on a block by the item in itemIndex (never negative).
struct EvHitBlock {
  static constexpr EventType kKind = EV_HIT_BLOCK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t itemIndex;
  std::uint32_t x;
  std::uint32_t y;
  bool wall;
  bool damaged;
  double damage;
  double health;

  EvHitBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemIndex", itemIndex);
    v("x", x);
    v("y", y);
    v("wall", wall);
    v("damaged", damaged);
    v("damage", damage);
    v("health", health);
  }
};

// A block broken; indexInChain counts the breaks since the block struck.
struct EvMineBlock {
  static constexpr EventType kKind = EV_MINE_BLOCK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::uint32_t x;
  std::uint32_t y;
  bool wall;
  MiningType miningType;
  std::int32_t miningLevel;
  bool crumble;
  std::int32_t indexInChain;
  double damage;

  EvMineBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("x", x);
    v("y", y);
    v("wall", wall);
    v("miningType", miningType);
    v("miningLevel", miningLevel);
    v("crumble", crumble);
    v("indexInChain", indexInChain);
    v("damage", damage);
  }
};

struct EvEntityBeginMeleeAttack {
  static constexpr EventType kKind = EV_ENTITY_BEGIN_MELEE_ATTACK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityBeginMeleeAttack() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

struct EvEntityEndMeleeAttack {
  static constexpr EventType kKind = EV_ENTITY_END_MELEE_ATTACK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityEndMeleeAttack() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

struct EvEntityBetweenMeleeAttack {
  static constexpr EventType kKind = EV_ENTITY_BETWEEN_MELEE_ATTACK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityBetweenMeleeAttack() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

// A weapon swipe from p1/a1 to p2/a2, sampled numSamples times.
struct EvEntitySwipeMeleeWeapon {
  static constexpr EventType kKind = EV_ENTITY_SWIPE_MELEE_WEAPON;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t itemIndex;
  EntityID itemId;
  std::uint32_t tick;
  sf::Vector2<double> p1;
  double a1;
  sf::Vector2<double> p2;
  double a2;
  std::int32_t numSamples;
  float lengthScale;

  EvEntitySwipeMeleeWeapon() noexcept { ClearEventRecord(this); lengthScale = 1.0f; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemIndex", itemIndex);
    v("itemId", itemId);
    v("tick", tick);
    v("p1", p1);
    v("a1", a1);
    v("p2", p2);
    v("a2", a2);
    v("numSamples", numSamples);
    v("lengthScale", lengthScale);
  }
};

// A shot from (x, y) towards (tx, ty).
struct EvEntityUseRangedItem {
  static constexpr EventType kKind = EV_ENTITY_USE_RANGED_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t itemIndex;
  bool facingRight;
  double tx;
  double ty;
  double x;
  double y;

  EvEntityUseRangedItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemIndex", itemIndex);
    v("facingRight", facingRight);
    v("tx", tx);
    v("ty", ty);
    v("x", x);
    v("y", y);
  }
};

struct EvEntityUseMeleeHand {
  static constexpr EventType kKind = EV_ENTITY_USE_MELEE_HAND;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::uint32_t tick;
  double x;
  double y;
  double angle;

  EvEntityUseMeleeHand() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("tick", tick);
    v("x", x);
    v("y", y);
    v("angle", angle);
  }
};

struct EvEntityUseMeleeWeapon {
  static constexpr EventType kKind = EV_ENTITY_USE_MELEE_WEAPON;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t itemIndex;
  EntityID itemId;
  std::uint32_t tick;
  double x;
  double y;
  double angle;

  EvEntityUseMeleeWeapon() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemIndex", itemIndex);
    v("itemId", itemId);
    v("tick", tick);
    v("x", x);
    v("y", y);
    v("angle", angle);
  }
};

// An attack over two hit rectangles (left, top, width, height).
struct EvEntityCustomAttack {
  static constexpr EventType kKind = EV_ENTITY_CUSTOM_ATTACK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  DamageType damageType;
  float damageStrength;
  float s1x;
  float s1y;
  float s1w;
  float s1h;
  float s2x;
  float s2y;
  float s2w;
  float s2h;

  EvEntityCustomAttack() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("damageType", damageType);
    v("damageStrength", damageStrength);
    v("s1x", s1x);
    v("s1y", s1y);
    v("s1w", s1w);
    v("s1h", s1h);
    v("s2x", s2x);
    v("s2y", s2y);
    v("s2w", s2w);
    v("s2h", s2h);
  }
};

struct EvEntityDirectAttack {
  static constexpr EventType kKind = EV_ENTITY_DIRECT_ATTACK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::uint32_t tick;
  EntityID target;

  EvEntityDirectAttack() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("tick", tick);
    v("target", target);
  }
};

struct EvRecoilEntity {
  static constexpr EventType kKind = EV_RECOIL_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  float dx;
  float dy;
  float strength;

  EvRecoilEntity() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("dx", dx);
    v("dy", dy);
    v("strength", strength);
  }
};

// An explosion; damage type 6 makes a poison cloud, any other a fire blast.
struct EvSpawnExplosion {
  static constexpr EventType kKind = EV_SPAWN_EXPLOSION;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  DamageType damageType;
  double x;
  double y;
  double radius;

  EvSpawnExplosion() noexcept { ClearEventRecord(this); damageType = DamageType::Fire; radius = 3.0; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("damageType", damageType);
    v("x", x);
    v("y", y);
    v("radius", radius);
  }
};

struct EvEntityMeleeAnimationStarted {
  static constexpr EventType kKind = EV_ENTITY_MELEE_ANIMATION_STARTED;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityMeleeAnimationStarted() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

struct EvEntityMeleeAnimationEnded {
  static constexpr EventType kKind = EV_ENTITY_MELEE_ANIMATION_ENDED;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvEntityMeleeAnimationEnded() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

// A hit freeze of strength times 0.06 seconds.
struct EvFxTriggerMeleeFreeze {
  static constexpr EventType kKind = EV_FX_TRIGGER_MELEE_FREEZE;
  bool failed;
  std::uint8_t tries;
  float strength;

  EvFxTriggerMeleeFreeze() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("strength", strength);
  }
};

struct EvFxTriggerMeleeCameraShake {
  static constexpr EventType kKind = EV_FX_TRIGGER_MELEE_CAMERA_SHAKE;
  bool failed;
  std::uint8_t tries;
  float strength;
  float falloff;

  EvFxTriggerMeleeCameraShake() noexcept { ClearEventRecord(this); strength = 1.0f; falloff = 1.0f; }
  template <class V>
  void visitFields(V& v) const {
    v("strength", strength);
    v("falloff", falloff);
  }
};

struct EvEnteredPickupDistanceOfItem {
  static constexpr EventType kKind = EV_ENTERED_PICKUP_DISTANCE_OF_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID item;

  EvEnteredPickupDistanceOfItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("item", item);
  }
};

struct EvLeftPickupDistanceOfItem {
  static constexpr EventType kKind = EV_LEFT_PICKUP_DISTANCE_OF_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID item;

  EvLeftPickupDistanceOfItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("item", item);
  }
};

// An entity back on the ground; maxY is the highest y since it left it.
struct EvEntityLanded {
  static constexpr EventType kKind = EV_ENTITY_LANDED;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  float vy;
  float maxY;
  bool submerged;

  EvEntityLanded() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("vy", vy);
    v("maxY", maxY);
    v("submerged", submerged);
  }
};

// A contact: relative velocity, contact point and normal.
struct EvEntityEntityCollision {
  static constexpr EventType kKind = EV_ENTITY_ENTITY_COLLISION;
  bool failed;
  std::uint8_t tries;
  EntityID e1;
  EntityID e2;
  float vx;
  float vy;
  sf::Vector2<double> p;
  sf::Vector2<double> n;

  EvEntityEntityCollision() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("e1", e1);
    v("e2", e2);
    v("vx", vx);
    v("vy", vy);
    v("p", p);
    v("n", n);
  }
};

// A projectile hit a block; dx, dy is the hit point inside the cell (0..1).
struct EvProjectileWorldCollision {
  static constexpr EventType kKind = EV_PROJECTILE_WORLD_COLLISION;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::uint32_t x;
  std::uint32_t y;
  float dx;
  float dy;
  float vx;
  float vy;
  sf::Vector2<float> normal;

  EvProjectileWorldCollision() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("x", x);
    v("y", y);
    v("dx", dx);
    v("dy", dy);
    v("vx", vx);
    v("vy", vy);
    v("normal", normal);
  }
};

struct EvProjectileAsleep {
  static constexpr EventType kKind = EV_PROJECTILE_ASLEEP;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvProjectileAsleep() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

struct EvEntitySteppedOnFixedEntity {
  static constexpr EventType kKind = EV_ENTITY_STEPPED_ON_FIXED_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID fixedEntity;
  float vy;
  float maxY;
  bool submerged;

  EvEntitySteppedOnFixedEntity() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("fixedEntity", fixedEntity);
    v("vy", vy);
    v("maxY", maxY);
    v("submerged", submerged);
  }
};

struct EvEntityEntityOverlap {
  static constexpr EventType kKind = EV_ENTITY_ENTITY_OVERLAP;
  bool failed;
  std::uint8_t tries;
  EntityID entity1;
  EntityID entity2;

  EvEntityEntityOverlap() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity1", entity1);
    v("entity2", entity2);
  }
};

// Moves an entity; instant also overwrites its previous position.
struct EvSetPosition {
  static constexpr EventType kKind = EV_SET_POSITION;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  double x;
  double y;
  bool instant;

  EvSetPosition() noexcept { ClearEventRecord(this); instant = true; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("x", x);
    v("y", y);
    v("instant", instant);
  }
};

struct EvSetVelocity {
  static constexpr EventType kKind = EV_SET_VELOCITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  double vx;
  double vy;

  EvSetVelocity() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("vx", vx);
    v("vy", vy);
  }
};

struct EvTryPickupItem {
  static constexpr EventType kKind = EV_TRY_PICKUP_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID item;
  bool spare;
  bool preferSkipHotbar;

  EvTryPickupItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("item", item);
    v("spare", spare);
    v("preferSkipHotbar", preferSkipHotbar);
  }
};

struct EvItemPickedUp {
  static constexpr EventType kKind = EV_ITEM_PICKED_UP;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t index;
  bool addedToExisting;
  std::uint32_t count;

  EvItemPickedUp() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("index", index);
    v("addedToExisting", addedToExisting);
    v("count", count);
  }
};

struct EvSwapItems {
  static constexpr EventType kKind = EV_SWAP_ITEMS;
  bool failed;
  std::uint8_t tries;
  EntityID fromEntity;
  EntityID toEntity;
  std::int32_t fromIndex;
  std::int32_t toIndex;
  std::uint32_t count;

  EvSwapItems() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("fromEntity", fromEntity);
    v("toEntity", toEntity);
    v("fromIndex", fromIndex);
    v("toIndex", toIndex);
    v("count", count);
  }
};

// Drops (or, with destroy, destroys) count items of a slot.
struct EvDropItems {
  static constexpr EventType kKind = EV_DROP_ITEMS;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t index;
  std::uint32_t count;
  std::uint16_t order;
  double x;
  double y;
  float vx;
  float vy;
  bool destroy;

  EvDropItems() noexcept { ClearEventRecord(this); count = 1; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("index", index);
    v("count", count);
    v("order", order);
    v("x", x);
    v("y", y);
    v("vx", vx);
    v("vy", vy);
    v("destroy", destroy);
  }
};

struct EvMergeItems {
  static constexpr EventType kKind = EV_MERGE_ITEMS;
  bool failed;
  std::uint8_t tries;
  EntityID fromEntity;
  EntityID toEntity;
  std::int32_t fromIndex;
  std::int32_t toIndex;
  std::uint32_t count;

  EvMergeItems() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("fromEntity", fromEntity);
    v("toEntity", toEntity);
    v("fromIndex", fromIndex);
    v("toIndex", toIndex);
    v("count", count);
  }
};

// An inventory changed; itemIndex -2 names no slot.
struct EvInventoryChanged {
  static constexpr EventType kKind = EV_INVENTORY_CHANGED;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t itemIndex;

  EvInventoryChanged() noexcept { ClearEventRecord(this); itemIndex = -2; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemIndex", itemIndex);
  }
};

struct EvWieldItem {
  static constexpr EventType kKind = EV_WIELD_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::int32_t itemIndex;

  EvWieldItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemIndex", itemIndex);
  }
};

// Crafts the 1-based recipe recipeId.
struct EvTryCraftItem {
  static constexpr EventType kKind = EV_TRY_CRAFT_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::uint32_t recipeId;
  bool spare;

  EvTryCraftItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("recipeId", EntityID(recipeId));
    v("spare", spare);
  }
};

struct EvDestroyItemBlock {
  static constexpr EventType kKind = EV_DESTROY_ITEM_BLOCK;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  std::uint16_t type;
  bool wall;
  std::uint8_t count;

  EvDestroyItemBlock() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("type", type);
    v("wall", wall);
    v("count", count);
  }
};

struct EvDestroyItemOther {
  static constexpr EventType kKind = EV_DESTROY_ITEM_OTHER;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  ResourceID itemInfoId;
  std::uint8_t count;

  EvDestroyItemOther() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemInfoId", itemInfoId);
    v("count", count);
  }
};

// Wears an item in a part: 0 helm, 1 armour, 2 shield.
struct EvWearItem {
  static constexpr EventType kKind = EV_WEAR_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID itemId;
  Wearable part;

  EvWearItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemId", itemId);
    v("part", part);
  }
};

struct EvSetItem {
  static constexpr EventType kKind = EV_SET_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID itemId;
  std::int32_t index;

  EvSetItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemId", itemId);
    v("index", index);
  }
};

// Gives an item to an entity; wield and wear need a mob.
struct EvGiveItem {
  static constexpr EventType kKind = EV_GIVE_ITEM;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  EntityID itemId;
  bool wield;
  bool wear;
  Wearable part;

  EvGiveItem() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("itemId", itemId);
    v("wield", wield);
    v("wear", wear);
    v("part", part);
  }
};

// Activates a world object; forceOpen leaves an open door open.
struct EvActivateWorldObject {
  static constexpr EventType kKind = EV_ACTIVATE_WORLD_OBJECT;
  bool failed;
  std::uint8_t tries;
  EntityID who;
  EntityID what;
  bool forceOpen;
  bool quietly;
  bool openLeft;

  EvActivateWorldObject() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("who", who);
    v("what", what);
    v("forceOpen", forceOpen);
    v("quietly", quietly);
    v("openLeft", openLeft);
  }
};

// An entity entered or left a sensor; numTriggers is the count inside after it.
struct EvSensorTriggered {
  static constexpr EventType kKind = EV_SENSOR_TRIGGERED;
  bool failed;
  std::uint8_t tries;
  EntityID sensor;
  EntityID trigger;
  bool entered;
  std::int32_t numTriggers;

  EvSensorTriggered() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("sensor", sensor);
    v("trigger", trigger);
    v("entered", entered);
    v("numTriggers", numTriggers);
  }
};

struct EvSubmergeEntity {
  static constexpr EventType kKind = EV_SUBMERGE_ENTITY;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  bool full;
  bool head;
  bool firstEntry;
  Fluid fluidType;

  EvSubmergeEntity() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("full", full);
    v("head", head);
    v("firstEntry", firstEntry);
    v("fluidType", fluidType);
  }
};

// Applies a whole status effect to target; notify sits right after the header.
struct EvApplyStatusEffect {
  static constexpr EventType kKind = EV_APPLY_STATUS_EFFECT;
  bool failed;
  std::uint8_t tries;
  bool notify;
  EntityID target;
  EntityID owner;
  EntityID tag;
  bool innate;
  StatusEffect effect;

  EvApplyStatusEffect() noexcept {
    ClearEventRecord(this);
    new (&effect) StatusEffect();
    notify = true;
  }
  template <class V>
  void visitFields(V& v) const {
    v("notify", notify);
    v("target", target);
    v("owner", owner);
    v("tag", tag);
    v("innate", innate);
    v("effect", effect);
  }
};

// A status the target carries as its own: innate, no notice, no owner.
inline EvApplyStatusEffect OwnStatusEvent(EntityID target, const StatusEffect& effect) {
  EvApplyStatusEffect event;
  event.notify = false;
  event.target = target;
  event.owner = InvalidID;
  event.innate = true;
  event.effect = effect;
  return event;
}

struct EvRemoveStatusEffect {
  static constexpr EventType kKind = EV_REMOVE_STATUS_EFFECT;
  bool failed;
  std::uint8_t tries;
  EntityID target;
  std::uint32_t statusId;

  EvRemoveStatusEffect() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("target", target);
    v("statusId", statusId);
  }
};

// A laser shot; wavyness 1.0 from a staff, 0.25 from a wand, 0 from a ranged weapon.
struct EvSpawnLaser {
  static constexpr EventType kKind = EV_SPAWN_LASER;
  bool failed;
  std::uint8_t tries;
  EntityID entity;
  BulletType type;
  EntityID sourceItem;
  float wavyness;
  float level;
  double x;
  double y;
  double vx;
  double vy;

  EvSpawnLaser() noexcept { ClearEventRecord(this); type = BulletType::Fire; }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
    v("type", type);
    v("sourceItem", sourceItem);
    v("wavyness", wavyness);
    v("level", level);
    v("x", x);
    v("y", y);
    v("vx", vx);
    v("vy", vy);
  }
};

// A bullet hit a block; dx, dy is the hit point inside the cell (0..1).
struct EvBulletWorldCollision {
  static constexpr EventType kKind = EV_BULLET_WORLD_COLLISION;
  bool failed;
  std::uint8_t tries;
  BulletType type;
  EntityID owner;
  EntityID sourceItem;
  float level;
  std::uint32_t x;
  std::uint32_t y;
  float dx;
  float dy;
  float vx;
  float vy;

  EvBulletWorldCollision() noexcept { ClearEventRecord(this); type = BulletType::Fire; }
  template <class V>
  void visitFields(V& v) const {
    v("type", type);
    v("owner", owner);
    v("sourceItem", sourceItem);
    v("level", level);
    v("x", x);
    v("y", y);
    v("dx", dx);
    v("dy", dy);
    v("vx", vx);
    v("vy", vy);
  }
};

struct EvBulletEntityCollision {
  static constexpr EventType kKind = EV_BULLET_ENTITY_COLLISION;
  bool failed;
  std::uint8_t tries;
  BulletType type;
  EntityID entity;
  EntityID owner;
  EntityID sourceItem;
  float level;
  double x;
  double y;
  float vx;
  float vy;

  EvBulletEntityCollision() noexcept { ClearEventRecord(this); type = BulletType::Fire; }
  template <class V>
  void visitFields(V& v) const {
    v("type", type);
    v("entity", entity);
    v("owner", owner);
    v("sourceItem", sourceItem);
    v("level", level);
    v("x", x);
    v("y", y);
    v("vx", vx);
    v("vy", vy);
  }
};

struct EvBulletFluidCollision {
  static constexpr EventType kKind = EV_BULLET_FLUID_COLLISION;
  bool failed;
  std::uint8_t tries;
  BulletType type;
  EntityID owner;
  EntityID sourceItem;
  float level;
  std::uint32_t x;
  std::uint32_t y;
  float dx;
  float dy;
  float vx;
  float vy;

  EvBulletFluidCollision() noexcept { ClearEventRecord(this); type = BulletType::Fire; }
  template <class V>
  void visitFields(V& v) const {
    v("type", type);
    v("owner", owner);
    v("sourceItem", sourceItem);
    v("level", level);
    v("x", x);
    v("y", y);
    v("dx", dx);
    v("dy", dy);
    v("vx", vx);
    v("vy", vy);
  }
};

struct EvBigEntityStepped {
  static constexpr EventType kKind = EV_BIG_ENTITY_STEPPED;
  bool failed;
  std::uint8_t tries;
  EntityID entity;

  EvBigEntityStepped() noexcept { ClearEventRecord(this); }
  template <class V>
  void visitFields(V& v) const {
    v("entity", entity);
  }
};

// Record type of a kind: EventRecordOf<EV_MINE_BLOCK> is EvMineBlock.
template <EventType Kind>
struct EventRecordFor;
#define TQ_EVENT_RECORD_FOR(value, constant, record, size, group) \
  template <>                                                    \
  struct EventRecordFor<EV_##constant> {                         \
    using type = Ev##record;                                     \
  };
TQ_EVENT_KINDS(TQ_EVENT_RECORD_FOR)
#undef TQ_EVENT_RECORD_FOR

template <EventType Kind>
using EventRecordOf = typename EventRecordFor<Kind>::type;

// Calls f with the record of a kind, typed; false for a value that names no kind.
template <class F>
bool VisitEventRecord(EventType kind, const void* record, F&& f) {
  switch (kind) {
#define TQ_EVENT_VISIT(value, constant, record_, size, group)  \
  case EV_##constant:                                         \
    f(*static_cast<const Ev##record_*>(record));              \
    return true;
    TQ_EVENT_KINDS(TQ_EVENT_VISIT)
#undef TQ_EVENT_VISIT
  }
  return false;
}

// Writes the record's size(kind) bytes in one write; nothing for a value that
// names no kind.
void WriteEventBody(EventOutput& out, EventType kind, const void* record);
// Reads size(kind) bytes into the record in one read. A value that names no
// kind reads nothing, leaves the record as it was and logs "Unknown Event: ".
void ReadEventBody(EventInput& in, EventType kind, void* record);

// The text form of a record: SetBlock {type=5, data=0, x=300, y=412, wall=0}.
// The header is not printed. "" for a value that names no kind.
std::string EventToString(EventType kind, const void* record);

template <class Record>
std::string EventToString(const Record& record) {
  return EventToString(Record::kKind, &record);
}

// Names entities in the text form of records: the name of a live entity, ""
// for any other id. Installed by the entity system; without it every name is "".
using EventEntityNamer = std::string (*)(EntityID id);
void SetEventEntityNamer(EventEntityNamer namer);

}  // namespace tq
