// Entities, component storage and component-system notifications.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/debugallocations.h"
#include "tq/common/gameerror.h"
#include "tq/component/allcomponents.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {
namespace {

using test::LogCapture;

// Records every call it gets, prefixed with its name, into a shared journal.
class RecordingSystem : public ComponentSystem {
 public:
  RecordingSystem(std::string name, std::vector<int> types, std::vector<std::string>& journal)
      : mName(std::move(name)), mTypes(std::move(types)), mJournal(journal) {}

  bool handlesComponentType(int typeIndex) override {
    for (int t : mTypes) {
      if (t == typeIndex) return true;
    }
    return false;
  }
  void onComponentEnabled(Entity& e, ComponentID id) override {
    mJournal.push_back(mName + " enabled " + std::to_string(e.id.value) + ":" + std::to_string(id.value));
  }
  void onComponentDisabled(Entity& e, ComponentID id) override {
    mJournal.push_back(mName + " disabled " + std::to_string(e.id.value) + ":" + std::to_string(id.value));
  }
  void update(int, double) override {}
  void clearFrameState() override { mJournal.push_back(mName + " clear"); }
  std::string getName() override { return mName; }

 private:
  std::string mName;
  std::vector<int> mTypes;
  std::vector<std::string>& mJournal;
};

// Ids of the RemovedEntity events waiting in a streamer, in posting order.
std::vector<unsigned> RemovedEntityEvents(EventStreamer& streamer) {
  streamer.toggleWriteBuffer();
  EventInput& in = streamer.readInput();
  std::vector<unsigned> ids;
  while (in.peek() != EventInput::kEnd) {
    const int kind = in.get();
    const int delay = in.get();
    EXPECT_EQ(kind, EV_REMOVED_ENTITY);
    EXPECT_EQ(delay, 0);
    EvRemovedEntity ev;
    ReadEventBody(in, EV_REMOVED_ENTITY, &ev);
    EXPECT_FALSE(ev.failed);
    EXPECT_EQ(ev.tries, 0);
    ids.push_back(ev.entity.value);
  }
  in.clear();
  return ids;
}

class EntitySystemTest : public ::testing::Test {
 protected:
  EntitySystem es;
};

TEST_F(EntitySystemTest, AFreshSystemHoldsEntityZeroAndOneNullComponentPerType) {
  Entity& zero = es.getEntity(InvalidID);
  EXPECT_EQ(zero.id, InvalidID);
  EXPECT_FALSE(zero.valid());
  EXPECT_TRUE(zero.componentBits.none());
  EXPECT_EQ(es.entityCount(), 1);
  EXPECT_FALSE(es.has(InvalidID));
  int types = 0;
  ForEachComponentType([&]<class C>() {
    PackedArray<C>& arr = es.getComponentArray<C>();
    EXPECT_EQ(arr.size(), 1) << ComponentTypeName<C>();
    EXPECT_EQ(arr.count(InvalidComponentID), 1u) << ComponentTypeName<C>();
    EXPECT_EQ(arr.page_size(), ComponentTraits<C>::kPageSize);
    EXPECT_EQ(arr.begin(), arr.end()) << "the null component is never visited";
    C& null = es.getComponent<C>(InvalidComponentID);
    EXPECT_EQ(null.id, InvalidComponentID);
    EXPECT_EQ(null.entityId, InvalidID);
    EXPECT_EQ(ComponentTypeIndex<C>(), types++);
  });
  EXPECT_EQ(types, kComponentTypeCount);
  EXPECT_EQ(es.changeCount(), 0xFFFFFFFFu);
}

TEST_F(EntitySystemTest, IdsCarryASlotAndAGeneration) {
  Entity& a = es.createEntity();
  const EntityID first = a.id;
  EXPECT_EQ(first.value, 1u);  // slot 1, generation 0
  EXPECT_TRUE(a.valid());
  EXPECT_EQ(a.owner, &es);
  EXPECT_EQ(a.position, sf::Vector2<double>(0.0, 0.0));
  EXPECT_TRUE(es.has(first));

  es.removeEntity(first, 0);
  es.update();
  EXPECT_FALSE(es.has(first));
  EXPECT_EQ(es.getEntity(first).id, InvalidID);

  // The freed slot joins the tail of the free list: it comes back only after
  // every other free slot of the page, with the next generation.
  EntityID reused = InvalidID;
  for (int i = 0; i < EntitySystem::kEntitiesPerPage && reused == InvalidID; ++i) {
    const EntityID id = es.createEntity().id;
    if ((id.value & 0xFFFF) == 1) reused = id;
    else EXPECT_NE(id.value & 0xFFFF, 1u);
  }
  ASSERT_NE(reused, InvalidID);
  EXPECT_EQ(reused.value, first.value + 0x10000);
  EXPECT_FALSE(es.has(first));
  EXPECT_EQ(es.getEntity(first).id, InvalidID) << "a stale id finds entity 0";
  EXPECT_EQ(es.getEntity(reused).id, reused);
}

TEST_F(EntitySystemTest, NamesAreCutTo32Characters) {
  Entity& e = es.createEntity();
  e.name = std::string(40, 'x');
  EXPECT_EQ(e.name.str(), std::string(32, 'x'));
}

TEST_F(EntitySystemTest, RemovalIsDeferredByTheGivenNumberOfUpdates) {
  struct Case {
    int frames;
    int updatesUntilGone;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{-5, 1}}) {
    SCOPED_TRACE(c.frames);
    Entity& e = es.createEntity();
    const EntityID id = e.id;
    e.add(Health(5.0f, 0, true));
    e.add(Projectile());
    es.removeEntity(id, c.frames);
    for (int u = 1; u <= c.updatesUntilGone; ++u) {
      EXPECT_FALSE(es.has(id));
      EXPECT_TRUE(es.isMarkedForRemoval(id));
      Entity& pending = es.getEntity(id);
      EXPECT_EQ(pending.id, id) << "still reachable while it waits";
      EXPECT_FALSE(pending.valid());
      EXPECT_TRUE(pending.get<Health>().marked);
      EXPECT_TRUE(pending.get<Projectile>().marked);
      EXPECT_EQ(pending.get<Health>().health, 5.0f);
      es.update();
    }
    EXPECT_EQ(es.getEntity(id).id, InvalidID);
    EXPECT_FALSE(es.isMarkedForRemoval(id));
    EXPECT_EQ(es.getComponentArray<Health>().size(), 1);
    EXPECT_EQ(es.pendingRemovals(), 0u);
  }
}

TEST_F(EntitySystemTest, EachDestroyedEntityPostsOneRemovedEntityEvent) {
  const EntityID a = es.createEntity().id;
  const EntityID b = es.createEntity().id;
  es.removeEntity(a, 0);
  es.removeEntity(a, 2);  // a second request: the first one due destroys it
  es.removeEntity(b, 2);
  es.update();
  EXPECT_EQ(RemovedEntityEvents(es), std::vector<unsigned>{a.value});
  es.update();
  EXPECT_EQ(RemovedEntityEvents(es), std::vector<unsigned>{b.value});
  EXPECT_EQ(es.pendingRemovals(), 0u);

  // A stale id is queued and dropped: nothing destroyed, no event.
  const EntityID c = es.createEntity().id;
  es.removeEntity(a, 0);
  es.update();
  EXPECT_TRUE(RemovedEntityEvents(es).empty());
  EXPECT_TRUE(es.has(c));
}

TEST_F(EntitySystemTest, RemovingTheInvalidIdOnlyWarns) {
  LogCapture log;
  es.removeEntity(InvalidID, 0);
  EXPECT_EQ(log.count("Tried to remove invalid entity"), 1);
  EXPECT_EQ(es.pendingRemovals(), 0u);
  EXPECT_FALSE(es.isMarkedForRemoval(InvalidID));
  EXPECT_FALSE(es.getEntity(InvalidID).removing);
}

TEST_F(EntitySystemTest, DestroyingAnEntityRelocatesTheLastOne) {
  Entity& a = es.createEntity();
  const EntityID aId = a.id;
  es.createEntity();
  Entity& c = es.createEntity();
  const EntityID cId = c.id;
  c.name = "last";
  c.add(Health(7.0f, 0, true));
  Entity* before = &es.getEntity(cId);
  EXPECT_EQ(before->get<Health>().health, 7.0f);  // fills the cache

  es.removeEntity(aId, 0);
  es.update();
  Entity& moved = es.getEntity(cId);
  EXPECT_NE(&moved, before) << "the last entity moved into the hole";
  EXPECT_EQ(&moved, &es.mEntities.at(1));
  EXPECT_EQ(moved.id, cId);
  EXPECT_EQ(moved.name.str(), "last");
  EXPECT_EQ(moved.get<Health>().health, 7.0f);
  EXPECT_EQ(moved.get<Health>().entityId, cId);
}

TEST_F(EntitySystemTest, CachedComponentPointersRefillAfterAComponentMoves) {
  std::vector<EntityID> ids;
  for (int i = 0; i < 3; ++i) {
    Entity& e = es.createEntity();
    e.add(Health(10.0f + static_cast<float>(i), 0, true));
    ids.push_back(e.id);
  }
  Entity& last = es.getEntity(ids[2]);
  Health* cached = &last.get<Health>();
  const ComponentID lastComponent = last.components[ComponentTypeIndex<Health>()];
  const std::uint32_t count = es.changeCount();

  es.getEntity(ids[0]).remove<Health>();
  EXPECT_EQ(es.changeCount(), count + 1);
  Health& now = last.get<Health>();
  EXPECT_NE(&now, cached) << "the last record moved into the freed place";
  EXPECT_EQ(now.health, 12.0f);
  EXPECT_EQ(now.id, lastComponent) << "a moved record keeps its id";
  EXPECT_EQ(&es.getComponent<Health>(lastComponent), &now);
  EXPECT_EQ(es.getComponentArray<Health>().size(), 3);
  EXPECT_FALSE(es.getEntity(ids[0]).has<Health>());
  EXPECT_EQ(es.getEntity(ids[0]).components[ComponentTypeIndex<Health>()], InvalidComponentID);
  EXPECT_EQ(es.getEntity(ids[0]).get<Health>().id, InvalidComponentID) << "the null component";
}

TEST_F(EntitySystemTest, StaleComponentIdsFindTheNullComponentAndDestroyNothing) {
  Entity& e = es.createEntity();
  const ComponentID id = e.add(Projectile()).id;
  e.remove<Projectile>();
  EXPECT_EQ(es.getComponent<Projectile>(id).id, InvalidComponentID);

  const std::uint32_t count = es.changeCount();
  es.destroyComponent<Projectile>(id);
  es.destroyComponent<Projectile>(InvalidComponentID);  // never the null component
  EXPECT_EQ(es.changeCount(), count + 2);
  EXPECT_EQ(es.getComponentArray<Projectile>().size(), 1);
  EXPECT_EQ(es.getComponentArray<Projectile>().count(InvalidComponentID), 1u);
}

TEST_F(EntitySystemTest, AddStoresTheRecordEnabledUnmarkedAndOwned) {
  std::vector<std::string> journal;
  RecordingSystem system("s", {ComponentTypeIndex<Spawner>()}, journal);
  es.mSystems.push_back(&system);
  Entity& e = es.createEntity();
  Spawner record;
  record.enabled = false;
  record.marked = true;
  record.mobType = ResourceID(42u);
  record.entityId = EntityID(999);
  Spawner& stored = e.add(record);
  EXPECT_TRUE(stored.enabled);
  EXPECT_FALSE(stored.marked);
  EXPECT_EQ(stored.entityId, e.id);
  EXPECT_EQ(stored.mobType, ResourceID(42u));
  EXPECT_TRUE(e.has<Spawner>());
  EXPECT_EQ(e.components[ComponentTypeIndex<Spawner>()], stored.id);
  EXPECT_EQ(journal, std::vector<std::string>{"s enabled 1:1"});
}

TEST_F(EntitySystemTest, ACopiedOwnerCacheNeverNamesTheSourcesOwner) {
  Entity& a = es.createEntity();
  Health& source = a.add(Health(3.0f, 0, true));
  source.entityCache = &a;
  source.entityCacheStamp = es.changeCount();
  Entity& b = es.createEntity();
  Health& copy = b.add(es.getEntity(a.id).get<Health>());
  EXPECT_EQ(copy.entityId, b.id);
  EXPECT_EQ(copy.entityCache, nullptr);
}

TEST_F(EntitySystemTest, MisuseLogsOneWarningAndChangesNothing) {
  Entity& e = es.createEntity();
  e.add(Breather(2.0f));
  struct Case {
    const char* message;
    std::function<void(Entity&)> act;
  };
  const std::vector<Case> cases = {
      {"Trying to add duplicate component Breather to entity ID(1)", [](Entity& x) { x.add(Breather(9.0f)); }},
      {"Trying to enable already-enabled component Breather", [](Entity& x) { x.enable<Breather>(); }},
      {"Trying to enable nonexistent component Spawner", [](Entity& x) { x.enable<Spawner>(); }},
      {"Trying to disable nonexistent component Spawner", [](Entity& x) { x.disable<Spawner>(); }},
      {"Trying to replace non-existent component Spawner", [](Entity& x) { x.replace<Spawner>(); }},
      {"Trying to remove non-existent component Spawner", [](Entity& x) { x.remove<Spawner>(); }},
      {"Trying to mark non-existent component Spawner", [](Entity& x) { x.mark<Spawner>(); }},
  };
  for (const Case& c : cases) {
    LogCapture log;
    c.act(e);
    ASSERT_EQ(log.lines().size(), 1u) << c.message;
    EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("!WARN"), std::string::npos);
    EXPECT_TRUE(e.has<Breather>());
    EXPECT_FALSE(e.has<Spawner>());
    EXPECT_EQ(e.get<Breather>().breath, 2.0f) << "the duplicate is dropped";
    EXPECT_TRUE(e.get<Breather>().enabled);
  }
  e.disable<Breather>();
  LogCapture log;
  e.disable<Breather>();
  EXPECT_EQ(log.count("Trying to disable already-disabled component Breather"), 1);
  EXPECT_FALSE(e.get<Breather>().enabled);
}

TEST_F(EntitySystemTest, SystemsAreToldInRegistrationOrderAndOnlyOfTheirTypes) {
  std::vector<std::string> journal;
  RecordingSystem other("other", {ComponentTypeIndex<Item>()}, journal);
  RecordingSystem first("first", {ComponentTypeIndex<Health>()}, journal);
  RecordingSystem second("second", {ComponentTypeIndex<Item>(), ComponentTypeIndex<Health>()}, journal);
  es.mSystems = {&other, &first, &second};

  Entity& e = es.createEntity();
  e.add(Health());
  e.disable<Health>();
  e.enable<Health>();
  e.replace<Health>();
  EXPECT_EQ(journal, (std::vector<std::string>{"first enabled 1:1", "second enabled 1:1", "first disabled 1:1",
                                               "second disabled 1:1", "first enabled 1:1", "second enabled 1:1",
                                               "first disabled 1:1", "second disabled 1:1", "first enabled 1:1",
                                               "second enabled 1:1"}));
  journal.clear();
  e.remove<Health>();
  EXPECT_EQ(journal, (std::vector<std::string>{"first disabled 1:1", "second disabled 1:1"}));
}

TEST_F(EntitySystemTest, ADisabledComponentIsAnnouncedGoneOnlyOnce) {
  std::vector<std::string> journal;
  RecordingSystem system("s", {ComponentTypeIndex<Health>(), ComponentTypeIndex<Item>()}, journal);
  es.mSystems = {&system};
  Entity& e = es.createEntity();
  const EntityID id = e.id;
  e.add(Health());
  e.add(Item());
  e.disable<Health>();
  journal.clear();
  es.removeEntity(id, 0);
  EXPECT_TRUE(journal.empty()) << "marking tells nobody";
  es.update();
  // Only the still-enabled Item is announced; then the event.
  EXPECT_EQ(journal, std::vector<std::string>{"s disabled 1:1"});
  EXPECT_EQ(RemovedEntityEvents(es), std::vector<unsigned>{id.value});
}

TEST_F(EntitySystemTest, ComponentsOfARemovedEntityGoInTypeOrderBeforeTheEvent) {
  std::vector<std::string> journal;
  RecordingSystem decoration("decoration", {ComponentTypeIndex<Decoration>()}, journal);
  RecordingSystem renderable("renderable", {ComponentTypeIndex<Renderable>()}, journal);
  RecordingSystem physics("physics", {ComponentTypeIndex<Physics>()}, journal);
  es.mSystems = {&decoration, &renderable, &physics};
  Entity& e = es.createEntity();
  const EntityID id = e.id;
  e.add(Decoration());
  e.add(Renderable());
  e.add(Physics());
  journal.clear();
  es.removeEntity(id, 1);
  es.update();
  EXPECT_EQ(journal, (std::vector<std::string>{"physics disabled 1:1", "renderable disabled 1:1",
                                               "decoration disabled 1:1"}));
  EXPECT_EQ(RemovedEntityEvents(es), std::vector<unsigned>{id.value});
  EXPECT_EQ(es.getComponentArray<Physics>().size(), 1);
  EXPECT_EQ(es.getComponentArray<Renderable>().size(), 1);
  EXPECT_EQ(es.getComponentArray<Decoration>().size(), 1);
}

TEST_F(EntitySystemTest, QueuedComponentRemovalsHappenAtTheNextUpdate) {
  Entity& e = es.createEntity();
  const ComponentID id = e.add(Bridge()).id;
  es.queueComponentRemoval<Bridge>(id);
  es.queueComponentRemoval<Bridge>(id);  // the second finds the slot changed
  EXPECT_EQ(es.getComponentArray<Bridge>().size(), 2);
  const std::uint32_t count = es.changeCount();
  es.update();
  EXPECT_EQ(es.getComponentArray<Bridge>().size(), 1);
  EXPECT_EQ(es.changeCount(), count + 3) << "two removals and the update";
  EXPECT_TRUE(es.mComponentsToBeRemoved[ComponentTypeIndex<Bridge>()].empty());

  LogCapture log;
  for (std::size_t i = 0; i <= EntitySystem::kReserved; ++i) es.queueComponentRemoval<Bridge>(ComponentID(7));
  EXPECT_EQ(log.count("[EntitySystem] Resizing mComponentsToBeRemoved[Bridge] at size 256"), 1);
}

TEST_F(EntitySystemTest, ClearForgetsEverythingWithoutNotifications) {
  std::vector<std::string> journal;
  RecordingSystem a("a", {ComponentTypeIndex<Health>()}, journal);
  RecordingSystem b("b", {ComponentTypeIndex<Health>()}, journal);
  b.setPaused(true);
  es.mSystems = {&a, &b};
  for (int i = 0; i < 5; ++i) es.createEntity().add(Health());
  const EntityID doomed = es.createEntity().id;
  es.removeEntity(doomed, 3);
  es.queueComponentRemoval<Health>(ComponentID(1));
  journal.clear();

  es.clear();
  EXPECT_EQ(journal, (std::vector<std::string>{"a clear", "b clear"}));
  EXPECT_EQ(es.entityCount(), 1);
  EXPECT_EQ(es.pendingRemovals(), 0u);
  EXPECT_FALSE(es.isMarkedForRemoval(doomed));
  ForEachComponentType([&]<class C>() {
    EXPECT_EQ(es.getComponentArray<C>().size(), 1) << ComponentTypeName<C>();
    EXPECT_TRUE(es.mComponentsToBeRemoved[ComponentTypeIndex<C>()].empty());
  });
  // Ids restart at generation 0: the next entity and component take slot 1.
  Entity& e = es.createEntity();
  EXPECT_EQ(e.id.value, 1u);
  EXPECT_EQ(e.add(Health()).id.value, 1u);
  es.update();
  EXPECT_TRUE(RemovedEntityEvents(es).empty());
}

TEST_F(EntitySystemTest, AStoreGrowsOnePageBeforeItIsFull) {
  PackedArray<AIControl>& arr = es.getComponentArray<AIControl>();
  EXPECT_EQ(arr.capacity(), 512);
  for (int i = 0; i < 510; ++i) es.createEntity().add(AIControl());
  EXPECT_EQ(arr.size(), 511);
  EXPECT_EQ(arr.capacity(), 512);
  es.createEntity().add(AIControl());
  EXPECT_EQ(arr.capacity(), 1024);
  EXPECT_EQ(arr.storage().pages().size(), 2u);
}

// The game's end hands back the stores' pages past their live records: the
// pages stay, read as zeros where whole system pages lay past the records,
// and the store fills again as before.
TEST_F(EntitySystemTest, ReleasedStorageReadsZeroPastTheLiveRecordsAndFillsAgain) {
  PackedArray<AIControl>& arr = es.getComponentArray<AIControl>();
  const auto fill = [&] {
    for (int i = 0; i < 600; ++i) es.createEntity().add(AIControl()).reactionLevel = i;
  };
  // The system page-aligned part of a store's storage from the dense position
  // on.
  const auto allZeroFrom = [](const auto& storage, std::size_t objectSize, std::int32_t dense) {
    bool zero = true;
    for (const auto& page : storage.pages()) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(page.objects);
      const std::size_t from = static_cast<std::size_t>(std::max(dense - page.first, 0)) * objectSize + 4096;
      for (std::size_t b = from; b + 4096 < static_cast<std::size_t>(page.bytes); ++b) zero = zero && bytes[b] == 0;
    }
    return zero;
  };
  fill();
  ASSERT_EQ(arr.storage().pages().size(), 2u);
  EXPECT_FALSE(allZeroFrom(arr.storage(), sizeof(AIControl), 1));
  es.clear();
  es.releaseUnusedStorage();

  EXPECT_EQ(arr.storage().pages().size(), 2u);
  EXPECT_TRUE(allZeroFrom(arr.storage(), sizeof(AIControl), 1));
  EXPECT_TRUE(allZeroFrom(es.mEntities.storage(), sizeof(Entity), 1));
  EXPECT_EQ(es.getComponent<AIControl>(InvalidComponentID).id, InvalidComponentID);
  EXPECT_EQ(es.getEntity(InvalidID).id, InvalidID);

  fill();
  ASSERT_EQ(arr.size(), 601);
  for (int d = 1; d < arr.size(); ++d) {
    ASSERT_EQ(arr.at(d).reactionLevel, d - 1) << d;
    ASSERT_TRUE(es.has(arr.at(d).entityId)) << d;
  }
}

TEST_F(EntitySystemTest, TheActiveRangeSkipsDisabledAndMarkedRecords) {
  std::vector<EntityID> ids;
  for (int i = 0; i < 4; ++i) {
    Entity& e = es.createEntity();
    e.add(Spawner()).mobType = ResourceID(static_cast<unsigned>(i));
    ids.push_back(e.id);
  }
  es.getEntity(ids[1]).disable<Spawner>();
  es.removeEntity(ids[2], 5);
  std::vector<unsigned> seen;
  for (Spawner& s : es.getComponentArray<Spawner>()) seen.push_back(s.mobType.value);
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 3}));
}

TEST_F(EntitySystemTest, PrintingAnEntityListsItsComponentsInTypeOrder) {
  Entity& e = es.createEntity();
  e.add(Health());
  e.add(Physics());
  e.add(Decoration());
  e.disable<Health>();
  std::ostringstream out;
  out << e;
  EXPECT_EQ(out.str(),
            "Entity ID(1)\n"
            "  + Physics ComponentID(1)\n"
            "  - Health ComponentID(1)\n"
            "  + Decoration ComponentID(1)\n");
}

TEST(EntitySystemMemory, StoresReportTheirPagesWhileDebugAllocationsAreOn) {
  gDebugAllocations = true;
  LogCapture log;
  {
    EntitySystem es;
    EXPECT_EQ(log.count("Memory: PackedArray<"), kComponentTypeCount + 1);
    const std::string physics = "Memory: PackedArray<Physics> allocated " +
                                std::to_string(sizeof(Physics) * 2048 / 1024) + "kB (2048 objects)";
    EXPECT_EQ(log.count(physics), 1);
    EXPECT_EQ(log.count("Memory: PackedArray<Entity> allocated " + std::to_string(sizeof(Entity) * 4096 / 1024) +
                        "kB (4096 objects)"),
              1);
    log.clear();
    for (int i = 0; i < 63; ++i) es.createEntity().add(PlayerControl());
    EXPECT_EQ(log.count("Memory: PackedArray<PlayerControl> allocated " +
                        std::to_string(sizeof(PlayerControl) * 64 / 1024) + "kB (64 objects)"),
              1);
    log.clear();
  }
  gDebugAllocations = false;
  EXPECT_EQ(log.count("deallocated"), kComponentTypeCount + 1);
  EXPECT_EQ(log.count("Memory: PackedArray<PlayerControl> deallocated " +
                      std::to_string(sizeof(PlayerControl) * 128 / 1024) + "kB (128 objects)"),
            1);

  LogCapture quiet;
  { EntitySystem es; }
  EXPECT_EQ(quiet.count("Memory:"), 0);
}

TEST_F(EntitySystemTest, ABrokenStoreInvariantIsAGameError) {
  Entity& e = es.createEntity();
  const ComponentID id = e.add(Projectile()).id;
  es.getComponent<Projectile>(id).entityId = EntityID(77);  // owner not live
  LogCapture log;
  EXPECT_THROW(es.destroyComponent<Projectile>(id), GameError);
  EXPECT_TRUE(log.contains("Check failed: (mEntities.count(c.entityId) > 0): No entity found in component Projectile"));
}

}  // namespace
}  // namespace tq
