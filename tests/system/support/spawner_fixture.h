#pragma once
// A mob spawner over the physics fixture's 3 x 3 world and a region of the
// test's own. Mobs are plain entities with a Mob (and, on request, a
// Renderable, a Physics, an AIControl or an Animal) made by the spawner's
// builder seam; mob types are records of the test's own.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/mobs/mobspawner_internal.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq::test {

inline GameState SpawnerGameState() {
  GameState state;
  state.running = true;
  state.regionSeed = 4242;
  return state;
}

class SpawnerTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noAIController.emplace(gCore->aiController);
    installWorld();
    world->region = &region;
    SetGameStateSource(&SpawnerGameState);
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
      const auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    SetMobBuilderForTests([this](const MobSpawnRequest& request) { return build(request); });
  }

  void TearDown() override {
    SetMobBuilderForTests(nullptr);
    SetSpawnRequestSourceForTests({});
    SetSpawnPositionForTests(nullptr);
    SetMobInfoLookupForTests(nullptr);
    SetGameStateSource(nullptr);
    if (world) world->region = nullptr;
    PhysicsWorldTest::TearDown();
  }

  ResourceID mobType(const std::string& resource, const std::string& name, float cost, SpawnCategory bank,
                     bool friendly = true) {
    const ResourceID id = GetResourceID(resource);
    MobInfo& info = infos[id];
    info.id = id;
    info.resourceName = resource;
    info.name = name;
    info.cost = cost;
    info.bank = bank;
    info.friendly = friendly;
    return id;
  }

  // The region set up as the spawner sees it.
  void setUpRegion(RegionType type) {
    region.type = type;
    spawner.setupRegion();
  }

  EntityID build(const MobSpawnRequest& request) {
    built.push_back(request);
    if (failBuilds) return InvalidID;
    Entity& e = makeEntity(request.name.empty() ? "creature" : request.name, {request.x, request.y});
    Mob mob(static_cast<std::int32_t>(request.type));
    mob.info = request.mob;
    mob.npcKind = request.variant;
    e.add(mob);
    if (withRenderable) e.add(Renderable());
    if (withPhysics) e.add(Physics());
    if (request.type != MobType::Mob) {
      AIControl ai;
      ai.friendly = friendlyHumanoids;
      e.add(ai);
    } else if (withAnimal) {
      e.add(Animal());
    }
    made.push_back(e.id);
    return e.id;
  }

  // The builder's AIs are bare records, without the humanoid and physics the
  // AI controller demands: it stays out.
  std::optional<WithoutSystem> noAIController;
  Region region;
  MobSpawner spawner;
  std::map<ResourceID, MobInfo> infos;
  std::vector<MobSpawnRequest> built;
  std::vector<EntityID> made;  // by the builder, in order
  bool failBuilds = false;
  bool withRenderable = false;
  bool withPhysics = false;
  bool withAnimal = false;
  bool friendlyHumanoids = false;
};

}  // namespace tq::test
