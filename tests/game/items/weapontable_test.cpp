// The weapon and hat tables read through a resource pass over small
// "weapons-csv" and "hats-csv" resources: the values of their columns, their
// warnings, the FATAL hat kind and duplicate ids.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TestPackage;

// {"data": [rows...]}
std::string Table(const std::vector<std::string>& rows) {
  std::string text = R"({"data": [)";
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "," : "") + rows[i];
  return text + "]}";
}

class WeaponTableTest : public test::ResourceCoreTest {
 protected:
  // A pass over a package holding the two tables and an empty recipe table
  // (and any item resources added to p beforehand).
  CoreSystem& passTables(const std::vector<std::string>& weapons, const std::vector<std::string>& hats,
                         TestPackage p = {}) {
    p.add("json", "weapons-csv", Table(weapons));
    p.add("json", "hats-csv", Table(hats));
    p.add("json", "recipes-csv", R"({"recipes": []})");
    return pass(p);
  }
  static const ItemInfo& Item(const std::string& name) {
    const ItemInfo* info = FindItemInfo(GetResourceID(name));
    EXPECT_NE(info, nullptr) << name;
    static const ItemInfo none{};
    return info ? *info : none;
  }
  // Warnings of the item loaders (itemmanager*.cpp, itemnames.cpp) in the
  // pass's log; the core's start has warnings of its own.
  int itemWarnings() const { return logged("!WARN item"); }
  // The index of the first line of the pass's log holding the text (-1 if none).
  int lineOf(const std::string& text) const {
    const auto it = std::find_if(passLog.begin(), passLog.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; });
    return it == passLog.end() ? -1 : static_cast<int>(it - passLog.begin());
  }
};

TEST_F(WeaponTableTest, DurabilityAndAttackSpeed) {
  struct Case {
    const char* id;
    const char* columns;
    bool hasDurability;
    double durability;
    float attackSpeed;
  };
  const std::vector<Case> cases = {
      {"no_dur", "", true, 20.0, 0.6f},
      {"dur_0", R"(, "DUR": 0)", true, 20.0, 0.6f},
      {"dur_1", R"(, "DUR": 1)", true, 40.0, 0.6f},
      {"dur_9", R"(, "DUR": 9)", true, 200.0, 0.6f},
      {"dur_15", R"(, "DUR": 15)", true, 200.0, 0.6f},
      {"dur_negative", R"(, "DUR": -1)", false, 0.0, 0.6f},
      {"spd_1_5", R"(, "SPD": 1.5)", true, 20.0, 0.9f},
      {"spd_3", R"(, "SPD": 3)", true, 20.0, 1.2f},
      {"manic", R"(, "SPD": 1.5, "TAGS": ["ITT_MANIC"])", true, 20.0, 2.0f},
  };
  std::vector<std::string> rows;
  for (const Case& c : cases) rows.push_back(std::string(R"({"ID": ")") + c.id + R"(", "STY": "MEL")" + c.columns + "}");
  passTables(rows, {});
  for (const Case& c : cases) {
    const ItemInfo& info = Item(std::string("item/") + c.id);
    EXPECT_EQ(info.hasDurability, c.hasDurability) << c.id;
    EXPECT_EQ(info.durability, c.durability) << c.id;
    EXPECT_EQ(info.maxDurability, c.durability) << c.id;
    EXPECT_FLOAT_EQ(info.melee.attackSpeed, c.attackSpeed) << c.id;
  }
  EXPECT_EQ(Item("item/spd_1_5").melee.speed, 1.5);
  EXPECT_EQ(Item("item/no_dur").melee.speed, 0.0);
}

TEST_F(WeaponTableTest, MiningTypeIsTheBestLevel) {
  struct Case {
    const char* id;
    const char* min;  // the "MIN" column, or empty for none
    MiningType type;
    std::vector<int> levels;  // by MiningType, NON first
  };
  const std::vector<Case> cases = {
      {"no_min", "", MiningType::None, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"all_zero", R"({"FIN": 0, "DIG": 0})", MiningType::None, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"dig_chop", R"({"DIG": 2, "CHP": 2})", MiningType::Dig, {0, 0, 0, 0, 2, 2, 0, 0}},
      {"dig_chop_ore", R"({"DIG": 2, "CHP": 2, "ORE": 3})", MiningType::Ore, {0, 0, 0, 0, 2, 2, 3, 0}},
      {"every_column", R"({"FIN": 1, "NET": 2, "HAR": 3, "DIG": 4, "CHP": 5, "ORE": 6, "SMS": 7})", MiningType::Smash,
       {0, 1, 2, 3, 4, 5, 6, 7}},
      {"harvest", R"({"HAR": 1, "SMS": -2})", MiningType::Harvest, {0, 0, 0, 1, 0, 0, 0, -2}},
  };
  std::vector<std::string> rows;
  for (const Case& c : cases) {
    std::string row = std::string(R"({"ID": ")") + c.id + R"(", "STY": "MEL")";
    if (*c.min) row += std::string(R"(, "MIN": )") + c.min;
    rows.push_back(row + "}");
  }
  passTables(rows, {});
  for (const Case& c : cases) {
    const MeleeInfo& melee = Item(std::string("item/") + c.id).melee;
    EXPECT_EQ(melee.miningType, c.type) << c.id;
    EXPECT_EQ(std::vector<int>(std::begin(melee.miningLevel), std::end(melee.miningLevel)), c.levels) << c.id;
  }
}

TEST_F(WeaponTableTest, ToolTierAndWallMiningFollowMaterialAndMining) {
  struct Case {
    const char* id;
    const char* columns;
    int tier;
    int wallMining;
  };
  const std::vector<Case> cases = {
      {"plain", "", 0, 0},
      {"everlasting", R"(, "DUR": -1, "SFX_MATERIAL": "WOOD")", 8, 0},
      {"wooden", R"(, "SFX_MATERIAL": "WOOD", "MIN": {"SMS": 1})", 1, 1},
      {"bone", R"(, "SFX_MATERIAL": "BONE")", 2, 0},
      {"crystal", R"(, "SFX_MATERIAL": "CRYSTAL")", 2, 0},
      {"stone", R"(, "SFX_MATERIAL": "STONE", "MIN": {"SMS": 1})", 3, 1},
      {"iron_sword", R"(, "SFX_MATERIAL": "METAL")", 4, 0},
      {"iron_pick", R"(, "SFX_MATERIAL": "METAL", "MIN": {"ORE": 2, "DIG": 1})", 5, 2},
      {"golden_shovel", R"(, "SFX_MATERIAL": "METAL", "MIN": {"DIG": 3})", 6, 3},
      {"silver_pick", R"(, "SFX_MATERIAL": "METAL", "MIN": {"ORE": 3}, "TAGS": ["ITT_SILVER"])", 7, 3},
      {"odd_levels", R"(, "SFX_MATERIAL": "METAL", "MIN": {"HAR": -2})", 4, 0},
  };
  std::vector<std::string> rows;
  for (const Case& c : cases) {
    rows.push_back(std::string(R"({"ID": ")") + c.id + R"(", "STY": "MEL")" + c.columns + "}");
  }
  // Ranged rows never mine walls.
  rows.push_back(R"({"ID": "pistol", "STY": "RAN", "SFX_MATERIAL": "METAL", "MIN": {"SMS": 2}})");
  passTables(rows, {});
  for (const Case& c : cases) {
    const ItemInfo& info = Item(std::string("item/") + c.id);
    EXPECT_EQ(info.toolTier, c.tier) << c.id;
    EXPECT_EQ(info.wallMining, c.wallMining) << c.id;
  }
  EXPECT_EQ(Item("item/pistol").wallMining, 0);
  EXPECT_EQ(Item("item/pistol").toolTier, 4);
}

TEST_F(WeaponTableTest, StylesGiveTypeAndReach) {
  struct Case {
    const char* style;
    ItemType type;
    AttackType attack;
    float meleeRadius, jabWidth, jabLength, attackSpeed;
  };
  const std::vector<Case> cases = {
      {"MEL", ItemType::Melee, AttackType::Slash, 1.5f, 0.1f, 1.0f, 0.6f},
      {"BIG", ItemType::Melee, AttackType::SlashLong, 2.5f, 0.1f, 1.0f, 0.6f},
      {"JAB", ItemType::Melee, AttackType::Jab, 1.0f, 0.5f, 2.8f, 0.6f},
      {"RAN", ItemType::Ranged, AttackType::Hand, 1.0f, 0.1f, 1.0f, 1.0f},
      {"STF", ItemType::Staff, AttackType::Hand, 1.0f, 0.1f, 1.0f, 1.0f},
      {"WND", ItemType::Wand, AttackType::Hand, 1.0f, 0.1f, 1.0f, 1.0f},
      {"mel", ItemType::Misc, AttackType::Hand, 1.0f, 0.1f, 1.0f, 1.0f},
  };
  std::vector<std::string> rows;
  for (const Case& c : cases) {
    rows.push_back(std::string(R"({"ID": "style_)") + c.style + R"(", "STY": ")" + c.style +
                   R"(", "stackable": true, "MIN": {"DIG": 2}})");
  }
  passTables(rows, {});
  for (const Case& c : cases) {
    const ItemInfo& info = Item(std::string("item/style_") + c.style);
    EXPECT_EQ(info.type, c.type) << c.style;
    EXPECT_FALSE(info.stackable) << c.style;
    EXPECT_EQ(info.melee.attackType, c.attack) << c.style;
    EXPECT_EQ(info.melee.meleeRadius, c.meleeRadius) << c.style;
    EXPECT_EQ(info.melee.jabWidth, c.jabWidth) << c.style;
    EXPECT_EQ(info.melee.jabLength, c.jabLength) << c.style;
    EXPECT_FLOAT_EQ(info.melee.attackSpeed, c.attackSpeed) << c.style;
    // Only melee rows mine.
    EXPECT_EQ(info.melee.miningLevel[4], c.type == ItemType::Melee ? 2 : 0) << c.style;
  }
}

TEST_F(WeaponTableTest, RangedColumnsAndBulletTypes) {
  passTables(
      {
          R"({"ID": "plain_gun", "STY": "RAN"})",
          R"j({"ID": "snow_gun", "STY": "RAN", "SHOTS_PER_SECOND": 4, "ACCURACY": 0.8, "ENERGY_PER_PROJECTILE": 2,
              "PROJECTILE_SPEED": 400, "ENERGY_USED_WHEN_WIELDED": 0.5, "BULLET_TYPE": "SNOW",
              "PROJECTILE_TYPE": "item/snowball"})j",
          R"({"ID": "poison_staff", "STY": "STF", "BULLET_TYPE": "POISON"})",
          R"({"ID": "plasma_gun", "STY": "RAN", "BULLET_TYPE": "PLASMA"})",
      },
      {});

  const RangedInfo& plain = Item("item/plain_gun").ranged;
  EXPECT_EQ(plain.accuracy, 1.0);
  EXPECT_EQ(plain.secondsPerShot, 1.0);
  EXPECT_EQ(plain.energyPerProjectile, 1.0);
  EXPECT_EQ(plain.projectileSpeed, 256.0);
  EXPECT_EQ(plain.energyUsedWhenWielded, 0.0);
  EXPECT_FALSE(plain.hasBulletType);
  EXPECT_FALSE(plain.hasProjectileType);

  const RangedInfo& snow = Item("item/snow_gun").ranged;
  EXPECT_EQ(snow.secondsPerShot, 0.25);
  EXPECT_EQ(snow.accuracy, 0.8);
  EXPECT_EQ(snow.energyPerProjectile, 2.0);
  EXPECT_EQ(snow.projectileSpeed, 400.0);
  EXPECT_EQ(snow.energyUsedWhenWielded, 0.5);
  EXPECT_TRUE(snow.hasBulletType);
  EXPECT_EQ(snow.bulletType, BulletType::Snow);
  EXPECT_TRUE(snow.hasProjectileType);
  EXPECT_EQ(snow.projectileType, GetResourceID("item/snowball"));
  EXPECT_EQ(Item("item/poison_staff").ranged.bulletType, BulletType::Poison);

  EXPECT_FALSE(Item("item/plasma_gun").ranged.hasBulletType);
  EXPECT_EQ(itemWarnings(), 1);
  EXPECT_EQ(logged("Unknown bullet type PLASMA in item: item/plasma_gun"), 1);
}

TEST_F(WeaponTableTest, DamageColumnsAndUnknownCodes) {
  passTables(
      {
          R"({"ID": "fire_sword", "STY": "MEL", "PDT": "SLA", "DAM": {"SLA": 3, "FIRE": 1.5}, "EDT": "FIRE"})",
          R"({"ID": "odd_sword", "STY": "MEL", "PDT": "CUT", "EDT": "HOT", "DAM": {"CUT": 4, "BSH": 2}})",
          R"({"ID": "void_wand", "STY": "WND", "PDT": "VOID", "DAM": {"VOID": 2}})",
          R"({"ID": "bare_wand", "STY": "WND"})",
      },
      {});

  const MeleeInfo& fire = Item("item/fire_sword").melee;
  EXPECT_EQ(fire.primaryDamageType, DamageType::Slash);
  EXPECT_EQ(fire.elementalDamageType, DamageType::Fire);
  EXPECT_EQ(fire.damage[2], 3.0);
  EXPECT_EQ(fire.damage[4], 1.5);
  EXPECT_EQ(fire.damage[1], 0.0);
  // Melee damage stays out of the ranged record.
  EXPECT_EQ(Item("item/fire_sword").ranged.damage[2], 0.0);

  // Unknown codes keep the fresh types: bash and normal.
  const MeleeInfo& odd = Item("item/odd_sword").melee;
  EXPECT_EQ(odd.primaryDamageType, DamageType::Bash);
  EXPECT_EQ(odd.elementalDamageType, DamageType::Normal);
  EXPECT_EQ(odd.damage[1], 2.0);
  EXPECT_EQ(logged("Unknown primary damage type: CUT"), 1);
  EXPECT_EQ(logged("Unknown elemental damage type: HOT"), 1);

  const RangedInfo& wand = Item("item/void_wand").ranged;
  EXPECT_EQ(wand.primaryDamageType, DamageType::Void);
  EXPECT_EQ(wand.damage[7], 2.0);
  EXPECT_EQ(Item("item/void_wand").melee.damage[7], 0.0);
  EXPECT_EQ(Item("item/bare_wand").ranged.primaryDamageType, DamageType::Normal);
  EXPECT_EQ(itemWarnings(), 2);
}

TEST_F(WeaponTableTest, NamesAndSharedColumns) {
  passTables(
      {
          R"j({"ID": "sword", "NAM": "Sword", "STY": "MEL", "DEPRECATED": true, "TEST": true,
              "SPR": "sprite/item/sword", "DESCRIPTION": "Sharp", "JOKE": "Pointy", "HINT": "BASIC", "ENERGY": 3,
              "SFX_MATERIAL": "METAL", "SFX_TYPE": "BASH", "ASPECTS": ["miner"], "TAGS": ["ITT_SILVER"],
              "glow_effect": true, "metal_effect": true, "flaming": true, "lost_at_death": true,
              "ON_HIT": [{"effect": "heal", "value": 1}]})j",
          R"({"ID": "beta_axe", "NAM": "Axe", "STY": "MEL", "DEPRECATED": true})",
          R"({"ID": "test_axe", "NAM": "Axe", "STY": "MEL", "TEST": true})",
      },
      {
          R"j({"ID": "cap", "NAM": "Cap", "TYP": "wearable_hat", "DEPRECATED": true, "TEST": true,
              "SPR": "sprite/item/cap", "SFX_MATERIAL": "FLESH", "glow_effect": true, "DUR": 0})j",
      });

  const ItemInfo& sword = Item("item/sword");
  EXPECT_EQ(sword.name, "Sword (beta) (test)");
  EXPECT_EQ(sword.resourceName, "item/sword");
  EXPECT_EQ(sword.id, GetResourceID("item/sword"));
  EXPECT_EQ(sword.spriteName, "sprite/item/sword");
  EXPECT_EQ(sword.sprite, GetResourceID("sprite/item/sword"));
  EXPECT_EQ(sword.description, "Sharp");
  EXPECT_EQ(sword.joke, "Pointy");
  EXPECT_EQ(sword.hint, 1);
  EXPECT_EQ(sword.energy, 3.0);
  EXPECT_EQ(sword.sfxMaterial, WeaponSoundMaterial::Metal);
  EXPECT_EQ(sword.sfxType, WeaponSoundType::Bash);
  EXPECT_EQ(std::vector<ItemAspect>(sword.aspects.begin(), sword.aspects.end()),
            std::vector<ItemAspect>{ItemAspect::Miner});
  EXPECT_TRUE(sword.hasTag(ItemTag::Silver));
  ASSERT_EQ(sword.onHit.size(), 1u);
  EXPECT_EQ(sword.onHit[0].type, StatusEffectType::Heal);
  EXPECT_TRUE(sword.glowEffect);
  EXPECT_TRUE(sword.metalEffect);
  EXPECT_TRUE(sword.flaming);
  EXPECT_TRUE(sword.lostAtDeath);
  EXPECT_FALSE(Item("item/cap").lostAtDeath);
  // A glowing row does not light its surroundings.
  EXPECT_FALSE(sword.illuminates);
  EXPECT_EQ(Item("item/beta_axe").name, "Axe (beta)");
  EXPECT_EQ(Item("item/test_axe").name, "Axe (test)");

  // Hats have no test rows; their sound is a worn one.
  const ItemInfo& cap = Item("item/cap");
  EXPECT_EQ(cap.name, "Cap (beta)");
  EXPECT_EQ(cap.sprite, GetResourceID("sprite/item/cap"));
  EXPECT_EQ(cap.wearableSfxMaterial, TargetSoundMaterial::Flesh);
  EXPECT_EQ(cap.sfxMaterial, WeaponSoundMaterial::Generic);
  EXPECT_TRUE(cap.hasDurability);
  EXPECT_EQ(cap.durability, 20.0);
  EXPECT_TRUE(cap.glowEffect);
  EXPECT_FALSE(cap.illuminates);
}

TEST_F(WeaponTableTest, HatKindsAndResistances) {
  passTables({}, {
                     R"({"ID": "top_hat", "TYP": "wearable_hat", "is_hat": true, "PLUME": "sprite/plume/red"})",
                     R"({"ID": "goggles", "TYP": "wearable_hat", "is_glasses": true, "RES": {"SLA": 0.4}})",
                     R"j({"ID": "helm", "TYP": "wearable_hat", "wearable_disables_head_sprite": true,
                         "RES": {"BSH": 0.6, "POK": 0.2, "SLA": -0.4, "FIRE": 0.5, "RUST": 0.3}})j",
                     R"({"ID": "bare", "TYP": "wearable_hat", "DUR": -1})",
                 });

  const ItemInfo& top = Item("item/top_hat");
  EXPECT_EQ(top.type, ItemType::WearableHat);
  EXPECT_TRUE(top.wearable.isHat);
  EXPECT_FALSE(top.wearable.isGlasses);
  EXPECT_FALSE(top.wearable.isOtherHeadwear);
  EXPECT_EQ(top.wearable.plume, GetResourceID("sprite/plume/red"));
  EXPECT_EQ(top.wearableSfxMaterial, TargetSoundMaterial::Generic);

  const WearableInfo& goggles = Item("item/goggles").wearable;
  EXPECT_TRUE(goggles.isGlasses);
  EXPECT_FALSE(goggles.isOtherHeadwear);
  EXPECT_EQ(goggles.plume, ResourceID());
  EXPECT_DOUBLE_EQ(goggles.resistance[2], 0.2);
  EXPECT_EQ(goggles.armourDamageType, DamageType::Slash);
  EXPECT_EQ(goggles.resistance[11], 1.0);

  // Only positive bash, slash and poke values are halved.
  const WearableInfo& helm = Item("item/helm").wearable;
  EXPECT_TRUE(helm.isOtherHeadwear);
  EXPECT_TRUE(helm.wearableDisablesHeadSprite);
  EXPECT_DOUBLE_EQ(helm.resistance[1], 0.3);
  EXPECT_DOUBLE_EQ(helm.resistance[3], 0.1);
  EXPECT_DOUBLE_EQ(helm.resistance[2], -0.4);
  EXPECT_DOUBLE_EQ(helm.resistance[4], 0.5);
  EXPECT_DOUBLE_EQ(helm.resistance[11], 0.3);
  EXPECT_EQ(helm.armourDamageType, DamageType::Poke);

  const ItemInfo& bare = Item("item/bare");
  EXPECT_FALSE(bare.hasDurability);
  EXPECT_EQ(bare.wearable.resistance[11], 0.0);
  EXPECT_EQ(bare.wearable.armourDamageType, DamageType::Bash);
}

TEST_F(WeaponTableTest, HatArmourStrengthComesBeforeWornEffects) {
  struct Case {
    const char* id;
    int strength;
    std::vector<double> armoured;
  };
  const std::vector<Case> cases = {
      {"s_neg", -1, {}}, {"s0", 0, {}}, {"s1", 1, {1.0}}, {"s2", 2, {2.0}}, {"s3", 3, {1.0, 2.0}}, {"s5", 5, {1.0, 2.0}},
  };
  std::vector<std::string> rows;
  for (const Case& c : cases) {
    rows.push_back(std::string(R"({"ID": ")") + c.id + R"(", "TYP": "wearable_hat", "ARMOUR_STRENGTH": )" +
                   std::to_string(c.strength) + "}");
  }
  std::string five;
  for (int i = 0; i < 5; ++i) five += std::string(i ? "," : "") + R"({"effect": "heal", "value": 1, "notify": true})";
  rows.push_back(R"({"ID": "crown", "TYP": "wearable_hat", "ARMOUR_STRENGTH": 3, "ON_WEAR": [)" + five + "]}");
  passTables({}, rows);

  for (const Case& c : cases) {
    std::vector<double> values;
    for (const StatusEffect& effect : Item(std::string("item/") + c.id).onWear) {
      EXPECT_EQ(effect.type, StatusEffectType::Armoured) << c.id;
      EXPECT_EQ(effect.durationType, EffectDuration::Used) << c.id;
      values.push_back(effect.value);
    }
    EXPECT_EQ(values, c.armoured) << c.id;
  }
  const ItemInfo& crown = Item("item/crown");
  ASSERT_EQ(crown.onWear.size(), 7u);
  EXPECT_EQ(crown.onWear[0].type, StatusEffectType::Armoured);
  EXPECT_EQ(crown.onWear[0].value, 1.0);
  EXPECT_EQ(crown.onWear[1].type, StatusEffectType::Armoured);
  EXPECT_EQ(crown.onWear[1].value, 2.0);
  for (std::size_t i = 2; i < 7; ++i) {
    EXPECT_EQ(crown.onWear[i].type, StatusEffectType::Heal);
    EXPECT_FALSE(crown.onWear[i].notify);
  }
}

TEST_F(WeaponTableTest, MissingTablesWarnInTurn) {
  pass(TestPackage{});
  const int weapons = lineOf("Loading weapons");
  const int noWeapons = lineOf("Can't load weapons-csv.json");
  const int hats = lineOf("Loading hats");
  const int noHats = lineOf("Can't load hats-csv.json");
  ASSERT_GE(weapons, 0);
  EXPECT_LT(weapons, noWeapons);
  EXPECT_LT(noWeapons, hats);
  EXPECT_LT(hats, noHats);
  EXPECT_NE(passLog[static_cast<std::size_t>(noWeapons)].find("!WARN"), std::string::npos);
  EXPECT_NE(passLog[static_cast<std::size_t>(noHats)].find("!WARN"), std::string::npos);
}

TEST_F(WeaponTableTest, TablesWithoutRowsWarn) {
  TestPackage p;
  p.add("json", "weapons-csv", R"({"rows": [{"ID": "lost_sword", "STY": "MEL"}]})");
  p.add("json", "hats-csv", R"({"data": 3})");
  p.add("json", "recipes-csv", R"({"recipes": []})");
  pass(p);
  EXPECT_EQ(logged("weapons-csv.json doesn't contain a data array"), 1);
  EXPECT_EQ(logged("hats-csv.json doesn't contain a data array"), 1);
  EXPECT_EQ(itemWarnings(), 2);
  EXPECT_EQ(FindItemInfo(GetResourceID("item/lost_sword")), nullptr);
}

TEST_F(WeaponTableTest, ATakenIdKeepsItsFirstRecord) {
  TestPackage p;
  p.add("item", "item/club", R"({"name": "Resource club", "type": "misc"})");
  // Rows may be the values of an object, read in key order.
  p.add("json", "weapons-csv", R"j({"data": {
      "b": {"ID": "club", "NAM": "Row club", "STY": "BIG"},
      "c": {"ID": "axe", "NAM": "Second axe", "STY": "MEL"},
      "a": {"ID": "axe", "NAM": "First axe", "STY": "JAB"}}})j");
  p.add("json", "hats-csv", Table({R"({"ID": "axe", "NAM": "Axe hat", "TYP": "wearable_hat"})",
                                   R"({"ID": "cap", "NAM": "Cap", "TYP": "wearable_hat"})",
                                   R"({"ID": "cap", "NAM": "Other cap", "TYP": "wearable_hat"})"}));
  p.add("json", "recipes-csv", R"({"recipes": []})");
  pass(p);

  EXPECT_EQ(Item("item/club").name, "Resource club");
  EXPECT_EQ(Item("item/club").type, ItemType::Misc);
  EXPECT_EQ(Item("item/axe").name, "First axe");
  EXPECT_EQ(Item("item/axe").melee.attackType, AttackType::Jab);
  EXPECT_EQ(Item("item/cap").name, "Cap");
  EXPECT_EQ(itemWarnings(), 0);
}

TEST_F(WeaponTableTest, AHatRowOfAnotherKindIsFatal) {
  TestPackage p;
  p.add("json", "hats-csv", Table({R"({"ID": "vest", "TYP": "wearable_armour", "NAM": "Vest", "RES": {"BSH": 1}})",
                                   R"({"ID": "cap", "TYP": "wearable_hat"})"}));
  p.withCoreFiles();
  CoreSystem& core = startWithPackage(p);
  // The first FATAL of a process changes the log front for good: look at it in
  // a child, which exits with 7 when all is as expected.
  EXPECT_EXIT(
      {
        LogCapture log;
        core.loadResources();
        // The first FATAL throws: the table stops there and says why.
        if (log.contains("wearable_armour not supported in loadWearables") &&
            log.contains("Couldn't load items: ") && FindItemInfo(GetResourceID("item/vest")) == nullptr &&
            FindItemInfo(GetResourceID("item/cap")) == nullptr) {
          std::_Exit(7);
        }
      },
      ::testing::ExitedWithCode(7), "");
  // Once a FATAL has been raised, later ones only write: the row reads on
  // with no kind and the table goes on.
  EXPECT_EXIT(
      {
        gFatalRaised = true;
        LogCapture log;
        core.loadResources();
        const ItemInfo* vest = FindItemInfo(GetResourceID("item/vest"));
        if (log.contains("wearable_armour not supported in loadWearables") && !log.contains("Couldn't load items") &&
            vest != nullptr && vest->type == ItemType::Misc && vest->name == "Vest" &&
            vest->wearable.resistance[1] == 0.0 && FindItemInfo(GetResourceID("item/cap")) != nullptr) {
          std::_Exit(7);
        }
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace tq
