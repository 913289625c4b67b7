// Which ingredients of a recipe an inventory holds: counts over every slot
// (the held slot too), doubled when haggling, blocks by their layer, and
// owners without slots.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gui/support/gui_core.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/recipeingredients.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

using Answer = std::array<bool, 4>;

class RecipeIngredientsTest : public GuiCoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    Entity& e = gCore->entitySystem->createEntity();
    e.add(Inventory(16, false));
    owner = e.id;
  }

  static int addRecipe(const std::string& json) {
    Dictionary d;
    EXPECT_TRUE(JsonTools::LoadString(&d, json)) << json;
    gCore->itemManager->addRecipe(d, ResourceID());
    return static_cast<int>(gCore->itemManager->recipes().size());
  }
  static const Recipe& recipe(int id) { return *gCore->itemManager->getRecipe(static_cast<unsigned>(id)); }

  EntityID put(int slot, Item item, int count) {
    Entity& e = gCore->entitySystem->createEntity();
    item.count = count;
    e.add(item);
    GetInventorySlot(owner, slot).item = e.id;
    return e.id;
  }
  EntityID putItem(int slot, const char* name, int count) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID(name);
    return put(slot, item, count);
  }
  EntityID putBlock(int slot, std::uint16_t block, bool wall, int count) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Block);
    item.blockType = block;
    item.isWall = wall;
    return put(slot, item, count);
  }

  EntityID owner;
};

TEST_F(RecipeIngredientsTest, CountsEverySlotAndDoublesWhenHaggling) {
  const int id = addRecipe(R"({"target_item": "item/sword",
      "cost_1": {"item": "item/plank", "count": 5}, "cost_2": {"item": "item/rope", "count": 5}})");
  // A held stack and one further in count together.
  putItem(Inventory::kSpareSlot, "item/plank", 3);
  putItem(10, "item/plank", 2);
  putItem(4, "item/rope", 2);
  putItem(5, "item/rope", 1);
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, false), (Answer{true, false, true, true}));
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, true), (Answer{true, true, true, true}));

  // 2 doubled is still short of 5.
  ClearInventorySlot(owner, 5);
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, true), (Answer{true, false, true, true}));
}

TEST_F(RecipeIngredientsTest, BlocksCountOnlyInTheirLayer) {
  const int id = addRecipe(R"({"target_item": "item/sword",
      "cost_1": {"block": "STONE_WALL", "is_fg": false, "count": 4},
      "cost_3": {"block": "LEAVES", "is_fg": true, "count": 2}})");
  const std::uint16_t wall = recipe(id).costs[0].block;
  const std::uint16_t leaves = recipe(id).costs[2].block;
  // The same types in the other layer.
  putBlock(0, wall, false, 9);
  putBlock(1, leaves, true, 9);
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, false), (Answer{false, true, false, true}));
  putBlock(3, wall, true, 4);
  putBlock(7, leaves, false, 2);
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, false), (Answer{true, true, true, true}));
}

TEST_F(RecipeIngredientsTest, OwnersWithoutSlotsHoldNothing) {
  const int id = addRecipe(R"({"target_item": "item/sword",
      "cost_1": {"block": "LEAVES", "is_fg": true, "count": 1},
      "cost_2": {"item": "item/plank", "count": 1},
      "cost_4": {"item": "item/rope", "count": 0}})");
  putBlock(0, recipe(id).costs[0].block, false, 5);
  putItem(1, "item/plank", 5);
  const EntityID rock = gCore->entitySystem->createEntity().id;
  const EntityID gone = gCore->entitySystem->createEntity().id;
  gCore->entitySystem->removeEntity(gone, 3);
  for (const EntityID who : {InvalidID, EntityID(777), rock, gone}) {
    EXPECT_EQ(gui::CheckRecipeIngredients(id, who, true), (Answer{false, false, true, true})) << who;
  }
  // An item entity that is gone from its slot adds nothing.
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, false), (Answer{true, true, true, true}));
  gCore->entitySystem->removeEntity(GetInventorySlot(owner, 1).item, 3);
  EXPECT_EQ(gui::CheckRecipeIngredients(id, owner, false), (Answer{true, false, true, true}));
}

}  // namespace
}  // namespace tq::test
