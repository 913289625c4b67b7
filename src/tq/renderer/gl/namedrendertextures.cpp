#include "tq/renderer/gl/namedrendertextures.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>

#include "tq/common/log.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/texturemanager.h"

namespace tq {

NamedRenderTextures::~NamedRenderTextures() {
  for (RenderTextureFBO* fbo : mTextures) delete fbo;
}

sf::RenderTexture* NamedRenderTextures::create(TextureManager* textures, const std::string& name, unsigned width,
                                               unsigned height) {
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  RenderTextureFBO* fbo = nullptr;
  if (textures != nullptr) {
    fbo = textures->createRenderTexture(name, w, h);
  } else {
    fbo = new RenderTextureFBO(name, w, h);
    if (!fbo->create()) {
      TQ_LOG(WARN) << "Couldn't create render texture of size: " << w << "x" << h;
      delete fbo;
      fbo = nullptr;
    }
  }
  if (fbo == nullptr) return nullptr;
  mTextures.push_back(fbo);
  return &fbo->getRenderTexture();
}

bool NamedRenderTextures::release(TextureManager* textures, sf::RenderTexture* texture) {
  const auto found = std::find_if(mTextures.begin(), mTextures.end(), [texture](const RenderTextureFBO* fbo) {
    return fbo->renderTexture.get() == texture;
  });
  if (texture == nullptr || found == mTextures.end()) return false;
  RenderTextureFBO* fbo = *found;
  mTextures.erase(found);
  if (textures != nullptr) {
    textures->destroyRenderTexture(fbo);
  } else {
    delete fbo;
  }
  return true;
}

}  // namespace tq
