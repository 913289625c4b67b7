#include "tq/world/worldqueries.h"

#include <cstdlib>

#include "tq/common/log.h"
#include "tq/system/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// The table's record of a foreground type, or null when there is no table or
// the type lies past it.
const BlockInfo* FindForegroundInfo(std::uint16_t type) {
  const BlockManager* manager = gCore != nullptr ? gCore->blockManager : nullptr;
  if (manager == nullptr) return nullptr;
  return manager->blocks().at(type);
}

}  // namespace

bool IsValidAttachmentTarget(const Block& objectBlock, const Block& targetBlock, sf::Vector2<int> direction) {
  if (std::abs(direction.x) + std::abs(direction.y) != 1) {
    TQ_LOG(WARN) << "IsValidAttachmentTarget:: Invalid dir: "
                 << "vec2i(" << direction.x << ", " << direction.y << ")";
    return false;
  }
  const BlockInfo* object = FindForegroundInfo(objectBlock.type);
  const BlockInfo* target = FindForegroundInfo(targetBlock.type);
  if (object == nullptr || target == nullptr) {
    TQ_LOG(WARN) << "IsValidAttachmentTarget:: Invalid blocks";
    return false;
  }
  const bool objectCellFree = object->id == 0 || object->collision == COLLISION_TYPE_NONE;
  const bool targetFull = target->id != 0 && target->geometry == GEOMETRY_TYPE_FULL;
  const bool targetCollides = target->collision != COLLISION_TYPE_NONE || target->sprite.type == BLOCK_TYPE_TREE;
  const bool targetNotLadder = target->collision != COLLISION_TYPE_LADDER;
  const bool platformBelow =
      target->collision != COLLISION_TYPE_PLATFORM || (direction.x == 0 && direction.y == -1);
  return objectCellFree && targetFull && targetCollides && targetNotLadder && platformBelow;
}

}  // namespace tq
