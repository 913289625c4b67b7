// The in-game GUI inside a running region, headless over the built default
// package: a chest opened beside the inventory screen, a stack clicked in the
// chest's panel and carried out by the next pump (the GUI's moves are read
// last, on its own "ingamegui" source), the stack held and put into another
// chest cell, and a stack still held when the screen closes put back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/test_game.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

class RegionGuiFlow : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
    // A headless core makes no block sheet: block items come without one.
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    gCore->controllerMode = false;
    CSrand(11);
    game = std::make_unique<TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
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
  static Inventory& inventoryOf(EntityID id) { return gCore->entitySystem->getEntity(id).get<Inventory>(); }

  // A chest beside the player with a stack of pebbles in slot 0.
  EntityID makeChest(int count) {
    Entity& chest = gCore->entitySystem->createEntity();
    chest.name = "oak chest";
    chest.position = gCore->entitySystem->getEntity(player).position;
    chest.add(Inventory(16, false));
    const EntityID id = chest.id;
    EntityID item;
    CreateItem(item, GetResourceID("item/pebbles"));
    Item& pebbles = gCore->entitySystem->getEntity(item).get<Item>();
    pebbles.count = count;
    pebbles.inInventory = true;
    pebbles.owner = id;
    inventoryOf(id).getSlot(0).item = item;
    stack = item;
    return id;
  }
  // A press on a cell of the open container panel, as its grid reports it.
  void clickChestCell(int column, int row) {
    ASSERT_NE(gui().mExternalInventory, nullptr);
    gui().mExternalInventory->mGrid->onCellActivated(column, row);
  }
  void frame() { game->frame(1.0f / 60.0f); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // The player's slot holding the stack; -2 for none.
  int playerSlotOfStack() {
    const Inventory& inventory = inventoryOf(player);
    for (int i = 0; i < inventory.size; ++i) {
      if (inventory.slots[i].item == stack) return i;
    }
    return -2;
  }

  std::unique_ptr<TestGame> game;
  BlockSpriteManager* mBlockSprites = nullptr;
  EntityID player;
  EntityID stack;
};

TEST_F(RegionGuiFlow, AChestStackIsPickedUpPutBackAndReturnedWhenTheScreenCloses) {
  const EntityID chest = makeChest(5);
  gui().openContainer(chest);
  ASSERT_TRUE(gui().mInventoryOpen);
  EXPECT_EQ(gui().getExternalEntityId(), chest);
  EXPECT_EQ(game->scene().eventSources().back().name, "ingamegui");

  // The click posts the pickup; the next pump carries it out, reading the
  // GUI's stream after every other source.
  LogCapture log;
  game->scene().mShowSystemMessages = true;
  clickChestCell(0, 0);
  frame();
  game->scene().mShowSystemMessages = false;
  // Each pumped event is logged with its source: "SwapItems {...} [ingamegui]".
  std::vector<std::string> pumped;
  for (std::string line : log.lines()) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty() && line.back() == ']' && line.find(" [") != std::string::npos) pumped.push_back(line);
  }
  const auto fromGui = [](const std::string& line) { return line.find("[ingamegui]") != std::string::npos; };
  const auto swap = std::find_if(pumped.begin(), pumped.end(),
                                 [](const std::string& line) { return line.rfind("SwapItems", 0) == 0; });
  ASSERT_NE(swap, pumped.end()) << "no SwapItems was pumped";
  EXPECT_TRUE(fromGui(*swap)) << *swap;
  const auto firstFromGui = std::find_if(pumped.begin(), pumped.end(), fromGui);
  EXPECT_TRUE(std::all_of(firstFromGui, pumped.end(), fromGui)) << "the GUI's moves come after every other source";
  EXPECT_NE(firstFromGui, pumped.begin()) << "the frame's other events come first";

  // The stack is held; the GUI shows it once the inventory's change has
  // reached it (in the pump after).
  EXPECT_EQ(inventoryOf(chest).getSlot(0).item, InvalidID);
  EXPECT_EQ(inventoryOf(player).getSlot(-1).item, stack);
  frame();
  EXPECT_TRUE(gui().mDragging);
  EXPECT_EQ(gui().mDragSlot.item, stack);

  // A press on another chest cell puts it there.
  clickChestCell(1, 0);
  frames(2);
  EXPECT_EQ(inventoryOf(chest).getSlot(1).item, stack);
  EXPECT_EQ(inventoryOf(player).getSlot(-1).item, InvalidID);
  EXPECT_FALSE(gui().mDragging);

  // Taken up again and the screen closed: the stack goes back into the
  // player's inventory rather than staying on the cursor.
  clickChestCell(1, 0);
  frames(2);
  ASSERT_TRUE(gui().mDragging);
  gui().closeInventory();
  EXPECT_FALSE(gui().mInventoryOpen);
  frames(2);
  EXPECT_EQ(inventoryOf(player).getSlot(-1).item, InvalidID);
  EXPECT_GE(playerSlotOfStack(), 0);
  EXPECT_EQ(inventoryOf(chest).getSlot(1).item, InvalidID);
  EXPECT_FALSE(gui().mDragging);
}

}  // namespace
}  // namespace tq::test
