// What the pointer designates: the hover choice under the mouse, the block
// cell to work on for what the player holds, the controller's nearest
// interactable, the hover a lock gives, and the targeted cells' texts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "physics/support/physics_world.h"
#include "tq/component/aicontrol.h"
#include "tq/controllers/aicontroller.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/iteminfo.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

constexpr std::uint16_t kBlockCategory = 0x0004;

class PointerTargetsTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("air", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("stone", R"("name": "rough STONE", "collision": "COLLISION_TYPE_FULL", "mining_level": 2,
                              "damage_type": "DIG", "secondary_damage_type": "ORE")");
    blocks.simple("padded", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("platform", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.simple("grass", R"("name": "grass", "collision": "COLLISION_TYPE_NONE", "is_cover": true)");
    blocks.simple("bedrock", R"("name": "bedrock", "collision": "COLLISION_TYPE_FULL", "can_destroy": false)");
    blocks.simple("bush", R"("name": "berry bush", "collision": "COLLISION_TYPE_FULL", "damage_type": "HRV",
                             "spawn_block_on_destroy": false, "spawn_item_on_destroy": "item/berry",
                             "spawn_item_when_proper_damage": true)");
    blocks.simple("wair", R"("collision": "COLLISION_TYPE_NONE")");
    blocks.simple("wstone", R"("name": "stone wall")");
    blocks.fg("air").fg("stone").fg("padded").fg("platform").fg("grass").fg("bedrock").fg("bush");
    blocks.wall("wair").wall("wstone");
    installWorld();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    bareHumanoids.emplace(gCore->humanoidController);
    bareAi.emplace(gCore->aiController);
    scene = std::make_unique<RegionScene>(nullptr);
    scene->mInGameGUI = std::make_unique<gui::InGameGUI>();
    layFloor();
  }
  void TearDown() override {
    scene.reset();
    bareAi.reset();
    bareHumanoids.reset();
    PhysicsWorldTest::TearDown();
  }

  // Cases of one table each play in their own part of the world: the
  // fixture's coordinates are shifted by the case's offset.
  void startCase(int index) {
    shift = {(index % 12) * 20 - 120, (index / 12) * 30};
    layFloor();
  }
  void layFloor() {
    for (int x = 378; x <= 392; ++x) put(x, 299, id("stone"));
  }
  void put(int x, int y, std::uint16_t foreground, std::uint16_t wall = 0) {
    setCell(x + shift.x, y + shift.y, foreground, wall);
  }
  void putBlock(int x, int y, const Block& block) {
    world->setBlock(static_cast<std::uint32_t>(x + shift.x), static_cast<std::uint32_t>(y + shift.y), block);
  }
  sf::Vector2<double> at(sf::Vector2<double> p) const { return p + sf::Vector2<double>(shift); }
  Entity& spawn(const std::string& name, sf::Vector2<double> position = {384.0, 384.0}) {
    return makeEntity(name, at(position));
  }

  std::uint16_t id(const std::string& key) { return blocks.id(key); }
  // The block's sprite padding (north, south, east, west), to change.
  double* paddingOf(const std::string& key) { return const_cast<BlockInfo&>(blocks.info(key)).spritePadding; }
  std::uint16_t wallId(const std::string& key) { return blocks.wallId(key); }

  // One box fixture of the given kind. Frozen bodies are world objects (the
  // interactables query finds them), the others live ones (the entity query).
  b2Body* giveBody(Entity& e, sf::Vector2<double> centre, float hx, float hy, bool frozen,
                   FixtureKind kind = FixtureKind::Hitbox) {
    const EntityID entity = e.id;
    Physics config;
    config.kind = PHYSICS_KIND_OBJECT;
    config.frozen = frozen;
    e.add(config);
    b2BodyDef def;
    def.type = frozen ? b2_staticBody : b2_dynamicBody;
    const sf::Vector2<double> c = at(centre);
    def.position.Set(static_cast<float>(c.x), static_cast<float>(c.y));
    def.gravityScale = 0.0f;
    SetBodyEntity(def, entity);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f;
    SetFixtureKind(fd, kind);
    body->CreateFixture(&fd);
    Physics& p = entities().getEntity(entity).get<Physics>();
    p.body = body;
    p.init = true;
    return body;
  }
  // A static block of the physics world (no entity) centred on the poin
  void solidBox(sf::Vector2<double> centre) {
    b2BodyDef def;
    def.position.Set(static_cast<float>(centre.x), static_cast<float>(centre.y));
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.filter.categoryBits = kBlockCategory;
    SetFixtureKind(fd, FixtureKind::BlockFull);
    body->CreateFixture(&fd);
  }

  // The player stands at (384.5, 300) with a 0.8 x 2 body.
  Entity& makePlayer() {
    Entity& e = spawn("player", {384.5, 300.0});
    player = e.id;
    giveBody(e, {384.5, 301.0}, 0.4f, 1.0f, false);
    entities().getEntity(player).add(Humanoid{});
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
    return entities().getEntity(player);
  }
  Humanoid& humanoid() { return entities().getEntity(player).get<Humanoid>(); }
  Entity& entity(EntityID e) { return entities().getEntity(e); }

  // A chest: a frozen interactive object at the cell.
  EntityID makeChest(sf::Vector2<double> centre, int depth = 100) {
    Entity& e = spawn("chest", centre);
    const EntityID made = e.id;
    giveBody(e, centre, 0.5f, 0.5f, true);
    entity(made).add(Interactive{});
    entity(made).add(Renderable{}).depth = depth;
    return made;
  }

  std::unique_ptr<RegionScene> scene;
  EntityID player;
  sf::Vector2i shift{0, 0};
  std::optional<WithoutSystem> bareHumanoids;
  std::optional<WithoutSystem> bareAi;
};

// --- Hover under the mouse ----------------------------------------------------

TEST_F(PointerTargetsTest, TheHoverChoiceGivesInteractiveEntitiesTheChestsDistancePlusAFifth) {
  // The pointer lies 0.4 from the chest's centre: an interactive entity of
  // the second list wins when its target point lies nearer than 0.6.
  const sf::Vector2<double> mouse{386.9, 300.5};
  struct Case {
    const char* what;
    std::function<EntityID()> add;  // the entity expected to be hovered, or none
    bool chestHovered;
    bool chestSecondary;
  };
  const Case cases[] = {
      {"only the chest", [] { return EntityID(); }, true, false},
      {"a creature: hovered, the chest second",
       [this] {
         Entity& e = spawn("creature", {386.9, 300.5});
         const EntityID made = e.id;
         giveBody(e, {386.9, 300.5}, 0.3f, 0.3f, false);
         return made;
       },
       false, true},
      {"an interactive entity 0.15 farther than the chest",
       [this] {
         Entity& e = spawn("pet", {387.45, 300.5});
         const EntityID made = e.id;
         giveBody(e, {387.45, 300.5}, 0.7f, 0.5f, false);
         entity(made).add(Interactive{});
         return made;
       },
       false, false},
      {"an interactive entity 0.25 farther is passed over",
       [this] {
         Entity& e = spawn("pet", {387.55, 300.5});
         giveBody(e, {387.55, 300.5}, 0.7f, 0.5f, false);
         entity(e.id).add(Interactive{});
         return EntityID();
       },
       true, false},
      {"a talker that will not talk is taken at once",
       [this] {
         Entity& e = spawn("grump", {387.55, 300.5});
         const EntityID made = e.id;
         giveBody(e, {387.55, 300.5}, 0.7f, 0.5f, false);
         entity(made).add(Interactive{});
         entity(made).add(AIControl{}).friendly = false;
         return made;
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startCase(static_cast<int>(&c - cases));
    makePlayer();
    const EntityID chest = makeChest({386.5, 300.5});
    const EntityID other = c.add();

    scene->updateMouseHover(at(mouse));
    EXPECT_EQ(scene->mHoverEntity, c.chestHovered ? chest : other);
    EXPECT_EQ(scene->mHoverSecondary, c.chestSecondary ? chest : EntityID());
    EXPECT_EQ(scene->mHoverSecondaryInReach, c.chestSecondary);
    EXPECT_TRUE(scene->mHoverInReach);
    EXPECT_EQ(gCore->combatSystem->mAutoTargetId, scene->mHoverEntity);
  }
}

TEST_F(PointerTargetsTest, TheTopmostObjectIsTheFallbackAndTheHighlightFollowsTheHover) {
  makePlayer();
  const EntityID chest = makeChest({386.5, 300.5}, 10);
  Entity& sign = spawn("sign", {386.5, 300.5});
  const EntityID top = sign.id;
  giveBody(sign, {386.5, 300.5}, 0.5f, 0.5f, true);
  entity(top).add(Renderable{}).depth = 200;

  scene->updateMouseHover(sf::Vector2<double>{386.7, 300.5});
  EXPECT_EQ(scene->mHoverEntity, top);
  EXPECT_EQ(scene->mHoverSecondary, chest);
  EXPECT_FALSE(scene->mHoverInteractive);
  EXPECT_TRUE(scene->mHoverTargetable);
  EXPECT_TRUE(entity(top).get<Renderable>().flash);

  // Far from the player: hovered, but not in reach.
  const EntityID far = makeChest({395.5, 300.5});
  scene->updateMouseHover(sf::Vector2<double>{395.5, 300.5});
  EXPECT_EQ(scene->mHoverEntity, far);
  EXPECT_FALSE(scene->mHoverInReach);
  EXPECT_TRUE(scene->mHoverInteractive);
  EXPECT_FALSE(entity(top).get<Renderable>().flash);
  EXPECT_TRUE(entity(far).get<Renderable>().flash);

  // The pointer leaves the window: nothing hovered, nothing highlighted.
  scene->updateMouseHover(std::nullopt);
  EXPECT_EQ(scene->mHoverEntity, EntityID());
  EXPECT_EQ(gCore->combatSystem->mAutoTargetId, EntityID());
  EXPECT_FALSE(entity(far).get<Renderable>().flash);
}

TEST_F(PointerTargetsTest, ACreatureBehindAWallIsHoveredOutOfReachAndMobsAreNotHighlighted) {
  makePlayer();
  Entity& e = spawn("wolf", {387.5, 301.5});
  const EntityID wolf = e.id;
  giveBody(e, {387.5, 301.5}, 0.4f, 0.4f, false);
  entity(wolf).add(Mob{});
  entity(wolf).add(Renderable{});
  // Blocks of the physics world across every line from the aim origin.
  for (double y = 298.5; y < 306; y += 1.0) solidBox({386.5, y});

  scene->updateMouseHover(sf::Vector2<double>{387.5, 301.5});
  EXPECT_EQ(scene->mHoverEntity, wolf);
  EXPECT_FALSE(scene->mHoverInReach);
  EXPECT_FALSE(entity(wolf).get<Renderable>().flash);
  EXPECT_FALSE(scene->isInPlayerSight(wolf, 387.5, 301.5));
  EXPECT_TRUE(scene->isInPlayerSight(wolf, 385.5, 301.5));
  scene->mEventState.mAlive = false;
  EXPECT_FALSE(scene->isInPlayerSight(wolf, 385.5, 301.5));
}

// --- Hover from the controller's lock -----------------------------------------

TEST_F(PointerTargetsTest, ALockedEntityIsTheHoverWithTheFlagsItsComponentsGive) {
  struct Case {
    const char* what;
    std::function<void(Entity&)> make;
    bool prefersBlock;
    bool kind3;
    bool takesSecond;
  };
  const Case cases[] = {
      {"a plain creature", [](Entity&) {}, false, false, true},
      {"a door", [](Entity& e) { e.add(Interactive{}).kind = 3; }, true, false, false},
      {"a chest", [](Entity& e) { e.add(Interactive{}).kind = 4; }, false, false, false},
      {"an object that yields to blocks", [](Entity& e) { e.add(WorldObject{}).hoverPrefersBlock = true; }, true,
       false, true},
      {"an object marked for the display", [](Entity& e) { e.add(WorldObject{}).hoverKind3 = true; }, false, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->clearPointerTarget();
    scene->mHoverEntity = scene->mHoverSecondary = InvalidID;
    scene->mHoverPrefersBlock = scene->mHoverInteractiveKind3 = scene->mHoverSecondaryInReach = false;
    Entity& e = spawn("locked");
    const EntityID locked = e.id;
    c.make(e);
    const EntityID second = spawn("second").id;
    gCore->combatSystem->mAutoTargetId = InvalidID;

    scene->setHoverFromLock(locked, second, false);
    EXPECT_EQ(scene->mHoverEntity, locked);
    EXPECT_TRUE(scene->mHoverInReach);
    EXPECT_EQ(gCore->combatSystem->mAutoTargetId, locked);
    EXPECT_EQ(scene->mHoverPrefersBlock, c.prefersBlock);
    EXPECT_EQ(scene->mHoverInteractiveKind3, c.kind3);
    EXPECT_EQ(scene->mHoverSecondary, c.takesSecond ? second : EntityID());
    EXPECT_EQ(scene->mHoverSecondaryInReach, c.takesSecond);
  }
}

TEST_F(PointerTargetsTest, TheControllerHoverFollowsAnEntityLockOnly) {
  makePlayer();
  Entity& e = spawn("villager");
  const EntityID villager = e.id;
  e.add(Interactive{}).kind = 6;
  entity(villager).add(AIControl{}).friendly = true;
  entity(villager).add(Renderable{});
  AimLock& lock = scene->mEventState.mAimLock;
  struct Case {
    int state;
    bool locked;
    bool paused;
    bool hovered;
    bool combatTarget;
  };
  const Case cases[] = {
      {3, true, false, true, true},    // an entity lock sets the combat target
      {4, true, false, true, false},   // the item lock keeps it
      {3, false, false, false, false},  // the state without an entity
      {2, true, false, false, false},  // a block lock
      {3, true, true, false, false},   // a paused region
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " locked " << c.locked << " paused " << c.paused);
    lock.state = c.state;
    lock.entityLocked = c.locked;
    lock.entity = villager;
    gCore->renderer->mPaused = c.paused;
    scene->updateControllerHover();
    EXPECT_EQ(scene->mHoverEntity, c.hovered ? villager : EntityID());
    EXPECT_EQ(scene->mHoverInReach, c.hovered);
    EXPECT_EQ(scene->mHoverInteractive, c.hovered);
    EXPECT_EQ(entity(villager).get<Renderable>().flash, c.hovered);
    EXPECT_EQ(gCore->combatSystem->mAutoTargetId, c.combatTarget ? villager : EntityID());
  }
  gCore->renderer->mPaused = false;

  // Without a body nor an interaction it cannot be targeted.
  const EntityID ghost = spawn("ghost").id;
  lock.state = 3;
  lock.entityLocked = true;
  lock.entity = ghost;
  scene->updateControllerHover();
  EXPECT_EQ(scene->mHoverEntity, ghost);
  EXPECT_FALSE(scene->mHoverTargetable);
}

// --- The controller's interactables -------------------------------------------

TEST_F(PointerTargetsTest, AnApproachingInteractableWinsAgainstOneThirtyPercentNearer) {
  makePlayer();  // aim origin (384.5, 301.5)
  Entity& a = spawn("still", {384.5 + 2.1, 301.5});
  const EntityID still = a.id;
  a.add(Interactive{});
  Entity& b = spawn("walker", {384.5 - 3.2, 301.5});
  const EntityID walker = b.id;
  b.add(Interactive{});

  scene->updateInteractables();
  ASSERT_EQ(scene->mInteractables.size(), 2u);
  EXPECT_EQ(scene->mNearestInteractable, still);
  scene->mNearestInteractableTime = 0.5f;

  // 3.0 against 2.1: 30 % farther, but coming closer (3.0 x 0.66 < 2.1).
  entity(walker).position.x = 384.5 - 3.0;
  scene->updateInteractables();
  EXPECT_EQ(scene->mNearestInteractable, walker);
  EXPECT_FLOAT_EQ(scene->mNearestInteractableTime, 0.0f);
  const auto& record = scene->mInteractables[1];
  EXPECT_EQ(record.entity, walker);
  EXPECT_TRUE(record.approaching);
  EXPECT_DOUBLE_EQ(record.distance, 3.0);
  EXPECT_TRUE(record.usable);

  // Standing still again: nothing changed, the choice stays.
  scene->updateInteractables();
  EXPECT_EQ(scene->mNearestInteractable, walker);
  EXPECT_FALSE(scene->mInteractables[1].approaching);

  // The last one walked decides whether anything changed: the still one
  // coming closer does not count while the walker stands.
  entity(still).position.x = 384.5 + 1.0;
  scene->updateInteractables();
  EXPECT_EQ(scene->mNearestInteractable, walker);

  // A lock on the current nearest holds it through a change.
  scene->mEventState.mAimLock.state = 3;
  scene->mEventState.mAimLock.entityLocked = true;
  scene->mEventState.mAimLock.entity = walker;
  entity(walker).position.x = 384.5 - 3.05;
  scene->updateInteractables();
  EXPECT_EQ(scene->mNearestInteractable, walker);
  scene->mEventState.mAimLock = AimLock();
  entity(walker).position.x = 384.5 - 3.1;
  scene->updateInteractables();
  EXPECT_EQ(scene->mNearestInteractable, still);
}

TEST_F(PointerTargetsTest, InteractablesLeaveOutOfReachAndTalkersThatWillNotTalk) {
  makePlayer();
  Entity& near = spawn("near", {386.0, 301.0});
  const EntityID chest = near.id;
  near.add(Interactive{});
  Entity& grump = spawn("grump", {385.0, 301.0});
  grump.add(Interactive{});
  entity(grump.id).add(AIControl{}).friendly = false;
  Entity& high = spawn("high", {384.5, 301.5 + 9.0});  // the window reaches 8 rows above
  high.add(Interactive{});
  // Its interaction point is the centre of its sprite's collision rectangle.
  Renderable& r = entity(high.id).add(Renderable{});
  r.glowRect[0] = -0.5f;
  r.glowRect[1] = 0.0f;
  r.glowRect[2] = 1.0f;
  r.glowRect[3] = 2.0f;
  EXPECT_EQ(GetInteractionOffset(high.id), (sf::Vector2<double>(0.0, -1.0)));

  scene->updateInteractables();
  ASSERT_EQ(scene->mInteractables.size(), 2u);
  EXPECT_EQ(scene->mInteractables[0].entity, chest);
  EXPECT_EQ(scene->mInteractables[1].entity, high.id);

  // On a ladder nothing is usable; out of the window the record goes.
  humanoid().handsDisabled = true;
  entity(high.id).position.y += 1.0;
  scene->updateInteractables();
  ASSERT_EQ(scene->mInteractables.size(), 1u);
  EXPECT_FALSE(scene->mInteractables[0].usable);
  EXPECT_EQ(scene->mNearestInteractable, chest);
}

// --- The block target under the mouse -----------------------------------------

enum class Held { Bare, Stone, Platform, Wall, Weapon, Attachable };

// The pointer-target record in words: the flags that are set and the cell.
std::string Describe(const RegionScene& s, sf::Vector2i shift = {0, 0}) {
  std::string out;
  auto add = [&](bool on, const char* word) {
    if (!on) return;
    if (!out.empty()) out += ' ';
    out += word;
  };
  add(s.mTargetCellSet, "set");
  add(s.mTargetInReach, "reach");
  add(s.mTargetHasBlock, "block");
  add(s.mTargetBackground, "wall");
  add(s.mTargetPlaceable, "place");
  add(s.mTargetIsCover, "cover");
  const sf::Vector2i cell = s.mTargetCell - shift;
  if (s.mTargetCellSet) out += " @" + std::to_string(cell.x) + "," + std::to_string(cell.y);
  if (s.mAttachTargetSet) {
    const AttachSpot& a = s.mAttachTarget;
    out += (out.empty() ? "" : " ") + std::string("attach ") + std::to_string(a.x - shift.x) + "," +
           std::to_string(a.y - shift.y) + " " + std::to_string(a.dx) + "," + std::to_string(a.dy);
  }
  return out;
}

TEST_F(PointerTargetsTest, TheBlockTargetByWhatIsHeld) {
  // Floor at row 299; the player stands in (384, 300).
  struct Case {
    const char* what;
    Held held;
    std::function<void()> cells;
    sf::Vector2<double> mouse;
    const char* expected;
  };
  auto none = [] {};
  const Case cases[] = {
      // Bare hands.
      {"a block in reach", Held::Bare, none, {386.5, 299.5}, "set reach block @386,299"},
      {"a block beyond reach", Held::Bare, none, {389.5, 299.5}, "set block @389,299"},
      {"an obstructed block", Held::Bare,
       [this] {
         Block b(id("stone"));
         b.locked = true;
         putBlock(386, 299, b);
       },
       {386.5, 299.5}, "set block @386,299"},
      {"a block with an edge variant", Held::Bare,
       [this] {
         Block b(id("stone"));
         b.aux4 = 8;
         putBlock(386, 299, b);
       },
       {386.5, 299.5}, "set reach block @386,299"},
      {"cover in reach", Held::Bare, [this] { put(386, 300, id("grass")); },
       {386.5, 300.5}, "set reach block cover @386,300"},
      {"a quarter above a block padded a quarter: its first pass", Held::Bare,
       [this] {
         put(386, 299, id("padded"));
         put(385, 300, id("stone"));
         paddingOf("padded")[0] = 0.25;
       },
       {386.2, 300.25}, "set reach block @386,299"},
      {"a quarter above a block padded less: the second pass takes the nearer side", Held::Bare,
       [this] {
         put(386, 299, id("padded"));
         put(385, 300, id("stone"));
         paddingOf("padded")[0] = 0.2;
       },
       {386.2, 300.25}, "set reach block @385,300"},
      {"a quarter above a plain block, nothing else near", Held::Bare, none, {386.5, 300.25},
       "set reach block @386,299"},
      {"beyond every margin", Held::Bare, none, {386.5, 301.7}, ""},
      {"a wall without a block before it", Held::Bare,
       [this] { put(386, 302, 0, wallId("wstone")); }, {386.5, 302.5},
       "set reach block wall @386,302"},
      {"a wall beyond reach", Held::Bare, [this] { put(389, 302, 0, wallId("wstone")); },
       {389.5, 302.5}, ""},
      // A foreground block.
      {"a block into a free cell on the floor", Held::Stone, none, {386.5, 300.5}, "set reach place @386,300"},
      {"a block held does not snap", Held::Stone, none, {386.5, 300.25}, "set reach place @386,300"},
      {"a block into the player's own cell", Held::Stone, none, {384.5, 300.5}, "set @384,300"},
      {"a platform into the player's own cell", Held::Platform, none, {384.5, 300.5}, "set reach place @384,300"},
      {"a block onto a creature", Held::Stone,
       [this] {
         Entity& e = spawn("slug", {386.5, 300.5});
         giveBody(e, {386.5, 300.5}, 0.3f, 0.3f, false);
       },
       {386.5, 300.5}, "set @386,300"},
      {"a platform onto a creature", Held::Platform,
       [this] {
         Entity& e = spawn("slug", {386.5, 300.5});
         giveBody(e, {386.5, 300.5}, 0.3f, 0.3f, false);
       },
       {386.5, 300.5}, "set reach place @386,300"},
      {"a block beyond the reach window", Held::Stone, none, {390.5, 300.5}, "set @390,300"},
      {"a block into unsupported air", Held::Stone, none, {386.5, 303.5}, ""},
      {"a block onto a block in reach", Held::Stone, none, {386.5, 299.5}, "set reach block @386,299"},
      {"a block into cover", Held::Stone, [this] { put(386, 300, id("grass")); },
       {386.5, 300.5}, "set reach block place cover @386,300"},
      {"a block onto a wall", Held::Stone, [this] { put(386, 302, 0, wallId("wstone")); },
       {386.5, 302.5}, "set reach block wall place @386,302"},
      // A wall block.
      {"a wall next to a wall", Held::Wall, [this] { put(385, 302, 0, wallId("wstone")); },
       {386.5, 302.5}, "set reach place @386,302"},
      {"a wall beside a block", Held::Wall, [this] { put(387, 302, id("stone")); },
       {386.2, 302.5}, "set reach place @386,302"},
      {"a wall in open air", Held::Wall, none, {386.5, 303.5}, ""},
      {"a wall onto a wall", Held::Wall, [this] { put(386, 302, 0, wallId("wstone")); },
       {386.5, 302.5}, "set reach block wall place @386,302"},
      // Items.
      {"a weapon never targets blocks", Held::Weapon, none, {386.5, 299.5}, ""},
      {"an attachable on a block in reach", Held::Attachable, none, {386.5, 299.5}, "set reach block @386,299"},
      {"an attachable does not snap", Held::Attachable, none, {386.5, 300.25}, "attach 386,300 0,-1"},
  };
  ItemInfo weapon;
  weapon.type = ItemType::Ranged;
  ItemInfo attachable;
  attachable.type = ItemType::Attachable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startCase(static_cast<int>(&c - cases));
    makePlayer();
    Humanoid& h = humanoid();
    switch (c.held) {
      case Held::Bare: break;
      case Held::Stone:
      case Held::Platform:
        h.holdingBlock = true;
        h.heldBlockType = id(c.held == Held::Stone ? "stone" : "platform");
        break;
      case Held::Wall:
        h.holdingWallBlock = true;
        h.heldBlockType = wallId("wstone");
        break;
      case Held::Weapon:
      case Held::Attachable:
        h.wielding = true;
        h.itemInfo = c.held == Held::Weapon ? &weapon : &attachable;
        break;
    }
    c.cells();

    scene->updateMouseBlockTarget(at(c.mouse));
    EXPECT_EQ(Describe(*scene, shift), c.expected);
  }
}

TEST_F(PointerTargetsTest, NoReachWhileAirborneOrClimbingAndNothingWithoutAPointer) {
  makePlayer();
  scene->updateMouseBlockTarget(sf::Vector2<double>{386.5, 299.5});
  EXPECT_EQ(Describe(*scene), "set reach block @386,299");

  humanoid().handsDisabled = true;
  scene->updateMouseBlockTarget(sf::Vector2<double>{386.5, 299.5});
  EXPECT_EQ(Describe(*scene), "set block @386,299");
  humanoid().handsDisabled = false;

  Physics& body = entity(player).get<Physics>();
  body.onGround = false;
  body.airTime = 0.5;
  scene->updateMouseBlockTarget(sf::Vector2<double>{386.5, 299.5});
  EXPECT_EQ(Describe(*scene), "set block @386,299");

  scene->updateMouseBlockTarget(std::nullopt);
  EXPECT_EQ(Describe(*scene), "");
}

// --- The targeted cells' texts ------------------------------------------------

TEST_F(PointerTargetsTest, TheInfoTextsDescribeTheTargetedBlocks) {
  auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };
  setCell(386, 302, id("stone"));
  setCell(387, 302, id("bedrock"));
  setCell(388, 302, id("bush"));
  setCell(389, 302, 0, wallId("wstone"));
  Block obstructed(id("stone"));
  obstructed.locked = true;
  world->setBlock(390, 302, obstructed);

  // A mineable block: its drop, its name and its two mining icons at level 2.
  scene->updateTargetInfo(386, 302, 386, 302);
  EXPECT_TRUE(scene->mTargetInfoChanged);
  const std::string& stone = scene->mTargetInfoForeground;
  EXPECT_TRUE(has(stone, "@[" + std::to_string(id("stone")) + ":1]")) << stone;
  EXPECT_TRUE(has(stone, "Rough Stone")) << stone;
  EXPECT_TRUE(has(stone, "@{" + MiningTypeIconSprite(MiningType::Dig, 1) + ":icon}@}2{")) << stone;
  EXPECT_TRUE(has(stone, "@{" + MiningTypeIconSprite(MiningType::Ore, 1) + ":icon}@}2{")) << stone;
  EXPECT_TRUE(scene->mTargetInfoBackground.empty());
  scene->updateTargetInfo(386, 302, 386, 302);
  EXPECT_FALSE(scene->mTargetInfoChanged);

  // Indestructible and obstructed blocks, with and without the help lines.
  for (const bool hints : {false, true}) {
    SCOPED_TRACE(hints ? "with hints" : "without hints");
    scene->mInGameGUI->mTooltipHintMode = hints;
    scene->updateTargetInfo(387, 302, 387, 302);
    EXPECT_TRUE(has(scene->mTargetInfoForeground, "Bedrock@{sprite/gui/m_indestruct:icon}") ||
                has(scene->mTargetInfoForeground, "Bedrock @{sprite/gui/m_indestruct:icon}"))
        << scene->mTargetInfoForeground;
    EXPECT_FALSE(has(scene->mTargetInfoForeground, "@["));  // no drop shown
    EXPECT_EQ(has(scene->mTargetInfoForeground, "Cannot destroy."), hints);
    scene->updateTargetInfo(390, 302, 390, 302);
    EXPECT_TRUE(has(scene->mTargetInfoForeground, "m_indestruct")) << scene->mTargetInfoForeground;
    EXPECT_FALSE(has(scene->mTargetInfoForeground, "m_dig"));
    EXPECT_EQ(has(scene->mTargetInfoForeground, "Obstructed."), hints);
  }

  // A harvestable block without a mining level: the harvest line.
  scene->updateTargetInfo(388, 302, 388, 302);
  EXPECT_TRUE(has(scene->mTargetInfoForeground, "Berry Bush")) << scene->mTargetInfoForeground;
  EXPECT_TRUE(has(scene->mTargetInfoForeground, "\n=Harvest @{" + MiningTypeIconSprite(MiningType::Harvest, 1) +
                                                    ":icon}@} {"))
      << scene->mTargetInfoForeground;

  // Air in front: the wall behind it.
  scene->updateTargetInfo(389, 302, 389, 302);
  EXPECT_TRUE(scene->mTargetInfoForeground.empty());
  EXPECT_TRUE(has(scene->mTargetInfoBackground, "Stone Wall")) << scene->mTargetInfoBackground;

  // Fog of war: a fogged block in front gives way to the wall, which is
  // described only once it is revealed.
  FowManager::createChunks();
  gCore->renderer->mOwnsFowChunks = true;
  gCore->renderer->createFowManager();
  gCore->renderer->mFogOfWarEnabled = true;
  scene->updateTargetInfo(386, 302, 389, 302);
  EXPECT_TRUE(scene->mTargetInfoForeground.empty());
  EXPECT_TRUE(scene->mTargetInfoBackground.empty());
  gCore->renderer->mFowManager->revealCell(389, 302, true);
  scene->updateTargetInfo(386, 302, 389, 302);
  EXPECT_TRUE(scene->mTargetInfoForeground.empty());
  EXPECT_TRUE(has(scene->mTargetInfoBackground, "Stone Wall")) << scene->mTargetInfoBackground;
  gCore->renderer->mFogOfWarEnabled = false;

  // Over the display nothing is described.
  scene->mInGameGUI->mHotbarHovered = true;
  scene->updateTargetInfo(386, 302, 386, 302);
  EXPECT_TRUE(scene->mTargetInfoForeground.empty());
  EXPECT_TRUE(scene->mTargetInfoBackground.empty());
}

}  // namespace
}  // namespace tq::test
