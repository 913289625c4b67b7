#pragma once
// Path-grid cells drawn by hand, for AI tests that need standable and door
// cells but do not test how the grid is built: each record is entered into
// the AI controller's grid at a world cell and taken out again when this
// object goes (canStandAt reads them like any record). The controller's own
// refresh is held off so that it never meets these records.

#include <deque>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/controllers/aipath.h"

namespace tq {
class AIController;
}  // namespace tq

namespace tq::test {

class HandDrawnCells {
 public:
  explicit HandDrawnCells(AIController& controller);
  ~HandDrawnCells();
  HandDrawnCells(const HandDrawnCells&) = delete;
  HandDrawnCells& operator=(const HandDrawnCells&) = delete;

  // World cell (x, y) is standable with headroom 3.
  PathCell& standable(int x, int y);
  // World cell (x, y) holds the door entity.
  PathCell& door(int x, int y, EntityID door);

 private:
  PathCell& at(int x, int y);

  AIController& mController;
  std::deque<PathCell> mCells;  // stable addresses
  std::vector<sf::Vector2i> mSlots;
};

}  // namespace tq::test
