#pragma once

// The game statistics a test counts: install CountStatistic as the game's
// statistic hook, clear gStatistics in SetUp and read what was counted.

#include <vector>
#include "tq/game/gamestate.h"

namespace tq::test {

inline std::vector<GameStatistic> gStatistics;
inline void CountStatistic(GameStatistic statistic) { gStatistics.push_back(statistic); }

}  // namespace tq::test
