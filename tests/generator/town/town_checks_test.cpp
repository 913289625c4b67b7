// The town's failed checks, in child processes, over a package without the
// town's templates: no stock tunnel entrance, no plain houses, no flowerbed.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/town/towngenerator.h"
#include "tq/world/region.h"

namespace tq {
namespace {

class BareTownDeathTest : public test::ToolkitTest {
 protected:
  TownGenerator& make(std::uint32_t seed) {
    front.reset();
    region = test::MakeRegion(RegionType::Town, seed, "The Empty Town");
    TownGenerator& g = test::MakeFrontGenerator<TownGenerator>(front, region);
    g.resetForAttempt();
    return g;
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
};

TEST_F(BareTownDeathTest, ATunnelWithoutTheStockEntranceIsAFailedCheck) {
  TownGenerator& g = make(1);
  RegionDoor door;
  door.position = RegionPosition::TownDoorUnderground;
  region.doors = {door};
  EXPECT_DEATH(test::DiesByFatal([&] { g.generate(); }), "Check failed: \\(cTmpl != nullptr\\): ");
}

TEST_F(BareTownDeathTest, ATownWithoutPlainHousesIsAFailedCheck) {
  TownGenerator& g = make(1);
  EXPECT_DEATH(test::DiesByFatal([&] { g.generate(); }), "Check failed: \\(houses.size\\(\\) > 0\\): ");
}

TEST_F(BareTownDeathTest, AFlowerbedWithoutItsTemplateIsAFailedCheck) {
  // Plain houses of both families and nothing else: the first town that
  // plans a flowerbed stops at it.
  for (const char* family : {"template/town/", "template/town_alt/"}) {
    for (int i = 1; i <= 7; ++i) {
      test::TemplatePicture picture;
      picture.name = family + ("house_plain_0" + std::to_string(i));
      picture.foreground = std::vector<std::string>(3, std::string(10, 'W'));
      picture.blocks = {{'W', "WOOD_PLANKS"}};
      picture.anchorX = 4;
      picture.anchorY = 2;
      picture.baseW = 10;
      test::InstallTemplate(test::BuildTemplate(picture));
    }
  }
  EXPECT_DEATH(test::DiesByFatal([&] {
                 for (std::uint32_t seed = 1; seed <= 40; ++seed) make(seed).generate();
               }),
               "Check failed: \\(tmpl != nullptr\\): ");
}

}  // namespace
}  // namespace tq
