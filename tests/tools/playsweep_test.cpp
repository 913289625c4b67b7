// The play sweep of velmora_plan: the regions near a planned start, the
// children's answers, the table, and a real sweep of a start region whose
// claimed routes the autoplayer plays to their goals.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "playsweep.h"
#include "support/temp_folder.h"
#include "tq/world/region.h"

namespace {

using tq::test::TempFolder;
using velmora::plan::RegionPlays;
using velmora::plan::RoutePlay;

// Regions linked by their doors: 0 - 1 - 2 - 3, and 1 - 4, 4 back to 0.
std::vector<tq::Region> Chain() {
  std::vector<tq::Region> regions(5);
  const auto link = [&](int a, int b) {
    tq::RegionDoor door;
    door.toRegion = b;
    regions[static_cast<std::size_t>(a)].doors.push_back(door);
  };
  link(0, 1);
  link(1, 0);
  link(1, 2);
  link(2, 3);
  link(1, 4);
  link(4, 0);
  return regions;
}

TEST(PlaySweep, TheRegionsNearTheStartAreThoseWithinTheDoorsAsked) {
  const std::vector<tq::Region> regions = Chain();
  struct Row {
    int start;
    int hops;
    std::vector<int> near;
  };
  for (const Row& row : {Row{0, 0, {0}}, Row{0, 1, {0, 1}}, Row{0, 2, {0, 1, 2, 4}}, Row{0, 9, {0, 1, 2, 4, 3}},
                         Row{3, 2, {3}}, Row{7, 2, {}}}) {
    EXPECT_EQ(velmora::plan::RegionsNear(regions, row.start, row.hops), row.near) << row.start << " " << row.hops;
  }
}

TEST(PlaySweep, ARetakeStartsWithTheBreathAndDrowningSpent) {
  // Breath left: the lung's seconds gone (a drowning timer from an earlier
  // dive is stale). Out of breath: the lung and the time since the last hit,
  // so the check's next hit falls where the game's does; the health lost
  // takes the drowning it no longer lives through (2.4 lives two hits, 4 s
  // of the 36).
  struct Row {
    double breath;
    double drownTimer;
    double health;
    std::pair<double, double> used;
  };
  for (const Row& row : {Row{20.0, 0.0, 20.0, {0.0, 0.0}}, Row{5.0, 1.5, 20.0, {15.0, 0.0}},
                         Row{0.0, 1.5, 20.0, {21.5, 0.0}}, Row{0.0, 1.9, 2.4, {21.9, 32.0}}}) {
    const std::pair<double, double> used = velmora::plan::BreathUsed(row.breath, row.drownTimer, row.health);
    EXPECT_NEAR(used.first, row.used.first, 1e-9) << row.breath << " " << row.drownTimer << " " << row.health;
    EXPECT_NEAR(used.second, row.used.second, 1e-9) << row.breath << " " << row.drownTimer << " " << row.health;
  }
}

TEST(PlaySweep, AnswersReadBackAndTheTableCountsEachCause) {
  RegionPlays forest;
  forest.game = 3;
  forest.region = 1;
  forest.type = "RT_FOREST_NEW";
  forest.arrivals = 2;
  forest.plays = {
      {"door 0", 2, "door 2 wo/door_internal_cave at 90,89", 5, true, "", 12.5, 0, "", 0},
      // Played to its goal after the player was killed and respawned.
      {"door 0", 1, "door 1 wo/signpost at 20,134", 6, true, "", 80.0, 1,
       "step 2 (walk 32,143 -> 47,146) at 40,144: killed: died (cause 1) by a wild man (30 s)", 1},
      {"door 0", 3, "door 3 wo/signpost at 230,134", 9, false,
       "step 1 (walk 32,143 -> 47,146) at 47,144: landing missed: ended at 47,144, not 47,146 (4.85 s)", 4.85, 0, "", 0},
      {"door 1", 0, "door 0 wo/signpost at 30,143", 7, false,
       "step 4 (walk 207,126 -> 162,129) at 190,127: dig refused: Stone brick stayed: held 8 s (20.2 s)", 20.2, 0, "",
       0},
      // A tab or a line break in a text would cut the answer.
      {"door 1", 2, "door 2\twith a tab", 3, false, "step 0 (fall 1,2 -> 1,1) at 1,2: landing missed: a\nb", 1.0, 0,
       "", 0}};
  RegionPlays read;
  ASSERT_TRUE(velmora::plan::DecodeRegionPlays(velmora::plan::EncodeRegionPlays(forest), read));
  EXPECT_EQ(velmora::plan::EncodeRegionPlays(read), velmora::plan::EncodeRegionPlays(forest));
  ASSERT_EQ(read.plays.size(), 5u);
  EXPECT_EQ(read.plays[4].goalText, "door 2 with a tab");
  EXPECT_EQ(read.plays[1].deaths, 1);
  RegionPlays unread;
  EXPECT_FALSE(velmora::plan::DecodeRegionPlays("P\tdoor 0\t1\n", unread));
  EXPECT_FALSE(velmora::plan::DecodeRegionPlays("", unread));

  velmora::plan::PlaySweepResult result;
  result.regions = {read};
  result.regions.push_back(RegionPlays{4, 0, "RT_SOLOMONS_HOUSE", true, "FATAL: no region", 0, {}});
  const std::string table = velmora::plan::PlayTable(result);
  EXPECT_NE(table.find("| RT_FOREST_NEW | 1 | 2 | 5 | 2 (40%) | 1 (20%) | 1 (20%) |"), std::string::npos) << table;
  EXPECT_NE(table.find("  1  killed\n"), std::string::npos) << table;
  EXPECT_NE(table.find("  2  landing missed\n"), std::string::npos) << table;
  EXPECT_NE(table.find("  1  dig refused\n"), std::string::npos) << table;
  EXPECT_NE(table.find("game 4 region 0: FATAL: no region"), std::string::npos) << table;
  EXPECT_NE(table.find("game 3 region 1 RT_FOREST_NEW from door 1 to door 0 wo/signpost at 30,143 (7 steps)"),
            std::string::npos)
      << table;
}

// Game 1's start, entered in the real region scene as a new game does: the
// check's routes from the spawn to the exit are played with a player's
// input, past the story on arrival and through the house's inner door, to
// their goal.
TEST(PlaySweep, TheFirstGamesStartIsLeftAsTheCheckSays) {
  TempFolder folder;
  velmora::plan::PlaySweepOptions options;
  options.firstGame = 1;
  options.games = 1;
  options.startOnly = true;
  options.package = VELMORA_DEFAULT_PACKAGE;
  options.scratch = folder.path();
  const velmora::plan::PlaySweepResult result = velmora::plan::PlaySweep(options);
  ASSERT_TRUE(result.error.empty()) << result.error;
  ASSERT_EQ(result.regions.size(), 1u);
  const RegionPlays& start = result.regions.front();
  ASSERT_TRUE(start.error.empty()) << start.error;
  EXPECT_TRUE(start.start);
  EXPECT_EQ(start.arrivals, 1);
  ASSERT_FALSE(start.plays.empty()) << "the check claims no way out of the start";
  for (const RoutePlay& play : start.plays) {
    EXPECT_TRUE(play.reached) << play.goalText << ": " << play.failure;
    EXPECT_GT(play.gameSeconds, 0.0);
  }
}

}  // namespace
