// A player in deep water, played through the scene with the keys the window
// gives: holding jump (or up) swims up from the floor of a pool fifteen cells
// deep, jump at the surface takes the player out onto the bank a cell above
// the water, all well within a lungful of air; with no key held the player
// stays on the floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "physics/support/physics_world.h"
#include "scene/support/player_input.h"
#include "scene/support/package_game.h"
#include "scene/support/test_game.h"
#include "tq/common/random/crandom.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq::test {
namespace {

// The pool, in columns from the middle of a flat test region: water in
// kLeft .. kRight from its granite floor up to a cell under the top of its
// walls, which rise over the ground; the bank, kBank columns of granite, is
// on the right.
constexpr int kLeft = 6;
constexpr int kRight = 16;
constexpr int kBank = 8;
constexpr int kDepth = 15;

class Swimming : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    enterTheFlat(11, 1201u, [this] { digPool(); });
    fillPool();
  }

  static std::uint16_t Id(const char* key) {
    std::string name = std::string("block/") + key;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::uint16_t id = gCore->blockManager->findBlockId(name);
    EXPECT_NE(id, 0) << name;
    return id;
  }
  void put(int dx, int y, std::uint16_t type) {
    gCore->world->setBlock(static_cast<std::uint32_t>(middle + dx), static_cast<std::uint32_t>(y), Block(type));
  }

  void digPool() {
    World& world = *gCore->world;
    middle = world.spawnX;
    ground = 0;
    for (int y = world.bounds.top; y > world.bounds.top - world.bounds.height && ground == 0; --y) {
      const Block b = world.getBlock(static_cast<std::uint32_t>(middle), static_cast<std::uint32_t>(y));
      if (b.type != 0 && GetBlockInfo(b.type, true).collision == COLLISION_TYPE_FULL) ground = y;
    }
    const std::uint16_t granite = Id("GRANITE");
    for (int dx = kLeft - 1; dx <= kRight + kBank; ++dx) {
      for (int y = floor(); y <= bank(); ++y) {
        const bool inside = dx >= kLeft && dx <= kRight && y > floor();
        put(dx, y, inside ? 0 : granite);
      }
    }
  }
  // Full of water, or dry (amount 0).
  void fillPool(std::uint8_t amount = FluidCell::kFull) {
    FluidManager& fluids = *gCore->fluidManager;
    for (int dx = kLeft; dx <= kRight; ++dx) {
      for (int y = floor() + 1; y <= floor() + kDepth; ++y) {
        const int x = middle + dx;
        fluids.getChunk(x / 256 - 1, y / 256 - 1)
            .findCell(static_cast<unsigned>(x % 256), y % 256)
            ->set(static_cast<std::uint8_t>(Fluid::Water), amount, amount != 0);
        fluids.wakeAround(x, y);
      }
    }
  }
  // The pool's floor row, in the flat region's ground; the water's top row
  // is floor() + kDepth, a cell under the bank's top row.
  int floor() const { return ground - 13; }
  int bank() const { return floor() + kDepth + 1; }

  RegionScene& scene() { return game->scene(); }
  EntityID player() { return scene().mEventState.mPlayerEntity; }
  Entity& body() { return gCore->entitySystem->getEntity(player()); }
  sf::Vector2<double> at() { return body().position; }
  void moveTo(double x, double y) {
    body().position = {x, y};
    SetEntityPosition(player(), x, y, true);
    SetEntityVelocity(player(), 0.0, 0.0);
  }
  void hold(std::initializer_list<InputAction> actions) { EXPECT_TRUE(HoldActions(actions)) << "an action has no key"; }
  // On the floor, let the body settle there.
  void startOnTheFloor() {
    moveTo(middle + (kLeft + kRight) / 2 + 0.5, floor() + 1.0);
    hold({});
    game->runFrames(60);
    ASSERT_LT(at().y, floor() + 2.0) << "the body is on the pool's floor";
  }

  int middle = 0;
  int ground = 0;
};

TEST_F(Swimming, WithNoKeyHeldThePlayerStaysOnThePoolsFloor) {
  startOnTheFloor();
  double highest = at().y;
  for (int frame = 0; frame < 180; ++frame) {
    game->frame(1.0f / 60.0f);
    highest = std::max(highest, at().y);
  }
  EXPECT_LT(highest, floor() + 2.0) << "the water alone does not lift the player";
  EXPECT_EQ(game->gameErrors(), 0);
}

// Holding jump and the bank's direction at the window's frame lengths: a
// steady swim up and a jump off the surface onto the bank before the air
// runs out. Up alone swims up too and keeps the head above the water, for
// longer than a lungful, until jump takes the player out.
TEST_F(Swimming, HoldingJumpSwimsUpFromTheFloorAndOutOntoTheBank) {
  struct Case {
    const char* name;
    bool upFirst;
    float frame;
  };
  const Case cases[] = {
      {"jump, 1/60 s frames", false, 1.0f / 60.0f},
      {"jump, 0.3 s frames", false, 0.3f},
      {"up, then jump, 1/60 s frames", true, 1.0f / 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startOnTheFloor();
    const Breather& lungs = body().get<Breather>();
    const float health = body().get<Health>().health;
    const double surface = floor() + kDepth + 1.0;  // the water's top
    const auto headOut = [&] { return at().y + 2.0 >= surface; };
    const auto onTheBank = [&] {
      return at().y >= bank() + 1.0 - 0.05 && at().x > middle + kRight + 1.5 && body().get<Physics>().onGround;
    };

    double elapsed = 0.0;
    double surfacedAt = -1.0;
    if (c.upFirst) {
      hold({IA_PLAYER_MOVE_UP});
      while (elapsed < 20.0 && !headOut()) {
        game->frame(c.frame);
        elapsed += c.frame;
      }
      ASSERT_LT(elapsed, 6.0) << "up swims to the surface";
      float leastBreath = lungs.breath;
      for (double held = 0.0; held < 30.0; held += c.frame) {
        game->frame(c.frame);
        leastBreath = std::min(leastBreath, lungs.breath);
      }
      // The head bobs under for moments and the air comes back each time.
      EXPECT_GT(leastBreath, lungs.maxBreath * 0.5f) << "breathing at the surface";
      EXPECT_EQ(body().get<Health>().health, health) << "no drowning damage";
      EXPECT_LT(at().y, bank() + 1.0) << "still in the pool";
      elapsed = 0.0;
    }
    hold({IA_JUMP, IA_MOVE_RIGHT});
    while (elapsed < 20.0 && !onTheBank()) {
      game->frame(c.frame);
      elapsed += c.frame;
      if (surfacedAt < 0.0 && headOut()) surfacedAt = elapsed;
    }
    hold({});
    EXPECT_TRUE(onTheBank()) << "out within a lungful of air; at " << at().x - middle << "," << at().y - bank();
    if (c.frame < 0.1f && !c.upFirst) EXPECT_LT(surfacedAt, 3.0) << "a steady swim up the fifteen cells";
    EXPECT_GT(lungs.breath, 0.0f);
    EXPECT_EQ(body().get<Health>().health, health) << "no drowning damage";
  }
  EXPECT_EQ(game->gameErrors(), 0);
}

// A player holding jump on the dry floor of the pool as the water rises
// over them (a flooded tunnel): the press was spent on the first jump's
// landing, and the held key still swims up, as it does off the floor.
TEST_F(Swimming, AJumpHeldSinceBeforeTheWaterRoseStillSwimsUp) {
  fillPool(0);
  moveTo(middle + (kLeft + kRight) / 2 + 0.5, floor() + 1.0);
  hold({IA_JUMP});
  game->runFrames(120);  // one jump, landed, the key still down
  ASSERT_LT(at().y, floor() + 2.0) << "back on the dry floor";
  fillPool();
  const double surface = floor() + kDepth + 1.0;
  double elapsed = 0.0;
  while (elapsed < 10.0 && at().y + 2.0 < surface) {
    game->frame(1.0f / 60.0f);
    elapsed += 1.0 / 60.0;
  }
  hold({});
  EXPECT_LT(elapsed, 6.0) << "the held jump swam up; the body at " << at().y - floor() << " over the floor";
  EXPECT_EQ(game->gameErrors(), 0);
}

}  // namespace
}  // namespace tq::test
