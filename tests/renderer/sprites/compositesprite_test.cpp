// Composite sprite definitions: reading the JSON files of the "comp" kind and
// resolving their parts' sprite maps.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "renderer/sprite_fixtures.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"

namespace tq {
namespace {

using test::LogCapture;

constexpr const char* kCapacityWarning = "inlined_vector::push_back exceeded capacity";

class CompositeDefinitionTest : public test::ResourceCoreTest {
 protected:
  // Opens a package holding the definitions (resource name -> JSON text).
  void package(const std::map<std::string, std::string>& definitions) {
    test::TestPackage p;
    for (const auto& [name, text] : definitions) p.add("comp", name, text);
    startWithPackage(p, false, false);
  }
  void package(const std::string& text) { package({{"sprite/test/figure", text}}); }

  static std::unique_ptr<CompositeSprite> load(const std::string& name = "sprite/test/figure") {
    return std::unique_ptr<CompositeSprite>(
        static_cast<CompositeSprite*>(SpriteLoader::loadComposite(name + ".comp", name, GetResourceID(name))));
  }
};

std::vector<short> Children(const CompositeSprite::ChildSprite& part) {
  return std::vector<short>(part.children.begin(), part.children.end());
}

TEST_F(CompositeDefinitionTest, ReadsEveryFieldWithItsDefaults) {
  package(R"j({
    "rootIndex": 1,
    "properties": {"col_rect": {"x": 2}, "hit2_rect": {"x": -1, "y": 3, "w": 4, "h": 5}},
    "parts": [
      {"name": "legs", "part": "(sprite/body/legs, spritemap)", "children": [1, 2.9, -1, -2.7],
       "parentPivot": 300, "z": -4},
      {"name": "hand"},
      {"parentPivot": -1, "part": "(sprite/body/arm,spritemap)"}
    ]})j");
  LogCapture log;
  const auto composite = load();
  ASSERT_NE(composite, nullptr);
  EXPECT_TRUE(log.lines().empty());

  EXPECT_EQ(composite->rootIndex, 1);
  EXPECT_TRUE(composite->hasColRect);
  EXPECT_EQ((std::vector<int>{composite->colRect.x, composite->colRect.y, composite->colRect.w, composite->colRect.h}),
            (std::vector<int>{2, 0, 1, 1}));
  EXPECT_TRUE(composite->hasHit2Rect);
  EXPECT_EQ((std::vector<int>{composite->hit2Rect.x, composite->hit2Rect.y, composite->hit2Rect.w,
                              composite->hit2Rect.h}),
            (std::vector<int>{-1, 3, 4, 5}));
  EXPECT_FALSE(composite->hasHitRect);

  ASSERT_EQ(composite->parts.size(), 3u);
  const auto& legs = composite->parts[0];
  EXPECT_EQ(legs.name.str(), "legs");
  EXPECT_TRUE(legs.hasPart);
  EXPECT_EQ(legs.spriteMapId, GetResourceID("sprite/body/legs"));
  EXPECT_EQ(Children(legs), (std::vector<short>{1, 2, -1, -2}));
  EXPECT_EQ(legs.parentPivot, 44);
  EXPECT_EQ(legs.z, -4);
  EXPECT_EQ(legs.index, 0);

  // Absent keys take the reader's defaults, not the record's (255 pivot, has part).
  const auto& hand = composite->parts[1];
  EXPECT_EQ(hand.name.str(), "hand");
  EXPECT_FALSE(hand.hasPart);
  EXPECT_EQ(hand.spriteMapId, ResourceID{});
  EXPECT_TRUE(hand.children.empty());
  EXPECT_EQ(hand.parentPivot, 0);
  EXPECT_EQ(hand.z, 0);
  EXPECT_EQ(hand.index, 1);

  const auto& unnamed = composite->parts[2];
  EXPECT_EQ(unnamed.name.str(), "");
  EXPECT_EQ(unnamed.spriteMapId, GetResourceID("sprite/body/arm"));
  EXPECT_EQ(unnamed.parentPivot, 255);
  EXPECT_EQ(unnamed.index, 2);
}

TEST_F(CompositeDefinitionTest, MissingKeysGiveTheDefaultsAndAPartsObjectIsReadInKeyOrder) {
  package(R"({"rootIndex": 0, "parts": {"b": {"name": "second"}, "a": {"name": "first", "z": 3}}})");
  const auto composite = load();
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->rootIndex, 0);
  EXPECT_FALSE(composite->hasHitRect || composite->hasHit2Rect || composite->hasColRect);
  ASSERT_EQ(composite->parts.size(), 2u);
  EXPECT_EQ(composite->parts[0].name.str(), "first");
  EXPECT_EQ(composite->parts[0].z, 3);
  EXPECT_EQ(composite->parts[1].name.str(), "second");
  EXPECT_EQ(composite->parts[1].index, 1);
}

TEST_F(CompositeDefinitionTest, LongNamesAndTooManyPartsOrChildrenAreCutWithWarnings) {
  const std::string longName(40, 'n');
  std::string parts;
  for (int i = 0; i < 26; ++i) {
    if (i > 0) parts += ",";
    parts += R"({"name": "p)" + std::to_string(i) + R"("})";
  }
  std::string children;
  for (int i = 0; i < 25; ++i) children += (i > 0 ? "," : "") + std::to_string(i);
  package({{"sprite/test/long", R"({"rootIndex": 0, "parts": [{"name": ")" + longName + R"("}]})"},
           {"sprite/test/many", R"({"rootIndex": 0, "parts": [)" + parts + "]}"},
           {"sprite/test/children", R"({"rootIndex": 0, "parts": [{"children": [)" + children + "]}]}"}});

  {
    LogCapture log;
    const auto composite = load("sprite/test/long");
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(log.count("Composite has a child name that is too long! (>31 chars) [child=" + longName + "]"), 1);
    EXPECT_EQ(composite->parts[0].name.str(), longName.substr(0, 31));
  }
  {
    LogCapture log;
    const auto composite = load("sprite/test/many");
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(log.count(kCapacityWarning), 2);
    ASSERT_EQ(composite->parts.size(), 24u);
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(composite->parts[i].index, i);
      EXPECT_EQ(composite->parts[i].name.str(), "p" + std::to_string(i));
    }
  }
  {
    LogCapture log;
    const auto composite = load("sprite/test/children");
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(log.count(kCapacityWarning), 1);
    ASSERT_EQ(composite->parts[0].children.size(), 24u);
    EXPECT_EQ(composite->parts[0].children[23], 23);
  }
}

TEST_F(CompositeDefinitionTest, FilesThatAreNotJsonObjectsGiveNull) {
  package({{"sprite/test/array", "[1, 2]"}, {"sprite/test/broken", R"({"rootIndex": )"}});
  for (const char* name : {"sprite/test/array", "sprite/test/broken", "sprite/test/absent"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(load(name), nullptr);
    EXPECT_FALSE(gFatalRaised.load());
  }
}

TEST_F(CompositeDefinitionTest, BadDefinitionsEndTheLoadWithAFatalError) {
  struct Case {
    const char* definition;
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"({"parts": []})", R"(Check failed: (o.has(field)): csprite expected "rootIndex" field)"},
      {R"({"rootIndex": 0})", R"(Check failed: (o.has(field)): csprite expected "parts" field)"},
      {R"({})", R"(csprite expected "rootIndex" field)"},
      {R"j({"rootIndex": 0, "parts": [{"part": "(sprite/x, image)"}]})j",
       R"(Check failed: (spriteMapType == "spritemap"): )"},
      {R"({"rootIndex": 0, "parts": [{"part": "sprite/x"}]})", "Couldn't split resource ref sprite/x"},
      {R"({"rootIndex": 0, "parts": [{"children": [0, "one"]}]})", "not convertible to double"},
  };
  std::map<std::string, std::string> definitions;
  for (std::size_t i = 0; i < cases.size(); ++i) definitions["sprite/test/bad" + std::to_string(i)] = cases[i].definition;
  package(definitions);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].definition);
    TQ_EXPECT_FATAL(load("sprite/test/bad" + std::to_string(i)), cases[i].message);
  }
}

TEST_F(CompositeDefinitionTest, ResolveFindsEachPartsSpriteMap) {
  package(R"j({"rootIndex": 0, "parts": [
    {"name": "legs", "part": "(sprite/body/legs, spritemap)"},
    {"name": "anchor"},
    {"name": "ghost", "part": "(sprite/body/ghost, spritemap)"}]})j");
  test::FakeSpriteFiles files;
  SpriteDbFile db;
  db.maps.push_back(test::Map("sprite/body/legs", {test::Mode("side", {test::Frame(0, 0, 4, 4)})}));
  files.setDatabase(test::SpriteDbBytes(db));
  SpriteLoader loader;
  loader.setFileSource(&files);
  ASSERT_TRUE(loader.load());

  auto composite = load();
  ASSERT_NE(composite, nullptr);
  LogCapture log;
  loader.resolveComposite(composite.get());
  EXPECT_EQ(composite->parts[0].spriteMap, loader.findSpriteMap(GetResourceID("sprite/body/legs")));
  EXPECT_NE(composite->parts[0].spriteMap, nullptr);
  EXPECT_EQ(composite->parts[1].spriteMap, nullptr);
  EXPECT_EQ(composite->parts[2].spriteMap, nullptr);
  // One warning: the unknown map, none for the part without a sprite.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.count("Empty SpriteMap referenced from csprite. Hint: it has 3 parts"), 1);
}

}  // namespace
}  // namespace tq
