#include "tq/renderer/sprites/blockspritemanager.h"

#include <algorithm>
#include <atomic>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

const BlockManager* CoreBlocks() { return gCore != nullptr ? gCore->blockManager : nullptr; }

// How many ids of a layer have a slot: the types of the core's block table,
// at most one layer's worth.
int SlotCount(bool walls) {
  const BlockManager* blocks = CoreBlocks();
  if (blocks == nullptr) return 0;
  const int count = walls ? blocks->wallCount() : blocks->blockCount();
  return std::min(count, BlockSpriteManager::kLayerSize);
}

const BlockSprite& DefaultSprite() {
  static const BlockSprite sprite{};
  return sprite;
}

sf::IntRect FrameRect(const SpriteFrame& frame) { return {frame.left, frame.top, frame.width, frame.height}; }

sf::Sprite InsetPicture(const SpriteResource& sprite) {
  TQ_CHECK(sprite.valid());
  if (!sprite.valid() || sprite.frames.empty()) return sf::Sprite();
  return MakeInsetSprite(TextureManager::getTexture(sprite.texture), FrameRect(sprite.frames[0]));
}

sf::Sprite WholePicture(const SpriteResource& sprite, std::atomic<bool>& warned) {
  if (!sprite.valid() || sprite.frames.empty()) return sf::Sprite();
  const sf::Texture* texture = TextureManager::getTexture(sprite.texture);
  if (texture == nullptr) {
    if (!warned.exchange(true)) {
      TQ_LOG(WARN) << "No texture for spritesheet: " << sprite.texture << " (" << GetResourceName(sprite.texture)
                   << ")";
    }
    return sf::Sprite();
  }
  return sf::Sprite(*texture, FrameRect(sprite.frames[0]));
}

}  // namespace

BlockSpriteManager::BlockSpriteManager() : mSprites(kSize), mResources(kSize) {}

BlockSpriteManager::~BlockSpriteManager() = default;

void BlockSpriteManager::assign(const BlockTable<BlockSprite>& blockSprites,
                                const BlockTable<BlockSprite>& wallSprites) {
  mAssigned = true;
  // Every picture is one 8 x 8 frame; the blocks found below move it onto
  // their free tile and give it the sheet.
  for (SpriteResource& resource : mResources) {
    resource.pivotCount = 0;
    resource.frames.clear();
    SpriteFrame frame;
    frame.width = 8;
    frame.height = 8;
    frame.originX = 4;
    frame.originY = 5;
    resource.frames.push_back(frame);
    resource.frameCount = 1;
  }

  const BlockManager* blocks = CoreBlocks();
  if (blocks == nullptr) return;
  const ResourceID sheet = blocks->index().spriteSheet;
  auto fill = [&](const BlockTable<BlockInfo>& types, const BlockTable<BlockSprite>& sprites, int offset) {
    for (std::uint16_t id = 1; id < types.count && id < kLayerSize; ++id) {
      const BlockInfo* info = types.at(id);
      const BlockSprite* sprite = info != nullptr ? sprites.find(info->specName) : nullptr;
      if (sprite == nullptr) continue;
      mSprites[offset + id] = *sprite;
      SpriteResource& resource = mResources[offset + id];
      resource.frames[0].left = sprite->freeTileX;
      resource.frames[0].top = sprite->freeTileY;
      resource.texture = sheet;
    }
  };
  fill(blocks->blocks(), blockSprites, 0);
  fill(blocks->walls(), wallSprites, kWallOffset);
}

const BlockSprite& BlockSpriteManager::blockSprite(std::uint16_t id) const {
  return id < kLayerSize ? mSprites[id] : DefaultSprite();
}

const BlockSprite& BlockSpriteManager::wallSprite(std::uint16_t id) const {
  return id < kLayerSize ? mSprites[kWallOffset + id] : DefaultSprite();
}

const SpriteResource& BlockSpriteManager::blockResource(std::uint16_t id) const {
  return id < SlotCount(false) ? mResources[id] : EmptySpriteResource();
}

const SpriteResource& BlockSpriteManager::wallResource(std::uint16_t id) const {
  return id < SlotCount(true) ? mResources[kWallOffset + id] : EmptySpriteResource();
}

sf::Sprite BlockSpriteManager::getBlockSprite(std::uint16_t id) const {
  if (id == 0 || !mAssigned) return sf::Sprite();
  return InsetPicture(blockResource(id));
}

sf::Sprite BlockSpriteManager::getWallSprite(std::uint16_t id) const {
  if (id == 0 || !mAssigned) return sf::Sprite();
  return InsetPicture(wallResource(id));
}

sf::Sprite BlockSpriteManager::makeBlockSprite(std::uint16_t id) const {
  static std::atomic<bool> warned{false};
  if (id == 0) return sf::Sprite();
  return WholePicture(blockResource(id), warned);
}

sf::Sprite BlockSpriteManager::makeWallSprite(std::uint16_t id) const {
  static std::atomic<bool> warned{false};
  if (id == 0) return sf::Sprite();
  return WholePicture(wallResource(id), warned);
}

sf::Sprite MakeInsetSprite(const sf::Texture* texture, const sf::IntRect& rect) {
  sf::Sprite sprite;
  if (texture != nullptr) sprite.setTexture(*texture);
  sprite.setTextureRect(sf::IntRect(rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2));
  return sprite;
}

}  // namespace tq
