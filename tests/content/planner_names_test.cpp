// The names the game planner's reward and story lists hand out: each is in
// the default package, items with the type their list needs (the item type
// decides which aspects a reward chest draws, and hats, armour and shields
// are the ones a batch keeps only once), world objects as the chests and
// crafting stations they are placed as, and creatures as mob types.
//
// The table is grouped by the planner list a name comes from, so that it can
// be compared with the planner's own lists entry for entry.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/itemmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {
namespace {

enum class PlannerNameKind {
  // Item types, by the table row that makes them.
  Misc,
  Usable,
  Projectile,
  Attachable,
  Melee,
  Ranged,
  Staff,
  Wand,
  Hat,
  Armour,
  Shield,
  // World objects and creatures, named in full.
  Chest,
  Crafter,
  Object,
  Mob,
};

struct PlannerListNames {
  const char* list;
  PlannerNameKind kind;
  // Space-separated; items by their key (the resource is "item/<key>").
  const char* names;
};

using K = PlannerNameKind;
const PlannerListNames kPlannerListNames[] = {
    // Loot pools.
    {"trinkets", K::Misc, "bell rope small_wicker_basket"},
    {"trinkets", K::Melee, "cane"},
    {"trinkets", K::Hat, "smorkin_pipe"},
    {"materials", K::Misc,
     "leaf pebbles wire bone frog_egg hair mothwing salt skull coal fur hide iron_ingot iron_raw sharpstone gold_ingot "
     "gold_raw oil weed silver_ingot silver_raw stone_raw thread coin lumber sugar"},
    {"materials", K::Usable, "snail"},
    {"provisions", K::Usable,
     "fish_1 fruit_green fruit_yellow fish_2 fruit_purple grot_leg_cooked fruit_red pie toffee_apple potion_juice "
     "potion_juice_2 potion_heal potion_mead potion_haste potion_light potion_uncurse"},
    {"ammunition", K::Projectile, "arrow"},
    {"ammunition", K::Attachable, "torch"},
    {"gadgets", K::Misc, "bucket map mechanism spyglass compass clock"},
    {"gadgets", K::Attachable, "bridge"},
    {"tools", K::Melee,
     "broom paddlesword mallet net guitar umbrella scythe digstick hatchet minipick hammer shovel pickaxe axe "
     "iron_hammer iron_gauntlet dagger spear sword pike silver_shovel silver_pickaxe silver_scythe fine_silver_broom "
     "bone_shovel bone_pick bone_hammer bone_rake qurial golden_pick golden_shovel royal_longbroom glass_sword "
     "glass_hammer"},
    {"tools", K::Ranged, "slingshot crossbow"},
    {"tools", K::Staff, "woven_staff eclipse_staff blunt_staff thorn_staff"},
    {"light armour", K::Armour,
     "armour_light_rags armour_light_rags_brown armour_light_rags_yellow armour_light_white_cloth "
     "armour_light_rags_white armour_light_green_cloth armour_light_light_blue_cloth armour_light_dark_blue_cloth "
     "armour_light_tunic_green"},
    {"hats", K::Hat,
     "iron_helmet gold_helmet stone_helm skull_mask skull_mask_2 slave_mask slave_mask_2 captains_hat white_turban "
     "red_turban fez hachimaki leaf_hat fern_hat fern_hat_2 snail_hat wicker_hat feathered_hat enchanters_hat "
     "dark_glasses round_glasses sun_glasses wire_glasses greater_demon_mask demon_mask lesser_demon_mask "
     "pink_kabuki_mask mossy_kabuki_mask horned_kabuki_mask greater_imp_mask imp_mask lesser_imp_mask tribal_mask_1 "
     "tribal_mask_2 tribal_mask_3 tribal_mask_4 dog_mask bird_mask owl_mask pig_mask cat_mask llama_mask donkey_mask "
     "lesser_melon_helm melon_helm greater_melon_helm frog_mask salamander_mask pineapple_helm"},
    {"great items", K::Usable, "potion_frenzy crystal"},
    {"great items", K::Melee, "banishment_blade heros_hammer blade_of_makers shock_dagger"},
    {"great items", K::Ranged, "pistol"},
    {"great items", K::Hat, "kabuto stoneskin_helm iron_thorns fat_cat_mask"},
    {"great items", K::Armour,
     "armour_batsuit armour_sinister_cloak armour_light_uranium armour_iron_clunker armour_light_gi "
     "armour_gold_regalia"},
    {"oddities", K::Usable, "toffee_apple_radioactive"},
    {"oddities", K::Melee, "rapier quennis_axe jorrets_shovel pathetic_trident"},
    {"oddities", K::Ranged, "bubble_gun"},
    {"oddities", K::Hat, "tangleweed_pipe"},
    {"oddities", K::Armour, "armour_light_rags_dirty"},
    // What travels with a reward item, and the items that take it along.
    {"companions", K::Projectile, "bullet arrow"},
    {"companions", K::Ranged, "pistol crossbow royal_crossbow thorned_crossbow glowing_crossbow"},
    {"companions", K::Hat, "hachimaki owl_mask golden_tiara"},
    {"companions", K::Armour, "armour_light_gi armour_batsuit armour_gold_regalia"},
    // Reward weapons.
    {"reward weapons", K::Melee,
     "heavy_sword iron_mace longsword silver_halberd silver_scythe silver_hammer ornate_silver_sword skull_cracker "
     "flayer jagged_hatchet kingsword lords_axe banishment_blade heros_hammer sharp_sword sharp_scythe sharp_knife "
     "sharp_mace sharp_pike glowing_sword glowing_shovel glowing_trident glowing_shovel_2"},
    {"reward weapons", K::Ranged, "pistol glowing_crossbow royal_crossbow world_eater"},
    {"reward weapons", K::Staff,
     "ember_staff woven_staff eclipse_staff blunt_staff thorn_staff earth_staff light_staff snow_staff fish_staff "
     "heal_staff comet_staff"},
    {"reward weapons", K::Wand, "fire_wand poison_wand ice_wand polymorph_wand teleport_wand frog_wand"},
    {"giant set", K::Melee, "giant_pickaxe giant_shovel giant_axe giant_sword giant_mace"},
    {"ice set", K::Melee, "frosted_chunk_mace frosted_greatblade arctic_gigaton ice_spear"},
    {"ice set", K::Wand, "ice_wand"},
    {"special weapons", K::Melee, "lords_axe"},
    {"special weapons", K::Ranged, "royal_crossbow world_eater"},
    {"special weapons", K::Staff, "comet_staff"},
    {"special weapons", K::Wand, "polymorph_wand teleport_wand"},
    // Armour sets.
    {"armour sets", K::Misc, "coin gold_ingot"},
    {"armour sets", K::Usable, "potion_uncurse"},
    {"armour sets", K::Projectile, "arrow"},
    {"armour sets", K::Melee,
     "royal_sword lords_axe heavy_sword sword iron_mace silver_sword silver_halberd trident qurial frozen_spear spear "
     "pike poison_skull_cracker dungeon_axe hollow_knife chilled_dagger"},
    {"armour sets", K::Ranged, "royal_crossbow crossbow thorned_crossbow"},
    {"armour sets", K::Staff, "light_staff"},
    {"armour sets", K::Wand, "fire_wand poison_wand ice_wand"},
    {"armour sets", K::Hat,
     "gold_helmet royal_barbute golden_tiara iron_helmet plumed_soldiers_helmet mossy_helmet enchanters_hat crazy_mask "
     "skull_mask snail_hat tree_spirit_mask lesser_imp_mask mossy_kabuki_mask forest_spirit_mask"},
    {"armour sets", K::Armour,
     "armour_gold armour_iron armour_silver armour_light_purple_cloth armour_light_sky armour_light_rogue "
     "armour_leather_hard armour_ranger armour_light_moon"},
    {"armour sets", K::Shield, "shield_gold shield_gold_2 shield_iron shield_wooden shield_iron_interlock"},
    // Supply bundles.
    {"supply bundles", K::Misc,
     "coal lumber bone mothwing giant_feather iron_ingot gold_ingot silver_ingot coin pebbles book paper salt oil leaf "
     "web bell"},
    {"supply bundles", K::Projectile, "arrow"},
    {"supply bundles", K::Attachable, "torch"},
    {"supply bundles", K::Melee, "digstick mallet hatchet minipick hammer cane"},
    {"supply bundles", K::Hat, "smorkin_pipe round_glasses"},
    // Dead-end and treasure-moon gold, the king's contract.
    {"gold chests", K::Misc, "coin gold_raw gold_ingot"},
    {"story items", K::Misc, "contract_proof"},
    // Chests: special, reward and the player's own.
    {"special chests", K::Chest, "wo/chest_iron wo/golden_sarcophagus"},
    {"reward chests", K::Chest, "wo/chest_stone wo/chest_wooden wo/chest_iron wo/chest_golden"},
    // Crafting stations the story and the misc-station pass place.
    {"story stations", K::Crafter, "wo/toolbench_crusader"},
    {"misc stations", K::Crafter,
     "wo/loom wo/workbench wo/cauldron wo/forge_cold wo/toolbench_primal wo/toolbench_mechanical wo/toolbench_magical "
     "wo/mint wo/toolbox_bones wo/toolbench_bones wo/forge_iron_small wo/forge_iron wo/forge_rusted "
     "wo/forge_silver_small wo/forge_silver wo/forge_gold_small wo/forge_gold"},
    {"story objects", K::Object, "wo/signpost wo/crates"},
    // Creatures of the story and of the mob passes.
    {"story creatures", K::Mob,
     "mob/solomon mob/solomon_bumpy mob/solomon_cone mob/solomon_spiky mob/snail mob/snail_spiky mob/stone_slug "
     "mob/stone_slug_wizard mob/ig mob/spider_green mob/spider_queen mob/spider_sentinel mob/snow_menace "
     "mob/snow_menace_sentry mob/sentry mob/lantern"},
    {"infestations", K::Mob,
     "mob/bat mob/bug_1 mob/bug_4 mob/butterfly_ice mob/cricket mob/flying_eye mob/frog mob/grot mob/grot_sewer "
     "mob/hound_white_wolf mob/moth_dark mob/moth_dust mob/moth_orange mob/sentry mob/snail mob/snail_spiky mob/spider "
     "mob/spider_baby mob/spider_green"},
};

ItemType PlannerItemType(PlannerNameKind kind) {
  switch (kind) {
    case K::Misc: return ItemType::Misc;
    case K::Usable: return ItemType::Usable;
    case K::Projectile: return ItemType::Projectile;
    case K::Attachable: return ItemType::Attachable;
    case K::Melee: return ItemType::Melee;
    case K::Ranged: return ItemType::Ranged;
    case K::Staff: return ItemType::Staff;
    case K::Wand: return ItemType::Wand;
    case K::Hat: return ItemType::WearableHat;
    case K::Armour: return ItemType::WearableArmour;
    default: return ItemType::WearableShield;
  }
}

using PlannerNames = test::LoadedPackageSuite;

TEST_F(PlannerNames, EveryNameOfTheRewardAndStoryListsIsInThePackageWithTheKindItsListNeeds) {
  for (const PlannerListNames& row : kPlannerListNames) {
    std::istringstream words(row.names);
    for (std::string name; words >> name;) {
      SCOPED_TRACE(std::string(row.list) + ": " + name);
      switch (row.kind) {
        case K::Chest:
        case K::Crafter:
        case K::Object: {
          const char* const one[] = {name.c_str()};
          test::ExpectObjectsWithSprites(one);
          const WOInfo* wo = FindWOInfo(GetResourceID(name));
          if (wo != nullptr && row.kind != K::Object) {
            const WOType want = row.kind == K::Chest ? WOType::Chest : WOType::Crafter;
            EXPECT_EQ(static_cast<int>(wo->type), static_cast<int>(want));
          }
          break;
        }
        case K::Mob: EXPECT_NE(MOB_INFO(GetResourceID(name)), nullptr); break;
        default: {
          const ItemInfo* item = FindItemInfo(GetResourceID("item/" + name));
          if (item == nullptr) {
            ADD_FAILURE() << "no such item type";
            break;
          }
          EXPECT_EQ(static_cast<int>(item->type), static_cast<int>(PlannerItemType(row.kind)));
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq
