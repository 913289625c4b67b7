// The "Game Statistics" page: quest status, character, time played, the
// counters and, once the game has ended, a few made-up rows, all drawn from
// a random source seeded with the game's seed, so one game always shows the
// same page for the same counters.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/game/exitstate.h"
#include "tq/game/gameservices.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/settingskeys.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/world/region.h"

namespace tq {

namespace {

using StatisticsRow = std::pair<std::string, std::string>;
using StatisticsText = std::function<std::string()>;

// A made-up row: its label and value are drawn only when the row is kept.
struct StatisticsFunEntry {
  StatisticsText label;
  StatisticsText value;
};

const char* const kLossStyles[] = {"Terrible", "Awful", "Failed", "Dangerous", "Pointless"};
const char* const kCompletionStyles[] = {"Amazing",   "Amusing",   "Brief",      "Crazy",    "Dangerous", "Incredible",
                                         "Lunar",     "Pointless", "Relentless", "Solitary", "Wonderful"};

std::string StatisticsCharacterName(std::uint16_t character) {
  if (gCore == nullptr || gCore->characterManager == nullptr) return std::string();
  const std::vector<PlayableCharacter>& list = gCore->characterManager->characters;
  // The roster is never empty in a real run; without it the row stays blank.
  if (list.empty()) return std::string();
  return FindPlayableCharacter(list, static_cast<std::int16_t>(character)).name;
}

std::string StatisticsTimeText(std::int32_t t, bool ended) {
  if (!ended && t < 60) return std::to_string(t) + " seconds";
  if (!ended && t < 3600) return std::to_string(t / 60) + " minutes";
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, (t % 3600) / 60, t % 60);
  return text;
}

bool SkipMenusSetting() {
  return gCore != nullptr && gCore->settings != nullptr && settings::Get(*gCore->settings, settings::kDebugSkipMenus);
}

// The 18 made-up rows in their fixed order; the generators draw from random.
std::vector<StatisticsFunEntry> StatisticsFunEntries(Random& random) {
  const auto fixed = [](const char* text) { return [text] { return std::string(text); }; };
  const auto oneOf = [&random](std::vector<const char*> words) {
    return [&random, words] { return std::string(random.pick(words)); };
  };
  const auto range = [&random](int lo, int hi) {
    return [&random, lo, hi] { return std::to_string(random.uniformInt(lo, hi)); };
  };
  return {
      {fixed("Timelines Rebooted"), range(1, 5)},
      {oneOf({"Sneezes", "Blinks"}), range(10, 99)},
      {fixed("Digits Of Pi"), fixed("3.14159")},
      {fixed("Eigenvector"), fixed("Up")},
      {fixed("Radiation Received"), oneOf({"Too Much", "Not Enough"})},
      {oneOf({"Itches Scratched", "Migraines", "Toes Stubbed"}), range(10, 99)},
      {oneOf({"Awkward Moments", "Goofs", "Ambiguous Omens", "Coincidences", "Near Deaths"}), range(1, 10)},
      {oneOf({"Spiders Eaten In Sleep", "Failed High Fives", "Eggs Poached"}), range(1, 10)},
      {fixed("Exceptions Handled"), range(1, 10)},
      {fixed("Random Numbers Considered"), range(1000, 9999)},
      {oneOf({"Dogs Appreciated", "Cats Appeased"}), oneOf({"Too Few", "Not Enough"})},
      {oneOf({"Decisions Made", "Nervous Thoughts"}), range(100, 999)},
      {fixed("Evil Twins"), fixed("1")},
      {fixed("Eye Contact Avoided"), fixed("Yes")},
      {oneOf({"Mozzie Bites", "Bee Stings"}), range(1, 10)},
      {oneOf({"Minds Blown", "Intrusive Thoughts", "New Game Ideas", "Daydreams Had"}), range(1, 10)},
      {oneOf({"Time Wasted", "Time Wasted Looking At Stats"}), oneOf({"None", "Some", "Too Much"})},
      {oneOf({"Existential Crises", "Singularities Averted"}), range(1, 5)},
  };
}

}  // namespace

void GameMenu::openStatistics(QuestMenuSource source) {
  mCurrentMenu = nullptr;
  discardPage(mStatisticsMenu);
  mStatisticsSource = source;
  buildStatistics();
  setCurrentMenu(mStatisticsMenu);
}

void GameMenu::buildStatistics() {
  // Without a game the page shows a fresh game's zeros.
  GameProperties none;
  GameServices* const running = game();
  const GameProperties& props = running != nullptr ? running->properties() : none;
  const GameStats& stats = props.stats;

  const std::string character = StatisticsCharacterName(props.seed.character);

  mStatisticsMenu = new gui::Menu();
  mStatisticsMenu->mBackdrop = true;
  mStatisticsMenu->mScrolling = false;
  mStatisticsMenu->mSmall = true;

  Random random(props.seed.number);

  int total = 0;
  int discovered = 0;
  if (running != nullptr) {
    total = running->regionCount();
    for (int i = 0; i < total; ++i) {
      const Region* region = running->region(i);
      if (region != nullptr && region->discovered) ++discovered;
    }
  }

  const bool lost = props.gameOver;
  const bool ended = props.hasEnded;
  const std::string slash = " / ";

  std::vector<StatisticsRow> rows;
  rows.emplace_back("Quest Status", lost ? "Failed" : ended ? "Completed" : "In Progress");
  rows.emplace_back("Character", character);
  rows.emplace_back("Time Played", StatisticsTimeText(stats.totalSecondsPlayed, lost || ended));
  if (lost) {
    rows.emplace_back("Areas Discovered", std::to_string(discovered) + slash + std::to_string(total));
    rows.emplace_back("Style", kLossStyles[random.uniformInt(0, 4)]);
  } else if (ended) {
    rows.emplace_back("Style", kCompletionStyles[random.uniformInt(0, 10)]);
  }
  rows.emplace_back("Mobs Killed", std::to_string(stats.mobsKilled));
  rows.emplace_back("NPCs Murdered", std::to_string(stats.npcsKilled));
  rows.emplace_back("Items Crafted", std::to_string(stats.itemsCrafted));
  rows.emplace_back("Blocks Mined / Placed", std::to_string(stats.blocksMined) + slash + std::to_string(stats.blocksPlaced));

  std::vector<StatisticsRow> extra = {
      {"Distance Travelled", std::to_string(stats.distanceTravelled) + " metres"},
      {"Chests Found", std::to_string(stats.chestsFound)},
      {"Items Broken", std::to_string(stats.itemsBroken)},
      {"Curses Received", std::to_string(stats.cursesReceived)},
      {"Conversations", std::to_string(stats.conversations)},
      {"Bugs Stepped On", std::to_string(stats.bugsSquished)},
      {"Jumps", std::to_string(stats.jumps)},
      {"Food Eaten", std::to_string(stats.foodEaten)},
      {"Potions Quaffed", std::to_string(stats.potionsQuaffed)},
      {"Projectiles Fired", std::to_string(stats.weaponsFired)},
      {"Graves Disturbed", std::to_string(stats.gravesDisturbed)},
  };
  random.shuffle(extra);
  extra.resize(5);

  if (lost || ended) {
    std::vector<StatisticsFunEntry> fun = StatisticsFunEntries(random);
    random.shuffle(fun);
    const int kept = std::min(static_cast<int>(fun.size()), random.uniformInt(2, 4));
    fun.resize(static_cast<std::size_t>(kept));
    random.shuffle(extra);
    for (const StatisticsFunEntry& entry : fun) {
      // The value is drawn before its label.
      std::string value = entry.value();
      std::string label = entry.label();
      extra.emplace_back(std::move(label), std::move(value));
    }
    random.shuffle(extra);
  }
  rows.insert(rows.end(), extra.begin(), extra.end());

  gui::Menu& page = *mStatisticsMenu;
  page.setAnchor(0.5f, 0.5f);
  page.addTitle("Game Statistics");
  for (const StatisticsRow& row : rows) {
    if (row.first.empty()) {
      const bool afterSpacer =
          !page.mMenuItems.empty() && page.mMenuItems.back().kind == static_cast<int>(gui::Menu::ItemKind::Spacer);
      if (!afterSpacer) page.addSpacer();
      continue;
    }
    page.addText(row.first, true);
    page.setValueText(-1, row.second);
  }
  page.addSpacer();

  gui::Menu::Action back;
  switch (mStatisticsSource) {
    case QuestMenuSource::PauseMenu:
      back = showAction(&GameMenu::mMainMenu);
      break;
    case QuestMenuSource::GameOver:
      back = [this](gui::Menu*, int) { mScene.respawnPlayer(ExitState(ExitType::GameOver), false); };
      break;
    case QuestMenuSource::GameComplete:
      // Read now: the page keeps the way back it was built with.
      if (SkipMenusSetting()) {
        back = showAction(&GameMenu::mMainMenu);
      } else {
        back = [this](gui::Menu*, int) { mScene.respawnPlayer(ExitState(ExitType::GameCompleted), false); };
      }
      break;
    case QuestMenuSource::MoonMachine:
      back = [this](gui::Menu* menu, int row) { close(menu, row); };
      break;
  }
  if (back) {
    page.addBackButton("Back", true, std::move(back));
    page.hideLastItem();
  }

  mMenus.push_back(mStatisticsMenu);
}

}  // namespace tq
