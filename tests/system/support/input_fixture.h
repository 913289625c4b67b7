#pragma once
// An input manager over a headless core: the package's "keybindings"
// resource, the player's "keybindings.json", the keyboard and the clock are
// all the test's.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/system/input/inputmanager.h"

namespace tq::test {

class InputTest : public CoreTest {
 protected:
  ~InputTest() override { input.reset(); }

  // Starts the core (settings overrides as JSON text) and makes and
  // initialises the input manager. No package text: no resource.
  InputManager& make(const std::optional<std::string>& packageText = std::nullopt,
                     const std::optional<std::string>& playerText = std::nullopt,
                     const std::string& overrides = "{}") {
    if (playerText) WriteFileBytes(folder / "keybindings.json", *playerText);
    if (gCore == nullptr) start(overrides);
    input = makeManager(packageText);
    input->initialise();
    return *input;
  }

  // A manager with the test's seams, not yet initialised.
  std::unique_ptr<InputManager> makeManager(const std::optional<std::string>& packageText = std::nullopt) {
    package.reset();
    if (packageText) {
      package = std::make_unique<Dictionary>();
      EXPECT_TRUE(JsonTools::LoadString(package.get(), *packageText));
    }
    auto manager = std::make_unique<InputManager>();
    manager->setKeyReader([this](int key) { return held.count(key) != 0; });
    manager->setClock([this] { return now; });
    manager->setResourceFinder([this](const std::string& name) -> const Dictionary* {
      return name == "keybindings" ? package.get() : nullptr;
    });
    return manager;
  }

  // One frame of dt seconds on the test's clock.
  void step(float dt = 0.1f) {
    now += dt;
    input->updateControllers(dt);
  }

  std::set<int> held;
  double now = 100.0;
  std::unique_ptr<Dictionary> package;
  std::unique_ptr<InputManager> input;
};

}  // namespace tq::test
