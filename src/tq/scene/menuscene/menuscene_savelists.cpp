// ---- saved games ----
// The saves folder is scanned when a list is first opened; each header is
// read only when its rows come on screen (a header can be a large JSON text
// inside a zip), a quarter second after "Loading..." was raised so that it
// is drawn first. The lists' item maps are keyed by addresses into
// mSaveFiles, so whatever changes mSaveFiles marks the lists for rebuilding.

#include <algorithm>
#include <boost/filesystem/operations.hpp>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/gui/menu.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/scene/menuscene/menuscene_internal.h"
#include "tq/scene/menuscene/savelist.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {

namespace fs = std::filesystem;

namespace {

// The list rows' placeholder until the header is read.
const std::string kBlankRow = "          ";
constexpr float kSaveFillDelay = 0.25f;

std::int64_t FileTimeSeconds(fs::file_time_type time) {
  const auto system = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// A text longer than `longest` becomes its first `cut` characters and "...".
std::string Shortened(const std::string& text, std::size_t longest, std::size_t cut) {
  if (text.size() <= longest) return text;
  return text.substr(0, cut) + "...";
}

std::string ShownCharacterName(const SaveFileEntry& entry) { return Shortened(SavedCharacterName(entry.character), 12, 9); }
std::string ShownRegionName(const SaveFileEntry& entry) { return Shortened(TitleCase(entry.regionName), 18, 15); }

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

const char* ModeText(std::uint8_t mode) {
  switch (static_cast<GameMode>(mode)) {
    case GameMode::Beta:
      return "";
    case GameMode::Freeplay:
      return "Free Build";
    case GameMode::Test:
      return "Test Mode";
    default:
      return "Edit Mode";
  }
}

// The entry of the file, or the end of the list.
template <class Files>
auto FindSaveByPath(Files& files, const std::string& path) {
  return std::find_if(files.begin(), files.end(), [&path](const SaveFileEntry& entry) { return entry.path == path; });
}

void RaiseLoadingIndicator() {
  if (gCore != nullptr) gCore->loadingIndicatorTime = kSaveFillDelay;
}

}  // namespace

void MenuScene::refreshSaveList() {
  mSaveFiles.clear();
  std::error_code ec;
  const fs::path folder = SavesFolderPath();
  if (!fs::is_directory(folder, ec)) return;
  TQ_LOG(INFO) << "Found saves directory at " << folder.string();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    const fs::path& path = it->path();
    if (path.extension() != ".sav" || !it->is_regular_file(fileError) || !fs::exists(path, fileError)) continue;
    const fs::file_time_type written = fs::last_write_time(path, fileError);
    if (fileError) continue;  // gone between the listing and now
    SaveFileEntry entry;
    entry.id = static_cast<int>(mSaveFiles.size());
    entry.path = path.string();
    entry.fileTime = FileTimeSeconds(written);
    mSaveFiles.push_back(std::move(entry));
  }
  std::stable_sort(mSaveFiles.begin(), mSaveFiles.end(),
                   [](const SaveFileEntry& a, const SaveFileEntry& b) { return a.fileTime > b.fileTime; });
  if (!mSaveFiles.empty()) TQ_LOG(INFO) << "Found " << mSaveFiles.size() << " possible save files.";
}

void MenuScene::loadSaveFileEntry(SaveFileEntry& entry) {
  if (entry.state != SaveFileState::NotLoaded) {
    TQ_CHECK(entry.state == SaveFileState::NotLoaded)
        << "MenuScene::loadSaveFileEntry called, but entry has already been loaded " << entry.path;
    return;
  }

  ReadSaveFileHeader(entry);
}

gui::Menu* MenuScene::newSaveListMenu() {
  gui::Menu* menu = menuscene::NewCentredMenu();
  menu->mDeleteSignal.connect([this, menu](int row) { onDeleteRequested(menu, row); });
  return menu;
}

void MenuScene::finishSaveListMenu(gui::Menu* menu) {
  menu->addSpacer();
  menu->addBackButton("Back", true, MakeOpenMenuAction(this, &mMainMenu));
  mAllMenus.push_back(menu);
  relayoutMenus();
}

void MenuScene::showSaveList(gui::Menu*& list, bool& rebuild, std::map<const SaveFileEntry*, SaveListItems>& items,
                             const std::function<void(gui::Menu&, const SaveFileEntry&)>& addRows) {
  if (rebuild && list != nullptr) {
    rebuild = false;
    dropMenu(list);
  }
  if (list == nullptr) {
    if (mSaveFiles.empty()) refreshSaveList();
    items.clear();
    gui::Menu* menu = newSaveListMenu();
    list = menu;
    if (mSaveFiles.empty()) {
      menu->mDefaultIndex = std::min(static_cast<int>(menu->mMenuItems.size()), 1);
      menu->addText("No saves found!", false);
    } else {
      menu->addTitle("Load Game");
      menu->mDefaultIndex = static_cast<int>(menu->mMenuItems.size());
      for (const SaveFileEntry& entry : mSaveFiles) addRows(*menu, entry);
    }
    finishSaveListMenu(menu);
  }
  openMenu(list, false);
  loadVisibleSaveEntries();
}

void MenuScene::showContinueMenu() {
  // Unreadable and incompatible saves are left out; each save has a button
  // and, below it, its date.
  showSaveList(mContinueMenu, mRebuildContinue, mContinueItems, [this](gui::Menu& menu, const SaveFileEntry& entry) {
    const bool listed =
        entry.state == SaveFileState::NotLoaded || (entry.state == SaveFileState::Loaded && entry.compatible);
    if (!listed) return;
    const int id = entry.id;
    const int button = menu.addButton(kBlankRow, false, [this, id](gui::Menu*, int) { loadGame(id); });
    menu.setValueText(button, kBlankRow);
    menu.setPayload(button, entry.path);
    const int text = menu.addText(kBlankRow, entry.dateText, false);
    menu.itemAt(text).continuation = true;
    menu.setGroup(button, 0, 1);
    mContinueItems[&entry] = SaveListItems{button, text, false};
  });
}

void MenuScene::showDevModeContinueMenu() {
  // A button per save that may load; a known incompatible one is named by
  // its label.
  showSaveList(mDevModeContinueMenu, mRebuildDevModeContinue, mDevModeItems,
               [this](gui::Menu& menu, const SaveFileEntry& entry) {
                 if (entry.state == SaveFileState::NotLoaded || entry.compatible) {
                   const int id = entry.id;
                   const int button = menu.addButton(kBlankRow, false, [this, id](gui::Menu*, int) { loadGame(id); });
                   menu.setValueText(button, kBlankRow);
                   menu.setPayload(button, entry.path);
                   mDevModeItems[&entry] = SaveListItems{button, -1, false};
                 } else if (entry.state == SaveFileState::Loaded) {
                   const int text = menu.addText(entry.label, false);
                   menu.setPayload(text, entry.path);
                 }
               });
}

std::map<const SaveFileEntry*, SaveListItems>* MenuScene::saveListItems(const gui::Menu* menu) {
  if (menu == nullptr) return nullptr;
  if (menu == mContinueMenu) return &mContinueItems;
  if (menu == mDevModeContinueMenu) return &mDevModeItems;
  if (menu == mGraveyardMenu) return &mGraveyardItems;
  return nullptr;
}

void MenuScene::loadVisibleSaveEntries() {
  std::map<const SaveFileEntry*, SaveListItems>* items = saveListItems(mCurrentMenu);
  if (items == nullptr) return;
  const int firstIndex = mCurrentMenu->firstVisibleIndex();
  const int lastIndex = mCurrentMenu->lastVisibleIndex();
  if (lastIndex < firstIndex) {
    TQ_CHECK(firstIndex <= lastIndex);
    return;
  }
  const auto visible = [&](int index) { return index >= firstIndex && index <= lastIndex; };
  for (const auto& [entry, rows] : *items) {
    if ((visible(rows.button) || visible(rows.text)) && entry->state == SaveFileState::NotLoaded) {
      mSaveFillDelay = kSaveFillDelay;
      RaiseLoadingIndicator();
      return;
    }
  }
  fillVisibleSaveItems();
}

void MenuScene::fillVisibleSaveItems() {
  std::map<const SaveFileEntry*, SaveListItems>* items = saveListItems(mCurrentMenu);
  if (items == nullptr) return;
  gui::Menu& menu = *mCurrentMenu;
  const int firstIndex = menu.firstVisibleIndex();
  const int lastIndex = menu.lastVisibleIndex();
  if (lastIndex < firstIndex) {
    TQ_CHECK(firstIndex <= lastIndex);
    return;
  }
  const bool developerList = &menu == mDevModeContinueMenu;
  const bool continueList = &menu == mContinueMenu;
  const auto visible = [&](int index) { return index >= firstIndex && index <= lastIndex; };
  for (auto& [key, rows] : *items) {
    if (!visible(rows.button) && !visible(rows.text)) continue;
    // The map's keys point into mSaveFiles, which this scene owns.
    auto& entry = const_cast<SaveFileEntry&>(*key);
    if (entry.state == SaveFileState::NotLoaded) {
      TQ_LOG(INFO) << "Found save file: " << entry.path;
      loadSaveFileEntry(entry);
    }
    if (rows.filled) continue;
    rows.filled = true;
    const bool hasText = rows.text >= 0;

    if (entry.state == SaveFileState::Unreadable) {
      menu.setItemEnabled(rows.button, false);
      menu.setValueText(rows.button, "");
      if (hasText) menu.setLabel(rows.text, "Invalid!");
    } else if (entry.compatible) {
      menu.setLabel(rows.button, ShownCharacterName(entry));
      std::string value = ShownRegionName(entry);
      if (developerList) value += " [" + FileName(entry.path) + "]";
      menu.setValueText(rows.button, value);
      if (hasText) {
        menu.setLabel(rows.text, std::string(" ") + ModeText(entry.mode));
        menu.setValueText(rows.text, entry.dateText);
      }
    } else {
      menu.setItemEnabled(rows.button, false);
      if (hasText) {
        menu.setItemEnabled(rows.text, false);
        menu.setLabel(rows.text, "Incompatible!");
      }
    }

    if (entry.gameOver) {
      if (developerList) {
        if (hasText) menu.setLabel(rows.text, "Game Over!");
      } else if (continueList) {
        menu.setItemEnabled(rows.button, false);
        if (hasText) {
          menu.setItemEnabled(rows.text, false);
          menu.setLabel(rows.text, "Game Over!");
        }
      }
    }
  }
  menu.mLayoutDirty = true;
}

void MenuScene::loadGame(int id) {
  const auto found =
      std::find_if(mSaveFiles.begin(), mSaveFiles.end(), [id](const SaveFileEntry& entry) { return entry.id == id; });
  if (found == mSaveFiles.end()) {
    TQ_LOG(WARN) << "MenuScene::loadGame couldn't find game (id=" << id << ")";
    return;
  }
  const SaveFileEntry& entry = *found;
  if (entry.state == SaveFileState::NotLoaded) {
    TQ_LOG(WARN) << "MenuScene::loadGame hasn't loaded file info yet! (filename: " << entry.path << ")";
    return;
  }
  if (entry.state == SaveFileState::Unreadable) {
    TQ_LOG(WARN) << "MenuScene::loadGame called on invalid file! (filename: " << entry.path << ")";
    return;
  }
  if (entry.path.empty()) {
    TQ_LOG(WARN) << "MenuScene::loadGame received empty filename!";
    return;
  }
  if (!entry.compatible) {
    TQ_LOG(WARN) << "MenuScene::loadGame received incompatible file! (filename: " << entry.path << ")";
    return;
  }
  mDone = true;
  mNextScene = NextScene::LoadGame;
  mSelectedSavePath = entry.path;
  RaiseLoadingIndicator();
}

void MenuScene::onDeleteRequested(gui::Menu* menu, int row) {
  if (!isSaveList(menu)) return;
  if (row < 0 || row >= static_cast<int>(menu->mMenuItems.size())) return;
  const std::string path = menu->getMenuItem(row).payload;
  if (!path.empty()) showDeleteWarning(menu, path);
}

void MenuScene::showDeleteWarning(gui::Menu* list, const std::string& path) {
  mDeletePath = path;
  mDeleteReturnMenu = list;
  const auto found = FindSaveByPath(mSaveFiles, path);
  if (found != mSaveFiles.end() && mDeleteWarningMenu != nullptr &&
      mDeleteWarningMenu->mMenuItems.size() > 6) {
    mDeleteWarningMenu->setLabel(3, ShownCharacterName(*found));
    mDeleteWarningMenu->setLabel(4, ShownRegionName(*found));
    mDeleteWarningMenu->setLabel(5, found->dateText);
    mDeleteWarningMenu->setLabel(6, "File: " + FileName(found->path));
    mDeleteWarningMenu->mLayoutDirty = true;
  }
  openMenu(mDeleteWarningMenu, false);
}

void MenuScene::deleteSave() {
  TQ_LOG(INFO) << "Deleting Save Game: " << mDeletePath;
  try {
    boost::system::error_code ec;
    boost::filesystem::remove(boost::filesystem::path(mDeletePath), ec);
    if (ec) TQ_LOG(WARN) << "Couldn't remove " << mDeletePath << ". Reason: " << ec.message();
  } catch (const boost::filesystem::filesystem_error& error) {
    TQ_LOG(WARN) << "Couldn't remove " << mDeletePath << ". Reason: " << error.what();
  }

  if (mContinueMenu == nullptr && mDevModeContinueMenu == nullptr && mGraveyardMenu == nullptr) {
    TQ_CHECK(mContinueMenu != nullptr || mDevModeContinueMenu != nullptr || mGraveyardMenu != nullptr);
    return;
  }

  const auto found = FindSaveByPath(mSaveFiles, mDeletePath);
  if (found != mSaveFiles.end()) mSaveFiles.erase(found);
  mRebuildContinue = true;
  mRebuildDevModeContinue = true;
  mRebuildGraveyard = true;

  if (mDeleteReturnMenu != nullptr && mDeleteReturnMenu == mGraveyardMenu) {
    showGraveyard();
  } else if (mDeleteReturnMenu != nullptr && mDeleteReturnMenu == mDevModeContinueMenu) {
    showDevModeContinueMenu();
  } else {
    showContinueMenu();
  }
}

void MenuScene::cancelDelete() { openMenu(mDeleteReturnMenu, false); }

const SaveFileEntry& MenuScene::selectedSaveEntry() const {
  const auto found = FindSaveByPath(mSaveFiles, mSelectedSavePath);
  if (found != mSaveFiles.end()) return *found;
  TQ_LOG(G_FATAL) << "No save file has been selected!";
  // Reached only once an earlier FATAL has turned the throws off.
  static const SaveFileEntry kNone;
  return kNone;
}

bool MenuScene::isSaveList(const gui::Menu* menu) const {
  return menu != nullptr && (menu == mContinueMenu || menu == mDevModeContinueMenu || menu == mGraveyardMenu);
}

}  // namespace tq
