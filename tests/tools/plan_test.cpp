// The planning tool's plan page, written as developers ask for it, and the
// region specs it writes, each generated as the region tool does; and the
// game a seed text sets up, which the tool run on the same text shows: a
// game started from the text as the main menu starts a copied seed agrees
// with it on the game's name, the plan, the start region and every region's
// index, type, seed and name.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "common/headlesscore.h"
#include "plan.h"
#include "regiongen.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/game/game.h"
#include "tq/game/gameseed.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/plantable.h"
#include "tq/world/regiontype.h"

namespace {

using tq::test::ReadFileBytes;
using tq::test::TempFolder;

// Runs velmora_plan on the Test game of seed 1234 with the arguments;
// returns its exit status, its output in out.txt and err.txt.
int RunPlanTool(const TempFolder& folder, const std::string& args) {
  const std::string command = std::string("'") + VELMORA_PLAN + "' 1234 test 32 --specs '" + folder.file("specs") +
                              "' " + args + " >'" + folder.file("out.txt") + "' 2>'" + folder.file("err.txt") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlanTool, WritesThePlanPageOfTheGame) {
  TempFolder folder;
  const std::string path = folder.file("game.html");
  ASSERT_EQ(RunPlanTool(folder, "--diagram '" + path + "'"), 0) << ReadFileBytes(folder / "err.txt");
  const std::string out = ReadFileBytes(folder / "out.txt");
  EXPECT_NE(out.find("\ndiagram " + path + "\n"), std::string::npos);
  std::smatch specs;
  ASSERT_TRUE(std::regex_search(out, specs, std::regex("\nspecs  (\\d+) in ")));
  const int regions = std::stoi(specs[1]);

  // One node per region, every door pair once from its lower end.
  const std::string page = ReadFileBytes(path);
  EXPECT_EQ(page.rfind("\n<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("{ key: \"" + std::to_string(regions - 1) + "\", name: "), std::string::npos);
  EXPECT_EQ(page.find("{ key: \"" + std::to_string(regions) + "\", "), std::string::npos);
  const std::regex link("\\{ from: \"(\\d+)\", to : \"(\\d+)\" \\},\n");
  int links = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
    EXPECT_LT(std::stoi((*it)[1]), std::stoi((*it)[2])) << it->str();
    ++links;
  }
  EXPECT_GE(links, regions - 1);  // the regions are all joined
  EXPECT_NE(page.find("</html>\n"), std::string::npos);

  const std::string missing = folder.file("no/folder/game.html");
  EXPECT_EQ(RunPlanTool(folder, "--diagram '" + missing + "'"), 1);
  EXPECT_NE(ReadFileBytes(folder / "err.txt").find("velmora_plan: can't write the diagram " + missing),
            std::string::npos);
}

// A table that does not all get written (the disk full when its last bytes
// go out) fails the sweep with the reason, on standard error; the table
// written before it stands.
TEST(PlanTool, ATableThatFailsToWriteFailsTheSweep) {
  TempFolder folder;
  const std::string reach = folder.file("reach.md");
  const std::string command = std::string("'") + VELMORA_PLAN +
                              "' --win-sweep 1234 1 --mode test --character 32 -j 2 --reach-table '" + reach +
                              "' --table /dev/full >'" + folder.file("out.txt") + "' 2>'" + folder.file("err.txt") +
                              "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << ReadFileBytes(folder / "err.txt");
  EXPECT_NE(ReadFileBytes(folder / "err.txt").find("velmora_plan: can't write /dev/full: No space left on device\n"),
            std::string::npos)
      << ReadFileBytes(folder / "err.txt");
  EXPECT_EQ(ReadFileBytes(reach).rfind("With 0 carried blocks", 0), 0u);
}

// Every region of the test plan's game and of a game of each starter plan is
// generated from the spec the planner's records give it, on a thread of its
// own as the game's loader does, without a FATAL or a failed check: every
// planned region type has its generator.
TEST(PlannedRegions, EveryRegionOfTheTestAndStarterGamesGenerates) {
  struct Game {
    tq::GameMode mode;
    std::uint32_t number;
    int character;
    const char* plan;
  };
  const Game games[] = {
      {tq::GameMode::Test, 1234, 32, "test"},
      {tq::GameMode::Beta, 6, 0, "b0_1_gold_iron_0"},     {tq::GameMode::Beta, 1, 33, "b0_1_gold_iron_2"},
      {tq::GameMode::Beta, 11, 33, "b0_1_gold_iron_5"},   {tq::GameMode::Beta, 8, 33, "b0_2_gold_iron_1"},
      {tq::GameMode::Beta, 2, 33, "b0_2_gold_iron_4"},    {tq::GameMode::Beta, 3, 33, "b0_2_gold_iron_5"},
      {tq::GameMode::Beta, 5, 33, "b0_3_gold_iron_1"},    {tq::GameMode::Beta, 15, 33, "b0_3_gold_iron_3"},
      {tq::GameMode::Beta, 4, 33, "b0_3_gold_iron_5"},    {tq::GameMode::Beta, 7, 41, "b0_4_iron_silver_2"},
      {tq::GameMode::Beta, 8, 0, "b0_4_iron_silver_3"},   {tq::GameMode::Beta, 1, 41, "b0_4_iron_silver_5"},
      {tq::GameMode::Beta, 3, 41, "b0_5_iron_silver_2"},  {tq::GameMode::Beta, 8, 41, "b0_5_iron_silver_3"},
      {tq::GameMode::Beta, 2, 41, "b0_5_iron_silver_4"},  {tq::GameMode::Beta, 1, 0, "b0_6_iron_silver_0"},
      {tq::GameMode::Beta, 2, 0, "b0_6_iron_silver_2"},   {tq::GameMode::Beta, 4, 0, "b0_6_iron_silver_3"},
  };
  TempFolder folder;
  ASSERT_TRUE(tq::tools::StartHeadlessCore(folder / "core", VELMORA_DEFAULT_PACKAGE));
  std::set<tq::RegionType> withoutAGenerator;
  int generated = 0;
  for (const Game& g : games) {
    tq::GameSeed seed;
    seed.number = g.number;
    seed.mode = g.mode;
    seed.character = g.character;
    tq::PlannedGame game = tq::PlanGame(seed);
    EXPECT_EQ(game.planName, g.plan) << g.number;
    const std::filesystem::path specFolder = folder / "specs" / game.planName;
    const velmora::plan::WrittenSpecs specs = velmora::plan::WriteRegionSpecs(game, specFolder);
    ASSERT_TRUE(specs.error.empty()) << specs.error;
    ASSERT_EQ(specs.paths.size(), game.regions.size());
    for (std::size_t i = 0; i < game.regions.size(); ++i) {
      const tq::Region& region = game.regions[i];
      SCOPED_TRACE(game.planName + " region " + std::to_string(i) + " " + tq::RegionTypeToString(region.type));
      velmora::regiongen::Request request;
      request.type = region.type;
      request.seed = region.seed;
      request.specPath = specs.paths[i].string();
      tq::test::LogCapture log;
      try {
        const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
        if (report.generated) {
          ++generated;
        } else if (report.error.rfind("no generator for ", 0) == 0) {
          withoutAGenerator.insert(region.type);
        } else {
          ADD_FAILURE() << report.error;
        }
      } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
        tq::gFatalRaised = false;
      }
      for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Check failed"), std::string::npos) << line;
      }
    }
  }
  EXPECT_TRUE(withoutAGenerator.empty());
  EXPECT_GT(generated, 500);
  tq::tools::StopHeadlessCore();
}

// A game of one plan of each layout class that came in as data after the
// starter plans: the first seed of a bounded search that draws the plan is
// planned, and every region of its game generated twice, each time on a
// worker thread, to the same bytes and without a FATAL or a failed check.
TEST(PlannedRegions, AGameOfEachLaterLayoutClassGeneratesTheSameTwice) {
  const char* const plans[] = {"b0_8_gold_silver_4", "b1_0_bone_iron_2", "b1_3_gold_iron_5", "b1_6_iron_silver_4",
                               "b1_9_bone_gold_3", "b1_12_gold_silver_5", "b2_0_bone_iron_5", "b2_4_iron_silver_1",
                               "b2_7_bone_gold_3", "b2_10_gold_silver_5", "b4_0_bone_iron_2", "b4_2_gold_iron_4",
                               "b4_5_iron_silver_3", "b4_8_bone_gold_0", "b5_0_bone_iron_3", "b5_6_iron_silver_5",
                               "b5_9_bone_gold_4",
                               "b0_11_bone_silver_5", "b1_14_bone_silver_0",
                               "b4_14_bone_silver_2", "b5_13_bone_silver_3", "b1_16_bone_silver_3",
                               "b2_12_bone_silver_1", "b3_5_bone_silver_5",  "b3_6_bone_silver_5",
                               "b4_12_bone_silver_5"};
  TempFolder folder;
  ASSERT_TRUE(tq::tools::StartHeadlessCore(folder / "core", VELMORA_DEFAULT_PACKAGE));
  for (const char* plan : plans) {
    SCOPED_TRACE(plan);
    tq::GameSeed seed;
    seed.mode = tq::GameMode::Beta;
    seed.character = 100;
    seed.planLevel = 20;
    seed.planBoost = 1;
    bool found = false;
    for (seed.number = 1; seed.number <= 5000 && !found; ++seed.number) {
      tq::Random random(seed.number);
      found = tq::ChooseGamePlan(seed, random).name == plan;
      if (found) break;
    }
    ASSERT_TRUE(found);
    tq::PlannedGame game = tq::PlanGame(seed);
    ASSERT_EQ(game.planName, plan) << "seed " << seed.number;
    const velmora::plan::WrittenSpecs specs = velmora::plan::WriteRegionSpecs(game, folder / "specs" / plan);
    ASSERT_TRUE(specs.error.empty()) << specs.error;
    ASSERT_EQ(specs.paths.size(), game.regions.size());
    for (std::size_t i = 0; i < game.regions.size(); ++i) {
      const tq::Region& region = game.regions[i];
      SCOPED_TRACE("region " + std::to_string(i) + " " + tq::RegionTypeToString(region.type));
      velmora::regiongen::Request request;
      request.type = region.type;
      request.seed = region.seed;
      request.specPath = specs.paths[i].string();
      tq::test::LogCapture log;
      std::uint64_t digests[2] = {0, 0};
      for (std::uint64_t& digest : digests) {
        std::string failure;
        std::thread worker([&] {
          try {
            const velmora::regiongen::Report report = velmora::regiongen::GenerateRegion(request);
            if (!report.generated) failure = report.error;
            digest = report.digest;
          } catch (const std::exception& error) {
            failure = error.what();
            tq::gFatalRaised = false;
          }
        });
        worker.join();
        EXPECT_TRUE(failure.empty()) << failure;
      }
      EXPECT_EQ(digests[0], digests[1]);
      for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("Check failed"), std::string::npos) << line;
        EXPECT_EQ(line.find("FATAL"), std::string::npos) << line;
      }
    }
  }
  tq::tools::StopHeadlessCore();
}

// What a planned game shows of itself: the tool's lines, or the same lines
// made from a game that was set up.
struct ShownGame {
  std::string name;
  std::string plan;
  int startRegion = -1;
  std::vector<std::string> regions;  // "index type seed \"name\"", in order
};

std::string RegionLine(int index, tq::RegionType type, std::uint32_t seed, const std::string& name) {
  std::ostringstream line;
  line << index << " " << tq::RegionTypeToString(type) << " " << seed << " \"" << name << "\"";
  return line.str();
}

ShownGame ShownBySetUp(const tq::Game& game) {
  ShownGame shown;
  shown.name = game.mName;
  shown.plan = game.mPlanName;
  shown.startRegion = game.mCurrentRegionIndex;
  for (const tq::Region& region : game.mRegions) {
    shown.regions.push_back(RegionLine(region.i, region.type, region.seed, region.name));
  }
  return shown;
}

ShownGame ShownByTool(const std::string& out) {
  ShownGame shown;
  std::smatch match;
  if (std::regex_search(out, match, std::regex("\ngame (World \\d+)  "))) shown.name = match[1];
  if (std::regex_search(out, match, std::regex("\nplan (\\S+)  regions \\d+  start region (-?\\d+)\n"))) {
    shown.plan = match[1];
    shown.startRegion = std::stoi(match[2]);
  }
  const std::regex region("\nregion (\\d+)  (\\S+)  seed (\\d+)  (\"[^\n]*\")(?=\n)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), region); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    shown.regions.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str());
  }
  return shown;
}

// Runs velmora_plan with the seed arguments; its exit status, and its
// output in out.txt and err.txt.
int RunPlanToolOnSeed(const TempFolder& folder, const std::string& seedArguments) {
  const std::string command = std::string("'") + VELMORA_PLAN + "' " + seedArguments + " --specs '" +
                              folder.file("specs") + "' >'" + folder.file("out.txt") + "' 2>'" +
                              folder.file("err.txt") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A seed as the character menu makes it for a player with games behind
// them: plan level, completed games and unlocks all count in planning.
tq::GameSeed SeedOfAPlayedProfile(std::uint32_t number, tq::GameMode mode, std::uint16_t character) {
  tq::GameSeed seed;
  seed.number = number;
  seed.mode = mode;
  seed.character = character;
  seed.addModifier(2);
  seed.planLevel = 12;
  seed.planBoost = 3;
  seed.unlockFlags[4] = 2;
  seed.unlockFlags[5] = 1;
  return seed;
}

TEST(PlanToolSeedText, ShowsTheRegionsTheGameSetsUpFromTheSameText) {
  tq::GameSeed freeplay = SeedOfAPlayedProfile(4321, tq::GameMode::Freeplay, 0);
  freeplay.freeplayRegionType = 5;
  struct Case {
    const char* what;
    tq::GameSeed seed;
  };
  const Case cases[] = {
      // The seed a player reported: its plan and region seeds depend on the
      // character and the plan level, which the number alone does not give.
      {"man with games behind him", SeedOfAPlayedProfile(16765, tq::GameMode::Beta, 33)},
      {"character who is not human", SeedOfAPlayedProfile(16765, tq::GameMode::Beta, 0)},
      {"test game", SeedOfAPlayedProfile(99, tq::GameMode::Test, 41)},
      // Built by hand from the set-up's own random source.
      {"free play mountain", freeplay},
  };
  TempFolder folder;
  ASSERT_TRUE(tq::tools::StartHeadlessCore(folder / "core", VELMORA_DEFAULT_PACKAGE));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = c.seed.toString();

    // As the main menu starts a copied seed: read from the text, then handed
    // over to the game as it stands.
    tq::GameSeed copied;
    ASSERT_TRUE(copied.fromString(false, text));
    tq::Game game;
    game.prepareNewGame(copied);
    game.setupGame();
    ASSERT_TRUE(game.hasSetupGame());
    const ShownGame expected = ShownBySetUp(game);
    ASSERT_FALSE(expected.regions.empty());

    ASSERT_EQ(RunPlanToolOnSeed(folder, "'" + text + "'"), 0) << ReadFileBytes(folder / "err.txt");
    const std::string out = ReadFileBytes(folder / "out.txt");
    EXPECT_NE(out.find("\nseed " + text + "\n"), std::string::npos) << out;
    const ShownGame shown = ShownByTool(out);
    EXPECT_EQ(shown.name, expected.name);
    EXPECT_EQ(shown.plan, expected.plan);
    EXPECT_EQ(shown.startRegion, expected.startRegion);
    EXPECT_EQ(shown.regions, expected.regions);
  }
  tq::tools::StopHeadlessCore();
}

// The reported seed's fields are what make its game: the number, mode and
// character alone give the seed of a first game, planned otherwise.
TEST(PlanToolSeedText, TheNumberModeAndCharacterFormPlansAFirstGame) {
  TempFolder folder;
  ASSERT_EQ(RunPlanToolOnSeed(folder, "'" + SeedOfAPlayedProfile(16765, tq::GameMode::Beta, 33).toString() + "'"), 0)
      << ReadFileBytes(folder / "err.txt");
  const ShownGame played = ShownByTool(ReadFileBytes(folder / "out.txt"));
  ASSERT_EQ(RunPlanToolOnSeed(folder, "16765 beta 33"), 0) << ReadFileBytes(folder / "err.txt");
  const std::string out = ReadFileBytes(folder / "out.txt");
  tq::GameSeed first;
  first.number = 16765;
  first.mode = tq::GameMode::Beta;
  first.character = 33;
  EXPECT_NE(out.find("\nseed " + first.toString() + "\n"), std::string::npos) << out;
  const ShownGame shown = ShownByTool(out);
  EXPECT_EQ(shown.name, "World 16765");
  EXPECT_NE(shown.plan, played.plan);
  EXPECT_EQ(shown.plan.rfind("b0_", 0), 0u) << shown.plan;  // a starter plan
}

TEST(PlanToolSeedText, RefusesATextThatIsNoSeed) {
  TempFolder folder;
  tq::GameSeed seed = SeedOfAPlayedProfile(5, tq::GameMode::Beta, 33);
  std::string damaged = seed.toString();
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  for (const std::string& arguments : {std::string("'not a seed'"), "'" + damaged + "'", std::string("5 beta")}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunPlanToolOnSeed(folder, arguments), 2);
    EXPECT_EQ(ReadFileBytes(folder / "out.txt"), "");
    EXPECT_NE(ReadFileBytes(folder / "err.txt").find("velmora_plan: "), std::string::npos);
  }
}

// An empty package path is refused as an argument, in both modes.
TEST(PlanToolSeedText, RefusesAnEmptyPackage) {
  TempFolder folder;
  for (const std::string& arguments : {std::string("5 beta 33 --package ''"), std::string("--reach-sweep 1 1 --package ''")}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(RunPlanToolOnSeed(folder, arguments), 2);
    EXPECT_NE(ReadFileBytes(folder / "err.txt").find("velmora_plan: --package needs a path"), std::string::npos)
        << ReadFileBytes(folder / "err.txt");
  }
}

}  // namespace
