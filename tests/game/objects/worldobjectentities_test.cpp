// World objects made from placement records in a small world: which records
// and types are refused and with what warning, the sprite each takes, the
// extra blocks that hold it, how each attachment places it and which way its
// animation faces, doors and hatches with their openings, and the name.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "game/warning_switch.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

using Cells = std::vector<sf::Vector2u>;

class WorldObjectEntitiesTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.fg("stone").fg("plank");
    installWorld();
    stone = blocks.id("stone");
    plank = blocks.id("plank");

    const auto one = [](const char* name) { return Mode(name, {Frame(0, 0, 8, 8, 4, 8)}); };
    const auto four = [](const char* name) {
      return Mode(name, {Frame(0, 0, 8, 8), Frame(8, 0, 8, 8), Frame(16, 0, 8, 8), Frame(24, 0, 8, 8)});
    };
    std::vector<SpriteDbFile::Map> maps = {
        Map("sprite/wo/plain", {one("wrld")}),
        Map("sprite/wo/other", {one("wrld")}),
        Map("sprite/wo/third", {one("wrld")}),
        Map("sprite/wo/facing", {one("wrld"), one("n___"), one("s___"), one("e___"), one("w___")}),
        Map("sprite/wo/moving", {one("dflt"), four("anim")}),
        Map("sprite/wo/fallback", {one("xxxx"), one("dflt")}),
        Map("sprite/wo/none", {one("xxxx")}),
        Map("sprite/wo/door", {one("wrld"), four("clos")}),
        Map("sprite/wo/spinning", {four("wrld")}),
    };
    for (const char* name : {"sprite/wo/wooden_support_top", "sprite/wo/wooden_support_bottom",
                             "sprite/wo/wooden_support_small", "sprite/wo/wooden_support_small_2",
                             "sprite/wo/wall_stone_curl_left", "sprite/wo/wall_stone_curl_right",
                             "sprite/wo/mine_support_1x4", "sprite/wo/stone_curl_odd"}) {
      maps.push_back(Map(name, {one("wrld")}));
    }
    sprites.use(std::move(maps));
  }

  void TearDown() override {
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  // A world-object type of the test's own, registered under name; it shows
  // "sprite/wo/plain" unless the test says otherwise.
  WOInfo& type(const std::string& name, AttachmentType attachment) {
    WOInfo& info = types.emplace_back();
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = "test object";
    info.attachment = attachment;
    info.sprite = S("sprite/wo/plain");
    info.z = 150;
    EXPECT_TRUE(RegisterTestResource(info.id, name, info)) << name;
    return info;
  }

  static WorldObjectInfo At(const WOInfo& info, int dx = 0, int dy = 0, int adx = 0, int ady = 0) {
    return MakeWorldObject(info.id, X + dx, Y + dy, X + adx, Y + ady);
  }

  void solid(int x, int y, std::uint16_t block = 0) { setCell(x, y, block == 0 ? stone : block); }

  Entity& E(EntityID id) { return entities().getEntity(id); }
  static ResourceID S(const char* name) { return GetResourceID(name); }
  static Cells AttachCells(Entity& e) {
    const auto& cells = e.get<WorldObject>().extraAttachCells;
    return Cells(cells.begin(), cells.end());
  }
  static sf::Vector2u Cell(int x, int y) { return {static_cast<unsigned>(x), static_cast<unsigned>(y)}; }

  std::uint16_t stone = 0;
  std::uint16_t plank = 0;
  std::deque<WOInfo> types;
  InstalledSprites sprites;
};

TEST_F(WorldObjectEntitiesTest, RecordsOfAnotherKindAndUnknownTypesAreRefused) {
  const WOInfo& known = type("wo/test_known", AttachmentType::Internal);
  WorldObjectInfo plant = At(known);
  plant.kind = WorldObjectType::Plant;
  WorldObjectInfo unknown = At(known);
  unknown.type = GetResourceID("wo/test_unknown");
  for (const WorldObjectInfo& record : {plant, unknown}) {
    LogCapture log;
    EXPECT_EQ(CreateWorldObject(record), InvalidID);
    EXPECT_EQ(log.count("World Object Info invalid!"), 1);
  }
  EXPECT_NE(CreateWorldObject(At(known)), InvalidID);
}

TEST_F(WorldObjectEntitiesTest, TheTypesSpriteWinsThenTheRecordsThenOneOfTheList) {
  struct Case {
    const char* typeSprite;    // null: none
    const char* recordSprite;  // null: none
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"sprite/wo/plain", "sprite/wo/other", "sprite/wo/plain"},
      {nullptr, "sprite/wo/other", "sprite/wo/other"},
      {nullptr, nullptr, "sprite/wo/third"},
  };
  int n = 0;
  for (const Case& c : cases) {
    WOInfo& info = type("wo/test_sprite_" + std::to_string(n++), AttachmentType::Internal);
    info.sprite = c.typeSprite != nullptr ? S(c.typeSprite) : ResourceID{};
    info.sprites.push_back(S("sprite/wo/third"));
    WorldObjectInfo record = At(info);
    if (c.recordSprite != nullptr) record.sprite = S(c.recordSprite);
    const EntityID id = CreateWorldObject(record);
    ASSERT_NE(id, InvalidID) << c.expected;
    EXPECT_EQ(E(id).get<SpriteDriver>().spriteId, S(c.expected));
  }
}

TEST_F(WorldObjectEntitiesTest, ListSpritesRepeatForTheSameGenerationSeed) {
  WOInfo& info = type("wo/test_random", AttachmentType::Floating);
  info.sprite = ResourceID{};
  for (const char* name : {"sprite/wo/plain", "sprite/wo/other", "sprite/wo/third", "sprite/wo/spinning"}) {
    info.sprites.push_back(S(name));
  }
  const auto run = [&](std::uint32_t seed) {
    Random random(seed);
    ScopedWorldGenItems generating(&random);
    std::vector<ResourceID> made;
    for (int i = 0; i < 12; ++i) made.push_back(E(CreateWorldObject(At(info, i, 0))).get<SpriteDriver>().spriteId);
    return made;
  };
  const std::vector<ResourceID> first = run(7);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(WorldObjectEntitiesTest, ARandomStartFrameIsDrawnOnlyWhenTheAnimationMoves) {
  struct Case {
    const char* sprite;
    bool randomStart;
    int frames;  // of the shown animation; 0: no draw expected
  };
  const std::vector<Case> cases = {
      {"sprite/wo/spinning", true, 4}, {"sprite/wo/plain", true, 0}, {"sprite/wo/spinning", false, 0}};
  int n = 0;
  for (const Case& c : cases) {
    WOInfo& info = type("wo/test_start_" + std::to_string(n), AttachmentType::Floating);
    info.sprite = S(c.sprite);
    info.startOnRandomFrame = c.randomStart;
    Random random(99);
    Random expected = random;
    {
      ScopedWorldGenItems generating(&random);
      const EntityID id = CreateWorldObject(At(info, n++, 0));
      ASSERT_NE(id, InvalidID);
      EXPECT_EQ(E(id).get<SpriteDriver>().playing, std::string(c.sprite) == "sprite/wo/spinning") << c.sprite;
    }
    if (c.frames > 0) expected.uniformInt(0, c.frames - 1);
    EXPECT_EQ(random.uniformInt(0, 1 << 30), expected.uniformInt(0, 1 << 30)) << c.sprite << " " << c.randomStart;
  }
}

TEST_F(WorldObjectEntitiesTest, TheAnimationFacesAwayFromTheAnchor) {
  struct Case {
    const char* name;
    AttachmentType attachment;
    const char* sprite;
    int adx, ady;       // the record's anchor
    int bdx, bdy;       // the block that holds it
    const char* expected;
    bool playing;
  };
  const std::vector<Case> cases = {
      {"directional, anchor on its own cell", AttachmentType::Directional, "sprite/wo/facing", 0, 0, 0, 1, "s___", false},
      {"directional, anchor above", AttachmentType::Directional, "sprite/wo/facing", 0, 1, 0, 1, "s___", false},
      {"directional, anchor below", AttachmentType::Directional, "sprite/wo/facing", 0, -1, 0, -1, "n___", false},
      {"directional, anchor left", AttachmentType::Directional, "sprite/wo/facing", -1, 0, -1, 0, "e___", false},
      {"directional, anchor right", AttachmentType::Directional, "sprite/wo/facing", 1, 0, 1, 0, "w___", false},
      {"hanging ignores the record's anchor", AttachmentType::Hanging, "sprite/wo/facing", 1, 0, 0, 1, "s___", false},
      {"side, anchor left", AttachmentType::Side, "sprite/wo/facing", -1, 0, -1, 0, "e___", false},
      {"side, anchor right", AttachmentType::Side, "sprite/wo/facing", 1, 0, 1, 0, "w___", false},
      {"standing prefers wrld", AttachmentType::Normal, "sprite/wo/facing", 0, -1, 0, -1, "wrld", false},
      {"standing takes anim before dflt", AttachmentType::Normal, "sprite/wo/moving", 0, -1, 0, -1, "anim", true},
      {"standing falls back to dflt", AttachmentType::Normal, "sprite/wo/fallback", 0, -1, 0, -1, "dflt", false},
      {"standing with none of them", AttachmentType::Normal, "sprite/wo/none", 0, -1, 0, -1, "wrld", false},
      {"floating", AttachmentType::Floating, "sprite/wo/moving", 0, -1, 0, -1, "wrld", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const int x = 260 + 4 * n;  // each case in its own cells
    WOInfo& info = type("wo/test_facing_" + std::to_string(n++), c.attachment);
    info.sprite = S(c.sprite);
    solid(x + c.bdx, Y + c.bdy);
    const EntityID id = CreateWorldObject(MakeWorldObject(info.id, x, Y, x + c.adx, Y + c.ady));
    ASSERT_NE(id, InvalidID) << c.name;
    const SpriteDriver& driver = E(id).get<SpriteDriver>();
    EXPECT_EQ(driver.animation, Code(c.expected)) << c.name;
    EXPECT_EQ(driver.playing, c.playing) << c.name;
  }
}

TEST_F(WorldObjectEntitiesTest, AnchorRefusalsWarnAsTheSwitchSays) {
  WOInfo& side = type("wo/test_side", AttachmentType::Side);
  WOInfo& directional = type("wo/test_directional", AttachmentType::Directional);
  side.name = "side lamp";
  solid(X, Y - 1);
  solid(X, Y + 1);
  const std::string farAway = "is directional but anchor is more than 1 away from pivot";
  const std::string northSouth = "Trying to attach side lamp to a N or S surface (but only supports W and E).";
  struct Case {
    const char* name;
    WorldObjectInfo record;
    std::string message;
    bool always;  // warned even while generating
  };
  const std::vector<Case> cases = {
      {"side anchor below", At(side, 0, 0, 0, -1), northSouth, false},
      {"side anchor above", At(side, 0, 0, 0, 1), northSouth, false},
      {"side anchor two away", At(side, 0, 0, 2, 0), "WorldObject wo/test_side " + farAway, true},
      {"directional anchor two away", At(directional, 0, 0, 0, -2), "WorldObject wo/test_directional " + farAway,
       true},
  };
  for (const Case& c : cases) {
    for (const bool warnings : {true, false}) {
      WarningSwitch switched(warnings);
      LogCapture log;
      EXPECT_EQ(CreateWorldObject(c.record), InvalidID) << c.name;
      EXPECT_EQ(log.count(c.message), warnings || c.always ? 1 : 0) << c.name << " warnings " << warnings;
      EXPECT_FALSE(log.contains("Couldn't create WO!")) << c.name;
    }
  }
}

TEST_F(WorldObjectEntitiesTest, FailedPlacementsAndBadAttachmentsAreRefused) {
  WOInfo& standing = type("wo/test_standing", AttachmentType::Normal);
  WOInfo& invalid = type("wo/test_invalid", AttachmentType::Invalid);
  for (const bool warnings : {true, false}) {
    WarningSwitch switched(warnings);
    LogCapture log;
    EXPECT_EQ(CreateWorldObject(At(standing)), InvalidID) << "nothing below";
    EXPECT_EQ(log.count("Couldn't create WO!"), warnings ? 1 : 0);
    EXPECT_EQ(CreateWorldObject(At(invalid)), InvalidID);
    EXPECT_EQ(log.count("World object has AttachmentType::Invalid!"), 1);
  }

  // A wall object outside the saved state is odd but still made.
  WOInfo& wall = type("wo/test_wall", AttachmentType::Wall);
  WorldObjectInfo unsaved = At(wall);
  unsaved.serialise = false;
  LogCapture log;
  const EntityID id = CreateWorldObject(unsaved);
  EXPECT_NE(id, InvalidID);
  EXPECT_EQ(log.count("Hmm: unserialised wall object??"), 1);
  EXPECT_TRUE(E(id).get<WorldObject>().attachedToWall);
}

TEST_F(WorldObjectEntitiesTest, DoorsNeedBothEndsAndAFreeOpening) {
  static const ResourceID doorSprite = GetResourceID("sprite/wo/door");
  struct Case {
    const char* name;
    const char* type;
    bool hatch;
    int size;
    std::vector<std::pair<sf::Vector2i, bool>> cells;  // offsets from the door; true: stone, false: plank
    bool marked;  // another object occupies the first opening cell
    bool made;
  };
  const std::vector<Case> cases = {
      {"door of one: floor and ceiling", "wo/test_door_1", false, 1, {{{0, -1}, true}, {{0, 1}, true}}, false, true},
      {"door of three", "wo/test_door_3", false, 3, {{{0, -1}, true}, {{0, 3}, true}}, false, true},
      {"door without ceiling", "wo/test_door_3", false, 3, {{{0, -1}, true}}, false, false},
      {"door without floor", "wo/test_door_3", false, 3, {{{0, 3}, true}}, false, false},
      {"door opening holds a platform", "wo/test_door_3", false, 3,
       {{{0, -1}, true}, {{0, 3}, true}, {{0, 2}, false}}, false, false},
      {"door opening holds an object", "wo/test_door_3", false, 3, {{{0, -1}, true}, {{0, 3}, true}}, true, false},
      {"small gate needs no ceiling", "wo/gate_small_iron", false, 2, {{{0, -1}, true}}, false, true},
      {"small wooden gate too", "wo/gate_small_wooden", false, 2, {{{0, -1}, true}}, false, true},
      {"hatch of three", "wo/test_hatch_3", true, 3, {{{-1, 0}, true}, {{3, 0}, true}}, false, true},
      {"hatch without right side", "wo/test_hatch_3", true, 3, {{{-1, 0}, true}}, false, false},
      {"hatch opening holds a platform", "wo/test_hatch_3", true, 3,
       {{{-1, 0}, true}, {{3, 0}, true}, {{1, 0}, false}}, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const int x = 262 + 8 * n++;
    WOInfo* info = nullptr;
    for (WOInfo& t : types) {
      if (t.resourceName == c.type) info = &t;
    }
    if (info == nullptr) {
      info = &type(c.type, c.hatch ? AttachmentType::HDoor : AttachmentType::Door);
      info->doorSize = c.size;
      info->sprite = doorSprite;
    }
    for (const auto& [offset, isStone] : c.cells) solid(x + offset.x, Y + offset.y, isStone ? stone : plank);
    const int ox = c.hatch ? x + 1 : x;
    const int oy = c.hatch ? Y : Y + 1;
    if (c.marked) {
      WorldObjectSystem& objects = *gCore->worldObjectSystem;
      objects.addToMap(objects.mObjectCells, EntityID{4000u}, static_cast<unsigned>(ox), static_cast<unsigned>(oy));
    }

    WarningSwitch switched(true);
    LogCapture log;
    const EntityID id = CreateWorldObject(MakeWorldObject(info->id, x, Y, x, Y - 1));
    EXPECT_EQ(id != InvalidID, c.made) << c.name;
    EXPECT_EQ(log.count("Couldn't create door at " + std::to_string(x) + "," + std::to_string(Y)), c.made ? 0 : 1)
        << c.name;
    if (id == InvalidID) continue;
    Entity& e = E(id);
    EXPECT_EQ(e.get<Renderable>().depth, 210) << c.name;
    const WorldObject& object = e.get<WorldObject>();
    // A hatch is held from the left whatever the record says; a door stands.
    EXPECT_EQ(object.attachX, static_cast<std::uint32_t>(c.hatch ? x - 1 : x)) << c.name;
    EXPECT_EQ(object.attachY, static_cast<std::uint32_t>(c.hatch ? Y : Y - 1)) << c.name;
  }
}

TEST_F(WorldObjectEntitiesTest, ExtraCellsMustHoldABlockInsideTheWorld) {
  WOInfo& info = type("wo/test_extra", AttachmentType::Internal);
  info.extraAttachedFg.push_back({1, 0});
  info.extraAttachedFg.push_back({0, -1});
  info.extraAttachedFg.push_back({-1, 0});
  solid(X + 1, Y);
  solid(X - 1, Y);
  const EntityID id = CreateWorldObject(At(info));
  ASSERT_NE(id, InvalidID);
  EXPECT_EQ(AttachCells(E(id)), (Cells{Cell(X + 1, Y), Cell(X - 1, Y)})) << "air is skipped, order kept";

  // At the world's edge the only offset reaches past the inner chunks.
  WOInfo& edge = type("wo/test_extra_edge", AttachmentType::Internal);
  edge.extraAttachedFg.push_back({1, 0});
  solid(511, Y);
  LogCapture log;
  EXPECT_EQ(CreateWorldObject(MakeWorldObject(edge.id, 511, Y, 511, Y)), InvalidID);
  EXPECT_EQ(log.count("Can't create sprite/wo/plain at block 255,44 (reason: no valid extra attachment blocks)"), 1);
}

TEST_F(WorldObjectEntitiesTest, SupportsAndWallDecorationsFindTheirCellsByTheirSprite) {
  struct Case {
    const char* type;
    const char* sprite;
    int adx, ady;
    Cells expected;  // every candidate cell holds stone
  };
  const std::vector<Case> cases = {
      {"wo/wooden_support_small", "sprite/wo/wooden_support_top", 0, -1, {Cell(X, Y - 2)}},
      {"wo/wooden_support_small", "sprite/wo/wooden_support_bottom", 0, -1, {Cell(X, Y)}},
      {"wo/wooden_support_small", "sprite/wo/wooden_support_small", 1, 0, {Cell(X, Y + 2)}},
      {"wo/wooden_support_small", "sprite/wo/wooden_support_small", -1, 0, {Cell(X, Y + 2)}},
      {"wo/wooden_support_small", "sprite/wo/wooden_support_small_2", 1, 0, {Cell(X, Y - 2)}},
      {"wo/wooden_support_small", "sprite/wo/plain", 1, 0, {}},
      {"wo/wall_decoration", "sprite/wo/wall_stone_curl_left", 0, 0,
       {Cell(X + 1, Y), Cell(X + 1, Y + 1), Cell(X, Y - 1), Cell(X - 1, Y - 1)}},
      {"wo/wall_decoration", "sprite/wo/wall_stone_curl_right", 0, 0,
       {Cell(X - 1, Y), Cell(X - 1, Y + 1), Cell(X, Y - 1), Cell(X + 1, Y - 1)}},
      {"wo/wall_decoration", "sprite/wo/mine_support_1x4", 0, 0, {Cell(X, Y - 1)}},
      {"wo/wall_decoration", "sprite/wo/stone_curl_odd", 0, 0, {}},
  };
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) solid(X + dx, Y + dy);
  }
  // The record's sprite is the one chosen: the types name none.
  for (const char* name : {"wo/wooden_support_small", "wo/wall_decoration"}) {
    type(name, AttachmentType::Internal).sprite = ResourceID{};
  }
  for (const Case& c : cases) {
    WorldObjectInfo record = At(types[c.type == std::string("wo/wooden_support_small") ? 0 : 1], 0, 0, c.adx, c.ady);
    record.sprite = S(c.sprite);
    const EntityID id = CreateWorldObject(record);
    ASSERT_NE(id, InvalidID) << c.sprite << " never refused without extra offsets";
    EXPECT_EQ(AttachCells(E(id)), c.expected) << c.sprite << " anchor " << c.adx << "," << c.ady;
  }
}

TEST_F(WorldObjectEntitiesTest, TheRecordsNameWinsOverTheTypes) {
  WOInfo& info = type("wo/test_named", AttachmentType::Internal);
  info.name = "iron lantern";
  WorldObjectInfo record = At(info);
  EXPECT_EQ(std::string(E(CreateWorldObject(record)).name.c_str()), "iron lantern");
  record.name = "the keeper's lantern";
  EXPECT_EQ(std::string(E(CreateWorldObject(record)).name.c_str()), "the keeper's lantern");
}

TEST_F(WorldObjectEntitiesTest, AnObjectWhoseSpriteIsGoneIsRemoved) {
  const WOInfo& info = type("wo/test_gone", AttachmentType::Internal);
  Entity& e = makeEntity("gone");
  SpriteDriver driver;
  driver.spriteId = S("sprite/wo/gone");
  e.add(driver);
  LogCapture log;
  FourCC animation;
  EXPECT_FALSE(ChooseWorldObjectAnimation(e, info, 1, animation));
  EXPECT_EQ(log.count("Invalid spritemap sprite/wo/gone for WO wo/test_gone"), 1);
  EXPECT_FALSE(e.valid()) << "queued for removal";
}

TEST_F(WorldObjectEntitiesTest, TheTurretStubMakesNothing) {
  LogCapture log;
  EXPECT_EQ(TryCreateAttachedTurret(), InvalidID);
  EXPECT_EQ(log.count("TryCreateAttachedTurret: deprecated"), 1);
}

}  // namespace
}  // namespace tq::test
