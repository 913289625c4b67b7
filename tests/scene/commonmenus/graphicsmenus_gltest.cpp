// Applying a quality preset whose render targets cannot be made: the core's
// window is real, its scene layers come from plain render textures behind
// the window hooks, and the next one asked for is refused.

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <memory>
#include <string>
#include <vector>

#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/gui/menu.h"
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

}  // namespace
}  // namespace tq::test
