// What a held tool mines and how fast, and what a ranged weapon deals.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>

#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/gameerror.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"

namespace tq::test {
namespace {

constexpr ResourceID kPickaxe{201};  // ORE 2, DIG 1; mines as DIG on its own
constexpr ResourceID kHatchet{202};  // CHP 1, DIG 1, ORE 0
constexpr ResourceID kScraper{203};  // nothing above level 0
constexpr ResourceID kStaff{204};
constexpr ResourceID kUnknown{205};
constexpr ResourceID kDrill{206};  // ORE 4

int Slot(MiningType type) { return static_cast<int>(type); }

// The message a G_FATAL check writes, and the recoverable error it raises.
template <class Call>
void ExpectGameError(Call&& call, const std::string& text) {
  LogCapture log;
  EXPECT_THROW(call(), GameError);
  EXPECT_TRUE(log.contains(text)) << text;
}

class MiningAbilityTest : public CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    ItemInfo pickaxe;
    pickaxe.type = ItemType::Melee;
    pickaxe.melee.miningType = MiningType::Dig;
    pickaxe.melee.miningLevel[Slot(MiningType::Ore)] = 2;
    pickaxe.melee.miningLevel[Slot(MiningType::Dig)] = 1;
    infos[kPickaxe] = pickaxe;
    ItemInfo hatchet;
    hatchet.type = ItemType::Melee;
    hatchet.melee.miningType = MiningType::Chop;
    hatchet.melee.miningLevel[Slot(MiningType::Chop)] = 1;
    hatchet.melee.miningLevel[Slot(MiningType::Dig)] = 1;
    infos[kHatchet] = hatchet;
    ItemInfo drill = pickaxe;
    drill.melee.miningLevel[Slot(MiningType::Ore)] = 4;
    infos[kDrill] = drill;
    ItemInfo scraper;
    scraper.type = ItemType::Melee;
    scraper.melee.miningType = MiningType::Fine;
    infos[kScraper] = scraper;
    ItemInfo staff;
    staff.type = ItemType::Staff;
    infos[kStaff] = staff;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    miner = gCore->entitySystem->createEntity().id;
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    CoreSystem::shutdown();
  }

  EntityID tool(ResourceID info, std::initializer_list<ItemAspect> aspects = {}, bool broken = false,
                int baseType = 1) {
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.itemBaseType = baseType;
    item.itemInfoId = info;
    item.broken = broken;
    for (const ItemAspect a : aspects) item.aspects.push_back(a);
    e.add(item);
    return e.id;
  }

  std::map<ResourceID, ItemInfo> infos;
  EntityID miner;
};

BlockInfo MinedBlock(MiningType first, int level, double multiplier = 1.0, MiningType second = MiningType::None) {
  BlockInfo block;
  block.damageType = first;
  block.secondaryDamageType = second;
  block.miningLevel = level;
  block.miningMultiplier = multiplier;
  return block;
}

TEST_F(MiningAbilityTest, TheToolsLevelDecidesWhetherAndHowFastItMines) {
  using MT = MiningType;
  using A = ItemAspect;
  struct Case {
    const char* name;
    EntityID tool;
    BlockInfo block;
    bool canMine;
    double speed;
    MiningType type;
    int level;
  };
  const Case cases[] = {
      {"no tool, no level needed", InvalidID, MinedBlock(MT::Ore, 0), true, 0.75, MT::Smash, 0},
      {"no tool, a level needed", InvalidID, MinedBlock(MT::Ore, 1), false, 0.75, MT::Smash, 0},
      {"a block item", tool(kPickaxe, {}, false, 0), MinedBlock(MT::Ore, 0), true, 1.0, MT::Smash, 0},
      {"an item that is no melee tool", tool(kStaff), MinedBlock(MT::Ore, 1), false, 1.0, MT::Smash, 0},
      {"an item without info", tool(kUnknown), MinedBlock(MT::Ore, 0), true, 1.0, MT::Smash, 0},
      {"the tool's level speed", tool(kPickaxe), MinedBlock(MT::Ore, 2), true, 4.55, MT::Ore, 2},
      {"miner adds a level on ore", tool(kPickaxe, {A::Miner}), MinedBlock(MT::Ore, 3, 2.0), true, 15.6, MT::Ore, 3},
      {"broken", tool(kPickaxe, {A::Miner}, true), MinedBlock(MT::Ore, 3, 2.0), false, 1.0, MT::Dig, 3},
      {"broken, no level needed", tool(kPickaxe, {}, true), MinedBlock(MT::Ore, 0), true, 1.0, MT::Dig, 2},
      {"below the level needed", tool(kPickaxe), MinedBlock(MT::Ore, 3, 2.0), false, 1.0, MT::Dig, 2},
      {"miner counts on ore only", tool(kPickaxe, {A::Miner}), MinedBlock(MT::Dig, 0, 2.0), true, 4.16, MT::Dig, 1},
      {"sharp adds a level on chopping", tool(kHatchet, {A::Sharp}), MinedBlock(MT::Chop, 2), true, 4.55, MT::Chop, 2},
      {"levels stop at 4", tool(kDrill, {A::Miner}), MinedBlock(MT::Ore, 4), true, 13.0, MT::Ore, 4},
      {"weak halves the speed", tool(kPickaxe, {A::Weak}), MinedBlock(MT::Ore, 0), true, 2.275, MT::Ore, 2},
      {"defective loses a level and halves", tool(kPickaxe, {A::Defective}), MinedBlock(MT::Ore, 0), true, 1.04,
       MT::Ore, 1},
      {"defective at level 0 stays at 0", tool(kScraper, {A::Defective}), MinedBlock(MT::Ore, 0), true, 1.0,
       MT::Fine, 0},
      {"level 0 ignores the multiplier", tool(kScraper), MinedBlock(MT::Ore, 0, 5.0), true, 1.0, MT::Fine, 0},
      {"never slower than 1", tool(kHatchet), MinedBlock(MT::Chop, 0, 0.25), true, 1.0, MT::Chop, 1},
      {"the faster type wins", tool(kPickaxe), MinedBlock(MT::Dig, 0, 1.0, MT::Ore), true, 4.55, MT::Ore, 2},
      {"equal speeds keep the first", tool(kHatchet), MinedBlock(MT::Chop, 0, 1.0, MT::Dig), true, 2.08, MT::Chop, 1},
      {"the second when the first cannot", tool(kHatchet), MinedBlock(MT::Ore, 1, 1.0, MT::Chop), true, 2.08, MT::Chop,
       1},
      {"no second type", tool(kHatchet), MinedBlock(MT::Ore, 1), false, 1.0, MT::Chop, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MiningAbility a = GetMiningAbility(miner, c.tool, c.block);
    EXPECT_EQ(a.canMine, c.canMine);
    EXPECT_NEAR(a.speed, c.speed, 1e-9);
    EXPECT_EQ(a.miningType, c.type);
    EXPECT_EQ(a.miningLevel, c.level);
    EXPECT_TRUE(a.canDestroy);
  }
}

TEST_F(MiningAbilityTest, TheBlocksCanDestroyIsCopiedOnEveryPath) {
  BlockInfo block = MinedBlock(MiningType::Ore, 0, 1.0, MiningType::Dig);
  block.canDestroy = false;
  for (const EntityID t : {InvalidID, tool(kStaff), tool(kPickaxe)}) {
    EXPECT_FALSE(GetMiningAbility(miner, t, block).canDestroy);
  }
}

TEST_F(MiningAbilityTest, AMinerIsRequired) {
  ExpectGameError([&] { GetMiningAbility(InvalidID, tool(kPickaxe), MinedBlock(MiningType::Ore, 0)); },
                  "Check failed: (entityId != InvalidID): ");
}

TEST_F(MiningAbilityTest, RangedDamageGrowsFasterThanTheTablesValue) {
  ItemInfo gun;
  gun.type = ItemType::Ranged;
  gun.ranged.damage[static_cast<int>(DamageType::Normal)] = 1.0;
  gun.ranged.damage[static_cast<int>(DamageType::Fire)] = 3.0;
  gun.ranged.damage[static_cast<int>(DamageType::Poke)] = 0.5;
  for (const ItemType type : {ItemType::Ranged, ItemType::Staff, ItemType::Wand}) {
    gun.type = type;
    const std::array<float, 12> damage = GetRangedDamage(&gun);
    for (int i = 0; i < 12; ++i) {
      const double value = gun.ranged.damage[i];
      const float expected = value == 0.0 ? 0.0f : static_cast<float>(std::pow(value, 1.35) * 2.0);
      EXPECT_EQ(damage[static_cast<std::size_t>(i)], expected) << i;
    }
    EXPECT_EQ(damage[0], 2.0f);
    EXPECT_EQ(damage[1], 0.0f);
    EXPECT_NEAR(damage[4], 8.8134, 1e-3);
    EXPECT_LT(damage[3], 1.0f);
  }
}

TEST_F(MiningAbilityTest, RangedDamageNeedsARangedWeaponStaffOrWand) {
  ExpectGameError([] { GetRangedDamage(nullptr); }, "Check failed: (info != nullptr): ");
  ItemInfo sword;
  sword.type = ItemType::Melee;
  ExpectGameError([&] { GetRangedDamage(&sword); },
                  "Check failed: (info->itemType == ItemType::Ranged || info->itemType == ItemType::Staff || "
                  "info->itemType == ItemType::Wand): ");
}

TEST_F(MiningAbilityTest, WeaponDamageIsTheRangedDamageOfShootersAndTheMeleeTableOfTheRest) {
  ItemInfo wand;
  wand.type = ItemType::Wand;
  wand.ranged.damage[static_cast<int>(DamageType::Fire)] = 1.0;
  wand.melee.damage[static_cast<int>(DamageType::Fire)] = 7.0;
  EXPECT_EQ(GetWeaponDamage(&wand), GetRangedDamage(&wand));
  EXPECT_EQ(GetWeaponDamage(&wand)[static_cast<int>(DamageType::Fire)], 2.0f);

  ItemInfo sword;
  sword.type = ItemType::Melee;
  sword.melee.damage[static_cast<int>(DamageType::Bash)] = 3.5;
  sword.ranged.damage[static_cast<int>(DamageType::Bash)] = 9.0;
  const std::array<float, 12> melee = GetWeaponDamage(&sword);
  EXPECT_EQ(melee[static_cast<int>(DamageType::Bash)], 3.5f);
  EXPECT_EQ(melee[static_cast<int>(DamageType::Fire)], 0.0f);
  EXPECT_EQ(GetWeaponDamage(nullptr), (std::array<float, 12>{}));
}

}  // namespace
}  // namespace tq::test
