#pragma once
// tq::gui::Hotbar: a one-row item grid of quick slots. The in-game GUI fills
// its cells itself; the hotbar turns the grid's cell signals into slot
// signals that say whether the slot was empty and which button and gesture
// acted on it.

#include <memory>

#include <boost/signals2/signal.hpp>

#include "tq/gui/itemgrid.h"
#include "tq/gui/widget.h"

namespace tq::gui {

// Slots of the main hotbar.
inline constexpr int NumHotbarSlots = 8;

class Hotbar : public Widget {
 public:
  explicit Hotbar(int slots);
  ~Hotbar() override;

  void update(double dt) override;
  void draw(RenderContext& context, sf::Transform transform) override;
  bool handleInput(const sf::Event& event) override;
  // Moves the grid along without its own setter (the grid keeps its size).
  void setPosition(int x, int y) override;
  void setPosition(sf::Vector2i position) override;

  // The slot under a window pixel, on a fixed 12-pixel slot layout whatever
  // the grid's own cell size; a second, looser pass catches near misses.
  bool findSlotAt(int x, int y, int& slot) const;

  // (slot, empty, primary, drag, move)
  boost::signals2::signal<void(int, bool, bool, bool, bool)> onSlotActivated;
  // (slot, empty)
  boost::signals2::signal<void(int, bool)> onSlotHovered;
  boost::signals2::signal<void(int)> onSlotUnhovered;

  std::unique_ptr<ItemGrid> mGrid;
  int mSlotCount = 0;

 private:
  bool slotEmpty(int slot) const;
};

}  // namespace tq::gui
