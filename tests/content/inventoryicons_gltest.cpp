// The inventory screen over the built package with a row of items of
// different families: every cell shows its item's own icon, and no two cells
// draw the same outline.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/support/package_files.h"
#include "content/support/runtime_core.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using InventoryIcons = test::LoadedPackageSuite;

// The headless core leaves pictures out: the package's own, read on demand.
void ServePackagePicturesForTheInventory() {
  gCore->publishRenderHost();
  static std::map<ResourceID, std::unique_ptr<ImageResource>> pictures;
  gRenderHost.findImage = [](ResourceID id) -> ImageResource* {
    auto it = pictures.find(id);
    if (it == pictures.end()) {
      const std::string name = GetResourceName(id);
      if (!std::filesystem::exists(test::kPackage / (name + ".png"))) return nullptr;
      std::unique_ptr<ImageResource> picture(
          static_cast<ImageResource*>(ImageResourceLoader::load(name + ".png", name, id)));
      it = pictures.emplace(id, std::move(picture)).first;
    }
    return it->second.get();
  };
}

TEST_F(InventoryIcons, ARowOfItemsOfDifferentFamiliesShowsDifferentIcons) {
  static sf::RenderWindow window(sf::VideoMode(64, 48), "velmora-test", sf::Style::None);
  ASSERT_TRUE(window.setActive(true));
  ServePackagePicturesForTheInventory();
  gCore->installGuiAssets(true);  // as a windowed core does

  // One of each: a tool, a weapon, metal, money, food, a drink, a key, a
  // book, a shield and a helmet.
  const std::vector<std::string> keys = {"pickaxe",   "sword",    "iron_ingot", "coin",          "fruit_red",
                                         "potion_heal", "key_iron", "book",       "shield_wooden", "iron_helmet"};
  const int n = static_cast<int>(keys.size());
  Entity& owner = gCore->entitySystem->createEntity();
  owner.add(tq::Inventory(n, false));
  for (int i = 0; i < n; ++i) {
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID("item/" + keys[static_cast<std::size_t>(i)]);
    item.count = 1;
    Entity& e = gCore->entitySystem->createEntity();
    e.add(item);
    GetInventorySlot(owner.id, i).item = e.id;
  }

  gui::Inventory panel(n, 1, "inventory");
  panel.setScale(3.0f);
  panel.setPosition(40, 40);
  panel.mEntityId = owner.id;
  panel.refresh();
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(1280, 200));
  gRenderHost.windowSize = target.getSize();  // the screen view is the target
  {
    RenderContext context(&target, "inventory");
    context.clear(sf::Color(30, 40, 50));
    panel.draw(context, sf::Transform::Identity);
    context.flush();
    context.display();
  }
  const sf::Image shot = target.getTexture().copyToImage();
  if (const char* keep = std::getenv("VELMORA_KEEP_PICTURES"); keep != nullptr) {
    shot.saveToFile(std::string(keep) + "/inventory_families.png");
  }

  const gui::ItemGrid& grid = *panel.mGrid;
  const SpriteLoader* sprites = GetActiveSpriteLoader();
  ASSERT_NE(sprites, nullptr);
  const int cell = static_cast<int>(grid.getCellPixels());
  std::vector<std::vector<sf::Uint32>> pictures;
  for (int i = 0; i < n; ++i) {
    const std::string& key = keys[static_cast<std::size_t>(i)];
    SCOPED_TRACE(key);
    // The cell shows the icon frame of the sprite the item's record names.
    const ItemInfo* info = GetItemInfo(GetResourceID("item/" + key));
    ASSERT_NE(info, nullptr);
    const SpriteMap* map = sprites->findSpriteMap(GetResourceID(info->spriteName));
    ASSERT_NE(map, nullptr) << info->spriteName;
    const SpriteResource& icon = map->getSprite(FourCC(std::string("icon")));
    ASSERT_GE(icon.frameCount, 1);
    const sf::IntRect rect = grid.mCells[static_cast<std::size_t>(i)].sprite.getTextureRect();
    EXPECT_EQ(rect.left, icon.frames[0].left);
    EXPECT_EQ(rect.top, icon.frames[0].top);

    // Where the cell drew, compared with every cell before it: the outlines
    // differ, not only the colours.
    const sf::Vector2f corner = grid.getCellWindowPosition(i, 0);
    std::vector<sf::Uint32> pixels;
    int drawnPixels = 0;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        const sf::Color c = shot.getPixel(static_cast<unsigned>(corner.x) + static_cast<unsigned>(x),
                                          static_cast<unsigned>(corner.y) + static_cast<unsigned>(y));
        pixels.push_back(c == sf::Color(30, 40, 50) ? 0u : 1u);
      }
    }
    for (const sf::Uint32 drawn : pixels) drawnPixels += static_cast<int>(drawn);
    EXPECT_GT(drawnPixels, cell * cell / 10) << "the cell shows no picture";
    for (std::size_t other = 0; other < pictures.size(); ++other) {
      EXPECT_NE(pixels, pictures[other]) << "looks like " << keys[other];
    }
    pictures.push_back(pixels);
  }
  gCore->installGuiAssets(false);
}

}  // namespace
}  // namespace tq
