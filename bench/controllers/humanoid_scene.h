#pragma once
// What the controller benchmarks share: a stone floor whose top is y = 300
// across the live chunk, a fourteen-part body template of the default
// package's human sprites, humanoids built like the spawner's, and a frame
// stepped as the region scene steps it with some systems' phase-2 updates
// timed.

#include <chrono>
#include <initializer_list>
#include <typeinfo>

#include "support/bench_world.h"
#include "tq/common/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/spriteresource.h"
#include "tq/system/componentsystem.h"
#include "tq/system/compositebody.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"
#include "tq/system/resourcemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::bench {

inline constexpr const char* kBenchHumanoidTemplate = "comp/bench_humanoid";

// Registered once for the process, as a loader registers its records.
inline bool RegisterHumanoidTemplate() {
  struct PartSprite {
    const char* part;
    const char* map;
  };
  // The parts the humanoid controller looks up, the legs at the root; the
  // body parts show the package's human sprites, the rest nothing.
  static constexpr PartSprite kParts[] = {
      {"legs", "sprite/human/legs"},     {"tors", "sprite/human/torso"},     {"head", "sprite/human/head"},
      {"larm", "sprite/human/arm_back"}, {"rarm", "sprite/human/arm_front"}, {"rhan", "sprite/human/hand"},
      {"itmr", nullptr},                 {"itml", nullptr},                  {"hat", nullptr},
      {"cape", nullptr},                 {"capm", nullptr},                  {"swoo", nullptr},
      {"lshl", nullptr},                 {"rshl", nullptr},
  };
  static CompositeSprite body;
  static const bool registered = [] {
    body.rootIndex = 0;
    for (const PartSprite& p : kParts) {
      CompositeSprite::ChildSprite child;
      child.name = vek::fixed_string<32>(p.part);
      child.hasPart = true;
      if (p.map != nullptr) child.spriteMapId = GetResourceID(p.map);
      child.parentPivot = 0;
      body.parts.push_back(child);
    }
    for (short i = 1; i < static_cast<short>(body.parts.size()); ++i) body.parts[0].children.push_back(i);
    LoadedResource record;
    record.id = GetResourceID(kBenchHumanoidTemplate);
    record.classType = &typeid(CompositeSprite);
    record.object = &body;
    record.name = kBenchHumanoidTemplate;
    return gCore->resources->insert(record);
  }();
  return registered;
}

// A stone floor under the whole live chunk, its top at y = 300.
struct FloorScene {
  BenchWorld world;

  FloorScene() {
    gCore->world = world.world.get();
    const std::uint16_t stone = FindForegroundBlockId("STONE");
    for (int x = 256; x < 512; ++x) {
      for (int y = 256; y < 300; ++y) world.world->setBlock(x, y, Block(stone));
    }
    gCore->physicsSystem->resetWorld();
  }
  ~FloorScene() {
    gCore->entitySystem->clear();
    gCore->world = nullptr;
  }
  FloorScene(const FloorScene&) = delete;
  FloorScene& operator=(const FloorScene&) = delete;
};

// Built like the spawner's humanoids, the Humanoid last of the parts every
// humanoid has; the caller adds its controls after it.
inline EntityID AddBenchHumanoid(sf::Vector2<double> feet, const char* name = "humanoid") {
  EntitySystem& entities = *gCore->entitySystem;
  const EntityID id = entities.createEntity().id;
  GetEntity(id).name = name;
  GetEntity(id).position = feet;
  Renderable renderable;
  renderable.depth = 100;
  renderable.bodySize = {1.5f, 4.0f};
  GetEntity(id).add(renderable);
  {
    CompositeDriver driver;
    BuildCompositeCreature(driver, 100, GetResourceID(kBenchHumanoidTemplate), id, false, 0.0f);
    GetEntity(id).add(driver);
  }
  GetEntity(id).add(WorldObject());
  GetEntity(id).add(Inventory(16, false));
  GetEntity(id).add(Mob(32));
  GetEntity(id).add(Effectable());
  Physics physics;
  physics.kind = PHYSICS_KIND_HUMANOID;
  physics.size = {0.7f, 2.4f};
  physics.walkSpeed = 9.0f;
  GetEntity(id).add(physics);
  GetEntity(id).add(Humanoid());
  return id;
}

// A frame as the region scene steps it; the seconds the phase-2 updates of
// the timed systems took together.
inline double StepFrame(double dt, std::initializer_list<ComponentSystem*> timed) {
  EntitySystem& entities = *gCore->entitySystem;
  double seconds = 0.0;
  for (int phase = 0; phase < 3; ++phase) {
    for (ComponentSystem* system : entities.mSystems) {
      bool isTimed = false;
      for (ComponentSystem* t : timed) isTimed = isTimed || (t == system && phase == 2);
      if (!isTimed) {
        system->update(phase, dt);
        continue;
      }
      const auto t0 = std::chrono::steady_clock::now();
      system->update(phase, dt);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
  }
  entities.update();
  return seconds;
}

}  // namespace tq::bench
