// The mob content builder: the table's entries become mob resources and the
// sprite maps they name become one manifest entry each.

#include <gtest/gtest.h>

#include <string>

#include "common/toolsupport.h"
#include "mobs/mobcontent.h"

namespace tq::tools {
namespace {

Json::Value Table(const std::string& text) {
  Json::Value table;
  std::string error;
  EXPECT_TRUE(ParseJson(text, table, error)) << error;
  return table;
}

TEST(MobContent, EntriesBecomeResourcesAndSharedSpritesAreDrawnOnce) {
  MobContent content;
  std::string error;
  ASSERT_TRUE(BuildMobContent(Table(R"({"mobs": [
      {"key": "moth", "name": "Moth", "size": "tiny", "RES": {"SLA": 0.5}, "look": {"sprite": "wings", "colour": "#102030"}},
      {"key": "bat", "name": "Bat", "size": "large"},
      {"key": "fly", "name": "Fly", "look": {"sprite": "wings", "colour": "#ffffff"}}]})"),
                              "mobs.json", content, error))
      << error;

  ASSERT_EQ(content.mobs.size(), 3u);
  const auto& [key, moth] = content.mobs[0];
  EXPECT_EQ(key, "moth");
  EXPECT_EQ(moth["name"].asString(), "Moth");
  EXPECT_EQ(moth["RES"]["SLA"].asDouble(), 0.5);
  EXPECT_EQ(moth["sprite"].asString(), "(sprite/animal/wings, spritemap)");
  EXPECT_FALSE(moth.isMember("key"));
  EXPECT_FALSE(moth.isMember("look"));
  EXPECT_EQ(content.mobs[1].second["sprite"].asString(), "(sprite/animal/bat, spritemap)");
  EXPECT_EQ(content.mobs[2].second["sprite"].asString(), "(sprite/animal/wings, spritemap)");

  const Json::Value& sprites = content.spriteManifest["sprites"];
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]["name"].asString(), "sprite/animal/wings");
  EXPECT_EQ(sprites[0]["colour"].asString(), "#102030");  // the first mob that names it
  EXPECT_EQ(sprites[0]["size"][0].asInt(), 8);
  EXPECT_EQ(sprites[1]["name"].asString(), "sprite/animal/bat");
  EXPECT_EQ(sprites[1]["size"][1].asInt(), 24);
  EXPECT_EQ(content.spriteManifest["defaults"]["kind"].asString(), "creature");
}

TEST(MobContent, MalformedEntriesAreRefusedByName) {
  struct Case {
    const char* table;
    const char* message;
  };
  const Case cases[] = {
      {R"({"mob": []})", "\"mobs\" array"},
      {R"({"mobs": [{"name": "A"}]})", "entry 1: \"key\""},
      {R"({"mobs": [{"key": "Big Bat", "name": "A"}]})", "entry 1: \"key\""},
      {R"({"mobs": [{"key": "a", "name": "A"}, {"key": "a", "name": "B"}]})", "entry 2: mob a is given twice"},
      {R"({"mobs": [{"key": "a"}]})", "(a): \"name\""},
      {R"j({"mobs": [{"key": "a", "name": "A", "sprite": "(sprite/x, spritemap)"}]})j", "(a): the sprite"},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"colour": "red"}}]})", "(a): \"look\""},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"sprite": "../x"}}]})", "(a): \"look\""},
  };
  for (const Case& c : cases) {
    MobContent content;
    std::string error;
    EXPECT_FALSE(BuildMobContent(Table(c.table), "mobs.json", content, error)) << c.table;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.table << " gave: " << error;
    EXPECT_EQ(error.rfind("mobs.json: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace tq::tools
