// The controller's target query over a small world of the test's own: reach
// rules, the placement test, edge snapping, ring points, the entity choice,
// placement rings, attachment kinds, and the block search's rounds and rays
// (a recording ray caster stands in for the physics world's rays).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "scene/support/event_host.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aicontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

using Point = sf::Vector2<double>;

// The player stands at P with its feet in cell (384, 384), on a floor of
// stone in row 383; O is its aim origin.
const Point kPlayer{384.5, 384.0};
const Point kOrigin{384.5, 385.5};

class AutoTargetTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("stone");
    blocks.simple("grass", R"("is_cover": true, "collision": "COLLISION_TYPE_NONE")");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("crate");
    blocks.simple("wair", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("wstone");
    blocks.fg("air").fg("stone").fg("grass").fg("plank").fg("crate").wall("wair").wall("wstone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    gCore->graphicsSettings.betterPhysics = false;
    for (int x = 370; x <= 400; ++x) fg(x, 383, "stone");

    region = std::make_unique<RegionScene>(nullptr);
    region->mAutoTargetRayCast = [this](Point from, Point to) {
      rays.push_back({from, to});
      return rayAnswer ? rayAnswer(from, to) : -1.0;
    };
    bareHumanoids.emplace(gCore->humanoidController);
    bareAi.emplace(gCore->aiController);
    Entity& player = makeEntity("player", kPlayer);
    player.add(Humanoid{});
    playerId = player.id;
    region->mEventState.mPlayerEntity = player.id;
    region->mEventState.mAlive = true;
  }
  // Back to the bare floor and the player alone, for the next case of a table.
  void fresh() {
    for (const EntityID id : made) entities().removeEntity(id, 0);
    made.clear();
    entities().update();
    physics().resetWorld();
    world->clearChunk(1, 1);
    for (int x = 370; x <= 400; ++x) fg(x, 383, "stone");
    for (double& p : info("crate").spritePadding) p = 0.125;
    GetEntity(playerId).position = kPlayer;
    region->mEventState.mPlayerEntity = playerId;
  }
  void TearDown() override {
    region.reset();
    bareAi.reset();
    bareHumanoids.reset();
    EventHandlerTest::TearDown();
  }

  void fg(int x, int y, const std::string& key) {
    world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), Block(blocks.id(key)));
  }
  void wall(int x, int y) {
    world->setBackgroundBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                              Block(blocks.wallId("wstone")));
  }
  void clearFloor() {
    for (int x = 370; x <= 400; ++x) fg(x, 383, "air");
  }
  BlockInfo& info(const std::string& key) { return const_cast<BlockInfo&>(blocks.info(key)); }
  Humanoid& humanoid() { return GetEntity(region->mEventState.mPlayerEntity).get<Humanoid>(); }
  void holdBlock(const std::string& key, bool isWall = false) {
    Humanoid& h = humanoid();
    h.holdingBlock = !isWall;
    h.holdingWallBlock = isWall;
    h.heldBlockType = isWall ? blocks.wallId(key) : blocks.id(key);
  }

  // An entity with a body of one hitbox of the half-size around the
  // position: frozen (a placed object, found as an interactable) or live
  // (a creature, found at a point).
  Entity& bodyEntity(const std::string& name, Point at, bool frozen, float half = 0.4f) {
    Entity& entity = makeEntity(name, at);
    const EntityID id = entity.id;
    made.push_back(id);
    Physics config;
    config.kind = frozen ? PHYSICS_KIND_OBJECT : PHYSICS_KIND_CREATURE;
    config.frozen = frozen;
    entity.add(config);
    b2BodyDef def;
    def.type = frozen ? b2_staticBody : b2_dynamicBody;
    def.position.Set(static_cast<float>(at.x), static_cast<float>(at.y));
    def.gravityScale = 0.0f;
    SetBodyEntity(def, id);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half, half);
    b2FixtureDef fd;
    fd.shape = &box;
    SetFixtureKind(fd, FixtureKind::Hitbox);
    body->CreateFixture(&fd);
    Physics& p = GetEntity(id).get<Physics>();
    p.body = body;
    p.init = true;
    return GetEntity(id);
  }
  Entity& creature(Point at) { return bodyEntity("creature", at, false); }
  Entity& chest(Point at) {
    Entity& e = bodyEntity("chest", at, true);
    e.add(Interactive{});
    return e;
  }
  // A static block fixture of the world (no entity) over the cell.
  void blockFixture(int x, int y) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(x + 0.5f, y + 0.5f);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.filter.categoryBits = 0x0004;
    SetFixtureKind(fd, FixtureKind::BlockFull);
    body->CreateFixture(&fd);
  }

  WOInfo& objectType(AttachmentType kind, int doorSize = 4) {
    objectInfo.id = GetResourceID("wo/test_torch");
    objectInfo.resourceName = "wo/test_torch";
    objectInfo.attachment = kind;
    objectInfo.doorSize = doorSize;
    return objectInfo;
  }
  void wieldAttachable(ResourceID object) {
    itemInfo.type = ItemType::Attachable;
    itemInfo.wo = object;
    Humanoid& h = humanoid();
    h.wielding = true;
    h.itemInfo = &itemInfo;
  }

  // The level ray (the middle one of an aim level with the origin) meets
  // something at column x; the others meet nothing.
  static std::function<double(Point, Point)> levelRayMeets(double x) {
    return [x](Point from, Point to) { return to.y == from.y ? (x - from.x) / (to.x - from.x) : -1.0; };
  }

  struct RayCall {
    Point from;
    Point to;
  };
  std::unique_ptr<RegionScene> region;
  std::optional<WithoutSystem> bareHumanoids;
  std::optional<WithoutSystem> bareAi;
  EntityID playerId;
  std::vector<EntityID> made;  // the bodies of the case
  std::vector<RayCall> rays;
  std::function<double(Point, Point)> rayAnswer;
  WOInfo objectInfo;
  ItemInfo itemInfo;
};

// ---- reach, placement and snapping rules ----

TEST(AutoTargetRules, TheReachWindowReachesFiveAcrossFiveDownAndEightUp) {
  struct Case {
    int dx, dy;
    bool in;
  };
  for (const Case& c : {Case{5, 0, true}, Case{-5, 0, true}, Case{6, 0, false}, Case{-6, 0, false},
                        Case{0, 8, true}, Case{0, 9, false}, Case{0, -5, true}, Case{0, -6, false},
                        Case{5, 8, true}, Case{5, -6, false}}) {
    EXPECT_EQ(IsInReachWindow({100 + c.dx, 200 + c.dy}, {100, 200}), c.in) << c.dx << ", " << c.dy;
  }
  // Far-off cells do not wrap around.
  EXPECT_FALSE(IsInReachWindow({INT_MIN, 0}, {INT_MAX, 0}));
}

TEST_F(AutoTargetTest, TargetPointsAndEntityReach) {
  // A humanoid is aimed at 1.5 above its base, anything else at its box centre.
  EXPECT_EQ(GetEntityTargetPoint(region->mEventState.mPlayerEntity), Point(384.5, 385.5));
  const EntityID near = creature({389.5, 385.25}).id;
  const EntityID far = creature({390.5, 385.25}).id;
  EXPECT_NEAR(GetEntityTargetPoint(near).x, 389.5, 1e-5);
  EXPECT_NEAR(GetEntityTargetPoint(near).y, 385.25, 1e-5);
  EXPECT_TRUE(IsEntityInReach(near, kPlayer));
  EXPECT_FALSE(IsEntityInReach(far, kPlayer));
}

TEST_F(AutoTargetTest, BackgroundIsMineableWhereNoBlockStandsAndAnEdgeIsOpen) {
  wall(390, 390);
  EXPECT_TRUE(IsBackgroundMineable(390, 390));
  fg(390, 390, "stone");
  EXPECT_FALSE(IsBackgroundMineable(390, 390));
  fg(390, 390, "air");
  wall(389, 390), wall(391, 390), wall(390, 389), wall(390, 391);
  EXPECT_FALSE(IsBackgroundMineable(390, 390));
}

TEST_F(AutoTargetTest, WhereABlockMayBePlaced) {
  struct Case {
    std::string name;
    std::function<void()> build;
    std::string held;
    bool isWall;
    int x, y;
    bool placeable;
  };
  const std::vector<Case> cases = {
      {"beside the floor", [] {}, "stone", false, 386, 384, true},
      {"into a block", [] {}, "stone", false, 386, 383, false},
      {"into cover", [this] { fg(386, 384, "grass"); }, "stone", false, 386, 384, true},
      {"in the air with nothing near", [] {}, "stone", false, 386, 388, false},
      {"in the air before a wall", [this] { wall(386, 388); }, "stone", false, 386, 388, true},
      {"six columns away", [] {}, "stone", false, 390, 384, false},
      {"where an object stands",
       [] { gCore->worldObjectSystem->addToMap(gCore->worldObjectSystem->mObjectCells, EntityID(99u), 387, 384); },
       "stone", false, 387, 384, false},
      {"a solid block over a creature", [this] { creature({386.5, 384.5}); }, "stone", false, 386, 384, false},
      {"a platform over a creature", [this] { creature({386.5, 384.5}); }, "plank", false, 386, 384, true},
      {"a wall beside the floor", [] {}, "wstone", true, 386, 384, true},
      {"a wall beside a wall", [this] { wall(386, 389); }, "wstone", true, 386, 388, true},
      {"a wall on a wall", [this] { wall(386, 384); }, "wstone", true, 386, 384, false},
      {"a wall with nothing near", [] {}, "wstone", true, 386, 388, false},
  };
  for (const Case& c : cases) {
    fresh();
    c.build();
    const std::uint16_t id = c.isWall ? blocks.wallId(c.held) : blocks.id(c.held);
    EXPECT_EQ(CanPlaceBlockAt(id, c.isWall, 384, 384, c.x, c.y), c.placeable) << c.name;
  }
}

TEST_F(AutoTargetTest, EdgeSnappingByPaddingAndPass) {
  struct Case {
    std::string name;
    std::function<void()> build;
    Point at;
    bool found, snapped;
    sf::Vector2i cell;
  };
  const std::vector<Case> cases = {
      {"on a block", [] {}, {390.5, 383.5}, true, false, {390, 383}},
      // The floor's default padding (1 pixel) reaches 0.0625 on the first pass.
      {"just above the floor", [] {}, {390.5, 384.05}, true, true, {390, 383}},
      {"a tenth above the floor", [] {}, {390.5, 384.1}, false, false, {0, 0}},
      {"a tenth below a wide-padded block",
       [this] {
         fg(390, 390, "crate");
         info("crate").spritePadding[1] = 0.5;  // its south side
       },
       {390.5, 389.9}, true, true, {390, 390}},
      {"a tenth below a block padded on another side",
       [this] {
         fg(390, 390, "crate");
         info("crate").spritePadding[0] = 0.5;
       },
       {390.5, 389.9}, false, false, {0, 0}},
      // The diagonals wait for the second pass and need one of their sides.
      {"the corner of a diagonal block", [this] { fg(389, 389, "stone"); }, {390.03, 390.5}, true, true, {389, 389}},
      // A side without padding counts from the second pass on, with its margin.
      {"an unpadded side before the diagonal",
       [this] {
         fg(389, 390, "crate");
         for (double& p : info("crate").spritePadding) p = 0.0;
         fg(389, 389, "stone");
       },
       {390.05, 390.5}, true, true, {389, 390}},
      {"the nearest of two neighbours, not the first",
       [this] {
         fg(389, 390, "stone");
         fg(390, 389, "stone");
       },
       {390.02, 390.05}, true, true, {389, 390}},
  };
  for (const Case& c : cases) {
    fresh();
    c.build();
    const EdgeSnap snap = FindEdgeSnapCell(true, c.at);
    EXPECT_EQ(snap.found, c.found) << c.name;
    EXPECT_EQ(snap.snapped, c.snapped) << c.name;
    if (c.found) {
      EXPECT_EQ(snap.cell, c.cell) << c.name;
    }
  }
}

TEST_F(AutoTargetTest, BackgroundSnappingNeedsAMineableWall) {
  wall(390, 390);
  EXPECT_TRUE(FindEdgeSnapCell(false, {390.5, 390.5}).found);
  fg(390, 390, "stone");
  EXPECT_FALSE(FindEdgeSnapCell(false, {390.5, 390.5}).found);
  EXPECT_TRUE(FindEdgeSnapCell(true, {390.5, 390.5}).found);
}

TEST_F(AutoTargetTest, RingPointsLieInReachAndInTheRowBand) {
  fg(386, 386, "stone");
  region->mRingPlayerPosition = kPlayer;
  const Point point{385.5, 386.5};
  EXPECT_EQ(region->nearestRingCandidate(0, true, point), Point(-1.0, -1.0));
  EXPECT_EQ(region->nearestRingCandidate(1, true, point), Point(-1.0, -1.0));
  EXPECT_EQ(region->nearestRingCandidate(2, true, point), Point(386.5, 386.5));
  // A snapped position gives its neighbour's centre.
  EXPECT_EQ(region->nearestRingCandidate(1, true, {385.97, 386.5}), Point(386.5, 386.5));
  region->mRingLowRow = 387;
  EXPECT_EQ(region->nearestRingCandidate(2, true, point), Point(-1.0, -1.0));
  region->mRingLowRow = INT_MIN;
  // Beyond the humanoid's reach (four columns).
  fg(386, 386, "air");
  fg(389, 386, "stone");
  EXPECT_EQ(region->nearestRingCandidate(2, true, {388.5, 386.5}), Point(-1.0, -1.0));
}

// ---- the entity choice ----

TEST_F(AutoTargetTest, TheEntityUnderThePointWinsWithTheInteractableSecond) {
  const Point point{387.5, 385.5};
  const EntityID box = chest(point).id;
  const EntityID bat = creature(point).id;
  RegionScene::TargetEntity found = region->findTargetEntity(false, false, kPlayer, point, 0.1);
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.primary, bat);
  EXPECT_EQ(found.secondary, box);
  EXPECT_NEAR(found.point.x, 387.5, 1e-5);
  // Holding an item, only an interactive entity counts.
  found = region->findTargetEntity(true, false, kPlayer, point, 0.1);
  EXPECT_EQ(found.primary, box);
  EXPECT_EQ(found.secondary, InvalidID);
}

TEST_F(AutoTargetTest, EntityChoices) {
  const Point point{387.5, 385.5};
  struct Case {
    std::string name;
    std::function<EntityID()> build;  // gives the entity expected as primary
    bool holdingItem, skipTalkers;
    bool found;
  };
  const std::vector<Case> cases = {
      {"nothing there", [] { return InvalidID; }, false, false, false},
      {"a creature with an item held", [this, point] {
         creature(point);
         return InvalidID;
       }, true, false, false},
      {"the player is passed over", [this, point] {
         GetEntity(region->mEventState.mPlayerEntity).position = point;
         Entity& self = creature(point);
         region->mEventState.mPlayerEntity = self.id;
         return InvalidID;
       }, false, false, false},
      {"an item that is never a target", [this, point] {
         Entity& e = creature(point);
         e.add(WorldObject{});
         e.add(Item{}).flag = true;
         return InvalidID;
       }, false, false, false},
      {"a talker", [this, point] {
         Entity& e = creature(point);
         e.add(Interactive{});
         e.add(AIControl{}).friendly = true;
         return e.id;
       }, false, false, true},
      {"a talker skipped", [this, point] {
         Entity& e = creature(point);
         e.add(Interactive{});
         e.add(AIControl{}).friendly = true;
         return InvalidID;
       }, false, true, false},
      {"a creature that will not talk is no talker", [this, point] {
         Entity& e = creature(point);
         e.add(Interactive{});
         e.add(AIControl{});
         return e.id;
       }, false, true, true},
      {"out of the reach window", [this] {
         creature({395.5, 385.5});
         return InvalidID;
       }, false, false, false},
  };
  for (const Case& c : cases) {
    fresh();
    const EntityID expected = c.build();
    const Point at = c.name == "out of the reach window" ? Point(395.5, 385.5) : point;
    const RegionScene::TargetEntity found = region->findTargetEntity(c.holdingItem, c.skipTalkers, kPlayer, at, 0.1);
    EXPECT_EQ(found.found, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(found.primary, expected) << c.name;
    }
  }
}

TEST_F(AutoTargetTest, AnInteractiveCreatureMustLieWithinAFifthOfTheInteractable) {
  // The chest's centre lies 0.3 from the point; the creature's 0.45 passes,
  // 0.55 does not.
  const Point point{387.5, 385.5};
  for (const double offset : {0.45, 0.55}) {
    fresh();
    const EntityID box = chest({387.5, 385.8}).id;
    Entity& mover = bodyEntity("mover", {387.5, 385.5 - offset}, false, 0.5f);
    mover.add(Interactive{});
    const RegionScene::TargetEntity found = region->findTargetEntity(false, false, kPlayer, point, 0.1);
    EXPECT_EQ(found.primary, offset < 0.5 ? mover.id : box) << offset;
  }
}

// ---- placement rings ----

TEST_F(AutoTargetTest, AHeldBlockGoesToTheFirstFreeCellOfTheNearestRing) {
  holdBlock("stone");
  fg(386, 384, "stone");
  RegionScene::AutoTargetResults r = region->autoTarget(4, 0, kOrigin, {386.5, 384.5});
  EXPECT_TRUE(r.place);
  EXPECT_EQ(r.cell, sf::Vector2i(385, 384));  // the left column first, upward
  EXPECT_EQ(r.point, Point(385.5, 384.5));
  // A free cell is its own ring 0.
  r = region->autoTarget(4, 0, kOrigin, {387.5, 384.5});
  EXPECT_EQ(r.cell, sf::Vector2i(387, 384));
  EXPECT_TRUE(rays.empty());
}

TEST_F(AutoTargetTest, PlacementWithNothingWithinTwoRingsFindsNothingOrTheEntity) {
  holdBlock("stone");
  const Point inTheAir{386.5, 389.5};
  const RegionScene::AutoTargetResults nothing = region->autoTarget(4, 0, kOrigin, inTheAir);
  EXPECT_FALSE(nothing.place || nothing.entity || nothing.block || nothing.attach);
  EXPECT_EQ(nothing.entityId, InvalidID);
  EXPECT_EQ(nothing.point, Point(0.0, 0.0));
  const EntityID bat = creature(inTheAir).id;
  const RegionScene::AutoTargetResults entity = region->autoTarget(4, 0, kOrigin, inTheAir);
  EXPECT_TRUE(entity.entity);
  EXPECT_EQ(entity.entityId, bat);
  EXPECT_EQ(entity.secondEntityId, InvalidID);
  // A button press does not look for entities.
  EXPECT_FALSE(region->autoTarget(4, 2, kOrigin, inTheAir).entity);
}

TEST_F(AutoTargetTest, AWallBlockNeedsAFreeWallCell) {
  holdBlock("wstone", true);
  wall(386, 388);
  const RegionScene::AutoTargetResults r = region->autoTarget(4, 2, kOrigin, {386.5, 388.5});
  EXPECT_TRUE(r.place);
  EXPECT_EQ(r.cell, sf::Vector2i(385, 388));  // (385, 387) has no wall beside it
}

// ---- attachment kinds ----

TEST_F(AutoTargetTest, AttachmentKinds) {
  using A = AttachmentType;
  struct Case {
    std::string name;
    A kind;
    std::function<void()> build;
    Point point;
    int rings;
    bool found;
    AttachSpot spot;
  };
  const std::vector<Case> cases = {
      {"normal on the floor", A::Normal, [] {}, {386.5, 384.5}, 0, true, {386, 384, 0, -1}},
      {"normal a row up needs a ring", A::Normal, [] {}, {386.5, 385.5}, 0, false, {}},
      {"normal a row up", A::Normal, [] {}, {386.5, 385.5}, 1, true, {386, 384, 0, -1}},
      {"normal beside a pillar", A::Normal, [this] { fg(386, 384, "stone"); }, {386.5, 385.5}, 0, true,
       {386, 385, 0, -1}},
      {"normal takes the column to the right first", A::Normal, [this] { fg(386, 384, "stone"); }, {386.5, 384.5}, 1,
       true, {387, 384, 0, -1}},
      {"hanging from a ceiling", A::Hanging, [this] { fg(386, 388, "stone"); }, {386.5, 386.5}, 1, true,
       {386, 387, 0, 1}},
      {"hanging without a ceiling", A::Hanging, [] {}, {386.5, 386.5}, 2, false, {}},
      {"side, right quarter", A::Side, [this] { fg(385, 386, "stone"), fg(387, 386, "stone"); }, {386.9, 386.5}, 0,
       true, {386, 386, 1, 0}},
      {"side, left quarter", A::Side, [this] { fg(385, 386, "stone"), fg(387, 386, "stone"); }, {386.1, 386.5}, 0,
       true, {386, 386, -1, 0}},
      {"side never on the floor", A::Side, [] {}, {386.5, 384.1}, 0, false, {}},
      {"directional, bottom quarter", A::Directional, [this] { fg(385, 384, "stone"); }, {386.5, 384.1}, 0, true,
       {386, 384, 0, -1}},
      {"directional, left quarter", A::Directional, [this] { fg(385, 384, "stone"); }, {386.1, 384.5}, 0, true,
       {386, 384, -1, 0}},
      {"directional, top quarter", A::Directional, [this] { fg(386, 385, "stone"); }, {386.5, 384.9}, 0, true,
       {386, 384, 0, 1}},
      // On an outer square a cell rests only on its outward side: (387, 386)
      // passes over the block above it for the one to its right.
      {"directional, outer square", A::Directional,
       [this] {
         fg(387, 387, "stone");
         fg(388, 386, "stone");
       },
       {386.5, 386.5}, 1, true, {387, 386, 1, 0}},
      {"door of four", A::Door, [this] { fg(386, 388, "stone"); }, {386.5, 384.5}, 0, true, {386, 384, 0, -1}},
      {"door without a lintel", A::Door, [this] { fg(386, 389, "stone"); }, {386.5, 384.5}, 0, false, {}},
      {"horizontal door of four", A::HDoor, [this] { fg(385, 386, "stone"), fg(390, 386, "stone"); },
       {386.5, 386.5}, 0, true, {386, 386, -1, 0}},
      {"horizontal door too short a gap", A::HDoor, [this] { fg(385, 386, "stone"), fg(389, 386, "stone"); },
       {386.5, 386.5}, 0, false, {}},
      {"internal inside a block", A::Internal, [] {}, {386.5, 383.5}, 0, true, {386, 383, 0, 0}},
      {"internal a row above", A::Internal, [] {}, {386.5, 384.5}, 1, true, {386, 383, 0, 0}},
      {"wall never", A::Wall, [] {}, {386.5, 384.5}, 3, false, {}},
      {"floating never", A::Floating, [] {}, {386.5, 384.5}, 3, false, {}},
      {"no rings", A::Normal, [] {}, {386.5, 384.5}, -1, false, {}},
      {"out of the origin's reach", A::Normal, [] {}, {391.5, 384.5}, 0, false, {}},
  };
  for (const Case& c : cases) {
    fresh();
    c.build();
    const AttachmentPoint found = FindAttachmentPoint(&objectType(c.kind), c.rings, kOrigin, c.point);
    EXPECT_EQ(found.found, c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(found.spot, c.spot) << c.name << ": " << found.spot.x << " " << found.spot.y << " " << found.spot.dx
                                    << " " << found.spot.dy;
    }
  }
}

TEST_F(AutoTargetTest, AHeldObjectAttachesWithItsPointNudgedTowardsTheSupport) {
  WOInfo& type = objectType(AttachmentType::Normal);
  ASSERT_TRUE(RegisterTestResource(type.id, type.resourceName, type));
  wieldAttachable(type.id);
  const RegionScene::AutoTargetResults r = region->autoTarget(4, 2, kOrigin, {386.5, 386.5});
  EXPECT_TRUE(r.attach);
  EXPECT_EQ(r.attachSpot, (AttachSpot{386, 384, 0, -1}));  // the third try reaches two rows down
  EXPECT_EQ(r.point, Point(386.5, 384.25));
}

TEST_F(AutoTargetTest, AHeldObjectWithoutItsTypeFindsNothing) {
  LogCapture log;
  wieldAttachable(GetResourceID("wo/nowhere"));
  const RegionScene::AutoTargetResults r = region->autoTarget(4, 2, kOrigin, {386.5, 384.5});
  EXPECT_FALSE(r.attach);
  EXPECT_FALSE(log.contains("Check failed"));  // asked every frame: quietly
  EXPECT_FALSE(FindAttachmentPoint(nullptr, 2, kOrigin, {386.5, 384.5}).found);
  EXPECT_TRUE(log.contains("Check failed: (info != nullptr): "));
}

// ---- blocks and entities for the other tools ----

TEST_F(AutoTargetTest, AReachedBlockUnderTheAimIsTakenWithoutRays) {
  fg(386, 385, "stone");
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {386.2, 385.7});
  EXPECT_TRUE(r.block);
  EXPECT_FALSE(r.background);
  EXPECT_EQ(r.cell, sf::Vector2i(386, 385));
  EXPECT_EQ(r.point, Point(386.5, 385.5));
  EXPECT_TRUE(rays.empty());
}

TEST_F(AutoTargetTest, AReachedWallUnderTheAimIsTakenWhenNoBlockStandsBeforeIt) {
  wall(386, 385);
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {386.2, 385.7});
  EXPECT_TRUE(r.block);
  EXPECT_TRUE(r.background);
  EXPECT_EQ(r.cell, sf::Vector2i(386, 385));
}

TEST_F(AutoTargetTest, AnEntityAtTheAimComesBeforeTheBlock) {
  fg(386, 385, "stone");
  const EntityID bat = creature({386.5, 385.5}).id;
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {386.5, 385.5});
  EXPECT_TRUE(r.entity);
  EXPECT_FALSE(r.block);
  EXPECT_EQ(r.entityId, bat);
}

TEST_F(AutoTargetTest, LaterRoundsLookForInteractablesFartherOut) {
  // 0.7 from the aim: beyond the first look (0.1), inside round 1's (0.66).
  const EntityID box = chest({388.2, 386.5}).id;
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {387.5, 386.5});
  EXPECT_TRUE(r.entity);
  EXPECT_EQ(r.entityId, box);
  EXPECT_NEAR(r.point.x, 388.2, 1e-4);  // a float body
  EXPECT_FALSE(region->findTargetEntity(false, false, kPlayer, {387.5, 386.5}, 0.1).found);
}

TEST_F(AutoTargetTest, FiveRaysFanOutFromTheBodysEdge) {
  // Aimed to the right: the rays start half a block behind the origin's
  // side and 0.3 up, turned by 0, -1, +1, -2, +2 steps.
  for (const int mode : {0, 2}) {
    rays.clear();
    region->autoTarget(1, mode, kOrigin, {392.5, 385.5});
    ASSERT_EQ(rays.size(), 5u) << mode;
    const double step = mode == 2 ? 0.3 : 0.1;
    const double turns[5] = {0, -1, 1, -2, 2};
    for (int i = 0; i < 5; ++i) {
      const Point d = (rays[i].to - rays[i].from) / 5.0;
      const double angle = std::atan2(d.y, d.x);
      EXPECT_NEAR(angle, turns[i] * step, 1e-9) << mode << " ray " << i;
      EXPECT_NEAR(std::hypot(d.x, d.y), 1.0, 1e-9);
    }
    EXPECT_NEAR(rays[0].from.x, 384.0, 1e-9);
    EXPECT_NEAR(rays[0].from.y, 385.8, 1e-9);
  }
  // Aimed straight down: no side offset, 0.2 down.
  rays.clear();
  region->autoTarget(1, 0, kOrigin, {384.5, 380.5});
  ASSERT_FALSE(rays.empty());
  EXPECT_NEAR(rays[0].from.x, 384.5, 1e-9);
  EXPECT_NEAR(rays[0].from.y, 385.3, 1e-9);
  // Up and to the left.
  rays.clear();
  region->autoTarget(1, 0, kOrigin, {380.5, 389.5});
  ASSERT_FALSE(rays.empty());
  EXPECT_NEAR(rays[0].from.x, 385.0, 1e-9);
  EXPECT_NEAR(rays[0].from.y, 386.2, 1e-9);
}

TEST_F(AutoTargetTest, ABlockARayMeetsIsFoundOutOfDirectReach) {
  // A column of stone between the player and an aim beyond its reach.
  for (int y = 384; y <= 387; ++y) fg(388, y, "stone");
  rayAnswer = levelRayMeets(388.01);
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {390.5, 385.5});
  EXPECT_TRUE(r.block);
  EXPECT_FALSE(r.background);
  EXPECT_EQ(r.cell, sf::Vector2i(388, 385));
  EXPECT_NEAR(r.point.x, 388.01, 1e-9);
  // A ray without a hit, or one that ends beyond its length, finds nothing.
  rayAnswer = [](Point, Point) { return 1.2; };
  EXPECT_FALSE(region->autoTarget(1, 0, kOrigin, {390.5, 385.5}).block);
}

TEST_F(AutoTargetTest, EveryRoundRunsBeforeTheNearestCandidateIsChosen) {
  // Round 1 finds the stone a ray meets (1.5 from the aim); round 2 the wall
  // one block from the aim, which wins.
  fg(386, 385, "stone");
  wall(388, 385);
  rayAnswer = levelRayMeets(386.01);
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {387.5, 385.5});
  EXPECT_TRUE(r.block);
  EXPECT_TRUE(r.background);
  EXPECT_EQ(r.cell, sf::Vector2i(388, 385));
  EXPECT_EQ(r.point, Point(388.5, 385.5));
}

TEST_F(AutoTargetTest, WeaponsAndOtherItemsNeverTargetBlocks) {
  fg(386, 385, "stone");
  wall(387, 385);
  rayAnswer = levelRayMeets(386.01);
  for (const int kind : {2, 3}) {
    for (const int mode : {0, 1, 2}) {
      const RegionScene::AutoTargetResults r = region->autoTarget(kind, mode, kOrigin, {386.5, 385.5});
      EXPECT_FALSE(r.block) << kind << " " << mode;
    }
  }
  // With an item in hand only an interactive entity is a target.
  creature({387.5, 385.5});
  EXPECT_FALSE(region->autoTarget(3, 0, kOrigin, {387.5, 385.5}).entity);
  const EntityID box = chest({387.5, 385.5}).id;
  EXPECT_EQ(region->autoTarget(3, 0, kOrigin, {387.5, 385.5}).entityId, box);
}

TEST_F(AutoTargetTest, ARecheckFollowsTheLocksKind) {
  // A creature in front of a wall, and a stone beside them.
  const Point point{387.5, 385.5};
  wall(387, 385);
  fg(386, 385, "stone");
  const EntityID bat = creature(point).id;
  AimLock& lock = region->mEventState.mAimLock;

  // Stick aiming takes the creature.
  EXPECT_EQ(region->autoTarget(1, 0, kOrigin, point).entityId, bat);
  // Re-checking a wall lock looks at blocks only, walls included.
  lock.state = 2;
  lock.background = true;
  RegionScene::AutoTargetResults r = region->autoTarget(1, 1, kOrigin, point);
  EXPECT_TRUE(r.block && r.background);
  // Re-checking an entity lock never takes a foreground block.
  lock.state = 3;
  lock.background = false;
  r = region->autoTarget(1, 1, kOrigin, {386.5, 385.5});
  EXPECT_FALSE(r.block);
  // Re-checking a block lock takes it.
  lock.state = 2;
  r = region->autoTarget(1, 1, kOrigin, {386.5, 385.5});
  EXPECT_TRUE(r.block);
  EXPECT_FALSE(r.background);
}

TEST_F(AutoTargetTest, AButtonPressKeepsRingPointsNearThePlayersFeet) {
  region->autoTarget(1, 2, kOrigin, {390.5, 385.5});
  EXPECT_EQ(region->mRingLowRow, 384);
  EXPECT_EQ(region->mRingHighRow, 387);
  region->autoTarget(1, 0, kOrigin, {390.5, 385.5});
  EXPECT_EQ(region->mRingLowRow, INT_MIN);
  EXPECT_EQ(region->mRingHighRow, INT_MAX);
  ASSERT_NE(gCore->inputManager, nullptr);
  gCore->controllerMode = true;
  ControllerState& pad = gCore->inputManager->mControllerState;
  pad.leftStick.y = 80.0f;  // down
  region->autoTarget(1, 2, kOrigin, {390.5, 385.5});
  EXPECT_EQ(region->mRingLowRow, 382);
  EXPECT_EQ(region->mRingHighRow, 387);
  pad.leftStick.y = -80.0f;  // up
  region->autoTarget(1, 2, kOrigin, {390.5, 385.5});
  EXPECT_EQ(region->mRingLowRow, 384);
  EXPECT_EQ(region->mRingHighRow, 389);
  pad.leftStick.y = 0.0f;
  gCore->controllerMode = false;
}

TEST_F(AutoTargetTest, WithoutAStandInTheRaysMeetThePhysicsWorld) {
  region->mAutoTargetRayCast = nullptr;
  fg(388, 385, "stone");
  blockFixture(388, 385);
  const RegionScene::AutoTargetResults r = region->autoTarget(1, 0, kOrigin, {390.5, 385.5});
  EXPECT_TRUE(r.block);
  EXPECT_EQ(r.cell, sf::Vector2i(388, 385));
}

}  // namespace
}  // namespace tq::test
