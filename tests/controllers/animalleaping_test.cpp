// Leapers: the grounded wait, leaps, the weaver's cobwebs and the spiders'
// spitting, over the animal test world (stone floor top at y = 300). The
// routine is called directly on set-up animals with a scripted on-ground flag.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controllers/support/animal_world.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/angles.h"
#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/random.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/projectile.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/projectilelaunchtable.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/calldelayed.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/world.h"


namespace tq {
namespace {

using Vec = sf::Vector2<double>;
using test::PostedEvents;

GameState Playing() {
  GameState state;
  state.running = true;
  return state;
}

// A seed whose first RandUnit lies below the bound.
unsigned SeedWithFirstDrawBelow(double bound) {
  for (unsigned seed = 1;; ++seed) {
    CSrand(seed);
    if (RandUnit() < bound) {
      CSrand(seed);
      return seed;
    }
  }
}

class AnimalLeaping : public test::AnimalWorldTest {
 protected:
  void TearDown() override {
    SetDelayedCallQueue({});
    SetGameStateSource(nullptr);
    SetSoundHookForTests({});
    AnimalWorldTest::TearDown();
  }

  // Outlives the thrown goops, which keep its maps until the core goes.
  test::FakeSpriteFiles goopFiles;
  std::unique_ptr<SpriteLoader> goopLoader;

  EntityID leaper(const std::string& name, Vec at, double jumpFrequency = 1.0) {
    MobInfo& info = defineMob(name, Mobility::Jump);
    info.jumpFrequency = jumpFrequency;
    const EntityID id = makeAnimal(name, at).id;
    settle(GetEntity(id));
    place(id, at);
    return id;
  }
  Animal& a(EntityID id) { return GetEntity(id).get<Animal>(); }
  Mob& mob(EntityID id) { return GetEntity(id).get<Mob>(); }
  Physics& body(EntityID id) { return GetEntity(id).get<Physics>(); }
  void place(EntityID id, Vec at) { GetEntity(id).position = at; }
  // One call of the routine, grounded unless told otherwise.
  void run(EntityID id, double dt, bool onGround = true) {
    body(id).onGround = onGround;
    controller().updateLeaper(GetEntity(id), a(id), mob(id), dt);
  }
  void tellPlayer(Vec at) {
    controller().mHasPlayer = true;
    controller().mPlayerPosition = at;
  }
};

TEST_F(AnimalLeaping, AGroundedLeaperDecidesEveryTwoOverJumpFrequencySeconds) {
  struct Case {
    double frequency;
    bool noInfo;
    double period;
  };
  for (const Case& c : {Case{1.0, false, 2.0}, Case{4.0, false, 0.5}, Case{4.0, true, 2.0}}) {
    SCOPED_TRACE("frequency " + std::to_string(c.frequency) + (c.noInfo ? " without a mob table" : ""));
    const EntityID id = leaper("mob/hopper", {384.5, 300.5}, c.frequency);
    if (c.noInfo) mob(id).mobInfo = nullptr;
    a(id).mTimer = 0.0;
    run(id, c.period - 0.01);
    EXPECT_NEAR(a(id).mTimer, c.period - 0.01, 1e-9) << "still waiting";
    run(id, 0.02);
    EXPECT_LE(a(id).mTimer, 0.0) << "decided: the wait starts afresh (or a leap's head start)";
    // In the air the wait does not run.
    a(id).mLeaping = false;
    a(id).mTimer = 0.0;
    run(id, 5.0, false);
    EXPECT_EQ(a(id).mTimer, 0.0);
    entities().removeEntity(id, 0);
    step();
  }
}

TEST_F(AnimalLeaping, ALeapHoldsTheJumpAndEndsOnLandingOrAfterTwoSeconds) {
  const EntityID id = leaper("mob/hopper", {384.5, 300.5});
  a(id).mLeaping = true;
  a(id).mLeapTime = 0.0f;
  a(id).mTimer = -1.0;
  a(id).mFacing = 0;
  for (int i = 0; i < 4; ++i) run(id, 0.5, false);  // 2.0 s: not yet over
  EXPECT_TRUE(a(id).mLeaping);
  EXPECT_TRUE(body(id).jumpPressed);
  EXPECT_TRUE(body(id).moveLeft);
  EXPECT_FALSE(body(id).moveRight);
  run(id, 0.01, false);
  EXPECT_FALSE(a(id).mLeaping) << "too long in the air counts as landed";
  EXPECT_FALSE(body(id).jumpPressed || body(id).jumpHeld || body(id).moveLeft || body(id).moveRight);
  EXPECT_EQ(GetEntity(id).get<SpriteDriver>().animation, FourCCOf("side"));
  EXPECT_EQ(a(id).mTimer, 0.0);

  a(id).mLeaping = true;
  a(id).mLeapTime = 0.0f;
  a(id).mLanded = true;
  run(id, kFrame);
  EXPECT_FALSE(a(id).mLeaping);
}

TEST_F(AnimalLeaping, ALeapGoesToTheOpenSideOrAtRandomWhenBothAreAlike) {
  // The leaper's cell is (384, 300); the columns looked at are x 382 and 386,
  // y 299 (the floor) to 303.
  struct Case {
    const char* name;
    bool closeLeft, closeRight;
    std::set<int> facings;
  };
  const Case cases[] = {
      {"left walled", true, false, {1}},
      {"right walled", false, true, {0}},
      {"both walled", true, true, {0, 1}},
      {"both open", false, false, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int y = 300; y <= 301; ++y) {
      setCell(382, y, c.closeLeft ? stone : 0);
      setCell(386, y, c.closeRight ? stone : 0);
    }
    const EntityID id = leaper("mob/hopper", {384.5, 300.5});
    std::set<int> facings;
    for (unsigned seed = 1; seed <= 30; ++seed) {
      CSrand(seed);
      a(id).mLeaping = false;
      a(id).mTimer = 2.5;
      run(id, kFrame);
      if (!a(id).mLeaping) continue;
      facings.insert(a(id).mFacing);
      EXPECT_TRUE(body(id).jumpPressed);
      EXPECT_EQ(body(id).moveRight, a(id).mFacing == 1);
      EXPECT_GE(a(id).mTimer, -2.0);
      EXPECT_LE(a(id).mTimer, -0.2);
    }
    EXPECT_EQ(facings, c.facings);
    entities().removeEntity(id, 0);
    step();
  }
}

TEST_F(AnimalLeaping, TheWeaverPutsCobwebsOnlyOverWallsAndNotWhereWebsAbound) {
  // The weaver's cell is (384, 310); it looks at x 382..386, y 308..312.
  struct Case {
    const char* name;
    int walls;      // background cells: 0 none, 1 a 3 x 3 patch around (384, 310)
    int webs;       // cobwebs already in the patch
    bool expectWebs;
  };
  const Case cases[] = {
      {"no wall behind anything", 0, 0, false},
      {"a wall patch with a block in it", 1, 0, true},
      {"four webs already", 1, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int x = 380; x <= 388; ++x) {
      for (int y = 306; y <= 314; ++y) setCell(x, y, 0, 0);
    }
    if (c.walls == 1) {
      for (int x = 383; x <= 385; ++x) {
        for (int y = 309; y <= 311; ++y) setCell(x, y, 0, stone);
      }
      setCell(384, 311, stone, stone);
    }
    const std::pair<int, int> webCells[4] = {{383, 309}, {385, 309}, {383, 311}, {385, 311}};
    for (int i = 0; i < c.webs; ++i) world->setBlock(webCells[i].first, webCells[i].second, Block(38));

    const EntityID id = leaper("mob/spider", {384.5, 310.5});
    a(id).mWeavesWebs = true;
    PostedEvents<EvSetBlock>(controller());
    SeedWithFirstDrawBelow(0.02);
    a(id).mTimer = 2.5;
    run(id, kFrame);
    const std::vector<EvSetBlock> sets = PostedEvents<EvSetBlock>(controller());
    EXPECT_EQ(!sets.empty(), c.expectWebs);
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    for (const EvSetBlock& s : sets) {
      EXPECT_EQ(s.type, 38);
      EXPECT_FALSE(s.wall);
      EXPECT_NE(world->getBackgroundBlock(s.x, s.y).type, 0) << s.x << "," << s.y;
      EXPECT_EQ(world->getBlock(s.x, s.y).type, 0) << s.x << "," << s.y;
      minX = std::min<int>(minX, s.x), maxX = std::max<int>(maxX, s.x);
      minY = std::min<int>(minY, s.y), maxY = std::max<int>(maxY, s.y);
    }
    if (!sets.empty()) {
      EXPECT_LE(maxX - minX, 2);
      EXPECT_LE(maxY - minY, 2);
      EXPECT_LE(sets.size(), 9u);
    }
    for (int i = 0; i < c.webs; ++i) world->setBlock(webCells[i].first, webCells[i].second, Block());
    entities().removeEntity(id, 0);
    step();
  }
}

TEST_F(AnimalLeaping, ASentinelSpitsAtMostOnceEveryThreeSecondsAndRarelyLeaps) {
  const EntityID id = leaper("mob/spider_sentinel", {384.5, 300.5});
  a(id).mSpitsSingle = true;
  tellPlayer({404.5, 300.5});
  int leaps = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    CSrand(seed);
    a(id).mLeaping = false;
    a(id).mSpitTimer = 0.0f;
    a(id).mTimer = 2.5;
    GetEntity(id).get<SpriteDriver>().animation = FourCCOf("side");
    run(id, kFrame);
    EXPECT_NE(GetEntity(id).get<SpriteDriver>().animation, FourCCOf("emot")) << "seed " << seed;
    leaps += a(id).mLeaping;
  }
  EXPECT_GT(leaps, 3);
  EXPECT_LT(leaps, 35);
}

TEST_F(AnimalLeaping, TheQueensVolleyIsThreeGoopsAnEighthOfHalfATurnApartThrownLater) {
  std::vector<std::pair<double, DelayedCall>> queued;
  SetGameStateSource(&Playing);
  SetDelayedCallQueue([&](double delay, DelayedCall call) { queued.emplace_back(delay, std::move(call)); });
  std::vector<int> sounds;
  SetSoundHookForTests([&](int sfx, double, double, float) { sounds.push_back(sfx); });

  const Vec at{384.5, 300.5};
  const EntityID id = leaper("mob/spider_queen", at);
  a(id).mSpitsVolley = true;
  a(id).mSpitTimer = 5.0f;
  a(id).mTimer = 2.5;
  tellPlayer(at + Vec(10.0, 0.0));
  run(id, kFrame);
  EXPECT_EQ(a(id).mSpitTimer, 0.0f);
  EXPECT_EQ(a(id).mFacing, 1);
  EXPECT_EQ(GetEntity(id).get<SpriteDriver>().animation, FourCCOf("emot"));
  EXPECT_TRUE(GetEntity(id).get<SpriteDriver>().playOnceFlag);
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_TRUE(sounds.empty()) << "nothing is thrown before the delay";

  // The goops' pictures come from a loader of their own, in place while they
  // are thrown.
  SpriteDbFile goopDb;
  goopDb.maps = {test::Map("sprite/particle/goop_1", {test::Mode("anim", {test::Frame(0, 0, 3, 3)})}),
                 test::Map("sprite/particle/goop_2", {test::Mode("anim", {test::Frame(0, 0, 4, 4)})}),
                 test::Map("sprite/particle/goop_3", {test::Mode("anim", {test::Frame(0, 0, 5, 5)})})};
  goopFiles.setDatabase(test::SpriteDbBytes(goopDb));
  goopLoader = std::make_unique<SpriteLoader>();
  goopLoader->setFileSource(&goopFiles);
  ASSERT_TRUE(goopLoader->load());
  const SpriteLoader* const animals = GetActiveSpriteLoader();
  SetActiveSpriteLoader(goopLoader.get());
  for (auto& [delay, call] : queued) {
    EXPECT_DOUBLE_EQ(delay, 0.25);
    call();
  }
  SetActiveSpriteLoader(animals);
  EXPECT_EQ(sounds, std::vector<int>(3, 145));
  std::vector<Vec> velocities;
  for (const Projectile& p : entities().getComponentArray<Projectile>()) {
    if (p.entityId == InvalidID) continue;
    const sf::Vector2f v = GetEntity(p.entityId).get<Physics>().velocity;
    velocities.emplace_back(v.x, v.y);
  }
  ASSERT_EQ(velocities.size(), 3u);
  const Vec v = ProjectileLaunchTable::lookup(10, -1);
  std::vector<double> angles;
  for (const Vec& got : velocities) {
    angles.push_back(std::atan2(got.y, got.x) - std::atan2(v.y, v.x));
    EXPECT_NEAR(VectorLength(got), VectorLength(v), 0.15);
  }
  std::sort(angles.begin(), angles.end());
  const double step = std::numbers::pi / 8;
  const double slack = 0.15 / VectorLength(v);
  EXPECT_NEAR(angles[0], -step, slack);
  EXPECT_NEAR(angles[1], 0.0, slack);
  EXPECT_NEAR(angles[2], step, slack);
}

}  // namespace
}  // namespace tq
