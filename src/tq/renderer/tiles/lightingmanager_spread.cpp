// Spreading light inside a sub-chunk (waves) and across its sides (border
// pulls). Every wave double-buffers through the next* fields, so a result
// never depends on the order in which a wave's cells are visited.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "tq/renderer/tiles/lightingmanager_spread.h"

namespace tq::lighting {
namespace {

// Neighbour steps in the order that settles ties: the first strictly best
// wins, which fixes the stored direction.
constexpr int kStepX[8] = {0, -1, 1, 0, -1, 1, -1, 1};
constexpr int kStepY[8] = {1, 0, 0, -1, 1, 1, -1, -1};

// What light loses leaving a cell, falloff * turn * slope, by falloff, turn
// class and slope class. The step takes ceil(L - loss) in doubles: L -
// floor(loss) differs where the product falls just below a whole number.
struct LossTable {
  double loss[256][4][4];
  // Turn class by the neighbour's direction (dy + 1) * 3 + dx + 1 and the
  // step (sy + 1) * 3 + sx + 1: 0 straight on or unlit, 1 a 45-degree bend,
  // 2 a right angle, 3 a reversal.
  std::uint8_t turn[9][9];
  // Slope class by step: bit 0 diagonal, bit 1 travelling down.
  std::uint8_t slope[9];

  LossTable() {
    static constexpr double kTurn[4] = {1.0, 1.5, 3.0, 6.0};
    for (int f = 0; f < 256; ++f) {
      for (int t = 0; t < 4; ++t) {
        for (int s = 0; s < 4; ++s) {
          double g = (s & 1) ? 1.4 : 1.0;
          if (s & 2) g *= 0.75;
          const double x = static_cast<double>(f) * kTurn[t] * g;
          // A blocking cell passes nothing, whatever the light.
          loss[f][t][s] = f == 255 ? 1.0e9 : x;
        }
      }
    }
    for (int d = 0; d < 9; ++d) {
      const int dx = d % 3 - 1;
      const int dy = d / 3 - 1;
      for (int st = 0; st < 9; ++st) {
        const int sx = st % 3 - 1;
        const int sy = st / 3 - 1;
        std::uint8_t t = 0;
        if (dx == 0 && dy == 0) {
          t = 0;
        } else if (sx == -dx && sy == -dy) {
          t = 3;
        } else {
          const int a = std::min(std::abs(dx - sx), 1);
          const int b = std::min(std::abs(dy - sy), 1);
          t = (a == 1 && b == 1) ? 2 : (a == 0 && b == 0) ? 0 : 1;
        }
        turn[d][st] = t;
      }
    }
    for (int st = 0; st < 9; ++st) {
      const int sx = st % 3 - 1;
      const int sy = st / 3 - 1;
      slope[st] = static_cast<std::uint8_t>(((std::abs(sx) + std::abs(sy) == 2) ? 1 : 0) | (sy == 1 ? 2 : 0));
    }
  }
};

const LossTable& Losses() {
  static const LossTable table;
  return table;
}

inline int StepFrom(const LossTable& t, const LightCell& n, int falloff, int sx, int sy) {
  const int st = (sy + 1) * 3 + sx + 1;
  const int d = (n.dirY + 1) * 3 + n.dirX + 1;
  const double r = std::ceil(static_cast<double>(n.light) - t.loss[falloff][t.turn[d][st]][t.slope[st]]);
  return r < 1.0 ? 0 : static_cast<int>(r);
}

inline bool Differs(const LightCell& a, const LightCell& b) {
  if (a.light != b.light) return true;
  return a.light != 0 && (a.dirX != b.dirX || a.dirY != b.dirY);
}

bool AnyDiffers(const LightCell* cells, const std::array<LightCell, 256>& before) {
  for (int i = 0; i < 256; ++i) {
    if (Differs(cells[i], before[i])) return true;
  }
  return false;
}

int SubChunkBase(int sx, int sy) { return (sy * 16 + sx) * 256; }

// Runs up to kMaxWaves waves over one layer of a sub-chunk; the marked cells
// are the first wave. With flags (border layers), an updated cell is no
// longer seeded and a committed edge cell marks its side outgoing.
void RunWaves(LightCell* cells, const std::uint8_t* falloff, const std::uint8_t* source, LightSubChunk* flags) {
  const LossTable& t = Losses();
  std::uint16_t marked[256];
  std::uint16_t frontier[256];
  std::uint8_t listed[256] = {};
  int markedCount = 0;
  for (int i = 0; i < 256; ++i) {
    if (cells[i].marked) marked[markedCount++] = static_cast<std::uint16_t>(i);
  }
  for (int wave = 0; wave < kMaxWaves; ++wave) {
    // Cells next to the last wave that are neither in it nor sources.
    int frontierCount = 0;
    for (int k = 0; k < markedCount; ++k) {
      const int lx = marked[k] & 15;
      const int ly = marked[k] >> 4;
      for (int o = 0; o < 8; ++o) {
        const int nx = lx + kStepX[o];
        const int ny = ly + kStepY[o];
        if (nx < 0 || nx > 15 || ny < 0 || ny > 15) continue;
        const int j = ny * 16 + nx;
        if (listed[j] || cells[j].marked || source[j]) continue;
        listed[j] = 1;
        frontier[frontierCount++] = static_cast<std::uint16_t>(j);
      }
    }
    if (frontierCount == 0) break;
    for (int k = 0; k < markedCount; ++k) cells[marked[k]].marked = false;
    markedCount = 0;
    for (int k = 0; k < frontierCount; ++k) {
      const int i = frontier[k];
      listed[i] = 0;
      const int lx = i & 15;
      const int ly = i >> 4;
      int best = 0;
      int bestX = 0;
      int bestY = 0;
      for (int o = 0; o < 8; ++o) {
        const int nx = lx + kStepX[o];
        const int ny = ly + kStepY[o];
        if (nx < 0 || nx > 15 || ny < 0 || ny > 15) continue;
        const int j = ny * 16 + nx;
        const int v = StepFrom(t, cells[j], falloff[j], kStepX[o], kStepY[o]);
        if (v > best) {
          best = v;
          bestX = kStepX[o];
          bestY = kStepY[o];
        }
      }
      LightCell& c = cells[i];
      if (best > c.light) {
        c.nextLight = static_cast<std::int16_t>(best);
        c.nextDirX = static_cast<std::int8_t>(bestX);
        c.nextDirY = static_cast<std::int8_t>(bestY);
        c.marked = true;
        marked[markedCount++] = static_cast<std::uint16_t>(i);
      }
    }
    for (int k = 0; k < markedCount; ++k) {
      const int i = marked[k];
      LightCell& c = cells[i];
      c.light = c.nextLight;
      c.dirX = c.nextDirX;
      c.dirY = c.nextDirY;
      c.nextLight = 0;
      c.nextDirX = 0;
      c.nextDirY = 0;
      if (flags != nullptr) {
        c.seeded = false;
        const int lx = i & 15;
        const int ly = i >> 4;
        if (lx == 0) flags->outgoing[static_cast<int>(BorderDirection::Left)] = true;
        if (lx == 15) flags->outgoing[static_cast<int>(BorderDirection::Right)] = true;
        if (ly == 0) flags->outgoing[static_cast<int>(BorderDirection::Bottom)] = true;
        if (ly == 15) flags->outgoing[static_cast<int>(BorderDirection::Top)] = true;
      }
    }
  }
  for (int k = 0; k < markedCount; ++k) cells[marked[k]].marked = false;
}

}  // namespace

int LightStep(int light, int dirX, int dirY, int falloff, int stepX, int stepY) {
  LightCell n;
  n.light = static_cast<std::int16_t>(light);
  n.dirX = static_cast<std::int8_t>(dirX);
  n.dirY = static_cast<std::int8_t>(dirY);
  return StepFrom(Losses(), n, falloff, stepX, stepY);
}

bool ComputeInternal(LightChunk& chunk, int sx, int sy) {
  const int base = SubChunkBase(sx, sy);
  LightCell* cells = chunk.internal.data() + base;
  const std::uint8_t* source = chunk.source.data() + base;
  std::array<LightCell, 256> before;
  std::copy(cells, cells + 256, before.begin());
  for (int i = 0; i < 256; ++i) {
    cells[i] = LightCell{};
    if (source[i]) {
      cells[i].light = 255;
      cells[i].marked = true;
    }
  }
  RunWaves(cells, chunk.falloff.data() + base, source, nullptr);
  return AnyDiffers(cells, before);
}

bool PullBorder(LightChunk& chunk, int sx, int sy, BorderDirection d) {
  const int dx = BorderDx(d);
  const int dy = BorderDy(d);
  const int nsx = sx + dx;
  const int nsy = sy + dy;
  // Nothing enters from outside the chunk; the flag stays.
  if (nsx < 0 || nsx > 15 || nsy < 0 || nsy > 15) return false;
  LightSubChunk& flags = chunk.subChunks[sy * 16 + sx];
  const int di = static_cast<int>(d);
  if (!flags.incoming[di]) return false;
  flags.incoming[di] = false;

  const int base = SubChunkBase(sx, sy);
  const int nbase = SubChunkBase(nsx, nsy);
  LightCell* cells = chunk.border[di].data() + base;
  for (int i = 0; i < 256; ++i) cells[i].marked = false;
  std::array<LightCell, 256> before;
  std::copy(cells, cells + 256, before.begin());

  const bool horizontal = d == BorderDirection::Top || d == BorderDirection::Bottom;
  // Our edge facing the neighbour, and the neighbour's facing ours.
  const int edge = (d == BorderDirection::Top || d == BorderDirection::Right) ? 15 : 0;
  const int facing = 15 - edge;
  const int skipLayer = static_cast<int>(Opposite(d));
  const int order[3] = {0, horizontal ? -1 : 1, horizontal ? 1 : -1};
  const LightCell* layers[5] = {chunk.border[0].data() + nbase, chunk.border[1].data() + nbase,
                                chunk.border[2].data() + nbase, chunk.border[3].data() + nbase,
                                chunk.internal.data() + nbase};
  const std::uint8_t* nFalloff = chunk.falloff.data() + nbase;
  const std::uint8_t* source = chunk.source.data() + base;
  const LossTable& t = Losses();

  for (int i = 0; i < 16; ++i) {
    const int e = horizontal ? edge * 16 + i : i * 16 + edge;
    LightCell& cell = cells[e];
    if (source[e]) {
      // A source's light lives in the internal layer.
      cell = LightCell{};
      continue;
    }
    int best = 0;
    int bestX = 0;
    int bestY = 0;
    for (const int j : order) {
      const int p = i + j;
      if (p < 0 || p > 15) continue;
      const int q = horizontal ? facing * 16 + p : p * 16 + facing;
      const int stepX = horizontal ? j : dx;
      const int stepY = horizontal ? dy : j;
      for (int layer = 0; layer < 5; ++layer) {
        // Light that came from here in the first place.
        if (layer == skipLayer) continue;
        const int v = StepFrom(t, layers[layer][q], nFalloff[q], stepX, stepY);
        if (v > best) {
          best = v;
          bestX = stepX;
          bestY = stepY;
        }
      }
    }
    if (cell.seeded ? best != cell.light : best > cell.light) {
      cell.light = static_cast<std::int16_t>(best);
      cell.dirX = static_cast<std::int8_t>(bestX);
      cell.dirY = static_cast<std::int8_t>(bestY);
      cell.marked = true;
    } else if (cell.seeded) {
      cell.marked = true;
    }
  }

  if (!AnyDiffers(cells, before)) {
    std::copy(before.begin(), before.end(), cells);
    return false;
  }
  flags.propagate[di] = true;
  for (int i = 0; i < 16; ++i) {
    const int e = horizontal ? edge * 16 + i : i * 16 + edge;
    LightCell& cell = cells[e];
    cell.seeded = cell.marked;
    if (!cell.marked || (i != 0 && i != 15)) continue;
    // Light at a corner goes on into the diagonal neighbour through the side
    // it touches.
    BorderDirection side;
    if (horizontal) {
      side = i == 0 ? BorderDirection::Left : BorderDirection::Right;
    } else {
      side = i == 0 ? BorderDirection::Bottom : BorderDirection::Top;
    }
    flags.outgoing[static_cast<int>(side)] = true;
  }
  for (int i = 0; i < 256; ++i) {
    if (!cells[i].marked) cells[i] = LightCell{};
  }
  return true;
}

bool PropagateBorder(LightChunk& chunk, int sx, int sy, BorderDirection d) {
  LightSubChunk& flags = chunk.subChunks[sy * 16 + sx];
  const int di = static_cast<int>(d);
  if (!flags.propagate[di]) return false;
  const int base = SubChunkBase(sx, sy);
  LightCell* cells = chunk.border[di].data() + base;
  std::array<LightCell, 256> before;
  std::copy(cells, cells + 256, before.begin());
  RunWaves(cells, chunk.falloff.data() + base, chunk.source.data() + base, &flags);
  flags.propagate[di] = false;
  return AnyDiffers(cells, before);
}

}  // namespace tq::lighting
