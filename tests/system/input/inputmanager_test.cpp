// The keyboard half of the input manager: reading bindings, choosing the one
// in use, key events to actions, held keys, edits and saving.

#include <gtest/gtest.h>
#include <json/json.h>

#include <SFML/Window/Event.hpp>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/input_fixture.h"
#include "tq/system/input/keynames.h"

namespace tq {
namespace {

using test::InputTest;
using test::LogCapture;

int K(const char* name) {
  const int key = StringToKey(name);
  EXPECT_NE(key, -1) << name;
  return key;
}

sf::Event KeyEvent(sf::Event::EventType type, const char* name) {
  sf::Event event{};
  event.type = type;
  event.key.code = static_cast<sf::Keyboard::Key>(K(name));
  return event;
}
sf::Event Press(const char* name) { return KeyEvent(sf::Event::KeyPressed, name); }
sf::Event Release(const char* name) { return KeyEvent(sf::Event::KeyReleased, name); }

using Entries = std::vector<std::pair<std::string, std::string>>;

// One binding object as JSON text.
std::string Binding(const std::string& name, const Entries& entries) {
  std::string text = "{\"name\": \"" + name + "\", \"keys\": [";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) text += ", ";
    text += "{\"key\": \"" + entries[i].first + "\", \"command\": \"" + entries[i].second + "\"}";
  }
  return text + "]}";
}

std::string Document(const std::vector<std::string>& bindings) {
  std::string text = "{\"bindings\": [";
  for (std::size_t i = 0; i < bindings.size(); ++i) text += (i ? ", " : "") + bindings[i];
  return text + "]}";
}

// The menu keys every usable binding has.
const Entries kMenuKeys = {{"Left", "IA_MOVE_LEFT"},   {"Right", "IA_MOVE_RIGHT"}, {"Up", "IA_MOVE_UP"},
                           {"Down", "IA_MOVE_DOWN"},   {"Escape", "IA_MENU"},      {"Return", "IA_MENU_CONFIRM"}};

Entries With(Entries entries, const Entries& more) {
  entries.insert(entries.end(), more.begin(), more.end());
  return entries;
}

TEST_F(InputTest, NoBindingsAnywhereFallsBackToTheBuiltInKeysAndResetsTheSetting) {
  writeSettings(R"({"keyboard_mapping": "DVORAK", "graphics_preset": "low"})");
  LogCapture log;
  InputManager& in = make();

  EXPECT_TRUE(log.contains("Controllers are enabled."));
  EXPECT_TRUE(log.contains("Mouse wheel is enabled."));
  EXPECT_TRUE(log.contains("!WARN") && log.contains("Couldn't find default key bindings!"));
  EXPECT_TRUE(log.contains("Couldn't find " + (folder / "keybindings.json").string() +
                           ". No custom keybindings will be available."));
  EXPECT_TRUE(log.contains("Couldn't find keybinding: DVORAK!"));
  ASSERT_FALSE(gCore->getNotifications().empty());
  EXPECT_EQ(gCore->getNotifications().back().text, "Couldn't find keybinding: DVORAK!");

  EXPECT_EQ(in.mKeyboardMapping, "QWERTY");
  EXPECT_TRUE(in.mCustomBindingsPath.empty());
  EXPECT_TRUE(in.isInitialised());
  EXPECT_EQ(in.mKeyMap.size(), 35u);
  for (const DefaultKey& row : gDefaultKeys) EXPECT_EQ(in.keyForAction(row.action), row.key) << row.action;
  EXPECT_EQ(in.keyForAction(IA_SCROLL_UP), -1);

  // The setting is gone, in memory and in the saved file.
  EXPECT_FALSE(gCore->settings->has("keyboard_mapping"));
  Dictionary saved;
  ASSERT_TRUE(JsonTools::LoadString(&saved, settingsText()));
  EXPECT_FALSE(saved.has("keyboard_mapping"));
  EXPECT_EQ(saved.get<std::string>("graphics_preset", ""), "low");
}

TEST_F(InputTest, PackageBindingsComeFirstAndAPlayerBindingOfTheSameNameIsIgnored) {
  const std::string package = Document({Binding("QWERTY", With(kMenuKeys, {{"Space", "IA_JUMP"}})),
                                        Binding("AZERTY", With(kMenuKeys, {{"Z", "IA_PLAYER_MOVE_UP"}}))});
  const std::string player = Document({Binding("QWERTY", {{"X", "IA_JUMP"}}),
                                        Binding("Mine", With(kMenuKeys, {{"J", "IA_JUMP"}}))});
  LogCapture log;
  InputManager& in = make(package, player, R"({"keyboard_mapping": "Mine"})");

  EXPECT_TRUE(log.contains("Found keybinding AZERTY"));
  EXPECT_TRUE(log.contains("Keybinding with name QWERTY already exists! Ignoring the new one!"));
  const std::vector<std::pair<std::string, bool>> expected = {{"QWERTY", false}, {"AZERTY", false}, {"Mine", true}};
  EXPECT_EQ(in.bindingList(), expected);
  EXPECT_EQ(in.mBindings[0].keys.count(K("X")), 0u);
  EXPECT_EQ(in.mCustomBindingsPath, (folder / "keybindings.json").string());

  EXPECT_EQ(in.mKeyboardMapping, "Mine");
  EXPECT_EQ(in.keyForAction(IA_JUMP), K("J"));
  EXPECT_EQ(gCore->settings->get<std::string>("keyboard_mapping", ""), "Mine");

  // The key-mapping menu switches to another binding.
  in.resolveBindings("AZERTY");
  EXPECT_EQ(in.keyForAction(IA_PLAYER_MOVE_UP), K("Z"));
  EXPECT_EQ(in.keyForAction(IA_JUMP), K("Space"));  // a default key, free here
  EXPECT_EQ(gCore->settings->get<std::string>("keyboard_mapping", ""), "AZERTY");
}

TEST_F(InputTest, BadEntriesAreReportedAndDropped) {
  const std::string package = R"({"bindings": {"first": {
      "name": "QWERTY",
      "keys": {"a": {"key": "Space", "command": "IA_JUMP"},
               "b": {"key": "space", "command": "IA_MENU"},
               "c": {"key": "K", "command": "IA_FLY"},
               "d": {"key": "L", "command": "IA_NONE"},
               "e": {"key": "Space", "command": "IA_INVENTORY"}}},
    "second": {"keys": "none"}}})";
  LogCapture log;
  InputManager& in = make(package);

  for (const char* text : {"Unknown key: space in binding QWERTY", "Unknown command: IA_FLY in binding QWERTY",
                           "Unknown command: IA_NONE in binding QWERTY"}) {
    EXPECT_TRUE(log.contains(text)) << text;
    bool notified = false;
    for (const Notification& n : gCore->getNotifications()) notified = notified || n.text == text;
    EXPECT_TRUE(notified) << text;
  }
  EXPECT_TRUE(log.contains("Key is assigned to duplicate actions!"));
  bool duplicateNotified = false;
  for (const Notification& n : gCore->getNotifications()) {
    duplicateNotified = duplicateNotified || n.text == "Warning: Keybinding QWERTY has multiple actions for Space";
  }
  EXPECT_TRUE(duplicateNotified);

  // Objects are taken member by member; a binding without a name is "UNKNOWN".
  ASSERT_EQ(in.mBindings.size(), 2u);
  EXPECT_EQ(in.mBindings[1].name, "UNKNOWN");
  EXPECT_TRUE(in.mBindings[1].keys.empty());
  const KeyMap& keys = in.mBindings[0].keys;
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys.at(K("Space")).action, IA_JUMP);  // the first entry for a key stays
}

TEST_F(InputTest, DocumentsWithoutABindingListHoldNoBindings) {
  InputManager& in = make();
  const std::size_t before = in.mBindings.size();
  for (const char* text : {R"({})", R"({"bindings": "QWERTY"})", R"({"bindings": 4})", R"({"bindings": []})"}) {
    Dictionary document;
    ASSERT_TRUE(JsonTools::LoadString(&document, text));
    in.loadBindings(document, false);
  }
  EXPECT_EQ(in.mBindings.size(), before);
}

TEST_F(InputTest, MissingActionsGetTheirDefaultKeysUnlessTakenOrOptional) {
  // Escape opens the inventory here and IA_MENU has no key; Space drops
  // items, so IA_JUMP cannot have its default key.
  const Entries keys = {{"Left", "IA_MOVE_LEFT"}, {"Right", "IA_MOVE_RIGHT"}, {"Up", "IA_MOVE_UP"},
                        {"Down", "IA_MOVE_DOWN"}, {"Return", "IA_MENU_CONFIRM"}, {"Escape", "IA_INVENTORY"},
                        {"Space", "IA_ITEM_DROP"}};
  LogCapture log;
  InputManager& in = make(Document({Binding("QWERTY", keys)}));

  EXPECT_TRUE(log.contains("No key found for action Menu Open / Exit(assigning Escape)."));
  EXPECT_EQ(in.keyForAction(IA_MENU), K("Escape"));
  EXPECT_EQ(in.mKeyMap.at(K("Escape")).action, IA_MENU);
  // The inventory lost its key, and its key hint with it.
  EXPECT_EQ(in.keyForAction(IA_INVENTORY), -1);

  EXPECT_TRUE(log.contains("No key found for action Jump and default key is already assigned!"));
  EXPECT_EQ(in.keyForAction(IA_JUMP), -1);
  EXPECT_EQ(in.mKeyMap.at(K("Space")).action, IA_ITEM_DROP);

  // Optional actions stay unbound without a word; free defaults are given.
  EXPECT_EQ(in.keyForAction(IA_HOTBAR_1_ALT), -1);
  EXPECT_FALSE(log.contains("Hotbar 1 (Alt)"));
  EXPECT_FALSE(log.contains("Menu Delete (Alt)"));
  EXPECT_TRUE(log.contains("No key found for action Hotbar 1(assigning Num1)."));
  EXPECT_EQ(in.keyForAction(IA_HOTBAR_1), K("Num1"));
  EXPECT_EQ(in.keyForAction(IA_SCROLL_UP), -1);
  EXPECT_EQ(in.keyForAction(IA_SCROLL_DOWN), -1);
}

// Up moves down and nothing is on Down: Menu Up takes its default Up back,
// and Menu Down, left without a key, then gets its own default.
TEST_F(InputTest, ARequiredActionRobbedOfItsKeyGetsItsOwnDefault) {
  const Entries keys = {{"Left", "IA_MOVE_LEFT"}, {"Right", "IA_MOVE_RIGHT"}, {"Up", "IA_MOVE_DOWN"},
                        {"Escape", "IA_MENU"}, {"Return", "IA_MENU_CONFIRM"}};
  LogCapture log;
  InputManager& in = make(Document({Binding("QWERTY", keys)}));
  EXPECT_EQ(in.keyForAction(IA_MOVE_UP), K("Up"));
  EXPECT_EQ(in.keyForAction(IA_MOVE_DOWN), K("Down"));
  EXPECT_EQ(in.mKeyMap.at(K("Up")).action, IA_MOVE_UP);
  EXPECT_EQ(in.mKeyMap.at(K("Down")).action, IA_MOVE_DOWN);
}

TEST_F(InputTest, TwoKeysForOneActionKeepTheFirst) {
  LogCapture log;
  InputManager& in = make(Document({Binding("QWERTY", With(kMenuKeys, {{"D", "IA_JUMP"}, {"A", "IA_JUMP"}}))}));
  EXPECT_TRUE(log.contains("More than one key is assigned to action!"));
  EXPECT_TRUE(log.contains("Keys are: a and d"));
  EXPECT_EQ(in.keyForAction(IA_JUMP), K("A"));
  // Both keys still mean the action.
  EXPECT_EQ(in.actionForKeyEvent(Press("D")), IA_JUMP);
  EXPECT_EQ(in.actionForKeyEvent(Press("A")), IA_JUMP);
}

TEST_F(InputTest, SinglePressActionsAnswerOncePerPressAndOnRelease) {
  InputManager& in = make();
  step();
  // Held with key repeat: the first press, then nothing, then the release.
  EXPECT_EQ(in.actionForKeyEvent(Press("E")), IA_INVENTORY);
  EXPECT_EQ(in.actionForKeyEvent(Press("E")), IA_INVENTORY);  // asked again in the same frame
  step();
  EXPECT_EQ(in.actionForKeyEvent(Press("E")), IA_NONE);
  step();
  EXPECT_EQ(in.actionForKeyEvent(Press("E")), IA_NONE);
  EXPECT_EQ(in.actionForKeyEvent(Release("E")), IA_INVENTORY);
  step();
  EXPECT_EQ(in.actionForKeyEvent(Press("E")), IA_INVENTORY);

  // Other actions answer every press, repeats included, and never a release.
  EXPECT_EQ(in.actionForKeyEvent(Press("Space")), IA_JUMP);
  step();
  EXPECT_EQ(in.actionForKeyEvent(Press("Space")), IA_JUMP);
  EXPECT_EQ(in.actionForKeyEvent(Release("Space")), IA_NONE);

  // Unmapped keys and other events mean nothing.
  EXPECT_EQ(in.actionForKeyEvent(Press("F5")), IA_NONE);
  sf::Event text{};
  text.type = sf::Event::TextEntered;
  EXPECT_EQ(in.actionForKeyEvent(text), IA_NONE);
}

TEST_F(InputTest, ASinglePressKeyWhoseReleaseWasLostIsArmedAgain) {
  InputManager& in = make();
  step();
  ASSERT_EQ(in.actionForKeyEvent(Press("Escape")), IA_MENU);
  const float pressed = in.mTime;
  float armedAfter = -1.0f;
  for (int frame = 0; frame < 100 && armedAfter < 0.0f; ++frame) {
    step(0.05f);
    if (in.mKeyMap.at(K("Escape")).pressFrame == -1) armedAfter = in.mTime - pressed;
  }
  EXPECT_GT(armedAfter, 3.0f);
  EXPECT_LE(armedAfter, 4.1f);
  EXPECT_EQ(in.actionForKeyEvent(Press("Escape")), IA_MENU);
}

TEST_F(InputTest, FrameAndTimeCountersAndNothingBeforeInitialise) {
  start();
  input = makeManager();
  input->updateControllers(0.5f);
  EXPECT_EQ(input->mFrame, -1);
  EXPECT_EQ(input->mTime, 0.0f);

  input->initialise();
  step(0.5f);
  EXPECT_EQ(input->mFrame, 0);
  EXPECT_FLOAT_EQ(input->mTime, 0.5f);
  step(-2.0f);
  EXPECT_EQ(input->mTime, 0.0f);
  input->mFrame = INT_MAX;
  step();
  EXPECT_EQ(input->mFrame, 0);
}

TEST_F(InputTest, ActionsAreDownWhileTheirKeyOrTheirAlternateIsHeld) {
  InputManager& in = make();
  EXPECT_FALSE(in.isActionDown(IA_HOTBAR_3));
  held = {K("Numpad3")};
  EXPECT_TRUE(in.isActionDown(IA_HOTBAR_3));
  EXPECT_TRUE(in.isActionDown(IA_HOTBAR_3_ALT));
  EXPECT_FALSE(in.isActionDown(IA_HOTBAR_4));
  held = {K("BackSpace")};
  EXPECT_TRUE(in.isActionDown(IA_MENU_DELETE));
  held = {K("Space"), K("Numpad1")};
  EXPECT_TRUE(in.isActionDown(IA_JUMP));
  EXPECT_FALSE(in.isActionDown(IA_SCROLL_UP));  // unbound
  EXPECT_FALSE(in.isActionDown(IA_PLAYER_MOVE_LEFT));
}

TEST_F(InputTest, RebindAndUnbindKeepRequiredActionsBound) {
  InputManager& in = make(Document({Binding("QWERTY", With(kMenuKeys, {{"Space", "IA_JUMP"}, {"K", "IA_KILL_PLAYER"}}))}));

  // A required action's key cannot be taken; rebinding a key to its own action is fine.
  EXPECT_FALSE(in.rebind(K("Escape"), IA_JUMP));
  EXPECT_EQ(in.mKeyMap.at(K("Escape")).action, IA_MENU);
  EXPECT_EQ(in.keyForAction(IA_JUMP), K("Space"));
  EXPECT_TRUE(in.rebind(K("Space"), IA_JUMP));

  // K moves from suicide to jump; Space is free afterwards.
  EXPECT_TRUE(in.rebind(K("K"), IA_JUMP));
  EXPECT_EQ(in.keyForAction(IA_JUMP), K("K"));
  EXPECT_EQ(in.keyForAction(IA_KILL_PLAYER), -1);
  EXPECT_EQ(in.mKeyMap.count(K("Space")), 0u);
  EXPECT_EQ(in.actionForKeyEvent(Press("K")), IA_JUMP);
  EXPECT_FALSE(in.mKeyMap.at(K("K")).singlePress);
  EXPECT_EQ(in.mBindings[0].keys.at(K("K")).action, IA_JUMP);

  // A single-press action keeps its gate on its new key.
  EXPECT_TRUE(in.rebind(K("F2"), IA_INVENTORY));
  EXPECT_TRUE(in.mKeyMap.at(K("F2")).singlePress);

  EXPECT_FALSE(in.unbind(IA_MENU_CONFIRM));
  EXPECT_EQ(in.keyForAction(IA_MENU_CONFIRM), K("Return"));
  EXPECT_TRUE(in.unbind(IA_JUMP));
  EXPECT_EQ(in.keyForAction(IA_JUMP), -1);
  EXPECT_EQ(in.mKeyMap.count(K("K")), 0u);
  EXPECT_EQ(in.mBindings[0].keys.count(K("K")), 0u);
  EXPECT_TRUE(in.unbind(IA_JUMP));  // already unbound
}

TEST_F(InputTest, SavingRewritesThePlayersFileWithTheCustomBindings) {
  // A player file without bindings is still rewritten.
  InputManager& in = make(Document({Binding("QWERTY", kMenuKeys)}), R"({"note": "mine"})");
  in.saveBindings();
  Dictionary saved;
  ASSERT_TRUE(JsonTools::LoadString(&saved, test::ReadFileBytes(folder / "keybindings.json")));
  EXPECT_EQ(saved.get<int>("version", 0), 1);
  ASSERT_TRUE(saved.value()->isMember("bindings"));
  EXPECT_EQ((*saved.value())["bindings"].size(), 0u);
  EXPECT_FALSE(saved.has("note"));
}

TEST_F(InputTest, SavedBindingsReadBackTheSame) {
  const std::string player = Document({Binding("Mine", With(kMenuKeys, {{"J", "IA_JUMP"}}))});
  InputManager& in = make(Document({Binding("QWERTY", kMenuKeys)}), player, R"({"keyboard_mapping": "Mine"})");
  ASSERT_TRUE(in.rebind(K("SemiColon"), IA_INVENTORY));
  ASSERT_TRUE(in.unbind(IA_JUMP));
  in.saveBindings();
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"keybindings.json"});  // no temporary file left

  const std::string text = test::ReadFileBytes(folder / "keybindings.json");
  EXPECT_EQ(text.find("QWERTY"), std::string::npos);  // package bindings are never written
  std::unique_ptr<InputManager> again = makeManager();
  again->initialise();
  ASSERT_EQ(again->mBindings.size(), 1u);
  EXPECT_EQ(again->mBindings[0].name, "Mine");
  EXPECT_TRUE(again->mBindings[0].custom);
  KeyMap expected;
  for (const auto& [key, entry] : in.mBindings[1].keys) expected[key] = MakeKeyAction(entry.action);
  ASSERT_EQ(again->mBindings[0].keys.size(), expected.size());
  for (const auto& [key, entry] : expected) {
    EXPECT_EQ(again->mBindings[0].keys.at(key).action, entry.action) << KeyToString(key);
  }
  EXPECT_EQ(again->keyForAction(IA_INVENTORY), K("SemiColon"));
  EXPECT_EQ(again->keyForAction(IA_JUMP), K("Space"));  // unbound, so the default returns
}

TEST_F(InputTest, NothingIsSavedWithoutAPlayerFileFromStartUp) {
  InputManager& in = make();
  in.saveBindings();
  EXPECT_FALSE(std::filesystem::exists(folder / "keybindings.json"));
}

TEST_F(InputTest, AFailedSaveIsReportedAsAnError) {
  InputManager& in = make(std::nullopt, Document({Binding("Mine", kMenuKeys)}), R"({"keyboard_mapping": "Mine"})");
  // The file became a folder: the rename over it fails.
  std::filesystem::remove(folder / "keybindings.json");
  std::filesystem::create_directories(folder / "keybindings.json" / "inside");
  LogCapture log;
  in.saveBindings();
  EXPECT_TRUE(log.contains("Couldn't save bindings! Exception: "));
  ASSERT_FALSE(gCore->getNotifications().empty());
  EXPECT_NE(gCore->getNotifications().back().text.find("Couldn't save bindings! Exception: "), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "keybindings.json" / "inside"));
}

TEST_F(InputTest, MouseWheelAndControllerSwitchesAreStoredInTheSettings) {
  InputManager& in = make(std::nullopt, std::nullopt, R"({"enable_mouse_wheel": false, "enable_joysticks": false,
                                                           "debug_rotate_right_stick": true})");
  EXPECT_FALSE(in.mMouseWheelEnabled);
  EXPECT_FALSE(in.mJoysticksEnabled);
  EXPECT_TRUE(in.mRotateRightStick);

  LogCapture log;
  in.setMouseWheelEnabled(true);
  in.setJoysticksEnabled(true);
  in.setRotateRightStick(false);
  EXPECT_TRUE(log.contains("Mouse wheel is now enabled."));
  EXPECT_TRUE(log.contains("Controllers are enabled."));
  EXPECT_TRUE(log.contains("debug_rotate_right_stick is now disabled."));
  EXPECT_TRUE(gCore->settings->get<bool>("enable_mouse_wheel", false));
  EXPECT_TRUE(gCore->settings->get<bool>("enable_joysticks", false));
  EXPECT_FALSE(gCore->settings->get<bool>("debug_rotate_right_stick", true));
}

}  // namespace
}  // namespace tq
