// The pictures of a list menu, a full craft grid and the HUD with the
// inventory screen and a chest open, drawn through the real programs over
// patterned sheets, compared pixel for pixel with the pictures recorded in
// tests/gui/pictures/ when every piece went out as a draw call of its own.
// Drawing them in a few batches must not change a single pixel.
//
// VELMORA_RECORD_GUI_PICTURES=1 writes the pictures instead of comparing
// (only when the drawing is meant to look different).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/fake_assets.h"
#include "gui/support/ingamegui_fixture.h"
#include "renderer/support/gltest.h"
#include "support/test_font.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"

namespace {

std::string GuiPicturePath(const std::string& name) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/gui/pictures/" + name + ".png";
}

// A sheet whose every pixel differs from its neighbours, with see-through
// stripes, so that a piece cut from the wrong place or blended the wrong
// way shows.
sf::Image PatternedSheet(unsigned size, int salt) {
  sf::Image image;
  image.create(size, size);
  for (unsigned y = 0; y < size; ++y) {
    for (unsigned x = 0; x < size; ++x) {
      const auto r = static_cast<sf::Uint8>((x * 7 + salt * 31) % 256);
      const auto g = static_cast<sf::Uint8>((y * 5 + x) % 256);
      const auto b = static_cast<sf::Uint8>(((x + y) * 3 + salt) % 256);
      const sf::Uint8 a = (x / 3 + y / 5) % 5 == 0 ? 0 : ((x + y) % 7 == 0 ? 128 : 255);
      image.setPixel(x, y, sf::Color(r, g, b, a));
    }
  }
  return image;
}

// Compares the picture with the recorded one (or records it), naming the
// first differing pixel; a differing picture is kept beside the build for
// a look.
void ExpectRecordedPicture(const sf::Image& picture, const std::string& name) {
  const std::string path = GuiPicturePath(name);
  const char* record = std::getenv("VELMORA_RECORD_GUI_PICTURES");
  if (record != nullptr && std::string(record) == "1") {
    ASSERT_TRUE(picture.saveToFile(path)) << path;
    return;
  }
  sf::Image expected;
  ASSERT_TRUE(expected.loadFromFile(path)) << path;
  ASSERT_EQ(picture.getSize(), expected.getSize()) << name;
  int differing = 0;
  sf::Vector2u first;
  for (unsigned y = 0; y < picture.getSize().y; ++y) {
    for (unsigned x = 0; x < picture.getSize().x; ++x) {
      if (picture.getPixel(x, y) == expected.getPixel(x, y)) continue;
      if (differing++ == 0) first = {x, y};
    }
  }
  if (differing != 0) picture.saveToFile(name + "_drawn.png");
  EXPECT_EQ(differing, 0) << name << ": first at (" << first.x << ", " << first.y << "), drawn picture saved as "
                          << name << "_drawn.png in the working folder";
}

// The real default, untextured and mask programs, as the game loads them.
class GuiPicturePrograms {
 public:
  void load() {
    textured.load();
    untextured.load();
    mask.load();
    tq::gCore->defaultTexturedShader = &textured;
    tq::gCore->defaultUntexturedShader = &untextured;
    tq::gRenderHost.defaultTexturedShader = &textured;
  }
  void release() {
    if (tq::gCore != nullptr) {
      tq::gCore->defaultTexturedShader = nullptr;
      tq::gCore->defaultUntexturedShader = nullptr;
    }
    tq::gRenderHost.defaultTexturedShader = nullptr;
  }

  tq::Shaders::default_textured textured;
  tq::Shaders::default_untextured untextured;
  tq::Shaders::render_mask mask;
};

sf::Image DrawGuiPicture(sf::Vector2u size, const std::function<void(tq::RenderContext&)>& paint) {
  sf::RenderTexture target;
  EXPECT_TRUE(target.create(size.x, size.y));
  {
    tq::RenderContext context(&target, "pictures");
    context.clear(sf::Color(20, 30, 40));
    paint(context);
  }
  target.display();
  return target.getTexture().copyToImage();
}

class GuiPictureTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    core.loadSystems();
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;
    core.guiSettings->zoom = 3.75f;
    core.showHotbarShortcuts = false;
    core.graphicsSettings.graphicsLevel = 2;
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 6));
    tq::test::UseContentHost({1920, 1080});
    programs.load();
    ASSERT_TRUE(assets.textures["png/gui"].loadFromImage(PatternedSheet(512, 0)));
    ASSERT_TRUE(assets.textures["png/blocks"].loadFromImage(PatternedSheet(256, 1)));
    ASSERT_TRUE(assets.textures["png/item_a"].loadFromImage(PatternedSheet(16, 2)));
  }
  void TearDown() override {
    programs.release();
    tq::gRenderHost = tq::RenderHost();
  }

  GuiPicturePrograms programs;
  tq::test::FakeGuiAssets assets;
};

TEST_F(GuiPictureTest, ScrollingMenuIsDrawnAsRecorded) {
  const auto none = [](tq::gui::Menu*, int) {};
  tq::gui::Menu menu;
  menu.addTitle("Settings");
  for (int i = 1; i < 30; ++i) {
    const std::string name = "Setting " + std::to_string(i);
    switch (i % 5) {
      case 0: menu.addCheckBox(name, i % 2 == 0, none); break;
      case 1: menu.addButton(name, false, none); break;
      case 2: menu.addSlider(name, 10, i % 10 + 1, 5, none, false); break;
      case 3: menu.addOptions(name, {"Low", "Medium", "High"}, none); break;
      default: menu.addText(name, std::to_string(i * 37), true); break;
    }
  }
  menu.setPosition(960, 540);
  menu.setAnchor(0.5f, 0.5f);
  menu.reset(true);
  menu.scrollTo(8);
  menu.handleInput(tq::IA_MOVE_DOWN);
  menu.mLayoutDirty = true;
  menu.mTime = 1.0f;
  const sf::Image picture = DrawGuiPicture({1920, 1080}, [&](tq::RenderContext& c) { menu.draw(c); });
  ExpectRecordedPicture(picture, "menu");
}

TEST_F(GuiPictureTest, FullCraftGridIsDrawnAsRecorded) {
  tq::gui::CraftGrid craft(13, 5, 0);
  craft.setMaskShader(&programs.mask);
  craft.setPosition(40, 60);
  tq::gui::ItemGrid& grid = *craft.mGrid;
  grid.setScale(3.0f);
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 13; ++i) {
      const int n = i + 13 * j;
      // Blocks from one sheet, items from another, as a crafter shows them.
      tq::Sprite sprite = n % 3 == 0 ? tq::Sprite(assets.textures["png/item_a"], sf::IntRect(0, 0, 16, 16))
                                     : assets.getBlockSprite(static_cast<std::uint16_t>(1 + n % 20), n % 2 == 0);
      sprite.setScale(3.0f, 3.0f);
      const sf::FloatRect local = sprite.getLocalBounds();
      sprite.setOrigin(local.width / 2, local.height / 2);
      grid.setCellSprite(i, j, sprite);
      grid.setCellShadow(i, j, true);
      grid.setCellSilhouette(i, j, n % 4 == 1);
      grid.setCellCount(i, j, n % 5 == 0 ? 12 : (n % 7 == 0 ? 3 : 1));
      if (n % 11 == 0) grid.setCellCursorColour(i, j, sf::Color(39, 193, 167, 178));
    }
  }
  grid.mSelected = 6 + 13 * 2;
  const sf::Image picture =
      DrawGuiPicture({640, 400}, [&](tq::RenderContext& c) { craft.draw(c, sf::Transform::Identity); });
  ExpectRecordedPicture(picture, "craftgrid");
}

class HudPictureTest : public tq::test::InGameGuiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(assets.textures["png/gui"].loadFromImage(PatternedSheet(512, 0)));
    ASSERT_TRUE(assets.textures["png/blocks"].loadFromImage(PatternedSheet(256, 1)));
    InGameGuiTest::SetUp();
    tq::CoreSystem& core = *tq::gCore;
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;
    core.graphicsSettings.graphicsLevel = 2;
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 6));
    tq::test::UseContentHost({1920, 1080});
    programs.load();
    gui->setSize(1920, 1080);
  }
  void TearDown() override {
    InGameGuiTest::TearDown();
    programs.release();
    tq::gRenderHost = tq::RenderHost();
  }

  GuiPicturePrograms programs;
  tq::test::FakeGuiAssets assets;
};

TEST_F(HudPictureTest, InventoryScreenWithAChestIsDrawnAsRecorded) {
  for (int slot = 0; slot < 20; ++slot) {
    put(player, slot, Blocks(static_cast<std::uint16_t>(1 + slot % 12), 1 + slot * 3, slot % 3 == 0));
  }
  const tq::EntityID chest = makeContainer("oak chest");
  for (int slot = 0; slot < 10; ++slot) put(chest, slot, Blocks(static_cast<std::uint16_t>(3 + slot), 5 * slot + 1));
  gui->refreshHotbar();
  gui->openContainer(chest);
  gui->mInventoryOpen = true;
  gui->mPanelClosing = false;
  gui->mInventoryAnimTime = 0.18;
  gui->mHealthFraction = gui->mPreviousHealthFraction = 0.6f;
  gui->mHealthChangeTime = 1.0;
  gui->mBreathFraction = 0.4f;
  gui->mHurtPulse = gui->mLowHealth = gui->mHealthHovered = false;
  for (int i = 0; i < 3; ++i) gui->addMessage("Found a silver ingot in the old chest " + std::to_string(i));
  gui->update(0.0);
  gui->mInventoryAnimTime = 0.18;
  const sf::Image picture = DrawGuiPicture({1920, 1080}, [&](tq::RenderContext& c) { gui->draw(c); });
  ExpectRecordedPicture(picture, "hud");
}

}  // namespace
