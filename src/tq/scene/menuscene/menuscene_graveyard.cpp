#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/gui/menu.h"
#include "tq/platform/clipboard.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/scene/menuscene/savelist.h"
#include "tq/system/core/core.h"
#include "tq/world/regiontype.h"

namespace tq {

const std::vector<std::string> gFreeBuildCharacters = {"Tovrin", "Human Male", "Human Female"};
const std::vector<std::string> gFreeBuildWorlds = {"Empty", "Forest"};

namespace {

// The three looks of each free-build human, in draw order.
constexpr std::uint16_t kHumanMaleIds[] = {32, 34, 33};
constexpr std::uint16_t kHumanFemaleIds[] = {40, 42, 41};

// The chosen option of an option list, empty when there is none.
std::string SelectedOptionText(const gui::Menu::MenuItem& item) {
  if (item.selectedOption < 0 || static_cast<std::size_t>(item.selectedOption) >= item.options.size()) return {};
  return item.options[static_cast<std::size_t>(item.selectedOption)];
}

}  // namespace

ClipboardSeed ReadClipboardSeed(const ClipboardSeed& last) {
  std::string text = GetClipboardText();
  if (last.text && *last.text == text) return last;
  ClipboardSeed result;
  // Any text may be on the clipboard: one that is no seed is no error, so
  // the parse keeps its own warnings to itself. fromString leaves the seed
  // alone when it fails, so a failed read keeps the default seed.
  result.valid = result.seed.fromString(false, text);
  if (!result.valid) result.seed = GameSeed();
  result.text = std::move(text);
  return result;
}

std::uint16_t FreeBuildCharacterId(const std::string& text) {
  if (text == "Tovrin") return 0;
  if (text == "Human Male") return RandomElement(std::begin(kHumanMaleIds), std::end(kHumanMaleIds));
  if (text == "Human Female") return RandomElement(std::begin(kHumanFemaleIds), std::end(kHumanFemaleIds));
  TQ_LOG(WARN) << "Unknown character type: " << text;
  return 0;
}

int FreeBuildWorldType(const std::string& text) {
  if (text == "Empty") return static_cast<int>(RegionType::FreebuildEmpty);
  if (text == "Forest") return static_cast<int>(RegionType::ForestNew);
  TQ_LOG(WARN) << "Unknown world type: " << text;
  return static_cast<int>(RegionType::ForestNew);
}

void MenuScene::showGraveyard() {
  if (mRebuildGraveyard && mGraveyardMenu != nullptr) {
    mRebuildGraveyard = false;
    dropMenu(mGraveyardMenu);
  }
  if (mGraveyardMenu == nullptr) {
    mGraveyardMenu = newSaveListMenu();
    // Owned from now on: the scene may end before the delayed opening fills it.
    mAllMenus.push_back(mGraveyardMenu);
  }
  // Every header is read when it opens: put "Loading..." on screen first.
  openMenu(mGraveyardMenu, true);
}

void MenuScene::buildGraveyard() {
  gui::Menu* menu = mGraveyardMenu;
  if (menu == nullptr) return;
  if (mSaveFiles.empty()) refreshSaveList();
  // The graveyard reads all its headers here, so no rows wait for reading.
  mGraveyardItems.clear();

  int graves = 0;
  if (!mSaveFiles.empty()) {
    menu->addTitle("Graveyard");
    menu->addSpacer();
    menu->addText("Click grave to copy seed.", false);
    menu->addSpacer();
    for (SaveFileEntry& entry : mSaveFiles) {
      if (entry.state == SaveFileState::NotLoaded) loadSaveFileEntry(entry);
      if (entry.state != SaveFileState::Loaded || !entry.compatible || !entry.gameOver) continue;

      const std::string name = SavedCharacterName(entry.character);
      // A copy: the list may change before the graveyard is rebuilt.
      const int button =
          menu->addActionButton("Dead " + name, [this, entry](gui::Menu*, int) { copyGraveSeed(entry); });
      menu->setPayload(button, entry.path);
      if (entry.mode == static_cast<std::uint8_t>(GameMode::Beta)) menu->addText(TitleCase(entry.regionName), false);
      const int date = menu->addText(entry.dateText, false);
      menu->setGroup(button, 0, date - button);
      menu->addSpacer();
      ++graves;
    }
  }
  if (graves == 0) menu->addText("No deaths yet.", false);
  menu->addSpacer();
  menu->addBackButton("Back", true, MakeOpenMenuAction(this, &mExtrasMenu));
  if (graves == 0) menu->mDefaultIndex = static_cast<int>(menu->mMenuItems.size()) - 1;

  if (std::find(mAllMenus.begin(), mAllMenus.end(), menu) == mAllMenus.end()) mAllMenus.push_back(menu);
  relayoutMenus();
}

void MenuScene::copyGraveSeed(const SaveFileEntry& entry) {
  if (entry.path.empty()) return;
  const std::string text = entry.seed.toString();
  SetClipboardText(text);
  TQ_LOG(INFO) << text;
  gCore->notify("Seed copied to clipboard.");
}

void MenuScene::startSeededGame() {
  if (!mClipboardSeedValid) return;
  // The seed exactly as copied: nothing of this run is added to it.
  mNewGameSeed = mClipboardSeed;
  mDone = true;
  mNextScene = NextScene::NewGame;
}

void MenuScene::startFreeBuild() {
  const std::string characterText = SelectedOptionText(mFreeBuildMenu->itemAt(1));
  const std::string worldText = SelectedOptionText(mFreeBuildMenu->itemAt(2));
  mNewGameSeed.mode = GameMode::Freeplay;
  mNewGameSeed.character = FreeBuildCharacterId(characterText);
  mNewGameSeed.freeplayRegionType = FreeBuildWorldType(worldText);
  mDone = true;
  mNextScene = NextScene::NewGame;
}

void MenuScene::pollClipboard(float seconds) {
  if (gCore == nullptr || !gCore->windowFocused || mExtrasMenu == nullptr || mCurrentMenu != mExtrasMenu) return;
  mClipboardPollTime += seconds;
  if (mClipboardPollTime <= 1.0f) return;
  mClipboardPollTime = 0.0f;

  const ClipboardSeed read = ReadClipboardSeed({mClipboardSeedValid, mClipboardSeed, mClipboardText});
  mClipboardSeedValid = read.valid;
  mClipboardSeed = read.seed;
  mClipboardText = read.text;
  // Disabling the selected item hands the selection (and its signal) to the
  // menu's default item.
  if (mPlaySeededItem >= 0) mExtrasMenu->setItemEnabled(mPlaySeededItem, read.valid);
}

}  // namespace tq
