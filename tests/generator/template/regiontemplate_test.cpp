// The template-region routine: the feature it picks, the box, the flip and
// its single draw, the stamp and its objects, the differences between the
// generators' options and the failures; and the mob-set spawn requests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/template_region_fixture.h"
#include "system/support/package_fixture.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/template/regiontemplate.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using test::MakeRegion;
using test::ScriptedGenerator;
using V = sf::Vector2i;

constexpr int kGrid = 256;
constexpr int kCentre = 128;

class RegionTemplateTest : public test::TemplateRegionTest {
 protected:
  void SetUp() override {
    TemplateRegionTest::SetUp();
    region = MakeRegion(RegionType::Test, 5);
    front = std::make_unique<WorldGenerator>(region);
    generator = std::make_unique<ScriptedGenerator>(front.get(), &random, nullptr);
    reset();
    // A 5 x 3 hall: a stone floor, graystone walls, a torch standing inside.
    test::TemplatePicture hall;
    hall.name = "template/test/hall";
    hall.foreground = {"G...G", "G...G", "SSSSS"};
    hall.background = {"WWWWW", "WWWWW", "WWWWW"};
    hall.blocks = {{'G', "GRAYSTONE"}, {'S', "STONE"}};
    hall.walls = {{'W', "BLUESTONE_WALL"}};
    hall.anchorX = 1;
    hall.anchorY = 2;
    Template& t = addTemplate(test::BuildTemplate(hall));
    t.objects.push_back(test::TemplateObject("wo/torch", 2, 1));
    t.elements = {test::TemplateElement("door", 1.0, 1.0), test::TemplateElement("door", 3.0, 1.0)};
    test::TemplatePicture other = hall;
    other.name = "template/test/other";
    other.foreground = {"GG", "GG"};
    other.background = {};
    addTemplate(test::BuildTemplate(other));
    test::TemplatePicture bare = hall;
    bare.name = "template/test/bare";
    bare.foreground = {"..", ".."};
    bare.background = {};
    addTemplate(test::BuildTemplate(bare));
  }

  void reset(std::uint32_t seed = 11) {
    random = Random(seed);
    generator->mFeatures.clear();
    generator->mBlocks.resize(kGrid, kGrid, BlockData());
    for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
      generator->mObjectGrids[layer].resize(kGrid, kGrid, -1);
      generator->mObjects[layer].clear();
    }
  }

  static RegionFeature Feature(int type, const char* templateName, bool forced = false, bool flipped = false) {
    RegionFeature f;
    f.type = type;
    if (templateName != nullptr) f.templateId = GetResourceID(templateName);
    f.isCustom = forced;
    f.flipped = flipped;
    return f;
  }

  RegionTemplateStamp stamp(const RegionTemplateOptions& options = {}) {
    return StampRegionTemplate(*generator, options);
  }

  const BlockData& cell(int x, int y) { return generator->mBlocks.at(x, y); }

  Random random;
  std::unique_ptr<ScriptedGenerator> generator;
};

TEST_F(RegionTemplateTest, BoxesStampsAndPlacesTheFirstTemplateFeature) {
  region.features = {Feature(1, nullptr), Feature(2, "template/test/hall"), Feature(2, "template/test/other")};
  generator->mBlocks.at(kCentre - 8, kCentre + 6).fluid = true;  // inside the box, off the template
  generator->mBlocks.at(kCentre - 8, kCentre + 6).fluidKind = 2;
  Random reference = random;
  reference.uniform();
  const bool flip = Random(random).uniform() < 0.5;

  const RegionTemplateStamp s = stamp();
  EXPECT_EQ(random.state, reference.state);  // the flip is the only draw
  EXPECT_EQ(generator->mHorizon, 16);
  ASSERT_EQ(generator->mFeatures.size(), 3u);
  EXPECT_EQ(s.featureIndex, 1);
  EXPECT_EQ(s.tmpl->name, "template/test/hall");
  EXPECT_EQ(s.flip, flip);
  EXPECT_EQ(s.cell, V(kCentre, kCentre));

  // The box reaches w + 3 columns and h + 3 rows out: x 120..136, y 122..134.
  const Block indestructium = FgBlock("INDESTRUCTIUM");
  const Block clayWall(Wall("CLAY_WALL"));
  for (const V corner : {V(120, 122), V(136, 122), V(120, 134), V(136, 134), V(kCentre - 8, kCentre + 6)}) {
    SCOPED_TRACE(corner.x * 1000 + corner.y);
    EXPECT_EQ(cell(corner.x, corner.y).foreground, indestructium);
    EXPECT_EQ(cell(corner.x, corner.y).foregroundExtra, 1);
    EXPECT_EQ(cell(corner.x, corner.y).background, clayWall);
    EXPECT_EQ(cell(corner.x, corner.y).backgroundExtra, 0);
  }
  EXPECT_TRUE(cell(kCentre - 8, kCentre + 6).fluid);
  EXPECT_EQ(cell(kCentre - 8, kCentre + 6).fluidKind, 2);
  for (const V outside : {V(119, 128), V(137, 128), V(128, 121), V(128, 135)}) {
    EXPECT_TRUE(cell(outside.x, outside.y).empty());
  }

  // The template's anchor (column 1, row 2 from the top) sits on the centre.
  const int originX = flip ? kCentre - 3 : kCentre - 1;
  EXPECT_EQ(s.result.origin, V(originX, kCentre));
  EXPECT_EQ(cell(originX, kCentre).foreground.type, Fg("STONE"));
  EXPECT_EQ(cell(originX + 1, kCentre + 1).foreground.type, 0);  // the template's air carves the box
  EXPECT_EQ(s.rect(), sf::IntRect(originX, kCentre + 2, 4, 2));
  // Anchors: the first "door" element, mirrored with the flip.
  EXPECT_EQ(s.anchor("door"), V(originX + (flip ? 3 : 1), kCentre + 1));
  EXPECT_EQ(s.anchor("spawn_king"), s.result.origin);
  // The torch (a background object: z 10) went to its layer.
  ASSERT_EQ(generator->mObjects[1].size(), 1u);
  EXPECT_EQ(generator->mObjects[1][0].type, GetResourceID("wo/torch"));
  EXPECT_TRUE(generator->mObjects[0].empty());
}

TEST_F(RegionTemplateTest, TheFlipRuleAndTheRegionsOverrideAlwaysCostOneDraw) {
  using Rule = RegionTemplateOptions::FlipRule;
  // Seeds whose first draw falls below and above one half.
  std::uint32_t low = 1;
  while (Random(low).uniform() >= 0.5) ++low;
  std::uint32_t high = 1;
  while (Random(high).uniform() <= 0.5) ++high;
  struct Case {
    std::uint32_t seed;
    Rule rule;
    bool overrideAllowed;
    bool forced;
    bool forcedFlip;
    bool expected;
  };
  const Case cases[] = {
      {low, Rule::BelowHalf, true, false, false, true},   {high, Rule::BelowHalf, true, false, false, false},
      {low, Rule::AboveHalf, true, false, false, false},  {high, Rule::AboveHalf, true, false, false, true},
      {low, Rule::BelowHalf, true, true, false, false},   {high, Rule::BelowHalf, true, true, true, true},
      {low, Rule::BelowHalf, false, true, false, true},   {high, Rule::BelowHalf, false, true, true, false},
      {high, Rule::BelowHalf, true, false, true, false},  // a flip value without the force flag is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seed << " " << static_cast<int>(c.rule) << c.overrideAllowed << c.forced
                                    << c.forcedFlip);
    reset(c.seed);
    region.features = {Feature(2, "template/test/hall", c.forced, c.forcedFlip)};
    RegionTemplateOptions options;
    options.flipRule = c.rule;
    options.regionFlipOverride = c.overrideAllowed;
    Random reference(c.seed);
    reference.uniform();
    EXPECT_EQ(stamp(options).flip, c.expected);
    EXPECT_EQ(random.state, reference.state);
  }
}

TEST_F(RegionTemplateTest, OptionsChangeTheBoxTheRowTheBlocksAndTheObjects) {
  region.features = {Feature(2, "template/test/hall")};
  RegionTemplateOptions options;
  options.boxMarginX = 13;  // the hive passage's box
  options.setHorizon = false;
  generator->mHorizon = 40;
  stamp(options);
  EXPECT_EQ(generator->mHorizon, 40);
  EXPECT_EQ(cell(kCentre - 18, kCentre).foreground.type, Fg("INDESTRUCTIUM"));
  EXPECT_TRUE(cell(kCentre - 19, kCentre).empty());

  // No box, stamped at row 63, STONE replaced, objects filtered out.
  reset();
  options = {};
  options.solidBox = false;
  options.stampRow = 63;
  options.replacements[{Fg("STONE"), true}] = Fg("SANDSTONE");
  options.keepObject = [](const WorldObjectInfo&) { return false; };
  const RegionTemplateStamp s = stamp(options);
  EXPECT_EQ(s.cell, V(kCentre, 63));
  EXPECT_EQ(cell(s.result.origin.x, 63).foreground.type, Fg("SANDSTONE"));
  EXPECT_EQ(cell(s.result.origin.x, 63).foregroundExtra, 1);  // ground is marked
  EXPECT_TRUE(cell(kCentre, 62).empty());
  EXPECT_TRUE(cell(kCentre - 8, 62).empty());
  for (const auto& layer : generator->mObjects) EXPECT_TRUE(layer.empty());
}

TEST_F(RegionTemplateTest, FeatureRecordTakesTheStamp) {
  region.features = {Feature(2, "template/test/hall")};
  const RegionTemplateStamp s = stamp();
  s.recordFeature(*generator, s.rect(), s.anchor("door"));
  const SerialisedFeature& f = generator->mFeatures[0];
  EXPECT_EQ(f.cell, V(kCentre, kCentre));
  EXPECT_EQ(f.area, s.rect());
  EXPECT_EQ(f.doorCell, s.anchor("door"));
  EXPECT_EQ(f.flipped, s.flip);
  EXPECT_EQ(f.origin, s.result.origin);
}

TEST_F(RegionTemplateTest, MissingTemplatesAndFailedStampsAbandonTheAttempt) {
  struct Case {
    std::vector<RegionFeature> features;
    const char* message;
  };
  const Case cases[] = {
      {{}, "CaveGenerator: bad templateId"},
      {{Feature(1, "template/test/hall")}, "CaveGenerator: bad templateId"},  // not a template feature
      {{Feature(2, "template/test/missing")}, "CaveGenerator: bad templateId"},
      {{Feature(2, "template/test/bare")}, "Couldn't stamp template/test/bare Can't create region!"},
  };
  RegionTemplateOptions options;
  options.missingTemplateText = "CaveGenerator: bad templateId";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    reset();
    region.features = c.features;
    try {
      stamp(options);
      ADD_FAILURE() << "no error";
    } catch (const WorldGeneratorError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(RegionTemplateTest, MissingFeaturesAreFailedChecksWhereAsked) {
  using Missing = RegionTemplateOptions::MissingFeature;
  RegionTemplateOptions archive;
  archive.generatorName = "ArchiveGenerator";
  archive.missingFeature = Missing::FatalWhenNoFeatures;
  EXPECT_DEATH(test::DiesByFatal([&] { stamp(archive); }),
               "Check failed: \\(mFeatures.size\\(\\) > 0\\): ArchiveGenerator expected a template feature");

  RegionTemplateOptions surface;
  surface.missingFeature = Missing::FatalWhenNoTemplateFeature;
  region.features = {Feature(1, nullptr)};
  EXPECT_DEATH(test::DiesByFatal([&] { stamp(surface); }), "Check failed: \\(templateFeatureIndex != -1\\): ");
  // With a feature present the archive's check passes and the lookup fails.
  reset();
  EXPECT_THROW(stamp(archive), WorldGeneratorError);
}

// ---- Mob sets ----

// generate() is all a mob-set generator lacks.
class MobSetRegion : public MobSetGenerator {
 public:
  using MobSetGenerator::MobSetGenerator;
  void generate() override {}
};

class MobSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSpawnMobSetForTests([this](Random&, int, MobSpawnSet set) {
      asked.push_back(set);
      return MobSpawnRequestList{MobSpawnRequest()};
    });
    region = MakeRegion(RegionType::Test, 5);
    front = std::make_unique<WorldGenerator>(region);
  }
  void TearDown() override { SetSpawnMobSetForTests(nullptr); }

  Region region;
  std::unique_ptr<WorldGenerator> front;
  std::vector<MobSpawnSet> asked;
};

TEST_F(MobSetsTest, SpawnsComeFromTheSetTheRuleChooses) {
  std::uint32_t low = 1;
  while (Random(low).uniform() >= 0.5) ++low;
  std::uint32_t high = 1;
  while (Random(high).uniform() < 0.5) ++high;
  struct Case {
    MobSetRule rule;
    int primary;
    std::uint32_t seed;
    int expectedSet;  // 1: no request made
    int draws;
  };
  const Case cases[] = {
      {MobSetRule::Common, 32, low, 48, 0},          {MobSetRule::PrimaryOrCommon, 1, low, 48, 0},
      {MobSetRule::PrimaryOrCommon, 32, low, 32, 1}, {MobSetRule::PrimaryOrCommon, 32, high, 48, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.rule) << " " << c.primary << " " << c.seed);
    asked.clear();
    region.attributes.primaryMobSet = c.primary;
    region.attributes.commonMobSet = 48;
    Random random(c.seed);
    MobSetRegion generator(front.get(), &random, c.rule);
    const Random before = random;
    EXPECT_EQ(generator.getMobSpawnRequests(1, 1, 0, 0).size(), 1u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(static_cast<int>(asked[0]), c.expectedSet);
    EXPECT_EQ(test::DrawsBetween(before, random), c.draws);
  }
  // The common set "none" asks for nothing.
  asked.clear();
  region.attributes.commonMobSet = 1;
  Random random(3);
  MobSetRegion generator(front.get(), &random, MobSetRule::Common);
  EXPECT_TRUE(generator.getMobSpawnRequests(1, 1, 0, 0).empty());
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace tq
