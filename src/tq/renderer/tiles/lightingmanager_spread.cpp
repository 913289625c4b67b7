// Spreading light inside a sub-chunk (waves) and across its sides (border
// pulls). Every wave holds its results apart until it commits them, so a
// result never depends on the order in which a wave's cells are visited.

#include <algorithm>
#include <array>
#include <bit>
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
  // The same step in whole numbers, L - cut, for the losses where that is
  // exact for every light: whole losses, and losses clearly between two
  // whole numbers. -1 where the double's rounding decides.
  std::int16_t cut[256][16];
  // Turn class by the neighbour's direction (dy + 1) * 3 + dx + 1 and the
  // step (sy + 1) * 3 + sx + 1: 0 straight on or unlit, 1 a 45-degree bend,
  // 2 a right angle, 3 a reversal.
  std::uint8_t turn[9][9];
  // Slope class by step: bit 0 diagonal, bit 1 travelling down.
  std::uint8_t slope[9];
  // turn * 4 + slope, the column of cut.
  std::uint8_t kind[9][9];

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
          const double whole = std::floor(x);
          const double fraction = x - whole;
          std::int16_t c = -1;
          if (f == 255) {
            c = INT16_MAX;
          } else if (fraction == 0.0 || (fraction > 1.0e-9 && fraction < 1.0 - 1.0e-9)) {
            c = static_cast<std::int16_t>(whole);
          }
          cut[f][t * 4 + s] = c;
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
    for (int d = 0; d < 9; ++d) {
      for (int st = 0; st < 9; ++st) kind[d][st] = static_cast<std::uint8_t>(turn[d][st] * 4 + slope[st]);
    }
  }
};

const LossTable& Losses() {
  static const LossTable table;
  return table;
}

// The step index (sy + 1) * 3 + sx + 1.
constexpr int StepIndex(int sx, int sy) { return (sy + 1) * 3 + sx + 1; }

inline int StepFrom(const LossTable& t, const LightCell& n, int falloff, int st) {
  const int k = t.kind[(n.dirY + 1) * 3 + n.dirX + 1][st];
  const int c = t.cut[falloff][k];
  if (c >= 0) {
    const int r = n.light - c;
    return r < 1 ? 0 : r;
  }
  const double r = std::ceil(static_cast<double>(n.light) - t.loss[falloff][k >> 2][k & 3]);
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

// Each cell's neighbours inside its sub-chunk, in kStep order, with the
// step index of the step from the cell to each.
struct NeighbourTable {
  std::uint8_t count[256];
  std::uint8_t cell[256][8];
  std::uint8_t step[256][8];

  NeighbourTable() {
    for (int i = 0; i < 256; ++i) {
      int n = 0;
      for (int o = 0; o < 8; ++o) {
        const int nx = (i & 15) + kStepX[o];
        const int ny = (i >> 4) + kStepY[o];
        if (nx < 0 || nx > 15 || ny < 0 || ny > 15) continue;
        cell[i][n] = static_cast<std::uint8_t>(ny * 16 + nx);
        step[i][n] = static_cast<std::uint8_t>(StepIndex(kStepX[o], kStepY[o]));
        ++n;
      }
      count[i] = static_cast<std::uint8_t>(n);
    }
  }
};

const NeighbourTable& Neighbours() {
  static const NeighbourTable table;
  return table;
}

// One bit per cell of a sub-chunk: bit lx of row ly.
using RowMask = std::array<std::uint16_t, 16>;

// The cells of a sub-chunk whose byte is set.
RowMask MaskOf(const std::uint8_t* bytes) {
  RowMask mask{};
  for (int r = 0; r < 16; ++r) {
    unsigned row = 0;
    for (int c = 0; c < 16; ++c) row |= (bytes[r * 16 + c] != 0 ? 1u : 0u) << c;
    mask[r] = static_cast<std::uint16_t>(row);
  }
  return mask;
}

// Runs up to kMaxWaves waves over one layer of a sub-chunk; the marked cells
// are the first wave (the cells' own marks are left clear). With flags
// (border layers), an updated cell is no longer seeded and a committed edge
// cell marks its side outgoing. Whether any cell took more light.
bool RunWaves(LightCell* cells, const std::uint8_t* falloff, const RowMask& sources, RowMask marked,
              LightSubChunk* flags) {
  const LossTable& t = Losses();
  const NeighbourTable& nb = Neighbours();
  // A wave's results, committed once every cell of the wave is done.
  std::uint8_t taken[256];
  std::int16_t takenLight[256];
  std::uint8_t takenStep[256];
  bool any = false;
  for (int wave = 0; wave < kMaxWaves; ++wave) {
    // Cells next to the last wave that are neither in it nor sources.
    RowMask frontier;
    bool anyFrontier = false;
    for (int r = 0; r < 16; ++r) {
      unsigned near = 0;
      for (int q = std::max(r - 1, 0); q <= std::min(r + 1, 15); ++q) {
        const unsigned m = marked[q];
        near |= m | (m << 1) | (m >> 1);
      }
      frontier[r] = static_cast<std::uint16_t>(near & ~static_cast<unsigned>(sources[r] | marked[r]) & 0xffffu);
      anyFrontier = anyFrontier || frontier[r] != 0;
    }
    if (!anyFrontier) break;
    marked = RowMask{};
    int takenCount = 0;
    for (int r = 0; r < 16; ++r) {
      for (unsigned rest = frontier[r]; rest != 0; rest &= rest - 1) {
        const int i = r * 16 + std::countr_zero(rest);
        // Only light above the cell's own counts, and a step never gains
        // light, so dimmer neighbours are passed over.
        int best = std::max(0, static_cast<int>(cells[i].light));
        int bestStep = -1;
        for (int n = 0; n < nb.count[i]; ++n) {
          const int j = nb.cell[i][n];
          if (cells[j].light <= best) continue;
          const int v = StepFrom(t, cells[j], falloff[j], nb.step[i][n]);
          if (v > best) {
            best = v;
            bestStep = nb.step[i][n];
          }
        }
        if (bestStep >= 0) {
          marked[r] |= static_cast<std::uint16_t>(1u << (i & 15));
          taken[takenCount] = static_cast<std::uint8_t>(i);
          takenLight[takenCount] = static_cast<std::int16_t>(best);
          takenStep[takenCount] = static_cast<std::uint8_t>(bestStep);
          ++takenCount;
        }
      }
    }
    any = any || takenCount > 0;
    for (int k = 0; k < takenCount; ++k) {
      const int i = taken[k];
      LightCell& c = cells[i];
      c.light = takenLight[k];
      c.dirX = static_cast<std::int8_t>(takenStep[k] % 3 - 1);
      c.dirY = static_cast<std::int8_t>(takenStep[k] / 3 - 1);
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
  return any;
}

}  // namespace

int LightStep(int light, int dirX, int dirY, int falloff, int stepX, int stepY) {
  LightCell n;
  n.light = static_cast<std::int16_t>(light);
  n.dirX = static_cast<std::int8_t>(dirX);
  n.dirY = static_cast<std::int8_t>(dirY);
  return StepFrom(Losses(), n, falloff, StepIndex(stepX, stepY));
}

bool ComputeInternal(LightChunk& chunk, int sx, int sy) {
  const int base = SubChunkBase(sx, sy);
  LightCell* cells = chunk.internal.data() + base;
  const std::uint8_t* source = chunk.source.data() + base;
  std::array<LightCell, 256> before;
  std::copy(cells, cells + 256, before.begin());
  for (int i = 0; i < 256; ++i) {
    cells[i] = LightCell{};
    if (source[i]) cells[i].light = 255;
  }
  const RowMask sources = MaskOf(source);
  RunWaves(cells, chunk.falloff.data() + base, sources, sources, nullptr);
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

  const bool horizontal = d == BorderDirection::Top || d == BorderDirection::Bottom;
  // Our edge facing the neighbour, and the neighbour's facing ours.
  const int edge = (d == BorderDirection::Top || d == BorderDirection::Right) ? 15 : 0;
  const int facing = 15 - edge;
  // Cell i along our edge, and along the neighbour's facing edge.
  const int edgeStart = horizontal ? edge * 16 : edge;
  const int facingStart = horizontal ? facing * 16 : facing;
  const int along = horizontal ? 1 : 16;
  const int skipLayer = static_cast<int>(Opposite(d));
  const int order[3] = {0, horizontal ? -1 : 1, horizontal ? 1 : -1};
  const LightCell* layers[4];
  int layerCount = 0;
  for (int layer = 0; layer < 4; ++layer) {
    // Light that came from here in the first place.
    if (layer != skipLayer) layers[layerCount++] = chunk.border[layer].data() + nbase;
  }
  layers[layerCount++] = chunk.internal.data() + nbase;
  const std::uint8_t* nFalloff = chunk.falloff.data() + nbase;
  const std::uint8_t* source = chunk.source.data() + base;
  const LossTable& t = Losses();

  // Only the edge cells change before the comparison.
  std::array<LightCell, 16> before;
  for (int i = 0; i < 16; ++i) before[i] = cells[edgeStart + i * along];
  for (int i = 0; i < 16; ++i) {
    const int e = edgeStart + i * along;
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
      const int q = facingStart + p * along;
      const int stepX = horizontal ? j : dx;
      const int stepY = horizontal ? dy : j;
      const int st = StepIndex(stepX, stepY);
      for (int layer = 0; layer < layerCount; ++layer) {
        // A step never gains light.
        if (layers[layer][q].light <= best) continue;
        const int v = StepFrom(t, layers[layer][q], nFalloff[q], st);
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

  bool differs = false;
  for (int i = 0; i < 16 && !differs; ++i) differs = Differs(cells[edgeStart + i * along], before[i]);
  if (!differs) {
    for (int i = 0; i < 16; ++i) cells[edgeStart + i * along] = before[i];
    return false;
  }
  flags.propagate[di] = true;
  for (int i = 0; i < 16; ++i) {
    LightCell& cell = cells[edgeStart + i * along];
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
  RowMask marked{};
  for (int i = 0; i < 256; ++i) {
    if (!cells[i].marked) continue;
    marked[i >> 4] = static_cast<std::uint16_t>(marked[i >> 4] | 1u << (i & 15));
    cells[i].marked = false;
  }
  // A wave only ever raises light, so the layer changed exactly when a wave
  // took any cell.
  const bool changed =
      RunWaves(cells, chunk.falloff.data() + base, MaskOf(chunk.source.data() + base), marked, &flags);
  flags.propagate[di] = false;
  return changed;
}

}  // namespace tq::lighting
