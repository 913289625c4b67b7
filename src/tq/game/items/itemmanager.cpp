#include "tq/game/items/itemmanager.h"

#include <json/json.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include <boost/pool/object_pool.hpp>

#include "tq/common/data/dictionary.h"
#include "tq/common/hexcolour.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/game/items/itemnames.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

// Records of item resources. Never destroyed: the resource table and every
// reader keep pointers to them until the process ends.
boost::object_pool<ItemInfo>& ItemInfoPool() {
  static auto* pool = new boost::object_pool<ItemInfo>(512, 0);
  return *pool;
}

const ItemInfo* TableItemInfo(ResourceID id) {
  const ResourceTable* table = gCore != nullptr ? gCore->resources : nullptr;
  return table != nullptr ? table->get<ItemInfo>(id) : nullptr;
}

// Item resources wear out from grade 1 on; grade 0 or less never wears out.
void ApplyDurabilityGrade(ItemInfo& info, int grade) {
  if (grade > 0) GiveDurability(info, grade);
}

void AppendArmouredEffects(ItemInfo& info, int strength, int maxStrength) {
  const int s = std::clamp(strength, 0, maxStrength);
  if (s == 1) info.onWear.push_back(MakeArmouredEffect(2));
  if (s >= 2) info.onWear.push_back(MakeArmouredEffect(3));
  if (s == 3) info.onWear.push_back(MakeArmouredEffect(3));
}

void ReadUsable(const Dictionary& d, const std::string& name, ItemInfo& info) {
  info.consumable = true;
  const std::string action = d.get<std::string>("use_action", "none");
  if (action == "eat") {
    info.useAction = UseAction::Eat;
    info.consumableType = d.get<std::string>("consumable_type", "food") == "food" ? 0 : 1;
    info.consumable = d.get<bool>("consumable", true);
    const std::string food = d.get<std::string>("food_type", "other");
    if (food == "meat") {
      info.foodType = FoodType::Meat;
    } else if (food == "vegetable") {
      info.foodType = FoodType::Vegetable;
    } else {
      if (food != "other") TQ_LOG(WARN) << "Unknown food type: " << food << " in " << name;
      info.foodType = FoodType::Other;
    }
  } else if (action == "custom") {
    info.useAction = UseAction::Custom;
  }
}

void ReadArmour(const Dictionary& d, ItemInfo& info) {
  WearableInfo& w = info.wearable;
  std::fill(std::begin(w.resistance), std::end(w.resistance), 0.0);
  ReadResistances(d, w, 1.0);
  AppendArmouredEffects(info, d.get<int>("ARMOUR_STRENGTH", 0), 3);
  w.bulky = d.get<bool>("bulky", false);
  w.wearableOverridesUpperBody = d.get<bool>("wearable_overrides_upper_body", false);
  w.wearableOverridesHands = d.get<bool>("wearable_overrides_hands", false);
  w.wearableDisablesLegsSprite = d.get<bool>("wearable_disables_legs_sprite", false);
  const std::pair<ResourceID*, const char*> sprites[] = {
      {&w.spriteChest, "sprite_chest"},
      {&w.spriteShoulders, "sprite_shoulders"},
      {&w.spriteLeftarm, "sprite_leftarm"},
      {&w.spriteRightarm, "sprite_rightarm"},
      {&w.spriteRighthand, "sprite_righthand"},
      {&w.spriteCape, "sprite_cape"},
      {&w.spriteCapeMedal, "sprite_cape_medal"},
      {&w.spriteLegs, "sprite_legs"},
      {&w.spriteDecorationFront, "sprite_decoration_front"},
      {&w.spriteDecorationBack, "sprite_decoration_back"},
      {&w.spriteDecorationPouch, "sprite_decoration_pouch"},
  };
  for (const auto& [sprite, key] : sprites) *sprite = ReadSpriteResourceID(d, key);
  std::fill(std::begin(w.capeColour), std::end(w.capeColour), 0u);
  if (w.spriteCape != ResourceID()) {
    for (int i = 0; i < 5; ++i) {
      w.capeColour[i] = PackedColour(d.get<std::string>("cape_colour_" + std::to_string(i + 1), "#00000000"));
    }
  }
}

void ReadShield(const Dictionary& d, ItemInfo& info) {
  std::fill(std::begin(info.wearable.resistance), std::end(info.wearable.resistance), 0.0);
  // Shields wear out unless their table says otherwise.
  ApplyDurabilityGrade(info, d.get<int>("DUR", 3));
  ReadResistances(d, info.wearable, 1.0);
  AppendArmouredEffects(info, d.get<int>("ARMOUR_STRENGTH", 0), 2);
  info.wearable.knockback = d.get<bool>("KNOCKBACK", false);
}

void ReadType(const Dictionary& d, const std::string& path, const std::string& name, ItemInfo& info) {
  if (!d.has("type")) {
    TQ_LOG(WARN) << "Item " << name << " doesn't have a type specified";
    return;
  }
  const std::optional<ItemType> type = ItemTypeFromResourceWord(d.get<std::string>("type", ""));
  if (!type) {
    TQ_LOG(WARN) << "Unknown item type in resource: " << path;
    return;
  }
  info.type = *type;
  switch (*type) {
    case ItemType::Usable: ReadUsable(d, name, info); break;
    case ItemType::WearableHat:
      // Hats come from the hat table.
      TQ_LOG(FATAL) << "This load method is deprecated for hats! Resource: " << name;
      break;
    case ItemType::WearableShield: ReadShield(d, info); break;
    case ItemType::WearableArmour: ReadArmour(d, info); break;
    default: break;
  }
}

void ReadAttachable(const Dictionary& d, ItemInfo& info) {
  if (d.has("wo")) info.wo = ReadResourceID(d, "wo");
  if (!d.has("attach_points")) return;
  const Dictionary points = d.getDictionary("attach_points");
  info.attachPoints.north = points.get<bool>("north", false);
  info.attachPoints.south = points.get<bool>("south", false);
  info.attachPoints.west = points.get<bool>("west", false);
  info.attachPoints.east = points.get<bool>("east", false);
}

// A size, radius or speed, kept as a float, that no item has at 0 or below
// (a speed divides swing times) or beyond a float's range: another value
// warns and gives the default.
float ReadFloatAboveZero(const Dictionary& d, const char* key, float fallback, const std::string& item) {
  const double value = d.get<double>(key, fallback);
  // Compared as the float it becomes: the least doubles become 0.
  if (value > 0.0 && value <= std::numeric_limits<float>::max() && static_cast<float>(value) > 0.0f) {
    return static_cast<float>(value);
  }
  TQ_LOG(WARN) << "Item " << item << ": \"" << key << "\" gives " << value << ", not above 0 or too large; using "
               << fallback;
  return fallback;
}

void ReadMelee(const Dictionary& d, const std::string& item, MeleeInfo& melee) {
  const std::string attack = d.get<std::string>("attack_type", "hand");
  if (attack == "hand") {
    melee.attackType = AttackType::Hand;
  } else if (attack == "slash") {
    melee.attackType = AttackType::Slash;
  } else if (attack == "slash_long") {
    melee.attackType = AttackType::SlashLong;
  } else if (attack == "jab") {
    melee.attackType = AttackType::Jab;
  } else {
    throw std::runtime_error("Unknown attack type: " + attack);
  }
  melee.meleeRadius = ReadFloatAboveZero(d, "melee_radius", 1.0f, item);
  melee.jabWidth = ReadFloatAboveZero(d, "jab_width", 0.5f, item);
  melee.jabLength = ReadFloatAboveZero(d, "jab_length", 1.0f, item);
  melee.attackSpeed = ReadFloatAboveZero(d, "attack_speed", 1.0f, item);
  std::fill(std::begin(melee.damage), std::end(melee.damage), 0.0);
  // Anything an item resource describes mines every kind of block at level 1.
  std::fill(std::begin(melee.miningLevel), std::end(melee.miningLevel), 1);
}

void ReadSounds(const Dictionary& d, ItemInfo& info) {
  if (info.type == ItemType::WearableHat || info.type == ItemType::WearableArmour ||
      info.type == ItemType::WearableShield) {
    ReadWearableSound(d, info);
  } else {
    ReadWeaponSounds(d, info);
  }
}

std::string Word(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

void ReadLight(const Dictionary& d, ItemInfo& info) {
  info.flaming = d.get<bool>("flaming", false);
  info.lostAtDeath = d.get<bool>("lost_at_death", false);
  info.illuminates = d.get<bool>("illuminates", false);
  if (info.illuminates && d.has("illumination_colour")) {
    info.illuminationColour = PackedColour(d.get<std::string>("illumination_colour", "#ffffffff"));
  }
  info.hasFlare = d.get<bool>("has_flare", false);
  if (info.hasFlare) {
    if (d.has("flare_colour")) info.flareColour = PackedColour(d.get<std::string>("flare_colour", "#ffffffff"));
    info.flareRadius = ReadFloatAboveZero(d, "flare_radius", 1.0f, info.resourceName);
  }
  info.metalEffect = d.get<bool>("metal_effect", false);
  info.glowEffect = d.get<bool>("glow_effect", false);
  // A glowing item lights its surroundings faintly when it does not light them itself.
  if (info.glowEffect && !info.illuminates) {
    info.illuminates = true;
    info.illuminationColour = 0xFFFFFF4Fu;
  }
}

void ReadItem(const Dictionary& d, const std::string& path, const std::string& name, ItemInfo& info) {
  info.name = d.get<std::string>("name", "unknown");
  ReadItemTexts(d, info);
  info.useless = d.get<bool>("useless", false);
  info.special = d.get<bool>("special", false);
  info.stackable = d.get<bool>("stackable", false);
  ApplyDurabilityGrade(info, d.get<int>("DUR", 0));
  info.energy = d.get<double>("ENERGY", 0.0);
  info.energyPerUse = d.get<double>("ENERGY_PER_USE", 1.0);
  if (d.has("sprite")) info.sprite = ReadSpriteResourceID(d, "sprite", &info.spriteName);
  ReadType(d, path, name, info);
  if (info.type == ItemType::Attachable) ReadAttachable(d, info);
  ReadMelee(d, name, info.melee);
  ReadItemEffects(name, d, info);
  for (int i = 0; i < 16; ++i) {
    const std::string key = "colour_" + std::to_string(i + 1);
    if (!d.has(key)) continue;
    info.hasColour[i] = true;
    info.colour[i] = PackedColour(d.get<std::string>(key, ""));
  }
  ReadSounds(d, info);
  ReadAspectsAndTags(d, info);
  ReadLight(d, info);
  if (d.has("moonstone_type")) {
    info.hasMoonstoneType = true;
    info.moonstoneType = StringToMoonstoneType(d.get<std::string>("moonstone_type", ""));
  }
}

}  // namespace

void ReadItemTexts(const Dictionary& d, ItemInfo& info) {
  info.description = d.get<std::string>("DESCRIPTION", "");
  info.joke = d.get<std::string>("JOKE", "");
  info.hint = d.get<std::string>("HINT", "NONE") == "BASIC" ? 1 : 0;
}

void GiveDurability(ItemInfo& info, int grade) {
  info.hasDurability = true;
  info.durability = info.maxDurability = DurabilityOfGrade(grade);
}

void ReadResistances(const Dictionary& d, WearableInfo& wearable, double physicalScale) {
  if (!d.has("RES")) return;
  const Dictionary res = d.getDictionary("RES");
  if (res.view() == nullptr || !res.view()->isObject()) return;
  for (int i = 0; i < kNumDamageTypes; ++i) {
    const auto type = static_cast<DamageType>(i);
    wearable.resistance[i] = res.get<double>(DamageTypeToString(type), DefaultResistance(type));
  }
  // The physical type the piece answers to: the last of bash, slash and poke it resists.
  for (int i = 1; i <= 3; ++i) {
    if (wearable.resistance[i] <= 0.0) continue;
    wearable.armourDamageType = static_cast<DamageType>(i);
    wearable.resistance[i] *= physicalScale;
  }
}

void ReadAspectsAndTags(const Dictionary& d, ItemInfo& info) {
  for (const Json::Value& word : d.getArray("ASPECTS")) {
    const ItemAspect aspect = StringToItemAspect(Word(word));
    if (aspect != ItemAspect::None) info.aspects.push_back(aspect);
  }
  for (const Json::Value& word : d.getArray("TAGS")) {
    const ItemTag tag = StringToItemTag(Word(word));
    if (tag != ItemTag::None) info.tags.push_back(tag);
  }
}

void ReadWeaponSounds(const Dictionary& d, ItemInfo& info) {
  const char* material = d.get<const char*>("SFX_MATERIAL", nullptr);
  const char* type = d.get<const char*>("SFX_TYPE", nullptr);
  info.sfxMaterial = material ? StringToWeaponSoundMaterial(material) : WeaponSoundMaterial::Generic;
  info.sfxType = type ? StringToWeaponSoundType(type) : WeaponSoundType::Generic;
}

void ReadWearableSound(const Dictionary& d, ItemInfo& info) {
  const char* material = d.get<const char*>("SFX_MATERIAL", nullptr);
  info.wearableSfxMaterial = material ? StringToTargetSoundMaterial(material) : TargetSoundMaterial::Generic;
}

std::optional<ItemType> ItemTypeFromResourceWord(const std::string& word) {
  static const std::pair<const char*, ItemType> kWords[] = {
      {"misc", ItemType::Misc},
      {"projectile", ItemType::Projectile},
      {"attachable", ItemType::Attachable},
      {"usable", ItemType::Usable},
      {"wearable_hat", ItemType::WearableHat},
      {"wearable_shield", ItemType::WearableShield},
      {"wearable_armour", ItemType::WearableArmour},
  };
  for (const auto& [text, type] : kWords) {
    if (word == text) return type;
  }
  return std::nullopt;
}

bool ItemInfo::hasTag(ItemTag tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

double DurabilityOfGrade(int grade) { return 2.0 * 10.0 * (std::min(grade, 9) + 1); }

double DefaultResistance(DamageType type) { return type == DamageType::Rust ? 1.0 : 0.0; }

StatusEffect MakeArmouredEffect(double strength) {
  StatusEffect effect;
  effect.type = StatusEffectType::Armoured;
  effect.durationType = EffectDuration::Used;
  effect.notify = false;
  effect.value = strength;
  return effect;
}

ResourceID ReadSpriteResourceID(const Dictionary& d, const char* key, std::string* spriteName) {
  const char* text = d.get<const char*>(key, nullptr);
  if (text == nullptr) return ResourceID();
  std::string path, part;
  SplitResourceRef(text, path, part);
  if (spriteName != nullptr) *spriteName = path;
  return path.empty() ? ResourceID() : GetResourceID(path);
}

std::uint32_t PackedColour(const std::string& hex) { return ColorFromHex(hex).toInteger(); }

void* ItemManager::loadItem(const std::string& path, const std::string& name, ResourceID id) {
  boost::object_pool<ItemInfo>& pool = ItemInfoPool();
  ItemInfo* info = pool.construct();
  try {
    Dictionary d;
    if (!JsonTools::LoadResource(&d, path.c_str())) {
      TQ_LOG(WARN) << "Item doesn't exist: " << path << ", " << name;
      pool.destroy(info);
      return nullptr;
    }
    info->id = id;
    info->resourceName = name;
    ReadItem(d, path, name, *info);
    // A second resource of the same id leaves the first in the table.
    mItemInfos.emplace(id, *info);
    return info;
  } catch (const std::exception& e) {
    TQ_LOG(WARN) << e.what() << "\n";
    pool.destroy(info);
    return nullptr;
  }
}

void ItemManager::resolveAttachPoints() {
  for (auto& [id, info] : mItemInfos) {
    if (info.type != ItemType::Attachable || info.wo == ResourceID()) continue;
    const WOInfo* wo = GetWOInfo(info.wo);
    TQ_CHECK(wo != nullptr);
    if (wo == nullptr) continue;
    AttachPoints& points = info.attachPoints;
    switch (wo->attachment) {
      case AttachmentType::Normal:
      case AttachmentType::Door: points.south = true; break;
      case AttachmentType::Hanging: points.north = true; break;
      case AttachmentType::Directional: points.north = points.south = points.east = points.west = true; break;
      case AttachmentType::Side: points.east = points.west = true; break;
      case AttachmentType::HDoor: points.west = true; break;
      case AttachmentType::Wall:
      case AttachmentType::Floating:
      case AttachmentType::Internal:
      case AttachmentType::Invalid: break;
    }
  }
}

const ItemInfo* ItemManager::getItemInfo(ResourceID id, bool warn) const {
  const auto it = mItemInfos.find(id);
  if (it != mItemInfos.end()) return &it->second;
  const ItemInfo* info = TableItemInfo(id);
  if (info != nullptr || !warn) return info;
  TQ_LOG(WARN) << "No item info for " << GetResourceName(id) << " (" << id << ")";
  static const ResourceID skull = GetResourceID("item/skull");
  return GetItemInfoResource(skull);
}

bool ItemManager::hasItemInfo(ResourceID id) const {
  return mItemInfos.count(id) != 0 || TableItemInfo(id) != nullptr;
}

std::vector<const ItemInfo*> ItemManager::getAllItemInfos() const {
  std::vector<std::pair<ResourceID, const ItemInfo*>> entries;
  entries.reserve(mItemInfos.size());
  for (const auto& [id, info] : mItemInfos) entries.emplace_back(id, &info);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first.value < b.first.value; });
  std::vector<const ItemInfo*> infos;
  infos.reserve(entries.size());
  for (const auto& entry : entries) infos.push_back(entry.second);
  return infos;
}

namespace {
ItemInfoLookup& ItemInfoSeam() {
  static ItemInfoLookup lookup;
  return lookup;
}
}  // namespace

void SetItemInfoLookupForTests(ItemInfoLookup lookup) { ItemInfoSeam() = std::move(lookup); }

const ItemInfo* GetItemInfo(ResourceID id) {
  if (ItemInfoSeam()) return ItemInfoSeam()(id);
  if (gCore == nullptr || gCore->itemManager == nullptr) return nullptr;
  return gCore->itemManager->getItemInfo(id, true);
}

const ItemInfo* FindItemInfo(ResourceID id) {
  if (ItemInfoSeam()) return ItemInfoSeam()(id);
  if (gCore == nullptr || gCore->itemManager == nullptr) return nullptr;
  return gCore->itemManager->getItemInfo(id, false);
}

const ItemInfo* GetItemInfoResource(ResourceID id) { return TableItemInfo(id); }

ResourceID ItemManager::placingItemOf(ResourceID worldObjectKind) const {
  const ItemInfo* found = nullptr;
  ResourceID foundKey;
  for (const auto& [id, info] : mItemInfos) {
    if (info.type != ItemType::Attachable || info.wo != worldObjectKind) continue;
    if (found == nullptr || id.value < foundKey.value) {
      found = &info;
      foundKey = id;
    }
  }
  return found != nullptr ? found->id : ResourceID();
}

ResourceID FindPlacingItem(ResourceID worldObjectKind) {
  if (gCore == nullptr || gCore->itemManager == nullptr) return ResourceID();
  return gCore->itemManager->placingItemOf(worldObjectKind);
}

}  // namespace tq
