#pragma once
// The tile renderer interface: the blocks of the centre chunk drawn as tiles,
// built per 16 x 16 sub-chunk and cached, plus the fog, fluid and light
// overlays of each sub-chunk. Two renderers implement it (vertex buffers and
// cached images); the renderer core owns one at a time and drives it between
// startUpdate and endUpdate each frame.
//
// Tiles are handed from the tile selection (tileselection.h) to a renderer's
// TileRenderContext as TileRenderData records, in drawing order.
//
// Sub-chunk pixel space: 128 x 128 pixels, 8 per cell, x to the east, y
// downward; the core of cell (lx, ly) has its top-left at (8 lx, 120 - 8 ly).

#include <array>
#include <cstdint>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/renderer/renderer.h"

namespace tq {

class RenderContext;
class LightChunk;
class FowChunk;
struct WorldChunk;
struct FluidCell;
struct FluidSubChunkData;
template <typename Data, typename Cell>
class SubChunkArray;
using FluidChunk = SubChunkArray<FluidSubChunkData, FluidCell>;

// The tile layers; they also number the texture manager's picture groups.
enum class TileRenderLayer : int {
  Foreground = 0,
  Midground = 1,
  Background = 2,
  Fluid = 3,
  FluidDecorations = 4,
  Fow = 5,
  Lighting = 6,
};

// "Foreground", "Midground", ... ; "" for a value outside the list.
const char* TileRenderLayerName(TileRenderLayer layer);

// One tile quad. The quad's core (8 x 8 without padding) sits at `position`;
// `origin` is the padding, so a padded picture reaches past the cell.
struct TileRenderData {
  sf::IntRect textureRect;          // pixels of the block sprite sheet
  sf::Vector2f origin;              // (p, p)
  sf::Vector2f position;            // top-left of the core, sub-chunk pixels
  sf::Color colour = sf::Color::White;
  bool slopeHack = false;           // cut along the slope by the image renderer
  bool useMask = false;
  std::array<float, 4> maskColour{};   // the cell's silhouette colour in the tile mask
  std::array<float, 4> colourShift{};  // hue, saturation, mix, 0
  sf::Vector2f hueShift;               // the cell noise pair
  bool flipX = false;
  bool flipY = false;
};

// The tile sink of one sub-chunk fill; made on the stack for that fill.
class TileRenderContext {
 public:
  virtual ~TileRenderContext() = default;
  // Later tiles are drawn over earlier ones.
  virtual void addTile(const TileRenderData& tile) = 0;
};

class TileRenderer {
 public:
  // Flags of draw.
  static constexpr unsigned kDrawNoGeometry = 1u;  // per renderer: nothing, or translucent
  static constexpr unsigned kDrawErase = 2u;       // cut the tiles' shape out of the target

  TileRenderer() = default;
  TileRenderer(const TileRenderer&) = delete;
  TileRenderer& operator=(const TileRenderer&) = delete;

  // Releases every cached sub-chunk and GPU object.
  virtual ~TileRenderer();
  // While paused the tile clock stands still.
  virtual void setPaused(bool paused);
  // Prepares the caches for a freshly set-up world.
  virtual void initialise() = 0;
  // Drops every cached sub-chunk (region shutdown).
  virtual void clear() = 0;
  // Drops and rebuilds (graphics changes, region restart).
  virtual void reset() = 0;
  virtual void setViewRect(const Renderer::ViewRect& rect);
  // Draws one layer of the visible sub-chunks; the context is in camera view.
  virtual void draw(RenderContext& context, TileRenderLayer layer, unsigned flags) = 0;
  // Advances the tile clock by dt unless paused.
  virtual void update(double dt) = 0;
  // dirty: the world changed the sub-chunk (the caller clears its mark);
  // empty: it holds nothing to draw.
  virtual void updateTiles(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY, bool dirty,
                           bool empty) = 0;
  virtual void updateFog(const FowChunk* fog, int chunkX, int chunkY, int subX, int subY, bool dirty) = 0;
  virtual void beginFluid() = 0;
  // The renderer clears the fluid sub-chunk's changed mark.
  virtual void updateFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY, bool changed) = 0;
  virtual void endFluid() = 0;
  // objectLight is null while object lighting is off. True: the sub-chunk's
  // light was rendered and the caller clears its needs-rendering marks.
  virtual bool updateLight(const LightChunk* blockLight, const LightChunk* objectLight, int chunkX, int chunkY,
                           int subX, int subY, bool empty) = 0;
  // Writes the cached images into the folder (frame dumps).
  virtual void dump(const std::string& folder) = 0;

  // Around each update pass: the context the pass draws with.
  void startUpdate(RenderContext* context) { mRenderContext = context; }
  void endUpdate() { mRenderContext = nullptr; }

  // The tile selection over the core's world and block tables
  // (tileselection.h); the renderers fill a sub-chunk layer with passes 0..3.
  static void buildSubChunkLayer(TileRenderContext& ctx, TileRenderLayer layer, const WorldChunk* chunk, int chunkX,
                                 int chunkY, int subX, int subY, int pass);
  static sf::Vector2f cellNoise(int x, int y);

  bool isPaused() const { return mPaused; }
  const Renderer::ViewRect& viewRect() const { return mViewRect; }

  // Where the last draw of the fluid layer put anything, in camera-view
  // units (an empty rectangle: nowhere); false when this renderer does not
  // keep track, so that the whole target may hold fluid.
  bool fluidDrawBounds(sf::FloatRect& bounds) const {
    bounds = mFluidBounds;
    return mFluidBoundsKnown;
  }

 protected:
  // The context of the current update pass; SystemError "TileRenderer has no
  // render context! ..." outside one.
  RenderContext& requireRenderContext() const;

  bool mPaused = false;
  bool mFluidBoundsKnown = false;
  sf::FloatRect mFluidBounds;
  RenderContext* mRenderContext = nullptr;
  Renderer::ViewRect mViewRect;
};

// The sub-chunks of the centre chunk that the view rectangle touches: the
// renderer's view range (chunkiterator.h) clipped to that chunk.
SubChunkSpan CentreSubChunksInView(const Renderer::ViewRect& view);

// The text of the SystemError for a context-bound operation outside an
// update pass.
extern const char* const kTileRendererNoContextMessage;

}  // namespace tq
