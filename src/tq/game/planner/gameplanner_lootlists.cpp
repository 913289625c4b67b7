// The game's loot as lists: the loose loot pools, the reward weapons, the
// outfits and the supply bundles, and the companions that travel with an
// item. The lists are data (LootItemNames reads the same tables), built into
// reward entries with their draws in list order.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/plantable.h"
#include "tq/game/planner/gameplanner_lootnames.h"

namespace tq {

namespace {

using Kind = LootItemKind;
using Entry = GamePlanner::RewardEntry;
using Entries = GamePlanner::RewardEntries;

// A meanCount drawn from lo..hi when the list is built.
struct Drawn {
  int lo;
  int hi;
};

// One possible entry: an item (its name after "item/"), a block (item null,
// block above 0) or nothing (both unset).
struct Pick {
  const char* item = nullptr;
  Kind kind = Kind::Other;
  std::uint16_t block = 0;
  std::uint8_t layer = 0;
  double mean = 0.0;
  Drawn drawn{0, 0};  // used when hi is above 0
};

// One entry of a list: one of the picks (a draw when there are several),
// made times times, each with its own draws.
struct Slot {
  std::vector<Pick> picks;
  int times = 1;
  Slot(Pick pick) : picks{pick} {}  // NOLINT: a lone pick is a slot
  Slot(std::vector<Pick> oneOf, int repeat) : picks(std::move(oneOf)), times(repeat) {}
};
using List = std::vector<Slot>;

Pick Item(const char* name, Kind kind, double mean = 0.0) { return Pick{name, kind, 0, 0, mean, {0, 0}}; }
Pick Item(const char* name, Kind kind, Drawn drawn) { return Pick{name, kind, 0, 0, 0.0, drawn}; }
Pick Other(const char* name, double mean = 0.0) { return Item(name, Kind::Other, mean); }
Pick Other(const char* name, Drawn drawn) { return Item(name, Kind::Other, drawn); }
Pick Melee(const char* name) { return Item(name, Kind::Melee); }
Pick Ranged(const char* name) { return Item(name, Kind::Ranged); }
Pick Staff(const char* name) { return Item(name, Kind::Staff); }
Pick Wand(const char* name) { return Item(name, Kind::Wand); }
Pick Hat(const char* name) { return Item(name, Kind::Hat); }
Pick Armour(const char* name) { return Item(name, Kind::Armour); }
Pick Shield(const char* name) { return Item(name, Kind::Shield); }
Pick Block(std::uint16_t block, double mean) { return Pick{nullptr, Kind::Other, block, 0, mean, {0, 0}}; }
Pick Block(std::uint16_t block, std::uint8_t layer, Drawn drawn) {
  return Pick{nullptr, Kind::Other, block, layer, 0.0, drawn};
}
Pick Nothing() { return Pick{}; }
Slot OneOf(std::vector<Pick> picks, int times = 1) { return Slot(std::move(picks), times); }
Slot Times(int times, Pick pick) { return Slot({pick}, times); }

Entry MakeEntry(const Pick& pick, double mean) {
  Entry entry;
  entry.meanCount = mean;
  if (pick.item != nullptr) {
    entry.item = RegionWOItem(GetResourceID(std::string("item/") + pick.item));
  } else if (pick.block > 0) {
    entry.item = RegionWOItem(pick.block);
    entry.item.layer = pick.layer;
  } else {
    entry.item.kind = 0;  // an empty slot
  }
  return entry;
}

// The list's entries, drawing in entry order: the pick, then the count.
Entries Build(Random& random, const List& list) {
  Entries entries;
  for (const Slot& slot : list) {
    for (int n = 0; n < slot.times; ++n) {
      const Pick& pick = random.pick(slot.picks);
      const double mean = pick.drawn.hi > 0 ? random.uniformInt(pick.drawn.lo, pick.drawn.hi) : pick.mean;
      entries.push_back(MakeEntry(pick, mean));
    }
  }
  return entries;
}

// ---- the loose loot pools ----

const List& Trinkets() {
  static const List list = {OneOf({Other("bell"), Melee("cane"), Other("rope")}),
                            OneOf({Other("small_wicker_basket"), Hat("smorkin_pipe")})};
  return list;
}

const List& Blocks() {
  static const List list = [] {
    List blocks;
    for (const std::uint16_t id : {66, 81, 93, 128, 130, 158, 219, 225, 252, 256, 257}) blocks.push_back(Block(id, 8));
    return blocks;
  }();
  return list;
}

const List& MaterialBase() {
  static const List list = {OneOf({Other("leaf", 2), Other("pebbles", 4), Other("wire", 4)})};
  return list;
}

// Bone, iron, gold, silver.
const List& MaterialFamily(int family) {
  static const List families[4] = {
      {Other("bone", 4), Other("frog_egg", 4), Other("hair", 4), Other("mothwing", 4), Other("salt", 4),
       Other("skull", 4)},
      {Other("coal", 4), Other("fur", 4), Other("hide", 4), Other("iron_ingot", 3), Other("iron_raw", 4),
       Other("sharpstone", 4)},
      {Other("gold_ingot", 3), Other("gold_raw", 4), Other("oil", 4), Other("weed", 4)},
      {Other("silver_ingot", 3), Other("silver_raw", 4), Other("stone_raw", 4), Other("snail", 4),
       Other("thread", 4)},
  };
  return families[family];
}

const List& MaterialTail() {
  static const List list = {Other("coin", 4), Other("lumber", 6), Other("sugar", 4)};
  return list;
}

const List& FoodSet(int set) {
  static const List sets[3] = {
      {Other("fish_1", 2), Other("fruit_green", 2), Other("fruit_yellow", 2)},
      {Other("fish_2", 2), Other("fruit_purple", 2), Other("fruit_green", 2), Nothing()},
      {Other("grot_leg_cooked", 2), Other("fruit_red", 2), Other("fruit_purple", 2), Nothing()},
  };
  return sets[set];
}

// Each a pair drawn by one u: the first below 0.5.
const List& ProvisionPairs() {
  static const List list = {Other("pie"), Other("toffee_apple"), Other("potion_juice"), Other("potion_juice_2")};
  return list;
}

const List& ProvisionTail() {
  static const List list = {Other("potion_heal"), Other("potion_mead"), Other("potion_haste"), Other("potion_light"),
                            Other("potion_uncurse")};
  return list;
}

const List& Ammunition() {
  static const List list = {Other("arrow", 8), Other("torch")};
  return list;
}

const List& Gadgets() {
  static const List list = {Other("bridge"),  Other("bucket", 2),  Other("map"),     Other("mechanism"),
                            Other("spyglass", 2), Other("compass"), Other("clock")};
  return list;
}

const List& Tools() {
  static const List list = {
      Melee("broom"),          Melee("paddlesword"),    Melee("mallet"),         Melee("net"),
      Melee("guitar"),         Melee("umbrella"),       Melee("scythe"),         Melee("digstick"),
      Melee("hatchet"),        Melee("minipick"),       Melee("hammer"),         Melee("shovel"),
      Melee("pickaxe"),        Melee("axe"),            Melee("iron_hammer"),    Melee("iron_gauntlet"),
      Melee("dagger"),         Melee("spear"),          Melee("sword"),          Melee("pike"),
      Melee("silver_shovel"),  Melee("silver_pickaxe"), Melee("silver_scythe"),  Melee("fine_silver_broom"),
      Melee("bone_shovel"),    Melee("bone_pick"),      Melee("bone_hammer"),    Melee("bone_rake"),
      Melee("qurial"),         Melee("golden_pick"),    Melee("golden_shovel"),  Melee("royal_longbroom"),
      Ranged("slingshot"),     Ranged("crossbow"),      Melee("glass_sword"),    Melee("glass_hammer"),
      Staff("woven_staff"),    Staff("eclipse_staff"),  Staff("blunt_staff"),    Staff("thorn_staff"),
  };
  return list;
}

const List& LightArmour() {
  static const List list = {
      Armour("armour_light_rags"),           Armour("armour_light_rags_brown"),
      Armour("armour_light_rags_yellow"),    Armour("armour_light_white_cloth"),
      Armour("armour_light_rags_white"),     Armour("armour_light_green_cloth"),
      Armour("armour_light_light_blue_cloth"), Armour("armour_light_dark_blue_cloth"),
      Armour("armour_light_tunic_green"),
  };
  return list;
}

// All of them; a game keeps six after a shuffle.
const List& Hats() {
  static const List list = [] {
    List hats;
    for (const char* name :
         {"iron_helmet",       "gold_helmet",       "stone_helm",         "skull_mask",       "skull_mask_2",
          "slave_mask",        "slave_mask_2",      "captains_hat",       "white_turban",     "red_turban",
          "fez",               "hachimaki",         "leaf_hat",           "fern_hat",         "fern_hat_2",
          "snail_hat",         "wicker_hat",        "feathered_hat",      "enchanters_hat",   "dark_glasses",
          "round_glasses",     "sun_glasses",       "wire_glasses",       "greater_demon_mask", "demon_mask",
          "lesser_demon_mask", "pink_kabuki_mask",  "mossy_kabuki_mask",  "horned_kabuki_mask", "greater_imp_mask",
          "imp_mask",          "lesser_imp_mask",   "tribal_mask_1",      "tribal_mask_2",    "tribal_mask_3",
          "tribal_mask_4",     "dog_mask",          "bird_mask",          "owl_mask",         "pig_mask",
          "cat_mask",          "llama_mask",        "donkey_mask",        "lesser_melon_helm", "melon_helm",
          "greater_melon_helm", "frog_mask",        "salamander_mask",    "pineapple_helm"}) {
      hats.push_back(Hat(name));
    }
    return hats;
  }();
  return list;
}

const List& GreatItems() {
  static const List list = {
      Armour("armour_batsuit"),    Armour("armour_sinister_cloak"), Armour("armour_light_uranium"),
      Armour("armour_iron_clunker"), Melee("banishment_blade"),     Melee("heros_hammer"),
      Melee("blade_of_makers"),    Melee("shock_dagger"),           Hat("kabuto"),
      Hat("stoneskin_helm"),       Hat("iron_thorns"),              Hat("fat_cat_mask"),
      Armour("armour_light_gi"),   Armour("armour_iron_clunker"),   Armour("armour_gold_regalia"),
      Ranged("pistol"),            Other("potion_frenzy"),
  };
  return list;
}

const List& Oddities() {
  static const List list = {
      Melee("rapier"),           Ranged("bubble_gun"),       Melee("quennis_axe"),
      Melee("jorrets_shovel"),   Melee("pathetic_trident"),  Armour("armour_light_rags_dirty"),
      Hat("tangleweed_pipe"),    Other("toffee_apple_radioactive", 3),
  };
  return list;
}

// Under a rock moon, the cheap pool's stone; under a treasure moon, the
// normal pool's coins; the great pool's crystals.
const List& PoolExtras() {
  static const List list = {Other("pebbles", 4), Other("stone_raw", 4), Other("coin"), Other("crystal")};
  return list;
}

// ---- reward weapons, outfits and bundles ----

const List& RewardWeapons() {
  static const List list = {
      Melee("heavy_sword"),     Melee("iron_mace"),        Melee("longsword"),        Melee("silver_halberd"),
      Melee("silver_scythe"),   Melee("silver_hammer"),    Melee("ornate_silver_sword"), Melee("skull_cracker"),
      Melee("flayer"),          Melee("jagged_hatchet"),   Melee("kingsword"),        Melee("lords_axe"),
      Melee("banishment_blade"), Melee("heros_hammer"),    Melee("sharp_sword"),      Melee("sharp_scythe"),
      Melee("sharp_knife"),     Melee("sharp_mace"),       Melee("sharp_pike"),       Melee("glowing_sword"),
      Melee("glowing_shovel"),  Melee("glowing_trident"),  Melee("glowing_shovel_2"), Ranged("pistol"),
      Ranged("glowing_crossbow"), Ranged("royal_crossbow"), Ranged("world_eater"),     Staff("ember_staff"),
      Staff("woven_staff"),     Staff("eclipse_staff"),    Staff("blunt_staff"),      Staff("thorn_staff"),
      Staff("earth_staff"),     Staff("light_staff"),      Staff("snow_staff"),       Staff("fish_staff"),
      Staff("heal_staff"),      Staff("comet_staff"),      Wand("fire_wand"),         Wand("poison_wand"),
      Wand("ice_wand"),         Wand("polymorph_wand"),    Wand("teleport_wand"),     Wand("frog_wand"),
  };
  return list;
}

const List& GiantWeapons() {
  static const List list = {Melee("giant_pickaxe"), Melee("giant_shovel"), Melee("giant_axe"), Melee("giant_sword"),
                            Melee("giant_mace")};
  return list;
}

const List& IceWeapons() {
  static const List list = {Melee("frosted_chunk_mace"), Melee("frosted_greatblade"), Melee("arctic_gigaton"),
                            Melee("ice_spear"), Wand("ice_wand")};
  return list;
}

const List& SpecialWeapons() {
  static const List list = {Melee("lords_axe"),    Ranged("royal_crossbow"), Ranged("world_eater"),
                            Staff("comet_staff"),  Wand("polymorph_wand"),   Wand("teleport_wand")};
  return list;
}

const Drawn kCoins{3, 8};

const std::vector<List>& Outfits() {
  static const std::vector<List> outfits = {
      // gold knight
      {Armour("armour_gold"), OneOf({Hat("gold_helmet"), Hat("royal_barbute"), Hat("golden_tiara"), Nothing()}),
       OneOf({Shield("shield_gold"), Shield("shield_gold_2"), Nothing()}),
       OneOf({Melee("royal_sword"), Melee("lords_axe"), Ranged("royal_crossbow")}), Other("coin", kCoins)},
      // iron knight
      {Armour("armour_iron"), OneOf({Hat("iron_helmet"), Hat("plumed_soldiers_helmet"), Hat("mossy_helmet")}),
       OneOf({Shield("shield_iron"), Shield("shield_wooden"), Shield("shield_iron_interlock")}),
       OneOf({Melee("heavy_sword"), Melee("sword"), Melee("iron_mace")}), Other("coin", kCoins)},
      // silver knight
      {Armour("armour_silver"), OneOf({Melee("silver_sword"), Melee("silver_halberd"), Melee("trident")}),
       Other("coin", kCoins)},
      // treasure
      {Melee("qurial"), Other("coin", kCoins), Other("gold_ingot", Drawn{1, 3}), Other("coin", kCoins),
       Other("gold_ingot", Drawn{1, 3}), Other("coin", kCoins), Other("gold_ingot", Drawn{1, 3}),
       Other("coin", kCoins)},
      // mage
      {Armour("armour_light_purple_cloth"), Hat("enchanters_hat"), Wand("fire_wand"), Wand("poison_wand"),
       Wand("ice_wand")},
      // frost
      {Armour("armour_light_sky"), Melee("frozen_spear"), Other("potion_uncurse")},
      // rogue
      {Armour("armour_light_rogue"), Shield("shield_wooden"), OneOf({Melee("spear"), Melee("pike")})},
      // leather
      {Armour("armour_leather_hard"),
       OneOf({Hat("crazy_mask"), Hat("skull_mask"), Hat("snail_hat"), Hat("tree_spirit_mask"), Hat("lesser_imp_mask")}),
       OneOf({Shield("shield_wooden"), Nothing()}),
       OneOf({Melee("poison_skull_cracker"), Melee("dungeon_axe"), Melee("hollow_knife")})},
      // ranger
      {Armour("armour_ranger"), OneOf({Hat("mossy_kabuki_mask"), Hat("forest_spirit_mask")}),
       OneOf({Ranged("crossbow"), Ranged("crossbow"), Ranged("thorned_crossbow")}), Other("arrow", Drawn{6, 18})},
      // moon
      {Armour("armour_light_moon"), Shield("shield_wooden"), Staff("light_staff"), Melee("chilled_dagger")},
      // crossbow
      {Ranged("crossbow"), Times(11, Other("arrow", 3))},
  };
  return outfits;
}

struct BundleSpec {
  int maxGroup;  // the group is drawn from 0..maxGroup
  List list;
};

constexpr Drawn kFew{1, 3};
constexpr Drawn kSome{6, 10};
constexpr Drawn kBlocks{10, 22};
constexpr Drawn kWalls{26, 36};

const std::vector<BundleSpec>& Bundles() {
  static const std::vector<BundleSpec> bundles = {
      {1,
       {Block(257, 0, kBlocks), Block(252, 0, kBlocks), Block(128, 0, kBlocks), Block(69, 1, kWalls),
        Block(71, 1, kWalls)}},
      {1, {Block(81, 0, kBlocks), Block(88, 0, kBlocks), Block(93, 0, kBlocks), Block(128, 0, kBlocks), Block(12, 1, kWalls)}},
      {1, {Block(219, 0, kBlocks), Block(225, 0, kBlocks), Block(226, 0, kBlocks), Block(56, 1, kWalls)}},
      {2, {Other("torch", kSome), Other("torch", kFew), Other("coal", kFew)}},
      {1, {OneOf({Melee("digstick"), Melee("mallet"), Melee("hatchet"), Melee("minipick"), Melee("hammer")}, 3)}},
      {2, {Times(4, Other("lumber", kSome))}},
      {2, {Times(4, Other("bone", kSome))}},
      {1, {Times(3, Other("mothwing", kSome)), Other("giant_feather"), Times(4, Other("mothwing", kSome))}},
      {1, {Other("iron_ingot", kSome), Other("gold_ingot", kSome), Other("silver_ingot", kSome), Other("coal", kSome)}},
      {1, {Times(8, Other("coin", kFew))}},
      {2, {Times(4, Other("arrow", kSome))}},
      {2, {Times(4, Other("pebbles", kSome))}},
      {2, {Hat("smorkin_pipe"), Melee("cane"), Other("book"), Other("paper"), Hat("round_glasses")}},
      {2, {Times(8, Other("salt", kFew))}},
      {2, {Times(8, Other("oil", kFew))}},
      {2,
       {Block(206, 0, kFew), Other("leaf"), Other("leaf"), Block(206, 0, kBlocks), Block(206, 0, kFew),
        Block(206, 0, kSome), Other("leaf"), Other("web", kSome), Other("bell"), Block(206, 0, kSome),
        Other("leaf", kFew), Block(206, 0, kSome)}},
      {2, {Times(4, Block(128, 0, kSome))}},
  };
  return bundles;
}

struct Companion {
  Pick item;
  Pick companion;
  int count;
};

const std::vector<Companion>& Companions() {
  static const std::vector<Companion> companions = {
      {Armour("armour_light_gi"), Hat("hachimaki"), 1},
      {Armour("armour_batsuit"), Hat("owl_mask"), 1},
      {Armour("armour_gold_regalia"), Hat("golden_tiara"), 1},
      {Ranged("pistol"), Other("bullet"), 16},
      {Ranged("crossbow"), Other("arrow"), 16},
      {Ranged("royal_crossbow"), Other("arrow"), 16},
      {Ranged("thorned_crossbow"), Other("arrow"), 16},
      {Ranged("glowing_crossbow"), Other("arrow"), 16},
  };
  return companions;
}

int CountMoons(const std::list<Region>& regions, int moonType) {
  return static_cast<int>(
      std::count_if(regions.begin(), regions.end(), [moonType](const Region& r) { return r.moonType == moonType; }));
}

void AppendCopies(Entries& to, const Entries& from, int times = 1) {
  for (int n = 0; n < times; ++n) to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void GamePlanner::buildLootPools(RewardEntries& cheap, RewardEntries& normal, RewardEntries& great) {
  const int treasureMoons = CountMoons(mRegions, 15);
  const int rockMoons = CountMoons(mRegions, 16);

  // More loot in bigger games and under a treasure moon.
  const double base = (treasureMoons > 0 ? 0.84 : 0.7) * 1.4;
  const double r = std::clamp(static_cast<double>(mRegions.size()) / 20.0, 0.0, 2.0);
  const double s = std::clamp(r - 1.0, -0.25, 0.5);
  const double f = (1.0 + 1.3 * s) * base;
  const int c16 = CeilToInt(16.0 * f);
  const int c12 = CeilToInt(12.0 * f);
  const int c8 = CeilToInt(8.0 * f);

  const int greatCount = isGentleCharacter() ? mRandom.uniformInt(1, 3) : mRandom.uniformInt(1, 2);

  const Entries trinkets = Build(mRandom, Trinkets());
  const Entries blocks = Build(mRandom, Blocks());

  Entries materials = Build(mRandom, MaterialBase());
  int family = mRandom.uniformInt(0, 3);
  // The plan's materials pull the family their way; a later pull can win
  // over an earlier one.
  const auto nudge = [&](int code, int towards) {
    if (family == towards || !planHasTag(code)) return;
    if (mRandom.uniform() < 0.33) family = towards;
  };
  nudge(kPlanTagBone, 0);
  nudge(kPlanTagIron, 1);
  nudge(kPlanTagGold, 2);
  nudge(kPlanTagSilver, 3);
  AppendCopies(materials, Build(mRandom, MaterialFamily(family)));
  AppendCopies(materials, Build(mRandom, MaterialTail()));

  Entries provisions = Build(mRandom, FoodSet(mRandom.uniformInt(0, 2)));
  const Entries pairs = Build(mRandom, ProvisionPairs());
  provisions.push_back(pairs[mRandom.uniform() < 0.5 ? 0 : 1]);
  provisions.push_back(pairs[mRandom.uniform() < 0.5 ? 2 : 3]);
  AppendCopies(provisions, Build(mRandom, ProvisionTail()));

  const Entries ammunition = Build(mRandom, Ammunition());
  const Entries gadgets = Build(mRandom, Gadgets());
  const Entries tools = Build(mRandom, Tools());
  const Entries lightArmour = Build(mRandom, LightArmour());
  Entries hats = Build(mRandom, Hats());
  mRandom.shuffle(hats);
  hats.resize(6);
  const Entries greatItems = Build(mRandom, GreatItems());
  const Entries oddities = Build(mRandom, Oddities());
  const Entries extras = Build(mRandom, PoolExtras());

  Entries mixed = trinkets;
  AppendCopies(mixed, blocks);

  const auto drawFrom = [this](RewardEntries& pool, int times, const std::vector<const Entries*>& lists) {
    for (int n = 0; n < times; ++n) {
      const Entries& list = *lists[static_cast<std::size_t>(mRandom.uniformInt(0, static_cast<int>(lists.size()) - 1))];
      pool.push_back(list[static_cast<std::size_t>(mRandom.uniformInt(0, static_cast<int>(list.size()) - 1))]);
    }
  };

  // Provisions twice, so twice as likely.
  drawFrom(cheap, c16, {&mixed, &materials, &provisions, &provisions});
  if (rockMoons > 0) {
    for (int n = 0; n < c16 / 4; ++n) cheap.push_back(extras[mRandom.uniformInt(0, 1) == 0 ? 0 : 1]);
  }

  drawFrom(normal, c12, {&materials, &blocks, &provisions, &ammunition, &tools, &lightArmour, &hats});
  if (treasureMoons > 0) {
    for (int n = 0; n < c16 / 6; ++n) normal.push_back(extras[2]);
  }

  drawFrom(great, c8, {&materials, &ammunition, &gadgets, &tools, &lightArmour, &hats});
  // At most half of each list.
  for (int n = 0; n < std::min(greatCount, 8); ++n) great.push_back(greatItems[mRandom.uniformInt(0, 16)]);
  const int oddityCount = std::min(mRandom.uniformInt(0, 1), 4);
  for (int n = 0; n < oddityCount; ++n) great.push_back(oddities[mRandom.uniformInt(0, 7)]);
  const int crystals = mRandom.uniformInt(2, 3);
  for (int n = 0; n < crystals; ++n) great.push_back(extras[3]);
}

std::vector<RegionWOItem> GamePlanner::companionItems(const RegionWOItem& item) {
  if (item.kind != 2) return {};
  for (const Companion& c : Companions()) {
    if (item.item != MakeEntry(c.item, 0.0).item.item) continue;
    RegionWOItem companion = MakeEntry(c.companion, 0.0).item;
    companion.count = c.count;
    return {companion};
  }
  return {};
}

GamePlanner::RewardEntries GamePlanner::makeWeaponList() {
  Entries weapons = Build(mRandom, RewardWeapons());
  // Under a giant or ice moon the set comes twice; otherwise once by chance.
  const auto addSet = [&](int moonType, const List& set) {
    if (CountMoons(mRegions, moonType) > 0) {
      AppendCopies(weapons, Build(mRandom, set), 2);
    } else if (mRandom.uniform() < 0.5) {
      AppendCopies(weapons, Build(mRandom, set));
    }
  };
  addSet(9, GiantWeapons());
  addSet(11, IceWeapons());
  return weapons;
}

GamePlanner::RewardEntries GamePlanner::makeSpecialWeaponList() const {
  Random none;  // the list draws nothing
  return Build(none, SpecialWeapons());
}

std::vector<GamePlanner::RewardEntries> GamePlanner::makeArmourSets() {
  std::vector<Entries> sets;
  for (const List& outfit : Outfits()) sets.push_back(Build(mRandom, outfit));

  int count = 0;
  if (mRandom.uniform() < 0.75) count = mRandom.uniformInt(0, 2) == 2 ? 2 : 1;
  if (isGentleCharacter()) ++count;

  mRandom.shuffle(sets);
  std::vector<Entries> chosen;
  for (int n = 0; n < count; ++n) {
    const Entries& set = sets[static_cast<std::size_t>(n)];
    if (mRandom.uniform() < 0.4) {
      const auto half = set.begin() + static_cast<std::ptrdiff_t>(set.size() / 2);
      chosen.emplace_back(set.begin(), half);
      chosen.emplace_back(half, set.end());
    } else {
      chosen.push_back(set);
    }
  }
  return chosen;
}

std::vector<GamePlanner::SupplyBundle> GamePlanner::makeSupplyBundles() {
  std::vector<SupplyBundle> bundles;
  for (const BundleSpec& spec : Bundles()) {
    SupplyBundle bundle;
    bundle.group = mRandom.uniformInt(0, spec.maxGroup);
    bundle.entries = Build(mRandom, spec.list);
    bundles.push_back(std::move(bundle));
  }
  int keep = mRandom.uniformInt(1, std::min(static_cast<int>(bundles.size()) - 1, 3));
  if (isGentleCharacter()) ++keep;
  mRandom.shuffle(bundles);
  bundles.resize(static_cast<std::size_t>(keep));
  return bundles;
}

std::vector<LootItemName> LootItemNames() {
  std::vector<LootItemName> names;
  const auto add = [&names](const std::string& what, const List& list) {
    for (const Slot& slot : list) {
      for (const Pick& pick : slot.picks) {
        if (pick.item != nullptr) names.push_back({what, std::string("item/") + pick.item, pick.kind});
      }
    }
  };
  add("trinkets", Trinkets());
  add("materials", MaterialBase());
  for (int family = 0; family < 4; ++family) add("materials", MaterialFamily(family));
  add("materials", MaterialTail());
  for (int set = 0; set < 3; ++set) add("provisions", FoodSet(set));
  add("provisions", ProvisionPairs());
  add("provisions", ProvisionTail());
  add("ammunition", Ammunition());
  add("gadgets", Gadgets());
  add("tools", Tools());
  add("light armour", LightArmour());
  add("hats", Hats());
  add("great items", GreatItems());
  add("oddities", Oddities());
  add("pool extras", PoolExtras());
  add("reward weapons", RewardWeapons());
  add("giant weapons", GiantWeapons());
  add("ice weapons", IceWeapons());
  add("special weapons", SpecialWeapons());
  for (std::size_t n = 0; n < Outfits().size(); ++n) add("armour set " + std::to_string(n + 1), Outfits()[n]);
  for (std::size_t n = 0; n < Bundles().size(); ++n) add("supply bundle " + std::to_string(n + 1), Bundles()[n].list);
  for (const Companion& c : Companions()) {
    names.push_back({"companions", std::string("item/") + c.item.item, c.item.kind});
    names.push_back({"companions", std::string("item/") + c.companion.item, c.companion.kind});
  }
  return names;
}

}  // namespace tq
