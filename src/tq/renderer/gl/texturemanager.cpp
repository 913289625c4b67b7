#include "tq/renderer/gl/texturemanager.h"

#include <algorithm>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/systemerror.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"

namespace tq {

namespace {

// Big render textures are never made smaller than this, so that a tiny or
// zero "texture_maximum_size" still gives cells.
constexpr unsigned kSmallestBigTexture = 512;

unsigned RoundUpToPowerOfTwo(int setting) {
  if (setting == 0) return 1;
  std::uint32_t v = static_cast<std::uint32_t>(setting) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

ImageResource* FindImage(ResourceID id) {
  ImageResource* r = gRenderHost.findImage ? gRenderHost.findImage(id) : nullptr;
  if (r == nullptr) TQ_LOG(WARN) << "Can't find resource: " << GetResourceName(id);
  return r;
}

}  // namespace

OpenGLMemoryInfo QueryOpenGLMemoryInfo() {
  OpenGLMemoryInfo info;
  GLint values[4] = {0, 0, 0, 0};
  glGetIntegerv(0x9048, values);  // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
  info.total = values[0];
  values[0] = 0;
  glGetIntegerv(0x9049, values);  // GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX
  info.available = values[0];
  GLint ati[4] = {0, 0, 0, 0};
  glGetIntegerv(0x87FB, ati);  // GL_VBO_FREE_MEMORY_ATI
  info.vbo = ati[0];
  ati[0] = 0;
  glGetIntegerv(0x87FC, ati);  // GL_TEXTURE_FREE_MEMORY_ATI
  info.texture = ati[0];
  ati[0] = 0;
  glGetIntegerv(0x87FD, ati);  // GL_RENDERBUFFER_FREE_MEMORY_ATI
  info.renderBuffer = ati[0];
  if (info.texture + info.renderBuffer + info.vbo > 0) {
    info.available = info.texture + info.renderBuffer + info.vbo;
    info.total = 0;
  }
  // A driver without one of the two extensions fails those queries.
  while (glGetError() != GL_NO_ERROR) {
  }
  return info;
}

TextureManager::TextureManager(int textureMaximumSize) : mMaximumSize(RoundUpToPowerOfTwo(textureMaximumSize)) {}

TextureManager::~TextureManager() { releaseAll(); }

const char* TextureManager::GroupName(int group) {
  static const char* const names[kGroups] = {"Foreground", "Midground", "Background", "Fluid",
                                             "FluidDecorations", "Fow", "Lighting"};
  return group >= 0 && group < kGroups ? names[group] : "Unknown";
}

sf::Texture* TextureManager::getTexture(ResourceID id) {
  ImageResource* r = FindImage(id);
  if (r == nullptr) return nullptr;
  if (r->texture) return r->texture.get();
  if (!r->image) {
    TQ_LOG(WARN) << "Can't create texture: " << GetResourceName(id);
    return nullptr;
  }
  r->texture = std::make_unique<sf::Texture>();
  if (!r->texture->loadFromImage(*r->image)) {
    TQ_LOG(WARN) << "Error creating texture from " << r->path << "\n";
    return r->texture.get();
  }
  r->texture->setSmooth(false);
  return r->texture.get();
}

void TextureManager::releaseTexture(ResourceID id) {
  ImageResource* r = FindImage(id);
  if (r != nullptr) r->texture.reset();
}

RenderTextureFBO* TextureManager::createRenderTexture(const std::string& name, int width, int height) {
  auto* rt = new RenderTextureFBO(name, width, height);
  if (!rt->create()) {
    TQ_LOG(WARN) << "Couldn't create render texture of size: " << width << "x" << height;
    delete rt;
    return nullptr;
  }
  return rt;
}

void TextureManager::destroyRenderTexture(RenderTextureFBO* rt) {
  if (rt == nullptr) {
    TQ_CHECK(rt != nullptr);
    return;
  }
  std::erase(mWorkingSizeTextures, rt);
  delete rt;
}

void TextureManager::followWorkingSize(RenderTextureFBO* rt) {
  if (rt == nullptr) return;
  if (std::find(mWorkingSizeTextures.begin(), mWorkingSizeTextures.end(), rt) == mWorkingSizeTextures.end()) {
    mWorkingSizeTextures.push_back(rt);
  }
}

void TextureManager::resizeRenderTextures(int width, int height) {
  for (RenderTextureFBO* rt : mWorkingSizeTextures) {
    if (rt->width == width && rt->height == height && rt->renderTexture != nullptr) continue;
    const bool smooth = rt->renderTexture != nullptr && rt->renderTexture->isSmooth();
    rt->width = width;
    rt->height = height;
    if (!rt->create()) {
      TQ_LOG(WARN) << "Couldn't create render texture of size: " << width << "x" << height;
      continue;
    }
    rt->renderTexture->setSmooth(smooth);
  }
}

unsigned TextureManager::driverMaximumSize() const { return sf::Texture::getMaximumSize(); }

BigRenderTexture* TextureManager::bigRenderTexture() {
  unsigned s = std::max(std::min(driverMaximumSize(), mMaximumSize), kSmallestBigTexture);
  auto* big = new BigRenderTexture;
  const int side = static_cast<int>(s);
  big->renderTexture = createRenderTexture("TextureManager::bigRenderTexture", side, side);
  bool first = true;
  while (big->renderTexture == nullptr && (first || s / 2 > kSmallestBigTexture)) {
    first = false;
    s /= 2;
    const int half = static_cast<int>(s);
    big->renderTexture = createRenderTexture("TextureManager::bigRenderTexture", half, half);
  }
  if (big->renderTexture == nullptr) {
    delete big;
    return nullptr;
  }
  return big;
}

void TextureManager::prepareBigRenderTexture(BigRenderTexture& big, int group) {
  big.padding = (group >= 0 && group <= 4) ? 8 : ((group == 5 || group == 6) ? 4 : 0);
  big.cellWidth = big.cellHeight = 130 + 2 * big.padding;
  big.border = 1;
  // A big texture holds at most 32 x 32 cells.
  big.columns = std::min(big.renderTexture->width / big.cellWidth, BigRenderTexture::kMaxCells);
  big.rows = std::min(big.renderTexture->height / big.cellHeight, BigRenderTexture::kMaxCells);
  for (auto& column : big.cells)
    for (auto& cell : column) cell = nullptr;
}

void TextureManager::allocateGroup(int group, int cellCount) {
  if (group < 0 || group >= kGroups) {
    TQ_CHECK(group >= 0 && group < kGroups);
    return;
  }
  auto& g = mGroups[group];
  if (!g.empty()) {
    TQ_CHECK(mGroups[group].empty());
    return;
  }
  int cells = 0;
  while (cells < cellCount) {
    BigRenderTexture* big = bigRenderTexture();
    if (big == nullptr) {
      logStats();
      throw SystemError("Not enough video memory!");
    }
    prepareBigRenderTexture(*big, group);
    g.push_back(big);
    cells += big->columns * big->rows;
  }
}

SubRenderTextureID TextureManager::place(BigRenderTexture& big, int bigIndex, int column, int row, int group) {
  auto* sub = new SubRenderTexture;
  sub->id = mNextSubRenderTextureId++;
  sub->group = group;
  sub->bigIndex = bigIndex;
  sub->column = column;
  sub->row = row;
  sub->texture = big.renderTexture;
  sub->rect = sf::IntRect(column * big.cellWidth + big.border, row * big.cellHeight + big.border,
                          big.cellWidth - 2 * big.border, big.cellHeight - 2 * big.border);
  sub->padding = big.padding;
  sub->border = big.border;
  sub->age = 0;
  big.cells[column][row] = sub;
  mSubRenderTextures[sub->id] = sub;
  return sub->id;
}

SubRenderTextureID TextureManager::createSubRenderTexture(int group) {
  if (group < 0 || group >= kGroups) {
    TQ_CHECK(group >= 0 && group < kGroups);
    return 0;
  }
  auto& gr = mGroups[group];
  if (!(gr.size() > 0)) {
    TQ_CHECK(gr.size() > 0) << "BigRenderTexture " << GroupName(group) << " has no elements!";
    return 0;
  }
  for (std::size_t b = 0; b < gr.size(); ++b) {
    BigRenderTexture& big = *gr[b];
    for (int c = 0; c < big.columns; ++c)
      for (int r = 0; r < big.rows; ++r)
        if (big.cells[c][r] == nullptr) return place(big, static_cast<int>(b), c, r, group);
  }

  if (BigRenderTexture* big = bigRenderTexture()) {
    prepareBigRenderTexture(*big, group);
    gr.push_back(big);
    if (big->columns > 0 && big->rows > 0) return place(*big, static_cast<int>(gr.size()) - 1, 0, 0, group);
  } else {
    TQ_LOG(WARN) << "Failed to allocate big render texture: Reusing old texture.";
  }

  // Reuse the oldest cell: the greatest age of 0 or more, the first in search
  // order on a tie.
  SubRenderTexture* oldest = nullptr;
  for (BigRenderTexture* big : gr)
    for (int c = 0; c < big->columns; ++c)
      for (int r = 0; r < big->rows; ++r) {
        SubRenderTexture* sub = big->cells[c][r];
        if (sub && sub->age >= 0 && (oldest == nullptr || sub->age > oldest->age)) oldest = sub;
      }
  if (oldest == nullptr) throw SystemError("Not enough video memory!");
  mSubRenderTextures.erase(oldest->id);
  oldest->id = mNextSubRenderTextureId++;
  oldest->age = -1;
  mSubRenderTextures[oldest->id] = oldest;
  return oldest->id;
}

void TextureManager::destroySubRenderTexture(SubRenderTextureID id) {
  if (id == 0) {
    TQ_LOG(WARN) << "destroySubRenderTexture called with invalid id";
    return;
  }
  const auto it = mSubRenderTextures.find(id);
  if (it == mSubRenderTextures.end()) return;
  SubRenderTexture* sub = it->second;
  for (auto& g : mGroups)
    for (BigRenderTexture* big : g)
      for (int c = 0; c < big->columns; ++c)
        for (int r = 0; r < big->rows; ++r)
          if (big->cells[c][r] == sub) big->cells[c][r] = nullptr;
  mSubRenderTextures.erase(it);
  delete sub;
}

SubRenderTexture* TextureManager::findSubRenderTexture(SubRenderTextureID id) const {
  const auto it = mSubRenderTextures.find(id);
  return it == mSubRenderTextures.end() ? nullptr : it->second;
}

void TextureManager::ageSubRenderTextures() {
  for (auto& g : mGroups)
    for (BigRenderTexture* big : g)
      for (int c = 0; c < big->columns; ++c)
        for (int r = 0; r < big->rows; ++r)
          if (SubRenderTexture* sub = big->cells[c][r]) ++sub->age;
}

void TextureManager::clearSubRenderTextures() {
  for (auto& g : mGroups)
    for (BigRenderTexture* big : g)
      for (auto& column : big->cells)
        for (auto& cell : column) {
          delete cell;
          cell = nullptr;
        }
  mSubRenderTextures.clear();
  mNextSubRenderTextureId = 1;
}

void TextureManager::releaseAll() {
  clearSubRenderTextures();
  for (auto& g : mGroups) {
    for (BigRenderTexture* big : g) {
      if (big->renderTexture) destroyRenderTexture(big->renderTexture);
      delete big;
    }
    g.clear();
  }
}

void TextureManager::releaseGpuTextures() {
  for (auto& g : mGroups)
    for (BigRenderTexture* big : g)
      if (big->renderTexture) big->renderTexture->renderTexture.reset();
}

void TextureManager::recreateGpuTextures() {
  for (auto& g : mGroups)
    for (BigRenderTexture* big : g)
      if (big->renderTexture) big->renderTexture->create();
}

void TextureManager::logStats() {
  const OpenGLMemoryInfo info = queryMemory();
  TQ_LOG(INFO) << "Texture Manager\n"
               << "  Max Size: " << mMaximumSize << "x" << mMaximumSize << "\n"
               << "  Textures: " << mTextures.size();
  TQ_LOG(INFO) << "  SubRenderTextures: " << mSubRenderTextures.size();
  TQ_LOG(INFO) << "OpenGL Memory";
  const std::pair<const char*, std::int32_t> lines[] = {{"  Total:           ", info.total},
                                                        {"  Available:       ", info.available},
                                                        {"  Texture:         ", info.texture},
                                                        {"  Render Buffer:   ", info.renderBuffer},
                                                        {"  VBO:             ", info.vbo}};
  for (const auto& [label, value] : lines)
    if (value != 0) TQ_LOG(INFO) << label << value / 1024 << "MB";
}

}  // namespace tq
