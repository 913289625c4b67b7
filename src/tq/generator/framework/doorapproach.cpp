#include "tq/generator/framework/doorapproach.h"

#include <algorithm>
#include <cmath>

#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

// Where a standing object's origin lies right of its cell's left edge.
constexpr double kOriginShift = 0.4375;
// How far a box must reach into a column to take it.
constexpr double kTouch = 0.1;

// Rows bottom to top, columns left to right, inclusive.
sf::IntRect CellsBetween(int left, int bottom, int right, int top) {
  return {left, top, right - left + 1, top - bottom + 1};
}

}  // namespace

std::optional<sf::IntRect> DoorApproach(const WorldObjectInfo& object) {
  if (object.kind != WorldObjectType::WorldObject) return std::nullopt;
  const int x = object.x;
  const int y = object.y;
  if (object.isDoor) {
    // A region door is drawn two cells wide on its origin; the player stands
    // in front of it, or beside it.
    return CellsBetween(x - kDoorApproachColumns, y, x + kDoorApproachColumns, y + kDoorApproachRows - 1);
  }
  const WOInfo* info = FindWOInfo(object.type);
  if (info == nullptr) return std::nullopt;
  const int size = std::max(info->doorSize, 1);
  if (info->attachment == AttachmentType::Door) {
    return CellsBetween(x - kDoorApproachColumns, y, x + kDoorApproachColumns,
                        y + std::max(size, kDoorApproachRows) - 1);
  }
  if (info->attachment == AttachmentType::HDoor) {
    return CellsBetween(x - 1, y - kDoorApproachRows, x + size, y + kDoorApproachRows);
  }
  return std::nullopt;
}

std::vector<sf::IntRect> DoorApproaches(std::span<const std::vector<WorldObjectInfo>> layers) {
  std::vector<sf::IntRect> approaches;
  for (const std::vector<WorldObjectInfo>& layer : layers) {
    for (const WorldObjectInfo& object : layer) {
      if (const std::optional<sf::IntRect> approach = DoorApproach(object)) approaches.push_back(*approach);
    }
  }
  return approaches;
}

std::optional<sf::IntRect> SolidObjectCells(const WOInfo& info, int x, int y) {
  if (!info.hasCollisionBox) return std::nullopt;
  if (info.attachment != AttachmentType::Normal && info.attachment != AttachmentType::Floating) return std::nullopt;
  const double left = x + kOriginShift - info.collideWidth / 2.0;
  const double right = left + info.collideWidth;
  const int first = static_cast<int>(std::floor(left + kTouch));
  const int last = static_cast<int>(std::ceil(right - kTouch)) - 1;
  return CellsBetween(first, y, last, y + info.collideHeight - 1);
}

bool RectsOverlap(const sf::IntRect& a, const sf::IntRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top - a.height < b.top &&
         b.top - b.height < a.top;
}

}  // namespace tq
