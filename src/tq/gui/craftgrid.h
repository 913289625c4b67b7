#pragma once
// tq::gui::CraftGrid: the recipes of one recipe list as a grid of their
// products. A product the crafting entity lacks ingredients for shows as a
// silhouette, one it can make shows its count; the cursor colour tells the
// recipe's kind. Cells left over, and merchant recipes without a product,
// show an empty merchant slot. Per cell it keeps what the owner needs for
// ingredient lists and tooltips, and it reports which recipe is hovered or
// activated.

#include <memory>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/widget.h"

namespace tq {
struct Recipe;
}

namespace tq::gui {

class CraftGrid : public Widget {
 public:
  // What a cell holds after a refresh.
  struct CellRecipe {
    bool valid = false;              // a recipe that can be acted on
    const Recipe* recipe = nullptr;  // the item manager's record, not owned
    bool craftable = false;
    bool placed = false;  // a recipe of the list took this cell
    bool ingredientMet[4] = {};
    // The product drawn in its own colours: the sprite's key colours
    // (from) recoloured to the item type's (to) where enabled.
    bool colourMapEnabled[16] = {};
    sf::Color colourMapFrom[16] = {};
    sf::Color colourMapTo[16] = {};
  };

  // stripLength: cells of the band beside the grid that the bounds take in.
  CraftGrid(int columns, int rows, int stripLength);
  ~CraftGrid() override;

  void update(double dt) override;
  void draw(RenderContext& context, sf::Transform transform) override;
  bool handleInput(const sf::Event& event) override;
  // Takes the widget scale again; the grid draws and hit-tests at it but
  // keeps the size it was laid out with.
  void refreshScale() override;
  void setSpriteShader(Shaders::render_sprite* shader) override;
  void setMaskShader(Shaders::render_mask* shader) override;
  void setPosition(int x, int y) override;
  void setPosition(sf::Vector2i position) override;

  // Rebuilds every cell from the recipe list and the entity's inventory,
  // then tells the owner again what lies under a still pointer.
  void refresh();

  // (column, row, recipe id, primary, drag, move); only for a recipe that
  // can be made.
  boost::signals2::signal<void(int, int, unsigned, bool, bool, bool)> onSlotActivated;
  boost::signals2::signal<void(int, int, unsigned)> onSlotHovered;
  boost::signals2::signal<void(int, int)> onEmptySlotHovered;
  boost::signals2::signal<void()> onSlotUnhovered;

  int mColumns = 0;
  int mRows = 0;
  int mStripLength = 0;
  bool mStripHorizontal = true;
  sf::Vector2i mStripOffset;
  std::unique_ptr<ItemGrid> mGrid;
  std::vector<CellRecipe> mCellRecipes;
  bool mHasRecipes = false;
  EntityID mEntityId = InvalidID;
  int mRecipeList = 1;
  ResourceID mCrafterItem;  // kept for the owner; the grid never reads it
  bool mHaggle = false;     // every held ingredient counts twice

 private:
  // The cell pitch in whole pixels.
  int pitch() const;
  // The grid area joined with the strip.
  void updateBounds();
  const CellRecipe* cellRecipe(int i, int j) const;
  // The recipe id of a cell that can be made, else 0.
  unsigned craftableRecipe(int i, int j) const;
  void hovered(int i, int j);
  void fillColourMap(CellRecipe& record, ResourceID item) const;
  void showEmptyMerchantSlot(int i, int j);
};

}  // namespace tq::gui
