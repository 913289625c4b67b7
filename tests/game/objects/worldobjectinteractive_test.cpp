// Interactive world objects made from placement records in a small world:
// the Interactive state, keys and inventories of each kind, the lock and cave
// background of internal doors, the bodies of doors and hatches with their
// fluid wake-ups and opening event, the glow emitters of checkpoints and
// internal doors, and the interaction icons.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/warning_switch.h"
#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/test_resources.h"
#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

using Keys = std::vector<ResourceID>;

ResourceID S(const char* name) { return GetResourceID(name); }

// Each icon map sits at its own place on the sheet, so that an icon tells
// which map it came from.
const char* const kIconMaps[] = {"sprite/gui/i_special_key", "sprite/gui/i_door_new_anchored",
                                 "sprite/gui/i_door_new",     "sprite/gui/i_container_new",
                                 "sprite/gui/i_craft_misc",   "sprite/gui/i_craft_food"};
sf::IntRect IconRect(int i) { return {16 * i, 32, 12, 10}; }

int IconIndex(const char* map) {
  for (int i = 0; i < 6; ++i) {
    if (std::string(map) == kIconMaps[i]) return i;
  }
  return -1;
}

class WorldObjectInteractiveTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    stone = blocks.id("stone");
    gItemFactoryStreamer = &streamer;
    SetCraftIconTextureSource([](ResourceID) -> const sf::Texture* { return nullptr; });

    const auto one = [](const char* name) { return Mode(name, {Frame(0, 0, 8, 8, 4, 8)}); };
    for (const char* name : {"sprite/wo/plain", "sprite/wo/door_internal", "sprite/wo/door_internal_cave",
                             "sprite/wo/door_internal_cave_2", "sprite/wo/door_internal_cave_bg",
                             "sprite/wo/door_internal_cave_2_bg", "sprite/wo/lock"}) {
      maps.push_back(Map(name, {one("wrld")}));
    }
    maps.push_back(Map("sprite/wo/door", {one("wrld"), Mode("clos", {Frame(0, 0, 8, 8), Frame(8, 0, 8, 8)})}));
    for (int i = 0; i < 6; ++i) {
      const sf::IntRect r = IconRect(i);
      const auto at = [](int v) { return static_cast<std::int16_t>(v); };
      maps.push_back(Map(kIconMaps[i], {Mode("icon", {Frame(at(r.left), at(r.top), at(r.width), at(r.height), at(i),
                                                            at(2 * i))})}));
    }
    sprites.use(maps);
  }

  void TearDown() override {
    SetCraftIconTextureSource(nullptr);
    gItemFactoryStreamer = nullptr;
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  // An interactive type of the test's own, registered under name.
  WOInfo& type(const std::string& name, WOType kind, AttachmentType attachment = AttachmentType::Internal) {
    for (WOInfo& known : types) {
      if (known.resourceName == name) return known;
    }
    WOInfo& info = types.emplace_back();
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = "test object";
    info.interactive = 1;
    info.type = kind;
    info.attachment = attachment;
    info.sprite = S("sprite/wo/plain");
    info.z = 150;
    EXPECT_TRUE(RegisterTestResource(info.id, name, info)) << name;
    return info;
  }

  static WorldObjectInfo At(const WOInfo& info, int x = X, int y = Y) { return MakeWorldObject(info.id, x, y, x, y); }

  Entity& make(const WorldObjectInfo& record) {
    const EntityID id = CreateWorldObject(record);
    EXPECT_NE(id, InvalidID) << GetResourceName(record.type);
    return entities().getEntity(id);
  }

  // A vertical door standing at (x, y) with its floor and ceiling, or a
  // hatch there with both side blocks.
  WorldObjectInfo doorAt(bool hatch, int size, int x, int y) {
    const std::string name = std::string(hatch ? "wo/test_hatch_" : "wo/test_door_") + std::to_string(size);
    WOInfo& info =
        type(name, hatch ? WOType::HDoor : WOType::Door, hatch ? AttachmentType::HDoor : AttachmentType::Door);
    info.doorSize = size;
    info.sprite = S("sprite/wo/door");
    if (hatch) {
      setCell(x - 1, y, stone);
      setCell(x + size, y, stone);
    } else {
      setCell(x, y - 1, stone);
      setCell(x, y + size, stone);
    }
    return At(info, x, y);
  }

  WOInfo& typeOf(const WorldObjectInfo& record) {
    for (WOInfo& known : types) {
      if (known.id == record.type) return known;
    }
    ADD_FAILURE() << "no type " << GetResourceName(record.type);
    return types.front();
  }

  // The entities drawn as the object's children.
  std::vector<EntityID> children(EntityID parent) {
    std::vector<EntityID> found;
    for (const Renderable& r : entities().getComponentArray<Renderable>()) {
      if (r.entityId != InvalidID && r.hasParent && r.parent == parent) found.push_back(r.entityId);
    }
    return found;
  }
  // The child showing the map, or the invalid id.
  EntityID childShowing(EntityID parent, const char* map) {
    for (EntityID id : children(parent)) {
      Entity& c = entities().getEntity(id);
      if (c.has<SpriteDriver>() && c.get<SpriteDriver>().spriteId == S(map)) return id;
    }
    return InvalidID;
  }
  // The emitters over the object, hidden ones too.
  std::vector<EntityID> emitters(EntityID parent) {
    std::vector<EntityID> found;
    for (const ParticleEmitter& pe : entities().getComponentArray<ParticleEmitter>()) {
      Entity& owner = entities().getEntity(pe.entityId);
      if (owner.valid() && owner.has<Renderable>() && owner.get<Renderable>().parent == parent) {
        found.push_back(owner.id);
      }
    }
    return found;
  }

  // What the completing steps get from CreateWorldObject, for calling one
  // step again.
  static WorldObjectBuild BuildFor(Entity& e, const WOInfo& info, const WorldObjectInfo& record) {
    return WorldObjectBuild{e, info, record, info.sprite, 1, FourCC(), {}, {record.x, record.y}, false};
  }

  static Keys KeysOf(Entity& e) {
    const auto& keys = e.get<Interactive>().keys;
    return Keys(keys.begin(), keys.end());
  }
  static int InventorySize(Entity& e) { return e.has<Inventory>() ? e.get<Inventory>().size : 0; }

  std::uint16_t stone = 0;
  std::vector<SpriteDbFile::Map> maps;
  std::deque<WOInfo> types;
  InstalledSprites sprites;
  EventStreamer streamer;
};

TEST_F(WorldObjectInteractiveTest, AnInternalDoorLinksRegionsAndOnlyALockedOneHasLockKeyAndInventory) {
  WOInfo& info = type("wo/test_idoor", WOType::IDoor, AttachmentType::Wall);
  info.sprite = S("sprite/wo/door_internal");
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    WorldObjectInfo record = At(info, X + (locked ? 4 : 0));
    record.doorIndex = 2;
    record.toRegion = 17;
    record.toRegionDoor = 5;
    record.locked = locked;
    record.keyItem = S("item/iron_key");
    record.lockedSprite = S("sprite/wo/lock");
    Entity& e = make(record);
    const Interactive& it = e.get<Interactive>();
    EXPECT_EQ(it.kind, static_cast<int>(WOType::IDoor));
    EXPECT_FALSE(it.open);
    EXPECT_EQ(it.doorIndex, 2);
    EXPECT_EQ(it.toRegion, 17);
    EXPECT_EQ(it.toRegionDoor, 5);
    EXPECT_EQ(it.locked, locked);
    EXPECT_EQ(KeysOf(e), locked ? Keys{S("item/iron_key")} : Keys{});
    EXPECT_EQ(InventorySize(e), locked ? 1 : 0);

    const EntityID lock = childShowing(e.id, "sprite/wo/lock");
    EXPECT_EQ(lock != InvalidID, locked);
    EXPECT_EQ(it.lockEntity, lock);
    if (lock == InvalidID) continue;
    const Renderable& r = entities().getEntity(lock).get<Renderable>();
    EXPECT_EQ(r.depth, e.get<Renderable>().depth + 1);
    EXPECT_EQ(r.scale, sf::Vector2f(1.0f, 1.0f));
    EXPECT_EQ(r.cullMargin, sf::Vector2f(3.0f, 3.0f));
    EXPECT_TRUE(r.killWithParent);
  }
}

TEST_F(WorldObjectInteractiveTest, CaveDoorsStandBeforeTheirBackgroundWhenItsMapExists) {
  struct Case {
    const char* sprite;
    const char* background;  // null: none expected
    bool mapsInstalled;
  };
  const std::vector<Case> cases = {
      {"sprite/wo/door_internal_cave", "sprite/wo/door_internal_cave_bg", true},
      {"sprite/wo/door_internal_cave_2", "sprite/wo/door_internal_cave_2_bg", true},
      {"sprite/wo/door_internal", nullptr, true},
      {"sprite/wo/door_internal_cave_2", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + (c.mapsInstalled ? "" : " without background maps"));
    if (!c.mapsInstalled) {
      std::vector<SpriteDbFile::Map> without;
      for (const SpriteDbFile::Map& map : maps) {
        if (!map.header.nameText().ends_with("_bg")) without.push_back(map);
      }
      sprites.use(without);
    }
    WOInfo& info = type("wo/test_cave_door", WOType::IDoor, AttachmentType::Wall);
    info.sprite = ResourceID{};
    WorldObjectInfo record = At(info);
    record.sprite = S(c.sprite);
    Entity& e = make(record);
    // Besides the door's glow, the background is its only child.
    std::vector<EntityID> sprites;
    for (EntityID id : children(e.id)) {
      if (!entities().getEntity(id).has<ParticleEmitter>()) sprites.push_back(id);
    }
    if (c.background == nullptr) {
      EXPECT_TRUE(sprites.empty());
      continue;
    }
    ASSERT_EQ(sprites.size(), 1u);
    Entity& bg = entities().getEntity(sprites[0]);
    EXPECT_EQ(bg.get<SpriteDriver>().spriteId, S(c.background));
    const Renderable& r = bg.get<Renderable>();
    EXPECT_EQ(r.depth, e.get<Renderable>().depth - 1);
    EXPECT_EQ(r.cullMargin, sf::Vector2f(16.0f, 16.0f));
    EXPECT_TRUE(r.killWithParent);
  }
}

TEST_F(WorldObjectInteractiveTest, ChestsMachinesAndCheckpointsTakeTheirKeysAndInventories) {
  struct Case {
    const char* name;
    const char* type;
    WOType kind;
    bool locked;
    Keys keys;
    int inventory;  // 0: none
  };
  const std::vector<Case> cases = {
      {"contract machine", "wo/moon_machine_contract", WOType::MoonMachine, false, {S("item/contract_proof")}, 1},
      {"moonstone machine",
       "wo/moon_machine",
       WOType::MoonMachine,
       false,
       {S("item/moonstone_pale"), S("item/moonstone_mesa"), S("item/moonstone_pyre")},
       3},
      {"chest", "wo/test_chest", WOType::Chest, false, {}, 16},
      {"locked checkpoint", "wo/test_checkpoint", WOType::Checkpoint, true, {S("item/crystal")}, 1},
      {"open checkpoint", "wo/test_checkpoint", WOType::Checkpoint, false, {}, 0},
      {"tombstone", "wo/test_tombstone", WOType::Tombstone, false, {}, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldObjectInfo record = At(type(c.type, c.kind), X + n++);
    record.locked = c.locked;
    Entity& e = make(record);
    EXPECT_EQ(e.get<Interactive>().kind, static_cast<int>(c.kind));
    EXPECT_EQ(e.get<Interactive>().locked, c.locked);
    EXPECT_EQ(KeysOf(e), c.keys);
    EXPECT_EQ(InventorySize(e), c.inventory);
  }
}

TEST_F(WorldObjectInteractiveTest, ChestsAndCheckpointsStartInTheirPlacedState) {
  WOInfo& chest = type("wo/test_chest", WOType::Chest);
  WOInfo& checkpoint = type("wo/test_checkpoint", WOType::Checkpoint);
  WOInfo& temporary = type("wo/test_checkpoint_temporary", WOType::CheckpointTemporary);
  for (const bool set : {false, true}) {
    SCOPED_TRACE(set ? "placed open / active" : "placed closed / inactive");
    WorldObjectInfo record = At(chest, X, Y + (set ? 2 : 0));
    record.woFlag = set ? 1 : 0;
    const Interactive& c = make(record).get<Interactive>();
    EXPECT_EQ(c.chestOpen, set);
    EXPECT_EQ(c.chestOpened, set);

    record = At(checkpoint, X + 2, Y + (set ? 2 : 0));
    record.checkpointIndex = 12;
    record.checkpointFlag = set;
    const Interactive& p = make(record).get<Interactive>();
    EXPECT_EQ(p.checkpointId, 12);
    EXPECT_EQ(p.activated, set);

    record = At(temporary, X + 4, Y + (set ? 2 : 0));
    record.checkpointFlag = set;
    EXPECT_EQ(make(record).get<Interactive>().activated, set);
  }
}

TEST_F(WorldObjectInteractiveTest, DoorsAndHatchesGetTheBodiesThatCloseTheirOpening) {
  struct Case {
    bool hatch;
    sf::Vector2u cell;  // appended to the attach cells
    sf::Vector2f scale;
    PhysicsQuad box;
  };
  const int ds = 3;
  const std::vector<Case> cases = {
      {false, {X, Y + ds}, {1.0f, 3.0f}, {-0.5f, 0.5f, 3.0f, 0.0f}},
      {true, {X + ds, Y}, {3.0f, 1.0f}, {0.0f, 3.0f, 0.625f, -0.375f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hatch ? "hatch" : "door");
    WorldObjectInfo record = doorAt(c.hatch, ds, X, Y);
    // A type that lists extra cells still has its door cell first.
    typeOf(record).extraAttachedFg.push_back(c.hatch ? sf::Vector2i{-1, 0} : sf::Vector2i{0, -1});
    Entity& e = make(record);
    const WorldObject& object = e.get<WorldObject>();
    ASSERT_FALSE(object.extraAttachCells.empty());
    EXPECT_EQ(object.extraAttachCells[0], c.cell);
    for (const bool flag : {object.occupiesCell, object.isDoor, object.blocksFog, object.refreshesFog,
                            object.blocksFluid, object.wakesFluid}) {
      EXPECT_TRUE(flag);
    }
    EXPECT_EQ(e.get<Renderable>().scale, c.scale);
    const Physics& body = e.get<Physics>();
    EXPECT_EQ(body.size, c.scale);
    EXPECT_TRUE(body.solidQuad);
    EXPECT_FLOAT_EQ(body.secondQuad.left, c.box.left);
    EXPECT_FLOAT_EQ(body.secondQuad.right, c.box.right);
    EXPECT_FLOAT_EQ(body.secondQuad.top, c.box.top);
    EXPECT_FLOAT_EQ(body.secondQuad.bottom, c.box.bottom);
    entities().removeEntity(e.id, 0);
    frame(0.0);
  }
}

TEST_F(WorldObjectInteractiveTest, ADoorWakesTheFluidAlongItsWholeOpening) {
  // Sub-chunk (1, 1) covers cells 272..287; a door of 4 from 284 reaches its
  // top row and wakes the sub-chunk above, one of 3 stops a row short.
  struct Case {
    bool hatch;
    int size;
    bool beyondWoken;
  };
  const std::vector<Case> cases = {{false, 4, true}, {false, 3, false}, {true, 4, true}, {true, 3, false}};
  FluidManager& fluids = *gCore->fluidManager;
  FluidChunk& chunk = fluids.getChunk(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hatch ? "hatch of " : "door of ") + std::to_string(c.size));
    const WorldObjectInfo record = c.hatch ? doorAt(true, c.size, 284, 274) : doorAt(false, c.size, 274, 284);
    for (int sx = 0; sx < 16; ++sx) {
      for (int sy = 0; sy < 16; ++sy) chunk.getSubChunk(sx, sy)->asleep = true;
    }
    const EntityID id = make(record).id;
    EXPECT_FALSE(chunk.getSubChunk(1, 1)->asleep) << "its own";
    const auto* beyond = c.hatch ? chunk.getSubChunk(2, 1) : chunk.getSubChunk(1, 2);
    EXPECT_EQ(!beyond->asleep, c.beyondWoken);
    entities().removeEntity(id, 0);
    frame(0.0);
  }
}

TEST_F(WorldObjectInteractiveTest, OnlyADoorPlacedOpenPostsOneQuietForcedOpening) {
  struct Case {
    bool openAtStart;
    std::uint8_t openLeft;
  };
  for (const Case& c : {Case{true, 1}, Case{true, 0}, Case{false, 0}}) {
    SCOPED_TRACE(std::string(c.openAtStart ? "open at start" : "closed") + (c.openLeft ? ", to the left" : ""));
    WorldObjectInfo record = doorAt(false, 2, X, Y);
    record.openAtStart = c.openAtStart;
    record.openLeft = c.openLeft;
    PostedEvents<EvActivateWorldObject>(streamer);  // what came before
    std::vector<int> delays;
    const EntityID id = make(record).id;
    const std::vector<EvActivateWorldObject> posted = PostedEvents<EvActivateWorldObject>(streamer, &delays);
    ASSERT_EQ(posted.size(), c.openAtStart ? 1u : 0u);
    // Open to the player's placement, which comes before the event.
    EXPECT_EQ(entities().getEntity(id).get<Physics>().opened, c.openAtStart);
    if (c.openAtStart) {
      EXPECT_EQ(posted[0].who, InvalidID);
      EXPECT_EQ(posted[0].what, id);
      EXPECT_TRUE(posted[0].forceOpen);
      EXPECT_TRUE(posted[0].quietly);
      EXPECT_EQ(posted[0].openLeft, c.openLeft != 0);
      EXPECT_EQ(delays[0], 0);
    }
    entities().removeEntity(id, 0);
    frame(0.0);
  }
  // Between regions there is no stream: the door is still made.
  gItemFactoryStreamer = nullptr;
  WorldObjectInfo record = doorAt(false, 2, X, Y);
  record.openAtStart = true;
  EXPECT_TRUE(make(record).has<Interactive>());
}

TEST_F(WorldObjectInteractiveTest, ACheckpointGlowsUnlessItIsUnlit) {
  struct Case {
    const char* name;
    WOType kind;
    bool active;
    bool dark;  // the object unlit and its emitter hidden
  };
  const std::vector<Case> cases = {
      {"inactive checkpoint", WOType::Checkpoint, false, true},
      {"active checkpoint", WOType::Checkpoint, true, false},
      {"inactive temporary checkpoint", WOType::CheckpointTemporary, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WOInfo& info = type(std::string("wo/test_glow_") + c.name, c.kind);
    WorldObjectInfo record = At(info, X + 2 * n++);
    record.checkpointFlag = c.active;
    Entity& e = make(record);
    {
      Renderable& r = e.get<Renderable>();
      r.pointLight = true;
      r.glowA = true;
    }
    WorldObjectBuild build = BuildFor(e, info, record);
    AddCheckpointParticles(build);

    const std::vector<EntityID> glow = emitters(e.id);
    ASSERT_EQ(glow.size(), 1u);
    const WorldObject& object = e.get<WorldObject>();
    EXPECT_TRUE(object.hasChild);
    EXPECT_EQ(object.child, glow[0]);
    Entity& emitter = entities().getEntity(glow[0]);
    EXPECT_EQ(emitter.get<Renderable>().depth, e.get<Renderable>().depth + 1);
    EXPECT_TRUE(emitter.get<Renderable>().killWithParent);
    EXPECT_FLOAT_EQ(emitter.get<ParticleEmitter>().density, 0.1f);
    EXPECT_EQ(emitter.get<Renderable>().enabled, !c.dark);
    EXPECT_EQ(e.get<Renderable>().pointLight, !c.dark);
    EXPECT_EQ(e.get<Renderable>().glowA, !c.dark);
  }

  // Other objects get no checkpoint glow.
  WOInfo& chest = type("wo/test_chest", WOType::Chest);
  const WorldObjectInfo record = At(chest, X + 8);
  Entity& e = make(record);
  WorldObjectBuild build = BuildFor(e, chest, record);
  AddCheckpointParticles(build);
  EXPECT_TRUE(emitters(e.id).empty());
  EXPECT_FALSE(e.get<WorldObject>().hasChild);
}

TEST_F(WorldObjectInteractiveTest, InternalDoorsAloneGetTheirOwnGlow) {
  WOInfo& door = type("wo/test_idoor", WOType::IDoor, AttachmentType::Wall);
  door.sprite = S("sprite/wo/door_internal");
  Entity& e = make(At(door));
  const std::vector<EntityID> glow = emitters(e.id);
  ASSERT_EQ(glow.size(), 1u);
  Entity& emitter = entities().getEntity(glow[0]);
  EXPECT_EQ(emitter.get<Renderable>().depth, e.get<Renderable>().depth + 1);
  EXPECT_TRUE(emitter.get<Renderable>().enabled);
  EXPECT_FLOAT_EQ(emitter.get<ParticleEmitter>().density, 0.1f);
  EXPECT_FALSE(e.get<WorldObject>().hasChild) << "not kept";

  for (const WOType kind : {WOType::Chest, WOType::Crafter, WOType::Sign}) {
    Entity& other = make(At(type("wo/test_kind_" + std::to_string(static_cast<int>(kind)), kind), X + 2));
    EXPECT_TRUE(emitters(other.id).empty()) << static_cast<int>(kind);
    entities().removeEntity(other.id, 0);
    frame(0.0);
  }
}

TEST_F(WorldObjectInteractiveTest, EachKindShowsItsIconAtItsHeight) {
  struct Case {
    const char* name;
    const char* type;
    WOType kind;
    bool locked;
    const char* icon;  // null: no icon
    double offset;
  };
  const std::vector<Case> cases = {
      {"internal door", "wo/test_idoor", WOType::IDoor, false, "sprite/gui/i_door_new", 1.5},
      {"locked internal door", "wo/test_idoor", WOType::IDoor, true, "sprite/gui/i_special_key", 3.5},
      {"signpost", "wo/signpost", WOType::IDoor, false, "sprite/gui/i_door_new_anchored", 7.0},
      {"locked signpost", "wo/signpost", WOType::IDoor, true, "sprite/gui/i_special_key", 7.0},
      {"chest", "wo/test_chest", WOType::Chest, false, "sprite/gui/i_container_new", 2.5},
      {"forge", "wo/forge_iron", WOType::Crafter, false, "sprite/gui/i_craft_misc", 4.5},
      {"workbench", "wo/test_bench", WOType::Crafter, false, "sprite/gui/i_craft_misc", 3.5},
      {"checkpoint", "wo/test_checkpoint", WOType::Checkpoint, false, "sprite/gui/i_door_new_anchored", 4.5},
      {"temporary checkpoint", "wo/test_checkpoint_temporary", WOType::CheckpointTemporary, false,
       "sprite/gui/i_door_new_anchored", 4.5},
      {"sign", "wo/test_sign", WOType::Sign, false, nullptr, 0.0},
      {"moon machine", "wo/moon_machine", WOType::MoonMachine, false, nullptr, 0.0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool wall = c.kind == WOType::IDoor;
    WOInfo& info = type(c.type, c.kind, wall ? AttachmentType::Wall : AttachmentType::Internal);
    WorldObjectInfo record = At(info, X + 2 * n++);
    record.locked = c.locked;
    record.keyItem = S("item/iron_key");
    record.lockedSprite = S("sprite/wo/lock");
    const Interactive& it = make(record).get<Interactive>();
    EXPECT_EQ(it.hasIcon, c.icon != nullptr);
    EXPECT_EQ(it.iconVisible, c.icon != nullptr);
    if (c.icon == nullptr) continue;
    const int i = IconIndex(c.icon);
    EXPECT_EQ(it.sprite.getTextureRect(), IconRect(i));
    EXPECT_EQ(it.sprite.getOrigin(), sf::Vector2f(static_cast<float>(i), static_cast<float>(2 * i)));
    EXPECT_EQ(it.iconOffset, sf::Vector2<double>(0.0, c.offset));
  }
}

TEST_F(WorldObjectInteractiveTest, ACrafterShowsTheIconOfItsRecipeList) {
  WOInfo& info = type("wo/test_cauldron", WOType::Crafter);
  const WorldObjectInfo record = At(info);
  Entity& e = make(record);
  e.get<WorldObject>().recipeList = RL_CAULDRON;
  WorldObjectBuild build = BuildFor(e, info, record);
  AddInternalDoorEmitterAndIcons(build);
  EXPECT_EQ(e.get<Interactive>().sprite.getTextureRect(), IconRect(IconIndex("sprite/gui/i_craft_food")));
}

}  // namespace
}  // namespace tq::test
