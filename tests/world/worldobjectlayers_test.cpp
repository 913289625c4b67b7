// The world object system's cell layers: what placed objects mark, lock and
// light, what they release, the block-clearing and kill events, and the
// cell queries other systems ask.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/capture_logger.h"
#include "support/posted_events.h"
#include "system/support/core_fixture.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/compositedriver.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"
#include "world/support/installed_world.h"

namespace tq {
namespace {

using Cell = std::pair<unsigned, unsigned>;
using Layer = WorldObjectSystem::CellLayer;

// The events of one kind the streamer wrote since the last call; every
// event it wrote is undelayed.
template <class Record>
std::vector<Record> Streamed(EventStreamer& streamer) {
  std::vector<Record> found;
  test::VisitPostedEvents(streamer, [&](int kind, int delay, const void* record) {
    EXPECT_EQ(delay, 0) << "delay";
    if (kind == Record::kKind) found.push_back(*static_cast<const Record*>(record));
  });
  return found;
}

// The flagged cells of a layer, checked against its lists.
std::vector<Cell> Marked(const Layer& layer) {
  std::vector<Cell> cells;
  for (unsigned y = 256; y <= 511; ++y) {
    for (unsigned x = 256; x <= 511; ++x) {
      if (layer.cells[(y - 256) * 256 + (x - 256)] != 0) cells.emplace_back(x, y);
    }
  }
  EXPECT_EQ(cells.size(), layer.lists.size()) << "a flag without a list or a list without a flag";
  return cells;
}

class WorldObjectLayersTest : public test::CoreTest {
 protected:
  void SetUp() override {
    start();
    gCore->loadSystems();
    installed.install();
    system = gCore->worldObjectSystem;
  }
  void TearDown() override { installed.uninstall(); }

  EntitySystem& entities() { return *gCore->entitySystem; }

  // An entity with the object, taken into the layers as the update would.
  Entity& place(const WorldObject& object, const std::function<void(Entity&)>& extras = {}) {
    Entity& entity = entities().createEntity();
    if (extras) extras(entity);
    WorldObject& added = entity.add(object);
    system->registerObject(entity, added);
    added.registered = true;
    return entity;
  }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  bool locked(unsigned x, unsigned y) { return installed.world->getBlock(x, y).locked; }

  test::InstalledWorld installed;
  WorldObjectSystem* system = nullptr;
};

WorldObject ObjectAt(unsigned x, unsigned y) {
  WorldObject object;
  object.occupiesCell = true;
  object.x = x;
  object.y = y;
  return object;
}

WorldObject HangingOn(unsigned x, unsigned y, bool locks) {
  WorldObject object = ObjectAt(x, y + 1);
  object.attached = true;
  object.attachX = x;
  object.attachY = y;
  object.locksBlock = locks;
  return object;
}

TEST_F(WorldObjectLayersTest, TheSystemIsRegisteredFirstForWorldObjectsOnly) {
  ASSERT_NE(system, nullptr);
  ASSERT_FALSE(entities().mSystems.empty());
  EXPECT_EQ(entities().mSystems.front(), system);
  EXPECT_TRUE(system->handlesComponentType(ComponentTypeIndex<WorldObject>()));
  EXPECT_FALSE(system->handlesComponentType(ComponentTypeIndex<Interactive>()));
}

TEST_F(WorldObjectLayersTest, CellListsKeepEveryEntryAndFillRemovalGapsFromTheEnd) {
  test::LogCapture log;
  Layer& layer = system->mObjectCells;
  const EntityID a{11}, b{12}, c{13}, stranger{99};
  for (EntityID id : {a, b, a, c}) system->addToMap(layer, id, 300, 300);
  EXPECT_EQ(std::vector<EntityID>(system->getAtMap(layer, 300, 300).begin(), system->getAtMap(layer, 300, 300).end()),
            (std::vector<EntityID>{a, b, a, c}));

  // The first a goes, the last entry takes its place.
  EXPECT_FALSE(system->removeFromMap(layer, a, 300, 300));
  const auto& list = system->getAtMap(layer, 300, 300);
  EXPECT_EQ(std::vector<EntityID>(list.begin(), list.end()), (std::vector<EntityID>{c, b, a}));
  // An entity that is not there changes nothing.
  EXPECT_FALSE(system->removeFromMap(layer, stranger, 300, 300));
  EXPECT_EQ(system->getAtMap(layer, 300, 300).size(), 3u);

  EXPECT_FALSE(system->removeFromMap(layer, c, 300, 300));
  EXPECT_FALSE(system->removeFromMap(layer, b, 300, 300));
  EXPECT_TRUE(system->removeFromMap(layer, a, 300, 300));
  EXPECT_TRUE(Marked(layer).empty());
  EXPECT_TRUE(system->getAtMap(layer, 300, 300).empty());
  EXPECT_TRUE(system->findAtMap(layer, 300, 300).empty());
  // An empty cell reports empty.
  EXPECT_TRUE(system->removeFromMap(layer, a, 300, 300));

  // Lists grow past their inline room.
  for (std::uint32_t i = 1; i <= 40; ++i) system->addToMap(layer, EntityID{i}, 400, 400);
  EXPECT_EQ(system->getAtMap(layer, 400, 400).size(), 40u);
  EXPECT_EQ(system->getAtMap(layer, 400, 400)[39], EntityID{40});

  // Outside the centre chunk: ignored, empty, and quiet.
  for (const Cell& cell : {Cell{255, 300}, Cell{300, 255}, Cell{512, 300}, Cell{300, 512}}) {
    system->addToMap(layer, a, cell.first, cell.second);
    EXPECT_TRUE(system->getAtMap(layer, cell.first, cell.second).empty());
    EXPECT_TRUE(system->removeFromMap(layer, a, cell.first, cell.second));
  }
  EXPECT_EQ(Marked(layer), (std::vector<Cell>{{400, 400}}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WorldObjectLayersTest, SetAtMapWarnsOutsideTheCentreChunk) {
  test::LogCapture log;
  system->setAtMap(system->mDoorCells, 255, 300, 1);
  system->setAtMap(system->mDoorCells, 300, 512, 1);
  EXPECT_TRUE(log.contains("WorldObjectSystem::setAtMap has invalid coordinates: (255, 300)"));
  EXPECT_TRUE(log.contains("WorldObjectSystem::setAtMap has invalid coordinates: (300, 512)"));
  system->setAtMap(system->mDoorCells, 511, 256, 1);
  EXPECT_TRUE(system->hasDoorAt(511, 256));
  EXPECT_EQ(log.count("setAtMap"), 2);
}

TEST_F(WorldObjectLayersTest, DoorsHatchesAndBarricadesMarkTheirCellsAndReleaseThem) {
  WOInfo sizeThree;
  sizeThree.doorSize = 3;
  struct Case {
    const char* name;
    int interactiveKind;  // 0: none
    const WOInfo* info;
    const char* type;
    std::vector<Cell> cells;
  };
  const std::vector<Case> cases = {
      {"door", 1, &sizeThree, "wo/door_internal", {{300, 300}, {300, 301}, {300, 302}}},
      {"hatch", 2, &sizeThree, "wo/hatch", {{300, 300}, {301, 300}, {302, 300}}},
      {"door without info", 1, nullptr, "wo/door_internal", {{300, 300}}},
      {"barricade", 0, &sizeThree, "wo/door_wooden_barricade", {{300, 300}, {300, 301}, {300, 302}, {300, 303}}},
      {"other kind", 4, &sizeThree, "wo/door_internal", {{300, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldObject object = ObjectAt(300, 300);
    object.isDoor = true;
    object.width = 5;  // reset by the door size
    object.info = c.info;
    object.type = GetResourceID(c.type);
    Entity& door = place(object, [&](Entity& e) {
      if (c.interactiveKind == 0) return;
      Interactive interactive;
      interactive.kind = c.interactiveKind;
      e.add(interactive);
    });
    EXPECT_EQ(Marked(system->mObjectCells), c.cells);
    EXPECT_EQ(Marked(system->mDoorCells), c.cells);
    for (const Cell& cell : c.cells) EXPECT_TRUE(system->hasDoorAt(cell.first, cell.second));

    door.disable<WorldObject>();
    EXPECT_TRUE(Marked(system->mObjectCells).empty());
    EXPECT_TRUE(Marked(system->mDoorCells).empty());
    // Enabled again, it waits for the next update to come back.
    door.enable<WorldObject>();
    EXPECT_FALSE(door.get<WorldObject>().registered);
    entities().removeEntity(door.id, 0);
    entities().update();
  }
}

TEST_F(WorldObjectLayersTest, ABlockStaysLockedWhileALockingObjectHangsOnIt) {
  struct Case {
    const char* name;
    bool otherLocks;
    bool removeLocker;
    bool lockedAfter;
  };
  for (const Case& c : {Case{"locker removed", false, true, false}, Case{"other removed", false, false, true},
                        Case{"one of two lockers removed", true, true, true}}) {
    SCOPED_TRACE(c.name);
    const EntityID locker = place(HangingOn(300, 300, true)).id;
    const EntityID other = place(HangingOn(300, 300, c.otherLocks)).id;
    EXPECT_TRUE(locked(300, 300));
    EXPECT_EQ(system->getAtMap(system->mFgAttachments, 300, 300).size(), 2u);

    entity(c.removeLocker ? locker : other).disable<WorldObject>();
    EXPECT_EQ(locked(300, 300), c.lockedAfter);
    EXPECT_EQ(system->getAtMap(system->mFgAttachments, 300, 300).size(), 1u);

    entity(c.removeLocker ? other : locker).disable<WorldObject>();
    EXPECT_FALSE(locked(300, 300));
    EXPECT_TRUE(Marked(system->mFgAttachments).empty());
    entities().clear();
  }
}

TEST_F(WorldObjectLayersTest, ExtraAndWallAttachmentsAreTrackedAndOnlyForegroundBlocksLock) {
  WorldObject object = HangingOn(300, 300, true);
  object.extraAttachCells.push_back({301, 300});
  object.wallAttachCells.push_back({302, 300});
  Entity& hanging = place(object);
  EXPECT_EQ(Marked(system->mFgAttachments), (std::vector<Cell>{{300, 300}, {301, 300}}));
  EXPECT_EQ(Marked(system->mWallAttachments), (std::vector<Cell>{{302, 300}}));
  EXPECT_TRUE(locked(300, 300));
  EXPECT_TRUE(locked(301, 300));
  EXPECT_FALSE(installed.world->getBackgroundBlock(302, 300).locked);
  EXPECT_FALSE(locked(302, 300));

  hanging.disable<WorldObject>();
  EXPECT_FALSE(locked(300, 300));
  EXPECT_FALSE(locked(301, 300));
  EXPECT_TRUE(Marked(system->mFgAttachments).empty());
  EXPECT_TRUE(Marked(system->mWallAttachments).empty());
}

TEST_F(WorldObjectLayersTest, AnObjectOutsideTheCentreChunkMarksNothingQuietly) {
  test::LogCapture log;
  WorldObject object = ObjectAt(255, 300);
  object.isDoor = object.solid = object.blocksFog = object.blocksFluid = true;
  object.height = 2;
  object.hasLightCell = true;
  object.lightX = 255;
  object.lightY = 301;
  object.attached = true;
  object.attachX = 255;
  object.attachY = 299;
  object.locksBlock = true;
  Entity& outside = place(object);
  for (const Layer* layer : {&system->mObjectCells, &system->mFgAttachments, &system->mDoorCells,
                             &system->mSolidCells, &system->mFogBlockers, &system->mFluidBlockers, &system->mLights}) {
    EXPECT_TRUE(Marked(*layer).empty());
  }
  outside.disable<WorldObject>();
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(WorldObjectLayersTest, ClearingTheEntitySystemEmptiesEveryLayer) {
  WorldObject object = HangingOn(300, 300, false);
  object.isDoor = object.solid = object.blocksFog = object.blocksFluid = true;
  object.hasLightCell = true;
  object.lightX = 300;
  object.lightY = 302;
  place(object);
  object.isWindow = true;
  object.attachedToWall = true;
  place(object);
  ASSERT_FALSE(Marked(system->mObjectCells).empty());

  entities().clear();
  for (const Layer* layer : {&system->mObjectCells, &system->mFgAttachments, &system->mWallAttachments,
                             &system->mDoorCells, &system->mSolidCells, &system->mFogBlockers,
                             &system->mFluidBlockers, &system->mLights, &system->mWindows}) {
    EXPECT_TRUE(Marked(*layer).empty());
  }
}

TEST_F(WorldObjectLayersTest, RegistrationRecordsItemDespawnDecayAndDrawnSize) {
  Item lying;
  lying.despawns = true;
  Entity& item = place(ObjectAt(300, 300), [&](Entity& e) { e.add(lying); });
  EXPECT_TRUE(item.get<WorldObject>().isDroppedItem);
  EXPECT_TRUE(item.get<WorldObject>().despawns);

  WorldObject corpse = ObjectAt(301, 300);
  corpse.decays = true;
  corpse.isDroppedItem = true;
  Renderable drawn;
  drawn.glowRect[2] = 2.5f;
  drawn.glowRect[3] = 1.25f;
  Entity& body = place(corpse, [&](Entity& e) { e.add(drawn); });
  const WorldObject& placed = body.get<WorldObject>();
  EXPECT_FALSE(placed.isDroppedItem);
  EXPECT_GE(placed.flyTimer, 2.0);
  EXPECT_LE(placed.flyTimer, 5.0);
  EXPECT_FLOAT_EQ(placed.spriteWidth, 2.5f);
  EXPECT_FLOAT_EQ(placed.spriteHeight, 1.25f);

  // A humanoid's figure is drawn from parts: its size is its body's, so its
  // head is tested for water near the figure's top, not a block up.
  Renderable figure;
  figure.bodySize = {1.5f, 4.0f};
  Entity& walker = place(ObjectAt(303, 300), [&](Entity& e) {
    e.add(CompositeDriver());
    e.add(Physics());
    e.add(Humanoid());
    e.add(figure);
  });
  EXPECT_FLOAT_EQ(walker.get<WorldObject>().spriteWidth, 1.5f);
  EXPECT_FLOAT_EQ(walker.get<WorldObject>().spriteHeight, 4.0f);
}

TEST_F(WorldObjectLayersTest, DisablingRemovesLinkedEntitiesAndKillsThePartner) {
  const EntityID child = entities().createEntity().id;
  const EntityID sensor = entities().createEntity().id;
  const EntityID partner = entities().createEntity().id;
  WorldObject object = ObjectAt(300, 300);
  object.hasChild = true;
  object.child = child;
  object.sensors.push_back(sensor);
  object.partner = partner;
  object.killPartnerOnDisable = true;
  Entity& owner = place(object);
  Streamed<EvKillEntity>(*system);

  owner.disable<WorldObject>();
  EXPECT_TRUE(entities().isMarkedForRemoval(child));
  EXPECT_TRUE(entities().isMarkedForRemoval(sensor));
  const auto kills = Streamed<EvKillEntity>(*system);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, partner);
  EXPECT_EQ(kills[0].killer, InvalidID);
  EXPECT_FALSE(kills[0].removeInstantly);
  // Destroyed three updates later.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(entities().mEntities.count(child), 1) << frame;
    entities().update();
  }
  EXPECT_EQ(entities().mEntities.count(child), 0);
  EXPECT_EQ(entities().mEntities.count(sensor), 0);
}

TEST_F(WorldObjectLayersTest, ClearingABlockKillsWhatHangsOnItAndPutsOutItsLights) {
  WorldObject torch = HangingOn(300, 300, false);
  torch.indestructible = true;
  torch.hasLightCell = true;
  torch.lightX = 300;
  torch.lightY = 301;
  const EntityID torchId = place(torch).id;
  WorldObject window = HangingOn(300, 300, false);
  window.hasLightCell = window.isWindow = true;
  window.lightX = 300;
  window.lightY = 302;
  const EntityID windowId = place(window).id;
  WorldObject onWall = HangingOn(300, 300, false);
  onWall.attachedToWall = true;
  place(onWall);
  ASSERT_TRUE(system->hasLightAt(300, 301));
  ASSERT_TRUE(system->hasWindowAt(300, 302));
  Streamed<EvKillEntity>(*system);

  EvClearBlock clear;
  clear.x = 300;
  clear.y = 300;
  clear.wall = false;
  system->onEvent(EV_CLEAR_BLOCK, &clear);

  const auto kills = Streamed<EvKillEntity>(*system);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, windowId);
  EXPECT_FALSE(system->hasLightAt(300, 301));
  EXPECT_FALSE(system->hasWindowAt(300, 302));
  // The torch keeps hanging; the entries go when the objects are disabled.
  EXPECT_EQ(system->getAtMap(system->mFgAttachments, 300, 300).size(), 2u);
  EXPECT_TRUE(entity(torchId).get<WorldObject>().registered);
  entity(torchId).disable<WorldObject>();
  entity(windowId).disable<WorldObject>();
  EXPECT_TRUE(Marked(system->mFgAttachments).empty());
  EXPECT_EQ(Marked(system->mWallAttachments).size(), 1u);
}

TEST_F(WorldObjectLayersTest, KillingAnObjectStreamsItsPoisonCloudAndItsKillWith) {
  WOInfo poisonous;
  poisonous.createPoisonCloudOnDeath = true;
  const EntityID with = entities().createEntity().id;
  WorldObject object = ObjectAt(300, 300);
  object.info = &poisonous;
  object.killWith = with;
  Entity& dying = place(object);
  dying.position = {300.5, 300.25};
  Streamed<EvKillEntity>(*system);

  EvKillEntity kill;
  kill.entity = dying.id;
  system->onEvent(EV_KILL_ENTITY, &kill);
  const auto explosions = Streamed<EvSpawnExplosion>(*system);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_EQ(explosions[0].entity, dying.id);
  EXPECT_EQ(explosions[0].damageType, DamageType::Poison);
  EXPECT_DOUBLE_EQ(explosions[0].x, 300.5);
  EXPECT_DOUBLE_EQ(explosions[0].y, 300.75);
  EXPECT_DOUBLE_EQ(explosions[0].radius, 1.0);

  system->onEvent(EV_KILL_ENTITY, &kill);
  const auto kills = Streamed<EvKillEntity>(*system);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].entity, with);

  // An entity without a world object is not this system's business.
  kill.entity = with;
  system->onEvent(EV_KILL_ENTITY, &kill);
  EXPECT_TRUE(Streamed<EvKillEntity>(*system).empty());
}

TEST_F(WorldObjectLayersTest, AKilledGlowWyrmSpawnsOneWyrmMob) {
  struct Spawn {
    ResourceID type;
    sf::Vector2<double> position;
    sf::Vector2<double> velocity;
  };
  std::vector<Spawn> spawns;
  SetSpawnMobForTests([&](ResourceID type, sf::Vector2<double> position, sf::Vector2<double> velocity) {
    spawns.push_back({type, position, velocity});
    return InvalidID;
  });
  MobSpawner spawner;
  MobSpawner* const coreSpawner = std::exchange(gCore->mobSpawner, &spawner);

  WorldObject object = ObjectAt(300, 300);
  object.type = GetResourceID("wo/glow_wyrm");
  Entity& wyrm = place(object);
  wyrm.position = {300.5, 301.0};
  CSrand(7);
  const double r1 = static_cast<double>(CRand()) / CRAND_MAX;
  const double r2 = static_cast<double>(CRand()) / CRAND_MAX;
  CSrand(7);
  EvKillEntity kill;
  kill.entity = wyrm.id;
  system->onEvent(EV_KILL_ENTITY, &kill);

  gCore->mobSpawner = coreSpawner;
  SetSpawnMobForTests(nullptr);
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].type, GetResourceID("mob/wyrm_glow"));
  EXPECT_EQ(spawns[0].position, wyrm.position);
  EXPECT_DOUBLE_EQ(spawns[0].velocity.x, 2.0 * r2 - 1.0);
  EXPECT_DOUBLE_EQ(spawns[0].velocity.y, r1);
}

TEST_F(WorldObjectLayersTest, AClosedDoorIsAnInteractiveDoorThatIsNotOpen) {
  struct Case {
    const char* name;
    int kind;
    bool open;
    bool removing;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"closed door", 1, false, false, true},
      {"open door", 1, true, false, false},
      {"closed hatch", 2, false, false, false},
      {"door being removed", 1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldObject object = ObjectAt(300, 300);
    object.isDoor = true;
    Entity& door = place(object, [&](Entity& e) {
      Interactive interactive;
      interactive.kind = c.kind;
      interactive.open = c.open;
      e.add(interactive);
    });
    if (c.removing) entities().removeEntity(door.id, 5);
    EXPECT_EQ(system->hasClosedDoorAt(300, 300), c.closed);
    EXPECT_EQ(WorldObjectClosedDoorAt(300, 300), c.closed);
    EXPECT_FALSE(system->hasClosedDoorAt(300, 301));
    entities().clear();
  }
}

TEST_F(WorldObjectLayersTest, FogAndFluidBlockingNeedBothFlagsOfALiveObject) {
  struct Case {
    bool blocks;
    bool refreshes;
    bool answer;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.blocks << c.refreshes);
    WorldObject object = ObjectAt(300, 300);
    object.blocksFog = c.blocks;
    object.refreshesFog = c.refreshes;
    object.blocksFluid = c.blocks;
    object.wakesFluid = c.refreshes;
    object.solid = true;
    Entity& blocker = place(object);
    EXPECT_EQ(system->blocksFogAt(300, 300), c.answer);
    EXPECT_EQ(WorldObjectBlocksFogAt(300, 300), c.answer);
    EXPECT_EQ(system->blocksFluidAt(300, 300), c.answer);
    EXPECT_TRUE(system->hasSolidAt(300, 300));
    // Marked for removal, it blocks no longer.
    entities().removeEntity(blocker.id, 5);
    EXPECT_FALSE(system->blocksFogAt(300, 300));
    EXPECT_FALSE(system->blocksFluidAt(300, 300));
    entities().clear();
  }
  EXPECT_FALSE(system->blocksFogAt(255, 300));
  EXPECT_FALSE(system->hasSolidAt(300, 300));
}

}  // namespace
}  // namespace tq
