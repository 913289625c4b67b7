// Applying a quality preset whose render targets cannot be made: the core's
// window is real, its scene layers come from plain render textures behind
// the window hooks, and the next one asked for is refused.

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <memory>
#include <string>
#include <vector>

#include "support/test_font.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/gui.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/commonmenus/graphicsmenus.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/input/inputaction.h"

namespace tq::test {
namespace {

using gui::Menu;

class GraphicsMenusGlTest : public CoreTest {
 protected:
  // The core goes before the textures its hooks hand out.
  ~GraphicsMenusGlTest() override { CoreSystem::shutdown(); }

  CoreSystem& open(const std::string& overrides) {
    CoreSystem& core = start(overrides);
    WindowHooks& hooks = core.windowHooks;
    hooks.createRenderTexture = [this](const std::string&, unsigned width, unsigned height) -> sf::RenderTexture* {
      if (refusals > 0) {
        --refusals;
        return nullptr;
      }
      auto texture = std::make_unique<sf::RenderTexture>();
      if (!texture->create(width, height)) return nullptr;
      textures.push_back(std::move(texture));
      return textures.back().get();
    };
    hooks.releaseRenderTexture = [this](sf::RenderTexture* texture) {
      for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->get() == texture) {
          textures.erase(it);
          return;
        }
      }
    };
    core.createWindow();
    return core;
  }

  std::vector<std::unique_ptr<sf::RenderTexture>> textures;
  int refusals = 0;
};

TEST_F(GraphicsMenusGlTest, ASystemErrorWhileApplyingLeavesTheMenuWithThePreviousSettings) {
  CoreSystem& core = open(R"({"graphics_preset": "medium"})");
  ASSERT_TRUE(core.renderToFBO());
  int backs = 0;
  std::unique_ptr<Menu> menu(BuildGraphicsMenu(true, [&backs] { ++backs; }, {}, {}, {}));
  menu->onShow();
  Menu::MenuItem& quality = menu->getMenuItem("Quality", static_cast<int>(Menu::ItemKind::Options));
  Menu::MenuItem& apply = menu->getMenuItem("Apply", static_cast<int>(Menu::ItemKind::ActionButton));
  menu->mSelectedIndex = quality.index;
  menu->handleInput(IA_MENU_CONFIRM);  // "High" -> "Highest": the layers are made again
  ASSERT_EQ(quality.selectedOption, 4);
  core.windowRequests.clear();

  refusals = 1;  // once: the core's restore makes its layers again
  menu->mSelectedIndex = apply.index;
  menu->handleInput(IA_MENU_CONFIRM);

  EXPECT_EQ(backs, 1);
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Medium);
  EXPECT_EQ(core.graphicsSettings, GetPresetGraphicsSettings(GraphicsPreset::Medium));
  EXPECT_EQ(core.settings->get<std::string>("graphics_preset", ""), "medium");
  EXPECT_TRUE(core.renderToFBO());
  std::vector<std::string> lines;
  for (const Notification& n : core.getNotifications()) lines.push_back(n.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Error: Not enough video memory!", "Resetting graphics settings..."}));
  // The remaining steps were skipped: no layout request, Apply still on.
  EXPECT_TRUE(core.windowRequests.empty());
  EXPECT_TRUE(apply.enabled);
}

TEST_F(GraphicsMenusGlTest, ACustomChangeWhoseLayersCannotBeMadeShowsThePreviousSettingsAgain) {
  CoreSystem& core = open(R"({"graphics_preset": "medium"})");
  ASSERT_TRUE(core.renderToFBO());
  std::unique_ptr<Menu> menu(BuildQualityMenu(true, {}));
  menu->onShow();
  Menu::MenuItem& scale = menu->getMenuItem("Resolution Scale", static_cast<int>(Menu::ItemKind::Options));
  ASSERT_EQ(scale.selectedOption, 0);
  const GraphicsSettings before = core.graphicsSettings;

  refusals = 1;
  menu->mSelectedIndex = scale.index;
  EXPECT_NO_THROW(menu->handleInput(IA_MENU_CONFIRM));  // "Full" -> "Half": the layers are made again

  EXPECT_EQ(core.graphicsSettings, before);
  EXPECT_EQ(core.graphicsPreset, GraphicsPreset::Medium);
  EXPECT_TRUE(core.renderToFBO());
  EXPECT_EQ(scale.selectedOption, 0);  // the menu shows the record in force again
  std::vector<std::string> lines;
  for (const Notification& n : core.getNotifications()) lines.push_back(n.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Error: Not enough video memory!", "Resetting graphics settings..."}));
}

// Quality Low on a window the player has moved: the new window (the simple
// renderer's context) comes back where the old one was and has the focus,
// so the pointer stays over the menu and the item under it is selected.
TEST_F(GraphicsMenusGlTest, ApplyKeepsTheWindowWhereThePlayerPutItAndTheItemUnderThePointerSelected) {
  CoreSystem& core = open(R"({"graphics_preset": "low"})");
  ASSERT_TRUE(GiveCoreTestFont(core, 12));
  ASSERT_FALSE(core.graphicsSettings.legacyRenderer);
  const sf::Vector2i movedTo(40, 0);  // as high as the desktop: y stays 0
  core.window->setPosition(movedTo);
  ASSERT_EQ(core.window->getPosition(), movedTo);

  std::unique_ptr<Menu> menu(BuildGraphicsMenu(true, {}, {}, {}, {}));
  const sf::Vector2u size = core.window->getSize();
  gRenderHost.windowSize = size;
  menu->setPosition(static_cast<int>(size.x / 2), static_cast<int>(size.y / 2));
  menu->reset(false);
  menu->onShow();
  const auto drawMenu = [&] {
    RenderContext context(*core.window, "menu");
    menu->mTime = 1.0f;  // past the slide-in
    menu->draw(context);
  };
  drawMenu();
  Menu::MenuItem& quality = menu->getMenuItem("Quality", static_cast<int>(Menu::ItemKind::Options));
  Menu::MenuItem& apply = menu->getMenuItem("Apply", static_cast<int>(Menu::ItemKind::ActionButton));
  ASSERT_GT(quality.hitRect.width, 0);
  const sf::Vector2i overQuality(quality.hitRect.left + quality.hitRect.width / 2,
                                 quality.hitRect.top + quality.hitRect.height / 2);
  sf::Mouse::setPosition(overQuality, *core.window);

  menu->mSelectedIndex = quality.index;
  menu->handleInput(IA_MENU_CONFIRM);  // "Medium" -> "High"
  while (quality.selectedOption != 1) menu->handleInput(IA_MENU_CONFIRM);  // round to "Low"
  ASSERT_TRUE(apply.enabled);
  const sf::WindowHandle before = core.window->getSystemHandle();
  menu->mSelectedIndex = apply.index;
  menu->handleInput(IA_MENU_CONFIRM);

  ASSERT_EQ(core.graphicsPreset, GraphicsPreset::Lower);
  EXPECT_TRUE(core.graphicsSettings.legacyRenderer);
  EXPECT_NE(core.window->getSystemHandle(), before);  // a new window
  EXPECT_EQ(core.window->getPosition(), movedTo);
  EXPECT_EQ(core.settings->get<int>("window_pos_x", -1), movedTo.x);
  EXPECT_EQ(core.settings->get<int>("window_pos_y", -1), movedTo.y);
  EXPECT_TRUE(core.window->hasFocus());

  // The pointer has not moved on the screen: over the same item of the
  // window. The frame loop reads it so each pass.
  const sf::Vector2i pointer = sf::Mouse::getPosition(*core.window);
  EXPECT_EQ(pointer, overQuality);
  core.mousePosition = {pointer.x, pointer.y};
  gui::gMousePosition = pointer;
  menu->mSelectedIndex = -1;
  drawMenu();
  for (int frame = 0; frame < 2; ++frame) menu->update(1.0f / 60.0f);  // the first after a show is skipped
  EXPECT_FALSE(menu->mKeyboardMode);
  EXPECT_EQ(menu->mSelectedIndex, quality.index);
  gRenderHost = RenderHost();
}

}  // namespace
}  // namespace tq::test
