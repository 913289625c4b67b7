#include "main/support/program_fixture.h"

#include "tq/common/data/dictionary.h"
#include "tq/main/folders.h"
#include "tq/main/frameloop.h"
#include "tq/platform/steamclient.h"
#include "tq/system/core/graphicsprobes.h"

namespace tq::test {

ProgramFixture::ProgramFixture() {
  detail::ResetFolders();
  SetWorkingDir(folder.path().string());
  SetLaunchMode("portable");
  Dictionary overrides;
  CoreSystem::Initialise(overrides, true, nullptr);
  core = gCore;
  core->statsWait = {std::chrono::milliseconds(1), 5};
  input.setKeyReader([](int) { return false; });
  core->inputManager = &input;
  gSceneSwitchHooks = SceneSwitchHooks();
  gKeyIgnoredInControllerMode = false;
  gControllerMenuPending = false;
  gControllerMenuShown = false;
}

ProgramFixture::~ProgramFixture() {
  for (Scene*& slot : gSceneSlots) slot = nullptr;
  gCurrentScene = nullptr;
  gCurrentSceneId = LoadingApp;
  gSceneSwitchHooks = SceneSwitchHooks();
  core->inputManager = nullptr;
  CoreSystem::shutdown();
  platform::steam::Shutdown();
  detail::ResetFolders();
}

void ProgramFixture::useScenes(bool withMenuAndGame, int current) {
  gSceneSlots[LoadingApp] = &loading;
  gSceneSlots[Menu] = withMenuAndGame ? &menu : nullptr;
  gSceneSlots[LoadingGame] = &loadingGame;
  gSceneSlots[InGame] = withMenuAndGame ? &game : nullptr;
  gSceneSlots[Exit] = &exit;
  gCurrentSceneId = current;
  gCurrentScene = gSceneSlots[current];
}

sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key key, bool alt) {
  sf::Event e{};
  e.type = type;
  e.key.code = key;
  e.key.alt = alt;
  return e;
}

sf::Event MouseButton(sf::Event::EventType type) {
  sf::Event e{};
  e.type = type;
  e.mouseButton.button = sf::Mouse::Left;
  return e;
}

sf::Event Plain(sf::Event::EventType type) {
  sf::Event e{};
  e.type = type;
  return e;
}

sf::Event Resized(unsigned width, unsigned height) {
  sf::Event e{};
  e.type = sf::Event::Resized;
  e.size.width = width;
  e.size.height = height;
  return e;
}

}  // namespace tq::test
