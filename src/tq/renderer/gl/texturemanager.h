#pragma once
// GPU textures of the package's images, named render textures, and the atlas:
// big render textures per picture group, carved into equal cells that hold one
// cached 16 x 16-block sub-chunk picture each, with the oldest cell reused
// when no further big texture can be made.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/common/strongalias.h"

namespace sf {
class Texture;
}

namespace tq {

struct RenderTextureFBO;

using SubRenderTextureID = int;

struct OpenGLMemoryInfo {
  std::int32_t total = 0;
  std::int32_t available = 0;
  std::int32_t texture = 0;
  std::int32_t renderBuffer = 0;
  std::int32_t vbo = 0;
};

// What the driver admits to of its memory, in kilobytes (0 when unknown).
OpenGLMemoryInfo QueryOpenGLMemoryInfo();

struct SubRenderTexture {
  int id = 0;
  int group = 0;
  int bigIndex = 0;
  int column = 0;
  int row = 0;
  RenderTextureFBO* texture = nullptr;  // not owned
  sf::IntRect rect;                     // the usable area of the cell
  int padding = 0;
  int border = 0;
  int age = 0;  // 0 new, -1 reused, +1 every ageing pass
};

struct BigRenderTexture {
  static constexpr int kMaxCells = 32;
  RenderTextureFBO* renderTexture = nullptr;  // owned
  int cellWidth = 0;
  int cellHeight = 0;
  int padding = 0;
  int border = 0;
  SubRenderTexture* cells[kMaxCells][kMaxCells] = {};  // [column][row], null when free
  int columns = 0;
  int rows = 0;
};

class TextureManager {
 public:
  static constexpr int kGroups = 7;

  // textureMaximumSize: the setting "texture_maximum_size" (default 2048).
  explicit TextureManager(int textureMaximumSize = 2048);
  virtual ~TextureManager();
  TextureManager(const TextureManager&) = delete;
  TextureManager& operator=(const TextureManager&) = delete;

  // The image resource's texture, made on first request; null when the
  // resource is unknown or has no image.
  static sf::Texture* getTexture(ResourceID id);
  // Frees the texture; the next getTexture makes a new one.
  static void releaseTexture(ResourceID id);

  // A new render texture record, or null (with a warning) when it cannot be
  // made.
  virtual RenderTextureFBO* createRenderTexture(const std::string& name, int width, int height);
  virtual void destroyRenderTexture(RenderTextureFBO* rt);

  // Render textures of the working size (the render-texture pool's size)
  // that follow it: their owners keep them and destroy them as above; when
  // the working size changes, resizeRenderTextures makes every one of another
  // size again at the new size (a cleared texture; one that cannot be made is
  // left without one, with a warning).
  void followWorkingSize(RenderTextureFBO* rt);
  void resizeRenderTextures(int width, int height);
  const std::vector<RenderTextureFBO*>& workingSizeRenderTextures() const { return mWorkingSizeTextures; }

  // Reserves big render textures for a group (0..6) before use; SystemError
  // "Not enough video memory!" when they cannot be made.
  void allocateGroup(int group, int cellCount);
  SubRenderTextureID createSubRenderTexture(int group);
  void destroySubRenderTexture(SubRenderTextureID id);
  void ageSubRenderTextures();
  void clearSubRenderTextures();
  void releaseAll();
  // Around a re-creation of the window and its OpenGL context: cells and ids
  // survive, the pictures do not.
  void releaseGpuTextures();
  void recreateGpuTextures();
  // A new big render texture (halving the size on failure), or null.
  BigRenderTexture* bigRenderTexture();
  static void prepareBigRenderTexture(BigRenderTexture& big, int group);
  void logStats();

  unsigned getMaximumSize() const { return mMaximumSize; }
  const std::vector<BigRenderTexture*>& group(int g) const { return mGroups[g]; }
  const std::unordered_map<int, SubRenderTexture*>& subRenderTextures() const { return mSubRenderTextures; }
  SubRenderTexture* findSubRenderTexture(SubRenderTextureID id) const;

  static const char* GroupName(int group);

 protected:
  // The driver's largest texture side.
  virtual unsigned driverMaximumSize() const;
  virtual OpenGLMemoryInfo queryMemory() const { return QueryOpenGLMemoryInfo(); }

 private:
  SubRenderTextureID place(BigRenderTexture& big, int bigIndex, int column, int row, int group);

  std::vector<BigRenderTexture*> mGroups[kGroups];
  std::unordered_map<int, SubRenderTexture*> mSubRenderTextures;
  int mNextSubRenderTextureId = 1;
  std::unordered_map<int, sf::Texture*> mTextures;
  std::vector<RenderTextureFBO*> mWorkingSizeTextures;
  unsigned mMaximumSize = 2048;
};

}  // namespace tq
