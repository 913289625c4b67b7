#pragma once
// How the launch table's records are made: every launch velocity of the set
// flies a goop projectile through an empty world in the game's physics, and
// the cells it passes at each fixed step become records. The generator tool
// (tools/launchtable) writes them out; the tests run the same flights and
// compare them with the generated data.

#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/controllers/projectilelaunchtable.h"

namespace tq {

// One launch of the set: speed x (cos, sin) of k x 5.625 degrees, each
// component rounded to six significant digits.
struct LaunchVelocity {
  int speed = 0;
  int k = 0;
  sf::Vector2<double> velocity;
};

// The launches the table samples, speed ascending, then k ascending.
std::vector<LaunchVelocity> LaunchTableVelocities();

// Flights stop once the projectile is more than this many whole blocks below
// the launch point, or after kMaxLaunchSteps fixed steps.
constexpr int kLaunchTableDepth = 10;
constexpr int kMaxLaunchSteps = 900;

// Flies every launch of the set in turn from one point of an empty world and
// records the truncated offset after every fixed physics step, then orders
// the records by dx (stable: by launch, then by step within one dx). Needs a
// core with its systems loaded, no region of its own in the world chunks and
// the goop sprite maps in the active sprite loader; clears the centre world
// chunk to fly in it, keeps the cosmetic random sequence and leaves the
// physics system reset over the core's world. Empty when no projectile could
// be made.
std::vector<LaunchRecord> SimulateLaunchTable();

}  // namespace tq
