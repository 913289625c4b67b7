#pragma once
// tq::gui::ItemGrid: the grid of square item cells inside every item panel
// (hotbar, inventories, slotted and craft panels, the editor's palette, the
// overworld map). It knows nothing about items: its owner pushes sprites,
// counts and flags into cells and listens to its signals for hover,
// activation, drag and navigation. Mouse, keyboard and game controller can
// move across it; the core's controller flag picks which of them acts.
//
// Cells are addressed (column, row); cell (i, j) is mCells[i + j x columns].

#include <functional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/gui/guicolours.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/widget.h"

namespace sf {
class Texture;
}

namespace tq::gui {

class GuiCanvas;

class ItemGrid : public Widget {
 public:
  struct Cell {
    bool empty = true;
    sf::Sprite sprite;
    int count = 1;
    std::string countText;
    std::string text;
    RichLabel label;
    bool silhouette = false;
    bool faded = false;
    bool highlighted = false;
    bool highlightable = true;
    bool marked = false;
    bool shadow = false;
    bool growWhenSelected = true;
    sf::Color backgroundColour = sf::Color::Transparent;
    sf::Color frameColour = sf::Color::Transparent;
    sf::Color cursorColour = ColourPaleGreen178;
    sf::Color markColour = sf::Color::Transparent;
    bool barShown = false;
    float barFraction = 0.0f;
    sf::Color barColour = sf::Color::Transparent;
    bool bar2Shown = false;
    float bar2Fraction = 0.0f;
    sf::Color bar2Colour = sf::Color::White;
    bool broken = false;
    bool locked = false;
    bool customPosition = false;
    sf::Vector2f position;
    sf::Vector2f offset;
    bool flashing = false;
    float flashTime = 0.0f;
    sf::Color flashColour = sf::Color::Black;
    bool pulsing = false;
    float pulseTime = 0.0f;
    sf::Color colour = sf::Color::White;
    sf::Vector2f scale{1.0f, 1.0f};
  };

  // One vertex list per texture a cell sprite has used (never removed).
  struct TextureBatch {
    const sf::Texture* texture = nullptr;  // not owned
    std::vector<sf::Vertex> vertices;
  };

  // From (fromColumn, fromRow), a move in (dx, dy) goes to (toColumn, toRow).
  struct NavigationRule {
    int fromColumn = 0;
    int fromRow = 0;
    int dx = 0;
    int dy = 0;
    int toColumn = 0;
    int toRow = 0;
  };

  ItemGrid(int columns, int rows);
  // Keeps the given size instead of the laid-out one.
  ItemGrid(int columns, int rows, sf::Vector2i size);
  ~ItemGrid() override;

  void update(double dt) override;
  void draw(RenderContext& context, sf::Transform transform) override;
  bool handleInput(const sf::Event& event) override;
  void setScale(float scale) override;

  // Width, height and bounds from the layout; after changing mCellSize or
  // mCompact.
  void updateSize();

  // Cell setters: (i, j) out of range is a G_FATAL check. Those that touch
  // the sprite's colour or scale do nothing on an empty cell.
  void setCellSprite(int i, int j, const sf::Sprite& sprite);
  void setCellColour(int i, int j, sf::Color colour);
  void setCellScale(int i, int j, sf::Vector2f scale);
  void setCellSilhouette(int i, int j, bool silhouette);
  void setCellFaded(int i, int j, bool faded);
  void setCellGrowWhenSelected(int i, int j, bool grow);
  void setCellCursorColour(int i, int j, sf::Color colour);
  void setCellCount(int i, int j, int count);
  void setCellText(int i, int j, const std::string& text);
  void clearCellText(int i, int j);
  void setCellPosition(int i, int j, sf::Vector2f position);
  void setCellOffset(int i, int j, sf::Vector2f offset);
  void setCellShadow(int i, int j, bool shadow);
  void setCellBar(int i, int j, bool shown, float fraction, sf::Color colour);
  void setCellBar2(int i, int j, bool shown, float fraction, sf::Color colour);
  void setCellBroken(int i, int j, bool broken);
  void setCellLocked(int i, int j);
  void setCellMarked(int i, int j);
  void setCellMarkColour(int i, int j, sf::Color colour);
  void flashCell(int i, int j, sf::Color colour);
  void pulseCell(int i, int j);
  // Empties the cell's item state; keeps sprite, text, background, mark
  // colour, shadow, growth, custom position and running flash or pulse.
  void clearCell(int i, int j);

  bool inBounds(int i, int j) const;
  sf::Vector2i getNumberOfItems() const;
  // Window pixels; zeros for a cell out of range.
  sf::Vector2f getCellCentre(int i, int j) const;
  sf::FloatRect getCellRect(int i, int j) const;
  // The cell under a window pixel, with a second, looser pass.
  bool findCellAt(int x, int y, int& i, int& j) const;
  // No bounds check, no signal; with navigation on in mouse mode the pointer
  // follows to the cell's centre.
  void selectCell(int i, int j);
  // A move (input actions 1 to 4) or a cell action (60, 61, 63).
  bool navigate(int action);
  // A second rule for the same cell and direction is refused with a warning.
  void addNavigationRule(NavigationRule rule);
  // Drops a pending press, starts the quiet time of directional input and
  // swallows the next event.
  void resetInput();

  // One rectangle straight into the current target; with highlight its upper
  // half again, brighter.
  void drawBarRect(RenderContext& context, const sf::Transform& transform, sf::FloatRect rect, sf::Color colour,
                   bool highlight);

  // Cell (i, j)'s top-left corner relative to the widget, and in the window.
  sf::Vector2f getCellOffsetPosition(int i, int j) const;
  sf::Vector2f getCellWindowPosition(int i, int j) const;
  // Scaled cell edge and the distance between neighbouring cells.
  float getCellPixels() const;
  float getPitch() const;

  int mColumns = 0;
  int mRows = 0;
  std::vector<Cell> mCells;
  int mCellSize = 12;
  sf::Color mShadowColour = sf::Color::Black;
  float mShadowOffset = 1.0f;
  sf::Color mPathColour = sf::Color::White;
  float mPathWidth = 1.0f;
  std::vector<std::vector<sf::Vector2f>> mPaths;
  bool mPathsDirty = true;
  std::vector<NavigationRule> mNavigationRules;
  bool mUseNavigationRules = false;
  bool mCompact = false;
  bool mBarsInside = true;
  int mSelected = -1;
  int mMarked = -1;
  bool mShowLabels = true;
  bool mLargeCursor = false;
  bool mPressed = false;
  sf::Vector2i mPressPosition;
  int mPressButton = 0;
  int mPressCell = -1;
  bool mNavigationEnabled = false;
  bool mStickRepeating = false;
  bool mInputDelayActive = false;
  float mInputDelay = 0.0f;
  bool mSkipNextInput = false;
  sf::Sprite mCursorSprite;
  sf::Sprite mLargeCursorSprite;
  sf::Sprite mFrameSprite;
  sf::Sprite mBrokenSprite;
  sf::Sprite mLockedSprite;
  std::vector<TextureBatch> mTextureBatches;
  sf::VertexArray mPathVertices;
  // The cell backgrounds of the last draw, as one quad list.
  std::vector<sf::Vertex> mBackgroundVertices;

  boost::signals2::signal<void(int, int)> onCellHovered;
  boost::signals2::signal<void(int, int)> onCellUnhovered;
  boost::signals2::signal<void(int, int)> onCellActivated;
  boost::signals2::signal<void(int, int)> onCellAltActivated;
  boost::signals2::signal<void(int, int)> onCellMoveActivated;
  boost::signals2::signal<void(int, int)> onCellDragged;
  boost::signals2::signal<void(int, int)> onCellAltDragged;
  boost::signals2::signal<void(int, int, int, int)> onNavigateOut;

 private:
  // The G_FATAL check of a cell setter; false when (i, j) is out of range.
  bool checkCell(int i, int j) const;
  void registerTexture(const sf::Texture* texture);
  TextureBatch* findBatch(const sf::Texture* texture);
  void fireDrag();
};

// Where selectCell moves the mouse pointer to (window pixels). The default
// moves the pointer over the core's window; headless runs have none.
using PointerMover = std::function<void(sf::Vector2i position)>;
void SetItemGridPointerMover(PointerMover mover);

// Seconds on the clock shared by every item grid for the stick repeat;
// replaceable so that tests step it by hand (null: a real clock).
using ItemGridClock = std::function<double()>;
void SetItemGridClock(ItemGridClock clock);

}  // namespace tq::gui
