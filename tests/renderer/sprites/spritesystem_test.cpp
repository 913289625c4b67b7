// The sprite system on the real entity store: frame stepping, play-once and
// removal, setFrame, the first animation, projectile turning, warnings.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "renderer/support/entity_systems.h"
#include "support/capture_logger.h"
#include "tq/component/projectile.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/entity/entity.h"

namespace tq {
namespace {

using test::Code;
using test::Frame;
using test::Mode;

SpriteDbFile::Mode Frames(const char* name, int count, std::uint8_t fps = 10) {
  std::vector<SpriteDbFile::Frame> frames;
  for (int i = 0; i < count; ++i) frames.push_back(Frame(static_cast<std::int16_t>(8 * i), 0, 8, 8));
  return Mode(name, frames, fps);
}

class SpriteSystemTest : public test::EntitySystemsTest {
 protected:
  void SetUp() override {
    EntitySystemsTest::SetUp();
    SpriteDbFile db;
    db.maps.push_back(test::Map("spinner", {Frames("spin", 4), Frames("idle", 2)}));
    db.maps.push_back(test::Map("plain", {Frames("idle", 1), Frames("jump", 2)}));
    db.maps.push_back(test::Map("crate", {Frames("idle", 1), Frames("wrld", 1), Frames("walk", 3)}));
    db.maps.push_back(test::Map("arrow", {Frames("idle", 1), Frames("e___", 1)}));
    useSprites(db);
  }

  Entity& withDriver(const std::string& map, const std::string& name = "thing") {
    Entity& e = makeEntity(name);
    e.add(Renderable());
    e.add(SpriteDriver(spriteMap(map)));
    return e;
  }

  SpriteDriver& driver(EntityID id) { return entities().getEntity(id).get<SpriteDriver>(); }

  // The frame shown after each of `steps` frames of dt.
  std::vector<int> run(EntityID id, int steps, double dt) {
    std::vector<int> frames;
    for (int i = 0; i < steps; ++i) {
      frame(dt);
      frames.push_back(driver(id).frame);
    }
    return frames;
  }
};

TEST_F(SpriteSystemTest, ALoopingAnimationStepsOneFramePerFrameTime) {
  const EntityID id = withDriver("spinner").id;
  spriteSystem().setAnimation(id, Code("spin"), true);
  EXPECT_EQ(run(id, 6, 0.11), (std::vector<int>{1, 2, 3, 0, 1, 2}));
  EXPECT_TRUE(driver(id).frameChanged);
  EXPECT_TRUE(driver(id).playing);
}

TEST_F(SpriteSystemTest, ALongUpdateAdvancesOneFrameAndCatchesUpLater) {
  const EntityID id = withDriver("spinner").id;
  spriteSystem().setAnimation(id, Code("spin"), true);
  EXPECT_EQ(run(id, 1, 0.35), (std::vector<int>{1}));
  // Without further time the clock still owes two frames, then rests.
  EXPECT_EQ(run(id, 3, 0.0), (std::vector<int>{2, 3, 3}));
  EXPECT_FALSE(driver(id).frameChanged);
}

TEST_F(SpriteSystemTest, PlayOnceStopsOnTheLastFrameAndRemovesThreeFramesLater) {
  const EntityID id = withDriver("spinner").id;
  spriteSystem().setAnimation(id, Code("spin"), false);
  spriteSystem().playOnce(id, true);
  spriteSystem().setRemoveOnAnimationEnd(id);
  EXPECT_TRUE(spriteSystem().isPlayingOnce(id));
  EXPECT_TRUE(driver(id).playOnceFlag);
  EXPECT_EQ(run(id, 3, 0.11), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(entities().getEntity(id).valid());

  frame(0.11);  // the clock passes the end of frame 3
  const Entity& e = entities().getEntity(id);
  EXPECT_EQ(e.id, id);
  EXPECT_FALSE(e.valid());
  EXPECT_TRUE(entities().isMarkedForRemoval(id));
  frame(0.11);
  EXPECT_EQ(entities().getEntity(id).id, id);
  frame(0.11);
  EXPECT_EQ(entities().getEntity(id).id, InvalidID);
}

TEST_F(SpriteSystemTest, PlayOnceWithoutRemovalKeepsItsLastFrame) {
  const EntityID id = withDriver("spinner").id;
  spriteSystem().setAnimation(id, Code("spin"), false);
  spriteSystem().playOnce(id, false);
  EXPECT_EQ(run(id, 6, 0.11), (std::vector<int>{1, 2, 3, 3, 3, 3}));
  EXPECT_FALSE(driver(id).playing);
  EXPECT_FALSE(spriteSystem().isPlayingOnce(id));
  EXPECT_TRUE(entities().getEntity(id).valid());
}

TEST_F(SpriteSystemTest, BackwardPlayWrapsFromFrameZeroAndEndsOnFrameOne) {
  const EntityID looping = withDriver("spinner", "looping").id;
  const EntityID once = withDriver("spinner", "once").id;
  spriteSystem().setAnimation(looping, Code("spin"), true);
  spriteSystem().setAnimation(once, Code("spin"), false);
  spriteSystem().playOnce(once, false);
  spriteSystem().setAnimationSpeed(looping, -1.0);
  spriteSystem().setAnimationSpeed(once, -1.0);

  std::vector<int> loopFrames;
  std::vector<int> onceFrames;
  for (int i = 0; i < 6; ++i) {
    frame(0.11);
    loopFrames.push_back(driver(looping).frame);
    onceFrames.push_back(driver(once).frame);
  }
  EXPECT_EQ(loopFrames, (std::vector<int>{3, 2, 1, 0, 3, 2}));
  EXPECT_EQ(onceFrames, (std::vector<int>{3, 2, 1, 1, 1, 1}));
  EXPECT_TRUE(driver(looping).playing);
  EXPECT_FALSE(driver(once).playing);
}

TEST_F(SpriteSystemTest, SetFrameWrapsAnyFrame) {
  struct Case {
    int frame;
    int expected;
  };
  const Case cases[] = {{-1, 3}, {9, 1}, {-4, 0}, {2, 2}, {-1000001, 3}, {INT_MIN, 0}, {INT_MAX, 3}};
  const EntityID id = withDriver("spinner").id;
  spriteSystem().setAnimation(id, Code("spin"), false);
  spriteSystem().setAnimationSpeed(id, 2.0);
  frame(0.0);  // initialised: the resource is known from here on
  for (const Case& c : cases) {
    SpriteDriver& d = driver(id);
    d.frame = 1;
    d.frameChanged = false;
    spriteSystem().setFrame(id, c.frame);
    EXPECT_EQ(d.frame, c.expected) << c.frame;
    EXPECT_EQ(d.frameChanged, c.expected != 1) << c.frame;
    EXPECT_DOUBLE_EQ(d.clock, c.expected * static_cast<double>(0.1f) * 2.0) << c.frame;
    EXPECT_EQ(d.frameStart, d.clock) << c.frame;
  }
}

TEST_F(SpriteSystemTest, SetFrameWithoutFramesDoesNothing) {
  const EntityID id = withDriver("spinner").id;
  // Not yet initialised: no frames to choose from.
  spriteSystem().setFrame(id, 2);
  EXPECT_EQ(driver(id).frame, 0);
  EXPECT_FALSE(driver(id).frameChanged);
}

TEST_F(SpriteSystemTest, TheFirstUpdateChoosesTheAnimation) {
  struct Case {
    const char* map;
    const char* animation;  // set before the first update; "" keeps the first mode
    bool projectile;
    const char* expected;
    bool flight;
    int walkFrames;
  };
  const Case cases[] = {
      {"crate", "", false, "idle", false, 3},      // a known animation stays
      {"crate", "gone", false, "wrld", false, 3},  // the world picture
      {"plain", "gone", false, "idle", false, 1},  // else the first mode
      {"arrow", "gone", true, "e___", true, 1},    // projectiles fly
      {"plain", "gone", true, "idle", false, 1},   // no flight picture: no turning
      {"arrow", "", true, "e___", true, 1},        // the first mode turns to flight
  };
  for (const Case& c : cases) {
    Entity& e = makeEntity(c.map);
    e.add(Renderable());
    if (c.projectile) e.add(Projectile());
    SpriteDriver d(spriteMap(c.map));
    if (std::string(c.animation) != "") d.animation = Code(c.animation);
    e.add(d);
    const EntityID id = e.id;
    frame(0.0);
    const SpriteDriver& after = driver(id);
    EXPECT_TRUE(after.initialised) << c.map << " " << c.animation;
    EXPECT_EQ(after.animation, Code(c.expected)) << c.map << " " << c.animation;
    EXPECT_EQ(after.orientToVelocity, c.projectile) << c.map << " " << c.animation;
    EXPECT_EQ(after.hasFlightAnimation, c.flight) << c.map << " " << c.animation;
    EXPECT_EQ(after.walkFrameCount, c.walkFrames) << c.map << " " << c.animation;
  }
}

TEST_F(SpriteSystemTest, TheResourceFollowsTheAnimationAndANewMap) {
  Entity& e = withDriver("spinner");
  const EntityID id = e.id;
  EXPECT_EQ(driver(id).getSpriteResource().frameCount, 0);  // drawn only once initialised
  frame(0.0);
  EXPECT_EQ(driver(id).getSpriteResource().frameCount, 4);
  EXPECT_TRUE(spriteSystem().hasAnimation(id, Code("idle")));
  EXPECT_FALSE(spriteSystem().hasAnimation(id, Code("gone")));
  spriteSystem().setAnimation(id, Code("idle"), false);
  EXPECT_EQ(driver(id).getSpriteResource().frameCount, 2);
  // An animation the map lacks keeps the last picture.
  spriteSystem().setAnimation(id, Code("gone"), false);
  EXPECT_EQ(driver(id).getSpriteResource().frameCount, 2);

  // A new map under the same animation name, as a figure's part gets when
  // its sprite is replaced, shows once the driver is enabled again.
  spriteSystem().setAnimation(id, Code("idle"), false);
  driver(id).spriteMap = spriteMap("plain");
  entities().getEntity(id).disable<SpriteDriver>();
  entities().getEntity(id).enable<SpriteDriver>();
  EXPECT_FALSE(driver(id).initialised);
  frame(0.0);
  EXPECT_EQ(driver(id).animation, Code("idle"));
  EXPECT_EQ(driver(id).getSpriteResource().frameCount, 1);
}

TEST_F(SpriteSystemTest, AProjectileTurnsToItsFlightUnlessTooSlow) {
  Entity& e = makeEntity("arrow");
  e.add(Renderable());
  e.add(Projectile());
  e.add(Physics());
  e.add(SpriteDriver(spriteMap("arrow")));
  const EntityID id = e.id;
  auto fly = [&](float vx, float vy) {
    entities().getEntity(id).get<Physics>().velocity = {vx, vy};
    frame(0.1);
  };
  auto renderable = [&]() -> Renderable& { return entities().getEntity(id).get<Renderable>(); };

  fly(3.0f, 3.0f);
  EXPECT_EQ(driver(id).animation, Code("e___"));
  EXPECT_NEAR(renderable().rotation, 45.0, 1e-4);
  EXPECT_GT(renderable().scale.x, 0.0f);

  fly(-3.0f, 3.0f);  // leftwards: mirrored, the same climb
  EXPECT_NEAR(renderable().rotation, 45.0, 1e-4);
  EXPECT_LT(renderable().scale.x, 0.0f);

  fly(-2.0f, -2.0f);
  EXPECT_NEAR(renderable().rotation, -45.0, 1e-4);

  // At or below sqrt 2 blocks a second the last heading holds.
  for (const sf::Vector2f slow : {sf::Vector2f(1.0f, 1.0f), sf::Vector2f(1.2f, 0.0f), sf::Vector2f(0.0f, 0.0f)}) {
    fly(slow.x, slow.y);
    EXPECT_EQ(driver(id).direction, sf::Vector2f(-2.0f, -2.0f)) << slow.x << "," << slow.y;
    EXPECT_NEAR(renderable().rotation, -45.0, 1e-4);
    EXPECT_LT(renderable().scale.x, 0.0f);
  }
}

TEST_F(SpriteSystemTest, OperationsWithoutADriverWarnTwiceAndChangeNothing) {
  Entity& e = makeEntity("bare rock");
  e.add(Renderable());
  const EntityID id = e.id;
  const std::string warnings[] = {"No sprite in entity " + std::string("ID(") + std::to_string(id.value) + ")",
                                  "Info: fixed_string<32>\"bare rock\""};
  struct Op {
    const char* name;
    std::function<void()> call;
  };
  const Op ops[] = {
      {"setAnimation", [&] { EXPECT_FALSE(spriteSystem().setAnimation(id, Code("idle"), true)); }},
      {"setAnimationSpeed", [&] { spriteSystem().setAnimationSpeed(id, 2.0); }},
      {"setFlipped", [&] { spriteSystem().setFlipped(id, true); }},
      {"playOnce", [&] { spriteSystem().playOnce(id, true); }},
      {"setFrame", [&] { spriteSystem().setFrame(id, 1); }},
      {"isPlayingOnce", [&] { EXPECT_FALSE(spriteSystem().isPlayingOnce(id)); }},
      {"setRemoveOnAnimationEnd", [&] { spriteSystem().setRemoveOnAnimationEnd(id); }},
  };
  for (const Op& op : ops) {
    test::LogCapture log;
    op.call();
    ASSERT_EQ(log.lines().size(), 2u) << op.name;
    EXPECT_NE(log.lines()[0].find(warnings[0]), std::string::npos) << op.name << ": " << log.lines()[0];
    EXPECT_NE(log.lines()[1].find(warnings[1]), std::string::npos) << op.name << ": " << log.lines()[1];
  }
  EXPECT_EQ(entities().getEntity(id).get<Renderable>().scale.x, 1.0f);
  EXPECT_FALSE(entities().getEntity(id).has<SpriteDriver>());
  // The store's null driver stays untouched.
  EXPECT_FALSE(entities().getEntity(InvalidID).get<SpriteDriver>().playing);
  EXPECT_EQ(entities().getEntity(InvalidID).get<SpriteDriver>().speed, 1.0);
}

TEST_F(SpriteSystemTest, SetFlippedMirrorsTheRenderable) {
  Entity& e = withDriver("plain");
  const EntityID id = e.id;
  e.get<Renderable>().scale.x = 0.5f;
  spriteSystem().setFlipped(id, true);
  EXPECT_EQ(entities().getEntity(id).get<Renderable>().scale.x, -0.5f);
  spriteSystem().setFlipped(id, true);
  EXPECT_EQ(entities().getEntity(id).get<Renderable>().scale.x, -0.5f);
  spriteSystem().setFlipped(id, false);
  EXPECT_EQ(entities().getEntity(id).get<Renderable>().scale.x, 0.5f);
}

TEST_F(SpriteSystemTest, APausedSystemKeepsTimeAndFramesStill) {
  const EntityID id = withDriver("spinner").id;
  spriteSystem().setAnimation(id, Code("spin"), true);
  frame(0.11);
  const double time = spriteSystem().time();
  EXPECT_DOUBLE_EQ(time, 0.11);

  spriteSystem().setPaused(true);
  EXPECT_EQ(run(id, 3, 0.11), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(spriteSystem().time(), time);
  EXPECT_DOUBLE_EQ(driver(id).clock, 0.11);

  // A driver enabled while paused is still set up for drawing.
  const EntityID late = withDriver("crate").id;
  frame(0.11);
  EXPECT_TRUE(driver(late).initialised);

  spriteSystem().setPaused(false);
  EXPECT_EQ(run(id, 2, 0.11), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace tq
