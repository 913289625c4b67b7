// The region editor's placement tools: the attach side by the cell's
// triangles, the spawner lines the object and mob tools make, the special
// locked doors and where they lead, the items tool's hand-over to a
// humanoid, the sounds tool's precedence, and the gates and armed flags of
// every tool.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/support/fake_game.h"
#include "scene/support/inventory_host.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

constexpr const char* kIron = "locked door iron (special)";
constexpr const char* kGold = "locked door gold (special)";

// Keeps every world-object record it is asked for; makes an entity unless
// told to refuse.
class DoorFactory : public PlainItemFactory {
 public:
  EntityID createWorldObject(const WorldObjectInfo& info) override {
    records.push_back(info);
    if (refuse) return InvalidID;
    return gCore->entitySystem->createEntity().id;
  }
  std::vector<WorldObjectInfo> records;
  bool refuse = false;
};

struct SpawnCall {
  std::string text;
  ResourceID item;
  bool flip = false;
};

class EditorToolsTest : public InventoryHandlerTest {
 protected:
  void SetUp() override {
    InventoryHandlerTest::SetUp();
    SetItemFactoryForTests(&doors);
    gRenderHost.windowSize = {800, 600};
    gCore->camera->setCentre(384.0, 384.0);
    gCore->controllerMode = false;
    gCore->mousePosition = {400, 300};
    for (int i = 0; i < 3; ++i) game.addRegion(RegionType::Test, 10u + static_cast<unsigned>(i));
    region = std::make_unique<RegionScene>(&game);
    region->mEditorOn = true;
    region->mToolSpawnSeam = [this](const std::string& text, ResourceID item, bool flip) {
      spawned.push_back({text, item, flip});
      return spawnAnswer;
    };
    region->mToolStampSeam = [this](const Template& t) { stamped.push_back(&t); };

    doorInfo.id = GetResourceID("wo/door_internal");
    doorInfo.resourceName = "wo/door_internal";
    ASSERT_TRUE(RegisterTestResource(doorInfo.id, "wo/door_internal", doorInfo));
    plants.plants.resize(1);
    plants.plants[0].id = 1;
    plants.plants[0].spriteName = "sprite/wo/plant_fern";
    savedPlants = gCore->plantManager;
    gCore->plantManager = &plants;
    hound.resourceName = "mob/hound";
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
      return id == GetResourceID("mob/hound") ? &hound : nullptr;
    });
    defineItem("item/sword", ItemType::Melee);
    defineItem("item/tunic", ItemType::WearableArmour);
    defineItem("item/salve", ItemType::Usable);
  }
  void TearDown() override {
    region.reset();
    SetMobInfoLookupForTests(nullptr);
    gCore->plantManager = savedPlants;
    gRenderHost = RenderHost();
    InventoryHandlerTest::TearDown();
  }

  sf::Vector2<double> mouseWorld() const { return GetMouseWorldPosition(); }

  // A live body around the point; the holder is a humanoid with worn slots
  // 30 to 32.
  Entity& makeCreature(sf::Vector2<double> centre, bool humanoid) {
    Entity& e = makeHolder(40, 0, humanoid);
    e.get<Inventory>().wornSlotsStart = 30;
    Physics config;
    config.kind = PHYSICS_KIND_OBJECT;
    e.add(config);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(centre.x), static_cast<float>(centre.y));
    def.gravityScale = 0.0f;
    SetBodyEntity(def, e.id);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.4f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f;
    SetFixtureKind(fd, FixtureKind::Hitbox);
    body->CreateFixture(&fd);
    Physics& p = entities().getEntity(e.id).get<Physics>();
    p.body = body;
    p.init = true;
    return entities().getEntity(e.id);
  }
  EntityID makeItem(const std::string& name) {
    EntityID id;
    CreateItem(id, GetResourceID(name));
    return id;
  }

  // The label texts shown without owner, with their points.
  std::vector<std::string> labels() const {
    std::vector<std::string> found;
    for (const Renderer::TextPopup& popup : gCore->renderer->mTextPopups) {
      if (popup.active && popup.owner == InvalidID) found.push_back(popup.text.str());
    }
    return found;
  }

  DoorFactory doors;
  FakeGame game;
  std::unique_ptr<RegionScene> region;
  WOInfo doorInfo;
  PlantManager plants;
  PlantManager* savedPlants = nullptr;
  MobInfo hound;
  std::vector<SpawnCall> spawned;
  std::vector<EntityID> spawnAnswer;
  std::vector<const Template*> stamped;
};

// ---- attach side ----

TEST(EditorAttachSide, TrianglesOfTheCellAndItsDiagonalsGoLeftOrUp) {
  struct Case {
    double x, y;
    sf::Vector2i side;
  };
  const Case cases[] = {
      {300.875, 310.5, {1, 0}},   {300.125, 310.5, {-1, 0}}, {300.5, 310.875, {0, 1}},
      {300.5, 310.125, {0, -1}},  {300.25, 310.25, {-1, 0}},  // on the rising diagonal, low half
      {300.75, 310.75, {0, 1}},   // on the rising diagonal, high half
      {300.5, 310.5, {-1, 0}},    // the centre
      {300.25, 310.75, {-1, 0}},  // on the falling diagonal, left half
      {300.75, 310.25, {0, -1}},  // on the falling diagonal, right half
      {-0.125, 4.5, {1, 0}},      // fractions of negative points count from the cell's left
  };
  for (const Case& c : cases) EXPECT_EQ(EditorAttachSide({c.x, c.y}), c.side) << c.x << " " << c.y;
  for (int i = 0; i <= 64; ++i) {
    const double f = i / 64.0;
    EXPECT_NE(EditorAttachSide({300.0 + f, 310.0 + f}), sf::Vector2i(1, 0)) << f;
  }
}

// ---- spawner lines ----

TEST_F(EditorToolsTest, ObjectAndMobChoicesBecomeSpawnerLines) {
  ObjectChoice object;
  object.kind = ObjectChoice::kWorldObject;
  object.info = doorInfo.id;
  object.sprite = GetResourceID("sprite/wo/door_internal_cave");
  ToolSpawn s = ObjectToolSpawn(object, true);
  EXPECT_EQ(s.text, "/door_internal");
  EXPECT_EQ(s.item, object.sprite);
  EXPECT_TRUE(s.flip);

  ObjectChoice plant;
  plant.kind = ObjectChoice::kPlant;
  plant.info = ResourceID(1u);
  plant.sprite = object.sprite;
  s = ObjectToolSpawn(plant, false);
  EXPECT_EQ(s.text, "plant_fern");
  EXPECT_EQ(s.item, ResourceID());

  // Missing infos and the special doors make no line.
  object.info = GetResourceID("wo/no_such_thing");
  plant.info = ResourceID(7u);
  ObjectChoice special;
  special.kind = ObjectChoice::kSpecial;
  special.info = doorInfo.id;
  for (const ObjectChoice& c : {object, plant, special}) EXPECT_EQ(ObjectToolSpawn(c, false).text, "");

  EXPECT_EQ(MobToolSpawn(GetResourceID("mob/hound"), "animal").text, "hound");
  EXPECT_EQ(MobToolSpawn(GetResourceID("mob/unknown"), "animal").text, "");
  EXPECT_EQ(MobToolSpawn(ResourceID(), "animal").text, "animal");
}

// ---- special doors ----

TEST(SpecialDoors, LeadToAnotherRegion) {
  struct Case {
    int current, count;
    std::set<int> reached;
  };
  const Case cases[] = {
      {2, 3, {0, 1}}, {0, 3, {1, 2}}, {1, 2, {0}}, {0, 1, {0}}, {0, 0, {-1}}, {3, 5, {0, 1, 2, 4}},
  };
  for (const Case& c : cases) {
    std::set<int> reached;
    CSrand(7);
    for (int i = 0; i < 200; ++i) {
      WorldObjectInfo record;
      std::string line;
      ASSERT_TRUE(FillSpecialDoor(kIron, {300, 310}, false, c.current, c.count, record, line));
      reached.insert(record.toRegion);
    }
    EXPECT_EQ(reached, c.reached) << c.current << " of " << c.count;
  }
}

TEST(SpecialDoors, AreLockedDoorsOfTheTableWithTheirKeysAndSprites) {
  const ResourceID internal = GetResourceID("wo/door_internal");
  const ResourceID cave = GetResourceID("wo/door_internal_cave");
  struct Case {
    const char* name;
    const char* line;
    const char* key;
    std::set<std::string> sprites;  // of the internal door
  };
  const Case cases[] = {
      {kIron, "Locked iron door", "item/key_iron", {"sprite/wo/door_internal_wooden_bluestone"}},
      {kGold,
       "Locked gold door",
       "item/key_gold",
       {"sprite/wo/door_internal_wooden_bluestone", "sprite/wo/door_internal_golden_tomb",
        "sprite/wo/door_internal_royal"}},
      {"locked door silver (special)", "Locked silver door", "item/key_silver",
       {"sprite/wo/door_internal_wooden_bluestone"}},
      {"locked door bone (special)", "Locked bone door", "item/key_bone", {"sprite/wo/door_internal_wooden_bluestone"}},
  };
  for (const Case& c : cases) {
    int internals = 0;
    std::set<std::string> sprites;
    CSrand(7);
    for (int i = 0; i < 300; ++i) {
      WorldObjectInfo record;
      std::string line;
      ASSERT_TRUE(FillSpecialDoor(c.name, {300, 310}, true, 0, 3, record, line));
      EXPECT_EQ(line, c.line);
      EXPECT_EQ(record.kind, WorldObjectType::WorldObject);
      EXPECT_TRUE(record.locked);
      EXPECT_EQ(record.lockedSprite, GetResourceID("sprite/wo/door_internal_locked"));
      EXPECT_EQ(record.keyItem, GetResourceID(c.key));
      // The mouse's cell is the internal door's place and its anchor.
      EXPECT_EQ(record.x, 300);
      EXPECT_EQ(record.y, 310);
      EXPECT_EQ(record.attachX, 300);
      EXPECT_EQ(record.attachY, 310);
      EXPECT_EQ(record.flipped, 1);
      if (record.type == internal) {
        ++internals;
        sprites.insert(GetResourceName(record.sprite));
      } else {
        EXPECT_EQ(record.type, cave) << c.name;
        EXPECT_EQ(record.sprite, ResourceID()) << c.name;
      }
    }
    EXPECT_EQ(sprites, c.sprites) << c.name;
    // 0.5 of the doors are internal ones, 0.66 of the gold doors.
    EXPECT_NEAR(internals / 300.0, c.name == kGold ? 0.66 : 0.5, 0.1) << c.name;
  }
  WorldObjectInfo record;
  std::string line;
  EXPECT_FALSE(FillSpecialDoor("locked door wood (special)", {300, 310}, false, 0, 3, record, line));
}

TEST_F(EditorToolsTest, ObjectsToolCreatesSpecialDoorsAtTheMouseCellAndWarnsOnFailure) {
  region->mRegionIndex = 2;
  region->mObjectChoice.kind = ObjectChoice::kSpecial;
  region->mObjectChoice.specialName = kIron;
  region->mFlipObject = true;
  const WorldPosition cell(mouseWorld());

  LogCapture log;
  region->mPlaceArmed = true;
  region->applyObjectTool();
  EXPECT_FALSE(region->mPlaceArmed);
  ASSERT_EQ(doors.records.size(), 1u);
  const WorldObjectInfo& door = doors.records[0];
  EXPECT_EQ(door.x, cell.x);
  EXPECT_EQ(door.y, cell.y);
  EXPECT_EQ(door.flipped, 1);
  EXPECT_TRUE(door.toRegion == 0 || door.toRegion == 1) << door.toRegion;
  EXPECT_TRUE(log.contains("Locked iron door"));
  EXPECT_FALSE(log.contains("!WARN"));
  EXPECT_TRUE(spawned.empty());

  doors.refuse = true;
  region->applyObjectTool();
  EXPECT_EQ(log.count("Couldn't create locked door iron (special)"), 1);

  region->mObjectChoice.specialName = "locked door wood (special)";
  region->applyObjectTool();
  EXPECT_EQ(log.count("Unknown special: locked door wood (special)"), 1);
  EXPECT_EQ(doors.records.size(), 2u);
}

// ---- cursor and lines of the spawning tools ----

TEST_F(EditorToolsTest, ToolsWriteTheSpawnCursorAndSpawnTheirChoice) {
  const sf::Vector2<double> mouse = mouseWorld();
  const sf::Vector2i side = EditorAttachSide(mouse);

  region->mObjectChoice.kind = ObjectChoice::kWorldObject;
  region->mObjectChoice.info = doorInfo.id;
  region->mObjectChoice.sprite = GetResourceID("sprite/wo/door_internal_cave");
  region->mFlipObject = true;
  region->applyObjectTool();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].text, "/door_internal");
  EXPECT_EQ(spawned[0].item, region->mObjectChoice.sprite);
  EXPECT_TRUE(spawned[0].flip);
  EXPECT_EQ(region->mConsoleMouse, sf::Vector2i(400, 300));
  EXPECT_EQ(region->mCursorPosition, mouse);
  EXPECT_EQ(region->mCursorSide, side);

  // A stored point wins with its own side; a plant's stands half a block on.
  region->mObjectChoice.kind = ObjectChoice::kPlant;
  region->mObjectChoice.info = ResourceID(1u);
  region->mObjectChoice.hasPoint = true;
  region->mObjectChoice.point = {300.0, 310.0};
  region->mObjectChoice.side = {0, 1};
  region->applyObjectTool();
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[1].text, "plant_fern");
  EXPECT_EQ(region->mCursorPosition, sf::Vector2<double>(300.5, 310.0));
  EXPECT_EQ(region->mCursorSide, sf::Vector2i(0, 1));

  region->mCursorPosition = {};
  region->mMobKind = GetResourceID("mob/hound");
  region->applyMobTool();
  ASSERT_EQ(spawned.size(), 3u);
  EXPECT_EQ(spawned[2].text, "hound");
  EXPECT_FALSE(spawned[2].flip);
  EXPECT_EQ(region->mCursorPosition, mouse);

  region->mChosenItem = GetResourceID("item/sword");
  region->mItemSpawn = true;
  region->mItemGive = false;
  region->applyItemTool();
  ASSERT_EQ(spawned.size(), 4u);
  EXPECT_EQ(spawned[3].text, "item/sword");

  // Without an item info nothing is spawned.
  region->mChosenItem = GetResourceID("item/unknown");
  region->applyItemTool();
  EXPECT_EQ(spawned.size(), 4u);

  Template hut;
  region->mCursorPosition = {};
  region->applyTemplateTool();
  EXPECT_TRUE(stamped.empty());
  region->mTemplate = &hut;
  region->applyTemplateTool();
  ASSERT_EQ(stamped.size(), 1u);
  EXPECT_EQ(stamped[0], &hut);
  EXPECT_EQ(region->mCursorPosition, mouse);
  EXPECT_EQ(region->mCursorSide, side);
}

// ---- give ----

TEST_F(EditorToolsTest, HandingOverWieldsWearsAndReportsEveryItem) {
  const EntityID who = makeCreature({300.5, 310.5}, true).id;
  const EntityID oldTunic = putItem(who, 31, "item/tunic");
  const EntityID sword = makeItem("item/sword");
  const EntityID tunic = makeItem("item/tunic");
  const EntityID salve = makeItem("item/salve");

  HandItemsTo(*region, who, {sword, tunic, salve});
  std::vector<EvGiveItem> gives;
  std::vector<EvInventoryChanged> changes;
  VisitPostedEvents(*region, [&](int kind, int, const void* record) {
    if (kind == EvGiveItem::kKind) gives.push_back(*static_cast<const EvGiveItem*>(record));
    if (kind == EvInventoryChanged::kKind) changes.push_back(*static_cast<const EvInventoryChanged*>(record));
  });
  ASSERT_EQ(gives.size(), 2u);
  EXPECT_EQ(gives[0].entity, who);
  EXPECT_EQ(gives[0].itemId, sword);
  EXPECT_TRUE(gives[0].wield);
  EXPECT_FALSE(gives[0].wear);
  EXPECT_EQ(gives[0].part, Wearable::Helm);
  EXPECT_EQ(gives[1].entity, who);
  EXPECT_EQ(gives[1].itemId, tunic);
  EXPECT_TRUE(gives[1].wear);
  EXPECT_FALSE(gives[1].wield);
  EXPECT_EQ(gives[1].part, Wearable::Armour);
  // One InventoryChanged per item, the salve's too, though it is not handed over.
  ASSERT_EQ(changes.size(), 3u);
  for (const EvInventoryChanged& c : changes) {
    EXPECT_EQ(c.entity, who);
    EXPECT_EQ(c.itemIndex, -2);
  }
  // The tunic worn before goes; the salve stays.
  EXPECT_TRUE(entities().getEntity(oldTunic).removing);
  EXPECT_FALSE(entities().getEntity(salve).removing);
}

TEST_F(EditorToolsTest, GiveNeedsAHumanoidUnderTheMouse) {
  const sf::Vector2<double> mouse = mouseWorld();
  region->mChosenItem = GetResourceID("item/sword");
  region->mItemGive = true;
  region->mItemSpawn = true;

  // A plain body under the mouse and a humanoid a block away: nothing.
  makeCreature(mouse, false);
  makeCreature(mouse + sf::Vector2<double>(1.0, 0.0), true);
  region->mItemArmed = true;
  region->applyItemTool();
  EXPECT_FALSE(region->mItemArmed);
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(PostedEvents<EvInventoryChanged>(*region).empty());

  const EntityID who = makeCreature(mouse + sf::Vector2<double>(0.0, 0.45), true).id;
  const EntityID sword = makeItem("item/sword");
  spawnAnswer = {sword};
  region->applyItemTool();
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].text, "item/sword");
  const auto gives = PostedEvents<EvGiveItem>(*region);
  ASSERT_EQ(gives.size(), 1u);
  EXPECT_EQ(gives[0].entity, who);
  EXPECT_EQ(gives[0].itemId, sword);
}

// ---- sounds ----

TEST_F(EditorToolsTest, SoundsToolPlaysTheFirstChoiceInOrderAtThePoint) {
  std::vector<std::string> played;
  SetSoundHookForTests([&](int sfx, double x, double y, float volume) {
    played.push_back("sfx " + std::to_string(sfx) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                     std::to_string(volume));
  });
  SetSoundCallHookForTests([&](const std::string& call) { played.push_back(call); });
  SetMiningSoundHookForTests([&](const MiningSoundCall& c) {
    played.push_back(std::string(c.failed ? "fail " : "mining ") + std::to_string(static_cast<int>(c.material)) +
                     " " + std::to_string(static_cast<int>(c.type)) + " " +
                     std::to_string(static_cast<int>(c.target)) + " " + std::to_string(c.x));
  });
  SetBlockSoundHookForTests([&](const BlockSoundCall& c) {
    played.push_back(std::string(c.placed ? "place " : "destroy ") + std::to_string(static_cast<int>(c.material)) +
                     " " + std::to_string(c.x));
  });
  const ResourceID raw = GetResourceID("sound/bell.wav");

  struct Case {
    int sfx;
    bool raw, mining, failure, destruction, placing;
    std::string played;
    std::string label;
  };
  const std::string x = std::to_string(300.5);
  const Case cases[] = {
      {78, true, true, true, true, true, "sfx 78 " + x + " " + std::to_string(310.25) + " 1.000000", ""},
      {0, true, true, true, true, true, "playSpatial " + std::to_string(raw.value) + " 300.5 310.25",
       "sound/bell.wav"},
      {0, false, true, true, true, true, "mining 2 3 4 " + x, "X"},
      {0, false, false, true, true, true, "fail 2 3 4 " + x, "X"},
      {0, false, false, false, true, true, "destroy 4 " + x, "X"},
      {0, false, false, false, false, true, "place 4 " + x, "X"},
      {0, false, false, false, false, false, "", ""},
  };
  // The sounds tool only needs the editor: the mouse may be anywhere.
  gCore->mousePosition = {-5, -5};
  for (const Case& c : cases) {
    played.clear();
    gCore->renderer->clearTextPopups();
    region->mSoundId = c.sfx;
    region->mRawSound = c.raw ? raw : ResourceID();
    region->mSoundMode = SoundChoice{c.mining, c.failure, c.destruction, c.placing, 2, 3};
    region->mSoundMaterial = 4;
    region->mSoundArmed = true;
    region->applySoundTool({300.5, 310.25});
    EXPECT_FALSE(region->mSoundArmed);
    if (c.played.empty()) {
      EXPECT_TRUE(played.empty());
      EXPECT_TRUE(labels().empty());
      continue;
    }
    ASSERT_EQ(played.size(), 1u) << c.played;
    EXPECT_EQ(played[0], c.played);
    const std::vector<std::string> shown = labels();
    ASSERT_EQ(shown.size(), 1u) << c.played;
    if (!c.label.empty()) {
      EXPECT_EQ(shown[0], c.label);
    }
  }
  SetBlockSoundHookForTests(nullptr);
  SetMiningSoundHookForTests(nullptr);
  SetSoundCallHookForTests(nullptr);
}

// ---- gates ----

TEST_F(EditorToolsTest, EachToolNeedsTheEditorAndTheMouseInTheWindowAndClearsItsOwnFlag) {
  Template hut;
  region->mObjectChoice.kind = ObjectChoice::kWorldObject;
  region->mObjectChoice.info = doorInfo.id;
  region->mMobKind = GetResourceID("mob/hound");
  region->mChosenItem = GetResourceID("item/sword");
  region->mTemplate = &hut;
  region->mSoundId = 78;
  std::vector<std::string> played;
  SetSoundHookForTests([&](int sfx, double, double, float) { played.push_back(std::to_string(sfx)); });

  struct Tool {
    const char* name;
    bool RegionScene::*flag;
    std::function<void()> apply;
    bool needsMouse;
  };
  const Tool tools[] = {
      {"objects", &RegionScene::mPlaceArmed, [&] { region->applyObjectTool(); }, true},
      {"mobs", &RegionScene::mSpawnArmed, [&] { region->applyMobTool(); }, true},
      {"items", &RegionScene::mItemArmed, [&] { region->applyItemTool(); }, true},
      {"templates", &RegionScene::mStampArmed, [&] { region->applyTemplateTool(); }, true},
      {"sounds", &RegionScene::mSoundArmed, [&] { region->applySoundTool({300.0, 310.0}); }, false},
  };
  bool RegionScene::*const flags[] = {&RegionScene::mPlaceArmed, &RegionScene::mSpawnArmed,
                                      &RegionScene::mItemArmed, &RegionScene::mStampArmed,
                                      &RegionScene::mSoundArmed};
  const auto armAll = [&] {
    for (bool RegionScene::*f : flags) region.get()->*f = true;
  };
  const auto acted = [&] { return spawned.size() + stamped.size() + played.size(); };

  for (const Tool& tool : tools) {
    for (int gate = 0; gate < 3; ++gate) {
      // 0: editor off, 1: mouse outside, 2: both fine.
      region->mEditorOn = gate != 0;
      gCore->mousePosition = gate == 1 ? std::pair<int, int>{800, 300} : std::pair<int, int>{400, 300};
      spawned.clear();
      stamped.clear();
      played.clear();
      armAll();
      tool.apply();
      const bool runs = gate == 2 || (gate == 1 && !tool.needsMouse);
      EXPECT_EQ(acted() > 0, runs) << tool.name << " gate " << gate;
      for (bool RegionScene::*f : flags) {
        EXPECT_EQ(region.get()->*f, !(runs && f == tool.flag)) << tool.name << " gate " << gate;
      }
    }
  }
  SetSoundHookForTests(nullptr);
}

}  // namespace
}  // namespace tq::test
