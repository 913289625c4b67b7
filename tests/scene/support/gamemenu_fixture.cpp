#include "scene/support/gamemenu_fixture.h"

#include <gtest/gtest.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/system/input/inputmanager.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"

namespace tq::test {

void BindMenuKeysForTests() {
  static Dictionary bindings;
  JsonTools::LoadString(&bindings, R"({"bindings": [{"name": "QWERTY", "keys": [
      {"key": "Escape", "command": "IA_MENU"}, {"key": "Return", "command": "IA_MENU_CONFIRM"},
      {"key": "Up", "command": "IA_MOVE_UP"}, {"key": "Down", "command": "IA_MOVE_DOWN"},
      {"key": "Left", "command": "IA_MOVE_LEFT"}, {"key": "Right", "command": "IA_MOVE_RIGHT"}]}]})");
  InputManager& input = *gCore->inputManager;
  input.setResourceFinder(
      [](const std::string& name) -> const Dictionary* { return name == "keybindings" ? &bindings : nullptr; });
  input.initialise();
}

std::string CurrentPageName(const GameMenu& menu) {
  const gui::Menu* page = menu.mCurrentMenu;
  if (page == nullptr) return "none";
  const std::pair<gui::Menu* GameMenu::*, const char*> pages[] = {
      {&GameMenu::mMainMenu, "mMainMenu"},
      {&GameMenu::mGraphicsMenu, "mGraphicsMenu"},
      {&GameMenu::mAdditionalMenu, "mAdditionalMenu"},
      {&GameMenu::mQualityMenu, "mQualityMenu"},
      {&GameMenu::mGameplayMenu, "mGameplayMenu"},
      {&GameMenu::mDebugSoundMenu, "mDebugSoundMenu"},
      {&GameMenu::mInputMenu, "mInputMenu"},
      {&GameMenu::mKeyboardMenu, "mKeyboardMenu"},
      {&GameMenu::mDebugMenu, "mDebugMenu"},
      {&GameMenu::mRegionInfoMenu, "mRegionInfoMenu"},
      {&GameMenu::mSoundMenu, "mSoundMenu"},
      {&GameMenu::mTravelListMenu, "mTravelListMenu"},
      {&GameMenu::mWorldMapMenu, "mWorldMapMenu"},
      {&GameMenu::mQuickTravelMenu, "mQuickTravelMenu"},
      {&GameMenu::mStatisticsMenu, "mStatisticsMenu"},
      {&GameMenu::mRespawnConfirmMenu, "mRespawnConfirmMenu"},
      {&GameMenu::mRespawnLocationMenu, "mRespawnLocationMenu"},
      {&GameMenu::mGameOverMenu, "mGameOverMenu"},
      {&GameMenu::mControlsMenu, "mControlsMenu"},
      {&GameMenu::mControllerActivatedMenu, "mControllerActivatedMenu"},
  };
  for (const auto& [member, name] : pages) {
    if (menu.*member == page) return name;
  }
  return "other";
}

void GameMenuTest::SetUp() {
  PhysicsWorldTest::SetUp();
  game.props.seed.mode = GameMode::Beta;
  SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
  scene = std::make_unique<RegionScene>(&game);
  game.regionScene = scene.get();
}

void GameMenuTest::TearDown() {
  game.regionScene = nullptr;
  scene.reset();
  SetSoundHookForTests(nullptr);
  PhysicsWorldTest::TearDown();
}

void GameMenuTest::build(bool debugMode) {
  gCore->settings->set("debug_mode", debugMode);
  menu().build();
}

GameMenu& GameMenuTest::menu() { return *scene->mGameMenu; }

std::vector<std::string> GameMenuTest::rows(gui::Menu& page) {
  std::vector<std::string> out;
  for (const gui::Menu::MenuItem& item : page.mMenuItems) out.push_back(std::to_string(item.kind) + " " + item.label);
  return out;
}

int GameMenuTest::indexOf(gui::Menu& page, const std::string& label) {
  for (const gui::Menu::MenuItem& item : page.mMenuItems) {
    if (item.label == label || item.optionName == label) return item.index;
  }
  ADD_FAILURE() << "No item " << label;
  return -1;
}

void GameMenuTest::use(gui::Menu& page, const std::string& label) {
  const int index = indexOf(page, label);
  if (index < 0) return;
  gui::Menu::MenuItem& item = page.mMenuItems[static_cast<std::size_t>(index)];
  using Kind = gui::Menu::ItemKind;
  if (item.kind == static_cast<int>(Kind::CheckBox)) item.checked = !item.checked;
  if (item.kind == static_cast<int>(Kind::Options) && !item.options.empty()) {
    item.selectedOption = (item.selectedOption + 1) % static_cast<int>(item.options.size());
  }
  if (item.action) item.action(&page, index);
}

}  // namespace tq::test
