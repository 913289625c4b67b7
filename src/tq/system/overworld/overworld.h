#pragma once
// tq::Overworld: the world map of a game. Every region is a node on a small
// square grid and every door between two regions a path of grid cells
// between their nodes. The map is built once per game from the region list
// and a seed (the game keeps the best of several candidates by pathScore),
// saved in the save header's "overworld" object and shown in the in-game
// menu as an item grid.
//
// Layout, edges and spline paths never change after construction; only the
// view state does. Everything random is drawn from tq::Random sources seeded
// with the map's seed, so one seed always gives the same map, and a loaded
// map rebuilds its node offsets and splines exactly as they were.
//
// Maps build and load without a display: the view's shaders load at the
// first draw.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/gui/richlabel.h"
#include "tq/world/array2d.h"

namespace sf {
class Event;
}

namespace tq {

struct Region;
class Dictionary;
class RenderContext;
namespace Shaders {
class render_sprite;
class render_mask;
}  // namespace Shaders
namespace gui {
class ItemGrid;
}

// Every failure to build or load a map.
class OverworldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Overworld {
 public:
  // One door's path, in map coordinates (layout cell minus mMapOffset).
  struct Edge {
    int regionFrom = 0;  // the lower region index
    int regionTo = 0;
    sf::Vector2i from;
    sf::Vector2i to;
    std::vector<sf::Vector2i> points;  // from .. to, inclusive
  };

  // An edge smoothed and sampled, in fractional map cells.
  struct SplinePath {
    int regionFrom = 0;
    int regionTo = 0;
    sf::Vector2i from;
    sf::Vector2i to;
    std::vector<sf::Vector2f> points;
  };

  // What the view knows of one region, rebuilt by refresh.
  struct RegionInfo {
    std::string name;
    bool discovered = false;
    bool isGoal = false;
    std::vector<std::string> activeCheckpoints;
    std::vector<std::string> inactiveCheckpoints;
  };

  // Builds the map of the regions (read only) from the seed; throws
  // OverworldError.
  Overworld(const std::vector<Region>& regions, int seed);
  // Reads the saved "overworld" object; throws OverworldError on a wrong
  // version or on data no layout can make, and, when savedRegions is not
  // -1, on a map of another number of regions.
  explicit Overworld(const Dictionary& data, int savedRegions = -1);
  ~Overworld();

  Overworld(const Overworld&) = delete;
  Overworld& operator=(const Overworld&) = delete;

  // Sum over the edges of (points - 2), over 4 x width x height: lower is
  // better.
  float pathScore() const;

  // Writes the "overworld" object.
  void save(Dictionary& out) const;

  // ---- construction (overworld.cpp, overworld_layout.cpp) ----
  void generate(const std::vector<Region>& regions, int seed);
  void load(const Dictionary& data, int savedRegions = -1);
  // The grid cell of every region (layout coordinates), by region index.
  std::vector<sf::Vector2i> layoutMap(const std::vector<Region>& regions);
  // Every door's path, short links first.
  void routeEdges(const std::vector<Region>& regions);
  void computeNodeOffsets();
  void createSplines();

  // ---- the map view (overworld_view*.cpp) ----
  // The last step of both constructors: region infos, node offsets and
  // splines, labels and the grid.
  void setupView();
  void setViewSize(int width, int height);
  void setCurrentRegion(int regionIndex);
  // Rebuilds mRegionInfo from the regions and marks the grid dirty.
  void refresh();
  void resetSelection();
  void update(float dt);
  // True when the grid used the event.
  bool handleInput(const sf::Event& event);
  void draw(RenderContext& context);
  // Slots of the grid's signals.
  void updateTooltip(int column, int row);
  void hideTooltip();
  void onCellActivated(int column, int row);
  // Some edge joins the region to a discovered one.
  bool isNextToDiscovered(int regionIndex) const;

  // The map's one event: a region index chosen on the map.
  boost::signals2::signal<void(int)> mRegionSelected;

  int mSeed = 0;
  int mRegionCount = 0;
  std::vector<sf::Vector2i> mMapLayout;  // layout coordinates, by region
  sf::Vector2i mMapOffset{0, 0};         // layout cell of the map's top-left
  sf::Vector2i mMapDimensions{1, 1};     // in cells
  std::vector<Edge> mEdges;              // in routing order
  Array2D<sf::Vector2f> mNodeOffsets;    // per map cell, in cells
  std::vector<SplinePath> mSplinePaths;  // same order as mEdges
  int mSamplesPerSegment = 3;

  // The view.
  std::unique_ptr<gui::ItemGrid> mItemGrid;
  std::unique_ptr<Shaders::render_sprite> mSpriteShader;
  std::unique_ptr<Shaders::render_mask> mMaskShader;
  bool mShadersLoaded = false;  // they load at the first draw
  std::vector<RegionInfo> mRegionInfo;
  int mCurrentRegion = 0;
  bool mSelectionEnabled = true;
  float mScale = 0.0f;  // 0 until the view is sized
  bool mDirty = true;
  bool mInteractive = false;
  bool mTooltipVisible = false;
  sf::FloatRect mGridRect;
  gui::RichLabel mTooltipLabel;
  sf::Vector2f mTooltipAnchor{0.0f, 0.0f};
  sf::Vector2f mTooltipPosition{0.0f, 0.0f};
  bool mTooltipPlaced = false;
  gui::RichLabel mTitleLabel;
  bool mSelectionPending = false;
  float mSelectionTimer = 0.0f;
  int mPendingRegion = -1;
  // Regions to show instead of the game's own; the title is drawn only
  // for the game's own.
  std::vector<const Region*> mRegionList;
};

}  // namespace tq
