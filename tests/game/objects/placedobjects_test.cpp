// Placed world objects, floor traps and stuck arrows in a small world: where
// each kind is put and what holds it, the refusals and their warnings, the
// platform rectangles, the traps' tiling and fluid wake-ups, and how an
// arrow that hit a block is tilted, placed and marked with its bubble.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "physics/support/physics_world.h"
#include "game/warning_switch.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr double kPi = std::numbers::pi;


// A frame with no picture: its mode has no collision rectangle of its own.
SpriteDbFile::Frame Empty() { return Frame(0, 0, 0, 0); }

class PlacedObjectsTest : public PhysicsWorldTest {
 protected:
  static constexpr int X = 300;
  static constexpr int Y = 300;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.fg("stone");
    installWorld();
    stone = blocks.id("stone");
    useSprites(DefaultMaps());
  }

  void TearDown() override {
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  // "lamp": wrld first (origin 4, 8), n___ and w___ with pictures of their
  // own (w___ with its origin moved), s___ and e___ without; three platform
  // rectangles. "plain" has wrld only.
  static std::vector<SpriteDbFile::Map> DefaultMaps() {
    SpriteDbFile::Map lamp = Map("sprite/wo/lamp", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 8)}),
                                                    Mode("n___", {Frame(0, 0, 8, 8, 4, 8)}),
                                                    Mode("s___", {Empty()}), Mode("e___", {Empty()}),
                                                    Mode("w___", {Frame(0, 0, 8, 16, 6, 5)})});
    lamp.header.platformRects[0] = PixelRect(8, -8, 16, 4);
    lamp.header.platformRects[1] = PixelRect(0, 1, 8, 8);
    lamp.header.platformRects[2] = PixelRect(-4, 9, 4, 2);
    std::vector<SpriteDbFile::Map> maps = {lamp, Map("sprite/wo/plain", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 8)})})};
    for (const char* trap : {"sprite/wo/trap_grass", "sprite/wo/trap_sandstone"}) {
      std::vector<SpriteDbFile::Mode> modes;
      for (const char* tile : {"til1", "til2", "til3", "til4", "dslv"}) modes.push_back(Mode(tile, {Frame(0, 0, 8, 8, 0, 8)}));
      maps.push_back(Map(trap, std::move(modes)));
    }
    maps.push_back(Map("sprite/item/arrow", {Mode("icon", {Frame(0, 0, 8, 8, 4, 4)}),
                                             Mode("e___", {Frame(0, 0, 8, 8, 4, 4)})}));
    maps.push_back(Map("sprite/effect/item_bubble", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 4)})}));
    return maps;
  }

  void useSprites(std::vector<SpriteDbFile::Map> maps) {
    sprites.use(std::move(maps));
  }

  void solid(int x, int y, std::uint8_t offsetCode = 0) {
    Block block(stone);
    block.aux4 = offsetCode;
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
  }

  Entity& E(EntityID id) { return entities().getEntity(id); }

  static ResourceID Lamp() { return GetResourceID("sprite/wo/lamp"); }

  std::uint16_t stone = 0;
  test::InstalledSprites sprites;
};

TEST_F(PlacedObjectsTest, AttachDirectionTestsTheHorizontalSideFirst) {
  struct Case {
    int dx, dy, expected;
  };
  const std::vector<Case> cases = {{1, 0, 3}, {-1, 0, 2}, {0, 1, 1}, {0, -1, 0}, {1, 1, 3},
                                   {-1, -1, 2}, {0, 0, 1}, {2, 0, 1}, {0, -2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(AttachDirection(X, Y, X + c.dx, Y + c.dy), c.expected) << c.dx << "," << c.dy;
  }
}

TEST_F(PlacedObjectsTest, DirectionalObjectsFollowTheDirectionTableAndTheAnchorsNudge) {
  struct Case {
    int direction;
    int ax, ay;
    std::uint8_t offsetCode;  // of the anchor block
    double x, y;              // expected position relative to the cell
    const char* animation;
  };
  const std::vector<Case> cases = {
      {0, 0, -1, 5, 0.4375, 0.0, "n___"},        // held from below: no nudge
      {1, 0, 1, 5, 0.4375, 0.875, "s___"},       // held from above: no nudge
      {2, -1, 0, 0, 0.0625, 0.375, "e___"},      //
      {2, -1, 0, 6, 0.0625 + 0.375, 0.375, "e___"},
      {3, 1, 0, 5, 0.9375 - 0.375, 0.375, "w___"},
      {3, 1, 0, 3, 0.9375 - 0.25, 0.375, "w___"},
      {3, 1, 0, 9, 0.9375, 0.375, "w___"},       // vertical offset codes do not nudge
      {3, 1, 0, 7, 0.9375 + 0.375, 0.375, "w___"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + " code " + std::to_string(c.offsetCode));
    world->clearChunk(1, 1);
    solid(X + c.ax, Y + c.ay, c.offsetCode);
    EntityID id = InvalidID;
    ASSERT_EQ(CreateDirectionalObject(id, "lamp", X, Y, c.direction, Lamp(), 150, 0), id);
    ASSERT_NE(id, InvalidID);
    Entity& e = E(id);
    EXPECT_DOUBLE_EQ(e.position.x, X + c.x);
    EXPECT_DOUBLE_EQ(e.position.y, Y + c.y);
    EXPECT_EQ(e.get<SpriteDriver>().animation, Code(c.animation));
    EXPECT_FALSE(e.get<SpriteDriver>().playing);
    const WorldObject& object = e.get<WorldObject>();
    EXPECT_EQ(object.attachX, static_cast<std::uint32_t>(X + c.ax));
    EXPECT_EQ(object.attachY, static_cast<std::uint32_t>(Y + c.ay));
    EXPECT_EQ(object.x, static_cast<std::uint32_t>(X));
    EXPECT_TRUE(object.attached && object.inWorld && object.occupiesCell);
    EXPECT_EQ(e.get<Renderable>().depth, 150);
    EXPECT_TRUE(e.get<Physics>().enabled);
  }
}

TEST_F(PlacedObjectsTest, DirectionalBodyComesFromTheDirectionsPictureOrTheDefaultBox) {
  struct Case {
    int direction;
    int ax, ay;
    PhysicsQuad box;
    float cullMargin;
  };
  // n___ draws 8 x 8 about (4, 8); w___ 8 x 16 about (6, 5); s___ and e___
  // have no picture and take the table's box with the narrower margin.
  const std::vector<Case> cases = {
      {0, 0, -1, {-0.5f, 0.5f, 1.125f, 0.125f}, 10.0f},
      {3, 1, 0, {-0.75f, 0.25f, 0.75f, -1.25f}, 10.0f},
      {1, 0, 1, {-0.525f, 0.525f, 0.025f, -1.025f}, 5.0f},
      {2, -1, 0, {-0.275f, 0.775f, 0.525f, -0.525f}, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    world->clearChunk(1, 1);
    solid(X + c.ax, Y + c.ay);
    EntityID id = InvalidID;
    CreateDirectionalObject(id, "lamp", X, Y, c.direction, Lamp(), 150, 0);
    ASSERT_NE(id, InvalidID);
    const Physics& body = E(id).get<Physics>();
    EXPECT_FLOAT_EQ(body.hitQuad.left, c.box.left);
    EXPECT_FLOAT_EQ(body.hitQuad.right, c.box.right);
    EXPECT_FLOAT_EQ(body.hitQuad.top, c.box.top);
    EXPECT_FLOAT_EQ(body.hitQuad.bottom, c.box.bottom);
    EXPECT_FLOAT_EQ(body.areaRect.left, c.box.left);
    EXPECT_FLOAT_EQ(body.areaRect.top, c.box.top);
    EXPECT_FLOAT_EQ(body.areaRect.width, c.box.right - c.box.left);
    EXPECT_FLOAT_EQ(body.areaRect.height, c.box.top - c.box.bottom);
    EXPECT_EQ(E(id).get<Renderable>().cullMargin, sf::Vector2f(c.cullMargin, c.cullMargin));
  }
}

TEST_F(PlacedObjectsTest, PlatformRectanglesAreConvertedAndFollowTheDirectionsOrigin) {
  solid(X, Y - 1);
  EntityID standing = InvalidID;
  CreateStandingObject(standing, X, Y, Lamp(), 150, 1, false);
  ASSERT_NE(standing, InvalidID);
  const std::vector<sf::FloatRect> converted = {
      {1.0f, 1.125f, 2.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f}, {-0.5f, -1.0f, 0.5f, 0.25f}};
  const auto& rects = E(standing).get<Physics>().platformRects;
  ASSERT_EQ(rects.size(), converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i) EXPECT_EQ(rects[i], converted[i]) << i;

  // w___'s origin lies 2 pixels right of and 3 above wrld's.
  world->clearChunk(1, 1);
  solid(X + 1, Y);
  EntityID held = InvalidID;
  CreateDirectionalObject(held, "lamp", X, Y, 3, Lamp(), 150, 0);
  ASSERT_NE(held, InvalidID);
  const auto& shifted = E(held).get<Physics>().platformRects;
  ASSERT_EQ(shifted.size(), converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    EXPECT_EQ(shifted[i], sf::FloatRect(converted[i].left - 0.25f, converted[i].top - 0.375f, converted[i].width,
                                        converted[i].height))
        << i;
  }

  // A map whose first animation is all there is shows its default; no shift.
  world->clearChunk(1, 1);
  solid(X + 1, Y);
  EntityID plain = InvalidID;
  CreateDirectionalObject(plain, "plain", X, Y, 3, GetResourceID("sprite/wo/plain"), 150, 0);
  ASSERT_NE(plain, InvalidID);
  EXPECT_EQ(E(plain).get<SpriteDriver>().animation, Code("wrld"));
}

TEST_F(PlacedObjectsTest, TheBodyTakesFourPlatformRectanglesAndReportsAFifth) {
  Physics physics;
  const std::vector<sf::FloatRect> five(5, sf::FloatRect(8.0f, 1.0f, 8.0f, 8.0f));
  LogCapture log;
  AddPlatformRects(physics, five);
  EXPECT_EQ(physics.platformRects.size(), 4u);
  EXPECT_EQ(log.count("inlined_vector::push_back exceeded capacity"), 1);
  EXPECT_EQ(physics.platformRects[3], sf::FloatRect(1.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(PlacedObjectsTest, StandingObjectsNeedTheBlockBelowUnlessFloating) {
  EntityID floating = InvalidID;
  CreateStandingObject(floating, X, Y, Lamp(), 150, 0, true);
  ASSERT_NE(floating, InvalidID) << "floats over air";
  EXPECT_TRUE(E(floating).get<Physics>().frozen) << "shaped by its sprite";
  EXPECT_FALSE(E(floating).get<WorldObject>().attached);

  solid(X, Y - 1);
  EntityID standing = InvalidID;
  CreateStandingObject(standing, X, Y, Lamp(), 150, 2, false);
  ASSERT_NE(standing, InvalidID);
  Entity& e = E(standing);
  EXPECT_EQ(e.position, sf::Vector2<double>(X + 0.4375, Y));
  EXPECT_FALSE(e.get<Physics>().frozen);
  const WorldObject& object = e.get<WorldObject>();
  EXPECT_TRUE(object.attached && object.inWorld && object.occupiesCell);
  EXPECT_FALSE(object.attachedToWall);
  EXPECT_EQ(object.attachX, static_cast<std::uint32_t>(X));
  EXPECT_EQ(object.attachY, static_cast<std::uint32_t>(Y - 1));
  EXPECT_EQ(object.spriteMap, Lamp());
  EXPECT_EQ(object.serialType, 2);
  EXPECT_TRUE(e.has<Effectable>() && e.get<Effectable>().enabled);
}

TEST_F(PlacedObjectsTest, InternalAndWallObjectsNeedNoSupport) {
  EntityID inside = InvalidID;
  CreateInternalObject(inside, X, Y, Lamp(), 40);
  ASSERT_NE(inside, InvalidID);
  Entity& i = E(inside);
  EXPECT_EQ(i.position, sf::Vector2<double>(X + 0.4375, Y));
  EXPECT_FALSE(i.has<Physics>());
  EXPECT_EQ(i.get<Renderable>().cullMargin, sf::Vector2f(3.0f, 3.0f));
  const WorldObject& held = i.get<WorldObject>();
  EXPECT_TRUE(held.attached);
  EXPECT_FALSE(held.occupiesCell);
  EXPECT_EQ(held.attachX, static_cast<std::uint32_t>(X));
  EXPECT_EQ(held.attachY, static_cast<std::uint32_t>(Y));

  WOInfo info;
  info.isWallButCanBeAttacked = true;
  EntityID onWall = InvalidID;
  CreateWallObject(onWall, X, Y, Lamp(), info, 40);
  ASSERT_NE(onWall, InvalidID);
  Entity& w = E(onWall);
  EXPECT_EQ(w.position, sf::Vector2<double>(X + 0.4375, Y + 0.375));
  EXPECT_EQ(w.get<SpriteDriver>().animation, Code("wrld"));
  EXPECT_TRUE(w.get<SpriteDriver>().playing);
  const WorldObject& object = w.get<WorldObject>();
  EXPECT_TRUE(object.attached && object.attachedToWall && object.worldObjectFilter && object.isWallButCanBeAttacked);
  // Culled by the body's extent: the map's collision rectangle is its first
  // picture, 8 x 8 pixels.
  EXPECT_EQ(w.get<Renderable>().cullMargin, sf::Vector2f(1.0f, 1.0f));
  EXPECT_EQ(w.get<Physics>().platformRects.size(), 3u);
}

TEST_F(PlacedObjectsTest, RefusalsCreateNothingAndWarnAsTheSwitchSays) {
  const ResourceID missing = GetResourceID("sprite/wo/missing");
  WOInfo info;
  struct Case {
    const char* name;
    std::function<EntityID()> make;
    std::string message;  // empty: silent
    bool always;          // warned even while the switch is off
  };
  const std::vector<Case> cases = {
      {"standing over air",
       [&] {
         EntityID id = InvalidID;
         return CreateStandingObject(id, X, Y, Lamp(), 150, 0, false);
       },
       "Can't create sprite/wo/lamp at block 44,44", false},
      {"directional without its anchor",
       [&] {
         EntityID id = InvalidID;
         return CreateDirectionalObject(id, "brass lamp", X, Y, 3, Lamp(), 150, 0);
       },
       "Can't create brass lamp at block 300,300", false},
      {"standing with a missing sprite",
       [&] {
         solid(X, Y - 1);
         EntityID id = InvalidID;
         return CreateStandingObject(id, X, Y, missing, 150, 0, false);
       },
       "Sprite sprite/wo/missing doesn't exist", true},
      {"directional with a missing sprite",
       [&] {
         solid(X + 1, Y);
         EntityID id = InvalidID;
         return CreateDirectionalObject(id, "lamp", X, Y, 3, missing, 150, 0);
       },
       "Sprite sprite/wo/missing doesn't exist", true},
      {"internal with a missing sprite",
       [&] {
         EntityID id = InvalidID;
         return CreateInternalObject(id, X, Y, missing, 150);
       },
       "Sprite sprite/wo/missing doesn't exist", true},
      {"wall with a missing sprite",
       [&] {
         EntityID id = InvalidID;
         return CreateWallObject(id, X, Y, missing, info, 150);
       },
       "Sprite sprite/wo/missing doesn't exist", true},
      {"arrow in air",
       [&] {
         EntityID id = InvalidID;
         return CreateStuckArrow(id, X, Y, false, {X + 0.5, Y + 0.5}, 0.0);
       },
       "", false},
  };
  for (bool warnings : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (warnings ? " (warnings on)" : " (warnings off)"));
      world->clearChunk(1, 1);
      WarningSwitch warningSwitch(warnings);
      const std::int32_t before = entities().entityCount();
      LogCapture log;
      EXPECT_EQ(c.make(), InvalidID);
      EXPECT_EQ(entities().entityCount(), before);
      const bool expected = !c.message.empty() && (warnings || c.always);
      EXPECT_EQ(log.lines().size(), expected ? 1u : 0u);
      if (expected) {
        EXPECT_TRUE(log.contains(c.message)) << log.lines()[0];
      }
    }
  }
}

TEST_F(PlacedObjectsTest, TrapsAndTheArrowWithoutTheirSpritesMakeNothing) {
  useSprites({Map("sprite/wo/plain", {Mode("wrld", {Frame(0, 0, 8, 8, 4, 8)})})});
  solid(X, Y);
  const std::int32_t before = entities().entityCount();
  LogCapture log;
  EntityID id = InvalidID;
  EXPECT_EQ(CreateGrassTrap(id, X, Y), InvalidID);
  EXPECT_EQ(CreateSandstoneTrap(id, X, Y), InvalidID);
  EXPECT_TRUE(log.lines().empty()) << "traps stay silent";
  EXPECT_EQ(CreateStuckArrow(id, X, Y, false, {X + 0.5, Y + 0.5}, 0.0), InvalidID);
  EXPECT_EQ(log.count("Sprite sprite/item/arrow doesn't exist"), 1);
  EXPECT_EQ(entities().entityCount(), before);
}

TEST_F(PlacedObjectsTest, TrapsTileByColumnAndCarryTheirKindsValues) {
  struct Case {
    bool grass;
    int x;
    const char* animation;
  };
  const std::vector<Case> cases = {{true, 260, "til1"}, {true, 261, "til2"}, {true, 262, "til3"},
                                   {true, 263, "til4"}, {true, 264, "til1"}, {false, 265, "til2"},
                                   {false, 267, "til4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x));
    EntityID id = InvalidID;
    (c.grass ? CreateGrassTrap : CreateSandstoneTrap)(id, c.x, Y);
    ASSERT_NE(id, InvalidID);
    Entity& e = E(id);
    EXPECT_EQ(e.get<SpriteDriver>().animation, Code(c.animation));
    EXPECT_TRUE(e.get<SpriteDriver>().playing);
    EXPECT_EQ(std::string(e.name.c_str()), c.grass ? "soil" : "sandstone");
    EXPECT_EQ(e.position, sf::Vector2<double>(c.x + 0.0625, Y));
    const float margin = c.grass ? 2.0f : 3.0f;
    const Renderable& r = e.get<Renderable>();
    EXPECT_EQ(r.cullMargin, sf::Vector2f(margin, margin));
    EXPECT_EQ(r.depth, 20);
    const WorldObject& object = e.get<WorldObject>();
    EXPECT_EQ(object.serialType, c.grass ? kSerialGrassTrap : kSerialSandstoneTrap);
    EXPECT_TRUE(object.blocksFog && object.refreshesFog && object.blocksFluid && object.wakesFluid);
    EXPECT_TRUE(object.dissolvesWhenSteppedOn && object.occupiesCell && object.inWorld);
    EXPECT_FALSE(object.attached);
    EXPECT_FLOAT_EQ(e.get<Health>().health, 8.0f);
    const Physics& body = e.get<Physics>();
    EXPECT_TRUE(body.frozen);
    EXPECT_TRUE(body.solidQuad);
    EXPECT_EQ(body.secondQuad.left, 0.0f);
    EXPECT_EQ(body.secondQuad.right, 1.0f);
    EXPECT_EQ(body.secondQuad.top, 1.0f);
    EXPECT_EQ(body.secondQuad.bottom, 0.0f);
  }
}

TEST_F(PlacedObjectsTest, ATrapWakesTheFluidOfItsColumnAndTheTwoRowsAbove) {
  // The trap's cell (272, 272) is the lower-left corner of sub-chunk (1, 1).
  FluidManager& fluids = *gCore->fluidManager;
  FluidChunk& chunk = fluids.getChunk(0, 0);
  for (int sx = 0; sx < 16; ++sx) {
    for (int sy = 0; sy < 16; ++sy) chunk.getSubChunk(sx, sy)->asleep = true;
  }
  EntityID id = InvalidID;
  CreateGrassTrap(id, 272, 272);
  ASSERT_NE(id, InvalidID);
  struct Case {
    int sx, sy;
    bool woken;
  };
  const std::vector<Case> cases = {
      {1, 1, true},   // the trap's own
      {0, 1, true},   // left of it
      {1, 0, true},   // below it
      {0, 0, false},  // below left: the diagonals below are never woken
      {2, 1, false}, {1, 2, false}, {2, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!chunk.getSubChunk(c.sx, c.sy)->asleep, c.woken) << c.sx << "," << c.sy;
  }
}

TEST_F(PlacedObjectsTest, ALevelArrowGrazingAnEdgeIsTiltedIntoTheBlock) {
  struct Case {
    const char* name;
    float fx, fy;
    float dirX;
    bool flip;
    double angle;
    bool expectedFlip;
    double low, high;  // the range of the final angle
  };
  const double p8 = kPi / 8.0;
  const std::vector<Case> cases = {
      {"top edge, flying right", 0.3f, 0.97f, 1.0f, true, 0.0, false, -3.0 * p8, -p8},
      {"top edge, no horizontal speed", 0.3f, 0.97f, 0.0f, false, 0.0, true, -3.0 * p8, -p8},
      {"bottom edge, flying left", 0.6f, 0.02f, -1.0f, false, 0.1, true, p8, 3.0 * p8},
      {"top edge but steep", 0.3f, 0.97f, 1.0f, false, 0.5, false, 0.5, 0.5},
      {"middle of the face", 0.0f, 0.5f, 1.0f, true, -0.1, true, -0.1, -0.1},
  };
  solid(X, Y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityID id = InvalidID;
    CreateStuckArrowAtHit(id, X, Y, c.fx, c.fy, {c.dirX, 0.0f}, c.flip, c.angle);
    ASSERT_NE(id, InvalidID);
    Entity& e = E(id);
    const Renderable& r = e.get<Renderable>();
    const double a = r.rotation * kPi / 180.0;
    EXPECT_GE(a, c.low - 1e-9);
    EXPECT_LE(a, c.high + 1e-9);
    EXPECT_EQ(r.scale.x, c.expectedFlip ? -1.0f : 1.0f);
    const double dx = (c.expectedFlip ? -0.3 : 0.3) * std::cos(a);
    const double dy = 0.3 * std::sin(a) + (c.fy >= 0.95f ? 0.13 : 0.0);
    EXPECT_NEAR(e.position.x, X + c.fx - dx, 1e-6);
    EXPECT_NEAR(e.position.y, Y + c.fy - dy, 1e-6);
  }
}

TEST_F(PlacedObjectsTest, AStuckArrowIsAPickableItemHeldByItsBlockWithItsBubble) {
  solid(X, Y);
  struct Case {
    double degrees;
    sf::Vector2<double> bubbleOffset;
  };
  const std::vector<Case> cases = {
      {90.0, {0.0, -0.25}}, {45.0, {0.0, -0.25}}, {0.0, {0.0, 0.0}}, {180.0, {0.0, 0.0}}, {-90.0, {0.0, 0.0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EntityID id = InvalidID;
    CreateStuckArrow(id, X, Y, true, {X + 0.2, Y + 0.6}, c.degrees * kPi / 180.0);
    ASSERT_NE(id, InvalidID);
    Entity& arrow = E(id);
    EXPECT_EQ(std::string(arrow.name.c_str()), "an arrow");
    EXPECT_EQ(arrow.position, sf::Vector2<double>(X + 0.2, Y + 0.6));
    const Item& item = arrow.get<Item>();
    EXPECT_EQ(item.itemInfoId, GetResourceID("item/arrow"));
    EXPECT_EQ(item.count, 1);
    EXPECT_TRUE(item.pickupable);
    EXPECT_EQ(arrow.get<SpriteDriver>().animation, Code("e___"));
    const WorldObject& object = arrow.get<WorldObject>();
    EXPECT_EQ(object.serialType, kSerialStuckArrow);
    EXPECT_TRUE(object.attached && object.inWorld);
    EXPECT_EQ(object.attachX, static_cast<std::uint32_t>(X));
    EXPECT_EQ(object.attachY, static_cast<std::uint32_t>(Y));
    const Renderable& r = arrow.get<Renderable>();
    EXPECT_EQ(r.depth, 200);
    EXPECT_EQ(r.scale, sf::Vector2f(-1.0f, 1.0f));
    EXPECT_EQ(r.pivot, sf::Vector2f(0.3f, 0.0f));
    EXPECT_TRUE(r.spawnWobble);
    EXPECT_NEAR(r.rotation, c.degrees, 1e-9);

    std::vector<EntityID> bubbles;
    for (const Renderable& child : entities().getComponentArray<Renderable>()) {
      if (child.hasParent && child.parent == id) bubbles.push_back(child.entityId);
    }
    ASSERT_EQ(bubbles.size(), 1u);
    const Renderable& bubble = E(bubbles[0]).get<Renderable>();
    EXPECT_EQ(bubble.offset, c.bubbleOffset);
    EXPECT_EQ(bubble.depth, 199);
    EXPECT_TRUE(bubble.killWithParent && bubble.additive && bubble.pointLight);
  }

  // The factory's stuck item is this arrow.
  EntityID viaFactory = CreateStuckItem(X, Y, {0.5f, 0.5f}, {1.0f, 0.0f}, false, 0.3f);
  ASSERT_NE(viaFactory, InvalidID);
  EXPECT_EQ(E(viaFactory).get<WorldObject>().serialType, kSerialStuckArrow);
}

}  // namespace
}  // namespace tq::test
