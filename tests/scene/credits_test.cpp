// The credits roll without a display: the package's name files read as
// lines, the lists laid out by window width, the roll's speeds, pause and
// floor, the end-of-roll unlock, and leaving by key and by controller.
// Texts are measured by hand: 6 pixels per character at text scale 1.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "system/support/package_fixture.h"
#include "system/support/virtual_pad.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/menu.h"
#include "tq/scene/creditsscene.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keybindings.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {
namespace {

// A canvas that draws nothing, of a fixed view size.
class CreditsNullCanvas : public gui::GuiCanvas {
 public:
  void draw(const sf::Drawable&, const sf::RenderStates&) override {}
  void drawWithShader(const sf::Drawable&, const sf::RenderStates&) override {}
  sf::Vector2f getViewSize() override { return {1280.0f, 720.0f}; }
};

sf::Event CreditsKeyEvent(sf::Keyboard::Key key) {
  sf::Event e;
  e.type = sf::Event::KeyPressed;
  e.key = sf::Event::KeyEvent{key, false, false, false, false};
  return e;
}

std::string CreditsRepeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

class CreditsTest : public test::ResourceCoreTest {
 protected:
  void SetUp() override {
    savedBounds = CreditsScene::sTextBounds;
    savedClock = gui::Menu::sRepeatClock;
    CreditsScene::sTextBounds = [](const sf::Text& text) {
      const float width = 6.0f * text.getScale().x * static_cast<float>(text.getString().getSize());
      const float height = text.getString().isEmpty() ? 0.0f : 8.0f * text.getScale().y;
      return sf::FloatRect(text.getPosition().x, text.getPosition().y, width, height);
    };
    gui::Menu::sRepeatClock = [this] { return repeatClock; };
    ResetCreditsUnlockProgressForTests();
  }

  void TearDown() override {
    CreditsScene::sTextBounds = savedBounds;
    gui::Menu::sRepeatClock = savedClock;
    if (gCore != nullptr) {
      gCore->inputManager = nullptr;
      gCore->characterManager = nullptr;
      gCore->controllerMode = false;
    }
  }

  // A core over a package of the three lists (any of them may be left out)
  // with an input manager whose keys are the test's.
  void open(const std::string& thanks, const std::string& testers, const std::string& crowd, unsigned width = 1280,
            bool archive = false) {
    test::TestPackage package;
    if (!thanks.empty()) package.file("thx.txt", thanks);
    if (!testers.empty()) package.file("testers.txt", testers);
    if (!crowd.empty()) package.file("ks.txt", crowd);
    CoreSystem& core = startWithPackage(package, archive, false);
    core.windowSettings.width = static_cast<int>(width);
    core.windowSettings.height = 720;
    core.mousePosition = {100, 100};
    input = std::make_unique<InputManager>();
    input->setKeyReader([this](int key) { return held.count(key) != 0; });
    input->setClock([this] { return inputClock; });
    input->setResourceFinder([](const std::string&) -> const Dictionary* { return nullptr; });
    input->mKeyMap[sf::Keyboard::Escape] = MakeKeyAction(IA_MENU);
    input->mActionKeys[IA_MOVE_DOWN] = sf::Keyboard::S;
    input->mActionKeys[IA_MOVE_UP] = sf::Keyboard::W;
    core.inputManager = input.get();
    characters.load();
    core.characterManager = &characters;
  }

  static std::vector<sf::Vector2f> Positions(const CreditsScene::NameList& list) {
    std::vector<sf::Vector2f> out;
    for (const sf::Text& text : list.texts) out.push_back(text.getPosition());
    return out;
  }

  int announced(const std::string& text) const {
    int n = 0;
    for (const Notification& line : gCore->getNotifications()) n += line.text == text ? 1 : 0;
    return n;
  }

  std::unique_ptr<InputManager> input;
  CharacterManager characters;
  std::set<int> held;
  double inputClock = 10.0;
  double repeatClock = 0.0;
  CreditsNullCanvas canvas;

 private:
  std::function<sf::FloatRect(const sf::Text&)> savedBounds;
  std::function<double()> savedClock;
};

// ---- Reading ----

void ExpectCreditsLines(bool archive, ResourcePackage& package) {
  struct Case {
    const char* file;
    std::vector<std::wstring> lines;
  };
  const Case cases[] = {
      {"crlf.txt", {L"one", L"two", L"", L"three"}},
      {"lf.txt", {L"a", L"", L"b"}},            // a final line feed ends the last line
      {"blank.txt", {L"", L""}},                // empty lines count
      {"broken.txt", {L"ok", L"\u00e9t"}},      // a sequence cut short ends the text
      {"wide.txt", {L"xy", L"z"}},              // past 0xFFFF and surrogates: dropped
      {"empty.txt", {}},
      {"missing.txt", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadTextLines(c.file), c.lines) << c.file << (archive ? " (archive)" : " (folder)");
  }
  // The archive is left as it was found.
  if (archive) {
    package.closeArchive();
    ReadTextLines("lf.txt");
    EXPECT_FALSE(package.isArchiveOpen());
    package.openArchive();
    ReadTextLines("lf.txt");
    EXPECT_TRUE(package.isArchiveOpen());
  }
}

class CreditsReadTest : public CreditsTest, public testing::WithParamInterface<bool> {};

TEST_P(CreditsReadTest, LinesAreDecodedAndSplit) {
  test::TestPackage package;
  package.file("crlf.txt", "one\r\ntwo\r\n\r\nthree")
      .file("lf.txt", "a\n\nb\n")
      .file("blank.txt", "\n\r\n")
      .file("broken.txt", "ok\n\xC3\xA9t\xE2\x82")
      .file("wide.txt", "x\xF0\x9F\x98\x80y\n\xED\xA0\x80z")
      .file("empty.txt", "");
  CoreSystem& core = startWithPackage(package, GetParam(), false);
  ExpectCreditsLines(GetParam(), *core.resourcePackage);
}

INSTANTIATE_TEST_SUITE_P(FolderAndArchive, CreditsReadTest, testing::Bool());

// ---- Layout ----

TEST_F(CreditsTest, TheTextScaleFollowsTheWindowWidthAndAResizeLaysOutAgain) {
  open("Alpha\nBe\n\nGamma\n", "a1\nb2\nc3\nd4\n", "");
  CreditsScene scene;
  struct Case {
    unsigned width;
    int scale;
    float spacing;
  };
  const Case cases[] = {{640, 1, 12}, {800, 1, 12}, {801, 2, 24}, {1400, 2, 24}, {1401, 3, 36}, {1920, 3, 36}};
  for (const Case& c : cases) {
    gCore->windowSettings.width = static_cast<int>(c.width);
    if (c.width == 640) {
      ASSERT_TRUE(scene.start());
    } else {
      scene.onWindowResized(c.width, 720);
    }
    EXPECT_EQ(scene.mTextScale, c.scale) << c.width;
    EXPECT_EQ(scene.mLineSpacing, c.spacing) << c.width;

    // One column: centred, one row per line; the empty line keeps its row.
    const float w = static_cast<float>(c.width);
    const float s = static_cast<float>(c.scale);
    ASSERT_EQ(scene.mThanks.texts.size(), 4u) << c.width;
    const std::vector<sf::Vector2f> thanks = Positions(scene.mThanks);
    EXPECT_EQ(thanks[0], sf::Vector2f(std::trunc(w / 2 - 15 * s), 0)) << c.width;
    EXPECT_EQ(thanks[1], sf::Vector2f(std::trunc(w / 2 - 6 * s), c.spacing)) << c.width;
    EXPECT_EQ(thanks[3], sf::Vector2f(std::trunc(w / 2 - 15 * s), 3 * c.spacing)) << c.width;

    // Three columns at w/2 - cw/4, w/2 and w/2 + cw/4; four names make a
    // full row and one name in the left column.
    const float cw = w - 2 * static_cast<float>(static_cast<int>(c.width) / 16);
    const float centres[3] = {w / 2 - cw / 4, w / 2, w / 2 + cw / 4};
    const std::vector<sf::Vector2f> testers = Positions(scene.mTesters);
    ASSERT_EQ(testers.size(), 4u) << c.width;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(testers[i], sf::Vector2f(std::trunc(centres[i % 3] - 6 * s), i < 3 ? 0.0f : c.spacing))
          << c.width << " name " << i;
    }
    EXPECT_EQ(scene.mTesters.bounds.top, 0.0f);
    EXPECT_EQ(scene.mTesters.bounds.height, c.spacing + 8 * s) << c.width;

    // A missing file leaves its list empty, with the box reset.
    EXPECT_TRUE(scene.mCrowdfunders.texts.empty());
    EXPECT_EQ(scene.mCrowdfunders.bounds,
              sf::FloatRect(static_cast<float>(static_cast<int>(c.width) / 16), 0, 0, 0));
  }
}

TEST_F(CreditsTest, LongNamesArePushedApartByTheGap) {
  // 800 wide, text scale 1: column centres 225, 400 and 575, gap 10.
  const std::string names = "ab\n" + CreditsRepeat('m', 40) + "\n" + CreditsRepeat('r', 30) + "\n" +  // first row
                            CreditsRepeat('l', 20) + "\n" + CreditsRepeat('m', 40) + "\n" + CreditsRepeat('r', 30) + "\n";
  open("", names, "", 800);
  CreditsScene scene;
  ASSERT_TRUE(scene.start());
  const std::vector<sf::Vector2f> placed = Positions(scene.mTesters);
  const std::vector<sf::Vector2f> expected = {
      {219, 0},   // short: stays clear of the middle name (left edge 280)
      {280, 0},   // middle names never move
      {485, 0},   // overlaps the middle name, but right names move from the second row on
      {150, 12},  // right edge 285 pushed back to 280 - 10
      {280, 12},
      {530, 12},  // left edge 485 pushed on to 520 + 10
  };
  EXPECT_EQ(placed, expected);
}

// ---- The roll ----

TEST_F(CreditsTest, TheRollWaitsFiveSecondsUnlessTheSpeedChanges) {
  open("a\n", "", "");
  CreditsScene scene;
  ASSERT_TRUE(scene.start());
  for (int i = 0; i < 49; ++i) scene.update(0.1f);
  EXPECT_EQ(scene.mScroll, 0.0f);
  EXPECT_LT(scene.mPause, 5.0f);
  scene.update(0.2f);
  EXPECT_EQ(scene.mPause, 5.0f);
  EXPECT_FLOAT_EQ(scene.mScroll, 0.3f * 0.2f);

  // Held keys start the roll at once, from the next frame on.
  ASSERT_TRUE(scene.start());
  held = {sf::Keyboard::S};
  scene.update(0.5f);
  EXPECT_EQ(scene.mScroll, 0.0f);
  EXPECT_EQ(scene.mSpeed, 9.5f);
  scene.update(0.5f);
  EXPECT_FLOAT_EQ(scene.mScroll, 9.5f * 0.5f);
  EXPECT_EQ(scene.mPause, 5.0f);
}

TEST_F(CreditsTest, KeysSetTheSpeedAndTheRollStopsAtItsStart) {
  open("a\n", "", "");
  CreditsScene scene;
  ASSERT_TRUE(scene.start());
  struct Case {
    std::set<int> keys;
    float speed;
  };
  const Case cases[] = {
      {{}, 0.3f},
      {{sf::Keyboard::S}, 9.5f},
      {{sf::Keyboard::W}, -8.5f},
      {{sf::Keyboard::S, sf::Keyboard::W}, 9.5f},
      {{sf::Keyboard::S, sf::Keyboard::LShift}, 76.0f},
      {{sf::Keyboard::W, sf::Keyboard::LShift}, -68.0f},
      {{sf::Keyboard::LShift}, 2.4f},
      {{sf::Keyboard::RShift, sf::Keyboard::S}, 9.5f},
  };
  for (const Case& c : cases) {
    held = c.keys;
    scene.update(0.1f);
    EXPECT_FLOAT_EQ(scene.mSpeed, c.speed) << c.keys.size();
  }

  scene.mScroll = 1.0f;
  held = {sf::Keyboard::W, sf::Keyboard::LShift};
  scene.update(0.1f);
  scene.update(0.1f);  // -6.8 per frame from 1.0
  EXPECT_EQ(scene.mScroll, 0.0f);
  held = {};
  scene.update(0.1f);  // the backwards speed of the last frame once more
  EXPECT_EQ(scene.mScroll, 0.0f);
  scene.update(0.1f);
  EXPECT_FLOAT_EQ(scene.mScroll, 0.03f);
}

TEST_F(CreditsTest, TheEndOfTheRollStopsItAndUnlocksTheDevelopersOnce) {
  open("a\nb\n", "c\n", "d\n");
  const std::string quib = "Unlocked " + FindPlayableCharacter(characters.characters, 131).name + "!";
  const std::string kelbo = "Unlocked " + FindPlayableCharacter(characters.characters, 132).name + "!";
  ASSERT_NE(quib, kelbo);
  CreditsScene scene;
  ASSERT_TRUE(scene.start());

  // At the start nothing happens.
  for (int i = 0; i < 150; ++i) scene.drawRoll(canvas);
  EXPECT_EQ(CreditsUnlockProgress(), 0.0f);
  EXPECT_EQ(scene.mSpeed, 0.3f);

  // Past the end: forward movement stops, backwards is left alone.
  scene.mScroll = 500.0f;
  scene.drawRoll(canvas);
  EXPECT_EQ(scene.mSpeed, 0.0f);
  scene.mSpeed = -8.5f;
  scene.drawRoll(canvas);
  EXPECT_EQ(scene.mSpeed, -8.5f);

  // Half way, then left and opened again: the progress is kept.
  for (int i = 0; i < 48; ++i) scene.drawRoll(canvas);
  EXPECT_NEAR(CreditsUnlockProgress(), 0.5f, 1e-4);
  ASSERT_TRUE(scene.shutdown());
  ASSERT_TRUE(scene.start());
  scene.mScroll = 500.0f;
  for (int i = 0; i < 45; ++i) scene.drawRoll(canvas);
  EXPECT_EQ(gCore->appState.characterUnlocks[131], 0);
  for (int i = 0; i < 10; ++i) scene.drawRoll(canvas);
  EXPECT_EQ(gCore->appState.characterUnlocks[131], 1);
  EXPECT_EQ(gCore->appState.characterUnlocks[132], 1);
  EXPECT_LT(CreditsUnlockProgress(), 0.1f);

  // The request repeats while the end shows; each character is told once.
  for (int i = 0; i < 350; ++i) scene.drawRoll(canvas);
  EXPECT_EQ(announced(quib), 1);
  EXPECT_EQ(announced(kelbo), 1);
}

TEST_F(CreditsTest, AKeyTurnsKeyboardModeOnAndTheMenuKeyGoesBack) {
  open("a\n", "", "");
  CreditsScene scene;
  ASSERT_TRUE(scene.start());
  scene.onInputDeviceChanged();
  EXPECT_TRUE(scene.showsMouseCursor());

  scene.handleEvent(CreditsKeyEvent(sf::Keyboard::S));
  EXPECT_TRUE(scene.isKeyboardMode());
  EXPECT_FALSE(scene.showsMouseCursor());
  EXPECT_FALSE(scene.mBackRequested);

  // The pointer ends keyboard mode once it has moved 21 pixels.
  gCore->mousePosition = {112, 116};  // 20 away
  scene.update(0.1f);
  EXPECT_TRUE(scene.isKeyboardMode());
  gCore->mousePosition = {121, 100};  // 21 away
  scene.update(0.1f);
  EXPECT_FALSE(scene.isKeyboardMode());
  EXPECT_TRUE(scene.showsMouseCursor());

  scene.handleEvent(CreditsKeyEvent(sf::Keyboard::Escape));
  EXPECT_TRUE(scene.mBackRequested);
  ASSERT_TRUE(scene.start());
  EXPECT_FALSE(scene.mBackRequested);
}

// A virtual controller through the input manager's poll, as the frame loop
// drives it.
class CreditsPadTest : public CreditsTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(tq::test::StartVirtualControllers());
  }
  static void TearDownTestSuite() { ShutdownGameControllers(); }

  void frame(CreditsScene* scene, double seconds = 1.0 / 60.0) {
    inputClock += seconds;
    repeatClock += seconds;
    input->updateControllers(static_cast<float>(seconds));
    gCore->controllerMode = input->isControllerActive();
    if (scene != nullptr) scene->update(static_cast<float>(seconds));
  }
};

TEST_F(CreditsPadTest, TheStickScrollsAndBStartOrBackGoBack) {
  open("a\n", "", "");
  gCore->windowFocused = true;
  input->initialise();
  test::VirtualPad pad;
  for (int i = 0; i < 11; ++i) frame(nullptr);  // the hot-plug scan finds it
  pad.button(SDL_CONTROLLER_BUTTON_A, true);    // the press that makes it active
  frame(nullptr);
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  frame(nullptr);
  ASSERT_TRUE(gCore->isControllerMode());

  CreditsScene scene;
  ASSERT_TRUE(scene.start());
  scene.onInputDeviceChanged();
  EXPECT_FALSE(scene.showsMouseCursor());

  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // down
  frame(&scene);
  EXPECT_EQ(scene.mSpeed, 9.5f);
  EXPECT_TRUE(scene.mStickRepeating);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // up
  frame(&scene);
  EXPECT_EQ(scene.mSpeed, -8.5f);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frame(&scene);
  EXPECT_EQ(scene.mSpeed, 0.3f);

  // A only remembers the pointer; B, start and back each go back.
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame(&scene);
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  frame(&scene);
  EXPECT_FALSE(scene.mBackRequested);
  for (const SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
    ASSERT_TRUE(scene.start());
    pad.button(button, true);
    frame(&scene);
    pad.button(button, false);
    frame(&scene);
    EXPECT_TRUE(scene.mBackRequested) << button;
  }
}

}  // namespace
}  // namespace tq
