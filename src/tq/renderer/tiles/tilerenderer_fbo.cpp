#include "tq/renderer/tiles/tilerenderer_fbo.h"

#include <algorithm>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "tq/common/log.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/tileselection.h"
#include "tq/system/fluids/fluidview.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

// ---- grids ----

void SubTextureGrid::reset(int w, int h) {
  width = w;
  height = h;
  ids.assign(static_cast<std::size_t>(std::max(w, 0) * std::max(h, 0)), 0);
}

void SubTextureGrid::forgetAll() { std::fill(ids.begin(), ids.end(), 0); }

SubRenderTextureID& SubTextureGrid::cell(int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    mOutside = 0;
    return mOutside;
  }
  return ids[static_cast<std::size_t>(y * width + x)];
}

bool SubTextureGrid::contains(int chunkX, int chunkY, int subX, int subY) const {
  const int x = chunkX * 16 + subX - 16;
  const int y = chunkY * 16 + subY - 16;
  return x >= 0 && y >= 0 && x < width && y < height;
}

SubRenderTextureID& SubTextureGrid::at(int chunkX, int chunkY, int subX, int subY) {
  return cell(chunkX * 16 + subX - 16, chunkY * 16 + subY - 16);
}

// ---- shared parts of painting ----

namespace {

const sf::Texture* CoreBlocksTexture() {
  if (gCore == nullptr || gCore->blockManager == nullptr) return nullptr;
  return TextureManager::getTexture(gCore->blockManager->index().spriteSheet);
}

TextureManager& CoreTextures() {
  TQ_CHECK(gCore != nullptr && gCore->textureManager != nullptr);
  return *gCore->textureManager;
}

RenderTextureManager& CoreRenderTextures() {
  TQ_CHECK(gCore != nullptr && gCore->renderTextureManager != nullptr);
  return *gCore->renderTextureManager;
}

}  // namespace

TileRendererFBO::TileRendererFBO() : TileRendererFBO(CoreTextures(), CoreRenderTextures(), CoreBlocksTexture()) {}

SubTextureGrid& TileRendererFBO::layerGrid(TileRenderLayer layer) {
  switch (layer) {
    case TileRenderLayer::Foreground: return mForeground;
    case TileRenderLayer::Midground: return mMidground;
    case TileRenderLayer::Background: return mBackground;
    case TileRenderLayer::Fluid: return mFluid;
    case TileRenderLayer::FluidDecorations: return mFluidDecorations;
    case TileRenderLayer::Fow: return mFow;
    case TileRenderLayer::Lighting: return mLighting;
  }
  TQ_CHECK(false) << "Invalid layer!";
  return mForeground;
}

const SubTextureGrid& TileRendererFBO::grid(TileRenderLayer layer) const {
  return const_cast<TileRendererFBO*>(this)->layerGrid(layer);
}

SubRenderTexture* TileRendererFBO::lookUp(SubRenderTextureID id) const {
  if (id == 0) return nullptr;
  SubRenderTexture* image = mTextures->findSubRenderTexture(id);
  // Ageing counts frames since a picture was last used.
  if (image != nullptr) image->age = 0;
  return image;
}

SubRenderTexture* TileRendererFBO::acquireImage(SubRenderTextureID& entry, TileRenderLayer layer) {
  if (entry == 0) entry = mTextures->createSubRenderTexture(static_cast<int>(layer));
  SubRenderTexture* image = lookUp(entry);
  if (image == nullptr) entry = 0;
  return image;
}

std::array<sf::Vertex, 4> SubTextureClearQuad(const SubRenderTexture& image) {
  const float b = static_cast<float>(image.border);
  const float x = static_cast<float>(image.rect.left);
  const float y = static_cast<float>(image.rect.top);
  const float w = static_cast<float>(image.rect.width);
  const float h = static_cast<float>(image.rect.height);
  const sf::Color clear = sf::Color::Transparent;
  return {sf::Vertex({x - b, y + h + b}, clear), sf::Vertex({x + w + b, y + h + b}, clear),
          sf::Vertex({x + w + b, y - b}, clear), sf::Vertex({x - b, y - b}, clear)};
}

sf::Vector2f SubTextureImageOrigin(const SubRenderTexture& image) {
  return sf::Vector2f(static_cast<float>(image.rect.left + image.padding),
                      static_cast<float>(image.rect.top + image.padding));
}

void TileRendererFBO::beginImage(RenderContext& context, const SubRenderTexture& image) {
  const SubRenderTexture* srt = &image;
  TQ_CHECK(srt->texture != nullptr);
  context.bindFBO(image.texture);
  context.pushView(ViewMode::Default);
  const std::array<sf::Vertex, 4> quad = SubTextureClearQuad(image);
  context.drawVertices(quad.data(), quad.size(), sf::Quads, sf::RenderStates(sf::BlendNone));
}

const World* TileRendererFBO::world() const { return gCore != nullptr ? gCore->world : nullptr; }

const FluidView* TileRendererFBO::fluids() const {
  if (mFluidView != nullptr) return mFluidView;
  if (gCore == nullptr || gCore->fluidManager == nullptr) return nullptr;
  if (mCoreFluidsOf != gCore->fluidManager) {
    mCoreFluids = std::make_unique<FluidManagerView>(*gCore->fluidManager);
    mCoreFluidsOf = gCore->fluidManager;
  }
  return mCoreFluids.get();
}

// ---- the renderer ----

namespace {

constexpr TileRenderLayer kBlockLayers[] = {TileRenderLayer::Foreground, TileRenderLayer::Midground,
                                            TileRenderLayer::Background};

// The order in which groups are reserved.
constexpr TileRenderLayer kGroupOrder[] = {
    TileRenderLayer::Foreground, TileRenderLayer::Midground, TileRenderLayer::Background, TileRenderLayer::Fow,
    TileRenderLayer::Fluid,      TileRenderLayer::FluidDecorations, TileRenderLayer::Lighting};

// The silhouettes of one block layer's cells, for the tile passes to keep
// edges off other blocks. Overlays show their base block's shape.
void WalkMaskCells(TileRenderContextFBO& ctx, const WorldChunk& chunk, TileRenderLayer layer, int chunkX,
                   int chunkY, int subX, int subY) {
  const TileSelector selector = TileSelector::FromCore();
  const BlockManager& blocks = *gCore->blockManager;
  const BlockSpriteManager& sprites = *gCore->blockSprites;
  const bool foreground = layer != TileRenderLayer::Background;
  const Block* cells = foreground ? chunk.foreground : chunk.background;
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      const int cx = 16 * subX + x;
      const int cy = 16 * subY + y;
      const Block& cell = cells[cy * kChunkCells + cx];
      if (cell.type == 0) continue;
      const BlockInfo& info = foreground ? blocks.getBlockInfo(cell.type) : blocks.getWallInfo(cell.type);
      if (layer == TileRenderLayer::Foreground && info.renderLayer == RENDER_LAYER_BACKGROUND) continue;
      if (layer == TileRenderLayer::Midground && info.renderLayer == RENDER_LAYER_FOREGROUND) continue;
      const std::uint16_t id = info.isOverlay && info.baseBlock != 0 ? info.baseBlock : cell.type;
      const BlockSprite& sprite = foreground ? sprites.blockSprite(id) : sprites.wallSprite(id);
      selector.buildCellTiles(ctx, sprite.type, id, info, 0, true, 256 * chunkX + cx, 256 * chunkY + cy, x, y,
                              8.0f + 8.0f * static_cast<float>(x), 128.0f - 8.0f * static_cast<float>(y), cell,
                              foreground);
    }
  }
}

}  // namespace

TileRendererFBO::TileRendererFBO(TextureManager& textures, RenderTextureManager& renderTextures,
                                 const sf::Texture* blocksTexture)
    : mTextures(&textures), mRenderTextures(&renderTextures) {
  mTileShader = std::make_unique<Shaders::render_tile>();
  mTileShader->load();
  mMaskShader = std::make_unique<Shaders::render_mask>();
  mMaskShader->load();
  mBlocksTexture = blocksTexture;
  TQ_CHECK(mBlocksTexture != nullptr);
  for (std::vector<sf::Vertex>& vertices : mFluidVertices) vertices.resize(kFluidVertices);
}

TileRendererFBO::~TileRendererFBO() {
  beginFluid();
  mTextures->releaseAll();
}

void TileRendererFBO::initialise() {
  clear();
  const World* w = world();
  TQ_LOG(INFO) << "[TileRendererFBO] initialise (world=" << (w != nullptr ? "valid)" : "null)");
  if (w == nullptr) return;
  mTextures->releaseAll();
  const int width = std::max(w->chunksWide() - 2, 0) * 16;
  const int height = std::max(w->chunksHigh() - 2, 0) * 16;
  mQuadBatch.reserve(static_cast<std::size_t>(4 * width * height));
  for (TileRenderLayer layer : kGroupOrder) layerGrid(layer).reset(width, height);
  for (TileRenderLayer layer : kGroupOrder) {
    const int group = static_cast<int>(layer);
    mTextures->allocateGroup(group, kReservedCells[group]);
  }
}

void TileRendererFBO::clear() {
  TQ_LOG(INFO) << "[TileRendererFBO] clear";
  for (TileRenderLayer layer : kGroupOrder) layerGrid(layer).forgetAll();
  mTextures->clearSubRenderTextures();
}

void TileRendererFBO::reset() { initialise(); }

void TileRendererFBO::update(double dt) {
  if (!mPaused) mTime += dt;
  // The atlas ages its cells on wall time, paused or not.
  mCacheTickTimer += dt;
  if (mCacheTickTimer > 0.25) {
    mCacheTickTimer = 0.0;
    mTextures->ageSubRenderTextures();
  }
}

void TileRendererFBO::updateTiles(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY, bool dirty,
                                  bool empty) {
  // Only the centre chunk has pictures.
  if (!mForeground.contains(chunkX, chunkY, subX, subY)) return;
  SubRenderTextureID& entry = mForeground.at(chunkX, chunkY, subX, subY);
  if (dirty) {
    // An empty sub-chunk never takes a cell; one that had a picture is
    // painted again so that its old picture goes.
    if (entry == 0 && empty) return;
    paintBlockLayers(chunk, chunkX, chunkY, subX, subY);
    return;
  }
  if (entry == 0) return;
  if (lookUp(entry) != nullptr) return;
  for (TileRenderLayer layer : kBlockLayers) layerGrid(layer).at(chunkX, chunkY, subX, subY) = 0;
  paintBlockLayers(chunk, chunkX, chunkY, subX, subY);
}

void TileRendererFBO::paintBlockLayers(const WorldChunk* chunk, int chunkX, int chunkY, int subX, int subY) {
  for (TileRenderLayer layer : kBlockLayers) paintBlockLayer(chunk, layer, chunkX, chunkY, subX, subY);
}

void TileRendererFBO::paintBlockLayer(const WorldChunk* chunk, TileRenderLayer layer, int chunkX, int chunkY,
                                      int subX, int subY) {
  SubRenderTextureID& entry = layerGrid(layer).at(chunkX, chunkY, subX, subY);
  if (entry == 0) entry = mTextures->createSubRenderTexture(static_cast<int>(layer));
  SubRenderTexture* image = lookUp(entry);
  if (image == nullptr) {
    if (entry == 0) {
      static bool warned = false;
      if (!warned) TQ_LOG(WARN) << "Couldn't get SubRenderTexture";
      warned = true;
    } else {
      static bool warned = false;
      if (!warned) TQ_LOG(WARN) << "SubRenderTexture id is valid but pointer is null!";
      warned = true;
    }
    entry = 0;
    return;
  }
  RenderContext& context = requireRenderContext();
  TQ_CHECK(chunk != nullptr);
  if (chunk == nullptr) return;

  // Silhouettes of the layer's cells into the tile mask.
  RenderTextureHandle maskHandle = mRenderTextures->acquireTexture(RTU_TILE_MASK);
  RenderTextureFBO* mask = maskHandle.get();
  context.bindFBO(mask);
  context.clear(sf::Color::Transparent);
  context.pushView(ViewMode::Default);
  {
    TileRenderContextFBO maskPass(true, &context, nullptr, mBlocksTexture, mMaskShader.get(), mTileShader.get());
    WalkMaskCells(maskPass, *chunk, layer, chunkX, chunkY, subX, subY);
  }
  context.display();
  context.popView();
  context.unbindFBO();

  beginImage(context, *image);
  {
    const sf::Vector2f origin = SubTextureImageOrigin(*image);
    TileRenderContextFBO tiles(false, &context, &mask->getRenderTexture().getTexture(), mBlocksTexture,
                               mMaskShader.get(), mTileShader.get());
    tiles.setOffset(origin);
    mTileShader->setSubTexOffset(origin.x, origin.y);
    for (int pass = 0; pass < 4; ++pass) buildSubChunkLayer(tiles, layer, chunk, chunkX, chunkY, subX, subY, pass);
  }
  context.popView();
  context.unbindFBO();
  mRenderTextures->returnTexture(maskHandle);
}

void TileRendererFBO::updateFog(const FowChunk* fog, int chunkX, int chunkY, int subX, int subY, bool dirty) {
  if (fog == nullptr) return;
  // Only the centre chunk has pictures.
  if (!mForeground.contains(chunkX, chunkY, subX, subY)) return;
  SubRenderTextureID& entry = mFow.at(chunkX, chunkY, subX, subY);
  if (!dirty) {
    if (entry == 0 || lookUp(entry) != nullptr) return;
    entry = 0;
  }
  renderFog(*fog, chunkX, chunkY, subX, subY);
}

void TileRendererFBO::updateFluid(FluidChunk* fluid, int chunkX, int chunkY, int subX, int subY, bool changed) {
  // Only the centre chunk has pictures.
  if (!mForeground.contains(chunkX, chunkY, subX, subY)) return;
  const bool low = gCore == nullptr || gCore->graphicsSettings.graphicsLevel <= 0;
  if (changed && low) {
    queueFluid(fluid, chunkX, chunkY, subX, subY);
    return;
  }
  bool paint = false;
  SubRenderTextureID& fluidEntry = mFluid.at(chunkX, chunkY, subX, subY);
  if (fluidEntry != 0 && lookUp(fluidEntry) == nullptr) {
    fluidEntry = 0;
    paint = true;
  }
  SubRenderTextureID& decorationEntry = mFluidDecorations.at(chunkX, chunkY, subX, subY);
  if (decorationEntry != 0 && lookUp(decorationEntry) == nullptr) {
    decorationEntry = 0;
    queueFluid(fluid, chunkX, chunkY, subX, subY);
    return;
  }
  if (paint || !low) queueFluid(fluid, chunkX, chunkY, subX, subY);
}

bool TileRendererFBO::updateLight(const LightChunk* lightChunk, const LightChunk* objectLight, int chunkX, int chunkY,
                                  int subX, int subY, bool unlit) {
  TQ_CHECK(lightChunk != nullptr);
  if (lightChunk == nullptr) return true;
  // Only the centre chunk has pictures.
  if (!mForeground.contains(chunkX, chunkY, subX, subY)) return true;
  SubRenderTextureID& entry = mLighting.at(chunkX, chunkY, subX, subY);
  if (entry != 0 && lookUp(entry) == nullptr) entry = 0;
  if (unlit) {
    // A dark, empty sub-chunk needs no picture: its cell goes back.
    if (entry != 0) mTextures->destroySubRenderTexture(entry);
    entry = 0;
    return true;
  }
  renderLight(*lightChunk, objectLight, chunkX, chunkY, subX, subY);
  return true;
}

// ---- painting context ----

TileRenderContextFBO::TileRenderContextFBO(bool maskPass, RenderContext* context, const sf::Texture* mask,
                                           const sf::Texture* blocksTexture, Shaders::render_mask* maskShader,
                                           Shaders::render_tile* tileShader)
    : mMaskPass(maskPass),
      mContext(context),
      mMask(mask),
      mBlocksTexture(blocksTexture),
      mMaskShader(maskShader),
      mTileShader(tileShader) {
  if (mMaskPass) {
    mContext->bindShader(*mMaskShader);
    mMaskShader->setTexture();
    mMaskShader->setMaskColour(mMaskColour[0], mMaskColour[1], mMaskColour[2], mMaskColour[3]);
    mMaskShader->setBlend(1.0f);
    return;
  }
  TQ_CHECK(mMask != nullptr);
  mContext->bindShader(*mTileShader);
  mTileShader->setTexture();
  if (mMask != nullptr) mTileShader->setMask(mMask);
  mTileShader->setHeight(static_cast<float>(mContext->getTargetSize().y));
  mTileShader->setSubTexOffset(0.0f, 0.0f);
  mTileShader->setSlopeHack(mSlopeHack);
  mTileShader->setUseMask(mUseMask);
  mTileShader->setMaskColour(mMaskColour[0], mMaskColour[1], mMaskColour[2], mMaskColour[3]);
  mTileShader->setColourShift(mColourShift[0], mColourShift[1], mColourShift[2], mColourShift[3]);
  // The program keeps the last painter's hue shift; start from the one this
  // context assumes.
  mTileShader->setHueShift(mHueShift.x, mHueShift.y);
}

TileRenderContextFBO::~TileRenderContextFBO() { mContext->unbindShader(); }

void TileRenderContextFBO::addTile(const TileRenderData& tile) {
  if (mMaskPass) {
    if (tile.maskColour != mMaskColour) {
      mMaskColour = tile.maskColour;
      mMaskShader->setMaskColour(mMaskColour[0], mMaskColour[1], mMaskColour[2], mMaskColour[3]);
      mMaskShader->setBlend(1.0f);
    }
  } else {
    if (tile.useMask != mUseMask) {
      mUseMask = tile.useMask;
      mTileShader->setUseMask(mUseMask);
    }
    if (tile.maskColour != mMaskColour) {
      mMaskColour = tile.maskColour;
      mTileShader->setMaskColour(mMaskColour[0], mMaskColour[1], mMaskColour[2], mMaskColour[3]);
    }
    if (tile.colourShift != mColourShift) {
      mColourShift = tile.colourShift;
      mTileShader->setColourShift(mColourShift[0], mColourShift[1], mColourShift[2], mColourShift[3]);
    }
    if (tile.hueShift != mHueShift) {
      mHueShift = tile.hueShift;
      mTileShader->setHueShift(mHueShift.x, mHueShift.y);
    }
    if (tile.slopeHack != mSlopeHack) {
      mSlopeHack = tile.slopeHack;
      mTileShader->setSlopeHack(mSlopeHack);
    }
  }

  sf::IntRect rect = tile.textureRect;
  if (tile.flipX) {
    rect.left += rect.width;
    rect.width = -rect.width;
  }
  if (tile.flipY) {
    rect.top += rect.height;
    rect.height = -rect.height;
  }
  sf::Sprite sprite(*mBlocksTexture, rect);
  sprite.setOrigin(tile.origin);
  sprite.setPosition(tile.position + mOffset);
  sprite.setColor(tile.colour);
  mContext->drawWithBoundShader(sprite, sf::RenderStates::Default);
}

}  // namespace tq
