#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/game/plans/gameplan.h"
#include "tq/game/plans/planfile_json.h"

namespace tq::test {
namespace {

// A small plan that sets fields the library plans never set, so that every
// kind of value goes through the writer and back.
GamePlan UnusualPlan() {
  RegionPlan region;
  region.type = RegionType::SubCathedral;
  Situation cave(ST_FOREST_CAVE);
  cave.regionIndex = 0;
  cave.index = 0;
  cave.removed = true;

  PlanFeature door(PlanFeatureType::Door);
  door.door.name = "back door";
  door.door.woSprite = GetResourceID("sprite/wo/door_internal_cave");
  door.door.positionOffset = {-3, 7};
  door.door.position = RegionPosition::Absolute;
  cave.features.push_back(door);

  PlanFeature chest(PlanFeatureType::Container);
  chest.removed = true;
  RegionWOItem item(std::uint16_t{266});
  item.layer = 1;
  item.extraFlag = true;
  item.addAspect(5);
  chest.containerItems = {item, RegionWOItem(GetResourceID("item/lumber"), 16)};
  chest.woAttachment = 1;
  chest.templateId = GetResourceID("template/house_1");
  cave.features.push_back(chest);

  PlanFeature feature(PlanFeatureType::RegionFeature);
  feature.feature.scale = 1.5;
  feature.feature.flipped = true;
  feature.feature.oreType = 4;
  feature.feature.block = 0;
  feature.moonstoneType = MoonstoneType::Pyre;
  feature.oreType = 0;
  cave.features.push_back(feature);

  Tag damage;
  damage.kind = 2;
  damage.damageType = static_cast<int>(DamageType::Slash);
  damage.damage = 3;
  cave.tags = {damage, Tag::itemTag(GetResourceID("item/key_gold"), "key_gold"), Tag::mining(5, 1)};

  PlanGraph graph;
  graph.addVertex(4);
  graph.addEdge(0, 1);
  graph.addEdge(1, 0);
  GamePlan plan("unusual", {region}, {cave}, graph);
  plan.tags = {1, 7};
  return plan;
}

TEST(PlanFile, WritesEveryFieldThatLeavesItsDefaultAndReadsItBack) {
  const GamePlan plan = UnusualPlan();
  std::string text;
  std::string error;
  ASSERT_TRUE(WritePlanJson(plan, text, error)) << error;
  // Enumerations by name, the forest cave included; defaults left out.
  for (const char* shown : {"\"ST_FOREST_CAVE\"", "\"RT_SUB_CATHEDRAL\"", "\"RP_ABSOLUTE\"", "\"pyre\"",
                            "\"OT_NONE\"", "\"OT_SILVER_ORE\"", "\"SLA\"", "\"CHP\"", "\"Damage\"", "\"Item\"",
                            "\"positionOffset\" : [ -3, 7 ]", "\"aspects\" : [ 5, 0, 0, 0, 0, 0, 0, 0 ]",
                            "\"template/house_1\"", "[ 0, 1 ]", "\"vertices\" : [ 0, 1, 4 ]", "\"tags\" : [ 1, 7 ]"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  for (const char* left : {"\"toRegion\"", "\"oreFrequency\"", "\"hiveBlock\"", "\"mobType\"", "\"attributes\""}) {
    EXPECT_EQ(text.find(left), std::string::npos) << left;
  }
  EXPECT_EQ(text.back(), '\n');

  GamePlan back;
  ASSERT_TRUE(ReadPlanJson(text, "unusual.json", back, error)) << error;
  EXPECT_EQ(back, plan);
  const Tag& key = back.situations.front().tags[1];
  EXPECT_EQ(key.getText(), "key_gold");
  EXPECT_EQ(key.count, 1);
  std::string again;
  ASSERT_TRUE(WritePlanJson(back, again, error)) << error;
  EXPECT_EQ(again, text);
}

TEST(PlanFile, RefusesWhatItCannotRead) {
  const std::string plan = R"({"name": "p", "regions": [{"type": "RT_TOWN"}], "situations": [)";
  const std::string tail = "]}";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"{\"name\": ", "p.json: not JSON: "},
      {R"({"name": "p", "name": "q"})", "p.json: not JSON: "},
      {R"({"name": "p", "tags": )" + std::string(100000, '['), "p.json: not JSON: "},  // deeper than the stack
      {"[1, 2]", "p.json: not an object"},
      {R"({"regions": []})", "p.json: no name"},
      {R"({"name": "p", "extra": 1})", "p.json: unknown field \"extra\""},
      {R"({"name": "p", "regions": [{"type": "RT_NOWHERE"}]})", "regions[0].type: unknown name \"RT_NOWHERE\""},
      {R"({"name": "p", "regions": [{"type": "RT_TOWN", "attributes": {}}]})",
       "regions[0]: unknown field \"attributes\""},
      {plan + R"({"type": "ST_UNKNOWN"})" + tail, "situations[0].type: unknown name \"ST_UNKNOWN\""},
      {plan + R"({"index": 0})" + tail, "situations[0]: no type"},
      {plan + R"({"type": "ST_STANDARD", "features": [{"type": "PFT_DOOR", "door": {"toRegion": "1"}}]})" + tail,
       "situations[0].features[0].door.toRegion: not an integer"},
      {plan + R"({"type": "ST_STANDARD", "features": [{"type": "PFT_SEAM", "seamBlock": 70000}]})" + tail,
       "situations[0].features[0].seamBlock: out of range"},
      {plan + R"({"type": "ST_STANDARD", "features": [{"type": "PFT_WO", "recipeList": "RL_FORGE"}]})" + tail,
       "situations[0].features[0].recipeList: unknown name \"RL_FORGE\""},
      {plan + R"({"type": "ST_STANDARD", "tags": [{"kind": "Mining", "miningType": "XYZ"}]})" + tail,
       "situations[0].tags[0].miningType: unknown name \"XYZ\""},
      {plan + R"({"type": "ST_STANDARD", "features": [{"type": "PFT_GIVE_TO_PLAYER", "giveItems": [{"aspects": [1]}]}]})" +
           tail,
       "situations[0].features[0].giveItems[0].aspects: not a list of 8 numbers"},
      {R"({"name": "p", "graph": {"links": [[0, 1, 2]]}})", "graph.links: link 0 is not [a, b]"},
      {R"({"name": "p", "graph": {"links": [[0, 1], [3, 3]]}})", "graph.links: link 1 joins a situation to itself"},
      // Bytes that are not UTF-8 would be written as other characters.
      {plan + R"({"type": "ST_STANDARD", "features": [{"type": "PFT_WO", "wo": "wo/blo)" + "\xff\xff" + R"(ery"}]})" +
           tail,
       "situations[0].features[0].wo: not UTF-8"},
      {plan + R"({"type": "ST_STANDARD", "tags": [{"kind": "Item", "tagText": ")" + "\xc3\x41" + R"("}]})" + tail,
       "situations[0].tags[0].tagText: not UTF-8"},
  };
  for (const Case& c : cases) {
    GamePlan read;
    read.name = "as it was";
    read.tags = {3};
    const GamePlan before = read;
    std::string error;
    EXPECT_FALSE(ReadPlanJson(c.text, "p.json", read, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    EXPECT_TRUE(read == before) << "the plan changed: " << c.text;
  }
}

TEST(PlanFile, RefusesToWriteWhatAFileCannotHold) {
  struct Case {
    const char* what;
    std::function<void(GamePlan&)> change;
    const char* error;
  };
  const Case cases[] = {
      {"attributes", [](GamePlan& p) { p.regions.front().attributes.snowing = true; },
       "unusual: region attributes off their defaults"},
      {"an unnamed position",
       [](GamePlan& p) { p.situations.front().features.front().door.position = static_cast<RegionPosition>(3); },
       "unusual: situation 0: position: value 3 has no name"},
      {"an unregistered id", [](GamePlan& p) { p.situations.front().features.front().door.key = ResourceID(12345u); },
       "unusual: situation 0: key: resource id 12345 has no registered name"},
      {"a one-way edge", [](GamePlan& p) { p.graph.addEdge(2, 3); }, "unusual: the graph edge 2->3 has no reverse"},
      {"edges stored one way", [](GamePlan& p) { p.graph.undirected = true; },
       "unusual: the graph stores its edges one way only"},
  };
  for (const Case& c : cases) {
    GamePlan plan = UnusualPlan();
    c.change(plan);
    std::string text;
    std::string error;
    EXPECT_FALSE(WritePlanJson(plan, text, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace tq::test
