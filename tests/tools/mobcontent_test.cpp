// The mob content builder: the table's entries become mob resources and the
// sprite maps they name become one manifest entry each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/toolsupport.h"
#include "mobs/mobcontent.h"
#include "spritegen/spritegen.h"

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
      {R"({"mobs": [{"key": "a", "name": "A", "mobility": "crawl"}]})", "(a): unknown \"mobility\" crawl"},
      {R"({"mobs": [{"key": "a", "name": "A", "mobility": 2}]})", "(a): unknown \"mobility\""},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"animations": ["dance"]}}]})", "(a): \"look\" \"animations\""},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"animations": "chrg"}}]})", "(a): \"look\" \"animations\""},
      {R"({"mobs": [{"key": "a", "name": "A", "emote_animation": "wave2"}]})", "(a): \"emote_animation\""},
      {R"({"mobs": [{"key": "a", "name": "A", "emote_animation": 4}]})", "(a): \"emote_animation\""},
      // A small mob's picture is 12 pixels wide.
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"point": [12, 3]}}]})", "(a): \"look\" \"point\""},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"point": [3]}}]})", "(a): \"look\" \"point\""},
      {R"({"mobs": [{"key": "a", "name": "A", "health": 0}]})", "(a): \"health\" must be a number above 0"},
      {R"({"mobs": [{"key": "a", "name": "A", "health": "5"}]})", "(a): \"health\" must be a number above 0"},
      {R"({"mobs": [{"key": "a", "name": "A", "collision_width": -1}]})", "(a): \"collision_width\""},
      {R"({"mobs": [{"key": "a", "name": "A", "cost": -0.5}]})", "(a): \"cost\" must be a number above 0 or 0"},
      {R"({"mobs": [{"key": "a", "name": "A", "old_age": 1e300}]})", "(a): \"old_age\""},
      // Members of another type, which ended the tool by an exception.
      {R"([{"mobs": []}])", "\"mobs\" array"},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"colour": {"r": 1}}}]})", "(a): \"look\""},
      {R"({"mobs": [{"key": "a", "name": "A", "look": {"shape": ["blob"]}}]})", "(a): \"look\""},
      {R"({"mobs": [{"key": "a", "name": "A", "size": {}}]})", "(a): \"size\" must be text"},
  };
  for (const Case& c : cases) {
    MobContent content;
    std::string error;
    EXPECT_FALSE(BuildMobContent(Table(c.table), "mobs.json", content, error)) << c.table;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.table << " gave: " << error;
    EXPECT_EQ(error.rfind("mobs.json: ", 0), 0u) << error;
  }
}

std::vector<std::string> ModeNames(const Json::Value& sprite) {
  std::vector<std::string> names;
  for (const Json::Value& mode : sprite["modes"]) names.push_back(mode["name"].asString());
  return names;
}

TEST(MobContent, SpriteMapsOfferTheAnimationsTheirMobsPlay) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* members;  // of a mob "a", besides its key and name
    Names modes;
  };
  const Case cases[] = {
      {"", {"side", "walk", "jump", "fall"}},
      {R"("mobility": "walk")", {"side", "walk", "jump", "fall"}},
      {R"("mobility": "jump")", {"side", "jump", "fall", "emot"}},
      {R"("mobility": "fly")", {"side", "fly_"}},
      {R"("mobility": "dart")", {"side", "fly_"}},
      {R"("mobility": "hover")", {"side", "fly_"}},
      {R"("mobility": "slug")", {"side", "walk", "fall"}},
      {R"("mobility": "swim")", {"side", "swim", "jump", "fall"}},
      {R"("mobility": "immobile")", {"side", "fall"}},
      {R"("mobility": "immobile", "sleeper": true)", {"side", "fall", "slep", "wake"}},
      {R"("mobility": "slug", "sleeper": false)", {"side", "walk", "fall"}},
      {R"("mobility": "fly", "emote_animation": "wave")", {"side", "fly_", "wave"}},
      {R"("mobility": "jump", "emote_animation": "emot")", {"side", "jump", "fall", "emot"}},
      {R"("look": {"animations": ["chrg", "bump", "walk"]})", {"side", "walk", "jump", "fall", "chrg", "bump"}},
      {R"("mobility": "slug", "look": {"animations": ["hide", "show"]})", {"side", "walk", "fall", "hide", "show"}},
  };
  for (const Case& c : cases) {
    const std::string members = *c.members ? std::string(", ") + c.members : std::string();
    MobContent content;
    std::string error;
    ASSERT_TRUE(BuildMobContent(Table(R"({"mobs": [{"key": "a", "name": "A")" + members + "}]}"), "mobs.json",
                                content, error))
        << c.members << ": " << error;
    const Json::Value& sprite = content.spriteManifest["sprites"][0];
    EXPECT_EQ(ModeNames(sprite), c.modes) << c.members;
    EXPECT_EQ(sprite["default"].asString(), "side") << c.members;
    EXPECT_FALSE(sprite.isMember("pivots")) << c.members;
  }

  // Frames: the emote of a name of its own gets a short animation too.
  MobContent content;
  std::string error;
  ASSERT_TRUE(BuildMobContent(Table(R"({"mobs": [{"key": "a", "name": "A", "emote_animation": "wave"}]})"),
                              "mobs.json", content, error));
  for (const Json::Value& mode : content.spriteManifest["sprites"][0]["modes"]) {
    EXPECT_GE(mode["frames"].asInt(), 2) << mode["name"].asString();
    EXPECT_LE(mode["frames"].asInt(), 16) << mode["name"].asString();
    EXPECT_GT(mode["fps"].asInt(), 0) << mode["name"].asString();
  }
}

TEST(MobContent, ASharedMapOffersWhatEveryMobOfItPlaysAndTheFirstMobsPoint) {
  MobContent content;
  std::string error;
  ASSERT_TRUE(BuildMobContent(Table(R"({"mobs": [
      {"key": "lizard", "name": "Lizard", "size": "large", "look": {"sprite": "lizard", "point": [22, 12], "animations": ["chrg"]}},
      {"key": "eel", "name": "Eel", "mobility": "swim", "look": {"sprite": "lizard", "point": [1, 1]}},
      {"key": "owl", "name": "Owl", "mobility": "fly", "sleeper": true}]})"),
                              "mobs.json", content, error))
      << error;
  const Json::Value& sprites = content.spriteManifest["sprites"];
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(ModeNames(sprites[0]), (std::vector<std::string>{"side", "walk", "jump", "fall", "chrg", "swim"}));
  ASSERT_EQ(sprites[0]["pivots"].size(), 1u);
  EXPECT_EQ(sprites[0]["pivots"][0][0].asInt(), 22);
  EXPECT_EQ(sprites[0]["pivots"][0][1].asInt(), 12);
  EXPECT_EQ(ModeNames(sprites[1]), (std::vector<std::string>{"side", "fly_", "slep", "wake"}));
}

// Mobs with colours of their own (the butterflies) are told apart on a
// shared picture by their palettes: its map names the colours the picture is
// painted in as the key colours those palettes take the place of.
TEST(MobContent, APalettedMobsMapKeysTheColoursItsPictureIsPaintedIn) {
  MobContent content;
  std::string error;
  ASSERT_TRUE(BuildMobContent(Table(R"({"mobs": [
      {"key": "wing_green", "name": "Green", "size": "tiny", "mobility": "fly", "colour_1": "#2e7a3a",
       "colour_2": "#7ee08a", "look": {"sprite": "wings", "colour": "#e0e0e0"}},
      {"key": "wing_plain", "name": "Plain", "size": "tiny", "mobility": "fly", "look": {"sprite": "wings"}},
      {"key": "bat", "name": "Bat", "size": "small"}]})"),
                              "mobs.json", content, error))
      << error;
  const Json::Value& sprites = content.spriteManifest["sprites"];
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_FALSE(sprites[1].isMember("keys")) << "no mob of the bat's map has colours";
  ASSERT_EQ(sprites[0]["keys"].size(), 2u);

  std::vector<SpriteSpec> specs;
  ASSERT_TRUE(ParseSpriteManifest(Json::writeString(Json::StreamWriterBuilder(), content.spriteManifest), "mobs",
                                  specs, error))
      << error;
  BuiltSprites built;
  ASSERT_TRUE(BuildSprites({specs[0]}, 256, built, error)) << error;
  for (const Json::Value& key : sprites[0]["keys"]) {
    sf::Color colour;
    ASSERT_TRUE(ParseColour(key.asString(), colour)) << key.asString();
    bool painted = false;
    const sf::Vector2u size = built.sheet.getSize();
    for (unsigned y = 0; y < size.y && !painted; ++y) {
      for (unsigned x = 0; x < size.x && !painted; ++x) {
        const sf::Color p = built.sheet.getPixel(x, y);
        painted = p.a == 255 && p.r == colour.r && p.g == colour.g && p.b == colour.b;
      }
    }
    EXPECT_TRUE(painted) << key.asString() << " is no colour of the picture";
  }
}

}  // namespace
}  // namespace tq::tools
