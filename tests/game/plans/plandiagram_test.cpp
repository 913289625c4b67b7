// The plan page over a few hand-made regions and the built default package
// (mob, item, block and world-object names come from it).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <json/json.h>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "game/planner/planner_package.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/plans/plandiagram.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"

namespace tq::test {
namespace {

RegionDoor DiagramDoor(int toRegion, bool locked = false, RegionPosition position = RegionPosition::Standard) {
  RegionDoor door;
  door.toRegion = toRegion;
  door.locked = locked;
  door.position = position;
  return door;
}

RegionNPC DiagramNpc(int kind, const char* mob = nullptr, const char* name = nullptr) {
  RegionNPC npc;
  npc.kind = kind;
  if (mob != nullptr) npc.mob = GetResourceID(mob);
  if (name != nullptr) npc.setName(name);
  return npc;
}

RegionFeature DiagramFeature(int type, int subType = 0) {
  RegionFeature feature;
  feature.type = type;
  feature.subType = subType;
  return feature;
}

// The texts of one node's items as written (still escaped).
std::vector<std::string> NodeItems(const std::string& page, int key) {
  const std::string head = "{ key: \"" + std::to_string(key) + "\", ";
  std::size_t at = page.find(head);
  if (at == std::string::npos) return {"<no node>"};
  at = page.find("items: [\n", at) + 9;
  const std::size_t end = page.find("]}, \n", at);
  std::vector<std::string> items;
  const std::string open = "{\"name\": \"";
  while (at < end) {
    if (page.compare(at, open.size(), open) != 0) return {"<bad item at " + page.substr(at, 20) + ">"};
    at += open.size();
    std::string text;
    while (page[at] != '"') {
      if (page[at] == '\\') text += page[at++];
      text += page[at++];
    }
    items.push_back(text);
    if (page.compare(at, 3, "\"},") != 0) return {"<bad item end>"};
    at += 3;
  }
  return items;
}

class PlanDiagram : public PlannerOverPackage {
 protected:
  void SetUp() override {
    PlannerOverPackage::SetUp();
    if (HasFatalFailure()) return;
    regions = fixtureRegions();
  }

  // 0 a start with notes and weather, 1 a forest with features, NPCs and mob
  // sets, 2 a cave with containers, 3 a cave joined to 0 and 1.
  static std::vector<Region> fixtureRegions() {
    std::vector<Region> out(4);
    const char* names[] = {"Start \"Camp\"", "Woods", "Hollow", "Deep"};
    const RegionType types[] = {RegionType::GenericStart, RegionType::ForestNew, RegionType::GenericCave,
                                RegionType::GenericCave};
    for (int k = 0; k < 4; ++k) {
      out[k].i = k;
      out[k].name = names[k];
      out[k].type = types[k];
    }

    Region& start = out[0];
    start.moonType = 8;
    start.attributes.customRegionType = CustomRegionType::StartTemple;
    start.attributes.snowing = true;
    start.attributes.flooded = true;
    start.attributes.skyBow = 2;
    start.doors = {DiagramDoor(1, true), DiagramDoor(3, false, RegionPosition::Entrance)};
    start.stringList = {"loot: great items", "said \"hi\" at C:\\dir\nnext"};

    Region& woods = out[1];
    woods.moonType = 1;
    woods.attributes.skyBow = 1;
    woods.doors = {DiagramDoor(0), DiagramDoor(3)};
    RegionFeature ore = DiagramFeature(20);
    ore.oreType = 2;
    ore.oreFrequency = 4;
    RegionFeature oddOre = DiagramFeature(20);
    oddOre.oreType = 9;
    oddOre.oreFrequency = 7;
    oddOre.position = RegionPosition::Entrance;
    RegionFeature smithy = DiagramFeature(1);
    smithy.houseType = 3;
    RegionFeature oddHouse = DiagramFeature(1);
    oddHouse.houseType = 7;
    // Equal types keep their order: ironoak, plain, type 5.
    woods.features = {DiagramFeature(16, 8), ore,  DiagramFeature(2),   smithy,
                      DiagramFeature(16, 0), DiagramFeature(16, 5), oddOre, DiagramFeature(999),
                      oddHouse,              DiagramFeature(142),   DiagramFeature(67)};

    RegionNPC seller = DiagramNpc(16);
    seller.mobType = 32;
    seller.recipeList = RL_SALT_SELLER;
    RegionNPC plannedMob = DiagramNpc(16);
    plannedMob.mobType = 8;
    RegionNPC namedPlannedMob = DiagramNpc(16, nullptr, "Pip");
    namedPlannedMob.mobType = 8;
    RegionNPC hunter = DiagramNpc(32);
    hunter.humanType = HumanType::Hunter;
    RegionNPC guard = DiagramNpc(32);
    guard.humanType = HumanType::Bandit;
    guard.guard = 1;
    guard.positionIndex = 4;
    RegionNPC captain = DiagramNpc(32, nullptr, "Ed");
    captain.humanType = static_cast<HumanType>(999);
    captain.guard = 2;
    captain.positionIndex = 2;
    woods.npcs = {DiagramNpc(8, "mob/frog"), seller,        plannedMob, DiagramNpc(8, "mob/frog", "Bob"),
                  hunter,                    DiagramNpc(8, "mob/frog"), guard, namedPlannedMob,
                  captain,                   DiagramNpc(8, "mob/frog"), hunter, DiagramNpc(5)};

    woods.attributes.commonMobSet = MS_CAVE_SPIDERS;
    woods.attributes.primaryMobSet = 0;
    woods.attributes.forestMobSets[3] = 4099;  // a code without a name
    woods.attributes.mountainMobSets[5] = MS_MOUNTAIN_LOWER_1;

    Region& hollow = out[2];
    RegionWO chest;
    chest.wo = GetResourceID("wo/chest_iron");
    const std::pair<const char*, int> loot[16] = {
        {"item/bone", 3},    {"item/feather", 1}, {"item/sharpstone", 1}, {"item/frog_egg", 2},
        {"item/bone", 1},    {"item/fur", 1},     {"item/bone", 1},       {"item/hide", 1},
        {"item/leaf", 1},    {"item/oil", 1},     {"item/web", 1},        {"item/mushroom", 1},
        {"item/pebbles", 1}, {"item/sugar", 1},   {"item/thread", 1},     {"item/web", 1},
    };
    for (int slot = 0; slot < 16; ++slot) {
      hollow.addWOItem(chest, RegionWOItem(GetResourceID(loot[slot].first), loot[slot].second), slot);
    }
    RegionWO anvil;
    anvil.wo = GetResourceID("wo/anvil");
    RegionWOItem wall(std::uint16_t{5});
    wall.layer = 1;
    wall.count = 4;
    hollow.addWOItem(anvil, RegionWOItem(std::uint16_t{5}), 3);
    hollow.addWOItem(anvil, wall, 9);
    RegionWO hanging;
    hanging.attachment = 1;
    hanging.wo = GetResourceID("wo/anvil");
    RegionWOItem sharpBone(GetResourceID("item/bone"));
    sharpBone.addAspect(static_cast<int>(ItemAspect::Sharp));
    hollow.addWOItem(hanging, sharpBone, 0);
    hollow.wos = {chest, anvil, hanging};

    out[3].doors = {DiagramDoor(1), DiagramDoor(0)};
    return out;
  }

  std::string write(const std::string& include = "", const std::string& exclude = "") {
    WritePlanDiagram({path, include, exclude}, regions);
    return ReadFileBytes(path);
  }

  std::vector<Region> regions;
  TempFolder pages;
  std::string path = pages.file("game.html");
};

TEST_F(PlanDiagram, NodesListWhatThePlannerPutIntoEachRegion) {
  LogCapture log;
  const std::string page = write();
  EXPECT_EQ(page.rfind("\n<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<script src=\"go.js\"></script>"), std::string::npos);
  EXPECT_NE(page.find("\t// DATA\nmodel.nodeDataArray = [\n{ key: \"0\", "), std::string::npos);
  EXPECT_TRUE(log.contains("Wrote world to " + path));
  EXPECT_TRUE(log.contains("Include: "));
  EXPECT_TRUE(log.contains("Exclude: "));

  // The custom type shows in the second kind, which the page shows.
  EXPECT_NE(page.find("{ key: \"0\", name: \"Start \\\"Camp\\\" (0)\", color: areaColour, kind: \"RT_GENERIC_START\", "
                      "kind: \"RT_GENERIC_START: StartTemple\", items: [\n"),
            std::string::npos);
  EXPECT_NE(page.find("{ key: \"1\", name: \"Woods (1)\", color: areaColour, kind: \"RT_FOREST_NEW\", "
                      "kind: \"RT_FOREST_NEW\", items: [\n"),
            std::string::npos);
  EXPECT_EQ(NodeItems(page, 0), (std::vector<std::string>{
                                    "moon: pale",
                                    "door (locked) [0]: Woods: RP_STANDARD",
                                    "door [1]: Deep: RP_ENTRANCE",
                                    "note: * loot: great items",
                                    "note: * said \\\"hi\\\" at C:\\\\dir\\nnext",
                                    "att: snowing",
                                    "att: flooded",
                                    "att: arc",
                                }));

  const std::string hive = "hive: " + GetBlockInfo(238, true).name;
  const std::vector<std::string> woods = NodeItems(page, 1);
  const std::vector<std::string> npcsOnward(woods.begin() + 13, woods.end());
  EXPECT_EQ(std::vector<std::string>(woods.begin(), woods.begin() + 13),
            (std::vector<std::string>{
                "moon: none", "door [0]: Start \\\"Camp\\\": RP_STANDARD", "door [1]: Deep: RP_STANDARD", "att: rainbow",
                "house: blacksmith", "trees (ironoak)", "trees", "trees (type: 5)", "ore: gold ore (rare)",
                "ore: unknown 9 RP_ENTRANCE", hive, "room: blacksmith", "unknown 999"}))
      << ::testing::PrintToString(woods);
  // Unnamed creatures and humans are counted after the others; the unnamed
  // planned creature is left out.
  EXPECT_EQ(npcsOnward, (std::vector<std::string>{
                            "npc: Salt_seller",
                            "mob: Frog \\\"Bob\\\"",
                            "hum: Bandit [guard 4]",
                            "npc: \\\"Pip\\\"",
                            "hum: UNKNOWN \\\"Ed\\\" [guard+ 2]",
                            "mob: Unknown",
                            "mob: Frog (x3)",
                            "hum: Hunter (x2)",
                            "mobset: common: MS_CAVE_SPIDERS",
                            "mobset: primary: MS_UNSPECIFIED",
                            "mobset: forest cave: UNKNOWN",
                            "mobset: mountain lower: MS_MOUNTAIN_LOWER_1",
                        }));

  // Inventory lines end as soon as they pass 30 characters (the second at
  // 30 goes on); no mob sets for a region whose sets are all none.
  const std::vector<std::string> hollow = NodeItems(page, 2);
  ASSERT_EQ(hollow.size(), 10u) << ::testing::PrintToString(hollow);
  EXPECT_EQ(std::vector<std::string>(hollow.begin(), hollow.begin() + 8),
            (std::vector<std::string>{
                "moon: unknown",
                "$ Iron Chest",
                "| Bone (x3), Feather, Sharpstone, ",
                "| Frog spawn (x2), Bone, Fur, Bone, ",
                "| Hide, Leaf, Oil, Web, Mushroom, ",
                "| Pebbles, Sugar, Thread, Web, ",
                "# Anvil",
                "| " + GetBlockInfo(5, true).name + ", " + GetBlockInfo(5, false).name + " (x4), ",
            }));
  EXPECT_EQ(hollow[8], "wo");
  EXPECT_EQ(hollow[9].rfind("| *", 0), 0u) << hollow[9];
  EXPECT_NE(hollow[9].find("Bone"), std::string::npos) << hollow[9];

  // Each door pair once, from its lower end: 3 -> 1 and 3 -> 0 add nothing.
  EXPECT_NE(page.find("];\nmodel.linkDataArray = [\n"
                      "{ from: \"0\", to : \"1\" },\n"
                      "{ from: \"0\", to : \"3\" },\n"
                      "{ from: \"1\", to : \"3\" },\n"
                      "];\n// END DATA\n"),
            std::string::npos);
  const std::string end = "</html>\n";
  EXPECT_EQ(page.compare(page.size() - end.size(), end.size(), end), 0);
}

TEST_F(PlanDiagram, PatternsChooseTheItemsWritten) {
  const std::vector<std::string> all = NodeItems(write(), 0);
  struct Case {
    const char* include;
    const char* exclude;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", ".*loot:.*", {all[0], all[1], all[2], all[4], all[5], all[6], all[7]}},
      {"^door", "", {all[1], all[2]}},
      {"o", "locked|att", {all[0], all[2], all[3], all[4]}},
  };
  for (const Case& c : cases) {
    const std::string page = write(c.include, c.exclude);
    EXPECT_EQ(NodeItems(page, 0), c.items) << c.include << " / " << c.exclude;
    // Nodes and links stay whatever the filter.
    EXPECT_NE(page.find("{ from: \"1\", to : \"3\" },\n"), std::string::npos);
  }
}

TEST_F(PlanDiagram, ABadPatternOrPathWritesNothing) {
  WriteFileBytes(path, "old page");
  for (const auto& [include, exclude] : {std::pair<std::string, std::string>{"(", ""}, {"", "[a-"}}) {
    LogCapture log;
    WritePlanDiagram({path, include, exclude}, regions);
    EXPECT_EQ(ReadFileBytes(path), "old page");
    EXPECT_TRUE(log.contains("bad pattern")) << include << exclude;
    EXPECT_FALSE(log.contains("Wrote world to"));
  }

  // A folder that is not there: nothing written, the lines logged anyway.
  LogCapture log;
  const std::string missing = pages.file("no/such/folder/game.html");
  WritePlanDiagram({missing, "", ""}, regions);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(log.contains("Couldn't write " + missing));
  EXPECT_TRUE(log.contains("Wrote world to " + missing));
  EXPECT_EQ(pages.listing(), std::vector<std::string>{"game.html"}) << "no temporary file left";
}

}  // namespace
}  // namespace tq::test
