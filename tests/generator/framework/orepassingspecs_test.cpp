// The ore test in two steps (the passing specifications, then their block)
// against GetOreBlockAt: the same block and the same draws at every cell.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generator/support/toolkit_fixture.h"
#include "tq/common/random/random.h"
#include "tq/generator/framework/oreblocks.h"

namespace tq {
namespace {

class OrePassingSpecs : public test::ToolkitTest {};

TEST_F(OrePassingSpecs, TwoStepsGiveTheBlockAndTheDrawsOfGetOreBlockAt) {
  // Gold decorates (draws), coal does not; type 0 only takes its position's
  // offsets; rarities from common to 5.
  const std::vector<std::vector<OreSpec>> lists = {
      {}, {{3, 0}}, {{2, 2}, {3, 0}}, {{0, 0}, {2, 5}, {1, 3}, {5, 4}}, {{2, 0}, {2, 0}, {6, 2}}};
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const std::vector<OreSpec>& specs = lists[l];
    for (const float scale : {1.0f, 3.0f}) {
      Random direct(91);
      Random twoSteps(91);
      int ore = 0;
      for (int x = -20; x < 120; ++x) {
        for (int y = 0; y < 120; y += 3) {
          const sf::Vector2<double> p(x, y);
          const Block expected = GetOreBlockAt(p, specs, direct, scale);
          const std::uint32_t passing = PassingOreSpecs(p, specs, twoSteps, scale);
          ASSERT_EQ(OreBlockOfPassingSpecs(passing, specs, twoSteps), expected) << "list " << l << " at " << x << ","
                                                                                << y;
          ASSERT_EQ(twoSteps.state, direct.state) << "list " << l << " at " << x << "," << y;
          for (std::size_t i = 0; i < specs.size(); ++i) {
            EXPECT_EQ((passing >> i) & 1u, SpecOreTestPasses(p, specs[i], static_cast<int>(i), direct, scale) ? 1u : 0u);
          }
          ore += expected.type != 0 ? 1 : 0;
        }
      }
      if (!specs.empty()) EXPECT_GT(ore, 0) << "list " << l;
    }
  }
}

}  // namespace
}  // namespace tq
