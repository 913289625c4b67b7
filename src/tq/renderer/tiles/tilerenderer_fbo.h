#pragma once
// The image tile renderer: every 16 x 16 sub-chunk of the centre chunk is
// painted once per layer into a cell of the texture manager's atlas and the
// cached pictures are composed into the frame with one quad per sub-chunk.
// The three block layers are painted through a mask pass (the silhouettes
// into the small "tile-mask" texture) and four tile passes that read it; the
// fog, light and fluid layers are painted by the painters of
// tilepainters.h. A picture is painted again when the world changed it, when
// the atlas gave its cell away, or (fluids) every frame above the lowest
// graphics level.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"

namespace sf {
class Texture;
}

namespace tq {

class FluidManager;
class FluidView;
class RenderTextureManager;
class World;
struct SubRenderTexture;

namespace Shaders {
class render_mask;
class render_tile;
}  // namespace Shaders

// The atlas ids of one layer's pictures, one per sub-chunk of the centre
// chunk; 0 means no picture.
struct SubTextureGrid {
  std::vector<SubRenderTextureID> ids;
  int width = 0;
  int height = 0;

  // Sizes the grid and forgets every id.
  void reset(int w, int h);
  void forgetAll();
  // The entry of a sub-chunk of world chunk (chunkX, chunkY); a scratch entry
  // (always 0 when read) for one outside the grid.
  SubRenderTextureID& at(int chunkX, int chunkY, int subX, int subY);
  // Whether the sub-chunk has an entry (it lies in the centre chunk).
  bool contains(int chunkX, int chunkY, int subX, int subY) const;
  // Row-major index of grid cell (x, y).
  SubRenderTextureID& cell(int x, int y);

 private:
  SubRenderTextureID mOutside = 0;
};

// The transparent quad over an atlas cell's area and its border, drawn with
// blending off to clear the cell before it is painted.
std::array<sf::Vertex, 4> SubTextureClearQuad(const SubRenderTexture& image);
// Where a cell's sub-chunk picture starts: its area's corner plus the pad.
sf::Vector2f SubTextureImageOrigin(const SubRenderTexture& image);

// One queued fluid sub-chunk, painted by endFluid.
struct FluidRenderData {
  std::array<sf::Vertex, 4> clearQuad;      // transparent, over the fluid picture and its border
  SubRenderTexture* fluidImage = nullptr;   // layer Fluid
  SubRenderTexture* decorationImage = nullptr;  // layer FluidDecorations
  FluidChunk* fluidChunk = nullptr;
  int originX = 0;  // the fluid picture's cell (0, 15) corner: area origin plus pad
  int originY = 0;
  int chunkX = 0;
  int chunkY = 0;
  int subX = 0;
  int subY = 0;
};

// One bright strip along a fluid surface.
struct DecoratorRenderData {
  float x = 0.f;  // left end, pixels of the target
  float y = 0.f;
  sf::Color colour;  // the fluid's display colour
  int segments = 1;  // 1..4
  std::array<float, 4> rightHeights{};  // per segment, offsets from y
  std::array<float, 4> leftHeights{};
  RenderTextureFBO* target = nullptr;  // holds the decoration picture
};

// The sink of one block-layer paint: the mask pass draws silhouettes with
// render_mask, the tile passes draw sprites with render_tile. Binds its
// program on construction and unbinds it on destruction.
class TileRenderContextFBO final : public TileRenderContext {
 public:
  // mask: required (FATAL "mMask != nullptr") unless maskPass.
  TileRenderContextFBO(bool maskPass, RenderContext* context, const sf::Texture* mask,
                       const sf::Texture* blocksTexture, Shaders::render_mask* maskShader,
                       Shaders::render_tile* tileShader);
  ~TileRenderContextFBO() override;
  TileRenderContextFBO(const TileRenderContextFBO&) = delete;
  TileRenderContextFBO& operator=(const TileRenderContextFBO&) = delete;

  void addTile(const TileRenderData& tile) override;
  // Added to every tile's position.
  void setOffset(sf::Vector2f offset) { mOffset = offset; }

 private:
  bool mMaskPass;
  RenderContext* mContext;
  const sf::Texture* mMask;
  const sf::Texture* mBlocksTexture;
  Shaders::render_mask* mMaskShader;
  Shaders::render_tile* mTileShader;
  sf::Vector2f mOffset;
  bool mSlopeHack = false;
  bool mUseMask = false;
  std::array<float, 4> mMaskColour{};
  std::array<float, 4> mColourShift{};
  sf::Vector2f mHueShift;
};

class TileRendererFBO final : public TileRenderer {
 public:
  // Reserved atlas cells per layer, in TileRenderLayer order.
  static constexpr int kReservedCells[7] = {160, 160, 160, 64, 64, 160, 160};
  static constexpr int kFluidKinds = 4;  // Water, Swamp, Lava, Mud
  static constexpr int kFluidVertices = 4096;

  // The core's texture managers, block sheet and fluids.
  TileRendererFBO();
  // Explicit collaborators (tests); blocksTexture: FATAL "mBlocksTexture !=
  // nullptr" when null.
  TileRendererFBO(TextureManager& textures, RenderTextureManager& renderTextures, const sf::Texture* blocksTexture);
  ~TileRendererFBO() override;

  void initialise() override;
  void clear() override;
  void reset() override;
  void draw(RenderContext& context, TileRenderLayer layer, unsigned flags) override;
  void update(double dt) override;
  void updateTiles(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY, bool dirty,
                   bool empty) override;
  void updateFog(const FowChunk* fog, int chunkX, int chunkY, int subX, int subY, bool dirty) override;
  void beginFluid() override;
  void updateFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY, bool changed) override;
  void endFluid() override;
  bool updateLight(const LightChunk* lightChunk, const LightChunk* objectLight, int chunkX, int chunkY, int subX,
                   int subY, bool unlit) override;
  void dump(const std::string& folder) override;

  // The painters of the non-block layers (tilerenderer_fbo_paint.cpp).
  void renderFog(const FowChunk& fog, int chunkX, int chunkY, int subX, int subY);
  void renderLight(const LightChunk& lightChunk, const LightChunk* objectLight, int chunkX, int chunkY, int subX,
                   int subY);
  void queueFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY);

  // Where fluids are read from; null (the default) reads the core's fluid
  // manager.
  void setFluidView(const FluidView* view) { mFluidView = view; }
  double time() const { return mTime; }
  const SubTextureGrid& grid(TileRenderLayer layer) const;
  // Queued fluid sub-chunks since beginFluid (cleared by endFluid's paint).
  std::size_t queuedFluids() const;

 private:
  SubTextureGrid& layerGrid(TileRenderLayer layer);
  // The atlas cell of an id, marked as in use (age 0); null when gone.
  SubRenderTexture* lookUp(SubRenderTextureID id) const;
  // The entry's cell, made in the layer's group when the entry is empty;
  // null (entry emptied) when it cannot be had.
  SubRenderTexture* acquireImage(SubRenderTextureID& entry, TileRenderLayer layer);
  // Mask pass and four tile passes of one block layer.
  void paintBlockLayer(const WorldChunk* chunk, TileRenderLayer layer, int chunkX, int chunkY, int subX, int subY);
  void paintBlockLayers(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY);
  // Binds the cell's big texture, pushes its own view and clears the cell
  // with its border (blending off). The caller pops and unbinds.
  void beginImage(RenderContext& context, const SubRenderTexture& image);
  const World* world() const;
  const FluidView* fluids() const;

  double mTime = 0.0;
  double mCacheTickTimer = 0.0;
  std::vector<sf::Vertex> mQuadBatch;
  SubTextureGrid mForeground;
  SubTextureGrid mMidground;
  SubTextureGrid mBackground;
  SubTextureGrid mFow;
  SubTextureGrid mFluid;
  SubTextureGrid mFluidDecorations;
  SubTextureGrid mLighting;
  std::array<std::vector<sf::Vertex>, kFluidKinds> mFluidVertices;
  std::array<sf::Vertex, 16> mStripVertices;
  std::unique_ptr<Shaders::render_tile> mTileShader;
  std::unique_ptr<Shaders::render_mask> mMaskShader;
  const sf::Texture* mBlocksTexture = nullptr;
  TextureManager* mTextures = nullptr;
  RenderTextureManager* mRenderTextures = nullptr;
  const FluidView* mFluidView = nullptr;
  // The view over the core's fluid manager, made when first needed.
  mutable std::unique_ptr<FluidView> mCoreFluids;
  mutable const FluidManager* mCoreFluidsOf = nullptr;
};

}  // namespace tq
