#pragma once
// tq::MenuScene: the scene between games. It owns every menu shown before a
// game starts, draws them over a live sky with the title, hosts character
// select and the credits (which never enter the frame loop themselves) and
// decides what follows: the exit, a new game from mNewGameSeed or a saved
// game from selectedSaveEntry().
//
// The scene's work is split by theme:
//   menuscene.cpp            start, shutdown, update, input, switching, layout
//   menuscene_draw.cpp       the backdrop, title, hints, description, controller page
//   menuscene_savelists.cpp  the saves folder, headers, both lists, loading, deleting
//   menuscene_graveyard.cpp  the graveyard, seeded play, free build, the clipboard poll
//   menuscene_tree.cpp       the menu tree, popups, achievements and debug pages

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tq/game/gameseed.h"
#include "tq/game/gamestate.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/richlabel.h"
#include "tq/scene/characterselectscene.h"
#include "tq/scene/creditsscene.h"
#include "tq/scene/scene.h"

namespace tq {

namespace gui {
class GuiCanvas;
class HintBar;
class Menu;
}

class RenderContext;

// The rows of one saved game in a list: its button, its text line (-1 for
// none) and whether they show the header yet.
struct SaveListItems {
  int button = -1;
  int text = -1;
  bool filled = false;
};

// What the clipboard held at the last read.
struct ClipboardSeed {
  bool valid = false;
  GameSeed seed;
  // The text read; none before the first read.
  std::optional<std::string> text;
};

// The clipboard's text read as a seed; {false, a default seed} otherwise.
// The poll reads the clipboard every second and it seldom changes: a text
// equal to the one of last (the previous read's answer) keeps that answer
// without being parsed again, so that a text that is no seed is warned about
// once rather than every second.
ClipboardSeed ReadClipboardSeed(const ClipboardSeed& last = {});

// The free-build menu's option lists.
extern const std::vector<std::string> gFreeBuildCharacters;
extern const std::vector<std::string> gFreeBuildWorlds;
// Option text -> character id (a human draws one of three looks) and the
// seed's free-build region type; unknown texts warn and fall back to 0 and
// the forest.
std::uint16_t FreeBuildCharacterId(const std::string& text);
int FreeBuildWorldType(const std::string& text);

// The music tags the debug music page offers.
extern const std::vector<int> gDebugMusicTags;

class MenuScene : public Scene {
 public:
  enum class Mode : int { Menus = 0, CharacterSelect = 1, Credits = 2 };
  enum class NextScene : int { Exit = 0, NewGame = 1, LoadGame = 2 };

  MenuScene();
  ~MenuScene() override;

  // ---- scene slots (menuscene.cpp) ----
  bool start() override;
  bool shutdown() override;
  bool isRunning() override { return !mDone; }
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;
  void handleEvent(const sf::Event& event) override;
  void onWindowResized(unsigned width, unsigned height) override;
  void onInputDeviceChanged() override;
  void setKeyboardMode(bool keyboardMode) override;
  bool showsMouseCursor() override;

  // ---- switching, layout, description (menuscene.cpp) ----
  // Delayed: shows the menu 0.1 s later, with "Loading..." meanwhile. Null:
  // no menu is current (character select or the credits took over).
  void openMenu(gui::Menu* menu, bool delayed);
  void relayoutMenus();
  // Connects the menu's selection to the description label.
  void registerMenu(gui::Menu* menu);
  // Removes a menu that is rebuilt from mAllMenus, deletes it and nulls the
  // member; the current, pending and delete-return menus let go of it.
  void dropMenu(gui::Menu*& menu);
  void setDescription(const std::string& text);
  void onSelectionChanged(gui::Menu* menu, int row);

  // ---- new game, credits, the frame loop's calls (menuscene.cpp) ----
  void startCharacterSelect(gui::Menu* menu, int row);
  void startNewGame(std::uint16_t characterId, std::vector<std::uint8_t> characterModifiers,
                    std::vector<std::uint8_t> gameModifiers);
  void startCredits();
  void showError(const std::string& text);
  void showControllerActivated();
  void quit();

  // ---- helpers of the above (menuscene.cpp) ----
  // Nulls every menu member, the current, return and pending menus.
  void clearMenuMembers();
  // Deletes every menu of mAllMenus, then clears the members.
  void deleteAllMenus();
  // "debug_skip_to_save": picks the newest compatible save; false for none.
  bool skipToSave();
  // Eases mParallax towards the pointer.
  void updateParallax(float seconds);
  // Opens the menu, shows it again in the keyboard mode of the screen that
  // handed over (character select, the credits) and returns to the menus.
  void showMenuInKeyboardMode(gui::Menu* menu, bool keyboardMode);
  void setDescriptionScale(float scale);

  // ---- drawing (menuscene_draw.cpp) ----
  // A fresh sky for the menus from a random forest region.
  void buildBackdrop();
  void drawBackdrop(RenderContext& context);
  void drawTitle(RenderContext& context);
  void drawHints(RenderContext& context);
  // The hints of what is shown now; the bar keeps those of the input device
  // in use.
  void fillHints(gui::HintBar& bar) const;
  void drawControllerPage(RenderContext& context);

  // ---- saved games (menuscene_savelists.cpp) ----
  void refreshSaveList();
  void loadSaveFileEntry(SaveFileEntry& entry);
  void showContinueMenu();
  void showDevModeContinueMenu();
  void loadVisibleSaveEntries();
  void fillVisibleSaveItems();
  void loadGame(int id);
  void onDeleteRequested(gui::Menu* menu, int row);
  void showDeleteWarning(gui::Menu* list, const std::string& path);
  void deleteSave();
  void cancelDelete();
  // The entry of mSelectedSavePath; a GameError when there is none.
  const SaveFileEntry& selectedSaveEntry() const;
  // Whether the menu is one of the two save lists or the graveyard.
  bool isSaveList(const gui::Menu* menu) const;
  // The item map of one of the three lists; null for any other menu.
  std::map<const SaveFileEntry*, SaveListItems>* saveListItems(const gui::Menu* menu);
  // A list's menu without items yet, its delete signal connected; its spacer
  // and "Back" at the end, joined to mAllMenus and laid out.
  gui::Menu* newSaveListMenu();
  void finishSaveListMenu(gui::Menu* menu);
  // Builds the list held in `list` when it is missing or marked for
  // rebuilding (addRows adds each save's rows), then opens it.
  void showSaveList(gui::Menu*& list, bool& rebuild, std::map<const SaveFileEntry*, SaveListItems>& items,
                    const std::function<void(gui::Menu&, const SaveFileEntry&)>& addRows);

  // ---- graveyard, seeded play, free build (menuscene_graveyard.cpp) ----
  void showGraveyard();
  void buildGraveyard();
  void copyGraveSeed(const SaveFileEntry& entry);
  void startSeededGame();
  void startFreeBuild();
  // Update step: reads the clipboard once a second while the extras menu is
  // current and the window has the focus.
  void pollClipboard(float seconds);

  // ---- the menu tree (menuscene_tree.cpp) ----
  // Every menu of the tree, in order; the debug pages only with debugMenus.
  void buildMenus(bool debugMenus);
  void showAchievements();
  void showGraphicsDetected();
  void resetProgressAndReturn();
  void startDebugGame(GameMode mode);
  void unlockAllAchievements();
  // Update step: the unlocks the debug task has handed over, on this thread.
  void applyPendingAchievementUnlocks();
  // The debug task's pause after each achievement it hands over.
  std::chrono::milliseconds mAchievementUnlockStep{1000};
  void showDebugMenu();
  void showDebugMusicMenu();
  void buildDebugMusicMenu();
  void drawDebugMusicPage(RenderContext& context);
  // The page's three status lines at the bottom right of the canvas.
  void drawDebugMusicStatus(gui::GuiCanvas& canvas);

  // ---- members ----
  Mode mMode = Mode::Menus;
  bool mSkipMenus = false;
  bool mSkipToSave = false;
  float mTime = 0.0f;
  bool mDone = false;
  NextScene mNextScene = NextScene::NewGame;
  float mSaveFillDelay = 0.0f;
  std::string mSelectedSavePath;
  std::string mDeletePath;
  CharacterSelectScene mCharacterSelect;
  CreditsScene mCredits;

  gui::Menu* mMainMenu = nullptr;
  gui::Menu* mSettingsMenu = nullptr;
  gui::Menu* mGraphicsMenu = nullptr;
  gui::Menu* mAdditionalMenu = nullptr;
  gui::Menu* mQualityMenu = nullptr;
  gui::Menu* mSoundMenu = nullptr;
  gui::Menu* mInputMenu = nullptr;
  gui::Menu* mGameplayMenu = nullptr;
  gui::Menu* mAchievementsMenu = nullptr;
  gui::Menu* mSystemInfoMenu = nullptr;
  gui::Menu* mExtrasMenu = nullptr;
  gui::Menu* mDebugMenu = nullptr;
  gui::Menu* mDebugMusicMenu = nullptr;
  gui::Menu* mDeleteWarningMenu = nullptr;
  gui::Menu* mErrorMenu = nullptr;
  gui::Menu* mGraphicsDetectedMenu = nullptr;
  gui::Menu* mFreeBuildMenu = nullptr;
  gui::Menu* mResetProgressMenu = nullptr;
  gui::Menu* mControllerActivatedMenu = nullptr;
  gui::Menu* mControllerPage = nullptr;
  gui::Menu* mKeyboardMenu = nullptr;
  gui::Menu* mContinueMenu = nullptr;
  gui::Menu* mDevModeContinueMenu = nullptr;
  gui::Menu* mGraveyardMenu = nullptr;
  std::vector<gui::Menu*> mAllMenus;

  gui::Menu* mCurrentMenu = nullptr;
  gui::Menu* mDeleteReturnMenu = nullptr;
  gui::Menu* mPendingMenu = nullptr;
  float mPendingMenuDelay = 0.0f;
  GameSeed mNewGameSeed;
  float mFrameSeconds = 0.0f;
  std::vector<SaveFileEntry> mSaveFiles;
  std::map<const SaveFileEntry*, SaveListItems> mContinueItems;
  std::map<const SaveFileEntry*, SaveListItems> mDevModeItems;
  std::map<const SaveFileEntry*, SaveListItems> mGraveyardItems;
  bool mRebuildContinue = false;
  bool mRebuildDevModeContinue = false;
  bool mRebuildGraveyard = false;

  // The debug unlock task hands each achievement id to the main thread
  // through this queue; declared before the future, which waits for the
  // task when the scene is destroyed.
  std::mutex mAchievementQueueMutex;
  std::vector<int> mAchievementQueue;
  std::atomic<bool> mAchievementTaskStop{false};
  std::future<void> mAchievementTask;

  bool mClipboardSeedValid = false;
  float mClipboardPollTime = 0.0f;
  GameSeed mClipboardSeed;
  std::optional<std::string> mClipboardText;  // the text of the last read
  int mPlaySeededItem = -1;
  sf::Sprite mControllerSprite;
  bool mDescriptionVisible = false;
  gui::RichLabel mDescriptionLabel;
  // Made only when the title loads: a texture needs the display.
  std::unique_ptr<sf::Texture> mTitleTexture;
  sf::Sprite mTitleSprite;
  sf::Vector2f mParallax{0.0f, 0.0f};
};

// The menu scene of the frame loop's slot 1 (null when none is made).
extern MenuScene* gMenuScene;

// Actions that open the menu held in *slot when they run: they keep the
// member's address, so a menu built after the action still opens. A null
// member is a fatal check.
std::function<void(gui::Menu*, int)> MakeOpenMenuAction(MenuScene* scene, gui::Menu** slot);
std::function<void()> MakeOpenMenuCallback(MenuScene* scene, gui::Menu** slot);

}  // namespace tq
