// The fixed lists the loadout pickers choose from.

#include <iterator>

#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/mobs/mobloadouts.h"

namespace tq {

namespace {

constexpr const char* kArmours[] = {
    "item/armour_iron",   "item/armour_gold",   "item/armour_silver", "item/armour_jade",
    "item/armour_kabuki", "item/armour_forest", "item/armour_gloom",  "item/armour_ivory",
};

constexpr const char* kHelmets[] = {
    "item/iron_helmet",     "item/interlocked_helm", "item/plumed_soldiers_helmet", "item/gold_helmet",
    "item/royal_barbute",   "item/lords_helm",       "item/stone_helm",             "item/rhino_helm",
    "item/greater_demon_mask", "item/demon_mask",    "item/horned_kabuki_mask",     "item/kabuto",
    "item/stoneskin_helm",  "item/iron_thorns",
};

// The frog mask stands twice, so it comes twice as often.
constexpr const char* kHats[] = {
    "item/skull_mask",        "item/skull_mask_2",      "item/slave_mask",         "item/slave_mask_2",
    "item/dog_mask",          "item/bird_mask",         "item/owl_mask",           "item/pig_mask",
    "item/cat_mask",          "item/llama_mask",        "item/donkey_mask",        "item/frog_mask",
    "item/captains_hat",      "item/white_turban",      "item/red_turban",         "item/fez",
    "item/pink_kabuki_mask",  "item/mossy_kabuki_mask", "item/horned_kabuki_mask", "item/white_kabuki_mask",
    "item/leaf_hat",          "item/fern_hat",          "item/fern_hat_2",         "item/wicker_hat",
    "item/feathered_hat",     "item/pink_bazaar_hat",   "item/blue_bazaar_hat",    "item/baggy_cap",
    "item/golden_tiara",      "item/tribal_mask_1",     "item/tribal_mask_2",      "item/tribal_mask_3",
    "item/tribal_mask_4",     "item/fire_spirit_mask",  "item/tree_spirit_mask",   "item/forest_spirit_mask",
    "item/salamander_mask",   "item/frog_mask",
};

constexpr const char* kWeapons[] = {
    "item/iron_mace",      "item/flail",         "item/heavy_sword",          "item/longsword",
    "item/frozen_pike",    "item/frosted_chunk_mace", "item/silver_sword",    "item/silver_scythe",
    "item/ornate_silver_sword", "item/silver_halberd", "item/trident",        "item/bone_hammer",
    "item/bone_sword",     "item/dead_trident",  "item/poison_spear",         "item/poison_skull_cracker",
    "item/lords_axe",      "item/ladys_hammer",  "item/rapier",
};

constexpr const char* kTools[] = {
    "item/broom",        "item/guitar",      "item/hatchet",           "item/minipick",   "item/hammer",
    "item/shovel",       "item/pickaxe",     "item/axe",               "item/iron_hammer", "item/iron_gauntlet",
    "item/dagger",       "item/spear",       "item/sword",             "item/pike",       "item/silver_shovel",
    "item/fine_silver_broom", "item/bone_shovel", "item/bone_pick",    "item/bone_rake",  "item/qurial",
    "item/golden_shovel", "item/umbrella",
};

static_assert(std::size(kArmours) == 8);
static_assert(std::size(kHelmets) == 14);
static_assert(std::size(kHats) == 38);
static_assert(std::size(kWeapons) == 19);
static_assert(std::size(kTools) == 22);

template <std::size_t N>
ResourceID PickFrom(Random& random, const char* const (&names)[N]) {
  return GetResourceID(names[random.uniformInt(0, static_cast<int>(N) - 1)]);
}

}  // namespace

ResourceID PickRandomArmour(Random& random) { return PickFrom(random, kArmours); }
ResourceID PickRandomHelmet(Random& random) { return PickFrom(random, kHelmets); }
ResourceID PickRandomHat(Random& random) { return PickFrom(random, kHats); }
ResourceID PickRandomWeapon(Random& random) { return PickFrom(random, kWeapons); }
ResourceID PickRandomTool(Random& random) { return PickFrom(random, kTools); }

}  // namespace tq
