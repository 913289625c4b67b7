// The crafting event over the recording scene: the ingredient check, what it
// costs (haggling halves it, large amounts in parts), the product and how it
// is handed over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/support/inventory_host.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

int gCrafted = 0;

class CraftingHandlerTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    gCrafted = 0;
    SetAddGameStatisticForTests([](GameStatistic statistic) {
      if (statistic == GameStatistic::ItemsCrafted) ++gCrafted;
    });
    crafter = makeHolder(16, 0, true).id;
  }
  void TearDown() override {
    SetAddGameStatisticForTests(nullptr);
    InventoryHandlerTest::TearDown();
  }

  // Adds the recipe (JSON object text) and answers its id.
  static unsigned addRecipe(const std::string& json) {
    Dictionary d;
    EXPECT_TRUE(JsonTools::LoadString(&d, json)) << json;
    gCore->itemManager->addRecipe(d, ResourceID());
    return static_cast<unsigned>(gCore->itemManager->recipes().size());
  }
  static const Recipe& recipe(unsigned id) { return *gCore->itemManager->getRecipe(id); }

  void craft(unsigned recipeId, bool spare = false) {
    EvTryCraftItem ev;
    ev.entity = crafter;
    ev.recipeId = recipeId;
    ev.spare = spare;
    handle(ev);
  }
  void setHaggling() { gCore->entitySystem->getEntity(crafter).add(Effectable()).haggling = true; }

  Item& product() { return gCore->entitySystem->getEntity(factory.made.back()).get<Item>(); }

  EntityID crafter;
};

TEST_F(CraftingHandlerTest, ConsumesEachIngredientAndHandsTheProductOver) {
  const unsigned id = addRecipe(R"({"target_item": "item/potion_mead", "target_count": 3,
      "cost_1": {"item": "item/plank", "count": 4},
      "cost_2": {"block": "LEAVES", "is_fg": true, "count": 2},
      "cost_4": {"block": "STONE_WALL", "is_fg": false, "count": 1}})");
  const std::uint16_t leaves = recipe(id).costs[1].block;
  const std::uint16_t stoneWall = recipe(id).costs[3].block;
  putItem(crafter, 0, "item/plank", 3);
  putItem(crafter, Inventory::kSpareSlot, "item/plank", 1);
  putBlock(crafter, 4, leaves, false, 2);
  putBlock(crafter, 5, stoneWall, true, 1);
  gCore->entitySystem->getEntity(crafter).position = {301.5, 320.25};

  craft(id, true);

  std::vector<EvDestroyItemOther> other;
  std::vector<EvDestroyItemBlock> blocks;
  std::vector<EvTryPickupItem> pickups;
  VisitPostedEvents(scene, [&](int kind, int /*delay*/, const void* record) {
    if (kind == EV_DESTROY_ITEM_OTHER) other.push_back(*static_cast<const EvDestroyItemOther*>(record));
    if (kind == EV_DESTROY_ITEM_BLOCK) blocks.push_back(*static_cast<const EvDestroyItemBlock*>(record));
    if (kind == EV_TRY_PICKUP_ITEM) pickups.push_back(*static_cast<const EvTryPickupItem*>(record));
  });
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].entity, crafter);
  EXPECT_EQ(other[0].itemInfoId, GetResourceID("item/plank"));
  EXPECT_EQ(other[0].count, 4);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].type, leaves);
  EXPECT_FALSE(blocks[0].wall);
  EXPECT_EQ(blocks[0].count, 2);
  EXPECT_EQ(blocks[1].type, stoneWall);
  EXPECT_TRUE(blocks[1].wall);

  ASSERT_EQ(factory.made.size(), 1u);
  ASSERT_EQ(pickups.size(), 1u);
  EXPECT_EQ(pickups[0].entity, crafter);
  EXPECT_EQ(pickups[0].item, factory.made[0]);
  Entity& made = gCore->entitySystem->getEntity(factory.made[0]);
  EXPECT_EQ(made.position, sf::Vector2<double>(301.5, 320.25));
  EXPECT_EQ(product().count, 3);
  EXPECT_EQ(product().craftMark, 1.0f);
  EXPECT_EQ(product().itemInfoId, GetResourceID("item/potion_mead"));
  EXPECT_EQ(gCrafted, 1);
  EXPECT_TRUE(achieved(196));
  EXPECT_EQ(takeSeenKinds(), std::vector<std::string>{"TryCraftItem"});
}

// The follow-ups of one craft, read in one go.
TEST_F(CraftingHandlerTest, PostsTheDestroysInSlotOrderThenThePickup) {
  const unsigned id = addRecipe(R"({"target_item": "item/sword",
      "cost_1": {"block": "LEAVES", "is_fg": true, "count": 2},
      "cost_3": {"item": "item/plank", "count": 1}})");
  putBlock(crafter, 4, recipe(id).costs[0].block, false, 2);
  putItem(crafter, 2, "item/plank", 1);

  for (const bool spare : {false, true}) {
    SCOPED_TRACE(spare);
    craft(id, spare);
    const std::vector<std::string> text = postedText();
    ASSERT_EQ(text.size(), 3u);  // the absent slots post nothing
    EXPECT_EQ(text[0].rfind("DestroyItemBlock", 0), 0u) << text[0];
    EXPECT_NE(text[0].find("wall=0"), std::string::npos) << text[0];
    EXPECT_EQ(text[1].rfind("DestroyItemOther", 0), 0u) << text[1];
    EXPECT_EQ(text[2].rfind("TryPickupItem", 0), 0u) << text[2];
    EXPECT_NE(text[2].find(std::string("spare=") + (spare ? "1" : "0")), std::string::npos) << text[2];
    EXPECT_NE(text[2].find(std::string("preferSkipHotbar=") + (spare ? "0" : "1")), std::string::npos) << text[2];
  }
}

TEST_F(CraftingHandlerTest, TooFewIngredientsChangeNothing) {
  const unsigned id = addRecipe(R"({"target_item": "item/sword",
      "cost_1": {"item": "item/plank", "count": 2}, "cost_2": {"item": "item/rope", "count": 1}})");
  putItem(crafter, 0, "item/plank", 5);
  putItem(crafter, 1, "item/rope", 0);
  LogCapture log;
  craft(id);
  EXPECT_EQ(log.count("Can't craft item (not enough ingredients)"), 1);
  EXPECT_TRUE(postedText().empty());
  EXPECT_TRUE(factory.made.empty());
  EXPECT_EQ(gCrafted, 0);
  EXPECT_TRUE(takeSeen().empty());
}

TEST_F(CraftingHandlerTest, HagglingHalvesTheCostRoundingDown) {
  const unsigned id = addRecipe(R"({"target_item": "item/sword",
      "cost_1": {"item": "item/plank", "count": 3}, "cost_2": {"item": "item/rope", "count": 1}})");
  putItem(crafter, 0, "item/plank", 2);  // 2 x 2 covers 3
  putItem(crafter, 1, "item/rope", 1);   // and costs nothing
  setHaggling();
  craft(id);
  const auto destroyed = posted<EvDestroyItemOther>();
  ASSERT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(destroyed[0].count, 1);
  EXPECT_EQ(destroyed[1].count, 0);
  EXPECT_EQ(gCrafted, 1);
}

TEST_F(CraftingHandlerTest, AmountsAboveAByteGoOutInParts) {
  const unsigned id = addRecipe(R"({"target_item": "item/sword", "cost_1": {"item": "item/plank", "count": 600}})");
  putItem(crafter, 0, "item/plank", 600);
  struct Case {
    bool haggle;
    std::vector<int> parts;
  };
  for (const Case& c : {Case{false, {255, 255, 90}}, Case{true, {255, 45}}}) {
    if (c.haggle) setHaggling();
    craft(id);
    std::vector<int> parts;
    for (const EvDestroyItemOther& ev : posted<EvDestroyItemOther>()) parts.push_back(ev.count);
    EXPECT_EQ(parts, c.parts) << c.haggle;
  }
}

TEST_F(CraftingHandlerTest, RecipeAspectsUpToTheCapAndDoubleRechargeDoublesEachTime) {
  const unsigned id = addRecipe(R"({"target_item": "item/wand",
      "ASPECTS": ["energised", "energised", "sharp", "fast"]})");
  const ResourceID wand = GetResourceID("item/wand");
  factory.energy = 5.0;

  craft(id);
  EXPECT_EQ(product().energy, 20.0);
  ASSERT_EQ(factory.names.size(), 1u);
  EXPECT_EQ(factory.names[0].aspects,
            (std::vector<ItemAspect>{ItemAspect::Energised, ItemAspect::Energised, ItemAspect::Sharp,
                                     ItemAspect::Fast}));
  EXPECT_EQ(factory.names[0].baseName, "item/wand");
  EXPECT_EQ(gCore->entitySystem->getEntity(factory.made.back()).name.str(), "item/wand++++");

  // Six own aspects leave room for the first two of the recipe only.
  factory.typeAspects[wand] = std::vector<ItemAspect>(6, ItemAspect::Durable);
  craft(id);
  EXPECT_EQ(product().aspects.size(), 8u);
  EXPECT_EQ(product().energy, 20.0);
  EXPECT_EQ(factory.names.back().aspects, (std::vector<ItemAspect>{ItemAspect::Energised, ItemAspect::Energised}));

  factory.typeAspects[wand] = std::vector<ItemAspect>(8, ItemAspect::Durable);
  craft(id);
  EXPECT_EQ(product().energy, 5.0);
  EXPECT_TRUE(factory.names.back().aspects.empty());
}

TEST_F(CraftingHandlerTest, ABucketComesOutEmptyAndBlocksInTheirLayer) {
  const unsigned bucket = addRecipe(R"({"target_item": "item/bucket"})");
  craft(bucket);
  EXPECT_TRUE(product().isBucket);
  EXPECT_FALSE(product().bucketFull);
  EXPECT_EQ(product().bucketFluid, 0);

  const unsigned wall = addRecipe(R"({"target_block": "LEAVES", "target_is_fg": false, "target_count": 8})");
  craft(wall);
  EXPECT_EQ(product().itemBaseType, static_cast<int>(ItemBaseType::Block));
  EXPECT_EQ(product().blockType, recipe(wall).targetBlock);
  EXPECT_TRUE(product().isWall);
  EXPECT_FALSE(product().isBucket);
  EXPECT_EQ(product().count, 8);
}

TEST_F(CraftingHandlerTest, AnEmptiedWieldedSlotIsWieldedAgainWhileThereIsAPlayer) {
  const unsigned id = addRecipe(R"({"target_item": "item/sword"})");
  gCore->entitySystem->getEntity(crafter).get<Humanoid>().heldSlot = 3;
  struct Case {
    bool player;
    bool held;
    bool wields;
  };
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    setPlayer(c.player ? crafter : EntityID());
    ClearInventorySlot(crafter, 3);
    if (c.held) putItem(crafter, 3, "item/plank");
    craft(id);
    const auto wields = posted<EvWieldItem>();
    ASSERT_EQ(wields.size(), c.wields ? 1u : 0u) << c.player << c.held;
    if (c.wields) {
      EXPECT_EQ(wields[0].entity, crafter);
      EXPECT_EQ(wields[0].itemIndex, 3);
    }
  }
}

TEST_F(CraftingHandlerTest, ASkilledCrafterSometimesAddsAnAspectToWeapons) {
  defineItem("item/sword", ItemType::Melee);
  defineItem("item/shield", ItemType::WearableShield);
  const unsigned sword = addRecipe(R"({"target_item": "item/sword"})");
  const unsigned shield = addRecipe(R"({"target_item": "item/shield"})");
  // How many of 60 crafts came out with the aspect.
  const auto withAspect = [&](unsigned id) {
    SetCRandState(12345);
    int count = 0;
    for (int i = 0; i < 60; ++i) {
      craft(id);
      count += product().hasAspect(ItemAspect::Defective) ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(withAspect(sword), 0);
  gCore->entitySystem->getEntity(crafter).add(Mob(32)).crafterBonus = true;
  const int weapons = withAspect(sword);
  EXPECT_GT(weapons, 0);
  EXPECT_LT(weapons, 30);
  EXPECT_EQ(withAspect(shield), 0);
  EXPECT_EQ(factory.names.back().aspects.size(), 0u);
}

}  // namespace
}  // namespace tq::test
