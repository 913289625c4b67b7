#include "controllers/support/ai_world.h"

#include "tq/common/random/crandom.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/renderer/camera.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/block.h"
#include "tq/world/world.h"

namespace tq::test {

void AIWorldTest::SetUp() {
  blocks.simple("plank", R"("collision": "COLLISION_TYPE_PLATFORM")");
  blocks.simple("ladder", R"("collision": "COLLISION_TYPE_LADDER")");
  blocks.simple("ramp", R"("geometry": "GEOMETRY_TYPE_SLOPED", "is_flippable_horizontally": true,
                           "is_flippable_vertically": true)");
  blocks.simple("crate", R"("collision": "COLLISION_TYPE_STACKABLE")");
  blocks.fg("plank").fg("ladder").fg("ramp").fg("crate");
  HumanoidWorldTest::SetUp();
  plank = blocks.id("plank");
  ladder = blocks.id("ladder");
  ramp = blocks.id("ramp");
  crate = blocks.id("crate");
  // The camera over the test's stage, as it follows the player in play, so
  // that the AIs stay awake.
  gCore->camera->setCentre(384.0, 300.0);
  ResetAITimersForTests();
  CSrand(7);
}

void AIWorldTest::TearDown() {
  ResetAITimersForTests();
  HumanoidWorldTest::TearDown();
}

AIController& AIWorldTest::ai() { return *gCore->aiController; }

void AIWorldTest::draw(int left, int top, const std::vector<std::string>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int y = top - static_cast<int>(r);
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int x = left + static_cast<int>(c);
      Block block;
      switch (rows[r][c]) {
        case ' ': continue;
        case '#': block = Block(stone); break;
        case '=': block = Block(plank); break;
        case 'H': block = Block(ladder); break;
        case '/': block = Block(ramp); break;
        case '\\':
          block = Block(ramp);
          block.flipH = true;
          break;
        case 'S': block = Block(crate); break;
        default: break;  // '.' and anything else: air
      }
      world->setBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), block);
    }
  }
}

void AIWorldTest::rebuildGrid() {
  ai().resetPathGrid();
  ai().refreshPathGrid();
}

const PathCell& AIWorldTest::cellAt(int x, int y) { return ai().getPathCell(sf::Vector2i(x, y) + gPathGridOrigin); }

Entity& AIWorldTest::makeAI(sf::Vector2<double> feet, const std::function<void(AIControl&)>& configure) {
  const EntityID id = makeHumanoid(feet).id;
  AIControl control;
  if (configure) configure(control);
  GetEntity(id).add(control);
  return GetEntity(id);
}

Entity& AIWorldTest::makePlayer(sf::Vector2<double> feet) {
  Entity& e = makeHumanoid(feet, true);
  player = e.id;
  ai().mPlayer = player;
  gCore->humanoidController->mPlayerId = player;
  return GetEntity(player);
}

void AIWorldTest::step(double dt) {
  AIController& controller = ai();
  const Entity& p = GetEntity(player);
  controller.mPlayerPresent = player != InvalidID && p.valid();
  if (controller.mPlayerPresent) controller.mPlayerPosition = p.position;
  frame(dt);
}

}  // namespace tq::test
