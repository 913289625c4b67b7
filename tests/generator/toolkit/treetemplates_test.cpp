// The tree and bush templates of each tree kind: which groups, how many
// draws, the order by width, and missing templates.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/numbered_names.h"
#include "generator/support/toolkit_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/generator/toolkit/treetemplates.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {
namespace {

using Names = std::vector<std::string>;

using test::Numbered;

const Names kSmall = Numbered("template/tree/tree_s", 5);
const Names kMedium = Numbered("template/tree/tree_m", 5);
const Names kLarge = Numbered("template/tree/tree_l", 7);
const Names kStumps = Numbered("template/tree/stump_", 5);
const Names kMega = {"template/tree/tree_mega"};
const Names kIronoak = Numbered("template/tree/ironoak_m", 3);
const Names kMatch = Numbered("template/more_trees/match_", 6);
const Names kPine = Numbered("template/more_trees/pine_", 3);
const Names kBushes = Numbered("template/tree/bush_", 4);

Names Join(std::initializer_list<const Names*> groups) {
  Names all;
  for (const Names* group : groups) all.insert(all.end(), group->begin(), group->end());
  return all;
}

Names NamesOf(const std::vector<const Template*>& templates) {
  Names names;
  for (const Template* t : templates) names.push_back(t->name);
  return names;
}

class TreeTemplatesTest : public test::ToolkitTest {
 protected:
  void SetUp() override {
    test::ToolkitTest::SetUp();
    for (const Names* group : {&kSmall, &kMedium, &kLarge, &kStumps, &kMega, &kIronoak, &kMatch, &kPine, &kBushes}) {
      for (const std::string& name : *group) install(name, 3);
    }
  }

  // Puts an in-memory template of that solid width under the name.
  void install(const std::string& name, int width) {
    auto* t = new Template();
    t->name = name;
    t->hardBounds = sf::IntRect(0, 0, width, 2);
    gCore->templateManager->templates[name] = TemplateHolder(t, [](Template* p) { delete p; });
  }
  void remove(const std::string& name) { gCore->templateManager->templates.erase(name); }
};

TEST_F(TreeTemplatesTest, KindsChooseTheirGroupsWithTheirDraws) {
  const struct {
    int kind;
    int draws;
    Names names;  // for the kinds that choose nothing
    bool warns;
  } cases[] = {
      {0, 5, {}, false}, {1, 5, {}, false},     {8, 0, kIronoak, false}, {9, 0, kMatch, false},
      {10, 0, kPine, false}, {2, 0, {}, true}, {-1, 0, {}, true},
  };
  for (const auto& c : cases) {
    Random random(41);
    test::LogCapture log;
    const auto templates = GetTreeTemplates(random, c.kind);
    EXPECT_EQ(test::DrawsBetween(Random(41), random), c.draws) << c.kind;
    EXPECT_EQ(log.contains("Unknown tree type: " + std::to_string(c.kind)), c.warns) << c.kind;
    if (c.draws == 0) {
      EXPECT_EQ(NamesOf(templates), c.names) << c.kind;
    }
  }
}

TEST_F(TreeTemplatesTest, NormalAndGhostTreesAlwaysHaveGrownTrees) {
  // Equal widths: the groups stay in the order they were appended.
  int fallbacks = 0;
  int withStumps = 0;
  int withMega = 0;
  for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
    Random random(seed);
    Random draws = random;
    const double u[5] = {draws.uniform(), draws.uniform(), draws.uniform(), draws.uniform(), draws.uniform()};
    Names expected;
    const bool none = !(u[0] < 0.75) && !(u[1] < 0.9) && !(u[2] < 0.75);
    if (u[0] < 0.75 || none) expected = Join({&expected, &kSmall});
    if (u[1] < 0.9 || none) expected = Join({&expected, &kMedium});
    if (u[2] < 0.75 || none) expected = Join({&expected, &kLarge});
    if (u[3] < 0.2) expected = Join({&expected, &kStumps});
    if (u[4] < 0.2) expected = Join({&expected, &kMega});
    fallbacks += none ? 1 : 0;
    withStumps += u[3] < 0.2 ? 1 : 0;
    withMega += u[4] < 0.2 ? 1 : 0;

    const Names names = NamesOf(GetTreeTemplates(random, seed % 2 == 0 ? 0 : 1));
    ASSERT_EQ(names, expected) << "seed " << seed;
    Random again(seed);
    ASSERT_EQ(NamesOf(GetTreeTemplates(again, 0)), names) << "seed " << seed;
  }
  // The seeds reach every branch.
  EXPECT_GT(fallbacks, 0);
  EXPECT_GT(withStumps, 0);
  EXPECT_GT(withMega, 0);
}

TEST_F(TreeTemplatesTest, ListsRunFromTheNarrowestEqualWidthsInTheirOrder) {
  const int matchWidths[] = {4, 2, 4, 1, 2, 4};
  for (int i = 0; i < 6; ++i) install(kMatch[i], matchWidths[i]);
  const int bushWidths[] = {3, 1, 3, 2};
  for (int i = 0; i < 4; ++i) install(kBushes[i], bushWidths[i]);

  Random random(1);
  EXPECT_EQ(NamesOf(GetTreeTemplates(random, 9)),
            (Names{kMatch[3], kMatch[1], kMatch[4], kMatch[0], kMatch[2], kMatch[5]}));
  EXPECT_EQ(NamesOf(GetBushTemplates(0)), (Names{kBushes[1], kBushes[3], kBushes[0], kBushes[2]}));
}

TEST_F(TreeTemplatesTest, OnlyNormalAndGhostKindsHaveBushes) {
  const struct {
    int kind;
    Names names;
    bool warns;
  } cases[] = {
      {0, kBushes, false}, {1, kBushes, false}, {8, {}, false},
      {9, {}, false},      {10, {}, false},     {4, {}, true},
  };
  for (const auto& c : cases) {
    test::LogCapture log;
    EXPECT_EQ(NamesOf(GetBushTemplates(c.kind)), c.names) << c.kind;
    EXPECT_EQ(log.contains("Unknown tree type: " + std::to_string(c.kind)), c.warns) << c.kind;
    if (!c.warns) {
      EXPECT_TRUE(log.lines().empty()) << c.kind;
    }
  }
}

using TreeTemplatesDeathTest = TreeTemplatesTest;

TEST_F(TreeTemplatesDeathTest, AMissingTemplateIsAFailedCheck) {
  remove(kIronoak[1]);
  remove(kBushes[2]);
  EXPECT_DEATH(test::DiesByFatal([] {
                 Random random(1);
                 GetTreeTemplates(random, 8);
               }),
               "Check failed: \\(std::find\\(templates.begin\\(\\), templates.end\\(\\), nullptr\\) == "
               "templates.end\\(\\)\\)");
  EXPECT_DEATH(test::DiesByFatal([] { GetBushTemplates(1); }),
               "Check failed: \\(std::find\\(bushes.begin\\(\\), bushes.end\\(\\), nullptr\\) == "
               "bushes.end\\(\\)\\)");
}

}  // namespace
}  // namespace tq
