// Sensors, submerging and status effects over the recording scene:
// moonstones and their floating checkpoint, lighting checkpoints and the
// lock, pressure plates, splashes, the per-fluid flags (only five fluids
// have a place), the underwater sound, and the status-effect bookkeeping.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scene/support/inventory_host.h"
#include "support/test_resources.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/status.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsparticles.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

using Texts = std::vector<std::string>;

// The plain factory that also writes down the world objects it is asked for.
class ObjectFactory : public PlainItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& info) override {
    objects.push_back(GetResourceName(info.type) + " " + std::to_string(info.x) + " " + std::to_string(info.y));
    return EntityID();
  }
  Texts objects;
};

Texts gProgress;
std::vector<double> gSaves;

class SensorEventsTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    SetItemFactoryForTests(&objects);
    gProgress.clear();
    gSaves.clear();
    SetGameProgressHookForTests([](const std::string& call) { gProgress.push_back(call); });
    SetRequestGameSaveForTests([](double delay) { gSaves.push_back(delay); });
    SetSoundHookForTests([this](int sfx, double x, double y, float volume) {
      sounds.push_back(std::to_string(sfx) + " " + std::to_string(static_cast<int>(x)) + " " +
                       std::to_string(static_cast<int>(y)) + " " + std::to_string(volume).substr(0, 4));
    });
    SetSoundCallHookForTests([this](const std::string& call) { sounds.push_back(call); });
    SetCreateAreaEmitterForTests([this](int layer, float duration, sf::Vector2<double> pos, float w, float h) {
      emitters.push_back(std::to_string(layer) + " " + std::to_string(duration).substr(0, 3) + " " +
                         std::to_string(static_cast<int>(pos.x)) + " " + std::to_string(static_cast<int>(pos.y)) +
                         " " + std::to_string(w).substr(0, 3) + " " + std::to_string(h).substr(0, 3));
      return EntityID();
    });
    gCore->renderer->mViewRect = {280, 340, 60, 60};
    Entity& p = makeHolder(38, 8, true, 1);
    p.position = {300.5, 310.0};
    p.get<Renderable>().depth = 40;
    player = p.id;
    setPlayer(player);
  }
  void TearDown() override {
    SetCreateAreaEmitterForTests(nullptr);
    SetSoundCallHookForTests(nullptr);
    SetRequestGameSaveForTests(nullptr);
    SetGameProgressHookForTests(nullptr);
    InventoryHandlerTest::TearDown();
  }

  Entity& entity(EntityID id) { return gCore->entitySystem->getEntity(id); }
  bool alive(EntityID id) { return gCore->entitySystem->has(id); }

  // A world object of a registered type with a sensor.
  EntityID sensorObject(const std::string& type, sf::Vector2<double> at = {305.5, 312.0}) {
    Entity& e = makeEntity(type, at);
    WorldObject wo;
    wo.type = GetResourceID(type);
    e.add(wo);
    return e.id;
  }
  WOInfo& registerType(const std::string& name) {
    WOInfo& info = types[name];
    info.id = GetResourceID(name);
    info.resourceName = name;
    EXPECT_TRUE(RegisterTestResource(info.id, name, info));
    return info;
  }
  void trigger(EntityID sensor, EntityID who, bool entered, int count = 1) {
    EvSensorTriggered ev;
    ev.sensor = sensor;
    ev.trigger = who;
    ev.entered = entered;
    ev.numTriggers = count;
    handle(ev);
  }

  ObjectFactory objects;
  std::map<std::string, WOInfo> types;
  Texts emitters;
  EntityID player;
};

// ---- SensorTriggered: moonstones ----

TEST_F(SensorEventsTest, ThePlayerTakesAMoonstoneWithAFloatingCheckpointToFollow) {
  WOInfo& pyre = registerType("wo/moonstone_test_pyre");
  pyre.isMoonstone = true;
  pyre.moonstoneType = MoonstoneType::Pyre;
  const EntityID stone = sensorObject("wo/moonstone_test_pyre");

  // Someone else's touch is only told on.
  const EntityID vole = makeEntity("vole").id;
  trigger(stone, vole, true);
  EXPECT_TRUE(alive(stone));
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(takeSeenKinds(), Texts({"SensorTriggered"}));

  trigger(stone, player, true);
  EXPECT_FALSE(alive(stone));
  EXPECT_EQ(gProgress, Texts({"moonstone 3"}));
  ASSERT_EQ(objects.made.size(), 1u);
  EXPECT_EQ(entity(objects.made[0]).get<Item>().itemInfoId, GetResourceID("item/moonstone_pyre"));
  EXPECT_TRUE(host.state.mSlowMotion);
  EXPECT_EQ(host.state.mSlowMotionFactor, 0.2);
  EXPECT_EQ(host.state.mSlowMotionPhase, 0);
  EXPECT_EQ(host.calls, Texts({"shakeCamera 0.5 0.01", "addDelayedAction 2"}));
  // The shock crackles where the stone lay.
  int shock = 0;
  for (ParticleEmitter& pe : entities().getComponentArray<ParticleEmitter>()) {
    if (entity(pe.entityId).position == sf::Vector2<double>(305.5, 312.0)) ++shock;
  }
  EXPECT_EQ(shock, 2);
  EXPECT_EQ(sounds, Texts({"113 0 0 1.00"}));
  EXPECT_TRUE(achieved(354));
  EXPECT_TRUE(achieved(22));
  EXPECT_EQ(takeSeenKinds(), Texts({"SensorTriggered"}));

  host.runDelayedActions(2.5);
  EXPECT_EQ(emitters, Texts({"41 2.0 305 312 3.0 3.0"}));
  EXPECT_EQ(objects.objects, Texts({"wo/checkpoint_floating 305 312"}));
}

TEST_F(SensorEventsTest, MoonstonesLeaveNoCheckpointInRegionsOfTypeTwoAndIgnoreLeaving) {
  WOInfo& pale = registerType("wo/moonstone_test_pale");
  pale.isMoonstone = true;
  pale.moonstoneType = MoonstoneType::Pale;
  const EntityID stone = sensorObject("wo/moonstone_test_pale");
  trigger(stone, player, false, 0);
  EXPECT_TRUE(alive(stone));
  EXPECT_TRUE(gProgress.empty());

  host.state.mRegionType = 2;
  trigger(stone, player, true);
  EXPECT_EQ(gProgress, Texts({"moonstone 1"}));
  EXPECT_EQ(host.calls, Texts({"shakeCamera 0.5 0.01"}));
  EXPECT_TRUE(achieved(354));
}

// ---- SensorTriggered: checkpoints ----

TEST_F(SensorEventsTest, EnteringAnUnlitCheckpointLightsAndSavesUnlessLocked) {
  registerType("wo/checkpoint_test");
  struct Case {
    const char* what;
    bool entered;
    bool lit;
    bool inventory;
    bool lock;
    bool lights;
  };
  const std::vector<Case> cases = {
      {"lights", true, false, false, false, true},  {"leaving", false, false, false, false, false},
      {"lit", true, true, false, false, false},     {"slotted", true, false, true, false, false},
      {"locked", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EntityID checkpoint = sensorObject("wo/checkpoint_test");
    Interactive interactive;
    interactive.kind = static_cast<int>(InteractiveType::Checkpoint);
    interactive.activated = c.lit;
    interactive.checkpointId = 7;
    Entity& light = makeEntity("light");
    light.add(Renderable());
    light.disable<Renderable>();
    interactive.linked = light.id;
    entity(checkpoint).add(interactive);
    entity(checkpoint).add(Renderable());
    if (c.inventory) entity(checkpoint).add(Inventory(4, false));
    host.state.mCheckpointLock = c.lock;
    host.state.mSlowMotion = false;
    host.calls.clear();
    gProgress.clear();
    gSaves.clear();
    gCore->savingIndicatorTime = 0.0f;

    trigger(checkpoint, player, c.entered);
    EXPECT_EQ(entity(checkpoint).get<Interactive>().activated, c.lit || c.lights);
    EXPECT_EQ(entity(light.id).get<Renderable>().enabled, c.lights);
    EXPECT_EQ(host.state.mSlowMotion, c.lights);
    EXPECT_EQ(gProgress, c.lights ? Texts({"markSavedItems 7", "savingAllowed"}) : Texts());
    EXPECT_EQ(gSaves, c.lights ? std::vector<double>({0.5}) : std::vector<double>());
    EXPECT_EQ(gCore->savingIndicatorTime, c.lights ? 1.0f : 0.0f);
    EXPECT_EQ(host.calls, c.lights ? Texts({"addDelayedAction 1"}) : Texts());
    EXPECT_EQ(takeSeenKinds(), Texts({"SensorTriggered"}));
    host.runDelayedActions(1.5);
    EXPECT_FALSE(host.state.mSlowMotion);
  }
}

// ---- SensorTriggered: pressure plates ----

TEST_F(SensorEventsTest, APlateGoesDownForTheFirstFootAndUpAfterTheLast) {
  registerType("wo/plate_test");
  const EntityID door = makeEntity("door").id;
  const EntityID plate = sensorObject("wo/plate_test");
  entity(plate).get<WorldObject>().sensorNotifiesEntity = true;
  entity(plate).get<WorldObject>().sensorEntity = door;
  const EntityID vole = makeEntity("vole").id;
  struct Case {
    bool entered;
    int count;
    bool activates;
    bool clicks;
  };
  const Case cases[] = {
      {true, 1, true, true},   {true, 2, false, false},  // already pressed
      {false, 1, false, false},                          // someone still stands on it
      {false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entered) + " " + std::to_string(c.count));
    sounds.clear();
    trigger(plate, vole, c.entered, c.count);
    const auto activations = posted<EvActivateWorldObject>();
    ASSERT_EQ(activations.size(), c.activates ? 1u : 0u);
    if (c.activates) {
      EXPECT_EQ(activations[0].who, plate);
      EXPECT_EQ(activations[0].what, door);
      EXPECT_FALSE(activations[0].forceOpen);
    }
    EXPECT_EQ(sounds, c.clicks ? Texts({"65 305 312 0.50"}) : Texts());
    EXPECT_EQ(takeSeenKinds(), Texts({"SensorTriggered"}));
  }
}

// ---- SubmergeEntity ----

class SubmergeEventsTest : public SensorEventsTest {
 protected:
  void SetUp() override {
    SensorEventsTest::SetUp();
    gCore->graphicsSettings.graphicsLevel = 2;
    gCore->graphicsSettings.enableParticles = false;
    Entity& e = makeEntity("diver", {300.5, 310.0});
    e.add(Effectable());
    e.add(Physics());
    diver = e.id;
  }
  void submerge(EntityID who, bool full, bool head, bool first, int fluid = 0) {
    EvSubmergeEntity ev;
    ev.entity = who;
    ev.full = full;
    ev.head = head;
    ev.firstEntry = first;
    ev.fluidType = static_cast<Fluid>(fluid);
    handle(ev);
  }
  Effectable& effectable() { return entity(diver).get<Effectable>(); }

  EntityID diver;
};

TEST_F(SubmergeEventsTest, FlagsAreKeptPerFluidAndOnlyForTheFiveFluids) {
  submerge(diver, true, false, false, 2);
  EXPECT_TRUE(effectable().submerged[2].full);
  EXPECT_FALSE(effectable().submerged[2].head);
  EXPECT_EQ(host.calls, Texts({"updateFluidEffects ID(" + std::to_string(diver.value) + ")"}));
  EXPECT_EQ(takeSeenKinds(), Texts({"SubmergeEntity"}));

  // A sixth fluid has no entry: nothing past the table is written.
  for (int fluid : {5, 6, 255}) {
    submerge(diver, true, true, false, fluid);
    EXPECT_FALSE(effectable().waterBreathing);
    EXPECT_FALSE(effectable().blind);
    EXPECT_EQ(takeSeenKinds(), Texts({"SubmergeEntity"}));
  }
  EXPECT_TRUE(effectable().submerged[2].full);
  EXPECT_FALSE(effectable().submerged[4].full);

  // A gone entity is neither handled nor told on.
  host.calls.clear();
  submerge(EntityID(999999), true, true, true);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(takeSeen().empty());
}

TEST_F(SubmergeEventsTest, FastEntriesAndExitsSplash) {
  struct Case {
    const char* what;
    float vy;
    bool full, head, first;
    int fluid;
    int graphics;
    Texts sounds;
  };
  const std::vector<Case> cases = {
      {"fast entry", -10.0f, false, false, true, 0, 2, {"159 300 310 0.50"}},
      {"slow entry", -2.5f, false, false, true, 0, 2, {}},
      {"entry at -3.5", -3.5f, false, false, true, 0, 2, {"159 300 310 0.50"}},
      {"fast exit", 10.0f, false, false, false, 0, 2, {"158 300 310 0.50"}},
      {"still under", -10.0f, true, false, false, 0, 2, {}},
      {"swamp", -10.0f, false, false, true, 1, 2, {}},
      {"mud", -10.0f, false, false, true, 4, 2, {}},
      {"low graphics", -10.0f, false, false, true, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCore->graphicsSettings.graphicsLevel = c.graphics;
    entity(diver).get<Physics>().velocity.y = c.vy;
    sounds.clear();
    submerge(diver, c.full, c.head, c.first, c.fluid);
    EXPECT_EQ(sounds, c.sounds);
  }
  // Far outside the view nothing splashes.
  gCore->graphicsSettings.graphicsLevel = 2;
  gCore->renderer->mViewRect = {0, 100, 10, 10};
  entity(diver).get<Physics>().velocity.y = -10.0f;
  sounds.clear();
  submerge(diver, false, false, true);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(SubmergeEventsTest, DropletsFollowTheBodysSizeAndTheFluidsDepth) {
  gCore->graphicsSettings.enableParticles = true;
  entity(diver).add(Renderable());
  entity(diver).get<Renderable>().scale = {2.0f, 2.0f};
  entity(diver).get<Physics>().velocity.y = -10.0f;
  gCore->fluidManager->mFluidArray.create(0, 0);
  PhysicsParticleRing& ring = gCore->physicsSystem->mParticles;
  struct Case {
    const char* what;
    int amount;  // in the diver's cell; -1: no sub-chunk there
    double depth;
  };
  for (const Case& c : {Case{"no sub-chunk", -1, 1.0}, Case{"half deep", 4, 0.5}}) {
    SCOPED_TRACE(c.what);
    if (c.amount >= 0) {
      EvSetWater water;
      water.x = 300;
      water.y = 310;
      water.amount = static_cast<std::uint8_t>(c.amount);
      handle(water);
    }
    CSrand(11);
    const int expected = static_cast<int>(std::ceil(c.depth * RandInt(1, 8) + 1.0));
    CSrand(11);
    ring.count = 0;
    ring.oldest = 0;
    sounds.clear();
    submerge(diver, false, false, true, 0);
    ASSERT_EQ(ring.count, static_cast<std::size_t>(expected));
    for (std::size_t i = 0; i < ring.count; ++i) {
      EXPECT_TRUE(ring.slots[i].fluidDrop);
      EXPECT_EQ(ring.slots[i].fluidKind, 0);
      EXPECT_GE(ring.slots[i].velocity.y, 0.05f);
      EXPECT_NEAR(ring.slots[i].position.x, 300.5, 0.5);
    }
    EXPECT_EQ(sounds, Texts({"159 300 310 1.00"}));  // a big body splashes at full volume
  }
}

TEST_F(SubmergeEventsTest, TheUnderwaterSoundFollowsThePlayersHead) {
  gCore->renderer->mViewRect = {0, 100, 10, 10};
  entity(player).add(Effectable());
  for (const auto& [full, head, on] : {std::tuple{true, true, 1}, std::tuple{true, false, 0},
                                       std::tuple{false, true, 0}}) {
    sounds.clear();
    submerge(player, full, head, false);
    EXPECT_EQ(sounds, Texts({"setUnderwater " + std::to_string(on)}));
  }
  sounds.clear();
  submerge(diver, true, true, false);
  EXPECT_TRUE(sounds.empty());
}

// ---- ApplyStatusEffect and RemoveStatusEffect ----

TEST_F(SensorEventsTest, StatusEffectsRefreshTheIconsAndTheFluidEffectsOfResistance) {
  entity(player).add(Effectable());
  const std::string id = "ID(" + std::to_string(player.value) + ")";
  struct Case {
    int type;
    Texts calls;
  };
  for (const Case& c : {Case{21, {"updateFluidEffects " + id}}, Case{8, {}}}) {
    SCOPED_TRACE(c.type);
    host.calls.clear();
    // A refresh of the status bar recounts its icons from nothing.
    host.gui->mStatusEffectCount = -1;
    EvApplyStatusEffect apply;
    apply.target = player;
    apply.effect.type = static_cast<StatusEffectType>(c.type);
    handle(apply);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_GE(host.gui->mStatusEffectCount, 0);
    EXPECT_EQ(takeSeenKinds(), Texts({"ApplyStatusEffect"}));

    Status status;
    status.statusId = 4;
    status.effect.type = static_cast<StatusEffectType>(c.type);
    entity(player).get<Effectable>().statuses.clear();
    entity(player).get<Effectable>().statuses.push_back(status);
    host.calls.clear();
    host.gui->mStatusEffectCount = -1;
    EvRemoveStatusEffect remove;
    remove.target = player;
    remove.statusId = 4;
    handle(remove);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_GE(host.gui->mStatusEffectCount, 0);
    EXPECT_EQ(takeSeenKinds(), Texts({"RemoveStatusEffect"}));
  }

  // Another's effects leave the icons alone; a gone target is not told on.
  const EntityID vole = makeEntity("vole").id;
  EvApplyStatusEffect apply;
  apply.target = vole;
  host.gui->mStatusEffectCount = -1;
  handle(apply);
  EXPECT_EQ(host.gui->mStatusEffectCount, -1);
  EXPECT_EQ(takeSeenKinds(), Texts({"ApplyStatusEffect"}));
  apply.target = EntityID(999999);
  handle(apply);
  EvRemoveStatusEffect remove;
  remove.target = EntityID(999999);
  handle(remove);
  EXPECT_TRUE(takeSeen().empty());
}

}  // namespace
}  // namespace tq::test
