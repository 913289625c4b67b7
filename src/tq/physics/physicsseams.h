#pragma once
// Calls the fixed step makes into systems that arrive later (see
// core_systems.cpp); each does nothing until its owner exists.

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

// The game's walked-distance statistic: one more step of 1.5 blocks.
void IncrementWalkedDistance();

}  // namespace tq
