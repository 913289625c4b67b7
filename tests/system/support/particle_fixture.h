#pragma once
// A headless core with its systems loaded, a block table of the test's own
// laid out on this build's block ids (so that the ore, arch and snow ids the
// particle system knows fall on test blocks) and an empty world; the C
// library generator seeded. Emitters run through the core's particle system.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/world/blockdatabase.h"
#include "world/support/installed_world.h"

namespace tq::test {

class ParticleTest : public CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    CSrand(38);
    ResetRandNormal();
    // Every id up to the snow cover is a test block: plain air-like fillers,
    // with the named ones in their places.
    const std::uint16_t last = FindForegroundBlockId("SNOW_COVER");
    for (std::uint16_t id = 1; id <= last; ++id) {
      const std::string key = "b" + std::to_string(id);
      std::string extra = R"("collision": "COLLISION_TYPE_NONE")";
      if (id == 1) extra = R"("collision": "COLLISION_TYPE_FULL")";  // stone
      if (id == 2) extra = R"("collision": "COLLISION_TYPE_FULL", "is_porous": true)";
      if (id == 3) extra = R"("is_meltable": true)";
      if (id == FindForegroundBlockId("GRAYSTONE_ARCH")) extra = R"("collision": "COLLISION_TYPE_FULL")";
      blocks.simple(key, extra);
      blocks.fg(key);
    }
    installed.install();
  }
  void TearDown() override {
    installed.uninstall();
    CoreSystem::shutdown();
  }

  static constexpr std::uint16_t kStone = 1;
  static constexpr std::uint16_t kPorous = 2;
  static constexpr std::uint16_t kMeltable = 3;

  ParticleSystem& ps() { return *gCore->particleSystem; }
  EntitySystem& entities() { return *gCore->entitySystem; }
  World& world() { return *installed.world; }
  void setBlock(int x, int y, std::uint16_t type) { world().setBlock(x, y, Block(type)); }
  void setWall(int x, int y, std::uint16_t type) { world().setBackgroundBlock(x, y, Block(type)); }
  void graphics(int level, bool particles) {
    gCore->graphicsSettings.graphicsLevel = level;
    gCore->graphicsSettings.enableParticles = particles;
  }

  // An emitter entity in view at a position, its Renderable resolved as the
  // render system would.
  Entity& makeEmitter(const ParticleEmitter& emitter, sf::Vector2<double> at = {300.0, 300.0}) {
    Entity& e = entities().createEntity();
    Renderable r;
    r.renderPosition = at;
    r._visible = true;
    e.add(r);
    e.add(emitter);
    return entities().getEntity(e.id);
  }
  // A steady emitter of long-lived, still particles with one colour.
  static ParticleEmitter Steady() {
    ParticleEmitter pe;
    pe.lifeMean = 0.5f;
    pe.sizeStartMean = 0.25f;
    pe.rgbaFunction.push_back({{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f});
    return pe;
  }

  // The events of one kind the particle system posted since the last call.
  template <class Record>
  std::vector<Record> posted() {
    std::vector<Record> found;
    ps().toggleWriteBuffer();
    EventInput& in = ps().readInput();
    std::vector<std::uint64_t> buffer;
    while (in.peek() != EventInput::kEnd) {
      const int kind = in.get();
      in.get();  // delay
      buffer.assign(EventRecordSize(kind) / sizeof(std::uint64_t) + 2, 0);
      ReadEventBody(in, static_cast<EventType>(kind), buffer.data());
      if (kind == Record::kKind) found.push_back(*reinterpret_cast<const Record*>(buffer.data()));
    }
    in.clear();
    in.releaseConsumed();
    return found;
  }

  InstalledWorld installed;
  MiniBlocks& blocks = installed.blocks;
};

}  // namespace tq::test
