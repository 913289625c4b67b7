#pragma once
// What a new game starts from, worked out from its seed alone: its name, the
// time of day it starts at and its regions (planned in normal and test
// games, built by hand in free-play and edit games). The game's set-up and
// the planning tool both call PlanNewGame, so the tool shows exactly the
// regions, seeds and names a seed gives in the game.

#include <string>

#include "tq/game/gameseed.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

struct NewGamePlan {
  std::string name;        // "World " and the seed number, at least four digits
  float worldTime = 0.0f;  // seconds since midnight, 06:00 to 09:00
  // The plan's name is "None" for the games built by hand; their start
  // region is the first.
  PlannedGame game;
};

// Whether a game of the mode is planned (normal and test games, and any
// other mode, which is planned as a normal one) rather than built by hand
// (free-play and edit games); only planned games get a world map.
bool IsPlannedMode(GameMode mode);

// Seeds the cosmetic source with the seed number and draws from the seed's
// random source in the set-up's order (the start time first). A mode other
// than the four warns and is planned as a normal game, whose planner then
// stops on it.
NewGamePlan PlanNewGame(const GameSeed& seed);

}  // namespace tq
