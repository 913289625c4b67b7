// The whole-game play of velmora_plan: the way planned over a game's door
// graph (hand-made games of a few regions, every goal reached from every
// arrival unless a case shuts one), and the children's answers.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gameway.h"
#include "playgame.h"
#include "reachsweep.h"

namespace {

using velmora::plan::GamePlay;
using velmora::plan::GameStop;
using velmora::plan::RegionReach;
using velmora::plan::WayStart;
using velmora::reach::GoalKind;

// A small planned game: regions with their goals, each region's arrivals
// (the start's spawn, a door's) reaching every goal of the region, with one
// tool set, "kit"; a goal can be shut from an arrival, or need blocks.
class Game {
 public:
  Game& region(int index, bool start = false) {
    RegionReach& r = mRegions[index];
    r.region = index;
    r.type = "RT_TEST";
    r.start = start;
    return *this;
  }
  // A door both ways: region a's door da leads to b's door db. A key locks
  // the a side; the b side is locked with none (it opens on entry).
  Game& door(int a, int da, int b, int db, const std::string& key = "") {
    add(a, Goal(GoalKind::Door, da, b, db, !key.empty(), key));
    add(b, Goal(GoalKind::Door, db, a, da, !key.empty(), ""));
    return *this;
  }
  Game& stone(int region) { return add(region, Goal(GoalKind::Moonstone)); }
  Game& machine(int region) { return add(region, Goal(GoalKind::Machine)); }
  Game& chest(int region, const std::string& key) {
    velmora::reach::Goal goal = Goal(GoalKind::KeyChest);
    goal.keys.push_back(key);
    return add(region, goal);
  }
  // A person standing by the region's door carries its key.
  Game& bearer(int region, const std::string& key) {
    mRegions[region].bearerKeys.push_back(key);
    return *this;
  }
  // The region's last goal needs so many blocks from the arrival by the
  // door (-1 for the spawn); -1 blocks: no way at all.
  Game& needs(int region, int arrivalDoor, int blocks) {
    mNeeds[{region, arrivalDoor}][static_cast<int>(mRegions[region].goals.size()) - 1] = blocks;
    return *this;
  }

  std::vector<RegionReach> regions() const {
    std::vector<RegionReach> out;
    for (auto [index, region] : mRegions) {
      velmora::plan::SetReach set{"kit", "the kit", {}};
      std::vector<int> arrivals;
      if (region.start) arrivals.push_back(-1);
      for (const velmora::reach::Goal& goal : region.goals) {
        if (goal.kind == GoalKind::Door) arrivals.push_back(goal.door);
      }
      for (const int door : arrivals) {
        velmora::reach::ArrivalReach arrival;
        arrival.door = door;
        arrival.from = door < 0 ? "spawn" : "door " + std::to_string(door);
        arrival.placed = true;
        for (std::size_t g = 0; g < region.goals.size(); ++g) {
          velmora::reach::GoalReach reach;
          reach.blocks = 0;
          const auto shut = mNeeds.find({index, door});
          if (shut != mNeeds.end() && shut->second.count(static_cast<int>(g)) != 0) {
            reach.blocks = shut->second.at(static_cast<int>(g));
          }
          reach.reached = reach.blocks == 0;
          arrival.goals.push_back(reach);
        }
        set.arrivals.push_back(arrival);
      }
      region.sets.push_back(set);
      out.push_back(region);
    }
    return out;
  }

 private:
  static velmora::reach::Goal Goal(GoalKind kind, int door = -1, int toRegion = -1, int toDoor = -1,
                                   bool locked = false, const std::string& key = "") {
    velmora::reach::Goal goal;
    goal.kind = kind;
    goal.door = door;
    goal.toRegion = toRegion;
    goal.toDoor = toDoor;
    goal.locked = locked;
    goal.key = key;
    return goal;
  }
  Game& add(int region, const velmora::reach::Goal& goal) {
    mRegions[region].goals.push_back(goal);
    return *this;
  }
  std::map<int, RegionReach> mRegions;
  std::map<std::pair<int, int>, std::map<int, int>> mNeeds;
};

std::string Legs(const velmora::plan::Way& way) {
  std::string text;
  for (const velmora::plan::WayLeg& leg : way.legs) text += (text.empty() ? "" : ", ") + DescribeLeg(leg);
  return text;
}

TEST(GameWay, ThePlannedWayTakesTheStonesThenGoesBackToTheMachine) {
  struct Case {
    const char* name;
    Game game;
    int blocks;
    std::string legs;
    bool complete;
    std::string missing;
  };
  const std::vector<Case> cases = {
      {"a straight chain, a stone in each region after the start",
       Game().region(0, true).region(1).region(2).region(3).machine(0).door(0, 0, 1, 0).door(1, 1, 2, 0)
           .door(2, 1, 3, 0).stone(1).stone(2).stone(3),
       0,
       "r0 door 0 > r1.0, r1 moonstone, r1 door 1 > r2.0, r2 moonstone, r2 door 1 > r3.0, r3 moonstone, "
       "r3 door 0 > r2.1, r2 door 0 > r1.1, r1 door 0 > r0.0, r0 machine",
       true, ""},
      {"a locked door whose key lies in a chest in a side region",
       Game().region(0, true).region(1).region(2).region(3).machine(0).door(0, 0, 1, 0)
           .door(1, 1, 2, 0, "item/key_bone").door(1, 2, 3, 0).chest(3, "item/key_bone").stone(2).stone(2)
           .stone(2),
       0,
       "r0 door 0 > r1.0, r1 door 2 > r3.0, r3 chest (item/key_bone), r3 door 0 > r1.2, "
       "r1 door 1 > r2.0 (item/key_bone), r2 moonstone, r2 moonstone, r2 moonstone, r2 door 0 > r1.1, "
       "r1 door 0 > r0.0, r0 machine",
       true, ""},
      {"a moonstone behind two doors, the others at the start",
       Game().region(0, true).region(1).region(2).machine(0).stone(0).stone(0).door(0, 0, 1, 0).door(1, 1, 2, 0)
           .stone(2),
       0, "r0 moonstone, r0 moonstone, r0 door 0 > r1.0, r1 door 1 > r2.0, r2 moonstone, r2 door 0 > r1.1, "
          "r1 door 0 > r0.0, r0 machine",
       true, ""},
      {"the way back by another door when the one arrived by is not reached again",
       Game().region(0, true).region(1).region(2).region(3).machine(0).door(0, 0, 1, 0).door(1, 1, 2, 0)
           .needs(2, 0, -1).door(2, 1, 3, 0).door(3, 1, 0, 1).stone(1).stone(1).stone(2),
       0,
       "r0 door 0 > r1.0, r1 moonstone, r1 moonstone, r1 door 1 > r2.0, r2 moonstone, r2 door 1 > r3.0, "
       "r3 door 1 > r0.1, r0 machine",
       true, ""},
      {"a person by the locked door gives its key",
       Game().region(0, true).region(1).machine(0).door(0, 0, 1, 0, "item/key_iron").bearer(0, "item/key_iron")
           .stone(1).stone(1).stone(1),
       0,
       "r0 door 0 > r1.0 (item/key_iron), r1 moonstone, r1 moonstone, r1 moonstone, r1 door 0 > r0.0, "
       "r0 machine",
       true, ""},
      {"a locked door with no key anywhere shuts the stone behind it",
       Game().region(0, true).region(1).machine(0).stone(0).stone(0).door(0, 0, 1, 0, "item/key_bone").stone(1),
       0, "r0 moonstone, r0 moonstone", false, "no way to the moonstone in region 1"},
      {"a stone that needs more blocks than carried",
       Game().region(0, true).machine(0).stone(0).stone(0).stone(0).needs(0, -1, 3), 2, "r0 moonstone, r0 moonstone",
       false, "no way to the moonstone in region 0"},
      {"the same stone with the blocks it needs",
       Game().region(0, true).machine(0).stone(0).stone(0).stone(0).needs(0, -1, 3), 3,
       "r0 moonstone, r0 moonstone, r0 moonstone, r0 machine", true, ""},
      {"the machine not reached from where the last stone is",
       Game().region(0, true).region(1).door(0, 0, 1, 0).machine(0).needs(0, 0, -1).stone(1).stone(1).stone(1),
       0, "r0 door 0 > r1.0, r1 moonstone, r1 moonstone, r1 moonstone", false,
       "no way back to the moon machine in region 0"},
      {"two moonstones in the plan",
       Game().region(0, true).machine(0).stone(0).stone(0), 0, "", false, "only 2 moonstones in the plan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const velmora::plan::Way way = velmora::plan::PlanWay(c.game.regions(), "kit", c.blocks);
    EXPECT_EQ(Legs(way), c.legs);
    EXPECT_EQ(way.complete, c.complete);
    EXPECT_EQ(way.missing, c.missing);
  }
}

// Planned again from where the player stands, the way goes on from there:
// the stones taken and the chests emptied are not wanted again, and a key
// held (also one since put into its door) opens its door.
TEST(GameWay, PlannedAgainTheWayGoesOnFromWhereThePlayerIs) {
  const std::vector<RegionReach> game = Game()
                                            .region(0, true)
                                            .region(1)
                                            .region(2)
                                            .machine(0)
                                            .door(0, 0, 1, 0)
                                            .door(1, 1, 2, 0, "item/key_bone")
                                            .chest(1, "item/key_bone")
                                            .stone(1)
                                            .stone(2)
                                            .stone(2)
                                            .regions();
  WayStart from;
  from.region = 2;
  from.door = 0;
  from.keys = {"item/key_bone"};
  from.used = {{1, 2}, {1, 3}, {2, 1}};  // region 1's chest and stone, region 2's first stone
  EXPECT_EQ(Legs(velmora::plan::PlanWay(game, "kit", 0, from)),
            "r2 moonstone, r2 door 0 > r1.1, r1 door 0 > r0.0, r0 machine");
  // The key gone into its door: the way back needs none (the far side of
  // the locked door opens on entry).
  from.keys.clear();
  EXPECT_EQ(Legs(velmora::plan::PlanWay(game, "kit", 0, from)),
            "r2 moonstone, r2 door 0 > r1.1, r1 door 0 > r0.0, r0 machine");
  // An arrival the reach sweep did not check: no way.
  from.door = 7;
  EXPECT_EQ(velmora::plan::PlanWay(game, "kit", 0, from).missing, "no arrival to start from");
}

TEST(PlayGame, AGamesAnswerReadsBackAsItWasWritten) {
  GamePlay play;
  play.game = 12;
  play.won = false;
  play.way = "minipick with 0 blocks, 9 goals: r0 door 1 > r4.0;";
  play.regionsEntered = 3;
  play.moonstones = 1;
  play.deaths = 2;
  play.retakes = 5;
  play.goalsDone = 4;
  play.gameSeconds = 812.5;
  play.continued = true;
  play.trees = 2;
  play.lumber = 13;
  play.dug = 9;
  play.stone = 6;
  play.blocks = 9;
  play.crafted = {"item/workbench", "item/toolbench", "item/pickaxe"};
  play.placed = {"item/workbench", "item/toolbench"};
  play.stops.push_back({4, "RT_FOREST_NEW", "door 2 wo/door_cave at 40,77", "tools",
                        "from 12,30 the way needs a Minipick (the hotbar holds 2 tools)"});
  GamePlay read;
  ASSERT_TRUE(velmora::plan::DecodeGamePlay(velmora::plan::EncodeGamePlay(play), read));
  EXPECT_EQ(velmora::plan::EncodeGamePlay(read), velmora::plan::EncodeGamePlay(play));
  EXPECT_EQ(read.stops.size(), 1u);
  EXPECT_EQ(read.stops[0].detail, play.stops[0].detail);
  EXPECT_EQ(read.crafted, play.crafted);
  EXPECT_EQ(read.placed, play.placed);
  EXPECT_EQ(read.lumber, 13);

  // A game that made nothing reads back with nothing made.
  GamePlay bare;
  bare.game = 3;
  ASSERT_TRUE(velmora::plan::DecodeGamePlay(velmora::plan::EncodeGamePlay(bare), read));
  EXPECT_TRUE(read.crafted.empty());
  EXPECT_TRUE(read.placed.empty());

  // Tabs and line breaks in a text stay inside their field.
  play.stops[0].detail = "a\tb\nc";
  ASSERT_TRUE(velmora::plan::DecodeGamePlay(velmora::plan::EncodeGamePlay(play), read));
  EXPECT_EQ(read.stops[0].detail, "a b c");
  EXPECT_FALSE(velmora::plan::DecodeGamePlay("S\t1\tRT\tgoal\tcause\tdetail\n", read)) << "a stop with no game";
  EXPECT_FALSE(velmora::plan::DecodeGamePlay("", read));
}

}  // namespace
