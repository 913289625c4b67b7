#pragma once
// The kinds of challenge the planner puts into regions: a swarm of one kind of
// small creature, angry villagers, explorers with their crates or the
// nameless.

#include <string>

namespace tq {

enum class InfestationType : int {
  None = 0,
  Grasshoppers = 1,
  Frogs = 2,
  Bugs = 3,
  Spiders = 4,
  GreenSpiders = 5,
  Moths = 6,
  Grots = 7,
  DarkMoths = 8,
  Bats = 9,
  SpikySnails = 10,
  IceFlies = 11,
  AngryNPCs = 12,
  Explorers = 13,
  Nameless = 14,
};

// "Infestation Spiders", "Mob Explorers" ...; "Unknown(" + the number + ")"
// for values without a name.
std::string InfestationTypeName(int kind);
inline std::string InfestationTypeName(InfestationType kind) { return InfestationTypeName(static_cast<int>(kind)); }

}  // namespace tq
