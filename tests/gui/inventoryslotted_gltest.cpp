// The slotted panel drawn: a key's tinted silhouette in every slot, and a
// present item drawn over its own silhouette, not under it.

#include "tq/gui/inventoryslotted.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdlib>

#include "gui/support/fake_assets.h"
#include "gui/support/gui_core.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/gui.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

// The programs need an OpenGL context of the game's version to build in.
void SlottedPanelContext() {
  static sf::RenderWindow window(sf::VideoMode(64, 48), "velmora-test", sf::Style::None,
                                 sf::ContextSettings(24, 8, 0, 3, 0));
  ASSERT_TRUE(window.setActive(true));
}

class SlottedPanelDrawn : public GuiCoreTest {
 protected:
  void SetUp() override {
    SlottedPanelContext();
    CoreSystem& core = start();
    core.loadSystems();
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;
    core.guiSettings->zoom = 2.0f;  // 24-pixel cells
    auto* textured = new Shaders::default_textured;  // the core deletes its programs
    textured->load();
    core.defaultTexturedShader = textured;
    auto* untextured = new Shaders::default_untextured;
    untextured->load();
    core.defaultUntexturedShader = untextured;

    gSpritePolygons.clear();
    SpriteDbFile file;
    file.maps = {Map("sprite/test_key", {Mode("icon", {Frame(0, 0, 10, 10)})})};
    files.setDatabase(SpriteDbBytes(file));
    loader.setFileSource(&files);
    ASSERT_TRUE(loader.load());
    SetActiveSpriteLoader(&loader);
    sf::Image white;
    white.create(16, 16, sf::Color::White);
    ASSERT_TRUE(assets.textures["png/spritesheet"].loadFromImage(white));
    for (const char* key : {"item/key_a", "item/key_b", "item/key_c"}) assets.items[key] = "sprite/test_key";

    ASSERT_TRUE(target.create(100, 40));
    gRenderHost.windowSize = {100, 40};
  }
  void TearDown() override {
    SetActiveSpriteLoader(nullptr);
    gSpritePolygons.clear();
    gRenderHost = RenderHost();
  }

  FakeSpriteFiles files;
  SpriteLoader loader;
  FakeGuiAssets assets;
  sf::RenderTexture target;
};

TEST_F(SlottedPanelDrawn, TheItemCoversItsKeysSilhouette) {
  Entity& machine = gCore->entitySystem->createEntity();
  machine.add(tq::Inventory(3, false));
  Interactive interactive;
  for (const char* key : {"item/key_a", "item/key_b", "item/key_c"}) interactive.keys.push_back(GetResourceID(key));
  machine.add(interactive);
  const EntityID machineId = machine.id;
  Entity& key = gCore->entitySystem->createEntity();
  Item item;
  item.itemBaseType = static_cast<int>(ItemBaseType::Item);
  item.itemInfoId = GetResourceID("item/key_b");
  item.count = 1;
  key.add(item);
  GetInventorySlot(machineId, 1).item = key.id;

  gui::InventorySlotted panel(3, 1);
  panel.mEntityId = machineId;
  panel.setPosition(4, 8);
  panel.refresh();
  {
    RenderContext context(&target, "Slotted");
    context.clear(sf::Color::Black);
    panel.draw(context, sf::Transform());
  }
  target.display();
  const sf::Image picture = target.getTexture().copyToImage();
  if (const char* path = std::getenv("VELMORA_TEST_PICTURE")) picture.saveToFile(path);

  // Cell centres: 4 + 12 + 26 k, 8 + 12. The silhouette tint (64, 128, 255)
  // at half alpha over black; the key itself white.
  const sf::Color silhouette = picture.getPixel(16, 20);
  EXPECT_NEAR(silhouette.r, 32, 2);
  EXPECT_NEAR(silhouette.g, 64, 2);
  EXPECT_NEAR(silhouette.b, 128, 2);
  EXPECT_EQ(picture.getPixel(16 + 52, 20), silhouette);
  EXPECT_EQ(picture.getPixel(16 + 26, 20), sf::Color::White);
  EXPECT_EQ(picture.getPixel(1, 1), sf::Color::Black);
}

}  // namespace
}  // namespace tq::test
