// The start check of velmora_plan: each planned start region generated as
// the game does and checked from its spawn with the starting kit and no
// block, and every solid object in a doorway's approach named.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "startcheck.h"
#include "support/temp_folder.h"

namespace {

using tq::test::TempFolder;
using velmora::plan::StartCase;

StartCase Case(int game, int character, int reached, int total) {
  StartCase start;
  start.game = game;
  start.character = character;
  start.type = "RT_SOLOMONS_HOUSE";
  start.seed = 77;
  start.spawn = {128, 129};
  start.doorsReached = reached;
  start.doorsTotal = total;
  return start;
}

TEST(StartCheck, TheReportNamesEveryStartNotLeftAndCountsThoseLeft) {
  std::vector<StartCase> starts = {Case(1, 0, 1, 1), Case(1, 1, 0, 1), Case(2, 0, 0, 0), Case(2, 1, 1, 1)};
  starts[1].shut = {"door 0 a rise of 6 cells (a jump rises 4), from 120,129"};
  starts[2].error = "no region after 3 attempts";
  starts[3].doorways = {"wo/chest_stone at 122,129 by wo/door_wooden at 120,129"};
  for (StartCase& start : starts) {
    StartCase read;
    ASSERT_TRUE(velmora::plan::DecodeStartCase(velmora::plan::EncodeStartCase(start), read));
    EXPECT_EQ(velmora::plan::EncodeStartCase(read), velmora::plan::EncodeStartCase(start));
    start = read;
  }
  StartCase unread;
  EXPECT_FALSE(velmora::plan::DecodeStartCase("S\tnot a number\n", unread));
  EXPECT_FALSE(starts[2].out());  // an error, and no door at all
  EXPECT_TRUE(starts[3].out());   // a doorway blocked is counted apart

  EXPECT_EQ(velmora::plan::StartCheckReport(starts),
            "game 1 character 1 region 0 RT_SOLOMONS_HOUSE 77 from spawn 128,129: doors 0/1; door 0 a rise of 6 "
            "cells (a jump rises 4), from 120,129\n"
            "game 2 character 0 region 0 RT_SOLOMONS_HOUSE 77: no region after 3 attempts\n"
            "game 2 character 1 region 0 RT_SOLOMONS_HOUSE 77: wo/chest_stone at 122,129 by wo/door_wooden at "
            "120,129 stands in the doorway's approach\n"
            "RT_SOLOMONS_HOUSE: 2 of 4\n"
            "1 solid objects in a doorway's approach\n"
            "2 of 4 starts reach the exit\n");
}

// Planned and generated as the game does: the first games of both
// characters, and the game whose stone chest stood against the house's
// door on the exit's side (world 18404, the third character), all left
// with no solid object in a doorway.
TEST(StartCheck, PlannedStartsLetThePlayerOut) {
  struct Run {
    std::uint32_t first;
    std::uint32_t games;
    std::vector<int> characters;
  };
  for (const Run& run : {Run{1, 2, {0, 1}}, Run{18404, 1, {2}}}) {
    SCOPED_TRACE(run.first);
    TempFolder folder;
    velmora::plan::StartCheckOptions options;
    options.firstGame = run.first;
    options.games = run.games;
    options.characters = run.characters;
    options.package = VELMORA_DEFAULT_PACKAGE;
    options.scratch = folder.path();
    const velmora::plan::StartCheckResult result = velmora::plan::StartCheck(options);
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.starts.size(), run.games * run.characters.size());
    for (const StartCase& start : result.starts) {
      EXPECT_TRUE(start.out()) << velmora::plan::StartCheckReport({start});
      EXPECT_TRUE(start.doorways.empty()) << velmora::plan::StartCheckReport({start});
    }
  }
}

// A character given twice is the same start checked by two children at
// once: each works in a folder of its own, so both come out alike, and
// nothing of theirs is left in the scratch folder.
TEST(StartCheck, AStartCheckedTwiceAtOnceGivesOneAnswerTwice) {
  TempFolder folder;
  velmora::plan::StartCheckOptions options;
  options.firstGame = 1;
  options.games = 2;
  options.characters = {0, 0, 0, 0};
  options.jobs = 4;
  options.package = VELMORA_DEFAULT_PACKAGE;
  options.scratch = folder.path();
  const velmora::plan::StartCheckResult result = velmora::plan::StartCheck(options);
  ASSERT_TRUE(result.error.empty()) << result.error;
  ASSERT_EQ(result.starts.size(), 8u);
  for (std::size_t k = 0; k < result.starts.size(); ++k) {
    const StartCase& start = result.starts[k];
    EXPECT_TRUE(start.out()) << velmora::plan::StartCheckReport({start});
    EXPECT_EQ(velmora::plan::EncodeStartCase(start), velmora::plan::EncodeStartCase(result.starts[k - k % 4]));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
