#include "tq/common/gametypes.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <map>
#include <ostream>
#include <stdexcept>

#include "tq/common/log.h"

namespace tq {

namespace {

constexpr RecipeListName kRecipeListNames[] = {
    {"RL_UNKNOWN", RL_UNKNOWN},
    {"RL_PLAYER_STANDARD", RL_PLAYER_STANDARD},
    {"RL_RECHARGER", RL_RECHARGER},
    {"RL_TOOLBENCH_HOLY", RL_TOOLBENCH_HOLY},
    {"RL_TOOLBOX", RL_TOOLBOX},
    {"RL_TOOLBOX_MINER", RL_TOOLBOX_MINER},
    {"RL_GRINDSTONE", RL_GRINDSTONE},
    {"RL_TOOLBENCH", RL_TOOLBENCH},
    {"RL_WORKBENCH", RL_WORKBENCH},
    {"RL_BLOOMERY", RL_BLOOMERY},
    {"RL_IRON_FORGE", RL_IRON_FORGE},
    {"RL_ADVANCED_IRON_FORGE", RL_ADVANCED_IRON_FORGE},
    {"RL_RUSTED_FORGE", RL_RUSTED_FORGE},
    {"RL_TOOLBOX_BONES", RL_TOOLBOX_BONES},
    {"RL_TOOLBENCH_BONES", RL_TOOLBENCH_BONES},
    {"RL_FROZEN_FORGE", RL_FROZEN_FORGE},
    {"RL_SILVER_FORGE", RL_SILVER_FORGE},
    {"RL_ADVANCED_SILVER_FORGE", RL_ADVANCED_SILVER_FORGE},
    {"RL_GOLD_FORGE", RL_GOLD_FORGE},
    {"RL_ADVANCED_GOLD_FORGE", RL_ADVANCED_GOLD_FORGE},
    {"RL_CAULDRON", RL_CAULDRON},
    {"RL_LOOM", RL_LOOM},
    {"RL_PRIMAL_TOOLBENCH", RL_PRIMAL_TOOLBENCH},
    {"RL_MECHANICAL_TOOLBENCH", RL_MECHANICAL_TOOLBENCH},
    {"RL_MAGICAL_TOOLBENCH", RL_MAGICAL_TOOLBENCH},
    {"RL_MINT", RL_MINT},
    {"RL_TOOL_MERCHANT", RL_TOOL_MERCHANT},
    {"RL_CARPENTER", RL_CARPENTER},
    {"RL_STONEMASON", RL_STONEMASON},
    {"RL_IRON_WEAPON_MASTER", RL_IRON_WEAPON_MASTER},
    {"RL_IRON_ARMOURSMITH", RL_IRON_ARMOURSMITH},
    {"RL_BONE_CARVER", RL_BONE_CARVER},
    {"RL_BONE_CARVER_MINER", RL_BONE_CARVER_MINER},
    {"RL_BONE_MASTER", RL_BONE_MASTER},
    {"RL_SILVERSMITH", RL_SILVERSMITH},
    {"RL_ADVANCED_SILVERSMITH", RL_ADVANCED_SILVERSMITH},
    {"RL_GOLDSMITH", RL_GOLDSMITH},
    {"RL_ADVANCED_GOLDSMITH", RL_ADVANCED_GOLDSMITH},
    {"RL_MERCHANT_BASIC", RL_MERCHANT_BASIC},
    {"RL_MERCHANT_RANGER", RL_MERCHANT_RANGER},
    {"RL_MASK_MAKER", RL_MASK_MAKER},
    {"RL_HAT_MAKER", RL_HAT_MAKER},
    {"RL_CLOAK_MAKER", RL_CLOAK_MAKER},
    {"RL_LEATHER_MAKER", RL_LEATHER_MAKER},
    {"RL_LOCKSMITH", RL_LOCKSMITH},
    {"RL_TRADER", RL_TRADER},
    {"RL_LOOTER_1", RL_LOOTER_1},
    {"RL_LOOTER_2", RL_LOOTER_2},
    {"RL_GROVE_WEAVER", RL_GROVE_WEAVER},
    {"RL_FOREST_WEAVER", RL_FOREST_WEAVER},
    {"RL_SHIELDSMITH", RL_SHIELDSMITH},
    {"RL_TINKERER", RL_TINKERER},
    {"RL_SINISTER_MERCHANT", RL_SINISTER_MERCHANT},
    {"RL_WIZARD", RL_WIZARD},
    {"RL_WIZARD_FISH", RL_WIZARD_FISH},
    {"RL_FRUIT_SELLER", RL_FRUIT_SELLER},
    {"RL_BONE_SELLER", RL_BONE_SELLER},
    {"RL_CRYSTAL_SELLER", RL_CRYSTAL_SELLER},
    {"RL_COAL_SELLER", RL_COAL_SELLER},
    {"RL_SALT_SELLER", RL_SALT_SELLER},
    {"RL_SUGAR_SELLER", RL_SUGAR_SELLER},
    {"RL_WOOD_SELLER", RL_WOOD_SELLER},
    {"RL_FREEPLAY_SET_1", RL_FREEPLAY_SET_1},
};
static_assert(std::size(kRecipeListNames) == 63);

using TSM = TargetSoundMaterial;
constexpr TargetSoundMaterialName kTargetSoundMaterialNames[] = {
    {TSM::None, "NONE"},
    {TSM::Generic, "GENERIC"},
    {TSM::Soil, "SOIL"},
    {TSM::Sand, "SAND"},
    {TSM::Clay, "CLAY"},
    {TSM::Trunk, "TRUNK"},
    {TSM::WoodWall, "WOODWALL"},
    {TSM::WoodThin, "WOODTHIN"},
    {TSM::CrumblyRock, "CRUMBLYROCK"},
    {TSM::Ore, "ORE"},
    {TSM::SolidStone, "SOLIDSTONE"},
    {TSM::StoneBrick, "STONEBRICK"},
    {TSM::Slate, "SLATE"},
    {TSM::MetalSolid, "METALSOLID"},
    {TSM::MetalArmour, "METALARMOUR"},
    {TSM::Glass, "GLASS"},
    {TSM::Snow, "SNOW"},
    {TSM::Leaves, "LEAVES"},
    {TSM::PlantLeafy, "PLANTLEAFY"},
    {TSM::PlantSmall, "PLANTSMALL"},
    {TSM::PlantMushroom, "PLANTMUSHROOM"},
    {TSM::PlantCoral, "PLANTCORAL"},
    {TSM::Webs, "WEBS"},
    {TSM::SpiderEggs, "SPIDEREGGS"},
    {TSM::Crystal, "CRYSTAL"},
    {TSM::Cloth, "CLOTH"},
    {TSM::Bone, "BONE"},
    {TSM::Shell, "SHELL"},
    {TSM::Squish, "SQUISH"},
    {TSM::SquishBig, "SQUISH_BIG"},
    {TSM::Small, "SMALL"},
    {TSM::SmallBug, "SMALLBUG"},
    {TSM::Flesh, "FLESH"},
    {TSM::Hide, "HIDE"},
};
static_assert(std::size(kTargetSoundMaterialNames) == 34);

using HT = HumanType;
constexpr HumanTypeName kHumanTypeNames[] = {
    {HT::Normal, "Normal"},
    {HT::Custom, "Custom"},
    {HT::MerchantNormal, "MerchantNormal"},
    {HT::MerchantTool, "MerchantTool"},
    {HT::MerchantLooter, "MerchantLooter"},
    {HT::MerchantFruit, "MerchantFruit"},
    {HT::MerchantPoison, "MerchantPoison"},
    {HT::MerchantLocksmith, "MerchantLocksmith"},
    {HT::MerchantTrader, "MerchantTrader"},
    {HT::MerchantCarpenter, "MerchantCarpenter"},
    {HT::MerchantStonemason, "MerchantStonemason"},
    {HT::MerchantHatMaker, "MerchantHatMaker"},
    {HT::MerchantCloakMaker, "MerchantCloakMaker"},
    {HT::MerchantLeatherMaker, "MerchantLeatherMaker"},
    {HT::MerchantForestWeaver, "MerchantForestWeaver"},
    {HT::MerchantShieldMaker, "MerchantShieldMaker"},
    {HT::MerchantWizard, "MerchantWizard"},
    {HT::MerchantFishWizard, "MerchantFishWizard"},
    {HT::MerchantBoneSeller, "MerchantBoneSeller"},
    {HT::MerchantCrystalSeller, "MerchantCrystalSeller"},
    {HT::MerchantCoalSeller, "MerchantCoalSeller"},
    {HT::MerchantSaltSeller, "MerchantSaltSeller"},
    {HT::MerchantSugarSeller, "MerchantSugarSeller"},
    {HT::MerchantWoodSeller, "MerchantWoodSeller"},
    {HT::MerchantMaskMaker, "MerchantMaskMaker"},
    {HT::BlacksmithNormal, "BlacksmithNormal"},
    {HT::BlacksmithIronWeaponMaster, "BlacksmithIronWeaponMaster"},
    {HT::BlacksmithIronArmoursmith, "BlacksmithIronArmoursmith"},
    {HT::BlacksmithSilverWeaponMaster, "BlacksmithSilverWeaponMaster"},
    {HT::BlacksmithSilverArmoursmith, "BlacksmithSilverArmoursmith"},
    {HT::BlacksmithGoldWeaponMaster, "BlacksmithGoldWeaponMaster"},
    {HT::BlacksmithGoldArmoursmith, "BlacksmithGoldArmoursmith"},
    {HT::BoneCarver, "BoneCarver"},
    {HT::BoneMaster, "BoneMaster"},
    {HT::TownGuard, "TownGuard"},
    {HT::Slave, "Slave"},
    {HT::AngryMob, "AngryMob"},
    {HT::KingDeprecated, "King (deprecated)"},
    {HT::IronDeprecated, "Iron (deprecated)"},
    {HT::GoldDeprecated, "Gold (deprecated)"},
    {HT::JadeDeprecated, "Jade (deprecated)"},
    {HT::Skeleton, "Skeleton"},
    {HT::SkeletonKing, "SkeletonKing"},
    {HT::Demon, "Demon"},
    {HT::Zombie, "Zombie"},
    {HT::PrimalSavageWeak, "PrimalSavageWeak"},
    {HT::PrimalSavageMedium, "PrimalSavageMedium"},
    {HT::PrimalSavageStrong, "PrimalSavageStrong"},
    {HT::IronKnightWeak, "IronKnightWeak"},
    {HT::IronKnightMedium, "IronKnightMedium"},
    {HT::IronKnightStrong, "IronKnightStrong"},
    {HT::IronKing, "IronKing"},
    {HT::CursedSkeletonWeak, "CursedSkeletonWeak"},
    {HT::CursedSkeletonMedium, "CursedSkeletonMedium"},
    {HT::CursedSkeletonStrong, "CursedSkeletonStrong"},
    {HT::FireDemonWeak, "FireDemonWeak"},
    {HT::FireDemonMedium, "FireDemonMedium"},
    {HT::FireDemonStrong, "FireDemonStrong"},
    {HT::JadeKnightWeak, "JadeKnightWeak"},
    {HT::JadeKnightMedium, "JadeKnightMedium"},
    {HT::JadeKing, "JadeKing"},
    {HT::SilverKnightWeak, "SilverKnightWeak"},
    {HT::SilverKnightMedium, "SilverKnightMedium"},
    {HT::SilverKing, "SilverKing"},
    {HT::MossKnight, "MossKnight"},
    {HT::Hunter, "Hunter"},
    {HT::Bandit, "Bandit"},
    {HT::Nameless, "Nameless"},
    {HT::Princess, "Princess"},
    {HT::BloodHunter, "Blood Hunter"},
    {HT::Werewolf, "Werewolf"},
};
static_assert(std::size(kHumanTypeNames) == 71);
static_assert(std::is_sorted(std::begin(kHumanTypeNames), std::end(kHumanTypeNames),
                             [](const HumanTypeName& a, const HumanTypeName& b) { return a.value < b.value; }),
              "the human-type lookup is a binary search");

// The derived lookup maps, each filled once on first use (a function-local
// static initialises once even when two threads get there together).
const std::map<int, std::string>& RecipeListNamesByValue() {
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> m;
    for (const RecipeListName& entry : kRecipeListNames) m[entry.value] = entry.name;
    return m;
  }();
  return names;
}

const std::map<std::string, TargetSoundMaterial>& TargetSoundMaterialsByName() {
  static const std::map<std::string, TargetSoundMaterial> values = [] {
    std::map<std::string, TargetSoundMaterial> m;
    for (const TargetSoundMaterialName& entry : kTargetSoundMaterialNames) m[entry.name] = entry.value;
    return m;
  }();
  return values;
}

const std::map<TargetSoundMaterial, std::string>& TargetSoundMaterialNamesByValue() {
  static const std::map<TargetSoundMaterial, std::string> names = [] {
    std::map<TargetSoundMaterial, std::string> m;
    for (const TargetSoundMaterialName& entry : kTargetSoundMaterialNames) m[entry.value] = entry.name;
    return m;
  }();
  return names;
}

constexpr const char* kUnknownIcon = "sprite/gui/m_unknown";

// Index of a code in a table of texts, or -1.
template <std::size_t N>
int IndexOf(const char* const (&texts)[N], const std::string& text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == texts[i]) return static_cast<int>(i);
  }
  return -1;
}

// Text of a value that indexes a table of texts, or the fallback.
template <std::size_t N>
std::string TextAt(const char* const (&texts)[N], std::int32_t value, const char* fallback) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return fallback;
  return texts[value];
}

constexpr const char* kMoonstoneTexts[] = {nullptr, "pale", "mesa", "pyre"};
constexpr const char* kWeaponSoundMaterialTexts[] = {"GENERIC", "METAL", "WOOD", "STONE", "BONE", "CRYSTAL"};
constexpr const char* kWeaponSoundTypeTexts[] = {"GENERIC", "SLASH", "CHOP", "BASH", "DIG", "MINE", "POKE"};
constexpr const char* kDamageTypeCodes[] = {"NRM",  "BSH",    "SLA",   "POK",   "FIRE",  "COLD",
                                            "POIS", "VOID",   "MINING", "MAGIC", "BLEED", "RUST"};
constexpr const char* kMiningTypeCodes[] = {"NON", "FIN", "NET", "HRV", "DIG", "CHP", "ORE", "SMS"};
constexpr const char* kSpawnCategoryTexts[] = {"unspec", "ambient", "animal", "enemy", "persist", "misc", "unspec"};

template <typename E>
constexpr std::int32_t ValueOf(E e) {
  return static_cast<std::int32_t>(e);
}

}  // namespace

const std::span<const RecipeListName> gRecipeListNames{kRecipeListNames};
const std::span<const TargetSoundMaterialName> gTargetSoundMaterialNames{kTargetSoundMaterialNames};
const std::span<const HumanTypeName> gHumanTypeNames{kHumanTypeNames};

MoonstoneType StringToMoonstoneType(const std::string& text) {
  // Entry 0 has no text, so "unknown" and the empty text are not found.
  for (int i = 1; i < static_cast<int>(std::size(kMoonstoneTexts)); ++i) {
    if (text == kMoonstoneTexts[i]) return static_cast<MoonstoneType>(i);
  }
  TQ_LOG(WARN) << "StringToMoonstoneType got unknown moonstone type \"" << text << "\"";
  return MoonstoneType::None;
}

std::string MoonstoneTypeToString(MoonstoneType type) {
  const std::int32_t v = ValueOf(type);
  if (v < 1 || v > 3) return "unknown";
  return kMoonstoneTexts[v];
}

const char* MoonstoneItem(MoonstoneType type) {
  switch (type) {
    case MoonstoneType::Pale:
      return "item/moonstone_pale";
    case MoonstoneType::Mesa:
      return "item/moonstone_mesa";
    case MoonstoneType::Pyre:
      return "item/moonstone_pyre";
    default:
      return nullptr;
  }
}

WeaponSoundMaterial StringToWeaponSoundMaterial(const std::string& text) {
  const int i = IndexOf(kWeaponSoundMaterialTexts, text);
  if (i >= 0) return static_cast<WeaponSoundMaterial>(i);
  TQ_LOG(WARN) << "Unknown WeaponSoundMaterial: " << text;
  return WeaponSoundMaterial::Generic;
}

std::string WeaponSoundMaterialToString(WeaponSoundMaterial material) {
  return TextAt(kWeaponSoundMaterialTexts, ValueOf(material), "UNKNOWN");
}

WeaponSoundType StringToWeaponSoundType(const std::string& text) {
  const int i = IndexOf(kWeaponSoundTypeTexts, text);
  if (i >= 0) return static_cast<WeaponSoundType>(i);
  TQ_LOG(WARN) << "Unknown WeaponSoundType: " << text;
  return WeaponSoundType::Generic;
}

std::string WeaponSoundTypeToString(WeaponSoundType type) {
  return TextAt(kWeaponSoundTypeTexts, ValueOf(type), "UNKNOWN");
}

RecipeListType StringToRecipeListType(const std::string& text) {
  if (text == "RL_UNKNOWN") return RL_UNKNOWN;
  const RecipeListType type = FindRecipeListType(text, RL_UNKNOWN);
  if (type == RL_UNKNOWN) TQ_LOG(WARN) << "Unknown recipe list type: " << text;
  return type;
}

RecipeListType FindRecipeListType(const std::string& name, RecipeListType defaultValue) {
  for (const RecipeListName& entry : kRecipeListNames) {
    if (name == entry.name) return entry.value;
  }
  return defaultValue;
}

std::string RecipeListTypeToString(RecipeListType type) {
  const auto& names = RecipeListNamesByValue();
  const auto it = names.find(type);
  return it == names.end() ? std::string("RL_UNKNOWN") : it->second;
}

std::optional<DamageType> StringToDamageType(const std::string& code) {
  const int i = IndexOf(kDamageTypeCodes, code);
  if (i < 0) return std::nullopt;
  return static_cast<DamageType>(i);
}

std::string DamageTypeToString(DamageType type) { return TextAt(kDamageTypeCodes, ValueOf(type), "?"); }

std::string DamageTypeIconSprite(DamageType type) {
  switch (type) {
    case DamageType::Bash: return "sprite/gui/d_blunt";
    case DamageType::Slash: return "sprite/gui/d_slash";
    case DamageType::Poke: return "sprite/gui/d_poke";
    default: return kUnknownIcon;
  }
}

MiningType StringToMiningType(const std::string& code) {
  const int i = IndexOf(kMiningTypeCodes, code);
  if (i >= 0) return static_cast<MiningType>(i);
  TQ_LOG(FATAL) << "Unknown MiningType: " << code;
  // The log front throws only for the first fatal message of the process; a
  // bad code must stop the load every time.
  throw std::runtime_error("Fatal Error (Check LOG)");
}

std::string MiningTypeToString(MiningType type) {
  // Everything outside the table prints as the last code.
  return TextAt(kMiningTypeCodes, ValueOf(type), "SMS");
}

std::string MiningTypeIconSprite(MiningType type, int level) {
  TQ_CHECK(level >= 1 && level <= 3);
  switch (type) {
    case MiningType::Fine: return "sprite/gui/m_fine";
    case MiningType::Net: return "sprite/gui/m_net";
    case MiningType::Harvest: return "sprite/gui/m_harvest";
    case MiningType::Dig: return "sprite/gui/m_dig";
    case MiningType::Chop: return "sprite/gui/m_chop";
    case MiningType::Ore: return "sprite/gui/m_ore";
    case MiningType::Smash: return "sprite/gui/m_smash";
    default: return kUnknownIcon;
  }
}

TargetSoundMaterial StringToTargetSoundMaterial(const std::string& name) {
  const auto& values = TargetSoundMaterialsByName();
  const auto it = values.find(name);
  if (it != values.end()) return it->second;
  TQ_LOG(WARN) << "Unknown TargetSoundMaterial: " << name;
  return TargetSoundMaterial::Generic;
}

std::string TargetSoundMaterialToString(TargetSoundMaterial material) {
  const auto& names = TargetSoundMaterialNamesByValue();
  const auto it = names.find(material);
  return it == names.end() ? std::string("UNKNOWN") : it->second;
}

std::string SpawnCategoryToString(SpawnCategory category) {
  return TextAt(kSpawnCategoryTexts, ValueOf(category), "");
}

const char* FindHumanTypeName(HumanType type) {
  const auto it = std::lower_bound(std::begin(kHumanTypeNames), std::end(kHumanTypeNames), type,
                                   [](const HumanTypeName& entry, HumanType t) { return entry.value < t; });
  if (it == std::end(kHumanTypeNames) || it->value != type) return nullptr;
  return it->name;
}

std::string FormatDamageNumber(float damage) {
  const double n = std::ceil(2.0 * static_cast<double>(damage));
  // NaN shows 0; the lower bound only keeps the conversion defined.
  if (std::isnan(n)) return "0";
  const double shown = std::clamp(n, static_cast<double>(INT_MIN), 999.0);
  return std::to_string(static_cast<int>(shown));
}

std::ostream& operator<<(std::ostream& out, DamageType type) { return out << DamageTypeToString(type); }

std::ostream& operator<<(std::ostream& out, MiningType type) { return out << MiningTypeToString(type); }

std::ostream& operator<<(std::ostream& out, Fluid fluid) { return out << "Fluid_" << static_cast<int>(fluid); }

std::ostream& operator<<(std::ostream& out, BulletType type) { return out << "BulletType_" << ValueOf(type); }

std::ostream& operator<<(std::ostream& out, DamageCause cause) { return out << "DamageCause_" << ValueOf(cause); }

std::ostream& operator<<(std::ostream& out, ItemAspect aspect) {
  return out << "ItemAspect(" << ValueOf(aspect) << ")";
}

std::ostream& operator<<(std::ostream& out, Wearable part) { return out << "Wearable_" << ValueOf(part); }

}  // namespace tq
