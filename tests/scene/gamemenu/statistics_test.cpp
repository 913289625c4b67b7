// The "Game Statistics" page: its rows for a running, lost and completed
// game, the rows a seed fixes, the way back for each place it is opened
// from, and its rebuilding.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/gamemenu_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/game/exitstate.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/input/inputaction.h"

namespace tq::test {
namespace {

using StatisticsRows = std::vector<std::pair<std::string, std::string>>;

const std::set<std::string> kStatisticsExtraLabels = {
    "Distance Travelled", "Chests Found", "Items Broken",   "Curses Received",   "Conversations",   "Bugs Stepped On",
    "Jumps",              "Food Eaten",   "Potions Quaffed", "Projectiles Fired", "Graves Disturbed"};
const std::set<std::string> kStatisticsLossStyles = {"Terrible", "Awful", "Failed", "Dangerous", "Pointless"};
const std::set<std::string> kStatisticsCompletionStyles = {"Amazing",  "Amusing",    "Brief",    "Crazy",
                                                           "Dangerous", "Incredible", "Lunar",    "Pointless",
                                                           "Relentless", "Solitary",  "Wonderful"};
const std::set<std::string> kStatisticsFunLabels = {
    "Timelines Rebooted", "Sneezes", "Blinks", "Digits Of Pi", "Eigenvector", "Radiation Received",
    "Itches Scratched", "Migraines", "Toes Stubbed", "Awkward Moments", "Goofs", "Ambiguous Omens",
    "Coincidences", "Near Deaths", "Spiders Eaten In Sleep", "Failed High Fives", "Eggs Poached",
    "Exceptions Handled", "Random Numbers Considered", "Dogs Appreciated", "Cats Appeased", "Decisions Made",
    "Nervous Thoughts", "Evil Twins", "Eye Contact Avoided", "Mozzie Bites", "Bee Stings", "Minds Blown",
    "Intrusive Thoughts", "New Game Ideas", "Daydreams Had", "Time Wasted", "Time Wasted Looking At Stats",
    "Existential Crises", "Singularities Averted"};

class StatisticsTest : public GameMenuTest {
 protected:
  void SetUp() override {
    GameMenuTest::SetUp();
    ASSERT_NE(gCore->characterManager, nullptr);
    savedCharacters = gCore->characterManager->characters;
    std::vector<PlayableCharacter>& list = gCore->characterManager->characters;
    list.clear();
    for (const auto& [id, name] : std::vector<std::pair<int, std::string>>{{3, "Ada"}, {7, "Bram"}}) {
      PlayableCharacter record;
      record.id = static_cast<std::int16_t>(id);
      record.name = name;
      list.push_back(record);
    }
    game.props.seed.character = 7;
    game.props.seed.number = 12345;
    GameStats& stats = game.props.stats;
    stats.mobsKilled = 11;
    stats.npcsKilled = -2;
    stats.itemsCrafted = 5;
    stats.blocksMined = 400;
    stats.blocksPlaced = 90;
    stats.distanceTravelled = 1234;
    stats.chestsFound = 6;
    stats.itemsBroken = 2;
    stats.cursesReceived = 1;
    stats.conversations = 8;
    stats.bugsSquished = 3;
    stats.jumps = 700;
    stats.foodEaten = 12;
    stats.potionsQuaffed = 4;
    stats.weaponsFired = 55;
    stats.gravesDisturbed = 9;
    game.addRegion(RegionType::Town, 1).discovered = true;
    game.addRegion(RegionType::Town, 2);
    game.addRegion(RegionType::Town, 3).discovered = true;
    build();
  }

  void TearDown() override {
    if (gCore != nullptr && gCore->characterManager != nullptr) gCore->characterManager->characters = savedCharacters;
    if (gCore != nullptr && gCore->settings != nullptr) gCore->settings->set("debug_skip_menus", false);
    GameMenuTest::TearDown();
  }

  gui::Menu& page() { return *menu().mStatisticsMenu; }

  // The (label, value) rows of the page opened from the source.
  StatisticsRows open(QuestMenuSource source = QuestMenuSource::PauseMenu) {
    menu().openStatistics(source);
    StatisticsRows out;
    for (const gui::Menu::MenuItem& item : page().mMenuItems) {
      if (item.kind == static_cast<int>(gui::Menu::ItemKind::Text)) out.emplace_back(item.label, item.valueText);
    }
    return out;
  }

  static std::string valueOf(const StatisticsRows& rows, const std::string& label) {
    for (const auto& row : rows) {
      if (row.first == label) return row.second;
    }
    ADD_FAILURE() << "No row " << label;
    return {};
  }

  static bool hasRow(const StatisticsRows& rows, const std::string& label) {
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first == label; });
  }

  // Presses the menu-exit action and lets the deferred back action run.
  void pressBack() {
    gui::Menu& shown = page();
    shown.handleInput(IA_MENU);
    shown.update(0.3f);
  }

  std::vector<PlayableCharacter> savedCharacters;
};

TEST_F(StatisticsTest, TimePlayedTexts) {
  struct Case {
    int seconds;
    bool gameOver;
    bool hasEnded;
    const char* text;
  };
  const Case cases[] = {
      {0, false, false, "0 seconds"},    {59, false, false, "59 seconds"}, {60, false, false, "1 minutes"},
      {3599, false, false, "59 minutes"}, {3600, false, false, "01:00:00"}, {3725, false, false, "01:02:05"},
      {59, true, false, "00:00:59"},     {59, false, true, "00:00:59"},    {360000, false, true, "100:00:00"},
  };
  for (const Case& c : cases) {
    game.props.stats.totalSecondsPlayed = c.seconds;
    game.props.gameOver = c.gameOver;
    game.props.hasEnded = c.hasEnded;
    EXPECT_EQ(valueOf(open(), "Time Played"), c.text)
        << c.seconds << " s, lost " << c.gameOver << ", ended " << c.hasEnded;
  }
}

TEST_F(StatisticsTest, RunningGameShowsTheFixedRowsAndFiveExtras) {
  const StatisticsRows rows = open();
  ASSERT_EQ(rows.size(), 12u);
  const StatisticsRows head(rows.begin(), rows.begin() + 7);
  EXPECT_EQ(head, (StatisticsRows{{"Quest Status", "In Progress"},
                                  {"Character", "Bram"},
                                  {"Time Played", "0 seconds"},
                                  {"Mobs Killed", "11"},
                                  {"NPCs Murdered", "-2"},
                                  {"Items Crafted", "5"},
                                  {"Blocks Mined / Placed", "400 / 90"}}));
  std::set<std::string> extras;
  for (auto it = rows.begin() + 7; it != rows.end(); ++it) {
    EXPECT_EQ(kStatisticsExtraLabels.count(it->first), 1u) << it->first;
    extras.insert(it->first);
  }
  EXPECT_EQ(extras.size(), 5u);

  // Title first; a spacer, then the back entry last.
  gui::Menu& shown = page();
  EXPECT_EQ(menu().mCurrentMenu, &shown);
  EXPECT_EQ(shown.mMenuItems.front().kind, static_cast<int>(gui::Menu::ItemKind::Title));
  EXPECT_EQ(shown.mMenuItems.front().label, "Game Statistics");
  const auto& spacer = shown.mMenuItems[shown.mMenuItems.size() - 2];
  EXPECT_EQ(spacer.kind, static_cast<int>(gui::Menu::ItemKind::Spacer));
  EXPECT_TRUE(shown.mBackdrop);
  EXPECT_FALSE(shown.mScrolling);
  EXPECT_TRUE(shown.mSmall);
  EXPECT_EQ(shown.mAnchor, sf::Vector2f(0.5f, 0.5f));
}

TEST_F(StatisticsTest, EndedGamesAddStyleAndFunRows) {
  struct Case {
    bool gameOver;
    bool hasEnded;
    const char* status;
    bool areas;
    const std::set<std::string>* styles;
  };
  const Case cases[] = {
      {true, false, "Failed", true, &kStatisticsLossStyles},
      {false, true, "Completed", false, &kStatisticsCompletionStyles},
      // Both flags: treated as lost.
      {true, true, "Failed", true, &kStatisticsLossStyles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status + std::string(c.hasEnded ? " (ended)" : ""));
    game.props.gameOver = c.gameOver;
    game.props.hasEnded = c.hasEnded;
    const StatisticsRows rows = open();
    EXPECT_EQ(valueOf(rows, "Quest Status"), c.status);
    EXPECT_EQ(hasRow(rows, "Areas Discovered"), c.areas);
    if (c.areas) {
      EXPECT_EQ(valueOf(rows, "Areas Discovered"), "2 / 3");
    }
    EXPECT_EQ(c.styles->count(valueOf(rows, "Style")), 1u) << valueOf(rows, "Style");

    const std::size_t fixedRows = c.areas ? 9u : 8u;
    ASSERT_GE(rows.size(), fixedRows + 5 + 2);
    ASSERT_LE(rows.size(), fixedRows + 5 + 4);
    int extras = 0;
    int fun = 0;
    for (std::size_t i = fixedRows; i < rows.size(); ++i) {
      if (kStatisticsExtraLabels.count(rows[i].first) != 0) ++extras;
      if (kStatisticsFunLabels.count(rows[i].first) != 0) ++fun;
    }
    EXPECT_EQ(extras, 5);
    EXPECT_EQ(fun, static_cast<int>(rows.size() - fixedRows) - 5);
  }
}

// Recorded once: a change here means a game no longer shows the page it
// showed before for the same seed and counters.
TEST_F(StatisticsTest, SeedsGiveTheirRecordedRows) {
  game.props.stats.totalSecondsPlayed = 3725;
  game.props.hasEnded = true;
  game.props.seed.number = 12345;
  EXPECT_EQ(open(), (StatisticsRows{{"Quest Status", "Completed"},
                                   {"Character", "Bram"},
                                   {"Time Played", "01:02:05"},
                                   {"Style", "Wonderful"},
                                   {"Mobs Killed", "11"},
                                   {"NPCs Murdered", "-2"},
                                   {"Items Crafted", "5"},
                                   {"Blocks Mined / Placed", "400 / 90"},
                                   {"Items Broken", "2"},
                                   {"Eggs Poached", "3"},
                                   {"Itches Scratched", "50"},
                                   {"Evil Twins", "1"},
                                   {"Distance Travelled", "1234 metres"},
                                   {"Eye Contact Avoided", "Yes"},
                                   {"Bugs Stepped On", "3"},
                                   {"Chests Found", "6"},
                                   {"Jumps", "700"}}));

  game.props.hasEnded = false;
  game.props.gameOver = true;
  game.props.seed.number = 987654321;
  EXPECT_EQ(open(), (StatisticsRows{{"Quest Status", "Failed"},
                                   {"Character", "Bram"},
                                   {"Time Played", "01:02:05"},
                                   {"Areas Discovered", "2 / 3"},
                                   {"Style", "Failed"},
                                   {"Mobs Killed", "11"},
                                   {"NPCs Murdered", "-2"},
                                   {"Items Crafted", "5"},
                                   {"Blocks Mined / Placed", "400 / 90"},
                                   {"Bugs Stepped On", "3"},
                                   {"Chests Found", "6"},
                                   {"Goofs", "5"},
                                   {"Distance Travelled", "1234 metres"},
                                   {"Sneezes", "95"},
                                   {"Conversations", "8"},
                                   {"Time Wasted", "None"},
                                   {"Digits Of Pi", "3.14159"},
                                   {"Projectiles Fired", "55"}}));
}

TEST_F(StatisticsTest, ReopeningRebuildsTheSamePage) {
  game.props.gameOver = true;
  const StatisticsRows first = open();
  gui::Menu* const old = menu().mStatisticsMenu;
  const StatisticsRows second = open(QuestMenuSource::GameOver);
  EXPECT_EQ(first, second);

  gui::Menu* const now = menu().mStatisticsMenu;
  const std::vector<gui::Menu*>& pages = menu().mMenus;
  EXPECT_EQ(std::count(pages.begin(), pages.end(), now), 1);
  if (now != old) {
    EXPECT_EQ(std::count(pages.begin(), pages.end(), old), 0);
  }
  EXPECT_EQ(menu().mStatisticsSource, QuestMenuSource::GameOver);
  EXPECT_EQ(menu().mCurrentMenu, now);
}

TEST_F(StatisticsTest, BackEntryRunsTheSourcesWayOut) {
  struct Case {
    const char* name;
    QuestMenuSource source;
    bool skipMenus;
    std::vector<ExitType> exits;
    bool toMainPage;
    bool closed;
  };
  const Case cases[] = {
      {"pause menu", QuestMenuSource::PauseMenu, false, {}, true, false},
      {"game over", QuestMenuSource::GameOver, false, {ExitType::GameOver}, false, false},
      {"completed", QuestMenuSource::GameComplete, false, {ExitType::GameCompleted}, false, false},
      {"completed, skip menus", QuestMenuSource::GameComplete, true, {}, true, false},
      {"moon machine", QuestMenuSource::MoonMachine, false, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.exits.clear();
    gCore->settings->set("debug_skip_menus", c.skipMenus);
    open(c.source);
    gui::Menu* const statistics = menu().mStatisticsMenu;
    const gui::Menu::MenuItem& back = statistics->mMenuItems.back();
    EXPECT_EQ(back.label, "Back");
    EXPECT_TRUE(back.isBackTarget);
    EXPECT_FALSE(back.shown);  // the mouse neither sees nor reaches it

    pressBack();
    std::vector<ExitType> exits;
    for (const ExitState& exit : game.exits) {
      exits.push_back(exit.type);
      EXPECT_EQ(exit.targetRegion, -1);
      EXPECT_EQ(exit.targetCheckpoint, -1);
    }
    // Handed to the game at once: leaving after the end has no fade.
    EXPECT_EQ(exits, c.exits);
    gui::Menu* const expected = c.toMainPage ? menu().mMainMenu : c.closed ? nullptr : statistics;
    EXPECT_EQ(menu().mCurrentMenu, expected);
  }
}

TEST_F(StatisticsTest, SkipMenusIsReadWhenThePageIsBuilt) {
  gCore->settings->set("debug_skip_menus", true);
  open(QuestMenuSource::GameComplete);
  gCore->settings->set("debug_skip_menus", false);
  pressBack();
  EXPECT_TRUE(game.exits.empty());
  EXPECT_EQ(menu().mCurrentMenu, menu().mMainMenu);

  open(QuestMenuSource::GameComplete);
  gCore->settings->set("debug_skip_menus", true);
  pressBack();
  ASSERT_EQ(game.exits.size(), 1u);
  EXPECT_EQ(game.exits[0].type, ExitType::GameCompleted);
}

TEST_F(StatisticsTest, UnknownSourceHasNoBackEntry) {
  open(static_cast<QuestMenuSource>(7));
  const gui::Menu::MenuItem& last = page().mMenuItems.back();
  EXPECT_EQ(last.kind, static_cast<int>(gui::Menu::ItemKind::Spacer));
  EXPECT_TRUE(last.shown);
  pressBack();
  EXPECT_TRUE(game.exits.empty());
  EXPECT_EQ(menu().mCurrentMenu, &page());
}

TEST_F(StatisticsTest, WithoutCharactersOrGameThePageStillBuilds) {
  gCore->characterManager->characters.clear();
  EXPECT_EQ(valueOf(open(), "Character"), "");

  // A character id the roster lacks shows the first character.
  PlayableCharacter first;
  first.id = 3;
  first.name = "Ada";
  gCore->characterManager->characters = {first};
  EXPECT_EQ(valueOf(open(), "Character"), "Ada");

  scene->mGame = nullptr;
  const StatisticsRows rows = open();
  EXPECT_EQ(rows.size(), 12u);
  EXPECT_EQ(valueOf(rows, "Quest Status"), "In Progress");
  EXPECT_EQ(valueOf(rows, "Mobs Killed"), "0");
  scene->mGame = &game;
}

TEST_F(StatisticsTest, PageMissingFromTheOwnedPagesIsFatal) {
  const auto reopenLost = [this] {
    std::vector<gui::Menu*>& pages = menu().mMenus;
    pages.erase(std::find(pages.begin(), pages.end(), menu().mStatisticsMenu));
    try {
      menu().openStatistics(QuestMenuSource::PauseMenu);
    } catch (const std::runtime_error&) {
      std::abort();
    }
  };
  EXPECT_DEATH(reopenLost(), "Check failed: \\(it != mMenus.end\\(\\)\\)");
}

}  // namespace
}  // namespace tq::test
