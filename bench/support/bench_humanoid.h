#pragma once
// Humanoids for the controller benchmarks: a fourteen-part body template
// showing the default package's human sprites, a stone floor whose top is
// y = 300 across the centre chunk, and humanoids built like the spawner's.
// Needs the core of CoreWithBlocks.

#include <initializer_list>

#include <SFML/System/Vector2.hpp>

#include "support/bench_world.h"
#include "tq/common/strongalias.h"

namespace tq {
class ComponentSystem;
}

namespace tq::bench {

// Registers the body template once for the process; whether it is there.
bool RegisterBenchHumanoidTemplate();

// The world of the core with the floor; the physics world reset over it.
struct BenchFloor {
  BenchFloor();
  ~BenchFloor();
  BenchFloor(const BenchFloor&) = delete;
  BenchFloor& operator=(const BenchFloor&) = delete;

  BenchWorld world;
};

// A humanoid standing with its feet there, the Humanoid added last.
EntityID AddBenchHumanoid(sf::Vector2<double> feet);

// A frame as the region scene steps it: every registered system for
// phases 0, 1 and 2, then the entity system's removals. The seconds that the
// phase-2 updates of the timed systems took together.
double StepBenchFrame(double dt, std::initializer_list<ComponentSystem*> timed);

}  // namespace tq::bench
