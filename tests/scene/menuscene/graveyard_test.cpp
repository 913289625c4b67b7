// The graveyard over a saves folder of zips written here, the seed a grave
// copies through the in-memory clipboard into "Play Seeded", and the
// free-build choices. Dates in UTC against a clock of the test's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/menuscene/support/menu_scene_fixture.h"
#include "scene/menuscene/support/save_zips.h"
#include "support/capture_logger.h"
#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/random/crandom.h"
#include "tq/game/gameservices.h"
#include "tq/gui/menu.h"
#include "tq/scene/menuscene/menuscene.h"
#include "tq/scene/menuscene/savelist.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using Kind = gui::Menu::ItemKind;

// 2026-03-10 10:00:00 UTC.
constexpr std::int64_t kGraveNow = 1773136800;
constexpr std::int64_t kGraveDay = 86400;

// A seed unlike any default one: character, both modifier lists, flags and
// counters all set.
GameSeed GraveSeed(std::uint32_t number) {
  GameSeed seed;
  seed.number = number;
  seed.mode = GameMode::Beta;
  seed.character = 32;
  seed.characterModifiers[0] = 7;
  seed.characterModifiers[1] = 3;
  seed.addModifier(2);
  seed.addModifier(9);
  seed.unlockFlags[5] = 1;
  seed.planLevel = 12;
  seed.planBoost = 4;
  return seed;
}

// A header as the game writes it, with the whole seed in its properties.
std::string HeaderWithSeed(test::SaveHeaderSpec spec, const GameSeed& seed) {
  spec.character = seed.character;
  spec.mode = seed.mode;
  spec.seedNumber = seed.number;
  Dictionary header;
  EXPECT_TRUE(JsonTools::LoadString(&header, test::MakeSaveHeader(spec)));
  GameProperties properties;
  EXPECT_TRUE(properties.load(header));
  properties.seed = seed;
  EXPECT_TRUE(properties.save(header));
  return JsonTools::SaveToString(&header);
}

std::vector<std::string> GraveLabels(const gui::Menu& menu) {
  std::vector<std::string> labels;
  for (const gui::Menu::MenuItem& item : menu.mMenuItems) labels.push_back(item.label);
  return labels;
}

// A C generator state whose next draw modulo 3 is the wanted value.
void SeedCRandForPick(int wanted) {
  for (std::uint32_t s = 1;; ++s) {
    CSrand(s);
    if (CRand() % 3 == wanted) {
      CSrand(s);
      return;
    }
  }
}

class GraveyardTest : public test::MenuSceneTest {
 protected:
  void SetUp() override {
    dates.emplace(kGraveNow);

    startCore();
    characters.characters = {Character(0, "Tovrin"), Character(32, "Bran the Mason"), Character(40, "Wenna")};
    gCore->characterManager = &characters;
    saves = folder.path() / "saves";
    fs::create_directories(saves);
    startScene();

    // The poll's own extras menu, whatever the tree builds: a default item
    // of its own to fall back to and "Play Seeded" disabled, as built.
    extras = new gui::Menu();
    extras->addTitle("Extras");
    freeBuildItem = extras->addButton("Play Free Build", false, {});
    scene->mPlaySeededItem =
        extras->addButton("Play Seeded", false, [this](gui::Menu*, int) { scene->startSeededGame(); });
    extras->setItemEnabled(scene->mPlaySeededItem, false);
    extras->addSpacer();
    extras->addBackButton("Back", true, {});
    extras->mDefaultIndex = freeBuildItem;
    scene->mExtrasMenu = extras;
    other = new gui::Menu();
    other->addBackButton("Back", true, {});
    scene->mAllMenus.push_back(extras);
    scene->mAllMenus.push_back(other);
  }

  void TearDown() override {
    if (gCore != nullptr) gCore->characterManager = nullptr;
    dates.reset();
  }

  static PlayableCharacter Character(std::int16_t id, const std::string& name) {
    PlayableCharacter c;
    c.id = id;
    c.name = name;
    return c;
  }

  // Shows the graveyard the way its item does and lets the delay run out.
  gui::Menu& openGraveyard() {
    scene->showGraveyard();
    scene->update(0.11f);
    EXPECT_EQ(scene->mCurrentMenu, scene->mGraveyardMenu);
    return *scene->mGraveyardMenu;
  }

  bool playSeededEnabled() const { return extras->itemAt(scene->mPlaySeededItem).enabled; }

  CharacterManager characters;
  fs::path saves;
  gui::Menu* extras = nullptr;
  gui::Menu* other = nullptr;
  int freeBuildItem = -1;
  std::optional<test::FixedSaveDateClock> dates;
};

TEST_F(GraveyardTest, WithNoSavesOnlyNoDeathsAndBackSelected) {
  scene->showGraveyard();
  // The headers are read only once "Loading..." is up and the delay is over.
  EXPECT_FLOAT_EQ(gCore->loadingIndicatorTime, 0.25f);
  EXPECT_TRUE(scene->mGraveyardMenu->mMenuItems.empty());
  // The scene owns it already: ending now must not leak the empty menu.
  EXPECT_EQ(std::count(scene->mAllMenus.begin(), scene->mAllMenus.end(), scene->mGraveyardMenu), 1);
  scene->update(0.05f);
  EXPECT_TRUE(scene->mGraveyardMenu->mMenuItems.empty());
  scene->update(0.06f);

  const gui::Menu& graveyard = *scene->mGraveyardMenu;
  ASSERT_EQ(scene->mCurrentMenu, &graveyard);
  EXPECT_EQ(GraveLabels(graveyard), (std::vector<std::string>{"No deaths yet.", "", "Back"}));
  EXPECT_EQ(graveyard.mMenuItems[1].kind, static_cast<int>(Kind::Spacer));
  EXPECT_EQ(graveyard.mDefaultIndex, 2);
  EXPECT_EQ(graveyard.mSelectedIndex, 2);
}

TEST_F(GraveyardTest, SavesOfWhichNoneEndedShowTheHeadingAndNoDeaths) {
  test::WriteSaveZip(saves, "alive1", test::SaveHeaderSpec{}, kGraveNow - 100);
  test::WriteSaveZip(saves, "alive2", test::SaveHeaderSpec{}, kGraveNow - 200);

  const gui::Menu& graveyard = openGraveyard();
  EXPECT_EQ(GraveLabels(graveyard), (std::vector<std::string>{"Graveyard", "", "Click grave to copy seed.", "",
                                                              "No deaths yet.", "", "Back"}));
  EXPECT_EQ(graveyard.mDefaultIndex, 6);
  EXPECT_EQ(graveyard.mSelectedIndex, 6);
}

TEST_F(GraveyardTest, OnlyReadableEndedGamesOfThisVersionHaveGraves) {
  test::SaveHeaderSpec beta;
  beta.character = 32;
  beta.gameOver = true;
  beta.regionName = "the SUNKEN-halls";
  beta.lastSaved = kGraveNow - 2 * kGraveDay - 10;
  test::SaveHeaderSpec freeBuild = beta;
  freeBuild.mode = GameMode::Freeplay;
  freeBuild.character = 99;  // no such character: the list's first is named
  freeBuild.lastSaved = kGraveNow;
  test::SaveHeaderSpec otherVersion = beta;
  otherVersion.version = 2;
  test::SaveHeaderSpec otherByteOrder = beta;
  otherByteOrder.littleEndian = IsBigEndian();
  test::SaveHeaderSpec alive = beta;
  alive.gameOver = false;

  // Newest file first.
  const std::string betaPath = test::WriteSaveZip(saves, "beta", beta, kGraveNow - 10);
  test::WriteSaveZip(saves, "version", otherVersion, kGraveNow - 20);
  const std::string freePath = test::WriteSaveZip(saves, "free", freeBuild, kGraveNow - 30);
  test::WriteSaveZip(saves, "order", otherByteOrder, kGraveNow - 40);
  test::WriteSaveZipWithoutHeader(saves, "noheader", kGraveNow - 50);
  test::WriteSaveZip(saves, "broken", test::kBadJsonHeader, kGraveNow - 60);
  test::WriteSaveZip(saves, "alive", alive, kGraveNow - 70);

  const gui::Menu& graveyard = openGraveyard();
  EXPECT_EQ(GraveLabels(graveyard),
            (std::vector<std::string>{"Graveyard", "", "Click grave to copy seed.", "",  //
                                      "Dead Bran the Mason", "The Sunken-Halls", "3 days ago", "",
                                      "Dead Tovrin", "Today", "",  //
                                      "", "Back"}));
  // Every header was read while building; the rows wait for nothing.
  for (const SaveFileEntry& entry : scene->mSaveFiles) {
    EXPECT_NE(entry.state, SaveFileState::NotLoaded) << entry.path;
  }
  EXPECT_TRUE(scene->mGraveyardItems.empty());

  const gui::Menu::MenuItem& betaGrave = graveyard.mMenuItems[4];
  EXPECT_EQ(betaGrave.kind, static_cast<int>(Kind::ActionButton));
  EXPECT_EQ(betaGrave.payload, betaPath);
  EXPECT_EQ(betaGrave.groupFirst, 0);
  EXPECT_EQ(betaGrave.groupLast, 2);
  const gui::Menu::MenuItem& freeGrave = graveyard.mMenuItems[8];
  EXPECT_EQ(freeGrave.payload, freePath);
  EXPECT_EQ(freeGrave.groupLast, 1);
  for (int row : {5, 6, 9}) {
    EXPECT_FALSE(graveyard.mMenuItems[static_cast<std::size_t>(row)].selectable) << row;
  }
  // With graves the menu keeps its own default.
  EXPECT_EQ(graveyard.mDefaultIndex, -1);
  EXPECT_EQ(std::count(scene->mAllMenus.begin(), scene->mAllMenus.end(), &graveyard), 1);

  // Shown again without a change, it is the same menu, not built twice.
  scene->openMenu(other, false);
  EXPECT_EQ(&openGraveyard(), &graveyard);
  EXPECT_EQ(graveyard.mMenuItems.size(), 13u);
}

TEST_F(GraveyardTest, DeletingAGraveRebuildsTheGraveyardWithoutIt) {
  test::SaveHeaderSpec ended;
  ended.gameOver = true;
  ended.character = 32;
  test::WriteSaveZip(saves, "first", ended, kGraveNow - 10);
  ended.character = 40;
  const std::string second = test::WriteSaveZip(saves, "second", ended, kGraveNow - 20);

  gui::Menu& graveyard = openGraveyard();
  const int grave = test::MenuIndexOf(graveyard, "Dead Wenna");
  ASSERT_NE(grave, -1);
  graveyard.mDeleteSignal(grave);
  EXPECT_EQ(scene->mDeletePath, second);
  EXPECT_EQ(scene->mDeleteReturnMenu, &graveyard);

  scene->deleteSave();
  EXPECT_FALSE(fs::exists(second));
  const gui::Menu& rebuilt = openGraveyard();
  EXPECT_EQ(test::MenuIndexOf(rebuilt, "Dead Wenna"), -1);
  EXPECT_NE(test::MenuIndexOf(rebuilt, "Dead Bran the Mason"), -1);
  // The old graveyard left the scene's menus.
  const auto isGraveyard = [](const gui::Menu* m) {
    return !m->mMenuItems.empty() && m->mMenuItems[0].label == "Graveyard";
  };
  EXPECT_EQ(std::count_if(scene->mAllMenus.begin(), scene->mAllMenus.end(), isGraveyard), 1);
}

TEST_F(GraveyardTest, ACopiedGraveSeedPlaysExactlyThatSeed) {
  const GameSeed dead = GraveSeed(777);
  test::SaveHeaderSpec spec;
  spec.gameOver = true;
  test::WriteSaveZip(saves, "dead", HeaderWithSeed(spec, dead), kGraveNow - 10);
  scene->mNewGameSeed.number = 5;

  gui::Menu& graveyard = openGraveyard();
  ASSERT_EQ(graveyard.mMenuItems.size(), 10u);
  test::LogCapture log;
  graveyard.mMenuItems[4].action(&graveyard, 4);
  EXPECT_EQ(clipboard.getText(), dead.toString());
  EXPECT_TRUE(log.contains(dead.toString()));
  const std::vector<Notification> notes = gCore->getNotifications();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().text, "Seed copied to clipboard.");

  // Nothing is read until the extras menu is current; then, frame by frame,
  // within a second.
  scene->update(5.0f);
  EXPECT_FALSE(playSeededEnabled());
  scene->openMenu(extras, false);
  scene->update(0.6f);
  EXPECT_FALSE(playSeededEnabled());
  scene->update(0.6f);
  EXPECT_TRUE(playSeededEnabled());
  EXPECT_TRUE(scene->mClipboardSeedValid);

  extras->mMenuItems[static_cast<std::size_t>(scene->mPlaySeededItem)].action(extras, scene->mPlaySeededItem);
  EXPECT_TRUE(scene->mDone);
  EXPECT_EQ(scene->mNextScene, MenuScene::NextScene::NewGame);
  EXPECT_EQ(scene->mNewGameSeed, dead);
}

TEST_F(GraveyardTest, PlainTextDisablesPlaySeededAndMovesTheSelection) {
  clipboard.setText(GraveSeed(31).toString());
  scene->openMenu(extras, false);
  scene->pollClipboard(1.01f);
  ASSERT_TRUE(playSeededEnabled());

  extras->mSelectedIndex = scene->mPlaySeededItem;
  std::vector<int> signalled;
  extras->mSelectionSignal.connect([&signalled](gui::Menu*, int row) { signalled.push_back(row); });
  clipboard.setText("just a shopping list");
  scene->pollClipboard(1.01f);

  EXPECT_FALSE(playSeededEnabled());
  EXPECT_FALSE(scene->mClipboardSeedValid);
  EXPECT_EQ(scene->mClipboardSeed, GameSeed());
  EXPECT_EQ(extras->mSelectedIndex, freeBuildItem);
  EXPECT_EQ(signalled, std::vector<int>{freeBuildItem});

  scene->startSeededGame();
  EXPECT_FALSE(scene->mDone);
}

TEST_F(GraveyardTest, ASeedWhoseFieldsMeanNothingKeepsPlaySeededDisabled) {
  // Texts whose check byte matches: a free-play game of a region type the
  // free-play builder does not make, an unknown mode, a character nobody
  // plays.
  GameSeed freePlay = GraveSeed(31);
  freePlay.mode = GameMode::Freeplay;
  freePlay.freeplayRegionType = 6;
  GameSeed unknownMode = GraveSeed(31);
  unknownMode.mode = static_cast<GameMode>(7);
  GameSeed stranger = GraveSeed(31);
  stranger.character = 9999;
  scene->openMenu(extras, false);
  for (const GameSeed& seed : {freePlay, unknownMode, stranger}) {
    SCOPED_TRACE(seed.unknownField());
    clipboard.setText(GraveSeed(31).toString());
    scene->pollClipboard(1.01f);
    ASSERT_TRUE(playSeededEnabled());
    clipboard.setText(seed.toString());
    scene->pollClipboard(1.01f);
    EXPECT_FALSE(playSeededEnabled());
    EXPECT_FALSE(scene->mClipboardSeedValid);
    scene->startSeededGame();
    EXPECT_FALSE(scene->mDone);
  }
}

TEST_F(GraveyardTest, AClipboardChangeElsewhereIsNoticedBackOnTheExtrasMenu) {
  clipboard.setText(GraveSeed(31).toString());
  scene->openMenu(extras, false);
  scene->pollClipboard(1.01f);
  ASSERT_TRUE(playSeededEnabled());

  scene->openMenu(other, false);
  clipboard.setText("not a seed");
  for (int i = 0; i < 10; ++i) scene->pollClipboard(0.5f);
  EXPECT_TRUE(playSeededEnabled());

  // An unfocused window reads nothing either.
  scene->openMenu(extras, false);
  gCore->windowFocused = false;
  scene->pollClipboard(5.0f);
  EXPECT_TRUE(playSeededEnabled());
  gCore->windowFocused = true;
  scene->pollClipboard(1.01f);
  EXPECT_FALSE(playSeededEnabled());
}

// The in-memory clipboard, counting how often it is read.
class GraveyardCountingClipboard : public platform::Clipboard {
 public:
  std::string getText() override {
    ++reads;
    return text;
  }
  void setText(const std::string& value) override { text = value; }
  std::string text;
  int reads = 0;
};

// Whatever the player last copied is read once a second while the extras
// menu is current and the window has the focus, and a text that is no seed
// costs at most the decompressor's own line per read.
TEST_F(GraveyardTest, TextThatIsNoSeedIsReadOnceASecondOnExtrasAndQuietly) {
  std::string altered = GraveSeed(44).toString();
  altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
  const std::string texts[] = {"just a shopping list", "", "https://example.org/a?b=c",
                               GraveSeed(44).toString().substr(0, 20), altered};
  GraveyardCountingClipboard counting;
  platform::SetClipboard(&counting);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    counting.text = text;
    counting.reads = 0;
    scene->mClipboardPollTime = 0.0f;

    scene->openMenu(other, false);
    for (int i = 0; i < 30; ++i) scene->update(0.1f);
    EXPECT_EQ(counting.reads, 0) << "read away from the extras menu";

    scene->openMenu(extras, false);
    test::LogCapture log;
    for (int i = 0; i < 30; ++i) scene->update(0.1f);
    EXPECT_GE(counting.reads, 2);
    EXPECT_LE(counting.reads, 3);
    EXPECT_LE(static_cast<int>(log.lines().size()), counting.reads);
    EXPECT_FALSE(log.contains("Error creating seed from base64 encoding"));
    EXPECT_FALSE(playSeededEnabled());

    const int read = counting.reads;
    gCore->windowFocused = false;
    for (int i = 0; i < 30; ++i) scene->update(0.1f);
    gCore->windowFocused = true;
    EXPECT_EQ(counting.reads, read) << "read without the focus";
  }
  platform::SetClipboard(&clipboard);
}

// The poll reads the clipboard every second, but a text that is no seed is
// told of once: the same text read again keeps its answer, a new text (or the
// old one back after another) is parsed and warned about anew.
TEST_F(GraveyardTest, TextThatIsNoSeedIsWarnedAboutOncePerText) {
  const std::string warning = "Couldn't uncompress string!";
  scene->openMenu(extras, false);
  test::LogCapture log;
  clipboard.setText("just a shopping list");
  for (int i = 0; i < 10; ++i) scene->pollClipboard(1.01f);
  EXPECT_EQ(log.count(warning), 1);
  EXPECT_FALSE(playSeededEnabled());

  clipboard.setText("another list");
  for (int i = 0; i < 10; ++i) scene->pollClipboard(1.01f);
  EXPECT_EQ(log.count(warning), 2);

  clipboard.setText(GraveSeed(31).toString());
  scene->pollClipboard(1.01f);
  EXPECT_TRUE(playSeededEnabled());
  clipboard.setText("just a shopping list");
  for (int i = 0; i < 3; ++i) scene->pollClipboard(1.01f);
  EXPECT_EQ(log.count(warning), 3);
  EXPECT_FALSE(playSeededEnabled());
  EXPECT_FALSE(scene->mClipboardSeedValid);
  EXPECT_EQ(scene->mClipboardSeed, GameSeed());
}

TEST(FreeBuildTables, OptionTextsGiveCharacterAndWorld) {
  struct CharacterCase {
    const char* text;
    std::uint16_t ids[3];  // for rand() % 3 equal to 0, 1 and 2
    bool warns;
  };
  const std::uint32_t saved = CRandState();
  for (const CharacterCase& c : {CharacterCase{"Tovrin", {0, 0, 0}, false},
                                 CharacterCase{"Human Male", {32, 34, 33}, false},
                                 CharacterCase{"Human Female", {40, 42, 41}, false},
                                 CharacterCase{"human male", {0, 0, 0}, true},  // whole text, case-sensitive
                                 CharacterCase{"", {0, 0, 0}, true}}) {
    for (int pick = 0; pick < 3; ++pick) {
      SeedCRandForPick(pick);
      test::LogCapture log;
      EXPECT_EQ(FreeBuildCharacterId(c.text), c.ids[pick]) << c.text << " " << pick;
      EXPECT_EQ(log.contains(std::string("Unknown character type: ") + c.text), c.warns) << c.text;
    }
  }
  SetCRandState(saved);

  struct WorldCase {
    const char* text;
    int type;
    bool warns;
  };
  for (const WorldCase& c : {WorldCase{"Empty", 27, false}, WorldCase{"Forest", 4, false},
                             WorldCase{"Forest ", 4, true}, WorldCase{"Mountain", 4, true}}) {
    test::LogCapture log;
    EXPECT_EQ(FreeBuildWorldType(c.text), c.type) << c.text;
    EXPECT_EQ(log.contains(std::string("Unknown world type: ") + c.text), c.warns) << c.text;
  }
}

TEST_F(GraveyardTest, FreeBuildKeepsTheSeedNumberAndSetsModeCharacterAndWorld) {
  gui::Menu* freeBuild = new gui::Menu();
  freeBuild->addTitle("Free Build");
  const int character = freeBuild->addOptions("Character", gFreeBuildCharacters, {});
  const int world = freeBuild->addOptions("World", gFreeBuildWorlds, {});
  ASSERT_EQ(character, 1);
  ASSERT_EQ(world, 2);
  freeBuild->setOption(character, 2);
  scene->mFreeBuildMenu = freeBuild;
  scene->mAllMenus.push_back(freeBuild);
  scene->mNewGameSeed.number = 123456;
  GameSeed expected = scene->mNewGameSeed;

  const std::uint32_t saved = CRandState();
  SeedCRandForPick(1);
  scene->startFreeBuild();
  SetCRandState(saved);

  expected.mode = GameMode::Freeplay;
  expected.character = 42;
  expected.freeplayRegionType = 27;
  EXPECT_EQ(scene->mNewGameSeed, expected);
  EXPECT_TRUE(scene->mDone);
  EXPECT_EQ(scene->mNextScene, MenuScene::NextScene::NewGame);
}

}  // namespace
}  // namespace tq
