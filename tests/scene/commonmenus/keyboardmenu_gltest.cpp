// The key mapping menu drawn with a real font: the "Press Key" panel over the
// row that waits for its key, and nothing of it once the capture ends.

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "system/support/input_fixture.h"
#include "support/test_font.h"
#include "support/image_regions.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/commonmenus/keyboardmenu.h"

namespace tq {
namespace {

const sf::Color kKeymapPanel(22, 80, 96);
const sf::Color kKeymapGreen(192, 236, 158);

class KeyboardMenuDrawTest : public test::InputTest {
 protected:
  void SetUp() override {
    const std::string keys =
        R"({"bindings": [{"name": "Mine", "keys": [{"key": "Space", "command": "IA_JUMP"},
            {"key": "Return", "command": "IA_MENU_CONFIRM"}, {"key": "Escape", "command": "IA_MENU"}]}]})";
    make(std::nullopt, keys, R"({"keyboard_mapping": "Mine"})");
    CoreSystem& core = *gCore;
    core.inputManager = input.get();
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 6));
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;
    gRenderHost.windowSize = {1920, 1080};
    gui::Menu::sClickConsumed = false;
    menu.reset(BuildKeyboardMenu({}, {}));
    menu->setPosition(960, 540);
    menu->reset(false);  // as its owner shows it
    ASSERT_TRUE(target.create(1920, 1080));
  }
  void TearDown() override {
    menu.reset();
    gCore->inputManager = nullptr;
    gRenderHost = RenderHost();
  }

  sf::Image draw() {
    {
      RenderContext context(&target, "keymap");
      context.clear(sf::Color::Black);
      menu->mTime = 1.0f;  // past the slide-in
      menu->draw(context);
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  static int Count(const sf::Image& image, sf::IntRect rect, const std::function<bool(sf::Color)>& test) {
    return tq::test::CountPixels(image, rect, test);
  }
  // The panel is opaque and exact; the text is smoothed at its edges. The
  // option list's value box comes within 6 of the panel's colour.
  static std::function<bool(sf::Color)> Near(sf::Color want) {
    const int tolerance = want == kKeymapPanel ? 3 : 8;
    return [want, tolerance](sf::Color c) {
      return std::abs(c.r - want.r) < tolerance && std::abs(c.g - want.g) < tolerance &&
             std::abs(c.b - want.b) < tolerance;
    };
  }
  static bool Bright(sf::Color c) { return c.r + c.g + c.b > 300; }

  int jumpRow() const {
    for (const gui::Menu::MenuItem& item : menu->mMenuItems) {
      if (item.payload == "IA_JUMP") return item.index;
    }
    return -1;
  }

  std::unique_ptr<gui::Menu> menu;
  sf::RenderTexture target;
};

TEST_F(KeyboardMenuDrawTest, PressKeyCoversTheRowThatWaitsForItsKey) {
  auto* keymap = dynamic_cast<KeyboardMappingMenu*>(menu.get());
  ASSERT_NE(keymap, nullptr);
  const int jump = jumpRow();
  ASSERT_NE(jump, -1);
  draw();  // lays the rows out
  menu->mSelectedIndex = jump;
  ASSERT_TRUE(menu->handleInput(IA_MENU_CONFIRM));
  ASSERT_TRUE(keymap->mCapturing);
  const sf::Image image = draw();
  if (const char* out = std::getenv("VELMORA_KEYMAP_PNG")) image.saveToFile(std::string(out) + "_capture.png");

  // Where the row is drawn: the waiting row keeps its selected and pressed
  // scale, as update stands still during the capture.
  const gui::Menu::MenuItem& item = menu->mMenuItems[static_cast<std::size_t>(jump)];
  const sf::FloatRect drawn = item.transform.transformRect(sf::FloatRect(item.rowRect));
  ASSERT_GT(drawn.width, 300.0f);
  const sf::IntRect row(static_cast<int>(drawn.left), static_cast<int>(drawn.top), static_cast<int>(drawn.width),
                        static_cast<int>(drawn.height));
  const float margin = 2.0f * menu->mScale;  // 6 at 1080 lines
  const int third = row.width / 3;
  const sf::IntRect left(row.left + 4, row.top + 4, third - 8, row.height - 8);
  const sf::IntRect middle(row.left + third, row.top, third, row.height);
  const sf::IntRect right(row.left + 2 * third + 8, row.top + 4, third - 12, row.height - 8);

  // The panel hides the label and the key and reaches past the row on every
  // side, further than the row's own panel.
  EXPECT_EQ(Count(image, left, Bright), 0);
  EXPECT_EQ(Count(image, right, Bright), 0);
  EXPECT_GT(Count(image, left, Near(kKeymapPanel)), left.width * left.height * 9 / 10);
  const auto at = [&image](float x, float y) {
    return image.getPixel(static_cast<unsigned>(x + 0.5f), static_cast<unsigned>(y + 0.5f));
  };
  const float cx = drawn.left + drawn.width / 2.0f;
  const float cy = drawn.top + drawn.height / 2.0f;
  const float out = 0.75f * margin;
  EXPECT_TRUE(Near(kKeymapPanel)(at(cx, drawn.top - out)));
  EXPECT_TRUE(Near(kKeymapPanel)(at(cx, drawn.top + drawn.height + out)));
  EXPECT_TRUE(Near(kKeymapPanel)(at(drawn.left - out, cy)));
  EXPECT_TRUE(Near(kKeymapPanel)(at(drawn.left + drawn.width + out, cy)));
  EXPECT_FALSE(Near(kKeymapPanel)(at(cx, drawn.top - 1.5f * margin)));
  // The text sits in the middle, in the capture's green.
  EXPECT_GT(Count(image, middle, Near(kKeymapGreen)), 50);
  // No other row carries the panel.
  const sf::IntRect below = menu->mMenuItems[static_cast<std::size_t>(jump + 1)].rowRect;
  EXPECT_EQ(Count(image, sf::IntRect(below.left, below.top + 8, below.width, below.height - 8), Near(kKeymapPanel)), 0);

  // Escape ends the capture: the label and key are back, the panel gone.
  sf::Event escape{};
  escape.type = sf::Event::KeyPressed;
  escape.key.code = sf::Keyboard::Escape;
  ASSERT_TRUE(menu->handleEvent(escape));
  const sf::Image after = draw();
  if (const char* out = std::getenv("VELMORA_KEYMAP_PNG")) after.saveToFile(std::string(out) + "_after.png");
  // (The selected row's outline comes near the panel's colour: the inside only.)
  EXPECT_EQ(Count(after, sf::IntRect(row.left + 4, row.top + 4, row.width - 8, row.height - 8), Near(kKeymapPanel)), 0);
  EXPECT_GT(Count(after, left, Bright) + Count(after, left, Near(kKeymapGreen)), 20);
  EXPECT_GT(Count(after, right, Bright), 20);
}

}  // namespace
}  // namespace tq
