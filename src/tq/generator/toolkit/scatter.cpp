#include "tq/generator/toolkit/scatter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// The next column step of Scatter: the floor of the draw, at least 1.
std::uint64_t NextStep(Random& random, double mean, double sigma) {
  return static_cast<std::uint64_t>(std::max(FloorToInt(random.normal(mean, sigma)), 1));
}

// Cells past the int range are off the grid: the outside element.
const BlockData& CellAt(const Array2D<BlockData>& blocks, std::int64_t x, std::int64_t y) {
  if (x < kIntMin || x > kIntMax || y < kIntMin || y > kIntMax) return blocks.at(-1, -1);
  return blocks.at(static_cast<int>(x), static_cast<int>(y));
}

bool Solid(const BlockData& cell) { return GetBlockInfo(cell.foreground.type, true).isSolid(); }
bool Open(const BlockData& cell) { return cell.empty() || !Solid(cell); }

StampResult StampNormally(Array2D<BlockData>& blocks, Random& random, const Template* tmpl, int x, int y,
                          const StampOptions& options) {
  return StampTemplate(blocks, random, tmpl, x, y, StampMode::Normal, options);
}

}  // namespace

ScatterObjects Scatter(Array2D<BlockData>& blocks, Random& random, unsigned left, unsigned right, unsigned bottom,
                       unsigned top, double spacingMean, double spacingSigma, ScatterCallback callback) {
  // Held here so that whatever the callback owns is let go when the walk ends.
  const ScatterCallback place = std::move(callback);
  if (right < left || top < bottom) {
    TQ_LOG(WARN) << "Scatter: Invalid Region! (left, right, top, bottom) = (" << left << ", " << right << ", " << top
                 << ", " << bottom << ")";
    return {};
  }
  ScatterObjects result;
  // 64 bits: a range ending at the top of the unsigned range must not wrap.
  for (std::uint64_t x = left + NextStep(random, spacingMean, spacingSigma); x <= right;
       x += NextStep(random, spacingMean, spacingSigma)) {
    for (std::uint64_t y = bottom; y < top; ++y) {
      auto [accepted, object] = place(blocks, random, static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (!accepted) continue;
      result.objects.push_back(std::move(object));
      ++result.count;
      break;
    }
  }
  return result;
}

ScatterObjects ScatterInRect(Array2D<BlockData>& blocks, Random& random, sf::IntRect rect, double spacingMean,
                             double spacingSigma, ScatterCallback callback) {
  if (rect.width < 0 || rect.height < 0) return {};
  const int left = std::max(rect.left, 0);
  const int top = std::max(rect.top, 0);
  const int height = std::min(top, rect.height);
  return Scatter(blocks, random, static_cast<unsigned>(left),
                 static_cast<unsigned>(left) + static_cast<unsigned>(rect.width), static_cast<unsigned>(top - height),
                 static_cast<unsigned>(top), spacingMean, spacingSigma, std::move(callback));
}

ScatterResult ScatterOnSurface(Array2D<BlockData>& blocks, Random& random, sf::IntRect rect, double spacingMean,
                               double spacingSigma, const std::vector<const Template*>& templates,
                               const ScatterOptions& options) {
  return ScatterOnSurface(blocks, random, rect, spacingMean, spacingSigma, templates, options,
                          SurfaceStamp(&StampNormally));
}

ScatterResult ScatterOnSurface(Array2D<BlockData>& blocks, Random& random, sf::IntRect rect, double spacingMean,
                               double spacingSigma, const std::vector<const Template*>& templates,
                               const ScatterOptions& options, const SurfaceStamp& stamp) {
  if (templates.empty()) {
    TQ_LOG(WARN) << "No templates passed to ScatterOnSurface";
    return {};
  }
  if (rect.width <= 0 || rect.height <= 0) {
    TQ_LOG(WARN) << "ScatterOnSurface: invalid bounds";
    return {};
  }
  constexpr int kMaxFailedAttempts = 100;
  const int count = static_cast<int>(templates.size());
  // A list naming one template several times has no other to change to.
  const bool varied = std::any_of(templates.begin(), templates.end(),
                                  [&](const Template* t) { return t != templates.front(); });

  const int halfHeight = rect.height / 2;
  const std::int64_t midY = static_cast<std::int64_t>(rect.top) - halfHeight;
  // Columns past the int range are off the grid and the stamp takes ints.
  const std::int64_t end = std::min(static_cast<std::int64_t>(rect.left) + rect.width, kIntMax);
  std::int64_t x = rect.left;
  std::int64_t lastEnd = rect.left;
  const Template* previous = nullptr;

  StampOptions stampOptions;
  stampOptions.replaceBlocks = options.replaceBlocks;
  stampOptions.markGround = options.markGround;
  stampOptions.replacementMode = options.replacementMode;
  stampOptions.blockReplacements = options.replacements;

  ScatterResult result;
  for (int attempts = 0; attempts < kMaxFailedAttempts;) {
    ++attempts;
    const Template* t = templates[random.uniformInt(0, count - 1)];
    while (varied && t == previous) t = templates[random.uniformInt(0, count - 1)];
    previous = t;
    // A missing template (a name the package lacks) is an attempt without a stamp.
    if (t == nullptr) continue;

    std::int64_t gap = static_cast<int>(random.normal(spacingMean, spacingSigma));
    if (attempts > 75) {
      gap = rect.width / 2;
    } else if (attempts > 50) {
      gap = rect.width / 4;
    } else if (attempts > 25) {
      gap = rect.width / 8;
    }

    bool mirror = false;
    if (options.randomMirror) mirror = random.uniform() < 0.5;
    const std::int64_t anchor = mirror ? t->w - t->anchorX - 1 : t->anchorX;
    x = std::max(x + gap, lastEnd + anchor);
    // The right end is taken from the unmirrored anchor, mirrored or not.
    const std::int64_t rightEnd = x + (t->w - t->anchorX - 1);
    if (rightEnd >= end) continue;

    std::int64_t base = options.offset;
    if (options.randomOffset) base = CeilToInt(random.normal(options.offset, 0.5 * options.offset));
    std::int64_t shift = options.onCeiling ? base : -base;
    if (options.clampOffset) {
      // At least one row of the template stays on the row under the candidate cell.
      shift = std::min<std::int64_t>(shift, t->h - t->anchorY - 2);
      shift = std::max<std::int64_t>(shift, -t->anchorY - 1);
    }

    stampOptions.flip = mirror;
    // Rows out from the middle: midY, midY - 1, midY + 1, midY - 2, ...
    bool stamped = false;
    for (int i = 0; i < halfHeight && !stamped; ++i) {
      for (const int j : {-1, 1}) {
        if (i == 0 && j == 1) break;
        const std::int64_t y = midY + static_cast<std::int64_t>(j) * i;
        if (!Open(CellAt(blocks, x, y))) continue;
        const bool floor = Solid(CellAt(blocks, x, y - 1));
        const bool ceiling = options.onCeiling && Solid(CellAt(blocks, x, y + 1));
        if (!floor && !ceiling) continue;
        const std::int64_t stampY = y + shift;
        if (stampY < kIntMin || stampY > kIntMax) continue;
        StampResult attempt =
            stamp(blocks, random, t, static_cast<int>(x), static_cast<int>(stampY), stampOptions);
        if (!attempt.success) continue;

        result.placed = true;
        ++result.count;
        result.objects.insert(result.objects.end(), std::make_move_iterator(attempt.objects.begin()),
                              std::make_move_iterator(attempt.objects.end()));
        const sf::IntRect& area = attempt.bounds;
        result.placements.push_back({t, area.left, area.top, area.width, area.height, attempt.origin.x,
                                     attempt.origin.y, mirror});
        lastEnd = rightEnd;
        attempts = 0;
        stamped = true;
        break;
      }
    }
  }
  return result;
}

}  // namespace tq
