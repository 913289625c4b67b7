// Crafting from the toolkit of a running region, headless over the built
// default package: a left click on the torch recipe (2 torches from 1 lumber
// and 1 coal) is carried out by the crafting handler and ends with the
// torches held on the cursor; a right click puts them into the inventory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/test_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

class HudCrafting : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    // A headless core makes no block sheet: block items come without one.
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    gCore->controllerMode = false;
    CSrand(17);
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1302u, "The Flat");
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
    player = game->scene().mEventState.mPlayerEntity;
    ASSERT_NE(game->scene().inGameGui(), nullptr);
  }
  void TearDown() override {
    game.reset();
    if (gCore != nullptr && mBlockSprites != nullptr) gCore->blockSprites = mBlockSprites;
    PhysicsWorldTest::TearDown();
  }

  gui::InGameGUI& gui() { return *game->scene().inGameGui(); }
  Inventory& inventory() { return gCore->entitySystem->getEntity(player).get<Inventory>(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) game->frame(1.0f / 60.0f);
  }

  // One item of the type into the first empty slot after the hotbar.
  void give(const std::string& type) {
    Inventory& slots = inventory();
    for (int i = slots.hotbarSize; i < slots.pickupSlots; ++i) {
      if (slots.slots[i].item != InvalidID) continue;
      EntityID item;
      CreateItem(item, GetResourceID(type));
      Item& record = gCore->entitySystem->getEntity(item).get<Item>();
      record.count = 1;
      record.inInventory = true;
      record.owner = player;
      slots.getSlot(i).item = item;
      return;
    }
    FAIL() << "no room for " << type;
  }
  // How many items of the type the player has, the held slot included.
  int countOf(const std::string& type) {
    int n = 0;
    for (int i = -1; i < inventory().size; ++i) {
      const EntityID item = inventory().getSlot(i).item;
      if (item == InvalidID) continue;
      const Item& record = gCore->entitySystem->getEntity(item).get<Item>();
      if (record.itemInfoId == GetResourceID(type)) n += record.count;
    }
    return n;
  }
  // The toolkit cell of the torch recipe, ingredients at hand.
  sf::Vector2i torchCell() {
    gui().refreshInventories();
    const gui::CraftGrid& toolkit = *gui().mToolkitGrid;
    for (int k = 0; k < static_cast<int>(toolkit.mCellRecipes.size()); ++k) {
      const gui::CraftGrid::CellRecipe& cell = toolkit.mCellRecipes[static_cast<std::size_t>(k)];
      if (cell.valid && cell.recipe != nullptr && cell.recipe->targetItem == GetResourceID("item/torch")) {
        EXPECT_EQ(cell.recipe->recipeList, RL_PLAYER_STANDARD);
        EXPECT_TRUE(cell.craftable);
        return {k % toolkit.mColumns, k / toolkit.mColumns};
      }
    }
    ADD_FAILURE() << "no torch recipe in the toolkit";
    return {-1, -1};
  }
  void startCrafting() {
    for (const char* type : {"item/torch", "item/lumber", "item/coal"}) ASSERT_EQ(countOf(type), 0) << type;
    give("item/lumber");
    give("item/coal");
    gui().openInventory();
    ASSERT_TRUE(gui().mInventoryOpen);
  }

  std::unique_ptr<TestGame> game;
  BlockSpriteManager* mBlockSprites = nullptr;
  EntityID player;
};

TEST_F(HudCrafting, ALeftClickOnARecipeEndsWithTheProductHeld) {
  startCrafting();
  const sf::Vector2i cell = torchCell();
  ASSERT_GE(cell.x, 0);
  gui().mToolkitGrid->mGrid->onCellActivated(cell.x, cell.y);
  frames(3);

  const EntityID held = inventory().getSlot(-1).item;
  ASSERT_NE(held, InvalidID);
  const Item& torches = gCore->entitySystem->getEntity(held).get<Item>();
  EXPECT_EQ(torches.itemInfoId, GetResourceID("item/torch"));
  EXPECT_EQ(torches.count, 2);
  EXPECT_EQ(countOf("item/lumber"), 0);
  EXPECT_EQ(countOf("item/coal"), 0);
  EXPECT_TRUE(gui().mDragging);

  // Without the ingredients the next click changes nothing.
  gui().mToolkitGrid->mGrid->onCellActivated(cell.x, cell.y);
  frames(3);
  EXPECT_EQ(countOf("item/torch"), 2);
}

TEST_F(HudCrafting, ARightClickPutsTheProductIntoTheInventory) {
  startCrafting();
  const sf::Vector2i cell = torchCell();
  ASSERT_GE(cell.x, 0);
  gui().mToolkitGrid->mGrid->onCellAltActivated(cell.x, cell.y);
  frames(3);
  EXPECT_EQ(inventory().getSlot(-1).item, InvalidID);
  EXPECT_EQ(countOf("item/torch"), 2);
  EXPECT_EQ(countOf("item/lumber"), 0);
}

}  // namespace
}  // namespace tq::test
