// The region files of a real game, over the built default package,
// headless: what a region save writes into the save file and in which order,
// the region state file's header to the byte and its older versions, the
// refusals of a header that does not fit and of a file that ends early, and
// a generated region with objects of every saved kind written and read back
// into a fresh world.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <json/json.h>

#include "game/support/region_fixture.h"
#include "renderer/support/fatal.h"
#include "scene/support/editor_elements.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/zipfile.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/bridge.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/objects/bridges.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/game/savedregion.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

std::string ZipEntry(const std::string& zip, const std::string& name) {
  std::string text;
  EXPECT_TRUE(ReadZipEntry(zip, name, text)) << name;
  return text;
}

void PutZipEntry(const std::string& zip, const std::string& name, const std::string& text) {
  ASSERT_TRUE(WriteSaveZip({{&text, &name}}, zip));
}

std::uint32_t WordAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// What the region holds, as far as its save keeps it.
struct RegionPicture {
  std::vector<std::uint32_t> cells;  // the centre chunk, both layers packed
  std::multiset<std::tuple<int, std::uint32_t, std::uint32_t, std::uint32_t, std::string>> objects;
  std::multiset<std::tuple<std::uint32_t, int, int, int, double>> plants;  // id, cell, size, x
  std::multiset<std::tuple<std::uint32_t, std::uint32_t, double, bool, double, double>> arrows;
  std::multiset<std::tuple<std::uint32_t, std::uint16_t, int, double, double>> looseItems;
  std::multiset<std::tuple<std::uint32_t, std::uint32_t, std::size_t, int>> bridges;
  std::map<int, std::tuple<std::uint32_t, std::uint16_t, int, bool>> chestSlots;

  bool operator==(const RegionPicture&) const = default;
};

std::tuple<std::uint32_t, std::uint16_t, int, bool> SlotOf(EntityID id) {
  Entity* e = FindLiveEntity(id);
  if (e == nullptr || !e->has<Item>()) return {0, 0, 0, false};
  const Item& item = e->get<Item>();
  return {item.itemInfoId.value, item.blockType, item.count, item.bucketFull};
}

RegionPicture Picture() {
  RegionPicture p;
  const WorldChunk* chunk = gCore->world->getChunk(1, 1);
  for (int i = 0; i < kChunkCells * kChunkCells; ++i) {
    p.cells.push_back(chunk->foreground[i].packedState());
    p.cells.push_back(chunk->background[i].packedState());
  }
  EntitySystem& entities = *gCore->entitySystem;
  for (WorldObject& object : entities.getComponentArray<WorldObject>()) {
    Entity& e = object.getEntity();
    if (!e.valid()) continue;
    switch (object.serialType) {
      case 1:
        p.objects.emplace(object.serialType, object.type.value, object.x, object.y, object.text.str());
        if (e.has<Inventory>()) {
          const Inventory& inventory = e.get<Inventory>();
          for (int slot = 0; slot < inventory.size; ++slot) {
            if (FindLiveEntity(inventory.slots[slot].item) != nullptr) p.chestSlots[slot] = SlotOf(inventory.slots[slot].item);
          }
        }
        break;
      case 2:
        p.plants.emplace(object.plantId, object.x, object.y, object.plantSize, e.position.x);
        break;
      case 7:
        if (!e.get<Item>().despawns || e.get<Item>().kept) {
          p.looseItems.emplace(e.get<Item>().itemInfoId.value, e.get<Item>().blockType, e.get<Item>().count,
                               e.position.x, e.position.y);
        }
        break;
      case 8:
        // The angle is saved in radians: the degrees come back to rounding.
        p.arrows.emplace(object.attachX, object.attachY, std::round(e.get<Renderable>().rotation * 1e6),
                         e.get<Renderable>().scale.x < 0.0f, e.position.x, e.position.y);
        break;
      default:
        p.objects.emplace(object.serialType, object.type.value, object.x, object.y, std::string());
        break;
    }
  }
  for (std::int32_t d = 0; d < entities.mEntities.size(); ++d) {
    Entity& e = entities.mEntities.at(d);
    if (!e.valid() || !e.has<Bridge>()) continue;
    const Bridge& bridge = e.get<Bridge>();
    const WorldObject& post = entities.getEntity(bridge.westPost).get<WorldObject>();
    p.bridges.emplace(post.x, post.y, bridge.planks.size(), bridge.type);
  }
  return p;
}

class RegionFilesTest : public GameRegionTest {
 protected:
  Entity& live(EntityID id) { return entities().getEntity(id); }

  // A wooden chest standing at x.
  EntityID chestAt(int x) {
    const EntityID chest = CreateWorldObject(MakeWorldObject(GetResourceID("wo/chest_wooden"), x, kStandRow, x, kGroundRow));
    EXPECT_TRUE(live(chest).has<Inventory>());
    return chest;
  }
  EntityID blockItem(const char* name, int count) {
    const EntityID id = CreateBlockItem(FindForegroundBlockId(name), false);
    live(id).get<Item>().count = count;
    return id;
  }
  EntityID item(const char* name) {
    EntityID id = InvalidID;
    CreateItem(id, GetResourceID(name));
    return id;
  }

  // Chests, loose items, a bridge over a pit, plants, stuck arrows, editor
  // elements and a player carrying something.
  void populate() {
    const EntityID chest = chestAt(300);
    Inventory& inventory = live(chest).get<Inventory>();
    inventory.getSlot(0).item = blockItem("STONE", 40);
    inventory.getSlot(5).item = item("item/bucket");
    live(inventory.getSlot(5).item).get<Item>().bucketFull = true;
    live(inventory.getSlot(5).item).get<Item>().bucketFluid = 2;
    inventory.getSlot(15).item = item("item/arrow");

    EntityID loose = InvalidID;
    SpawnItemInWorld(loose, {310.5, 272.0}, 0.0f, 0.0f, GetResourceID("item/lumber"));
    live(loose).get<Item>().kept = true;
    live(loose).get<Item>().count = 7;
    EntityID soil = InvalidID;
    SpawnBlockItemInWorld(soil, FindForegroundBlockId("STONE"), {312.25, 272.0}, 0.0f, 0.0f, false, 12);
    live(soil).get<Item>().despawns = false;

    // A pit four cells wide and deep, bridged from its west edge.
    for (int x = 330; x < 334; ++x) {
      for (int y = 268; y <= kGroundRow; ++y) gCore->world->setBlock(x, y, Block(0));
    }
    EntityID bridge = InvalidID;
    TryCreateBridge(bridge, 30, true, 0, 329, kStandRow);
    EXPECT_NE(bridge, InvalidID);

    const std::vector<unsigned> plants = StandingPlants();
    ASSERT_GE(plants.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      const EntityID made = TryCreateAttachedPlant(ResourceID(plants[static_cast<std::size_t>(k)]), 340 + 2 * k,
                                                   kStandRow, 0.25f + 0.25f * k, k == 2);
      EXPECT_NE(made, InvalidID);
    }

    EntityID arrow = InvalidID;
    CreateStuckArrow(arrow, 350, kGroundRow, true, {350.4, 271.7}, 0.5);
    EXPECT_NE(arrow, InvalidID);
    CreateStuckArrow(arrow, 352, kGroundRow, false, {352.6, 271.9}, -0.25);

    scene().mEditorElements = {MakeEditorElement(EEK_OBJECT, "hut", 300.0, 290.0, 12.0, 8.0),
                               MakeEditorElement(EEK_NOTE, "mind the pit", 331.5, 275.0)};
    scene().mEditorElements[1].mNote = "a bridge over it";
    scene().mEditorElements[1].mExportBackground = false;
  }
};

TEST_F(RegionFilesTest, ARegionSaveWritesItsFourEntriesInOrderThenTheHeaderAndKeepsTheOthers) {
  for (int i = 0; i < 4; ++i) regions->addRegion(RegionType::Test, 1201u + i, "Region " + std::to_string(i));
  const std::string zip = game().mSavePath;
  PutZipEntry(zip, "readme.txt", "kept as it was");
  PutZipEntry(zip, "7.dat", "another game's region");
  // A stale state file does not make an unvisited region a loaded one.
  PutZipEntry(zip, "3.dat", "stale");
  enter(3);

  game().saveCurrentRegion();
  EXPECT_TRUE(game().mRegions[3].visited);
  EXPECT_FALSE(game().mRegions[2].visited);

  // The local headers of the rewritten zip name the entries in file order.
  const std::string bytes = ReadFileBytes(zip);
  std::vector<std::size_t> at;
  for (const char* name : {"readme.txt", "7.dat", "3e.dat", "3p.dat", "3.dat", "state.dat", "save.json"}) {
    at.push_back(bytes.find(name));
    EXPECT_NE(at.back(), std::string::npos) << name;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_EQ(ZipEntry(zip, "readme.txt"), "kept as it was");
  EXPECT_EQ(ZipEntry(zip, "7.dat"), "another game's region");
  EXPECT_EQ(WordAt(ZipEntry(zip, "3.dat"), 0), kStreamMarker);
  EXPECT_EQ(ZipEntry(zip, "3p.dat"), game().mPendingPlanData);
  EXPECT_EQ(ZipEntry(zip, "state.dat"), game().mPendingStateData);

  Json::Value header;
  std::istringstream json(ZipEntry(zip, "save.json"));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), json, &header, nullptr));
  EXPECT_EQ(header["lastRegion"].asInt(), 3);
  EXPECT_EQ(header["lastRegionName"].asString(), "Region 3");
  EXPECT_FALSE(header["lastSaved"].asString().empty());
  ASSERT_EQ(header["regions"].size(), 4u);
  EXPECT_TRUE(header["regions"][3]["visited"].asBool());
  EXPECT_FALSE(header["regions"][0]["visited"].asBool());
}

TEST_F(RegionFilesTest, TheStateHeaderIsWrittenToTheByteAndItsRecentCellsComeBack) {
  enter();
  // Twenty cells: the first sixteen are kept.
  scene().mSafePositions.clear();
  for (int k = 0; k < 20; ++k) scene().mSafePositions.push_back({300 + k, 280 + 2 * k});
  game().prepareRegionSave();
  const std::string& file = game().mPendingRegionData;

  ASSERT_GT(file.size(), 161u);
  const std::vector<std::uint32_t> head = {kStreamMarker, 3u, 137u, 3u, 3u};
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(WordAt(file, 4 * i), head[i]) << "word " << i;
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(static_cast<std::int32_t>(WordAt(file, 20 + 8 * k)), 300 + k);
    EXPECT_EQ(static_cast<std::int32_t>(WordAt(file, 24 + 8 * k)), 280 + 2 * k);
  }
  EXPECT_EQ(file[148], 1) << "hasFreeItems";
  EXPECT_EQ(WordAt(file, 149), kStreamMarker);
  EXPECT_EQ(WordAt(file, 153), kStreamMarker);
  EXPECT_EQ(WordAt(file, 157), kStreamMarker) << "the world's own";

  // Read back: the cells up to the first unused pair.
  game().saveRegionFiles();
  scene().mSafePositions.clear();
  ASSERT_TRUE(game().loadRegionHeader());
  EXPECT_TRUE(game().mRegionVisited);
  EXPECT_TRUE(game().mRegionHasFreeItems);
  ASSERT_EQ(scene().mSafePositions.size(), 16u);
  EXPECT_EQ(scene().mSafePositions.back(), sf::Vector2i(315, 310));
}

// The sections behind the fog of war, as the game writes them again from
// the same live region.
struct StateParts {
  std::string file;
  std::string objects;
  std::string freeItems;
  std::string bridges;
  std::size_t fogEnd = 0;  // where the marker after the fog begins
};

class RegionStateVersions : public RegionFilesTest {
 protected:
  StateParts saveParts() {
    StateParts parts;
    game().saveCurrentRegion();
    parts.file = ZipEntry(game().mSavePath, "0.dat");
    parts.objects = Written([&](std::ostream& out) { game().saveWorldObjects(out); });
    parts.freeItems = Written([&](std::ostream& out) { game().saveFreeItems(out); });
    parts.bridges = Written([&](std::ostream& out) { game().saveBridges(out); });
    const std::string tail = parts.objects + parts.freeItems + parts.bridges;
    EXPECT_TRUE(parts.file.ends_with(tail));
    parts.fogEnd = parts.file.size() - tail.size() - 4;
    return parts;
  }
};

TEST_F(RegionStateVersions, OlderHeadersLoadWithoutTheLooseItemsSection) {
  enter();
  populate();
  scene().mSafePositions = {{300, 280}, {310, 280}};
  const StateParts parts = saveParts();
  const std::string body = parts.file.substr(149, parts.fogEnd + 4 - 149) + parts.objects;  // markers to objects

  struct Case {
    std::uint32_t version;
    std::size_t cells;
  };
  for (const Case c : {Case{2, 2}, Case{1, 0}}) {
    SCOPED_TRACE(c.version);
    std::string older = Word(kStreamMarker) + Word(c.version) + Word(c.version == 1 ? 8u : 136u) +
                        parts.file.substr(12, 8) + (c.version == 2 ? parts.file.substr(20, 128) : "");
    older += body + parts.bridges;
    PutZipEntry(game().mSavePath, "0.dat", older);
    regions->leave();
    LogCapture log;
    enter();
    EXPECT_EQ(log.count("Region Header v" + std::to_string(c.version) + " is older than v3"), 1);
    EXPECT_FALSE(game().mRegionHasFreeItems);
    EXPECT_EQ(scene().mSafePositions.size(), c.cells);
    const RegionPicture picture = Picture();
    EXPECT_TRUE(picture.looseItems.empty());
    EXPECT_EQ(picture.bridges.size(), 1u) << "the bridges follow the world objects";
    EXPECT_EQ(picture.plants.size(), 3u);
  }
}

TEST_F(RegionStateVersions, AHeaderOfAnotherSizeAndAFileThatEndsEarlyAreRefused) {
  enter();
  populate();
  const StateParts parts = saveParts();

  // The low end of int must not wrap round to the region's width.
  for (const std::int32_t width : {4, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(width);
    std::string wide = parts.file;
    std::memcpy(wide.data() + 12, &width, 4);
    PutZipEntry(game().mSavePath, "0.dat", wide);
    regions->leave();
    TQ_EXPECT_FATAL(regions->enter(0),
                    "Check failed: (mCurrentRegion->w == (header.width - 2) && mCurrentRegion->h == (header.height - "
                    "2)): Save file is corrupted.");
  }

  struct Cut {
    const char* where;
    std::size_t length;
    const char* message;
  };
  for (const Cut cut : {Cut{"after the fog of war", parts.fogEnd, "Error loading stream (Couldn't verify moon marker)"},
                        Cut{"inside a world object", parts.fogEnd + 4 + 200, "World Objects: Read fail!"},
                        Cut{"inside the world's cells", 100000, "World: Read fail! Reached end of file."}}) {
    SCOPED_TRACE(cut.where);
    PutZipEntry(game().mSavePath, "0.dat", parts.file.substr(0, cut.length));
    regions->leave();
    TQ_EXPECT_FATAL(regions->enter(0), cut.message);
  }
}

TEST_F(RegionFilesTest, AGeneratedRegionSavedAndLoadedIntoAFreshWorldComesBackAsItWas) {
  enter();
  populate();
  // The player carries blocks and an item, a little hurt.
  const EntityID player = scene().eventState().mPlayerEntity;
  Inventory& carried = live(player).get<Inventory>();
  ASSERT_GT(carried.size, 4);
  carried.getSlot(3).item = blockItem("STONE", 9);
  carried.getSlot(4).item = item("item/lumber");
  live(player).get<Health>().health = 0.5f;
  const std::vector<EditorElement> elements = scene().mEditorElements;
  const RegionPicture before = Picture();
  std::map<int, std::tuple<std::uint32_t, std::uint16_t, int, bool>> carriedBefore;
  for (int slot = 0; slot < carried.size; ++slot) {
    if (FindLiveEntity(carried.slots[slot].item) != nullptr) carriedBefore[slot] = SlotOf(carried.slots[slot].item);
  }
  ASSERT_EQ(before.chestSlots.size(), 3u);
  ASSERT_EQ(before.looseItems.size(), 2u);
  ASSERT_EQ(before.bridges.size(), 1u);
  ASSERT_EQ(before.arrows.size(), 2u);

  game().saveCurrentRegion();
  regions->leave();
  enter();
  EXPECT_TRUE(game().mRegionVisited);

  const RegionPicture after = Picture();
  EXPECT_TRUE(after.cells == before.cells) << "the blocks, the pit included";
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.chestSlots, before.chestSlots);
  EXPECT_EQ(after.plants, before.plants);
  EXPECT_EQ(after.arrows, before.arrows);
  EXPECT_EQ(after.looseItems, before.looseItems);
  EXPECT_EQ(after.bridges, before.bridges);
  ASSERT_EQ(scene().mEditorElements.size(), elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const EditorElement& a = elements[i];
    const EditorElement& b = scene().mEditorElements[i];
    EXPECT_EQ(std::tie(a.mKind, a.mName, a.mNote, a.mExportBackground),
              std::tie(b.mKind, b.mName, b.mNote, b.mExportBackground));
    EXPECT_TRUE(std::equal(std::begin(a.mRect), std::end(a.mRect), std::begin(b.mRect)));
  }

  // The player's inventory arrives through the scene's own events.
  regions->scene().update(1.0f / 60.0f);
  const EntityID loadedPlayer = scene().eventState().mPlayerEntity;
  EXPECT_FLOAT_EQ(live(loadedPlayer).get<Health>().health, 0.5f);
  const Inventory& loaded = live(loadedPlayer).get<Inventory>();
  std::map<int, std::tuple<std::uint32_t, std::uint16_t, int, bool>> carriedAfter;
  for (int slot = 0; slot < loaded.size; ++slot) {
    if (FindLiveEntity(loaded.slots[slot].item) != nullptr) carriedAfter[slot] = SlotOf(loaded.slots[slot].item);
  }
  EXPECT_EQ(carriedAfter, carriedBefore);
}

}  // namespace
}  // namespace tq::test
