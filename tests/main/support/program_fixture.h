#pragma once
// A headless core over a fresh portable folder, an input manager that reads
// no keyboard, and fake scenes in the five slots of the frame loop.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tq/main/sceneswitch.h"
#include "tq/scene/scene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {

// A scene that records what the frame loop asks of it.
class FakeScene : public Scene {
 public:
  explicit FakeScene(std::string name) : name(std::move(name)) {}

  bool start() override {
    calls.push_back("start");
    return startResult;
  }
  bool shutdown() override {
    calls.push_back("shutdown");
    return shutdownResult;
  }
  bool isRunning() override { return running; }
  void setActive(bool active) override {
    calls.push_back(active ? "active" : "inactive");
    Scene::setActive(active);
  }
  void handleEvent(const sf::Event& event) override { events.push_back(event); }
  void onWindowResized(unsigned width, unsigned height) override {
    calls.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
  }
  void onInputDeviceChanged() override { calls.push_back("device"); }

  int count(const std::string& call) const {
    int n = 0;
    for (const std::string& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  std::string name;
  bool startResult = true;
  bool shutdownResult = true;
  bool running = true;
  std::vector<std::string> calls;
  std::vector<sf::Event> events;
};

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();
  ~ProgramFixture() override;

  // Fills the slots with the fake scenes (menu and game only when asked)
  // and makes the scene of the id current without starting it.
  void useScenes(bool withMenuAndGame, int current);

  TempFolder folder;
  CoreSystem* core = nullptr;
  InputManager input;
  FakeScene loading{"loading"}, menu{"menu"}, loadingGame{"loading game"}, game{"game"}, exit{"exit"};
};

sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key key, bool alt = false);
sf::Event MouseButton(sf::Event::EventType type);
sf::Event Plain(sf::Event::EventType type);
sf::Event Resized(unsigned width, unsigned height);

}  // namespace tq::test
