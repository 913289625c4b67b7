// Where the player arrives: the standing search, the order of the
// candidates and the fallbacks; and the safety check.

#include <cmath>
#include <memory>
#include <string>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "tq/component/aicontrol.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

class ArrivalTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("rock", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
    blocks.fg("rock").fg("plank");
    installWorld();
    if (physics().bodyWorld() == nullptr) physics().mBodyWorld = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    physics().mWorld = world.get();
    world->bounds = sf::IntRect(256, 511, 256, 256);
    world->spawnX = 300;
    world->spawnY = 300;
    gCore->fluidManager->attachToRegion();
    scene = std::make_unique<RegionScene>(nullptr);
    player = makeEntity("player", {384.0, 384.0}).id;
    scene->mEventState.mPlayerEntity = player;
    scene->mEventState.mAlive = true;
  }
  void TearDown() override {
    scene.reset();
    PhysicsWorldTest::TearDown();
  }

  void fill(int x0, int y0, int x1, int y1, const char* key) {
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) setCell(x, y, key ? blocks.id(key) : 0);
    }
  }
  // A floor of rock under the columns x0..x1 with air above it.
  void ledge(int x0, int x1, int floorY) {
    fill(x0, floorY, x1, floorY, "rock");
    fill(x0, floorY + 1, x1, floorY + 3, nullptr);
  }
  void putFluid(int x, int y, Fluid kind) {
    FluidManager& fluids = *gCore->fluidManager;
    fluids.getChunk(0, 0).findCell(static_cast<unsigned>(x - 256), y - 256)->set(static_cast<std::uint8_t>(kind), 7,
                                                                                 false);
  }
  void clearFluid(int x, int y) {
    gCore->fluidManager->getChunk(0, 0).findCell(static_cast<unsigned>(x - 256), y - 256)->set(0, 0, false);
  }
  sf::Vector2<double> playerPosition() { return entities().getEntity(player).position; }

  std::unique_ptr<RegionScene> scene;
  EntityID player;
};

TEST_F(ArrivalTest, SearchFindsTheNearestStandingCellWithinTheRadius) {
  // Solid rock with one pocket: a floor at 305 and three free cells above.
  fill(290, 290, 320, 320, "rock");
  fill(306, 306, 306, 308, nullptr);
  sf::Vector2i cell;
  EXPECT_FALSE(FindSpawnLocation({300.5, 300.5}, 4, SpawnRect(), cell, true));
  ASSERT_TRUE(FindSpawnLocation({300.5, 300.5}, 8, SpawnRect(), cell, true));
  EXPECT_EQ(cell, sf::Vector2i(306, 306));

  // Two free cells of headroom are not enough; a platform is ground.
  setCell(306, 308, blocks.id("rock"));
  // (Beyond radius 16 the rock's top would stand.)
  EXPECT_FALSE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect(), cell, false));
  setCell(306, 308, 0);
  setCell(306, 305, blocks.id("plank"));
  EXPECT_TRUE(FindSpawnLocation({300.5, 300.5}, 8, SpawnRect(), cell, true));

  // The exclusion box (left, top, width, height; y up) keeps the pocket out.
  EXPECT_FALSE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect{306, 306, 1, 1}, cell, false));
  EXPECT_TRUE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect{306, 305, 1, 1}, cell, false));
  // Outside the world's bounds nothing is found.
  world->bounds = sf::IntRect(256, 300, 256, 44);
  EXPECT_FALSE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect(), cell, false));
}

// Fluid of any kind in the three cells the player would stand in keeps the
// safe search away; the unsafe pass still takes the cell.
TEST_F(ArrivalTest, FluidInTheStandingRoomIsTakenOnlyWhenUnsafe) {
  fill(290, 290, 320, 320, "rock");
  fill(306, 306, 306, 308, nullptr);
  sf::Vector2i cell;
  for (int height = 0; height < 3; ++height) {
    for (Fluid kind : {Fluid::Water, Fluid::Lava, Fluid::Swamp}) {
      SCOPED_TRACE(testing::Message() << "fluid " << static_cast<int>(kind) << " at height " << height);
      putFluid(306, 306 + height, kind);
      EXPECT_FALSE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect(), cell, true));
      EXPECT_TRUE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect(), cell, false));
      clearFluid(306, 306 + height);
    }
  }
  EXPECT_TRUE(FindSpawnLocation({300.5, 300.5}, 16, SpawnRect(), cell, true));
}

// A player drowned on a lake's floor and respawned nearby: the trail took no
// cell while they stood in the water, and the search from the old cells
// near the lake puts them on the dry shore, not back on its floor.
TEST_F(ArrivalTest, ARespawnAfterDrowningStandsOutOfTheWater) {
  // A shore at 350 from 280 to 330, a lake floor at 340 from 331 to 380
  // with water up to row 350 (eleven cells over the floor).
  ledge(280, 330, 350);
  ledge(331, 380, 340);
  fill(331, 344, 380, 350, nullptr);
  for (int x = 331; x <= 380; ++x) {
    for (int y = 341; y <= 351; ++y) putFluid(x, y, Fluid::Water);
  }
  Entity& body = entities().getEntity(player);
  body.add(WorldObject());
  Physics& physicsComponent = body.add(Physics());
  physicsComponent.onGround = true;

  // On the shore the trail takes the cell; on the lake floor it takes none.
  body.position = {300.2, 351.0};
  scene->takeSafeCandidate();
  ASSERT_TRUE(scene->mSafeCandidateValid);
  EXPECT_EQ(scene->mSafeCandidate, sf::Vector2i(300, 351));
  scene->mSafeCandidateValid = false;
  body.position = {345.2, 341.0};
  body.get<WorldObject>().inFluid = true;
  scene->takeSafeCandidate();
  EXPECT_FALSE(scene->mSafeCandidateValid) << "an underwater cell in the trail";

  // Drowned there, with a trail that also holds a lake cell (as an older
  // save may): "Nearby" comes back on dry ground.
  scene->mSafePositions = {{300, 351}, {326, 351}, {340, 341}};
  scene->mHasDeathPosition = true;
  scene->mAvoidDeathArea = false;
  scene->mDeathPosition = {345.2, 341.0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    scene->mArrivedAfterDeath = true;
    scene->placePlayer();
    const sf::Vector2<double> at = playerPosition();
    const int x = static_cast<int>(std::floor(at.x));
    const int y = static_cast<int>(std::floor(at.y));
    ASSERT_EQ(y, 351) << "at " << at.x << "," << at.y;
    for (int dy = 0; dy < 3; ++dy) {
      EXPECT_EQ(gCore->fluidManager->getCell(x, y + dy).amount, 0) << "in water at " << at.x << "," << at.y;
    }
  }
}

// A bed beside the start, as a region's objects stand before the first
// physics step builds their bodies: a placed world object with a collision
// box three cells wide and one high.
TEST_F(ArrivalTest, NoStandingCellInsideASolidObjectUnlessItIsOpen) {
  ledge(330, 334, 340);
  Entity& bed = makeEntity("bed", {331.4375, 341.0});
  WorldObject object;
  object.isStatic = true;
  bed.add<WorldObject>(object);
  Physics body;
  body.solidQuad = true;
  body.secondQuad = PhysicsQuad{-1.5f, 1.5f, 1.0f, 0.0f};
  const EntityID bedId = bed.id;
  bed.add<Physics>(body);

  // Every cell the bed reaches into is passed over, in both passes.
  sf::Vector2i cell;
  for (int i = 0; i < 30; ++i) {
    for (bool safe : {true, false}) {
      ASSERT_TRUE(FindSpawnLocation({331.5, 341.0}, 4, SpawnRect(), cell, safe));
      EXPECT_EQ(cell.y, 341);
      EXPECT_GE(cell.x, 333) << "inside the bed";
    }
  }

  // Opened (a door standing open) it is no obstacle.
  entities().getEntity(bedId).get<Physics>().opened = true;
  bool besideTheBed = false;
  for (int i = 0; i < 40 && !besideTheBed; ++i) {
    ASSERT_TRUE(FindSpawnLocation({331.5, 341.0}, 4, SpawnRect(), cell, true));
    besideTheBed = cell.x < 333;
  }
  EXPECT_TRUE(besideTheBed);
}

TEST_F(ArrivalTest, PlayerArrivesAtTheDoorItCameThrough) {
  ledge(330, 334, 340);
  Entity& door = makeEntity("door", {331.0, 340.0});
  Interactive interactive;
  interactive.kind = static_cast<int>(WOType::IDoor);
  interactive.doorIndex = 4;
  door.add<Interactive>(interactive);
  ledge(299, 301, 299);  // the view centre: not chosen
  scene->mArrivedByDoor = true;
  scene->mArrivalDoorId = 4;
  scene->mArrivedFresh = true;

  scene->placePlayer();
  const sf::Vector2<double> at = playerPosition();
  EXPECT_EQ(at.y, 341.0);
  EXPECT_GE(at.x, 330.5);
  EXPECT_LE(at.x, 334.5);
  EXPECT_EQ(at.x - std::floor(at.x), 0.5);
  EXPECT_FALSE(scene->mArrivedByDoor);
  EXPECT_FALSE(scene->mArrivedFresh);
}

TEST_F(ArrivalTest, GiveUpDeathKeepsThePlayerOutOfTheBoxRoundTheDeathPlace) {
  // Standing room just by the death place and further away along the floor.
  ledge(280, 420, 350);
  scene->mSafePositions = {{400, 351}, {352, 351}};
  scene->mHasDeathPosition = true;
  scene->mAvoidDeathArea = true;
  scene->mDeathPosition = {350.2, 351.0};
  for (int i = 0; i < 20; ++i) {
    scene->placePlayer();
    const sf::Vector2<double> at = playerPosition();
    const int x = static_cast<int>(std::floor(at.x));
    EXPECT_TRUE(x < 350 - 24 || x >= 350 + 24) << x;
  }
}

TEST_F(ArrivalTest, OrdinaryDeathPrefersTheNewestSafeCell) {
  ledge(280, 420, 350);
  ledge(380, 385, 360);
  scene->mSafePositions = {{300, 351}, {382, 361}};
  scene->mHasDeathPosition = true;
  scene->mAvoidDeathArea = false;
  scene->mDeathPosition = {310.0, 351.0};
  scene->placePlayer();
  EXPECT_EQ(playerPosition().y, 361.0);
}

// Continue: the newest kept cell itself while it is free, whatever corner the
// search would start from; taken, the search about it.
TEST_F(ArrivalTest, AKeptPlaceThatIsFreeIsWhereThePlayerComesBack) {
  // The trail keeps the nearest cell corner of where the player stood
  // (position + 0.5, rounded down): they come back onto that corner, and the
  // trail would keep the same corner again, however often the game is left
  // and continued.
  ledge(280, 420, 350);
  for (int attempt = 0; attempt < 16; ++attempt) {
    scene->mSafePositions = {{330, 351}, {300, 351}};
    scene->placePlayer();
    ASSERT_EQ(playerPosition(), sf::Vector2<double>(300.0, 351.0)) << attempt;
    ASSERT_EQ(static_cast<int>(std::floor(playerPosition().x + 0.5)), 300);
  }
  // A side of the corner filled: the free cell beside it.
  fill(300, 351, 300, 351, "rock");
  scene->mSafePositions = {{300, 351}};
  scene->placePlayer();
  EXPECT_EQ(playerPosition(), sf::Vector2<double>(299.5, 351.0));
  fill(298, 351, 298, 351, "rock");
  scene->mSafePositions = {{299, 351}};
  scene->placePlayer();
  EXPECT_EQ(playerPosition(), sf::Vector2<double>(299.5, 351.0));
  // Both filled: the search about the corner.
  fill(299, 351, 299, 351, "rock");
  scene->mSafePositions = {{300, 351}};
  scene->placePlayer();
  EXPECT_NE(playerPosition().x, 300.0);
  EXPECT_LE(std::abs(playerPosition().x - 300.0), 2.5);
}

TEST_F(ArrivalTest, FallbacksAreTheViewCentreThenTheBoundsCentreWithOneWarning) {
  LogCapture log;
  ledge(298, 302, 299);
  scene->placePlayer();
  EXPECT_EQ(playerPosition().y, 300.0);
  EXPECT_FALSE(log.contains("Couldn't find spawn location!"));

  // Only an unsafe place near the centre: the last fallback stands.
  fill(298, 299, 302, 302, nullptr);
  ledge(382, 386, 383);
  for (int x = 382; x <= 386; ++x) putFluid(x, 384, Fluid::Lava);
  scene->placePlayer();
  EXPECT_EQ(playerPosition(), sf::Vector2<double>(384.5, 0.0));
  EXPECT_EQ(log.count("Couldn't find spawn location!"), 1);
}

// The safety check's creatures.
class SafetyTest : public ArrivalTest {
 protected:
  b2Body* bodyFor(EntityID id, sf::Vector2<double> at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = b2Vec2(static_cast<float>(at.x), static_cast<float>(at.y));
    SetBodyEntity(def, id);
    b2Body* body = physics().bodyWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.9f, b2Vec2(0.0f, 0.9f), 0.0f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    SetFixtureKind(fixture, FixtureKind::Hitbox);
    body->CreateFixture(&fixture);
    Physics physicsComponent;
    Physics& added = entities().getEntity(id).add(physicsComponent);
    added.init = true;
    added.body = body;
    return body;
  }
  EntityID creature(const std::string& name, sf::Vector2<double> at) {
    const EntityID id = makeEntity(name, at).id;
    entities().getEntity(id).add<Mob>(Mob(16));
    bodyFor(id, at);
    return id;
  }
  PlayerSafety check(bool tight = false, double x = 0.0, double y = 0.0) {
    PlayerSafety result;
    scene->checkPlayerSafe(result, tight, x, y);
    return result;
  }
  bool mobWalkBuilt() {
    int count = 0;
    scene->forEachLiveMob([&](EntityID) { ++count; });
    return count > 0;
  }
};

TEST_F(SafetyTest, DeadOrBurningPlayersAreNotSafe) {
  entities().getEntity(player).add<Effectable>(Effectable());
  bodyFor(player, {384.0, 384.0});
  EXPECT_TRUE(check().safe);

  Status fire;
  fire.effect.type = StatusEffectType::Ignite;
  entities().getEntity(player).get<Effectable>().statuses.push_back(fire);
  EXPECT_EQ(check().reason, "You are on fire!");
  EXPECT_FALSE(check().safe);
  entities().getEntity(player).get<Effectable>().kindling = true;  // burns by nature
  EXPECT_TRUE(check().safe);

  scene->mEventState.mAlive = false;
  EXPECT_EQ(check().reason, "You are dead!");
  EXPECT_FALSE(check().safe);
}

TEST_F(SafetyTest, NearbyCreaturesAreNamedUnlessHarmless) {
  bodyFor(player, {384.0, 384.0});
  const EntityID wolf = creature("grey wolf", {386.0, 384.0});
  if (!mobWalkBuilt()) GTEST_SKIP() << "the walk over the live mobs is not built on this branch";

  EXPECT_EQ(check().reason, "Grey wolf is nearby!");
  // The tight box does not reach two blocks away; the second place does.
  EXPECT_TRUE(check(true).safe);
  entities().getEntity(wolf).get<Physics>().body->SetTransform(b2Vec2(420.0f, 384.0f), 0.0f);
  EXPECT_TRUE(check().safe);
  EXPECT_EQ(check(false, 419.0, 384.0).reason, "Grey wolf is nearby!");
  entities().getEntity(wolf).get<Physics>().body->SetTransform(b2Vec2(386.0f, 384.0f), 0.0f);

  struct Case {
    const char* what;
    void (*make)(Entity&);
  };
  const Case harmless[] = {
      {"passive animal", [](Entity& e) { e.add<Animal>(Animal()).mFriendly = true; }},
      {"talker", [](Entity& e) { e.add<AIControl>(AIControl()).friendly = true; }},
      {"dead humanoid", [](Entity& e) { e.add<Humanoid>(Humanoid()).dead = true; }},
  };
  // The bare components, without the bodies their controllers build.
  WithoutSystem noAnimals((gCore->animalController));
  WithoutSystem noAi((gCore->aiController));
  WithoutSystem noHumanoids((gCore->humanoidController));
  for (const Case& c : harmless) {
    Entity& e = entities().getEntity(wolf);
    c.make(e);
    EXPECT_TRUE(check().safe) << c.what;
    if (e.has<Animal>()) e.remove<Animal>();
    if (e.has<AIControl>()) e.remove<AIControl>();
    if (e.has<Humanoid>()) e.remove<Humanoid>();
    entities().update();
  }

  // An animal of its own mob type is harmless up to medium size.
  MobInfo info;
  {
    Entity& e = entities().getEntity(wolf);
    e.add<Animal>(Animal());
    e.get<Mob>().type = static_cast<int>(MobType::Mob);
    e.get<Mob>().mobInfo = &info;
  }
  for (const auto& [size, safe] : {std::pair{MobSize::Medium, true}, std::pair{MobSize::Large, false}}) {
    info.size = size;
    EXPECT_EQ(check().safe, safe) << static_cast<int>(size);
  }
  entities().getEntity(wolf).get<Mob>().mobInfo = nullptr;  // no mob info: a threat
  EXPECT_FALSE(check().safe);
}

TEST_F(SafetyTest, CanActivateAsksTheCheckWithTheGivenPlace) {
  bodyFor(player, {384.0, 384.0});
  std::string reason = "unchanged";
  EXPECT_TRUE(scene->canActivate({390.0, 384.0}, true, reason));
  EXPECT_EQ(reason, "");
  scene->mEventState.mAlive = false;
  EXPECT_FALSE(scene->canActivate({390.0, 384.0}, false, reason));
  EXPECT_EQ(reason, "You are dead!");
}

}  // namespace
}  // namespace tq::test
