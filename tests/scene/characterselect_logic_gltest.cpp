// The character choice screen over a headless core: a roster, app state,
// portrait textures, keys, pointer, left button and clock all the test's.
// The scene is driven as the main menu drives it: start, the kit seed, the
// highlight for the device, setSelection(0, instant), then updates and events.

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "renderer/support/recordingprogram.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "system/support/virtual_pad.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/characterselectscene.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/input/gamecontrollers.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/input/keybindings.h"

namespace {

using sf::Keyboard;
using tq::CharacterSelectScene;
using tq::PlayableCharacter;

PlayableCharacter CsRecord(int id, const std::string& name, tq::NamedEntry unlock, int base = -1) {
  PlayableCharacter record;
  record.id = static_cast<std::int16_t>(id);
  record.name = name;
  record.unlock = std::move(unlock);
  record.description = "About " + name + ".";
  record.traits = {id % 28, 3};
  record.portrait = tq::GetResourceID("png/portraits/p" + std::to_string(id));
  if (base >= 0) {
    record.isVariant = true;
    record.baseId = static_cast<std::int16_t>(base);
  }
  return record;
}

// The unlock of a kind: a challenge's text is its hint, a secret's its code.
tq::NamedEntry CsKind(int kind, const std::string& text = "") {
  return {kind, kind == 2 ? text : "", kind == 1 ? text : ""};
}

// A blank picture of a portrait's size (the tests run under a display, so
// that real textures can be made; nothing is drawn).
std::unique_ptr<sf::Texture> CsBlankTexture() {
  auto texture = std::make_unique<sf::Texture>();
  EXPECT_TRUE(texture->create(60, 98));
  return texture;
}

// The carousel's ids left to right.
std::vector<int> CsIds(const CharacterSelectScene& scene) {
  std::vector<int> ids;
  for (const auto& e : scene.mEntries) ids.push_back(e.characterId);
  return ids;
}

class CharacterSelectTest : public tq::test::CoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;  // overlay scale 3
    core.mousePosition = {-5000, -5000};
    input = std::make_unique<tq::InputManager>();
    input->setKeyReader([](int) { return false; });
    input->setClock([this] { return inputClock; });
    input->setResourceFinder([](const std::string&) -> const tq::Dictionary* { return nullptr; });
    core.inputManager = input.get();
    bindKey(Keyboard::Left, tq::IA_MOVE_LEFT);
    bindKey(Keyboard::Right, tq::IA_MOVE_RIGHT);
    bindKey(Keyboard::Up, tq::IA_MOVE_UP);
    bindKey(Keyboard::Down, tq::IA_MOVE_DOWN);
    bindKey(Keyboard::Return, tq::IA_MENU_CONFIRM);
    bindKey(Keyboard::Escape, tq::IA_MENU);
    bindKey(Keyboard::Tab, tq::IA_INVENTORY);
    bindKey(Keyboard::Numpad4, tq::IA_PLAYER_MOVE_LEFT);
    bindKey(Keyboard::Numpad6, tq::IA_PLAYER_MOVE_RIGHT);
    bindKey(Keyboard::Numpad8, tq::IA_PLAYER_MOVE_UP);
    bindKey(Keyboard::Numpad2, tq::IA_PLAYER_MOVE_DOWN);
    bindKey(Keyboard::Space, tq::IA_JUMP);

    sound.mEnabled = false;
    core.soundManager = &sound;
    tq::SetSoundHookForTests([this](int sfx, double, double, float volume) {
      sounds.push_back(sfx);
      EXPECT_EQ(volume, 1.0f);
    });
    core.characterManager = &roster;

    programs.emplace();
    // Every picture exists but the ones the test takes away.
    savedFindImage = tq::gRenderHost.findImage;
    tq::gRenderHost.findImage = [this](tq::ResourceID id) -> tq::ImageResource* {
      if (missing.count(id) != 0) return nullptr;
      std::unique_ptr<tq::ImageResource>& image = images[id];
      if (!image) image = std::make_unique<tq::ImageResource>();
      if (!image->texture) image->texture = CsBlankTexture();
      return image.get();
    };
    tq::SetItemInfoLookupForTests([this](tq::ResourceID id) -> const tq::ItemInfo* {
      auto it = items.find(id);
      if (it == items.end()) {
        tq::ItemInfo info;
        info.id = id;
        info.resourceName = tq::GetResourceName(id);
        info.name = info.resourceName.substr(info.resourceName.find('/') + 1);
        std::replace(info.name.begin(), info.name.end(), '_', ' ');
        info.spriteName = "sprite/" + info.resourceName;
        it = items.emplace(id, info).first;
      }
      return &it->second;
    });

    savedButton = CharacterSelectScene::sLeftButtonReader;
    savedClock = CharacterSelectScene::sRepeatClock;
    CharacterSelectScene::sLeftButtonReader = [this] { return leftHeld; };
    CharacterSelectScene::sRepeatClock = [this] { return clock; };
  }

  void TearDown() override {
    CharacterSelectScene::sLeftButtonReader = savedButton;
    CharacterSelectScene::sRepeatClock = savedClock;
    tq::SetItemInfoLookupForTests({});
    programs.reset();
    tq::gRenderHost.findImage = savedFindImage;
    tq::SetSoundHookForTests({});
    tq::gCore->characterManager = nullptr;
    tq::gCore->soundManager = nullptr;
    tq::gCore->inputManager = nullptr;
    tq::gCore->controllerMode = false;
  }

  void bindKey(Keyboard::Key key, int action) { input->mKeyMap[static_cast<int>(key)] = tq::MakeKeyAction(action); }

  // Alda (available), Bram (challenge), Cyra (secret "quill"), Dusk (hidden),
  // Ebon (an unknown kind), Fenn, Gale (a skin of Bram), Wren with three
  // skins, Zevo (with its overlay).
  void standardRoster() {
    roster.characters = {
        CsRecord(0, "  Alda \n", CsKind(0)),       CsRecord(2, "Bram", CsKind(2, "Finish a game.")),
        CsRecord(5, "Cyra", CsKind(1, "quill")),    CsRecord(6, "Dusk", CsKind(4)),
        CsRecord(7, "Ebon", CsKind(3)),             CsRecord(8, "Fenn", CsKind(0)),
        CsRecord(12, "Gale", CsKind(0), 2),         CsRecord(40, "Wren", CsKind(0)),
        CsRecord(41, "Wren Red", CsKind(0), 40),    CsRecord(42, "Wren Blue", CsKind(0), 40),
        CsRecord(43, "Wren Gold", CsKind(0), 40),   CsRecord(256, "Zevo", CsKind(0)),
    };
  }

  // As the main menu opens the screen.
  void open(int seed = 77) {
    scene.start();
    scene.mKitSeed = seed;
    scene.onInputDeviceChanged();
    scene.setSelection(0, true);
  }
  void frame(float seconds = 1.0f / 60.0f) {
    clock += seconds;
    scene.update(seconds);
  }
  void key(Keyboard::Key k) {
    sf::Event e;
    e.type = sf::Event::KeyPressed;
    e.key = sf::Event::KeyEvent{k, false, false, false, false};
    scene.handleEvent(e);
    e.type = sf::Event::KeyReleased;
    scene.handleEvent(e);
  }
  void type(const std::string& letters) {
    for (char c : letters) key(static_cast<Keyboard::Key>(Keyboard::A + (c - 'a')));
  }
  void wheel(float delta) {
    sf::Event e;
    e.type = sf::Event::MouseWheelScrolled;
    e.mouseWheelScroll = sf::Event::MouseWheelScrollEvent{sf::Mouse::VerticalWheel, delta, 0, 0};
    scene.handleEvent(e);
  }
  void click() {
    leftHeld = true;
    sf::Event e;
    e.type = sf::Event::MouseButtonPressed;
    e.mouseButton = sf::Event::MouseButtonEvent{sf::Mouse::Left, 0, 0};
    scene.handleEvent(e);
    leftHeld = false;
    e.type = sf::Event::MouseButtonReleased;
    scene.handleEvent(e);
  }
  void pointer(float x, float y) {
    tq::gCore->mousePosition = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  }
  // Puts every shown sprite where the drawing would: at the entry's target.
  void placeSprites() {
    for (auto& e : scene.mEntries) {
      auto& sprite = const_cast<sf::Sprite&>(CharacterSelectScene::shownSkin(e).portraitSprite);
      sprite.setPosition(e.targetPosition);
      sprite.setScale(e.targetScale);
    }
  }
  // Frames until the carousel rests.
  int settle() {
    int frames = 0;
    while ((scene.mTarget != scene.mCurrent || scene.mAnimating) && frames < 1000) {
      frame();
      ++frames;
    }
    return frames;
  }
  int count(int sfx) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sfx)); }
  std::vector<std::string> notifications() const {
    std::vector<std::string> texts;
    for (const auto& n : tq::gCore->getNotifications()) texts.push_back(n.text);
    return texts;
  }
  std::uint8_t& unlockByte(int id) { return tq::gCore->appState.characterUnlocks[static_cast<std::size_t>(id)]; }

  // The screen's program compiles without OpenGL (from after the core's
  // start, which names its own program sources).
  std::optional<tq::test::RecordingScope> programs;
  CharacterSelectScene scene;
  tq::CharacterManager roster;
  tq::SoundManager sound;
  std::unique_ptr<tq::InputManager> input;
  std::map<tq::ResourceID, tq::ItemInfo> items;
  std::map<tq::ResourceID, std::unique_ptr<tq::ImageResource>> images;
  std::set<tq::ResourceID> missing;
  std::vector<int> sounds;
  double inputClock = 100.0;
  double clock = 10.0;
  bool leftHeld = false;

 private:
  std::function<tq::ImageResource*(tq::ResourceID)> savedFindImage;
  std::function<bool()> savedButton;
  std::function<double()> savedClock;
};

// ---- The carousel ----

TEST_F(CharacterSelectTest, EachUnlockKindAndByteDecidesWhetherAndHowACharacterIsShown) {
  struct Case {
    int kind;
    std::uint8_t byte;
    bool shown;
    bool locked;
    bool isNew;
  };
  const Case cases[] = {
      {0, 0, true, false, false}, {0, 1, true, false, true},  {1, 0, false, false, false},
      {1, 1, true, false, true},  {1, 2, true, false, false}, {2, 0, true, true, false},
      {2, 1, true, false, true},  {2, 2, true, false, false}, {3, 0, true, true, false},
      {3, 2, true, true, false},  {9, 2, true, true, false},  {4, 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " byte " << int(c.byte));
    roster.characters = {CsRecord(0, "Anchor", CsKind(0)), CsRecord(3, "Subject", CsKind(c.kind, "code"))};
    tq::gCore->appState = tq::AppState();
    unlockByte(3) = c.byte;
    tq::gCore->appState.completedWith[3] = 1;
    open();
    ASSERT_EQ(scene.mEntries.size(), c.shown ? 2u : 1u);
    if (c.shown) {
      const auto& e = scene.mEntries[1];
      EXPECT_EQ(e.characterId, 3);
      EXPECT_EQ(e.locked, c.locked);
      EXPECT_EQ(e.isNew, c.isNew);
      EXPECT_TRUE(e.isCompleted);
      EXPECT_EQ(e.slot, 5);
      EXPECT_EQ(e.selectedAlt, -1);
    }
    EXPECT_FALSE(scene.mEntries[0].isCompleted);
    scene.shutdown();
    EXPECT_TRUE(scene.mEntries.empty());
  }
}

TEST_F(CharacterSelectTest, LockedCharactersComeLastAndSkinsJoinTheirUnlockedBase) {
  standardRoster();
  open();
  // Bram is locked, so his skin Gale stands on its own; Wren opens on his
  // third skin.
  EXPECT_EQ(CsIds(scene), (std::vector<int>{0, 8, 12, 40, 256, 2, 7}));
  const auto& wren = scene.mEntries[3];
  ASSERT_EQ(wren.altSkins.size(), 3u);
  EXPECT_EQ(wren.altSkins[0].characterId, 41);
  EXPECT_EQ(wren.altSkins[2].characterId, 43);
  EXPECT_EQ(wren.selectedAlt, 2);
  scene.shutdown();

  // Bram unlocked (and new) takes Gale as his skin; Cyra, once unlocked, shows.
  unlockByte(2) = 1;
  unlockByte(5) = 2;
  open();
  EXPECT_EQ(CsIds(scene), (std::vector<int>{0, 2, 5, 8, 40, 256, 7}));
  ASSERT_EQ(scene.mEntries[1].altSkins.size(), 1u);
  EXPECT_EQ(scene.mEntries[1].altSkins[0].characterId, 12);
  EXPECT_TRUE(scene.mEntries[1].isNew);
  EXPECT_FALSE(scene.mEntries[2].isNew);
}

TEST_F(CharacterSelectTest, PortraitsAndOverlaysAreCentredAMissingOneIsWarnedAboutAndShutdownGivesThemBack) {
  standardRoster();
  missing = {tq::GetResourceID("png/portraits/p8"), tq::GetResourceID("png/portraits/p41")};
  tq::test::LogCapture capture;
  open();
  EXPECT_TRUE(capture.contains("Couldn't load texture png/portraits/p8"));
  EXPECT_TRUE(capture.contains("Couldn't load texture png/portraits/p41"));
  EXPECT_EQ(capture.count("Couldn't load texture"), 2);
  ASSERT_EQ(scene.mEntries.size(), 7u);
  EXPECT_EQ(scene.mEntries[1].portraitSprite.getTexture(), nullptr);
  const tq::ResourceID alda = tq::GetResourceID("png/portraits/p0");
  EXPECT_EQ(scene.mEntries[0].portraitSprite.getTexture(), images[alda]->texture.get());
  EXPECT_EQ(scene.mEntries[3].altSkins[0].portraitSprite.getTexture(), nullptr);
  EXPECT_NE(scene.mEntries[3].altSkins[1].portraitSprite.getTexture(), nullptr);

  // Only Zevo and Zava have an overlay.
  const tq::ResourceID zevoAdd = tq::GetResourceID("png/portraits/zevo_add");
  EXPECT_TRUE(scene.mEntries[4].hasOverlay);
  EXPECT_EQ(scene.mEntries[4].overlay, zevoAdd);
  EXPECT_EQ(scene.mEntries[4].overlaySprite.getTexture(), images[zevoAdd]->texture.get());
  EXPECT_EQ(scene.mEntries[0].overlay, tq::ResourceID());
  EXPECT_FALSE(scene.mEntries[0].hasOverlay);

  scene.shutdown();
  EXPECT_TRUE(scene.mEntries.empty());
  for (const char* name : {"png/portraits/p0", "png/portraits/p42", "png/portraits/p7", "png/portraits/zevo_add"}) {
    EXPECT_EQ(images[tq::GetResourceID(name)]->texture, nullptr) << name;
  }

  // Without its overlay Zevo still shows.
  missing.insert(zevoAdd);
  capture.clear();
  open();
  EXPECT_TRUE(capture.contains("Couldn't load texture png/portraits/zevo_add"));
  EXPECT_FALSE(scene.mEntries[4].hasOverlay);
  EXPECT_NE(scene.mEntries[4].portraitSprite.getTexture(), nullptr);
}

// ---- Slots and slides ----

TEST_F(CharacterSelectTest, SlotsFanOutFromTheCentreAndThePulseSwellsTheMiddle) {
  standardRoster();
  open();
  // Round the window's centre from the start, before any resize or draw.
  EXPECT_EQ(scene.mCentre, sf::Vector2f(960.0f, 360.0f));
  EXPECT_EQ(scene.mEntries[0].targetPosition, sf::Vector2f(960.0f, 330.0f));
  struct Case {
    int slot;
    float x, y, scale, alpha;
  };
  // s = 3: g = 300, scales s / 2.5 x {3.7, 2.9, 2.3, 1.25, 0.75}.
  for (const Case& c : {Case{4, 960, 330, 4.44f, 255}, Case{3, 660, 350, 3.48f, 255}, Case{5, 1260, 350, 3.48f, 255},
                        Case{2, 510, 360, 2.76f, 255}, Case{6, 1410, 360, 2.76f, 255}, Case{1, 420, 360, 1.5f, 255},
                        Case{0, 360, 360, 0.9f, 128}, Case{8, 1560, 360, 0.9f, 128}}) {
    const auto layout = scene.slotLayout(c.slot);
    EXPECT_FLOAT_EQ(layout.position.x, c.x) << c.slot;
    EXPECT_FLOAT_EQ(layout.position.y, c.y) << c.slot;
    EXPECT_NEAR(layout.scale.x, c.scale, 1e-5) << c.slot;
    EXPECT_EQ(layout.scale.x, layout.scale.y);
    EXPECT_EQ(layout.alpha, c.alpha) << c.slot;
  }
  scene.mBump = 0.06f;  // half-way: the full 0.4
  EXPECT_NEAR(scene.slotLayout(4).scale.x, 4.84f, 1e-5);
  EXPECT_NEAR(scene.slotLayout(3).scale.x, 3.48f, 1e-5);

  // Nine slots around the current entry: entries further off are off screen.
  scene.mBump = 0;
  scene.setSelection(5, true);
  EXPECT_EQ(scene.mCurrent, 5);
  EXPECT_FALSE(scene.mEntries[0].onScreen);
  EXPECT_EQ(scene.mEntries[0].slot, 4);  // the last slot it had
  EXPECT_EQ(scene.mEntries[1].slot, 0);
  EXPECT_EQ(scene.mEntries[6].slot, 5);
  EXPECT_TRUE(scene.mEntries[6].onScreen);
  scene.setSelection(50, true);
  EXPECT_EQ(scene.mCurrent, 6);
  EXPECT_EQ(scene.mTarget, 6);
}

TEST_F(CharacterSelectTest, AStepSlidesTheVisiblePortraitsOneSlotAndNewcomersJumpIntoPlace) {
  standardRoster();
  open();
  frame();
  EXPECT_FALSE(scene.mAnimating);
  sounds.clear();
  const sf::Vector2f before = scene.mEntries[1].currentPosition;

  scene.handleAction(tq::IA_MOVE_RIGHT);
  EXPECT_EQ(scene.mTarget, 1);
  EXPECT_EQ(scene.mHighlight, 1);
  frame();
  EXPECT_EQ(scene.mCurrent, 1);
  EXPECT_TRUE(scene.mAnimating);
  EXPECT_EQ(count(tq::SFX_MENU_SWITCH_CHARACTER), 1);
  EXPECT_EQ(scene.mChosenCharacterId, 8);
  EXPECT_FLOAT_EQ(scene.mBump, 0.12f - 1.0f / 60.0f);
  EXPECT_EQ(scene.mSinceChange, 0.0f);
  // Entry 1 slides from slot 5 to the centre; entry 5 was off screen and
  // enters at once at slot 8.
  const auto& moved = scene.mEntries[1];
  EXPECT_EQ(moved.startPosition, before);
  EXPECT_EQ(moved.targetPosition, scene.slotLayout(4).position);
  const auto& newcomer = scene.mEntries[5];
  EXPECT_EQ(newcomer.slot, 8);
  EXPECT_EQ(newcomer.startPosition, newcomer.targetPosition);

  // Actions wait for the pulse; the slide takes 0.125 s.
  scene.handleAction(tq::IA_MOVE_RIGHT);
  EXPECT_EQ(scene.mTarget, 1);
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_FALSE(scene.mAnimating);
  EXPECT_EQ(scene.mAnimTime, CharacterSelectScene::kSlideSeconds);
  EXPECT_EQ(scene.mBump, 0.0f);
}

TEST_F(CharacterSelectTest, TheFirstUpdateLaysOutWithoutASlideWhateverTheMenuChose) {
  standardRoster();
  scene.start();
  scene.setSelection(2, true);
  scene.mCentre = {100.0f, 50.0f};  // moved since, without a new layout
  frame();
  EXPECT_FALSE(scene.mAnimating);
  EXPECT_EQ(scene.mCurrent, 2);
  EXPECT_EQ(scene.mTarget, 2);
  for (const auto& e : scene.mEntries) {
    EXPECT_EQ(e.startPosition, e.targetPosition) << e.characterId;
    EXPECT_EQ(e.currentPosition, e.targetPosition) << e.characterId;
  }
  EXPECT_EQ(scene.mEntries[2].targetPosition, sf::Vector2f(100.0f, 20.0f));
  EXPECT_TRUE(sounds.empty());
  // Later updates leave the layout alone.
  scene.mCentre = {0.0f, 0.0f};
  frame();
  EXPECT_EQ(scene.mEntries[2].targetPosition, sf::Vector2f(100.0f, 20.0f));
}

// ---- Keys ----

TEST_F(CharacterSelectTest, KeysBrowseTheEndsHoldAndEscapeGoesBack) {
  standardRoster();
  open();
  frame();
  EXPECT_TRUE(scene.showsMouseCursor());
  EXPECT_EQ(scene.mHighlight, -1);

  key(Keyboard::Left);  // at the first entry: nothing, but keyboard mode
  EXPECT_TRUE(scene.isKeyboardMode());
  EXPECT_FALSE(scene.showsMouseCursor());
  EXPECT_EQ(scene.mHighlight, 0);
  EXPECT_EQ(scene.mTarget, 0);

  const int last = static_cast<int>(scene.mEntries.size()) - 1;
  for (int i = 0; i < last + 2; ++i) {
    key(Keyboard::Numpad6);  // the player's move keys browse too
    settle();
  }
  EXPECT_EQ(scene.mCurrent, last);
  key(Keyboard::Right);
  settle();
  EXPECT_EQ(scene.mCurrent, last);
  key(Keyboard::Numpad4);
  settle();
  EXPECT_EQ(scene.mCurrent, last - 1);

  key(Keyboard::Tab);
  EXPECT_TRUE(scene.mShowKit);
  key(Keyboard::Tab);
  EXPECT_FALSE(scene.mShowKit);

  EXPECT_FALSE(scene.mBackRequested);
  key(Keyboard::Escape);
  EXPECT_TRUE(scene.mBackRequested);
}

TEST_F(CharacterSelectTest, MovingThePointerAwayEndsKeyboardMode) {
  standardRoster();
  tq::gCore->mousePosition = {100, 100};
  open();
  frame();
  key(Keyboard::Right);
  EXPECT_TRUE(scene.isKeyboardMode());
  pointer(115, 110);  // 18 pixels
  frame();
  EXPECT_TRUE(scene.isKeyboardMode());
  pointer(115, 115);  // 21.2 pixels
  frame();
  EXPECT_FALSE(scene.isKeyboardMode());
  EXPECT_EQ(scene.mHighlight, -1);
  EXPECT_EQ(scene.mPointerAtKeyboardMode, sf::Vector2i(115, 115));
}

// ---- Skins ----

TEST_F(CharacterSelectTest, SkinsCycleThroughTheOwnPortraitAndWrapBothWays) {
  roster.characters = {CsRecord(20, "Ivo", CsKind(0)), CsRecord(21, "Ivo Ash", CsKind(0), 20),
                       CsRecord(22, "Ivo Moss", CsKind(0), 20)};
  open();
  frame();
  EXPECT_TRUE(scene.mHasAltSkins);
  struct Step {
    int action;
    int alt;
    int id;
  };
  sounds.clear();
  for (const Step& s : {Step{tq::IA_MOVE_UP, 0, 21}, Step{tq::IA_SCROLL_UP, 1, 22}, Step{tq::IA_MOVE_UP, -1, 20},
                        Step{tq::IA_MOVE_DOWN, 1, 22}, Step{tq::IA_SCROLL_DOWN, 0, 21}}) {
    clock += 0.2;
    scene.handleAction(s.action);
    EXPECT_EQ(scene.mEntries[0].selectedAlt, s.alt) << s.action;
    EXPECT_EQ(scene.mChosenCharacterId, s.id);
    EXPECT_TRUE(scene.mSkinSwitched);
    // The texts follow the skin.
    EXPECT_EQ(scene.mDescriptionText, "About " + roster.characters[static_cast<std::size_t>(s.id - 20)].name + ".");
  }
  EXPECT_EQ(count(tq::SFX_MENU_SWITCH_CHARACTER), 5);

  // Within 0.1 s of the last accepted one a skin action is dropped, unless it
  // comes at the very same moment.
  clock += 0.05;
  scene.handleAction(tq::IA_MOVE_UP);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 0);
  clock += 0.06;
  scene.handleAction(tq::IA_MOVE_UP);
  scene.handleAction(tq::IA_MOVE_UP);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, -1);

  for (int i = 0; i < 7; ++i) frame();
  EXPECT_FALSE(scene.mSkinSwitched);
  EXPECT_EQ(scene.mSkinSwitchTime, CharacterSelectScene::kSkinSwitchSeconds);
}

TEST_F(CharacterSelectTest, TheWheelActsAtAWholeNotchThenRestsAndDecays) {
  roster.characters = {CsRecord(20, "Ivo", CsKind(0)), CsRecord(21, "Ivo Ash", CsKind(0), 20)};
  open();
  frame();
  wheel(0.5f);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, -1);
  wheel(0.5f);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 0);
  EXPECT_EQ(scene.mWheel, 0.0);
  EXPECT_EQ(scene.mWheelCooldown, 0.1);
  clock += 0.2;
  wheel(-3.0f);  // resting
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 0);
  frame(0.05f);
  frame(0.06f);
  EXPECT_EQ(scene.mWheelCooldown, 0.0);
  wheel(-1.0f);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, -1);

  // A part notch fades at 2 a second and reaches 0 exactly.
  frame(0.2f);
  wheel(0.3f);
  frame(0.1f);
  EXPECT_NEAR(scene.mWheel, 0.1, 1e-6);
  frame(0.1f);
  EXPECT_EQ(scene.mWheel, 0.0);
}

// ---- Pointer ----

TEST_F(CharacterSelectTest, HoverFindsTheNearestPortraitAndClicksChooseOrScroll) {
  standardRoster();
  open();
  scene.onWindowResized(1920, 1080);
  frame();
  placeSprites();
  sounds.clear();

  // The centre box at scale 4.44 is 266.4 x 435.12 around (960, 330):
  // x 826.8 to 1093.2, y 112.44 to 547.56, the far edges left out. The box
  // at slot 5 (1155.6 to 1364.4) overlaps the one at slot 6 (from 1327.2):
  // the nearer one wins.
  struct Case {
    int x, y;
    int highlight;
  };
  for (const Case& c : {Case{960, 330, 0}, Case{827, 330, 0}, Case{826, 330, -1}, Case{1093, 547, 0},
                        Case{1094, 330, -1}, Case{960, 113, 0}, Case{960, 112, -1}, Case{1340, 350, 1},
                        Case{1400, 360, 2}, Case{100, 100, -1}}) {
    pointer(static_cast<float>(c.x), static_cast<float>(c.y));
    frame();
    EXPECT_EQ(scene.mHighlight, c.highlight) << c.x << ", " << c.y;
  }
  // A hover sound for each new portrait under the pointer.
  EXPECT_EQ(count(tq::SFX_MENU_HOVER), 5);

  // A click on another portrait scrolls there at 1.5 times the speed.
  pointer(1410, 360);
  frame();
  click();
  EXPECT_EQ(scene.mTarget, 2);
  EXPECT_EQ(scene.mScrollSpeed, 1.5f);
  EXPECT_EQ(scene.mCurrent, 0);
  // 0.125 s / 1.5 per step: six frames of 1/60 s each.
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(scene.mCurrent, 2);
  EXPECT_FALSE(scene.mAnimating);

  // A click on the current unlocked portrait chooses it.
  placeSprites();
  pointer(960, 330);
  frame();
  ASSERT_EQ(scene.mHighlight, 2);
  sounds.clear();
  click();
  EXPECT_TRUE(scene.mChoosing);
  EXPECT_EQ(sounds, std::vector<int>{tq::SFX_MENU_SELECT_CHARACTER});
}

TEST_F(CharacterSelectTest, AClickWithoutTheButtonHeldOrOnALockedPortraitDoesNotChoose) {
  standardRoster();
  open();
  scene.onWindowResized(1920, 1080);
  frame();
  scene.setSelection(5, true);  // Bram, locked
  placeSprites();
  pointer(960, 330);
  frame();
  ASSERT_EQ(scene.mHighlight, 5);

  // The event kind alone does nothing: the live button state decides.
  sf::Event press;
  press.type = sf::Event::MouseButtonPressed;
  press.mouseButton = sf::Event::MouseButtonEvent{sf::Mouse::Left, 960, 330};
  scene.handleEvent(press);
  EXPECT_EQ(scene.mScrollSpeed, 1.0f);
  click();
  EXPECT_FALSE(scene.mChoosing);
  EXPECT_EQ(scene.mTarget, 5);
  EXPECT_EQ(scene.mScrollSpeed, 1.5f);
}

TEST_F(CharacterSelectTest, TheSkinArrowsTakeClicksBeforeThePortraits) {
  roster.characters = {CsRecord(20, "Ivo", CsKind(0)), CsRecord(21, "Ivo Ash", CsKind(0), 20),
                       CsRecord(22, "Ivo Moss", CsKind(0), 20)};
  open();
  scene.onWindowResized(1920, 1080);
  frame();
  placeSprites();
  // Where the drawing puts them: above and below the centre portrait.
  scene.mSkinArrowUp.setPosition(960.0f, 100.0f);
  scene.mSkinArrowDown.setPosition(960.0f, 600.0f);
  const sf::FloatRect upper = scene.skinArrowHitRect(true);
  const sf::FloatRect lower = scene.skinArrowHitRect(false);
  if (upper.width <= 0.0f || lower.width <= 0.0f) GTEST_SKIP() << "no arrows drawn";
  struct Case {
    sf::FloatRect rect;
    int alt;
  };
  for (const Case& c : {Case{upper, 0}, Case{upper, 1}, Case{lower, 0}}) {
    clock += 0.2;
    pointer(c.rect.left + c.rect.width / 2, c.rect.top + c.rect.height / 2);
    frame();
    click();
    EXPECT_EQ(scene.mEntries[0].selectedAlt, c.alt);
    EXPECT_FALSE(scene.mChoosing);
  }
}

// ---- Choosing ----

TEST_F(CharacterSelectTest, ConfirmChoosesTheShownSkinUnlessLockedAndTheResultIsReadyAfterASecond) {
  standardRoster();
  unlockByte(2) = 2;  // Bram, with Gale as his skin
  open();
  frame();
  type("tarnquell");
  type("plumvort");
  key(Keyboard::Right);  // keyboard mode, then Bram
  settle();
  ASSERT_EQ(scene.mEntries[scene.mCurrent].characterId, 2);
  // The locked one at the end refuses.
  scene.setSelection(static_cast<int>(scene.mEntries.size()) - 1, true);
  ASSERT_TRUE(scene.mEntries[scene.mCurrent].locked);
  key(Keyboard::Return);
  key(Keyboard::Space);
  EXPECT_FALSE(scene.mChoosing);

  scene.setSelection(1, true);
  clock += 1.0;
  key(Keyboard::Up);  // Gale
  EXPECT_EQ(scene.mChosenCharacterId, 12);
  sounds.clear();
  key(Keyboard::Space);  // jump confirms
  ASSERT_TRUE(scene.mChoosing);
  EXPECT_EQ(sounds, std::vector<int>{tq::SFX_MENU_SELECT_CHARACTER});

  // Nothing reacts while the choice plays out.
  key(Keyboard::Escape);
  key(Keyboard::Left);
  EXPECT_FALSE(scene.mBackRequested);
  for (int i = 0; i < 59; ++i) frame();
  EXPECT_FALSE(scene.mChosen);
  EXPECT_EQ(scene.mCurrent, 1);
  frame(0.1f);
  EXPECT_TRUE(scene.mChosen);
  EXPECT_EQ(scene.mChooseProgress, 1.0f);
  EXPECT_EQ(scene.mChosenCharacterId, 12);
  EXPECT_EQ(scene.mCharacterModifiers, std::vector<std::uint8_t>{1});
  EXPECT_EQ(scene.mGameModifiers, std::vector<std::uint8_t>{1});
}

// ---- Controller ----

class CharacterSelectPadTest : public CharacterSelectTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(tq::test::StartVirtualControllers());
  }
  static void TearDownTestSuite() { tq::ShutdownGameControllers(); }

  // One frame as the frame loop runs it: the controllers, the device change,
  // the scene.
  void padFrame(float seconds = 1.0f / 60.0f) {
    inputClock += seconds;
    input->updateControllers(seconds);
    if (input->isControllerActive() && input->mControllerActivated) {
      input->mControllerActivated = false;
      tq::gCore->controllerMode = true;
      scene.onInputDeviceChanged();
    }
    frame(seconds);
  }
  void tap(tq::test::VirtualPad& pad, SDL_GameControllerButton b) {
    pad.button(b, true);
    padFrame();
    pad.button(b, false);
    padFrame();
  }
};

TEST_F(CharacterSelectPadTest, TheStickRepeatsTheDPadStepsAndTheButtonsConfirmToggleAndGoBack) {
  standardRoster();
  input->initialise();
  tq::gCore->windowFocused = true;
  tq::test::VirtualPad pad;
  open();
  for (int i = 0; i < 11; ++i) padFrame();  // the hot-plug scan finds it
  tap(pad, SDL_CONTROLLER_BUTTON_A);        // the press that makes it active
  ASSERT_TRUE(tq::gCore->controllerMode);
  EXPECT_EQ(scene.mHighlight, 0);
  EXPECT_FALSE(scene.mChoosing);
  EXPECT_FALSE(scene.showsMouseCursor());

  // Right on the stick: a step at once, then one every 0.1 s; the step that
  // comes while the pulse of the last one lasts is lost.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  padFrame();
  EXPECT_EQ(scene.mTarget, 1);
  for (int i = 0; i < 8; ++i) padFrame();
  EXPECT_EQ(scene.mTarget, 1);
  for (int i = 0; i < 6; ++i) padFrame();
  EXPECT_EQ(scene.mTarget, 2);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  settle();
  ASSERT_EQ(scene.mCurrent, 2);

  // Left on the d-pad: one step per press.
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  padFrame();
  padFrame();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  padFrame();
  settle();
  EXPECT_EQ(scene.mCurrent, 1);
  tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  settle();
  ASSERT_EQ(scene.mCurrent, 2);
  ASSERT_EQ(scene.mEntries[2].characterId, 12);

  // Y shows the kit; B asks to go back; A chooses.
  tap(pad, SDL_CONTROLLER_BUTTON_Y);
  EXPECT_TRUE(scene.mShowKit);
  tap(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(scene.mBackRequested);
  scene.mBackRequested = false;
  tap(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(scene.mBackRequested);
  tap(pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(scene.mChoosing);
}

TEST_F(CharacterSelectPadTest, TheStickAndDPadSwitchSkinsUpAndDown) {
  roster.characters = {CsRecord(20, "Ivo", CsKind(0)), CsRecord(21, "Ivo Ash", CsKind(0), 20),
                       CsRecord(22, "Ivo Moss", CsKind(0), 20)};
  input->initialise();
  tq::gCore->windowFocused = true;
  tq::test::VirtualPad pad;
  open();
  for (int i = 0; i < 11; ++i) padFrame();
  tap(pad, SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(tq::gCore->controllerMode);

  // Up on the stick repeats every 0.225 s.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  padFrame();
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 0);
  for (int i = 0; i < 12; ++i) padFrame();  // 0.2 s
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 0);
  for (int i = 0; i < 3; ++i) padFrame();
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 1);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  padFrame(0.2f);
  tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 0);
  padFrame(0.2f);
  tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(scene.mEntries[0].selectedAlt, 1);
}

TEST_F(CharacterSelectTest, ThePressThatWakesTheControllerDoesNothing) {
  standardRoster();
  open();
  frame();
  ASSERT_EQ(scene.mHighlight, -1);
  input->mJoysticksEnabled = true;
  input->mControllerAttached = true;
  input->mControllerActive = true;
  input->mControllerActivated = true;
  input->mControllerState.buttons[tq::CB_A] = true;
  tq::gCore->controllerMode = true;
  frame();
  EXPECT_FALSE(scene.mChoosing);
  input->mControllerActivated = false;
  scene.setHighlight(0);
  input->mControllerState.previousButtons[tq::CB_A] = false;
  frame();
  EXPECT_TRUE(scene.mChoosing);
}

// ---- Typed codes ----

TEST_F(CharacterSelectTest, ASecretCodeUnlocksOnceKeepsTheCharacterModifiersAndScrollsThere) {
  standardRoster();
  open();
  frame();
  type("tarnquell");
  type("plumvort");
  EXPECT_EQ(scene.mCharacterModifiers, std::vector<std::uint8_t>{1});
  EXPECT_EQ(scene.mCharacterModifierNames, std::vector<std::string>{"Much Noble!"});
  EXPECT_EQ(scene.mGameModifiers, std::vector<std::uint8_t>{1});
  EXPECT_EQ(scene.mGameModifierNames, std::vector<std::string>{"Big Heads"});
  key(Keyboard::Right);
  settle();
  ASSERT_EQ(scene.mCurrent, 1);

  type("xxqui");
  key(Keyboard::Num1);  // a digit starts the letters again
  type("ll");
  EXPECT_EQ(unlockByte(5), 0);
  type("xxquill");
  EXPECT_EQ(unlockByte(5), 1);
  EXPECT_EQ(CsIds(scene), (std::vector<int>{0, 5, 8, 12, 40, 256, 2, 7}));
  EXPECT_TRUE(scene.mEntries[1].isNew);
  EXPECT_EQ(scene.mCharacterModifiers, std::vector<std::uint8_t>{1});
  EXPECT_EQ(scene.mCharacterModifierNames, std::vector<std::string>{"Much Noble!"});
  EXPECT_TRUE(scene.mGameModifiers.empty());
  EXPECT_TRUE(scene.mGameModifierNames.empty());
  EXPECT_TRUE(scene.mTyped.empty());
  EXPECT_EQ(scene.mCurrent, 1);
  EXPECT_EQ(scene.mTarget, 1);
  const std::vector<std::string> told = notifications();
  EXPECT_EQ(std::count(told.begin(), told.end(), "Unlocked Cyra!"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "Much Noble!"), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(), "Big Heads"), 1);

  // Typed again: nothing more.
  type("quill");
  EXPECT_EQ(CsIds(scene).size(), 8u);
  EXPECT_EQ(notifications().size(), told.size());
}

TEST_F(CharacterSelectTest, AnUnlockScrollsToTheNewCharacterThroughTheFirstUpdate) {
  roster.characters = {CsRecord(0, "Alda", CsKind(0)), CsRecord(1, "Bo", CsKind(0)), CsRecord(2, "Cas", CsKind(0)),
                       CsRecord(5, "Cyra", CsKind(1, "quill"))};
  open();
  frame();
  type("quill");
  EXPECT_EQ(scene.mTarget, 3);
  // The re-start's first update lays out again but keeps the scroll.
  EXPECT_EQ(settle(), 3 * 8);
  EXPECT_EQ(scene.mCurrent, 3);
  EXPECT_EQ(scene.mChosenCharacterId, 5);
}

TEST_F(CharacterSelectTest, OptionCodesCountOnceAndTheTypedLettersAreCapped) {
  standardRoster();
  open();
  frame();
  type("tarnquelltarnquell");
  type("plumvortplumvort");
  EXPECT_EQ(scene.mCharacterModifiers, std::vector<std::uint8_t>{1});
  EXPECT_EQ(scene.mGameModifiers, std::vector<std::uint8_t>{1});
  const std::vector<std::string> told = notifications();
  EXPECT_EQ(std::count(told.begin(), told.end(), "Much Noble!"), 1);

  std::string many;
  for (int i = 0; i < 150; ++i) many += static_cast<char>('b' + i % 3);
  type(many);
  ASSERT_EQ(scene.mTyped.size(), 100u);
  EXPECT_EQ(std::string(scene.mTyped.begin(), scene.mTyped.end()), many.substr(50));
  key(Keyboard::Space);
  EXPECT_TRUE(scene.mTyped.empty());
}

// ---- Texts ----

TEST_F(CharacterSelectTest, TheNameBlockMarksLockedNewAndCompletedAndLockedOnesShowTheirHint) {
  standardRoster();
  roster.characters[4].unlock.name = "Ask the ferryman.";
  unlockByte(7) = 1;
  tq::gCore->appState.completedWith[7] = 1;
  tq::gCore->appState.completedWith[0] = 1;
  open();
  EXPECT_EQ(scene.mNameText, "Alda ^5Completed!^0 ");
  EXPECT_EQ(scene.mDescriptionText, "About   Alda \n.");
  EXPECT_EQ(scene.mTraits, (std::vector<int>{0, 3}));

  const int ebon = 6;
  ASSERT_EQ(scene.mEntries[ebon].characterId, 7);
  EXPECT_EQ(scene.nameText(ebon, -1), "Ebon ^5Locked!^0  ^5New!^0  ^5Completed!^0 ");
  tq::gui::RichString hint;
  hint.appendHint("Ask the ferryman.", true);
  EXPECT_EQ(scene.descriptionText(ebon, -1), hint.toMarkup());
  EXPECT_EQ(scene.kitText(ebon, -1), "");
  EXPECT_EQ(scene.traitsOf(ebon, -1), (std::vector<int>{7, 3}));

  // Skin texts are the skin's record; a skin index out of range is fatal.
  EXPECT_EQ(scene.nameText(3, 0), "Wren Red");
  TQ_EXPECT_FATAL(scene.nameText(3, 3), "Check failed: (alt == -1 || alt < (int) pci.altSkins.size()): ");
}

TEST_F(CharacterSelectTest, TheKitListsWornThenCarriedItemsWithoutBodyPartsAndFollowsTheModifiers) {
  roster.characters = {CsRecord(8, "Fenn", CsKind(0)), CsRecord(300, "Wolf", CsKind(0))};
  open();
  const auto entry = [](const std::string& item, const std::string& badge, const std::string& name) {
    return "@<0@{sprite/item/" + item + ":icon}@}" + badge + "{  @>" + name + "\n~";
  };
  // Fenn's horns are part of him: the hotbar, the quick-use item, the rest.
  EXPECT_EQ(scene.mKitText, entry("digstick", " ", "Digstick") + entry("fruit_green", "2", "Fruit Green") +
                                entry("fruit_red", "2", "Fruit Red"));
  // The wolf's head too; his rags are worn and come first.
  const std::string wolf = scene.kitText(1, -1);
  EXPECT_EQ(wolf.find("werewolf"), std::string::npos);
  EXPECT_EQ(wolf.find("Armour Light Rags Brown"), wolf.find("@>") + 2);

  // The mask a typed code adds joins the kit.
  type("tarnquell");
  EXPECT_EQ(scene.kitText(0, -1), entry("digstick", " ", "Digstick") + entry("fruit_green", "2", "Fruit Green") +
                                entry("fruit_red", "2", "Fruit Red") + entry("shibe_mask", " ", "Shibe Mask"));
}

}  // namespace
