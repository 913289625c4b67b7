// The item table read through a resource pass over small packages: the
// values item resources give, their warnings, lookups and attach points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TestPackage;

class ItemTableTest : public test::ResourceCoreTest {
 protected:
  static const ItemInfo& Item(const std::string& name) {
    const ItemInfo* info = FindItemInfo(GetResourceID(name));
    EXPECT_NE(info, nullptr) << name;
    static const ItemInfo none{};
    return info ? *info : none;
  }
  static std::vector<double> Armoured(const ItemInfo& info) {
    std::vector<double> values;
    for (const StatusEffect& effect : info.onWear) {
      EXPECT_EQ(effect.type, StatusEffectType::Armoured);
      EXPECT_EQ(effect.durationType, EffectDuration::Used);
      EXPECT_FALSE(effect.notify);
      values.push_back(effect.value);
    }
    return values;
  }

};

TEST_F(ItemTableTest, DurabilityAndArmourStrength) {
  struct Case {
    const char* name;
    const char* json;
    bool hasDurability;
    double durability;
    std::vector<double> armoured;
  };
  const std::vector<Case> cases = {
      {"no_dur", R"({"type": "misc"})", false, 0.0, {}},
      {"dur_0", R"({"type": "misc", "DUR": 0})", false, 0.0, {}},
      {"dur_negative", R"({"type": "misc", "DUR": -2})", false, 0.0, {}},
      {"dur_1", R"({"type": "misc", "DUR": 1})", true, 40.0, {}},
      {"dur_12", R"({"type": "misc", "DUR": 12})", true, 200.0, {}},
      {"shield_plain", R"({"type": "wearable_shield"})", true, 80.0, {}},
      {"shield_dur_0", R"({"type": "wearable_shield", "DUR": 0})", false, 0.0, {}},
      {"shield_1", R"({"type": "wearable_shield", "ARMOUR_STRENGTH": 1})", true, 80.0, {2}},
      {"shield_5", R"({"type": "wearable_shield", "ARMOUR_STRENGTH": 5})", true, 80.0, {3}},
      {"armour_1", R"({"type": "wearable_armour", "ARMOUR_STRENGTH": 1})", false, 0.0, {2}},
      {"armour_2", R"({"type": "wearable_armour", "ARMOUR_STRENGTH": 2, "DUR": 2})", true, 60.0, {3}},
      {"armour_5", R"({"type": "wearable_armour", "ARMOUR_STRENGTH": 5})", false, 0.0, {3, 3}},
      {"armour_negative", R"({"type": "wearable_armour", "ARMOUR_STRENGTH": -1})", false, 0.0, {}},
  };
  TestPackage p;
  for (const Case& c : cases) p.add("item", std::string("item/") + c.name, c.json);
  pass(p);
  for (const Case& c : cases) {
    const ItemInfo& info = Item(std::string("item/") + c.name);
    EXPECT_EQ(info.hasDurability, c.hasDurability) << c.name;
    EXPECT_EQ(info.durability, c.durability) << c.name;
    EXPECT_EQ(info.maxDurability, c.durability) << c.name;
    EXPECT_EQ(Armoured(info), c.armoured) << c.name;
  }
}

TEST_F(ItemTableTest, ResistancesAndArmourDamageType) {
  TestPackage p;
  p.add("item", "item/no_res", R"({"type": "wearable_armour"})");
  p.add("item", "item/res_no_rust", R"({"type": "wearable_armour", "RES": {"FIRE": 0.5}})");
  p.add("item", "item/bash_and_poke", R"({"type": "wearable_armour", "RES": {"BSH": 0.2, "POK": 0.1, "RUST": 0}})");
  p.add("item", "item/slash_shield", R"({"type": "wearable_shield", "RES": {"SLA": 0.3, "POK": -1}})");
  p.add("item", "item/res_not_object", R"({"type": "wearable_armour", "RES": 3})");
  pass(p);

  const WearableInfo& none = Item("item/no_res").wearable;
  EXPECT_EQ(none.resistance[11], 0.0);
  EXPECT_EQ(none.armourDamageType, DamageType::Bash);
  const WearableInfo& fire = Item("item/res_no_rust").wearable;
  EXPECT_EQ(fire.resistance[4], 0.5);
  EXPECT_EQ(fire.resistance[11], 1.0);
  EXPECT_EQ(fire.armourDamageType, DamageType::Bash);
  const WearableInfo& poke = Item("item/bash_and_poke").wearable;
  EXPECT_EQ(poke.resistance[1], 0.2);
  EXPECT_EQ(poke.resistance[11], 0.0);
  EXPECT_EQ(poke.armourDamageType, DamageType::Poke);
  const WearableInfo& shield = Item("item/slash_shield").wearable;
  EXPECT_EQ(shield.resistance[3], -1.0);
  EXPECT_EQ(shield.armourDamageType, DamageType::Slash);
  EXPECT_EQ(Item("item/res_not_object").wearable.resistance[11], 0.0);
  EXPECT_EQ(logged("Key \"RES\" is not of type object"), 1);
}

TEST_F(ItemTableTest, GlowAndFlare) {
  TestPackage p;
  p.add("item", "item/glow", R"({"type": "misc", "glow_effect": true})");
  p.add("item", "item/glow_lit",
        R"({"type": "misc", "glow_effect": true, "illuminates": true, "illumination_colour": "#102030"})");
  p.add("item", "item/lit_default", R"({"type": "misc", "illuminates": true})");
  p.add("item", "item/colour_unlit", R"({"type": "misc", "illumination_colour": "#102030"})");
  p.add("item", "item/no_flare", R"({"type": "misc", "flare_colour": "#ff0000", "flare_radius": 4})");
  p.add("item", "item/flare", R"({"type": "misc", "has_flare": true, "flare_colour": "#ff000080", "flare_radius": 4})");
  pass(p);

  EXPECT_TRUE(Item("item/glow").illuminates);
  EXPECT_EQ(Item("item/glow").illuminationColour, 0xFFFFFF4Fu);
  EXPECT_TRUE(Item("item/glow_lit").illuminates);
  EXPECT_EQ(Item("item/glow_lit").illuminationColour, 0x102030FFu);
  EXPECT_EQ(Item("item/lit_default").illuminationColour, 0xFFFFFFFFu);
  EXPECT_FALSE(Item("item/colour_unlit").illuminates);
  EXPECT_EQ(Item("item/colour_unlit").illuminationColour, 0xFFFFFFFFu);
  const ItemInfo& noFlare = Item("item/no_flare");
  EXPECT_FALSE(noFlare.hasFlare);
  EXPECT_EQ(noFlare.flareColour, 0xFFFFFFFFu);
  EXPECT_EQ(noFlare.flareRadius, 1.0f);
  const ItemInfo& flare = Item("item/flare");
  EXPECT_EQ(flare.flareColour, 0xFF000080u);
  EXPECT_EQ(flare.flareRadius, 4.0f);
}

// Sizes and speeds are kept as floats: 1e300 used to become infinity and
// 1e-300 zero, and a speed of 0 divides the swing times. Such values are the defaults, with a
// warning.
TEST_F(ItemTableTest, MeleeSizesSpeedsAndFlaresNotAboveZeroOrTooLargeAreTheDefaults) {
  TestPackage p;
  p.add("item", "item/odd_blade", R"({"type": "misc", "melee_radius": 1e300, "jab_width": 1e-300, "jab_length": -2,
                                      "attack_speed": 0, "has_flare": true, "flare_radius": -1e39})");
  p.add("item", "item/fine_blade", R"({"type": "misc", "melee_radius": 2.5, "attack_speed": 3.4e38})");
  pass(p);
  const MeleeInfo& odd = Item("item/odd_blade").melee;
  EXPECT_EQ(odd.meleeRadius, 1.0f);
  EXPECT_EQ(odd.jabWidth, 0.5f);
  EXPECT_EQ(odd.jabLength, 1.0f);
  EXPECT_EQ(odd.attackSpeed, 1.0f);
  EXPECT_EQ(Item("item/odd_blade").flareRadius, 1.0f);
  EXPECT_EQ(logged(R"(Item item/odd_blade: "melee_radius" gives 1e+300, not above 0 or too large; using 1)"), 1);
  EXPECT_EQ(logged(R"(Item item/odd_blade: "attack_speed" gives 0)"), 1);
  EXPECT_EQ(logged("not above 0 or too large"), 5);
  EXPECT_EQ(Item("item/fine_blade").melee.meleeRadius, 2.5f);
  EXPECT_EQ(Item("item/fine_blade").melee.attackSpeed, 3.4e38f);
}

TEST_F(ItemTableTest, TypeWordsAndTheirWarnings) {
  TestPackage p;
  p.add("item", "item/typeless", R"({"name": "Typeless"})");
  p.add("item", "item/odd", R"({"type": "gadget"})");
  p.add("item", "item/rope", R"({"type": "attachable"})");
  p.add("item", "item/arrow", R"({"type": "projectile"})");
  p.add("item", "item/potion", R"({"type": "usable", "use_action": "custom"})");
  p.add("item", "item/lever", R"({"type": "usable"})");
  p.add("item", "item/steak", R"({"type": "usable", "use_action": "eat", "food_type": "meat", "consumable": false})");
  p.add("item", "item/carrot", R"({"type": "usable", "use_action": "eat", "food_type": "vegetable"})");
  p.add("item", "item/pill",
        R"({"type": "usable", "use_action": "eat", "food_type": "medicine", "consumable_type": "drug"})");
  p.add("item", "item/club", R"({"type": "misc", "attack_type": "club"})");
  pass(p);

  EXPECT_EQ(Item("item/typeless").type, ItemType::Misc);
  EXPECT_EQ(logged("Item item/typeless doesn't have a type specified"), 1);
  EXPECT_EQ(Item("item/odd").type, ItemType::Misc);
  EXPECT_EQ(logged("Unknown item type in resource: item/odd.item"), 1);
  EXPECT_EQ(Item("item/rope").type, ItemType::Attachable);
  EXPECT_EQ(Item("item/arrow").type, ItemType::Projectile);

  struct Usable {
    const char* name;
    UseAction action;
    bool consumable;
    int consumableType;
    FoodType food;
  };
  for (const Usable& u : std::vector<Usable>{{"item/potion", UseAction::Custom, true, 0, FoodType::Other},
                                             {"item/lever", UseAction::None, true, 0, FoodType::Other},
                                             {"item/steak", UseAction::Eat, false, 0, FoodType::Meat},
                                             {"item/carrot", UseAction::Eat, true, 0, FoodType::Vegetable},
                                             {"item/pill", UseAction::Eat, true, 1, FoodType::Other}}) {
    const ItemInfo& info = Item(u.name);
    EXPECT_EQ(info.type, ItemType::Usable) << u.name;
    EXPECT_EQ(info.useAction, u.action) << u.name;
    EXPECT_EQ(info.consumable, u.consumable) << u.name;
    EXPECT_EQ(info.consumableType, u.consumableType) << u.name;
    EXPECT_EQ(info.foodType, u.food) << u.name;
  }
  EXPECT_EQ(logged("Unknown food type: medicine in item/pill"), 1);

  // An unknown attack word loses the whole resource.
  EXPECT_EQ(FindItemInfo(GetResourceID("item/club")), nullptr);
  EXPECT_EQ(logged("Unknown attack type: club"), 1);
  EXPECT_EQ(logged("Error loading resource item/club (item)"), 1);
}

TEST_F(ItemTableTest, FieldsOfAFullResource) {
  TestPackage p;
  p.add("item", "item/lantern", R"j({
      "name": "Lantern", "DESCRIPTION": "Lights the way", "JOKE": "Ha", "HINT": "BASIC",
      "type": "misc", "stackable": true, "special": true, "ENERGY": 5, "ENERGY_PER_USE": 0.5,
      "sprite": "(sprite/item/lantern, icon)", "SFX_MATERIAL": "METAL", "SFX_TYPE": "BASH",
      "attack_type": "jab", "jab_length": 2.5, "colour_1": "#ff0000", "colour_16": "#00ff0080",
      "ASPECTS": ["illuminating", "Fire", "miner"], "TAGS": ["ITT_SILVER", "ITT_SHINY", "ITT_CLUMSY"],
      "moonstone_type": "mesa", "flaming": true, "metal_effect": true, "lost_at_death": true})j");
  p.add("item", "item/plate", R"j({
      "type": "wearable_armour", "SFX_MATERIAL": "FLESH", "bulky": true, "wearable_overrides_hands": true,
      "sprite_chest": "(sprite/armour/plate, chest)", "sprite_cape": "(sprite/armour/plate_cape, cape)",
      "cape_colour_1": "#11223344", "cape_colour_5": "#556677"})j");
  p.add("item", "item/plain", R"({"type": "misc"})");
  pass(p);

  const ItemInfo& lantern = Item("item/lantern");
  EXPECT_EQ(lantern.resourceName, "item/lantern");
  EXPECT_EQ(lantern.id, GetResourceID("item/lantern"));
  EXPECT_EQ(lantern.name, "Lantern");
  EXPECT_EQ(lantern.description, "Lights the way");
  EXPECT_EQ(lantern.joke, "Ha");
  EXPECT_EQ(lantern.hint, 1);
  EXPECT_TRUE(lantern.stackable);
  EXPECT_TRUE(lantern.special);
  EXPECT_EQ(lantern.energy, 5.0);
  EXPECT_EQ(lantern.energyPerUse, 0.5);
  EXPECT_EQ(lantern.spriteName, "sprite/item/lantern");
  EXPECT_EQ(lantern.sprite, GetResourceID("sprite/item/lantern"));
  EXPECT_EQ(lantern.sfxMaterial, WeaponSoundMaterial::Metal);
  EXPECT_EQ(lantern.sfxType, WeaponSoundType::Bash);
  EXPECT_EQ(lantern.melee.attackType, AttackType::Jab);
  EXPECT_EQ(lantern.melee.jabLength, 2.5f);
  EXPECT_EQ(lantern.melee.jabWidth, 0.5f);
  for (int level : lantern.melee.miningLevel) EXPECT_EQ(level, 1);
  EXPECT_EQ(lantern.melee.miningType, MiningType::None);
  EXPECT_TRUE(lantern.hasColour[0]);
  EXPECT_EQ(lantern.colour[0], 0xFF0000FFu);
  EXPECT_FALSE(lantern.hasColour[1]);
  EXPECT_EQ(lantern.colour[15], 0x00FF0080u);
  EXPECT_EQ(std::vector<ItemAspect>(lantern.aspects.begin(), lantern.aspects.end()),
            (std::vector<ItemAspect>{ItemAspect::Illuminating, ItemAspect::Miner}));
  EXPECT_EQ(logged("Unknown ItemAspect Fire"), 1);
  EXPECT_TRUE(lantern.hasTag(ItemTag::Silver));
  EXPECT_TRUE(lantern.hasTag(ItemTag::Clumsy));
  EXPECT_FALSE(lantern.hasTag(ItemTag::Manic));
  EXPECT_EQ(lantern.tags.size(), 2u);
  EXPECT_EQ(logged("ITT_SHINY"), 1);
  EXPECT_TRUE(lantern.hasMoonstoneType);
  EXPECT_EQ(lantern.moonstoneType, MoonstoneType::Mesa);
  EXPECT_TRUE(lantern.flaming);
  EXPECT_TRUE(lantern.lostAtDeath);
  EXPECT_TRUE(lantern.metalEffect);

  const ItemInfo& plate = Item("item/plate");
  EXPECT_EQ(plate.wearableSfxMaterial, TargetSoundMaterial::Flesh);
  EXPECT_EQ(plate.sfxMaterial, WeaponSoundMaterial::Generic);
  EXPECT_TRUE(plate.wearable.bulky);
  EXPECT_TRUE(plate.wearable.wearableOverridesHands);
  EXPECT_EQ(plate.wearable.spriteChest, GetResourceID("sprite/armour/plate"));
  EXPECT_EQ(plate.wearable.spriteLegs, ResourceID());
  EXPECT_EQ(plate.wearable.capeColour[0], 0x11223344u);
  EXPECT_EQ(plate.wearable.capeColour[1], 0x00000000u);
  EXPECT_EQ(plate.wearable.capeColour[4], 0x556677FFu);

  const ItemInfo& plain = Item("item/plain");
  EXPECT_EQ(plain.name, "unknown");
  EXPECT_EQ(plain.sprite, ResourceID());
  EXPECT_EQ(plain.wearableSfxMaterial, TargetSoundMaterial::Generic);
  EXPECT_FALSE(plain.hasMoonstoneType);
  EXPECT_FALSE(plain.lostAtDeath);
}

TEST_F(ItemTableTest, EffectTriggersAreCappedAndWornEffectsNeverNotify) {
  auto effects = [](int n) {
    std::string list = "[";
    for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"effect": "heal", "value": 1, "notify": true})";
    return list + "]";
  };
  TestPackage p;
  p.add("item", "item/nine_hits", R"({"type": "misc", "ON_HIT": )" + effects(9) + "}");
  p.add("item", "item/worn", R"({"type": "misc", "ON_WEAR": )" + effects(2) + R"(, "ON_USE": )" + effects(1) + "}");
  p.add("item", "item/strong_armour",
        R"({"type": "wearable_armour", "ARMOUR_STRENGTH": 3, "ON_WEAR": )" + effects(7) + "}");
  pass(p);

  EXPECT_EQ(Item("item/nine_hits").onHit.size(), 8u);
  EXPECT_EQ(logged("Too many effects for item/nine_hits: ON_HIT"), 1);
  const ItemInfo& worn = Item("item/worn");
  ASSERT_EQ(worn.onWear.size(), 2u);
  for (const StatusEffect& effect : worn.onWear) EXPECT_FALSE(effect.notify);
  ASSERT_EQ(worn.onUse.size(), 1u);
  EXPECT_TRUE(worn.onUse[0].notify);
  // The armoured effects come first and count toward the eight.
  const ItemInfo& armour = Item("item/strong_armour");
  ASSERT_EQ(armour.onWear.size(), 8u);
  EXPECT_EQ(armour.onWear[0].type, StatusEffectType::Armoured);
  EXPECT_EQ(armour.onWear[1].type, StatusEffectType::Armoured);
  EXPECT_EQ(armour.onWear[2].type, StatusEffectType::Heal);
  EXPECT_EQ(logged("Too many effects for item/strong_armour: ON_WEAR"), 1);
}

TEST_F(ItemTableTest, LookupsFallBackToTheSkull) {
  TestPackage p;
  p.add("item", "item/skull", R"({"name": "Skull", "type": "misc"})");
  p.add("item", "item/sword", R"({"name": "Sword", "type": "misc"})");
  p.add("item", "item/twin", R"({"name": "First", "type": "misc"})");
  p.add("item", "item/twin_copy", R"({"name": "Second", "type": "misc"})");
  CoreSystem& core = pass(p);

  LogCapture log;
  const ResourceID ghost = GetResourceID("item/ghost");
  EXPECT_EQ(FindItemInfo(ghost), nullptr);
  EXPECT_FALSE(core.itemManager->hasItemInfo(ghost));
  EXPECT_TRUE(log.lines().empty());
  const ItemInfo* fallback = GetItemInfo(ghost);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->name, "Skull");
  std::ostringstream printed;
  printed << ghost;
  EXPECT_EQ(log.count("No item info for item/ghost (" + printed.str() + ")"), 1);
  EXPECT_EQ(GetItemInfo(GetResourceID("item/sword"))->name, "Sword");
  // World objects' items are described by their type's name.
  EXPECT_EQ(DescribeRegionWOItem(RegionWOItem(GetResourceID("item/sword"), 2)), "Sword(2)");
  EXPECT_EQ(DescribeRegionWOItem(RegionWOItem(ghost, 1)), "Skull");
  EXPECT_TRUE(core.itemManager->hasItemInfo(GetResourceID("item/sword")));

  // A second resource of an id already in the table leaves the first.
  const ResourceID twin = GetResourceID("item/twin");
  EXPECT_NE(core.itemManager->loadItem("item/twin_copy.item", "item/twin", twin), nullptr);
  EXPECT_EQ(FindItemInfo(twin)->name, "First");

  const std::vector<const ItemInfo*> all = core.itemManager->getAllItemInfos();
  ASSERT_EQ(all.size(), 4u);
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->id.value, all[i]->id.value);
  EXPECT_EQ(all[0], FindItemInfo(all[0]->id));
}

TEST_F(ItemTableTest, AttachPointsFollowTheWorldObject) {
  struct Case {
    const char* wo;
    const char* woJson;
    const char* itemPoints;
    AttachPoints expected;  // north, south, east, west
  };
  const std::vector<Case> cases = {
      {"normal", R"({"att": "normal"})", "{}", {false, true, false, false}},
      {"door", R"({"type": "door"})", "{}", {false, true, false, false}},
      {"hanging", R"({"att": "hanging"})", R"({"south": true})", {true, true, false, false}},
      {"directional", R"({"att": "directional"})", "{}", {true, true, true, true}},
      {"side", R"({"att": "side"})", "{}", {false, false, true, true}},
      {"hdoor", R"({"type": "hdoor"})", "{}", {false, false, false, true}},
      {"wall", R"({"att": "wall"})", R"({"north": true})", {true, false, false, false}},
      {"floating", R"({"type": "moonstone", "moonstone_type": "pale"})", "{}", {false, false, false, false}},
      {"internal", R"({"att": "internal"})", R"({"east": true, "west": true})", {false, false, true, true}},
  };
  TestPackage p;
  p.add("wo", "wo/egg", R"({"name": "egg", "att": "hanging"})");
  for (const Case& c : cases) {
    p.add("wo", std::string("wo/") + c.wo, c.woJson);
    p.add("item", std::string("item/") + c.wo,
          std::string(R"({"type": "attachable", "wo": "wo/)") + c.wo + R"(", "attach_points": )" + c.itemPoints + "}");
  }
  // Points of a non-attachable item and an unknown world object (the egg stands in).
  p.add("item", "item/misc_with_wo", R"({"type": "misc", "wo": "wo/side"})");
  p.add("item", "item/lost", R"({"type": "attachable", "wo": "wo/lost"})");
  pass(p);

  auto points = [](const AttachPoints& a) {
    return std::vector<bool>{a.north, a.south, a.east, a.west};
  };
  for (const Case& c : cases) {
    EXPECT_EQ(points(Item(std::string("item/") + c.wo).attachPoints), points(c.expected)) << c.wo;
  }
  EXPECT_EQ(Item("item/misc_with_wo").wo, ResourceID());
  EXPECT_EQ(points(Item("item/misc_with_wo").attachPoints), points({}));
  EXPECT_EQ(points(Item("item/lost").attachPoints), points({true, false, false, false}));
  EXPECT_EQ(logged("No world object info for wo/lost"), 1);
}

TEST_F(ItemTableTest, HatResourcesAreFatal) {
  TestPackage p;
  p.add("item", "item/cap", R"({"type": "wearable_hat"})");
  p.withCoreFiles();
  CoreSystem& core = startWithPackage(p);
  // The first FATAL of a process changes the log front for good: look at it in a child.
  EXPECT_DEATH(
      {
        LogCapture log;
        core.loadResources();
        if (log.contains("This load method is deprecated for hats! Resource: item/cap") &&
            FindItemInfo(GetResourceID("item/cap")) == nullptr) {
          std::abort();
        }
      },
      "");
}

}  // namespace
}  // namespace tq
