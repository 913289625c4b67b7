// Saved games as the main menu shows them, over folders of zips written by
// the test: the headers (the label's marks, what they tell of the game, the
// ones that cannot be read), the scan and its order, the headers read only
// for rows on screen, what each row of both lists shows, the refusals of
// loadGame and deleting saves down to the last one. Dates in UTC against a
// fixed clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/support/gui_core.h"
#include "renderer/support/fatal.h"
#include "scene/menuscene/support/menu_scene_fixture.h"
#include "scene/menuscene/support/save_zips.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/gameerror.h"
#include "tq/game/savefileentry.h"
#include "tq/gui/menu.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/scene/menuscene/savelist.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using gui::Menu;
using test::SaveHeaderSpec;

// 2026-03-10 10:00:00 UTC.
constexpr std::int64_t kHeaderNow = 1773136800;
constexpr std::int64_t kHeaderDay = 86400;

class SaveHeaderTest : public ::testing::Test {
 protected:
  std::string save(const std::string& stem, const SaveHeaderSpec& spec) {
    return test::WriteSaveZip(saves.path(), stem, spec, kHeaderNow);
  }
  static SaveFileEntry readEntry(const std::string& path) {
    SaveFileEntry entry;
    entry.path = path;
    ReadSaveFileHeader(entry);
    return entry;
  }

  test::FixedSaveDateClock clock{kHeaderNow};
  test::TempFolder saves;
};

TEST_F(SaveHeaderTest, AHeaderGivesTheLabelPrefixAndWhetherItCanBeLoaded) {
  const bool little = !IsBigEndian();
  struct Case {
    const char* name;
    SaveHeaderSpec spec;
    const char* label;
    bool compatible;
  };
  SaveHeaderSpec noVersion;
  noVersion.version.reset();
  SaveHeaderSpec noByteOrder;
  noByteOrder.writeByteOrder = false;
  SaveHeaderSpec newer;
  newer.version = 2;
  SaveHeaderSpec otherOrder;
  otherOrder.littleEndian = !little;
  SaveHeaderSpec newerOtherOrder = newer;
  newerOtherOrder.littleEndian = !little;
  SaveHeaderSpec old;
  old.lastSaved = kHeaderNow - 22 * kHeaderDay;
  for (const Case& c : {Case{"good", {}, "good (Today)", true},
                        Case{"noversion", noVersion, "<corrupt> noversion (Today)", false},
                        Case{"noorder", noByteOrder, "<corrupt> noorder (Today)", false},
                        Case{"newer", newer, "<wrong version> newer (Today)", false},
                        Case{"other", otherOrder, "<incompatible> other (Today)", false},
                        Case{"both", newerOtherOrder, "<wrong version> both (Today)", false},
                        Case{"old", old, "old (Feb 16)", true}}) {
    const SaveFileEntry entry = readEntry(save(c.name, c.spec));
    EXPECT_EQ(entry.state, SaveFileState::Loaded) << c.name;
    EXPECT_EQ(entry.label, c.label) << c.name;
    EXPECT_EQ(entry.compatible, c.compatible) << c.name;
  }
}


TEST_F(SaveHeaderTest, AHeaderGivesTheGameItWasSavedFrom) {
  SaveHeaderSpec spec;
  spec.character = 2;  // a seed of a character nobody plays is not read
  spec.mode = GameMode::Freeplay;
  spec.gameOver = true;
  spec.seedNumber = 777;
  spec.regionName = "the sunken keep";
  const SaveFileEntry entry = readEntry(save("777", spec));
  EXPECT_EQ(entry.character, 2);
  EXPECT_EQ(entry.mode, 50);
  EXPECT_TRUE(entry.gameOver);
  EXPECT_EQ(entry.seed.number, 777u);
  EXPECT_EQ(entry.seed.mode, GameMode::Freeplay);
  EXPECT_EQ(entry.regionName, "the sunken keep");
  EXPECT_EQ(entry.dateText, "Today");

  spec.regionName.reset();
  EXPECT_EQ(readEntry(save("noregion", spec)).regionName, "Unknown");
}


TEST_F(SaveHeaderTest, UnreadableHeadersAndUnreadablePropertiesAreReported) {
  test::LogCapture log;
  const std::string missing = test::WriteSaveZipWithoutHeader(saves.path(), "missing", kHeaderNow);
  EXPECT_EQ(readEntry(missing).state, SaveFileState::Unreadable);
  EXPECT_TRUE(log.contains("Couldn't read save file: " + missing + ". Reason: No header."));

  const std::string bad = test::WriteSaveZip(saves.path(), "bad", test::kBadJsonHeader, kHeaderNow);
  EXPECT_EQ(readEntry(bad).state, SaveFileState::Unreadable);
  EXPECT_TRUE(log.contains("Couldn't read save file: " + bad + ". Reason: Bad header."));

  const std::string notZip = saves.file("plain.sav");
  test::WriteFileBytes(notZip, "not a zip at all");
  EXPECT_EQ(readEntry(notZip).state, SaveFileState::Unreadable);

  // Properties of an unknown version: the defaults stand in for them.
  SaveHeaderSpec spec;
  spec.character = 2;
  Dictionary header;
  ASSERT_TRUE(JsonTools::LoadString(&header, test::MakeSaveHeader(spec)));
  header.set("gp.version", 7);
  const SaveFileEntry entry = readEntry(test::WriteSaveZip(saves.path(), "future", JsonTools::SaveToString(&header), kHeaderNow));
  EXPECT_TRUE(log.contains("Couldn't load properties!"));
  EXPECT_EQ(entry.state, SaveFileState::Loaded);
  EXPECT_EQ(entry.character, 0);
  EXPECT_TRUE(entry.compatible);
}



// 2026-03-10 10:00:00 UTC.
constexpr std::int64_t kListsNow = 1773136800;
constexpr std::int64_t kListsDay = 86400;

class SaveListsTest : public test::GuiCoreTest {
 public:
  void SetUp() override {
    start();
    characters = std::make_unique<CharacterManager>();
    for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{
             {0, "Wanderer"}, {1, "Twelve Chars"}, {2, "Thirteen Char"}, {3, "Ivo"}}) {
      PlayableCharacter record;
      record.id = static_cast<std::int16_t>(id);
      record.name = name;
      characters->characters.push_back(record);
    }
    gCore->characterManager = characters.get();
    saves = SavesFolderPath();
    fs::create_directories(saves);
  }

  void TearDown() override { gCore->characterManager = nullptr; }

  std::string save(const std::string& stem, const SaveHeaderSpec& spec, std::int64_t fileTime = kListsNow) {
    return test::WriteSaveZip(saves, stem, spec, fileTime);
  }

  // A list just opened, its rows filled without waiting for the loading
  // indicator.
  Menu* show(Menu* menu) {
    EXPECT_EQ(scene.mCurrentMenu, menu);
    scene.fillVisibleSaveItems();
    return menu;
  }
  Menu* showContinue() {
    scene.showContinueMenu();
    return show(scene.mContinueMenu);
  }
  Menu* showDeveloper() {
    scene.showDevModeContinueMenu();
    return show(scene.mDevModeContinueMenu);
  }

  SaveFileEntry& entryAt(const std::string& path) {
    for (SaveFileEntry& entry : scene.mSaveFiles) {
      if (entry.path == path) return entry;
    }
    ADD_FAILURE() << "no entry for " << path;
    return scene.mSaveFiles.front();
  }
  SaveListItems rowsOf(const std::map<const SaveFileEntry*, SaveListItems>& items, const std::string& path) {
    const auto found = items.find(&entryAt(path));
    if (found == items.end()) return SaveListItems{};
    return found->second;
  }

  SaveFileEntry readEntry(const std::string& path) {
    SaveFileEntry entry;
    entry.path = path;
    scene.loadSaveFileEntry(entry);
    return entry;
  }

  std::unique_ptr<CharacterManager> characters;
  fs::path saves;
  MenuScene scene;
  test::FixedSaveDateClock clock{kListsNow};
};
TEST_F(SaveListsTest, AnEntryIsReadOnce) {
  SaveFileEntry entry = readEntry(save("once", {}));
  TQ_EXPECT_FATAL(scene.loadSaveFileEntry(entry),
                  "Check failed: (entry.state == SaveFileState::NotLoaded): MenuScene::loadSaveFileEntry called, but "
                  "entry has already been loaded " +
                      entry.path);
}

TEST_F(SaveListsTest, TheScanListsSavFilesNewestFirstKeepingTheWalkOrderOfEqualTimes) {
  save("a", {}, kListsNow - 300);
  save("b", {}, kListsNow - 100);
  save("c", {}, kListsNow - 200);
  save("d", {}, kListsNow - 200);
  save("e", {}, kListsNow - 200);
  test::WriteFileBytes(saves / "notes.txt", "x");
  fs::create_directories(saves / "folder.sav");
  fs::create_directories(saves / "inner");
  save("inner/deep", {});

  test::LogCapture log;
  scene.refreshSaveList();
  ASSERT_EQ(scene.mSaveFiles.size(), 5u);
  EXPECT_TRUE(log.contains("Found saves directory at " + saves.string()));
  EXPECT_TRUE(log.contains("Found 5 possible save files."));
  std::vector<std::string> stems;
  std::vector<int> equalIds;
  for (const SaveFileEntry& entry : scene.mSaveFiles) {
    EXPECT_EQ(entry.state, SaveFileState::NotLoaded);
    stems.push_back(fs::path(entry.path).stem().string());
    if (entry.fileTime == kListsNow - 200) equalIds.push_back(entry.id);
  }
  EXPECT_EQ(stems.front(), "b");
  EXPECT_EQ(stems.back(), "a");
  EXPECT_EQ(scene.mSaveFiles.front().fileTime, kListsNow - 100);
  // Equal times stay in the order the walk found them: their ids ascend.
  ASSERT_EQ(equalIds.size(), 3u);
  EXPECT_TRUE(std::is_sorted(equalIds.begin(), equalIds.end()));

  fs::remove_all(saves);
  scene.refreshSaveList();
  EXPECT_TRUE(scene.mSaveFiles.empty());
}

TEST_F(SaveListsTest, AnEmptyFolderShowsNoSavesFoundAndBack) {
  for (auto open : {&SaveListsTest::showContinue, &SaveListsTest::showDeveloper}) {
    Menu* menu = (this->*open)();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->mMenuItems.size(), 3u);
    EXPECT_EQ(menu->getMenuItem(0).label, "No saves found!");
    EXPECT_EQ(menu->getMenuItem(2).label, "Back");
    EXPECT_TRUE(menu->getMenuItem(2).isBack);
    EXPECT_EQ(menu->mDefaultIndex, 0);
  }
}

TEST_F(SaveListsTest, OnlyTheRowsOnScreenAreRead) {
  for (int k = 0; k < 40; ++k) save("s" + std::to_string(100 + k), {}, kListsNow - k);
  scene.showContinueMenu();
  Menu* menu = scene.mContinueMenu;
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(scene.mCurrentMenu, menu);
  const int first = menu->firstVisibleIndex();
  const int last = menu->lastVisibleIndex();
  ASSERT_LT(last, static_cast<int>(menu->mMenuItems.size()) - 10) << "the list must run past its window";

  // Rows on screen wait for the loading indicator before they are read.
  gCore->loadingIndicatorTime = 0.0f;
  scene.mSaveFillDelay = 0.0f;
  scene.loadVisibleSaveEntries();
  EXPECT_FLOAT_EQ(scene.mSaveFillDelay, 0.25f);
  EXPECT_FLOAT_EQ(gCore->loadingIndicatorTime, 0.25f);
  for (const SaveFileEntry& entry : scene.mSaveFiles) EXPECT_EQ(entry.state, SaveFileState::NotLoaded);

  scene.fillVisibleSaveItems();
  int loaded = 0;
  for (const auto& [entry, rows] : scene.mContinueItems) {
    const bool onScreen = (rows.button >= first && rows.button <= last) || (rows.text >= first && rows.text <= last);
    EXPECT_EQ(entry->state, onScreen ? SaveFileState::Loaded : SaveFileState::NotLoaded) << entry->path;
    EXPECT_EQ(rows.filled, onScreen) << entry->path;
    if (onScreen) ++loaded;
  }
  EXPECT_GT(loaded, 0);

  // Once all on screen are read, the rows are filled at once.
  scene.mSaveFillDelay = 0.0f;
  scene.loadVisibleSaveEntries();
  EXPECT_FLOAT_EQ(scene.mSaveFillDelay, 0.0f);
}

// One save of each kind, listed before any header was read.
struct SaveListsKinds {
  std::string beta, freeplay, test, edit, finished, newer, missing;
};

class SaveListRowsTest : public SaveListsTest {
 protected:
  SaveListsKinds writeKinds() {
    SaveListsKinds k;
    SaveHeaderSpec beta;
    beta.regionName = "whispering glade";
    k.beta = save("1001", beta, kListsNow - 1);
    SaveHeaderSpec freeplay;
    freeplay.mode = GameMode::Freeplay;
    freeplay.character = 3;
    freeplay.lastSaved = kListsNow - 3 * kListsDay;
    k.freeplay = save("1002", freeplay, kListsNow - 2);
    SaveHeaderSpec testMode;
    testMode.mode = GameMode::Test;
    k.test = save("1003", testMode, kListsNow - 3);
    SaveHeaderSpec edit;
    edit.mode = GameMode::Edit;
    k.edit = save("1004", edit, kListsNow - 4);
    SaveHeaderSpec finished;
    finished.gameOver = true;
    k.finished = save("1005", finished, kListsNow - 5);
    SaveHeaderSpec newer;
    newer.version = 2;
    k.newer = save("1006", newer, kListsNow - 6);
    k.missing = test::WriteSaveZipWithoutHeader(saves, "1007", kListsNow - 7);
    return k;
  }
};

TEST_F(SaveListRowsTest, TheContinueListShowsEachKindOfSave) {
  const SaveListsKinds k = writeKinds();
  Menu* menu = showContinue();
  EXPECT_EQ(menu->getMenuItem(0).label, "Load Game");
  EXPECT_EQ(menu->mDefaultIndex, 1);
  ASSERT_EQ(scene.mContinueItems.size(), 7u);
  const auto& items = scene.mContinueItems;

  struct Row {
    const std::string& path;
    const char* name;
    const char* region;
    const char* text;
    const char* date;
    bool enabled;
  };
  for (const Row& r : {Row{k.beta, "Wanderer", "Whispering Glade", " ", "Today", true},
                       Row{k.freeplay, "Ivo", "Whispering Glade", " Free Build", "3 days ago", true},
                       Row{k.test, "Wanderer", "Whispering Glade", " Test Mode", "Today", true},
                       Row{k.edit, "Wanderer", "Whispering Glade", " Edit Mode", "Today", true},
                       Row{k.finished, "Wanderer", "Whispering Glade", "Game Over!", "Today", false}}) {
    const SaveListItems rows = rowsOf(items, r.path);
    ASSERT_TRUE(rows.filled) << r.path;
    EXPECT_EQ(menu->getMenuItem(rows.button).label, r.name) << r.path;
    EXPECT_EQ(menu->getMenuItem(rows.button).valueText, r.region) << r.path;
    EXPECT_EQ(menu->getMenuItem(rows.button).payload, r.path);
    EXPECT_EQ(menu->getMenuItem(rows.button).enabled, r.enabled) << r.path;
    EXPECT_EQ(menu->getMenuItem(rows.text).label, r.text) << r.path;
    EXPECT_EQ(menu->getMenuItem(rows.text).valueText, r.date) << r.path;
    EXPECT_EQ(menu->getMenuItem(rows.text).enabled, r.enabled) << r.path;
    EXPECT_FALSE(menu->isSelectable(rows.text));
    EXPECT_EQ(rows.text, rows.button + 1);
  }

  const SaveListItems newer = rowsOf(items, k.newer);
  EXPECT_FALSE(menu->getMenuItem(newer.button).enabled);
  EXPECT_FALSE(menu->getMenuItem(newer.text).enabled);
  EXPECT_EQ(menu->getMenuItem(newer.text).label, "Incompatible!");

  const SaveListItems missing = rowsOf(items, k.missing);
  EXPECT_FALSE(menu->getMenuItem(missing.button).enabled);
  EXPECT_EQ(menu->getMenuItem(missing.button).valueText, "");
  EXPECT_EQ(menu->getMenuItem(missing.text).label, "Invalid!");

  // Built again once the headers are known, the list leaves out what cannot
  // be loaded.
  scene.mRebuildContinue = true;
  scene.showContinueMenu();
  EXPECT_EQ(scene.mContinueItems.size(), 5u);
  EXPECT_EQ(scene.mContinueItems.count(&entryAt(k.newer)), 0u);
  EXPECT_EQ(scene.mContinueItems.count(&entryAt(k.missing)), 0u);
}

TEST_F(SaveListRowsTest, TheDeveloperListNamesTheFilesAndShowsWhatCannotBeLoaded) {
  const SaveListsKinds k = writeKinds();
  Menu* menu = showDeveloper();
  const auto& items = scene.mDevModeItems;
  ASSERT_EQ(items.size(), 7u);
  for (const auto& [entry, rows] : items) EXPECT_EQ(rows.text, -1);

  const SaveListItems beta = rowsOf(items, k.beta);
  EXPECT_EQ(menu->getMenuItem(beta.button).label, "Wanderer");
  EXPECT_EQ(menu->getMenuItem(beta.button).valueText, "Whispering Glade [1001.sav]");
  EXPECT_TRUE(menu->getMenuItem(beta.button).enabled);
  // A finished game can still be loaded from here.
  EXPECT_TRUE(menu->getMenuItem(rowsOf(items, k.finished).button).enabled);
  EXPECT_FALSE(menu->getMenuItem(rowsOf(items, k.newer).button).enabled);
  const SaveListItems missing = rowsOf(items, k.missing);
  EXPECT_FALSE(menu->getMenuItem(missing.button).enabled);
  EXPECT_EQ(menu->getMenuItem(missing.button).valueText, "");

  // Rebuilt after reading: the incompatible save is a text with its label,
  // the unreadable one is gone.
  scene.mRebuildDevModeContinue = true;
  menu = showDeveloper();
  EXPECT_EQ(items.size(), 5u);
  bool shownIncompatible = false;
  for (const Menu::MenuItem& item : menu->mMenuItems) {
    if (item.payload == k.newer) {
      shownIncompatible = true;
      EXPECT_EQ(item.label, "<wrong version> 1006 (Today)");
      EXPECT_FALSE(menu->isSelectable(item.index));
    }
    EXPECT_NE(item.payload, k.missing);
  }
  EXPECT_TRUE(shownIncompatible);
}

TEST_F(SaveListsTest, LongNamesAreCutOnTheRowsAndInTheDeleteWarning) {
  struct Case {
    std::uint16_t character;
    const char* region;
    const char* shownName;
    const char* shownRegion;
  };
  const std::vector<Case> cases = {
      {1, "abcdefghijklmnopqr", "Twelve Chars", "Abcdefghijklmnopqr"},
      {2, "abcdefghijklmnopqrs", "Thirteen ...", "Abcdefghijklmno..."},
  };
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SaveHeaderSpec spec;
    spec.character = cases[i].character;
    spec.regionName = cases[i].region;
    paths.push_back(save("cut" + std::to_string(i), spec, kListsNow - static_cast<int>(i)));
  }
  Menu* menu = showContinue();

  Menu warning;
  warning.addTitle("Warning!");
  warning.addText("Delete saved game?", false);
  warning.addSpacer();
  warning.addTextLines({"<Character Name>", "<Region>", "<Date>", "<Filename>"});
  scene.mDeleteWarningMenu = &warning;

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SaveListItems rows = rowsOf(scene.mContinueItems, paths[i]);
    EXPECT_EQ(menu->getMenuItem(rows.button).label, cases[i].shownName);
    EXPECT_EQ(menu->getMenuItem(rows.button).valueText, cases[i].shownRegion);

    scene.onDeleteRequested(menu, rows.button);
    EXPECT_EQ(scene.mDeletePath, paths[i]);
    EXPECT_EQ(scene.mDeleteReturnMenu, menu);
    EXPECT_EQ(warning.getMenuItem(3).label, cases[i].shownName);
    EXPECT_EQ(warning.getMenuItem(4).label, cases[i].shownRegion);
    EXPECT_EQ(warning.getMenuItem(5).label, "Today");
    EXPECT_EQ(warning.getMenuItem(6).label, "File: cut" + std::to_string(i) + ".sav");
  }
  scene.mDeleteWarningMenu = nullptr;
}

TEST_F(SaveListsTest, LoadGameRefusesWhatCannotBeLoaded) {
  const std::string good = save("good", {});
  SaveHeaderSpec newer;
  newer.version = 2;
  const std::string incompatible = save("newer", newer);
  const std::string missing = test::WriteSaveZipWithoutHeader(saves, "missing", kListsNow);
  scene.refreshSaveList();
  for (SaveFileEntry& entry : scene.mSaveFiles) {
    if (entry.path != good) scene.loadSaveFileEntry(entry);
  }
  SaveFileEntry nameless;
  nameless.id = 99;
  nameless.state = SaveFileState::Loaded;
  nameless.compatible = true;
  scene.mSaveFiles.push_back(nameless);

  struct Case {
    int id;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {42, "MenuScene::loadGame couldn't find game (id=42)"},
      {entryAt(good).id, "MenuScene::loadGame hasn't loaded file info yet! (filename: " + good + ")"},
      {entryAt(missing).id, "MenuScene::loadGame called on invalid file! (filename: " + missing + ")"},
      {99, "MenuScene::loadGame received empty filename!"},
      {entryAt(incompatible).id, "MenuScene::loadGame received incompatible file! (filename: " + incompatible + ")"},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    scene.loadGame(c.id);
    EXPECT_TRUE(log.contains(c.warning)) << c.warning;
    EXPECT_FALSE(scene.mDone);
    EXPECT_TRUE(scene.mSelectedSavePath.empty());
  }

  scene.loadSaveFileEntry(entryAt(good));
  gCore->loadingIndicatorTime = 0.0f;
  scene.loadGame(entryAt(good).id);
  EXPECT_TRUE(scene.mDone);
  EXPECT_EQ(scene.mNextScene, MenuScene::NextScene::LoadGame);
  EXPECT_EQ(scene.mSelectedSavePath, good);
  EXPECT_FLOAT_EQ(gCore->loadingIndicatorTime, 0.25f);
  EXPECT_EQ(&scene.selectedSaveEntry(), &entryAt(good));
}

TEST_F(SaveListsTest, NoSelectedSaveIsAGameError) {
  save("one", {});
  scene.refreshSaveList();
  scene.mSelectedSavePath = (saves / "other.sav").string();
  test::LogCapture log;
  EXPECT_THROW(scene.selectedSaveEntry(), GameError);
  EXPECT_TRUE(log.contains("No save file has been selected!"));
}

TEST_F(SaveListsTest, DeletingDownToTheLastSaveLeavesNoSavesFound) {
  const std::string older = save("older", {}, kListsNow - 10);
  const std::string newer = save("newer", {}, kListsNow);
  Menu* menu = showContinue();
  ASSERT_EQ(scene.mContinueItems.size(), 2u);

  test::LogCapture log;
  scene.onDeleteRequested(menu, rowsOf(scene.mContinueItems, newer).button);
  ASSERT_EQ(scene.mDeletePath, newer);
  scene.deleteSave();
  EXPECT_TRUE(log.contains("Deleting Save Game: " + newer));
  EXPECT_FALSE(fs::exists(newer));
  EXPECT_TRUE(scene.mRebuildDevModeContinue);
  EXPECT_TRUE(scene.mRebuildGraveyard);
  ASSERT_EQ(scene.mSaveFiles.size(), 1u);
  // The list the warning came from was rebuilt (often at the old address):
  // nothing keeps the deleted one.
  EXPECT_EQ(scene.mDeleteReturnMenu, nullptr);
  menu = show(scene.mContinueMenu);
  ASSERT_EQ(scene.mContinueItems.size(), 1u);
  EXPECT_EQ(scene.mContinueItems.begin()->first->path, older);

  scene.onDeleteRequested(menu, rowsOf(scene.mContinueItems, older).button);
  scene.deleteSave();
  EXPECT_FALSE(fs::exists(older));
  menu = show(scene.mContinueMenu);
  EXPECT_EQ(menu->getMenuItem(0).label, "No saves found!");
  EXPECT_TRUE(scene.mContinueItems.empty());
  // Only the lists that exist are in the scene's menus.
  EXPECT_EQ(std::count(scene.mAllMenus.begin(), scene.mAllMenus.end(), menu), 1);
  EXPECT_EQ(scene.mAllMenus.size(), 1u);
}

TEST_F(SaveListsTest, AFileThatCannotBeRemovedWarnsAndTheListGoesOn) {
  save("kept", {});
  scene.showDevModeContinueMenu();
  // A folder with something in it cannot be removed as a file.
  const fs::path stuck = saves / "stuck.sav";
  fs::create_directories(stuck / "inside");
  scene.mDeletePath = stuck.string();
  scene.mDeleteReturnMenu = scene.mDevModeContinueMenu;
  test::LogCapture log;
  scene.deleteSave();
  EXPECT_TRUE(log.contains("Couldn't remove " + stuck.string() + ". Reason: "));
  // Back to the developer list, rebuilt.
  EXPECT_FALSE(scene.mRebuildDevModeContinue);
  EXPECT_TRUE(scene.mRebuildContinue);
  EXPECT_EQ(scene.mDevModeItems.size(), 1u);
}

TEST_F(SaveListsTest, DeletingWithNoListBuiltIsAProgrammingError) {
  scene.mDeletePath = (saves / "none.sav").string();
  TQ_EXPECT_FATAL(scene.deleteSave(),
                  "Check failed: (mContinueMenu != nullptr || mDevModeContinueMenu != nullptr || mGraveyardMenu != "
                  "nullptr): ");
}

TEST_F(SaveListsTest, OnlyTheListsAskForDeletesAndOnlyForRowsWithAPath) {
  save("one", {});
  Menu* menu = showContinue();
  Menu other;
  const int row = other.addButton("x", false, {});
  other.setPayload(row, "/nowhere.sav");
  scene.onDeleteRequested(&other, row);
  scene.onDeleteRequested(menu, 0);  // the title
  scene.onDeleteRequested(menu, 99);
  EXPECT_TRUE(scene.mDeletePath.empty());
  EXPECT_TRUE(scene.isSaveList(menu));
  EXPECT_FALSE(scene.isSaveList(&other));
  EXPECT_FALSE(scene.isSaveList(nullptr));

  // The delete action's signal reaches the scene with the list.
  menu->mDeleteSignal(rowsOf(scene.mContinueItems, entryAt(scene.mSaveFiles.front().path).path).button);
  EXPECT_EQ(scene.mDeletePath, scene.mSaveFiles.front().path);
  EXPECT_EQ(scene.mDeleteReturnMenu, menu);
}

// Through the running scene: the headers of the rows on screen are read once
// the frames have run the quarter second the loading indicator shows.
class SaveListFramesTest : public test::MenuSceneTest {};

TEST_F(SaveListFramesTest, TheRowsAreFilledAQuarterSecondAfterTheListOpens) {
  test::FixedSaveDateClock clock(kListsNow);
  startCore();
  const fs::path saves = SavesFolderPath();
  fs::create_directories(saves);
  for (int k = 0; k < 3; ++k) test::WriteSaveZip(saves, "f" + std::to_string(k), SaveHeaderSpec{}, kListsNow - k);
  MenuScene& menus = startScene();
  menus.showContinueMenu();
  ASSERT_EQ(menus.mCurrentMenu, menus.mContinueMenu);
  EXPECT_FLOAT_EQ(gCore->loadingIndicatorTime, 0.25f);

  menus.update(0.2f);
  for (const SaveFileEntry& entry : menus.mSaveFiles) EXPECT_EQ(entry.state, SaveFileState::NotLoaded);
  menus.update(0.1f);
  for (const auto& [entry, rows] : menus.mContinueItems) {
    EXPECT_EQ(entry->state, SaveFileState::Loaded);
    EXPECT_TRUE(rows.filled);
    EXPECT_EQ(menus.mContinueMenu->getMenuItem(rows.text).valueText, "Today");
  }
  EXPECT_FLOAT_EQ(menus.mSaveFillDelay, 0.0f);
}

}  // namespace
}  // namespace tq
