#pragma once
// Render textures with a name and a fixed use that live until they are
// released (the scene layers), as the window set-up asks for them: made by
// name and size, handed out as plain SFML render textures and given back by
// pointer. They are made through the texture manager when there is one (it
// is made after the window), else directly.

#include <cstddef>
#include <string>
#include <vector>

namespace sf {
class RenderTexture;
}

namespace tq {

class TextureManager;
struct RenderTextureFBO;

class NamedRenderTextures {
 public:
  NamedRenderTextures() = default;
  // Deletes whatever was not released.
  ~NamedRenderTextures();
  NamedRenderTextures(const NamedRenderTextures&) = delete;
  NamedRenderTextures& operator=(const NamedRenderTextures&) = delete;

  // A new render texture, or null (with a warning) when it cannot be made.
  sf::RenderTexture* create(TextureManager* textures, const std::string& name, unsigned width, unsigned height);
  // Gives a texture back; false for one that this did not make.
  bool release(TextureManager* textures, sf::RenderTexture* texture);

  std::size_t size() const { return mTextures.size(); }

 private:
  std::vector<RenderTextureFBO*> mTextures;
};

}  // namespace tq
