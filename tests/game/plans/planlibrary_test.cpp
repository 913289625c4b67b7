#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/planner/planner_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/plans/planfile_json.h"
#include "tq/game/plans/planfiles.h"
#include "tq/game/plans/plantable.h"
#include "tq/game/plans/planvalidator.h"

namespace tq::test {
namespace {

// Every library plan at its place in the plan table, with its tags.
struct LibraryEntry {
  const char* name;
  std::size_t position;
  std::vector<int> tags;
};
const LibraryEntry kLibraryEntries[] = {
    {"b1_0_bone_iron_2", 1, {0, 8, 5}},        {"b1_0_bone_iron_5", 2, {0, 8, 5}},
    {"b1_0_bone_iron_0", 3, {0, 8, 5}},        {"b1_1_bone_iron_3", 4, {0, 8, 5}},
    {"b1_1_bone_iron_2", 5, {0, 8, 5}},        {"b1_1_bone_iron_1", 6, {0, 8, 5}},
    {"b1_2_bone_iron_5", 7, {0, 8, 5}},        {"b1_2_bone_iron_4", 8, {0, 8, 5}},
    {"b1_2_bone_iron_3", 9, {0, 8, 5}},        {"b2_0_bone_iron_5", 10, {0, 8, 5}},
    {"b2_0_bone_iron_4", 11, {0, 8, 5}},       {"b2_0_bone_iron_1", 12, {0, 8, 5}},
    {"b2_1_bone_iron_2", 13, {0, 8, 5}},       {"b2_1_bone_iron_0", 14, {0, 8, 5}},
    {"b2_1_bone_iron_5", 15, {0, 8, 5}},       {"b2_2_bone_iron_5", 16, {0, 8, 5}},
    {"b2_2_bone_iron_3", 17, {0, 8, 5}},       {"b2_2_bone_iron_1", 18, {0, 8, 5}},
    {"b4_0_bone_iron_2", 19, {0, 8, 5}},       {"b5_0_bone_iron_3", 20, {0, 8, 5}},
    {"b5_0_bone_iron_1", 21, {0, 8, 5}},       {"b5_0_bone_iron_0", 22, {0, 8, 5}},
    {"b5_1_bone_iron_5", 23, {0, 8, 5}},       {"b5_1_bone_iron_2", 24, {0, 8, 5}},
    {"b5_1_bone_iron_1", 25, {0, 8, 5}},       {"b5_2_bone_iron_5", 26, {0, 8, 5}},
    {"b5_2_bone_iron_3", 27, {0, 8, 5}},       {"b5_2_bone_iron_1", 28, {0, 8, 5}},
    {"b0_1_gold_iron_5", 29, {0, 2, 7, 5}},    {"b0_1_gold_iron_2", 30, {0, 2, 7, 5}},
    {"b0_1_gold_iron_0", 31, {0, 2, 7, 5}},    {"b0_2_gold_iron_4", 32, {0, 2, 7, 5}},
    {"b0_2_gold_iron_1", 33, {0, 2, 7, 5}},    {"b0_2_gold_iron_5", 34, {0, 2, 7, 5}},
    {"b0_3_gold_iron_5", 35, {0, 2, 7, 5}},    {"b0_3_gold_iron_3", 36, {0, 2, 7, 5}},
    {"b0_3_gold_iron_1", 37, {0, 2, 7, 5}},    {"b1_3_gold_iron_5", 38, {0, 7, 5}},
    {"b1_3_gold_iron_4", 39, {0, 7, 5}},       {"b1_3_gold_iron_3", 40, {0, 7, 5}},
    {"b1_4_gold_iron_4", 41, {0, 7, 5}},       {"b1_4_gold_iron_5", 42, {0, 7, 5}},
    {"b1_4_gold_iron_3", 43, {0, 7, 5}},       {"b1_5_gold_iron_1", 44, {0, 7, 5}},
    {"b1_5_gold_iron_3", 45, {0, 7, 5}},       {"b1_5_gold_iron_2", 46, {0, 7, 5}},
    {"b4_2_gold_iron_4", 47, {0, 7, 5}},       {"b4_2_gold_iron_3", 48, {0, 7, 5}},
    {"b4_2_gold_iron_5", 49, {0, 7, 5}},       {"b4_3_gold_iron_0", 50, {0, 7, 5}},
    {"b4_3_gold_iron_1", 51, {0, 7, 5}},       {"b4_3_gold_iron_3", 52, {0, 7, 5}},
    {"b4_4_gold_iron_5", 53, {0, 7, 5}},       {"b4_4_gold_iron_4", 54, {0, 7, 5}},
    {"b4_4_gold_iron_3", 55, {0, 7, 5}},       {"b5_3_gold_iron_2", 56, {0, 7, 5}},
    {"b5_3_gold_iron_0", 57, {0, 7, 5}},       {"b5_3_gold_iron_5", 58, {0, 7, 5}},
    {"b5_4_gold_iron_2", 59, {0, 7, 5}},       {"b5_4_gold_iron_4", 60, {0, 7, 5}},
    {"b5_4_gold_iron_5", 61, {0, 7, 5}},       {"b0_4_iron_silver_3", 62, {0, 2, 5, 6}},
    {"b0_4_iron_silver_5", 63, {0, 2, 5, 6}},  {"b0_4_iron_silver_2", 64, {0, 2, 5, 6}},
    {"b0_5_iron_silver_4", 65, {0, 2, 5, 6}},  {"b0_5_iron_silver_3", 66, {0, 2, 5, 6}},
    {"b0_5_iron_silver_2", 67, {0, 2, 5, 6}},  {"b0_6_iron_silver_3", 68, {0, 2, 5, 6}},
    {"b0_6_iron_silver_2", 69, {0, 2, 5, 6}},  {"b0_6_iron_silver_0", 70, {0, 2, 5, 6}},
    {"b1_6_iron_silver_4", 71, {0, 5, 6}},     {"b1_6_iron_silver_0", 72, {0, 5, 6}},
    {"b1_6_iron_silver_5", 73, {0, 5, 6}},     {"b1_7_iron_silver_0", 74, {0, 5, 6}},
    {"b1_7_iron_silver_2", 75, {0, 5, 6}},     {"b1_7_iron_silver_5", 76, {0, 5, 6}},
    {"b1_8_iron_silver_4", 77, {0, 5, 6}},     {"b1_8_iron_silver_2", 78, {0, 5, 6}},
    {"b1_8_iron_silver_3", 79, {0, 5, 6}},     {"b2_4_iron_silver_1", 80, {0, 5, 6}},
    {"b2_4_iron_silver_5", 81, {0, 5, 6}},     {"b2_4_iron_silver_3", 82, {0, 5, 6}},
    {"b2_5_iron_silver_5", 83, {0, 5, 6}},     {"b2_5_iron_silver_4", 84, {0, 5, 6}},
    {"b2_5_iron_silver_2", 85, {0, 5, 6}},     {"b2_6_iron_silver_5", 86, {0, 5, 6}},
    {"b2_6_iron_silver_4", 87, {0, 5, 6}},     {"b2_6_iron_silver_1", 88, {0, 5, 6}},
    {"b4_5_iron_silver_3", 89, {0, 5, 6}},     {"b4_5_iron_silver_0", 90, {0, 5, 6}},
    {"b4_5_iron_silver_4", 91, {0, 5, 6}},     {"b4_6_iron_silver_5", 92, {0, 5, 6}},
    {"b4_6_iron_silver_3", 93, {0, 5, 6}},     {"b4_6_iron_silver_2", 94, {0, 5, 6}},
    {"b4_7_iron_silver_2", 95, {0, 5, 6}},     {"b4_7_iron_silver_1", 96, {0, 5, 6}},
    {"b5_6_iron_silver_5", 97, {0, 5, 6}},     {"b5_6_iron_silver_4", 98, {0, 5, 6}},
    {"b5_6_iron_silver_2", 99, {0, 5, 6}},     {"b5_7_iron_silver_3", 100, {0, 5, 6}},
    {"b5_7_iron_silver_5", 101, {0, 5, 6}},    {"b5_7_iron_silver_4", 102, {0, 5, 6}},
    {"b1_9_bone_gold_3", 103, {0, 8, 7}},      {"b1_9_bone_gold_2", 104, {0, 8, 7}},
    {"b1_9_bone_gold_1", 105, {0, 8, 7}},      {"b1_10_bone_gold_5", 106, {0, 8, 7}},
    {"b1_10_bone_gold_4", 107, {0, 8, 7}},     {"b1_10_bone_gold_3", 108, {0, 8, 7}},
    {"b1_11_bone_gold_5", 109, {0, 8, 7}},     {"b1_11_bone_gold_4", 110, {0, 8, 7}},
    {"b1_11_bone_gold_3", 111, {0, 8, 7}},     {"b2_7_bone_gold_3", 112, {0, 8, 7}},
    {"b2_7_bone_gold_2", 113, {0, 8, 7}},      {"b2_7_bone_gold_5", 114, {0, 8, 7}},
    {"b2_8_bone_gold_1", 115, {0, 8, 7}},      {"b2_8_bone_gold_0", 116, {0, 8, 7}},
    {"b2_8_bone_gold_5", 117, {0, 8, 7}},      {"b2_9_bone_gold_3", 118, {0, 8, 7}},
    {"b2_9_bone_gold_2", 119, {0, 8, 7}},      {"b2_9_bone_gold_5", 120, {0, 8, 7}},
    {"b4_8_bone_gold_0", 121, {0, 8, 7}},      {"b4_8_bone_gold_5", 122, {0, 8, 7}},
    {"b4_8_bone_gold_3", 123, {0, 8, 7}},      {"b4_9_bone_gold_4", 124, {0, 8, 7}},
    {"b4_9_bone_gold_2", 125, {0, 8, 7}},      {"b4_9_bone_gold_5", 126, {0, 8, 7}},
    {"b4_10_bone_gold_5", 127, {0, 8, 7}},     {"b4_10_bone_gold_4", 128, {0, 8, 7}},
    {"b4_10_bone_gold_0", 129, {0, 8, 7}},     {"b5_9_bone_gold_4", 130, {0, 8, 7}},
    {"b5_9_bone_gold_2", 131, {0, 8, 7}},      {"b5_9_bone_gold_5", 132, {0, 8, 7}},
    {"b5_10_bone_gold_0", 133, {0, 8, 7}},     {"b5_10_bone_gold_3", 134, {0, 8, 7}},
    {"b5_10_bone_gold_1", 135, {0, 8, 7}},     {"b5_11_bone_gold_5", 136, {0, 8, 7}},
    {"b5_11_bone_gold_1", 137, {0, 8, 7}},     {"b5_11_bone_gold_4", 138, {0, 8, 7}},
    {"b0_8_gold_silver_4", 139, {0, 2, 7, 6}}, {"b0_8_gold_silver_3", 140, {0, 2, 7, 6}},
    {"b0_8_gold_silver_2", 141, {0, 2, 7, 6}}, {"b0_9_gold_silver_5", 142, {0, 2, 7, 6}},
    {"b0_9_gold_silver_4", 143, {0, 2, 7, 6}}, {"b0_9_gold_silver_3", 144, {0, 2, 7, 6}},
    {"b0_10_gold_silver_5", 145, {0, 2, 7, 6}}, {"b0_10_gold_silver_4", 146, {0, 2, 7, 6}},
    {"b0_10_gold_silver_2", 147, {0, 2, 7, 6}}, {"b1_12_gold_silver_5", 148, {0, 7, 6}},
    {"b1_12_gold_silver_4", 149, {0, 7, 6}},   {"b1_12_gold_silver_3", 150, {0, 7, 6}},
    {"b2_10_gold_silver_5", 151, {0, 7, 6}},   {"b2_10_gold_silver_4", 152, {0, 7, 6}},
    {"b2_10_gold_silver_3", 153, {0, 7, 6}},   {"b0_11_bone_silver_5", 154, {0, 2, 8, 6}},
    {"b0_11_bone_silver_1", 155, {0, 2, 8, 6}}, {"b0_11_bone_silver_4", 156, {0, 2, 8, 6}},
    {"b0_12_bone_silver_4", 157, {0, 2, 8, 6}}, {"b0_12_bone_silver_0", 158, {0, 2, 8, 6}},
    {"b0_12_bone_silver_5", 159, {0, 2, 8, 6}}, {"b0_13_bone_silver_1", 160, {0, 2, 8, 6}},
    {"b0_13_bone_silver_5", 161, {0, 2, 8, 6}}, {"b0_13_bone_silver_3", 162, {0, 2, 8, 6}},
    {"b1_14_bone_silver_0", 163, {0, 8, 6}},   {"b1_14_bone_silver_5", 164, {0, 8, 6}},
    {"b1_14_bone_silver_4", 165, {0, 8, 6}},   {"b1_15_bone_silver_5", 166, {0, 8, 6}},
    {"b1_15_bone_silver_4", 167, {0, 8, 6}},   {"b1_15_bone_silver_3", 168, {0, 8, 6}},
    {"b1_16_bone_silver_3", 169, {0, 8, 6}},   {"b1_16_bone_silver_1", 170, {0, 8, 6}},
    {"b1_16_bone_silver_5", 171, {0, 8, 6}},   {"b2_12_bone_silver_1", 172, {0, 8, 6}},
    {"b2_12_bone_silver_5", 173, {0, 8, 6}},   {"b2_12_bone_silver_4", 174, {0, 8, 6}},
    {"b3_5_bone_silver_5", 175, {0, 4, 8, 6}}, {"b3_5_bone_silver_4", 176, {0, 4, 8, 6}},
    {"b3_5_bone_silver_3", 177, {0, 4, 8, 6}}, {"b3_6_bone_silver_5", 178, {0, 4, 8, 6}},
    {"b3_6_bone_silver_4", 179, {0, 4, 8, 6}}, {"b3_6_bone_silver_3", 180, {0, 4, 8, 6}},
    {"b4_12_bone_silver_5", 181, {0, 8, 6}},   {"b4_12_bone_silver_1", 182, {0, 8, 6}},
    {"b4_13_bone_silver_2", 183, {0, 8, 6}},   {"b4_14_bone_silver_5", 184, {0, 8, 6}},
    {"b4_14_bone_silver_3", 185, {0, 8, 6}},   {"b4_14_bone_silver_2", 186, {0, 8, 6}},
    {"b5_13_bone_silver_3", 187, {0, 8, 6}},   {"b5_13_bone_silver_1", 188, {0, 8, 6}},
    {"b5_13_bone_silver_5", 189, {0, 8, 6}},   {"b5_14_bone_silver_5", 190, {0, 8, 6}},
    {"b5_14_bone_silver_3", 191, {0, 8, 6}},   {"b5_14_bone_silver_2", 192, {0, 8, 6}},
    {"b5_15_bone_silver_2", 193, {0, 8, 6}},   {"b5_15_bone_silver_4", 194, {0, 8, 6}},
    {"b5_15_bone_silver_0", 195, {0, 8, 6}},
};

// The starter plans: the b0 iron plans with gold and with silver, in table
// order.
const std::vector<std::string> kGoldStarters = {"b0_1_gold_iron_5", "b0_1_gold_iron_2", "b0_1_gold_iron_0",
                                                "b0_2_gold_iron_4", "b0_2_gold_iron_1", "b0_2_gold_iron_5",
                                                "b0_3_gold_iron_5", "b0_3_gold_iron_3", "b0_3_gold_iron_1"};
const std::vector<std::string> kSilverStarters = {"b0_4_iron_silver_3", "b0_4_iron_silver_5", "b0_4_iron_silver_2",
                                                  "b0_5_iron_silver_4", "b0_5_iron_silver_3", "b0_5_iron_silver_2",
                                                  "b0_6_iron_silver_3", "b0_6_iron_silver_2", "b0_6_iron_silver_0"};

std::string FileStem(const PlanFileText& file) {
  const std::string name = file.name;
  return name.substr(0, name.size() - std::strlen(".json"));
}

// FNV-1a over every field of a built plan, defaults included.
class PlanHasher {
 public:
  template <class T>
  void add(const T& value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) mix(bytes[i]);
  }
  void add(const std::string& text) {
    add(text.size());
    for (const char c : text) mix(static_cast<unsigned char>(c));
  }
  void add(ResourceID id) { add(id.value); }
  void add(const sf::Vector2i& v) {
    add(v.x);
    add(v.y);
  }
  void add(const RegionWOItem& item) {
    add(item.kind), add(item.count), add(item.block), add(item.layer), add(item.item), add(item.extraByte);
    add(item.extraByte2), add(item.extraFlag);
    for (const int aspect : item.aspects) add(aspect);
  }
  void add(const PlanFeature& f) {
    add(f.type), add(f.removed), add(f.index);
    const RegionDoor& d = f.door;
    add(d.name), add(d.toRegion), add(d.toRegionDoor), add(d.wo), add(d.woSprite), add(d.position);
    add(d.positionOffset), add(d.positionIndex), add(d.locked), add(d.key);
    add(f.subType), add(f.oreType), add(f.oreFrequency), add(f.mobGroup), add(f.mobType), add(f.recipeList);
    add(f.obstructionBlock), add(f.seamBlock), add(f.templateId), add(f.woAttachment), add(f.wo);
    add(f.containerItems.size());
    for (const RegionWOItem& item : f.containerItems) add(item);
    const RegionFeature& r = f.feature;
    add(r.type), add(r.templateId), add(r.position), add(r.positionOffset), add(r.positionIndex), add(r.isCustom);
    add(r.flipped), add(r.scale), add(r.subType), add(r.oreType), add(r.oreFrequency), add(r.block);
    add(r.extraKind), add(r.houseType), add(r.hiveBlock);
    add(f.giveItems.size());
    for (const RegionWOItem& item : f.giveItems) add(item);
    add(f.homeStyle), add(f.moonstoneType);
  }
  void add(const Tag& t) {
    add(t.kind), add(t.gearTag), add(t.miningType), add(t.miningLevel), add(t.damageType), add(t.damage);
    for (const char c : t.tagText) mix(static_cast<unsigned char>(c));
    add(t.hasTagText), add(t.item), add(t.count);
  }
  void add(const GamePlan& plan) {
    add(plan.name);
    for (const RegionPlan& region : plan.regions) {
      add(region.type);
      add(region.attributes == RegionAttributes());
    }
    for (const Situation& s : plan.situations) {
      add(s.regionIndex), add(s.parentIndex), add(s.type), add(s.removed), add(s.index);
      add(s.features.size());
      for (const PlanFeature& feature : s.features) add(feature);
      add(s.tags.size());
      for (const Tag& tag : s.tags) add(tag);
    }
    for (const auto& [id, vertex] : plan.graph.vertices) {
      add(id);
      for (const int in : vertex.in) add(in);
      add(-1);
      for (const int out : vertex.out) add(out);
      add(-2);
    }
    add(plan.graph.edgeCount), add(plan.graph.undirected);
    for (const int tag : plan.tags) add(tag);
  }
  std::uint64_t value() const { return mHash; }

 private:
  void mix(unsigned char byte) {
    mHash ^= byte;
    mHash *= 1099511628211ull;
  }
  std::uint64_t mHash = 14695981039346656037ull;
};

std::uint64_t BuiltPlanDigest(const GamePlan& plan) {
  PlanHasher hasher;
  hasher.add(plan);
  return hasher.value();
}

TEST(PlanLibrary, EveryTableEntryHasItsPlanAtItsPlace) {
  const std::vector<PlanTableEntry> table = BuildPlanTable();
  ASSERT_EQ(table.size(), std::size(kLibraryEntries) + 1);
  for (std::size_t i = 0; i < std::size(kLibraryEntries); ++i) {
    const LibraryEntry& expected = kLibraryEntries[i];
    EXPECT_EQ(expected.position, i + 1) << expected.name;
    const PlanTableEntry& entry = table[i + 1];
    EXPECT_STREQ(entry.name, expected.name);
    EXPECT_TRUE(entry.builder) << expected.name;
    EXPECT_EQ(entry.tags, expected.tags) << expected.name;
  }
  EXPECT_EQ(gPlanFilesCount, std::size(kLibraryEntries));

  // Nothing is left out of the draw, so the chooser has nothing to say.
  LogCapture log;
  Random random(5);
  ChoosePlanEntry(ChooserSeed(GameMode::Beta, 41, 0, 0), random);
  EXPECT_TRUE(log.lines().empty());

  EXPECT_FALSE(LibraryPlanBuilder("b0_4_iron_silver"));
  EXPECT_FALSE(LibraryPlanBuilder("b0_4_iron_silver_3.json"));
  EXPECT_FALSE(LibraryPlanBuilder("test"));
}

TEST(PlanLibrary, EveryPlanIsBuiltFromItsFileAndWritesItBack) {
  for (std::size_t i = 0; i < gPlanFilesCount; ++i) {
    const PlanFileText& file = gPlanFiles[i];
    const std::string name = FileStem(file);
    SCOPED_TRACE(name);
    const PlanBuilder builder = LibraryPlanBuilder(name);
    ASSERT_TRUE(builder);
    const GamePlan plan = builder();
    EXPECT_EQ(plan.name, name);
    EXPECT_TRUE(plan.tags.empty());
    EXPECT_EQ(builder(), plan);
    EXPECT_EQ(BuiltPlanDigest(builder()), BuiltPlanDigest(plan));  // Tag's == leaves out the item tags' texts
    std::string text;
    std::string error;
    ASSERT_TRUE(WritePlanJson(plan, text, error)) << error;
    EXPECT_EQ(text, file.text);
    for (const PlanProblem& problem : ValidatePlan(plan)) ADD_FAILURE() << problem.text();
  }
}

TEST(PlanLibrary, BuiltPlansKeepTheirDigests) {
  const std::map<std::string, std::uint64_t> digests = {
      {"b1_0_bone_iron_2", 0xdb64721c8899d02aull},
      {"b1_0_bone_iron_5", 0x675432501f5d8fb0ull},
      {"b1_0_bone_iron_0", 0xeb43e86ab3047a51ull},
      {"b1_1_bone_iron_3", 0xe78bf175dc91d7cbull},
      {"b1_1_bone_iron_2", 0x1f106f46d3296627ull},
      {"b1_1_bone_iron_1", 0xd4ace73e69b46153ull},
      {"b1_2_bone_iron_5", 0xcb83d95fb76c65d5ull},
      {"b1_2_bone_iron_4", 0x472e67784b0186c0ull},
      {"b1_2_bone_iron_3", 0x4a54bc0be7223d99ull},
      {"b5_3_gold_iron_2", 0x657c044726c5149aull},
      {"b5_3_gold_iron_0", 0x925145f81ce111f9ull},
      {"b5_3_gold_iron_5", 0xa72002a332590e80ull},
      {"b5_4_gold_iron_2", 0x70596cce33ad7459ull},
      {"b5_4_gold_iron_4", 0xca60cd6b1793d744ull},
      {"b5_4_gold_iron_5", 0x778574a409cdcc28ull},
      {"b0_4_iron_silver_3", 0xf92f7e1d99d3f32ull},
      {"b0_4_iron_silver_5", 0xb39525e1da332d90ull},
      {"b0_4_iron_silver_2", 0x28b80478e2781c3eull},
      {"b0_5_iron_silver_4", 0x103e382273c02497ull},
      {"b0_5_iron_silver_3", 0xa211d8934e39eb42ull},
      {"b0_5_iron_silver_2", 0x351cc67cba8b26d1ull},
      {"b0_6_iron_silver_3", 0x8254916adf79c0dbull},
      {"b0_6_iron_silver_2", 0xb4ae2b5f44317b02ull},
      {"b0_6_iron_silver_0", 0x35d689570518612aull},
      {"b5_2_bone_iron_5", 0x8c4f508efd795bb1ull},
      {"b5_2_bone_iron_3", 0x54c8ce4110c2722eull},
      {"b5_2_bone_iron_1", 0x956adc4556fdb72eull},
      {"b0_1_gold_iron_5", 0xef3bbdd35943324bull},
      {"b0_1_gold_iron_2", 0x4c9476fafba5d9c1ull},
      {"b0_1_gold_iron_0", 0xb7ee1d30e8f6ae6bull},
      {"b0_2_gold_iron_4", 0x4b7f1728d17d5026ull},
      {"b0_2_gold_iron_1", 0x6abc8794a51b88f6ull},
      {"b0_2_gold_iron_5", 0xb26d89f01c796e53ull},
      {"b0_3_gold_iron_5", 0xe69f313895bd3b86ull},
      {"b0_3_gold_iron_3", 0x868e3ff688444049ull},
      {"b0_3_gold_iron_1", 0x3dab7eb8d027d8afull},
      {"b1_3_gold_iron_5", 0x9a8c21fb0c7c6ed6ull},
      {"b1_3_gold_iron_4", 0x23cfe1d40c19f2bdull},
      {"b1_3_gold_iron_3", 0x2d66808669ecb44full},
      {"b1_4_gold_iron_4", 0x4afb7a6329574f5dull},
      {"b1_4_gold_iron_5", 0xd05d3781d491e24eull},
      {"b1_4_gold_iron_3", 0x3c0707f69a2968c5ull},
      {"b1_5_gold_iron_1", 0x552e0e112dfa2566ull},
      {"b1_5_gold_iron_3", 0xcdff9818150480efull},
      {"b1_5_gold_iron_2", 0x206d3b71c623d7ecull},
      {"b4_2_gold_iron_4", 0x8451d29f0444ccb4ull},
      {"b4_2_gold_iron_3", 0xd12154b91fa1e2f9ull},
      {"b4_2_gold_iron_5", 0x56cc0df3a3bff473ull},
      {"b4_3_gold_iron_0", 0x60a7b8f98c5b2f5cull},
      {"b4_3_gold_iron_1", 0x9b0572494e10f164ull},
      {"b4_3_gold_iron_3", 0x77e7fbf592b13d21ull},
      {"b4_4_gold_iron_5", 0xf9cf788da804ceceull},
      {"b4_4_gold_iron_4", 0x9bde38d5980b826full},
      {"b4_4_gold_iron_3", 0x5bbed5f9abee3bcaull},
      {"b2_0_bone_iron_5", 0x2ac4f30e40476cfaull},
      {"b2_0_bone_iron_4", 0xf95ed292a3622c1ull},
      {"b2_0_bone_iron_1", 0x984161f9429bf70eull},
      {"b2_1_bone_iron_2", 0xfe2164c90e440bfeull},
      {"b2_1_bone_iron_0", 0xf15813a7e5bb7c0aull},
      {"b2_1_bone_iron_5", 0xff5d80d402fef540ull},
      {"b2_2_bone_iron_5", 0xc13ae42853986885ull},
      {"b2_2_bone_iron_3", 0x86a4eef723b40333ull},
      {"b2_2_bone_iron_1", 0x47a1b66c9ec43909ull},
      {"b4_0_bone_iron_2", 0xab6b49835db79963ull},
      {"b5_0_bone_iron_3", 0xe73c6655fad631afull},
      {"b5_0_bone_iron_1", 0x9a456803e7be1623ull},
      {"b5_0_bone_iron_0", 0xf51a2c8df72f779cull},
      {"b5_1_bone_iron_5", 0x78b3483695ec289aull},
      {"b5_1_bone_iron_2", 0xb9bc9910b7865508ull},
      {"b5_1_bone_iron_1", 0x6014f77389f0cfceull},
      {"b1_9_bone_gold_3", 0x10e7ad85419dcdbbull},
      {"b1_9_bone_gold_2", 0x4ad7e38c35dc59c2ull},
      {"b1_9_bone_gold_1", 0xfdffe7030edf14c4ull},
      {"b1_10_bone_gold_5", 0x6c987c5f43c581d2ull},
      {"b1_10_bone_gold_4", 0x75794f116ffdebeaull},
      {"b1_10_bone_gold_3", 0xe7c8c7a3336288a5ull},
      {"b1_11_bone_gold_5", 0x678aa349f78f79cdull},
      {"b1_11_bone_gold_4", 0x38d83737311b8edfull},
      {"b1_11_bone_gold_3", 0x4c4b977549904ed2ull},
      {"b2_7_bone_gold_3", 0x4320c616f85c8498ull},
      {"b2_7_bone_gold_2", 0x2b211b55b07b0fd6ull},
      {"b2_7_bone_gold_5", 0x2cb6102874e544faull},
      {"b2_8_bone_gold_1", 0xa21b108fbf09f414ull},
      {"b2_8_bone_gold_0", 0xd0ebcf842f925f2aull},
      {"b2_8_bone_gold_5", 0x3a4001c9a950b593ull},
      {"b2_9_bone_gold_3", 0x4203074fb39ac704ull},
      {"b2_9_bone_gold_2", 0x4d6fbace55761cceull},
      {"b2_9_bone_gold_5", 0xb6f27fb1e366b209ull},
      {"b4_8_bone_gold_0", 0x8c5c376439f46dffull},
      {"b4_8_bone_gold_5", 0x7305992f2c6f9304ull},
      {"b4_8_bone_gold_3", 0x16a18bdb264abf12ull},
      {"b4_9_bone_gold_4", 0x32c78ea41ba87290ull},
      {"b4_9_bone_gold_2", 0xf11a8546974ca954ull},
      {"b4_9_bone_gold_5", 0x41b6a58bb668762ull},
      {"b4_10_bone_gold_5", 0x95a8f2b4ae01e67eull},
      {"b4_10_bone_gold_4", 0x96336eeeda7407f0ull},
      {"b4_10_bone_gold_0", 0x7b749856477d648bull},
      {"b5_9_bone_gold_4", 0xd7d7a15435536149ull},
      {"b5_9_bone_gold_2", 0x11ca53f5a3746b56ull},
      {"b5_9_bone_gold_5", 0xca516be627938fb9ull},
      {"b5_10_bone_gold_0", 0x59f68efc6723d496ull},
      {"b5_10_bone_gold_3", 0x94ecf1881f010558ull},
      {"b5_10_bone_gold_1", 0xdd2daa409fc253c8ull},
      {"b5_11_bone_gold_5", 0x367aaee74b8e3e47ull},
      {"b5_11_bone_gold_1", 0x931065fef8d48f2full},
      {"b5_11_bone_gold_4", 0x86617325cd48b00cull},
      {"b0_8_gold_silver_4", 0x2391dfa801a764d6ull},
      {"b0_8_gold_silver_3", 0x8a234caf78e6d692ull},
      {"b0_8_gold_silver_2", 0x5022c8258b875168ull},
      {"b0_9_gold_silver_5", 0x23f1aa49829e450ull},
      {"b0_9_gold_silver_4", 0x431298835df0662ull},
      {"b0_9_gold_silver_3", 0x9c8c8329d5a071a5ull},
      {"b0_10_gold_silver_5", 0xd77163fc69f4a196ull},
      {"b0_10_gold_silver_4", 0xcf04c13cb59ee83cull},
      {"b0_10_gold_silver_2", 0x133e25df35a5ba05ull},
      {"b1_12_gold_silver_5", 0xd1783bf01a21da53ull},
      {"b1_12_gold_silver_4", 0xfdc668c6d626836ull},
      {"b1_12_gold_silver_3", 0x862980964fa1b242ull},
      {"b2_10_gold_silver_5", 0x20cbabdeb83b5f47ull},
      {"b2_10_gold_silver_4", 0x96c660eb89f6f088ull},
      {"b2_10_gold_silver_3", 0xebcf86c39d16be29ull},
      {"b4_14_bone_silver_5", 0x86212f3de88c2403ull},
      {"b4_14_bone_silver_3", 0x49515136eef5b907ull},
      {"b4_14_bone_silver_2", 0x3acc8e329ed942f4ull},
      {"b5_13_bone_silver_3", 0x5fc95067d6c3f295ull},
      {"b5_13_bone_silver_1", 0xccd50fd2bbdd3830ull},
      {"b5_13_bone_silver_5", 0x28e7733618c337a4ull},
      {"b5_14_bone_silver_5", 0xfb8086d74dd7df09ull},
      {"b5_14_bone_silver_3", 0xf1f22e0024090158ull},
      {"b5_14_bone_silver_2", 0x98dc6285114df7a6ull},
      {"b5_15_bone_silver_2", 0xca9d040a0b3a4bc9ull},
      {"b5_15_bone_silver_4", 0xd8594360518ffe9full},
      {"b5_15_bone_silver_0", 0x85f64d1955c64396ull},
      {"b1_16_bone_silver_3", 0x8d704035198fe7eull},
      {"b1_16_bone_silver_1", 0x6b74d48e684a3a45ull},
      {"b1_16_bone_silver_5", 0xbbca8e4f5ed50ff3ull},
      {"b2_12_bone_silver_1", 0xcb994a7f2e1b4be5ull},
      {"b2_12_bone_silver_5", 0xfa8e8b6aa8943353ull},
      {"b2_12_bone_silver_4", 0x618f73d593311276ull},
      {"b3_5_bone_silver_5", 0xe68af0491d5034deull},
      {"b3_5_bone_silver_4", 0x8ba05617e7c5841bull},
      {"b3_5_bone_silver_3", 0xd1caca7f1f9c3895ull},
      {"b3_6_bone_silver_5", 0xc54041aa6b4db0ddull},
      {"b3_6_bone_silver_4", 0x577c3ac8f90b9620ull},
      {"b3_6_bone_silver_3", 0x1ee04c2e0938c39aull},
      {"b4_12_bone_silver_5", 0xd488757f8b56af6full},
      {"b4_12_bone_silver_1", 0x69cbfe0df328b001ull},
      {"b4_13_bone_silver_2", 0xe427d439698fbb73ull},
      {"b1_6_iron_silver_4", 0xb44308a8a18d1a4aull},
      {"b1_6_iron_silver_0", 0xe4dce7b3283463a8ull},
      {"b1_6_iron_silver_5", 0x8290763f696c6b81ull},
      {"b1_7_iron_silver_0", 0x8ee5d5d94453cfa7ull},
      {"b1_7_iron_silver_2", 0x2c1ebb0a21694e3bull},
      {"b1_7_iron_silver_5", 0x1ee2ee101068ffd8ull},
      {"b1_8_iron_silver_4", 0x80f4f24a656832e7ull},
      {"b1_8_iron_silver_2", 0x6cdc1f8ccda387d0ull},
      {"b1_8_iron_silver_3", 0x6953135f77ed95edull},
      {"b2_4_iron_silver_1", 0x59e89c1619884f1full},
      {"b2_4_iron_silver_5", 0x1c02e7f520baf2c1ull},
      {"b2_4_iron_silver_3", 0xc0d7bd1d7a7d7562ull},
      {"b2_5_iron_silver_5", 0x77727b4d48461338ull},
      {"b2_5_iron_silver_4", 0x831b4000863a5663ull},
      {"b2_5_iron_silver_2", 0xf6dd22e67143d951ull},
      {"b2_6_iron_silver_5", 0x6a9612ee0bd6571ull},
      {"b2_6_iron_silver_4", 0xc92f813cd7dab7cbull},
      {"b2_6_iron_silver_1", 0x9a5a2daaa66aaf10ull},
      {"b4_5_iron_silver_3", 0x56fc01317c305b3eull},
      {"b4_5_iron_silver_0", 0x4e277ada2944ad78ull},
      {"b4_5_iron_silver_4", 0x257a190bc517362bull},
      {"b4_6_iron_silver_5", 0xe30d279976b6ffe4ull},
      {"b4_6_iron_silver_3", 0x6e34dcf3034f2dc2ull},
      {"b4_6_iron_silver_2", 0x7efb8c4c8ed38c5eull},
      {"b4_7_iron_silver_2", 0x7e039f7e3edd2b90ull},
      {"b4_7_iron_silver_1", 0x58442a59437618fdull},
      {"b5_6_iron_silver_5", 0x7d3052ef540c092full},
      {"b5_6_iron_silver_4", 0xe92662fdb9cd26c5ull},
      {"b5_6_iron_silver_2", 0x47720a1fe8566246ull},
      {"b5_7_iron_silver_3", 0x87aeaf4c9c7c1591ull},
      {"b5_7_iron_silver_5", 0x2b5973c3f602d6d4ull},
      {"b5_7_iron_silver_4", 0x9b9dca92e8a7200aull},
      {"b0_11_bone_silver_5", 0xe9e1fbedf4c723a4ull},
      {"b0_11_bone_silver_1", 0xc3f15c56323aedaeull},
      {"b0_11_bone_silver_4", 0x22b7fc835ac592efull},
      {"b0_12_bone_silver_4", 0xfa8c6392508c19aaull},
      {"b0_12_bone_silver_0", 0x542e12f31f71e857ull},
      {"b0_12_bone_silver_5", 0x1f3defb12fb302b1ull},
      {"b0_13_bone_silver_1", 0x8715536889d7155full},
      {"b0_13_bone_silver_5", 0x2d19c45170145375ull},
      {"b0_13_bone_silver_3", 0xeb5efa1698ac763cull},
      {"b1_14_bone_silver_0", 0xbf5e0740e2a0dcacull},
      {"b1_14_bone_silver_5", 0x7a99d4e924a09190ull},
      {"b1_14_bone_silver_4", 0x512ede257dc0efe4ull},
      {"b1_15_bone_silver_5", 0x7f01971534a50324ull},
      {"b1_15_bone_silver_4", 0xa2a62f2b146461ull},
      {"b1_15_bone_silver_3", 0xdc40ca98d863b065ull},
  };
  for (const auto& [name, digest] : digests) {
    const PlanBuilder builder = LibraryPlanBuilder(name);
    ASSERT_TRUE(builder) << name;
    EXPECT_EQ(BuiltPlanDigest(builder()), digest) << name << std::hex << " 0x" << BuiltPlanDigest(builder());
  }
}

// Which of n equally weighted candidates the weighted draw that left the
// source in `after` picked.
std::size_t EvenPick(std::size_t n, const Random& after) {
  float u = static_cast<float>(static_cast<double>(after.state - 1) * Random::kScale * static_cast<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    if (1.0f > u) return i;
    u -= 1.0f;
  }
  return n - 1;
}

TEST(PlanLibrary, StarterGamesDrawOnlyTheB0IronPlansByCharacter) {
  std::vector<std::string> both = kGoldStarters;
  both.insert(both.end(), kSilverStarters.begin(), kSilverStarters.end());
  struct Case {
    int character;
    const std::vector<std::string>& starters;  // women take silver, men gold, the others either
  };
  for (const Case& c : {Case{41, kSilverStarters}, Case{33, kGoldStarters}, Case{100, both}}) {
    std::set<std::string> reached;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      Random random(seed);
      const PlanTableEntry entry = ChoosePlanEntry(ChooserSeed(GameMode::Beta, c.character, 0, 0), random);
      // The same draws on a copy: the material pair, then the pick.
      Random expected(seed);
      if (c.character == 100) {
        if (expected.uniformInt(0, 5) <= 2 && expected.uniform() <= 0.6) expected.uniformInt(3, 5);
      } else {
        expected.uniform();
        expected.uniformInt(0, 2);
      }
      expected.uniform();
      const std::size_t pick = EvenPick(c.starters.size(), expected);
      ASSERT_EQ(entry.name, c.starters[pick]) << c.character << " seed " << seed;
      EXPECT_EQ(random.state, expected.state) << c.character << " seed " << seed;
      reached.insert(entry.name);
    }
    EXPECT_EQ(reached.size(), c.starters.size()) << c.character;
  }
}

TEST(PlanLibrary, ABoundedSeedSearchReachesEveryPlan) {
  std::set<std::string> wanted;
  for (const LibraryEntry& entry : kLibraryEntries) wanted.insert(entry.name);
  std::set<std::string> reached;
  std::uint32_t seed = 1;
  for (; seed <= 20000 && reached.size() < wanted.size(); ++seed) {
    Random random(seed);
    const PlanTableEntry entry = ChoosePlanEntry(ChooserSeed(GameMode::Beta, 100, 20, 1), random);
    ASSERT_TRUE(wanted.count(entry.name)) << entry.name;
    reached.insert(entry.name);
  }
  EXPECT_EQ(reached, wanted) << "after " << seed << " seeds";

  // The b3 plans come up for the other characters only.
  for (const int human : {33, 41}) {
    for (std::uint32_t humanSeed = 1; humanSeed <= 2000; ++humanSeed) {
      Random random(humanSeed);
      const PlanTableEntry entry = ChoosePlanEntry(ChooserSeed(GameMode::Beta, human, 20, 1), random);
      ASSERT_FALSE(PlanEntryHasTag(entry, 4)) << entry.name << " for " << human << ", seed " << humanSeed;
    }
  }
}

}  // namespace
}  // namespace tq::test
