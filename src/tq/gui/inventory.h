#pragma once
// tq::gui::Inventory: the panel of one entity's inventory slots (the player's
// main inventory, an opened container). It fills its item grid from the
// entity's items (counts, durability and energy bars, broken, locked and worn
// marks) and turns the grid's cell signals into slot signals carrying the
// amount to act on.

#include <memory>
#include <string>

#include <boost/signals2/signal.hpp>

#include "tq/common/strongalias.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/widget.h"

namespace tq {
struct Item;
}

namespace tq::gui {

class Inventory : public Widget {
 public:
  Inventory(int columns, int rows, std::string name);
  ~Inventory() override;

  void update(double dt) override;
  void draw(RenderContext& context, sf::Transform transform) override;
  bool handleInput(const sf::Event& event) override;
  void setSpriteShader(Shaders::render_sprite* shader) override;
  void setMaskShader(Shaders::render_mask* shader) override;
  // Moves the grid along without its own setter (the grid keeps its size).
  void setPosition(int x, int y) override;
  void setPosition(sf::Vector2i position) override;

  // Fills the cells from the entity's slots after its hotbar; a gone,
  // removed or inventory-less entity leaves them as they are.
  void refresh();

  // (column, row, count, primary, drag, move): the whole stack for primary
  // actions, half of it (at least 1) for secondary ones, 0 for an empty cell.
  boost::signals2::signal<void(int, int, int, bool, bool, bool)> onSlotActivated;
  boost::signals2::signal<void(int, int)> onSlotHovered;
  boost::signals2::signal<void(int, int)> onSlotUnhovered;

  std::string mName;
  int mColumns = 0;
  int mRows = 0;
  std::unique_ptr<ItemGrid> mGrid;
  EntityID mEntityId = InvalidID;
};

// A cell's durability bar (below 80 % of the maximum), broken mark and energy
// bar from an item.
void SetCellItemBars(ItemGrid& grid, int i, int j, const tq::Item& item);

namespace detail {

// Moves a panel and the grid it wraps to (x, y) by their fields only: the
// grid's own position setter would lay its cells out again.
void MovePanelAndGrid(Widget& panel, ItemGrid& grid, int x, int y);

// The slot signals of an inventory-like panel over its grid: the count each
// gesture reports is read from the cell as the grid showed it.
void ConnectSlotSignals(ItemGrid& grid,
                        boost::signals2::signal<void(int, int, int, bool, bool, bool)>& activated,
                        boost::signals2::signal<void(int, int)>& hovered,
                        boost::signals2::signal<void(int, int)>& unhovered);

// Fills cell (i, j) from an entity's inventory slot: clears it, makes its
// background transparent, then the item's locked mark, picture (at the
// panel's scale), count and worn background; with bars also its durability
// and energy bars and broken mark.
void FillCellFromSlot(ItemGrid& grid, int i, int j, EntityID owner, int slot, float scale, bool bars);

}  // namespace detail

}  // namespace tq::gui
