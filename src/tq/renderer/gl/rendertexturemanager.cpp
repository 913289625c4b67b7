#include "tq/renderer/gl/rendertexturemanager.h"

#include <SFML/Graphics/RenderTexture.hpp>

#include "tq/common/log.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/texturemanager.h"

namespace tq {

// ---------------------------------------------------------------------------
// RenderTextureFBO

RenderTextureFBO::RenderTextureFBO(std::string name, int width, int height)
    : name(std::move(name)), width(width), height(height) {}

RenderTextureFBO::~RenderTextureFBO() = default;

sf::RenderTexture& RenderTextureFBO::getRenderTexture() const {
  if (!renderTexture) throw SystemError("Null render texture in RenderTextureFBO");
  return *renderTexture;
}

bool RenderTextureFBO::create() {
  renderTexture = std::make_unique<sf::RenderTexture>();
  const sf::ContextSettings settings(0, 0, 0, 1, 1, sf::ContextSettings::Default, false);
  if (width <= 0 || height <= 0 ||
      !renderTexture->create(static_cast<unsigned>(width), static_cast<unsigned>(height), settings)) {
    renderTexture.reset();
    return false;
  }
  renderTexture->resetGLStates();
  renderTexture->setSmooth(false);
  renderTexture->clear(sf::Color::Transparent);
  renderTexture->display();
  return true;
}

// ---------------------------------------------------------------------------
// RenderTextureHandle

RenderTextureHandle::RenderTextureHandle(RenderTextureHandle&& other) noexcept
    : mEntry(other.mEntry), mValid(other.mValid) {
  other.mEntry = nullptr;
  other.mValid = false;
}

RenderTextureHandle& RenderTextureHandle::operator=(RenderTextureHandle&& other) noexcept {
  if (this != &other) {
    warnIfDropped();
    mEntry = other.mEntry;
    mValid = other.mValid;
    other.mEntry = nullptr;
    other.mValid = false;
  }
  return *this;
}

RenderTextureHandle::~RenderTextureHandle() { warnIfDropped(); }

void RenderTextureHandle::warnIfDropped() const {
  if (mValid && mEntry && mEntry->locked) {
    TQ_LOG(WARN) << "Render Texture FBO Handle " << (mEntry->renderTexture ? mEntry->renderTexture->name : "")
                 << " is still valid but destroyed. Need to return it!";
  }
}

RenderTextureFBO* RenderTextureHandle::get() const {
  if (!mValid || mEntry == nullptr) throw RenderTextureHandleError("Render texture handle error!");
  return mEntry->renderTexture;
}

const sf::Texture& RenderTextureHandle::getTexture() const { return get()->getRenderTexture().getTexture(); }

// ---------------------------------------------------------------------------
// RenderTextureManager

RenderTextureManager::RenderTextureManager(TextureManager& textures) : mTextures(textures) {}

RenderTextureManager::~RenderTextureManager() {
  int locked = 0;
  for (const RenderTextureEntry& e : mEntries) {
    if (!e.locked) continue;
    ++locked;
    TQ_LOG(WARN) << "Render texture " << (e.renderTexture ? e.renderTexture->name : "") << " is still locked!";
  }
  if (locked > 0) {
    // A destructor must not throw: the FATAL line is written, its exception
    // stops here.
    try {
      TQ_LOG(FATAL) << "[RenderTextureManager] There are " << locked
                    << " locked render textures, but there should be none.";
    } catch (const std::exception&) {
    }
  }
}

bool RenderTextureManager::add(const std::string& name, int width, int height, RenderTextureUse use) {
  RenderTextureFBO* fbo = mTextures.createRenderTexture(name, width, height);
  if (fbo == nullptr) return false;
  // The tile mask keeps its own small size; the rest are of the working size.
  if (use != RTU_TILE_MASK) mTextures.followWorkingSize(fbo);
  mEntries.push_back({fbo, use, false});
  return true;
}

void RenderTextureManager::outOfMemory() {
  destroyRenderTextures();
  throw SystemError("Not enough video memory!");
}

void RenderTextureManager::createRenderTextures(int width, int height) {
  const RenderHost& g = gRenderHost;
  if (!g.legacyRenderer) {
    int generic = g.lighting ? 10 : 8;
    if (g.distortion) generic += 1;
    if (g.enableParticles) generic += 2;
    mEntries.reserve(static_cast<std::size_t>(generic) + 5);
    for (int i = 0; i < generic; ++i)
      if (!add("generic-" + std::to_string(i), width, height, RTU_GENERIC)) outOfMemory();

    if (g.motionBlur) {
      if (!add("accumulation", width, height, RTU_ACCUMULATION)) outOfMemory();
      sf::RenderTexture& rt = mEntries.back().renderTexture->getRenderTexture();
      rt.setActive(true);
      rt.resetGLStates();
      rt.clear(sf::Color(0, 0, 0, 255));
    }
    if (g.glow) {
      if (!add("background-emit", width, height, RTU_BACKGROUND_EMIT)) outOfMemory();
      sf::RenderTexture& rt = mEntries.back().renderTexture->getRenderTexture();
      rt.setActive(true);
      rt.resetGLStates();
      rt.setSmooth(true);
      if (!add("background-glow", width, height, RTU_BACKGROUND_GLOW)) outOfMemory();
      if (!add("foreground-glow", width, height, RTU_FOREGROUND_GLOW)) outOfMemory();
    }
    if (g.tileModeFBO) {
      if (!add("tile-mask", 144, 144, RTU_TILE_MASK)) outOfMemory();
    }
    if (!mEntries.empty()) {
      TQ_LOG(INFO) << "RenderTextureManager:: Created " << mEntries.size() << " render textures (" << width << "x"
                   << height << ")";
    }
  }
  mMaxTexturesUsed = mNumTexturesUsed = 0;
  mCreated = true;
}

void RenderTextureManager::destroyRenderTextures() {
  const std::size_t count = mEntries.size();
  for (RenderTextureEntry& e : mEntries) mTextures.destroyRenderTexture(e.renderTexture);
  mEntries.clear();
  if (count > 0) TQ_LOG(INFO) << "RenderTextureManager:: Destroyed " << count << " render textures";
  mCreated = false;
}

RenderTextureHandle RenderTextureManager::acquireTexture() {
  for (RenderTextureEntry& e : mEntries) {
    if (e.locked || e.use != RTU_GENERIC) continue;
    e.locked = true;
    ++mNumTexturesUsed;
    if (mMaxTexturesUsed < mNumTexturesUsed) mMaxTexturesUsed = mNumTexturesUsed;
    return RenderTextureHandle(&e);
  }
  // Give the next frame a free pool: the passes that hold textures now are
  // abandoned with this frame.
  for (RenderTextureEntry& e : mEntries) e.locked = false;
  mNumTexturesUsed = 0;
  throw NoRenderTextureError("No render textures available!");
}

RenderTextureHandle RenderTextureManager::acquireTexture(RenderTextureUse use) {
  for (RenderTextureEntry& e : mEntries) {
    if (e.locked || e.use != use) continue;
    e.locked = true;
    return RenderTextureHandle(&e);
  }
  throw NoRenderTextureError("No render textures available!");
}

bool RenderTextureManager::hasFreeTexture() const {
  for (const RenderTextureEntry& e : mEntries)
    if (!e.locked && e.use == RTU_GENERIC) return true;
  return false;
}

void RenderTextureManager::returnTexture(RenderTextureHandle& handle) {
  RenderTextureEntry* e = handle.entry();
  // A handle returned before counts as empty: its entry may belong to another
  // pass by now.
  if (e == nullptr || !handle.isValid()) {
    TQ_LOG(WARN) << "Shouldn't be returning a null handle!";
    handle.invalidate();
    return;
  }
  // A handle from before a failed acquisition finds its entry already free.
  const bool wasLocked = e->locked;
  e->locked = false;
  handle.invalidate();
  if (e->use == RTU_GENERIC && wasLocked) {
    --mNumTexturesUsed;
    if (!(mNumTexturesUsed >= 0)) {
      TQ_CHECK(mNumTexturesUsed >= 0);
      mNumTexturesUsed = 0;
    }
  }
}

}  // namespace tq
