#pragma once
// Off-screen render textures: tq::RenderTextureFBO wraps one sf::RenderTexture
// with its name and size; tq::RenderTextureManager owns the pool of
// screen-sized textures that the frame's passes borrow through handles and
// return, plus a few textures with a fixed use.

#include <memory>
#include <string>
#include <vector>

#include "tq/system/core/systemerror.h"

namespace sf {
class RenderTexture;
class Texture;
}  // namespace sf

namespace tq {

class TextureManager;

class RenderTextureHandleError : public SystemError {
 public:
  using SystemError::SystemError;
};

class NoRenderTextureError : public SystemError {
 public:
  using SystemError::SystemError;
};

struct RenderTextureFBO {
  RenderTextureFBO(std::string name, int width, int height);
  ~RenderTextureFBO();
  RenderTextureFBO(const RenderTextureFBO&) = delete;
  RenderTextureFBO& operator=(const RenderTextureFBO&) = delete;

  // The owned render texture; SystemError "Null render texture in
  // RenderTextureFBO" when there is none.
  sf::RenderTexture& getRenderTexture() const;
  // Replaces the render texture by a new one of width x height (no depth or
  // stencil, not smoothed, cleared to transparent); false when it cannot be
  // made, leaving none.
  bool create();

  std::string name;
  std::unique_ptr<sf::RenderTexture> renderTexture;
  int width = 0;
  int height = 0;
};

enum RenderTextureUse : int {
  RTU_GENERIC = 0,
  RTU_ACCUMULATION = 1,
  RTU_BACKGROUND_GLOW = 2,
  RTU_FOREGROUND_GLOW = 3,
  RTU_BACKGROUND_EMIT = 4,
  RTU_TILE_MASK = 5,
};

struct RenderTextureEntry {
  RenderTextureFBO* renderTexture = nullptr;
  RenderTextureUse use = RTU_GENERIC;
  bool locked = false;
};

// A borrowed pool texture, valid until it is returned. Move-only.
class RenderTextureHandle {
 public:
  RenderTextureHandle() = default;
  explicit RenderTextureHandle(RenderTextureEntry* entry) : mEntry(entry), mValid(entry != nullptr) {}
  RenderTextureHandle(RenderTextureHandle&& other) noexcept;
  RenderTextureHandle& operator=(RenderTextureHandle&& other) noexcept;
  RenderTextureHandle(const RenderTextureHandle&) = delete;
  RenderTextureHandle& operator=(const RenderTextureHandle&) = delete;
  // Warns when dropped while valid and still locked (it does not unlock).
  ~RenderTextureHandle();

  // The FBO; RenderTextureHandleError "Render texture handle error!" when the
  // handle is empty or returned.
  RenderTextureFBO* get() const;
  const sf::Texture& getTexture() const;
  bool isValid() const { return mValid; }
  RenderTextureEntry* entry() const { return mEntry; }
  void invalidate() { mValid = false; }

 private:
  void warnIfDropped() const;

  RenderTextureEntry* mEntry = nullptr;
  bool mValid = false;
};

class RenderTextureManager {
 public:
  // Render textures are made and deleted through the texture manager.
  explicit RenderTextureManager(TextureManager& textures);
  // Complains about textures still locked; the pool's textures are deleted by
  // destroyRenderTextures, not here.
  ~RenderTextureManager();
  RenderTextureManager(const RenderTextureManager&) = delete;
  RenderTextureManager& operator=(const RenderTextureManager&) = delete;

  // Builds the pool for the current graphics settings; SystemError "Not
  // enough video memory!" (with the pool destroyed) when a texture cannot be
  // made.
  void createRenderTextures(int width, int height);
  void destroyRenderTextures();

  // Locks the first free generic texture. With none free, every entry is
  // unlocked and NoRenderTextureError "No render textures available!" thrown.
  RenderTextureHandle acquireTexture();
  // Locks the first free texture of the use, else throws as above (nothing
  // unlocked).
  RenderTextureHandle acquireTexture(RenderTextureUse use);
  bool hasFreeTexture() const;
  void returnTexture(RenderTextureHandle& handle);

  const std::vector<RenderTextureEntry>& entries() const { return mEntries; }
  int maxTexturesUsed() const { return mMaxTexturesUsed; }
  int numTexturesUsed() const { return mNumTexturesUsed; }
  bool isCreated() const { return mCreated; }

 private:
  // Adds an entry; false (pool destroyed) when the texture cannot be made.
  bool add(const std::string& name, int width, int height, RenderTextureUse use);
  [[noreturn]] void outOfMemory();

  TextureManager& mTextures;
  std::vector<RenderTextureEntry> mEntries;
  int mMaxTexturesUsed = 0;
  int mNumTexturesUsed = 0;
  bool mCreated = false;
};

}  // namespace tq
