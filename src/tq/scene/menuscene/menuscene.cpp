#include "tq/scene/menuscene/menuscene.h"

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tq/common/calendar.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/game/seedmodifiers.h"
#include "tq/gui/gui.h"
#include "tq/gui/menu.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/scene/menuscene/menuscene_internal.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {

MenuScene* gMenuScene = nullptr;

namespace {

constexpr const char* kTitleImage = "png/velmora.png";
constexpr const char* kControllerImage = "png/gui/controller";
// The character of a game started by "debug_skip_menus".
constexpr std::uint16_t kSkipMenusCharacter = 272;
// Unlocked when the menu opens within two days of a full moon.
constexpr std::uint16_t kFullMoonCharacter = 300;

sf::Vector2u WindowSize() { return gui::GetGuiWindowSize(); }

std::uint8_t ClampCounter(std::int32_t count) { return static_cast<std::uint8_t>(std::clamp(count, 0, 255)); }

void StopMusic() {
  if (gCore != nullptr && gCore->musicManager != nullptr) gCore->musicManager->stop();
}

using menuscene::Setting;

}  // namespace

MenuScene::MenuScene() = default;

MenuScene::~MenuScene() {
  // The debug unlock task ends at its next step; the future then waits.
  mAchievementTaskStop = true;
  deleteAllMenus();
}

void MenuScene::clearMenuMembers() {
  for (gui::Menu** slot :
       {&mMainMenu, &mSettingsMenu, &mGraphicsMenu, &mAdditionalMenu, &mQualityMenu, &mSoundMenu, &mInputMenu,
        &mGameplayMenu, &mAchievementsMenu, &mSystemInfoMenu, &mExtrasMenu, &mDebugMenu, &mDebugMusicMenu,
        &mDeleteWarningMenu, &mErrorMenu, &mGraphicsDetectedMenu, &mFreeBuildMenu, &mResetProgressMenu,
        &mControllerActivatedMenu, &mControllerPage, &mKeyboardMenu, &mContinueMenu, &mDevModeContinueMenu,
        &mGraveyardMenu, &mCurrentMenu, &mDeleteReturnMenu, &mPendingMenu}) {
    *slot = nullptr;
  }
  mPendingMenuDelay = 0.0f;
}

void MenuScene::dropMenu(gui::Menu*& menu) {
  if (menu == nullptr) return;
  mAllMenus.erase(std::remove(mAllMenus.begin(), mAllMenus.end(), menu), mAllMenus.end());
  if (mCurrentMenu == menu) mCurrentMenu = nullptr;
  if (mPendingMenu == menu) mPendingMenu = nullptr;
  if (mDeleteReturnMenu == menu) mDeleteReturnMenu = nullptr;
  delete menu;
  menu = nullptr;
}

void MenuScene::deleteAllMenus() {
  for (gui::Menu* menu : mAllMenus) delete menu;
  mAllMenus.clear();
  clearMenuMembers();
}

bool MenuScene::start() {
  // 1. The debug skips; only one of the three counted ones at a time.
  mSkipMenus = Setting("debug_skip_menus");
  mSkipToSave = Setting("debug_skip_to_save");
  const bool skipToTestLevels = Setting("debug_skip_to_test_levels");
  const bool skipToFreeplay = Setting("debug_skip_to_freeplay");
  const int numSkips = int(mSkipToSave) + int(skipToTestLevels) + int(skipToFreeplay);
  TQ_CHECK(numSkips <= 1) << "Choose only one of debug_skip_to_save / debug_skip_to_test_levels / "
                             "debug_skip_to_freeplay";

  // 2.
  const bool debugMenus = Setting("debug_mode") && Setting("debug_menus");

  // 3. Menus left from a start without a shutdown go first.
  deleteAllMenus();
  mMode = Mode::Menus;
  mDone = false;
  mNextScene = NextScene::NewGame;
  mTime = 0.0f;
  mFrameSeconds = 0.0f;
  mSelectedSavePath.clear();
  mDescriptionVisible = false;
  mSaveFillDelay = 0.0f;

  // 4.
  mNewGameSeed = GameSeed();
  mNewGameSeed.mode = GameMode::Beta;
  mNewGameSeed.character = 0;
  mNewGameSeed.number = static_cast<std::uint32_t>(CRand() % 2147483647 + 1);
  mClipboardSeedValid = false;
  mClipboardPollTime = 0.0f;
  mClipboardSeed = GameSeed();
  mClipboardText.reset();

  // 5.
  if (mSkipMenus) {
    if (skipToTestLevels) {
      mNewGameSeed.mode = GameMode::Test;
    } else if (skipToFreeplay) {
      mNewGameSeed.mode = GameMode::Freeplay;
      mNewGameSeed.freeplayRegionType = 4;
    }
    (void)CRand();
    mNewGameSeed.character = kSkipMenusCharacter;
  }

  // 6-7.
  buildBackdrop();
  mSaveFiles.clear();
  mContinueItems.clear();
  mDevModeItems.clear();
  mGraveyardItems.clear();
  mRebuildContinue = mRebuildDevModeContinue = mRebuildGraveyard = false;

  // 8 and 10: the tree builds every menu and lists them in mAllMenus.
  buildMenus(debugMenus);

  // 9.
  if (gCore != nullptr && gCore->showGraphicsNotice) {
    gCore->showGraphicsNotice = false;
    showGraphicsDetected();
  } else {
    openMenu(mMainMenu, false);
  }

  // 11-12.
  if (gCore != nullptr) {
    gCore->alternateCursor = false;
    gCore->cursorKind = 0;
  }
  const sf::Vector2u size = WindowSize();
  onWindowResized(size.x, size.y);

  // 13.
  int year = 0;
  int month = 0;
  int day = 0;
  GetCurrentDate(year, month, day);
  if (gCore != nullptr && DaysToNearestFullMoon(year, month, day) <= 2) {
    gCore->unlockCharacter(kFullMoonCharacter, false);
  }

  // 14.
  setDescription("");

  // 15. Without the picture the menu goes without a title.
  mTitleSprite = sf::Sprite();
  mTitleTexture.reset();
  ResourcePackage* package = gCore != nullptr ? gCore->resourcePackage : nullptr;
  std::string bytes;
  bytes.reserve(1000000);
  if (package != nullptr && package->readFile(kTitleImage, bytes) && !bytes.empty()) {
    mTitleTexture = std::make_unique<sf::Texture>();
    if (mTitleTexture->loadFromMemory(bytes.data(), bytes.size())) {
      mTitleTexture->setSmooth(true);
      mTitleSprite.setTexture(*mTitleTexture, true);
      const sf::Vector2u titleSize = mTitleTexture->getSize();
      mTitleSprite.setOrigin(static_cast<float>(titleSize.x) * 0.5f, static_cast<float>(titleSize.y) * 0.5f);
    } else {
      mTitleTexture.reset();
    }
  }
  return true;
}

bool MenuScene::shutdown() {
  // The members are cleared too: nothing may reach a deleted menu before the
  // next start.
  deleteAllMenus();
  mCharacterSelect.shutdown();
  mCredits.shutdown();
  if (gCore != nullptr) {
    gCore->vignetteStrength = 0.4f;
    gCore->vignettePower = 0.1f;
    gCore->vignetteColour = sf::Color::Black;
  }
  mTitleSprite = sf::Sprite();
  mTitleTexture.reset();
  return true;
}

bool MenuScene::skipToSave() {
  if (mSaveFiles.empty()) refreshSaveList();
  for (SaveFileEntry& entry : mSaveFiles) {
    if (entry.state == SaveFileState::NotLoaded) loadSaveFileEntry(entry);
    if (entry.state == SaveFileState::Loaded && entry.compatible) {
      mSelectedSavePath = entry.path;
      return true;
    }
  }
  return false;
}

void MenuScene::update(float seconds) {
  // Before any early return: the debug unlock task's ids must not wait for a
  // frame that runs the whole update.
  applyPendingAchievementUnlocks();

  // 1. The debug skips finish the scene without showing a menu.
  if (mSkipMenus) {
    if (mSkipToSave) {
      if (skipToSave()) {
        mDone = true;
        mNextScene = NextScene::LoadGame;
      } else {
        // Loading nothing would end the program: the menus come up instead.
        TQ_LOG(WARN) << "debug_skip_to_save: no compatible save game found, showing the menus";
        mSkipMenus = false;
        if (mCurrentMenu == nullptr) openMenu(mMainMenu, false);
      }
    } else {
      startNewGame(mNewGameSeed.character, {}, {});
    }
    return;
  }

  // 2.
  if (mPendingMenuDelay > 0.0f) {
    mPendingMenuDelay -= seconds;
    if (mPendingMenuDelay <= 0.0f) {
      mPendingMenuDelay = 0.0f;
      openMenu(mPendingMenu, false);
      return;
    }
  }

  // 3.
  mTime += seconds;
  mFrameSeconds = seconds;

  // 4.
  updateParallax(seconds);

  // 5.
  switch (mMode) {
    case Mode::CharacterSelect:
      mCharacterSelect.update(seconds);
      if (mCharacterSelect.mBackRequested) {
        const bool keyboard = mCharacterSelect.isKeyboardMode();
        mCharacterSelect.shutdown();
        showMenuInKeyboardMode(mMainMenu, keyboard);
      } else if (mCharacterSelect.mChosen) {
        const std::uint16_t id = mCharacterSelect.mChosenCharacterId;
        std::vector<std::uint8_t> characterModifiers = mCharacterSelect.mCharacterModifiers;
        std::vector<std::uint8_t> gameModifiers = mCharacterSelect.mGameModifiers;
        mCharacterSelect.shutdown();
        startNewGame(id, std::move(characterModifiers), std::move(gameModifiers));
      }
      break;
    case Mode::Credits:
      mCredits.update(seconds);
      if (mCredits.mBackRequested) {
        const bool keyboard = mCredits.isKeyboardMode();
        mCredits.shutdown();
        StopMusic();
        showMenuInKeyboardMode(mMainMenu, keyboard);
      }
      break;
    case Mode::Menus:
      if (mCurrentMenu != nullptr) mCurrentMenu->update(seconds);
      break;
  }

  // 6.
  if (gCore != nullptr) {
    const bool pointing = mMode == Mode::Menus && mCurrentMenu != nullptr && mCurrentMenu->mSelectedIndex != -1;
    gCore->cursorKind = pointing ? 2 : 0;
    gCore->alternateCursor = false;
  }

  // 7.
  pollClipboard(seconds);

  // 8.
  if (mSaveFillDelay > 0.0f) {
    mSaveFillDelay -= mFrameSeconds;
    if (mSaveFillDelay <= 0.0f) {
      mSaveFillDelay = 0.0f;
      fillVisibleSaveItems();
    }
  }

  // 9.
  if (gCore != nullptr) {
    if (gCore->soundManager != nullptr) gCore->soundManager->update(seconds);
    if (gCore->musicManager != nullptr) gCore->musicManager->update(seconds);
  }
}

void MenuScene::updateParallax(float seconds) {
  if (gCore == nullptr) return;
  const sf::Vector2u size = WindowSize();
  if (size.x == 0 || size.y == 0) return;
  const sf::Vector2f target(
      std::clamp(2.0f * static_cast<float>(gCore->mousePosition.first) / static_cast<float>(size.x) - 1.0f, -1.0f,
                 1.0f),
      std::clamp(2.0f * static_cast<float>(gCore->mousePosition.second) / static_cast<float>(size.y) - 1.0f, -1.0f,
                 1.0f));
  if (mParallax.x == 0.0f && mParallax.y == 0.0f) {
    mParallax = target;
    return;
  }
  const sf::Vector2f d = target - mParallax;
  const float maxStep = seconds * 0.1f;
  const float dist = std::sqrt(d.x * d.x + d.y * d.y);
  if (maxStep > dist) {
    mParallax = target;
  } else if (dist > 0.0f && maxStep > 0.0f) {
    // Fast far from the target, slowing near it.
    const float step = maxStep * std::pow(dist / maxStep, 0.33f);
    mParallax += d * (step / dist);
  }
}

void MenuScene::showMenuInKeyboardMode(gui::Menu* menu, bool keyboardMode) {
  openMenu(menu, false);
  if (menu != nullptr) {
    menu->reset(keyboardMode);
    menu->onShow();
  }
  mMode = Mode::Menus;
}

void MenuScene::handleEvent(const sf::Event& event) {
  switch (mMode) {
    case Mode::CharacterSelect: mCharacterSelect.handleEvent(event); return;
    case Mode::Credits: mCredits.handleEvent(event); return;
    case Mode::Menus: break;
  }
  // The input manager's single presses stay current even when no menu takes
  // the key.
  if ((event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased) && gCore != nullptr &&
      gCore->inputManager != nullptr) {
    (void)gCore->inputManager->actionForKeyEvent(event);
  }
  if (mCurrentMenu == nullptr) return;
  gui::Menu* menu = mCurrentMenu;
  if (menu->handleEvent(event) && isSaveList(mCurrentMenu)) loadVisibleSaveEntries();
}

void MenuScene::onWindowResized(unsigned width, unsigned height) {
  relayoutMenus();
  if (mMode == Mode::CharacterSelect) mCharacterSelect.onWindowResized(width, height);
  if (mMode == Mode::Credits) mCredits.onWindowResized(width, height);
}

void MenuScene::onInputDeviceChanged() {
  switch (mMode) {
    case Mode::CharacterSelect: mCharacterSelect.onInputDeviceChanged(); break;
    // The credits forget keyboard mode and, with a controller, remember the pointer.
    case Mode::Credits: mCredits.onInputDeviceChanged(); break;
    case Mode::Menus:
      if (mCurrentMenu != nullptr) mCurrentMenu->resetSelection();
      break;
  }
}

void MenuScene::setKeyboardMode(bool keyboardMode) {
  mKeyboardMode = keyboardMode;
  switch (mMode) {
    case Mode::CharacterSelect: mCharacterSelect.setKeyboardMode(keyboardMode); break;
    case Mode::Credits: mCredits.setKeyboardMode(keyboardMode); break;
    case Mode::Menus:
      if (mCurrentMenu != nullptr) mCurrentMenu->setKeyboardMode(keyboardMode);
      break;
  }
}

bool MenuScene::showsMouseCursor() {
  if (gCore != nullptr && gCore->controllerMode) return false;
  switch (mMode) {
    case Mode::CharacterSelect: return !mCharacterSelect.isKeyboardMode();
    case Mode::Credits: return !mCredits.isKeyboardMode();
    case Mode::Menus: break;
  }
  return true;
}

void MenuScene::openMenu(gui::Menu* menu, bool delayed) {
  if (delayed) {
    // A second request while one is pending only replaces the menu and the delay.
    if (mPendingMenuDelay <= 0.0f && gCore != nullptr) gCore->loadingIndicatorTime = 0.25f;
    mPendingMenu = menu;
    mPendingMenuDelay = 0.1f;
    return;
  }

  if (menu != nullptr && menu == mGraveyardMenu && menu->mMenuItems.empty()) buildGraveyard();

  gui::Menu* previous = mCurrentMenu;
  mCurrentMenu = menu;
  if (previous != menu) {
    mDescriptionVisible = false;
    if (previous != nullptr && previous == mControllerPage) {
      mControllerSprite = sf::Sprite();
      TextureManager::releaseTexture(GetResourceID(kControllerImage));
    }
  }

  if (menu == nullptr) return;
  const bool keyboard = previous != nullptr ? previous->mKeyboardMode : mKeyboardMode;
  menu->reset(keyboard);
  menu->onShow();

  if (menu == mControllerPage) {
    sf::Texture* tex = TextureManager::getTexture(GetResourceID(kControllerImage));
    TQ_CHECK(tex != nullptr);
    if (tex == nullptr) return;
    mControllerSprite = sf::Sprite(*tex, sf::IntRect(0, 0, static_cast<int>(tex->getSize().x),
                                                     static_cast<int>(tex->getSize().y)));
    mControllerSprite.setOrigin(static_cast<float>(tex->getSize().x / 2), static_cast<float>(tex->getSize().y / 2));
  }
}

void MenuScene::relayoutMenus() {
  const sf::Vector2u size = WindowSize();
  const int w = static_cast<int>(size.x);
  const int h = static_cast<int>(size.y);
  const float s = gui::GetOverlayScale();

  for (gui::Menu* menu : mAllMenus) {
    if (menu == nullptr) continue;
    menu->refreshScale(w, h);
    const int y = menu == mMainMenu ? static_cast<int>(static_cast<float>(h) / 1080.0f * 100.0f +
                                                       static_cast<float>(h) / 2.0f)
                                    : h / 2;
    menu->setPosition(w / 2, y);
    if (menu == mCurrentMenu) menu->onShow();
  }
  if (isSaveList(mCurrentMenu)) loadVisibleSaveEntries();

  setDescriptionScale(s);
}

void MenuScene::setDescriptionScale(float scale) { gui::SetLabelScale(mDescriptionLabel, scale); }

void MenuScene::registerMenu(gui::Menu* menu) {
  if (menu == nullptr) return;
  menu->mSelectionSignal.connect([this](gui::Menu* source, int row) { onSelectionChanged(source, row); });
}

void MenuScene::setDescription(const std::string& text) {
  mDescriptionVisible = true;
  gui::SetMenuDescription(mDescriptionLabel, text);
}

void MenuScene::onSelectionChanged(gui::Menu* menu, int row) {
  if (menu == nullptr) return;
  if (row < 0 || row >= static_cast<int>(menu->mMenuItems.size())) {
    mDescriptionVisible = false;
    return;
  }
  const std::string& description = menu->mMenuItems[static_cast<std::size_t>(row)].description;
  if (description.empty()) {
    mDescriptionVisible = false;
  } else {
    setDescription(description);
  }
}

void MenuScene::startCharacterSelect(gui::Menu*, int) {
  const bool keyboard = mCurrentMenu != nullptr && mCurrentMenu->mKeyboardMode;
  mMode = Mode::CharacterSelect;
  mCharacterSelect.start();
  mCharacterSelect.mKitSeed = static_cast<int>(mNewGameSeed.number);
  // With a controller the current entry is highlighted, else none.
  mCharacterSelect.onInputDeviceChanged();
  mCharacterSelect.setKeyboardMode(keyboard);
  mCharacterSelect.setSelection(0, true);
  openMenu(nullptr, false);
}

void MenuScene::startNewGame(std::uint16_t characterId, std::vector<std::uint8_t> characterModifiers,
                             std::vector<std::uint8_t> gameModifiers) {
  const std::vector<std::uint8_t>& pcms = characterModifiers;
  const std::vector<std::uint8_t>& mods = gameModifiers;
  TQ_CHECK(pcms.size() <= 8);
  TQ_CHECK(mods.size() <= 8);

  GameSeed& seed = mNewGameSeed;
  seed.reserved = 0;
  seed.character = characterId;
  std::memset(seed.characterModifiers, 0, sizeof(seed.characterModifiers));
  std::copy_n(pcms.begin(), std::min<std::size_t>(pcms.size(), sizeof(seed.characterModifiers)),
              seed.characterModifiers);
  if (seed.mode == GameMode::Beta || (seed.mode == GameMode::Test && Setting("debug_enable_wounds"))) {
    seed.addModifier(kWoundsModifier);
  }
  for (std::uint8_t code : mods) seed.addModifier(code);
  for (std::uint8_t code : GetCharacterModifiers(static_cast<std::int16_t>(characterId))) seed.addModifier(code);
  if (gCore != nullptr) {
    const AppState& state = gCore->appState;
    static_assert(sizeof(seed.unlockFlags) == sizeof(state.featureUnlocks));
    std::memcpy(seed.unlockFlags, state.featureUnlocks.data(), sizeof(seed.unlockFlags));
    seed.planLevel = ClampCounter(state.gamesStarted);
    seed.planBoost = ClampCounter(state.gamesFinished);
  }
  mDone = true;
  mNextScene = NextScene::NewGame;
}

void MenuScene::startCredits() {
  const bool keyboard = mCurrentMenu != nullptr && mCurrentMenu->mKeyboardMode;
  mMode = Mode::Credits;
  mCredits.start();
  // The pointer is remembered with a controller or in keyboard mode.
  mCredits.onInputDeviceChanged();
  mCredits.setKeyboardMode(keyboard);
  if (gCore != nullptr && gCore->musicManager != nullptr) gCore->musicManager->playTrackByName("Velmora");
  openMenu(nullptr, false);
}

void MenuScene::showError(const std::string& text) {
  if (mErrorMenu == nullptr) {
    TQ_LOG(WARN) << "No error page for: " << text;
    return;
  }
  mErrorMenu->setLabel(1, text);
  openMenu(mErrorMenu, false);
}

void MenuScene::showControllerActivated() {
  bool keyboard = false;
  switch (mMode) {
    case Mode::CharacterSelect:
      keyboard = mCharacterSelect.isKeyboardMode();
      mCharacterSelect.shutdown();
      break;
    case Mode::Credits:
      keyboard = mCredits.isKeyboardMode();
      mCredits.shutdown();
      StopMusic();
      break;
    case Mode::Menus: break;
  }
  showMenuInKeyboardMode(mControllerActivatedMenu, keyboard);
}

void MenuScene::quit() {
  mDone = true;
  mNextScene = NextScene::Exit;
}

std::function<void()> MakeOpenMenuCallback(MenuScene* scene, gui::Menu** slot) {
  return [scene, menu = slot] {
    TQ_CHECK(*menu != nullptr);
    if (*menu != nullptr) scene->openMenu(*menu, false);
  };
}

std::function<void(gui::Menu*, int)> MakeOpenMenuAction(MenuScene* scene, gui::Menu** slot) {
  return [open = MakeOpenMenuCallback(scene, slot)](gui::Menu*, int) { open(); };
}

}  // namespace tq
