// The loot lists: the three pools by game size and moons, companions, the
// reward weapons, the outfits and their splits, the supply bundles, and the
// names the lists use.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "game/random_steps.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/planner/gameplanner_lootnames.h"

namespace tq::test {
namespace {

using RT = RegionType;
using Entries = GamePlanner::RewardEntries;

std::string LootName(const GamePlanner::RewardEntry& entry) {
  if (entry.item.kind == 0) return "<empty>";
  if (entry.item.kind == 1) return "block " + std::to_string(entry.item.block);
  return GetResourceName(entry.item.item);
}

// The names of one list of LootItemNames.
std::set<std::string> NamesOfList(const std::string& list) {
  std::set<std::string> names;
  for (const LootItemName& name : LootItemNames()) {
    if (name.list == list) names.insert(name.item);
  }
  return names;
}

// A game of count forests; the first ones under a moon.
std::vector<RT> Forests(int count) { return std::vector<RT>(static_cast<std::size_t>(count), RT::ForestNew); }

GameSeed LootSeed(std::uint32_t number, int character = 0) { return PlannerSeed(number, GameMode::Test, character); }

void UnderMoon(PlanFixture& f, int moonType, int moons) {
  for (int k = 0; k < moons; ++k) f.region(k).moonType = moonType;
}

TEST(LootPools, DrawCountsGrowWithTheGameAndUnderATreasureMoon) {
  struct Case {
    int regions;
    int moonType;
    int cheap, normal, great;  // draws from the lists
    int rockExtras, coins;
  };
  const Case cases[] = {
      {20, 0, 16, 12, 8, 0, 0},  {15, 0, 11, 8, 6, 0, 0},   {8, 0, 11, 8, 6, 0, 0},
      {30, 0, 26, 20, 13, 0, 0}, {45, 0, 26, 20, 13, 0, 0}, {30, 15, 32, 24, 16, 0, 5},
      {20, 16, 16, 12, 8, 4, 0}, {15, 16, 11, 8, 6, 2, 0},
  };
  const ResourceID crystal = GetResourceID("item/crystal");
  const std::set<std::string> greatItems = NamesOfList("great items");
  const std::set<std::string> oddities = NamesOfList("oddities");
  for (const Case& c : cases) {
    for (std::uint32_t number = 1; number <= 20; ++number) {
      SCOPED_TRACE(testing::Message() << c.regions << " regions, moon " << c.moonType << ", seed " << number);
      PlanFixture f(Forests(c.regions), LootSeed(number));
      UnderMoon(f, c.moonType, 1);
      Entries cheap, normal, great;
      f.planner.buildLootPools(cheap, normal, great);
      ASSERT_EQ(cheap.size(), static_cast<std::size_t>(c.cheap + c.rockExtras));
      for (std::size_t k = static_cast<std::size_t>(c.cheap); k < cheap.size(); ++k) {
        const std::string name = LootName(cheap[k]);
        EXPECT_TRUE(name == "item/pebbles" || name == "item/stone_raw") << name;
        EXPECT_EQ(cheap[k].meanCount, 4.0);
      }
      ASSERT_EQ(normal.size(), static_cast<std::size_t>(c.normal + c.coins));
      for (std::size_t k = static_cast<std::size_t>(c.normal); k < normal.size(); ++k) {
        EXPECT_EQ(LootName(normal[k]), "item/coin");
        EXPECT_EQ(normal[k].meanCount, 0.0);
      }
      // Then one or two great items, at most one oddity and two or three
      // crystals.
      std::size_t k = static_cast<std::size_t>(c.great);
      int picked = 0, odd = 0, crystals = 0;
      for (; k < great.size() && greatItems.count(LootName(great[k])); ++k) ++picked;
      for (; k < great.size() && oddities.count(LootName(great[k])); ++k) ++odd;
      for (; k < great.size() && great[k].item.item == crystal; ++k) ++crystals;
      EXPECT_EQ(k, great.size());
      EXPECT_GE(picked, 1);
      EXPECT_LE(picked, 2);
      EXPECT_LE(odd, 1);
      EXPECT_GE(crystals, 2);
      EXPECT_LE(crystals, 3);
    }
  }
}

TEST(LootPools, CheapLootIsHalfProvisionsAndCanHoldBlocksAndEmptySlots) {
  const std::set<std::string> provisions = NamesOfList("provisions");
  int total = 0, fromProvisions = 0, blocks = 0, empty = 0;
  std::set<int> gentlePicks;
  for (std::uint32_t number = 1; number <= 150; ++number) {
    PlanFixture f(Forests(20), LootSeed(number));
    Entries cheap, normal, great;
    f.planner.buildLootPools(cheap, normal, great);
    for (const auto& entry : cheap) {
      ++total;
      if (entry.item.kind == 0) {
        ++empty;
        EXPECT_EQ(entry.meanCount, 0.0);
      } else if (entry.item.kind == 1) {
        ++blocks;
        EXPECT_EQ(entry.meanCount, 8.0);
        EXPECT_EQ(entry.item.layer, 0);
      }
      if (entry.item.kind != 1 && (entry.item.kind == 0 || provisions.count(LootName(entry)))) ++fromProvisions;
    }
    // A gentle character finds up to three great items.
    PlanFixture g(Forests(20), LootSeed(number, 32));
    Entries c2, n2, g2;
    g.planner.buildLootPools(c2, n2, g2);
    const std::set<std::string> greatItems = NamesOfList("great items");
    gentlePicks.insert(static_cast<int>(std::count_if(g2.begin() + 8, g2.end(), [&](const auto& e) {
      return greatItems.count(LootName(e)) != 0;
    })));
  }
  EXPECT_NEAR(static_cast<double>(fromProvisions) / total, 0.5, 0.06);
  EXPECT_GT(blocks, 0);
  EXPECT_GT(empty, 0);
  EXPECT_EQ(gentlePicks, (std::set<int>{1, 2, 3}));
}

TEST(LootPools, TheMaterialsLeanTowardsThePlansMetal) {
  // The material families each pool can show; a bone plan nudges the drawn
  // family once, and never away from bone.
  const std::map<std::string, int> family = {{"item/bone", 0},       {"item/hair", 0},      {"item/coal", 1},
                                             {"item/iron_raw", 1},   {"item/gold_raw", 2},  {"item/weed", 2},
                                             {"item/silver_raw", 3}, {"item/thread", 3}};
  int nudged = 0;
  for (std::uint32_t number = 1; number <= 200; ++number) {
    PlanFixture f(Forests(20), LootSeed(number));
    f.planner.mPlan.tags = {8};
    // The draws before the family: great-item count, trinkets, base entry.
    Random replay = f.planner.mRandom;
    replay.uniformInt(1, 2);
    replay.uniformInt(0, 2);
    replay.uniformInt(0, 1);
    replay.uniformInt(0, 2);
    const int drawn = replay.uniformInt(0, 3);
    const int expected = drawn != 0 && replay.uniform() < 0.33 ? 0 : drawn;
    nudged += expected != drawn ? 1 : 0;
    Entries cheap, normal, great;
    f.planner.buildLootPools(cheap, normal, great);
    for (const Entries* pool : {&cheap, &normal, &great}) {
      for (const auto& entry : *pool) {
        const auto it = family.find(LootName(entry));
        if (it != family.end()) {
          EXPECT_EQ(it->second, expected) << number << " " << it->first;
        }
      }
    }
  }
  EXPECT_GT(nudged, 20);
}

TEST(LootCompanions, AmmunitionForGunsAndCrossbowsHeadgearForThreeOutfits) {
  struct Case {
    const char* item;
    const char* companion;  // null for none
    int count;
  };
  const Case cases[] = {
      {"item/pistol", "item/bullet", 16},
      {"item/crossbow", "item/arrow", 16},
      {"item/royal_crossbow", "item/arrow", 16},
      {"item/thorned_crossbow", "item/arrow", 16},
      {"item/glowing_crossbow", "item/arrow", 16},
      {"item/armour_light_gi", "item/hachimaki", 1},
      {"item/armour_batsuit", "item/owl_mask", 1},
      {"item/armour_gold_regalia", "item/golden_tiara", 1},
      {"item/sword", nullptr, 0},
      {"item/arrow", nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::vector<RegionWOItem> companions = GamePlanner::companionItems(RegionWOItem(GetResourceID(c.item), 3));
    if (c.companion == nullptr) {
      EXPECT_TRUE(companions.empty()) << c.item;
      continue;
    }
    ASSERT_EQ(companions.size(), 1u) << c.item;
    EXPECT_EQ(companions[0].kind, 2);
    EXPECT_EQ(companions[0].item, GetResourceID(c.companion)) << c.item;
    EXPECT_EQ(companions[0].count, c.count) << c.item;
  }
  // Only items have companions: a block that happens to carry a pistol's id
  // has none.
  RegionWOItem block(static_cast<std::uint16_t>(81));
  block.item = GetResourceID("item/pistol");
  EXPECT_TRUE(GamePlanner::companionItems(block).empty());
}

TEST(LootWeapons, GiantAndIceWeaponsComeTwiceUnderTheirMoonsElseByChance) {
  struct Case {
    int giantMoons, iceMoons;
    int draws;  // the chance draws made
  };
  for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 1}, Case{0, 1, 1}, Case{2, 1, 0}}) {
    std::set<std::size_t> sizes;
    for (std::uint32_t number = 1; number <= 40; ++number) {
      PlanFixture f(Forests(6), LootSeed(number));
      for (int k = 0; k < c.giantMoons; ++k) f.region(k).moonType = 9;
      for (int k = 0; k < c.iceMoons; ++k) f.region(3 + k).moonType = 11;
      const Random before = f.planner.mRandom;
      const Entries weapons = f.planner.makeWeaponList();
      EXPECT_EQ(StepsBetween(before, f.planner.mRandom), c.draws);
      sizes.insert(weapons.size());
      ASSERT_GE(weapons.size(), 44u);
      EXPECT_EQ(LootName(weapons[0]), "item/heavy_sword");
      EXPECT_EQ(LootName(weapons[43]), "item/frog_wand");
      std::map<std::string, int> counts;
      for (const auto& w : weapons) {
        EXPECT_EQ(w.item.kind, 2);
        EXPECT_EQ(w.meanCount, 0.0);
        ++counts[LootName(w)];
      }
      if (c.giantMoons > 0) {
        EXPECT_EQ(counts["item/giant_mace"], 2);
      }
      if (c.iceMoons > 0) {
        EXPECT_EQ(counts["item/frosted_greatblade"], 2);
      }
    }
    const std::set<std::size_t> expected = c.draws == 2   ? std::set<std::size_t>{44, 49, 54}
                                           : c.draws == 1 ? std::set<std::size_t>{54, 59}
                                                          : std::set<std::size_t>{64};
    EXPECT_EQ(sizes, expected) << c.giantMoons << " " << c.iceMoons;
  }

  PlanFixture f(Forests(3), LootSeed(1));
  const Random before = f.planner.mRandom;
  std::vector<std::string> special;
  for (const auto& w : f.planner.makeSpecialWeaponList()) special.push_back(LootName(w));
  EXPECT_EQ(special, (std::vector<std::string>{"item/lords_axe", "item/royal_crossbow", "item/world_eater",
                                               "item/comet_staff", "item/polymorph_wand", "item/teleport_wand"}));
  EXPECT_EQ(StepsBetween(before, f.planner.mRandom), 0);
}

TEST(LootOutfits, NoneAQuarterOfTheTimeAtLeastOneWhenGentleAndSplitsAtTheMiddle) {
  int none = 0;
  const int games = 400;
  bool goldHalves = false, crossbowHalves = false, emptyHelmet = false;
  for (std::uint32_t number = 1; number <= games; ++number) {
    for (const int character : {0, 40}) {
      PlanFixture f(Forests(3), LootSeed(number, character));
      const std::vector<Entries> sets = f.planner.makeArmourSets();
      if (character == 40) {
        EXPECT_GE(sets.size(), 1u);
      } else if (sets.empty()) {
        ++none;
      }
      EXPECT_LE(sets.size(), character == 40 ? 6u : 4u);
      for (std::size_t k = 0; k < sets.size(); ++k) {
        const Entries& set = sets[k];
        ASSERT_FALSE(set.empty());
        if (LootName(set[0]) == "item/armour_gold") {
          if (set[1].item.kind == 0) emptyHelmet = true;
          // Armour and helmet, then shield, weapon and coins.
          if (set.size() == 2 && k + 1 < sets.size()) {
            const Entries& rest = sets[k + 1];
            EXPECT_EQ(rest.size(), 3u);
            EXPECT_EQ(LootName(rest.back()), "item/coin");
            EXPECT_GE(rest.back().meanCount, 3.0);
            EXPECT_LE(rest.back().meanCount, 8.0);
            goldHalves = true;
          }
        }
        if (LootName(set[0]) == "item/crossbow" && set.size() == 6) {
          ASSERT_LT(k + 1, sets.size());
          EXPECT_EQ(sets[k + 1].size(), 6u);
          for (const Entries* half : {&set, &sets[k + 1]}) {
            for (std::size_t a = half == &set ? 1 : 0; a < half->size(); ++a) {
              EXPECT_EQ(LootName((*half)[a]), "item/arrow");
              EXPECT_EQ((*half)[a].meanCount, 3.0);
            }
          }
          crossbowHalves = true;
        }
      }
    }
  }
  EXPECT_NEAR(static_cast<double>(none) / games, 0.25, 0.06);
  EXPECT_TRUE(goldHalves);
  EXPECT_TRUE(crossbowHalves);
  EXPECT_TRUE(emptyHelmet);
}

TEST(LootBundles, OneToThreeKeptEachWithAGroupItsKindAllows) {
  // Bundles recognised by their first entry, with the highest group each
  // may have.
  const std::map<std::string, int> maxGroup = {{"block 257", 1}, {"block 81", 1},       {"block 219", 1},
                                               {"item/mothwing", 1}, {"item/iron_ingot", 1}, {"item/torch", 2},
                                               {"item/lumber", 2},   {"item/salt", 2},       {"block 206", 2}};
  const std::set<std::string> tools = {"item/digstick", "item/mallet", "item/hatchet", "item/minipick", "item/hammer"};
  std::set<std::size_t> kept, keptGentle;
  std::set<int> groups;
  bool sameToolThrice = false;
  for (std::uint32_t number = 1; number <= 300; ++number) {
    for (const int character : {0, 41}) {
      PlanFixture f(Forests(3), LootSeed(number, character));
      const std::vector<GamePlanner::SupplyBundle> bundles = f.planner.makeSupplyBundles();
      (character == 0 ? kept : keptGentle).insert(bundles.size());
      for (const auto& bundle : bundles) {
        groups.insert(bundle.group);
        ASSERT_FALSE(bundle.entries.empty());
        const std::string first = LootName(bundle.entries[0]);
        const auto it = maxGroup.find(first);
        if (it != maxGroup.end()) {
          EXPECT_LE(bundle.group, it->second) << first;
        }
        if (first == "item/coin") {
          EXPECT_LE(bundle.group, 1);
        }
        if (tools.count(first)) {
          EXPECT_LE(bundle.group, 1);
          ASSERT_EQ(bundle.entries.size(), 3u);
          if (LootName(bundle.entries[1]) == first && LootName(bundle.entries[2]) == first) sameToolThrice = true;
        }
        if (first == "block 257") {
          // Blocks, then walls.
          ASSERT_EQ(bundle.entries.size(), 5u);
          for (std::size_t k = 0; k < 5; ++k) {
            const auto& e = bundle.entries[k];
            EXPECT_EQ(e.item.kind, 1);
            EXPECT_EQ(e.item.layer, k < 3 ? 0 : 1);
            EXPECT_GE(e.meanCount, k < 3 ? 10 : 26);
            EXPECT_LE(e.meanCount, k < 3 ? 22 : 36);
          }
        }
      }
    }
  }
  EXPECT_EQ(kept, (std::set<std::size_t>{1, 2, 3}));
  EXPECT_EQ(keptGentle, (std::set<std::size_t>{2, 3, 4}));
  EXPECT_EQ(groups, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(sameToolThrice);
}

TEST(LootNames, EveryListNamesItemsWithTheirKinds) {
  // The sizes the lists are known by, and a name of each kind.
  std::map<std::string, int> sizes;
  std::map<std::string, LootItemKind> kinds;
  for (const LootItemName& name : LootItemNames()) {
    ++sizes[name.list];
    EXPECT_EQ(name.item.rfind("item/", 0), 0u) << name.item;
    EXPECT_TRUE(kinds.emplace(name.item, name.kind).second || kinds[name.item] == name.kind) << name.item;
  }
  EXPECT_EQ(sizes["tools"], 40);
  EXPECT_EQ(sizes["light armour"], 9);
  EXPECT_EQ(sizes["hats"], 49);
  EXPECT_EQ(sizes["great items"], 17);
  EXPECT_EQ(sizes["oddities"], 8);
  EXPECT_EQ(sizes["reward weapons"], 44);
  EXPECT_EQ(sizes["special weapons"], 6);
  EXPECT_EQ(sizes["companions"], 16);
  EXPECT_EQ(kinds["item/crossbow"], LootItemKind::Ranged);
  EXPECT_EQ(kinds["item/kabuto"], LootItemKind::Hat);
  EXPECT_EQ(kinds["item/shield_wooden"], LootItemKind::Shield);
  EXPECT_EQ(kinds["item/armour_iron"], LootItemKind::Armour);
  EXPECT_EQ(kinds["item/ice_wand"], LootItemKind::Wand);
  EXPECT_EQ(kinds["item/comet_staff"], LootItemKind::Staff);
  EXPECT_EQ(kinds["item/kingsword"], LootItemKind::Melee);
  EXPECT_EQ(kinds["item/bell"], LootItemKind::Other);
}

}  // namespace
}  // namespace tq::test
