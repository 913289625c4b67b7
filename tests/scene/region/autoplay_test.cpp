// The autoplayer on small maps built into the flat test region: each map's
// route, written by hand as the reach check writes its routes (cells in the
// region map's coordinates), played with a player's keys and mouse, and the
// outcome the game gives: a walk that digs through a soil wall, a held jump
// up a four-row rise and the same rise with a tapped jump, a jump onto a
// step one cell wide, a shaft climbed
// out of on a pillar of placed blocks, a wall the carried pick cannot break,
// a ladder, a platform jumped through and dropped through, a pool swum down
// and up and out of, a walk over a slope's top to a pit's rim, and the ways
// a play goes wrong (a wall with nothing dug, a body walled in, a block with
// nothing to hold it, a jump too wide).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "autoplay.h"
#include "reach.h"
#include "route.h"
#include "scene/support/package_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/controllers/aipath.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test::autoplayed {
namespace {

using velmora::autoplay::Failure;
using velmora::autoplay::PlayOptions;
using velmora::autoplay::PlayResult;
using velmora::autoplay::PlayRoute;
using velmora::reach::MoveKind;
using velmora::reach::Route;
using velmora::reach::RouteStep;

// The flat region's ground: sixteen rows of soil, the feet on map row 16.
constexpr int kFeetRow = 16;

// A block put into the map before the region is entered: columns from the
// arrival's column, rows from the feet row.
struct Put {
  int dx;
  int dy;
  const char* block;  // nullptr: air; kWater: water
  bool flipped = false;  // mirrored: a slope whose high side is its left one
};
constexpr const char* kWater = "water";

// What the player carries in the hotbar: slot 1 a tool, slot 2 a block stack
// (slot 0 is the one chosen at the start: the keys choose the others).
struct Kit {
  const char* tool = "item/minipick";
  const char* block = "block/soil";
  int blocks = 10;
};

class Autoplay : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    useWindow();
  }
  static std::uint16_t Id(const char* name) {
    const std::uint16_t id = gCore->blockManager->findBlockId(name);
    EXPECT_NE(id, 0) << name;
    return id;
  }

  // The flat region entered, the blocks put round where the arrival left
  // the player (as the game sets blocks, so that the physics has them), the
  // kit in the hotbar.
  void enter(const std::vector<Put>& puts, const Kit& kit) {
    game.reset();
    enterTheFlat(17, 1401u, {});
    if (HasFatalFailure()) return;
    const sf::Vector2<double> p =
        gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity).position;
    middle = static_cast<int>(std::floor(p.x));
    ASSERT_EQ(static_cast<int>(std::floor(p.y + 0.02)), feet()) << "the player stands on the flat";
    for (const Put& put : puts) {
      if (put.block == kWater) continue;
      EvSetBlock set;
      set.type = put.block != nullptr ? Id(put.block) : 0;
      set.data = put.flipped ? 0x80000000u : 0u;
      set.x = static_cast<std::uint32_t>(middle + put.dx);
      set.y = static_cast<std::uint32_t>(feet() + put.dy);
      game->scene().stream(set);
    }
    game->runFrames(2);
    FluidManager& fluids = *gCore->fluidManager;
    for (const Put& cell : puts) {
      if (cell.block != kWater) continue;
      const int x = middle + cell.dx;
      const int y = feet() + cell.dy;
      fluids.getChunk(x / 256 - 1, y / 256 - 1)
          .findCell(static_cast<unsigned>(x % 256), static_cast<unsigned>(y % 256))
          ->set(static_cast<std::uint8_t>(Fluid::Water), FluidCell::kFull, true);
      fluids.wakeAround(x, y);
    }
    game->runFrames(2);
    Entity& player = gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity);
    Inventory& inventory = player.get<Inventory>();
    const auto give = [&](int slot, EntityID item) {
      Item& record = gCore->entitySystem->getEntity(item).get<Item>();
      record.inInventory = true;
      record.owner = player.id;
      inventory.getSlot(slot).item = item;
    };
    if (kit.tool != nullptr) {
      EntityID tool;
      CreateItem(tool, GetResourceID(kit.tool));
      give(1, tool);
    }
    if (kit.block != nullptr) {
      const EntityID stack = CreateBlockItem(Id(kit.block), false);
      gCore->entitySystem->getEntity(stack).get<Item>().count = kit.blocks;
      give(2, stack);
    }
    game->runFrames(10);
  }
  int feet() const { return kFeetRow + kWorldFrame; }  // the world's feet row
  // A humanoid of the type drawn from the seed, put down at the world point
  // (its loadout drawn as the spawner draws it).
  static EntityID spawnHumanAt(HumanType type, int seed, double x, double y) {
    MobSpawnRequest request;
    request.type = MobType::Humanoid;
    request.humanType = type;
    request.autoPosition = false;
    request.seed = seed;
    request.x = x;
    request.y = y;
    return gCore->mobSpawner->spawnHuman(request);
  }

 public:
  // The map cell dx columns from the arrival's and dy rows over the feet row.
  sf::Vector2i at(int dx, int dy) const { return {middle + dx - kWorldFrame, kFeetRow + dy}; }

 protected:

  PlayResult play(const Route& route, sf::Vector2i goal, PlayOptions options = {}) {
    options.goal = goal;
    return PlayRoute(game->scene(), route, options, [this] { game->frame(1.0f / 60.0f); });
  }

  int middle = 0;
};

RouteStep Step(MoveKind kind, sf::Vector2i from, sf::Vector2i to) {
  RouteStep step;
  step.kind = kind;
  step.from = from;
  step.to = to;
  return step;
}

struct Row {
  const char* name;
  std::vector<Put> puts;
  Kit kit;
  // The route, from the arrival's column (dx 0) on the feet row.
  Route (*route)(const Autoplay&);
  sf::Vector2i goal;  // from the arrival's column and the feet row
  Failure expected;
  std::optional<sf::Vector2i> failedAt;  // the failure's cell, from the same
};

std::vector<Put> Wall(int dx, int fromRow, int toRow, const char* block) {
  std::vector<Put> puts;
  for (int dy = fromRow; dy <= toRow; ++dy) puts.push_back({dx, dy, block});
  return puts;
}
std::vector<Put> Box(int dx0, int dx1, int dy0, int dy1, const char* block) {
  std::vector<Put> puts;
  for (int dx = dx0; dx <= dx1; ++dx) {
    for (int dy = dy0; dy <= dy1; ++dy) puts.push_back({dx, dy, block});
  }
  return puts;
}
template <class... Lists>
std::vector<Put> Join(Lists... lists) {
  std::vector<Put> all;
  (all.insert(all.end(), lists.begin(), lists.end()), ...);
  return all;
}

Route Walled(const Autoplay& t) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(6, 0);
  RouteStep walk = Step(MoveKind::Walk, t.at(0, 0), t.at(6, 0));
  walk.dug = {t.at(3, 0), t.at(3, 1), t.at(3, 2)};
  route.steps = {walk};
  return route;
}

// A walk to the foot of a rise and a jump up it, `rows` high, onto the cell
// beside; walked on a column once up when `walkOn`.
Route Rise(const Autoplay& t, bool held, int rows = 4, bool walkOn = true) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(walkOn ? 3 : 2, rows);
  RouteStep jump = Step(MoveKind::Jump, t.at(1, 0), t.at(2, rows));
  jump.held = held;
  jump.apexRow = t.at(0, 4).y;
  route.steps = {Step(MoveKind::Walk, t.at(0, 0), t.at(1, 0)), jump};
  if (walkOn) route.steps.push_back(Step(MoveKind::Walk, t.at(2, rows), t.at(3, rows)));
  return route;
}

Route Shaft(const Autoplay& t) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(1, 6);
  RouteStep first = Step(MoveKind::Pillar, t.at(0, 0), t.at(0, 1));
  first.placed = {t.at(0, 0)};
  RouteStep second = Step(MoveKind::Pillar, t.at(0, 1), t.at(0, 2));
  second.placed = {t.at(0, 1)};
  RouteStep out = Step(MoveKind::Jump, t.at(0, 2), t.at(1, 6));
  out.held = true;
  route.steps = {first, second, out};
  return route;
}

Route Ladder(const Autoplay& t) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(3, 6);
  route.steps = {Step(MoveKind::Walk, t.at(0, 0), t.at(1, 0)), Step(MoveKind::Climb, t.at(1, 0), t.at(1, 6)),
                 Step(MoveKind::Walk, t.at(1, 6), t.at(3, 6))};
  return route;
}

Route UpAndDown(const Autoplay& t) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(0, 0);
  RouteStep up = Step(MoveKind::Jump, t.at(0, 0), t.at(0, 4));
  up.held = true;
  route.steps = {up, Step(MoveKind::Drop, t.at(0, 4), t.at(0, 0))};
  return route;
}

// One walk along the row to the column dx over.
Route WalkAlong(const Autoplay& t, int dx) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(dx, 0);
  route.steps = {Step(MoveKind::Walk, t.at(0, 0), t.at(dx, 0))};
  return route;
}

Route Plain(const Autoplay& t) { return WalkAlong(t, 6); }

// A walk up a slope and over its top onto the cell beyond it, a row lower,
// where a slope falls away to a pit.
Route OverASlopesTop(const Autoplay& t) { return WalkAlong(t, 4); }

Route OverThePit(const Autoplay& t) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(15, 0);
  RouteStep jump = Step(MoveKind::Jump, t.at(1, 0), t.at(15, 0));
  jump.held = true;
  route.steps = {Step(MoveKind::Walk, t.at(0, 0), t.at(1, 0)), jump};
  return route;
}

Route Pool(const Autoplay& t) {
  Route route;
  route.start = t.at(0, 0);
  route.end = t.at(0, 0);
  route.steps = {Step(MoveKind::Walk, t.at(0, 0), t.at(1, 0)), Step(MoveKind::Fall, t.at(1, 0), t.at(2, -1)),
                 Step(MoveKind::Swim, t.at(2, -1), t.at(2, -4)), Step(MoveKind::Swim, t.at(2, -4), t.at(2, -1)),
                 Step(MoveKind::Walk, t.at(2, -1), t.at(1, 0))};
  return route;
}

Route InTheAir(const Autoplay& t) {
  Route route = Plain(t);
  route.steps.front().placed = {t.at(3, 5)};
  return route;
}

TEST_F(Autoplay, PlaysEachMapsRouteToTheOutcomeTheGameGives) {
  const std::vector<Row> rows = {
      {"a walk digging through a soil wall", Wall(3, 0, 3, "block/soil"), {}, Walled, {6, 0}, Failure::None, std::nullopt},
      {"a held jump up a four-row rise", Box(2, 9, 0, 3, "block/granite"), {},
       [](const Autoplay& t) { return Rise(t, true); }, {3, 4}, Failure::None, std::nullopt},
      // A body that comes down past the step's middle stands on the block
      // beside it instead.
      {"a held jump onto a step one cell wide, a block a row higher beside it",
       Join(Box(2, 9, 0, 2, "block/granite"), Box(3, 9, 3, 3, "block/granite")), {},
       [](const Autoplay& t) { return Rise(t, true, 3, false); }, {2, 3}, Failure::None, std::nullopt},
      {"the rise with a tapped jump", Box(2, 9, 0, 3, "block/granite"), {},
       [](const Autoplay& t) { return Rise(t, false); }, {3, 4}, Failure::JumpTooLow, sf::Vector2i(1, 0)},
      {"a shaft left on a pillar of placed blocks",
       Join(Wall(-1, 0, 5, "block/granite"), Wall(1, 0, 5, "block/granite")), {}, Shaft, {1, 6}, Failure::None, std::nullopt},
      {"a basalt wall the minipick cannot break", Wall(3, 0, 3, "block/basalt"), {}, Walled, {6, 0},
       Failure::DigRefused, sf::Vector2i(3, 0)},
      {"up a ladder onto a ledge", Join(Box(2, 9, 0, 5, "block/granite"), Wall(1, 0, 5, "block/ladder")), {}, Ladder,
       {3, 6}, Failure::None, std::nullopt},
      {"up through a platform and dropped back down", Box(-2, 2, 3, 3, "block/platform"), {}, UpAndDown, {0, 0},
       Failure::None, std::nullopt},
      {"into a pool, down to its floor, up and out", Join(Box(2, 6, -4, -1, nullptr), Box(2, 6, -4, -1, kWater)), {},
       Pool, {0, 0}, Failure::None, std::nullopt},
      // Run up the slope, the body left the ground at its top and flew over
      // the pit.
      {"a walk over a slope's top onto a lower slope at a pit's rim",
       Join(std::vector<Put>{{3, 0, "block/soil_slope"}, {4, -1, "block/soil_slope", true}}, Box(5, 8, -6, -1, nullptr)),
       {}, OverASlopesTop, {4, 0}, Failure::None, std::nullopt},
      {"a granite wall walked into with nothing dug", Wall(3, 0, 3, "block/granite"), {}, Plain, {6, 0},
       Failure::Stuck, sf::Vector2i(2, 0)},
      {"blocks set in and round the body before a walk", Box(-1, 1, 0, 3, "block/granite"), {}, Plain, {6, 0},
       Failure::Buried, std::nullopt},
      {"a block placed in the open air, touching nothing", {}, {}, InTheAir, {6, 0}, Failure::BlockRefused,
       sf::Vector2i(3, 5)},
      {"a jump claimed over a pit wider than a jump", Box(2, 14, -3, -1, nullptr), {}, OverThePit, {15, 0},
       Failure::LandingMissed, std::nullopt},
  };
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    enter(row.puts, row.kit);
    if (HasFatalFailure()) return;
    const Route route = row.route(*this);
    const auto started = std::chrono::steady_clock::now();
    const PlayResult result = play(route, at(row.goal.x, row.goal.y));
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    gameSeconds += result.gameSeconds;
    const std::string seen = velmora::autoplay::DescribeResult(result, route);
    EXPECT_EQ(result.failure, row.expected) << seen;
    EXPECT_EQ(result.reached, row.expected == Failure::None) << seen;
    if (row.expected != Failure::None) {
      if (row.failedAt) {
        EXPECT_EQ(result.cell, at(row.failedAt->x, row.failedAt->y)) << seen;
      }
    } else {
      // The route's digging and placing are in the world, done by the game.
      const auto type = [](sf::Vector2i c) {
        return gCore->world->getBlock(static_cast<std::uint32_t>(c.x + kWorldFrame),
                                      static_cast<std::uint32_t>(c.y + kWorldFrame)).type;
      };
      for (const RouteStep& step : route.steps) {
        for (const sf::Vector2i& c : step.dug) EXPECT_EQ(type(c), 0) << "dug " << c.x << "," << c.y;
        for (const sf::Vector2i& c : step.placed) EXPECT_NE(type(c), 0) << "placed " << c.x << "," << c.y;
      }
    }
    EXPECT_GT(result.gameSeconds, 0.0);
    EXPECT_EQ(game->gameErrors(), 0);
  }
  // A figure for the eye (no bound: the machine may be busy).
  std::printf("autoplay: %.1f game seconds in %.3f wall seconds, %.0f game seconds a wall second\n", gameSeconds,
              wallSeconds, wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0);
}

// A walk across a flooded trench to a soil wall on its far bank, written as
// the check writes it: a stop at each cell of the way, the wall dug from the
// bank. Afloat the body digs nothing, so it swims on past the stops over the
// water instead of stopping at each, as a player swims across; stopping at
// every cell took it about twice as long (15 game seconds against 7.6).
TEST_F(Autoplay, AWalkAfloatSwimsOnPastTheStopsOnItsWay) {
  enter(Join(Box(2, 12, -4, -1, nullptr), Box(2, 12, -4, -1, kWater), Wall(16, 0, 2, "block/soil")), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(16, 0);
  RouteStep walk = Step(MoveKind::Walk, at(0, 0), at(16, 0));
  walk.via.push_back(at(1, 0));
  for (int dx = 2; dx <= 12; ++dx) walk.via.push_back(at(dx, -1));
  for (int dx = 13; dx <= 15; ++dx) walk.via.push_back(at(dx, 0));
  walk.dug = {at(16, 0), at(16, 1), at(16, 2)};
  route.steps = {walk};
  const PlayResult result = play(route, at(16, 0));
  const std::string seen = velmora::autoplay::DescribeResult(result, route);
  EXPECT_TRUE(result.reached) << seen;
  EXPECT_LT(result.gameSeconds, 11.0) << seen;
  std::printf("across the trench in %.2f game seconds\n", result.gameSeconds);
}

// A walk across a deep flooded trench to a soil wall right at its far bank,
// written as the check writes it: the wall dug from the bank. Swimming over
// the trench's last columns the wall is within reach, but the game mines only
// from the ground: the body digs once it stands on the bank. Dug from the
// water, it sank to the trench's floor as the button was held, out of reach.
TEST_F(Autoplay, AWalkDigsFromTheBankNotAfloat) {
  enter(Join(Box(2, 8, -6, -1, nullptr), Box(2, 8, -6, -1, kWater), Wall(10, 0, 2, "block/soil")), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(10, 0);
  RouteStep walk = Step(MoveKind::Walk, at(0, 0), at(10, 0));
  walk.via.push_back(at(1, 0));
  for (int dx = 2; dx <= 8; ++dx) walk.via.push_back(at(dx, -1));
  walk.via.push_back(at(9, 0));
  walk.dug = {at(10, 0), at(10, 1), at(10, 2)};
  route.steps = {walk};
  const PlayResult result = play(route, at(10, 0));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A walk out of a flooded ditch a row deep onto its bank and on through a
// soil wall two columns thick, written as the check writes it: the wall dug
// from the bank. The wall is within reach from the ditch, where the game has
// the head under (it tests it at the feet's cell); with half a second of
// breath a player walks out before digging: dug from the ditch, the body
// drowned at it.
TEST_F(Autoplay, AWalkWithTheHeadUnderDigsOnlyTheWayToItsNextStop) {
  enter(Join(Box(-1, 2, -1, -1, nullptr), Box(-1, 2, -1, -1, kWater), Box(4, 5, 0, 2, "block/soil")), {});
  if (HasFatalFailure()) return;
  Breather& lungs = gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity).get<Breather>();
  lungs.maxBreath = lungs.breath = 0.5f;
  Route route;
  route.start = at(0, -1);
  route.end = at(6, 0);
  RouteStep walk = Step(MoveKind::Walk, at(0, -1), at(6, 0));
  walk.via = {at(1, -1), at(2, -1), at(3, 0), at(4, 0), at(5, 0)};
  walk.dug = {at(4, 0), at(4, 1), at(4, 2), at(5, 0), at(5, 1), at(5, 2)};
  route.steps = {walk};
  PlayOptions options;
  options.failWhenHurt = true;
  const PlayResult result = play(route, at(6, 0), options);
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A walk through a flooded trench whose middle is walled down to two rows
// over its floor, written as the check writes it: stops on the water's top
// row, on the floor under the wall, and on the top row again. Nothing is
// dug, so the walk goes straight on past its stops; the body swims at the
// height of the stop ahead, down under the wall and up beyond it. Kept up
// to the end's row instead, it floated against the wall and went no nearer.
TEST_F(Autoplay, AWalkInWaterSwimsUnderAWallAtItsStopsHeight) {
  enter(Join(Box(2, 12, -4, -1, nullptr), Box(5, 8, -1, 3, "block/granite"), Box(2, 4, -4, -1, kWater),
             Box(5, 8, -4, -2, kWater), Box(9, 12, -4, -1, kWater)),
        {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(14, 0);
  RouteStep walk = Step(MoveKind::Walk, at(0, 0), at(14, 0));
  walk.via = {at(1, 0), at(2, -1)};
  for (int dx = 3; dx <= 9; ++dx) walk.via.push_back(at(dx, -4));
  for (int dx = 10; dx <= 12; ++dx) walk.via.push_back(at(dx, -1));
  walk.via.push_back(at(13, 0));
  route.steps = {walk};
  const PlayResult result = play(route, at(14, 0));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A play whose last landing is a column short of the route's end, which is
// within use range of the goal where the feet are not: the body walks onto
// the end and the goal is used from there (it stopped "out of use range"
// before). It walks no further than the end: a goal out of the end's range
// is still a miss.
TEST_F(Autoplay, ALastLandingAColumnOffTheEndWalksOntoItForTheGoal) {
  struct Case {
    int goal;  // the goal's column; the route ends on column 1, the feet on 0
    bool reached;
  };
  for (const Case& c : {Case{3, true}, Case{4, false}}) {
    SCOPED_TRACE(c.goal);
    enter({}, {});
    if (HasFatalFailure()) return;
    Route route;
    route.start = at(1, 0);
    route.end = at(1, 0);
    const PlayResult result = play(route, at(c.goal, 0));
    EXPECT_EQ(result.reached, c.reached) << velmora::autoplay::DescribeResult(result, route);
    EXPECT_EQ(result.feet, at(1, 0));
  }
}

// A held jump four columns over and two rows up onto the near end of a
// chest whose box reaches only 0.45 into the landing's column, held for as
// long as the check holds the least jump that spans four columns: the body
// comes down over the part of the column the chest holds. Aimed at the
// column's middle, its round feet came down past the box's edge and it slid
// off beside the chest. With a platform beside the take-off, whose lip the
// rising foot brushes (the physics counts it as ground), the jump is steered
// from the take-off on: steered only once the foot was clear, it came down
// against the chest's side.
TEST_F(Autoplay, AJumpOntoAChestsEndComesDownOverThePartOfTheColumnItHolds) {
  int hold = 1;
  while (velmora::reach::JumpRise(hold) < AIJumpTable.minimal[4].apex - 1e-3) ++hold;
  struct Case {
    const char* name;
    std::vector<Put> puts;
  };
  for (const Case& c : {Case{"the open flat", {}}, Case{"a platform beside the take-off", Wall(1, 0, 0, "block/platform")}}) {
    SCOPED_TRACE(c.name);
    enter(c.puts, {});
    if (HasFatalFailure()) return;
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID("wo/chest_wooden");
    info.x = middle - 5;
    info.y = feet();
    info.attachX = info.x;
    info.attachY = feet() - 1;
    const EntityID chest = CreateWorldObject(info);
    ASSERT_NE(chest, InvalidID);
    game->runFrames(5);
    // The box's right edge (world cells), 0.45 into the landing's column.
    double edge = 0.0;
    for (b2Fixture* f = gCore->entitySystem->getEntity(chest).get<Physics>().body->GetFixtureList(); f != nullptr;
         f = f->GetNext()) {
      if (FixtureKindOf(f) == FixtureKind::BlockFull) edge = f->GetAABB(0).upperBound.x;
    }
    ASSERT_NEAR(edge, middle - 4 + 0.45, 0.02);
    Route route;
    route.start = at(0, 0);
    route.end = at(-4, 2);
    RouteStep jump = Step(MoveKind::Jump, at(0, 0), at(-4, 2));
    jump.held = true;
    jump.holdSteps = hold;
    jump.rise = velmora::reach::JumpRise(hold);
    route.steps = {jump};
    const PlayResult result = play(route, at(-4, 2));
    EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
    EXPECT_EQ(result.feet, at(-4, 2));
    const sf::Vector2<double> p = gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity).position;
    EXPECT_LT(p.x, edge - 0.1) << "the middle over the chest";
    EXPECT_GT(p.y, feet() + 2.0 - 0.01) << "on the chest's top";
  }
}

// A walk over the tops of two chests standing side by side with a gap
// between their boxes a little wider than the body, as the check has them
// (each box covers the column beside it that it leaves too little room
// in), and on along a ledge: the body drops into the gap, a tapped hop and
// a step back do not get it out, and a held jump does, on over the far
// chest. Without it the
// walk stopped, no nearer to its column, down in the gap.
TEST_F(Autoplay, AWalkThatDropsIntoAGapBetweenTwoChestsJumpsOutOfIt) {
  enter(Box(7, 10, 0, 1, "block/granite"), {});
  if (HasFatalFailure()) return;
  for (const int dx : {2, 5}) {
    WorldObjectInfo info;
    info.kind = WorldObjectType::WorldObject;
    info.type = GetResourceID("wo/chest_wooden");
    info.x = middle + dx;
    info.y = feet();
    info.attachX = info.x;
    info.attachY = feet() - 1;
    ASSERT_NE(CreateWorldObject(info), InvalidID);
  }
  game->runFrames(5);
  Route route;
  route.start = at(0, 0);
  route.end = at(8, 2);
  RouteStep jump = Step(MoveKind::Jump, at(0, 0), at(2, 2));
  jump.held = true;
  route.steps = {jump, Step(MoveKind::Walk, at(2, 2), at(8, 2))};
  const PlayResult result = play(route, at(8, 2));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
  EXPECT_EQ(result.feet, at(8, 2));
}

// A walk into a trench whose floor is a row of slopes under a row of water,
// written as the check writes it: the stops on the water's row, the end over
// a slope. The feet rest in the slope's cell, on its face, which the check
// has as the water's row over it: the body is on the row. Taken for under
// it, the body was swum up out of the water and fell back, over and over,
// and stopped "no nearer to column" over the slope.
TEST_F(Autoplay, AWalkInShallowWaterEndsOnASlopesFace) {
  enter(Join(Box(2, 12, -2, -1, nullptr), Box(2, 12, -2, -2, "block/soil_slope"), Box(2, 12, -1, -1, kWater)), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(7, -1);
  RouteStep walk = Step(MoveKind::Walk, at(0, 0), at(7, -1));
  walk.via.push_back(at(1, 0));
  for (int dx = 2; dx <= 6; ++dx) walk.via.push_back(at(dx, -1));
  route.steps = {walk};
  const PlayResult result = play(route, at(7, -1));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A walk under water up onto a ledge over a slope whose high side faces the
// body, written as the check writes it: from the floor beside the ledge, a
// stop in the slope's cell and one on the ledge beyond. Afloat, the feet do
// not ride up the slope's high side, a wall a row high: the body swims up to
// its top and over. Kept to the slope's row, it hung against that side, no
// nearer.
TEST_F(Autoplay, AWalkUnderWaterSwimsOverASlopesHighSide) {
  enter(Join(Box(2, 9, -9, -1, nullptr), Box(2, 9, -9, -1, kWater), Box(6, 9, -9, -8, "block/soil"),
             std::vector<Put>{{6, -7, "block/soil_slope", true}}, Box(7, 9, -7, -7, "block/soil")),
        {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(8, -6);
  RouteStep walk = Step(MoveKind::Walk, at(5, -8), at(8, -6));
  walk.via = {at(6, -7), at(7, -6)};
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1)),
                 Step(MoveKind::Walk, at(2, -1), at(3, -1))};
  for (int dy = -1; dy > -8; --dy) route.steps.push_back(Step(MoveKind::Swim, at(3, dy), at(3, dy - 1)));
  route.steps.push_back(Step(MoveKind::Walk, at(3, -8), at(5, -8)));
  route.steps.push_back(walk);
  const PlayResult result = play(route, at(8, -6));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A walk under water along the row of a platform, written as the check
// writes it: the feet in the platform's cells, the body through it. The
// feet keep under the platform's box (the cell's top 0.4): swum up into it
// slowly, the platform lifted the body onto its top, and a stroke while the
// feet brushed it jumped the body up out of the row.
TEST_F(Autoplay, AWalkUnderWaterAlongAPlatformsRowKeepsUnderItsBox) {
  enter(Join(Box(2, 9, -9, -1, nullptr), Box(2, 9, -9, -1, kWater), Box(2, 9, -5, -5, "block/platform")), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(8, -5);
  RouteStep walk = Step(MoveKind::Walk, at(2, -5), at(8, -5));
  for (int dx = 3; dx <= 7; ++dx) walk.via.push_back(at(dx, -5));
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1)),
                 Step(MoveKind::Swim, at(2, -1), at(2, -4)), Step(MoveKind::Drop, at(2, -4), at(2, -5)), walk};
  const PlayResult result = play(route, at(8, -5));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// Harm that is not the stuck check's, taken while the body brushes blocks
// (its stuck timer run a frame at a time, as a body pressed into a corner
// runs it), is no burial: the pool's swim with the lungs all but empty
// stops hurt by the drowning, not buried.
TEST_F(Autoplay, DrowningWhileBrushingBlocksIsNoBurial) {
  enter(Join(Box(2, 6, -16, -1, nullptr), Box(2, 6, -16, -1, kWater)), {});
  if (HasFatalFailure()) return;
  Entity& player = gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity);
  Breather& lungs = player.get<Breather>();
  lungs.maxBreath = lungs.breath = 0.0f;
  Route route;
  route.start = at(0, 0);
  route.end = at(0, 0);
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1)),
                 Step(MoveKind::Swim, at(2, -1), at(2, -16)), Step(MoveKind::Swim, at(2, -16), at(2, -1)),
                 Step(MoveKind::Walk, at(2, -1), at(1, 0))};
  PlayOptions options;
  options.goal = at(0, 0);
  options.failWhenHurt = true;
  const PlayResult result = PlayRoute(game->scene(), route, options, [&] {
    game->frame(1.0f / 60.0f);
    player.get<Physics>().stuckTime = 0.02f;
  });
  EXPECT_EQ(result.failure, Failure::Hurt) << velmora::autoplay::DescribeResult(result, route);
}

// Down a flooded shaft to its floor and back up, written as the check writes
// it: a swim a row at a time. The water's lift is less than the body's
// weight, so the body sinks on through the rows as a player lets it, and
// swims on up through them with up held; stopping in each row (down, it
// overshot the row by a few and swam back) took over a second a row down
// and half a second up (about 18 game seconds for the shaft against 6).
TEST_F(Autoplay, ASwimUpOrDownAFloodedShaftGoesOnThroughItsRows) {
  enter(Join(Box(2, 3, -12, -1, nullptr), Box(2, 3, -12, -1, kWater)), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(1, 0);
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1))};
  for (int dy = -1; dy > -12; --dy) route.steps.push_back(Step(MoveKind::Swim, at(2, dy), at(2, dy - 1)));
  for (int dy = -12; dy < -1; ++dy) route.steps.push_back(Step(MoveKind::Swim, at(2, dy), at(2, dy + 1)));
  route.steps.push_back(Step(MoveKind::Walk, at(2, -1), at(1, 0)));
  const PlayResult result = play(route, at(1, 0));
  const std::string seen = velmora::autoplay::DescribeResult(result, route);
  EXPECT_TRUE(result.reached) << seen;
  EXPECT_LT(result.gameSeconds, 11.0) << seen;
  std::printf("down the shaft and up in %.2f game seconds\n", result.gameSeconds);
}

// Up a flooded pool past a ledge's lip a row under the water's top, and
// out onto the bank, written as the check writes it: a swim a row at a
// time. The body swims up with up held; with jump held, a foot on the lip
// it rose past counted as ground, jump was a jump off it, and the body
// shot rows past the water's top.
TEST_F(Autoplay, ASwimUpPastALipInTheWaterSwimsAndDoesNotJumpOffIt) {
  enter(Join(Box(2, 6, -8, -1, nullptr), Box(2, 6, -8, -1, kWater), Box(2, 2, -8, -3, "block/granite")), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(1, 0);
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(3, -1))};
  for (int dy = -1; dy > -8; --dy) route.steps.push_back(Step(MoveKind::Swim, at(3, dy), at(3, dy - 1)));
  for (int dy = -8; dy < -1; ++dy) route.steps.push_back(Step(MoveKind::Swim, at(3, dy), at(3, dy + 1)));
  route.steps.push_back(Step(MoveKind::Walk, at(3, -1), at(1, 0)));
  const PlayResult result = play(route, at(1, 0));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A held jump six columns across a pit and four rows down onto its far rim,
// under an overhang two rows thick that reaches from over the landing to
// over the pit's first column, five rows over the take-off: the check's arc
// tops out clear of the overhang's end. Taken off with a run-up and steered
// at the landing, the body outran the arc, struck the overhang's end and
// fell down the pit.
TEST_F(Autoplay, ALongJumpUnderAnOverhangKeepsToTheChecksArc) {
  enter(Join(Box(-5, -1, -10, -1, nullptr), Box(-12, -6, -4, -1, nullptr), Box(-12, -5, 5, 6, "block/granite")),
        {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(-6, -4);
  RouteStep jump = Step(MoveKind::Jump, at(0, 0), at(-6, -4));
  jump.held = true;
  jump.holdSteps = velmora::reach::JumpBoostSteps();
  jump.rise = velmora::reach::JumpRise(jump.holdSteps);
  route.steps = {jump};
  const PlayResult result = play(route, at(-6, -4));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A held jump a column across on the flat, held the physics steps the route
// counts, rises as high as the check has that hold rise (the game's take-off
// adds up to a twentieth to the jump's strength), not as high as one step
// more: the physics keeps a press it saw in any frame since its last step,
// and the game reads the key a frame late, so a jump let go of in the frame
// after a step was boosted once more and rose into what the arc passed
// under (a ladder's lip beside the way), coming down on it.
TEST_F(Autoplay, AHeldJumpRisesAsHighAsItsHoldCounts) {
  for (const int hold : {2, 3}) {
    SCOPED_TRACE(hold);
    enter({}, {});
    if (HasFatalFailure()) return;
    Route route;
    route.start = at(0, 0);
    route.end = at(1, 0);
    RouteStep jump = Step(MoveKind::Jump, at(0, 0), at(1, 0));
    jump.held = true;
    jump.holdSteps = hold;
    jump.rise = velmora::reach::JumpRise(hold);
    route.steps = {jump};
    double highest = feet();
    PlayOptions options;
    options.goal = at(1, 0);
    const EntityID player = game->scene().mEventState.mPlayerEntity;
    const PlayResult result = PlayRoute(game->scene(), route, options, [&] {
      game->frame(1.0f / 60.0f);
      highest = std::max(highest, gCore->entitySystem->getEntity(player).position.y);
    });
    EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
    const double rise = highest - feet();
    EXPECT_GT(rise, velmora::reach::JumpRise(hold) - 0.05);
    EXPECT_LT(rise, velmora::reach::JumpRise(hold) * 1.05 * 1.05 + 0.05);
    EXPECT_LT(rise, velmora::reach::JumpRise(hold + 1) - 0.1);
  }
}

// A held jump from a body afloat in a flooded shaft one cell wide onto its
// bank, three rows up, where the water's top is the bank's: in water jump
// swims the body up, slower than a jump rises, and the jump proper starts
// only off the surface. Let go once the boost window had passed, the body
// sank back a row or two under the bank.
TEST_F(Autoplay, AHeldJumpFromAfloatSwimsUpToTheBank) {
  // The goal far enough along that the arrival is out of its use range.
  enter(Join(Box(8, 8, -8, -1, nullptr), Box(8, 8, -8, -1, kWater)), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(14, 0);
  RouteStep out = Step(MoveKind::Jump, at(8, -3), at(9, 0));
  out.held = true;
  out.holdSteps = velmora::reach::JumpBoostSteps();  // the whole boost, as the check counts it
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(7, 0)), Step(MoveKind::Fall, at(7, 0), at(8, -1)),
                 Step(MoveKind::Swim, at(8, -1), at(8, -2)), Step(MoveKind::Swim, at(8, -2), at(8, -3)), out,
                 Step(MoveKind::Walk, at(9, 0), at(14, 0))};
  const PlayResult result = play(route, at(14, 0));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A flooded pool with three rows of platforms stacked in it, as leaves stand
// in a flooded canopy: dropped through two of them, a walk along the lowest.
// Standing on the walk's row the body is at its row: swum up there (jump
// held while the feet were in the row's bottom), it rose on up through the
// platforms over it and missed the landing.
TEST_F(Autoplay, AWalkInWaterAlongAPlatformUnderPlatformsKeepsToItsRow) {
  enter(Join(Box(2, 8, -6, -1, nullptr), Box(2, 8, -6, -1, kWater), Box(2, 8, -4, -2, "block/platform")), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(6, -3);
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1)),
                 Step(MoveKind::Drop, at(2, -1), at(2, -2)), Step(MoveKind::Drop, at(2, -2), at(2, -3)),
                 Step(MoveKind::Walk, at(2, -3), at(6, -3))};
  const PlayResult result = play(route, at(6, -3));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A flooded trench swum down into, then walked along to a soil wall across
// it five columns on, dug from beside it. Swum down to the floor the body
// bobs off it as the walk begins, so the swing at the wall starts afloat,
// where nothing walks it nearer: a player, once down, walks on to the wall
// (out of reach where the body came down, the wall stayed).
TEST_F(Autoplay, ADigStartedAfloatWalksToTheBlockOnceDown) {
  enter(Join(Box(2, 12, -3, -1, nullptr), Box(2, 12, -3, -1, kWater), Wall(8, -3, -1, "block/soil")), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(10, -3);
  RouteStep walk = Step(MoveKind::Walk, at(3, -3), at(10, -3));
  walk.dug = {at(8, -3), at(8, -2), at(8, -1)};
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1)),
                 Step(MoveKind::Swim, at(2, -1), at(3, -1)), Step(MoveKind::Swim, at(3, -1), at(3, -2)),
                 Step(MoveKind::Swim, at(3, -2), at(3, -3)), walk};
  const PlayResult result = play(route, at(10, -3));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A fall claimed to land two rows over a pit's floor comes down on the
// floor, beside a soil wall the route's next walk digs through; the walk
// after it starts beyond the wall. Taken up again where the feet stand, the
// play goes on with the walk that digs: the wall walk's landing, a column
// off, is no place to skip to while its wall stands (the walk beyond it
// walked into the wall).
TEST_F(Autoplay, ALandingMissedIsTakenUpAgainWhereNoDiggingIsLeftBehind) {
  enter(Join(Box(2, 2, -3, -1, nullptr), Box(4, 6, -3, -1, nullptr)), {});
  if (HasFatalFailure()) return;
  Route route;
  route.start = at(0, 0);
  route.end = at(5, -3);
  RouteStep wall = Step(MoveKind::Walk, at(2, -3), at(3, -3));
  wall.dug = {at(3, -3), at(3, -2), at(3, -1)};
  route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), Step(MoveKind::Fall, at(1, 0), at(2, -1)),
                 Step(MoveKind::Fall, at(2, -1), at(2, -3)), wall, Step(MoveKind::Walk, at(3, -3), at(5, -3))};
  const PlayResult result = play(route, at(5, -3));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
}

// A held jump up a rise whose take-off stands two columns on from where
// the walk before it ended, as where a blow knocked the body along its row
// while it dug, under a roof that ends over the take-off: the body walks
// back to the take-off over the flat and jumps. With a pit in the way it is
// not walked over, and the jump from under the roof does not rise.
TEST_F(Autoplay, AMoveTwoColumnsOffItsStartWalksBackToItOverStandingGround) {
  for (const bool pit : {false, true}) {
    SCOPED_TRACE(pit ? "a pit in the way" : "the flat");
    enter(Join(Box(4, 9, 0, 3, "block/granite"), Box(-3, 2, 3, 3, "block/granite"),
               pit ? Box(2, 2, -2, -1, nullptr) : std::vector<Put>{}),
          {});
    if (HasFatalFailure()) return;
    Route route;
    route.start = at(0, 0);
    route.end = at(5, 4);
    RouteStep jump = Step(MoveKind::Jump, at(3, 0), at(4, 4));
    jump.held = true;
    jump.apexRow = at(0, 4).y;
    route.steps = {Step(MoveKind::Walk, at(0, 0), at(1, 0)), jump, Step(MoveKind::Walk, at(4, 4), at(5, 4))};
    const PlayResult result = play(route, at(5, 4));
    EXPECT_EQ(result.reached, !pit) << velmora::autoplay::DescribeResult(result, route);
    if (pit) {
      EXPECT_EQ(result.step, 1) << velmora::autoplay::DescribeResult(result, route);
    }
  }
}

// A walk along the flat with a wild man standing on its way, set on the
// player: the player fights it as a player would (the hotbar's weapon, the
// pointer on it, the left button) and walks on to the goal once it is down.
// Without fighting back, the walk went on with the creature alive at its
// heels. Three wild men in turn, each fought with the Minipick by a player
// who can be hurt: the first costs the player 18 of their 20.
TEST_F(Autoplay, ACreatureSetOnThePlayerOnTheWayIsFoughtAndTheWalkGoesOn) {
  for (const int seed : {100, 101, 102}) {
    SCOPED_TRACE("the wild man's seed " + std::to_string(seed));
    enter({}, {});
    if (HasFatalFailure()) return;
    const EntityID foe = spawnHumanAt(HumanType::PrimalSavageWeak, seed, middle + 5.5, feet() + 0.5);
    ASSERT_NE(foe, InvalidID);
    // Up from its idling, it sees the player and comes at them.
    game->runFrames(5);
    gCore->entitySystem->getEntity(foe).get<AIControl>().wanderIdleTimer = 0.0f;
    const Route route = WalkAlong(*this, 9);
    const PlayResult result = play(route, at(9, 0));
    EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
    const bool standing = gCore->entitySystem->has(foe) && gCore->entitySystem->getEntity(foe).valid() &&
                          gCore->entitySystem->getEntity(foe).get<Health>().health > 0.0f;
    EXPECT_FALSE(standing) << "the wild man is still up";
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

// A first region's band of two set on a player at full health with a first
// sword, fought as a player fights (the autoplayer's walk, the pointer on the
// nearest foe, the left button): the player wins more often than not, and
// no band kills them in fewer blows than the weapon tables promise. Before
// the tables were made for it, two marauders killed a sword-swinging player
// in under three seconds.
TEST_F(Autoplay, AFirstRegionsBandOfTwoIsBeatenWithAFirstSwordMoreOftenThanNot) {
  struct Band {
    const char* name;
    HumanType first;
    HumanType second;
  };
  const Band bands[] = {{"two wild men", HumanType::PrimalSavageWeak, HumanType::PrimalSavageWeak},
                        {"a wild man and a marauder", HumanType::PrimalSavageWeak, HumanType::PrimalSavageMedium},
                        {"two marauders", HumanType::PrimalSavageMedium, HumanType::PrimalSavageMedium},
                        {"a squire and a knight", HumanType::IronKnightWeak, HumanType::IronKnightMedium},
                        {"a knight and a lord", HumanType::IronKnightMedium, HumanType::IronKnightStrong}};
  constexpr int kFights = 5;
  for (const Band& band : bands) {
    int won = 0;
    std::string outcomes;
    for (int seed = 1; seed <= kFights; ++seed) {
      enter({}, {"item/sword", nullptr, 0});
      if (HasFatalFailure()) return;
      RegionScene& scene = game->scene();
      const EntityID player = scene.mEventState.mPlayerEntity;
      std::vector<EntityID> foes;
      for (const HumanType type : {band.first, band.second}) {
        const double x = middle + 6.5 + 1.5 * static_cast<double>(foes.size());
        foes.push_back(spawnHumanAt(type, seed * 10 + static_cast<int>(foes.size()), x, feet() + 0.5));
        ASSERT_NE(foes.back(), InvalidID);
      }
      game->runFrames(5);
      for (const EntityID foe : foes) gCore->entitySystem->getEntity(foe).get<AIControl>().wanderIdleTimer = 0.0f;
      const Route route = WalkAlong(*this, 12);
      play(route, at(12, 0));
      const auto down = [](EntityID foe) {
        return !gCore->entitySystem->has(foe) || !gCore->entitySystem->getEntity(foe).valid() ||
               gCore->entitySystem->getEntity(foe).get<Health>().health <= 0.0f;
      };
      const bool alive = scene.mEventState.mAlive && scene.mEventState.mPlayerEntity == player;
      const bool beaten = std::all_of(foes.begin(), foes.end(), down);
      if (alive && beaten) ++won;
      char line[96];
      const float left = alive ? gCore->entitySystem->getEntity(player).get<Health>().health : 0.0f;
      std::snprintf(line, sizeof line, " [seed %d: %s, %s, health %.1f]", seed, alive ? "alive" : "killed",
                    beaten ? "both down" : "a foe up", left);
      outcomes += line;
      EXPECT_EQ(game->gameErrors(), 0);
    }
    std::printf("%s: %d of %d won%s\n", band.name, won, kFights, outcomes.c_str());
    EXPECT_GT(won * 2, kFights) << band.name << ":" << outcomes;
  }
}

// A climb up a ladder onto a ledge where a wild man stands by the ladder's
// top. Up there the body stands on the ladder's top with its hands on the
// ladder, where no swing goes: it walks on onto the ledge and fights from
// there. Fought from the ladder, the blows never came and the fight began
// again and again until the step ran out of time.
TEST_F(Autoplay, AFoeByALaddersTopIsFoughtFromTheLedgeNotTheLadder) {
  enter(Join(Box(2, 9, 0, 5, "block/granite"), Wall(1, 0, 5, "block/ladder"), Wall(5, 6, 8, "block/granite")), {});
  if (HasFatalFailure()) return;
  const EntityID foe = spawnHumanAt(HumanType::PrimalSavageWeak, 100, middle + 2.5, feet() + 6.5);
  ASSERT_NE(foe, InvalidID);
  // It stands where it is and strikes no blow.
  gCore->entitySystem->getEntity(foe).get<AIControl>().halted = true;
  const Route route = Ladder(*this);
  const PlayResult result = play(route, at(3, 6));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
  EXPECT_FALSE(gCore->entitySystem->has(foe) && gCore->entitySystem->getEntity(foe).get<Health>().health > 0.0f)
      << "the wild man is still up";
  EXPECT_EQ(game->gameErrors(), 0);
}

// A wild man shut in a pocket under the floor beside the player's start,
// three rows down: within a swing, but no blow goes through the soil. It is
// left after a few swings and the walk goes on. Fought for a fight's whole
// time (and again each time it was no longer left), such foes held a step
// until its time ran out.
TEST_F(Autoplay, AFoeNoBlowReachesIsLeftAndTheWalkGoesOn) {
  enter(Join(Box(-1, -1, -3, -1, nullptr), std::vector<Put>{{-1, 0, "block/soil"}}), {"item/sword", nullptr, 0});
  if (HasFatalFailure()) return;
  const EntityID foe = spawnHumanAt(HumanType::PrimalSavageWeak, 100, middle - 0.5, feet() - 3 + 0.5);
  ASSERT_NE(foe, InvalidID);
  gCore->entitySystem->getEntity(foe).get<AIControl>().halted = true;
  game->runFrames(5);
  const Route route = WalkAlong(*this, 9);
  const PlayResult result = play(route, at(9, 0));
  EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
  EXPECT_LT(result.gameSeconds, 12.0) << "the fight held the walk";
  ASSERT_TRUE(gCore->entitySystem->has(foe));
  EXPECT_GT(gCore->entitySystem->getEntity(foe).get<Health>().health, 0.0f) << "a blow went through the soil";
  EXPECT_EQ(game->gameErrors(), 0);
}

// A walk along a forest's ground from the arrival, written as the reach check
// writes one: the cell the feet rest in on each column, a walk where the
// ground steps a row at most, a held jump up a rise of two to four rows, a
// fall off a drop, to the first column the body cannot stand in or get to.
// Played with the forest's creatures, it gives the autoplayer's game seconds
// a wall second (printed, not bound: the machine may be busy). The play may
// stop short where the game stops the body (in this forest, the notch
// between a slope and the block a row above its foot, which no step-up
// takes): the test reads the figure, not the outcome.
Block CellAt(int x, int y) {
  return gCore->world->getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}
// A slope one walks on: the feet stand in its cell.
bool Slope(int x, int y) {
  const Block b = CellAt(x, y);
  return b.type != 0 && IsWalkableSlope(GetBlockInfo(b.type, true), b);
}
bool BodyFits(int x, int y) {
  for (int k = 0; k < 3; ++k) {
    const Block b = CellAt(x, y + k);
    if (b.type == 0 || IsPassableCollision(GetBlockInfo(b.type, true).collision)) continue;
    if (k == 0 && Slope(x, y)) continue;
    return false;
  }
  return true;
}
bool StandsOn(int x, int y) {
  const Block b = CellAt(x, y);
  return b.type != 0 && GetBlockInfo(b.type, true).collision != COLLISION_TYPE_NONE && !Slope(x, y);
}
// The highest rest row of the column from four over the row to twelve under.
std::optional<int> RestRow(int x, int row) {
  for (int y = row + 4; y >= row - 12; --y) {
    if (BodyFits(x, y) && (Slope(x, y) || StandsOn(x, y - 1))) return y;
  }
  return std::nullopt;
}

Route SurfaceWalk(sf::Vector2i start, int side, int columns) {
  Route route;
  route.start = start - sf::Vector2i(kWorldFrame, kWorldFrame);
  sf::Vector2i at = start;
  for (int k = 0; k < columns; ++k) {
    const std::optional<int> row = RestRow(at.x + side, at.y);
    if (!row || !BodyFits(at.x, std::max(*row, at.y))) break;
    const sf::Vector2i next(at.x + side, *row);
    const int rise = next.y - at.y;
    const MoveKind kind = rise > 1 ? MoveKind::Jump : rise < -1 ? MoveKind::Fall : MoveKind::Walk;
    const sf::Vector2i from = at - sf::Vector2i(kWorldFrame, kWorldFrame);
    const sf::Vector2i to = next - sf::Vector2i(kWorldFrame, kWorldFrame);
    if (kind == MoveKind::Walk && !route.steps.empty() && route.steps.back().kind == MoveKind::Walk) {
      route.steps.back().to = to;  // one walk along the ground
    } else {
      RouteStep step = Step(kind, from, to);
      step.held = true;
      route.steps.push_back(step);
    }
    at = next;
  }
  route.end = at - sf::Vector2i(kWorldFrame, kWorldFrame);
  return route;
}

TEST_F(Autoplay, AWalkAlongAForestsGroundGivesTheGameSecondsAWallSecond) {
  CSrand(23);
  game = std::make_unique<TestGame>();
  game->addRegion(RegionType::ForestNew, 5103u, "The Wood");
  game->props.worldTime = 30000.0;
  std::string whyNot;
  ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
  game->runFrames(80);
  ASSERT_FALSE(game->scene().mInCutscene);
  const sf::Vector2<double> p = gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity).position;
  const sf::Vector2i start(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y + 0.02)));
  Route route = SurfaceWalk(start, 1, 60);
  const Route left = SurfaceWalk(start, -1, 60);
  if (left.steps.size() > route.steps.size()) route = left;
  ASSERT_FALSE(route.steps.empty()) << "no ground to walk beside the arrival";
  const auto started = std::chrono::steady_clock::now();
  const PlayResult result = play(route, route.end);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("autoplay in a forest: %zu steps, %d columns, %s; %.1f game seconds in %.3f wall seconds, %.0f game "
              "seconds a wall second\n",
              route.steps.size(), std::abs(route.end.x - route.start.x),
              velmora::autoplay::DescribeResult(result, route).c_str(), result.gameSeconds, wall,
              wall > 0.0 ? result.gameSeconds / wall : 0.0);
  EXPECT_GT(result.gameSeconds, 1.0);
  EXPECT_EQ(game->gameErrors(), 0);
}

// The route's cells are the region map's, as the reach check reads it from
// the finished generator; the live world holds map cell (x, y) at
// (x + kWorldFrame, y + kWorldFrame), and the spawn likewise.
class MapCapture : public GenerationObserver {
 public:
  void generated(WorldGeneratorImpl& generator) override { map = velmora::reach::MapOfGenerator(generator); }
  velmora::reach::RegionMap map;
};

TEST_F(Autoplay, TheLiveWorldHoldsTheRegionMapsCellsOffsetByTheGeneratorsFrame) {
  CSrand(17);
  game = std::make_unique<TestGame>();
  Region& region = game->addRegion(RegionType::Test, 1401u, "The Flat");
  region.generator = CreateWorldGenerator(region);
  MapCapture capture;
  region.generator->setObserver(&capture);
  ASSERT_TRUE(game->enterRegion(0));
  region.generator->setObserver(nullptr);
  const velmora::reach::RegionMap& map = capture.map;
  ASSERT_GT(map.width, 0);
  const World& world = *gCore->world;
  int differ = 0;
  int solid = 0;
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const std::uint16_t live =
          world.getBlock(static_cast<std::uint32_t>(x + kWorldFrame), static_cast<std::uint32_t>(y + kWorldFrame)).type;
      if (live != map.at(x, y).block) ++differ;
      if (live != 0) ++solid;
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(solid, map.width * (kFeetRow - 1)) << "the ground is in the compared cells";
  ASSERT_TRUE(map.spawn.has_value());
  EXPECT_EQ(static_cast<int>(world.spawnX), map.spawn->x + kWorldFrame);
  EXPECT_EQ(static_cast<int>(world.spawnY), map.spawn->y + kWorldFrame);
  EXPECT_EQ(map.spawn->y, kFeetRow);
  // The arrival stands the player on the map's feet row.
  const sf::Vector2<double> p = gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity).position;
  game->runFrames(80);
  EXPECT_EQ(static_cast<int>(std::floor(p.y + 0.02)) - kWorldFrame, kFeetRow);
}

// A player killed by a creature stands again out of its reach: "Nearby"
// searches from the place of death outside the box round it, as after giving
// up. Before, the trail put the player back a cell from the squire who had
// killed them, and it killed again within seconds.
TEST_F(Autoplay, APlayerKilledByACreatureRespawnsOutsideTheBoxRoundTheDeath) {
  enter({}, {});
  if (HasFatalFailure()) return;
  RegionScene& scene = game->scene();
  Entity& body = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity);
  body.get<Health>().health = 1.0f;
  const EntityID squire = spawnHumanAt(HumanType::IronKnightWeak, 7, middle + 2.5, feet() + 0.5);
  ASSERT_NE(squire, InvalidID);
  game->runFrames(5);
  gCore->entitySystem->getEntity(squire).get<AIControl>().wanderIdleTimer = 0.0f;
  for (int frame = 0; frame < 60 * 30 && scene.mEventState.mAlive; ++frame) game->frame(1.0f / 60.0f);
  ASSERT_FALSE(scene.mEventState.mAlive) << "the squire never struck";
  EXPECT_TRUE(scene.mAvoidDeathArea);
  const sf::Vector2<double> death = scene.mDeathPosition;
  std::string why;
  ASSERT_TRUE(velmora::autoplay::Respawn(scene, [&] { game->frame(1.0f / 60.0f); }, 1.0f / 60.0f, why)) << why;
  const sf::Vector2<double> back = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity).position;
  EXPECT_TRUE(std::fabs(back.x - death.x) >= 24.0 || std::fabs(back.y - death.y) >= 12.0)
      << "stood again at " << back.x << "," << back.y << ", died at " << death.x << "," << death.y;
}

}  // namespace
}  // namespace tq::test::autoplayed

namespace tq::test::autoplayed {
namespace {

// A player killed in the region comes back as a player brings them back: the
// respawn page's choice taken with Return once the death has played out, and
// a new body standing in the same region with its health whole.
TEST_F(Autoplay, AKilledPlayerTakesTheRespawnPagesChoiceAndStandsAgain) {
  enter({}, {});
  if (HasFatalFailure()) return;
  RegionScene& scene = game->scene();
  const EntityID before = scene.mEventState.mPlayerEntity;
  EvDamageEntity blow;
  blow.entity = before;
  blow.amount = 999.0f;
  scene.stream(blow);
  game->runFrames(2);
  ASSERT_FALSE(scene.mEventState.mAlive);
  std::string why;
  const int region = scene.mRegionIndex;
  ASSERT_TRUE(velmora::autoplay::Respawn(scene, [&] { game->frame(1.0f / 60.0f); }, 1.0f / 60.0f, why)) << why;
  EXPECT_EQ(scene.mRegionIndex, region);
  ASSERT_TRUE(scene.mEventState.mAlive);
  const Health& health = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity).get<Health>();
  EXPECT_GT(health.health, 0.0f);
  EXPECT_EQ(health.health, health.maxHealth);
}

}  // namespace
}  // namespace tq::test::autoplayed

namespace tq::test::autoplayed {
namespace {

// An item of the type put into the player's bag slot, as the kit is given.
EntityID GiveInto(const RegionScene& scene, int slot, EntityID item) {
  Entity& player = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity);
  Item& record = gCore->entitySystem->getEntity(item).get<Item>();
  record.inInventory = true;
  record.owner = player.id;
  player.get<Inventory>().getSlot(slot).item = item;
  return item;
}
EntityID NewItem(const char* type, int count = 1) {
  EntityID item;
  CreateItem(item, GetResourceID(type));
  gCore->entitySystem->getEntity(item).get<Item>().count = count;
  return item;
}
int CountOf(const RegionScene& scene, const char* type) {
  const Inventory& bag = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity).get<Inventory>();
  int count = 0;
  for (int i = 0; i < bag.size; ++i) {
    const EntityID id = bag.slots[i].item;
    if (id == InvalidID || !gCore->entitySystem->has(id)) continue;
    const Item& item = gCore->entitySystem->getEntity(id).get<Item>();
    if (item.itemInfoId == GetResourceID(type)) count += item.count;
  }
  return count;
}

// What a death dropped lies in a stash where the body fell: the player walks
// back to it, empties it and has the tool and the blocks in the hotbar again,
// as the reach check counts them. Before, the way on after a death was looked
// for with the hotbar the death had emptied, and found none.
TEST_F(Autoplay, APlayerBackFromADeathTakesWhatItsStashHoldsIntoTheHotbar) {
  enter({}, {nullptr, nullptr, 0});
  if (HasFatalFailure()) return;
  RegionScene& scene = game->scene();
  WorldObjectInfo record;
  record.kind = WorldObjectType::WorldObject;
  record.type = GetResourceID("wo/stash");
  record.x = middle + 4;
  record.y = feet();
  record.attachX = record.x;
  record.attachY = record.y - 1;
  const EntityID stash = CreateWorldObject(record);
  ASSERT_NE(stash, InvalidID);
  gCore->entitySystem->getEntity(stash).get<Inventory>().isDeathStash = true;
  const EntityID pick = NewItem("item/minipick");
  const EntityID soil = CreateBlockItem(Id("block/soil"), false);
  gCore->entitySystem->getEntity(soil).get<Item>().count = 10;
  int index = 0;
  for (const EntityID item : {pick, soil}) {
    EvSetItem set;
    set.entity = stash;
    set.itemId = item;
    set.index = index++;
    scene.stream(set, 0);
  }
  game->runFrames(5);

  const std::optional<velmora::autoplay::LostItems> lost =
      velmora::autoplay::DeathStash(scene, {kWorldFrame, kWorldFrame});
  ASSERT_TRUE(lost.has_value());
  EXPECT_EQ(lost->stacks, 2);
  EXPECT_EQ(lost->stash.x, record.x - kWorldFrame);
  EXPECT_EQ(lost->hotbar, (std::vector<std::string>{"item/minipick", "block:" + GetBlockInfo(Id("block/soil"), true).name}));
  PlayOptions options;
  options.use = lost->stash;
  options.hotbar = lost->hotbar;
  const Route route = WalkAlong(*this, 3);
  const PlayResult result = play(route, {lost->stash.x, lost->stash.y}, options);
  EXPECT_TRUE(result.done) << velmora::autoplay::DescribeResult(result, route);
  const Inventory& bag = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity).get<Inventory>();
  const auto inHotbar = [&](EntityID item) {
    for (int slot = 0; slot < bag.hotbarSize; ++slot) {
      if (bag.slots[slot].item == item) return true;
    }
    return false;
  };
  EXPECT_TRUE(inHotbar(pick)) << "the minipick";
  EXPECT_TRUE(inHotbar(soil)) << "the soil";
  EXPECT_FALSE(velmora::autoplay::DeathStash(scene, {kWorldFrame, kWorldFrame}).has_value());
  EXPECT_EQ(game->gameErrors(), 0);
}

// A hurt player eats as a careful one does, with the use-food key, each meal
// while what it heals fits into the health lost; the game fills the quick
// slot again from the bag's food. From 12 of 20: the cooked leg (3), then
// two of the bag's three fruits (2 each); the third would heal past the
// whole. With nothing to eat fitting, nothing is eaten.
TEST_F(Autoplay, AHurtPlayerEatsWhileTheMealFitsIntoTheHealthLost) {
  struct Case {
    float health;
    float healed;
    int legs;
    int fruits;
  };
  for (const Case& c : {Case{12.0f, 19.0f, 0, 1}, Case{18.0f, 18.0f, 1, 3}}) {
    SCOPED_TRACE("from health " + std::to_string(c.health));
    enter({}, {nullptr, nullptr, 0});
    if (HasFatalFailure()) return;
    RegionScene& scene = game->scene();
    Entity& player = gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity);
    Inventory& bag = player.get<Inventory>();
    for (int slot = bag.hotbarSize; slot < bag.size; ++slot) {
      const EntityID item = bag.slots[slot].item;
      if (item == InvalidID || (slot >= bag.pickupSlots && slot != bag.quickbarSlot)) continue;
      gCore->entitySystem->removeEntity(item, 1);
      bag.slots[slot].item = InvalidID;
    }
    GiveInto(scene, bag.quickbarSlot, NewItem("item/grot_leg_cooked"));
    GiveInto(scene, 10, NewItem("item/fruit_red", 3));
    Health& health = player.get<Health>();
    ASSERT_EQ(health.maxHealth, 20.0f);
    health.health = c.health;
    game->runFrames(5);
    const Route route = WalkAlong(*this, 2);
    const PlayResult result = play(route, at(2, 0));
    EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
    EXPECT_NEAR(gCore->entitySystem->getEntity(scene.mEventState.mPlayerEntity).get<Health>().health, c.healed, 0.01f);
    EXPECT_EQ(CountOf(scene, "item/grot_leg_cooked"), c.legs);
    EXPECT_EQ(CountOf(scene, "item/fruit_red"), c.fruits);
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

}  // namespace
}  // namespace tq::test::autoplayed

namespace tq::test::autoplayed {
namespace {

// A town guard (sword or spear, round wooden shield, hard leather, a
// helmet) set on a player with the kit's Hammer in the flat: fought as a
// player fights (the hotbar's weapon, steps back while the guard recovers
// from a blow, stands while it comes on), the guard falls within the one
// life and the walk goes on to its end.
TEST_F(Autoplay, ATownGuardIsBeatenWithTheKitsHammer) {
  for (const int seed : {1, 2}) {
    enter({}, {"item/hammer", nullptr, 0});
    if (HasFatalFailure()) return;
    RegionScene& scene = game->scene();
    const EntityID player = scene.mEventState.mPlayerEntity;
    const EntityID guard = spawnHumanAt(HumanType::TownGuard, seed, middle + 6.5, feet() + 0.5);
    ASSERT_NE(guard, InvalidID);
    game->runFrames(5);
    AIControl& ai = gCore->entitySystem->getEntity(guard).get<AIControl>();
    ai.friendly = false;
    ai.wanderIdleTimer = 0.0f;
    const ItemInfo* held = GetHumanoidWieldedItemInfo(guard);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", the guard's " + (held != nullptr ? held->name : "?"));
    const Route route = WalkAlong(*this, 12);
    const PlayResult result = play(route, at(12, 0));
    EXPECT_TRUE(result.reached) << velmora::autoplay::DescribeResult(result, route);
    EXPECT_TRUE(scene.mEventState.mAlive && scene.mEventState.mPlayerEntity == player) << "the player was killed";
    EXPECT_FALSE(gCore->entitySystem->has(guard) && gCore->entitySystem->getEntity(guard).get<Health>().health > 0.0f)
        << "the guard is still up";
    EXPECT_EQ(game->gameErrors(), 0);
  }
}

}  // namespace
}  // namespace tq::test::autoplayed
