// Starting kits: what each character starts with and its chances, and how a
// kit is made into items and put on a character through events and the mob
// spawner's item giving.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/package_fixture.h"
#include "system/support/null_item_factory.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/startingkit.h"

namespace tq {
namespace {

// "name", "namexN" for a stack, "(k)" for a starting-kit item, "_" for an
// entry that leaves its slot empty.
std::string Describe(const KitItem& kit) {
  if (kit.count == 0 && kit.item == ResourceID()) return "_";
  std::string name = GetResourceName(kit.item);
  if (name.rfind("item/", 0) == 0) name = name.substr(5);
  if (kit.count != 1) name += "x" + std::to_string(kit.count);
  if (kit.startingKit) name += "(k)";
  return name;
}

std::string Describe(const std::vector<KitItem>& list) {
  if (list.empty()) return "-";
  std::string text;
  for (const KitItem& kit : list) text += (text.empty() ? "" : " ") + Describe(kit);
  return text;
}

std::string DescribeSingle(const KitItem& kit) { return kit.count == 0 && kit.item == ResourceID() ? "-" : Describe(kit); }

// hotbar | inventory | quick-use | hat | armour
std::string Describe(const StartingKit& kit) {
  return Describe(kit.hotbar) + " | " + Describe(kit.inventory) + " | " + DescribeSingle(kit.quickUse) + " | " +
         DescribeSingle(kit.hat) + " | " + DescribeSingle(kit.armour);
}

// The first seed whose first draws pass the tests in order.
std::uint32_t SeedWhere(const std::vector<std::function<bool(double)>>& draws) {
  for (std::uint32_t seed = 1; seed < 100000; ++seed) {
    Random random(seed);
    bool ok = true;
    for (const auto& test : draws) ok = ok && test(random.uniform());
    if (ok) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

const auto kLow = [](double u) { return u < 0.3; };
const auto kHigh = [](double u) { return u > 0.7; };

// How many draws building the kit took from a generator of the seed.
int DrawsTaken(std::uint32_t seed, std::int16_t id, const std::vector<std::uint8_t>& modifiers = {}) {
  Random used(seed);
  BuildStartingKit(used, id, modifiers);
  Random fresh(seed);
  for (int n = 0; n < 8; ++n) {
    if (fresh.uniform() == Random(used).uniform()) return n;
  }
  return -1;
}

TEST(StartingKit, EveryCharacterRowWithHighDraws) {
  struct Row {
    std::int16_t id;
    int draws;
    const char* kit;  // hotbar | inventory | quick-use | hat | armour
  };
  const Row rows[] = {
      {0, 1, "rake digstick | fruit_red | fruit_green | - | -"},
      {1, 0, "rake pistol _ _ _ _ _ bulletx17 | - | fruit_green | - | -"},
      {2, 0, "shovel feathered_hat | fruit_redx2 | fruit_greenx2 | - | -"},
      {8, 0, "digstick | fruit_redx2 | fruit_greenx2 | elemental_horns | -"},
      {16, 0, "simple_trident(k) | torchx2 | frog_eggx12 | - | -"},
      {32, 0, "digstick torchx4 | - | - | - | armour_light_rags"},
      {33, 0, "digstick torchx4 | - | - | - | armour_light_rags"},
      {34, 0, "digstick torchx4 | - | - | - | armour_light_rags"},
      {40, 0, "digstick torchx4 | - | - | - | armour_light_rags_yellow"},
      {41, 0, "digstick torchx4 | - | - | - | armour_light_rags_yellow"},
      {42, 0, "digstick torchx4 | - | - | - | armour_light_rags_yellow"},
      {128, 1, "pickaxe ray_gun | torchx8 recharge_packx5 | fruit_redx2 | - | armour_iron"},
      {130, 0, "sword torch | - | fruit_red | - | armour_light_rags_brown"},
      {131, 0, "bubble_gun dizozed_shovel torchx8 | - | - | - | armour_light_light_blue_cloth"},
      {132, 0, "darud_axe torchx8 | - | - | - | armour_light_dark_blue_cloth"},
      {256, 2,
       "ray_gun(k) digstick _ _ _ _ _ map_space(k) | recharge_packx3 recharger(k) | - | space_helmet(k) | "
       "armour_light_space"},
      {257, 2,
       "quantiser(k) digstick _ _ _ _ _ map_space(k) | recharge_packx3 recharger(k) | - | space_helmet(k) | "
       "armour_light_space_zava"},
      {260, 1,
       "crusaders_sword(k) | blessingx4 | potion_uncursex2 | crusader_helm(k) | armour_crusader(k)"},
      {261, 1, "ladys_hammer(k) | blessingx4 | potion_uncursex2 | spartans_helmet(k) | armour_gold(k)"},
      {268, 0,
       "pistol(k) bulletx12 _ _ _ _ _ contract(k) | saltx4 torchx2 guitar(k) | - | outlaws_hat(k) | "
       "armour_outlaw(k)"},
      {269, 0,
       "crossbow(k) arrowx24 _ _ _ _ _ contract(k) | saltx4 torchx4 | - | hunters_hat(k) | armour_outlaw(k)"},
      {272, 0,
       "woven_staff(k) rake _ _ _ _ _ clock | light_staff(k) oilx4 threadx4 furx4 frog_eggx4 saltx4 | - | "
       "magicians_hat(k) | armour_light_white_cloth"},
      {273, 0,
       "poison_wand(k) broom _ _ _ _ _ compass | light_staff(k) oilx4 threadx4 furx4 frog_eggx4 saltx4 | - | "
       "zezuruds_hat(k) | armour_light_purple_cloth"},
      {276, 0,
       "acting_skull(k) _ _ _ _ _ _ clock | coinx8 | biscuit_lemonx4 | - | armour_light_thespian"},
      {300, 1, "scythe(k) | - | potion_frenzy(k) | werewolf_head | armour_light_rags_brown"},
      // Characters without a kit of their own, and ids no character has.
      {129, 0, "digstick | - | - | - | -"},
      {277, 0, "digstick | - | - | - | -"},
      {280, 0, "digstick | - | - | - | -"},
      {290, 0, "digstick | - | - | - | -"},
      {368, 0, "digstick | - | - | - | -"},
      {999, 0, "digstick | - | - | - | -"},
      {-1, 0, "digstick | - | - | - | -"},
  };
  const std::uint32_t seed = SeedWhere({kHigh, kHigh});
  for (const Row& row : rows) {
    Random random(seed);
    const StartingKit kit = BuildStartingKit(random, row.id, {});
    EXPECT_EQ(Describe(kit), row.kit) << "character " << row.id;
    EXPECT_EQ(DescribeSingle(kit.shield), "-") << row.id;
    EXPECT_EQ(kit.wieldIndex, 0) << row.id;
    EXPECT_EQ(DrawsTaken(seed, row.id), row.draws) << "character " << row.id;
    for (const KitItem& entry : kit.hotbar) EXPECT_TRUE(entry.foreground && entry.blockType == 0) << row.id;
  }
}

TEST(StartingKit, RandomRulesInTheirOrder) {
  struct Case {
    const char* what;
    std::int16_t id;
    std::vector<std::function<bool(double)>> draws;
    const char* kit;
  };
  const auto below = [](double limit) { return [=](double u) { return u < limit; }; };
  const auto within = [](double lo, double hi) { return [=](double u) { return u >= lo && u < hi; }; };
  const Case cases[] = {
      {"0: a low draw gives the broom", 0, {below(0.5)}, "broom digstick | fruit_red | fruit_green | - | -"},
      {"128: a middle draw gives four packs", 128, {within(0.34, 0.66)},
       "pickaxe ray_gun | torchx8 recharge_packx4 | fruit_redx2 | - | armour_iron"},
      {"128: a low draw gives three packs", 128, {kLow},
       "pickaxe ray_gun | torchx8 recharge_packx3 | fruit_redx2 | - | armour_iron"},
      {"256: a low first draw swaps the ray gun for the quantiser", 256, {kLow, kHigh},
       "quantiser(k) digstick _ _ _ _ _ map_space(k) | recharge_packx3 recharger(k) | - | space_helmet(k) | "
       "armour_light_space"},
      {"256: a low second draw carries the helmet after the eighth slot", 256, {kHigh, kLow},
       "ray_gun(k) digstick _ _ _ _ _ map_space(k) space_helmet(k) | recharge_packx3 recharger(k) | - | - | "
       "armour_light_space"},
      {"257: the quantiser with any draw", 257, {kHigh, kLow},
       "quantiser(k) digstick _ _ _ _ _ map_space(k) space_helmet(k) | recharge_packx3 recharger(k) | - | - | "
       "armour_light_space_zava"},
      {"260: a low draw puts the helmet in hotbar slot 1", 260, {kLow},
       "crusaders_sword(k) crusader_helm(k) | blessingx4 | potion_uncursex2 | - | armour_crusader(k)"},
      {"261: the same rule", 261, {kLow},
       "ladys_hammer(k) spartans_helmet(k) | blessingx4 | potion_uncursex2 | - | armour_gold(k)"},
      {"300: a low draw sharpens the scythe", 300, {kLow},
       "sharp_scythe(k) | - | potion_frenzy(k) | werewolf_head | armour_light_rags_brown"},
  };
  for (const Case& c : cases) {
    Random random(SeedWhere(c.draws));
    EXPECT_EQ(Describe(BuildStartingKit(random, c.id, {})), c.kit) << c.what;
  }
}

TEST(StartingKit, ModifierOneGivesAShibeMaskPerCode) {
  struct Case {
    std::int16_t id;
    std::vector<std::uint8_t> modifiers;
    const char* kit;
  };
  const Case cases[] = {
      {8, {1, 1}, "digstick | fruit_redx2 shibe_mask shibe_mask | fruit_greenx2 | elemental_horns | -"},
      {300, {1, 1}, "scythe(k) | shibe_mask shibe_mask | potion_frenzy(k) | werewolf_head | armour_light_rags_brown"},
      {130, {1, 1}, "sword torch | - | fruit_red | shibe_mask | armour_light_rags_brown"},
      {260, {1, 1}, "crusaders_sword(k) | blessingx4 | potion_uncursex2 | shibe_mask | armour_crusader(k)"},
      {999, {2, 1, 3}, "digstick | - | - | shibe_mask | -"},
      {130, {0, 2, 3, 4}, "sword torch | - | fruit_red | - | armour_light_rags_brown"},
  };
  const std::uint32_t seed = SeedWhere({kHigh, kHigh});
  for (const Case& c : cases) {
    Random random(seed);
    EXPECT_EQ(Describe(BuildStartingKit(random, c.id, c.modifiers)), c.kit) << "character " << c.id;
  }
  // The mask comes last: a helmet already carried in the hotbar stays there.
  Random random(SeedWhere({kLow}));
  EXPECT_EQ(Describe(BuildStartingKit(random, 261, {1})),
            "ladys_hammer(k) spartans_helmet(k) | blessingx4 | potion_uncursex2 | shibe_mask | armour_gold(k)");
}

// ---- set-up ----

// Makes plain item entities and gives each the first draw of the item
// factory's random source, as the game's factory does with an item's seed.
class DrawingFactory : public test::NullItemFactory {
 public:
  EntityID createItem(ResourceID itemInfo) override {
    if (refused.count(itemInfo)) return InvalidID;
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.itemBaseType = 1;
    item.itemInfoId = itemInfo;
    item.count = 1;
    item.seed = gWorldGenRandom != nullptr ? gWorldGenRandom->uniformInt(0, 999999) : -1;
    e.add(item);
    return e.id;
  }
  EntityID createBlockItem(std::uint16_t block, bool wall) override {
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.blockType = block;
    item.isWall = wall;
    item.count = 1;
    e.add(item);
    return e.id;
  }

  std::set<ResourceID> refused;
};

struct Given {
  EntityID entity;
  std::string item;
  int slot;
  int part;
  EntityID made;
  bool sameRandom;  // the item factory drew from the set-up's generator
};

class SetUpCharacterTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    SetItemFactoryForTests(&factory);
    coreSpawner = std::exchange(gCore->mobSpawner, &spawner);
    SetGiveItemForTests([this](Random& random, EntityID entity, ResourceID item, int slot, int part) {
      EntityID made = InvalidID;
      CreateItem(made, item);
      given.push_back({entity, GetResourceName(item), slot, part, made, gWorldGenRandom == &random});
      return made;
    });
  }
  void TearDown() override {
    SetGiveItemForTests(nullptr);
    gCore->mobSpawner = coreSpawner;
    SetItemFactoryForTests(nullptr);
    CoreSystem::shutdown();
  }

  // A character with the player's inventory: 38 slots, worn from 34, quick-use 37.
  EntityID character() {
    Entity& e = gCore->entitySystem->createEntity();
    Inventory inventory(38, true);
    inventory.hotbarSize = 8;
    inventory.quickbarSlot = 37;
    inventory.wornSlotsStart = 34;
    e.add(inventory);
    return e.id;
  }

  struct Posted {
    std::map<int, EntityID> set;  // slot -> item
    std::vector<EvWieldItem> wields;
    std::vector<int> kinds;
  };
  Posted posted() {
    Posted p;
    test::VisitPostedEvents(streamer, [&](int kind, int, const void* record) {
      p.kinds.push_back(kind);
      if (kind == EV_SET_ITEM) {
        const auto& set = *static_cast<const EvSetItem*>(record);
        EXPECT_FALSE(p.set.count(set.index)) << "slot " << set.index << " set twice";
        p.set[set.index] = set.itemId;
      }
      if (kind == EV_WIELD_ITEM) p.wields.push_back(*static_cast<const EvWieldItem*>(record));
    });
    return p;
  }

  static Item& item(EntityID id) { return gCore->entitySystem->getEntity(id).get<Item>(); }
  static std::string name(EntityID id) { return GetResourceName(item(id).itemInfoId); }

  DrawingFactory factory;
  MobSpawner spawner;
  MobSpawner* coreSpawner = nullptr;  // the core\'s, put back after the test
  EventStreamer streamer;
  std::vector<Given> given;
};

TEST_F(SetUpCharacterTest, CharacterOneFillsHotbarSlotsQuickUseAndMarksThem) {
  const EntityID player = character();
  Random random(7);
  const int next = SetUpCharacter(random, player, 1, &streamer, {});

  const Posted p = posted();
  ASSERT_EQ(p.set.size(), 4u);
  EXPECT_EQ(name(p.set.at(0)), "item/rake");
  EXPECT_EQ(name(p.set.at(1)), "item/pistol");
  for (int slot = 2; slot <= 6; ++slot) EXPECT_FALSE(p.set.count(slot)) << slot;
  EXPECT_EQ(name(p.set.at(7)), "item/bullet");
  EXPECT_EQ(item(p.set.at(7)).count, 17);
  EXPECT_EQ(name(p.set.at(37)), "item/fruit_green");
  EXPECT_EQ(item(p.set.at(37)).count, 1);
  // The wield comes after the hotbar and before the rest.
  ASSERT_EQ(p.wields.size(), 1u);
  EXPECT_EQ(p.wields[0].entity, player);
  EXPECT_EQ(p.wields[0].itemIndex, 0);
  EXPECT_EQ(p.kinds, (std::vector<int>{EV_SET_ITEM, EV_SET_ITEM, EV_SET_ITEM, EV_WIELD_ITEM, EV_SET_ITEM}));

  // Only the filled slots are kept for their items, as the spawner's giving
  // keeps them, and none carries the new-item mark that would hide it from
  // the hotbar; placement itself waits for the events.
  const Inventory& inventory = gCore->entitySystem->getEntity(player).get<Inventory>();
  for (int slot = 0; slot < 38; ++slot) {
    EXPECT_EQ(inventory.slots[slot].reserved, p.set.count(slot) == 1) << slot;
    EXPECT_FALSE(inventory.slots[slot].marked) << slot;
    EXPECT_EQ(inventory.slots[slot].item, InvalidID) << slot;
  }
  EXPECT_EQ(next, 8) << "the inventory list is empty and starts at slot 8";
  EXPECT_TRUE(given.empty()) << "nothing to wear";
  EXPECT_EQ(gWorldGenRandom, nullptr) << "the item factory's source is restored";
}

TEST_F(SetUpCharacterTest, WornItemsGoThroughTheSpawnerWithStartingKitAndLockedFlags) {
  struct Case {
    std::int16_t id;
    std::vector<std::uint8_t> modifiers;
    std::vector<std::string> worn;  // in giving order, hat slot 34, armour 35
    std::vector<bool> kept;
    std::vector<bool> locked;
  };
  const Case cases[] = {
      {300, {}, {"item/werewolf_head", "item/armour_light_rags_brown"}, {false, false}, {true, false}},
      {8, {}, {"item/elemental_horns"}, {false}, {true}},
      {8, {1}, {"item/elemental_horns"}, {false}, {true}},
      {130, {1}, {"item/shibe_mask", "item/armour_light_rags_brown"}, {false, false}, {false, false}},
      {261, {}, {"item/spartans_helmet", "item/armour_gold"}, {true, true}, {false, false}},
  };
  const std::uint32_t seed = SeedWhere({kHigh, kHigh});
  for (const Case& c : cases) {
    given.clear();
    const EntityID player = character();
    Random random(seed);
    SetUpCharacter(random, player, c.id, &streamer, c.modifiers);
    posted();
    ASSERT_EQ(given.size(), c.worn.size()) << c.id;
    for (std::size_t i = 0; i < given.size(); ++i) {
      const Given& g = given[i];
      const int part = c.worn[i].find("armour") != std::string::npos ? 1 : 0;
      EXPECT_EQ(g.item, c.worn[i]) << c.id;
      EXPECT_EQ(g.entity, player);
      EXPECT_EQ(g.part, part) << c.id << " " << g.item;
      EXPECT_EQ(g.slot, 34 + part) << c.id << " " << g.item;
      EXPECT_TRUE(g.sameRandom) << c.id << " " << g.item;
      EXPECT_EQ(item(g.made).special, c.kept[i]) << c.id << " " << g.item;
      EXPECT_EQ(item(g.made).locked, c.locked[i]) << c.id << " " << g.item;
    }
  }
}

TEST_F(SetUpCharacterTest, StartingKitFlagsAndSlotsOfALongKit) {
  // 260 with its helmet carried: the hotbar runs to slot 1, so the helmet
  // is not worn and the blessings start at slot 8.
  const EntityID player = character();
  Random random(SeedWhere({kLow}));
  const int next = SetUpCharacter(random, player, 260, &streamer, {});
  const Posted p = posted();
  ASSERT_EQ(p.set.size(), 4u);
  EXPECT_EQ(name(p.set.at(0)), "item/crusaders_sword");
  EXPECT_EQ(name(p.set.at(1)), "item/crusader_helm");
  EXPECT_EQ(name(p.set.at(8)), "item/blessing");
  EXPECT_EQ(item(p.set.at(8)).count, 4);
  EXPECT_EQ(name(p.set.at(37)), "item/potion_uncurse");
  EXPECT_TRUE(item(p.set.at(0)).special);
  EXPECT_TRUE(item(p.set.at(1)).special);
  EXPECT_FALSE(item(p.set.at(8)).special);
  EXPECT_FALSE(item(p.set.at(37)).special);
  EXPECT_EQ(next, 9);
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0].item, "item/armour_crusader");
  EXPECT_TRUE(item(given[0].made).special);

  // A hotbar longer than eight pushes the inventory list on: 256 carrying its helmet.
  const EntityID astronaut = character();
  Random second(SeedWhere({kHigh, kLow}));
  EXPECT_EQ(SetUpCharacter(second, astronaut, 256, &streamer, {}), 11);
  const Posted q = posted();
  EXPECT_EQ(name(q.set.at(8)), "item/space_helmet");
  EXPECT_EQ(name(q.set.at(9)), "item/recharge_pack");
  EXPECT_EQ(name(q.set.at(10)), "item/recharger");
  EXPECT_TRUE(item(q.set.at(10)).special);
}

TEST_F(SetUpCharacterTest, AnItemThatCannotBeMadeLeavesItsSlotEmpty) {
  factory.refused.insert(GetResourceID("item/pistol"));
  const EntityID player = character();
  Random random(3);
  SetUpCharacter(random, player, 1, &streamer, {});
  const Posted p = posted();
  EXPECT_FALSE(p.set.count(1));
  EXPECT_FALSE(GetInventorySlot(player, 1).reserved);
  EXPECT_EQ(name(p.set.at(7)), "item/bullet") << "the entries after it keep their slots";
}

TEST_F(SetUpCharacterTest, SameSeedSameKitAndItemDraws) {
  const auto run = [this](std::uint32_t seed) {
    Random random(seed);
    const EntityID player = character();
    SetUpCharacter(random, player, 256, &streamer, {});
    std::vector<std::string> made;
    for (const auto& [slot, id] : posted().set) {
      made.push_back(std::to_string(slot) + " " + name(id) + " " + std::to_string(item(id).seed));
    }
    for (const Given& g : given) made.push_back(g.item + " " + std::to_string(item(g.made).seed));
    given.clear();
    return made;
  };
  const std::vector<std::string> first = run(12345);
  EXPECT_EQ(first, run(12345));
  EXPECT_NE(first, run(54321));
  for (const std::string& line : first) EXPECT_EQ(line.find(" -1"), std::string::npos) << line;
}

TEST_F(SetUpCharacterTest, TheItemFactoryGetsItsOwnSourceBackAfterTheSetUp) {
  Random outer(99);
  ScopedItemRandom generating(&outer);
  Random random(5);
  SetUpCharacter(random, character(), 0, &streamer, {});
  EXPECT_EQ(gWorldGenRandom, &outer);
}

TEST_F(SetUpCharacterTest, WithoutAMobSpawnerNothingIsWorn) {
  gCore->mobSpawner = nullptr;
  Random random(1);
  const EntityID player = character();
  SetUpCharacter(random, player, 300, &streamer, {});
  EXPECT_TRUE(given.empty());
  EXPECT_EQ(posted().set.size(), 2u) << "the scythe and the potion";
}

using SetUpCharacterDeathTest = SetUpCharacterTest;

TEST_F(SetUpCharacterDeathTest, AnEntityWithoutAnInventoryIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Entity& bare = gCore->entitySystem->createEntity();
  const EntityID id = bare.id;
  EXPECT_DEATH(test::DiesByFatal([&] {
                 Random random(1);
                 SetUpCharacter(random, id, 1, &streamer, {});
               }),
               "Check failed: \\(e.valid\\(\\) && e.has<Inventory>\\(\\)\\): ");
  EXPECT_DEATH(test::DiesByFatal([&] {
                 Random random(1);
                 SetUpCharacter(random, EntityID(4321), 1, &streamer, {});
               }),
               "Check failed");
}

}  // namespace
}  // namespace tq
