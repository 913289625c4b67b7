// Region state files (Game::loadRegionHeader, loadRegion and
// loadRegionState) read back into a real game's region scene over a headless
// core with the built package: the header and the entity sections behind the
// fog of war are damaged, the world, fluid, fire and fog sections between
// them are held whole (they have drivers of their own). A damaged file ends
// in the documented error paths; what a load that reports success makes is
// sound: items of one to 999, of aspects and fluids the game knows, world
// objects of known kinds, locked doors that a key a plan makes opens (or no
// key), a trail of safe places inside the region; an undamaged file loads
// with all it holds; after it the player is put down and the camera held
// as the region's entry does. Seeds damaged as found: a trail that names
// cells at both ends of the int range and a door locked by a bone; world
// objects whose cells and anchors lie there (both load without them); a
// header of width -2^31 and a world whose spawn and bounds lie at the ends
// of their ranges (both refused).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/zipfile.h"
#include "tq/component/bridge.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/game/game.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/savedregion.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/scene/region/view/regioncamera.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/world.h"

namespace tq::fuzz {

namespace {

constexpr std::uint32_t kGroundTop = 271;
constexpr int kInnerDoor = 3;  // the interactive kind of an inner door

void Zeros(Archive& archive, int words) {
  for (int i = 0; i < words; ++i) archive.serialise(std::uint32_t{0});
}

SerialisedWorldObject Object(WoSerialType type, const char* kind, int x, std::uint32_t id) {
  SerialisedWorldObject record;
  record.type = static_cast<std::int32_t>(type);
  record.entityId = id;
  record.kindId = GetResourceID(kind).value;
  std::strncpy(record.kindName, kind, sizeof(record.kindName) - 1);
  record.cellX = x;
  record.cellY = static_cast<std::int32_t>(kGroundTop) + 1;
  record.anchorX = x;
  record.anchorY = static_cast<std::int32_t>(kGroundTop);
  record.position[0] = x + 0.4375;
  record.position[1] = kGroundTop + 1.0;
  return record;
}

SerialisedItem OtherItem(const char* name, int count) {
  SerialisedItem record;
  record.kind = SerialisedItem::kOther;
  record.itemId = GetResourceID(name).value;
  std::strncpy(record.name, name, sizeof(record.name) - 1);
  record.count = count;
  record.durability = record.maxDurability = 1.0;
  record.aspects[0] = static_cast<std::int32_t>(ItemAspect::Sharp);
  return record;
}

SerialisedItem Blocks(std::uint16_t type, int count) {
  SerialisedItem record;
  record.kind = SerialisedItem::kBlock;
  record.blockType = type;
  record.count = count;
  return record;
}

// A region file's header; a damaged one's trail has places at the ends of
// the int range among its own.
std::string Header(std::uint32_t version, bool damaged = false, std::int32_t width = 3) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(version);
  SerialisedRegionHeader header;
  header.width = width;
  header.height = 3;
  header.hasFreeItems = true;
  for (int k = 0; k < 5; ++k) {
    header.recentCells[k][0] = 300 + 6 * k;
    header.recentCells[k][1] = static_cast<std::int32_t>(kGroundTop) + 1;
  }
  if (damaged) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::int32_t ends[4][2] = {{kMax, 300}, {300, kMin}, {kMin, kMin}, {kMax, kMax}};
    for (int k = 0; k < 4; ++k) {
      header.recentCells[5 + k][0] = ends[k][0];
      header.recentCells[5 + k][1] = ends[k][1];
    }
  }
  archive.serialiseStruct(header);
  archive.serialiseMarker();
  archive.serialiseMarker();
  return out.str();
}

// The sections behind the fog of war as the game writes them: a chest with
// its inventory, a glowing barrel, a plant, a trap, a stuck arrow, loose
// items (a version 3 header announces them) and a bridge over the pit the
// set-up digs; damaged, a second inner door locked by a bone; with far
// cells, objects of each kind made at a cell or an anchor at the ends of the
// int range.
std::string Sections(bool looseItems, bool damaged = false, bool farCells = false) {
  std::ostringstream out(std::ios::binary);
  {
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
    archive.serialiseMarker();
    archive.serialiseVersion(kWorldObjectsVersion);
    Zeros(archive, 3);
    std::vector<SerialisedWorldObject> objects = {Object(WoSerialType::WorldObject, "wo/chest_wooden", 300, 11),
                                                  Object(WoSerialType::WorldObject, "wo/barrel", 306, 12),
                                                  Object(WoSerialType::Plant, "", 312, 13),
                                                  Object(WoSerialType::GrassTrap, "", 316, 14),
                                                  Object(WoSerialType::StuckArrow, "", 320, 15),
                                                  Object(WoSerialType::WorldObject, "wo/door_internal", 324, 16)};
    objects[0].hasInventory = true;
    objects[1].statusEffects[0].type = StatusEffectType::Illuminate;
    objects[1].statusEffects[0].durationType = EffectDuration::Temporary;
    objects[1].statusEffects[0].duration = 20.0;
    objects[1].statusEffects[0].value = 0.5;
    objects[2].plantId = 3;
    objects[4].arrowType = 1;
    objects[4].arrowAngle = 0.5;
    objects[4].anchorY = static_cast<std::int32_t>(kGroundTop);
    objects[4].position[1] = kGroundTop + 0.7;
    objects[5].locked = true;
    objects[5].lockValue = GetResourceID("item/key_gold").value;
    objects[5].lockItemId = GetResourceID("sprite/wo/door_internal_locked").value;
    if (damaged) {
      SerialisedWorldObject boneLock = objects[5];
      boneLock.entityId = 17;
      boneLock.cellX = boneLock.anchorX = 344;
      boneLock.position[0] = 344.4375;
      boneLock.doorLink[0] = 1;
      boneLock.lockValue = GetResourceID("item/bone").value;
      objects.push_back(boneLock);
    }
    if (farCells) {
      constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
      constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
      std::uint32_t id = 30;
      const auto far = [&](WoSerialType type, const char* kind, std::int32_t x, std::int32_t y, std::int32_t ax,
                           std::int32_t ay) {
        SerialisedWorldObject record = Object(type, kind, 350, id++);
        record.cellX = x;
        record.cellY = y;
        record.anchorX = ax;
        record.anchorY = ay;
        objects.push_back(record);
        return &objects.back();
      };
      const std::int32_t row = static_cast<std::int32_t>(kGroundTop);
      far(WoSerialType::WorldObject, "wo/barrel", kMax, row + 1, 350, row);
      far(WoSerialType::WorldObject, "wo/barrel", 352, kMin, 352, row);
      far(WoSerialType::WorldObject, "wo/barrel", 354, row + 1, kMin, row);
      far(WoSerialType::WorldObject, "wo/barrel", 356, row + 1, 356, kMax);
      far(WoSerialType::Plant, "", kMin, row + 1, 0, 0)->plantId = 3;
      far(WoSerialType::GrassTrap, "", kMax, kMax, 0, 0);
      far(WoSerialType::SandstoneTrap, "", 360, kMin, 0, 0);
      SerialisedWorldObject* arrow = far(WoSerialType::StuckArrow, "", 362, row + 1, kMax, kMin);
      arrow->arrowType = 1;
      arrow->arrowAngle = 0.5;
    }
    archive.serialise(static_cast<std::uint32_t>(objects.size()));
    for (SerialisedWorldObject& record : objects) {
      archive.serialiseMarker();
      archive.serialiseStruct(record);
    }
    archive.serialiseMarker();
    archive.serialise(std::uint32_t{1});
  }
  {
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
    archive.serialiseVersion(kSavedItemVersion);
    Zeros(archive, 3);
    std::vector<SerialisedItem> slots(17);
    slots[0] = OtherItem("item/lumber", 2);  // the held item
    slots[1] = OtherItem("item/arrow", 20);
    slots[4] = Blocks(FindForegroundBlockId("STONE"), 40);
    slots[16] = OtherItem("item/bucket", 1);
    slots[16].bucketFilled = true;
    slots[16].bucketFluid = 2;
    archive.serialise(std::uint32_t{16});
    for (SerialisedItem& record : slots) archive.serialiseStruct(record);
  }
  {
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
  }
  if (looseItems) {
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
    Zeros(archive, 4);
    archive.serialiseMarker();
    archive.serialiseVersion(kSavedItemVersion);
    std::vector<SerialisedItem> loose = {OtherItem("item/lumber", 7), Blocks(FindForegroundBlockId("STONE"), 12)};
    loose[0].keepFlag = true;
    loose[0].position[0] = 340.5;
    loose[1].position[0] = 342.25;
    for (SerialisedItem& record : loose) record.position[1] = kGroundTop + 1.0;
    archive.serialise(static_cast<std::uint32_t>(loose.size()));
    for (SerialisedItem& record : loose) archive.serialiseStruct(record);
    archive.serialiseMarker();
  }
  {
    Archive archive(&out, "OutArchive");
    archive.serialiseMarker();
    archive.serialiseVersion(kBridgesVersion);
    Zeros(archive, 3);
    SerialisedSpecial bridge;
    bridge.cellX = 329;
    bridge.cellY = static_cast<std::int32_t>(kGroundTop) + 1;
    bridge.length = 4;
    archive.serialise(std::uint32_t{1});
    archive.serialiseStruct(bridge);
    archive.serialiseMarker();
  }
  return out.str();
}

bool KnownAspect(ItemAspect aspect) {
  const auto value = static_cast<std::int32_t>(aspect);
  return (value >= 16 && value <= 31) || value == 128;
}

// What is wrong with the items, objects and trail a load made; empty when
// sound.
std::string Unsound(const RegionScene& scene) {
  EntitySystem& entities = *gCore->entitySystem;
  for (Item& item : entities.getComponentArray<Item>()) {
    if (item.count < 1 || item.count > kMaxStackCount) return "an item of " + std::to_string(item.count);
    for (const ItemAspect aspect : item.aspects) {
      if (!KnownAspect(aspect)) return "an item of aspect " + std::to_string(static_cast<int>(aspect));
    }
    if (item.bucketFull && (item.bucketFluid == 3 || item.bucketFluid > 4)) return "a bucket of an unknown fluid";
    if (!std::isfinite(item.durability) || !std::isfinite(item.energy)) return "an item of a non-finite value";
  }
  for (WorldObject& object : entities.getComponentArray<WorldObject>()) {
    if (object.serialType == 1 && FindWOInfo(object.type) == nullptr) return "a world object of an unknown kind";
    const std::uint32_t frame = 3 * kChunkCells;
    if (object.x >= frame || object.y >= frame) return "a world object outside the world";
  }
  for (Inventory& inventory : entities.getComponentArray<Inventory>()) {
    if (inventory.size < 0 || inventory.size > Inventory::MaxItems) return "an inventory of a bad size";
  }
  // A locked inner door opens with a key a plan makes, or is one locked
  // from its other side (no key).
  static const std::vector<ResourceID> kPlanKeys = {
      GetResourceID("item/key_bone"), GetResourceID("item/key_eye"),    GetResourceID("item/key_glass"),
      GetResourceID("item/key_witch"), GetResourceID("item/key_iron"),  GetResourceID("item/key_silver"),
      GetResourceID("item/key_gold")};
  for (Interactive& door : entities.getComponentArray<Interactive>()) {
    if (door.kind != kInnerDoor || !door.locked) continue;
    for (const ResourceID key : door.keys) {
      if (key != ResourceID() && std::find(kPlanKeys.begin(), kPlanKeys.end(), key) == kPlanKeys.end()) {
        return "a door locked by what is no key a plan makes";
      }
    }
  }
  // The trail of safe places lies inside the region's own chunks.
  const std::int64_t right = (std::int64_t{gCore->world->chunksWide()} - 1) * kChunkCells;
  const std::int64_t top = (std::int64_t{gCore->world->chunksHigh()} - 1) * kChunkCells;
  for (const sf::Vector2i& cell : scene.mSafePositions) {
    if (cell.x < kChunkCells || cell.x >= right || cell.y < kChunkCells || cell.y >= top) {
      return "a safe place outside the region";
    }
  }
  return {};
}

class RegionStateDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 40; }

  // Made without a core: the parent makes the seeds. The header and the
  // sections behind the fog are parsed field by field: all of an input is
  // damaged. The tag is where the whole sections go in.
  std::vector<Seed> seeds() override {
    const std::string header3 = Header(3);
    const std::string header2 = Header(2);
    const std::string damaged = Header(3, true);
    const std::string wide = Header(3, false, std::numeric_limits<std::int32_t>::min());
    const int head = static_cast<int>(header3.size());
    std::vector<Seed> seeds = {
        {"region state, version 3", header3 + Sections(true), 0, head},
        {"region state, version 2 header", header2 + Sections(false), 0, static_cast<int>(header2.size())},
        {"region state, a trail at the ends of the range and a door locked by a bone", damaged + Sections(true, true),
         0, static_cast<int>(damaged.size())},
        {"region state, world objects made at the ends of the int range", header3 + Sections(true, false, true), 0,
         head},
        {"region state, a header of width -2^31", wide + Sections(true), 0, static_cast<int>(wide.size())},
        {"region state, a world whose spawn and bounds lie at the ends of their ranges", header3 + Sections(true), 0,
         head}};
    mRefused = {seeds[4].name, seeds[5].name};
    mFarWorld = seeds[5].name;
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = PackageFolder();
    StartCore(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
    // No textures headless: block items come without a picture.
    mBlockSprites = std::exchange(gCore->blockSprites, nullptr);
    if (FowManager::sFowChunks == nullptr && gCore->renderer != nullptr) {
      FowManager::createChunks();
      gCore->renderer->mOwnsFowChunks = true;
    }
    gCore->inputManager->setKeyReader([](int) { return false; });
    AllocateWorldChunks();

    mGame = std::make_unique<Game>();
    Region& region = mGame->mRegions.emplace_back();
    region.type = RegionType::Test;
    region.name = "The Flat";
    mGame->mSavePath = ScratchFolder() + "/fuzz.sav";
    mGame->mCurrentRegion = &region;

    // The world, fluid, fire and fog sections of a flat region with a pit,
    // as its save writes them.
    RegionScene& scene = *mGame->mRegionScene;
    scene.reset();
    scene.initialise();
    World& world = *gCore->world;
    const std::uint16_t stone = FindForegroundBlockId("STONE");
    for (std::uint32_t x = 256; x < 512; ++x) {
      for (std::uint32_t y = 256; y <= kGroundTop; ++y) {
        const bool pit = x >= 330 && x < 334 && y >= kGroundTop - 3;
        world.setBlock(x, y, Block(pit ? 0 : stone));
      }
    }
    scene.prepare();
    std::ostringstream out(std::ios::binary);
    world.save(out);
    gCore->fluidManager->save(out);
    gCore->fireManager->save(out);
    gCore->renderer->saveFogOfWar(out);
    mMiddle = out.str();
    // The same with the world's spawn and bounds at the ends of their
    // ranges.
    const std::uint32_t spawnX = world.spawnX;
    const sf::IntRect bounds = world.bounds;
    world.spawnX = std::numeric_limits<std::uint32_t>::max();
    world.bounds = sf::IntRect(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    std::ostringstream far(std::ios::binary);
    world.save(far);
    gCore->fluidManager->save(far);
    gCore->fireManager->save(far);
    gCore->renderer->saveFogOfWar(far);
    mFarMiddle = far.str();
    world.spawnX = spawnX;
    world.bounds = bounds;
    scene.shutdown();
  }

  void tearDown() override {
    mGame.reset();
    FreeWorldChunks();
    if (gCore != nullptr) gCore->blockSprites = mBlockSprites;
    StopCore();
  }

  // The load of the region file in the save, step by step as the game
  // loads it, each on the game's road for a load (a failed check refuses
  // the file). Anything thrown past that road, or a FATAL in a load that
  // reports success, is a verdict.
  bool load(std::string& verdict) {
    Game& game = *mGame;
    RegionScene& scene = *game.mRegionScene;
    game.mRegions[0].visited = true;
    scene.reset();
    bool loaded = false;
    try {
      loaded = Game::RunRefusableLoad([&] { loaded = game.loadRegionHeader(); }) && loaded;
      if (loaded) {
        scene.initialise();
        mSceneUp = true;
        loaded = Game::RunRefusableLoad([&] { loaded = game.loadRegion(); }) && loaded;
      }
      if (loaded) {
        scene.prepare();
        loaded = Game::RunRefusableLoad([&] { loaded = game.loadRegionState(); }) && loaded;
      }
    } catch (const std::exception& e) {
      verdict = std::string("an exception escaped the load: ") + e.what();
    }
    game.mRegionStream.clear();
    game.mRegionStream.str(std::string());
    if (loaded && FatalsLogged() > 0) verdict = "a load that logged a FATAL reported success";
    return loaded;
  }

  void shutDownScene() {
    if (mSceneUp) mGame->mRegionScene->shutdown();
    mSceneUp = false;
  }

  // The loaded region as its save writes it (Game::prepareRegionSave's
  // region file).
  std::string WrittenBack() {
    Game& game = *mGame;
    std::ostringstream out(std::ios::binary);
    {
      Archive archive(&out, "OutArchive");
      archive.serialiseMarker();
      archive.serialiseVersion(3);
      SerialisedRegionHeader header;
      header.width = gCore->world->chunksWide();
      header.height = gCore->world->chunksHigh();
      header.hasFreeItems = true;
      int used = 0;
      for (const sf::Vector2i& cell : game.mRegionScene->mSafePositions) {
        if (used == SerialisedRegionHeader::kRecentCells) break;
        header.recentCells[used][0] = cell.x;
        header.recentCells[used][1] = cell.y;
        ++used;
      }
      archive.serialiseStruct(header);
      archive.serialiseMarker();
      archive.serialiseMarker();
    }
    gCore->world->save(out);
    gCore->fluidManager->save(out);
    gCore->fireManager->save(out);
    gCore->renderer->saveFogOfWar(out);
    {
      Archive archive(&out, "OutArchive");
      archive.serialiseMarker();
    }
    game.saveWorldObjects(out);
    game.saveFreeItems(out);
    game.saveBridges(out);
    return out.str();
  }

  std::string run(const Input& input) override {
    // The scene goes down again whatever the input did.
    struct Down {
      RegionStateDriver& driver;
      ~Down() { driver.shutDownScene(); }
    } down{*this};
    const std::string& bytes = input.bytes;
    const std::size_t head = std::min(bytes.size(), static_cast<std::size_t>(input.seed->tag));
    const std::string& middle = input.seed->name == mFarWorld ? mFarMiddle : mMiddle;
    const std::string file = bytes.substr(0, head) + middle + bytes.substr(head);
    const std::string name = "0.dat";
    if (!WriteSaveZip({{&file, &name}}, mGame->mSavePath)) return "the save file could not be written";

    std::string verdict;
    bool loaded = load(verdict);
    if (!verdict.empty()) return verdict;

    const bool refused = mRefused.count(input.seed->name) > 0;
    const bool undamaged = bytes == input.seed->bytes;
    if (undamaged && refused && loaded) return "a file damaged as found was taken";
    if (undamaged && !refused && !loaded) return "an undamaged file did not load";
    if (!loaded) return {};
    if (std::string unsound = Unsound(*mGame->mRegionScene); !unsound.empty()) return "loaded " + unsound;
    // Put down and seen as the region's entry does, from what was read.
    mGame->mRegionScene->placePlayer();
    RegionCameraLimits(gCore->world->bounds, static_cast<int>(RegionType::Test));
    // What was read saves as a file that reads again.
    const std::string again = WrittenBack();
    shutDownScene();
    if (!WriteSaveZip({{&again, &name}}, mGame->mSavePath)) return "the written-back file could not be written";
    const bool reloaded = load(verdict);
    if (!verdict.empty()) return "written back: " + verdict;
    if (!reloaded) return "a file read saved as one that does not load";
    if (undamaged) {
      EntitySystem& entities = *gCore->entitySystem;
      int bridges = 0;
      for (Bridge& bridge : entities.getComponentArray<Bridge>()) bridges += bridge.id != InvalidComponentID;
      if (bridges != 1) return "an undamaged file did not bring its bridge back";
      int stored = 0;
      for (Inventory& inventory : entities.getComponentArray<Inventory>()) {
        if (inventory.getEntity().has<Interactive>()) {
          for (int slot = 0; slot < inventory.size; ++slot) stored += FindLiveEntity(inventory.slots[slot].item) != nullptr;
        }
      }
      if (stored != 3) return "an undamaged file filled " + std::to_string(stored) + " chest slots, not 3";
      int goldLocks = 0;
      for (Interactive& door : entities.getComponentArray<Interactive>()) {
        goldLocks += door.kind == kInnerDoor && door.locked && door.keys.size() == 1 &&
                     door.keys[0] == GetResourceID("item/key_gold");
      }
      if (goldLocks != 1) return "an undamaged file did not bring its locked door back";
    }
    return {};
  }

 private:
  std::unique_ptr<Game> mGame;
  bool mSceneUp = false;
  std::string mMiddle;
  std::string mFarMiddle;  // the world's spawn and bounds at the ends of their ranges
  std::set<std::string> mRefused;  // seeds that must be refused as they stand
  std::string mFarWorld;  // the seed read with mFarMiddle
  BlockSpriteManager* mBlockSprites = nullptr;
};

}  // namespace

std::unique_ptr<Driver> MakeRegionStateDriver() { return std::make_unique<RegionStateDriver>(); }

}  // namespace tq::fuzz
