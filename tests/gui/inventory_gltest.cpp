// Which picture a refresh puts in a cell: a block item's foreground or wall
// picture, an item's icon, and the craft grid's products and empty merchant
// slots (pictures need textures, and textures a display).

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "gui/support/fake_assets.h"
#include "gui/support/gui_core.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/inventory.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

class PanelPictures : public GuiCoreTest {
 protected:
  void SetUp() override {
    CoreSystem& core = start();
    core.loadSystems();
    gui::gMousePosition = {-1000, -1000};
    gSpritePolygons.clear();
    SpriteDbFile file;
    file.maps = {Map("sprite/test_pick", {Mode("walk", {Frame(0, 0, 4, 4)}), Mode("icon", {Frame(16, 0, 12, 10)})}),
                 Map("sprite/gui/empty_merchant_slot", {Mode("icon", {Frame(32, 0, 12, 12)})})};
    files.setDatabase(SpriteDbBytes(file));
    loader.setFileSource(&files);
    ASSERT_TRUE(loader.load());
    SetActiveSpriteLoader(&loader);
    sf::Image white;
    white.create(64, 16, sf::Color::White);
    ASSERT_TRUE(assets.textures["png/spritesheet"].loadFromImage(white));
    ASSERT_TRUE(assets.textures["png/blocks"].loadFromImage(white));
    assets.items["item/pickaxe"] = "sprite/test_pick";

    Entity& e = core.entitySystem->createEntity();
    e.add(tq::Inventory(8, true));
    owner = e.id;
  }
  void TearDown() override {
    SetActiveSpriteLoader(nullptr);
    gSpritePolygons.clear();
  }

  void put(int slot, Item item) {
    item.count = 1;
    Entity& e = gCore->entitySystem->createEntity();
    e.add(item);
    GetInventorySlot(owner, slot).item = e.id;
  }
  static Item Block(std::uint16_t type, bool wall) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Block);
    item.blockType = type;
    item.isWall = wall;
    return item;
  }

  FakeSpriteFiles files;
  SpriteLoader loader;
  FakeGuiAssets assets;
  EntityID owner;
};

TEST_F(PanelPictures, InventoryCellsShowTheItemsOwnPictures) {
  Item pick;
  pick.itemBaseType = static_cast<int>(ItemBaseType::Item);
  pick.itemInfoId = GetResourceID("item/pickaxe");
  put(0, Block(3, false));
  put(1, Block(3, true));
  put(2, pick);
  gui::Inventory panel(3, 1, "inventory");
  panel.mEntityId = owner;
  panel.refresh();
  // Block pictures: 8 x 8 at 8 x type, walls in the second row.
  EXPECT_EQ(panel.mGrid->mCells[0].sprite.getTextureRect(), sf::IntRect(24, 0, 8, 8));
  EXPECT_EQ(panel.mGrid->mCells[1].sprite.getTextureRect(), sf::IntRect(24, 8, 8, 8));
  EXPECT_EQ(panel.mGrid->mCells[2].sprite.getTextureRect(), sf::IntRect(16, 0, 12, 10));
  EXPECT_EQ(panel.mGrid->mCells[2].sprite.getScale(), sf::Vector2f(panel.mScale, panel.mScale));
}

TEST_F(PanelPictures, CraftGridShowsProductsAndEmptyMerchantSlots) {
  for (const char* json : {R"({"crafter": "RL_PLAYER_STANDARD", "target_block": "LEAVES", "target_is_fg": true})",
                           R"({"crafter": "RL_PLAYER_STANDARD", "target_block": "STONE_WALL", "target_is_fg": false})",
                           R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/pickaxe"})",
                           R"({"crafter": "RL_PLAYER_STANDARD"})"}) {
    Dictionary d;
    ASSERT_TRUE(JsonTools::LoadString(&d, json));
    gCore->itemManager->addRecipe(d, ResourceID());
  }
  const std::vector<Recipe>& recipes = gCore->itemManager->recipes();
  const int leaves = recipes[recipes.size() - 4].targetBlock;
  const int wall = recipes[recipes.size() - 3].targetBlock;
  gui::CraftGrid grid(5, 1, 0);
  grid.mEntityId = owner;
  grid.refresh();
  const auto rect = [&](int k) { return grid.mGrid->mCells[static_cast<std::size_t>(k)].sprite.getTextureRect(); };
  EXPECT_EQ(rect(0), sf::IntRect(8 * leaves, 0, 8, 8));
  EXPECT_EQ(rect(1), sf::IntRect(8 * wall, 8, 8, 8));
  EXPECT_EQ(rect(2), sf::IntRect(16, 0, 12, 10));  // the item's default animation is its icon
  EXPECT_EQ(rect(3), sf::IntRect(32, 0, 12, 12));  // no product
  EXPECT_EQ(rect(4), sf::IntRect(32, 0, 12, 12));  // left over
}

}  // namespace
}  // namespace tq::test
