// The custom surface region: the ground each theme lays beside and under its
// template, the entrance and signpost points (mirrored templates swap their
// signs), the creatures of the stable and beach themes with the numbers they
// draw, flooding, the checkpoint, the positions and spawn sets it answers,
// its stored plan (also damaged), its failures, and one seed giving one
// region. Templates are small pictures registered under their resource names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "world/support/bytes.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/template/customsurfacegenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

using test::LoadPlan;
using test::ReadAt;
using test::SavedPlan;

using test::MakeRegion;
using V = sf::Vector2<int>;
using SurfacePlan = CustomSurfaceGenerator::Plan;

constexpr std::uint32_t kSurfaceSeed = 2024;
constexpr const char* kBase = "template/test/surface_base";

// Ten columns, eight rows, anchored on its fourth row: stamped at (128, 63)
// it covers columns 128..137 and rows 59..66, a hollow between rows 60 and
// 61 under a solid floor at rows 62..63, and walls rising above it.
test::TemplatePicture BasePicture(const std::string& name) {
  test::TemplatePicture p;
  p.name = name;
  p.foreground = {
      "B........B",  // row 66
      "B........B",  //
      "B........B",  //
      "BBBBBBBBBB",  // row 63, the anchor row
      "BBBBBBBBBB",  //
      "B........B",  //
      "B........B",  //
      "BBBBBBBBBB",  // row 59
  };
  p.blocks = {{'B', "STONE_BRICK"}};
  p.anchorY = 3;
  return p;
}

class CustomSurface : public test::ToolkitTest {
 protected:
  void addContent(test::TestPackage& p) override {
    p.add("wo", "wo/test_crate", R"({"name": "Crate", "att": "normal", "sprite": "sprite/wo/test_crate"})");
    p.add("wo", "wo/checkpoint",
          R"({"name": "Checkpoint", "type": "checkpoint", "att": "normal", "sprite": "sprite/wo/test_crate"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(test::StandingSprite("sprite/wo/test_crate", 8, 8));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
  }

  void SetUp() override {
    test::ToolkitTest::SetUp();
    // The base template with every anchor: door at column 2, the signs at
    // columns 1 and 8, all in rows above the floor.
    Template& base = install(BasePicture(kBase));
    base.elements = {test::TemplateElement("door", 2.5, 4.0), test::TemplateElement("sign_left", 1.0, 5.0), test::TemplateElement("sign_right", 8.0, 5.0)};
    install(BasePicture("template/test/surface_bare"));
    Template& signs = install(BasePicture("template/test/surface_signs"));
    signs.elements = {test::TemplateElement("sign_left", 1.0, 5.0), test::TemplateElement("sign_right", 8.0, 5.0)};
  }

  // A template in the resource table under its name, kept by the fixture.
  Template& install(const test::TemplatePicture& picture) {
    Template& t = mTemplates.emplace_back(test::BuildTemplate(picture));
    LoadedResource record;
    record.id = t.resourceId;
    record.classType = &typeid(Template);
    record.object = &t;
    record.name = t.name.c_str();
    EXPECT_TRUE(gCore->resources->insert(record));
    return t;
  }

  // A custom surface region of the theme whose template feature names the
  // template; forced decides the flip instead of the draw.
  static Region SurfaceRegion(CustomRegionType theme, const std::string& templateName,
                              std::uint32_t seed = kSurfaceSeed, bool forced = true, bool flipped = false) {
    Region region = MakeRegion(RegionType::SubSurfaceCustom, seed, "The Test Surface");
    region.attributes.customRegionType = theme;
    RegionFeature feature;
    feature.type = 2;
    feature.templateId = GetResourceID(templateName);
    feature.isCustom = forced;
    feature.flipped = flipped;
    region.features.push_back(feature);
    return region;
  }

  // The front's generator for the region, before generation.
  CustomSurfaceGenerator& make(Region region) {
    mFront.reset();
    mRegion = std::move(region);
    auto* generator = &test::MakeFrontGenerator<CustomSurfaceGenerator>(mFront, mRegion);
    return *generator;
  }

  // One attempt on a state reset as the front resets it; the shared passes
  // are not run. mBefore keeps the random source as generation found it.
  CustomSurfaceGenerator& generated(Region region) {
    CustomSurfaceGenerator& g = make(std::move(region));
    g.resetForAttempt();
    mBefore = *g.mRandom;
    g.generate();
    return g;
  }

  std::list<Template> mTemplates;
  Region mRegion;
  std::unique_ptr<WorldGenerator> mFront;
  Random mBefore;
};

bool Plain(const BlockData& cell, std::uint16_t fg, std::uint8_t fgMark, std::uint16_t bg) {
  return cell.foreground == Block(fg) && cell.foregroundExtra == fgMark && cell.background == Block(bg) &&
         cell.backgroundExtra == 0;
}

// ---- Ground, anchors and the plan -------------------------------------------------

TEST_F(CustomSurface, EachThemeLaysItsGroundBesideAndUnderTheTemplate) {
  struct Case {
    CustomRegionType theme;
    int level;
    const char* ground;
  };
  const Case cases[] = {
      {CustomRegionType::TunnelToSurfaceCave, 16, "STONE"},  {CustomRegionType::TunnelToSurfaceWell, 16, "STONE"},
      {CustomRegionType::SurfaceStable, 54, "SOIL"},         {CustomRegionType::SurfaceCache, 43, "STONE"},
      {CustomRegionType::SurfacePantheon, 37, "SNOW_GRASS"}, {CustomRegionType::SurfacePodTown, 17, "MOSS"},
      {CustomRegionType::SurfaceRoyalHideout, 0, "SNOW_GRASS"}, {CustomRegionType::SurfaceBeach, 42, "SOIL"},
      {CustomRegionType::SurfaceGrove, 42, "SOIL"},          {CustomRegionType::SurfaceWitchHut, 72, "SOIL"},
      {CustomRegionType::Unknown, 72, "SOIL"},
  };
  const std::uint16_t brick = Fg("STONE_BRICK");
  const std::uint16_t clay = Wall("CLAY_WALL");
  for (const Case& c : cases) {
    SCOPED_TRACE(CustomRegionTypeToString(c.theme));
    const std::uint16_t ground = Fg(c.ground);
    CustomSurfaceGenerator& g = generated(SurfaceRegion(c.theme, kBase));
    EXPECT_EQ(g.mHorizon, c.level);
    for (int x : {0, 60, 127, 138, 255}) {
      SCOPED_TRACE(x);
      // Beside the template: ground up to row 63 with the clay wall behind
      // it, except in row 63, which stands in the open; unmarked above the
      // template's bottom row, marked from there down like all ground under it.
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 0), ground, 1, clay));
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 59), ground, 1, clay));
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 60), ground, 0, clay));
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 62), ground, 0, clay));
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 63), ground, 0, 0));
      EXPECT_TRUE(g.mBlocks.at(x, 64).empty());
    }
    // Under the template, its bottom row included, the ground is marked.
    for (int x : {128, 133, 137}) {
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 58), ground, 1, clay));
      EXPECT_TRUE(Plain(g.mBlocks.at(x, 59), ground, 1, clay));
    }
    // Above its bottom row the template keeps its own cells, the last
    // column too; its hollow stays hollow.
    for (int y = 60; y <= 66; ++y) {
      EXPECT_EQ(g.mBlocks.at(128, y).foreground, Block(brick)) << y;
      EXPECT_EQ(g.mBlocks.at(137, y).foreground, Block(brick)) << y;
    }
    EXPECT_TRUE(g.mBlocks.at(133, 60).empty());
    EXPECT_TRUE(g.mBlocks.at(133, 64).empty());
  }
}

TEST_F(CustomSurface, PlanFeatureRecordObjectsAndBounds) {
  Template& t = *std::find_if(mTemplates.begin(), mTemplates.end(), [](const Template& x) { return x.name == kBase; });
  t.objects.push_back(test::TemplateObject("wo/test_crate", 4, 0));
  CustomSurfaceGenerator& g = generated(SurfaceRegion(CustomRegionType::Unknown, kBase));

  // The template's rows 59..66 and 32 rows of sky; widths are differences.
  EXPECT_EQ(g.mPlan.rect, sf::IntRect(128, 98, 9, 39));
  EXPECT_EQ(g.mPlan.door, V(130, 63));
  ASSERT_EQ(g.mFeatures.size(), 1u);
  const SerialisedFeature& f = g.mFeatures[0];
  EXPECT_EQ(f.cell, V(128, 63));
  EXPECT_EQ(f.area, g.mPlan.rect);
  EXPECT_EQ(f.doorCell, V(130, 63));
  EXPECT_FALSE(f.flipped);
  EXPECT_EQ(f.origin, V(128, 59));
  // World cells, 16 rows higher than the plan's area.
  EXPECT_EQ(g.mBounds, sf::IntRect(128 + 256, 98 + 272, 9, 55));
  // The template's object went to its own layer at its cell.
  std::vector<WorldObjectInfo> placed;
  for (int layer = 0; layer < WorldGeneratorImpl::kObjectLayers; ++layer) {
    for (const WorldObjectInfo& woi : g.mObjects[layer]) {
      placed.push_back(woi);
      EXPECT_EQ(woi.layer, layer);
    }
  }
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].type, GetResourceID("wo/test_crate"));
  EXPECT_EQ(V(placed[0].x, placed[0].y), V(132, 66));
}

TEST_F(CustomSurface, AnchorsSpawnAndTheSignSwap) {
  // A seed whose first draw asks for a flip.
  std::uint32_t seed = 1;
  while (Random(seed).uniform() >= 0.5) ++seed;
  struct Case {
    const char* what;
    CustomRegionType theme;
    const char* templateName;
    bool forced;
    bool flipped;
    V door, signLeft, signRight;
    sf::Vector2<double> spawn;
  };
  const CustomRegionType plain = CustomRegionType::SurfaceCache;
  const CustomRegionType tunnel = CustomRegionType::TunnelToSurfaceMine;
  const std::string signs = "template/test/surface_signs";
  const std::string bare = "template/test/surface_bare";
  // Mirrored, the template covers columns 119..128 and its columns count
  // from the right.
  const Case cases[] = {
      {"all anchors", plain, kBase, true, false, {130, 63}, {129, 64}, {136, 64}, {129, 64}},
      {"forced flip", plain, kBase, true, true, {126, 63}, {120, 64}, {127, 64}, {127, 64}},
      {"drawn flip", plain, kBase, false, false, {126, 63}, {120, 64}, {127, 64}, {127, 64}},
      {"tunnel keeps the door's spawn", tunnel, kBase, true, false, {130, 63}, {129, 64}, {136, 64}, {130, 63}},
      {"signs without a door", plain, signs.c_str(), true, false, {0, 0}, {129, 64}, {136, 64}, {129, 64}},
      {"tunnel without a door", tunnel, signs.c_str(), true, false, {0, 0}, {129, 64}, {136, 64}, {128, 69}},
      {"no anchors", plain, bare.c_str(), true, false, {0, 0}, {0, 0}, {0, 0}, {128, 69}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomSurfaceGenerator& g = generated(SurfaceRegion(c.theme, c.templateName, seed, c.forced, c.flipped));
    EXPECT_EQ(g.mPlan.door, c.door);
    EXPECT_EQ(g.mPlan.signLeft, c.signLeft);
    EXPECT_EQ(g.mPlan.signRight, c.signRight);
    EXPECT_EQ(g.mSpawnPosition, c.spawn);
    EXPECT_EQ(g.getPosition(RegionPosition::Entrance, 0, 0, 0), c.door);
    // The flip is drawn whether or not the region forces it, and nothing
    // else is drawn by these themes.
    EXPECT_EQ(test::DrawsBetween(mBefore, *g.mRandom), 1);
  }
}

TEST_F(CustomSurface, ACheckpointIsPlacedFromModeTwoOn) {
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    test::LogCapture log;
    Region region = SurfaceRegion(CustomRegionType::Unknown, kBase);
    region.attributes.checkpointMode = static_cast<std::uint8_t>(mode);
    CustomSurfaceGenerator& g = generated(std::move(region));
    // Placed near the template feature, on the object layer of doors.
    const bool placed = mode >= 2;
    EXPECT_EQ(mRegion.checkpoints.size(), placed ? 1u : 0u);
    ASSERT_EQ(g.mObjects[3].size(), placed ? 1u : 0u);
    if (placed) {
      const WorldObjectInfo& checkpoint = g.mObjects[3][0];
      EXPECT_EQ(checkpoint.type, GetResourceID("wo/checkpoint"));
      EXPECT_TRUE(checkpoint.x >= 128 && checkpoint.x <= 137 && checkpoint.y >= 59 && checkpoint.y <= 98)
          << checkpoint.x << ", " << checkpoint.y;
    }
    EXPECT_FALSE(log.contains("Couldn't add checkpoint!"));
  }
}

TEST_F(CustomSurface, ATallTemplateGetsItsAreaClippedAtTheTopOfTheGrid) {
  test::TemplatePicture tall;
  tall.name = "template/test/surface_tall";
  tall.foreground.assign(170, "B");
  tall.blocks = {{'B', "STONE_BRICK"}};
  tall.anchorY = 169;  // the bottom row: rows 63..232
  install(tall);
  CustomSurfaceGenerator& g = generated(SurfaceRegion(CustomRegionType::Unknown, tall.name));
  // 232 + 32 = 264 reaches past the grid: top 256, eight rows fewer.
  EXPECT_EQ(g.mPlan.rect, sf::IntRect(128, 256, 0, 169 + 32 - 8));
}

// ---- Creatures ----------------------------------------------------------------------

const ResourceID kAnimals[] = {GetResourceID("mob/horse"),          GetResourceID("mob/squirrel"),
                               GetResourceID("mob/hound_slugdog"),  GetResourceID("mob/spider_mudmite"),
                               GetResourceID("mob/squirrel_skunk"), GetResourceID("mob/slug_white")};
const ResourceID kFish[] = {GetResourceID("mob/fish_1"), GetResourceID("mob/fish_2"), GetResourceID("mob/fish_3"),
                            GetResourceID("mob/fish_4"), GetResourceID("mob/fish_5")};

// Checks n creatures of one type at the cell from index on; returns the index
// after them.
std::size_t ExpectGroup(const std::vector<SerialisedNPC>& npcs, std::size_t index, int n, ResourceID type, V cell) {
  for (int i = 0; i < n; ++i, ++index) {
    if (index >= npcs.size()) {
      ADD_FAILURE() << "the list ends at " << index;
      return index;
    }
    const SerialisedNPC& npc = npcs[index];
    EXPECT_EQ(npc.kind, 8);
    EXPECT_EQ(npc.mob, type);
    EXPECT_EQ(npc.cell, cell);
    EXPECT_FALSE(npc.hasName);
  }
  return index;
}

TEST_F(CustomSurface, TheStableGetsAVillagerAndAnimalGroups) {
  Template& stable = install(BasePicture("template/test/surface_stable"));
  stable.elements = {test::TemplateElement("spawn", 5.0, 4.0), test::TemplateElement("animal", 3.0, 5.0), test::TemplateElement("animal", 7.0, 6.0)};

  for (std::uint32_t seed : {kSurfaceSeed, 77u, 4000000000u}) {
    SCOPED_TRACE(seed);
    CustomSurfaceGenerator& g = generated(SurfaceRegion(CustomRegionType::SurfaceStable, stable.name, seed));
    Random r = mBefore;
    r.uniform();  // the flip
    const char* name = r.uniformInt(0, 1) == 0 ? "Herder" : "Farmer";
    ASSERT_FALSE(g.mNpcs.empty());
    const SerialisedNPC& villager = g.mNpcs[0];
    EXPECT_EQ(villager.kind, 16);
    EXPECT_EQ(villager.npcValue1, 0);
    EXPECT_EQ(villager.npcId, 16);
    EXPECT_EQ(villager.npcValue2, 2);
    EXPECT_TRUE(villager.hasName);
    EXPECT_STREQ(villager.npcName, name);
    EXPECT_EQ(villager.cell, V(133, 63));
    std::size_t next = 1;
    for (V point : {V(131, 64), V(135, 65)}) {
      const int n = r.uniformInt(2, 4);
      next = ExpectGroup(g.mNpcs, next, n, kAnimals[r.uniformInt(0, 5)], point);
    }
    EXPECT_EQ(next, g.mNpcs.size());
    EXPECT_EQ(g.mRandom->state, r.state);
  }

  // Without a spawn element the villager stands somewhere in the area, found
  // as any standard position is (four numbers, then x and y); without animal
  // elements it is alone.
  CustomSurfaceGenerator& g = generated(SurfaceRegion(CustomRegionType::SurfaceStable, kBase));
  ASSERT_EQ(g.mNpcs.size(), 1u);
  const sf::IntRect& a = g.mPlan.rect;
  const V cell = g.mNpcs[0].cell;
  EXPECT_TRUE(cell.x >= a.left && cell.x <= a.left + a.width && cell.y >= a.top - a.height && cell.y <= a.top)
      << cell.x << ", " << cell.y;
  EXPECT_EQ(test::DrawsBetween(mBefore, *g.mRandom), 1 + 1 + 4 + 2);
}

TEST_F(CustomSurface, TheBeachGetsFishAndLobstersThenNarrows) {
  Template& beach = install(BasePicture("template/test/surface_beach"));
  beach.elements = {test::TemplateElement("fish", 4.0, 5.0)};
  const ResourceID lobster = GetResourceID("mob/lobster");
  for (const Template* t : {&beach, &mTemplates.front()}) {
    const bool fish = t == &beach;
    SCOPED_TRACE(fish ? "with fish" : "without fish");
    CustomSurfaceGenerator& g = generated(SurfaceRegion(CustomRegionType::SurfaceBeach, t->name));
    Random r = mBefore;
    r.uniform();
    std::size_t next = 0;
    if (fish) {
      const int n = r.uniformInt(2, 4);
      next = ExpectGroup(g.mNpcs, next, n, kFish[r.uniformInt(0, 4)], V(132, 64));
    }
    const int lobsters = r.uniformInt(1, 3);
    ASSERT_EQ(g.mNpcs.size(), next + static_cast<std::size_t>(lobsters));
    // Lobsters were placed in the area before it lost a column on each side.
    EXPECT_EQ(g.mPlan.rect, sf::IntRect(129, 98, 7, 39));
    for (std::size_t i = next; i < g.mNpcs.size(); ++i) {
      const SerialisedNPC& npc = g.mNpcs[i];
      EXPECT_EQ(npc.kind, 8);
      EXPECT_EQ(npc.mob, lobster);
      EXPECT_TRUE(npc.cell.x >= 128 && npc.cell.x <= 137 && npc.cell.y >= 59 && npc.cell.y <= 98)
          << npc.cell.x << ", " << npc.cell.y;
    }
    EXPECT_EQ(test::DrawsBetween(r, *g.mRandom), lobsters * 6);
    EXPECT_EQ(g.mHorizon, 42);
  }
}

// ---- Flooding ------------------------------------------------------------------------

TEST_F(CustomSurface, AFloodedRegionTradesItsFluidsForWaterOnTheGround) {
  Template& t = install(BasePicture("template/test/surface_lava"));
  t.fluids.push_back(Template::Fluid{2, 5, 3});  // lava in the hollow, at (131, 61)
  for (bool flooded : {false, true}) {
    SCOPED_TRACE(flooded);
    Region region = SurfaceRegion(CustomRegionType::Unknown, t.name);
    region.attributes.flooded = flooded;
    region.attributes.floodFluid = 2;  // the flood is water all the same
    CustomSurfaceGenerator& g = generated(std::move(region));
    const BlockData& lava = g.mBlocks.at(131, 61);
    EXPECT_EQ(lava.fluid, !flooded);
    // The ground row inside the area is 63: water two rows deep above it,
    // between the template's walls, and nowhere outside the area.
    for (V cell : {V(129, 64), V(133, 65), V(136, 64)}) {
      EXPECT_EQ(g.mBlocks.at(cell.x, cell.y).fluid, flooded) << cell.x << ", " << cell.y;
      EXPECT_EQ(g.mBlocks.at(cell.x, cell.y).fluidKind, 0);
    }
    EXPECT_FALSE(g.mBlocks.at(133, 66).fluid);
    EXPECT_FALSE(g.mBlocks.at(60, 64).fluid);
  }
}

// ---- Positions and spawns -------------------------------------------------------

TEST_F(CustomSurface, PositionsAnswerFromThePlan) {
  CustomSurfaceGenerator& g = generated(SurfaceRegion(CustomRegionType::Unknown, kBase));
  // Standard positions: x first, both ends of both ranges reached.
  V lowest(1000, 1000);
  V highest(-1000, -1000);
  for (int i = 0; i < 3000; ++i) {
    Random before = *g.mRandom;
    const V p = g.getPosition(RegionPosition::Standard, 0, 0, 0);
    EXPECT_EQ(p.x, before.uniformInt(128, 137));
    EXPECT_EQ(p.y, before.uniformInt(59, 98));
    lowest = V(std::min(lowest.x, p.x), std::min(lowest.y, p.y));
    highest = V(std::max(highest.x, p.x), std::max(highest.y, p.y));
  }
  EXPECT_EQ(lowest, V(128, 59));
  EXPECT_EQ(highest, V(137, 98));

  struct Case {
    RegionPosition type;
    V at;
    bool supported;
  };
  const Case cases[] = {
      {RegionPosition::Entrance, {130, 63}, true},   {RegionPosition::TunnelCenter, {130, 63}, true},
      {RegionPosition::SignLeft, {129, 64}, true},   {RegionPosition::SignRight, {136, 64}, true},
      {RegionPosition::SignCenter, {0, 0}, false},   {RegionPosition::Center, {0, 0}, false},
      {RegionPosition::House, {0, 0}, false},        {RegionPosition::TunnelLeft, {0, 0}, false},
  };
  test::LogCapture log;
  const Random before = *g.mRandom;
  for (const Case& c : cases) {
    SCOPED_TRACE(RegionPositionToString(c.type));
    EXPECT_EQ(g.getPosition(c.type, 5, 6, 0), c.at);
    EXPECT_EQ(g.supportsPosition(c.type), c.supported);
  }
  EXPECT_FALSE(g.supportsPosition(RegionPosition::Standard));
  EXPECT_EQ(g.mRandom->state, before.state);
  EXPECT_EQ(log.count("Region RT_SUB_SURFACE_CUSTOM doesn't support RegionPosition::SignCenter"), 1);
}

TEST_F(CustomSurface, SpawnSetsDrawOnlyWhenThePrimarySetSpawns) {
  struct Case {
    int primary;
    int common;
    int draws;
  };
  const Case cases[] = {{1, 1, 0}, {1, MS_HUNTERS, 0}, {MS_BANDITS, MS_HUNTERS, 1}, {MS_BANDITS, 1, 1}};
  int asked = 0;
  int askedSet = 0;
  SetSpawnMobSetForTests([&](Random&, int, MobSpawnSet set) {
    ++asked;
    askedSet = set;
    return MobSpawnRequestList{};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.primary);
    Region region = SurfaceRegion(CustomRegionType::Unknown, kBase);
    region.attributes.primaryMobSet = c.primary;
    region.attributes.commonMobSet = c.common;
    CustomSurfaceGenerator& g = generated(std::move(region));
    for (int i = 0; i < 20; ++i) {
      Random r = *g.mRandom;
      const int expected = c.draws == 0 ? c.common : (r.uniform() < 0.5 ? c.primary : c.common);
      const Random before = *g.mRandom;
      asked = 0;
      askedSet = 1;
      g.getMobSpawnRequests(0, 0, 0, 0);
      EXPECT_EQ(test::DrawsBetween(before, *g.mRandom), c.draws);
      EXPECT_EQ(askedSet, expected);
      EXPECT_EQ(asked, expected == 1 ? 0 : 1);
    }
  }
  SetSpawnMobSetForTests(nullptr);
}

// ---- The plan file --------------------------------------------------------------------

TEST_F(CustomSurface, ThePlanIsStoredFieldByFieldAndReadBack) {
  const SurfacePlan plan{sf::IntRect(-3, 98, 9, 39), V(130, 63), V(-7, 64), V(136, 65)};
  CustomSurfaceGenerator& g = make(SurfaceRegion(CustomRegionType::Unknown, kBase));
  g.mPlan = plan;
  const std::string bytes = SavedPlan(g);
  // Marker, plan version, record version, record size, ten ints.
  ASSERT_EQ(bytes.size(), 16u + 40u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 0), kStreamMarker);
  EXPECT_EQ(ReadAt<std::int32_t>(bytes, 4), 1);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 8), 1u);
  EXPECT_EQ(ReadAt<std::uint32_t>(bytes, 12), 40u);
  const std::int32_t fields[] = {-3, 98, 9, 39, 130, 63, -7, 64, 136, 65};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(ReadAt<std::int32_t>(bytes, 16 + 4 * i), fields[i]) << i;

  test::LogCapture log;
  CustomSurfaceGenerator& other = make(SurfaceRegion(CustomRegionType::Unknown, kBase));
  LoadPlan(other, bytes);
  EXPECT_EQ(other.mPlan, plan);
  EXPECT_EQ(SavedPlan(other), bytes);
  EXPECT_EQ(other.getPosition(RegionPosition::SignLeft, 0, 0, 0), V(-7, 64));
  EXPECT_EQ(log.count("!WARN"), 0);

  // A plan of another version loads nothing and leaves the zero plan.
  std::string later = bytes;
  const std::int32_t two = 2;
  std::memcpy(later.data() + 4, &two, 4);
  other.mPlan = plan;
  LoadPlan(other, later);
  EXPECT_EQ(other.mPlan, SurfacePlan{});
  EXPECT_EQ(log.count("!WARN"), 0);
}

TEST_F(CustomSurface, DamagedPlansNeverCrashAndLeaveNoHalfPlan) {
  const SurfacePlan plan{sf::IntRect(128, 98, 9, 39), V(130, 63), V(129, 64), V(136, 64)};
  CustomSurfaceGenerator& g = make(SurfaceRegion(CustomRegionType::Unknown, kBase));
  g.mPlan = plan;
  const std::string bytes = SavedPlan(g);
  test::LogCapture quiet;

  for (std::size_t length = 0; length < bytes.size(); ++length) {
    g.mPlan = plan;
    LoadPlan(g, bytes.substr(0, length));
    EXPECT_EQ(g.mPlan, SurfacePlan{}) << "cut at " << length;
  }

  // One bit flipped: in the marker, the plan version or the record size the
  // plan stays zero, as it does for a record version of 0 (stored without
  // its size); any other record version is only reported; in a field only
  // that field changes while it stays in the world (its low byte: the values
  // lie below 256), and the plan stays zero beyond it (from 1024 on, or
  // negative).
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::string damaged = bytes;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    g.mPlan = plan;
    LoadPlan(g, damaged);
    const std::size_t at = bit / 8;
    if (at < 8 || (at >= 12 && at < 16) || bit == 64) {
      EXPECT_EQ(g.mPlan, SurfacePlan{}) << "bit " << bit;
    } else if (at < 12) {
      EXPECT_EQ(g.mPlan, plan) << "bit " << bit;
    } else if (bit % 32 < 8) {
      std::string expected = bytes;
      expected[at] = damaged[at];
      EXPECT_EQ(SavedPlan(g), expected) << "bit " << bit;
    } else if (bit % 32 >= 10) {
      EXPECT_EQ(g.mPlan, SurfacePlan{}) << "bit " << bit;
    }
  }
}

// ---- Failures ------------------------------------------------------------------------

TEST_F(CustomSurface, AMissingOrUnstampableTemplateAbandonsTheAttempt) {
  test::TemplatePicture empty;
  empty.name = "template/test/surface_empty";
  empty.foreground = {"...", "..."};
  install(empty);
  struct Case {
    std::string templateName;
    std::string message;
  };
  const Case cases[] = {
      {"template/test/surface_unknown", "CustomSurfaceGenerator: bad templateId"},
      {empty.name, "Couldn't stamp template/test/surface_empty Can't create region!"},
  };
  test::LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    try {
      generated(SurfaceRegion(CustomRegionType::Unknown, c.templateName));
      ADD_FAILURE() << "no error";
    } catch (const WorldGeneratorError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

using CustomSurfaceDeathTest = CustomSurface;

TEST_F(CustomSurfaceDeathTest, ARegionWithoutATemplateFeatureIsAFailedCheck) {
  Region region = SurfaceRegion(CustomRegionType::Unknown, kBase);
  region.features[0].type = 16;  // trees, not a template
  EXPECT_DEATH(test::DiesByFatal([&] { generated(std::move(region)); }),
               "Check failed: \\(templateFeatureIndex != -1\\): ");
}

// ---- One seed, one region -------------------------------------------------------------

// What one attempt leaves: the grid, the plan, the creatures, the features
// and the placed objects.
struct Outcome {
  Array2D<BlockData> blocks;
  std::string plan;
  std::string records;
};

Outcome Generate(const std::function<Region()>& plan) {
  Region region = plan();
  WorldGenerator front(region);
  auto& g = dynamic_cast<CustomSurfaceGenerator&>(*front.impl());
  g.resetForAttempt();
  g.generate();
  Outcome outcome;
  outcome.blocks = g.mBlocks;
  std::ostringstream saved(std::ios::binary);
  g.savePlan(saved);
  outcome.plan = saved.str();
  std::ostringstream records;
  for (const SerialisedNPC& npc : g.mNpcs) {
    records << npc.kind << " " << npc.mob.value << " " << npc.cell.x << " " << npc.cell.y << " " << npc.npcName << "\n";
  }
  for (const SerialisedFeature& f : g.mFeatures) {
    records << f.cell.x << " " << f.cell.y << " " << f.origin.x << " " << f.origin.y << " " << f.flipped << "\n";
  }
  for (const auto& layer : g.mObjects) {
    for (const WorldObjectInfo& woi : layer) records << woi.type.value << " " << woi.x << " " << woi.y << "\n";
  }
  outcome.records = records.str();
  return outcome;
}

TEST_F(CustomSurface, OneSeedGivesTheSameRegionTwiceAlsoOnAnotherThread) {
  Template& stable = install(BasePicture("template/test/surface_stable_seed"));
  stable.elements = {test::TemplateElement("door", 2.0, 4.0), test::TemplateElement("animal", 3.0, 5.0), test::TemplateElement("animal", 7.0, 6.0)};
  stable.objects.push_back(test::TemplateObject("wo/test_crate", 4, 0));
  test::LogCapture quiet;
  for (std::uint32_t seed : {1u, 977u, 4000000000u}) {
    SCOPED_TRACE(seed);
    const auto plan = [&] {
      Region region = SurfaceRegion(CustomRegionType::SurfaceStable, stable.name, seed, false);
      region.attributes.flooded = true;
      return region;
    };
    const Outcome first = Generate(plan);
    Outcome second;
    std::thread worker([&] { second = Generate(plan); });
    worker.join();
    EXPECT_TRUE(test::SameCells(first.blocks, second.blocks));
    EXPECT_EQ(first.plan, second.plan);
    EXPECT_EQ(first.records, second.records);
    EXPECT_EQ(first.plan.size(), 56u);
  }
}

// ---- The representative region spec ---------------------------------------------------

TEST(CustomSurfaceSpec, TheRegionSpecTakesTheStableThemesMainPath) {
  test::LogCapture quiet;
  Dictionary spec;
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path().parent_path() / "regions" / "surface_custom.json";
  ASSERT_TRUE(JsonTools::Load(&spec, path.c_str()));
  Region region;
  region.readSpec(spec);
  EXPECT_EQ(region.type, RegionType::SubSurfaceCustom);
  EXPECT_EQ(region.attributes.customRegionType, CustomRegionType::SurfaceStable);
  ASSERT_EQ(region.features.size(), 1u);
  EXPECT_EQ(region.features[0].type, 2);
  EXPECT_EQ(region.features[0].templateId, GetResourceID("template/custom_surface/stable"));
}

}  // namespace
}  // namespace tq
