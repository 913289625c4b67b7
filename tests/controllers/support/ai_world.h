#pragma once
// AI humanoids over hand-drawn worlds: the humanoid world (stone floor whose
// top is y = 300) with a platform, a ladder, a ramp and a stackable block
// declared, rows of cells drawn from strings, the AI controller's path grid
// rebuilt on demand, AIs and a player made like the spawner's, and frames
// stepped as the region scene steps them (the AI controller told where the
// player is first).

#include <functional>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "controllers/support/humanoid_world.h"
#include "tq/common/strongalias.h"

namespace tq {
class AIController;
struct AIControl;
struct PathCell;
}  // namespace tq

namespace tq::test {

class AIWorldTest : public HumanoidWorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  AIController& ai();
  // Rows top first, the first row's first cell at world (left, top):
  // '#' stone, '=' plank (platform), 'H' ladder, '/' ramp rising to the
  // right, '\' ramp rising to the left, 'S' crate (stackable), '.' air; a
  // space leaves the cell as it is.
  void draw(int left, int top, const std::vector<std::string>& rows);
  // Rebuilds the whole path grid over the world as it is now.
  void rebuildGrid();
  // The path-grid record of a world cell (the default cell when none).
  const PathCell& cellAt(int x, int y);
  // An AI humanoid standing with its feet there; configure sees its
  // AIControl before it is added (last, after the Humanoid).
  Entity& makeAI(sf::Vector2<double> feet, const std::function<void(AIControl&)>& configure = {});
  // The player's humanoid; the controllers take it as the player.
  Entity& makePlayer(sf::Vector2<double> feet);
  // One frame: the AI controller learns whether and where the player is,
  // then every system updates.
  void step(double dt = kFrame);

  EntityID player = InvalidID;
  std::uint16_t plank = 0;
  std::uint16_t ladder = 0;
  std::uint16_t ramp = 0;
  std::uint16_t crate = 0;
};

}  // namespace tq::test
