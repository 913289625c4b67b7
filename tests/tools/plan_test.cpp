// The planning tool's plan page, written as developers ask for it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include <sys/wait.h>

#include "support/temp_folder.h"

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

}  // namespace
