// Creating world objects from generator records.             (not built yet)
// Creates nothing until the entity factories arrive (tests may watch the
// records through the hook); listed in core_systems.cpp with the other calls
// not built yet.

#include "tq/generator/worldobjectpopulation.h"

#include <utility>

namespace tq {

namespace {

WorldObjectPopulationHook& Hook() {
  static WorldObjectPopulationHook hook;
  return hook;
}

}  // namespace

void SetWorldObjectPopulationHookForTests(WorldObjectPopulationHook hook) { Hook() = std::move(hook); }

void PopulateWorldWithWorldObjects(Random& /*random*/, EventStreamer* /*streamer*/, const Region& /*region*/,
                                   World& /*world*/, const std::vector<WorldObjectInfo>& objects) {
  if (Hook()) Hook()(objects);
}

}  // namespace tq
