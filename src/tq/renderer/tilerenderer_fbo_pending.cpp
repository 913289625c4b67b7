// Parts of the image tile renderer still being written.
#include "tq/renderer/shaders.h"
#include "tq/system/fluidview.h"
#include "tq/renderer/tilerenderer_fbo.h"

namespace tq {

// ---- renderer ----

TileRendererFBO::TileRendererFBO(TextureManager& textures, RenderTextureManager& renderTextures,
                                 const sf::Texture* blocksTexture)
    : mBlocksTexture(blocksTexture), mTextures(&textures), mRenderTextures(&renderTextures) {}
TileRendererFBO::~TileRendererFBO() = default;
void TileRendererFBO::initialise() {}
void TileRendererFBO::clear() {}
void TileRendererFBO::reset() {}
void TileRendererFBO::draw(RenderContext&, TileRenderLayer, unsigned) {}
void TileRendererFBO::update(double) {}
void TileRendererFBO::updateTiles(const WorldChunk*, int, int, int, int, bool, bool) {}
void TileRendererFBO::updateFog(const FowChunk*, int, int, int, int, bool) {}
void TileRendererFBO::updateFluid(FluidChunk*, int, int, int, int, bool) {}
bool TileRendererFBO::updateLight(const LightChunk*, const LightChunk*, int, int, int, int, bool) { return true; }
void TileRendererFBO::dump(const std::string&) {}
TileRenderContextFBO::TileRenderContextFBO(bool maskPass, RenderContext* context, const sf::Texture* mask,
                                           const sf::Texture* blocksTexture, Shaders::render_mask* maskShader,
                                           Shaders::render_tile* tileShader)
    : mMaskPass(maskPass),
      mContext(context),
      mMask(mask),
      mBlocksTexture(blocksTexture),
      mMaskShader(maskShader),
      mTileShader(tileShader) {}
TileRenderContextFBO::~TileRenderContextFBO() = default;
void TileRenderContextFBO::addTile(const TileRenderData&) {}

}  // namespace tq
