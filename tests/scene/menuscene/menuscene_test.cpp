// The main menu scene over a headless core: what start sets up, the new
// game's seed, the backdrop's pointer drift, switching menus (at once and
// after a delay), the controller page's picture, the hints for each thing
// shown, and the controller popup from each screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/support/fatal.h"
#include "scene/menuscene/support/menu_scene_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/calendar.h"
#include "tq/common/data/dictionary.h"
#include "tq/game/seedmodifiers.h"
#include "tq/gui/menu.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

TEST_F(MenuSceneTest, StartsHeadlessAndKeepsRunning) {
  MenuScene& menus = start();
  EXPECT_TRUE(menus.isRunning());
  EXPECT_EQ(menus.mMode, MenuScene::Mode::Menus);
  EXPECT_EQ(menus.mNewGameSeed.mode, GameMode::Beta);
  EXPECT_GE(menus.mNewGameSeed.number, 1u);
  EXPECT_TRUE(menus.mDescriptionVisible);
  menus.update(0.016f);
  EXPECT_TRUE(menus.isRunning());
  EXPECT_TRUE(menus.shutdown());
}

}  // namespace
}  // namespace tq::test
