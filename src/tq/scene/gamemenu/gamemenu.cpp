// The game menu's pages and their life: building them for a region, showing
// one, the description panel, window events and resizes, the seed on the
// clipboard and leaving for the main menu.

#include "tq/scene/gamemenu/gamemenu.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <cmath>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/exitstate.h"
#include "tq/game/gameservices.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/platform/clipboard.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/scene/commonmenus/graphicsmenus.h"
#include "tq/scene/commonmenus/keyboardmenu.h"
#include "tq/scene/commonmenus/settingsmenus.h"
#include "tq/scene/gamemenu/gamemenu_internal.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/overworld/overworld.h"

namespace tq {

namespace {

const char* const kControllerPicture = "png/gui/controller";

bool DebugModeSetting() {
  return gCore != nullptr && gCore->settings != nullptr && gCore->settings->get<bool>("debug_mode", false);
}

bool HasStatisticsPages(const GameServices* game) {
  if (game == nullptr) return false;
  const GameMode mode = const_cast<GameServices*>(game)->properties().seed.mode;
  return mode == GameMode::Beta || mode == GameMode::Test;
}

}  // namespace

// ---- shared by the game menu's files ----

Overworld* CoreWorldMap() { return gCore != nullptr ? gCore->overworld : nullptr; }

void ShowWorldMap(Overworld& map) {
  map.mInteractive = true;
  if (map.mItemGrid == nullptr) return;
  gui::ItemGrid& grid = *map.mItemGrid;
  // Input from its resting state: no stick repeat, no held press.
  grid.mNavigationEnabled = true;
  grid.mStickRepeating = false;
  grid.mInputDelayActive = false;
  grid.mInputDelay = 0.0f;
  grid.mPressed = false;
  grid.mPressCell = -1;
}

void HideWorldMap(Overworld& map) {
  map.mInteractive = false;
  map.hideTooltip();
  if (map.mItemGrid == nullptr) return;
  gui::ItemGrid& grid = *map.mItemGrid;
  grid.mNavigationEnabled = false;
  grid.mSelected = -1;
  grid.mPressed = false;
  grid.mPressCell = -1;
}

float AtLeastOne(float value) { return std::max(value, 1.0f); }

void CopySeedToClipboard(const std::string& seedText) {
  SetClipboardText(seedText);
  TQ_LOG(INFO) << "** Game Seed **\n" << seedText;
  if (gCore != nullptr) gCore->notify("Seed copied to clipboard.");
}

GameMenu::GameMenu(RegionScene& scene) : mScene(scene) {}

GameMenu::~GameMenu() {
  // The map outlives the menu: its quick-travel handler holds this menu.
  if (Overworld* map = CoreWorldMap(); map != nullptr && mWorldMapMenu != nullptr) {
    map->mRegionSelected.disconnect_all_slots();
    map->mSelectionEnabled = false;
    HideWorldMap(*map);
  }
  if (mCurrentMenu != nullptr && mCurrentMenu == mControlsMenu) {
    mControlsPicture = Sprite();
    TextureManager::releaseTexture(GetResourceID(kControllerPicture));
  }
  for (gui::Menu* menu : mMenus) delete menu;
}

GameServices* GameMenu::game() const { return mScene.mGame; }

gui::Menu::Action GameMenu::showAction(gui::Menu* GameMenu::*member) {
  return [this, member](gui::Menu*, int) {
    gui::Menu* const* menu = &(this->*member);
    TQ_CHECK(*menu != nullptr);
    if (*menu == nullptr) return;
    setCurrentMenu(*menu);
  };
}

void GameMenu::discardPage(gui::Menu*& page) {
  if (page == nullptr) return;
  const auto it = std::find(mMenus.begin(), mMenus.end(), page);
  TQ_CHECK(it != mMenus.end());
  if (it != mMenus.end()) mMenus.erase(it);
  if (mCurrentMenu == page) mCurrentMenu = nullptr;
  delete page;
  page = nullptr;
}

// ---- building ----

void GameMenu::build() {
  const bool debugMode = DebugModeSetting();

  setCurrentMenu(nullptr);
  for (gui::Menu* menu : mMenus) delete menu;
  mMenus.clear();
  mMainMenu = mGraphicsMenu = mAdditionalMenu = mQualityMenu = mGameplayMenu = mDebugSoundMenu = nullptr;
  mInputMenu = mKeyboardMenu = mDebugMenu = mRegionInfoMenu = mSoundMenu = nullptr;
  mTravelListMenu = mWorldMapMenu = mQuickTravelMenu = mStatisticsMenu = nullptr;
  mRespawnConfirmMenu = mRespawnLocationMenu = mGameOverMenu = mControlsMenu = mControllerActivatedMenu = nullptr;
  mDescriptionVisible = false;

  // The main page.
  const bool statistics = HasStatisticsPages(game());
  mMainMenu = NewCentredMenu();
  mMainMenu->addTitle("Main Menu");
  int defaultItem = -1;
  if (statistics) {
    defaultItem = mMainMenu->addButton("Game Statistics", false, [this](gui::Menu*, int) {
      openStatistics(QuestMenuSource::PauseMenu);
    });
    if (CoreWorldMap() != nullptr) {
      mMainMenu->addButton("World Map", false, [this](gui::Menu*, int) { openMap(0, false, true); });
    }
    mMainMenu->addSpacer();
  }
  mMainMenu->addButton("Graphics", false, showAction(&GameMenu::mGraphicsMenu));
  mMainMenu->addButton("Gameplay", false, showAction(&GameMenu::mGameplayMenu));
  mMainMenu->addButton("Input", false, showAction(&GameMenu::mInputMenu));
  const int sound = mMainMenu->addButton("Sound", false, showAction(&GameMenu::mSoundMenu));
  if (debugMode) {
    mMainMenu->addSpacer();
    mMainMenu->addButton("Debug", false, showAction(&GameMenu::mDebugMenu));
  }
  mMainMenu->addSpacer();
  mMainMenu->addActionButton("Copy Seed", [this](gui::Menu*, int) {
    if (GameServices* g = game()) CopySeedToClipboard(g->properties().seed.toString());
  });
  mMainMenu->addActionButton("Quit To Menu", [this](gui::Menu* menu, int row) { quitToMenu(menu, row); });
  mMainMenu->addBackButton("Back", true, [this](gui::Menu* menu, int row) { close(menu, row); });
  mMainMenu->mDefaultIndex = defaultItem >= 0 ? defaultItem : sound;
  connectDescription(mMainMenu);

  // The settings pages, as the main menu's builders make them, each with
  // its own way back.
  const auto show = [this](gui::Menu* GameMenu::*member) {
    return [this, member] { showAction(member)(nullptr, -1); };
  };
  mGameplayMenu = BuildGameplayMenu(false, show(&GameMenu::mMainMenu));
  connectDescription(mGameplayMenu);
  mAdditionalMenu = BuildAdditionalMenu(false, show(&GameMenu::mGraphicsMenu));
  connectDescription(mAdditionalMenu);
  mQualityMenu = BuildQualityMenu(false, show(&GameMenu::mGraphicsMenu));
  connectDescription(mQualityMenu);
  mGraphicsMenu = BuildGraphicsMenu(false, show(&GameMenu::mMainMenu), [this] { relayoutMenus(); },
                                    show(&GameMenu::mQualityMenu), show(&GameMenu::mAdditionalMenu));
  connectDescription(mGraphicsMenu);

  mDebugSoundMenu = NewCentredMenu();
  if (debugMode) fillDebugSoundMenu();

  mKeyboardMenu = BuildKeyboardMenu(show(&GameMenu::mInputMenu), [this] {
    relayoutMenus();
    // The GUI's key hints follow the new keys.
    if (gCore != nullptr && gCore->inGameGui != nullptr) gCore->inGameGui->refreshScale();
  });
  connectDescription(mKeyboardMenu);
  mInputMenu = BuildInputMenu(show(&GameMenu::mMainMenu), show(&GameMenu::mKeyboardMenu),
                              show(&GameMenu::mControlsMenu));
  connectDescription(mInputMenu);

  if (debugMode) buildDebugMenu();

  mSoundMenu = BuildSoundMenu(show(&GameMenu::mMainMenu));
  connectDescription(mSoundMenu);

  buildRespawnConfirm();

  mWorldMapMenu = new gui::Menu();
  mQuickTravelMenu = new gui::Menu();
  mControlsMenu = new gui::Menu();
  mControlsMenu->addBackButton("Back", true, showAction(&GameMenu::mInputMenu));

  mControllerActivatedMenu = NewCentredMenu();
  mControllerActivatedMenu->addTitle("Controller Activated");
  mControllerActivatedMenu->addText(ControllerModeExitText(), false);
  mControllerActivatedMenu->addSpacer();
  mControllerActivatedMenu->addBackButton("Okay", true, showAction(&GameMenu::mMainMenu));

  mTravelListMenu = new gui::Menu();
  mStatisticsMenu = new gui::Menu();
  mStatisticsSource = QuestMenuSource::PauseMenu;
  mRegionInfoMenu = new gui::Menu();
  mRespawnLocationMenu = new gui::Menu();
  mGameOverMenu = new gui::Menu();

  mMenus = {mMainMenu,          mGameplayMenu,       mGraphicsMenu,  mAdditionalMenu,         mQualityMenu,
            mDebugSoundMenu,    mInputMenu,          mKeyboardMenu,  mSoundMenu,              mControlsMenu,
            mTravelListMenu,    mWorldMapMenu,       mQuickTravelMenu, mStatisticsMenu,       mRespawnConfirmMenu,
            mRegionInfoMenu,    mControllerActivatedMenu, mRespawnLocationMenu, mGameOverMenu};
  if (debugMode) mMenus.push_back(mDebugMenu);

  setCurrentMenu(nullptr);
}

// ---- showing a page ----

void GameMenu::setCurrentMenu(gui::Menu* menu) {
  gui::Menu* const old = mCurrentMenu;
  if (old != nullptr && old == mControlsMenu && menu != old) {
    mControlsPicture = Sprite();
    TextureManager::releaseTexture(GetResourceID(kControllerPicture));
  }
  if (old != nullptr && old == mWorldMapMenu && menu != old) {
    if (Overworld* map = CoreWorldMap()) HideWorldMap(*map);
  }

  mCurrentMenu = menu;
  if (menu != nullptr) {
    menu->reset(old != nullptr ? old->mKeyboardMode : false);
    menu->onShow();
    keepMapPageUnselected();
  }

  if (menu != nullptr && menu == mControlsMenu) {
    sf::Texture* texture = TextureManager::getTexture(GetResourceID(kControllerPicture));
    sf::Texture* tex = texture;
    TQ_CHECK(tex != nullptr);
    if (tex == nullptr) return;
    mControlsPicture.setTexture(*tex, true);
    const sf::Vector2u size = tex->getSize();
    mControlsPicture.setOrigin(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2));
  }
}

void GameMenu::close(gui::Menu* /*menu*/, int /*row*/) { setCurrentMenu(nullptr); }

void GameMenu::returnOrClose(bool toMain) { setCurrentMenu(toMain ? mMainMenu : nullptr); }

// ---- the description panel ----

void GameMenu::connectDescription(gui::Menu* menu) {
  if (menu == nullptr) return;
  menu->mSelectionSignal.connect([this](gui::Menu* source, int row) { onSelectionChanged(source, row); });
}

void GameMenu::onSelectionChanged(gui::Menu* menu, int row) {
  if (row == -1 || menu == nullptr) {
    mDescriptionVisible = false;
    return;
  }
  const std::string description = menu->itemAt(row).description;
  if (description.empty()) {
    mDescriptionVisible = false;
    return;
  }
  showDescription(description);
}

void GameMenu::showDescription(const std::string& text) {
  mDescriptionVisible = true;
  gui::SetMenuDescription(mDescriptionLabel, text);
}

// ---- events and sizes ----

bool GameMenu::showsOverworldMap() const { return mCurrentMenu != nullptr && mCurrentMenu == mWorldMapMenu; }

bool GameMenu::showsBackdropPage() const {
  return mCurrentMenu != nullptr &&
         (mCurrentMenu == mStatisticsMenu || mCurrentMenu == mWorldMapMenu || mCurrentMenu == mQuickTravelMenu);
}

bool GameMenu::handleEvent(const sf::Event& event) {
  if (mCurrentMenu == nullptr) return false;
  if (mCurrentMenu == mWorldMapMenu) {
    if (Overworld* map = CoreWorldMap(); map != nullptr && map->handleInput(event)) return true;
  }
  // The map's handler may have changed the page.
  if (mCurrentMenu == nullptr) return true;
  return mCurrentMenu->handleEvent(event);
}

void GameMenu::onResize(int width, int height) {
  relayoutMenus();
  gui::Menu* const page = mCurrentMenu;
  setCurrentMenu(nullptr);
  setCurrentMenu(page);
  if (page != nullptr && page == mWorldMapMenu) {
    if (Overworld* map = CoreWorldMap()) {
      map->setViewSize(width, height);
      ShowWorldMap(*map);
    }
  }
  gui::SetLabelScale(mDescriptionLabel, AtLeastOne(gui::GetOverlayScale()));
}

void GameMenu::relayoutMenus() {
  const sf::Vector2u size = gui::GetGuiWindowSize();
  const int width = static_cast<int>(size.x);
  const int height = static_cast<int>(size.y);
  for (gui::Menu* menu : mMenus) {
    menu->refreshScale(width, height);
    menu->setPosition(width / 2, height / 2);
  }
}

// ---- what the region scene asks each frame ----

void GameMenu::update(float seconds) {
  if (mSteppingScene) return;
  if (mCurrentMenu != nullptr) mCurrentMenu->update(seconds);
}

void GameMenu::updateOverworld(float seconds) {
  if (Overworld* map = CoreWorldMap()) map->update(seconds);
}

void GameMenu::resetSelection() {
  if (mCurrentMenu != nullptr) mCurrentMenu->resetSelection();
  keepMapPageUnselected();
}

// The map page's one entry, its hidden Back, is reached by the menu action
// alone: selected, a controller's confirm would press it instead of picking
// the region under the map's cursor.
void GameMenu::keepMapPageUnselected() {
  if (mCurrentMenu != nullptr && mCurrentMenu == mWorldMapMenu) mCurrentMenu->mSelectedIndex = -1;
}

void GameMenu::resetOverworldSelection() {
  if (Overworld* map = CoreWorldMap()) map->resetSelection();
}

// ---- leaving ----

void GameMenu::quitToMenu(gui::Menu* /*menu*/, int /*row*/) {
  mScene.respawnPlayer(ExitState(ExitType::QuitToMenu), true);
}

}  // namespace tq
