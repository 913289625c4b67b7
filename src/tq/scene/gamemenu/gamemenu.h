#pragma once
// tq::GameMenu: the pause menu of a running region. A set of list pages of
// which at most one, mCurrentMenu, is shown over the game: the main page,
// the settings pages of the shared builders, the controller picture, the
// "Controller Activated" page, the statistics page, the world map with quick
// travel, the respawn and game-over pages and the developers' pages.
//
// The region scene owns exactly one, builds it each time it enters a region,
// draws it in both layers while a page is current, hands it window events
// and resizes, and pauses the region while a page is shown. Every page is
// owned through mMenus; a page that is rebuilt is looked up there by
// pointer, erased and deleted before its successor is appended.
//
// The files: gamemenu.cpp (building, showing pages, events, the seed, quit),
// gamemenu_draw.cpp (the drawing), gamemenu_statistics.cpp, gamemenu_travel.cpp
// (world map, quick travel and the death pages) and gamemenu_debug.cpp.

#include <string>
#include <vector>

#include "tq/gui/menu.h"
#include "tq/gui/richlabel.h"
#include "tq/renderer/sprites/sprite.h"

namespace sf {
class Event;
}

namespace tq {

class GameServices;
class RegionScene;
class RenderContext;

// Where the statistics page was opened from; it decides the page's back
// entry and hint.
enum class QuestMenuSource : int {
  PauseMenu = 0,     // "Game Statistics" on the main page
  GameOver = 1,      // the region scene after the game was lost
  GameComplete = 2,  // the region scene after the game was completed
  MoonMachine = 3,   // the moonstone machine used again after completion
};

// Puts the seed text on the clipboard, logs it and tells the player.
void CopySeedToClipboard(const std::string& seedText);

class GameMenu {
 public:
  explicit GameMenu(RegionScene& scene);
  ~GameMenu();
  GameMenu(const GameMenu&) = delete;
  GameMenu& operator=(const GameMenu&) = delete;

  // ---- the menu (gamemenu.cpp, gamemenu_draw.cpp) ----
  // Deletes every page and builds them again; ends closed.
  void build();
  // Shows a page; null closes the menu.
  void setCurrentMenu(gui::Menu* menu);
  // Layer 0 the world layer, 1 the UI layer; only while a page is current.
  void draw(RenderContext& context, int layer);
  // True when the event was used.
  bool handleEvent(const sf::Event& event);
  void onResize(int width, int height);
  // Every page re-reads its scale and is centred in the window.
  void relayoutMenus();
  void connectDescription(gui::Menu* menu);
  void onSelectionChanged(gui::Menu* menu, int row);
  void showDescription(const std::string& text);
  // Item actions: close the menu; the main page or closed; save and quit.
  void close(gui::Menu* menu, int row);
  void returnOrClose(bool toMain);
  void quitToMenu(gui::Menu* menu, int row);
  void drawControlsPage(RenderContext& context);

  // What the region scene asks of the open page and of the world map.
  bool isShown() const { return mCurrentMenu != nullptr; }
  // The page after a death when it is current, else null.
  const gui::Menu* respawnPage() const {
    return mCurrentMenu != nullptr && mCurrentMenu == mRespawnLocationMenu ? mCurrentMenu : nullptr;
  }
  // The world-map page is current (it takes window events first).
  bool showsOverworldMap() const;
  // The statistics, world-map or quick-travel page is current: the sky
  // backdrop is drawn and the world is not.
  bool showsBackdropPage() const;
  void update(float seconds);
  void updateOverworld(float seconds);
  void resetSelection();
  void resetOverworldSelection();

  // ---- the statistics page (gamemenu_statistics.cpp) ----
  void openStatistics(QuestMenuSource source);
  // Builds mStatisticsMenu for mStatisticsSource and appends it to mMenus.
  void buildStatistics();

  // ---- world map, quick travel and death pages (gamemenu_travel.cpp) ----
  // from: the checkpoint id the player stands at (0 from the pause menu, -1
  // for a temporary checkpoint).
  void openMap(int from, bool quickTravel, bool fromPauseMenu);
  // A new checkpoint list of one region (-1 all); the caller keeps it.
  gui::Menu* buildTravelList(int from, int region, bool selectable);
  void openRegionTravel(int from, int region);
  void quickTravelTo(int region, int checkpoint);
  void openRespawnConfirm(bool criticalWound);
  void confirmRespawn();
  void openRespawnLocation();
  void respawn(bool respawnAtStart);
  void openGameOver();
  void leaveGameOver();
  // Build step 9: the confirmation with its default labels.
  void buildRespawnConfirm();

  // ---- developers' pages (gamemenu_debug.cpp) ----
  void showRegionInfo();
  // Build steps 5 and 7 (only with "debug_mode").
  void fillDebugSoundMenu();
  void buildDebugMenu();

  // ---- shared by the files ----
  // An action that shows the page the member holds when it runs (a null
  // member is fatal).
  gui::Menu::Action showAction(gui::Menu* GameMenu::*member);
  // A page that is rebuilt goes first: found in mMenus (fatal when missing),
  // erased, deleted; the member becomes null. Nothing for a null member.
  void discardPage(gui::Menu*& page);
  GameServices* game() const;
  void keepMapPageUnselected();

  RegionScene& mScene;

  gui::Menu* mCurrentMenu = nullptr;
  gui::Menu* mMainMenu = nullptr;
  gui::Menu* mGraphicsMenu = nullptr;
  gui::Menu* mAdditionalMenu = nullptr;
  gui::Menu* mQualityMenu = nullptr;
  gui::Menu* mGameplayMenu = nullptr;
  gui::Menu* mDebugSoundMenu = nullptr;
  gui::Menu* mInputMenu = nullptr;
  gui::Menu* mKeyboardMenu = nullptr;
  gui::Menu* mDebugMenu = nullptr;  // only with "debug_mode"
  gui::Menu* mRegionInfoMenu = nullptr;
  gui::Menu* mSoundMenu = nullptr;
  gui::Menu* mTravelListMenu = nullptr;
  gui::Menu* mWorldMapMenu = nullptr;
  gui::Menu* mQuickTravelMenu = nullptr;
  gui::Menu* mStatisticsMenu = nullptr;
  QuestMenuSource mStatisticsSource = QuestMenuSource::PauseMenu;
  gui::Menu* mRespawnConfirmMenu = nullptr;
  gui::Menu* mRespawnLocationMenu = nullptr;
  gui::Menu* mGameOverMenu = nullptr;
  gui::Menu* mControlsMenu = nullptr;
  gui::Menu* mControllerActivatedMenu = nullptr;
  // Every page, owned.
  std::vector<gui::Menu*> mMenus;
  // Holds the controller texture only while mControlsMenu is current.
  Sprite mControlsPicture;
  bool mDescriptionVisible = false;
  gui::RichLabel mDescriptionLabel;
  // The world map was opened for quick travel.
  bool mQuickTravelEnabled = true;
  // The renderer's time step while a backdrop page is shown.
  double mBackdropTimeStep = 1.0 / 30.0;
  // Set while a page's action runs one step of the region: the pages are not
  // updated inside it.
  bool mSteppingScene = false;
};

}  // namespace tq
