// Turning planned world objects into live ones through the item factory (a
// recording fake that makes real items), and filling and counting a record's
// inventory slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "generator/support/recording_item_factory.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/item.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace tq {
namespace {

using test::LogCapture;
using test::RecordingItemFactory;

WorldObjectInfo Record(WorldObjectType kind, int x, int y) {
  WorldObjectInfo woi;
  woi.kind = kind;
  woi.x = x;
  woi.y = y;
  return woi;
}

WorldObjectInfo Object(const char* type, int x = 10, int y = 20) {
  WorldObjectInfo woi = Record(WorldObjectType::WorldObject, x, y);
  woi.type = GetResourceID(type);
  return woi;
}

RegionWOItem ItemSlot(const char* type, int count = 1) { return RegionWOItem(GetResourceID(type), count); }

RegionWOItem BlockSlot(std::uint16_t block, bool wall, int count = 1) {
  RegionWOItem slot(block);
  slot.layer = wall ? 1 : 0;
  slot.count = count;
  return slot;
}

// The EvSetItem records posted to the streamer, checking each is one with
// delay 0.
std::vector<EvSetItem> PostedSetItems(EventStreamer& streamer) {
  std::vector<EvSetItem> out;
  EventInput& in = streamer.input(streamer.writeFirst() ? 0 : 1);
  for (;;) {
    const int kind = in.get();
    if (kind == EventInput::kEnd) break;
    EXPECT_EQ(kind, EV_SET_ITEM);
    EXPECT_EQ(in.get(), 0);  // delay
    std::vector<std::uint8_t> bytes(EventRecordSize(kind));
    in.read(bytes.data(), bytes.size());
    EvSetItem event;
    std::memcpy(static_cast<void*>(&event), bytes.data(), std::min(sizeof(EvSetItem), bytes.size()));
    out.push_back(event);
  }
  in.clear();
  return out;
}

class Population : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& package) override {
    package.add("wo", "wo/test_chest", R"({"name": "Chest"})");
  }

  void populate(const std::vector<WorldObjectInfo>& records) {
    World world(3, 3);
    PopulateWorldWithWorldObjects(random, &streamer, region, world, records);
  }

  Entity& entity(EntityID id) { return gCore->entitySystem->getEntity(id); }
  Item& item(EntityID id) { return entity(id).get<Item>(); }

  RecordingItemFactory factory;
  Random random{1234};
  EventStreamer streamer;
  Region region;
};

TEST_F(Population, OnlyRecordsInsideTheRegionArePopulated) {
  struct Case {
    int x, y;
    bool populated;
  };
  const Case cases[] = {{0, 0, true},     {255, 255, true}, {256, 0, true},  {0, 256, true},
                        {256, 256, true}, {-1, 0, false},   {0, -1, false},  {257, 0, false},
                        {0, 257, false},  {-300, 40, false}};
  std::vector<WorldObjectInfo> records;
  std::vector<std::pair<int, int>> expected;
  for (const Case& c : cases) {
    WorldObjectInfo bridge = Record(WorldObjectType::Bridge, c.x, c.y);
    bridge.bridgeValue = c.x * 1000 + c.y;
    records.push_back(bridge);
    if (c.populated) expected.emplace_back(c.x + 256, c.y + 256);
  }
  LogCapture log;
  populate(records);

  ASSERT_EQ(factory.bridges.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const RecordingItemFactory::BridgeCall& call = factory.bridges[i];
    EXPECT_EQ(std::make_pair(call.x, call.y), expected[i]);
    EXPECT_EQ(call.bridgeValue, (call.x - 256) * 1000 + call.y - 256);
    EXPECT_EQ(call.maxLength, 32);
    EXPECT_EQ(call.direction, 1);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Population, AnObjectThatCannotBeMadeWarnsUnlessItIsOfTheSilentKinds) {
  factory.failingObjects = {GetResourceID("wo/torch"), GetResourceID("wo/candlestick_royal"),
                            GetResourceID("wo/test_chest")};
  {
    LogCapture log;
    populate({Object("wo/torch"), Object("wo/candlestick_royal")});
    EXPECT_EQ(factory.objects.size(), 2u);
    EXPECT_TRUE(log.lines().empty());
  }
  LogCapture log;
  WorldObjectInfo chest = Object("wo/test_chest", 3, 4);
  chest.attachX = 5;
  chest.attachY = -6;
  chest.items[0] = ItemSlot("item/sword");
  populate({chest});
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("Couldn't add Chest"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[1].find("Position: 3,4,5,-6"), std::string::npos) << log.lines()[1];
  EXPECT_TRUE(factory.items.empty());
  EXPECT_TRUE(PostedSetItems(streamer).empty());
  // The factory was handed the record in world cells, the rest as planned.
  ASSERT_EQ(factory.objects.size(), 3u);
  const WorldObjectInfo& made = factory.objects.back();
  EXPECT_EQ(std::make_tuple(made.x, made.y, made.attachX, made.attachY), std::make_tuple(259, 260, 261, 250));
  EXPECT_EQ(made.type, chest.type);
  EXPECT_EQ(made.items[0].item, chest.items[0].item);
}

TEST_F(Population, EachFilledSlotBecomesAnItemSetIntoItsSlotInOrder) {
  const std::uint16_t lumber = Fg("LUMBER");
  const std::uint16_t moss = Wall("MOSS_WALL");
  factory.failingItems = {GetResourceID("item/broken")};
  WorldObjectInfo chest = Object("wo/test_chest");
  chest.items[1] = ItemSlot("item/sword", 3);
  chest.items[4] = BlockSlot(lumber, false, 7);
  chest.items[6] = ItemSlot("item/broken");  // refused by the factory: no event
  chest.items[9] = BlockSlot(moss, true, 2);
  chest.items[12] = BlockSlot(0, false);  // air: skipped before the factory
  chest.items[13].kind = 5;               // no such kind
  chest.items[13].item = GetResourceID("item/sword");
  WorldObjectInfo empty = Object("wo/test_chest");
  populate({chest, empty});

  ASSERT_EQ(factory.objectIds.size(), 2u);
  const EntityID object = factory.objectIds[0];
  ASSERT_EQ(factory.items.size(), 4u);  // sword, lumber, the refused one, moss; nothing for the empty chest
  EXPECT_EQ(factory.items[1].block, lumber);
  EXPECT_FALSE(factory.items[1].wall);
  EXPECT_EQ(factory.items[3].block, moss);
  EXPECT_TRUE(factory.items[3].wall);

  const std::vector<EvSetItem> events = PostedSetItems(streamer);
  const int slots[] = {1, 4, 9};
  const int counts[] = {3, 7, 2};
  const std::size_t made[] = {0, 1, 3};
  ASSERT_EQ(events.size(), 3u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].entity, object);
    EXPECT_EQ(events[i].itemId, factory.items[made[i]].id);
    EXPECT_EQ(events[i].index, slots[i]);
    EXPECT_FALSE(events[i].failed);
    EXPECT_EQ(item(events[i].itemId).count, counts[i]);
  }
}

TEST_F(Population, SlotBlocksAreMappedThroughTheRegionsBlockDatabase) {
  region.blockDatabase.remap = true;
  region.blockDatabase.foregroundMap = {{5, 9}, {6, 0}};
  region.blockDatabase.backgroundMap = {{5, 11}};
  WorldObjectInfo chest = Object("wo/test_chest");
  chest.items[0] = BlockSlot(5, false);
  chest.items[1] = BlockSlot(6, false);  // unknown to this build: skipped
  chest.items[2] = BlockSlot(5, true);
  chest.items[3] = BlockSlot(7, false);  // unchanged
  populate({chest});

  ASSERT_EQ(factory.items.size(), 3u);
  EXPECT_EQ(factory.items[0].block, 9);
  EXPECT_EQ(factory.items[1].block, 11);
  EXPECT_TRUE(factory.items[1].wall);
  EXPECT_EQ(factory.items[2].block, 7);
  const std::vector<EvSetItem> events = PostedSetItems(streamer);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].index, 2);
  EXPECT_EQ(item(events[1].itemId).blockType, 11);
}

TEST_F(Population, BucketsAndTheSlotFlag) {
  WorldObjectInfo chest = Object("wo/test_chest");
  chest.items[0] = ItemSlot("item/bucket");
  chest.items[0].extraByte = 1;
  chest.items[0].extraByte2 = 3;
  chest.items[1] = ItemSlot("item/bucket");
  chest.items[1].extraByte = 2;  // only 1 is full
  chest.items[1].extraByte2 = 4;
  chest.items[2] = ItemSlot("item/sword");
  chest.items[2].extraByte = 1;
  chest.items[2].extraFlag = true;
  chest.items[3] = BlockSlot(Fg("LUMBER"), false);
  chest.items[3].extraFlag = true;
  populate({chest});

  const std::vector<EvSetItem> events = PostedSetItems(streamer);
  ASSERT_EQ(events.size(), 4u);
  const Item& full = item(events[0].itemId);
  EXPECT_TRUE(full.isBucket);
  EXPECT_TRUE(full.bucketFull);
  EXPECT_EQ(full.bucketFluid, 3);
  EXPECT_FALSE(full.flag);
  EXPECT_EQ(full.durability, 1.0);
  const Item& notFull = item(events[1].itemId);
  EXPECT_TRUE(notFull.isBucket);
  EXPECT_FALSE(notFull.bucketFull);
  EXPECT_EQ(notFull.bucketFluid, 4);
  for (int i : {2, 3}) {
    const Item& flagged = item(events[i].itemId);
    EXPECT_FALSE(flagged.isBucket);
    EXPECT_FALSE(flagged.bucketFull);
    EXPECT_TRUE(flagged.flag);
    EXPECT_EQ(flagged.durability, 0.0);
    EXPECT_EQ(flagged.maxDurability, 1.0);
  }
}

TEST_F(Population, SlotAspectsAreAddedOnceUpToEightAndNameTheItem) {
  using A = ItemAspect;
  struct Case {
    const char* what;
    std::vector<A> own;   // the item type's aspects
    std::vector<int> slot;
    std::vector<A> added;
    double charge;
  };
  const Case cases[] = {
      {"none", {}, {}, {}, 5.0},
      {"twice in the slot", {}, {21, 0, 21, 22}, {A::Sharp, A::Illuminating}, 5.0},
      {"already the type's", {A::Sharp}, {21, 23}, {A::Fast}, 5.0},
      {"aspect 31 doubles the charge", {}, {31}, {A::Energised}, 10.0},
      {"31 held already", {A::Energised}, {31}, {}, 5.0},
      {"a ninth is not added",
       {A::Defective, A::Perfect, A::Weak, A::Cursed, A::Giant, A::Sharp, A::Illuminating},
       {23, 31, 24},
       {A::Fast},
       5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    factory.items.clear();
    factory.names.clear();
    factory.typeAspects[GetResourceID("item/sword")] = c.own;
    WorldObjectInfo chest = Object("wo/test_chest");
    chest.items[2] = ItemSlot("item/sword");
    std::copy(c.slot.begin(), c.slot.end(), chest.items[2].aspects);
    populate({chest});

    ASSERT_EQ(factory.items.size(), 1u);
    const EntityID id = factory.items[0].id;
    std::vector<A> expected = c.own;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    const Item& made = item(id);
    EXPECT_EQ(std::vector<A>(made.aspects.begin(), made.aspects.end()), expected);
    EXPECT_EQ(made.energy, c.charge);
    EXPECT_EQ(made.maxEnergy, RecordingItemFactory::kCharge);
    // Named from the added aspects and its name so far, with the generator's source.
    ASSERT_EQ(factory.names.size(), 1u);
    EXPECT_EQ(factory.names[0].aspects, c.added);
    EXPECT_EQ(factory.names[0].baseName, "item/sword");
    EXPECT_EQ(factory.names[0].random, &random);
    EXPECT_EQ(entity(id).name.str(), "item/sword*");
    PostedSetItems(streamer);
  }
}

TEST_F(Population, PlantsDrawForTheirFlagOnlyUnderMoonNine) {
  WorldObjectInfo plant = Record(WorldObjectType::Plant, 7, 8);
  plant.plant = GetResourceID("plant/test_fern");
  plant.plantValue = 0.25f;
  WorldObjectInfo bad = Record(WorldObjectType::Plant, 1, 2);  // no plant id
  const std::vector<WorldObjectInfo> records = {plant, bad, plant, plant, plant, plant, plant, plant};

  {
    region.moonType = 9;
    LogCapture log;
    populate(records);
    Random replay(1234);
    ASSERT_EQ(factory.plants.size(), 7u);
    for (const RecordingItemFactory::PlantCall& call : factory.plants) {
      EXPECT_EQ(call.flag, replay.uniform() < 0.75);
      EXPECT_EQ(call.plant, plant.plant);
      EXPECT_EQ(std::make_pair(call.x, call.y), std::make_pair(263, 264));
      EXPECT_EQ(call.offset, 0.25f);
    }
    EXPECT_EQ(random.uniform(), replay.uniform());  // one draw per plant, none for the bad one
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Trying to plant bad plant at: 257, 258"), std::string::npos) << log.lines()[0];
  }

  for (int moon : {0, 8, 10}) {
    SCOPED_TRACE(moon);
    region.moonType = moon;
    random = Random(99);
    factory.plants.clear();
    populate(records);
    ASSERT_EQ(factory.plants.size(), 7u);
    for (const RecordingItemFactory::PlantCall& call : factory.plants) EXPECT_FALSE(call.flag);
    EXPECT_EQ(random.uniform(), Random(99).uniform());
  }
}

TEST_F(Population, StuckItemsAreMadeAtTheSecondPointFacingTheirDirection) {
  struct Case {
    float dx, dy;
    bool mirror;
    float angle;
  };
  const Case cases[] = {
      {1.0f, 0.0f, false, 0.0f},
      {1.0f, 1.0f, false, std::atan2(1.0f, 1.0f)},
      {-1.0f, 1.0f, true, std::atan2(1.0f, 1.0f)},
      {-2.0f, -1.0f, true, std::atan2(-1.0f, 2.0f)},
      {0.0f, -1.0f, false, std::atan2(-1.0f, 0.0f)},
  };
  std::vector<WorldObjectInfo> records;
  for (const Case& c : cases) {
    WorldObjectInfo arrow = Record(WorldObjectType::Directed, 30, 40);
    arrow.attachX = 31;
    arrow.attachY = 39;
    arrow.linkA = 0.5f;
    arrow.linkB = 0.25f;
    arrow.dirX = c.dx;
    arrow.dirY = c.dy;
    records.push_back(arrow);
  }
  populate(records);

  ASSERT_EQ(factory.stuck.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const RecordingItemFactory::StuckCall& call = factory.stuck[i];
    EXPECT_EQ(std::make_pair(call.x, call.y), std::make_pair(287, 295));
    EXPECT_EQ(call.fraction, sf::Vector2f(0.5f, 0.25f));
    EXPECT_EQ(call.direction, sf::Vector2f(cases[i].dx, cases[i].dy));
    EXPECT_EQ(call.mirror, cases[i].mirror);
    EXPECT_FLOAT_EQ(call.angle, cases[i].angle);
  }
}

TEST_F(Population, InvalidRemovedAndUnknownRecords) {
  WorldObjectInfo named = Record(WorldObjectType::Invalid, 0, 0);
  named.type = GetResourceID("wo/test_chest");
  WorldObjectInfo removed = Object("wo/test_chest");
  removed.kind = WorldObjectType::Removed;
  LogCapture log;
  populate({named, Record(WorldObjectType::Invalid, 1, 1), removed,
            Record(static_cast<WorldObjectType>(6), 2, 2), Record(static_cast<WorldObjectType>(-1), 2, 2)});

  const std::vector<std::string> expected = {
      "PopulateWorldWithWorldObjects: Invalid world object received", "wo.wo = wo/test_chest",
      "PopulateWorldWithWorldObjects: Invalid world object received", "Unknown WorldObjectInfo",
      "Unknown WorldObjectInfo"};
  ASSERT_EQ(log.lines().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(log.lines()[i].find(expected[i]), std::string::npos) << log.lines()[i];
  }
  EXPECT_TRUE(factory.objects.empty());
}

TEST_F(Population, AnObjectWithoutWorldObjectInfoIsFatal) {
  // The package has no "wo/egg" to stand in for an unknown type.
  EXPECT_EXIT(
      {
        LogCapture log;
        try {
          populate({Object("wo/not_in_the_package")});
        } catch (const std::runtime_error&) {
          std::exit(log.contains("Check failed: (wi != nullptr): ") ? 0 : 1);
        }
        std::exit(2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(WorldObjectInventory, ItemsFillTheFirstEmptySlotUntilAllAreUsed) {
  WorldObjectInfo woi;
  EXPECT_EQ(CountWorldObjectItems(woi), 0);
  for (int i = 0; i < WorldObjectInfo::kInventorySize; ++i) {
    AddItemToWorldObjectInfo(woi, RegionWOItem(ResourceID(1), i + 1));
  }
  EXPECT_EQ(CountWorldObjectItems(woi), 16);

  // A hole is filled first, with the whole record.
  woi.items[5] = EmptyWorldObjectSlot();
  EXPECT_EQ(CountWorldObjectItems(woi), 15);
  RegionWOItem block = BlockSlot(42, true, 9);
  block.aspects[7] = 30;
  AddItemToWorldObjectInfo(woi, block);
  EXPECT_EQ(woi.items[5].kind, 1);
  EXPECT_EQ(woi.items[5].block, 42);
  EXPECT_EQ(woi.items[5].layer, 1);
  EXPECT_EQ(woi.items[5].count, 9);
  EXPECT_EQ(woi.items[5].aspects[7], 30);
  EXPECT_EQ(woi.items[6].count, 7);

  test::LogCapture log;
  const WorldObjectInfo before = woi;
  AddItemToWorldObjectInfo(woi, RegionWOItem(ResourceID(2), 99));
  EXPECT_EQ(log.count("Couldn't add item to WorldObject!"), 1);
  for (int i = 0; i < WorldObjectInfo::kInventorySize; ++i) {
    EXPECT_EQ(woi.items[i].count, before.items[i].count);
    EXPECT_EQ(woi.items[i].item, before.items[i].item);
  }
}

}  // namespace
}  // namespace tq
