// The item content builder: the table's lines into item resources.

#include "itemcontent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace velmora::items {
namespace {

bool Read(const std::string& lines, std::vector<ItemRow>& rows, std::string& error) {
  tq::test::TempFolder folder;
  tq::test::WriteFileBytes(folder / "items.csv", "# items\nkey,name,type,dur,stackable,extra\n" + lines);
  return ReadItemTable(folder / "items.csv", rows, error);
}

TEST(ItemContent, RowsBecomeResources) {
  std::vector<ItemRow> rows;
  std::string error;
  ASSERT_TRUE(Read("skull,Skull,misc,0,y,-\n"
                   "plate,Iron plate,wearable_armour,4,n,{\"RES\": {\"BSH\": 0.2, \"SLA\": 0.1}, \"sprite\": \"(sprite/item/iron, icon)\"}\n",
                   rows, error))
      << error;
  ASSERT_EQ(rows.size(), 2u);
  const Json::Value skull = ItemResource(rows[0]);
  EXPECT_EQ(skull["name"].asString(), "Skull");
  EXPECT_EQ(skull["type"].asString(), "misc");
  EXPECT_EQ(skull["sprite"].asString(), "(sprite/item/skull, icon)");
  EXPECT_TRUE(skull["stackable"].asBool());
  EXPECT_FALSE(skull.isMember("DUR"));
  const Json::Value plate = ItemResource(rows[1]);
  EXPECT_EQ(plate["DUR"].asInt(), 4);
  EXPECT_EQ(plate["RES"]["SLA"].asDouble(), 0.1);
  EXPECT_EQ(plate["sprite"].asString(), "(sprite/item/iron, icon)");

  tq::test::TempFolder package;
  ASSERT_TRUE(WriteItemContent(rows, package.path(), error)) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(package / "item/plate.item"));
}

TEST(ItemContent, BadLinesNameTheirProblem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"cap,Cap,wearable_hat,0,n,-\n", "hat table"},
      {"odd,Odd,gadget,0,n,-\n", "unknown type \"gadget\""},
      {"Big,Big,misc,0,n,-\n", "bad key"},
      {"worn,Worn,misc,-1,n,-\n", "bad durability grade"},
      {"pile,Pile,misc,0,yes,-\n", "stackable"},
      {"note,Note,misc,0,n,[1]\n", "JSON object"},
      {"short,Short,misc\n", "columns"},
      {"twin,Twin,misc,0,n,-\ntwin,Twin,misc,0,n,-\n", "duplicate key twin"},
  };
  for (const auto& [lines, problem] : cases) {
    std::vector<ItemRow> rows;
    std::string error;
    EXPECT_FALSE(Read(lines, rows, error)) << lines;
    EXPECT_NE(error.find(problem), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace velmora::items
