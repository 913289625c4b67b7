// The names builder: good tables become the groups the game reads back, and
// each kind of malformed line stops the build with its place and problem.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "namecontent.h"
#include "support/temp_folder.h"

namespace tq::tools {
namespace {

// Groups 2 and 3 with their "<NPC>" lists; every other group one list.
std::string NameContentLists() {
  std::string text = "group,list,weight,about\n";
  for (int g = 0; g < 13; ++g) {
    text += std::to_string(g) + ",0,1.0,first\n";
    if (g == 2 || g == 3) text += std::to_string(g) + ",1,0.5,second\n" + std::to_string(g) + ",2,0.5,npc, names\n";
  }
  return text;
}

std::string NameContentNames(const std::string& extra = "") {
  std::string text = "# comment\ngroup,list,weight,tags,name\n";
  for (int g = 0; g < 13; ++g) {
    text += std::to_string(g) + ",0,1.0,-,Place " + std::to_string(g) + "\n";
    if (g == 2 || g == 3) {
      text += std::to_string(g) + ",1,0.5,snow iron,Cold, Iron\n" + std::to_string(g) + ",2,2,bones,<NPC> Hole\n";
    }
  }
  return text + extra;
}

TEST(NameContent, GoodTablesBecomeTheGroupsTheGameReads) {
  NameGenerator built;
  std::string error;
  ASSERT_TRUE(BuildNameGroups(NameContentLists(), "lists.csv", NameContentNames(), "names.csv", built, error)) << error;
  EXPECT_EQ(built.mGroups[2].size(), 3u);
  const NameCandidate& cold = built.mGroups[2][1].candidates[0];
  EXPECT_EQ(cold.text(), "Cold, Iron");
  EXPECT_EQ(cold.weight, 0.5f);
  EXPECT_EQ(cold.tags[0], 17);
  EXPECT_EQ(cold.tags[1], 27);
  EXPECT_EQ(cold.tags[2], 0);

  test::TempFolder folder;
  test::WriteFileBytes(folder.path() / "lists.csv", NameContentLists());
  test::WriteFileBytes(folder.path() / "names.csv", NameContentNames());
  ASSERT_TRUE(BuildNamesFile(folder.path().string(), (folder.path() / "out").string(), error)) << error;
  NameGenerator read;
  std::istringstream in(test::ReadFileBytes(folder.path() / "out" / "names.bin"));
  ASSERT_TRUE(read.read(in));
  EXPECT_TRUE(read.mGroups[3][2].usesNpc);
  EXPECT_EQ(read.mGroups[3][2].candidates[0].text(), "<NPC> Hole");
  EXPECT_EQ(read.mGroups[12][0].candidates[0].text(), "Place 12");
}

TEST(NameContent, MalformedLinesStopTheBuildWithTheirPlace) {
  struct Case {
    std::string lists;
    std::string names;
    const char* error;
  };
  const std::string lists = NameContentLists();
  const Case cases[] = {
      {lists + "13,0,1.0,x\n", NameContentNames(), "lists.csv:19: group must be 0 to 12"},
      {lists + "4,2,1.0,x\n", NameContentNames(),
       "lists.csv:19: list must be the group's next list, 1 (at most 19 lists)"},
      {lists + "4,1,-1,x\n", NameContentNames(), "lists.csv:19: weight must be a number of 0 or more"},
      {lists + "4,1,1.0,x\n", NameContentNames(), "names.csv: list 1 of group 4 has no names"},
      {lists, NameContentNames("5,1,1.0,-,Nowhere\n"), "names.csv:20: no such list in lists.csv"},
      {lists, NameContentNames("5,0,1.0,damp,Wet\n"), "names.csv:20: unknown tag \"damp\""},
      {lists, NameContentNames("5,0,1.0,,Wet\n"), "names.csv:20: no tags (write - for none)"},
      {lists, NameContentNames("5,0,1.0,snow snow snow snow snow snow snow,Wet\n"), "names.csv:20: more than six tags"},
      {lists, NameContentNames("5,0,nan,-,Wet\n"), "names.csv:20: weight must be a number of 0 or more"},
      {lists, NameContentNames("5,0,1.0,-,Thirty-two bytes of name, exactly\n"),
       "names.csv:20: a name has 1 to 31 bytes"},
      {lists, NameContentNames("5,0,1.0,-,<NPC> Keep\n"),
       "names.csv:20: <NPC> belongs only in list 2 of groups 2 and 3"},
      {lists, NameContentNames("2,2,1.0,-,The Hole\n"), "names.csv:20: every name of this list holds <NPC>"},
      {"group,list,weight,about\n0,0,1.0,x\n", "group,list,weight,tags,name\n0,0,1,-,A\n",
       "lists.csv: group 1 has no lists"},
  };
  for (const Case& c : cases) {
    NameGenerator built;
    std::string error;
    EXPECT_FALSE(BuildNameGroups(c.lists, "lists.csv", c.names, "names.csv", built, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace tq::tools
