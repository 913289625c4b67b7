// The debug console: opening at the mouse with the side of its cell, typing
// with completion (the shortest match, the kept selection, Tab, Up and
// Down), Return and Escape, and the completion list it builds.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scene/support/event_host.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

sf::Event TypedKey(sf::Keyboard::Key code, bool shift = false, sf::Event::EventType type = sf::Event::KeyPressed) {
  sf::Event event{};
  event.type = type;
  event.key.code = code;
  event.key.shift = shift;
  return event;
}

class ConsoleTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    installWorld();
    gCore->controllerMode = false;
    gCore->inputManager->setKeyReader([](int) { return false; });
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    SetDebugMouseForTests([](sf::Vector2<double>& point) {
      point = {300.0, 300.0};
      return true;
    });
    savedWindow = gRenderHost.windowSize;
    gRenderHost.windowSize = {800, 600};
    gCore->mousePosition = {400, 300};
    scene = std::make_unique<RegionScene>(nullptr);
  }
  void TearDown() override {
    scene.reset();
    gRenderHost.windowSize = savedWindow;
    SetDebugMouseForTests(nullptr);
    SetSoundHookForTests(nullptr);
    EventHandlerTest::TearDown();
  }

  void open() {
    scene->mDebugMode = true;
    scene->handleDebugKey(TypedKey(sf::Keyboard::Tab));
    ASSERT_TRUE(scene->mDebugTextEntry);
  }
  void press(sf::Keyboard::Key code, bool shift = false) { scene->handleKeyPress(TypedKey(code, shift)); }
  void type(const std::string& letters) {
    for (char c : letters) press(static_cast<sf::Keyboard::Key>(sf::Keyboard::A + (c - 'a')));
  }
  // The selected suggestion, empty for none.
  std::string selected() const {
    const int s = scene->mConsoleSelection;
    if (s < 0) return {};
    return scene->mConsoleNames[static_cast<std::size_t>(scene->mConsoleMatches[static_cast<std::size_t>(s)])];
  }
  std::vector<std::string> matches() const {
    std::vector<std::string> names;
    for (int i : scene->mConsoleMatches) names.push_back(scene->mConsoleNames[static_cast<std::size_t>(i)]);
    return names;
  }

  std::unique_ptr<RegionScene> scene;
  std::vector<int> sounds;
  sf::Vector2u savedWindow;
};

TEST_F(ConsoleTest, OpeningTakesTheMousePointAndTheNearestEdgeOfItsCell) {
  struct Case {
    double fx, fy;
    sf::Vector2i side;
  };
  const Case cases[] = {
      {0.9, 0.5, {1, 0}}, {0.5, 0.9, {0, 1}}, {0.5, 0.1, {0, -1}}, {0.1, 0.5, {-1, 0}}, {0.8, 0.7, {1, 0}},
  };
  for (const Case& c : cases) {
    gCore->camera->setCentre(300.0 + c.fx, 310.0 + c.fy);
    scene->mConsoleText = "left over";
    scene->mConsoleMatches = {1};
    scene->mConsoleSelection = 0;
    open();
    const sf::Vector2<double> mouse = GetMouseWorldPosition();
    ASSERT_NEAR(mouse.x, 300.0 + c.fx, 0.1);
    ASSERT_NEAR(mouse.y, 310.0 + c.fy, 0.1);
    EXPECT_EQ(scene->mCursorPosition, mouse);
    EXPECT_EQ(scene->mCursorSide, c.side) << c.fx << ", " << c.fy;
    EXPECT_EQ(scene->mConsoleMouse, sf::Vector2i(400, 300));
    EXPECT_TRUE(scene->mConsoleText.empty());
    EXPECT_TRUE(scene->mConsoleMatches.empty());
    EXPECT_EQ(scene->mConsoleSelection, -1);
    press(sf::Keyboard::Escape);
    EXPECT_FALSE(scene->mDebugTextEntry);
  }
}

TEST_F(ConsoleTest, TypingSelectsTheShortestMatchAndTabUpAndDownWorkOnTheSelection) {
  open();
  scene->mConsoleNames = {"fiddle_with_things", "fish", "fishing_rod", "fist", "gem"};
  type("fi");
  EXPECT_EQ(scene->mConsoleText, "fi");
  EXPECT_EQ(matches(), (std::vector<std::string>{"fiddle_with_things", "fish", "fishing_rod", "fist"}));
  EXPECT_EQ(selected(), "fish");  // the first of the shortest
  EXPECT_TRUE(sounds.empty());

  press(sf::Keyboard::Tab);
  EXPECT_EQ(scene->mConsoleText, "fish");
  EXPECT_EQ(matches(), (std::vector<std::string>{"fish", "fishing_rod"}));
  EXPECT_EQ(selected(), "fish");
  EXPECT_EQ(sounds, std::vector<int>{SFX_MENU_CLICK});

  // Up moves on, Down back, both wrap; the matches stay.
  press(sf::Keyboard::Up);
  EXPECT_EQ(selected(), "fishing_rod");
  press(sf::Keyboard::Up);
  EXPECT_EQ(selected(), "fish");
  press(sf::Keyboard::Down);
  EXPECT_EQ(selected(), "fishing_rod");
  EXPECT_EQ(sounds.size(), 4u);

  // Typing on keeps the selected name while it still matches.
  type("i");
  EXPECT_EQ(matches(), std::vector<std::string>{"fishing_rod"});
  press(sf::Keyboard::Up);
  press(sf::Keyboard::Down);
  EXPECT_EQ(selected(), "fishing_rod");
  EXPECT_EQ(sounds.size(), 4u);  // one match: nothing moves, nothing sounds
  press(sf::Keyboard::Backspace);
  EXPECT_EQ(scene->mConsoleText, "fish");
  EXPECT_EQ(selected(), "fishing_rod");

  for (int i = 0; i < 6; ++i) press(sf::Keyboard::Backspace);
  EXPECT_TRUE(scene->mConsoleText.empty());
  EXPECT_TRUE(scene->mConsoleMatches.empty());
  EXPECT_EQ(scene->mConsoleSelection, -1);
  press(sf::Keyboard::Tab);
  press(sf::Keyboard::Up);
  EXPECT_TRUE(scene->mConsoleText.empty());
  EXPECT_EQ(sounds.size(), 4u);
}

TEST_F(ConsoleTest, KeysWithoutACharacterAndReleasesAreIgnoredAndLongNamesAreNotPreferred) {
  open();
  const std::string longer = "fi" + std::string(31, 'a');  // 33 characters
  const std::string shorter = "fi" + std::string(30, 'b');  // 32: still too long to be preferred
  scene->mConsoleNames = {longer, shorter, "zz"};
  type("f");
  press(sf::Keyboard::F5);
  press(sf::Keyboard::I, false);
  scene->handleKeyPress(TypedKey(sf::Keyboard::X, false, sf::Event::KeyReleased));
  EXPECT_EQ(scene->mConsoleText, "fi");
  EXPECT_EQ(selected(), longer);  // no match under 32 characters: the first

  press(sf::Keyboard::Q, true);
  press(sf::Keyboard::Num1, true);
  EXPECT_EQ(scene->mConsoleText, "fiQ!");
  EXPECT_TRUE(scene->mConsoleMatches.empty());
  EXPECT_EQ(scene->mConsoleSelection, -1);
}

TEST_F(ConsoleTest, ReturnSpawnsTheLineAndClosesEscapeOnlyCloses) {
  open();
  scene->mConsoleNames = {"gib"};
  type("gib");
  press(sf::Keyboard::Escape);
  EXPECT_FALSE(scene->mDebugTextEntry);
  EXPECT_TRUE(PostedEvents<EvSpawnGib>(*scene).empty());
  EXPECT_TRUE(sounds.empty());

  open();
  type("gib");
  scene->handleKeyPress(TypedKey(sf::Keyboard::Num8, true));  // '*'
  press(sf::Keyboard::Num3);
  EXPECT_EQ(scene->mConsoleText, "gib*3");
  press(sf::Keyboard::Return);
  EXPECT_FALSE(scene->mDebugTextEntry);
  EXPECT_EQ(PostedEvents<EvSpawnGib>(*scene).size(), 3u);
  EXPECT_EQ(sounds, std::vector<int>{SFX_MENU_CLICK});

  // An unknown line closes the console all the same.
  open();
  type("zork");
  press(sf::Keyboard::Return);
  EXPECT_FALSE(scene->mDebugTextEntry);
}

TEST_F(ConsoleTest, TheCompletionListIsBuiltOnFirstNeedFromTheKindsCharactersTablesAndPlants) {
  std::vector<PlayableCharacter>& roster = gCore->characterManager->characters;
  roster.resize(3);
  roster[0].id = 4;
  roster[0].name = "Wren";
  roster[1].id = 7;
  roster[1].name = "Wren";
  roster[2].id = 9;
  roster[2].name = "Wren";
  PlantInfo fern;
  fern.id = 1;
  fern.spriteName = "sprite/wo/plant_fern";
  gCore->plantManager->plants.push_back(fern);

  open();
  type("q");  // the first recomputation builds the list
  const std::vector<std::string>& names = scene->mConsoleNames;
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* expected : {"anvil", "workbench", "gib", "animal", "human_town", "fish", "char_Wren",
                               "char_Wren_0", "char_Wren_1", "MerchantTool", "CursedSkeletonWeak", "MS_HUNTERS",
                               "RL_WIZARD", "plant_fern"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  EXPECT_EQ(scene->mCharacterNames.at("char_Wren"), 4);
  EXPECT_EQ(scene->mCharacterNames.at("char_Wren_0"), 7);
  EXPECT_EQ(scene->mCharacterNames.at("char_Wren_1"), 9);

  // Kinds and characters sorted, then the human types, mob sets and recipe
  // lists in their tables' order.
  const std::vector<std::string>& kinds = scene->mKindNames;
  ASSERT_GE(kinds.size(), 13u);
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.begin() + 13));
  EXPECT_EQ(kinds[13], "Normal");
  const auto set = std::find(kinds.begin(), kinds.end(), "MS_UNSPECIFIED");
  const auto list = std::find(kinds.begin(), kinds.end(), "RL_UNKNOWN");
  EXPECT_LT(set, list);
  EXPECT_EQ(kinds.back(), "RL_FREEPLAY_SET_1");

  // Kept: a changed roster shows only after the next build.
  const std::size_t size = names.size();
  roster.clear();
  press(sf::Keyboard::Backspace);
  type("w");
  EXPECT_EQ(scene->mConsoleNames.size(), size);
  roster.clear();
  gCore->plantManager->plants.clear();
}

}  // namespace
}  // namespace tq::test
