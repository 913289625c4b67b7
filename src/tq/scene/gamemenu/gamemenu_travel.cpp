// The pages the region scene opens at moments of play: the world map and
// quick travel between obelisks (or the checkpoint list of a game without a
// map), the respawn confirmation, the respawn page and the game-over page.
// Every one but the confirmation is made anew each time it is opened.

#include "tq/scene/gamemenu/gamemenu.h"

#include <cstring>
#include <string>

#include "tq/common/stringtools.h"
#include "tq/game/exitstate.h"
#include "tq/game/gameservices.h"
#include "tq/gui/richstring.h"
#include "tq/scene/gamemenu/gamemenu_internal.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/events/events.h"
#include "tq/system/overworld/overworld.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr std::size_t kRespawnNameLength = 48;

gui::Menu* NewTravelPage() {
  auto* menu = new gui::Menu();
  menu->setAnchor(0.5f, 0.5f);
  return menu;
}

std::string TravelCheckpointName(const RegionCheckPoint& checkpoint) {
  const char* text = checkpoint.checkpointName;
  return std::string(text, strnlen(text, sizeof checkpoint.checkpointName));
}

// The region being played; null between regions.
Region* PlayedRegion(GameServices* game, int regionIndex) {
  return game != nullptr ? game->region(regionIndex) : nullptr;
}

// The checkpoint the player stands at is not a destination.
bool IsStandingPoint(const Region& region, const RegionCheckPoint& checkpoint, int from, int playedIndex) {
  return region.i == playedIndex && checkpoint.checkpointValue == from;
}

// Activated checkpoints other than the one the player stands at, in every
// region (-1) or in the region of that index.
int CountDestinations(GameServices* game, int from, int region, int playedIndex) {
  if (game == nullptr) return 0;
  int count = 0;
  for (int r = 0; r < game->regionCount(); ++r) {
    const Region* candidate = game->region(r);
    if (candidate == nullptr || (region != -1 && candidate->i != region)) continue;
    for (const RegionCheckPoint& checkpoint : candidate->checkpoints) {
      if (checkpoint.hasName && !IsStandingPoint(*candidate, checkpoint, from, playedIndex)) ++count;
    }
  }
  return count;
}

}  // namespace

// ---- the world map and quick travel ----

void GameMenu::openMap(int from, bool quickTravel, bool fromPauseMenu) {
  mQuickTravelEnabled = quickTravel;
  const gui::Menu::Action back = fromPauseMenu ? showAction(&GameMenu::mMainMenu)
                                                : gui::Menu::Action([this](gui::Menu* menu, int row) { close(menu, row); });

  Overworld* map = CoreWorldMap();
  if (map == nullptr) {
    mCurrentMenu = nullptr;
    discardPage(mTravelListMenu);
    mTravelListMenu = buildTravelList(from, -1, quickTravel);
    mTravelListMenu->mYButtonBack = true;
    mTravelListMenu->addSpacer();
    mTravelListMenu->addBackButton("Back", true, back);
    mMenus.push_back(mTravelListMenu);
    relayoutMenus();
    setCurrentMenu(mTravelListMenu);
    return;
  }

  discardPage(mWorldMapMenu);
  mWorldMapMenu = new gui::Menu();
  if (fromPauseMenu) {
    mWorldMapMenu->addBackButton("Back", true, back);
  } else {
    mWorldMapMenu->addButton("Back", true, back);
  }
  mMenus.push_back(mWorldMapMenu);

  ShowWorldMap(*map);
  if (const Region* played = PlayedRegion(game(), mScene.mRegionIndex)) map->setCurrentRegion(played->i);
  map->refresh();
  map->resetSelection();
  // One handler at most: every opening replaces the last one's.
  map->mSelectionEnabled = quickTravel;
  map->mRegionSelected.disconnect_all_slots();
  if (quickTravel) map->mRegionSelected.connect([this, from](int region) { openRegionTravel(from, region); });

  setCurrentMenu(mWorldMapMenu);
}

gui::Menu* GameMenu::buildTravelList(int from, int region, bool selectable) {
  gui::Menu* menu = NewTravelPage();
  GameServices* const g = game();
  const Region* played = PlayedRegion(g, mScene.mRegionIndex);
  const int playedIndex = played != nullptr ? played->i : -1;

  menu->addTitle("Quick Travel");
  if (CountDestinations(g, from, region, playedIndex) == 0) {
    gui::RichString hint;
    hint.appendHint("Find obelisks to quick travel.", false);
    menu->addText(hint.toMarkup(), false);
    return menu;
  }

  for (int r = 0; r < g->regionCount(); ++r) {
    const Region* candidate = g->region(r);
    if (candidate == nullptr || (region != -1 && candidate->i != region)) continue;
    for (const RegionCheckPoint& checkpoint : candidate->checkpoints) {
      if (!checkpoint.hasName) continue;
      std::string text = TravelCheckpointName(checkpoint);
      if (text.empty()) text = TitleCase(candidate->name);
      if (!selectable || IsStandingPoint(*candidate, checkpoint, from, playedIndex)) {
        menu->addText(text, false);
        continue;
      }
      const int target = candidate->i;
      const int id = checkpoint.checkpointValue;
      menu->addActionButton(text, [this, target, id](gui::Menu*, int) { quickTravelTo(target, id); });
    }
  }
  return menu;
}

void GameMenu::openRegionTravel(int from, int region) {
  if (Overworld* map = CoreWorldMap()) HideWorldMap(*map);
  discardPage(mQuickTravelMenu);

  GameServices* const g = game();
  const Region* played = PlayedRegion(g, mScene.mRegionIndex);
  const int playedIndex = played != nullptr ? played->i : -1;
  if (CountDestinations(g, from, region, playedIndex) > 0) {
    mQuickTravelMenu = buildTravelList(from, region, true);
  } else {
    mQuickTravelMenu = NewTravelPage();
    mQuickTravelMenu->addTitle("Quick Travel");
    const Region* picked = g != nullptr ? g->region(region) : nullptr;
    gui::RichString text;
    if (played != nullptr && region == playedIndex) {
      text.appendHint("No other obelisks found in ", false);
      if (!played->name.empty()) text.appendText(played->name);
      text.appendText(".");
    } else if (picked != nullptr && picked->discovered) {
      text.appendHint("Find an obelisk to travel to ", false);
      text.appendText(picked->name);
      text.appendText(".");
    } else {
      text.appendHint("Find an obelisk to travel here.", true);
    }
    mQuickTravelMenu->addText(text.toMarkup(), false);
  }

  mQuickTravelMenu->addSpacer();
  // Back to the map, still for quick travel.
  mQuickTravelMenu->addBackButton("Back", true, [this, from](gui::Menu*, int) { openMap(from, true, false); });
  mMenus.push_back(mQuickTravelMenu);
  relayoutMenus();
  setCurrentMenu(mQuickTravelMenu);
}

void GameMenu::quickTravelTo(int region, int checkpoint) {
  setCurrentMenu(nullptr);
  ExitState exit(ExitType::QuickTravel);
  exit.targetRegion = region;
  exit.targetCheckpoint = checkpoint;
  mScene.respawnPlayer(exit, true);
}

// ---- giving up ----

void GameMenu::buildRespawnConfirm() {
  mRespawnConfirmMenu = NewTravelPage();
  mRespawnConfirmMenu->addTitle("Respawn");
  mRespawnConfirmMenu->addText("", false);
  mRespawnConfirmMenu->addText("", false);
  mRespawnConfirmMenu->addSpacer();
  mRespawnConfirmMenu->addButton("Yes", false, [this](gui::Menu*, int) { confirmRespawn(); });
  mRespawnConfirmMenu->addButton("No", true, [this](gui::Menu*, int) { returnOrClose(false); });
}

void GameMenu::openRespawnConfirm(bool criticalWound) {
  gui::Menu& page = *mRespawnConfirmMenu;
  page.setLabel(0, criticalWound ? "Warning!" : "Respawn");
  page.setLabel(1, criticalWound ? "You have a critical wound." : "End your life to respawn?");
  page.setLabel(2, criticalWound ? "Really end the game?" : "(You may drop items.)");
  setCurrentMenu(mRespawnConfirmMenu);
}

void GameMenu::confirmRespawn() {
  setCurrentMenu(nullptr);
  mScene.killPlayer();
}

// ---- after a death ----

void GameMenu::openRespawnLocation() {
  mCurrentMenu = nullptr;
  discardPage(mRespawnLocationMenu);

  GameServices* const g = game();
  const Region* start = g != nullptr ? g->startRegion() : nullptr;
  const bool choice = start != nullptr && start != PlayedRegion(g, mScene.mRegionIndex);

  mRespawnLocationMenu = NewTravelPage();
  mRespawnLocationMenu->mFont = 1;
  if (choice) {
    mRespawnLocationMenu->addTitle("Respawn Location");
    mRespawnLocationMenu->addActionButton("Nearby", [this](gui::Menu*, int) { respawn(false); });
    std::string name = start->name.substr(0, kRespawnNameLength);
    if (start->name.size() >= kRespawnNameLength) name += "...";
    mRespawnLocationMenu->addActionButton(name, [this](gui::Menu*, int) { respawn(true); });
  } else {
    mRespawnLocationMenu->addBackButton("Respawn", true, [this](gui::Menu*, int) { respawn(false); });
    mRespawnLocationMenu->hideLastItem();
    mRespawnLocationMenu->mDefaultIndex = 0;
  }
  mMenus.push_back(mRespawnLocationMenu);
  setCurrentMenu(mRespawnLocationMenu);
}

void GameMenu::respawn(bool respawnAtStart) {
  setCurrentMenu(nullptr);
  mScene.endCutscene();
  EvRespawnPlayer record;
  record.failed = false;
  record.tries = 0;
  record.respawnAtStart = respawnAtStart;
  mScene.stream(record, 0);
}

void GameMenu::openGameOver() {
  mCurrentMenu = nullptr;
  discardPage(mGameOverMenu);
  mGameOverMenu = new gui::Menu();
  mGameOverMenu->mFont = 1;
  mGameOverMenu->setAnchor(0.5f, 0.0f);
  mGameOverMenu->addBackButton("Back", true, [this](gui::Menu*, int) { leaveGameOver(); });
  mGameOverMenu->hideLastItem();
  mGameOverMenu->mDefaultIndex = 0;
  mMenus.push_back(mGameOverMenu);
  setCurrentMenu(mGameOverMenu);
}

void GameMenu::leaveGameOver() {
  setCurrentMenu(nullptr);
  mScene.endCutscene();
}

}  // namespace tq
