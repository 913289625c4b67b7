#pragma once
// A texture manager whose render textures are records without GPU textures,
// with a budget of how many can still be made and a chosen driver limit, for
// headless tests of the pool and the atlas.

#include <string>
#include <vector>

#include "tq/common/log.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/texturemanager.h"

namespace tq::test {

class FakeTextureManager : public TextureManager {
 public:
  using TextureManager::TextureManager;
  ~FakeTextureManager() override { releaseAll(); }

  RenderTextureFBO* createRenderTexture(const std::string& name, int width, int height) override {
    if (budget <= 0) {
      TQ_LOG(WARN) << "Couldn't create render texture of size: " << width << "x" << height;
      return nullptr;
    }
    --budget;
    created.push_back(name);
    return new RenderTextureFBO(name, width, height);
  }
  void destroyRenderTexture(RenderTextureFBO* rt) override {
    ++destroyed;
    TextureManager::destroyRenderTexture(rt);
  }

  int budget = 1 << 20;
  unsigned driverLimit = 8192;
  int destroyed = 0;
  std::vector<std::string> created;

 protected:
  unsigned driverMaximumSize() const override { return driverLimit; }
  OpenGLMemoryInfo queryMemory() const override { return OpenGLMemoryInfo(); }
};

}  // namespace tq::test
