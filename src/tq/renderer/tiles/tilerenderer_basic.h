#pragma once
// The vertex-buffer tile renderer: for each drawn layer and each 16 x 16
// sub-chunk of the centre chunk one GPU buffer of quads, rebuilt when the
// renderer core reports a change and drawn directly each frame. Block tiles
// come from the tile selection; fog, light and fluid quads are built here.
//
// The quad fills write into one shared staging array (main thread, one
// sub-chunk at a time); only the upload touches the GPU, so the fills can be
// run and read without a GL context.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>

#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/world/array2d.h"

namespace sf {
class Texture;
}

namespace tq {

class FluidView;
class World;

// The quads of one layer of one sub-chunk.
struct QuadBatch {
  std::int32_t quadCount = 0;  // written by the last fill
  std::int32_t maxQuads = 0;   // capacity; 0: never used, no GPU storage
  sf::VertexBuffer::Usage usage = sf::VertexBuffer::Static;
  // Quads; made with the batch's storage, since a vertex buffer ties itself
  // to a GL context as soon as it exists.
  std::unique_ptr<sf::VertexBuffer> buffer;

  QuadBatch() = default;
  QuadBatch(const QuadBatch& other);
  QuadBatch& operator=(const QuadBatch& other);
  QuadBatch(QuadBatch&&) noexcept = default;
  QuadBatch& operator=(QuadBatch&&) noexcept = default;
  ~QuadBatch();

  std::size_t vertexCount() const { return buffer ? buffer->getVertexCount() : 0; }
  // Readies the staging array and forgets the last fill.
  void start();
  // Stages v[0] then v[order[0..2]]; dropped once the staging array is full.
  void pushQuad(const std::array<sf::Vertex, 4>& v, const std::array<int, 3>& order = {1, 2, 3});
  // Sends the staged quads, creating the buffer at capacity the first time.
  void upload();
  // Replaces the buffer with one holding no vertices.
  void dropVertices();
};

// The sink of the tile selection for one sub-chunk fill.
class TileRenderContexArrays final : public TileRenderContext {
 public:
  TileRenderContexArrays(QuadBatch& batch, const sf::Texture* texture) : mBatch(batch), mTexture(texture) {}
  void addTile(const TileRenderData& tile) override;

 private:
  QuadBatch& mBatch;
  const sf::Texture* mTexture;
};

// How fluid quads look: the graphics settings and the tile clock.
struct FluidLook {
  bool legacyRenderer = false;
  bool reflections = false;  // depth coding for the fluid compositing
  int graphicsLevel = 0;     // 1 and above: wave surfaces
  double time = 0.0;
};

// The quad fills of one sub-chunk of world chunk (chunkX, chunkY); they stage
// quads into a started batch and upload nothing. Fog and light need the
// world chunk (G_FATAL "chunk != nullptr" when it is not an inner chunk).
void FillFogQuads(QuadBatch& batch, const World* world, const FowChunk& fog, int chunkX, int chunkY, int subX,
                  int subY);
void FillLightQuads(QuadBatch& batch, const World* world, const LightChunk& blockLight, const LightChunk* objectLight,
                    int chunkX, int chunkY, int subX, int subY);
// False, staging nothing, when the sub-chunk is absent or holds no fluid.
bool FillFluidQuads(QuadBatch& batch, const FluidView& fluids, int chunkX, int chunkY, int subX, int subY,
                    const FluidLook& look);

class TileRendererBasic final : public TileRenderer {
 public:
  // Draws with the block sheet's texture from the texture manager.
  TileRendererBasic();
  explicit TileRendererBasic(sf::Texture* blocksTexture);
  ~TileRendererBasic() override;

  void initialise() override;
  void clear() override;
  void reset() override;
  void draw(RenderContext& context, TileRenderLayer layer, unsigned flags) override;
  void update(double dt) override;
  void updateTiles(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY, bool dirty,
                   bool empty) override;
  void updateFog(const FowChunk* fog, int chunkX, int chunkY, int subX, int subY, bool dirty) override;
  void beginFluid() override {}
  void updateFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY, bool changed) override;
  void endFluid() override {}
  bool updateLight(const LightChunk* lightChunk, const LightChunk* objectLight, int chunkX, int chunkY, int subX,
                   int subY, bool empty) override;
  void dump(const std::string& folder) override {}

  // Where fluids are read from; null (the default) reads the core's fluid
  // manager.
  void setFluidView(const FluidView* view) { mFluidView = view; }
  double time() const { return mTime; }
  // The batch of a layer's sub-chunk (grid index); an empty one outside.
  const QuadBatch& batch(TileRenderLayer layer, int x, int y);

  // The staging array of every fill; allocated once, never shrinks.
  static std::vector<sf::Vertex> sArray;
  static constexpr int kStagingVertices = 12288;

 private:
  void emptyGrids();
  Array2D<QuadBatch>& layerGrid(TileRenderLayer layer);
  // False when the core has no program for the layer.
  bool bindLayerShader(RenderContext& context, TileRenderLayer layer);

  double mTime = 0.0;
  Array2D<QuadBatch> mForeground;
  Array2D<QuadBatch> mMidground;
  Array2D<QuadBatch> mBackground;
  Array2D<QuadBatch> mFow;
  Array2D<QuadBatch> mLighting;
  Array2D<QuadBatch> mFluid;
  Array2D<QuadBatch> mNoGrid;  // answers layers without a grid
  sf::Texture* mBlocksTexture = nullptr;
  const FluidView* mFluidView = nullptr;
};

}  // namespace tq
