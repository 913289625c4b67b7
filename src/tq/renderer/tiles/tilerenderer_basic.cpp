#include "tq/renderer/tiles/tilerenderer_basic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>

#include "tq/common/log.h"
#include "tq/common/random/noise.h"
#include "tq/common/screenrect.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/lightingmanager.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/tiles/subchunkcells.h"
#include "tq/renderer/tiles/subchunklight.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/fluids/fluidview.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

std::vector<sf::Vertex> TileRendererBasic::sArray;

namespace {

constexpr int kBlockQuads = 1024;
constexpr int kFluidQuads = 1024;
constexpr int kCellQuads = 256;  // fog and light: one per cell

bool IsBlockLayer(TileRenderLayer layer) {
  return layer == TileRenderLayer::Foreground || layer == TileRenderLayer::Midground ||
         layer == TileRenderLayer::Background;
}

// The quad over cell (lx, ly) of the sub-chunk in its own pixel space.
std::array<sf::Vertex, 4> CellQuad(int lx, int ly, const std::array<sf::Color, 4>& colours) {
  return SubChunkCellQuad({0.0f, 0.0f}, lx, ly, colours);
}

sf::Vertex At(float x, float y, sf::Color colour) { return sf::Vertex(sf::Vector2f(x, y), colour); }

void PrepareBatch(QuadBatch& batch, int capacity, sf::VertexBuffer::Usage usage) {
  if (batch.maxQuads != 0) return;
  batch.maxQuads = capacity;
  batch.usage = usage;
  if (batch.buffer) batch.buffer->setUsage(usage);
}

}  // namespace

// ---- batches ----

QuadBatch::QuadBatch(const QuadBatch& other)
    : quadCount(other.quadCount),
      maxQuads(other.maxQuads),
      usage(other.usage),
      buffer(other.buffer ? std::make_unique<sf::VertexBuffer>(*other.buffer) : nullptr) {}

QuadBatch& QuadBatch::operator=(const QuadBatch& other) {
  if (this != &other) *this = QuadBatch(other);
  return *this;
}

QuadBatch::~QuadBatch() = default;

void QuadBatch::start() {
  std::vector<sf::Vertex>& sArray = TileRendererBasic::sArray;
  if (sArray.empty()) sArray.resize(TileRendererBasic::kStagingVertices);
  TQ_CHECK((int)sArray.size() >= maxQuads * 4);
  quadCount = 0;
}

void QuadBatch::pushQuad(const std::array<sf::Vertex, 4>& v, const std::array<int, 3>& order) {
  std::vector<sf::Vertex>& sArray = TileRendererBasic::sArray;
  const std::size_t at = static_cast<std::size_t>(quadCount) * 4;
  if (at >= sArray.size()) return;
  sArray[at] = v[0];
  for (std::size_t i = 0; i < 3; ++i) sArray[at + 1 + i] = v[static_cast<std::size_t>(order[i])];
  ++quadCount;
}

void QuadBatch::upload() {
  if (!buffer) buffer = std::make_unique<sf::VertexBuffer>(sf::Quads, usage);
  if (buffer->getVertexCount() == 0) buffer->create(static_cast<std::size_t>(maxQuads) * 4);
  buffer->update(TileRendererBasic::sArray.data(), static_cast<std::size_t>(quadCount) * 4, 0);
}

void QuadBatch::dropVertices() {
  buffer = std::make_unique<sf::VertexBuffer>(sf::Quads, usage);
  buffer->create(0);
}

// ---- tiles ----

void TileRenderContexArrays::addTile(const TileRenderData& tile) {
  const float w = static_cast<float>(std::abs(tile.textureRect.width));
  const float h = static_cast<float>(std::abs(tile.textureRect.height));
  // Enlarged by 1/64 of the size on every side so that neighbours overlap.
  const float e = w / 64.0f;
  const float f = h / 64.0f;
  const float x0 = -e;
  const float y0 = -f;
  const float x1 = x0 + std::max(w + 2 * e, 1.0f);
  const float y1 = y0 + std::max(h + 2 * f, 1.0f);
  // Inset by 1/8 texel so that sampling stays inside the picture.
  float s0 = static_cast<float>(tile.textureRect.left) + 0.125f;
  float s1 = s0 + std::max(static_cast<float>(tile.textureRect.width) - 0.25f, 1.0f);
  float t0 = static_cast<float>(tile.textureRect.top) + 0.125f;
  float t1 = t0 + std::max(static_cast<float>(tile.textureRect.height) - 0.25f, 1.0f);
  if (tile.flipX) std::swap(s0, s1);
  if (tile.flipY) std::swap(t0, t1);

  const sf::Vector2f shift = tile.position - tile.origin;
  auto corner = [&](float x, float y, float s, float t) {
    return sf::Vertex(sf::Vector2f(x, y) + shift, tile.colour, sf::Vector2f(s, t));
  };
  const std::array<sf::Vertex, 4> v = {corner(x0, y0, s0, t0), corner(x0, y1, s0, t1), corner(x1, y0, s1, t0),
                                       corner(x1, y1, s1, t1)};
  // A, C, D, B: top-left, top-right, bottom-right, bottom-left.
  mBatch.pushQuad(v, {2, 3, 1});
}

// ---- fog and light ----

void FillFogQuads(QuadBatch& batch, const World* world, const FowChunk& fog, int chunkX, int chunkY, int subX,
                  int subY) {
  const WorldChunk* chunk = InnerWorldChunk(world, chunkX, chunkY);
  TQ_GCHECK(chunk != nullptr);
  if (chunk == nullptr) return;
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const int cx = 16 * subX + lx;
      const int cy = 16 * subY + ly;
      const FowCell& cell = fog.cell(cx, cy);
      const int level = std::clamp(cell.state + cell.extraState, 0, 2);
      if (level == 2) continue;
      std::uint8_t alpha = level == 0 ? 255 : 128;
      // Dim fog shows nothing through cells that hide nothing.
      const std::uint16_t id = chunk->foreground[cy * kChunkCells + cx].type;
      if (id == 0) {
        alpha = 255;
      } else {
        const BlockInfo& info = GetBlockInfo(id, true);
        if (info.isSloped() || info.lightingType == LIGHTING_TYPE_TRANSPARENT) alpha = 255;
      }
      const sf::Color colour(0, 0, 0, alpha);
      batch.pushQuad(CellQuad(lx, ly, {colour, colour, colour, colour}));
    }
  }
}

void FillLightQuads(QuadBatch& batch, const World* world, const LightChunk& blockLight, const LightChunk* objectLight,
                    int chunkX, int chunkY, int subX, int subY) {
  const WorldChunk* chunk = InnerWorldChunk(world, chunkX, chunkY);
  TQ_GCHECK(chunk != nullptr);
  if (chunk == nullptr) return;
  const SubChunkLight light(chunk, &blockLight, objectLight, subX, subY);
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const std::array<sf::Color, 4> colours = CellLightColours(light, 16 * subX + lx, 16 * subY + ly);
      batch.pushQuad(CellQuad(lx, ly, colours));
    }
  }
}

// ---- fluids ----

namespace {

// Cell (x, y) of the chunk; rows above 255 come from the chunk above.
FluidCellView FluidAt(const FluidView& fluids, int chunkX, int chunkY, int x, int y) {
  if (y > 255) return fluids.cell(chunkX, chunkY + 1, x, y - 256);
  return fluids.cell(chunkX, chunkY, x, y);
}

sf::Color FluidColour(int kind, bool legacy) {
  if (legacy) {
    switch (kind) {
      case 1: return sf::Color(57, 184, 94, 111);
      case 2: return sf::Color(255, 219, 123, 255);
      case 4: return sf::Color(147, 128, 86, 159);
      default: return sf::Color(103, 143, 222, 111);
    }
  }
  // The kind coded in green for the fluid compositing.
  switch (kind) {
    case 1: return sf::Color(255, 63, 255, 255);
    case 2: return sf::Color(255, 255, 255, 255);
    case 4: return sf::Color(255, 191, 255, 255);
    default: return sf::Color(255, 0, 255, 255);
  }
}

}  // namespace

bool FillFluidQuads(QuadBatch& batch, const FluidView& fluids, int chunkX, int chunkY, int subX, int subY,
                    const FluidLook& look) {
  if (!fluids.hasSubChunk(chunkX, chunkY, subX, subY)) return false;
  const FluidSubChunkCounts counts = fluids.counts(chunkX, chunkY, subX, subY);
  if (counts.fluidCells == 0 && counts.lavaCells == 0) return false;
  const bool hasAbove = fluids.hasChunk(chunkX, chunkY + 1);
  const bool depthCoded = look.reflections && !look.legacyRenderer;

  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      const int cx = 16 * subX + x;
      const int cy = 16 * subY + y;
      const FluidCellView cell = fluids.cell(chunkX, chunkY, cx, cy);
      if (cell.amount == 0) continue;
      const FluidCellView left = fluids.cell(chunkX, chunkY, std::max(cx - 1, 0), cy);
      const FluidCellView right = fluids.cell(chunkX, chunkY, std::min(cx + 1, 255), cy);

      sf::Color top = FluidColour(cell.kind, look.legacyRenderer);
      sf::Color bottom = top;
      if (depthCoded) {
        // How far up the fluid reaches, for the reflections.
        int depth = 8;
        for (int i = 0; i < 8; ++i) {
          if (FluidAt(fluids, chunkX, chunkY, cx, cy + 1 + i).amount == 0) {
            depth = i;
            break;
          }
        }
        top.b = depth == 8 ? 255 : static_cast<std::uint8_t>(32 * depth);
        bottom.b = depth == 8 ? 255 : static_cast<std::uint8_t>(32 * depth + 31);
      }

      const float px = 8.0f * x;
      const float b = 128.0f - 8.0f * y;
      const std::array<sf::Color, 4> cellColours = {top, top, bottom, bottom};
      if (cell.fall) {
        bool surface = true;
        if (cy < 255 || hasAbove) {
          const FluidCellView above = FluidAt(fluids, chunkX, chunkY, cx, cy + 1);
          surface = above.amount == 0 && above.open;
        }
        if (surface && look.graphicsLevel >= 1) {
          const bool lava = cell.kind == 2;
          const double t = look.time * (lava ? 0.5 : 0.25);
          const double a = lava ? 2.0 : 1.0;
          auto wave = [&](int j) {
            return static_cast<float>(PerlinNoise((cx + 0.25 * j) * 0.25, t, 0.0) / 0.7 * a);
          };
          for (int k = 0; k < 4; ++k) {
            const float sx = px + 2.0f * k;
            batch.pushQuad({At(sx, 121.0f - 8.0f * y + wave(k), top), At(sx + 2, 121.0f - 8.0f * y + wave(k + 1), top),
                            At(sx + 2, b, bottom), At(sx, b, bottom)});
          }
        } else {
          batch.pushQuad(CellQuad(x, y, cellColours));
        }
        continue;
      }
      if (cell.full) {
        batch.pushQuad(CellQuad(x, y, cellColours));
        continue;
      }
      // A partial column: its top edge leans towards the neighbours it
      // flows into.
      const bool towardsLeft = left.open && cell.leftSide;
      const bool towardsRight = right.open && cell.rightSide;
      float hL = cell.amount;
      float hR = cell.amount;
      if (towardsLeft && towardsRight) {
        hL = left.amount;
        hR = right.amount;
      } else if (towardsLeft) {
        hL = left.amount;
        if (right.amount == 0 && right.open) hR = 0;
      } else if (towardsRight) {
        hR = right.amount;
        if (left.amount == 0 && left.open) hL = 0;
      }
      batch.pushQuad({At(px, b, bottom), At(px + 8, b, bottom), At(px + 8, b - hR, top), At(px, b - hL, top)});
    }
  }
  return true;
}

// ---- the renderer ----

namespace {

sf::Texture* CoreBlocksTexture() {
  if (gCore == nullptr || gCore->blockManager == nullptr) return nullptr;
  return TextureManager::getTexture(gCore->blockManager->index().spriteSheet);
}

}  // namespace

TileRendererBasic::TileRendererBasic() : TileRendererBasic(CoreBlocksTexture()) {}

TileRendererBasic::TileRendererBasic(sf::Texture* blocksTexture) : mBlocksTexture(blocksTexture) {
  TQ_CHECK(mBlocksTexture != nullptr);
}

TileRendererBasic::~TileRendererBasic() = default;

void TileRendererBasic::emptyGrids() {
  for (Array2D<QuadBatch>* grid : {&mForeground, &mMidground, &mBackground, &mFow, &mLighting, &mFluid}) {
    grid->resize(16, 16, QuadBatch());
  }
}

void TileRendererBasic::initialise() { emptyGrids(); }
void TileRendererBasic::clear() { emptyGrids(); }
void TileRendererBasic::reset() { emptyGrids(); }

void TileRendererBasic::update(double dt) {
  if (!mPaused) mTime += dt;
}

Array2D<QuadBatch>& TileRendererBasic::layerGrid(TileRenderLayer layer) {
  switch (layer) {
    case TileRenderLayer::Foreground: return mForeground;
    case TileRenderLayer::Midground: return mMidground;
    case TileRenderLayer::Background: return mBackground;
    case TileRenderLayer::Fluid: return mFluid;
    case TileRenderLayer::Fow: return mFow;
    case TileRenderLayer::Lighting: return mLighting;
    default: break;
  }
  TQ_CHECK(false) << "Invalid layer!";
  return mNoGrid;
}

const QuadBatch& TileRendererBasic::batch(TileRenderLayer layer, int x, int y) {
  return std::as_const(layerGrid(layer)).at(x, y);
}

void TileRendererBasic::updateTiles(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY, bool dirty,
                                    bool empty) {
  if (!dirty) return;
  const int gx = 16 * chunkX + subX - 16;
  const int gy = 16 * chunkY + subY - 16;
  for (TileRenderLayer layer :
       {TileRenderLayer::Foreground, TileRenderLayer::Midground, TileRenderLayer::Background}) {
    QuadBatch& batch = layerGrid(layer).at(gx, gy);
    if (batch.maxQuads == 0) {
      // A sub-chunk that never had tiles gets no buffers while empty.
      if (empty) return;
      PrepareBatch(batch, kBlockQuads, sf::VertexBuffer::Static);
    }
    batch.start();
    if (empty) {
      batch.dropVertices();
      continue;
    }
    TileRenderContexArrays context(batch, mBlocksTexture);
    for (int pass = 0; pass < 4; ++pass) buildSubChunkLayer(context, layer, chunk, chunkX, chunkY, subX, subY, pass);
    batch.upload();
  }
}

void TileRendererBasic::updateFog(const FowChunk* fog, int chunkX, int chunkY, int subX, int subY, bool dirty) {
  if (!dirty || fog == nullptr) return;
  QuadBatch& batch = mFow.at(16 * chunkX + subX - 16, 16 * chunkY + subY - 16);
  PrepareBatch(batch, kCellQuads, sf::VertexBuffer::Static);
  batch.start();
  FillFogQuads(batch, gCore != nullptr ? gCore->world : nullptr, *fog, chunkX, chunkY, subX, subY);
  batch.upload();
}

bool TileRendererBasic::updateLight(const LightChunk* lightChunk, const LightChunk* objectLight, int chunkX,
                                    int chunkY, int subX, int subY, bool empty) {
  TQ_CHECK(lightChunk != nullptr);
  if (lightChunk == nullptr) return true;
  QuadBatch& batch = mLighting.at(16 * chunkX + subX - 16, 16 * chunkY + subY - 16);
  PrepareBatch(batch, kCellQuads, sf::VertexBuffer::Static);
  batch.start();
  if (empty) {
    batch.dropVertices();
    return true;
  }
  FillLightQuads(batch, gCore != nullptr ? gCore->world : nullptr, *lightChunk, objectLight, chunkX, chunkY, subX,
                 subY);
  batch.upload();
  return true;
}

void TileRendererBasic::updateFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY, bool changed) {
  const GraphicsSettings* settings = gCore != nullptr ? &gCore->graphicsSettings : nullptr;
  const int level = settings != nullptr ? settings->graphicsLevel : 0;
  // Waves move every frame from graphics level 1 on.
  if (!changed && level < 1) return;

  const FluidView* fluids = mFluidView;
  std::optional<FluidManagerView> coreView;
  if (fluids == nullptr) {
    if (gCore == nullptr || gCore->fluidManager == nullptr) return;
    coreView.emplace(*gCore->fluidManager);
    fluids = &*coreView;
  }
  FluidLook look;
  look.time = mTime;
  look.graphicsLevel = level;
  if (settings != nullptr) {
    look.legacyRenderer = settings->legacyRenderer;
    look.reflections = settings->reflections && settings->resolutionScale == 1 && !settings->resolutionRestricted;
  }

  QuadBatch& batch = mFluid.at(16 * chunkX + subX - 16, 16 * chunkY + subY - 16);
  PrepareBatch(batch, kFluidQuads, sf::VertexBuffer::Stream);
  batch.start();
  if (FillFluidQuads(batch, *fluids, chunkX, chunkY, subX, subY, look)) batch.upload();
  // The changed mark of the fluid sub-chunk is ours to clear.
  if (fluid != nullptr) {
    if (FluidSubChunkData* data = fluid->getSubChunk(subX, subY)) data->needsRedraw = false;
  }
}

bool TileRendererBasic::bindLayerShader(RenderContext& context, TileRenderLayer layer) {
  if (gCore == nullptr) return false;
  if (IsBlockLayer(layer)) {
    Shader* shader = gCore->defaultTexturedShader;
    if (shader == nullptr) return false;
    context.bindShader(*shader);
    static_cast<Shaders::default_textured*>(shader)->setTexture(sf::Shader::CurrentTexture);
    return true;
  }
  Shader* shader = gCore->defaultUntexturedShader;
  if (shader == nullptr) return false;
  context.bindShader(*shader);
  return true;
}

void TileRendererBasic::draw(RenderContext& context, TileRenderLayer layer, unsigned flags) {
  TQ_CHECK(context.getViewMode() == ViewMode::Camera);
  if (layer == TileRenderLayer::FluidDecorations) return;
  const Array2D<QuadBatch>& grid = layerGrid(layer);
  if (&grid == &mNoGrid) return;
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;

  const bool bound = bindLayerShader(context, layer);
  const bool fluid = layer == TileRenderLayer::Fluid;
  if (fluid) {
    mFluidBoundsKnown = true;
    mFluidBounds = sf::FloatRect();
  }
  // Only the centre chunk has tiles.
  const SubChunkSpan span = CentreSubChunksInView(mViewRect);
  for (int subY = span.bottom; subY <= span.top; ++subY) {
    for (int subX = span.left; subX <= span.right; ++subX) {
      const QuadBatch& b = grid.at(subX, subY);
      if (b.maxQuads == 0 || b.quadCount <= 0 || b.vertexCount() == 0) continue;
      sf::RenderStates states;
      if (IsBlockLayer(layer)) states.texture = mBlocksTexture;
      const sf::Vector2f corner = camera->worldToView({256.0 + 16.0 * subX, 272.0 + 16.0 * subY});
      // A sub-chunk is 16 view units a side; surface waves reach a little
      // over its top, so a block more on every side.
      if (fluid) mFluidBounds = UnionScreenRect(mFluidBounds, sf::FloatRect(corner.x - 1.0f, corner.y - 1.0f, 18.0f, 18.0f));
      states.transform.translate(corner).scale(0.125f, 0.125f);
      states.blendMode = (flags & kDrawErase) != 0 ? BlendErase : sf::BlendAlpha;
      if ((flags & kDrawNoGeometry) == 0) {
        context.drawVertexBuffer(*b.buffer, static_cast<std::size_t>(b.quadCount) * 4, states);
      }
    }
  }
  if (bound) context.unbindShader();
}

}  // namespace tq
