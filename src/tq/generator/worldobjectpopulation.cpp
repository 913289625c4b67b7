#include "tq/generator/worldobjectpopulation.h"

#include <cmath>

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/resourceid.h"
#include "tq/renderer/spriteloader.h"
#include "tq/renderer/spriteresource.h"

namespace tq {

namespace {

constexpr double kPixelsPerBlock = 8.0;

int RoundHalfEven(double v) { return static_cast<int>(std::rint(v)); }
int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }
int RoundHalfAway(float v) { return static_cast<int>(std::lroundf(v)); }

// The attach point's mode for a hanging or directed object; empty when the
// direction names none.
const char* AttachPointCode(AttachmentType attachment, int dx, int dy) {
  if (attachment == AttachmentType::Hanging) return "s___";
  if (dx == -1) return "w___";
  if (dx == 1) return "e___";
  if (dy == 1) return "n___";
  if (dy == -1) return "s___";
  return nullptr;
}

BlockSpan AttachedSpan(const SpriteMap& map, AttachmentType attachment, int dx, int dy) {
  // Where in the anchor cell the object meets its support.
  float ox = 0.0f;
  float oy = 0.0f;
  if (dx == -1) {
    ox = 0.9375f, oy = 0.375f;
  } else if (dx == 1) {
    ox = 0.0625f, oy = 0.375f;
  } else if (dy == 1) {
    ox = 0.4375f, oy = 0.0f;
  } else if (dy == -1) {
    ox = 0.4375f, oy = 0.875f;
  }

  float lf = 0.0f, tf = 0.0f, rf = 0.0f, bf = 0.0f;
  const char* code = AttachPointCode(attachment, dx, dy);
  const SpriteResource* point = code != nullptr ? &map.getSprite(FourCC(std::string(code))) : nullptr;
  if (point != nullptr && point->hasBounds) {
    const sf::IntRect& r = point->bounds;
    lf = static_cast<float>(r.left / kPixelsPerBlock);
    tf = static_cast<float>((1 - r.top) / kPixelsPerBlock);
    rf = lf + static_cast<float>(r.width / kPixelsPerBlock);
    bf = tf - static_cast<float>(r.height / kPixelsPerBlock);
  } else if (dx == -1) {
    lf = -0.775f, rf = 0.275f, tf = 0.525f, bf = -0.525f;
  } else if (dx == 1) {
    lf = -0.275f, rf = 0.775f, tf = 0.525f, bf = -0.525f;
  } else {
    lf = -0.525f, rf = 0.525f;
    if (dy == -1) {
      tf = 0.025f, bf = -1.025f;
    } else {
      tf = 1.025f, bf = -0.025f;
    }
  }
  const int x0 = RoundHalfAway(lf + ox);
  const int x1 = RoundHalfAway(rf + ox);
  const int y0 = RoundHalfAway(tf + oy);
  const int y1 = RoundHalfAway(bf + oy);
  return {x0, y0 - 1, x1 - x0, y0 - y1};
}

}  // namespace

BlockSpan BlockSpanFromSprite(AttachmentType attachment, ResourceID sprite, int doorSize, int dx, int dy) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(sprite) : nullptr;
  if (map == nullptr) {
    TQ_LOG(WARN) << "Sprite " << GetResourceName(sprite) << " doesn't exist";
    return {};
  }

  switch (attachment) {
    case AttachmentType::Normal:
    case AttachmentType::Wall: {
      // The collision rectangle in blocks, y up; a quarter block around the
      // anchor without one.
      double l = 0.25, t = 0.25, w = 0.5, h = 0.5;
      if (map->hasColRect) {
        l = map->colRect.left / kPixelsPerBlock;
        t = (1 - map->colRect.top) / kPixelsPerBlock;
        w = map->colRect.width / kPixelsPerBlock;
        h = map->colRect.height / kPixelsPerBlock;
      }
      if (attachment == AttachmentType::Normal) {
        const int x0 = RoundHalfEven(l + 0.4375);
        const int x1 = RoundHalfEven(l + 0.4375 + w);
        const int y0 = RoundHalfEven(t);
        const int y1 = RoundHalfEven(t - h);
        return {x0, y0, x1 - x0, y0 - y1};
      }
      const int x0 = RoundHalfAway(l + 0.4375);
      const int x1 = RoundHalfAway(l + 0.4375 + w);
      const int y0 = RoundHalfAway(t + 0.375);
      const int y1 = RoundHalfAway(t + 0.375 - h);
      return {x0, y0 - 1, x1 - x0, y0 - y1};
    }
    case AttachmentType::Door:
      return {0, doorSize - 1, 1, doorSize};
    case AttachmentType::HDoor:
      return {0, 1, doorSize, 1};
    case AttachmentType::Internal:
      return {0, 1, 1, 1};
    default:
      return AttachedSpan(*map, attachment, dx, dy);
  }
}

}  // namespace tq
