#pragma once
// A headless core with its systems loaded, a block table of the test's own
// and an empty 3 x 3 world (the centre chunk allocated and cleared), the
// physics system's Box2D world reset over it. The test declares its blocks
// in `blocks`, calls installWorld, places cells, and steps frames as the
// region scene does.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "system/support/core_fixture.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/events.h"
#include "tq/system/eventtype.h"
#include "world/support/installed_world.h"

namespace tq {
class Entity;
class EntitySystem;
class World;
}  // namespace tq

namespace tq::test {

// Reads every event a system streamed since the last call and hands
// each to visit(kind, delay, record), the record read into a buffer of its kind's
// size (so a record of any kind fits).
template <class Visit>
void VisitPostedEvents(EventStreamer& system, Visit&& visit) {
  system.toggleWriteBuffer();
  EventInput& in = system.readInput();
  std::vector<std::uint64_t> buffer;
  while (in.peek() != EventInput::kEnd) {
    const int kind = in.get();
    const int delay = in.get();
    buffer.assign((EventRecordSize(kind) + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t) + 1, 0);
    ReadEventBody(in, static_cast<EventType>(kind), buffer.data());
    visit(kind, delay, static_cast<const void*>(buffer.data()));
  }
  in.clear();
  in.releaseConsumed();
}

// The events of one kind a system streamed since the last call (events of
// other kinds are read and dropped); their delays go to delays when given.
template <class Record>
std::vector<Record> PostedEvents(EventStreamer& system, std::vector<int>* delays = nullptr) {
  std::vector<Record> found;
  VisitPostedEvents(system, [&](int kind, int delay, const void* record) {
    if (kind != Record::kKind) return;
    found.push_back(*static_cast<const Record*>(record));
    if (delays != nullptr) delays->push_back(delay);
  });
  return found;
}

class PhysicsWorldTest : public CoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Resolves the declared blocks, installs them with a fresh world and
  // resets the physics world over it.
  void installWorld();
  // A world cell (global coordinates, inside the centre chunk 256..511).
  void setCell(int x, int y, std::uint16_t foreground, std::uint16_t wall = 0);

  EntitySystem& entities();
  PhysicsSystem& physics();
  Entity& makeEntity(const std::string& name = "entity", sf::Vector2<double> position = {384.0, 384.0});
  // Every registered system's update for phases 0, 1 and 2, then the entity
  // system's own update (removals).
  void frame(double dt);

  InstalledWorld installed;
  MiniBlocks& blocks = installed.blocks;
  std::unique_ptr<World>& world = installed.world;
};

}  // namespace tq::test
