// The saved world objects, items, bridges and inventories of a region state
// file: the records' sizes and layout, the record cache and its count line,
// sensors written after what they tell, a chest's inventory section (the
// held item not restored, records beyond the owner's slots read and
// dropped, an unknown item reported once per section), status effects
// handed over as events, the damaged records the reader refuses or skips,
// and a door's lock that names no key its plan makes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/support/region_fixture.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/savedregion.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/regionrecords.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

template <class Record>
std::string RecordBytes(Record record, std::uint32_t version) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseVersion(version);
  archive.serialiseStruct(record);
  return out.str();
}

std::uint32_t SizeWord(const std::string& bytes) {
  std::uint32_t size = 0;
  std::memcpy(&size, bytes.data() + 4, 4);
  return size;
}

TEST(SavedRecords, EachVersionHasItsFixedSizeAndTheFieldsTheirOffsets) {
  struct Case {
    const char* record;
    std::uint32_t version;
    std::uint32_t size;
  };
  const Case cases[] = {
      {"world object", 1, 249},   {"world object", 9, 420},  {"world object", 11, 1974},
      {"world object", 12, 8182}, {"world object", 14, 14647}, {"world object", 15, 21495},
      {"item", 1, 98},            {"item", 5, 201},            {"item", 7, 226},
      {"special", 1, 16},         {"special", 2, 20},          {"region header", 1, 8},
      {"region header", 2, 136},  {"region header", 3, 137},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " v" + std::to_string(c.version));
    const std::string kind = c.record;
    const std::string bytes = kind == "world object" ? RecordBytes(SerialisedWorldObject(), c.version)
                              : kind == "item"       ? RecordBytes(SerialisedItem(), c.version)
                              : kind == "special"    ? RecordBytes(SerialisedSpecial(), c.version)
                                                     : RecordBytes(SerialisedRegionHeader(), c.version);
    EXPECT_EQ(SizeWord(bytes), c.size);
    EXPECT_EQ(bytes.size(), 8u + c.size);
  }

  SerialisedWorldObject object;
  object.arrowType = 77;
  object.persistentFlag = true;
  object.statusEffects[1].type = StatusEffectType::Illuminate;
  const std::string bytes = RecordBytes(object, 15).substr(8);
  std::int32_t word = 0;
  std::memcpy(&word, bytes.data() + 402, 4);
  EXPECT_EQ(word, 77);
  EXPECT_EQ(bytes[14646], 1);
  // The second slot of the last pass: reserved word, two flags, then its kind.
  std::memcpy(&word, bytes.data() + 14647 + 107 + 6, 4);
  EXPECT_EQ(word, static_cast<std::int32_t>(StatusEffectType::Illuminate));
}

// The records of a "World Objects" section, and how far they took.
std::vector<std::string> RecordsOf(const std::string& section) {
  std::vector<std::string> records;
  std::size_t at = 4 + 4 + 12;
  std::uint32_t count = 0;
  std::memcpy(&count, section.data() + at, 4);
  at += 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    std::memcpy(&size, section.data() + at + 4, 4);
    records.push_back(section.substr(at + 8, size));
    at += 8 + size;
  }
  return records;
}

// A record read back from its bytes (as a version 15 section holds it).
SerialisedWorldObject ReadObject(const std::string& bytes) {
  const std::uint32_t head[2] = {kWorldObjectsVersion, static_cast<std::uint32_t>(bytes.size())};
  std::istringstream in(std::string(reinterpret_cast<const char*>(head), sizeof(head)) + bytes, std::ios::binary);
  Archive archive(&in, "World Objects");
  archive.serialiseVersion(kWorldObjectsVersion);
  SerialisedWorldObject record;
  archive.serialiseStruct(record);
  EXPECT_FALSE(archive.fail());
  return record;
}

class SavedWorldObjects : public GameRegionTest {
 protected:
  Entity& live(EntityID id) { return entities().getEntity(id); }

  EntityID object(const char* kind, int x) {
    const EntityID id = CreateWorldObject(MakeWorldObject(GetResourceID(kind), x, kStandRow, x, kGroundRow));
    EXPECT_NE(id, InvalidID) << kind;
    return id;
  }
  EntityID item(const char* name, int count = 1) {
    EntityID id = InvalidID;
    CreateItem(id, GetResourceID(name));
    live(id).get<Item>().count = count;
    return id;
  }
  std::string section() {
    return Written([&](std::ostream& out) { game().saveWorldObjects(out); });
  }
};

TEST_F(SavedWorldObjects, CacheableObjectsAfterTheFirstAreWrittenFromTheCacheWithTheSameBytes) {
  enter();
  ASSERT_TRUE(RecordsOf(section()).empty()) << "the flat region brings no saved objects of its own";
  ASSERT_FALSE(StandingPlants().empty());
  const ResourceID plant(StandingPlants()[0]);
  int planted = 0;
  for (int k = 0; k < 10; ++k) planted += TryCreateAttachedPlant(plant, 300 + 3 * k, kStandRow, 0.5f, false) != InvalidID;
  ASSERT_EQ(planted, 10);

  LogCapture log;
  const std::string first = section();
  EXPECT_EQ(log.count("Saved 10 world objects (9 cached)"), 1);
  const std::string second = section();
  EXPECT_EQ(log.count("Saved 10 world objects (9 cached)"), 2);
  EXPECT_EQ(first, second);
  // Every record, cached or not, is what a normal write of it gives.
  for (const std::string& record : RecordsOf(first)) {
    EXPECT_EQ(RecordBytes(ReadObject(record), 15).substr(8), record);
  }

  // An effect makes an object uncacheable.
  Status lit;
  lit.effect.type = StatusEffectType::Illuminate;
  lit.effect.duration = 30.0;
  live(EntityID(ReadObject(RecordsOf(first)[4]).entityId)).get<Effectable>().statuses.push_back(lit);
  log.clear();
  section();
  EXPECT_EQ(log.count("Saved 10 world objects (8 cached)"), 1);
}

TEST_F(SavedWorldObjects, ASensorIsWrittenAfterWhatItTellsAndFindsItAgainWhenRead) {
  WOInfo plate = *FindWOInfo(GetResourceID("wo/barrel"));
  plate.id = GetResourceID("wo/test_plate");
  plate.resourceName = "wo/test_plate";
  plate.sensorNotifiesEntity = true;
  ASSERT_TRUE(RegisterTestResource(plate.id, plate.resourceName, plate));
  enter();
  // The sensor is made first: it comes first in the pool.
  const EntityID sensor = object("wo/test_plate", 300);
  const EntityID target = object("wo/barrel", 306);
  live(sensor).get<WorldObject>().sensorEntity = target;
  const std::string saved = section();
  const std::vector<std::string> records = RecordsOf(saved);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(ReadObject(records[0]).entityId, target.value);
  EXPECT_EQ(ReadObject(records[1]).entityId, sensor.value);
  EXPECT_EQ(ReadObject(records[1]).sensorTarget, target.value);

  regions->leave();
  enter();
  LogCapture log;
  std::istringstream in(saved, std::ios::binary);
  ASSERT_TRUE(game().loadWorldObjects(in));
  EXPECT_FALSE(log.contains("Sensor target not found"));
  EntityID newSensor = InvalidID;
  EntityID newTarget = InvalidID;
  for (WorldObject& o : entities().getComponentArray<WorldObject>()) {
    if (o.type == plate.id) newSensor = o.entityId;
    if (o.type == GetResourceID("wo/barrel")) newTarget = o.entityId;
  }
  ASSERT_NE(newSensor, InvalidID);
  EXPECT_EQ(live(newSensor).get<WorldObject>().sensorEntity, newTarget);
}

TEST_F(SavedWorldObjects, AChestSavesItsHeldSlotAndEverySlotButGetsBackOnlyItsSlots) {
  enter();
  const EntityID chest = object("wo/chest_wooden", 300);
  Inventory& inventory = live(chest).get<Inventory>();
  ASSERT_EQ(inventory.size, 16);
  inventory.getSlot(-1).item = item("item/lumber", 3);
  inventory.getSlot(0).item = item("item/arrow", 20);
  inventory.getSlot(15).item = item("item/lumber", 5);
  inventory.getSlot(9).item = item("item/arrow");
  inventory.getSlot(9).reserved = true;  // held for an item on its way: saved empty

  const std::string bytes = Written([&](std::ostream& out) { SaveInventorySection(chest, out); });
  EXPECT_EQ(bytes.size(), 24u + 17u * (4u + 226u));
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 20, 4);
  EXPECT_EQ(count, 16u);

  struct Case {
    int ownerSlots;
    std::vector<int> filled;
  };
  for (const Case& c : {Case{16, {0, 15}}, Case{4, {0}}}) {
    SCOPED_TRACE(c.ownerSlots);
    Entity& owner = entities().createEntity();
    owner.add(Inventory(c.ownerSlots, false));
    const EntityID ownerId = owner.id;
    EventStreamer streamer;
    std::map<int, EntityID> items;
    LogCapture log;
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(LoadInventorySection(in, ownerId, false, streamer, BlockDatabase(), items));
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), bytes.size()) << "read to its end";
    EXPECT_EQ(log.count("~TODO~ Load spare item"), 1);
    std::vector<int> filled;
    for (const EvSetItem& set : PostedEvents<EvSetItem>(streamer)) {
      EXPECT_EQ(set.entity, ownerId);
      EXPECT_EQ(items.at(set.index), set.itemId);
      filled.push_back(set.index);
    }
    EXPECT_EQ(filled, c.filled);
    EXPECT_EQ(items.size(), c.filled.size());
    EXPECT_EQ(live(items.at(0)).get<Item>().count, 20);
  }
}

// An inventory section of the records, slot -1 first.
std::string InventorySection(const std::vector<SerialisedItem>& records) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kSavedItemVersion);
  for (int i = 0; i < 3; ++i) archive.serialise(std::uint32_t{0});
  archive.serialise(static_cast<std::uint32_t>(records.size() - 1));
  for (SerialisedItem record : records) archive.serialiseStruct(record);
  return out.str();
}

SerialisedItem OtherItem(std::uint32_t id, const char* name) {
  SerialisedItem record;
  record.kind = SerialisedItem::kOther;
  record.itemId = id;
  std::strncpy(record.name, name, sizeof(record.name) - 1);
  return record;
}

TEST_F(SavedWorldObjects, AnUnknownItemIsReportedOncePerSectionAndItsSlotsStayEmpty) {
  enter();
  const std::string bytes = InventorySection({SerialisedItem(), OtherItem(0xDEAD01u, "item/ghost"),
                                              OtherItem(0xDEAD01u, "item/ghost"), OtherItem(0xDEAD02u, "item/wisp"),
                                              OtherItem(GetResourceID("item/arrow").value, "item/arrow")});
  Entity& owner = entities().createEntity();
  owner.add(Inventory(8, false));
  const EntityID ownerId = owner.id;
  LogCapture log;
  for (int read = 1; read <= 2; ++read) {
    EventStreamer streamer;
    std::map<int, EntityID> items;
    std::istringstream in(bytes, std::ios::binary);
    ASSERT_TRUE(LoadInventorySection(in, ownerId, false, streamer, BlockDatabase(), items));
    EXPECT_EQ(log.count("Couldn't load item: item/ghost"), read);
    EXPECT_EQ(log.count("Couldn't load item: item/wisp"), read);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.count(3), 1u);
  }
}

TEST_F(SavedWorldObjects, StatusEffectsComeBackAsEventsOfTheGameNotWhileTheRecordsAreRead) {
  enter();
  const EntityID barrel = object("wo/barrel", 300);
  Status lit;
  lit.effect.type = StatusEffectType::Illuminate;
  lit.effect.durationType = EffectDuration::Temporary;
  lit.effect.duration = 30.0;
  lit.effect.value = 0.5;
  lit.elapsed = 10.0;
  Status bleed = lit;
  bleed.effect.type = StatusEffectType::Bleed;
  Status spent = lit;  // less than a second left
  spent.effect.duration = 10.5;
  Status stun = lit;  // not a kind that outlasts saves
  stun.effect.type = StatusEffectType::Stun;
  Effectable& effects = live(barrel).get<Effectable>();
  for (const Status& status : {lit, bleed, spent, stun}) effects.statuses.push_back(status);
  std::string saved = section();
  // The bleed's slot of the last form, which is the one read, becomes a kind
  // the game does not know: the section, the record's marker and size, then
  // the slot's reserved word and two flags.
  const std::int32_t unknown = 99;
  std::memcpy(saved.data() + 24 + 8 + 14647 + 107 + 6, &unknown, 4);

  regions->leave();
  enter();
  LogCapture log;
  std::istringstream in(saved, std::ios::binary);
  ASSERT_TRUE(game().loadWorldObjects(in));
  EntityID made = InvalidID;
  for (WorldObject& o : entities().getComponentArray<WorldObject>()) {
    if (o.type == GetResourceID("wo/barrel")) made = o.entityId;
  }
  ASSERT_NE(made, InvalidID);
  for (const Status& status : live(made).get<Effectable>().statuses) {
    EXPECT_NE(status.effect.type, StatusEffectType::Illuminate) << "not applied while the record is read";
  }
  const std::vector<EvApplyStatusEffect> applied = PostedEvents<EvApplyStatusEffect>(game());
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].target, made);
  EXPECT_EQ(applied[0].effect.type, StatusEffectType::Illuminate);
  EXPECT_DOUBLE_EQ(applied[0].effect.duration, 20.0) << "what was left of it";
  EXPECT_DOUBLE_EQ(applied[0].effect.value, 0.5);
  EXPECT_EQ(log.count("unknown kind 99"), 1);
}

// A "World Objects" section of the records, without inventories unless
// told of some.
std::string ObjectSection(std::vector<SerialisedWorldObject> records, std::uint32_t inventories = 0) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(kWorldObjectsVersion);
  for (int i = 0; i < 3; ++i) archive.serialise(std::uint32_t{0});
  archive.serialise(static_cast<std::uint32_t>(records.size()));
  for (SerialisedWorldObject& record : records) {
    archive.serialiseMarker();
    archive.serialiseStruct(record);
  }
  archive.serialiseMarker();
  archive.serialise(inventories);
  archive.serialiseMarker();
  return out.str();
}

SerialisedWorldObject Saved(WoSerialType type, const char* kind = "") {
  SerialisedWorldObject record;
  record.type = static_cast<std::int32_t>(type);
  record.kindId = GetResourceID(kind).value;
  std::strncpy(record.kindName, kind, sizeof(record.kindName) - 1);
  return record;
}

TEST_F(SavedWorldObjects, RecordsThatCannotBeMadeAreSkippedWithTheirWarningsAndBrokenSectionsRefused) {
  enter();
  SerialisedWorldObject arrow = Saved(WoSerialType::StuckArrow);
  arrow.arrowType = 2;
  arrow.anchorX = 350;
  arrow.anchorY = kGroundRow;
  arrow.position[0] = 350.5;
  arrow.position[1] = 271.5;
  const std::string skipped =
      ObjectSection({arrow, Saved(WoSerialType::Spawner), Saved(static_cast<WoSerialType>(42)),
                     Saved(WoSerialType::WorldObject, "wo/ghost"), Saved(WoSerialType::WorldObject, "wo/ghost")});
  {
    LogCapture log;
    std::istringstream in(skipped, std::ios::binary);
    EXPECT_TRUE(game().loadWorldObjects(in));
    EXPECT_EQ(log.count("Unknown arrow type: 2"), 1);
    EXPECT_EQ(log.count("Spawner deprecated for now..."), 1);
    EXPECT_EQ(log.count("Unknown WST: 42"), 1);
    EXPECT_EQ(log.count("Couldn't load world object: wo/ghost"), 1) << "once per kind";
  }

  std::istringstream none(ObjectSection({Saved(WoSerialType::None, "wo/none")}), std::ios::binary);
  TQ_EXPECT_FATAL(game().loadWorldObjects(none), "Unknown World Object type! DEBUG: wo/none");

  SerialisedWorldObject chest = Saved(WoSerialType::WorldObject, "wo/ghost");
  chest.hasInventory = true;
  std::istringstream uncounted(ObjectSection({chest}), std::ios::binary);
  TQ_EXPECT_FATAL(game().loadWorldObjects(uncounted),
                  "Check failed: (inventoriesWritten == inventoryList.size()): Error loading world object inventories");

  // A count beyond what the stream holds is refused before anything is read
  // for it.
  std::string counted = ObjectSection({Saved(WoSerialType::Spawner)});
  const std::uint32_t many = 50000000u;
  std::memcpy(counted.data() + 20, &many, 4);
  const ScopedArchiveErrorsAreFatal warnings(false);
  LogCapture log;
  std::istringstream in(counted, std::ios::binary);
  EXPECT_FALSE(game().loadWorldObjects(in));
  EXPECT_EQ(log.count("Couldn't allocate buffer"), 1);
  EXPECT_FALSE(log.contains("Spawner deprecated"));
}

// A record made at a cell or an anchor at the ends of the int range (a
// damaged file) is dropped with a warning, whatever its kind: placing it
// would sum past the range. Its neighbours in range come back.
TEST_F(SavedWorldObjects, RecordsMadeAtCellsOutsideTheWorldAreDroppedWithAWarning) {
  enter();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Far {
    WoSerialType type;
    const char* kind;
    std::int32_t x, y, ax, ay;
  };
  const Far far[] = {
      {WoSerialType::WorldObject, "wo/barrel", kMax, kStandRow, 330, kGroundRow},
      {WoSerialType::WorldObject, "wo/barrel", 332, kMin, 332, kGroundRow},
      {WoSerialType::WorldObject, "wo/barrel", 334, kStandRow, kMin, kGroundRow},
      {WoSerialType::WorldObject, "wo/barrel", 336, kStandRow, 336, kMax},
      {WoSerialType::WorldObject, "wo/barrel", -1, kStandRow, -1, kGroundRow},
      {WoSerialType::Plant, "", kMin, kStandRow, 0, 0},
      {WoSerialType::GrassTrap, "", kMax, kMax, 0, 0},
      {WoSerialType::SandstoneTrap, "", 340, kMin, 0, 0},
      {WoSerialType::StuckArrow, "", 342, kStandRow, kMax, kMin},
  };
  std::vector<SerialisedWorldObject> records;
  for (const Far& f : far) {
    SerialisedWorldObject record = Saved(f.type, f.kind);
    record.cellX = f.x;
    record.cellY = f.y;
    record.anchorX = f.ax;
    record.anchorY = f.ay;
    record.plantId = 3;
    record.arrowType = 1;
    record.position[0] = 342.5;
    record.position[1] = kStandRow + 0.5;
    records.push_back(record);
  }
  SerialisedWorldObject kept = Saved(WoSerialType::WorldObject, "wo/barrel");
  kept.cellX = kept.anchorX = 350;
  kept.cellY = kStandRow;
  kept.anchorY = kGroundRow;
  records.push_back(kept);

  const auto cells = [&] {
    std::multiset<std::pair<std::uint32_t, std::uint32_t>> at;
    for (WorldObject& o : entities().getComponentArray<WorldObject>()) {
      if (o.id != InvalidComponentID && !o.marked) at.emplace(o.x, o.y);
    }
    return at;
  };
  std::multiset<std::pair<std::uint32_t, std::uint32_t>> expected = cells();
  expected.emplace(350u, static_cast<std::uint32_t>(kStandRow));
  LogCapture log;
  std::istringstream in(ObjectSection(records), std::ios::binary);
  ASSERT_TRUE(game().loadWorldObjects(in));
  EXPECT_EQ(log.count("lies outside the world; it is dropped"), static_cast<int>(std::size(far)));
  EXPECT_EQ(log.count("Saved wo/barrel's anchor at -2147483648,271 lies outside the world"), 1);
  EXPECT_EQ(cells(), expected);
}

// A save of an older game that let a player put a station down on another's
// cell: the later of two standing objects on one cell comes back as the item
// that places it, lying there; objects side by side, and a chest that holds
// things, come back as they were.
TEST_F(SavedWorldObjects, TheLaterOfTwoStandingObjectsSavedOnOneCellComesBackAsItsItem) {
  enter();
  object("wo/workbench", 330);
  object("wo/toolbench", 330);  // on the workbench's cell
  object("wo/workbench", 340);
  object("wo/toolbench", 343);  // beside it
  object("wo/table_1", 350);
  object("wo/chair_left", 350);  // on the table's cell
  object("wo/workbench", 360);
  object("wo/chest_wooden", 360);  // on its cell, with its slots
  const std::string saved = section();
  regions->leave();
  enter();
  LogCapture log;
  std::istringstream in(saved, std::ios::binary);
  ASSERT_TRUE(game().loadWorldObjects(in));
  std::multimap<std::string, int> standing;
  for (WorldObject& o : entities().getComponentArray<WorldObject>()) {
    if (o.id == InvalidComponentID || o.marked || o.isPlant || o.type == ResourceID()) continue;
    standing.emplace(GetResourceName(o.type), static_cast<int>(o.x));
  }
  const std::multimap<std::string, int> expected = {
      {"wo/workbench", 330}, {"wo/workbench", 340},     {"wo/toolbench", 343},
      {"wo/table_1", 350},   {"wo/workbench", 360},     {"wo/chest_wooden", 360}};
  EXPECT_EQ(standing, expected);
  std::vector<std::pair<std::string, int>> spawned;
  for (const EvSpawnItemOther& spawn : PostedEvents<EvSpawnItemOther>(game())) {
    spawned.emplace_back(GetResourceName(spawn.itemInfoID), static_cast<int>(std::floor(spawn.x)));
    EXPECT_EQ(static_cast<int>(std::floor(spawn.y)), kStandRow);
  }
  const std::vector<std::pair<std::string, int>> items = {{"item/toolbench", 330}, {"item/chair_left", 350}};
  EXPECT_EQ(spawned, items);
  EXPECT_EQ(log.count("Saved wo/toolbench shares its cell 330,272 with another object; it comes back as its item"), 1);
}

// An inner door's saved lock is kept only where it names a key a plan makes,
// and where the region plans the door's own key, only that one. A lock of a
// value that names no item, or of an item that is no key (a bone, a
// moonstone, lumber), keeps the planned key where the region plans one, and
// is unlocked otherwise; a plan's key, and the no-key value of a door locked
// from its other side, come back as saved.
TEST_F(SavedWorldObjects, ADoorLockedByWhatIsNoPlannedKeyKeepsItsPlannedKeyOrIsUnlocked) {
  const auto ToString = [](ResourceID id) {
    std::ostringstream text;
    text << id;
    return text.str();
  };
  enter();
  const ResourceID gold = GetResourceID("item/key_gold");
  const ResourceID iron = GetResourceID("item/key_iron");
  const ResourceID boneKey = GetResourceID("item/key_bone");
  const ResourceID bone = GetResourceID("item/bone");
  const ResourceID moonstone = GetResourceID("item/moonstone_pale");
  const ResourceID lumber = GetResourceID("item/lumber");
  for (const ResourceID item : {gold, iron, boneKey, bone, moonstone, lumber}) ASSERT_NE(FindItemInfo(item), nullptr);
  constexpr std::uint32_t kNoItem = 0xdeadbeefu;
  ASSERT_EQ(FindItemInfo(ResourceID(kNoItem)), nullptr);
  std::vector<RegionDoor>& doors = game().currentRegion()->doors;
  doors.assign(4, RegionDoor());
  doors[0].locked = true;
  doors[0].key = gold;
  doors[2].locked = true;
  doors[2].key = ResourceID(kNoItem);
  doors[3].locked = true;
  doors[3].key = boneKey;

  const std::string planned = "it keeps its planned key";
  const std::string unlocked = "it is unlocked";
  struct Case {
    int door;
    ResourceID lock;
    bool locked;
    std::vector<ResourceID> keys;
    std::string warning;  // after "Saved door N is locked by RES(..), which is "
  };
  const Case cases[] = {
      {0, ResourceID(kNoItem), true, {gold}, "not its planned key; " + planned + " " + ToString(gold)},
      {1, ResourceID(kNoItem), false, {}, "no key; " + unlocked},
      {2, ResourceID(kNoItem), false, {}, "no key; " + unlocked},  // planned with no item either
      {9, ResourceID(kNoItem), false, {}, "no key; " + unlocked},  // no such door planned
      {3, bone, true, {boneKey}, "not its planned key; " + planned + " " + ToString(boneKey)},
      {3, moonstone, true, {boneKey}, "not its planned key; " + planned + " " + ToString(boneKey)},
      {3, lumber, true, {boneKey}, "not its planned key; " + planned + " " + ToString(boneKey)},
      {3, iron, true, {boneKey}, "not its planned key; " + planned + " " + ToString(boneKey)},
      {1, bone, false, {}, "no key; " + unlocked},
      {1, lumber, false, {}, "no key; " + unlocked},
      {3, boneKey, true, {boneKey}, ""},
      {1, iron, true, {iron}, ""},
      {1, ResourceID(), true, {ResourceID()}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "door " << c.door << " lock " << c.lock.value);
    regions->leave();
    enter();
    SerialisedWorldObject door = Saved(WoSerialType::WorldObject, "wo/door_internal");
    door.cellX = door.anchorX = 340;
    door.cellY = kStandRow;
    door.anchorY = kGroundRow;
    door.doorLink[0] = c.door;
    door.locked = true;
    door.lockValue = c.lock.value;
    door.lockItemId = GetResourceID("sprite/wo/door_internal_locked").value;
    LogCapture log;
    std::istringstream in(ObjectSection({door}), std::ios::binary);
    ASSERT_TRUE(game().loadWorldObjects(in));
    const Interactive* loaded = nullptr;
    for (const Interactive& i : entities().getComponentArray<Interactive>()) {
      if (i.doorIndex == c.door) loaded = &i;
    }
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->locked, c.locked);
    EXPECT_EQ(std::vector<ResourceID>(loaded->keys.begin(), loaded->keys.end()), c.keys);
    EXPECT_EQ(loaded->lockEntity != InvalidID, c.locked);
    if (!c.warning.empty()) {
      EXPECT_EQ(log.count("Saved door " + std::to_string(c.door) + " is locked by " + ToString(c.lock) +
                          ", which is " + c.warning),
                1);
    } else {
      EXPECT_FALSE(log.contains("Saved door"));
    }
  }
}

}  // namespace
}  // namespace tq::test
