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

namespace {

// How far inside a picture's edges its texture coordinates stay, in texels:
// far above the rounding of interpolated coordinates, far below what shows.
// A pixel on a quad's edge then reads its own picture's texel, never the pad,
// the atlas border or the next cell.
constexpr float kTexelInset = 1.0f / 64.0f;

// One textured quad from view (x0, y0) to (x1, y1) showing texels (u0, v0) to
// (u1, v1).
void PushQuad(std::vector<sf::Vertex>& out, sf::Color colour, float x0, float y0, float x1, float y1, float u0,
              float v0, float u1, float v1) {
  out.emplace_back(sf::Vector2f(x0, y0), colour, sf::Vector2f(u0, v0));
  out.emplace_back(sf::Vector2f(x0, y1), colour, sf::Vector2f(u0, v1));
  out.emplace_back(sf::Vector2f(x1, y1), colour, sf::Vector2f(u1, v1));
  out.emplace_back(sf::Vector2f(x1, y0), colour, sf::Vector2f(u1, v0));
}

}  // namespace

void TileRendererFBO::draw(RenderContext& context, TileRenderLayer layer, unsigned flags) {
  TQ_CHECK(context.getViewMode() == ViewMode::Camera);
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;
  SubTextureGrid& ids = layerGrid(layer);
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
      for (int sx = range.left; sx <= range.right; ++sx) {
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

        // The sub-chunk's own area, from its corners: a neighbour computes
        // the corners they share from the same world point, so the two quads
        // meet on exactly the same edge and every pixel there is drawn by
        // one of them, once. Overlapping, a half-transparent layer (fog)
        // showed a dark line where both drew; apart, a line showed neither.
        const sf::Vector2f topLeft = camera->worldToView({256.0 + 16.0 * sx, 272.0 + 16.0 * sy});
        const sf::Vector2f bottomRight = camera->worldToView({272.0 + 16.0 * sx, 256.0 + 16.0 * sy});
        const float left = topLeft.x;
        const float top = topLeft.y;
        const float right = bottomRight.x;
        const float bottom = bottomRight.y;
        const float padTexels = static_cast<float>(image->padding);
        const float u0 = static_cast<float>(image->rect.left);
        const float v0 = static_cast<float>(image->rect.top);
        const float u1 = u0 + static_cast<float>(image->rect.width);
        const float v1 = v0 + static_cast<float>(image->rect.height);
        const float ownU0 = u0 + padTexels;
        const float ownV0 = v0 + padTexels;
        const float ownU1 = u1 - padTexels;
        const float ownV1 = v1 - padTexels;
        const float in = kTexelInset;
        PushQuad(mQuadBatch, colour, left, top, right, bottom, ownU0 + in, ownV0 + in, ownU1 - in, ownV1 - in);
        if (image->padding > 0) {
          // The pads hold what the sub-chunk's blocks paint past it (edges
          // and decorations): four strips round its area, over the pictures
          // drawn before this one and under those drawn after it.
          const float pad = padTexels / 8.0f;
          const float outLeft = left - pad;
          const float outTop = top - pad;
          const float outRight = right + pad;
          const float outBottom = bottom + pad;
          PushQuad(mQuadBatch, colour, outLeft, outTop, outRight, top, u0 + in, v0 + in, u1 - in, ownV0);
          PushQuad(mQuadBatch, colour, outLeft, bottom, outRight, outBottom, u0 + in, ownV1, u1 - in, v1 - in);
          PushQuad(mQuadBatch, colour, outLeft, top, left, bottom, u0 + in, ownV0 + in, ownU0, ownV1 - in);
          PushQuad(mQuadBatch, colour, right, top, outRight, bottom, ownU1, ownV0 + in, u1 - in, ownV1 - in);
        }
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
