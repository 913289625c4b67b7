#include "tq/generator/framework/blockdecoration.h"

#include <atomic>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/world/block.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// Walls whose decorators are four common ones and four rare ones.
bool HasCommonAndRareDecorators(std::uint16_t wall) { return wall == 15 || wall == 16 || wall == 43; }

}  // namespace

void SetRandomDecoration(Random& random, Block& block, bool foreground) {
  const BlockInfo& info = GetBlockInfo(block.type, foreground);
  if (!info.hasDecorators || info.decorationMode != DECORATE_RANDOMLY) return;
  if (random.uniform() > info.decorationProbability) return;
  const int count = static_cast<int>(info.decorators.size());
  int decorator = 0;
  if (!foreground && HasCommonAndRareDecorators(block.type)) {
    if (count != 8) {
      static std::atomic<bool> warn{true};
      if (warn.exchange(false)) {
        TQ_LOG(WARN) << "SetRandomDecoration expected " << info.name << " to have 8 decorators!";
      }
      return;
    }
    // 9 lies past the eight and shows no decorator.
    decorator = random.uniform() < 0.95 ? random.uniformInt(1, 4) : random.uniformInt(5, 9);
  } else {
    decorator = random.uniformInt(1, count);
  }
  block.aux1 = static_cast<std::uint8_t>(decorator);
  block.packedValid = false;
}

void SetRandomBackgroundDecoration(Array2D<BlockData>& blocks, int x, int y, Random& random) {
  if (x < 0 || y < 0 || x >= blocks.width() || y >= blocks.height()) return;
  SetRandomDecoration(random, blocks.at(x, y).background, false);
}

void SetRandomVariant(Random& random, Block& block, bool foreground) {
  const BlockSprite& sprite = GetBlockInfo(block.type, foreground).sprite;
  if (sprite.type != BLOCK_TYPE_SIMPLE_VARYING) return;
  block.variant = static_cast<std::uint8_t>(random.uniformInt(0, sprite.variationCount - 1));
  block.packedValid = false;
}

}  // namespace tq
