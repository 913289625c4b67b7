// The names the game planner's reward and story lists hand out: each is in
// the default package, items with the type their list needs (the item type
// decides which aspects a reward chest draws, and hats, armour and shields
// are the ones a batch keeps only once), world objects as the chests and
// crafting stations they are placed as, and creatures as mob types.
//
// The loot lists' items come from the planner's own tables; the story's and
// the other passes' names are listed here by the list they come from.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/planner/gameplanner_lootnames.h"
#include "tq/game/items/itemmanager.h"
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
    // The king's contract (the loot lists' items are checked from the
    // planner's own tables below).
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

// The item types that draw aspects, by the kind a loot list takes an item for.
ItemType LootItemType(LootItemKind kind) {
  switch (kind) {
    case LootItemKind::Melee: return ItemType::Melee;
    case LootItemKind::Ranged: return ItemType::Ranged;
    case LootItemKind::Staff: return ItemType::Staff;
    case LootItemKind::Wand: return ItemType::Wand;
    case LootItemKind::Hat: return ItemType::WearableHat;
    case LootItemKind::Armour: return ItemType::WearableArmour;
    case LootItemKind::Shield: return ItemType::WearableShield;
    case LootItemKind::Other: break;
  }
  return ItemType::Misc;
}

TEST_F(PlannerNames, EveryItemOfTheLootListsIsInThePackageWithTheKindItsListTakesItFor) {
  const std::vector<LootItemName> names = LootItemNames();
  ASSERT_FALSE(names.empty());
  for (const LootItemName& name : names) {
    SCOPED_TRACE(name.list + ": " + name.item);
    const ItemInfo* item = FindItemInfo(GetResourceID(name.item));
    if (item == nullptr) {
      ADD_FAILURE() << "no such item type";
      continue;
    }
    if (name.kind != LootItemKind::Other) {
      EXPECT_EQ(static_cast<int>(item->type), static_cast<int>(LootItemType(name.kind)));
      continue;
    }
    for (LootItemKind drawing : {LootItemKind::Melee, LootItemKind::Ranged, LootItemKind::Staff, LootItemKind::Wand,
                                 LootItemKind::Hat, LootItemKind::Armour, LootItemKind::Shield}) {
      EXPECT_NE(static_cast<int>(item->type), static_cast<int>(LootItemType(drawing)));
    }
  }
}

}  // namespace
}  // namespace tq
