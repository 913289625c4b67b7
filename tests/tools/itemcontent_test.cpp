// The item content builder: the four item tables into item resources, the
// weapon, hat and recipe resources and the items' sprite manifest; and the
// readable-table reader the content tools share.

#include "itemcontent.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/toolsupport.h"
#include "spritegen/spritegen.h"
#include "support/temp_folder.h"

namespace velmora::items {
namespace {

const char* const kItemsHeader = "key,name,type,dur,stackable,extra\n";
const char* const kWeaponsHeader = "key,name,style,dur,pdt,dam,extra\n";
const char* const kHatsHeader = "key,name,kind,dur,armour,res,extra\n";
const char* const kRecipesHeader = "list,target,count,cost_1,cost_2,cost_3,cost_4,extra\n";

// A content/items folder holding the four tables with the given rows.
struct Tables {
  std::string items{}, weapons{}, hats{}, recipes{};  // rows after the header; {} keeps designated initialisers quiet
};

bool Read(const Tables& rows, ItemTables& out, std::string& error) {
  tq::test::TempFolder folder;
  tq::test::WriteFileBytes(folder / "items.csv", std::string("# items\n") + kItemsHeader + rows.items);
  tq::test::WriteFileBytes(folder / "weapons.csv", kWeaponsHeader + rows.weapons);
  tq::test::WriteFileBytes(folder / "hats.csv", kHatsHeader + rows.hats);
  tq::test::WriteFileBytes(folder / "recipes.csv", kRecipesHeader + rows.recipes);
  return ReadItemTables(folder.path(), out, error);
}

ItemTables ReadOk(const Tables& rows) {
  ItemTables tables;
  std::string error;
  EXPECT_TRUE(Read(rows, tables, error)) << error;
  return tables;
}

Json::Value Parsed(const std::string& text) {
  Json::Value value;
  std::string error;
  EXPECT_TRUE(tq::tools::ParseJson(text, value, error)) << error;
  return value;
}

TEST(CsvTable, CommentsHeaderAndALastColumnThatRunsToTheEnd) {
  tq::tools::CsvTable table;
  std::string error;
  ASSERT_TRUE(tq::tools::ParseCsvTable("# about the table\n\n"
                                       "a, b ,c\n"
                                       "  # an indented comment\n"
                                       "1,2,{\"x\": 1, \"y\": [2, 3]}\r\n"
                                       "4, 5 ,6,7\n",
                                       "t.csv", 3, table, error))
      << error;
  EXPECT_EQ(table.headerLine, 3);
  EXPECT_EQ(table.header, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].line, 5);
  EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"1", "2", "{\"x\": 1, \"y\": [2, 3]}"}));
  EXPECT_EQ(table.rows[1].cells, (std::vector<std::string>{"4", "5", "6,7"}));
  EXPECT_TRUE(tq::tools::CheckCsvHeader(table, "t.csv", {"a", "b", "c"}, error));
  EXPECT_FALSE(tq::tools::CheckCsvHeader(table, "t.csv", {"a", "c", "b"}, error));
  EXPECT_EQ(error, "t.csv:3: the header must be a,c,b");

  EXPECT_FALSE(tq::tools::ParseCsvTable("a,b,c\n1,2,3\n1,2\n", "t.csv", 3, table, error));
  EXPECT_EQ(error, "t.csv:3: expected 3 columns, found 2");
  EXPECT_FALSE(tq::tools::ParseCsvTable("# only a comment\n", "t.csv", 3, table, error));
  EXPECT_EQ(error, "t.csv: no header line");
}

TEST(ItemContent, ItemRowsBecomeResources) {
  const ItemTables tables = ReadOk({.items = "skull,Skull,misc,0,y,-\n"
                                             "plate,Iron plate,wearable_armour,4,n,{\"RES\": {\"BSH\": 0.2, \"SLA\": "
                                             "0.1}, \"sprite\": \"(sprite/item/iron, icon)\"}\n"});
  ASSERT_EQ(tables.items.size(), 2u);
  const Json::Value skull = ItemResource(tables.items[0]);
  EXPECT_EQ(skull["name"].asString(), "Skull");
  EXPECT_EQ(skull["type"].asString(), "misc");
  EXPECT_EQ(skull["sprite"].asString(), "(sprite/item/skull, icon)");
  EXPECT_TRUE(skull["stackable"].asBool());
  EXPECT_FALSE(skull.isMember("DUR"));
  const Json::Value plate = ItemResource(tables.items[1]);
  EXPECT_EQ(plate["DUR"].asInt(), 4);
  EXPECT_EQ(plate["RES"]["SLA"].asDouble(), 0.1);
  EXPECT_EQ(plate["sprite"].asString(), "(sprite/item/iron, icon)");
}

TEST(ItemContent, WeaponRowsTakeTheirColumnsAndTheExtraKeysWin) {
  const ItemTables tables = ReadOk(
      {.weapons = "sword,Sword,MEL,3,SLA,SLA=2;BSH=0.5,{\"SPD\": 1.5, \"MIN\": {\"DIG\": 2}, \"DUR\": 5}\n"
                  "wand,Odd wand,WND,-1,-,-,{\"SPR\": \"sprite/item/stick\", \"recipes\": [{\"crafter\": \"RL_LOOM\"}]}\n"});
  ASSERT_EQ(tables.weapons.size(), 2u);
  EXPECT_EQ(tables.weapons[0].key, "sword");
  EXPECT_EQ(tables.weapons[0].value, Parsed(R"({"ID": "sword", "NAM": "Sword", "SPR": "sprite/item/sword", "STY": "MEL",
      "DUR": 5, "PDT": "SLA", "DAM": {"SLA": 2.0, "BSH": 0.5}, "SPD": 1.5, "MIN": {"DIG": 2}})"));
  // "-" leaves the damage keys out; a negative grade is kept (no durability in the game).
  EXPECT_EQ(tables.weapons[1].value, Parsed(R"({"ID": "wand", "NAM": "Odd wand", "SPR": "sprite/item/stick",
      "STY": "WND", "DUR": -1, "recipes": [{"crafter": "RL_LOOM"}]})"));
}

TEST(ItemContent, HatRowsByKind) {
  const ItemTables tables =
      ReadOk({.hats = "cap,Cap,hat,1,0,-,-\n"
                      "specs,Specs,glasses,0,0,-,{\"DESCRIPTION\": \"Round, thin.\"}\n"
                      "helm,Helm,other,4,3,BSH=0.2;RUST=0.5,{\"PLUME\": \"sprite/armour/attach/plume_red\"}\n"});
  ASSERT_EQ(tables.hats.size(), 3u);
  EXPECT_EQ(tables.hats[0].value, Parsed(R"({"ID": "cap", "NAM": "Cap", "SPR": "sprite/item/cap", "TYP": "wearable_hat",
      "DUR": 1, "is_hat": true, "ARMOUR_STRENGTH": 0})"));
  EXPECT_EQ(tables.hats[1].value, Parsed(R"({"ID": "specs", "NAM": "Specs", "SPR": "sprite/item/specs",
      "TYP": "wearable_hat", "DUR": 0, "is_glasses": true, "ARMOUR_STRENGTH": 0, "DESCRIPTION": "Round, thin."})"));
  EXPECT_EQ(tables.hats[2].value, Parsed(R"({"ID": "helm", "NAM": "Helm", "SPR": "sprite/item/helm", "TYP": "wearable_hat",
      "DUR": 4, "ARMOUR_STRENGTH": 3, "RES": {"BSH": 0.2, "RUST": 0.5}, "PLUME": "sprite/armour/attach/plume_red"})"));
}

// A cost is what a player pays: a basic material's count is written as the
// one the game scales to it (3 iron ore are written 2, 1 bone 1), the rest
// as given.
TEST(ItemContent, RecipeTargetsAndCostsInEachForm) {
  const ItemTables tables =
      ReadOk({.recipes = "RL_WORKBENCH,fg:WOOD_PLANKS,4,2 wall:WOOD_HUT_WALL,-,3 fg:STONE,1 bone,-\n"
                         "RL_IRON_FORGE,sword,1,3 iron_raw,2 lumber,-,-,{\"crafter_verb_1\": \"Forge\", \"ASPECTS\": [\"x\"]}\n"
                         "RL_CARPENTER,wall:WOOD_HUT_WALL,8,-,-,-,-,-\n"});
  ASSERT_EQ(tables.recipes.size(), 3u);
  EXPECT_EQ(tables.recipes[0].value, Parsed(R"({"crafter": "RL_WORKBENCH", "target_block": "WOOD_PLANKS",
      "target_is_fg": true, "target_count": 4, "cost_1": {"block": "WOOD_HUT_WALL", "count": 2},
      "cost_3": {"block": "STONE", "is_fg": true, "count": 3}, "cost_4": {"item": "item/bone", "count": 1}})"));
  EXPECT_EQ(tables.recipes[1].value, Parsed(R"({"crafter": "RL_IRON_FORGE", "target_item": "item/sword",
      "target_count": 1, "cost_1": {"item": "item/iron_raw", "count": 2}, "cost_2": {"item": "item/lumber", "count": 2},
      "crafter_verb_1": "Forge",
      "ASPECTS": ["x"]})"));
  EXPECT_EQ(tables.recipes[2].value,
            Parsed(R"({"crafter": "RL_CARPENTER", "target_block": "WOOD_HUT_WALL", "target_count": 8})"));
}

TEST(ItemContent, MalformedLinesNameTheFileTheLineAndTheProblem) {
  struct Case {
    Tables rows;
    std::string where;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{.items = "cap,Cap,wearable_hat,0,n,-\n"}, "items.csv:3", "headwear belongs in the hat table"},
      {{.items = "odd,Odd,gadget,0,n,-\n"}, "items.csv:3", "unknown type \"gadget\""},
      {{.items = "Big,Big,misc,0,n,-\n"}, "items.csv:3", "bad key"},
      {{.items = "worn,Worn,misc,-1,n,-\n"}, "items.csv:3", "bad durability grade"},
      {{.items = "pile,Pile,misc,0,yes,-\n"}, "items.csv:3", "stackable"},
      {{.items = "note,Note,misc,0,n,[1]\n"}, "items.csv:3", "extra keys are not a JSON object"},
      {{.items = "short,Short,misc\n"}, "items.csv:3", "expected 6 columns, found 3"},
      {{.items = R"(blade,Blade,misc,0,n,{"attack_speed": 0})" "\n"}, "items.csv:3",
       "\"attack_speed\" must be a number above 0"},
      {{.items = R"(lamp,Lamp,misc,0,n,{"flare_radius": 1e300})" "\n"}, "items.csv:3", "\"flare_radius\""},
      {{.weapons = "my-axe,Axe,MEL,1,SLA,-,-\n"}, "weapons.csv:2", "bad key"},
      {{.weapons = "axe,Axe,CHOP,1,SLA,-,-\n"}, "weapons.csv:2", "unknown style \"CHOP\""},
      {{.weapons = "axe,Axe,MEL,x,SLA,-,-\n"}, "weapons.csv:2", "bad durability grade"},
      {{.weapons = "axe,Axe,MEL,1,CUT,-,-\n"}, "weapons.csv:2", "unknown damage type \"CUT\""},
      {{.weapons = "axe,Axe,MEL,1,SLA,SLA,-\n"}, "weapons.csv:2", "dam must be CODE=number"},
      {{.weapons = "axe,Axe,MEL,1,SLA,SLA=x,-\n"}, "weapons.csv:2", "dam must be CODE=number"},
      {{.weapons = "axe,Axe,MEL,1,SLA,CUT=1,-\n"}, "weapons.csv:2", "dam must be CODE=number"},
      {{.weapons = "axe,Axe,MEL,1,SLA,SLA=1;SLA=2,-\n"}, "weapons.csv:2", "dam must be CODE=number"},
      {{.weapons = "axe,Axe,MEL,1,SLA,SLA=1;,-\n"}, "weapons.csv:2", "dam must be CODE=number"},
      {{.hats = "cap,Cap,crown,1,0,-,-\n"}, "hats.csv:2", "unknown kind \"crown\""},
      {{.hats = "cap,Cap,hat,1,4,-,-\n"}, "hats.csv:2", "armour must be 0 to 3"},
      {{.hats = "cap,Cap,hat,1,0,BSH=1;X=2,-\n"}, "hats.csv:2", "res must be CODE=number"},
      {{.recipes = "RL_NOWHERE,sword,1,-,-,-,-,-\n"}, "recipes.csv:2", "unknown recipe list \"RL_NOWHERE\""},
      {{.recipes = "RL_LOOM,Sword,1,-,-,-,-,-\n"}, "recipes.csv:2", "bad target \"Sword\""},
      {{.recipes = "RL_LOOM,fg:wood,1,-,-,-,-,-\n"}, "recipes.csv:2", "bad target \"fg:wood\""},
      {{.recipes = "RL_LOOM,-,1,-,-,-,-,-\n"}, "recipes.csv:2", "bad target \"-\""},
      {{.recipes = "RL_LOOM,cloth,0,-,-,-,-,-\n"}, "recipes.csv:2", "bad count \"0\""},
      {{.recipes = "RL_LOOM,cloth,1,thread,-,-,-,-\n"}, "recipes.csv:2", "bad cost_1 \"thread\""},
      {{.recipes = "RL_LOOM,cloth,1,-,0 thread,-,-,-\n"}, "recipes.csv:2", "bad cost_2 \"0 thread\""},
      {{.recipes = "RL_LOOM,cloth,1,-,-,two thread,-,-\n"}, "recipes.csv:2", "bad cost_3 \"two thread\""},
      {{.recipes = "RL_LOOM,cloth,1,-,-,-,2 moss:GRASS,-\n"}, "recipes.csv:2", "bad cost_4 \"2 moss:GRASS\""},
      {{.recipes = "RL_LOOM,cloth,1,2 wall:,-,-,-,-\n"}, "recipes.csv:2", "bad cost_1"},
      // Prices of basic materials that the game's scaling never asks.
      {{.recipes = "RL_LOOM,cloth,1,2 thread,-,-,-,-\n"}, "recipes.csv:2",
       "cost_1 \"2 thread\": a basic material costs 1 or 3, never 2"},
      {{.recipes = "RL_LOOM,cloth,1,-,5 stone_raw,-,-,-\n"}, "recipes.csv:2",
       "cost_2 \"5 stone_raw\": a basic material costs 4 or 6, never 5"},
      // One key, one item type, whichever tables hold it.
      {{.items = "twin,Twin,misc,0,n,-\ntwin,Twin,misc,0,n,-\n"}, "items.csv:4", "item twin is already given at "},
      {{.weapons = "sword,Sword,MEL,1,SLA,-,-\n", .hats = "cap,Cap,hat,1,0,-,-\nsword,Sword,hat,1,0,-,-\n"},
       "hats.csv:3",
       "item sword is already given at "},
  };
  for (const Case& c : cases) {
    ItemTables tables;
    std::string error;
    EXPECT_FALSE(Read(c.rows, tables, error)) << c.where << " " << c.problem;
    EXPECT_NE(error.find(c.where + ": " + c.problem), std::string::npos) << error;
  }

  // A table whose columns are not the format's is refused at its header.
  tq::test::TempFolder folder;
  tq::test::WriteFileBytes(folder / "hats.csv", "key,name,dur,kind,armour,res,extra\n");
  std::vector<TableRow> rows;
  std::string error;
  EXPECT_FALSE(ReadHatTable(folder / "hats.csv", rows, error));
  EXPECT_NE(error.find("hats.csv:1: the header must be key,name,kind,dur,armour,res,extra"), std::string::npos)
      << error;
}

// The manifest's maps by name, with their modes.
std::map<std::string, std::vector<std::string>> Modes(const Json::Value& manifest) {
  std::map<std::string, std::vector<std::string>> modes;
  for (const Json::Value& entry : manifest["sprites"]) {
    auto& list = modes[entry["name"].asString()];
    for (const Json::Value& mode : entry["modes"]) list.push_back(mode["name"].asString());
  }
  return modes;
}

TEST(ItemContent, TheManifestDrawsEveryNamedSpriteOnceUnlessItIsAuthored) {
  const ItemTables tables = ReadOk(
      {.items = "skull,Skull,misc,0,y,-\n"
                "buckler,Buckler,wearable_shield,0,n,-\n"
                "plate,Plate,wearable_armour,4,n,{\"sprite_chest\": \"(sprite/armour/plate_chest, spritemap)\", "
                "\"sprite_shoulders\": \"(sprite/armour/plate_shoulder, spritemap)\", "
                "\"sprite_decoration_back\": \"(sprite/armour/attach/cloak, spritemap)\"}\n"
                "plate2,Plate,wearable_armour,4,n,{\"sprite\": \"(sprite/item/plate, icon)\", "
                "\"sprite_chest\": \"(sprite/armour/plate_chest, spritemap)\"}\n",
       .weapons = "sword,Sword,MEL,3,SLA,-,-\n",
       .hats = "helm,Helm,other,4,1,-,{\"PLUME\": \"sprite/armour/attach/plume_red\"}\n"
               "helm2,Helm,other,4,1,-,{\"PLUME\": \"sprite/armour/attach/plume_red\"}\n"});
  Json::Value manifest;
  std::string error;
  ASSERT_TRUE(BuildSpriteManifest(tables, {"sprite/item/skull"}, manifest, error)) << error;

  using Names = std::vector<std::string>;
  const Names item = {"icon", "held", "wrld", "e___"};
  const Names worn = {"icon", "held", "wrld", "e___", "frnt"};
  const std::map<std::string, Names> expected = {
      {"sprite/item/buckler", worn},
      {"sprite/item/plate", item},
      {"sprite/armour/plate_chest", {"side"}},
      {"sprite/armour/plate_shoulder", {"left", "righ"}},
      {"sprite/armour/attach/cloak", {"atch"}},
      {"sprite/item/sword", item},
      {"sprite/item/helm", worn},
      {"sprite/item/helm2", worn},
      {"sprite/armour/attach/plume_red", {"wrld"}},
  };
  EXPECT_EQ(Modes(manifest), expected);
  EXPECT_EQ(manifest["sprites"].size(), expected.size());  // each map once
  EXPECT_EQ(manifest["sprites"][0]["name"].asString(), "sprite/item/buckler");  // in table order
  EXPECT_EQ(manifest["sprites"][0]["kind"].asString(), "item");
  // The sprite generator takes it as it is.
  std::vector<tq::tools::SpriteSpec> specs;
  EXPECT_TRUE(tq::tools::ParseSpriteManifest(Json::writeString(Json::StreamWriterBuilder(), manifest), "items",
                                             specs, error))
      << error;
  EXPECT_EQ(specs.size(), expected.size());

  // A reference the game could not split stops the build.
  const ItemTables broken = ReadOk({.items = "plate,Plate,wearable_armour,4,n,{\"sprite_legs\": \"sprite/armour/legs\"}\n"});
  EXPECT_FALSE(BuildSpriteManifest(broken, {}, manifest, error));
  EXPECT_NE(error.find("item plate: \"sprite_legs\" must read (path, key)"), std::string::npos) << error;
}

TEST(ItemContent, WrittenFilesHoldTheRowsInTableOrder) {
  const ItemTables tables = ReadOk({.items = "skull,Skull,misc,0,y,-\n",
                                    .weapons = "sword,Sword,MEL,3,SLA,-,-\naxe,Axe,BIG,3,SLA,-,-\n",
                                    .hats = "cap,Cap,hat,1,0,-,-\n",
                                    .recipes = "RL_LOOM,cap,1,-,-,-,-,-\n"});
  tq::test::TempFolder package;
  std::string error;
  ASSERT_TRUE(WriteItemContent(tables, package.path(), error)) << error;
  EXPECT_EQ(Parsed(tq::test::ReadFileBytes(package / "item/skull.item")), ItemResource(tables.items[0]));
  const Json::Value weapons = Parsed(tq::test::ReadFileBytes(package / "weapons-csv.json"));
  ASSERT_EQ(weapons["data"].size(), 2u);
  EXPECT_EQ(weapons["data"][0]["ID"].asString(), "sword");
  EXPECT_EQ(weapons["data"][1]["ID"].asString(), "axe");
  EXPECT_EQ(Parsed(tq::test::ReadFileBytes(package / "hats-csv.json"))["data"][0], tables.hats[0].value);
  EXPECT_EQ(Parsed(tq::test::ReadFileBytes(package / "recipes-csv.json"))["recipes"][0], tables.recipes[0].value);
}

}  // namespace
}  // namespace velmora::items
