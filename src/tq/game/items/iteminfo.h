#pragma once
// tq::ItemInfo: one kind of item (tool, weapon, armour, hat, food, placeable
// object, projectile, key, moonstone) as the item table keeps it. A plain
// record: its lists are inline, so copies never allocate beyond the strings.
// Fields hold the values of a new record until a table fills them.

#include <cstdint>
#include <optional>
#include <string>

#include "tq/common/gametypes.h"
#include "tq/common/statuseffect.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

namespace tq {

enum class ItemType : std::int32_t {
  Misc = 0,
  Melee = 1,
  Ranged = 2,
  Staff = 3,
  Wand = 4,
  Projectile = 5,
  Attachable = 6,
  Usable = 7,
  WearableHat = 8,
  WearableArmour = 9,
  WearableShield = 10,
};

// The type an item resource names with its "type" word ("misc", "usable",
// "wearable_armour" ...); weapons and hats come from their own tables but
// "wearable_hat" is still a word. Nothing for any other text.
std::optional<ItemType> ItemTypeFromResourceWord(const std::string& word);

// Markers on item types that the combat, health and humanoid code test.
enum class ItemTag : std::int32_t {
  None = 0,
  Manic = 1,
  Crumble = 10,
  Bone = 50,
  Silver = 60,
  WaterAttuned = 100,
  Clumsy = 101,
  Critical = 102,
};

enum class AttackType : std::int32_t { Hand = 0, Slash = 1, SlashLong = 2, Jab = 3 };
enum class UseAction : std::int32_t { None = 0, Eat = 1, Custom = 2 };
enum class FoodType : std::int32_t { Meat = 0, Vegetable = 1, Other = 2 };

constexpr int kNumDamageTypes = 12;
constexpr int kNumMiningTypes = 8;

using ItemEffectList = vek::inlined_vector<StatusEffect, 8>;

struct MeleeInfo {
  AttackType attackType = AttackType::Hand;
  DamageType primaryDamageType = DamageType::Bash;
  DamageType elementalDamageType = DamageType::Normal;
  double damage[kNumDamageTypes] = {};
  double speed = 1.0;
  MiningType miningType = MiningType::None;
  int miningLevel[kNumMiningTypes] = {};
  float meleeRadius = 1.0f;
  float jabWidth = 0.1f;
  float jabLength = 1.0f;
  float attackSpeed = 1.0f;
};

struct RangedInfo {
  DamageType primaryDamageType = DamageType::Normal;
  DamageType elementalDamageType = DamageType::Normal;
  double damage[kNumDamageTypes] = {};
  double accuracy = 1.0;
  double energyPerProjectile = 1.0;
  double secondsPerShot = 1.0;
  double projectileSpeed = 256.0;
  double energyUsedWhenWielded = 0.0;
  bool hasBulletType = false;
  BulletType bulletType = BulletType::Laser;
  bool hasProjectileType = false;
  ResourceID projectileType;
};

// Armour, shield and hat data.
struct WearableInfo {
  DamageType armourDamageType = DamageType::Bash;
  double resistance[kNumDamageTypes] = {};
  bool bulky = false;
  ResourceID spriteChest;
  ResourceID spriteShoulders;
  ResourceID spriteLeftarm;
  ResourceID spriteRightarm;
  ResourceID spriteRighthand;
  ResourceID spriteCape;
  ResourceID spriteCapeMedal;
  ResourceID spriteLegs;
  bool wearableDisablesHeadSprite = false;
  bool wearableDisablesLegsSprite = false;
  bool wearableOverridesUpperBody = false;
  bool wearableOverridesHands = false;
  ResourceID plume;
  ResourceID spriteDecorationFront;
  ResourceID spriteDecorationBack;
  ResourceID spriteDecorationPouch;
  bool isOtherHeadwear = false;
  bool isHat = false;
  bool isGlasses = false;
  bool knockback = false;
  std::uint32_t capeColour[5] = {};  // packed 0xRRGGBBAA
};

// The sides on which an attachable item can be fixed to blocks.
struct AttachPoints {
  bool north = false;
  bool south = false;
  bool east = false;
  bool west = false;
};

struct ItemInfo {
  // Defined in iteminfo.cpp: inline, the record's lists and texts were set up and
  // copied again in every file that makes one.
  ItemInfo();
  ItemInfo(const ItemInfo&);
  ItemInfo(ItemInfo&&);
  ItemInfo& operator=(const ItemInfo&);
  ItemInfo& operator=(ItemInfo&&);
  ~ItemInfo();

  ResourceID id;
  std::string resourceName;  // "item/" + the item's own name
  ResourceID sprite;
  std::string spriteName;
  std::string name;  // display name
  std::string description;
  std::string joke;
  int hint = 0;  // 1 for a basic hint
  ItemType type = ItemType::Misc;
  bool useless = false;
  bool special = false;
  bool stackable = false;
  bool hasDurability = false;
  double durability = 0.0;
  double maxDurability = 0.0;
  double energy = 0.0;  // charge capacity
  // Handed to item entities by the item factory; no table sets them.
  float widthScale = 1.0f;
  float heightScale = 1.0f;
  WeaponSoundMaterial sfxMaterial = WeaponSoundMaterial::Generic;
  WeaponSoundType sfxType = WeaponSoundType::Generic;
  TargetSoundMaterial wearableSfxMaterial = TargetSoundMaterial::Generic;
  vek::inlined_vector<ItemTag, 16> tags;
  vek::inlined_vector<ItemAspect, 8> aspects;
  ItemEffectList onHit;
  ItemEffectList onHitSuccess;
  ItemEffectList onWield;
  ItemEffectList onUnwield;
  ItemEffectList onWear;
  ItemEffectList onUnwear;
  ItemEffectList onUse;
  ItemEffectList onDefend;
  bool hasColour[16] = {};
  std::uint32_t colour[16] = {};  // packed 0xRRGGBBAA
  bool flaming = false;
  // Lost at the player's death even when the inventory is kept ("lost_at_death").
  bool lostAtDeath = false;
  bool illuminates = false;
  std::uint32_t illuminationColour = 0xFFFFFFFFu;
  bool hasFlare = false;
  std::uint32_t flareColour = 0xFFFFFFFFu;
  float flareRadius = 1.0f;
  bool metalEffect = false;
  bool glowEffect = false;
  MeleeInfo melee;
  // What hitting blocks does to a melee tool and whether it reaches walls:
  // its wear tier (0 to 8, the rows of the wear table; 8 never wears) and its
  // wall mining (above 0: aimed at a bare wall, it mines the wall). The
  // weapon table derives both from a row's other columns.
  std::int32_t toolTier = 0;
  std::int32_t wallMining = 0;
  RangedInfo ranged;
  bool lowAim = false;  // the pad's free aim sits just above the fire point
  ResourceID wo;  // the world object an attachable item places
  AttachPoints attachPoints;
  WearableInfo wearable;
  UseAction useAction = UseAction::None;
  int consumableType = 0;  // 0 food, 1 anything else
  double energyPerUse = 1.0;
  bool consumable = false;
  FoodType foodType = FoodType::Other;
  bool hasMoonstoneType = false;
  MoonstoneType moonstoneType = MoonstoneType::None;

  bool hasTag(ItemTag tag) const;
};

}  // namespace tq

// Compiled once, in iteminfo.cpp: an item record's lists are in many files.
extern template class vek::inlined_vector<tq::StatusEffect, 8>;
extern template class vek::inlined_vector<tq::ItemTag, 16>;
extern template class vek::inlined_vector<tq::ItemAspect, 8>;
