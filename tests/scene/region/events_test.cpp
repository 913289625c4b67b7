#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scene/support/removed_entity_event.h"
#include "support/capture_logger.h"
#include "system/support/core_fixture.h"
#include "tq/common/gametypes.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/events.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace {

using tq::EntityID;
using tq::EventType;

using Journal = std::vector<std::string>;

// Writes down every event it is told of, and may act on it.
class FakeReceiver : public tq::EventReceiver {
 public:
  FakeReceiver(std::string name, Journal& journal) : mName(std::move(name)), mJournal(journal) {}

  void onEvent(EventType kind, void* event) override {
    mJournal.push_back(mName + " " + tq::EventToString(kind, event));
    if (action) action(kind, event);
  }

  std::function<void(EventType, void*)> action;

 private:
  std::string mName;
  Journal& mJournal;
};

class FakeGui : public tq::InGameGuiEventReceiver {
 public:
  explicit FakeGui(Journal& journal) : mJournal(journal) {}
  void onEvent(EventType kind, void* event) override { mJournal.push_back("gui " + tq::EventToString(kind, event)); }
  EntityID mainEntity() const override { return main; }
  EntityID externalPanelEntity() const override { return panel; }

  EntityID main;
  EntityID panel;

 private:
  Journal& mJournal;
};

using tq::test::Removed;

std::string RemovedText(unsigned id) { return "RemovedEntity {entity=ID(" + std::to_string(id) + ") ()}"; }

void PostDefault(tq::EventStreamer& streamer, EventType kind) {
  switch (kind) {
#define TQ_TEST_POST(value, constant, record, size, group) \
  case tq::EV_##constant:                                 \
    streamer.stream(tq::Ev##record());                    \
    break;
    TQ_EVENT_KINDS(TQ_TEST_POST)
#undef TQ_TEST_POST
  }
}

class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pump.setSystems({&physics, &inventory});
    pump.setMobSpawner(&spawner);
    pump.setWorldGenerator(&generator);
    pump.setInGameGui(&gui);
  }

  void pass() { pump.processEvents(sources); }

  // What one receiver saw, without its name.
  std::vector<std::string> seenBy(const std::string& name) const {
    std::vector<std::string> seen;
    for (const std::string& entry : journal) {
      if (entry.rfind(name + " ", 0) == 0) seen.push_back(entry.substr(name.size() + 1));
    }
    return seen;
  }

  Journal journal;
  FakeReceiver physics{"physics", journal};
  FakeReceiver inventory{"inventory", journal};
  FakeReceiver spawner{"spawner", journal};
  FakeReceiver generator{"generator", journal};
  FakeGui gui{journal};

  tq::EventStreamer entitySystem;
  tq::EventStreamer itemFactory;
  tq::EventStreamer scene;
  tq::EventStreamer guiStream;
  tq::EventPump pump{scene};
  std::vector<tq::EventSource> sources = {{"entitysystem", &entitySystem},
                                          {"itemfactory", &itemFactory},
                                          {"regionscene", &scene},
                                          {"ingamegui", &guiStream}};
};

TEST_F(EventPumpTest, SourcesInTheirOrderAndEveryEventToEveryReceiverInOrder) {
  guiStream.stream(Removed(4));
  scene.stream(Removed(3));
  itemFactory.stream(Removed(1));
  itemFactory.stream(Removed(2));
  entitySystem.stream(Removed(0));
  pass();

  Journal expected;
  for (unsigned id : {0u, 1u, 2u, 3u, 4u}) {
    for (const char* receiver : {"physics", "inventory", "spawner", "generator"}) {
      expected.push_back(std::string(receiver) + " " + RemovedText(id));
    }
  }
  EXPECT_EQ(journal, expected);

  journal.clear();
  pass();  // nothing was posted since
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventPumpTest, EveryKindIsDeliveredAndOnlyTheBroadcastKindsReachReceivers) {
  tq::test::LogCapture log;
  pump.setShowSystemMessages(true);
  // Handlers that drop such a default record on an early exit: no item to
  // spawn, no placer, gibs while particles are off, a break of an air cell,
  // a kill of no live entity, a health change without a player, landings,
  // contacts and overlaps, submerging or effects of no entity.
  const std::vector<EventType> dropped = {
      tq::EV_SPAWN_ITEM_OTHER,        tq::EV_SPAWN_GIB,           tq::EV_TRY_PLACE_BLOCK,
      tq::EV_MINE_BLOCK,              tq::EV_KILL_ENTITY,         tq::EV_PLAYER_HEALTH_UPDATED,
      tq::EV_ENTITY_LANDED,           tq::EV_ENTITY_ENTITY_COLLISION, tq::EV_ENTITY_ENTITY_OVERLAP,
      tq::EV_SUBMERGE_ENTITY,         tq::EV_APPLY_STATUS_EFFECT, tq::EV_REMOVE_STATUS_EFFECT};
  std::vector<std::string> broadcast;
  for (int kind = 32; kind <= 102; ++kind) {
    const auto type = static_cast<EventType>(kind);
    PostDefault(itemFactory, type);
    const bool drops = std::find(dropped.begin(), dropped.end(), type) != dropped.end();
    if (tq::IsBroadcastKind(type) && !drops) broadcast.push_back(tq::EventKindName(kind));
  }
  pass();

  std::vector<std::string> seen;
  for (const std::string& text : seenBy("spawner")) seen.push_back(text.substr(0, text.find(' ')));
  EXPECT_EQ(seen, broadcast);
  EXPECT_EQ(broadcast.size() + dropped.size(), 54u);
  EXPECT_EQ(seenBy("physics"), seenBy("generator"));

  // One "--" for the pass, then one line per event, every kind (the
  // handlers' own warnings left out).
  std::vector<std::string> lines;
  for (const std::string& line : log.lines()) {
    if (line == "--\n" || line.find(" [itemfactory]") != std::string::npos) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 72u);
  EXPECT_EQ(lines[0], "--\n");
  EXPECT_EQ(lines[1], "SpawnItemBlock {type=0, wall=0, count=0, x=0, y=0, vx=0, vy=0} [itemfactory]\n");
  EXPECT_EQ(lines[71], "BigEntityStepped {entity=ID(0) ()} [itemfactory]\n");
}

TEST_F(EventPumpTest, LogLinesNameTheSourceAndPassesWithoutEventsWriteNothing) {
  tq::test::LogCapture log;
  pass();
  pump.setShowSystemMessages(true);
  pass();
  EXPECT_TRUE(log.lines().empty());

  tq::EvKillEntity kill;
  kill.entity = EntityID(4);
  itemFactory.stream(kill);
  entitySystem.stream(Removed(4));
  pass();
  const std::vector<std::string> expected = {
      "--\n",
      RemovedText(4) + " [entitysystem]\n",
      "KillEntity {entity=ID(4) (), killer=ID(0) (), item=ID(0) (), killAttachedItem=0, removeInstantly=0} "
      "[itemfactory]\n",
  };
  EXPECT_EQ(log.lines(), expected);

  log.clear();
  pump.setShowSystemMessages(false);
  entitySystem.stream(Removed(5));
  pass();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(seenBy("spawner").back(), RemovedText(5));
}

TEST_F(EventPumpTest, TheGuiHearsOfKillsAndOfTheInventoriesItShows) {
  struct Case {
    const char* what;
    unsigned main;
    unsigned panel;
    EventType kind;
    unsigned entity;
    bool told;
  };
  const Case cases[] = {
      {"the main inventory", 5, 0, tq::EV_INVENTORY_CHANGED, 5, true},
      {"the open panel's inventory", 5, 8, tq::EV_INVENTORY_CHANGED, 8, true},
      {"another inventory", 5, 8, tq::EV_INVENTORY_CHANGED, 6, false},
      {"no main entity", 0, 8, tq::EV_INVENTORY_CHANGED, 8, false},
      {"no panel open, invalid entity", 5, 0, tq::EV_INVENTORY_CHANGED, 0, false},
      {"another broadcast kind", 5, 0, tq::EV_REMOVED_ENTITY, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    journal.clear();
    gui.main = EntityID(c.main);
    gui.panel = EntityID(c.panel);
    if (c.kind == tq::EV_KILL_ENTITY) {
      tq::EvKillEntity ev;
      ev.entity = EntityID(c.entity);
      itemFactory.stream(ev);
    } else if (c.kind == tq::EV_INVENTORY_CHANGED) {
      tq::EvInventoryChanged ev;
      ev.entity = EntityID(c.entity);
      itemFactory.stream(ev);
    } else {
      itemFactory.stream(Removed(c.entity));
    }
    pass();
    ASSERT_EQ(journal.size(), c.told ? 5u : 4u);
    if (c.told) {
      EXPECT_EQ(journal[3].rfind("generator ", 0), 0u);
      EXPECT_EQ(journal[4].rfind("gui ", 0), 0u);  // last, after the world generator
    }
  }

  // Without a GUI the others are still told.
  pump.setInGameGui(nullptr);
  journal.clear();
  tq::EvInventoryChanged shown;
  shown.entity = EntityID(5);
  itemFactory.stream(shown);
  pass();
  EXPECT_EQ(journal.size(), 4u);
}

TEST_F(EventPumpTest, DelayedEventsWaitInTheSceneStream) {
  tq::test::LogCapture log;
  pump.setShowSystemMessages(true);
  entitySystem.stream(Removed(2), 2);
  entitySystem.stream(Removed(1), 0);

  pass();  // 1: the undelayed event only
  EXPECT_EQ(seenBy("spawner"), std::vector<std::string>{RemovedText(1)});
  pass();  // 2: only a delayed event read: a separator and no event line
  EXPECT_EQ(seenBy("spawner").size(), 1u);
  pass();  // 3: delay 2 is handled two passes after delay 0
  EXPECT_EQ(seenBy("spawner"), (std::vector<std::string>{RemovedText(1), RemovedText(2)}));
  pass();
  EXPECT_EQ(seenBy("spawner").size(), 2u);

  const std::vector<std::string> expected = {
      "--\n", RemovedText(1) + " [entitysystem]\n", "--\n", "--\n", RemovedText(2) + " [regionscene]\n"};
  EXPECT_EQ(log.lines(), expected);
}

TEST_F(EventPumpTest, AFailingEventIsRetriedFiveTimesThenReported) {
  tq::test::LogCapture log;
  std::vector<int> tries;
  spawner.action = [&](EventType kind, void* event) {
    auto* changed = static_cast<tq::EvInventoryChanged*>(event);
    tries.push_back(changed->tries);
    changed->failed = true;
  };
  // The GUI shows this inventory, so it is told too.
  gui.main = EntityID(4);
  tq::EvInventoryChanged changed;
  changed.entity = EntityID(4);
  itemFactory.stream(changed);

  for (int i = 0; i < 8; ++i) pass();

  EXPECT_EQ(tries, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(seenBy("generator").size(), 6u);  // receivers after the failing one are still told
  EXPECT_EQ(seenBy("gui").size(), 6u);
  EXPECT_EQ(log.count("Event failed!"), 1);
  EXPECT_EQ(log.count("Event failed!\nInventoryChanged {entity=ID(4) ()"), 1);
  EXPECT_EQ(log.count("!WARN"), 1);
}

TEST_F(EventPumpTest, AnEventThatSucceedsOnItsRetryIsNotDeliveredAgain) {
  tq::test::LogCapture log;
  pump.setShowSystemMessages(true);
  // The door is not ready in the first pass; it toggles once when it is.
  int toggles = 0;
  bool ready = false;
  generator.action = [&](EventType, void* event) {
    auto* activate = static_cast<tq::EvActivateWorldObject*>(event);
    if (!ready) {
      activate->failed = true;
      return;
    }
    ++toggles;
  };
  tq::EvActivateWorldObject activate;
  activate.what = EntityID(12);
  entitySystem.stream(activate);

  pass();
  EXPECT_EQ(toggles, 0);
  ready = true;
  for (int i = 0; i < 6; ++i) pass();

  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(seenBy("spawner").size(), 2u);
  EXPECT_EQ(log.count("Event failed!"), 0);
  EXPECT_EQ(log.count("ActivateWorldObject {who=ID(0) (), what=ID(12) ()"), 2);
  EXPECT_EQ(log.count("[regionscene]"), 1);  // the retry comes from the scene's stream
}

TEST_F(EventPumpTest, EventsPostedDuringAPassAreDeliveredInTheNextPass) {
  physics.action = [&](EventType kind, void* event) {
    if (static_cast<tq::EvRemovedEntity*>(event)->entity == EntityID(1)) {
      guiStream.stream(Removed(10));     // a source pumped later in this pass
      entitySystem.stream(Removed(11));  // a source pumped earlier
      scene.stream(Removed(12), 1);
    }
  };
  itemFactory.stream(Removed(1));
  pass();
  EXPECT_EQ(seenBy("spawner"), std::vector<std::string>{RemovedText(1)});
  pass();
  EXPECT_EQ(seenBy("spawner"), (std::vector<std::string>{RemovedText(1), RemovedText(11), RemovedText(10)}));
  pass();
  EXPECT_EQ(seenBy("spawner").back(), RemovedText(12));
  EXPECT_EQ(seenBy("spawner").size(), 4u);
}

TEST_F(EventPumpTest, UnknownKindBytesAreReportedAndReadingGoesOn) {
  tq::test::LogCapture log;
  const tq::EvRemovedEntity unused = Removed(99);
  entitySystem.stream(static_cast<EventType>(31), &unused, 0);  // writes the two header bytes only
  entitySystem.stream(static_cast<EventType>(103), &unused, 4);
  entitySystem.stream(Removed(1));
  pass();

  EXPECT_EQ(log.count("Event: 31 wasn't finalised!"), 1);
  EXPECT_EQ(log.count("Event: 103 wasn't finalised!"), 1);
  EXPECT_EQ(log.count("!WARN events.cpp("), 2);
  EXPECT_EQ(seenBy("spawner"), std::vector<std::string>{RemovedText(1)});
}

TEST_F(EventPumpTest, ABufferReadToItsEndIsWrittenAndReadAgain) {
  entitySystem.stream(Removed(1));
  pass();
  EXPECT_TRUE(entitySystem.input(0).good());
  EXPECT_EQ(entitySystem.input(0).buffer().held(), 0u);  // read bytes are let go

  for (unsigned id = 2; id < 6; ++id) {
    entitySystem.stream(Removed(id));
    pass();
  }
  EXPECT_EQ(seenBy("spawner").size(), 5u);
  EXPECT_EQ(seenBy("spawner").back(), RemovedText(5));
}

// SpawnLaser makes a physics bullet from the event's fields, its velocity as
// floats.
class SpawnLaserTest : public tq::test::CoreTest {
 protected:
  void SetUp() override {
    start();
    tq::gCore->loadSystems();
  }
};

TEST_F(SpawnLaserTest, TheShotBecomesABulletOfTheShootersFields) {
  tq::EventStreamer scene;
  tq::EventPump pump(scene);
  tq::EvSpawnLaser laser;
  laser.entity = EntityID(7);
  laser.type = tq::BulletType::Quantiser;
  laser.sourceItem = EntityID(9);
  laser.wavyness = 0.5f;
  laser.level = 2.0f;
  laser.x = 300.25;
  laser.y = 310.5;
  laser.vx = 512.0;
  laser.vy = -256.0;
  scene.stream(laser);
  tq::gCore->graphicsSettings.enableParticles = true;
  pump.processEvents({{"regionscene", &scene}});

  tq::PhysicsSystem& physics = *tq::gCore->physicsSystem;
  ASSERT_EQ(physics.mBulletCount, 1);
  const tq::PhysicsSystem::Bullet& b = physics.mBullets[0];
  EXPECT_EQ(b.type, 7);
  EXPECT_EQ(b.owner, EntityID(7));
  EXPECT_EQ(b.sourceItem, EntityID(9));
  EXPECT_FLOAT_EQ(b.level, 2.0f);
  EXPECT_FLOAT_EQ(b.wavyness, 0.5f);
  EXPECT_EQ(b.position, (sf::Vector2<double>(300.25, 310.5)));
  EXPECT_FLOAT_EQ(b.velocity.x, 51.2f);
  EXPECT_FLOAT_EQ(b.velocity.y, -25.6f);
  // Sparks in the shot's colour a third of a block ahead, along the shot.
  std::vector<tq::EntityID> sparks;
  for (tq::ParticleEmitter& pe : tq::gCore->entitySystem->getComponentArray<tq::ParticleEmitter>()) {
    sparks.push_back(pe.entityId);
  }
  ASSERT_EQ(sparks.size(), 1u);
  tq::Entity& flash = tq::gCore->entitySystem->getEntity(sparks[0]);
  const double along = 0.33 / std::hypot(512.0, 256.0);
  EXPECT_NEAR(flash.position.x, 300.25 + 512.0 * along, 1e-9);
  EXPECT_NEAR(flash.position.y, 310.5 - 256.0 * along, 1e-9);
  EXPECT_EQ(flash.get<tq::Renderable>().depth, 200);
  EXPECT_FLOAT_EQ(flash.get<tq::ParticleEmitter>().rgbaFunction[0].first[2], 225.0f / 255.0f);  // quantiser: pale
  // Handled, never broadcast and never failed: nothing comes back.
  pump.processEvents({{"regionscene", &scene}});
  EXPECT_EQ(physics.mBulletCount, 1);
}

}  // namespace
