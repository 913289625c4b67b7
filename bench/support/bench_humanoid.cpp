#include "support/bench_humanoid.h"

#include <chrono>

#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/entity/componentsystem.h"
#include "tq/system/gameplay/compositebody.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockdatabase.h"

namespace tq::bench {

namespace {

constexpr const char* kTemplate = "comp/bench_humanoid";

// The fourteen parts the controller looks up, the legs at the root; the
// body parts show the package's human sprites, the rest nothing.
struct PartSprite {
  const char* part;
  const char* map;
};
constexpr PartSprite kParts[] = {
    {"legs", "sprite/human/legs"}, {"tors", "sprite/human/torso"},     {"head", "sprite/human/head"},
    {"larm", "sprite/human/arm_back"}, {"rarm", "sprite/human/arm_front"}, {"rhan", "sprite/human/hand"},
    {"itmr", nullptr},             {"itml", nullptr},                  {"hat", nullptr},
    {"cape", nullptr},             {"capm", nullptr},                  {"swoo", nullptr},
    {"lshl", nullptr},             {"rshl", nullptr},
};

}  // namespace

// Registered once for the process, as a loader registers its records.
bool RegisterBenchHumanoidTemplate() {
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
    record.id = GetResourceID(kTemplate);
    record.classType = &typeid(CompositeSprite);
    record.object = &body;
    record.name = kTemplate;
    return gCore->resources->insert(record);
  }();
  return registered;
}

BenchFloor::BenchFloor() {
  gCore->world = world.world.get();
  const std::uint16_t stone = FindForegroundBlockId("STONE");
  for (int x = 256; x < 512; ++x) {
    for (int y = 256; y < 300; ++y) world.world->setBlock(x, y, Block(stone));
  }
  gCore->physicsSystem->resetWorld();
}

BenchFloor::~BenchFloor() {
  gCore->entitySystem->clear();
  gCore->world = nullptr;
}

EntityID AddBenchHumanoid(sf::Vector2<double> feet) {
  EntitySystem& entities = *gCore->entitySystem;
  const EntityID id = entities.createEntity().id;
  GetEntity(id).name = "humanoid";
  GetEntity(id).position = feet;
  Renderable renderable;
  renderable.depth = 100;
  renderable.bodySize = {1.5f, 4.0f};  // as the humanoid builder gives it
  GetEntity(id).add(renderable);
  {
    CompositeDriver driver;
    BuildCompositeCreature(driver, 100, GetResourceID(kTemplate), id, false, 0.0f);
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

double StepBenchFrame(double dt, std::initializer_list<ComponentSystem*> timed) {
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
