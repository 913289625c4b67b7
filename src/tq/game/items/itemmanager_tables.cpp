// The weapon table ("weapons-csv") and the hat table ("hats-csv"): exports
// of the designers' spreadsheets, one item type per row, read after the item
// resources. Their rows say less than an item resource and several columns
// mean something of their own (durability from grade 0, mining levels,
// halved hat resistances), so they have their own readers here and share
// the common pieces with itemmanager.cpp.

#include <json/json.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/itemnames.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

// The rows of a table resource, or null with a warning when the table or its
// rows are missing. Rows may also be the values of an object (in key order).
const Json::Value* TableRows(const std::string& table) {
  const ResourceTable* resources = gCore != nullptr ? gCore->resources : nullptr;
  const Dictionary* d = resources != nullptr ? resources->get<Dictionary>(GetResourceID(table)) : nullptr;
  if (d == nullptr) {
    TQ_LOG(WARN) << "Can't load " << table << ".json";
    return nullptr;
  }
  const Json::Value* root = d->view();
  const Json::Value* data = root != nullptr && root->isObject() && root->isMember("data") ? &(*root)["data"] : nullptr;
  if (data == nullptr || !(data->isArray() || data->isObject())) {
    TQ_LOG(WARN) << table << ".json doesn't contain a data array";
    return nullptr;
  }
  return data;
}

// What weapon and hat rows share up to the kind-specific columns. Rows mark
// unfinished items in their names; only weapons have test items.
ItemInfo ReadRowStart(const Dictionary& row, bool testColumn) {
  ItemInfo info;
  info.resourceName = "item/" + row.get<std::string>("ID", "");
  info.id = GetResourceID(info.resourceName);
  info.name = row.get<std::string>("NAM", "");
  if (row.get<bool>("DEPRECATED", false)) info.name += " (beta)";
  if (testColumn && row.get<bool>("TEST", false)) info.name += " (test)";
  info.spriteName = row.get<std::string>("SPR", "");
  info.sprite = GetResourceID(info.spriteName);
  ReadItemTexts(row, info);
  // Unlike item resources, a row wears out from grade 0 on (also when it
  // names no grade); only a negative grade makes it last for ever.
  const int grade = row.get<int>("DUR", 0);
  if (grade >= 0) GiveDurability(info, grade);
  info.energy = row.get<double>("ENERGY", 0.0);
  info.stackable = false;
  return info;
}

// What weapon and hat rows share after the kind-specific columns.
void ReadRowEnd(const Dictionary& row, ItemInfo& info) {
  ReadAspectsAndTags(row, info);
  info.metalEffect = row.get<bool>("metal_effect", false);
  // A glowing weapon or hat does not light its surroundings.
  info.glowEffect = row.get<bool>("glow_effect", false);
  info.flaming = row.get<bool>("flaming", false);
  info.lostAtDeath = row.get<bool>("lost_at_death", false);
}

// The mining columns of "MIN", for mining types 1 to 7.
constexpr const char* kMiningColumns[] = {"FIN", "NET", "HAR", "DIG", "CHP", "ORE", "SMS"};

void ReadMiningLevels(const Dictionary& row, MeleeInfo& melee) {
  std::fill(std::begin(melee.miningLevel), std::end(melee.miningLevel), 0);
  if (row.has("MIN")) {
    const Dictionary min = row.getDictionary("MIN");
    for (int i = 1; i < kNumMiningTypes; ++i) melee.miningLevel[i] = min.get<int>(kMiningColumns[i - 1], 0);
  }
  // The tool's kind is the one it is best at; the first of equals wins.
  int best = 0;
  for (int i = 1; i < kNumMiningTypes; ++i) {
    if (melee.miningLevel[i] > melee.miningLevel[best]) best = i;
  }
  melee.miningType = static_cast<MiningType>(best);
}

void ReadMeleeColumns(const Dictionary& row, AttackType attack, ItemInfo& info) {
  info.type = ItemType::Melee;
  MeleeInfo& melee = info.melee;
  melee.attackType = attack;
  ReadWeaponDamage(row, melee.primaryDamageType, melee.damage, melee.elementalDamageType);
  melee.speed = row.get<double>("SPD", 0.0);
  melee.attackSpeed = static_cast<float>(melee.speed / 3.0 * 0.6 + 0.6);
  ReadMiningLevels(row, melee);
  switch (attack) {
    case AttackType::Slash: melee.meleeRadius = 1.5f; break;
    case AttackType::SlashLong: melee.meleeRadius = 2.5f; break;
    case AttackType::Jab:
      melee.jabWidth = 0.5f;
      melee.jabLength = 2.8f;
      break;
    case AttackType::Hand: break;
  }
}

bool FindBulletType(const std::string& word, BulletType& type) {
  static const std::unordered_map<std::string, BulletType> kBulletTypes = {
      {"LASER", BulletType::Laser}, {"CUSTOM", BulletType::Custom},       {"FIRE", BulletType::Fire},
      {"CHAOS", BulletType::Chaos}, {"EARTH", BulletType::Earth},         {"EATER", BulletType::Eater},
      {"SNOW", BulletType::Snow},   {"QUANTISER", BulletType::Quantiser}, {"BULLET", BulletType::Bullet},
      {"POISON", BulletType::Poison},
  };
  const auto it = kBulletTypes.find(word);
  if (it == kBulletTypes.end()) return false;
  type = it->second;
  return true;
}

void ReadRangedColumns(const Dictionary& row, ItemType type, ItemInfo& info) {
  info.type = type;
  RangedInfo& ranged = info.ranged;
  ReadWeaponDamage(row, ranged.primaryDamageType, ranged.damage, ranged.elementalDamageType);
  ranged.accuracy = row.get<double>("ACCURACY", 1.0);
  ranged.secondsPerShot = 1.0 / row.get<double>("SHOTS_PER_SECOND", 1.0);
  ranged.energyPerProjectile = row.get<double>("ENERGY_PER_PROJECTILE", 1.0);
  ranged.projectileSpeed = row.get<double>("PROJECTILE_SPEED", 256.0);
  ranged.energyUsedWhenWielded = row.get<double>("ENERGY_USED_WHEN_WIELDED", 0.0);
  if (row.has("BULLET_TYPE")) {
    const std::string word = row.get<std::string>("BULLET_TYPE", "");
    if (FindBulletType(word, ranged.bulletType)) {
      ranged.hasBulletType = true;
    } else {
      TQ_LOG(WARN) << "Unknown bullet type " << word << " in item: " << info.resourceName;
    }
  }
  if (row.has("PROJECTILE_TYPE")) {
    ranged.hasProjectileType = true;
    ranged.projectileType = ReadResourceID(row, "PROJECTILE_TYPE");
  }
}

// The wear tier and wall mining of a row (ItemInfo::toolTier, wallMining),
// from what it is made of and how well it mines. A row that never wears out
// is tier 8 (no wear). Otherwise its sound material says what the tool is
// made of: wood 1, bone and crystal 2 (the brittle tiers, worn fastest on
// hard blocks), stone 3, metal 4 to 6 by the level of its own mining kind
// (1 or less, 2, 3 and above) and silver metal 7; a row without a material
// is tier 0. A melee tool mines walls at the level of its own mining kind,
// so weapons that mine nothing leave walls alone.
void DeriveToolValues(ItemInfo& info) {
  const MeleeInfo& melee = info.melee;
  const int level = melee.miningLevel[static_cast<int>(melee.miningType)];
  info.wallMining = info.type == ItemType::Melee ? std::max(level, 0) : 0;
  if (!info.hasDurability) {
    info.toolTier = 8;
    return;
  }
  switch (info.sfxMaterial) {
    case WeaponSoundMaterial::Wood: info.toolTier = 1; break;
    case WeaponSoundMaterial::Bone:
    case WeaponSoundMaterial::Crystal: info.toolTier = 2; break;
    case WeaponSoundMaterial::Stone: info.toolTier = 3; break;
    case WeaponSoundMaterial::Metal:
      info.toolTier = info.hasTag(ItemTag::Silver) ? 7 : level >= 3 ? 6 : level == 2 ? 5 : 4;
      break;
    case WeaponSoundMaterial::Generic: info.toolTier = 0; break;
  }
}

ItemInfo ReadWeaponRow(const Dictionary& row) {
  const std::string style = row.get<std::string>("STY", "");
  ItemInfo info = ReadRowStart(row, true);
  if (style == "MEL") {
    ReadMeleeColumns(row, AttackType::Slash, info);
  } else if (style == "BIG") {
    ReadMeleeColumns(row, AttackType::SlashLong, info);
  } else if (style == "JAB") {
    ReadMeleeColumns(row, AttackType::Jab, info);
  } else if (style == "RAN") {
    ReadRangedColumns(row, ItemType::Ranged, info);
  } else if (style == "STF") {
    ReadRangedColumns(row, ItemType::Staff, info);
  } else if (style == "WND") {
    ReadRangedColumns(row, ItemType::Wand, info);
  }
  ReadItemEffects(info.resourceName, row, info);
  ReadWeaponSounds(row, info);
  ReadRowEnd(row, info);
  // Manic weapons swing at full tilt whatever their speed column says.
  if (info.type == ItemType::Melee && info.hasTag(ItemTag::Manic)) info.melee.attackSpeed = 2.0f;
  DeriveToolValues(info);
  return info;
}

void ReadHatColumns(const Dictionary& row, ItemInfo& info) {
  info.type = ItemType::WearableHat;
  WearableInfo& w = info.wearable;
  w.wearableDisablesHeadSprite = row.get<bool>("wearable_disables_head_sprite", false);
  w.isHat = row.get<bool>("is_hat", false);
  w.isGlasses = row.get<bool>("is_glasses", false);
  w.isOtherHeadwear = !w.isHat && !w.isGlasses;
  if (row.has("PLUME")) w.plume = ReadResourceID(row, "PLUME");
  std::fill(std::begin(w.resistance), std::end(w.resistance), 0.0);
  // Headwear guards against blows at half the rate its table gives.
  ReadResistances(row, w, 0.5);
  // Headwear is lighter armour than body armour: strengths 1 and 2 each
  // add their own effect, 3 adds both.
  const int strength = std::clamp(row.get<int>("ARMOUR_STRENGTH", 0), 0, 3);
  if (strength == 1 || strength == 3) info.onWear.push_back(MakeArmouredEffect(1.0));
  if (strength >= 2) info.onWear.push_back(MakeArmouredEffect(2.0));
}

ItemInfo ReadHatRow(const Dictionary& row) {
  const std::string kind = row.get<std::string>("TYP", "");
  ItemInfo info = ReadRowStart(row, false);
  if (kind == "wearable_hat") {
    ReadHatColumns(row, info);
  } else {
    TQ_LOG(FATAL) << kind << " not supported in loadWearables";
  }
  ReadItemEffects(info.resourceName, row, info);
  ReadWearableSound(row, info);
  ReadRowEnd(row, info);
  return info;
}

template <typename ReadRow>
void ForEachRow(const std::string& table, ReadRow readRow) {
  try {
    const Json::Value* rows = TableRows(table);
    if (rows == nullptr) return;
    for (const Json::Value& row : *rows) readRow(Dictionary(&row));
  } catch (const std::exception& e) {
    TQ_LOG(FATAL) << "Couldn't load items: " << e.what();
  }
}

void ReadDamageType(const Dictionary& row, const char* key, const char* what, DamageType& type) {
  if (!row.has(key)) return;
  const std::string code = row.get<std::string>(key, "");
  if (const std::optional<DamageType> known = StringToDamageType(code)) {
    type = *known;
  } else {
    TQ_LOG(WARN) << "Unknown " << what << " damage type: " << code;
  }
}

}  // namespace

void ReadWeaponDamage(const Dictionary& row, DamageType& primary, double damage[12], DamageType& elemental) {
  ReadDamageType(row, "PDT", "primary", primary);
  std::fill(damage, damage + kNumDamageTypes, 0.0);
  if (row.has("DAM")) {
    const Dictionary dam = row.getDictionary("DAM");
    for (int i = 0; i < kNumDamageTypes; ++i) damage[i] = dam.get<double>(DamageTypeToString(static_cast<DamageType>(i)), 0.0);
  }
  ReadDamageType(row, "EDT", "elemental", elemental);
}

void ItemManager::loadItemTables() {
  loadWeapons();
  loadWearables();
}

void ItemManager::loadWeapons() {
  TQ_LOG(INFO) << "Loading weapons";
  ForEachRow("weapons-csv", [this](const Dictionary& row) { addTableItem(row, ReadWeaponRow(row)); });
}

void ItemManager::loadWearables() {
  TQ_LOG(INFO) << "Loading hats";
  ForEachRow("hats-csv", [this](const Dictionary& row) { addTableItem(row, ReadHatRow(row)); });
}

void ItemManager::addTableItem(const Dictionary& row, const ItemInfo& info) {
  mItemInfos.try_emplace(info.id, info);
  for (const Json::Value& recipe : row.getArray("recipes")) addRecipe(Dictionary(&recipe), info.id);
}

}  // namespace tq
