// What a world object carries once placed: the item it yields, its
// WorldObject record, sign texts, mirroring and the wall shift, the entity its
// sensor notifies, its sensors, recipe list and collision box, the cells that
// hold it and what it blocks. Most cases run the steps on an object placed
// the way CreateWorldObject places it, so that each step is seen on its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

using Cells = std::vector<sf::Vector2u>;


class WorldObjectStateTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("brick");
    blocks.fg("stone").wall("brick");
    installWorld();
    stone = blocks.id("stone");
    brick = blocks.wallId("brick");

    const auto wrld = [](std::int16_t w, std::int16_t h, std::int16_t ox, std::int16_t oy) {
      return Mode("wrld", {Frame(0, 0, w, h, ox, oy)});
    };
    SpriteDbFile::Map shelf = Map("sprite/wo/shelf", {wrld(8, 8, 4, 8)});
    shelf.header.platformRects[0] = PixelRect(0, 2, 8, 1);
    shelf.header.sensorRect = PixelRect(2, -3, 16, 8);
    sprites.use({
        Map("sprite/wo/plain", {wrld(8, 8, 4, 8)}),
        shelf,
        Map("sprite/wo/wall_offset", {wrld(8, 8, 12, 4)}),  // shifted 2.25 blocks right
        Map("sprite/wo/wall_big", {wrld(80, 80, 40, 40)}),  // reaches 5 cells every way
        Map("sprite/wo/wall_side", {wrld(16, 8, 0, 7)}),    // two cells to the right of its origin
    });
  }

  void TearDown() override {
    SetGameStateSource(nullptr);
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  WOInfo& type(const std::string& name, AttachmentType attachment = AttachmentType::Floating,
               const char* sprite = "sprite/wo/plain") {
    WOInfo& info = types.emplace_back();
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = "test object";
    info.attachment = attachment;
    info.sprite = GetResourceID(sprite);
    info.z = 150;
    EXPECT_TRUE(RegisterTestResource(info.id, name, info)) << name;
    return info;
  }

  ItemInfo& item(const std::string& name) {
    ItemInfo& info = items.emplace_back();
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = name;
    EXPECT_TRUE(RegisterTestResource(info.id, name, info)) << name;
    return info;
  }

  // The object placed as CreateWorldObject places it, before any of the
  // steps that complete it.
  WorldObjectBuild& place(const WOInfo& info, int dx = 0, int dy = 0, int adx = 0, int ady = 0) {
    WorldObjectInfo record = MakeWorldObject(info.id, X + dx, Y + dy, X + adx, Y + ady);
    return place(info, record);
  }
  WorldObjectBuild& place(const WOInfo& info, const WorldObjectInfo& record) {
    const WorldObjectInfo& kept = records.emplace_back(record);
    EntityID id = InvalidID;
    if (info.attachment == AttachmentType::Wall) {
      CreateWallObject(id, kept.x, kept.y, info.sprite, info, info.z);
    } else if (info.attachment == AttachmentType::Internal) {
      CreateInternalObject(id, kept.x, kept.y, info.sprite, info.z);
    } else {
      CreateStandingObject(id, kept.x, kept.y, info.sprite, info.z, 0, true);
    }
    EXPECT_NE(id, InvalidID) << info.resourceName;
    Entity& e = E(id);
    const int direction = AttachDirection(kept.x, kept.y, kept.attachX, kept.attachY);
    FourCC animation;
    EXPECT_TRUE(ChooseWorldObjectAnimation(e, info, direction, animation));
    return builds.emplace_back(
        WorldObjectBuild{e, info, kept, info.sprite, direction, animation, {}, {kept.x, kept.y}});
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }
  static WorldObject& Object(WorldObjectBuild& b) { return b.entity.get<WorldObject>(); }
  static sf::Vector2u Cell(int x, int y) { return {static_cast<unsigned>(x), static_cast<unsigned>(y)}; }
  static Cells BackingCells(WorldObjectBuild& b) {
    const auto& cells = Object(b).wallAttachCells;
    return Cells(cells.begin(), cells.end());
  }
  void wallBehind(int x, int y) { setCell(x, y, 0, brick); }

  std::uint16_t stone = 0;
  std::uint16_t brick = 0;
  std::deque<WOInfo> types;
  std::deque<ItemInfo> items;
  std::deque<WorldObjectInfo> records;
  std::deque<WorldObjectBuild> builds;
  InstalledSprites sprites;
};

TEST_F(WorldObjectStateTest, AKnownItemIsYieldedAnUnknownOneOnlyWarns) {
  ItemInfo& lumber = item("item/test_lumber");
  lumber.flaming = true;
  WOInfo& stack = type("wo/test_lumber_stack");
  stack.item = lumber.id;
  stack.itemCount = 3;
  WorldObjectBuild& made = place(stack);
  AddDroppedItem(made);
  ASSERT_TRUE(made.entity.has<Item>());
  const Item& yielded = made.entity.get<Item>();
  EXPECT_EQ(yielded.itemBaseType, static_cast<int>(ItemBaseType::Item));
  EXPECT_EQ(yielded.count, 3);
  EXPECT_EQ(yielded.itemInfoId, lumber.id);
  EXPECT_TRUE(yielded.flaming);

  WOInfo& ghostly = type("wo/test_ghostly");
  ghostly.item = GetResourceID("item/test_ghost");
  ghostly.itemCount = 1;
  WOInfo& barren = type("wo/test_barren");
  LogCapture log;
  WorldObjectBuild& ghost = place(ghostly, 2);
  AddDroppedItem(ghost);
  EXPECT_FALSE(ghost.entity.has<Item>());
  EXPECT_EQ(log.count("No item info for item/test_ghost"), 1);
  WorldObjectBuild& none = place(barren, 4);
  AddDroppedItem(none);
  EXPECT_FALSE(none.entity.has<Item>());
  EXPECT_EQ(log.count("No item info"), 1) << "a type without an item asks for none";
}

TEST_F(WorldObjectStateTest, TheRecordTakesTheTypesAndThePlacementsFields) {
  WOInfo& info = type("wo/test_spikes", AttachmentType::Floating, "sprite/wo/shelf");
  info.passivelyAttacked = true;
  info.locksBlock = true;
  info.detachesWhenSubmerged = true;
  info.sensorCausesDamage = true;
  info.sensorDamageDestroy = true;
  info.sensorCausesDamageOnAnimation = true;
  info.sensorDamageType = static_cast<DamageType>(3);
  info.sensorDamageStrength = 2.5;
  info.sensorNotifiesEntity = true;

  WorldObjectInfo record = MakeWorldObject(info.id, X, Y, X, Y);
  record.seed = 123456;
  record.statCounted = 1;
  const std::string full(128, 'w');
  record.fixedText = full;
  WorldObjectBuild& saved = place(info, record);
  SetUpWorldObjectRecord(saved);
  const WorldObject& o = Object(saved);
  EXPECT_EQ(o.type, info.id);
  EXPECT_EQ(o.info, &info);
  EXPECT_FLOAT_EQ(o.seed, 123456.0f);
  EXPECT_TRUE(o.passivelyAttacked);
  EXPECT_TRUE(o.worldObjectFilter);
  EXPECT_EQ(o.spriteMap, GetResourceID("sprite/wo/shelf"));
  EXPECT_TRUE(o.locksBlock);
  EXPECT_TRUE(o.detachesWhenSubmerged);
  EXPECT_EQ(o.text.str(), full) << "all 128 characters";
  EXPECT_TRUE(o.text.truncates()) << "the component keeps its own setting";
  EXPECT_EQ(o.serialType, 1);
  EXPECT_TRUE(o.sensorCausesDamage);
  EXPECT_TRUE(o.sensorDamageDestroy);
  EXPECT_TRUE(o.sensorCausesDamageOnAnimation);
  EXPECT_EQ(o.sensorDamageType, 3);
  EXPECT_DOUBLE_EQ(o.sensorDamageStrength, 2.5);
  EXPECT_TRUE(o.sensorNotifiesEntity);
  EXPECT_TRUE(o.statCounted);

  record.serialise = false;
  record.statCounted = 0;
  record.fixedText = "";
  WorldObjectBuild& unsaved = place(info, record);
  SetUpWorldObjectRecord(unsaved);
  EXPECT_EQ(Object(unsaved).serialType, 0);
  EXPECT_FALSE(Object(unsaved).statCounted);
  EXPECT_TRUE(Object(unsaved).text.empty());
}

GameState GameWithSeeds() {
  GameState state;
  state.running = true;
  state.regionSeed = 4242;
  state.gameSeed = 777;
  return state;
}

TEST_F(WorldObjectStateTest, SignPhrasesFollowTheRegionSeedAndTheirOwn) {
  WOInfo& sign = type("wo/sign");
  sign.interactive = 1;
  sign.type = WOType::Sign;
  const auto text = [&](int seed, const char* given = "") {
    WorldObjectInfo record = MakeWorldObject(sign.id, X, Y, X, Y);
    record.seed = seed;
    record.fixedText = given;
    WorldObjectBuild& b = place(sign, record);
    SetUpWorldObjectRecord(b);
    SetSignText(b);
    return Object(b).text.str();
  };
  EXPECT_EQ(text(5, "Beware of bats"), "Beware of bats");

  {
    // While a region is generated, its seed decides.
    const ScopedGeneratingRegion generating(91);
    EXPECT_EQ(text(5), PickTownName(91, 5, 3));
    EXPECT_EQ(text(5), text(5)) << "the same whenever the region is rebuilt";
    EXPECT_EQ(text(0), PickTownName(91, 0, 3)) << "seed 0 still gets a phrase";
  }
  // A running game's current region decides.
  SetGameStateSource(&GameWithSeeds);
  EXPECT_EQ(text(5), PickTownName(4242, 5, 3));
  EXPECT_FALSE(text(6).empty());
}

TEST_F(WorldObjectStateTest, ShopSignsTakeTheirKindFromTheirSeedAndTheirNameFromTheGames) {
  WOInfo& wooden = type("wo/sign_wooden");
  WOInfo& iron = type("wo/sign_iron");
  WOInfo& other = type("wo/sign_other");
  for (WOInfo* info : {&wooden, &iron, &other}) {
    info->interactive = 1;
    info->type = WOType::Sign;
  }
  const auto text = [&](const WOInfo& info, int seed) {
    WorldObjectInfo record = MakeWorldObject(info.id, X, Y, X, Y);
    record.seed = seed;
    WorldObjectBuild& b = place(info, record);
    SetSignText(b);
    return Object(b).text.str();
  };
  SetGameStateSource(&GameWithSeeds);
  std::set<int> kinds;
  for (int seed = 1; seed <= 12; ++seed) {
    Random kindDraw(static_cast<std::uint32_t>(seed));
    const int kind = kindDraw.uniformInt(0, 2);
    kinds.insert(kind);
    EXPECT_EQ(text(wooden, seed), PickTownName(777, static_cast<unsigned>(seed), kind)) << seed;
    EXPECT_EQ(text(iron, seed), text(wooden, seed)) << seed;
  }
  EXPECT_EQ(kinds.size(), 3u) << "taverns, smithies and stores all occur";
  EXPECT_EQ(text(other, 3), "") << "other sign types stay blank";

  // Seed 0: the kind comes from the generation's random source, the name
  // from index 0.
  const auto unseeded = [&](std::uint32_t generation) {
    Random random(generation);
    const ScopedWorldGenItems generating(&random);
    return text(wooden, 0);
  };
  Random replay(17);
  Random kindDraw(static_cast<std::uint32_t>(replay.uniformInt(0, 2147483647)));
  EXPECT_EQ(unseeded(17), PickTownName(777, 0, kindDraw.uniformInt(0, 2)));
  EXPECT_FALSE(text(wooden, 0).empty()) << "outside generation too";
}

TEST_F(WorldObjectStateTest, OnlyFlippableObjectsAreMirrored) {
  struct Case {
    bool flippable;
    std::uint8_t flipped;
    bool mirrored;
  };
  const std::vector<Case> cases = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
  int n = 0;
  for (const Case& c : cases) {
    WOInfo& info = type("wo/test_flip_" + std::to_string(n), AttachmentType::Floating, "sprite/wo/shelf");
    info.flippableH = c.flippable;
    WorldObjectInfo record = MakeWorldObject(info.id, X + 2 * n, Y, X + 2 * n, Y);
    record.flipped = c.flipped;
    ++n;
    WorldObjectBuild& b = place(info, record);
    Physics& physics = b.entity.get<Physics>();
    ASSERT_EQ(physics.platformRects.size(), 1u);
    const sf::FloatRect shelf = physics.platformRects[0];
    const sf::FloatRect r(0.25f, 0.5f, 0.5f, 0.25f);
    physics.hitboxRects.push_back(r);
    physics.solidRects.push_back(r);
    physics.extraRects.push_back(r);
    const double x = b.entity.position.x;

    ApplyFlipOrWallShift(b);
    EXPECT_EQ(Object(b).flipped, c.mirrored) << n;
    EXPECT_FLOAT_EQ(b.entity.get<Renderable>().scale.x, c.mirrored ? -1.0f : 1.0f) << n;
    EXPECT_DOUBLE_EQ(b.entity.position.x, x + (c.mirrored ? 0.125 : 0.0)) << n;
    EXPECT_FLOAT_EQ(physics.platformRects[0].left, c.mirrored ? -(shelf.left + shelf.width) : shelf.left) << n;
    for (const auto* list : {&physics.hitboxRects, &physics.solidRects, &physics.extraRects}) {
      EXPECT_FLOAT_EQ((*list)[0].left, c.mirrored ? -0.75f : 0.25f) << n;
      EXPECT_FLOAT_EQ((*list)[0].width, 0.5f) << n;
    }
    EXPECT_EQ(b.backingCell, sf::Vector2i(record.x, record.y)) << n;
  }
}

TEST_F(WorldObjectStateTest, WallObjectsShiftByTheirFrameAndAreBackedFromThere) {
  WOInfo& info = type("wo/test_wall_shift", AttachmentType::Wall, "sprite/wo/wall_offset");
  WorldObjectBuild& b = place(info);
  const double x = b.entity.position.x;
  ApplyFlipOrWallShift(b);
  // Frame width 8, origin 12: (2 * (12 - 4) + 2) pixels.
  EXPECT_DOUBLE_EQ(b.entity.position.x, x + 2.25);
  EXPECT_EQ(b.backingCell, sf::Vector2i(X + 2, Y));
  EXPECT_FALSE(Object(b).flipped);

  // Its frame reaches two cells left of its origin and one up: the walls
  // behind it are found from the cell it moved to.
  for (int dx = -3; dx <= 3; ++dx) wallBehind(X + dx, Y);
  AddWallBackingCells(b);
  EXPECT_EQ(BackingCells(b), (Cells{Cell(X + 1, Y), Cell(X, Y)}));

  // A flippable wall object that is flipped is mirrored instead.
  WOInfo& flippable = type("wo/test_wall_flip", AttachmentType::Wall, "sprite/wo/wall_offset");
  flippable.flippableH = true;
  WorldObjectInfo record = MakeWorldObject(flippable.id, X, Y + 4, X, Y + 4);
  record.flipped = 1;
  WorldObjectBuild& flipped = place(flippable, record);
  const double fx = flipped.entity.position.x;
  ApplyFlipOrWallShift(flipped);
  EXPECT_DOUBLE_EQ(flipped.entity.position.x, fx + 0.125);
  EXPECT_EQ(flipped.backingCell, sf::Vector2i(X, Y + 4));
}

TEST_F(WorldObjectStateTest, TheSensorNotifiesTheRecordsEntityElseTheNearestDoor) {
  WOInfo& plate = type("wo/test_pressure_plate");
  plate.sensorNotifiesEntity = true;
  WOInfo& quiet = type("wo/test_quiet_plate");
  const auto notified = [&](const WOInfo& info, EntityID given = InvalidID) {
    WorldObjectInfo record = MakeWorldObject(info.id, X, Y, X, Y);
    record.notifyEntity = given;
    WorldObjectBuild& b = place(info, record);
    SetSensorTarget(b);
    return Object(b).sensorEntity;
  };
  const auto door = [&](int kind, double dx, double dy) {
    Entity& e = makeEntity("door", {X + 0.4375 + dx, Y + dy});
    Interactive interactive;
    interactive.kind = kind;
    e.add(interactive);
    return e.id;
  };
  EXPECT_EQ(notified(plate), InvalidID) << "no door at all";

  door(static_cast<int>(WOType::Chest), 0.5, 0.0);  // nearer, but no door
  const EntityID farDoor = door(static_cast<int>(WOType::Door), 6.0, 0.0);
  EXPECT_EQ(notified(plate), farDoor);
  const EntityID hatch = door(static_cast<int>(WOType::HDoor), 0.0, -3.0);
  door(static_cast<int>(WOType::Door), 3.0, 0.0);  // as near as the hatch: the first stays
  EXPECT_EQ(notified(plate), hatch);

  const EntityID chosen = door(static_cast<int>(WOType::Chest), 20.0, 0.0);
  EXPECT_EQ(notified(plate, chosen), chosen);
  EXPECT_EQ(notified(quiet, chosen), InvalidID) << "a sensor that notifies no one";
}

TEST_F(WorldObjectStateTest, SensorsComeFromTheSpriteTheNozzleAndTheCheckpoint) {
  const auto box = [&](EntityID sensor) {
    const Physics& p = E(sensor).get<Physics>();
    EXPECT_TRUE(p.sensorBox);
    return std::vector<float>{p.sensorRect[0], p.sensorRect[1], p.sensorRect[2], p.sensorRect[3]};
  };

  WOInfo& spikes = type("wo/test_sensing", AttachmentType::Floating, "sprite/wo/shelf");
  WorldObjectBuild& sensing = place(spikes);
  AddSensors(sensing);
  const WorldObject& o = Object(sensing);
  ASSERT_EQ(o.sensors.size(), 1u);
  // Pixels (2, -3, 16, 8), rows growing downwards.
  EXPECT_EQ(box(o.sensors[0]), (std::vector<float>{0.25f, 0.5f, 2.0f, 1.0f}));
  const Physics& sensor = E(o.sensors[0]).get<Physics>();
  EXPECT_EQ(sensor.sensorOwner, sensing.entity.id);
  EXPECT_EQ(E(o.sensors[0]).position, sensing.entity.position);
  EXPECT_TRUE(sensing.spriteSensorsMade);
  EXPECT_FALSE(o.isNozzle);

  WOInfo& nozzle = type("wo/brass_nozzle");
  struct Case {
    const char* anchor;
    int adx, ady;
    sf::Vector2<double> direction;
    std::vector<float> box;
  };
  const std::vector<Case> cases = {
      {"below", 0, -1, {0.0, 0.5}, {-0.5f, 10.0f, 1.0f, 10.0f}},
      {"above", 0, 1, {0.0, -0.5}, {-0.5f, 0.0f, 1.0f, 10.0f}},
      {"left", -1, 0, {0.5, 0.0}, {0.0f, 0.5f, 10.0f, 1.0f}},
      {"right", 1, 0, {-0.5, 0.0}, {-10.0f, 0.5f, 10.0f, 1.0f}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const int dx = 3 * ++n;
    WorldObjectBuild& b = place(nozzle, dx, 0, dx + c.adx, c.ady);
    AddSensors(b);
    const WorldObject& w = Object(b);
    EXPECT_TRUE(w.isNozzle) << c.anchor;
    EXPECT_EQ(w.nozzleCountdown, 1) << c.anchor;
    EXPECT_EQ(w.nozzleDirection, c.direction) << c.anchor;
    ASSERT_EQ(w.sensors.size(), 1u) << c.anchor;
    EXPECT_EQ(box(w.sensors[0]), c.box) << c.anchor;
    EXPECT_FALSE(b.spriteSensorsMade) << c.anchor;
  }

  // A checkpoint always senses the 8 x 8 blocks around it.
  for (const char* sprite : {"sprite/wo/plain", "sprite/wo/shelf"}) {
    WOInfo& checkpoint = type(std::string("wo/test_checkpoint_") + sprite, AttachmentType::Internal, sprite);
    checkpoint.interactive = 1;
    checkpoint.type = WOType::Checkpoint;
    WorldObjectBuild& b = place(checkpoint, 20);
    AddSensors(b);
    const WorldObject& w = Object(b);
    ASSERT_FALSE(w.sensors.empty()) << sprite;
    EXPECT_EQ(box(w.sensors.back()), (std::vector<float>{-4.0f, 4.0f, 8.0f, 8.0f})) << sprite;
    EXPECT_EQ(w.sensors.size(), b.spriteSensorsMade ? 2u : 1u) << sprite;
  }
}

TEST_F(WorldObjectStateTest, RecipeListAndCollisionBox) {
  WOInfo& bench = type("wo/test_bench");
  bench.recipeList = static_cast<RecipeListType>(4);
  for (const auto& [own, expected] : {std::pair{0, 4}, std::pair{7, 7}}) {
    WorldObjectInfo record = MakeWorldObject(bench.id, X, Y, X, Y);
    record.woValue = own;
    WorldObjectBuild& b = place(bench, record);
    SetRecipeList(b);
    EXPECT_EQ(Object(b).recipeList, expected) << own;
  }

  WorldObjectBuild& loose = place(bench);
  SetCollisionBox(loose);
  EXPECT_FALSE(loose.entity.get<Physics>().solidQuad);

  WOInfo& crate = type("wo/test_crate");
  crate.hasCollisionBox = true;
  crate.collideWidth = 3;
  crate.collideHeight = 2;
  WorldObjectBuild& b = place(crate);
  SetCollisionBox(b);
  const Physics& p = b.entity.get<Physics>();
  EXPECT_TRUE(p.solidQuad);
  EXPECT_EQ(p.size, sf::Vector2f(3.0f, 2.0f));
  EXPECT_FLOAT_EQ(p.secondQuad.left, -1.5f);
  EXPECT_FLOAT_EQ(p.secondQuad.right, 1.5f);
  EXPECT_FLOAT_EQ(p.secondQuad.top, 2.0f);
  EXPECT_FLOAT_EQ(p.secondQuad.bottom, 0.0f);
}

TEST_F(WorldObjectStateTest, ExtraCellsFollowTheDoorsOwnAndOverflowIsDropped) {
  WOInfo& info = type("wo/test_held");
  WorldObjectBuild& b = place(info);
  Object(b).extraAttachCells.push_back(Cell(X, Y + 3));  // a door's ceiling
  b.extraCells.push_back({X + 1, Y});
  b.extraCells.push_back({X - 1, Y});
  AppendExtraCells(b);
  const auto& cells = Object(b).extraAttachCells;
  EXPECT_EQ(Cells(cells.begin(), cells.end()), (Cells{Cell(X, Y + 3), Cell(X + 1, Y), Cell(X - 1, Y)}));

  WorldObjectBuild& full = place(info, 2);
  for (int i = 0; i < 8; ++i) full.extraCells.push_back({X + i, Y - 1});
  Object(full).extraAttachCells.push_back(Cell(X, Y + 3));
  LogCapture log;
  AppendExtraCells(full);
  EXPECT_EQ(Object(full).extraAttachCells.size(), 8u);
  EXPECT_EQ(log.count("inlined_vector::push_back exceeded capacity"), 1);
}

TEST_F(WorldObjectStateTest, WallBackingKeepsTheNearest24AndWarnsForEachLeftOut) {
  WOInfo& tapestry = type("wo/test_tapestry", AttachmentType::Wall, "sprite/wo/wall_big");
  tapestry.name = "tapestry";
  for (int dx = -6; dx <= 6; ++dx) {
    for (int dy = -6; dy <= 6; ++dy) wallBehind(X + dx, Y + dy);
  }
  WorldObjectBuild& b = place(tapestry);
  LogCapture log;
  AddWallBackingCells(b);
  const Cells cells = BackingCells(b);
  ASSERT_EQ(cells.size(), 24u);
  // 61 wall cells lie within distance 5 of the object's cell.
  EXPECT_EQ(log.count("Couldn't add extra bg block attachments for tapestry"), 61 - 24);
  const auto distance = [](const sf::Vector2u& c) {
    return std::abs(static_cast<int>(c.x) - X) + std::abs(static_cast<int>(c.y) - Y);
  };
  EXPECT_EQ(cells[0], Cell(X, Y));
  EXPECT_EQ(Cells(cells.begin() + 1, cells.begin() + 5),
            (Cells{Cell(X - 1, Y), Cell(X, Y - 1), Cell(X, Y + 1), Cell(X + 1, Y)}));
  for (std::size_t i = 1; i < cells.size(); ++i) EXPECT_LE(distance(cells[i - 1]), distance(cells[i])) << i;
  std::set<std::pair<unsigned, unsigned>> distinct;
  for (const sf::Vector2u& c : cells) distinct.insert({c.x, c.y});
  EXPECT_EQ(distinct.size(), 24u) << "no cell twice";
  EXPECT_EQ(distance(cells[12]), 2);
  EXPECT_EQ(distance(cells[13]), 3);
}

TEST_F(WorldObjectStateTest, WallBackingNeedsAWallBlockAndFollowsTheMirroredFrame) {
  WOInfo& banner = type("wo/test_banner", AttachmentType::Wall, "sprite/wo/wall_side");
  wallBehind(X + 2, Y);
  wallBehind(X - 2, Y);
  setCell(X + 1, Y, stone);  // a foreground block holds nothing on the wall
  WorldObjectBuild& plain = place(banner);
  AddWallBackingCells(plain);
  EXPECT_EQ(BackingCells(plain), (Cells{Cell(X + 2, Y)}));

  WorldObjectBuild& mirrored = place(banner);
  mirrored.entity.get<Renderable>().scale.x = -1.0f;
  AddWallBackingCells(mirrored);
  EXPECT_EQ(BackingCells(mirrored), (Cells{Cell(X - 2, Y)}));

  WorldObjectBuild& sturdy = place(banner);
  Object(sturdy).indestructible = true;
  AddWallBackingCells(sturdy);
  EXPECT_TRUE(BackingCells(sturdy).empty());

  WOInfo& standing = type("wo/test_standing_banner", AttachmentType::Internal, "sprite/wo/wall_side");
  WorldObjectBuild& off = place(standing);
  AddWallBackingCells(off);
  EXPECT_TRUE(BackingCells(off).empty()) << "only wall objects are backed";
}

TEST_F(WorldObjectStateTest, FogAndFluidBlockingSetsBothFlagsOfEachPair) {
  struct Case {
    bool fog, fluid;
  };
  int n = 0;
  for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    WOInfo& info = type("wo/test_blocking_" + std::to_string(n));
    info.blocksFow = c.fog;
    info.blocksFluid = c.fluid;
    WorldObjectBuild& b = place(info, 2 * n++);
    SetFogAndFluidBlocking(b);
    const WorldObject& o = Object(b);
    EXPECT_EQ(o.blocksFog, c.fog);
    EXPECT_EQ(o.refreshesFog, c.fog);
    EXPECT_EQ(o.blocksFluid, c.fluid);
    EXPECT_EQ(o.wakesFluid, c.fluid);
  }
}

TEST_F(WorldObjectStateTest, CreateWorldObjectRunsTheStepsInOrder) {
  // A wall object: the record is filled before the shift, and the backing
  // is measured from the cell the shift moved it to.
  WOInfo& info = type("wo/test_wall_lamp", AttachmentType::Wall, "sprite/wo/wall_offset");
  info.blocksFow = true;
  for (int dx = -3; dx <= 3; ++dx) wallBehind(X + dx, Y);
  WorldObjectInfo record = MakeWorldObject(info.id, X, Y, X, Y);
  record.seed = 9;
  const EntityID id = CreateWorldObject(record);
  ASSERT_NE(id, InvalidID);
  const WorldObject& o = E(id).get<WorldObject>();
  EXPECT_EQ(o.type, info.id);
  EXPECT_EQ(o.serialType, 1);
  EXPECT_FLOAT_EQ(o.seed, 9.0f);
  EXPECT_TRUE(o.blocksFog && o.refreshesFog);
  EXPECT_EQ(Cells(o.wallAttachCells.begin(), o.wallAttachCells.end()), (Cells{Cell(X + 1, Y), Cell(X, Y)}));
}

TEST(GeneratingRegionTest, TheSeedIsPerThreadAndRestored) {
  EXPECT_EQ(CurrentGameState().regionSeed, 0);
  {
    const ScopedGeneratingRegion outer(11);
    {
      const ScopedGeneratingRegion inner(12);
      EXPECT_EQ(CurrentGameState().regionSeed, 12);
    }
    EXPECT_EQ(CurrentGameState().regionSeed, 11);
    int elsewhere = -1;
    std::thread([&] { elsewhere = CurrentGameState().regionSeed; }).join();
    EXPECT_EQ(elsewhere, 0) << "another thread generates nothing";
    EXPECT_EQ(CurrentGameState().gameSeed, 0);
  }
  EXPECT_EQ(CurrentGameState().regionSeed, 0);
}

TEST(GeneratingRegionTest, TheFrontMarksItsRegionsSeedWhileItGenerates) {
  std::vector<int> seen;
  ScopedScriptedGenerators generators([&](ScriptedGenerator& g) {
    seen.push_back(CurrentGameState().regionSeed);
    if (g.mAttempt == 0) throw WorldGeneratorError("again");
  });
  Region region = MakeRegion(RegionType::Town, 4321);
  WorldGenerator front(region);
  LogCapture quiet;
  EXPECT_TRUE(front.generate(nullptr, nullptr, nullptr, true));
  EXPECT_EQ(seen, (std::vector<int>{4321, 4321})) << "a retry's seed is the front's, not the region's";
  EXPECT_EQ(CurrentGameState().regionSeed, 0);
}

}  // namespace
}  // namespace tq::test
