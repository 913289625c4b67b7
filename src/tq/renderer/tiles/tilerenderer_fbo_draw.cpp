// Composing the image tile renderer's cached pictures into the frame, and
// writing them out for frame dumps.
#include <algorithm>
#include <filesystem>
#include <utility>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "tq/common/log.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/tiles/tilerenderer_fbo.h"

namespace tq {

void TileRendererFBO::draw(RenderContext& context, TileRenderLayer layer, unsigned flags) {
  TQ_CHECK(context.getViewMode() == ViewMode::Camera);
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;
  SubTextureGrid& ids = layerGrid(layer);
  const float zoom = camera->getZoom();
  const SubChunkSpan range = CentreSubChunksInView(mViewRect);
  const sf::Color colour = (flags & kDrawNoGeometry) != 0 ? sf::Color(255, 255, 255, 75) : sf::Color::White;
  sf::RenderStates states((flags & kDrawErase) != 0 ? BlendErase : sf::BlendAlpha);

  static bool expiredWarned = false;
  static bool mismatchWarned = false;
  const std::size_t bigTextures = mTextures->group(static_cast<int>(layer)).size();
  for (std::size_t big = 0; big < bigTextures; ++big) {
    mQuadBatch.clear();
    const sf::Texture* texture = nullptr;
    for (int sy = range.bottom; sy <= range.top; ++sy) {
      // Quads of a row share their edges exactly.
      bool previousDrawn = false;
      float previousRight = 0.0f;
      for (int sx = range.left; sx <= range.right; ++sx) {
        const bool follows = previousDrawn;
        previousDrawn = false;
        SubRenderTextureID& entry = ids.cell(sx, sy);
        if (entry == 0) continue;
        const SubRenderTexture* image = lookUp(entry);
        if (image == nullptr) {
          if (!expiredWarned) {
            TQ_LOG(WARN) << "Render cache expired! id: " << entry << ", type: " << static_cast<int>(layer) << " at "
                         << sx << "," << sy;
          }
          expiredWarned = true;
          entry = 0;
          continue;
        }
        if (image->bigIndex != static_cast<int>(big) || image->texture == nullptr ||
            !image->texture->renderTexture) {
          continue;
        }
        const sf::Texture* imageTexture = &image->texture->renderTexture->getTexture();
        if (texture == nullptr) {
          texture = imageTexture;
        } else if (imageTexture != texture) {
          if (!mismatchWarned) {
            mismatchWarned = true;
            TQ_LOG(WARN) << "Renderer:: texture != nullptr && srtTexture != texture";
            return;
          }
          texture = imageTexture;
        }

        // The picture's area reaches a pad past the sub-chunk's top-left,
        // which lines up with the vertex renderer's tiles.
        const float pad = static_cast<float>(image->padding) / 8.0f;
        const sf::Vector2f corner = camera->worldToView({256.0 + 16.0 * sx, 272.0 + 16.0 * sy});
        const float left = follows ? previousRight : corner.x - pad;
        const float top = corner.y - pad;
        const float w = static_cast<float>(image->rect.width);
        const float h = static_cast<float>(image->rect.height);
        const float x = static_cast<float>(image->rect.left);
        const float y = static_cast<float>(image->rect.top);
        // Overlap the neighbours by 2 % and keep a quarter screen pixel
        // inside the picture, so no seams show.
        const float ex = 0.02f * w / 8.0f;
        const float ey = 0.02f * h / 8.0f;
        const float tx = 0.02f * w - 0.25f / zoom;
        const float ty = 0.02f * h - 0.25f / zoom;
        const float right = left + w / 8.0f;
        const float bottom = top + h / 8.0f;
        mQuadBatch.emplace_back(sf::Vector2f(left - ex, top - ey), colour, sf::Vector2f(x - tx, y - ty));
        mQuadBatch.emplace_back(sf::Vector2f(left - ex, bottom + ey), colour, sf::Vector2f(x - tx, y + h + ty));
        mQuadBatch.emplace_back(sf::Vector2f(right + ex, bottom + ey), colour,
                                sf::Vector2f(x + w + tx, y + h + ty));
        mQuadBatch.emplace_back(sf::Vector2f(right + ex, top - ey), colour, sf::Vector2f(x + w + tx, y - ty));
        previousDrawn = true;
        previousRight = right - 2.0f * pad;
      }
    }
    if (texture != nullptr && !mQuadBatch.empty()) {
      states.texture = texture;
      context.drawVertices(mQuadBatch.data(), mQuadBatch.size(), sf::Quads, states);
    }
  }
}

void TileRendererFBO::dump(const std::string& folder) {
  static const std::pair<const char*, TileRenderLayer> kLayers[] = {
      {"bg", TileRenderLayer::Background}, {"mg", TileRenderLayer::Midground},
      {"fg", TileRenderLayer::Foreground}, {"fluid", TileRenderLayer::Fluid},
      {"light", TileRenderLayer::Lighting}, {"fow", TileRenderLayer::Fow}};
  for (const auto& [name, layer] : kLayers) {
    const std::vector<SubRenderTextureID>& ids = grid(layer).ids;
    const auto first = std::find_if(ids.begin(), ids.end(), [](SubRenderTextureID id) { return id != 0; });
    if (first == ids.end()) continue;
    const SubRenderTexture* image = lookUp(*first);
    if (image == nullptr || image->texture == nullptr || !image->texture->renderTexture) continue;
    sf::RenderTexture& big = *image->texture->renderTexture;
    big.display();
    const sf::Image picture = big.getTexture().copyToImage();
    const sf::Vector2u size = picture.getSize();
    TQ_LOG(DEBUG) << "Image size: " << static_cast<std::uint64_t>(size.x) * size.y * 4 / 1024 << "kb";
    const std::filesystem::path path = std::filesystem::path(folder) / (std::string("rendertexture") + name + ".png");
    if (!picture.saveToFile(path.string())) TQ_LOG(WARN) << "Couldn't save file!";
  }
}

}  // namespace tq
