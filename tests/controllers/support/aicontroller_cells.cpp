#include "controllers/support/aicontroller_cells.h"

#include "tq/controllers/aicontroller.h"
#include "tq/system/core/core.h"

namespace tq::test {

HandDrawnCells::HandDrawnCells(AIController& controller) : mController(controller) {
  mController.mWorldChanged = false;
  mController.mWholeWorldChanged = false;
}

HandDrawnCells::~HandDrawnCells() {
  for (const sf::Vector2i& slot : mSlots) mController.mPathGrid.at(slot) = nullptr;
}

PathCell& HandDrawnCells::at(int x, int y) {
  const sf::Vector2i slot = sf::Vector2i(x, y) + gPathGridOrigin;
  PathCell*& entry = mController.mPathGrid.at(slot);
  if (entry == nullptr) {
    entry = &mCells.emplace_back();
    mSlots.push_back(slot);
  }
  return *entry;
}

PathCell& HandDrawnCells::standable(int x, int y) {
  PathCell& cell = at(x, y);
  cell.standable = true;
  cell.headroom = 3;
  return cell;
}

PathCell& HandDrawnCells::door(int x, int y, EntityID door) {
  PathCell& cell = at(x, y);
  cell.hasDoor = true;
  cell.door = door;
  return cell;
}

}  // namespace tq::test
