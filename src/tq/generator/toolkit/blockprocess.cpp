#include "tq/generator/toolkit/blockprocess.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/generator/shapes/rectangles.h"
#include "tq/system/core/core.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

// West, south, north, east: the order every neighbour walk here uses.
const sf::Vector2i kNeighbours[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

// A new block of a process: the type with every state byte clear, and the
// cell's mark for that layer cleared with it.
void WriteBlock(BlockData& cell, bool foreground, std::uint16_t type) {
  if (foreground) {
    cell.foreground = Block(type);
    cell.foregroundExtra = 0;
  } else {
    cell.background = Block(type);
    cell.backgroundExtra = 0;
  }
}

std::uint16_t ForegroundType(const Array2D<BlockData>& blocks, int x, int y) {
  return blocks.inBounds(x, y) ? blocks.at(x, y).foreground.type : 0;
}

bool Inside(const sf::IntRect& r, int x, int y) {
  return x >= r.left && x < r.left + r.width && y > r.top - r.height && y <= r.top;
}

// The block types of both layers, one entry a cell column by column (each
// column bottom first, the order the erosions visit cells in). A pass over
// the grid's full cells for every erosion costs far more than keeping these
// small copies: the erosions and growths read them and keep them up to
// date; a process that writes the grid otherwise leaves them stale.
struct LayerTypes {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> foreground;
  std::vector<std::uint16_t> background;
  bool stale = true;

  void read(const Array2D<BlockData>& blocks) {
    width = blocks.width();
    height = blocks.height();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    foreground.resize(count);
    background.resize(count);
    // Row by row, as the grid is laid out.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const BlockData& cell = blocks.at(x, y);
        foreground[index(x, y)] = cell.foreground.type;
        background[index(x, y)] = cell.background.type;
      }
    }
    stale = false;
  }

  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
  }
  std::vector<std::uint16_t>& layer(bool fg) { return fg ? foreground : background; }
};

void ErodeOrGrow(Array2D<BlockData>& blocks, const BlockProcess& process, Random& random, LayerTypes& types) {
  if (types.stale) types.read(blocks);
  const bool fg = process.foreground;
  const bool grow = process.kind == BlockProcess::Grow;
  const std::vector<std::uint16_t>& foregroundTypes = types.foreground;
  const std::vector<std::uint16_t>& backgroundTypes = types.background;
  std::vector<std::uint16_t>& layerTypes = types.layer(fg);
  const auto openAt = [&](std::size_t i) { return foregroundTypes[i] == 0 && (fg || backgroundTypes[i] == 0); };
  std::vector<sf::Vector2i> growths;
  std::vector<sf::Vector2i> removals;
  // Which cells hold the process's block, one byte a cell in the order of
  // the layer types, kept up to date as passes change cells. Few cells hold
  // it, so the scan skips eight empty bytes at a time.
  const int width = types.width;
  const int height = types.height;
  const std::size_t columnLength = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> holds(static_cast<std::size_t>(width) * columnLength, 0);
  std::transform(layerTypes.begin(), layerTypes.end(), holds.begin(),
                 [&](std::uint16_t type) { return type == process.block ? 1 : 0; });
  // A new block of the process in the grid, its copy and its mark.
  const auto write = [&](sf::Vector2i c, std::uint16_t type) {
    WriteBlock(blocks.at(c), fg, type);
    const std::size_t i = types.index(c.x, c.y);
    layerTypes[i] = type;
    holds[i] = type == process.block ? 1 : 0;
  };
  for (int pass = 0; pass < process.count; ++pass) {
    growths.clear();
    removals.clear();
    // Collected first and applied after the scan: a pass never sees its own
    // changes.
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* column = holds.data() + static_cast<std::size_t>(x) * columnLength;
      for (int y = 0; y < height; ++y) {
        if (y + 8 <= height && (y & 7) == 0) {
          std::uint64_t eight = 0;
          std::memcpy(&eight, column + y, sizeof eight);
          if (eight == 0) {
            y += 7;
            continue;
          }
        }
        if (column[y] == 0) continue;
        // The neighbours in the walk's order, each open when off the grid;
        // the layer copies are column by column, so the index steps by the
        // height across and by one up and down.
        const std::size_t i = static_cast<std::size_t>(x) * columnLength + static_cast<std::size_t>(y);
        const bool neighbourOpen[4] = {x == 0 || openAt(i - columnLength), y == 0 || openAt(i - 1),
                                       y + 1 == height || openAt(i + 1), x + 1 == width || openAt(i + columnLength)};
        int open = 0;
        for (int k = 0; k < 4; ++k) {
          if (!neighbourOpen[k]) continue;
          ++open;
          const sf::Vector2i d = kNeighbours[k];
          if (grow && random.uniform() <= process.chance) growths.push_back({x + d.x, y + d.y});
        }
        if (open == 0 || random.uniform() > process.chance) continue;
        removals.push_back({x, y});
        if (process.spread <= 1.0 || random.uniform() >= 0.66) continue;
        const int r = FloorToInt(process.spread * 0.5);
        for (int ox = -r; ox <= r; ++ox) {
          for (int oy = -r; oy <= r; ++oy) {
            if (ox == 0 && oy == 0) continue;
            const int px = x + ox;
            const int py = y + oy;
            if (!blocks.inBounds(px, py) || layerTypes[types.index(px, py)] != process.block) continue;
            if (random.uniform() < 0.8) removals.push_back({px, py});
          }
        }
      }
    }
    if (grow) {
      for (const sf::Vector2i c : growths) {
        if (blocks.inBounds(c.x, c.y)) write(c, process.block);
      }
    } else {
      for (const sf::Vector2i c : removals) {
        if (blocks.inBounds(c.x, c.y)) write(c, 0);
      }
    }
  }
}

// The first air cell of the 48 x 48 window around (x, y), inside the rect,
// scanned from a random offset; false when there is none.
bool FindVeinTarget(const Array2D<BlockData>& blocks, const sf::IntRect& rect, int x, int y, int a, int b,
                    sf::Vector2i& target) {
  for (int i = -24; i <= 24; ++i) {
    for (int j = -24; j <= 24; ++j) {
      const int tx = x - 24 + (i + b + 48) % 48;
      const int ty = y - 24 + (j + a + 48) % 48;
      if (Inside(rect, tx, ty) && blocks.inBounds(tx, ty) && blocks.at(tx, ty).foreground.type == 0) {
        target = {tx, ty};
        return true;
      }
    }
  }
  return false;
}

void RunVein(Array2D<BlockData>& blocks, const BlockProcess& process, sf::Vector2i at, sf::Vector2i target,
             Random& random) {
  constexpr int kMaxLength = 32;
  for (int step = 0; step < kMaxLength; ++step) {
    const std::uint16_t type = ResolveSlopedBlock(ForegroundType(blocks, at.x, at.y));
    if (!IsSolidBlock(type) && type != process.block && type != process.veinBlock) return;
    if (!blocks.inBounds(at.x, at.y)) return;
    WriteBlock(blocks.at(at), true, process.veinBlock);
    for (const sf::Vector2i d : kNeighbours) {
      if (ForegroundType(blocks, at.x + d.x, at.y + d.y) == 0) return;
    }
    // Mostly towards the target.
    const std::pair<sf::Vector2i, float> choices[4] = {
        {{-1, 0}, target.x < at.x ? 6.0f : 1.0f},
        {{1, 0}, target.x > at.x ? 6.0f : 1.0f},
        {{0, 1}, target.y > at.y ? 6.0f : 1.0f},
        {{0, -1}, target.y < at.y ? 6.0f : 1.0f},
    };
    at += random.chooseWeighted(std::begin(choices), std::end(choices));
  }
}

void Veins(Array2D<BlockData>& blocks, const sf::IntRect& rect, const BlockProcess& process, Random& random) {
  std::vector<sf::Vector2i> candidates;
  for (const BlockCluster& cluster : FindBlockClusters(blocks, process.block, 6, random)) {
    candidates.clear();
    bool exposed = false;
    for (const sf::Vector2i c : cluster.cells) {
      for (const sf::Vector2i d : kNeighbours) {
        const std::uint16_t type = ForegroundType(blocks, c.x + d.x, c.y + d.y);
        if (type == 0) {
          exposed = true;
          break;
        }
        if (type != process.block && IsSolidBlock(type)) candidates.push_back(c + d);
      }
      if (exposed) break;
    }
    // Veins run through buried rock only.
    if (exposed) continue;
    random.shuffle(candidates);
    const std::size_t taken = std::min(candidates.size(), static_cast<std::size_t>(std::max(process.count, 0)));
    for (std::size_t k = 0; k < taken; ++k) {
      const sf::Vector2i start = candidates[k];
      const int a = random.uniformInt(-24, 24);
      const int b = random.uniformInt(-24, 24);
      sf::Vector2i target;
      if (!FindVeinTarget(blocks, rect, start.x, start.y, a, b, target) || target == start) continue;
      RunVein(blocks, process, start, target, random);
    }
  }
}

void Shell(Array2D<BlockData>& blocks, const BlockProcess& process, Random& random) {
  const int r = process.count;
  for (const BlockCluster& cluster : FindBlockClusters(blocks, process.block, 1, random)) {
    for (const sf::Vector2i c : cluster.cells) {
      for (int ox = -r; ox <= r; ++ox) {
        for (int oy = -r; oy <= r; ++oy) {
          if (ox == 0 && oy == 0) continue;
          const int x = c.x + ox;
          const int y = c.y + oy;
          if (blocks.inBounds(x, y) && blocks.at(x, y).foreground.type != process.block) {
            WriteBlock(blocks.at(x, y), true, process.shellBlock);
          }
        }
      }
    }
  }
}

}  // namespace

bool IsSolidBlock(std::uint16_t block) {
  return !IsPassableCollision(GetBlockInfo(block, true).collision);
}

namespace {

void PerformProcess(Array2D<BlockData>& blocks, const sf::IntRect& rect, const BlockProcess& process, Random& random,
                    LayerTypes& types) {
  // Veins and shells always read the foreground table.
  const bool foreground = process.kind >= BlockProcess::Veins || process.foreground;
  if (GetBlockInfo(process.block, foreground).id != process.block) {
    TQ_LOG(WARN) << "PerformProcessOnBlocks: got bad block:" << process.block;
    return;
  }
  switch (process.kind) {
    case BlockProcess::Erode:
    case BlockProcess::Grow:
      ErodeOrGrow(blocks, process, random, types);
      break;
    case BlockProcess::Veins:
      Veins(blocks, rect, process, random);
      types.stale = true;
      break;
    case BlockProcess::Shell:
      Shell(blocks, process, random);
      types.stale = true;
      break;
    default:
      break;
  }
}

}  // namespace

void PerformProcessOnBlocks(Array2D<BlockData>& blocks, const sf::IntRect& rect, const BlockProcess& process,
                            Random& random) {
  LayerTypes types;
  PerformProcess(blocks, rect, process, random, types);
}

void PerformProcessesOnBlocks(Array2D<BlockData>& blocks, const sf::IntRect& rect,
                              const std::vector<BlockProcess>& processes, Random& random) {
  // The types each layer may hold: those of one scan, and those a process
  // has written since (a type once written counts as held for good).
  constexpr std::size_t kTypes = std::size_t{1} << 16;
  std::vector<bool> heldForeground(kTypes, false);
  std::vector<bool> heldBackground(kTypes, false);
  for (int y = 0; y < blocks.height(); ++y) {
    for (int x = 0; x < blocks.width(); ++x) {
      const BlockData& cell = blocks.at(x, y);
      heldForeground[cell.foreground.type] = true;
      heldBackground[cell.background.type] = true;
    }
  }
  LayerTypes types;
  for (const BlockProcess& process : processes) {
    const bool erodesOrGrows = process.kind == BlockProcess::Erode || process.kind == BlockProcess::Grow;
    const bool known = GetBlockInfo(process.block, process.foreground).id == process.block;
    const std::vector<bool>& held = process.foreground ? heldForeground : heldBackground;
    // An unknown block still goes through, for its warning.
    if (erodesOrGrows && known && !held[process.block]) continue;
    PerformProcess(blocks, rect, process, random, types);
    if (process.kind == BlockProcess::Grow) (process.foreground ? heldForeground : heldBackground)[process.block] = true;
    if (process.kind == BlockProcess::Veins) heldForeground[process.veinBlock] = true;
    if (process.kind == BlockProcess::Shell) heldForeground[process.shellBlock] = true;
  }
}

std::vector<BlockCluster> FindBlockClusters(const Array2D<BlockData>& blocks, std::uint16_t block, int minimumSize,
                                            Random& random) {
  const std::uint16_t slope =
      gCore != nullptr && gCore->blockManager != nullptr ? gCore->blockManager->getSlopedVariant(block) : block;
  Array2D<std::uint8_t> marked(blocks.width(), blocks.height(), 0);
  std::vector<sf::Vector2i> cells;
  for (int x = 0; x < blocks.width(); ++x) {
    for (int y = 0; y < blocks.height(); ++y) {
      const std::uint16_t type = blocks.at(x, y).foreground.type;
      if (type != block && type != slope) continue;
      marked.at(x, y) = 1;
      cells.push_back({x, y});
    }
  }
  random.shuffle(cells);

  std::vector<BlockCluster> clusters;
  std::vector<sf::Vector2i> queue;
  static const sf::Vector2i kOrder[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, below, above
  while (!cells.empty()) {
    const sf::Vector2i seed = cells.back();
    cells.pop_back();
    if (marked.at(seed) == 0) continue;
    BlockCluster cluster;
    cluster.cells.reserve(100);
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    queue.assign(1, seed);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const sf::Vector2i c = queue[head];
      if (marked.at(c) == 0) continue;
      marked.at(c) = 0;
      sumX += c.x;
      sumY += c.y;
      ++cluster.count;
      cluster.bounds = UnionRect(cluster.bounds, sf::IntRect(c.x, c.y + 1, 1, 1));
      cluster.cells.push_back(c);
      for (const sf::Vector2i d : kOrder) {
        const sf::Vector2i n = c + d;
        if (marked.inBounds(n.x, n.y) && marked.at(n) != 0) queue.push_back(n);
      }
    }
    if (cluster.count < minimumSize) continue;
    cluster.x = static_cast<int>(sumX / cluster.count);
    cluster.y = static_cast<int>(sumY / cluster.count);
    clusters.push_back(std::move(cluster));
  }
  return clusters;
}

}  // namespace tq
