#pragma once
// tq::gui::InventorySlotted: the panel of a world object whose slots each
// take one particular key item. Under the item grid a second grid shows, as a
// silhouette, the key that belongs in each slot; only the item grid takes
// input and reports slot signals (as the inventory panel does).

#include <memory>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "tq/common/strongalias.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/widget.h"

namespace tq::gui {

class InventorySlotted : public Widget {
 public:
  InventorySlotted(int columns, int rows);
  ~InventorySlotted() override;

  void update(double dt) override;
  // The key silhouettes first, the items over them.
  void draw(RenderContext& context, sf::Transform transform) override;
  bool handleInput(const sf::Event& event) override;
  void setSpriteShader(Shaders::render_sprite* shader) override;
  // The key grid never gets it: its silhouettes keep the tinted look.
  void setMaskShader(Shaders::render_mask* shader) override;
  void setPosition(int x, int y) override;
  void setPosition(sf::Vector2i position) override;

  int numItemsHigh() const { return mRows; }
  // Fills the items from the entity's slots and the keys from its
  // Interactive list; an entity without either component is a game error.
  void refresh();
  // The key item type of a slot; the invalid id past the list.
  ResourceID getKeySlot(int index) const;

  // (column, row, count, primary, drag, move), as the inventory panel's.
  boost::signals2::signal<void(int, int, int, bool, bool, bool)> onSlotActivated;
  boost::signals2::signal<void(int, int)> onSlotHovered;
  boost::signals2::signal<void(int, int)> onSlotUnhovered;

  EntityID mEntityId = InvalidID;
  int mColumns = 0;
  int mRows = 0;
  std::unique_ptr<ItemGrid> mGrid;
  std::unique_ptr<ItemGrid> mKeyGrid;
  std::vector<ResourceID> mKeySlots;
};

}  // namespace tq::gui
