#pragma once
// tq::SpawnerSystem: the respawn timers of spawners, each standing for a
// world object that keeps one creature alive near it. When its creature is
// killed a spawner waits 10 seconds and tries again. The respawn step makes
// no creature yet: it only finds no place and says so. Main thread only.

#include <string>

#include "tq/system/entity/componentsystem.h"

namespace tq {

class SpawnerSystem final : public ComponentSystem {
 public:
  // Seconds a spawner waits after its creature's death.
  static constexpr double kRespawnDelay = 10.0;

  SpawnerSystem() = default;
  ~SpawnerSystem() override;

  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "spawner system"; }
};

}  // namespace tq
