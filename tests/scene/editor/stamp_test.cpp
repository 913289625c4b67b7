// Stamping a template into the running region: where the cells land (with
// and without the flip), tree mode, held-back slopes, the clear flag, walls
// and fluids, the border chunks, removals before the objects, and a failed
// stamp.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "system/support/null_item_factory.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemfactory.h"
#include "tq/generator/framework/worldobjectpopulation.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

class StampTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("ramp", R"("collision": "COLLISION_TYPE_FULL", "geometry": "GEOMETRY_TYPE_SLOPED")");
    blocks.simple("moss", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("wstone");
    blocks.fg("stone").fg("ramp").fg("moss").wall("wstone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    stone = blocks.id("stone");
    ramp = blocks.id("ramp");
    moss = blocks.id("moss");
    wall = blocks.wallId("wstone");
    game.addRegion(RegionType::Test, 5u);
    world->region = &game.regions[0];
    scene = std::make_unique<RegionScene>(&game);
    // Every event the stamp's pump delivers is logged, in order.
    scene->mShowSystemMessages = true;
    SetItemFactoryForTests(&factory);
  }
  void TearDown() override {
    SetWorldObjectPopulationHookForTests(nullptr);
    SetItemFactoryForTests(nullptr);
    scene.reset();
    PhysicsWorldTest::TearDown();
  }

  // A w x h template of air, its anchor at (ax, ay) with ay counted from the
  // top row, whose cells name the test's blocks by their ids.
  Template make(int w, int h, int ax, int ay) {
    Template t;
    t.version = 1;
    t.name = "test";
    t.path = "template/test";
    t.w = w;
    t.h = h;
    t.anchorX = ax;
    t.anchorY = ay;
    t.foreground.assign(static_cast<std::size_t>(w * h), TemplateBlock());
    t.background.assign(static_cast<std::size_t>(w * h), TemplateBlock());
    t.foregroundNames.assign(8, Template::BlockName());
    t.backgroundNames.assign(8, Template::BlockName());
    for (const std::uint16_t id : {stone, ramp, moss}) name(t.foregroundNames[id], id, false);
    name(t.backgroundNames[wall], wall, true);
    return t;
  }
  static void name(Template::BlockName& entry, std::uint16_t id, bool isWall) {
    entry.present = true;
    entry.name = "block";
    entry.id = id;
    entry.wall = isWall;
  }
  static void put(Template& t, int column, int row, std::uint16_t type) {
    t.foreground[static_cast<std::size_t>(row * t.w + column)] = TemplateBlock(type);
  }
  void stampAt(const Template& t, double x, double y) {
    scene->mCursorPosition = {x, y};
    scene->stampTemplate(t);
  }
  // The events the stamp posted, as the pump logged them.
  std::vector<std::string> delivered(const LogCapture& log) const {
    std::vector<std::string> out;
    for (const std::string& line : log.lines()) {
      const std::size_t end = line.rfind(" [regionscene]");
      if (end == std::string::npos) continue;
      for (const char* kind : {"SetBlock {", "KillEntity {", "SetWater {"}) {
        const std::size_t at = line.find(kind);
        if (at != std::string::npos && at < end) out.push_back(line.substr(at, end - at));
      }
    }
    return out;
  }
  static std::string SetBlock(int type, unsigned data, int x, int y, bool isWall) {
    return "SetBlock {type=" + std::to_string(type) + ", data=" + std::to_string(data) + ", x=" + std::to_string(x) +
           ", y=" + std::to_string(y) + ", wall=" + (isWall ? "1" : "0") + "}";
  }

  FakeGame game;
  NullItemFactory factory;
  std::unique_ptr<RegionScene> scene;
  std::uint16_t stone = 0;
  std::uint16_t ramp = 0;
  std::uint16_t moss = 0;
  std::uint16_t wall = 0;
};

TEST_F(StampTest, TheAnchorLandsOnTheCursorCell) {
  // 3 x 2, anchor in the bottom row's middle.
  Template t = make(3, 2, 1, 1);
  put(t, 0, 0, stone);
  put(t, 1, 1, moss);
  t.foreground[5] = TemplateBlock(stone);
  t.foreground[5].variant = 2;
  LogCapture log;
  stampAt(t, 300.7, 320.2);
  EXPECT_EQ(delivered(log), (std::vector<std::string>{SetBlock(stone, 0, 299, 321, false),
                                                      SetBlock(moss, 0, 300, 320, false),
                                                      SetBlock(stone, 2u << 24, 301, 320, false)}));
  EXPECT_TRUE(log.contains("Stamping test "));
  EXPECT_FALSE(log.contains("[tree mode]"));
  // Carried out at once.
  EXPECT_EQ(world->getBlock(299, 321).type, stone);
  EXPECT_EQ(world->getBlock(301, 320).variant, 2);
}

TEST_F(StampTest, FlippedTheTemplateIsMirroredAboutTheAnchor) {
  // 4 x 1 with the anchor in the first column: stone there and in the last.
  Template t = make(4, 1, 0, 0);
  put(t, 0, 0, stone);
  put(t, 3, 0, moss);
  scene->mFlipTemplate = true;
  LogCapture log;
  stampAt(t, 300.5, 320.5);
  EXPECT_EQ(delivered(log), (std::vector<std::string>{SetBlock(moss, 0, 297, 320, false),
                                                      SetBlock(stone, 0, 300, 320, false)}));
}

TEST_F(StampTest, TreeModeByThePathOnly) {
  struct Case {
    const char* name;
    const char* path;
    const char* line;
  };
  const Case cases[] = {
      {"oak", "template/tree/oak", "Stamping oak [tree mode]"},
      {"tree", "template/house_tree", "Stamping tree "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Template t = make(1, 1, 0, 0);
    put(t, 0, 0, stone);
    t.name = c.name;
    t.path = c.path;
    LogCapture log;
    stampAt(t, 300.5, 330.5);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_EQ(log.count("[tree mode]"), std::string(c.line).find("tree mode") != std::string::npos ? 1 : 0);
  }
}

TEST_F(StampTest, SlopesYieldToFullBlocksAndAirLeavesTerrainUnlessCleared) {
  // Row 320 from column 300: a slope over stone, a slope over air, air over
  // stone, a clearing cell over stone; a wall only in the second cell.
  Template t = make(4, 1, 0, 0);
  put(t, 0, 0, ramp);
  put(t, 1, 0, ramp);
  Template::BlockName clearing;
  name(clearing, moss, false);
  clearing.forceFgAir = true;
  t.foregroundNames[7] = clearing;
  put(t, 3, 0, 7);
  t.background[1] = TemplateBlock(wall);
  setCell(300, 320, stone, wall);
  setCell(302, 320, stone, wall);
  setCell(303, 320, stone);
  LogCapture log;
  stampAt(t, 300.5, 320.5);
  // The cells the template leaves alone are handed back as they are.
  EXPECT_EQ(delivered(log), (std::vector<std::string>{
                                SetBlock(wall, 0, 300, 320, true),
                                SetBlock(ramp, 0, 301, 320, false),
                                SetBlock(wall, 0, 301, 320, true),
                                SetBlock(stone, 0, 302, 320, false),
                                SetBlock(wall, 0, 302, 320, true),
                                SetBlock(0, 0, 303, 320, false),
                            }));
  EXPECT_EQ(world->getBlock(300, 320).type, stone);
  EXPECT_EQ(world->getBlock(301, 320).type, ramp);
  EXPECT_EQ(world->getBlock(302, 320).type, stone);
  EXPECT_EQ(world->getBackgroundBlock(302, 320).type, wall);
  EXPECT_EQ(world->getBlock(303, 320).type, 0);
}

TEST_F(StampTest, FluidsBecomeSources) {
  Template t = make(2, 1, 0, 0);
  put(t, 0, 0, stone);
  t.fluids.push_back({2, 0, 1});
  LogCapture log;
  stampAt(t, 300.5, 320.5);
  EXPECT_EQ(delivered(log), (std::vector<std::string>{SetBlock(stone, 0, 300, 320, false),
                                                      "SetWater {x=301, y=320, amount=7, source=1, type=Fluid_2}"}));
}

TEST_F(StampTest, NothingIsWrittenIntoTheBorderChunks) {
  // 5 x 5 around the anchor, stamped onto the inner area's corners.
  Template t = make(5, 5, 2, 2);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) put(t, c, r, stone);
  }
  for (const sf::Vector2<double> corner : {sf::Vector2<double>(256.5, 256.5), sf::Vector2<double>(511.5, 511.5)}) {
    SCOPED_TRACE(corner.x);
    LogCapture log;
    stampAt(t, corner.x, corner.y);
    const std::vector<std::string> events = delivered(log);
    EXPECT_EQ(events.size(), 9u);  // the 3 x 3 inside
    for (const std::string& e : events) {
      const int x = std::stoi(e.substr(e.find("x=") + 2));
      const int y = std::stoi(e.substr(e.find("y=") + 2));
      EXPECT_TRUE(x >= 256 && x < 512 && y >= 256 && y < 512) << e;
    }
  }
}

TEST_F(StampTest, CoveredObjectsGoBeforeTheNewObjectsComeAndObjectsMoveToRegionCells) {
  WOInfo chest;
  chest.id = GetResourceID("wo/chest");
  chest.resourceName = "wo/chest";
  ASSERT_TRUE(RegisterTestResource(chest.id, "wo/chest", chest));
  Template t = make(3, 2, 1, 1);
  put(t, 0, 1, stone);  // over the door
  put(t, 1, 1, moss);   // not full: the sign stays
  Template::Object object;
  object.kind = Template::WorldObject;
  object.id = chest.id;
  object.resolved = true;
  object.x = 2;
  object.y = 0;  // top row
  t.objects.push_back(object);

  Entity& door = makeEntity("door");
  Entity& sign = makeEntity("sign");
  WorldObjectSystem& objects = *gCore->worldObjectSystem;
  objects.addToMap(objects.mObjectCells, door.id, 299, 320);
  objects.addToMap(objects.mObjectCells, sign.id, 300, 320);
  const EntityID doorId = door.id;
  const EntityID signId = sign.id;

  std::vector<WorldObjectInfo> placed;
  bool doorGoneFirst = false;
  bool blockFirst = false;
  SetWorldObjectPopulationHookForTests([&](const std::vector<WorldObjectInfo>& records) {
    placed = records;
    doorGoneFirst = entities().isMarkedForRemoval(doorId) || !entities().has(doorId);
    blockFirst = gCore->world->getBlock(299, 320).type == stone;
  });
  LogCapture log;
  stampAt(t, 300.5, 320.5);
  const std::vector<std::string> events = delivered(log);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], SetBlock(stone, 0, 299, 320, false));
  EXPECT_EQ(events[1].rfind("KillEntity {entity=ID(" + std::to_string(doorId.value) + ")", 0), 0u) << events[1];
  EXPECT_EQ(events[2], SetBlock(moss, 0, 300, 320, false));
  EXPECT_TRUE(doorGoneFirst);
  EXPECT_TRUE(blockFirst);
  EXPECT_TRUE(entities().has(signId));
  // Region cells: the world cell (301, 321) less the border chunk.
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].x, 301 - 256);
  EXPECT_EQ(placed[0].y, 321 - 256);
  EXPECT_EQ(placed[0].attachX, 301 - 256);
  EXPECT_EQ(placed[0].attachY, 320 - 256);
}

TEST_F(StampTest, AFailedStampPostsNothing) {
  Template t = make(2, 2, 0, 0);  // only air, no objects
  setCell(300, 320, stone);
  bool populated = false;
  SetWorldObjectPopulationHookForTests([&](const std::vector<WorldObjectInfo>&) { populated = true; });
  LogCapture log;
  stampAt(t, 300.5, 320.5);
  EXPECT_EQ(log.count("Couldn't stamp template!"), 1);
  EXPECT_TRUE(delivered(log).empty());
  EXPECT_FALSE(populated);
  EXPECT_TRUE(PostedEvents<EvSetBlock>(*scene).empty());
}

}  // namespace
}  // namespace tq::test
