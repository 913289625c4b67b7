#pragma once
// A three by three world with its fluid and fire managers, as the game's
// loader gives a region generator to fill; owns the program's world chunk
// storage when nobody else has allocated it.

#include <memory>

#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/world.h"

namespace tq::bench {

class BenchWorld {
 public:
  BenchWorld() : mOwnsChunks(gWorldChunks[1 * WorldHeight + 1] == nullptr) {
    if (mOwnsChunks) AllocateWorldChunks();
    world = std::make_unique<World>(WorldWidth, WorldHeight);
  }
  ~BenchWorld() {
    world->region = nullptr;
    world.reset();
    if (mOwnsChunks) FreeWorldChunks();
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  std::unique_ptr<World> world;
  FluidManager fluid;
  FireManager fire;

 private:
  bool mOwnsChunks;
};

}  // namespace tq::bench
