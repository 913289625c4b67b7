#include "scene/menuscene/support/menu_scene_fixture.h"

#include "tq/common/calendar.h"
#include "tq/gui/menu.h"
#include "tq/system/core/core.h"
#include "tq/system/input/keybindings.h"

namespace tq::test {

MenuSceneTest::MenuSceneTest() {
  platform::SetClipboard(&clipboard);
  SetCurrentDateForTests([this](int& year, int& month, int& day) {
    year = today[0];
    month = today[1];
    day = today[2];
  });
}

MenuSceneTest::~MenuSceneTest() {
  if (gMenuScene == scene.get()) gMenuScene = nullptr;
  scene.reset();
  if (gCore != nullptr) gCore->inputManager = nullptr;
  input.reset();
  gui::Menu::sClickConsumed = false;
  SetCurrentDateForTests({});
  platform::SetClipboard(nullptr);
}

CoreSystem& MenuSceneTest::startCore(const std::string& overrides, int width, int height) {
  CoreSystem& core = CoreTest::start(overrides);
  core.windowSettings.width = width;
  core.windowSettings.height = height;
  core.mousePosition = {width / 2, height / 2};
  input = std::make_unique<InputManager>();
  input->setKeyReader([](int) { return false; });
  input->setResourceFinder([](const std::string&) -> const Dictionary* { return nullptr; });
  core.inputManager = input.get();
  return core;
}

MenuScene& MenuSceneTest::startScene() {
  scene = std::make_unique<MenuScene>();
  gMenuScene = scene.get();
  EXPECT_TRUE(scene->start());
  return *scene;
}

void MenuSceneTest::setToday(int year, int month, int day) {
  today[0] = year;
  today[1] = month;
  today[2] = day;
}

void MenuSceneTest::bindKey(sf::Keyboard::Key key, int action) {
  input->mKeyMap[static_cast<int>(key)] = MakeKeyAction(action);
  input->mActionKeys[action] = static_cast<int>(key);
}

sf::Event MenuSceneTest::KeyEvent(sf::Keyboard::Key key, bool pressed) {
  sf::Event e;
  e.type = pressed ? sf::Event::KeyPressed : sf::Event::KeyReleased;
  e.key = sf::Event::KeyEvent{key, false, false, false, false};
  return e;
}

std::vector<std::string> MenuLabels(const gui::Menu& menu, bool withSpacers) {
  std::vector<std::string> labels;
  for (const gui::Menu::MenuItem& item : menu.mMenuItems) {
    if (item.kind == static_cast<int>(gui::Menu::ItemKind::Spacer)) {
      if (withSpacers) labels.push_back("-");
      continue;
    }
    labels.push_back(item.kind == static_cast<int>(gui::Menu::ItemKind::Options) ? item.optionName : item.label);
  }
  return labels;
}

std::vector<std::string> MenuButtons(const gui::Menu& menu) {
  using Kind = gui::Menu::ItemKind;
  std::vector<std::string> labels;
  for (const gui::Menu::MenuItem& item : menu.mMenuItems) {
    const auto kind = static_cast<Kind>(item.kind);
    if (!item.enabled) continue;
    if (kind == Kind::Button || kind == Kind::ActionButton || kind == Kind::CheckBox) labels.push_back(item.label);
  }
  return labels;
}

int MenuIndexOf(const gui::Menu& menu, const std::string& label) {
  for (std::size_t i = 0; i < menu.mMenuItems.size(); ++i) {
    const gui::Menu::MenuItem& item = menu.mMenuItems[i];
    if (item.label == label || item.optionName == label) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tq::test
