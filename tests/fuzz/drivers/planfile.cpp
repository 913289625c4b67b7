// Game plan files (ReadPlanJson): the plans embedded in the game, one of them
// on one line, and a small plan setting the fields the library plans leave
// at their defaults, all damaged. Reading never throws; a rejected text
// leaves the plan as it was and says why, after the file's name; an accepted
// one writes back into a text that reads as the same plan and writes as the
// same text again, and the plan checks run on it to an end; an undamaged
// input reads as the plan its builder gives, and writes as its file.

#include <json/json.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/plans/planfile_json.h"
#include "tq/game/plans/planfiles.h"
#include "tq/game/plans/plantable.h"
#include "tq/game/plans/planvalidator.h"

namespace tq::fuzz {

namespace {

constexpr const char* kFileName = "fuzzed.json";

// What a rejected read must leave in place.
GamePlan Sentinel() {
  RegionPlan region;
  region.type = RegionType::Town;
  Situation situation(ST_CHILD);
  situation.index = 77;
  PlanGraph graph;
  graph.addVertex(77);
  GamePlan plan("sentinel", {region}, {situation}, graph);
  plan.tags = {9};
  return plan;
}

// Every kind of value the library plans leave at its default.
GamePlan RarePlan() {
  RegionPlan region;
  region.type = RegionType::SubTomb;
  Situation seam(ST_MOUNTAIN_INNER_SEAM);
  seam.regionIndex = 0;
  seam.parentIndex = 3;
  seam.index = 0;

  PlanFeature door(PlanFeatureType::Door);
  door.door.name = "sealed gate";
  door.door.locked = true;
  door.door.key = GetResourceID("item/key_iron");
  door.door.wo = GetResourceID("wo/door_internal");
  door.door.position = RegionPosition::TombChamber;
  door.door.positionIndex = 2;
  seam.features.push_back(door);

  PlanFeature gift(PlanFeatureType::GiveToPlayer);
  RegionWOItem item(GetResourceID("item/lumber"), 40);
  item.extraByte = 255;
  item.extraByte2 = 1;
  item.aspects[7] = -3;
  gift.giveItems = {item, RegionWOItem(std::uint16_t{65535})};
  seam.features.push_back(gift);

  PlanFeature feature(PlanFeatureType::RegionFeature);
  feature.feature.type = 20;
  feature.feature.isCustom = true;
  feature.feature.scale = 0.1;
  feature.feature.positionOffset = {2147483647, -2147483647 - 1};
  feature.feature.oreFrequency = 5;
  feature.feature.hiveBlock = 0;
  feature.feature.templateId = GetResourceID("template/house_1");
  feature.moonstoneType = MoonstoneType::Mesa;
  feature.recipeList = gRecipeListNames[0].value;
  seam.features.push_back(feature);

  Tag mining = Tag::mining(static_cast<int>(MiningType::Smash), 3);
  Tag key = Tag::itemTag(GetResourceID("item/key_iron"), "Iron Key");
  key.count = 2;
  Tag general = Tag::general(4);
  general.setText("");
  seam.tags = {mining, key, general};

  Situation cave(ST_FOREST_CAVE);
  cave.removed = true;
  cave.index = 1;
  PlanGraph graph;
  graph.addVertex(-5);
  graph.addEdge(0, 1);
  graph.addEdge(1, 0);
  return GamePlan("rare", {region}, {seam, cave}, graph);
}

class PlanFileDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  bool mayBeFatal() const override { return false; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    std::size_t smallest = 0;
    for (std::size_t i = 0; i < gPlanFilesCount; ++i) {
      const PlanFileText& file = gPlanFiles[i];
      const std::string name(file.name, std::strlen(file.name) - std::strlen(".json"));
      mExpected.push_back({LibraryPlanBuilder(name)(), file.text});
      seeds.push_back({file.name, file.text, 0, static_cast<int>(i)});
      if (std::strlen(file.text) < std::strlen(gPlanFiles[smallest].text)) smallest = i;
    }
    // The layout is the writer's, not the format's.
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    const std::string& small = mExpected[smallest].text;
    reader->parse(small.data(), small.data() + small.size(), &root, &errors);
    Json::StreamWriterBuilder oneLine;
    oneLine["indentation"] = "";
    mExpected.push_back(mExpected[smallest]);
    seeds.push_back({std::string(gPlanFiles[smallest].name) + " on one line", Json::writeString(oneLine, root), 0,
                     static_cast<int>(seeds.size())});

    Expected rare{RarePlan(), {}};
    std::string error;
    WritePlanJson(rare.plan, rare.text, error);
    mExpected.push_back(rare);
    seeds.push_back({"a plan of rare values", rare.text, 0, static_cast<int>(seeds.size())});
    return seeds;
  }

  std::string run(const Input& input) override {
    GamePlan plan = Sentinel();
    std::string error = "left from before";
    const bool accepted = ReadPlanJson(input.bytes, kFileName, plan, error);
    if (input.bytes == input.seed->bytes) {
      const Expected& expected = mExpected[static_cast<std::size_t>(input.seed->tag)];
      if (!accepted) return "an undamaged input was rejected: " + error;
      if (!(plan == expected.plan)) return "an undamaged input read as another plan";
    }
    if (!accepted) {
      if (error.rfind(std::string(kFileName) + ": ", 0) != 0) return "the error does not name the file: " + error;
      if (!(plan == Sentinel())) return "a rejected text changed the plan";
      return {};
    }

    std::string text;
    if (!WritePlanJson(plan, text, error)) return "an accepted plan does not write: " + error;
    if (input.bytes == input.seed->bytes && text != mExpected[static_cast<std::size_t>(input.seed->tag)].text) {
      return "an undamaged input wrote another text";  // item tags' texts, which == leaves out
    }
    GamePlan again = Sentinel();
    if (!ReadPlanJson(text, kFileName, again, error)) return "the text of an accepted plan was rejected: " + error;
    if (!(again == plan)) return "the text of an accepted plan read as another plan";
    std::string twice;
    if (!WritePlanJson(again, twice, error) || twice != text) return "the text of an accepted plan wrote another text";
    // The checks report whatever they find; they must get to the end.
    ValidatePlan(plan);
    return {};
  }

 private:
  struct Expected {
    GamePlan plan;
    std::string text;  // as the writer gives it
  };
  std::vector<Expected> mExpected;  // by seed tag
};

}  // namespace

std::unique_ptr<Driver> MakePlanFileDriver() { return std::make_unique<PlanFileDriver>(); }

}  // namespace tq::fuzz
