// The reach check on small maps with a block table of their own: a pocket
// ringed by ore that the kit does not open and a Minipick does, a ladder that
// ends too far below its ledge and one that hangs too far above the floor,
// jumps at the player's height and span and one cell past them, blocks
// placed to climb a shaft and cross a pit and never into the body; the
// sweep's near-side check of locked doors and its table of tool sets; and
// the win check over a small planned game.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "reach.h"
#include "reachsweep.h"
#include "winsweep.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/controllers/aipath.h"
#include "tq/physics/physicsblocks.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/world/blockinfo.h"
#include "tq/world/world.h"

namespace {

// A solid world object's box in map cells: left, bottom, right, top.
velmora::reach::ObjectBox SolidBox(const char* name, double left, double bottom, double right, double top) {
  velmora::reach::ObjectBox box;
  box.name = name;
  box.solid = true;
  box.left = left;
  box.bottom = bottom;
  box.right = right;
  box.top = top;
  return box;
}

using velmora::reach::ArrivalReach;
using velmora::reach::Goal;
using velmora::reach::GoalKind;
using velmora::reach::RegionMap;
using velmora::reach::ToolSet;

// The fixture's block types by id; the web has the game's cobweb id.
enum : std::uint16_t {
  kAir,
  kDirt,
  kOre,
  kBedrock,
  kLadder,
  kPlank,
  kMoss,
  kWeb = tq::kCobwebBlockId,
  kSlopedBedrock,
  kCount
};

// A block table: dirt digs at level 0, the ore needs ORE 1, bedrock never
// breaks, the ladder is climbed, the plank is a platform, hanging moss has no
// collision, the web needs NET 1 (no fixture tool breaks it).
std::vector<tq::BlockInfo> FixtureBlocks() {
  std::vector<tq::BlockInfo> blocks(kCount);
  blocks[kAir].name = "Air";
  auto solid = [&](std::uint16_t id, const char* name, tq::MiningType type, int level, bool destroy) {
    blocks[id].id = id;
    blocks[id].name = name;
    blocks[id].collision = tq::COLLISION_TYPE_FULL;
    blocks[id].damageType = type;
    blocks[id].miningLevel = level;
    blocks[id].canDestroy = destroy;
  };
  solid(kDirt, "Dirt", tq::MiningType::Dig, 0, true);
  solid(kOre, "Iron ore", tq::MiningType::Ore, 1, true);
  solid(kBedrock, "Bedrock", tq::MiningType::Ore, 9, false);
  blocks[kLadder].id = kLadder;
  blocks[kLadder].name = "Ladder";
  blocks[kLadder].collision = tq::COLLISION_TYPE_LADDER;
  blocks[kPlank].id = kPlank;
  blocks[kPlank].name = "Plank";
  blocks[kPlank].collision = tq::COLLISION_TYPE_PLATFORM;
  blocks[kMoss].id = kMoss;
  blocks[kMoss].name = "Hanging moss";
  blocks[kMoss].collision = tq::COLLISION_TYPE_NONE;
  blocks[kMoss].canDestroy = true;
  blocks[kWeb].id = kWeb;
  blocks[kWeb].name = "Cobweb";
  blocks[kWeb].collision = tq::COLLISION_TYPE_NONE;
  blocks[kWeb].damageType = tq::MiningType::Net;
  blocks[kWeb].miningLevel = 1;
  blocks[kWeb].canDestroy = true;
  solid(kSlopedBedrock, "Sloped bedrock", tq::MiningType::Ore, 9, false);
  blocks[kSlopedBedrock].geometry = tq::GEOMETRY_TYPE_SLOPED;
  blocks[kSlopedBedrock].isFlippableHorizontally = true;
  return blocks;
}

// A map of one block, with rectangles painted over it.
struct MapBuilder {
  RegionMap map;
  MapBuilder(int width, int height, std::uint16_t fill) {
    map.width = width;
    map.height = height;
    map.cells.assign(static_cast<std::size_t>(width) * height, velmora::reach::Cell{fill});
  }
  // Cells x0..x1, y0..y1 inclusive.
  MapBuilder& paint(int x0, int y0, int x1, int y1, std::uint16_t block) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) map.at(x, y).block = block;
    }
    return *this;
  }
  MapBuilder& door(int x, int y, int index) {
    Goal goal;
    goal.kind = GoalKind::Door;
    goal.name = "wo/door_fixture";
    goal.x = x;
    goal.y = y;
    goal.door = index;
    map.goals.push_back(goal);
    return *this;
  }
};

class ReachTest : public tq::test::CoreTest {
 protected:
  void SetUp() override {
    start().loadSystems();
    tq::ItemInfo digstick;
    digstick.type = tq::ItemType::Melee;
    digstick.melee.miningType = tq::MiningType::Dig;
    digstick.melee.miningLevel[static_cast<int>(tq::MiningType::Dig)] = 1;
    infos[tq::GetResourceID("item/fixture_digstick")] = digstick;
    tq::ItemInfo pick;
    pick.type = tq::ItemType::Melee;
    pick.melee.miningType = tq::MiningType::Ore;
    pick.melee.miningLevel[static_cast<int>(tq::MiningType::Ore)] = 1;
    infos[tq::GetResourceID("item/fixture_minipick")] = pick;
    tq::ItemInfo net;
    net.type = tq::ItemType::Melee;
    net.melee.miningType = tq::MiningType::Net;
    net.melee.miningLevel[static_cast<int>(tq::MiningType::Net)] = 1;
    infos[tq::GetResourceID("item/fixture_net")] = net;
    tq::SetItemInfoLookupForTests([this](tq::ResourceID id) -> const tq::ItemInfo* {
      const auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    lookup = [this](std::uint16_t id) -> const tq::BlockInfo& { return blocks[id < kCount ? id : 0]; };
    kit = velmora::reach::JudgeTools("kit", {"item/fixture_digstick"}, kCount, lookup);
    minipick = velmora::reach::JudgeTools("minipick", {"item/fixture_digstick", "item/fixture_minipick"}, kCount,
                                          lookup);
    withNet = velmora::reach::JudgeTools("net", {"item/fixture_digstick", "item/fixture_net"}, kCount, lookup);
  }
  void TearDown() override {
    tq::SetItemInfoLookupForTests(nullptr);
    tq::CoreSystem::shutdown();
  }

  ArrivalReach from(const RegionMap& map, sf::Vector2i start, const ToolSet& tools, int carried = 0) const {
    velmora::reach::Movement movement = velmora::reach::PlayerMovement();
    movement.carried = carried;
    return velmora::reach::CheckFrom(map, start, tools, lookup, movement);
  }

  std::map<tq::ResourceID, tq::ItemInfo> infos;
  std::vector<tq::BlockInfo> blocks = FixtureBlocks();
  velmora::reach::BlockLookup lookup;
  ToolSet kit;
  ToolSet minipick;
  ToolSet withNet;
};

TEST_F(ReachTest, ToolsBreakByTheMiningRule) {
  // The bare hand digs level 0; the Minipick adds the ore; bedrock never.
  EXPECT_TRUE(kit.breaksBlock(kDirt));
  EXPECT_FALSE(kit.breaksBlock(kOre));
  EXPECT_FALSE(kit.breaksBlock(kBedrock));
  EXPECT_TRUE(minipick.breaksBlock(kOre));
  EXPECT_FALSE(minipick.breaksBlock(kBedrock));
}

TEST_F(ReachTest, PocketRingedByOreIsShutWithTheKitAndOpenWithAMinipick) {
  // A pocket on the bedrock floor, ringed two cells thick by ore, then dirt
  // up to the open air where the other door stands.
  MapBuilder built(40, 30, kAir);
  built.paint(0, 0, 39, 1, kBedrock)
      .paint(5, 2, 19, 12, kDirt)
      .paint(7, 2, 17, 9, kOre)
      .paint(9, 2, 15, 7, kAir)
      .door(11, 2, 0)
      .door(30, 2, 1);
  const RegionMap& map = built.map;

  const ArrivalReach shut = from(map, {12, 2}, kit);
  EXPECT_EQ(shut.doorsTotal, 2);
  EXPECT_EQ(shut.doorsReached, 1);
  EXPECT_FALSE(shut.goals[1].reached);
  EXPECT_EQ(shut.goals[1].shutBy, "block Iron ore needs ORE 1");

  const ArrivalReach open = from(map, {12, 2}, minipick);
  EXPECT_TRUE(open.allDoors());

  // Walled in by what nothing breaks, no jump or tool helps.
  MapBuilder sealed(40, 30, kAir);
  sealed.paint(0, 0, 39, 1, kBedrock).paint(7, 2, 17, 9, kBedrock).paint(9, 2, 15, 7, kAir);
  sealed.door(11, 2, 0).door(30, 2, 1);
  EXPECT_EQ(from(sealed.map, {12, 2}, minipick).goals[1].shutBy, "no way");
}

// A bedrock shaft with a ladder up to row 10 and, to its right, a passage
// whose floor lies `gap` cells above the ladder's top.
// A moonstone is found by touch: the body must reach into its sensor (a
// column either side of the stone's, from three rows under it), not only
// stand within a use's reach. A stone in a one-cell shrine of ore is not
// found from beside the shrine's wall with tools that leave the wall
// standing.
TEST_F(ReachTest, AMoonstoneIsReachedOnlyWhereTheBodyTouchesIt) {
  MapBuilder built(40, 30, kAir);
  built.paint(0, 0, 39, 1, kBedrock).paint(19, 2, 21, 5, kOre).paint(20, 2, 20, 4, kAir);
  Goal stone;
  stone.kind = GoalKind::Moonstone;
  stone.name = "wo/moonstone_fixture";
  stone.x = 20;
  stone.y = 3;
  built.map.goals.push_back(stone);
  built.door(5, 2, 0);
  const RegionMap& map = built.map;

  const ArrivalReach shut = from(map, {5, 2}, kit);
  EXPECT_FALSE(shut.goals[0].reached) << "found through the shrine's wall";
  const ArrivalReach open = from(map, {5, 2}, minipick);
  ASSERT_TRUE(open.goals[0].reached);
  ASSERT_TRUE(open.goals[0].route);
  const sf::Vector2i end = open.goals[0].route->end;
  EXPECT_LE(std::abs(end.x - 20), 1);
  EXPECT_TRUE(end.y >= 0 && end.y <= 3) << end.y;
}

// A chest is opened only with the feet on the ground (a placed block's top
// among it) and a clear line from the eyes to it: not from a ladder beside
// its ledge, and not from under the block it stands on; a door opens from
// the ladder too.
TEST_F(ReachTest, AGoalIsUsedOnlyWhereTheGameLetsAPlayerUseIt) {
  // A bedrock room; a ladder up the wall beside a ledge of bedrock two
  // cells wide whose top holds the goal, under a ceiling too low to stand
  // on the ledge.
  const auto room = [](GoalKind kind) {
    MapBuilder built(30, 20, kBedrock);
    built.paint(1, 2, 28, 12, kAir).paint(10, 2, 10, 9, kLadder).paint(11, 2, 12, 6, kBedrock);
    built.paint(11, 9, 28, 12, kBedrock);
    Goal goal;
    goal.kind = kind;
    goal.name = "wo/fixture";
    goal.x = 11;
    goal.y = 7;
    built.map.goals.push_back(goal);
    return built.map;
  };
  const ArrivalReach chest = from(room(GoalKind::KeyChest), {4, 2}, kit);
  EXPECT_FALSE(chest.goals[0].reached) << "opened from the ladder";
  // Placed blocks build a pillar beside the ladder to stand on.
  const ArrivalReach built = from(room(GoalKind::KeyChest), {4, 2}, kit, 8);
  EXPECT_TRUE(built.goals[0].reached) << "not from a pillar of placed blocks";
  const ArrivalReach door = from(room(GoalKind::Door), {4, 2}, kit);
  EXPECT_TRUE(door.goals[0].reached) << "a door is used from the ladder";
}

RegionMap LadderShaft(int gap) {
  const int floor = 11 + gap;  // the passage's standing row
  MapBuilder built(30, 40, kBedrock);
  built.paint(8, 2, 11, 30, kAir).paint(10, 2, 10, 10, kLadder).paint(12, floor, 25, floor + 3, kAir);
  built.door(8, 2, 0).door(22, floor, 1);
  return built.map;
}

TEST_F(ReachTest, ALadderEndingFiveCellsBelowItsLedgeIsAGapNoJumpCrosses) {
  // Up the ladder, onto its top, and a jump of four rows onto the ledge.
  const ArrivalReach four = from(LadderShaft(4), {8, 2}, kit);
  EXPECT_TRUE(four.goals[1].reached);
  const ArrivalReach five = from(LadderShaft(5), {8, 2}, kit);
  EXPECT_FALSE(five.goals[1].reached);
  // Met on the ladder's top.
  EXPECT_EQ(five.goals[1].shutBy, "1 placed block: a rise of 5 cells (a jump rises 4), from 10,11");
  EXPECT_FALSE(from(LadderShaft(5), {8, 2}, minipick).goals[1].reached);
}

// A bedrock hall with a ladder whose foot hangs `gap` cells above its floor,
// up through the ceiling to the floor above.
RegionMap HangingLadder(int gap) {
  MapBuilder built(30, 40, kBedrock);
  built.paint(2, 2, 20, 12, kAir).paint(2, 18, 20, 22, kAir).paint(10, 2 + gap, 10, 17, kLadder);
  built.door(4, 2, 0).door(16, 18, 1);
  return built.map;
}

TEST_F(ReachTest, ALadderHangingFiveCellsAboveTheFloorIsNotTaken) {
  // Up pressed under a ladder takes one that starts just above the head; a
  // jump does not grab one in mid-air.
  EXPECT_TRUE(from(HangingLadder(3), {4, 2}, kit).goals[1].reached);
  const ArrivalReach five = from(HangingLadder(5), {4, 2}, minipick);
  EXPECT_FALSE(five.goals[1].reached);
  EXPECT_EQ(five.goals[1].shutBy,
            "2 placed blocks: a ladder starting 5 cells above the floor (one 3 up is reached), from 10,2");
}

TEST_F(ReachTest, NothingIsDugFromALadder) {
  // The game mines only with the feet on the ground: a block of dirt in a
  // ladder's shaft through the ceiling stops the climb, though the kit digs
  // dirt (the check used to dig it from the ladder).
  EXPECT_TRUE(from(HangingLadder(0), {4, 2}, kit).goals[1].reached);
  RegionMap plugged = HangingLadder(0);
  plugged.at(10, 15).block = kDirt;
  EXPECT_FALSE(from(plugged, {4, 2}, kit).goals[1].reached);
  // Standing on the hall's floor, the player digs a plug over the head and
  // climbs through.
  plugged.at(10, 15).block = kLadder;
  plugged.at(10, 5).block = kDirt;
  EXPECT_TRUE(from(plugged, {4, 2}, kit).goals[1].reached);
}

TEST_F(ReachTest, NothingIsDugAfloat) {
  // A pool against a wall with a plug of dirt in it, the goal beyond. The
  // body stands on the pool's floor and digs a plug at the floor's level;
  // one higher up it would dig only afloat, which the game refuses.
  for (const int plug : {2, 8}) {
    MapBuilder built(40, 30, kBedrock);
    built.paint(2, 2, 14, 20, kAir).paint(16, 2, 30, 12, kAir).paint(15, plug, 15, plug + 2, kDirt).door(25, 2, 0);
    for (int x = 2; x <= 14; ++x) {
      for (int y = 2; y <= 12; ++y) built.map.at(x, y).swim = true;
    }
    EXPECT_EQ(from(built.map, {8, 2}, kit).goals[0].reached, plug == 2) << "plug at row " << plug;
  }
}

TEST_F(ReachTest, NoFallDownAColumnBetweenLipsOnBothSides) {
  // A shelf whose left end overhangs a column, and a lone block a row lower
  // on the column's far side: the physics' lip of each reaches into the
  // column, one from each side, and no body comes down clear of both. With
  // the lone block gone the fall down the column is taken.
  const auto routeText = [&](bool lowBlock) {
    MapBuilder built(30, 30, kBedrock);
    built.paint(2, 2, 20, 20, kAir).paint(11, 8, 20, 8, kBedrock).door(10, 2, 0);
    if (lowBlock) built.paint(9, 7, 9, 7, kBedrock);
    const ArrivalReach reach = from(built.map, {14, 9}, kit);
    return reach.goals[0].route ? velmora::reach::DescribeRoute(*reach.goals[0].route) : std::string("none");
  };
  EXPECT_NE(routeText(false).find("fall 11,9 -> 10,2"), std::string::npos) << routeText(false);
  EXPECT_EQ(routeText(true).find("fall 11,9 -> 10,2"), std::string::npos) << routeText(true);
}

TEST_F(ReachTest, ABodyHeldOnALipGoesOnFromItAsFromTheGround) {
  // A ledge whose lip reaches into the column beside it, a row over the
  // floor's two rows of air: a body standing on the lip has its feet in a
  // cell the grid has as air. From there it walks onto the ledge, jumps up
  // onto the shelf over it, or drops off to the floor; a body in thin air
  // with no lip beside it goes nowhere.
  MapBuilder built(40, 30, kAir);
  built.paint(0, 0, 39, 1, kBedrock).paint(11, 2, 20, 5, kBedrock).paint(14, 9, 20, 9, kBedrock);
  built.door(18, 6, 0).door(4, 2, 1).door(16, 10, 2);
  const ArrivalReach lip = from(built.map, {10, 6}, kit);
  for (std::size_t goal = 0; goal < 3; ++goal) {
    EXPECT_TRUE(lip.goals[goal].reached) << "door " << goal;
  }
  ASSERT_TRUE(lip.goals[1].route);
  EXPECT_EQ(velmora::reach::DescribeRoute(*lip.goals[1].route).rfind("fall 10,6 -> ", 0), 0u)
      << velmora::reach::DescribeRoute(*lip.goals[1].route);
  const ArrivalReach air = from(built.map, {5, 8}, kit);
  EXPECT_EQ(air.doorsReached, 0);
}

TEST_F(ReachTest, ABodyHeldBesideWhereTheGridHasAirUnderItGoesOn) {
  // Two more holds of a body standing in a cell over air: the lip of a
  // ladder's top under a crate's box (the box is no block: the lip stays),
  // and the round feet hung on a block's corner a hair under its top (the
  // feet's cell is the one beside the block). From each the door along the
  // floor is reached; from the same cells with nothing beside, none is.
  const velmora::reach::ObjectBox crate = SolidBox("wo/crate_fixture", 11.0, 6.0, 13.0, 7.0);
  for (const bool held : {true, false}) {
    MapBuilder ladder(40, 30, kAir);
    ladder.paint(0, 0, 39, 1, kBedrock).door(30, 2, 0);
    if (held) ladder.paint(11, 2, 11, 5, kLadder).map.objects.push_back(crate);
    EXPECT_EQ(from(ladder.map, {10, 6}, kit).goals[0].reached, held) << "ladder " << held;
    MapBuilder corner(40, 30, kAir);
    corner.paint(0, 0, 39, 1, kBedrock).door(30, 2, 0);
    if (held) corner.paint(11, 2, 11, 5, kBedrock);
    EXPECT_EQ(from(corner.map, {10, 5}, kit).goals[0].reached, held) << "corner " << held;
  }
}

TEST_F(ReachTest, AHeldJumpBesideALipRisesLess) {
  // A four-row step across a one-cell pit, two columns off the foot of a
  // lone block. The block's lip reaches into the take-off's column a row
  // over the feet: the feet meet it on the way up, the body counts as on the
  // ground and the held jump's boost ends, so the step is out of reach (a
  // ceiling over the block keeps every other take-off down, and from the pit
  // the step is five rows up). With the block gone the jump is taken.
  for (const bool block : {false, true}) {
    MapBuilder built(40, 30, kAir);
    built.paint(0, 0, 39, 1, kBedrock).paint(20, 1, 20, 1, kAir).paint(21, 2, 39, 5, kBedrock);
    built.paint(10, 6, 18, 6, kBedrock).door(30, 6, 1);
    if (block) built.paint(18, 2, 18, 2, kBedrock);
    const ArrivalReach reach = from(built.map, {5, 2}, kit);
    EXPECT_EQ(reach.goals[0].reached, !block)
        << (block ? "with" : "without") << " the block: "
        << (reach.goals[0].route ? velmora::reach::DescribeRoute(*reach.goals[0].route) : std::string("no route"));
  }
}

TEST_F(ReachTest, AHeldJumpBesideAPlatformInTheFeetsRowRisesLess) {
  // A wall four rows high beside the foot of an open column, a low ceiling
  // over the floor before it. A plank or a ladder's top in the feet's row
  // beside the take-off reaches a tenth of a cell into its column: the side
  // feet meet it half a row up and the boost ends, so the wall is out of
  // reach (the take-off's column holds no lip: the plank fills the cell a
  // lip needs empty). With nothing there the jump is taken.
  for (const std::uint16_t beside : {kAir, kPlank, kLadder}) {
    MapBuilder built(40, 30, kAir);
    built.paint(0, 0, 39, 1, kBedrock).paint(10, 5, 18, 8, kBedrock).paint(20, 2, 39, 5, kBedrock);
    built.paint(18, 2, 18, 2, beside).door(30, 6, 1);
    const ArrivalReach reach = from(built.map, {12, 2}, kit);
    EXPECT_EQ(reach.goals[0].reached, beside == kAir)
        << "beside: " << beside << ": "
        << (reach.goals[0].route ? velmora::reach::DescribeRoute(*reach.goals[0].route) : std::string("no route"));
  }
}

// Whether a step of the route (a walk, when asked) moves from one feet cell
// to the other, a long walk's cells between included.
bool RouteMoves(const velmora::reach::Route& route, sf::Vector2i from, sf::Vector2i to, bool walks = false) {
  for (const velmora::reach::RouteStep& step : route.steps) {
    if (walks && step.kind != velmora::reach::MoveKind::Walk) continue;
    const std::vector<sf::Vector2i> cells = step.feetCells();
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
      if (cells[i] == from && cells[i + 1] == to) return true;
    }
  }
  return false;
}

TEST_F(ReachTest, AWalkTakesALadderBesideItOnlyWhereTheBodyGetsNearEnoughToTouchIt) {
  // A notch: the floor slopes down into the foot of a block that carries a
  // slope rising the other way, two rows of wall in all, with a ladder over
  // them. From the notch the body cannot lean into the ladder's column, so
  // no walk takes it up beside the ladder there (a jump does); with the
  // wall a single block high it steps up beside the ladder.
  const auto route = [&](bool notch) {
    MapBuilder built(30, 30, kAir);
    built.paint(0, 0, 29, 1, kBedrock).paint(0, 2, 13, 2, kBedrock).paint(15, 2, 15, 2, kBedrock);
    built.paint(15, 4, 15, 9, kLadder).paint(16, 9, 25, 9, kBedrock).door(20, 10, 0);
    if (notch) {
      built.paint(14, 2, 14, 2, kSlopedBedrock).paint(15, 3, 15, 3, kSlopedBedrock);
      built.map.at(14, 2).flipH = built.map.at(15, 3).flipH = true;  // both rise to the left
    }
    const ArrivalReach reach = from(built.map, {5, 3}, kit);
    EXPECT_TRUE(reach.goals[0].reached);
    return reach.goals[0].route.value_or(velmora::reach::Route{});
  };
  const velmora::reach::Route notched = route(true);
  EXPECT_FALSE(RouteMoves(notched, {14, 3}, {15, 4}, true) || RouteMoves(notched, {14, 2}, {15, 3}, true))
      << velmora::reach::DescribeRoute(notched);
  EXPECT_TRUE(RouteMoves(route(false), {14, 2}, {15, 3}, true)) << velmora::reach::DescribeRoute(route(false));
}

TEST_F(ReachTest, AJumpComingDownOntoAPlatformLandsOnIt) {
  // A jump off a ledge over a plank: the feet come down onto the plank's top
  // on the way, and the game's platform holds them there, so no jump's arc
  // passes down through it to the floor beyond.
  const auto route = [&](bool plank) {
    MapBuilder built(40, 30, kAir);
    built.paint(0, 0, 39, 9, kBedrock).paint(10, 2, 15, 9, kAir).paint(0, 10, 9, 12, kBedrock).door(30, 10, 0);
    if (plank) built.paint(14, 10, 15, 10, kPlank);
    const ArrivalReach reach = from(built.map, {5, 13}, kit);
    EXPECT_TRUE(reach.goals[0].reached);
    return reach.goals[0].route.value_or(velmora::reach::Route{});
  };
  EXPECT_TRUE(RouteMoves(route(false), {9, 13}, {16, 10})) << velmora::reach::DescribeRoute(route(false));
  const velmora::reach::Route overPlank = route(true);
  EXPECT_FALSE(RouteMoves(overPlank, {9, 13}, {16, 10})) << velmora::reach::DescribeRoute(overPlank);
}

TEST_F(ReachTest, ARefusedMoveIsNotTakenAgain) {
  // A play found the game does not make a move: the check goes another way
  // (over the cell with a jump), and with every way past refused, none.
  MapBuilder built(30, 30, kAir);
  built.paint(0, 0, 29, 1, kBedrock).paint(0, 6, 29, 29, kBedrock).door(20, 2, 0);
  velmora::reach::Movement movement = velmora::reach::PlayerMovement();
  const auto reach = [&] { return velmora::reach::CheckFrom(built.map, {5, 2}, kit, lookup, movement); };
  ASSERT_TRUE(reach().goals[0].route);
  EXPECT_TRUE(RouteMoves(*reach().goals[0].route, {14, 2}, {15, 2}));
  movement.refusedMoves = {{{14, 2}, {15, 2}}};
  const ArrivalReach around = reach();
  ASSERT_TRUE(around.goals[0].route);
  EXPECT_FALSE(RouteMoves(*around.goals[0].route, {14, 2}, {15, 2}))
      << velmora::reach::DescribeRoute(*around.goals[0].route);
}

TEST_F(ReachTest, NoBodyStandsOnABlockItsWayDugLongBefore) {
  // A lower corridor walled by a dirt plug whose top is the floor of a dip
  // in the upper corridor; the lower one leads to a ladder up to the upper
  // one, whose far end has the goal. The way digs the plug, goes on twenty
  // cells, climbs and comes back along the upper corridor: the dip's floor
  // is gone, so the body jumps the dip instead of coming down into it (the
  // check forgot the dig a few moves on and stood it there).
  MapBuilder built(32, 14, kBedrock);
  built.paint(2, 2, 29, 4, kAir)
      .paint(8, 2, 8, 4, kDirt)
      .paint(2, 7, 29, 10, kAir)
      .paint(8, 5, 8, 6, kAir)
      .paint(29, 5, 29, 6, kAir)
      .paint(29, 2, 29, 7, kLadder)
      .door(3, 7, 0);
  const ArrivalReach reach = from(built.map, {3, 2}, kit);
  ASSERT_TRUE(reach.goals[0].route) << reach.goals[0].shutBy;
  const velmora::reach::Route& route = *reach.goals[0].route;
  EXPECT_TRUE(RouteMoves(route, {9, 2}, {10, 2})) << velmora::reach::DescribeRoute(route);
  EXPECT_FALSE(RouteMoves(route, {9, 7}, {8, 5})) << velmora::reach::DescribeRoute(route);
}

TEST_F(ReachTest, JumpsReachThePlayersHeightAndSpanAndNotOneCellMore) {
  const velmora::reach::Movement movement = velmora::reach::PlayerMovement();
  ASSERT_EQ(movement.jumpRise, 4);
  ASSERT_EQ(movement.jumpReach, 7);
  struct Case {
    int rise;  // rows from the floor up to the ledge's top
    bool reached;
    const char* shutBy;
  };
  // With no blocks carried; the one that would climb or span it is named.
  for (const Case& c :
       {Case{4, true, ""}, Case{5, false, "1 placed block: a rise of 5 cells (a jump rises 4), from 19,2"}}) {
    // A floor of bedrock and, from column 20 on, a bedrock step.
    MapBuilder built(40, 30, kAir);
    built.paint(0, 0, 39, 1, kBedrock).paint(20, 2, 39, 1 + c.rise, kBedrock).door(30, 2 + c.rise, 1);
    const ArrivalReach reach = from(built.map, {5, 2}, kit);
    EXPECT_EQ(reach.goals[0].reached, c.reached) << "rise " << c.rise;
    EXPECT_EQ(reach.goals[0].shutBy, c.shutBy) << "rise " << c.rise;
  }
  for (const Case& c :
       {Case{7, true, ""}, Case{8, false, "1 placed block: a span of 8 cells (a jump spans 7), from 19,81"}}) {
    // Two bedrock floors across a pit whose fall takes all the health; the
    // jump from the last cell of one lands c.rise columns on.
    MapBuilder built(60, 100, kAir);
    built.paint(0, 0, 19, 80, kBedrock).paint(20 + c.rise - 1, 0, 59, 80, kBedrock).door(50, 81, 1);
    const ArrivalReach reach = from(built.map, {5, 81}, kit);
    EXPECT_EQ(reach.goals[0].reached, c.reached) << "span " << c.rise;
    EXPECT_EQ(reach.goals[0].shutBy, c.shutBy) << "span " << c.rise;
  }
}

// Afloat (or on a ladder) there is no ground to push the body across at the
// take-off, and up to a landing higher than the take-off the feet come down
// to it sooner: the widest level jump spans no further a row up, and a row
// or two more up takes a column or two off the span.
TEST_F(ReachTest, AJumpFromAfloatUpToAHigherLandingSpansLess) {
  struct Case {
    int span;  // columns from the water to the landing
    int up;    // rows the landing is over the water's top row
    bool reached;
  };
  for (const Case& c : {Case{7, 0, true}, Case{7, 1, false}, Case{6, 2, true}, Case{6, 3, false}, Case{5, 3, true},
                        Case{4, 4, true}}) {
    // A column of water beside a bedrock wall, over a pit whose fall takes
    // all the health, and a bedrock floor across the pit.
    MapBuilder built(60, 100, kAir);
    built.paint(0, 0, 59, 0, kBedrock).paint(0, 0, 18, 99, kBedrock);
    built.paint(19 + c.span, 0, 59, 80 + c.up, kBedrock).door(50, 81 + c.up, 1);
    for (int y = 60; y <= 81; ++y) built.map.at(19, y).swim = true;
    const ArrivalReach reach = from(built.map, {19, 81}, kit);
    EXPECT_EQ(reach.goals[0].reached, c.reached)
        << "span " << c.span << ", " << c.up << " up: "
        << (reach.goals[0].route ? velmora::reach::DescribeRoute(*reach.goals[0].route) : reach.goals[0].shutBy);
  }
}

TEST_F(ReachTest, SwimmingRisesOutOfAPitOfWater) {
  // A pit eight cells deep in a bedrock floor: dry, no jump climbs out; full
  // of water, the body swims up.
  for (const bool water : {false, true}) {
    MapBuilder built(40, 30, kAir);
    built.paint(0, 0, 39, 11, kBedrock).paint(15, 4, 18, 11, kAir).door(30, 12, 1);
    if (water) {
      for (int y = 4; y <= 11; ++y) {
        for (int x = 15; x <= 18; ++x) built.map.at(x, y).swim = true;
      }
    }
    EXPECT_EQ(from(built.map, {16, 4}, kit).goals[0].reached, water);
    // A body the water does not lift sinks back to the pit's floor.
    velmora::reach::Movement sinks = velmora::reach::PlayerMovement();
    sinks.swimsUp = false;
    EXPECT_FALSE(velmora::reach::CheckFrom(built.map, {16, 4}, kit, lookup, sinks).goals[0].reached);
  }
}

TEST_F(ReachTest, LavaIsSwumOutOfButNeverInto) {
  // A pit eight cells deep in a bedrock floor, full of water or of lava: the
  // body swims up out of either, but no way goes down into the lava (it
  // burns), whatever lies at its floor.
  for (const bool lava : {false, true}) {
    SCOPED_TRACE(lava ? "lava" : "water");
    MapBuilder built(40, 30, kAir);
    built.paint(0, 0, 39, 11, kBedrock).paint(15, 4, 18, 11, kAir).door(30, 12, 1).door(16, 4, 2);
    for (int y = 4; y <= 11; ++y) {
      for (int x = 15; x <= 18; ++x) {
        built.map.at(x, y).swim = true;
        built.map.at(x, y).lava = lava;
      }
    }
    EXPECT_TRUE(from(built.map, {16, 4}, kit).goals[0].reached);
    const ArrivalReach down = from(built.map, {5, 12}, kit);
    EXPECT_EQ(down.goals[1].reached, !lava)
        << (down.goals[1].route ? velmora::reach::DescribeRoute(*down.goals[1].route) : down.goals[1].shutBy);
  }
}

TEST_F(ReachTest, NoWayUnderWaterIsLongerThanALungful) {
  // The drowning a player lives through: a hit of 1.1 (a point, as a player
  // takes it) each two seconds, up to the last that leaves some health.
  for (const auto& [health, seconds] : {std::pair{20.0, 36.0}, {2.3, 4.0}, {2.2, 2.0}, {1.3, 2.0}, {1.1, 0.0},
                                        {0.5, 0.0}}) {
    EXPECT_DOUBLE_EQ(velmora::reach::DrowningSecondsLived(health), seconds) << health;
  }
  // A flooded tunnel three rows high, the head under all the way, between
  // two dry halls, swum at half a second a cell: thirty cells are swum on
  // one breath, and 112 on the lungful and the drowning lived through (56
  // s); 114 would drown the player, whose 19th hit at 58 s kills.
  for (const int length : {30, 112, 114, 130}) {
    MapBuilder built(180, 20, kBedrock);
    built.paint(2, 2, 10, 12, kAir).paint(11, 2, 10 + length, 4, kAir).paint(11 + length, 2, 178, 12, kAir);
    built.door(11 + length + 5, 2, 0);
    for (int x = 11; x <= 10 + length; ++x) {
      for (int y = 2; y <= 4; ++y) built.map.at(x, y).swim = true;
    }
    EXPECT_EQ(from(built.map, {5, 2}, kit).goals[0].reached, length <= 112) << length << " cells";
  }
  // Two such tunnels with a dry hall between them: the first, 80 cells (40
  // s), takes ten hits, lost to the second, which then has 36 s: 60 cells are
  // swum, 80 would drown the player.
  for (const int second : {60, 80}) {
    MapBuilder built(260, 20, kBedrock);
    built.paint(2, 2, 10, 12, kAir).paint(11, 2, 90, 4, kAir).paint(91, 2, 100, 12, kAir);
    built.paint(101, 2, 100 + second, 4, kAir).paint(101 + second, 2, 258, 12, kAir);
    built.door(101 + second + 5, 2, 0);
    for (int y = 2; y <= 4; ++y) {
      for (int x = 11; x <= 90; ++x) built.map.at(x, y).swim = true;
      for (int x = 101; x <= 100 + second; ++x) built.map.at(x, y).swim = true;
    }
    EXPECT_EQ(from(built.map, {5, 2}, kit).goals[0].reached, second == 60) << second << " cells after 80";
  }
}

TEST_F(ReachTest, TheHeadIsUnderWhereTheGameTestsIt) {
  // A tunnel three rows high under a bedrock ceiling between two dry halls.
  // The game tests the head in the row over the body's, so water that fills
  // the tunnel puts the head under (the ceiling over it counts), and so it
  // does where hanging moss grows in a stretch of it and in a dirt plug dug
  // out of it (the water flows in). 80 cells (40 s, the plug's six digs 9 s
  // more) are swum; 114 (57 s) drown the player. Water in the feet's row
  // only, or three rows deep under an open fourth row, leaves the head out:
  // 114 cells are walked. Where the tunnel ends in three columns of dirt
  // before the far hall, the water follows the body down the way it digs:
  // 60 cells and the dirt (nine digs, 15 s in all) are passed on a breath
  // and the drowning, 100 are not.
  enum class Kind { Filled, Shallow, Open, Moss, Plug, Dug };
  struct Case {
    Kind kind;
    int swum;
    int drowns;  // 0: never drowns
  };
  for (const Case& c : {Case{Kind::Filled, 80, 114}, Case{Kind::Shallow, 114, 0}, Case{Kind::Open, 114, 0},
                        Case{Kind::Moss, 80, 114}, Case{Kind::Plug, 80, 114}, Case{Kind::Dug, 60, 100}}) {
    for (const int length : {c.swum, c.drowns}) {
      if (length == 0) continue;
      const int dirt = c.kind == Kind::Dug ? 3 : 0;
      MapBuilder built(180, 20, kBedrock);
      built.paint(2, 2, 10, 12, kAir).paint(11, 2, 10 + length, c.kind == Kind::Open ? 5 : 4, kAir);
      built.paint(11 + length + dirt, 2, 178, 12, kAir).door(11 + length + dirt + 5, 2, 0);
      if (dirt > 0) built.paint(11 + length, 2, 10 + length + dirt, 4, kDirt);
      const int middle = 11 + length / 2;
      for (int x = 11; x <= 10 + length; ++x) {
        for (int y = 2; y <= (c.kind == Kind::Shallow ? 2 : 4); ++y) built.map.at(x, y).swim = true;
      }
      if (c.kind == Kind::Moss) built.paint(middle, 2, middle + 3, 4, kMoss);
      if (c.kind == Kind::Plug) {
        built.paint(middle, 2, middle + 1, 4, kDirt);
        for (int y = 2; y <= 4; ++y) built.map.at(middle, y).swim = built.map.at(middle + 1, y).swim = false;
      }
      const ArrivalReach reach = from(built.map, {5, 2}, kit);
      EXPECT_EQ(reach.goals[0].reached, length == c.swum)
          << static_cast<int>(c.kind) << ", " << length << " cells: "
          << (reach.goals[0].route ? velmora::reach::DescribeRoute(*reach.goals[0].route) : reach.goals[0].shutBy);
    }
  }
}

TEST_F(ReachTest, PlacedBlocksClimbAShaftAndCrossAPit) {
  // A shaft one cell wide and six deep in bedrock: two blocks under the feet,
  // then a jump of four; one block leaves the jump a row short.
  MapBuilder shaft(40, 30, kBedrock);
  shaft.paint(10, 2, 10, 7, kAir).paint(0, 8, 39, 29, kAir).door(30, 8, 1);
  for (const int carried : {0, 1, 2}) {
    const ArrivalReach reach = from(shaft.map, {10, 2}, kit, carried);
    EXPECT_EQ(reach.goals[0].blocks, 2) << carried;
    EXPECT_EQ(reach.goals[0].reached, carried == 2) << carried;
    if (carried < 2) {
      EXPECT_EQ(reach.goals[0].shutBy, "2 placed blocks: a rise of 6 cells (a jump rises 4), from 10,2") << carried;
    }
  }
  // Two floors across a pit whose fall takes all the health, ten columns
  // from edge to edge: three blocks laid out from the edge, each beside the
  // last, leave a jump of seven. Nothing stands in the pit to place against.
  MapBuilder pit(60, 100, kAir);
  pit.paint(0, 0, 19, 80, kBedrock).paint(29, 0, 59, 80, kBedrock).door(50, 81, 1);
  for (const int carried : {2, 3}) {
    const ArrivalReach reach = from(pit.map, {5, 81}, kit, carried);
    EXPECT_EQ(reach.goals[0].blocks, 3);
    EXPECT_EQ(reach.goals[0].reached, carried == 3) << carried;
  }
  EXPECT_EQ(from(pit.map, {5, 81}, kit, 2).goals[0].shutBy,
            "3 placed blocks: a span of 10 cells (a jump spans 7), from 19,81");
}

TEST_F(ReachTest, NoBlockIsPlacedIntoTheBody) {
  // A pit one cell wide whose head room is the body's height, a ledge a row
  // up beside it: the body can't rise off its feet's cell to put a block
  // there, so no number of blocks climbs out; a row more head room and it
  // steps up.
  for (const int room : {3, 4}) {
    MapBuilder built(40, 30, kBedrock);
    built.paint(10, 2, 10, 1 + room, kAir).paint(11, 3, 30, 5, kAir).door(25, 3, 1);
    const ArrivalReach reach = from(built.map, {10, 2}, kit, 10);
    EXPECT_EQ(reach.goals[0].reached, room == 4) << room;
    EXPECT_EQ(reach.goals[0].blocks, room == 4 ? 0 : -1) << room;
  }
}

TEST_F(ReachTest, TheRouteToAGoalIsPrintedMoveByMove) {
  // Bedrock with a corridor three rows high, a dirt plug in it, a shaft one
  // cell wide whose ledge is four rows up, a second corridor and a shaft
  // whose ledge is five rows up: a walk digging the plug, a held jump, a
  // walk, a pillar and a held jump.
  MapBuilder built(40, 30, kBedrock);
  built.paint(2, 2, 12, 4, kAir)
      .paint(8, 2, 8, 4, kDirt)
      .paint(13, 2, 13, 9, kAir)
      .paint(14, 6, 25, 8, kAir)
      .paint(26, 6, 26, 15, kAir)
      .paint(27, 11, 35, 13, kAir)
      .door(33, 11, 1);
  const ArrivalReach reach = from(built.map, {3, 2}, kit, 1);
  ASSERT_TRUE(reach.goals[0].reached);
  ASSERT_TRUE(reach.goals[0].route.has_value());
  const velmora::reach::Route& route = *reach.goals[0].route;
  EXPECT_EQ(route.goal, 0);
  EXPECT_EQ(route.start, sf::Vector2i(3, 2));
  EXPECT_EQ(route.placedBlocks(), 1);
  EXPECT_EQ(velmora::reach::DescribeRoute(route),
            "walk 3,2 -> 13,2 dig 8,2 8,3 8,4\n"
            "jump held 13,2 -> 14,6 (apex 6)\n"
            "walk 14,6 -> 26,6\n"
            "pillar 26,6 -> 26,7 place 26,6\n"
            "jump held 26,7 -> 27,11 (apex 11)\n"
            "walk 27,11 -> 31,11\n");
  ASSERT_EQ(route.steps.size(), 6u);
  EXPECT_EQ(route.steps[1].kind, velmora::reach::MoveKind::Jump);
  EXPECT_GT(route.steps[1].holdSteps, 1);
  EXPECT_EQ(route.end, sf::Vector2i(31, 11));
  // Carrying none, the goal is not reached and has no route.
  EXPECT_FALSE(from(built.map, {3, 2}, kit, 0).goals[0].route.has_value());
}

TEST(JumpRiseTest, TheTapAndTheHeldJumpRiseAsTheMeasuredTableHasThem) {
  // The shortest press and the whole boost, stepped as the game steps them,
  // rise as the humanoid's measured jumps: about 1 cell and 4.86.
  using velmora::reach::JumpRise;
  const int boost = velmora::reach::JumpBoostSteps();
  EXPECT_EQ(boost, 9);
  EXPECT_NEAR(JumpRise(1), tq::AIJumpTable.minimal[1].apex, 1e-3);
  EXPECT_NEAR(JumpRise(boost), tq::AIJumpTable.maximal[1].apex, 1e-3);
  EXPECT_EQ(JumpRise(boost + 5), JumpRise(boost));
  for (int hold = 1; hold < boost; ++hold) {
    EXPECT_LT(JumpRise(hold), JumpRise(hold + 1)) << hold;
    // A web's halved start and drag take a good part of the rise.
    EXPECT_LT(JumpRise(hold, true), 0.75 * JumpRise(hold)) << hold;
  }
  // A tap lands no row higher; in webs the whole boost climbs one row.
  EXPECT_LT(JumpRise(1), 1.1);
  EXPECT_GT(JumpRise(boost, true), 1.1);
  EXPECT_LT(JumpRise(boost, true), 2.1);
}

TEST_F(ReachTest, AJumpIsTappedUnlessItsLandingNeedsMoreRise) {
  // A bedrock floor over a pit whose fall takes all the health, a far floor
  // `gap` columns on and `rise` rows up: the jump from the edge is tapped
  // while the tap's rise carries it, held (the shortest hold that does) when
  // the landing is higher or farther.
  struct Case {
    int gap;
    int rise;
    const char* step;  // the jump's line
    int holdSteps;
  };
  for (const Case& c : {Case{2, 0, "jump tap 19,81 -> 22,81 (apex 82)", 1},
                        Case{2, 2, "jump held 19,81 -> 22,83 (apex 83)", 2},
                        Case{2, 4, "jump held 19,81 -> 22,85 (apex 85)", 4},
                        Case{5, 0, "jump held 19,81 -> 25,81 (apex 84)", 3}}) {
    MapBuilder built(60, 100, kAir);
    built.paint(0, 0, 19, 80, kBedrock).paint(20 + c.gap, 0, 59, 80 + c.rise, kBedrock).door(50, 81 + c.rise, 1);
    const ArrivalReach reach = from(built.map, {16, 81}, kit);
    ASSERT_TRUE(reach.goals[0].route.has_value()) << c.step;
    const velmora::reach::Route& route = *reach.goals[0].route;
    ASSERT_EQ(route.steps.size(), 3u) << velmora::reach::DescribeRoute(route);
    const velmora::reach::RouteStep& jump = route.steps[1];
    EXPECT_EQ(velmora::reach::DescribeRoute(velmora::reach::Route{0, {}, {}, {jump}}), std::string(c.step) + "\n");
    EXPECT_EQ(jump.holdSteps, c.holdSteps) << c.step;
    EXPECT_EQ(jump.held, c.holdSteps > 1) << c.step;
  }
}

TEST_F(ReachTest, NoJumpWhileABlockTouchesTheHeadSensor) {
  // A corridor three rows high, a shaft one cell wide whose ledge is four
  // rows up, and in the cell over the head at the shaft's foot a block of
  // each kind. A block or slope there refuses the jump; one the tools break
  // is dug first (the flood used to sweep the jump through it as it stood
  // and refuse it); a platform or a ladder makes no head contact.
  struct Case {
    std::uint16_t head;
    bool reached;
    const char* jump;  // the jump's line, when checked
  };
  for (const Case& c : {Case{kAir, true, "jump held 11,2 -> 12,6 (apex 6)\n"}, Case{kBedrock, false, ""},
                        Case{kDirt, true, "jump held 11,2 -> 12,6 (apex 6) dig 11,5\n"}, Case{kPlank, true, ""},
                        Case{kLadder, true, ""}}) {
    MapBuilder built(40, 30, kBedrock);
    built.paint(2, 2, 10, 4, kAir).paint(11, 2, 11, 9, kAir).paint(12, 6, 20, 8, kAir).paint(11, 5, 11, 5, c.head);
    built.door(18, 6, 1);
    const ArrivalReach reach = from(built.map, {3, 2}, kit);
    EXPECT_EQ(reach.goals[0].reached, c.reached) << blocks[c.head].name;
    if (*c.jump == '\0' || !reach.goals[0].route) continue;
    std::string jump;
    for (const velmora::reach::RouteStep& step : reach.goals[0].route->steps) {
      if (step.kind == velmora::reach::MoveKind::Jump) jump += velmora::reach::DescribeRoute({0, {}, {}, {step}});
    }
    EXPECT_EQ(jump, c.jump) << blocks[c.head].name;
  }
}

TEST_F(ReachTest, WebsHalveTheJumpAndAreDugWhenTheToolsBreakThem) {
  // A room five rows high with a ledge `step` rows up, filled with webs or
  // hanging moss. A web that touches the body at the take-off halves the
  // jump's start and drags the rise: no jump climbs two rows (the check
  // used to take webs for air); walking up one row is the step-up's, which
  // webs leave alone; tools that break webs dig them on the way; hanging
  // moss is nothing to the body.
  struct Case {
    const char* what;
    std::uint16_t fill;
    int step;
    bool net;
    bool reached;
  };
  for (const Case& c : {Case{"open, two rows", kAir, 2, false, true}, Case{"webs, two rows", kWeb, 2, false, false},
                        Case{"webs, one row", kWeb, 1, false, true}, Case{"webs and a net", kWeb, 2, true, true},
                        Case{"hanging moss", kMoss, 2, false, true}}) {
    MapBuilder built(30, 20, kBedrock);
    built.paint(3, 2, 15, 6, c.fill).paint(12, 2, 15, 1 + c.step, kBedrock).door(14, 2 + c.step, 1);
    const ArrivalReach reach = from(built.map, {4, 2}, c.net ? withNet : kit);
    EXPECT_EQ(reach.goals[0].reached, c.reached) << c.what;
    if (!c.net || !reach.goals[0].route) continue;
    // The webs the jump's take-off touches are dug before it.
    const velmora::reach::Route& route = *reach.goals[0].route;
    const auto jump = std::find_if(route.steps.begin(), route.steps.end(), [](const velmora::reach::RouteStep& s) {
      return s.kind == velmora::reach::MoveKind::Jump;
    });
    ASSERT_NE(jump, route.steps.end()) << velmora::reach::DescribeRoute(route);
    std::vector<sf::Vector2i> dug;
    for (auto it = route.steps.begin(); it <= jump; ++it) dug.insert(dug.end(), it->dug.begin(), it->dug.end());
    for (int y = jump->from.y; y <= jump->from.y + 3; ++y) {
      EXPECT_NE(std::find(dug.begin(), dug.end(), sf::Vector2i(jump->from.x, y)), dug.end())
          << y << "\n" << velmora::reach::DescribeRoute(route);
    }
  }
}

TEST(PlacementTest, ABlockIsRefusedWhereItWouldOverlapTheBodyOrItsHeart) {
  // The cell's middle inside the hit box (0.8 wide, 0.1 to 2.9 over the
  // feet) grown by 0.1 sideways and 0.35 up and down, or the cell
  // overlapping the heart sensor (0.2 wide, 0.7 to 2.1 over the feet).
  struct Case {
    double x, y;  // the feet
    int cx, cy;   // the cell
    bool refused;
  };
  for (const Case& c : {Case{10.5, 5.0, 10, 4, false},    // under the feet
                        Case{10.5, 5.0, 11, 5, false},    // beside the feet
                        Case{10.5, 5.0, 10, 7, true},     // in the head
                        Case{10.5, 5.0, 10, 8, false},    // over the head: 8.5 is past 5 + 3.25
                        Case{10.5, 4.3, 10, 4, true},     // a pillar's block while the feet are low
                        Case{10.5, 4.76, 10, 4, false},   // and once they are over it
                        Case{10.95, 5.0, 11, 6, true},    // the heart reaches into the cell
                        Case{11.0, 5.0, 11, 6, true},     // the grown box holds its middle, edge included
                        Case{10.45, 5.0, 11, 6, false}}) {
    EXPECT_EQ(velmora::reach::PlacementOverlapsBody({c.x, c.y}, {c.cx, c.cy}), c.refused)
        << c.x << "," << c.y << " cell " << c.cx << "," << c.cy;
  }
  // The heart alone: its middle outside the grown box, the sensor in the cell.
  EXPECT_TRUE(velmora::reach::PlacementOverlapsBody({10.95, 5.0}, {11, 6}));
  EXPECT_FALSE(velmora::reach::PlacementOverlapsBody({10.9, 5.0}, {11, 9}));
}

TEST_F(ReachTest, WorldObjectsAreInTheWayStoodOnOrTakeTheRightClick) {
  velmora::reach::ObjectBox chest;
  chest.name = "wo/chest_fixture";
  chest.solid = true;
  chest.interactive = true;
  // A crate two wide and a row high in a corridor: three rows of room walk
  // no body over it (the check used to take objects for air), four do.
  for (const int room : {3, 4}) {
    MapBuilder built(40, 20, kBedrock);
    built.paint(2, 2, 30, 1 + room, kAir).door(25, 2, 1);
    velmora::reach::ObjectBox crate = chest;
    crate.left = 14.4375;
    crate.right = 16.4375;
    crate.bottom = 2.0;
    crate.top = 3.0;
    built.map.objects.push_back(crate);
    EXPECT_EQ(from(built.map, {4, 2}, kit).goals[0].reached, room == 4) << room;
  }
  // A barrel beside a one-cell hole down to the goal, reaching into the
  // hole's column: by a tenth of a cell the body still drops past it, by
  // half a cell the hole is too narrow for the body (0.8 wide).
  for (const double reach : {0.1, 0.45}) {
    MapBuilder built(30, 20, kBedrock);
    built.paint(2, 10, 27, 18, kAir).paint(15, 2, 15, 9, kAir).door(15, 2, 1);
    velmora::reach::ObjectBox barrel = chest;
    barrel.interactive = false;
    barrel.left = 13.0 + reach;
    barrel.right = 15.0 + reach;
    barrel.bottom = 10.0;
    barrel.top = 12.0;
    built.map.objects.push_back(barrel);
    EXPECT_EQ(from(built.map, {5, 10}, kit).goals[0].reached, reach < 0.2) << reach;
  }
  // A closed door in the corridor: the player opens it; locked, it shuts
  // the way.
  for (const bool locked : {false, true}) {
    MapBuilder built(40, 20, kBedrock);
    built.paint(2, 2, 30, 4, kAir).door(25, 2, 1);
    velmora::reach::ObjectBox door;
    door.name = "wo/door_fixture";
    door.left = 14.9375;
    door.right = 15.9375;
    door.bottom = 2.0;
    door.top = 5.0;
    door.solid = door.interactive = door.door = true;
    door.locked = locked;
    door.cell = sf::Vector2i(15, 2);
    built.map.objects.push_back(door);
    EXPECT_EQ(from(built.map, {4, 2}, kit).goals[0].reached, !locked) << locked;
  }
  // A shaft six deep climbed by two pillars: a door standing in its foot
  // takes the right click meant for the first block (the check used to
  // place it), and a block never goes into an object's cell.
  struct Case {
    const char* what;
    bool door;
    bool cellOnly;
    int blocks;  // -1: none reach it
  };
  for (const Case& c : {Case{"open", false, false, 2}, Case{"a door", true, false, -1},
                        Case{"an object's cell", false, true, -1}}) {
    MapBuilder shaft(40, 30, kBedrock);
    shaft.paint(10, 2, 10, 7, kAir).paint(0, 8, 39, 29, kAir).door(30, 8, 1);
    if (c.door) {
      velmora::reach::ObjectBox door;
      door.left = 9.9375;
      door.right = 10.9375;
      door.bottom = 2.0;
      door.top = 5.0;
      door.solid = door.interactive = door.door = true;
      shaft.map.objects.push_back(door);
    }
    if (c.cellOnly) {
      velmora::reach::ObjectBox plant;
      plant.cell = sf::Vector2i(10, 2);
      shaft.map.objects.push_back(plant);
    }
    EXPECT_EQ(from(shaft.map, {10, 2}, kit, 10).goals[0].blocks, c.blocks) << c.what;
  }
}

TEST_F(ReachTest, ABodyPressedAgainstAnObjectsSideGoesOnFromWhereItStands) {
  // A chest reaching 0.45 into the column beside it leaves the body no room
  // there on the grid, yet a body pushed against its side stands in that
  // column, poking out into the next: the way on starts there, back over
  // the chest or on along the floor. With a wall in the next column no body
  // stands there, nor in the chest's own column.
  const velmora::reach::ObjectBox chest = SolidBox("wo/chest_fixture", 13.0, 2.0, 15.45, 4.0);
  for (const bool wall : {false, true}) {
    MapBuilder built(40, 20, kBedrock);
    built.paint(2, 2, 30, 8, kAir).door(5, 2, 0).door(25, 2, 1);
    if (wall) built.paint(16, 2, 16, 8, kBedrock);
    built.map.objects.push_back(chest);
    const ArrivalReach reach = from(built.map, {15, 2}, kit);
    EXPECT_EQ(reach.goals[0].reached, !wall) << wall;
    EXPECT_EQ(reach.goals[1].reached, !wall) << wall;
    EXPECT_EQ(from(built.map, {14, 2}, kit).doorsReached, 0) << wall;
  }
}

// A straight jump out of a pocket one cell wide onto the ledge beside it,
// three rows up, under a ceiling the body just fits under there: the head
// meets the ceiling and the body falls back soon, so the air's control
// carries it only about half a cell across while the feet are over the
// ledge. That is enough for a block's edge at the pocket's side; a chest's
// box stopping half a cell short of it is out of reach, unless no ceiling
// stops the jump.
TEST_F(ReachTest, AJumpSteeredOntoALedgeUnderACeilingHasTimeOnlyForItsEdge) {
  struct Case {
    const char* name;
    bool chest;
    bool ceiling;
    bool reached;
  };
  for (const Case& c : {Case{"a block ledge under the ceiling", false, true, true},
                        Case{"a chest under the ceiling", true, true, false},
                        Case{"a chest under open sky", true, false, true}}) {
    MapBuilder built(30, 20, kBedrock);
    built.paint(10, 2, 10, c.ceiling ? 7 : 12, kAir).paint(2, 5, 9, 12, kAir).door(5, 5, 1);
    if (c.chest) {
      built.paint(7, 3, 9, 4, kAir);
      built.map.objects.push_back(SolidBox("wo/chest_fixture", 7.43, 3.0, 9.45, 5.01));
    }
    const ArrivalReach reach = from(built.map, {10, 2}, kit);
    EXPECT_EQ(reach.goals[0].reached, c.reached)
        << c.name << ": "
        << (reach.goals[0].route ? velmora::reach::DescribeRoute(*reach.goals[0].route) : reach.goals[0].shutBy);
  }
}

TEST_F(ReachTest, TheLiveWorldsMapIsInTheGeneratorsFrame) {
  // The world's centre chunk, its cell (x, y) the map's (x - 256, y - 256).
  tq::World world(3, 3);
  tq::Block dirt(kDirt);
  world.setBlock(tq::kWorldFrame + 5, tq::kWorldFrame + 3, dirt);
  world.setBackgroundBlock(tq::kWorldFrame + 6, tq::kWorldFrame + 3, dirt);
  tq::World* saved = tq::gCore->world;
  tq::gCore->world = &world;
  const RegionMap map = velmora::reach::MapOfWorld();
  tq::gCore->world = saved;
  ASSERT_EQ(map.width, tq::kChunkCells);
  ASSERT_EQ(map.height, tq::kChunkCells);
  EXPECT_EQ(map.at(5, 3).block, kDirt);
  EXPECT_EQ(map.at(5, 4).block, kAir);
  EXPECT_TRUE(map.at(6, 3).wall);
  EXPECT_FALSE(map.at(5, 3).wall);
}

// The physics stands a wall against each side of the world's bounds: a door
// past the bounds' right edge, on the floor that runs on under the wall, is
// not reached; one inside them is.
TEST_F(ReachTest, TheWorldsBoundaryWallsAreSolidToTheBody) {
  tq::World world(3, 3);
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y <= 1; ++y) world.setBlock(tq::kWorldFrame + x, tq::kWorldFrame + y, tq::Block(kBedrock));
  }
  world.bounds = sf::IntRect(tq::kWorldFrame, tq::kWorldFrame + 30, 20, 30);
  tq::World* saved = tq::gCore->world;
  tq::gCore->world = &world;
  RegionMap map = velmora::reach::MapOfWorld();
  tq::gCore->world = saved;
  ASSERT_EQ(map.width, tq::kChunkCells);
  EXPECT_FALSE(map.at(19, 29).beyond);
  EXPECT_TRUE(map.at(20, 5).beyond);
  EXPECT_TRUE(map.at(5, 30).beyond);
  EXPECT_FALSE(map.at(0, 0).beyond);
  MapBuilder built(0, 0, kAir);
  built.map = std::move(map);
  built.door(15, 2, 1).door(24, 2, 2);
  const ArrivalReach reach = from(built.map, {5, 2}, kit);
  EXPECT_TRUE(reach.goals[0].reached);
  EXPECT_FALSE(reach.goals[1].reached) << (reach.goals[1].route ? velmora::reach::DescribeRoute(*reach.goals[1].route)
                                                                 : reach.goals[1].shutBy);
}

TEST_F(ReachTest, ArrivalCellIsTheNearestRestingCell) {
  MapBuilder built(40, 30, kAir);
  built.paint(0, 0, 39, 1, kBedrock).paint(0, 2, 9, 5, kBedrock);
  const velmora::reach::Movement movement = velmora::reach::PlayerMovement();
  // Inside the block: the nearest cell on the floor beside it; in the air:
  // the floor below.
  EXPECT_EQ(velmora::reach::ArrivalCell(built.map, {9, 3}, lookup, movement), sf::Vector2i(10, 2));
  EXPECT_EQ(velmora::reach::ArrivalCell(built.map, {20, 3}, lookup, movement), sf::Vector2i(20, 2));
  MapBuilder solid(40, 40, kBedrock);
  EXPECT_EQ(velmora::reach::ArrivalCell(solid.map, {20, 20}, lookup, movement), std::nullopt);
  // A flooded surface: the body stands on the ground in the water where it
  // arrives, not on the nearest dry ground.
  for (int x = 12; x < 40; ++x) {
    for (int y = 2; y <= 3; ++y) built.map.at(x, y).swim = true;
  }
  EXPECT_EQ(velmora::reach::ArrivalCell(built.map, {20, 2}, lookup, movement), sf::Vector2i(20, 2));
}

// Two regions: the start (its spawn and door 0, locked with the bone key,
// into region 1), and region 1 (door 0 back).
std::vector<velmora::plan::RegionReach> LockedGame(bool chestInStart, bool chestReached) {
  auto arrival = [](const std::string& from, int door, std::vector<bool> reached) {
    ArrivalReach a;
    a.from = from;
    a.door = door;
    a.placed = true;
    for (const bool r : reached) a.goals.push_back({r, r ? 0 : -1, r ? "" : "no way"});
    return a;
  };
  Goal locked;
  locked.door = 0;
  locked.toRegion = 1;
  locked.toDoor = 0;
  locked.locked = true;
  locked.key = "item/key_bone";
  Goal back;
  back.door = 0;
  back.toRegion = 0;
  back.toDoor = 0;
  back.locked = true;  // the far side: locked with no key of its own
  Goal chest;
  chest.kind = GoalKind::KeyChest;
  chest.name = "wo/chest_wooden";
  chest.keys = {"item/key_bone"};

  velmora::plan::RegionReach start;
  start.region = 0;
  start.start = true;
  start.goals = {locked};
  velmora::plan::RegionReach beyond;
  beyond.region = 1;
  beyond.goals = {back};
  (chestInStart ? start : beyond).goals.push_back(chest);
  const std::vector<bool> startReach = chestInStart ? std::vector<bool>{true, chestReached} : std::vector<bool>{true};
  const std::vector<bool> beyondReach = chestInStart ? std::vector<bool>{true} : std::vector<bool>{true, true};
  const std::vector<ArrivalReach> startArrivals = {arrival("spawn", -1, startReach), arrival("door 0", 0, startReach)};
  const std::vector<ArrivalReach> beyondArrivals = {arrival("door 0", 0, beyondReach)};
  // The lock check reads the Minipick's; the kit's reach nothing.
  auto none = [](std::vector<ArrivalReach> arrivals) {
    for (ArrivalReach& a : arrivals) {
      for (auto& goal : a.goals) goal = {false, -1, "no way"};
    }
    return arrivals;
  };
  start.sets = {{"kit", "the kit", none(startArrivals)}, {"minipick", "a Minipick", startArrivals}};
  beyond.sets = {{"kit", "the kit", none(beyondArrivals)}, {"minipick", "a Minipick", beyondArrivals}};
  return {start, beyond};
}

TEST(ReachSweepTest, KeysOnTheNearSideOfTheirLockedDoors) {
  struct Case {
    bool chestInStart;
    bool chestReached;
    int keyRegion;
    bool nearSide;
  };
  for (const Case& c : {Case{true, true, 0, true}, Case{true, false, 0, false}, Case{false, true, 1, false}}) {
    const std::vector<velmora::plan::LockCheck> locks =
        velmora::plan::CheckLocks(LockedGame(c.chestInStart, c.chestReached));
    // The far side has no key of its own and is left out.
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].key, "item/key_bone");
    EXPECT_EQ(locks[0].keyRegion, c.keyRegion);
    EXPECT_EQ(locks[0].nearSide, c.nearSide);
    EXPECT_EQ(locks[0].fromStart, c.nearSide);
  }
}

TEST(ReachSweepTest, TheTableHasAColumnPerToolSet) {
  std::vector<velmora::plan::RegionReach> game = LockedGame(true, true);
  for (velmora::plan::RegionReach& region : game) {
    region.type = "RT_TEST";
    // Read back as the sweep's parent reads them: the counts of doors reached.
    ASSERT_TRUE(velmora::plan::DecodeRegionReach(velmora::plan::EncodeRegionReach(region), region));
  }
  const std::string table = velmora::plan::ReachTable(game, velmora::plan::CheckLocks(game));
  // Both regions' arrivals (the start's spawn and door, the other's door):
  // none reaches every door with the kit, all with a Minipick.
  EXPECT_NE(table.find("| region type | regions | arrivals | all doors with the kit | all doors with a Minipick |\n"
                       "|---|---|---|---|---|\n| RT_TEST | 2 | 3 | 0 (0%) | 3 (100%) |\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("RT_TEST\n  kit  3  no way\n"), std::string::npos) << table;
}

TEST(ReachSweepTest, RegionReachReadsBackAsWritten) {
  std::vector<velmora::plan::RegionReach> game = LockedGame(true, false);
  game[0].game = 7;
  game[0].type = "RT_TEST";
  game[0].seed = 12345;
  game[0].bearerKeys = {"item/key_iron"};
  game[0].sets[1].arrivals[1].cell = {3, 4};
  velmora::plan::RegionReach read;
  ASSERT_TRUE(velmora::plan::DecodeRegionReach(velmora::plan::EncodeRegionReach(game[0]), read));
  EXPECT_EQ(velmora::plan::EncodeRegionReach(read), velmora::plan::EncodeRegionReach(game[0]));
  ASSERT_EQ(read.sets.size(), 2u);
  EXPECT_EQ(read.sets[1].label, "a Minipick");
  EXPECT_EQ(read.arrivalsWith("minipick")[1].goalsReached, 0);
  EXPECT_EQ(read.arrivalsWith("minipick")[1].doorsReached, 1);
  EXPECT_EQ(read.arrivalsWith("minipick")[1].cell, sf::Vector2i(3, 4));
  EXPECT_EQ(read.arrivalsWith("kit")[1].doorsReached, 0);
  EXPECT_TRUE(read.arrivalsWith("pickaxe").empty());
  EXPECT_FALSE(velmora::plan::DecodeRegionReach("R\tnot a number\n", read));
}

// A small planned game: the start (its spawn, the moon machine and door 0
// into region 1), region 1 (door 0 back, a moonstone, a chest with the bone
// key and door 1, locked with it, into region 2), and region 2 (door 0, the
// far side, and two moonstones). From region 1's door the locked door needs
// `lockBlocks` placed blocks; region 2's way back to its door needs
// `backBlocks` (-1: none reach it).
std::vector<velmora::plan::RegionReach> SmallGame(int lockBlocks, int chestBlocks, int backBlocks) {
  using velmora::plan::RegionReach;
  auto door = [](int index, int toRegion, int toDoor, const std::string& key) {
    Goal goal;
    goal.door = index;
    goal.toRegion = toRegion;
    goal.toDoor = toDoor;
    goal.locked = toRegion == 2 || (toRegion == 1 && toDoor == 1);
    goal.key = key;
    return goal;
  };
  auto goal = [](GoalKind kind, const std::string& name, std::vector<std::string> keys = {}) {
    Goal g;
    g.kind = kind;
    g.name = name;
    g.keys = std::move(keys);
    return g;
  };
  // Each arrival's fewest blocks per goal, in the region's goal order.
  auto arrival = [](const std::string& from, int door, const std::vector<int>& blocks) {
    ArrivalReach a;
    a.from = from;
    a.door = door;
    a.placed = true;
    for (const int b : blocks) a.goals.push_back({b == 0, b, b == 0 ? "" : b < 0 ? "no way" : "placed blocks"});
    return a;
  };
  RegionReach start;
  start.game = 3;
  start.region = 0;
  start.type = "RT_START";
  start.start = true;
  start.goals = {door(0, 1, 0, ""), goal(GoalKind::Machine, "wo/moon_machine")};
  const std::vector<ArrivalReach> startArrivals = {arrival("spawn", -1, {0, 0}), arrival("door 0", 0, {0, 0})};
  RegionReach one;
  one.game = 3;
  one.region = 1;
  one.type = "RT_MOUNTAIN";
  one.goals = {door(0, 0, 0, ""), goal(GoalKind::Moonstone, "wo/moonstone"),
               goal(GoalKind::KeyChest, "wo/chest_wooden", {"item/key_bone"}), door(1, 2, 0, "item/key_bone")};
  const std::vector<ArrivalReach> oneArrivals = {arrival("door 0", 0, {0, 0, chestBlocks, lockBlocks}),
                                                 arrival("door 1", 1, {0, 0, 0, 0})};
  RegionReach two;
  two.game = 3;
  two.region = 2;
  two.type = "RT_SUB_CASTLE";
  two.goals = {door(0, 1, 1, ""), goal(GoalKind::Moonstone, "wo/moonstone"), goal(GoalKind::Moonstone, "wo/moonstone")};
  const std::vector<ArrivalReach> twoArrivals = {arrival("door 0", 0, {backBlocks, 0, 0})};
  start.sets = {{"pickaxe", "a Pickaxe", startArrivals}};
  one.sets = {{"pickaxe", "a Pickaxe", oneArrivals}};
  two.sets = {{"pickaxe", "a Pickaxe", twoArrivals}};
  return {start, one, two};
}

TEST(WinCheckTest, AGameIsWonWithTheBlocksItsLockedDoorNeeds) {
  const std::vector<velmora::plan::RegionReach> game = SmallGame(5, 0, 0);
  const velmora::plan::GameWin short_ = velmora::plan::CheckWin(game, "pickaxe", 4);
  EXPECT_FALSE(short_.won);
  EXPECT_EQ(short_.moonstones, 1);
  EXPECT_EQ(short_.moonstonesTotal, 3);
  EXPECT_TRUE(short_.machine);
  EXPECT_EQ(short_.shutRegion, 1);
  EXPECT_EQ(short_.shutType, "RT_MOUNTAIN");
  EXPECT_EQ(short_.shutDoor, 1);
  EXPECT_EQ(short_.why, "from door 0: placed blocks");
  ASSERT_EQ(short_.locks.size(), 1u);
  EXPECT_EQ(short_.locks[0].keyRegion, 1);
  EXPECT_TRUE(short_.locks[0].keyHeld);
  EXPECT_FALSE(short_.locks[0].passed);

  const velmora::plan::GameWin enough = velmora::plan::CheckWin(game, "pickaxe", 5);
  EXPECT_TRUE(enough.won) << enough.why;
  EXPECT_EQ(enough.moonstones, 3);
  EXPECT_TRUE(enough.back);
  EXPECT_TRUE(enough.locks[0].passed);
  EXPECT_EQ(velmora::plan::LeastBlocksToWin(game, "pickaxe"), 5);

  const std::string table = velmora::plan::WinTable(game, 4);
  EXPECT_NE(table.find("| 3 | 5 | 1/3 | yes | yes | 1.1 key_bone in 1: held | NOT | region 1 RT_MOUNTAIN door 1: "
                       "from door 0: placed blocks |\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("RT_MOUNTAIN  1: game 3 region 1 RT_MOUNTAIN door 1;"), std::string::npos) << table;
}

TEST(WinCheckTest, TheKeyAndTheWayBackAreNeeded) {
  // The chest is never reached: the door is reached and stays locked.
  const velmora::plan::GameWin locked = velmora::plan::CheckWin(SmallGame(0, -1, 0), "pickaxe", 30);
  EXPECT_FALSE(locked.won);
  EXPECT_FALSE(locked.locks[0].keyHeld);
  EXPECT_EQ(locked.shutDoor, 1);
  EXPECT_EQ(locked.why, "locked, item/key_bone not held");
  EXPECT_EQ(velmora::plan::LeastBlocksToWin(SmallGame(0, -1, 0), "pickaxe"), -1);
  const std::string table = velmora::plan::WinTable(SmallGame(0, -1, 0), 30);
  EXPECT_NE(table.find("pickaxe: RT_MOUNTAIN 1;\n"), std::string::npos) << table;
  EXPECT_NE(table.find("  game 3 region 1 RT_MOUNTAIN door 1: locked, item/key_bone not held\n"), std::string::npos)
      << table;
  // In region 2 the door back is not reached: its moonstones are, the
  // machine is not from them. (The far side, locked with no key, opens.)
  const velmora::plan::GameWin stuck = velmora::plan::CheckWin(SmallGame(0, 0, -1), "pickaxe", 30);
  EXPECT_EQ(stuck.moonstones, 3);
  EXPECT_TRUE(stuck.machine);
  EXPECT_FALSE(stuck.back);
  EXPECT_FALSE(stuck.won);
  EXPECT_EQ(stuck.shutRegion, 2);
  EXPECT_EQ(stuck.shutDoor, 0);
  EXPECT_EQ(stuck.why, "on the way back from region 2: from door 0: no way");
  EXPECT_EQ(velmora::plan::CheckWin(SmallGame(0, 0, 7), "pickaxe", 7).back, true);
}

}  // namespace
