#pragma once
// The game's small enumerations that data files, archived records and log
// lines name by text: their values, their texts in both directions, their
// stream printers and the icon sprites of damage and mining types.
//
// Text comparisons are exact and case-sensitive. An unknown text logs a
// warning and gives the default of its type (a mining code is the exception:
// it is fatal); an unknown value prints a fixed fallback text.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace tq {

enum class MoonstoneType : std::int32_t { None = 0, Pale = 1, Mesa = 2, Pyre = 3 };

// The material a weapon sounds like.
enum class WeaponSoundMaterial : std::int32_t { Generic = 0, Metal = 1, Wood = 2, Stone = 3, Bone = 4, Crystal = 5 };

// The kind of stroke a weapon makes.
enum class WeaponSoundType : std::int32_t { Generic = 0, Slash = 1, Chop = 2, Bash = 3, Dig = 4, Mine = 5, Poke = 6 };

enum class DamageType : std::int32_t {
  Normal = 0,  // "NRM"
  Bash = 1,    // "BSH"
  Slash = 2,   // "SLA"
  Poke = 3,    // "POK"
  Fire = 4,
  Cold = 5,
  Poison = 6,
  Void = 7,
  Mining = 8,
  Magic = 9,
  Bleed = 10,
  Rust = 11,
};

// The kind of gathering work, from fine work and nets to chopping, ore and
// smashing.
enum class MiningType : std::int32_t {
  None = 0,     // "NON"
  Fine = 1,     // "FIN"
  Net = 2,      // "NET"
  Harvest = 3,  // "HRV"
  Dig = 4,      // "DIG"
  Chop = 5,     // "CHP"
  Ore = 6,      // "ORE"
  Smash = 7,    // "SMS"
};

// The material a block, mob or object sounds like when hit, mined, destroyed
// or placed.
enum class TargetSoundMaterial : std::int32_t {
  None = 0,
  Generic = 1,
  Soil = 2,
  Sand = 3,
  Clay = 4,
  Trunk = 5,
  WoodWall = 6,
  WoodThin = 7,
  CrumblyRock = 8,
  Ore = 9,
  SolidStone = 10,
  StoneBrick = 11,
  Slate = 12,
  MetalSolid = 13,
  MetalArmour = 14,
  Glass = 15,
  Snow = 16,
  Leaves = 17,
  PlantLeafy = 18,
  PlantSmall = 19,
  PlantMushroom = 20,
  PlantCoral = 21,
  Webs = 22,
  SpiderEggs = 23,
  Crystal = 24,
  Cloth = 25,
  Bone = 26,
  Shell = 27,
  Squish = 28,
  SquishBig = 29,
  Small = 30,
  SmallBug = 31,
  Flesh = 32,
  Hide = 33,
};

// The category a spawned mob is charged to.
enum class SpawnCategory : std::int32_t { Unspec = 0, Ambient = 1, Animal = 2, Enemy = 3, Persist = 4, Misc = 5 };

// How a mob type moves; the animal body keeps its own copy.
enum class Mobility : std::int32_t {
  Walk = 0,
  Jump = 1,
  Fly = 2,
  Dart = 3,
  Hover = 4,
  Slug = 5,
  Swim = 6,
  Immobile = 7,
};

// Which recipe list a crafting station, merchant or free-play set offers.
// Other parts of the game use these values as numbers.
enum RecipeListType : std::int32_t {
  RL_UNKNOWN = 0,
  RL_PLAYER_STANDARD = 1,
  RL_RECHARGER = 2,
  RL_TOOLBENCH_HOLY = 3,
  RL_TOOLBOX = 8,
  RL_TOOLBOX_MINER = 9,
  RL_GRINDSTONE = 16,
  RL_TOOLBENCH = 17,
  RL_WORKBENCH = 18,
  RL_BLOOMERY = 32,
  RL_IRON_FORGE = 33,
  RL_ADVANCED_IRON_FORGE = 34,
  RL_RUSTED_FORGE = 35,
  RL_TOOLBOX_BONES = 64,
  RL_TOOLBENCH_BONES = 65,
  RL_FROZEN_FORGE = 80,
  RL_SILVER_FORGE = 100,
  RL_ADVANCED_SILVER_FORGE = 101,
  RL_GOLD_FORGE = 120,
  RL_ADVANCED_GOLD_FORGE = 121,
  RL_CAULDRON = 140,
  RL_LOOM = 141,
  RL_PRIMAL_TOOLBENCH = 160,
  RL_MECHANICAL_TOOLBENCH = 180,
  RL_MAGICAL_TOOLBENCH = 181,
  RL_MINT = 200,
  RL_TOOL_MERCHANT = 512,
  RL_CARPENTER = 513,
  RL_STONEMASON = 514,
  RL_IRON_WEAPON_MASTER = 522,
  RL_IRON_ARMOURSMITH = 523,
  RL_BONE_CARVER = 532,
  RL_BONE_CARVER_MINER = 533,
  RL_BONE_MASTER = 534,
  RL_SILVERSMITH = 550,
  RL_ADVANCED_SILVERSMITH = 551,
  RL_GOLDSMITH = 570,
  RL_ADVANCED_GOLDSMITH = 571,
  RL_MERCHANT_BASIC = 600,
  RL_MERCHANT_RANGER = 601,
  RL_MASK_MAKER = 602,
  RL_HAT_MAKER = 603,
  RL_CLOAK_MAKER = 604,
  RL_LEATHER_MAKER = 605,
  RL_LOCKSMITH = 700,
  RL_TRADER = 701,
  RL_LOOTER_1 = 800,
  RL_LOOTER_2 = 801,
  RL_GROVE_WEAVER = 999,
  RL_FOREST_WEAVER = 1000,
  RL_SHIELDSMITH = 1001,
  RL_TINKERER = 1002,
  RL_SINISTER_MERCHANT = 1200,
  RL_WIZARD = 1300,
  RL_WIZARD_FISH = 1301,
  RL_FRUIT_SELLER = 1400,
  RL_BONE_SELLER = 1401,
  RL_CRYSTAL_SELLER = 1402,
  RL_COAL_SELLER = 1403,
  RL_SALT_SELLER = 1404,
  RL_SUGAR_SELLER = 1405,
  RL_WOOD_SELLER = 1406,
  RL_FREEPLAY_SET_1 = 2048,
};

// The kind of a human character: townsfolk, merchants, smiths, guards and the
// human and undead enemies. The values are sparse; their names are in
// gHumanTypeNames.
enum class HumanType : std::int32_t {
  Normal = 0,
  Custom = 1,
  MerchantNormal = 32,
  MerchantTool = 33,
  MerchantLooter = 34,
  MerchantFruit = 35,
  MerchantPoison = 36,
  MerchantLocksmith = 37,
  MerchantTrader = 38,
  MerchantCarpenter = 42,
  MerchantStonemason = 43,
  MerchantHatMaker = 44,
  MerchantCloakMaker = 45,
  MerchantLeatherMaker = 46,
  MerchantForestWeaver = 47,
  MerchantShieldMaker = 48,
  MerchantWizard = 49,
  MerchantFishWizard = 50,
  MerchantBoneSeller = 51,
  MerchantCrystalSeller = 52,
  MerchantCoalSeller = 53,
  MerchantSaltSeller = 54,
  MerchantSugarSeller = 55,
  MerchantWoodSeller = 56,
  MerchantMaskMaker = 57,
  BlacksmithNormal = 64,
  BlacksmithIronWeaponMaster = 65,
  BlacksmithIronArmoursmith = 66,
  BlacksmithSilverWeaponMaster = 67,
  BlacksmithSilverArmoursmith = 68,
  BlacksmithGoldWeaponMaster = 69,
  BlacksmithGoldArmoursmith = 70,
  BoneCarver = 96,
  BoneMaster = 97,
  TownGuard = 170,
  Slave = 180,
  AngryMob = 181,
  KingDeprecated = 200,
  IronDeprecated = 201,
  GoldDeprecated = 202,
  JadeDeprecated = 203,
  Skeleton = 256,
  SkeletonKing = 257,
  Demon = 280,
  Zombie = 281,
  PrimalSavageWeak = 512,
  PrimalSavageMedium = 513,
  PrimalSavageStrong = 514,
  IronKnightWeak = 560,
  IronKnightMedium = 561,
  IronKnightStrong = 562,
  IronKing = 563,
  CursedSkeletonWeak = 580,
  CursedSkeletonMedium = 581,
  CursedSkeletonStrong = 582,
  FireDemonWeak = 600,
  FireDemonMedium = 601,
  FireDemonStrong = 602,
  JadeKnightWeak = 700,
  JadeKnightMedium = 701,
  JadeKing = 703,
  SilverKnightWeak = 706,
  SilverKnightMedium = 707,
  SilverKing = 709,
  MossKnight = 2048,
  Hunter = 2049,
  Bandit = 2050,
  Nameless = 2051,
  Princess = 2052,
  BloodHunter = 2053,
  Werewolf = 2054,
};

// Enumerations whose values belong to other parts of the game; only their
// printers live here.
enum class Fluid : std::uint8_t { Water = 0, Swamp = 1, Lava = 2, Mud = 4 };
enum class BulletType : std::int32_t {
  Laser = 0,
  Custom = 1,
  Fire = 2,
  Chaos = 3,
  Earth = 4,
  Eater = 5,
  Snow = 6,
  Quantiser = 7,
  Bullet = 8,
  Poison = 9,
};
enum class DamageCause : std::int32_t {};  // used by number
enum class ItemAspect : std::int32_t {
  None = 0,
  Defective = 16,
  Perfect = 17,
  Weak = 18,
  Cursed = 19,
  Giant = 20,
  Sharp = 21,
  Illuminating = 22,
  Fast = 23,
  Slow = 24,
  Poisonous = 25,
  Jumping = 26,
  Recharging = 27,
  Fire = 28,
  Ice = 29,
  Durable = 30,
  Energised = 31,
  Miner = 128,
};
enum class Wearable : std::int32_t { Helm = 0, Armour = 1, Shield = 2 };

// The fixed tables.
struct RecipeListName {
  const char* name;
  RecipeListType value;
};
struct TargetSoundMaterialName {
  TargetSoundMaterial value;
  const char* name;
};
struct HumanTypeName {
  HumanType value;
  const char* name;
};

// The 63 recipe lists, in table order.
extern const std::span<const RecipeListName> gRecipeListNames;
// The 34 target-sound materials, in value order.
extern const std::span<const TargetSoundMaterialName> gTargetSoundMaterialNames;
// The 71 named human types, sorted by value.
extern const std::span<const HumanTypeName> gHumanTypeNames;

MoonstoneType StringToMoonstoneType(const std::string& text);
std::string MoonstoneTypeToString(MoonstoneType type);
// The item a found moonstone of the type gives; null for none.
const char* MoonstoneItem(MoonstoneType type);

WeaponSoundMaterial StringToWeaponSoundMaterial(const std::string& text);
std::string WeaponSoundMaterialToString(WeaponSoundMaterial material);

WeaponSoundType StringToWeaponSoundType(const std::string& text);
std::string WeaponSoundTypeToString(WeaponSoundType type);

RecipeListType StringToRecipeListType(const std::string& text);
// The value named by the text, or the default; never logs.
RecipeListType FindRecipeListType(const std::string& name, RecipeListType defaultValue);
std::string RecipeListTypeToString(RecipeListType type);

// Not found for any text outside the twelve codes; logs nothing (the caller
// says what it was reading).
std::optional<DamageType> StringToDamageType(const std::string& code);
std::string DamageTypeToString(DamageType type);
std::string DamageTypeIconSprite(DamageType type);

// An unknown code is fatal: it throws after logging.
MiningType StringToMiningType(const std::string& code);
std::string MiningTypeToString(MiningType type);
// level must lie in 1..3 (a failed check otherwise); the icon does not depend
// on it.
std::string MiningTypeIconSprite(MiningType type, int level);

TargetSoundMaterial StringToTargetSoundMaterial(const std::string& name);
std::string TargetSoundMaterialToString(TargetSoundMaterial material);

std::string SpawnCategoryToString(SpawnCategory category);

// The name of a human type, or null when the value has none.
const char* FindHumanTypeName(HumanType type);

// The number shown for a hit: ceiling(2 * damage), at most 999.
std::string FormatDamageNumber(float damage);

std::ostream& operator<<(std::ostream& out, DamageType type);
std::ostream& operator<<(std::ostream& out, MiningType type);
std::ostream& operator<<(std::ostream& out, Fluid fluid);
std::ostream& operator<<(std::ostream& out, BulletType type);
std::ostream& operator<<(std::ostream& out, DamageCause cause);
std::ostream& operator<<(std::ostream& out, ItemAspect aspect);
std::ostream& operator<<(std::ostream& out, Wearable part);

}  // namespace tq
