#pragma once
// What the item panels' tests do to a grid: the cell signals a click, a
// Shift-click, a drag and their right-button forms fire, and a cell that
// shows nothing, one item or a stack.

#include <string>

#include <SFML/Graphics/Sprite.hpp>

#include "tq/gui/itemgrid.h"

namespace tq::test {

enum class Gesture { Click, ShiftClick, Drag, RightClick, RightDrag };

inline const char* GestureName(Gesture g) {
  switch (g) {
    case Gesture::Click: return "click";
    case Gesture::ShiftClick: return "shift-click";
    case Gesture::Drag: return "drag";
    case Gesture::RightClick: return "right click";
    case Gesture::RightDrag: return "right drag";
  }
  return "?";
}

// Fires the grid signal the gesture ends in.
inline void Perform(gui::ItemGrid& grid, Gesture g, int i, int j) {
  switch (g) {
    case Gesture::Click: grid.onCellActivated(i, j); break;
    case Gesture::ShiftClick: grid.onCellMoveActivated(i, j); break;
    case Gesture::Drag: grid.onCellDragged(i, j); break;
    case Gesture::RightClick: grid.onCellAltActivated(i, j); break;
    case Gesture::RightDrag: grid.onCellAltDragged(i, j); break;
  }
}

// count 0: the cell is emptied; otherwise it shows an item stack of count.
inline void ShowStack(gui::ItemGrid& grid, int i, int j, int count) {
  grid.clearCell(i, j);
  if (count == 0) return;
  grid.setCellSprite(i, j, sf::Sprite());
  grid.setCellCount(i, j, count);
}

}  // namespace tq::test
